#pragma once

namespace vornu {

struct Runtime;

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
struct ImageRecord;
ImageRecord* CurrentMessageWindow(Runtime& runtime);

}  // namespace vornu
