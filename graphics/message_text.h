#pragma once

#include <string_view>

namespace vornu {

struct Runtime;
struct ImageRecord;

// 804: clears the current window's page (runtime error 7 when it does not
// exist): the Bitmap back to the transparent colour, the cursor to the start of
// the first line, newline pending on, the window hidden; in the choice window
// the choice count becomes 0.
void ClearMessagePage(Runtime& runtime);

// 900: writes the inline text that follows into the current window, paced by
// the message speed (runtime error 16 when there is no current window); in the
// choice window the text becomes choice lines instead.
void WriteMessageText(Runtime& runtime);

// The text loop of 900 in the choice window: every line of the text is one more
// choice; nothing waits, refreshes or shows the window.
void WriteChoiceLines(Runtime& runtime);

// The message window the text instructions write into, or nullptr.
ImageRecord* CurrentMessageWindow(Runtime& runtime);

// Whether text goes into the choice window now: the current window is the
// choice window and exists (both start as -1, which names no window).
bool InChoiceWindow(Runtime& runtime);

// One character (its one or two bytes) as the text loop writes it: drawn at the
// cursor, paced, the line height raised to the font size, the cursor advanced,
// then a pause poll.
void WriteMessageCharacter(Runtime& runtime, std::string_view character);

// One character drawn at the cursor, which then advances; nothing waits. Choice
// lines are written this way, and the at sign of 910.
void PutMessageCharacter(Runtime& runtime, std::string_view character);

// 906 and 907: every character of `text` (up to a 0, or a lead byte with nothing
// after it) written as the text loop writes it, or in the choice window as choice
// characters; no line break follows.
void WriteMessageCharacters(Runtime& runtime, std::string_view text);

}  // namespace vornu
