/*
 * Starts programs for tests, collects their output and processor time, and runs a private X
 * server. Spawn puts both output streams on pipes; BackgroundProcess reads these without blocking
 * each time it is polled, and Wait reaps the child and fills in the result. XvfbServer has its own
 * fork, because it must learn the display number from the server through an inherited pipe.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace vornu::test {

namespace {

// The map keeps one value per name: an inherited DISPLAY=:0 and an extra DISPLAY=:9 leave only
// DISPLAY=:9. Inherited entries without an equals sign are dropped.
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& extra) {
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        size_t equals = text.find('=');
        if (equals != std::string::npos) {
            merged[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto& [key, value] : extra) {
        merged[key] = value;
    }
    std::vector<std::string> list;
    for (const auto& [key, value] : merged) {
        list.push_back(key + "=" + value);
    }
    return list;
}

// Returns the child's pid, or -1 when a pipe or the fork fails. The argument and environment
// arrays are built before the fork, so the child has little to do but make system calls. execve
// does not search PATH, so arguments[0] must be a path, and a relative one is resolved after the
// change of directory.
int Spawn(const ProcessOptions& options, int& out_fd, int& err_fd) {
    int out_pipe[2];
    int err_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
        return -1;
    }
    std::vector<std::string> environment = MergedEnvironment(options.environment);
    std::vector<char*> env;
    for (std::string& entry : environment) {
        env.push_back(entry.data());
    }
    env.push_back(nullptr);
    std::vector<std::string> arguments = options.arguments;
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int pid = fork();
    if (pid == 0) {
        // Copies made by dup2 do not inherit close-on-exec, so the program keeps streams 1 and 2
        // while the original pipe ends vanish at the exec.
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) {
            // _exit skips the exit handlers and stream buffers that the fork copied from the test
            // program.
            _exit(127);
        }
        execve(argv[0], argv.data(), env.data());
        _exit(127);
    }
    // While the parent held these write ends, its reads would never see the end of the output.
    close(out_pipe[1]);
    close(err_pipe[1]);
    out_fd = out_pipe[0];
    err_fd = err_pipe[0];
    return pid;
}

// Ends at end of file or error, which on a non-blocking pipe includes having nothing to read yet.
// The same loop therefore serves both for polling and for the final read.
void Drain(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n <= 0) {
            return;
        }
        into.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

BackgroundProcess::BackgroundProcess(const ProcessOptions& options) {
    pid_ = Spawn(options, out_fd_, err_fd_);
    if (pid_ > 0) {
        fcntl(out_fd_, F_SETFL, O_NONBLOCK);
        fcntl(err_fd_, F_SETFL, O_NONBLOCK);
    }
}

BackgroundProcess::~BackgroundProcess() {
    if (pid_ > 0 && !finished_) {
        kill(pid_, SIGKILL);
        // After the kill, Wait reaps the child, so no zombie stays behind.
        Wait(std::chrono::milliseconds(5000));
    }
    if (out_fd_ >= 0) {
        close(out_fd_);
    }
    if (err_fd_ >= 0) {
        close(err_fd_);
    }
}

bool BackgroundProcess::running() {
    if (finished_ || pid_ <= 0) {
        return false;
    }
    // Emptying the pipes here keeps a talkative child from blocking on a full one while the test
    // merely polls.
    Drain(out_fd_, output_);
    Drain(err_fd_, errors_);
    siginfo_t info{};
    // WNOWAIT leaves an ended child to be reaped by Wait, which needs its status and usage. The
    // zeroed info keeps si_pid at 0 as long as the child runs.
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return false;
    }
    return info.si_pid == 0;
}

ProcessResult BackgroundProcess::Wait(std::chrono::milliseconds timeout) {
    if (finished_ || pid_ <= 0) {
        return result_;
    }
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    struct rusage usage {};
    for (;;) {
        Drain(out_fd_, output_);
        Drain(err_fd_, errors_);
        // wait4 also reports the resource usage of just this child, which waitpid cannot.
        int done = wait4(pid_, &status, WNOHANG, &usage);
        if (done == pid_) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            result_.timed_out = true;
            kill(pid_, SIGKILL);
            wait4(pid_, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Reads block again from here, so the last drain goes on to end of file, which comes when no
    // process holds the write end any more.
    fcntl(out_fd_, F_SETFL, 0);
    fcntl(err_fd_, F_SETFL, 0);
    Drain(out_fd_, output_);
    Drain(err_fd_, errors_);
    finished_ = true;
    result_.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result_.output = output_;
    result_.errors = errors_;
    result_.cpu_seconds =
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return result_;
}

ProcessResult RunProcess(const ProcessOptions& options) {
    BackgroundProcess process(options);
    return process.Wait(options.timeout);
}

XvfbServer::XvfbServer(const std::string& screen, const std::filesystem::path& framebuffer_dir,
                       KeyRepeat repeat) {
    int fds[2];
    // This pipe is made without close-on-exec, because the server must inherit the write end whose
    // number stands on its command line.
    if (pipe(fds) != 0) {
        return;
    }
    // Everything the child needs is made before the fork: it may not allocate.
    // Normally no key repeat: a held key must not turn into many presses. No reset
    // when the last client leaves: a program connecting just then (the game after
    // an xdotool call) would be refused.
    std::string delay_ms = repeat == KeyRepeat::kOn ? "200" : "30000";
    std::string interval_ms = repeat == KeyRepeat::kOn ? "40" : "30000";
    std::vector<std::string> arguments = {"Xvfb",      "-displayfd",  std::to_string(fds[1]),
                                          "-screen",   "0",           screen,
                                          "-nolisten", "tcp",         "-ardelay",
                                          delay_ms,    "-arinterval", interval_ms,
                                          "-noreset"};
    if (!framebuffer_dir.empty()) {
        arguments.push_back("-fbdir");
        arguments.push_back(framebuffer_dir.string());
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    // With the parent's copy closed, a server that dies early shows up as end of file instead of
    // using up the whole poll time.
    close(fds[1]);
    struct pollfd wait_for {
        fds[0], POLLIN, 0
    };
    std::string number;
    // The server writes its display number and a newline: "57\n" becomes ":57". End of file or ten
    // seconds without a byte also ends the loop, and with no digits read display_ stays empty and
    // ok() is false.
    while (poll(&wait_for, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number.push_back(c);
    }
    close(fds[0]);
    if (!number.empty()) {
        display_ = ":" + number;
    }
}

XvfbServer::~XvfbServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

std::filesystem::path BuiltProgram(const std::string& name) {
    return std::filesystem::path(VORNU_BIN_DIR) / name;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

double CpuSecondsOf(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program's name stands in parentheses and may itself hold spaces or parentheses, so the
    // fields are counted from the last one.
    size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    // Past the parenthesis and its space comes field 3. Fields 14 and 15 are user and system time
    // in clock ticks: 30 and 12 ticks at 100 per second give 0.42 seconds.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::stol(field);
        }
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace vornu::test
