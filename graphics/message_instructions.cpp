// Groups 8 and 9, the message windows and their text: creating and placing the
// windows, the text styles, the message speed, and writing text, numbers, strings
// and ruby. The click waits and choices are elsewhere.
#include <string>

#include "graphics/frame_composition.h"
#include "graphics/message_pacing.h"
#include "graphics/message_text.h"
#include "graphics/message_windows.h"
#include "graphics/ruby_layout.h"
#include "graphics/text_drawing.h"
#include "input/key_lists.h"
#include "script/code_stream.h"
#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"
#include "script/stopwatch_wait.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

void NewWindow(Runtime& runtime) {
    DecodeOperands(runtime, 1, 5);
    CreateMessageWindow(runtime, Num(runtime, 1), Num(runtime, 2), Num(runtime, 3), Num(runtime, 4),
                        Num(runtime, 5));
}

void DeleteWindow(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    DeleteMessageWindow(runtime, Num(runtime, 1));
}

// 802 and 803: value, absolute.
template <int32_t ImageRecord::*field>
void MoveWindow(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    ImageRecord& window = CurrentMessageWindowOrRaise(runtime);
    int32_t value = Num(runtime, 1);
    // A non-zero second operand replaces the coordinate, zero adds to it: from 100, a value of -30
    // gives -30 or 70. The sum is taken unsigned because signed overflow would be undefined.
    window.*field = Num(runtime, 2) != 0 ? value : Wrap(uint32_t(window.*field) + uint32_t(value));
}

void ClearPage(Runtime& runtime) {
    ClearMessagePage(runtime);
}

void SelectWindow(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    // Stored before the clear, which works on whatever window is current. Selecting a window
    // therefore also empties and hides it and resets the cursor, and a number without a window
    // ends in runtime error 7.
    runtime.text.current_window = Num(runtime, 1);
    ClearMessagePage(runtime);
}

void PlaceCursor(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    // Taken as given, without a range check. A later line break returns x to 0, not to the column
    // set here.
    runtime.text.cursor_x = Num(runtime, 1);
    runtime.text.cursor_y = Num(runtime, 2);
}

void SetSpeed(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    // The pacing code loads the speed again for each character, so a change made by a block
    // embedded in a text applies from the next character on.
    runtime.text.message_speed.store(Num(runtime, 1), std::memory_order_relaxed);
}

void GetSpeed(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    // Operand 1 is the output here: Num gives a reference, and the assignment writes through it.
    Num(runtime, 1) = runtime.text.message_speed.load(std::memory_order_relaxed);
}

// The setters of one text setting.
template <typename Style, typename T, T Style::*field, Style TextState::*style>
void SetStyle(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    // The cast lets one template serve signed and unsigned fields; for a uint32_t colour, -1
    // becomes 0xFFFFFFFF. Characters already drawn keep their look.
    runtime.text.*style.*field = static_cast<T>(Num(runtime, 1));
}

template <typename T, T MessageStyle::*field>
constexpr InstructionHandler kMessageSetter = &SetStyle<MessageStyle, T, field, &TextState::style>;
template <typename T, T RubyStyle::*field>
constexpr InstructionHandler kRubySetter = &SetStyle<RubyStyle, T, field, &TextState::ruby>;

void SetFontSizeOutsideChoices(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    // Choice lines are spaced by the font size, so a change between them would make their
    // distances uneven. The operand is decoded either way.
    if (!InChoiceWindow(runtime)) {
        runtime.text.style.size_px = Num(runtime, 1);
    }
}

void KeepValue(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    runtime.text.stored_827 = Num(runtime, 1);
}

void Capture(Runtime& runtime) {
    CaptureScene(runtime);
}

void Text(Runtime& runtime) {
    // No operands are decoded: the text lies inline in the code stream and the text loop reads it
    // byte by byte.
    WriteMessageText(runtime);
}

// 903: units × speed × 10 milliseconds.
void Pause(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    if (InChoiceWindow(runtime) || KeyListHeld(runtime, kListSkip)) {
        return;
    }
    // Widened to 64 bits before multiplying, so large operands cannot overflow. 5 units at speed 2
    // wait 100 ms; speed 0 waits 0 ms.
    int64_t wait_ms =
        int64_t{Num(runtime, 1)} * runtime.text.message_speed.load(std::memory_order_relaxed) * 10;
    Stopwatch stopwatch;
    stopwatch.Start(runtime.clock());
    WaitUntilElapsed(runtime, stopwatch, wait_ms, ParkedTime::kCounts);
}

void NoLineBreak(Runtime& runtime) {
    // Works from a block embedded in a text: the text's end then skips its line break, and the
    // next text continues on the same line with the line height kept. The start of each text sets
    // the flag again, so this lasts for one text.
    runtime.text.newline_pending = false;
}

void WriteNumber(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    int32_t value = Num(runtime, 1);
    // Zero and negative values write nothing at all.
    if (value > 0) {
        WriteMessageCharacters(runtime, std::to_string(value));
    }
}

void WriteString(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    // A copy: the operand's storage is not the text loop's to hold across pauses.
    std::string text(StrView(runtime, 1));
    WriteMessageCharacters(runtime, text);
}

// 909: raw bytes n, m and m two-byte ruby characters over the last n characters.
void Ruby(Runtime& runtime) {
    int32_t base_count = FetchU8(runtime);
    int32_t ruby_count = FetchU8(runtime);
    // No ruby characters: nothing to place (and nothing to divide the base by).
    if (ruby_count == 0) {
        return;
    }
    const TextState& text = runtime.text;
    RubyPlacement placement = PlaceRuby(text.cursor_x, text.cursor_y, base_count, ruby_count,
                                        text.style.size_px, text.ruby.line_height_px);
    // The cursor already stands behind the base characters, so the placement is worked out
    // backwards from it. The cursor itself is not moved by ruby.
    int64_t x = placement.first_x;
    for (int32_t i = 0; i < ruby_count; ++i) {
        // Fetched even when there is no window or bitmap to draw on, since the bytes must be
        // consumed for the next instruction to be found. The braces guarantee left-to-right order,
        // first byte first.
        char character[2] = {static_cast<char>(FetchU8(runtime)),
                             static_cast<char>(FetchU8(runtime))};
        ImageRecord* window = CurrentMessageWindow(runtime);
        Bitmap* bitmap = window != nullptr ? window->current_bitmap() : nullptr;
        if (bitmap != nullptr) {
            DrawRubyChar(runtime.fonts, runtime.display.format, *bitmap,
                         static_cast<int32_t>(static_cast<uint32_t>(x)), placement.y,
                         std::string_view(character, 2), text.ruby);
        }
        x += placement.pitch;
    }
}

// 910: the at sign, which a text cannot hold as a character.
void WriteAtSign(Runtime& runtime) {
    PutMessageCharacter(runtime, "@");
}

// Maps instruction numbers to handlers. 810 and 902 share one colour setter, while 809 sets the
// font size even in the choice window, unlike 901.
constexpr HandlerEntry kHandlers[] = {
    {800, &NewWindow},
    {801, &DeleteWindow},
    {802, &MoveWindow<&ImageRecord::x>},
    {803, &MoveWindow<&ImageRecord::y>},
    {804, &ClearPage},
    {805, &SelectWindow},
    {806, &PlaceCursor},
    {807, &SetSpeed},
    {809, kMessageSetter<int32_t, &MessageStyle::size_px>},
    {810, kMessageSetter<uint32_t, &MessageStyle::colour>},
    {812, kMessageSetter<int32_t, &MessageStyle::face>},
    {817, kRubySetter<int32_t, &RubyStyle::line_height_px>},
    {818, kMessageSetter<int32_t, &MessageStyle::shadow_colour>},
    {819, &GetSpeed},
    {824, kRubySetter<int32_t, &RubyStyle::size_px>},
    {825, kRubySetter<uint32_t, &RubyStyle::colour>},
    {826, kRubySetter<int32_t, &RubyStyle::shadow_colour>},
    {827, &KeepValue},
    {831, &Capture},
    {900, &Text},
    {901, &SetFontSizeOutsideChoices},
    {902, kMessageSetter<uint32_t, &MessageStyle::colour>},
    {903, &Pause},
    {905, &NoLineBreak},
    {906, &WriteNumber},
    {907, &WriteString},
    {909, &Ruby},
    {910, &WriteAtSign},
};

}  // namespace

std::span<const HandlerEntry> MessageHandlers() {
    // The span stays valid for the whole run because the table has static storage.
    return kHandlers;
}

}  // namespace vornu
