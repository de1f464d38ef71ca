#pragma once

#include <cstdint>

namespace vornu {

struct Runtime;

// Writes the slot's file "SAVE\SAVE%c.DAT" from the current state: the global
// variables from 100 on, every global array, the existing Images and message
// windows (number 0 of each excepted) and the scroll offset. The file is written
// through a temporary and renamed over the old one, so a save that fails or is
// cut short leaves the previous save whole. A failed save tells the player
// nothing; one line goes to stderr.
void SaveGame(Runtime& runtime, int32_t slot);

// Reads the slot's file into the current state. No file: nothing changes. A
// short file changes what lies before its end only. Images and windows that do
// not exist now stay absent, those stored as absent keep their state; loading
// never creates or deletes one nor touches its pictures or frames list.
void LoadGame(Runtime& runtime, int32_t slot);

}  // namespace vornu
