/*
 * Stands in for the clock, message queue, message boxes, window and screen without a display:
 * calls change in-memory state that a test can read back or script beforehand. Time moves by being
 * added to a counter, not by waiting. The queue, the recorded boxes and warps, and the last frame
 * are each guarded by their object's mutex, and the getters here return copies taken under it.
 */
#include "platform/headless/headless_platform.h"

#include <cstdio>
#include <thread>

#include "platform/portable/cp932.h"

namespace vornu {

void HeadlessClock::Sleep(uint32_t delay_ms) {
    // Time moves before the hook runs, so `on_sleep` already sees the new tick count.
    Advance(delay_ms);
    if (on_sleep) {
        on_sleep();
    }
    std::this_thread::yield();
}

void HeadlessClock::Relax() {
    // One tick per call lets a loop that polls the clock reach its deadline.
    Advance(1);
    if (on_sleep) {
        on_sleep();
    }
    std::this_thread::yield();
}

void HeadlessWindowThread::Post(WindowMessage message) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(message));
    }
    cv_.notify_all();
}

WindowMessage HeadlessWindowThread::Wait() {
    std::unique_lock lock(mutex_);
    // The predicate covers a message posted before the wait began as well as spurious wakeups.
    // With nothing posted, this blocks indefinitely.
    cv_.wait(lock, [&] { return !queue_.empty(); });
    WindowMessage message = std::move(queue_.front());
    queue_.pop_front();
    return message;
}

MessageAnswer HeadlessMessageBoxes::Show(const MessageBoxRequest& request) {
    std::lock_guard lock(mutex_);
    shown_.push_back(request);
    // Scripted answers go out in the order queued, without being checked against the buttons the
    // box offers.
    if (!answers_.empty()) {
        MessageAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    return request.buttons == MessageButtons::kYesNoCancel ? MessageAnswer::kYes
                                                           : MessageAnswer::kOk;
}

void HeadlessMessageBoxes::QueueAnswer(MessageAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

std::vector<MessageBoxRequest> HeadlessMessageBoxes::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

bool HeadlessMainWindow::Create(const MainWindowSpec& window_spec) {
    // A refusal leaves `spec` and `created` as they were.
    if (refuse_creation) {
        return false;
    }
    spec = window_spec;
    created = true;
    return true;
}

void HeadlessMainWindow::WarpMouse(int32_t x, int32_t y) {
    input_.set_mouse(x, y);
    std::lock_guard lock(mutex_);
    warps_.push_back(Warp{x, y});
}

std::vector<HeadlessMainWindow::Warp> HeadlessMainWindow::warps() const {
    std::lock_guard lock(mutex_);
    return warps_;
}

void HeadlessMainWindow::ShowCursor(bool show) {
    cursor_shown_.store(show, std::memory_order_release);
    // Counts every request, even one that leaves the visibility unchanged.
    cursor_requests_.fetch_add(1, std::memory_order_acq_rel);
}

bool HeadlessScreen::SetUp(const ScreenSpec& screen_spec) {
    if (refuse_setup) {
        return false;
    }
    spec = screen_spec;
    return true;
}

void HeadlessScreen::Submit(const Surface& frame) {
    std::lock_guard lock(mutex_);
    last_ = frame;
    ++frames_;
}

// Nothing to do, since Submit has already stored the frame and counted it.
void HeadlessScreen::ShowLatest() {}

Surface HeadlessScreen::LastFrame() const {
    std::lock_guard lock(mutex_);
    return last_;
}

int HeadlessScreen::frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

}  // namespace vornu
