/*
 * Runs the script thread and hands control between it and the window thread. The window thread
 * asks for a pause, waits until the state reads parked, and later releases or terminates. Parking,
 * releasing and ending change their flags under one mutex, so a waiter cannot miss a change
 * between its test and its sleep.
 */
#include "script/script_thread.h"


namespace vornu {

bool ScriptThreadControl::parked_for_good() const {
    std::lock_guard lock(mutex_);
    return for_good_;
}

void ScriptThreadControl::Park() {
    std::unique_lock lock(mutex_);
    // Waiting for the counter to move past this value ignores spurious wakes and releases made
    // before the thread parked.
    uint64_t seen = releases_;
    state_.store(kScriptParked, std::memory_order_release);
    cv_.notify_all();
    cv_.wait(lock, [&] { return releases_ != seen || terminate_; });
    if (terminate_) {
        throw ScriptThreadTerminated{};
    }
}

void ScriptThreadControl::ParkForGood() {
    std::unique_lock lock(mutex_);
    for_good_ = true;
    state_.store(kScriptParked, std::memory_order_release);
    cv_.notify_all();
    cv_.wait(lock, [&] { return terminate_; });
    throw ScriptThreadTerminated{};
}

void ScriptThreadControl::Start(std::function<void()> body) {
    // The old thread must be joined before the flags are cleared, and assigning to a std::thread
    // that is still joinable would end the process.
    Terminate();
    {
        std::lock_guard lock(mutex_);
        terminate_ = false;
        for_good_ = false;
        state_.store(kScriptRunning, std::memory_order_release);
    }
    thread_ = std::thread([body = std::move(body)] {
        try {
            body();
        } catch (const ScriptThreadTerminated&) {
            // The window thread ended us; nothing is held here.
        }
    });
    running_.store(true, std::memory_order_release);
}

void ScriptThreadControl::RequestPause() {
    uint8_t expected = kScriptRunning;
    // Exchanges only from running, so a parked state is not overwritten.
    state_.compare_exchange_strong(expected, kScriptPauseRequested, std::memory_order_acq_rel);
}

void ScriptThreadControl::WaitUntilParked() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return state_.load(std::memory_order_acquire) == kScriptParked; });
}

void ScriptThreadControl::Release() {
    {
        std::lock_guard lock(mutex_);
        if (for_good_) {
            return;  // parked for good: the end or an error; nothing may wake it
        }
        state_.store(kScriptRunning, std::memory_order_release);
        ++releases_;
    }
    cv_.notify_all();
}

void ScriptThreadControl::Terminate() {
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        terminate_ = true;
        // A running thread notices at its next poll and parks, which ends it.
        uint8_t expected = kScriptRunning;
        state_.compare_exchange_strong(expected, kScriptPauseRequested, std::memory_order_acq_rel);
    }
    cv_.notify_all();
    // Joins, so it must not be called on the script thread itself.
    thread_.join();
    running_.store(false, std::memory_order_release);
}

}  // namespace vornu
