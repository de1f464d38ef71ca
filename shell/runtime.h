#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/interaction_state.h"
#include "graphics/message_text_state.h"
#include "graphics/scene.h"
#include "input/input_system.h"
#include "platform/fonts/font_engine.h"
#include "platform/platform.h"
#include "platform/portable/game_files.h"
#include "script/formats/archive_index.h"
#include "script/open_file_table.h"
#include "script/script_machine.h"
#include "script/script_thread.h"
#include "script/stopwatch.h"
#include "shell/formats/install_config.h"
#include "shell/formats/player_settings.h"
#include "shell/menu_state.h"

namespace vornu {

// The error path's state: set by the script thread, read by the window thread
// after MSG_RUNTIME_ERROR arrives (the post orders the two).
struct RuntimeErrorState {
    std::atomic<bool> raised{false};
    std::string text;  // CP932, at most 199 bytes
};

struct Attenuations {
    int32_t bgm = 0;
    int32_t sound_effect = 0;
    int32_t voice = 0;
};

// Window-thread state of the shell.
struct ShellState {
    bool fullscreen = false;
    int16_t screen_width = 0;
    int16_t screen_height = 0;
    int16_t colour_depth = 0;
    bool started = false;
};

// Everything the running game owns. One object per game; nothing lives in
// globals, so tests may run several in one process.
struct Runtime {
    Runtime(Platform& platform_services, std::filesystem::path game_directory)
        : platform(platform_services), files(std::move(game_directory)) {}
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime() { script_thread.Terminate(); }

    Platform& platform;
    GameFiles files;

    InstallConfig install;
    PlayerSettings settings;
    Attenuations attenuations;
    std::array<ArchiveIndex, 5> archives;

    ScriptMachine machine;
    ScriptThreadControl script_thread;
    RuntimeErrorState error;
    std::vector<Stopwatch> timers;
    OpenFileTable open_files;

    Display display;
    Scene scene;
    FontEngine fonts;  // used on the script thread only
    TextState text;
    InteractionState interaction;
    InputSystem input;

    MenuState menu;
    ShellState shell;

    Clock& clock() { return platform.clock; }
    const ArchiveIndex& archive(ArchiveKind kind) const {
        return archives[static_cast<size_t>(kind)];
    }
};

}  // namespace vornu
