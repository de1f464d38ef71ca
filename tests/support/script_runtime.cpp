/*
 * Gives tests a headless runtime that runs assembled script text directly, with no game directory
 * to write first. The constructor enters the settings, sets up display and scene and sizes the
 * variable tables. Run can then be called repeatedly: each call installs a new root frame, runs it
 * on the script thread and waits until that thread parks. Run itself does not clear the number and
 * string variables, so a test can set them beforehand and read them afterwards.
 */
#include "tests/support/script_runtime.h"

#include <gtest/gtest.h>

#include "graphics/display.h"
#include "graphics/scene_setup.h"
#include "platform/portable/cp932.h"
#include "script/script_loader.h"
#include "script/step.h"
#include "tools/assembler.h"

namespace vornu::test {

ScriptRuntime::ScriptRuntime(const Options& options)
    : platform(std::make_unique<HeadlessPlatform>()),
      runtime(std::make_unique<Runtime>(platform->platform, ".")) {
    // The settings go in first, because SetUpDisplay and AllocateScene are handed nothing but the
    // runtime.
    InstallConfig& install = runtime->install;
    install.screen_width = options.width;
    install.screen_height = options.height;
    install.colour_depth = options.depth;
    install.transparent_colour = options.transparent_colour;
    install.max_image = options.max_image;
    install.max_message_window = options.max_message_window;
    install.max_graphic_list = 5;
    ShellState& shell = runtime->shell;
    shell.fullscreen = true;
    shell.screen_width = static_cast<int16_t>(options.width);
    shell.screen_height = static_cast<int16_t>(options.height);
    shell.colour_depth = static_cast<int16_t>(options.depth);
    EXPECT_TRUE(SetUpDisplay(*runtime));
    AllocateScene(*runtime);
    ScriptMachine& machine = runtime->machine;
    // The counts must agree with the sizes of the two tables assigned below.
    machine.counts.numbers = 200;
    machine.counts.strings = 50;
    machine.globals.numbers.assign(200, 0);
    machine.globals.strings.assign(50, StringSlot{});
}

// Returns false only when the text does not assemble, which also fails the test. True does not
// mean that the script ran without an error; ErrorText tells that.
bool ScriptRuntime::Run(std::string_view source) {
    AssemblyResult assembled = Assemble(source);
    if (!assembled.ok) {
        ADD_FAILURE() << assembled.ErrorReport("script");
        return false;
    }
    runtime->script_thread.Terminate();  // the last run's thread, parked for good
    ScriptMachine& machine = runtime->machine;
    auto root = std::make_unique<ScriptFrame>();
    root->name = "test";
    // Taken before the entry is moved away: the stop position lies two bytes before the end of the
    // code, so 40 bytes give 38.
    uint32_t end_position = static_cast<uint32_t>(assembled.entry.code.size() - 2);
    InstallScript(*root, std::move(assembled.entry));
    machine.ResetOperandBindings();
    machine.root = std::move(root);
    machine.current = machine.root.get();
    Runtime& target = *runtime;
    target.script_thread.Start([&target, end_position] {
        target.script_thread.MarkRunning();
        // The frame is compared as well as the position, so another script that passes the same
        // offset does not end the run.
        RunInstructions(target, [&target, end_position](size_t position) {
            return target.machine.current == target.machine.root.get() && position == end_position;
        });
        target.script_thread.ParkForGood();
    });
    runtime->script_thread.WaitUntilParked();
    return true;
}

std::string ScriptRuntime::ErrorText() const {
    return runtime->error.raised ? Cp932ToUtf8Lossy(runtime->error.text) : std::string();
}

// Gives null for a number outside the list; a slot within it may be empty and give null too.
ImageRecord* ScriptRuntime::window(int32_t n) const {
    std::vector<std::unique_ptr<ImageRecord>>& windows = runtime->scene.message_windows;
    return n >= 0 && static_cast<size_t>(n) < windows.size() ? windows[static_cast<size_t>(n)].get()
                                                             : nullptr;
}

// at() throws for a variable outside the table, so a wrong number fails the test instead of
// reading stray memory.
int32_t ScriptRuntime::Number(int variable) const {
    return runtime->machine.globals.numbers.at(static_cast<size_t>(variable));
}

}  // namespace vornu::test
