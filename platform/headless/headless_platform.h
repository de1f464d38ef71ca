#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/platform.h"

namespace vornu {

// A clock that moves only when someone waits on it, so that tests of timed
// behaviour are exact and instant.
class HeadlessClock : public Clock {
public:
    uint32_t Ticks() override { return ticks_.load(std::memory_order_acquire); }
    void Sleep(uint32_t delay_ms) override;
    void Relax() override;
    void Advance(uint32_t delay_ms) { ticks_.fetch_add(delay_ms, std::memory_order_acq_rel); }
    void Set(uint32_t ticks) { ticks_.store(ticks, std::memory_order_release); }

    // Called on the sleeping thread after every sleep and relax, so that a test
    // can change what the game sees as its time passes. Set before the run.
    std::function<void()> on_sleep;

private:
    std::atomic<uint32_t> ticks_{1000};
};

// An in-process message queue standing in for the event loop.
class HeadlessWindowThread : public WindowThread {
public:
    void Post(WindowMessage message) override;
    WindowMessage Wait() override;
    void PumpInput() override {
        if (on_pump_input) {
            on_pump_input();
        }
    }

    // Stands for the keyboard a wait for a key's release reads; set before the run.
    std::function<void()> on_pump_input;

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<WindowMessage> queue_;
};

// Records every box shown and answers from a script of answers (OK, or the
// first button, when the script runs out).
class HeadlessMessageBoxes : public MessageBoxes {
public:
    MessageAnswer Show(const MessageBoxRequest& request) override;
    void QueueAnswer(MessageAnswer answer);
    std::vector<MessageBoxRequest> shown() const;

private:
    mutable std::mutex mutex_;
    std::vector<MessageBoxRequest> shown_;
    std::deque<MessageAnswer> answers_;
};

class HeadlessDesktop : public Desktop {
public:
    DesktopInfo Info() override { return info; }
    void DisableScreenSaver() override { screen_saver_disabled = true; }

    DesktopInfo info{1920, 1080, 32};
    bool screen_saver_disabled = false;
};

// Records the window asked for, the pointer moves and the cursor's visibility.
class HeadlessMainWindow : public MainWindow {
public:
    explicit HeadlessMainWindow(InputState& input) : input_(input) {}

    bool Create(const MainWindowSpec& window_spec) override;
    void Destroy() override { created = false; }
    // The pointer simply is where it was put.
    void WarpMouse(int32_t x, int32_t y) override;
    void ShowCursor(bool show) override;

    struct Warp {
        int32_t x = 0;
        int32_t y = 0;
    };
    std::vector<Warp> warps() const;
    bool cursor_shown() const { return cursor_shown_.load(std::memory_order_acquire); }
    int cursor_requests() const { return cursor_requests_.load(std::memory_order_acquire); }

    bool refuse_creation = false;
    bool created = false;
    MainWindowSpec spec;

private:
    InputState& input_;
    mutable std::mutex mutex_;
    std::vector<Warp> warps_;
    std::atomic<bool> cursor_shown_{true};
    std::atomic<int> cursor_requests_{0};
};

// Keeps the frames shown, so that tests can look at what the player would see.
class HeadlessScreen : public Screen {
public:
    bool SetUp(const ScreenSpec& screen_spec) override;
    void Submit(const Surface& frame) override;
    void ShowLatest() override;
    void Redraw() override {}

    // The newest submitted frame and how many were submitted.
    Surface LastFrame() const;
    int frames() const;

    ScreenSpec spec;
    bool refuse_setup = false;

private:
    mutable std::mutex mutex_;
    Surface last_;
    int frames_ = 0;
};

// Everything a test needs to run a game in-process without a display.
class HeadlessPlatform {
public:
    HeadlessPlatform() = default;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    InputState input;
    HeadlessClock clock;
    HeadlessWindowThread window;
    HeadlessMessageBoxes message_boxes;
    HeadlessDesktop desktop;
    HeadlessMainWindow main_window{input};
    HeadlessScreen screen;
    Platform platform{clock, window, message_boxes, desktop, main_window, screen, input};
};

}  // namespace vornu
