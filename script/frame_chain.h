#pragma once

namespace vornu {

struct Runtime;

// Discards every caller of the current frame; the current frame becomes the root.
void DropCallers(Runtime& runtime);

// Frees the whole frame chain, as the end of the script does.
void ReleaseFrameChain(Runtime& runtime);

// The end of the script machine on the script thread: frees the frames, asks the
// window thread to quit and parks for good.
[[noreturn]] void EndScript(Runtime& runtime);

// The same from the window thread (after the error dialog or a confirmed exit),
// while the script thread is parked.
void EndScriptFromWindow(Runtime& runtime);

// True when the frame is the current frame or one of its callers.
bool IsOnFrameChain(const Runtime& runtime, const void* frame);

}  // namespace vornu
