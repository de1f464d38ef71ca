#include "script/frame_chain.h"

#include <memory>
#include <vector>

#include "shell/runtime.h"

namespace vornu {

namespace {

// Takes an ordinary frame out of whatever owns it: the machine for the root, its
// caller's callee field otherwise.
std::unique_ptr<ScriptFrame> Detach(ScriptMachine& machine, ScriptFrame* frame) {
    if (machine.root.get() == frame) {
        return std::move(machine.root);
    }
    if (frame->caller != nullptr && frame->caller->callee.get() == frame) {
        return std::move(frame->caller->callee);
    }
    return nullptr;
}

}  // namespace

void DropCallers(Runtime& runtime) {
    ScriptMachine& machine = runtime.machine;
    ScriptFrame* current = machine.current;
    if (current == nullptr) {
        return;
    }
    std::unique_ptr<ScriptFrame> kept;
    if (!current->loaded_file_slot) {
        kept = Detach(machine, current);
    }
    // Loaded-file slots on the chain lose only their gosub stacks; they are listed
    // before anything is freed, because a slot may own the ordinary frames above it.
    std::vector<ScriptFrame*> slots_on_chain;
    for (ScriptFrame* frame = current->caller; frame != nullptr; frame = frame->caller) {
        if (frame->loaded_file_slot) {
            slots_on_chain.push_back(frame);
        }
    }
    for (ScriptFrame* slot : slots_on_chain) {
        slot->gosub_stack.clear();
        slot->caller = nullptr;
        slot->callee.reset();
    }
    machine.root.reset();
    current->caller = nullptr;
    if (kept) {
        // A slot frame stays a slot frame; an ordinary one becomes the root.
        current->depth = 0;
        machine.root = std::move(kept);
    }
    machine.ResetOperandBindings();
}

void ReleaseFrameChain(Runtime& runtime) {
    ScriptMachine& machine = runtime.machine;
    ScriptFrame* current = machine.current;
    if (current == nullptr) {
        return;
    }
    if (current->loaded_file_slot) {
        // Leave it as return does; the slot stays loaded.
        ScriptFrame* caller = current->caller;
        current->caller = nullptr;
        current->callee.reset();
        machine.current = caller;
        current = caller;
    }
    if (current != nullptr) {
        DropCallers(runtime);
    }
    machine.root.reset();
    machine.current = nullptr;
    machine.ResetOperandBindings();
}

void EndScript(Runtime& runtime) {
    ReleaseFrameChain(runtime);
    runtime.platform.window.Post(WindowMessage{MSG_QUIT, 0});
    runtime.script_thread.ParkForGood();
}

void EndScriptFromWindow(Runtime& runtime) {
    ReleaseFrameChain(runtime);
    runtime.platform.window.Post(WindowMessage{MSG_QUIT, 0});
}

bool IsOnFrameChain(const Runtime& runtime, const void* frame) {
    for (const ScriptFrame* f = runtime.machine.current; f != nullptr; f = f->caller) {
        if (f == frame) {
            return true;
        }
    }
    return false;
}

}  // namespace vornu
