/*
 * Runs real programs and X tools against a private Xvfb server. Their processes share one
 * environment, which leads them to this session's display and runtime directory. Windows are found
 * by polling the text the tools print until a deadline, and the id found that way is what PressKey
 * takes. The screen is read from the server's framebuffer file, with no X client involved.
 */
#include "tests/support/vornu_session.h"

#include <thread>

#include "script/formats/file_bytes.h"

namespace vornu::test {

namespace {

// Returns its argument so that the directory can be made within a member initializer, before the
// server that uses it is constructed. A creation error is dropped here.
std::filesystem::path MadeDirectory(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return path;
}

}  // namespace

// The runtime directory is declared before the server, so it is constructed first and destroyed
// last: the framebuffer directory outlasts the server object.
VornuSession::VornuSession(const std::string& screen, KeyRepeat repeat)
    : xvfb_(screen, MadeDirectory(runtime_dir_.path() / "framebuffer"), repeat) {
    std::string suppressions = "leak:libdbus-1.so\n";
    WriteFileBytes(runtime_dir_.path() / "lsan.supp",
                   std::vector<uint8_t>(suppressions.begin(), suppressions.end()));
}

std::map<std::string, std::string> VornuSession::Environment() const {
    // The leak check stays with the in-process tests: in the real program, the
    // sanitizer runtimes report allocations of their own and of the display
    // libraries SDL unloads before exit, now and then, which nothing here can free.
    return {{"DISPLAY", xvfb_.display()},
            {"SDL_AUDIODRIVER", "dummy"},
            {"XDG_RUNTIME_DIR", runtime_dir_.path().string()},
            {"ASAN_OPTIONS", "detect_leaks=0"},
            {"LSAN_OPTIONS", "suppressions=" + (runtime_dir_.path() / "lsan.supp").string() +
                                 ":print_suppressions=0"}};
}

ProcessOptions VornuSession::Options(const std::string& program, std::vector<std::string> arguments,
                                     const std::filesystem::path& directory) const {
    ProcessOptions options;
    // The program's own path goes first, ahead of the caller's arguments.
    options.arguments.push_back(BuiltProgram(program).string());
    for (std::string& argument : arguments) {
        options.arguments.push_back(std::move(argument));
    }
    options.directory = directory;
    options.environment = Environment();
    return options;
}

std::string VornuSession::XdoTool(const std::vector<std::string>& arguments) const {
    ProcessOptions options;
    options.arguments = {"/usr/bin/xdotool"};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    options.environment = Environment();
    options.timeout = std::chrono::milliseconds(10000);
    // The exit status is dropped, so a search that failed and one that found nothing can both look
    // like empty output.
    return RunProcess(options).output;
}

std::string VornuSession::WaitForWindow(int pid, std::chrono::milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string found = XdoTool({"search", "--onlyvisible", "--pid", std::to_string(pid)});
        if (!found.empty()) {
            // xdotool prints one id per line and the first is taken; without a line break, find
            // gives npos and the whole text is kept.
            return found.substr(0, found.find('\n'));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

std::string VornuSession::WaitForAnyWindow(std::chrono::milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        ProcessOptions options;
        options.arguments = {"/usr/bin/xwininfo", "-root", "-children"};
        options.environment = Environment();
        std::string listing = RunProcess(options).output;
        // Child lines look like "     0x600003 "title": ..."
        size_t at = listing.find("\n     0x");
        if (at != std::string::npos) {
            // Skips the line break and five spaces, 6 characters, to land on "0x"; the id runs to
            // the next space, giving 0x600003 for the line above. The root window's own line has
            // text before its id and so does not match.
            size_t start = at + 6;
            return listing.substr(start, listing.find(' ', start) - start);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

std::optional<ScreenCapture> VornuSession::CaptureScreen() const {
    // Xvfb keeps screen 0 in a file of this name, in XWD format, inside its framebuffer directory.
    return ReadXwdCapture(runtime_dir_.path() / "framebuffer" / "Xvfb_screen0");
}

void VornuSession::PressKey(const std::string& window, const std::string& key) const {
    // The key command below names no window, so the key goes to whichever has the focus; --sync
    // waits for the focus change to take effect first.
    XdoTool({"windowfocus", "--sync", window});
    XdoTool({"key", key});
}

}  // namespace vornu::test
