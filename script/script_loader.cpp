/*
 * Reads scripts from the scenario archive and sets up frames to run them. Reading is kept apart
 * from installing: ReadScript reports failure in its result, so a caller can raise the error
 * before any frame has been changed. After a good read, InstallScript gives a frame its code and
 * zeroed locals, and PassArguments then writes into those locals, so the two must run in that
 * order.
 */
#include "script/script_loader.h"

#include <memory>

#include "platform/portable/cp932.h"
#include "script/runtime_error.h"
#include "shell/runtime.h"

namespace vornu {

ScriptLoadResult ReadScript(Runtime& runtime, std::string_view name) {
    ScriptLoadResult result;
    const ArchiveEntry* entry = FindArchiveEntry(runtime.archive(ArchiveKind::kScenario), name);
    if (entry == nullptr) {
        result.failure = ScriptLoadFailure::kNotInIndex;
        return result;
    }
    std::optional<std::filesystem::path> data =
        runtime.files.Find(ArchiveFileNames(ArchiveKind::kScenario).data_name);
    if (!data) {
        result.failure = ScriptLoadFailure::kDataFileUnopenable;
        return result;
    }
    ScriptEntryResult read = ReadScriptEntry(*data, entry->offset);
    if (!read.ok) {
        // Both ways of failing to reach the data file, not found here or not openable in the read,
        // end in the same failure and so in the same message.
        result.failure = read.unopenable ? ScriptLoadFailure::kDataFileUnopenable
                                         : ScriptLoadFailure::kDamaged;
        result.problem = read.problem;
        return result;
    }
    result.entry = std::move(read.entry);
    return result;
}

void RaiseScriptLoadFailure(Runtime& runtime, std::string_view name,
                            const ScriptLoadResult& result) {
    if (result.failure == ScriptLoadFailure::kDataFileUnopenable) {
        RaiseRuntimeError(runtime, 1, ArchiveFileNames(ArchiveKind::kScenario).data_name);
    }
    RaiseRuntimeError(runtime, 1, std::string(name) + ".BIN");
}

// Leaves name, depth and caller to the calling code. Replacing the locals frees the old ones, so a
// frame that already had storage needs the operand bindings reset as well.
void InstallScript(ScriptFrame& frame, ScriptEntry&& entry) {
    frame.code = std::move(entry.code);
    VariableStorage& locals = frame.locals;
    locals.numbers.assign(static_cast<size_t>(entry.numeric_variables), 0);
    locals.strings.assign(static_cast<size_t>(entry.string_variables), StringSlot{});
    locals.numeric_arrays.clear();
    for (int32_t size : entry.numeric_array_sizes) {
        locals.numeric_arrays.emplace_back(static_cast<size_t>(size), 0);
    }
    locals.string_arrays.clear();
    for (int32_t size : entry.string_array_sizes) {
        locals.string_arrays.emplace_back(static_cast<size_t>(size), StringSlot{});
    }
    frame.gosub_stack.clear();
    frame.position = 0;
}

void PassArguments(ScriptFrame& frame, std::span<const int32_t> values) {
    VariableStorage& locals = frame.locals;
    if (!locals.numbers.empty()) {
        locals.numbers[0] = static_cast<int32_t>(values.size());
    }
    if (locals.numeric_arrays.empty()) {
        return;
    }
    std::vector<int32_t>& arguments = locals.numeric_arrays[0];
    // Values 7, 8, 9 set variable 0 to 3, elements 0 to 2 to the values and elements 3 to 9 to
    // zero. An array of two elements takes 7 and 8, while the count stays 3.
    size_t filled = std::max<size_t>(values.size(), 10);
    for (size_t i = 0; i < filled && i < arguments.size(); ++i) {
        arguments[i] = i < values.size() ? values[i] : 0;
    }
}

void PushCalleeFrame(Runtime& runtime, std::string_view name, uint8_t depth, ScriptEntry&& entry,
                     std::span<const int32_t> values) {
    ScriptMachine& machine = runtime.machine;
    ScriptFrame* caller = machine.current;
    auto frame = std::make_unique<ScriptFrame>();
    frame->depth = depth;
    frame->caller = caller;
    frame->name = LowerAsciiCp932(name);
    InstallScript(*frame, std::move(entry));
    PassArguments(*frame, values);
    // The caller owns the new frame, and assigning here destroys a callee it still held. The move
    // empties the local pointer, so current is taken from the caller's member.
    caller->callee = std::move(frame);
    machine.current = caller->callee.get();
}

void PushScriptFile(Runtime& runtime, std::string_view name) {
    ScriptLoadResult result = ReadScript(runtime, name);
    if (result.failure != ScriptLoadFailure::kNone) {
        RaiseScriptLoadFailure(runtime, name, result);
    }
    // The sum is cut to 8 bits, so a script pushed from a LoadedFileSlot frame at depth 255 starts
    // at 0.
    PushCalleeFrame(runtime, name, static_cast<uint8_t>(runtime.machine.current->depth + 1),
                    std::move(result.entry), {});
}

}  // namespace vornu
