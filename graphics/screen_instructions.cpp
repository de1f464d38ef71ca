// Group 2, drawing straight onto the back buffer. The next composed frame
// overwrites it; scripts draw between a composition and an explicit present.
#include "graphics/display.h"
#include "graphics/images.h"
#include "graphics/screen_operations.h"
#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"

namespace vornu {

namespace {

void Present(Runtime& runtime) {
    PresentFrame(runtime);
}

// Operands must be decoded before Num or ResolvePictureOperand reads them. 1 to 4 give the screen
// position and size, the picture reference starts at 5, and 7 and 8 are the block's corner in that
// picture; 6 is decoded but not read as a number here. If the picture does not resolve, nothing is
// drawn, though all eight operands have been decoded by then.
void Draw(Runtime& runtime) {
    DecodeOperands(runtime, 1, 8);
    if (Bitmap* source = ResolvePictureOperand(runtime, 5)) {
        ScreenDraw(runtime.display.format, runtime.display.back_buffer, Num(runtime, 1),
                   Num(runtime, 2), Num(runtime, 3), Num(runtime, 4), *source, Num(runtime, 7),
                   Num(runtime, 8), runtime.settings.hardware_acceleration != 0);
    }
}

// Operands follow Draw up to 8; 9 and 10 add the source block's own size, from which ScreenStretch
// derives the scale.
void Stretch(Runtime& runtime) {
    DecodeOperands(runtime, 1, 10);
    if (Bitmap* source = ResolvePictureOperand(runtime, 5)) {
        ScreenStretch(runtime.display.format, runtime.display.back_buffer, Num(runtime, 1),
                      Num(runtime, 2), Num(runtime, 3), Num(runtime, 4), *source, Num(runtime, 7),
                      Num(runtime, 8), Num(runtime, 9), Num(runtime, 10));
    }
}

// The picture reference comes first here, so the position follows at 3 and 4.
void Window(Runtime& runtime) {
    DecodeOperands(runtime, 1, 4);
    if (Bitmap* source = ResolvePictureOperand(runtime, 1)) {
        ScreenWindow(runtime.display.format, runtime.display.back_buffer, *source, Num(runtime, 3),
                     Num(runtime, 4));
    }
}

// The cast keeps the colour's bits, so a script's -1 arrives as 0xFFFFFFFF.
void Fill(Runtime& runtime) {
    DecodeOperands(runtime, 1, 5);
    ScreenFill(runtime.display.format, runtime.display.back_buffer, Num(runtime, 1),
               Num(runtime, 2), Num(runtime, 3), Num(runtime, 4),
               static_cast<uint32_t>(Num(runtime, 5)));
}

// A Fill from (0, 0) over the whole display, leaving the colour as the single operand.
void Clear(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    ScreenFill(runtime.display.format, runtime.display.back_buffer, 0, 0, runtime.display.width,
               runtime.display.height, static_cast<uint32_t>(Num(runtime, 1)));
}

void Tint(Runtime& runtime) {
    DecodeOperands(runtime, 1, 6);
    ScreenTint(runtime.display.format, runtime.display.back_buffer, Num(runtime, 1),
               Num(runtime, 2), Num(runtime, 3), Num(runtime, 4),
               static_cast<uint32_t>(Num(runtime, 5)), Num(runtime, 6));
}

// Laid out as Draw, with the percentage added as operand 9.
void Blend(Runtime& runtime) {
    DecodeOperands(runtime, 1, 9);
    if (Bitmap* source = ResolvePictureOperand(runtime, 5)) {
        ScreenBlend(runtime.display.format, runtime.display.back_buffer, Num(runtime, 1),
                    Num(runtime, 2), Num(runtime, 3), Num(runtime, 4), *source, Num(runtime, 7),
                    Num(runtime, 8), Num(runtime, 9));
    }
}

// Static storage keeps the span returned by ScreenHandlers valid after the call.
constexpr HandlerEntry kHandlers[] = {
    {260, &Present}, {261, &Draw},  {262, &Stretch}, {263, &Window},
    {264, &Fill},    {265, &Clear}, {266, &Tint},    {267, &Blend},
};

}  // namespace

std::span<const HandlerEntry> ScreenHandlers() {
    return kHandlers;
}

}  // namespace vornu
