#include "tests/support/vornu_session.h"

#include <cstdlib>
#include <thread>

#include "script/formats/file_bytes.h"

namespace vornu::test {

namespace {

std::filesystem::path MadeDirectory(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return path;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Mesa's software GL driver is unloaded at SDL_Quit with memory that only its own
// globals still point to, which the leak check then reports as lost, without a
// name to suppress it by. Loaded from the start, the driver stays until the end.
void KeepGlDriverLoaded(std::map<std::string, std::string>& environment) {
    const std::filesystem::path kDriver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
    std::error_code error;
    if (!kAddressSanitizer || !std::filesystem::exists(kDriver, error)) {
        return;
    }
    environment["LD_PRELOAD"] = kDriver.string();
    // The sanitizer's runtime then is no longer the first library.
    const char* options = std::getenv("ASAN_OPTIONS");
    environment["ASAN_OPTIONS"] =
        std::string(options != nullptr ? options : "") + ":verify_asan_link_order=0";
}

}  // namespace

VornuSession::VornuSession(const std::string& screen, KeyRepeat repeat)
    : xvfb_(screen, MadeDirectory(runtime_dir_.path() / "framebuffer"), repeat) {
    std::string suppressions = "leak:libdbus-1.so\n";
    WriteFileBytes(runtime_dir_.path() / "lsan.supp",
                   std::vector<uint8_t>(suppressions.begin(), suppressions.end()));
}

std::map<std::string, std::string> VornuSession::Environment() const {
    return {{"DISPLAY", xvfb_.display()},
            {"SDL_AUDIODRIVER", "dummy"},
            {"XDG_RUNTIME_DIR", runtime_dir_.path().string()},
            {"LSAN_OPTIONS", "suppressions=" + (runtime_dir_.path() / "lsan.supp").string() +
                                 ":print_suppressions=0"}};
}

ProcessOptions VornuSession::Options(const std::string& program, std::vector<std::string> arguments,
                                     const std::filesystem::path& directory) const {
    ProcessOptions options;
    options.arguments.push_back(BuiltProgram(program).string());
    for (std::string& argument : arguments) {
        options.arguments.push_back(std::move(argument));
    }
    options.directory = directory;
    options.environment = Environment();
    KeepGlDriverLoaded(options.environment);
    return options;
}

std::string VornuSession::XdoTool(const std::vector<std::string>& arguments) const {
    ProcessOptions options;
    options.arguments = {"/usr/bin/xdotool"};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    options.environment = Environment();
    options.timeout = std::chrono::milliseconds(10000);
    return RunProcess(options).output;
}

std::string VornuSession::WaitForWindow(int pid, std::chrono::milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string found = XdoTool({"search", "--onlyvisible", "--pid", std::to_string(pid)});
        if (!found.empty()) {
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
            size_t start = at + 6;
            return listing.substr(start, listing.find(' ', start) - start);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

std::optional<ScreenCapture> VornuSession::CaptureScreen() const {
    return ReadXwdCapture(runtime_dir_.path() / "framebuffer" / "Xvfb_screen0");
}

void VornuSession::PressKey(const std::string& window, const std::string& key) const {
    XdoTool({"windowfocus", "--sync", window});
    XdoTool({"key", key});
}

}  // namespace vornu::test
