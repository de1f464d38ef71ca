// Group 2, drawing into pictures named by (list, item) references.
#include <string>

#include "graphics/bitmap_operations.h"
#include "graphics/images.h"
#include "graphics/picture_loader.h"
#include "graphics/picture_operations.h"
#include "graphics/text_drawing.h"
#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"

namespace vornu {

namespace {

const PixelFormat& Format(Runtime& runtime) {
    return runtime.display.format;
}

// A picture reference takes two operands, so the one at 1 covers 1 and 2 and the name follows at
// 3. The result of LoadPicture is dropped: after a damaged entry the script simply runs on with
// the old picture.
void Load(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    Bitmap* picture = ResolvePictureOperand(runtime, 1);
    if (picture != nullptr) {
        LoadPicture(runtime, *picture, StrView(runtime, 3));
    }
}

// Operands 1-2 name the destination, 3-6 give its rectangle, 7-8 name the source, 9-10 give the
// source corner and 11 switches the key on. Negative sizes are passed on unchanged because
// CopyPicture reads mirroring from their sign.
void Copy(Runtime& runtime) {
    DecodeOperands(runtime, 1, 11);
    Bitmap* destination = ResolvePictureOperand(runtime, 1);
    Bitmap* source = ResolvePictureOperand(runtime, 7);
    if (destination && source) {
        CopyPicture(Format(runtime), *destination, Num(runtime, 3), Num(runtime, 4),
                    Num(runtime, 5), Num(runtime, 6), *source, Num(runtime, 9), Num(runtime, 10),
                    Num(runtime, 11) != 0);
    }
}

void Fill(Runtime& runtime) {
    DecodeOperands(runtime, 1, 7);
    if (Bitmap* picture = ResolvePictureOperand(runtime, 1)) {
        // The cast keeps all 32 bits of the colour operand, which is decoded as a signed number.
        FillBitmap(*picture, Format(runtime), Num(runtime, 3), Num(runtime, 4), Num(runtime, 5),
                   Num(runtime, 6), static_cast<uint32_t>(Num(runtime, 7)));
    }
}

void Tint(Runtime& runtime) {
    DecodeOperands(runtime, 1, 8);
    if (Bitmap* picture = ResolvePictureOperand(runtime, 1)) {
        TintPicture(Format(runtime), *picture, Num(runtime, 3), Num(runtime, 4), Num(runtime, 5),
                    Num(runtime, 6), static_cast<uint32_t>(Num(runtime, 7)), Num(runtime, 8));
    }
}

// Shared body of the two blend instructions, with the operand layout of Copy except that operand
// 11 is a percentage instead of a flag.
void Blend(Runtime& runtime, bool use_alpha) {
    DecodeOperands(runtime, 1, 11);
    Bitmap* destination = ResolvePictureOperand(runtime, 1);
    Bitmap* source = ResolvePictureOperand(runtime, 7);
    if (destination && source) {
        BlendPicture(Format(runtime), *destination, Num(runtime, 3), Num(runtime, 4),
                     Num(runtime, 5), Num(runtime, 6), *source, Num(runtime, 9), Num(runtime, 10),
                     Num(runtime, 11), use_alpha);
    }
}

// Handlers in the table take only the Runtime, so the alpha choice is fixed by these two wrappers.
void BlendIgnoringAlpha(Runtime& runtime) {
    Blend(runtime, false);
}
void BlendThroughAlpha(Runtime& runtime) {
    Blend(runtime, true);
}

void Width(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    Bitmap* picture = ResolvePictureOperand(runtime, 1);
    // Operand 3 receives the result. Testing has_surface matters because an unloaded Bitmap can
    // carry the -1 that LoadFreshPicture sets; the script gets 0 for that and for a reference that
    // resolves to nothing.
    Num(runtime, 3) = picture && picture->has_surface ? picture->width : 0;
}

void Height(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    Bitmap* picture = ResolvePictureOperand(runtime, 1);
    Num(runtime, 3) = picture && picture->has_surface ? picture->height : 0;
}

// Operands 11 and 12 add the source block's size, which moves the key flag to 13. Mirroring
// follows the signs of these two, not those of the destination size as in Copy.
void Stretch(Runtime& runtime) {
    DecodeOperands(runtime, 1, 13);
    Bitmap* destination = ResolvePictureOperand(runtime, 1);
    Bitmap* source = ResolvePictureOperand(runtime, 7);
    if (destination && source) {
        StretchPicture(Format(runtime), *destination, Num(runtime, 3), Num(runtime, 4),
                       Num(runtime, 5), Num(runtime, 6), *source, Num(runtime, 9), Num(runtime, 10),
                       Num(runtime, 11), Num(runtime, 12), Num(runtime, 13) != 0);
    }
}

// Without a destination rectangle the source reference moves up to 3-4. Operands 5 and 6 are a
// position in whichever picture is larger, as PlaceOrCutPicture decides from the two sizes.
void PlaceOrCut(Runtime& runtime) {
    DecodeOperands(runtime, 1, 7);
    Bitmap* destination = ResolvePictureOperand(runtime, 1);
    Bitmap* source = ResolvePictureOperand(runtime, 3);
    if (destination && source) {
        PlaceOrCutPicture(Format(runtime), *destination, *source, Num(runtime, 5), Num(runtime, 6),
                          Num(runtime, 7) != 0);
    }
}

// Only position and string are operands. Size, colours, weight and face come from the scene's
// picture_text, so the SetPictureText instructions must run first to affect this drawing, and
// their values stay in force for later ones.
void Text(Runtime& runtime) {
    DecodeOperands(runtime, 1, 5);
    if (Bitmap* picture = ResolvePictureOperand(runtime, 1)) {
        DrawPictureText(runtime.fonts, Format(runtime), *picture, Num(runtime, 3), Num(runtime, 4),
                        StrView(runtime, 5), runtime.scene.picture_text);
    }
}

// The member pointer is a template argument, so each style field gets its own plain function that
// fits the handler table.
template <auto field>
void SetPictureText(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    // decltype of a .* expression on an lvalue is a reference type, so the reference is stripped
    // to convert the operand to the field's own type.
    runtime.scene.picture_text.*field =
        static_cast<std::remove_reference_t<decltype(runtime.scene.picture_text.*field)>>(
            Num(runtime, 1));
}

void Clear(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    if (Bitmap* picture = ResolvePictureOperand(runtime, 1)) {
        // The rectangle is fixed here, so the colour is operand 3 rather than 7 as in Fill.
        FillBitmap(*picture, Format(runtime), 0, 0, -1, -1, static_cast<uint32_t>(Num(runtime, 3)));
    }
}

void DrawAlpha(Runtime& runtime) {
    DecodeOperands(runtime, 1, 10);
    Bitmap* destination = ResolvePictureOperand(runtime, 1);
    Bitmap* source = ResolvePictureOperand(runtime, 7);
    if (destination && source) {
        DrawAlphaPicture(Format(runtime), *destination, Num(runtime, 3), Num(runtime, 4),
                         Num(runtime, 5), Num(runtime, 6), *source, Num(runtime, 9),
                         Num(runtime, 10));
    }
}

// No size is given: the window cut from the source at operands 5 and 6 is as large as the
// destination's surface.
void CutAlpha(Runtime& runtime) {
    DecodeOperands(runtime, 1, 6);
    Bitmap* destination = ResolvePictureOperand(runtime, 1);
    Bitmap* source = ResolvePictureOperand(runtime, 3);
    if (destination && source) {
        CutAlphaPicture(Format(runtime), *destination, *source, Num(runtime, 5), Num(runtime, 6));
    }
}

void Colorize(Runtime& runtime) {
    DecodeOperands(runtime, 1, 7);
    if (Bitmap* picture = ResolvePictureOperand(runtime, 1)) {
        ColorizePicture(Format(runtime), *picture, Num(runtime, 3), Num(runtime, 4),
                        Num(runtime, 5), Num(runtime, 6), static_cast<uint32_t>(Num(runtime, 7)));
    }
}

// Pairs instruction numbers with handlers. The entries are not in numerical order (215 follows
// 229), so a lookup must not assume sorting.
constexpr HandlerEntry kHandlers[] = {
    {212, &Load},
    {213, &Copy},
    {214, &Fill},
    {218, &Tint},
    {219, &BlendIgnoringAlpha},
    {226, &Width},
    {227, &Height},
    {228, &Stretch},
    {229, &PlaceOrCut},
    {215, &Text},
    {230, &SetPictureText<&PictureTextStyle::size_px>},
    {231, &SetPictureText<&PictureTextStyle::colour>},
    {232, &SetPictureText<&PictureTextStyle::weight>},
    {233, &SetPictureText<&PictureTextStyle::shadow_colour>},
    {234, &SetPictureText<&PictureTextStyle::face>},
    {236, &Clear},
    {237, &DrawAlpha},
    {238, &CutAlpha},
    {240, &Colorize},
    {243, &BlendThroughAlpha},
};

}  // namespace

std::span<const HandlerEntry> PictureHandlers() {
    // The table has static storage, so the returned span stays valid.
    return kHandlers;
}

}  // namespace vornu
