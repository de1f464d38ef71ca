// Group 4: the graphic lists.
#include <string>

#include "graphics/graphic_lists.h"
#include "graphics/images.h"
#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"

namespace vornu {

namespace {

// Slot 1 must already be decoded; a number without a list raises error 5.
GraphicList& OperandList(Runtime& runtime) {
    return GraphicListFor(runtime, Num(runtime, 1));
}

void New(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    CreateGraphicList(runtime, Num(runtime, 1));
}

void Delete(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    DeleteGraphicList(runtime, Num(runtime, 1));
}

// Operands are list, width and height. The list is looked up before the size is tested, so a
// missing list raises error 5 even when the size is zero or negative and nothing would be added.
template <bool kVideo>
void AddBlank(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    GraphicList& list = OperandList(runtime);
    if (Num(runtime, 2) > 0 && Num(runtime, 3) > 0) {
        AppendBlank(runtime, list, Num(runtime, 2), Num(runtime, 3), kVideo);
    }
}

// Operands are list, position, width and height; a negative position is dropped later, in
// InsertBlank.
template <bool kVideo>
void InsertBlankEntry(Runtime& runtime) {
    DecodeOperands(runtime, 1, 4);
    GraphicList& list = OperandList(runtime);
    if (Num(runtime, 3) > 0 && Num(runtime, 4) > 0) {
        InsertBlank(runtime, list, Num(runtime, 2), Num(runtime, 3), Num(runtime, 4), kVideo);
    }
}

void Remove(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    DeleteEntry(OperandList(runtime), Num(runtime, 2));
}

void Add(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    GraphicList& list = OperandList(runtime);
    AppendPicture(runtime, list, StrView(runtime, 2));
}

void Insert(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    GraphicList& list = OperandList(runtime);
    InsertPicture(runtime, list, Num(runtime, 2), StrView(runtime, 3));
}

template <bool kVideo>
void Split(Runtime& runtime) {
    DecodeOperands(runtime, 1, 4);
    SplitPicture(runtime, Num(runtime, 1), std::string(StrView(runtime, 2)), Num(runtime, 3),
                 Num(runtime, 4), kVideo);
}

// Slot 1 is read for the list and slot 2 is overwritten with its length, 0 for an empty list.
void Count(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    Num(runtime, 2) = static_cast<int32_t>(OperandList(runtime).entries.size());
}

// 402, 403 and 407 prefer video memory, and 410, 411 and 414 are the same handlers without that
// preference. Loading a picture takes no such preference, so 405 and 412 share Add, and 406 and
// 413 share Insert.
constexpr HandlerEntry kHandlers[] = {
    {400, &New},
    {401, &Delete},
    {402, &AddBlank<true>},
    {403, &InsertBlankEntry<true>},
    {404, &Remove},
    {405, &Add},
    {406, &Insert},
    {407, &Split<true>},
    {408, &Count},
    {410, &AddBlank<false>},
    {411, &InsertBlankEntry<false>},
    {412, &Add},
    {413, &Insert},
    {414, &Split<false>},
};

}  // namespace

std::span<const HandlerEntry> GraphicListHandlers() {
    return kHandlers;
}

}  // namespace vornu
