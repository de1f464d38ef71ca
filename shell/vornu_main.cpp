#include "shell/vornu_main.h"

#include "graphics/display.h"
#include "graphics/scene_setup.h"
#include "input/input_setup.h"
#include "script/step.h"
#include "shell/message_boxes.h"
#include "shell/runtime.h"
#include "shell/startup.h"
#include "shell/texts.h"
#include "shell/window_procedure.h"

namespace vornu {

namespace {

// Sleeps until the next message; the loop never spins.
int RunMessageLoop(Runtime& runtime) {
    for (;;) {
        WindowMessage message = runtime.platform.window.Wait();
        if (message.id == MSG_QUIT) {
            return static_cast<int>(message.wparam);
        }
        int64_t result = WindowProcedure(runtime, message);
        if (message.reply) {
            message.reply->Set(result);
        }
    }
}

}  // namespace

int RunGame(Runtime& runtime) {
    runtime.platform.desktop.DisableScreenSaver();
    if (std::optional<int> exit = ReadInstallConfig(runtime)) {
        return *exit;
    }
    if (std::optional<int> exit = ReadPlayerSettings(runtime)) {
        return *exit;
    }
    LoadArchiveIndexes(runtime);
    if (std::optional<int> exit = LoadStartScript(runtime)) {
        return *exit;
    }
    if (std::optional<int> exit = DecideDisplayMode(runtime)) {
        return *exit;
    }

    MainWindowSpec window{runtime.install.title.Text(), runtime.shell.screen_width,
                          runtime.shell.screen_height, runtime.shell.fullscreen};
    if (!runtime.platform.main_window.Create(window)) {
        ShowErrorMessage(runtime, texts::WindowUncreatable());
        return 0;
    }
    // The return-to-title entry stays grey while the rest of start-up runs; the
    // sound, joystick, object tables and CD audio set-ups belong here too.
    runtime.menu.return_to_title_enabled = false;
    if (!SetUpDisplay(runtime)) {
        runtime.platform.main_window.Destroy();
        return 0;
    }
    AllocateScene(runtime);
    SetUpInput(runtime);
    runtime.menu.return_to_title_enabled = true;

    runtime.script_thread.Start([&runtime] { ScriptThreadProcedure(runtime); });
    runtime.shell.started = true;
    int exit_code = RunMessageLoop(runtime);

    runtime.script_thread.Terminate();
    ReleaseScene(runtime);
    ShutDownInput(runtime);
    // Open data files are flushed and closed; the global variables stay readable
    // until the runtime object goes away.
    for (OpenFile& file : runtime.open_files) {
        file.reset();
    }
    runtime.platform.main_window.Destroy();
    return exit_code;
}

}  // namespace vornu
