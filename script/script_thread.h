#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace vornu {

inline constexpr uint8_t kScriptRunning = 0;
inline constexpr uint8_t kScriptPauseRequested = 1;
inline constexpr uint8_t kScriptParked = 2;

// Unwinds a script thread that the window thread has told to end; caught only at
// the top of the thread.
struct ScriptThreadTerminated {};

// The script thread and both sides of its hand-off with the window thread.
// ScriptThreadState is the one byte both read; parking waits on a condition
// variable, so a release can never be lost, and ending the thread is cooperative.
class ScriptThreadControl {
public:
    ~ScriptThreadControl() { Terminate(); }

    uint8_t state() const { return state_.load(std::memory_order_acquire); }
    // Readable from any thread.
    bool running() const { return running_.load(std::memory_order_acquire); }
    bool parked_for_good() const;

    // Script thread. Returns when the window thread releases it; throws
    // ScriptThreadTerminated when it is told to end instead.
    void Park();
    // Script thread, after the end or a runtime error: never returns normally.
    [[noreturn]] void ParkForGood();
    // Script thread, first thing of its procedure.
    void MarkRunning() { state_.store(kScriptRunning, std::memory_order_release); }

    // Window thread.
    void Start(std::function<void()> body);
    void RequestPause();
    // Waits until the script thread has parked.
    void WaitUntilParked();
    void Release();
    void Terminate();

private:
    std::atomic<uint8_t> state_{kScriptRunning};
    std::atomic<bool> running_{false};
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    uint64_t releases_ = 0;
    bool terminate_ = false;
    bool for_good_ = false;
    std::thread thread_;
};

}  // namespace vornu
