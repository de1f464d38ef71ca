#pragma once

namespace vornu {

struct Runtime;

// Start-up: the Image table with the screen image in slot 0, the message-window
// table with the click-wait cursor's record in slot 0, and the empty graphic-list
// table, each sized by the configuration.
void AllocateScene(Runtime& runtime);

// Shutdown: every Image, message window and graphic list, with their pictures.
void ReleaseScene(Runtime& runtime);

}  // namespace vornu
