#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/screen_capture.h"
#include "tests/support/test_game.h"

namespace vornu::test {

// What an end-to-end test needs to run the real programs: a private X server, a
// private runtime directory (so the single-instance lock of one test does not
// meet another's), the dummy audio driver, and a leak check that leaves SDL's
// own D-Bus connection alone. The screen can be read back.
class VornuSession {
public:
    explicit VornuSession(const std::string& screen = "1024x768x24",
                          KeyRepeat repeat = KeyRepeat::kOff);

    bool ok() const { return xvfb_.ok(); }
    const std::string& display() const { return xvfb_.display(); }
    std::map<std::string, std::string> Environment() const;

    // Options to run `program` (a built program's name) with the arguments, in `directory`.
    ProcessOptions Options(const std::string& program, std::vector<std::string> arguments,
                           const std::filesystem::path& directory) const;

    // Runs xdotool with the arguments; its output.
    std::string XdoTool(const std::vector<std::string>& arguments) const;

    // Waits for a window of the process to appear; its X window id, or empty.
    std::string WaitForWindow(int pid, std::chrono::milliseconds timeout) const;

    // Waits for any top-level window (message boxes carry no process id); its id.
    std::string WaitForAnyWindow(std::chrono::milliseconds timeout) const;

    // Gives the window the focus and types a key into it (an xdotool key name).
    void PressKey(const std::string& window, const std::string& key) const;

    // What the X screen shows now.
    std::optional<ScreenCapture> CaptureScreen() const;

private:
    TempDir runtime_dir_;
    XvfbServer xvfb_;
};

}  // namespace vornu::test
