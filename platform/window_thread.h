#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace vornu {

// Window messages. The numbers of the cross-thread messages are the system's own.
inline constexpr uint32_t MSG_QUIT = 0x0012;
inline constexpr uint32_t MSG_CLOSE_REQUESTED = 0x0010;
inline constexpr uint32_t MSG_PAINT = 0x000F;
inline constexpr uint32_t MSG_KEY_DOWN = 0x0100;
inline constexpr uint32_t MSG_KEY_UP = 0x0101;
// The main window gained (wparam 1) or lost (0) the focus.
inline constexpr uint32_t MSG_ACTIVATE = 0x0006;
// The pointer moved; a mouse button (wparam: its virtual key) went down or up.
inline constexpr uint32_t MSG_MOUSE_MOVE = 0x0200;
inline constexpr uint32_t MSG_MOUSE_BUTTON_DOWN = 0x0201;
inline constexpr uint32_t MSG_MOUSE_BUTTON_UP = 0x0202;
inline constexpr uint32_t MSG_MINIMIZED = 0x0112;
inline constexpr uint32_t MSG_RESTORED = 0x0113;
inline constexpr uint32_t MSG_MCI_NOTIFY = 953;
inline constexpr uint32_t MSG_SHOW_CURSOR = 1024;
inline constexpr uint32_t MSG_RUNTIME_ERROR = 1025;
inline constexpr uint32_t MSG_CD_PLAY = 1026;
inline constexpr uint32_t MSG_PLAY_MOVIE = 1027;
inline constexpr uint32_t MSG_CD_MODE = 1028;
// A new frame waits in the presentation mailbox.
inline constexpr uint32_t MSG_FRAME_READY = 0x8001;
// The joystick's axes or buttons changed, or a joystick came or went.
inline constexpr uint32_t MSG_JOYSTICK = 0x8002;

// The answer to a sent message, handed back from the window thread.
class MessageReply {
public:
    void Set(int64_t result) {
        {
            std::lock_guard lock(mutex_);
            result_ = result;
            done_ = true;
        }
        cv_.notify_all();
    }

    // Waits for the answer; `give_up` is asked every millisecond and ends the wait
    // without an answer when it returns true.
    bool Wait(int64_t& result, const std::function<bool()>& give_up) {
        std::unique_lock lock(mutex_);
        while (!done_) {
            if (give_up && give_up()) {
                return false;
            }
            cv_.wait_for(lock, std::chrono::milliseconds(1));
        }
        result = result_;
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    int64_t result_ = 0;
};

struct WindowMessage {
    uint32_t id = 0;
    int64_t wparam = 0;
    int64_t lparam = 0;
    std::shared_ptr<MessageReply> reply;  // set for sent messages
};

// The window thread's message queue: platform events and messages that other
// threads post or send to the main window.
class WindowThread {
public:
    virtual ~WindowThread() = default;
    // Any thread; never blocks.
    virtual void Post(WindowMessage message) = 0;
    // Window thread: sleeps until the next message.
    virtual WindowMessage Wait() = 0;
    // Window thread: brings the InputState up to date without taking messages,
    // for loops that wait for a key to be released.
    virtual void PumpInput() = 0;
};

}  // namespace vornu
