/*
 * Prepares the runtime before a window exists: configuration, player settings, archive indexes,
 * the first script and the display mode. The order matters, since the configuration sizes the
 * script's variables and names the start script, which is looked for once the indexes are loaded,
 * and the display decision compares configuration and settings with the desktop. A step that gives
 * up after the variables were allocated frees them before it returns an exit code.
 */
#include "shell/startup.h"

#include <cstdio>
#include <string>

#include "platform/portable/cp932.h"
#include "script/error_messages.h"
#include "script/formats/file_bytes.h"
#include "script/script_loader.h"
#include "shell/message_boxes.h"
#include "shell/runtime.h"
#include "shell/settings_file.h"
#include "shell/texts.h"

namespace vornu {

namespace {

// Sizes the script's storage from the configuration and resets it, so numbers start at zero and
// strings as default slots. The number of arrays made follows the length of the size lists: sizes
// 10 and 3 give array 0 ten elements and array 1 three.
void AllocateGlobals(Runtime& runtime) {
    const InstallConfig& config = runtime.install;
    ScriptMachine& machine = runtime.machine;
    machine.counts = GlobalCounts{config.numeric_variable_count, config.string_variable_count,
                                  config.numeric_array_count, config.string_array_count};
    VariableStorage& globals = machine.globals;
    globals.numbers.assign(static_cast<size_t>(machine.counts.numbers), 0);
    globals.strings.assign(static_cast<size_t>(machine.counts.strings), StringSlot{});
    globals.numeric_arrays.clear();
    for (int32_t size : config.numeric_array_sizes) {
        globals.numeric_arrays.emplace_back(static_cast<size_t>(size), 0);
    }
    globals.string_arrays.clear();
    for (int32_t size : config.string_array_sizes) {
        globals.string_arrays.emplace_back(static_cast<size_t>(size), StringSlot{});
    }
    // Open files 0 to F and timers 0 to T; a negative highest number means none.
    runtime.open_files.clear();
    // A highest number of 3 makes four slots; -1 or anything lower makes none.
    runtime.open_files.resize(static_cast<size_t>(std::max(config.max_open_file + 1, 0)));
    runtime.timers.assign(static_cast<size_t>(std::max(config.max_timer + 1, 0)), Stopwatch{});
}

}  // namespace

std::optional<int> ReadInstallConfig(Runtime& runtime) {
    std::optional<std::filesystem::path> path = runtime.files.Find("system.ini");
    std::optional<std::vector<uint8_t>> bytes;
    if (path) {
        bytes = ReadFileBytes(*path);
    }
    // A file that was not found and one that could not be read both arrive here without bytes and
    // get the same message.
    if (!bytes) {
        ShowErrorMessage(runtime, texts::SystemIniUnopenable());
        return 1;
    }
    runtime.install = ParseInstallConfig(*bytes);
    // The exact problem goes to stderr while the player sees a general message. Allocation waits
    // until this check has passed, because it uses the configured counts and sizes as they are.
    std::string problem = CheckInstallConfig(runtime.install);
    if (!problem.empty()) {
        std::fprintf(stderr, "vornu: system.ini: %s\n", problem.c_str());
        ShowErrorMessage(runtime, texts::SystemIniDamaged());
        return 1;
    }
    AllocateGlobals(runtime);
    return std::nullopt;
}

std::optional<int> ReadPlayerSettings(Runtime& runtime) {
    runtime.settings = PlayerSettings{};
    // The parser fills an existing object, so the defaults and the configuration's reserved block
    // have to be in place before it runs.
    runtime.settings.reserved_block = runtime.install.reserved_block;
    std::optional<std::filesystem::path> path = runtime.files.Find("system.dat");
    std::optional<std::vector<uint8_t>> bytes;
    if (path) {
        bytes = ReadFileBytes(*path);
    }
    if (!bytes) {
        ShowErrorMessage(runtime, texts::SystemDatUnopenable());
        FreeScriptGlobals(runtime);
        return 1;
    }
    ParsePlayerSettings(*bytes, runtime.settings);
    const PlayerSettings& settings = runtime.settings;
    // These are derived from the ratios just parsed; a later change to a ratio does not reach them
    // by itself.
    runtime.attenuations = Attenuations{Attenuation(settings.bgm_volume_ratio),
                                        Attenuation(settings.sound_effect_volume_ratio),
                                        Attenuation(settings.voice_volume_ratio)};
    runtime.text.message_speed.store(settings.message_speed);
    return std::nullopt;
}

void LoadArchiveIndexes(Runtime& runtime) {
    constexpr ArchiveKind kOrder[] = {ArchiveKind::kScenario, ArchiveKind::kGraphic,
                                      ArchiveKind::kSound, ArchiveKind::kVoice, ArchiveKind::kBgm};
    for (ArchiveKind kind : kOrder) {
        ArchiveIndex& index = runtime.archives[static_cast<size_t>(kind)];
        // Cleared first, so an index that cannot be read stays empty and start-up still goes on.
        index.clear();
        std::optional<std::filesystem::path> path =
            runtime.files.Find(ArchiveFileNames(kind).index_name);
        std::optional<std::vector<uint8_t>> bytes;
        if (path) {
            bytes = ReadFileBytes(*path);
        }
        if (bytes) {
            index = ParseArchiveIndex(*bytes);
        } else if (kind == ArchiveKind::kVoice) {
            runtime.install.has_voice = 0;  // no voice archive: no voices this run
        }
    }
}

std::optional<int> LoadStartScript(Runtime& runtime) {
    std::string name = runtime.install.start_script.Text();
    ScriptLoadResult result = ReadScript(runtime, name);
    if (result.failure == ScriptLoadFailure::kNotInIndex) {
        std::string text = texts::StartFileUnopenable();
        // The placeholder is replaced by hand, with no printf formatting of the name. The text
        // must contain "%s", otherwise replace throws std::out_of_range.
        text.replace(text.find("%s"), 2, LowerAsciiCp932(name) + ".bin");
        ShowErrorMessage(runtime, text);
        FreeScriptGlobals(runtime);
        return 1;
    }
    if (result.failure != ScriptLoadFailure::kNone) {
        // Runtime error 1, shown without a script thread to park.
        std::string argument = result.failure == ScriptLoadFailure::kDataFileUnopenable
                                   ? std::string(ArchiveFileNames(ArchiveKind::kScenario).data_name)
                                   : name + ".BIN";
        if (!result.problem.empty()) {
            std::fprintf(stderr, "vornu: %s: %s\n", argument.c_str(), result.problem.c_str());
        }
        ShowErrorMessage(runtime, ComposeRuntimeErrorText(1, name, 0, argument, {}, {}));
        FreeScriptGlobals(runtime);
        return 1;
    }
    auto root = std::make_unique<ScriptFrame>();
    root->name = name;  // the root keeps the name as the configuration writes it
    InstallScript(*root, std::move(result.entry));
    runtime.machine.root = std::move(root);
    // Taken from the machine's own pointer, since the local one is empty after the move. The
    // machine owns the frame and current merely points at it, so replacing root means setting
    // current again.
    runtime.machine.current = runtime.machine.root.get();
    return std::nullopt;
}

// Settles full screen or window, and the colour depth that goes with it. Full screen uses the
// configured depth, a window the desktop's: a 16-bit game on a wide enough 32-bit desktop runs at
// 32. If the desktop is too narrow or has too few colours, the player is asked.
std::optional<int> DecideDisplayMode(Runtime& runtime) {
    ShellState& shell = runtime.shell;
    const InstallConfig& config = runtime.install;
    shell.screen_width = static_cast<int16_t>(config.screen_width);
    shell.screen_height = static_cast<int16_t>(config.screen_height);
    int16_t configured_depth = static_cast<int16_t>(config.colour_depth);
    shell.fullscreen = runtime.settings.fullscreen != 0;
    if (shell.fullscreen) {
        shell.colour_depth = configured_depth;
        return std::nullopt;
    }
    DesktopInfo desktop = runtime.platform.desktop.Info();
    if (desktop.width <= 0) {
        // No desktop at all (no display): nothing to compare with and nobody to ask;
        // the window that cannot be made says so next.
        shell.colour_depth = configured_depth;
        return std::nullopt;
    }
    std::string question;
    // Only the width counts; a desktop exactly as wide as the game is too small.
    if (!(desktop.width > shell.screen_width)) {
        question = texts::ScreenTooSmallQuestion();
    } else if (desktop.depth_bits < configured_depth) {
        question = texts::TooFewColoursQuestion();
    } else {
        shell.colour_depth = static_cast<int16_t>(desktop.depth_bits);
        return std::nullopt;
    }
    switch (AskYesNoCancel(runtime, texts::ResolutionCaption(), question)) {
        case MessageAnswer::kYes:
            runtime.settings.fullscreen = 1;
            // The result is not looked at: if the write fails, this run is still full screen and
            // the answer is just not kept for the next one.
            WritePartialSettings(runtime, kStartupSettingsEnd);
            break;
        // No refuses only the lasting change; this run goes full screen as it does after Yes.
        case MessageAnswer::kNo:
            break;
        // Cancel, like any answer other than Yes or No, ends the program with exit code 0, as this
        // is the player's choice and not an error.
        default:
            FreeScriptGlobals(runtime);
            return 0;
    }
    shell.fullscreen = true;
    shell.colour_depth = configured_depth;
    return std::nullopt;
}

// The counts are reset together with the storage so that they do not describe variables that are
// gone. Dropping the open-file slots also closes files still held in them. The loaded script
// frames are left alone.
void FreeScriptGlobals(Runtime& runtime) {
    runtime.machine.globals.Clear();
    runtime.machine.counts = GlobalCounts{};
    runtime.open_files.clear();
    runtime.timers.clear();
}

}  // namespace vornu
