/*
 * Assembles a script text into the root frame of a fresh headless runtime, then runs it up to a
 * given code position; a text that fails to assemble is reported and ends the process.
 */
#include "bench/script_machine_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "script/script_loader.h"
#include "script/step.h"
#include "tools/assembler.h"

namespace vornu::bench {

ScriptMachineFixture::ScriptMachineFixture(std::string_view source, int32_t global_numbers)
    : platform(std::make_unique<HeadlessPlatform>()),
      runtime(std::make_unique<Runtime>(platform->platform, ".")) {
    AssemblyResult assembled = Assemble(source);
    if (!assembled.ok) {
        std::fputs(assembled.ErrorReport("bench").c_str(), stderr);
        std::abort();
    }
    ScriptMachine& machine = runtime->machine;
    machine.counts.numbers = global_numbers;
    machine.globals.numbers.assign(static_cast<size_t>(global_numbers), 0);
    machine.root = std::make_unique<ScriptFrame>();
    machine.root->name = "bench";
    // Measured here because the next line moves the code away. The source must finish with `end`,
    // which takes up the last two elements.
    end_position = static_cast<uint32_t>(assembled.entry.code.size() - 2);
    InstallScript(*machine.root, std::move(assembled.entry));
    machine.current = machine.root.get();
}

void ScriptMachineFixture::RunTo(uint32_t stop_position) {
    RunInstructions(*runtime,
                    [stop_position](size_t position) { return position == stop_position; });
}

}  // namespace vornu::bench
