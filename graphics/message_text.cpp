#include "graphics/message_text.h"

#include <algorithm>
#include <string>

#include "graphics/bitmap_operations.h"
#include "graphics/message_pacing.h"
#include "graphics/text_drawing.h"
#include "platform/portable/cp932.h"
#include "script/code_stream.h"
#include "script/formats/instruction_table.h"
#include "script/runtime_error.h"
#include "script/step.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

constexpr uint8_t kEmbeddedMark = 0x40;  // '@'
constexpr uint8_t kCarriageReturn = 13;
constexpr int16_t kClickWaitAndClear = 908;
constexpr int16_t kWriteAtSign = 910;

// The next byte of the inline text, un-complemented. The stream is read through
// the current frame every time: an embedded instruction may have changed it.
uint8_t NextTextByte(Runtime& runtime) {
    return static_cast<uint8_t>(~FetchU8(runtime));
}

// Gives back the byte just read.
void UnreadTextByte(Runtime& runtime) {
    --runtime.machine.current->position;
}

int32_t Wrap(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// The cursor to the start of the next line.
void BreakLine(TextState& text, int32_t line_height) {
    text.cursor_x = 0;
    text.cursor_y = Wrap(int64_t{text.cursor_y} + text.ruby.line_height_px + line_height);
}

void AdvanceCursor(TextState& text, size_t character_bytes) {
    text.cursor_x =
        Wrap(int64_t{text.cursor_x} + CharacterAdvance(text.style.size_px, character_bytes));
}

// Draws at the cursor. The window is looked up again for every character, since
// an embedded instruction may have deleted or replaced it meanwhile.
void DrawAtCursor(Runtime& runtime, std::string_view character) {
    ImageRecord* window = CurrentMessageWindow(runtime);
    Bitmap* bitmap = window != nullptr ? window->current_bitmap() : nullptr;
    if (bitmap != nullptr) {
        const TextState& text = runtime.text;
        DrawMessageChar(runtime.fonts, runtime.display.format, *bitmap, text.cursor_x,
                        text.cursor_y, character, text.style);
    }
}

// The start of a text, and of the rest of one after an embedded page clear: a
// text that follows a completed line starts a new one at the font size.
void BeginText(Runtime& runtime) {
    TextState& text = runtime.text;
    if (text.newline_pending) {
        text.line_height = text.style.size_px;
    }
    text.newline_pending = true;
    if (ImageRecord* window = CurrentMessageWindow(runtime)) {
        window->visible = 1;
    }
}

// The character whose first byte has been read, or empty when the text ends
// inside it: a lead byte just before the text's 0, which is then consumed as the
// end instead of being drawn as the character's second byte.
std::string_view ReadCharacter(Runtime& runtime, uint8_t first, char (&bytes)[2]) {
    bytes[0] = static_cast<char>(first);
    if (!IsLeadByte(first)) {
        return std::string_view(bytes, 1);
    }
    uint8_t second = NextTextByte(runtime);
    if (second == 0) {
        return {};
    }
    bytes[1] = static_cast<char>(second);
    return std::string_view(bytes, 2);
}

// Executes instructions up to and including the end of an embedded block.
void RunEmbeddedBlock(Runtime& runtime) {
    for (;;) {
        PollPause(runtime);
        if (StepInstruction(runtime) == kBlockEnd) {
            return;
        }
    }
}

// An embedded block after an at sign. The text loop goes on unless the block
// ended the text (a click wait with page clear as the text's last thing).
bool RunTextBlock(Runtime& runtime) {
    int16_t number = StepInstruction(runtime);
    switch (number) {
        case kClickWaitAndClear: {
            FetchU16(runtime);  // the block's end
            if (NextTextByte(runtime) == 0) {
                return false;  // the page is cleared: no line break
            }
            UnreadTextByte(runtime);
            // The page clear hid the window; what follows is a new page, shown.
            BeginText(runtime);
            return true;
        }
        case kWriteAtSign:
            StepInstruction(runtime);  // the block's end
            return true;
        case kBlockEnd:
            return true;
        default:
            RunEmbeddedBlock(runtime);
            return true;
    }
}

}  // namespace

ImageRecord* CurrentMessageWindow(Runtime& runtime) {
    int32_t number = runtime.text.current_window;
    std::vector<std::unique_ptr<ImageRecord>>& windows = runtime.scene.message_windows;
    if (number < 0 || static_cast<size_t>(number) >= windows.size()) {
        return nullptr;
    }
    return windows[static_cast<size_t>(number)].get();
}

bool InChoiceWindow(Runtime& runtime) {
    return runtime.text.current_window == runtime.interaction.choice_window &&
           CurrentMessageWindow(runtime) != nullptr;
}

void ClearMessagePage(Runtime& runtime) {
    ImageRecord* window = CurrentMessageWindow(runtime);
    if (window == nullptr) {
        RaiseRuntimeError(runtime, 7, std::to_string(runtime.text.current_window));
    }
    if (Bitmap* bitmap = window->current_bitmap()) {
        FillBitmap(*bitmap, runtime.display.format, 0, 0, -1, -1, 0xFFFFFFFFu);
    }
    TextState& text = runtime.text;
    text.cursor_x = 0;
    text.cursor_y = text.ruby.line_height_px;
    text.newline_pending = true;
    window->visible = 0;
    if (InChoiceWindow(runtime)) {
        runtime.interaction.choice_count = 0;
    }
}

void WriteMessageCharacter(Runtime& runtime, std::string_view character) {
    DrawAtCursor(runtime, character);
    PaceMessageCharacter(runtime);
    TextState& text = runtime.text;
    text.line_height = std::max(text.line_height, text.style.size_px);
    AdvanceCursor(text, character.size());
    PollPause(runtime);
}

void PutMessageCharacter(Runtime& runtime, std::string_view character) {
    DrawAtCursor(runtime, character);
    AdvanceCursor(runtime.text, character.size());
}

void WriteMessageCharacters(Runtime& runtime, std::string_view text) {
    bool choice = InChoiceWindow(runtime);
    for (std::string_view character = NextCharacter(text); !character.empty();
         character = NextCharacter(text)) {
        if (choice) {
            PutMessageCharacter(runtime, character);
        } else {
            WriteMessageCharacter(runtime, character);
        }
        text.remove_prefix(character.size());
    }
}

void WriteMessageText(Runtime& runtime) {
    if (CurrentMessageWindow(runtime) == nullptr) {
        RaiseRuntimeError(runtime, 16, std::to_string(runtime.text.current_window));
    }
    if (InChoiceWindow(runtime)) {
        WriteChoiceLines(runtime);
        return;
    }
    TextState& text = runtime.text;
    BeginText(runtime);
    char bytes[2] = {};
    for (;;) {
        uint8_t byte = NextTextByte(runtime);
        if (byte == kEmbeddedMark) {
            if (!RunTextBlock(runtime)) {
                return;
            }
            continue;
        }
        if (byte == kCarriageReturn) {
            NextTextByte(runtime);  // the line feed
            BreakLine(text, text.line_height);
            PaceMessageLineBreak(runtime);
            continue;
        }
        std::string_view character = byte != 0 ? ReadCharacter(runtime, byte, bytes) : "";
        if (character.empty()) {
            if (text.newline_pending) {
                BreakLine(text, text.line_height);
            }
            return;
        }
        WriteMessageCharacter(runtime, character);
    }
}

void WriteChoiceLines(Runtime& runtime) {
    TextState& text = runtime.text;
    InteractionState& interaction = runtime.interaction;
    ++interaction.choice_count;
    char bytes[2] = {};
    for (;;) {
        uint8_t byte = NextTextByte(runtime);
        if (byte == kEmbeddedMark) {
            if (StepInstruction(runtime) != kBlockEnd) {
                RunEmbeddedBlock(runtime);
            }
            continue;
        }
        if (byte == kCarriageReturn) {
            NextTextByte(runtime);  // the line feed
            // A font size apart, like the lines the choice selection measures; the
            // line height is a message line's and may be anything here.
            BreakLine(text, text.style.size_px);
            ++interaction.choice_count;
            continue;
        }
        std::string_view character = byte != 0 ? ReadCharacter(runtime, byte, bytes) : "";
        if (character.empty()) {
            BreakLine(text, text.style.size_px);
            return;
        }
        PutMessageCharacter(runtime, character);
    }
}

}  // namespace vornu
