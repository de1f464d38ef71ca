#pragma once

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vornu::test {

struct ProcessResult {
    int exit_code = -1;  // the process's exit status (0 to 255), or -1 when it was killed
    bool timed_out = false;
    std::string output;      // stdout
    std::string errors;      // stderr
    double cpu_seconds = 0;  // user + system time of the process
};

struct ProcessOptions {
    std::vector<std::string> arguments;              // arguments[0] is the program's path
    std::filesystem::path directory;                 // working directory; empty: the current one
    std::map<std::string, std::string> environment;  // added to (or replacing) the inherited one
    std::chrono::milliseconds timeout{30000};
};

// Runs a program to its end (killing it after the time-out).
ProcessResult RunProcess(const ProcessOptions& options);

// A program started in the background, for tests that act on it while it runs.
class BackgroundProcess {
public:
    explicit BackgroundProcess(const ProcessOptions& options);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    int pid() const { return pid_; }
    bool running();
    // Waits for the end, killing the process after the time-out.
    ProcessResult Wait(std::chrono::milliseconds timeout);

private:
    int pid_ = -1;
    int out_fd_ = -1;
    int err_fd_ = -1;
    std::string output_;
    std::string errors_;
    bool finished_ = false;
    ProcessResult result_;
};

enum class KeyRepeat { kOff, kOn };

// A private X server for end-to-end tests: Xvfb on a free display number,
// without key repeat unless asked (then quick: after 200 ms, every 40 ms),
// stopped when the object goes away. Given a directory, it keeps its screen there
// as a file (Xvfb_screen0, in XWD form) for tests to read.
class XvfbServer {
public:
    explicit XvfbServer(const std::string& screen = "1024x768x24",
                        const std::filesystem::path& framebuffer_dir = {},
                        KeyRepeat repeat = KeyRepeat::kOff);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }

private:
    int pid_ = -1;
    std::string display_;
};

// Path of a program this build made (vornu, vornu-tool, updater).
std::filesystem::path BuiltProgram(const std::string& name);

// Polls `done` every 20 ms until it holds (true) or the time is up (false).
bool WaitFor(const std::function<bool()>& done,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(20000));

// The processor time a running process has used so far, in seconds (from /proc).
double CpuSecondsOf(int pid);

}  // namespace vornu::test
