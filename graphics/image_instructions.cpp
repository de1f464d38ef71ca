// Group 2, the Images themselves: creating, moving, layering, showing, animating
// and scrolling them, and composing a frame.
#include <string>

#include "graphics/bitmap_operations.h"
#include "graphics/frame_composition.h"
#include "graphics/images.h"
#include "graphics/picture_loader.h"
#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"
#include "script/runtime_error.h"

namespace vornu {

namespace {

// The slot must already be decoded; a number without an Image raises error 4.
ImageRecord& OperandImage(Runtime& runtime, int slot) {
    return ImageFor(runtime, Num(runtime, slot));
}

void Frame(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    ComposeFrame(runtime, Num(runtime, 1) != 0, true);
}

// Operands are number, x, y, width, height, layer and fixed. The Image gets its own Bitmap at
// once.
void NewImage(Runtime& runtime) {
    DecodeOperands(runtime, 1, 7);
    CreateImage(runtime, Num(runtime, 1), Num(runtime, 2), Num(runtime, 3), Num(runtime, 4),
                Num(runtime, 5), Num(runtime, 6), Num(runtime, 7), true);
}

// Operands are number, x, y, layer and fixed. The size is passed as 0 × 0, which CreateImage
// accepts, and no Bitmap is made: the Image has no picture until one is given to it, for instance
// by choosing a frames list (208) and then animating (210).
void NewImageForFrames(Runtime& runtime) {
    DecodeOperands(runtime, 1, 5);
    CreateImage(runtime, Num(runtime, 1), Num(runtime, 2), Num(runtime, 3), 0, 0, Num(runtime, 4),
                Num(runtime, 5), false);
}

// An empty slot or a number outside the table is ignored, unlike in the handlers that go through
// OperandImage.
void Delete(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    DeleteImage(runtime, Num(runtime, 1));
}

// A nonzero third operand makes the second an absolute position, zero makes it an offset: from x
// 100, the value -30 gives 70 with 0 and -30 with 1. The sum is made in unsigned arithmetic
// because signed overflow would be undefined.
void MoveX(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    ImageRecord& image = OperandImage(runtime, 1);
    image.x = Num(runtime, 3) != 0 ? Num(runtime, 2)
                                   : Wrap(uint32_t(image.x) + uint32_t(Num(runtime, 2)));
}

void MoveY(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    ImageRecord& image = OperandImage(runtime, 1);
    image.y = Num(runtime, 3) != 0 ? Num(runtime, 2)
                                   : Wrap(uint32_t(image.y) + uint32_t(Num(runtime, 2)));
}

// The setters of one field: n, value.
template <int32_t ImageRecord::*field>
void SetField(Runtime& runtime) {
    // The value is stored unchecked and nothing else is updated: a new frames list, for example,
    // shows only once Animate or an animation step picks a frame from it.
    DecodeOperands(runtime, 1, 2);
    OperandImage(runtime, 1).*field = Num(runtime, 2);
}

// The getters of one field: n, variable.
template <typename T, T ImageRecord::*field>
void GetField(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    // The cast widens the uint8_t flags, so one template serves both them and the int32_t fields.
    Num(runtime, 2) = static_cast<int32_t>(OperandImage(runtime, 1).*field);
}

// Operands are Image, first frame, count, step, wrap and start. The frames list must be set
// beforehand; a range that SetAnimation refuses leaves the Image as it was and raises no error.
void Animate(Runtime& runtime) {
    DecodeOperands(runtime, 1, 6);
    SetAnimation(runtime, OperandImage(runtime, 1), Num(runtime, 2), Num(runtime, 3),
                 Num(runtime, 4), Num(runtime, 5), Num(runtime, 6));
}

void HideWithMessages(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    OperandImage(runtime, 1).hide_with_messages = 1;
}

void KeepWithMessages(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    OperandImage(runtime, 1).hide_with_messages = 0;
}

// The operands give left, top, width and height, but the record keeps edges: left 10 and width 50
// store a right edge of 60.
void Clip(Runtime& runtime) {
    DecodeOperands(runtime, 1, 5);
    ImageRecord& image = OperandImage(runtime, 1);
    image.clip_left = Num(runtime, 2);
    image.clip_top = Num(runtime, 3);
    image.clip_right = Wrap(uint32_t(Num(runtime, 2)) + uint32_t(Num(runtime, 4)));
    image.clip_bottom = Wrap(uint32_t(Num(runtime, 3)) + uint32_t(Num(runtime, 5)));
}

// 241: an own Bitmap in system memory, its size taken as it is.
void NewImageInSystemMemory(Runtime& runtime) {
    DecodeOperands(runtime, 1, 7);
    int32_t n = Num(runtime, 1);
    int32_t w = Num(runtime, 4);
    int32_t h = Num(runtime, 5);
    CreateImage(runtime, n, Num(runtime, 2), Num(runtime, 3), w, h, Num(runtime, 6),
                Num(runtime, 7), false);
    // With a negative size CreateImage returns early and an older Image n may still be in the
    // slot; the size test keeps that one from getting a new Bitmap. Zero passes and is not raised
    // to 1 here.
    if (ImageRecord* image = runtime.scene.image(n); image != nullptr && w >= 0 && h >= 0) {
        GiveOwnBitmap(runtime, *image, w, h, false);
    }
}

// 242 and 252: an Image holding a picture from the archive.
void NewImageFromPicture(Runtime& runtime) {
    DecodeOperands(runtime, 1, 6);
    int32_t n = Num(runtime, 1);
    std::string name(StrView(runtime, 2));
    CreateImage(runtime, n, Num(runtime, 3), Num(runtime, 4), 0, 0, Num(runtime, 5),
                Num(runtime, 6), false);
    ImageRecord& image = ImageFor(runtime, n);
    auto bitmap = std::make_shared<Bitmap>();
    // The Bitmap is attached before loading, so when the load fails and error 30 is raised, Image
    // n already exists and holds it.
    image.SetOwnBitmap(bitmap);
    if (!LoadFreshPicture(runtime, *bitmap, name)) {
        RaiseRuntimeError(runtime, 30, std::to_string(n));
    }
}

// Operands are value and mode: nonzero sets the offset, zero adds to it with wraparound, so 20 and
// value 5 give 25. The caller passes the scene's own field by reference, and it is changed in
// place.
void Scroll(Runtime& runtime, int32_t& offset) {
    DecodeOperands(runtime, 1, 2);
    offset =
        Num(runtime, 2) != 0 ? Num(runtime, 1) : Wrap(uint32_t(offset) + uint32_t(Num(runtime, 1)));
}

void ScrollX(Runtime& runtime) {
    Scroll(runtime, runtime.scene.scroll_x);
}
void ScrollY(Runtime& runtime) {
    Scroll(runtime, runtime.scene.scroll_y);
}

// The operand is decoded first so that slot 1 refers to the right place when the offset is written
// through it.
void GetScrollX(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    Num(runtime, 1) = runtime.scene.scroll_x;
}

void GetScrollY(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    Num(runtime, 1) = runtime.scene.scroll_y;
}

// 242 and 252 run the same handler. The GetField entries name their type because animating and
// effect_active are bytes while the other fields read are int32_t.
constexpr HandlerEntry kHandlers[] = {
    {200, &Frame},
    {201, &NewImage},
    {202, &NewImageForFrames},
    {203, &Delete},
    {204, &MoveX},
    {205, &MoveY},
    {206, &SetField<&ImageRecord::layer>},
    {207, &SetField<&ImageRecord::fixed>},
    {208, &SetField<&ImageRecord::frames_list>},
    {209, &SetField<&ImageRecord::visible>},
    {210, &Animate},
    {211, &GetField<uint8_t, &ImageRecord::animating>},
    {216, &HideWithMessages},
    {217, &KeepWithMessages},
    {220, &GetField<uint8_t, &ImageRecord::effect_active>},
    {221, &GetField<int32_t, &ImageRecord::visible>},
    {222, &GetField<int32_t, &ImageRecord::x>},
    {223, &GetField<int32_t, &ImageRecord::y>},
    {224, &GetField<int32_t, &ImageRecord::layer>},
    {225, &Clip},
    {239, &SetField<&ImageRecord::frame_interval>},
    {241, &NewImageInSystemMemory},
    {242, &NewImageFromPicture},
    {250, &ScrollX},
    {251, &ScrollY},
    {252, &NewImageFromPicture},
    {253, &GetScrollX},
    {254, &GetScrollY},
};

}  // namespace

std::span<const HandlerEntry> ImageHandlers() {
    return kHandlers;
}

}  // namespace vornu
