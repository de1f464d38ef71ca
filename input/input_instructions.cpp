// Group 5: key lists, the mouse, the grid selection, rectangle lists and the small
// utilities that clickable screens need.
#include <cstring>
#include <string>

#include "input/bit_array.h"
#include "input/distance_map.h"
#include "input/full_width.h"
#include "input/grid_selection.h"
#include "input/key_lists.h"
#include "input/mouse.h"
#include "input/number_format.h"
#include "input/random_below.h"
#include "input/rect_lists.h"
#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"
#include "script/operand_storage.h"
#include "script/runtime_error.h"
#include "script/step.h"

namespace vornu {

namespace {

// The highest list number a script may name, so KeyLists 0 to 30 can be edited and polled.
constexpr int32_t kHighestKeyList = 30;

// KeyList numbers above 30 are runtime error 13; negative numbers name no list:
// they hold nothing and edits of them are ignored.
KeyList* OperandKeyList(Runtime& runtime, int slot) {
    int32_t list = Num(runtime, slot);
    if (list > kHighestKeyList) {
        RaiseRuntimeError(runtime, 13);
    }
    // Indexing here relies on RaiseRuntimeError not returning, which leaves 30 as the largest
    // number that gets this far. Callers that edit the list have to test for null.
    return list < 0 ? nullptr : &runtime.settings.key_lists[static_cast<size_t>(list)];
}

void KeysDown(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    // Called for its range check alone. KeyListDown would quietly answer false for list 31,
    // whereas the script gets an error; a negative number passes the check and reads as not
    // pressed.
    OperandKeyList(runtime, 1);
    Num(runtime, 2) = KeyListDown(runtime, Num(runtime, 1)) ? 1 : 0;
}

// Takes the same operands as 500 but polls nothing: an input counts from the poll that saw it
// pressed until the window thread finds it released.
void KeysHeld(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    OperandKeyList(runtime, 1);
    Num(runtime, 2) = KeyListHeld(runtime, Num(runtime, 1)) ? 1 : 0;
}

void BitSet(Runtime& runtime) {
    // The bit array takes operand 1 through its own decoder, so the bit number in operand 2 is
    // decoded separately, after it.
    BitArray bits = BitArray::DecodeOperand(runtime, 1);
    DecodeOperand(runtime, 2);
    bits.Set(Num(runtime, 2), true);
}

void BitClear(Runtime& runtime) {
    BitArray bits = BitArray::DecodeOperand(runtime, 1);
    DecodeOperand(runtime, 2);
    bits.Set(Num(runtime, 2), false);
}

void BitTest(Runtime& runtime) {
    BitArray bits = BitArray::DecodeOperand(runtime, 1);
    // The second argument is a count, not a last slot: this decodes operands 2 and 3, the bit
    // number and the result.
    DecodeOperands(runtime, 2, 2);
    Num(runtime, 3) = bits.Get(Num(runtime, 2)) ? 1 : 0;
}

void Random(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    // Operand 1 is the limit and operand 2 the result: a limit of 6 gives 0 to 5.
    Num(runtime, 2) = RandomBelow(runtime.input.random, runtime.clock().Ticks(), Num(runtime, 1));
}

void FullWidth(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    // The text is converted in place: operand 1 is source and destination, and kStringMax bounds
    // the result to what a slot takes.
    SetSlotText(Str(runtime, 1), ToFullWidth(StrView(runtime, 1), kStringMax));
}

void MouseMove(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    SetMousePosition(runtime, Num(runtime, 1), Num(runtime, 2));
}

void MousePosition(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    // The position is read once, before either operand is written, so x and y belong to the same
    // moment.
    InputState::Point at = ReadMousePosition(runtime);
    Num(runtime, 1) = at.x;
    Num(runtime, 2) = at.y;
}

void KeyListClear(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    if (KeyList* keys = OperandKeyList(runtime, 1)) {
        keys->fill(0);
    }
}

// Codes outside 0 to 279 are not in any KeyList's 35 bytes and are ignored.
void KeyListAdd(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    if (KeyList* keys = OperandKeyList(runtime, 1)) {
        KeyListSet(*keys, Num(runtime, 2), true);
    }
}

void KeyListRemove(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    if (KeyList* keys = OperandKeyList(runtime, 1)) {
        KeyListSet(*keys, Num(runtime, 2), false);
    }
}

void FormatNumberInstruction(Runtime& runtime) {
    DecodeOperands(runtime, 1, 4);
    // Operand 1 is the value, 3 the width and 4 the padding choice. For -42 in width 5, a zero in
    // operand 4 gives "-0042" and any other value gives two spaces and "-42".
    std::string text =
        FormatNumber(Num(runtime, 1), Num(runtime, 3), Num(runtime, 4) != 0, kStringMax);
    SetSlotText(Str(runtime, 2), text);
}

void SelectGrid(Runtime& runtime) {
    DecodeOperands(runtime, 0, 10);
    GridCell cell =
        SelectGridCell(runtime, Num(runtime, 0), Num(runtime, 1), Num(runtime, 2), Num(runtime, 3),
                       Num(runtime, 4), Num(runtime, 5), Num(runtime, 6), Num(runtime, 7));
    // Operands 8 and 9 are written after the selection has ended, so they may name the same
    // variables as the inputs.
    Num(runtime, 8) = cell.column;
    Num(runtime, 9) = cell.row;
}

void CursorShow(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    SetCursorVisibility(runtime, Num(runtime, 1));
}

void FirstByte(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    // The byte is taken before anything is written, so source and destination may be the same
    // string.
    uint8_t first = Str(runtime, 1)[0];
    uint8_t* dest = Str(runtime, 2);
    dest[0] = first;
    // Ends the string after the copied byte. For an empty source, index 0 is chosen and dest[1] is
    // left untouched.
    dest[first == 0 ? 0 : 1] = 0;
}

void PointInRect(Runtime& runtime) {
    DecodeOperands(runtime, 0, 7);
    // The script gives the point first (operands 0 and 1) and the rectangle after it, while
    // RectContains wants the rectangle first.
    Num(runtime, 6) = RectContains(Num(runtime, 2), Num(runtime, 3), Num(runtime, 4),
                                   Num(runtime, 5), Num(runtime, 0), Num(runtime, 1))
                          ? 1
                          : 0;
}

void RectListNew(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    CreateRectList(runtime, Num(runtime, 1));
}

void RectListDelete(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    DeleteRectList(runtime, Num(runtime, 1));
}

// Reads x, y, width and height from four slots in a row, beginning at `first`. The caller must
// have decoded all four.
ListedRect OperandRect(Runtime& runtime, int first) {
    return ListedRect{Num(runtime, first), Num(runtime, first + 1), Num(runtime, first + 2),
                      Num(runtime, first + 3)};
}

void RectListAdd(Runtime& runtime) {
    DecodeOperands(runtime, 0, 5);
    // There is no index operand here, so the rectangle starts at slot 1; in 524 and 525 the index
    // takes slot 1 and the rectangle starts at slot 2.
    RectListFor(runtime, Num(runtime, 0)).push_back(OperandRect(runtime, 1));
}

void RectListRemove(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    RemoveRect(RectListFor(runtime, Num(runtime, 1)), Num(runtime, 2));
}

void RectListInsert(Runtime& runtime) {
    DecodeOperands(runtime, 0, 6);
    InsertRect(RectListFor(runtime, Num(runtime, 0)), Num(runtime, 1), OperandRect(runtime, 2));
}

void RectListChange(Runtime& runtime) {
    DecodeOperands(runtime, 0, 6);
    ChangeRect(RectListFor(runtime, Num(runtime, 0)), Num(runtime, 1), OperandRect(runtime, 2));
}

void RectListHit(Runtime& runtime) {
    DecodeOperands(runtime, 0, 4);
    // Where rectangles overlap, the one earliest in the list is reported.
    Num(runtime, 3) = FirstRectContaining(RectListFor(runtime, Num(runtime, 0)), Num(runtime, 1),
                                          Num(runtime, 2));
}

void StringLength(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    Num(runtime, 2) = static_cast<int32_t>(SlotLength(Str(runtime, 1)));
}

void DistanceMap(Runtime& runtime) {
    DecodeOperands(runtime, 1, 7);
    int32_t rows = Num(runtime, 3);
    int32_t columns = Num(runtime, 4);
    // Cells are numbered row by row: in a grid 10 columns wide, row 2 and column 3 give 2 * 10 + 3
    // = 23. The arithmetic is unsigned because overflow in signed numbers would be undefined.
    int32_t start_cell =
        Wrap(static_cast<uint32_t>(Num(runtime, 5)) * static_cast<uint32_t>(columns) +
             static_cast<uint32_t>(Num(runtime, 6)));
    // The grid and the start cell must lie in the arrays the operands name.
    if (rows >= 1 && columns >= 1) {
        // The product needs 64 bits: 65536 rows of 65536 columns would come out as 0 in 32 bits
        // and pass the room checks.
        uint64_t cells = static_cast<uint64_t>(rows) * static_cast<uint64_t>(columns);
        RequireNumericRoom(runtime, 1, cells);
        RequireNumericRoom(runtime, 2, cells);
    }
    BindingOrigin dist = LocateNumber(runtime, runtime.machine.slots[1].number);
    // Operand 1 may name an element in the middle of an array, so the room is counted from there.
    // With 100 elements and index 40, start cells 0 to 59 pass. This check also applies when the
    // grid has no cells.
    if (start_cell < 0 || start_cell >= dist.size - dist.index) {
        RaiseBeyondStorage(runtime, dist, dist.index + start_cell);
    }
    ComputeDistanceMap(runtime.machine.slots[1].number, runtime.machine.slots[2].number, rows,
                       columns, start_cell, Num(runtime, 7), [&runtime] { PollPause(runtime); });
}

void Rgb(Runtime& runtime) {
    DecodeOperands(runtime, 1, 4);
    // Operand 1 fills the low byte, operand 2 the next and operand 3 bits 16 to 23: 255, 128, 0
    // gives 33023. Each value is cut to its low 8 bits, so 256 counts as 0 and -1 as 255.
    uint32_t colour = (static_cast<uint32_t>(Num(runtime, 3)) & 255) << 16 |
                      (static_cast<uint32_t>(Num(runtime, 2)) & 255) << 8 |
                      (static_cast<uint32_t>(Num(runtime, 1)) & 255);
    Num(runtime, 4) = static_cast<int32_t>(colour);
}

void FirstInput(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    // The lowest pressed code wins, so a mouse button comes before a letter key. The scan stops
    // there, and higher codes pressed at the same time are not added to the held set by this poll.
    for (int32_t code = 1; code < kInputCodeCount; ++code) {
        if (InputCodeDown(runtime, code)) {
            Num(runtime, 1) = code;
            return;
        }
    }
    // A loop on this poll must not spin either.
    IdleThrottle(runtime);
    Num(runtime, 1) = 0;
}

void Substring(Runtime& runtime) {
    DecodeOperands(runtime, 1, 4);
    std::string_view source = StrView(runtime, 1);
    // A negative start becomes 0 without shortening the count: start -2 and count 3 on "ABCDE"
    // give "ABC".
    int32_t start = Num(runtime, 2) < 0 ? 0 : Num(runtime, 2);
    int32_t count = Num(runtime, 3);
    std::string_view part;
    // A start at or past the end, or a count below 1, leaves `part` empty. The test also keeps
    // substr from throwing on a start beyond the end. A count that is too long is cut: start 3 and
    // count 5 on "ABCDE" give "DE".
    if (count > 0 && static_cast<size_t>(start) < source.size()) {
        part = source.substr(static_cast<size_t>(start), static_cast<size_t>(count));
    }
    // Through a copy: the destination may be the source.
    std::string copy(part);
    SetSlotText(Str(runtime, 4), copy);
}

// Pairs each instruction number with its handler. The numbers 508, 510 and 519 have no entry in
// this table.
constexpr HandlerEntry kHandlers[] = {
    {500, &KeysDown},
    {501, &KeysHeld},
    {502, &BitSet},
    {503, &BitClear},
    {504, &BitTest},
    {505, &Random},
    {506, &FullWidth},
    {507, &MouseMove},
    {509, &MousePosition},
    {511, &KeyListClear},
    {512, &KeyListAdd},
    {513, &KeyListRemove},
    {514, &FormatNumberInstruction},
    {515, &SelectGrid},
    {516, &CursorShow},
    {517, &FirstByte},
    {518, &PointInRect},
    {520, &RectListNew},
    {521, &RectListDelete},
    {522, &RectListAdd},
    {523, &RectListRemove},
    {524, &RectListInsert},
    {525, &RectListChange},
    {526, &RectListHit},
    {527, &StringLength},
    {528, &DistanceMap},
    {529, &Rgb},
    {530, &FirstInput},
    {531, &Substring},
};

}  // namespace

// The span refers to a table with static lifetime, so the caller may keep it.
std::span<const HandlerEntry> InputHandlers() {
    return kHandlers;
}

}  // namespace vornu
