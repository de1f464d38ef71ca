// Groups 8 and 9: click waits, choices, on-screen buttons, click regions, the
// menu script, hide-mode dragging and text skip.
#include "graphics/choice_selection.h"
#include "graphics/click_wait.h"
#include "graphics/message_text.h"
#include "graphics/text_skip.h"
#include "script/arithmetic.h"
#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"

namespace vornu {

namespace {

// (x, y, w, h) in four numeric slots from `first`, as a screen rectangle.
ScreenRect RectOperands(Runtime& runtime, int first) {
    // Width and height become exclusive right and bottom edges: x 10 and width 50 give a right
    // edge of 60. The caller must have decoded all four slots.
    int32_t x = Num(runtime, first);
    int32_t y = Num(runtime, first + 1);
    return ScreenRect{x, y, arithmetic::Add(x, Num(runtime, first + 2)),
                      arithmetic::Add(y, Num(runtime, first + 3))};
}

// Region numbers outside 0 to 9 name nothing; the instructions then do nothing.
ClickRegion* RegionOperand(Runtime& runtime, int slot) {
    // Reads a slot that the caller has already decoded. The sign is tested before the cast, which
    // would turn a negative number into a huge index.
    int32_t number = Num(runtime, slot);
    if (number < 0 || static_cast<size_t>(number) >= kClickRegionCount) {
        return nullptr;
    }
    return &runtime.interaction.regions[static_cast<size_t>(number)];
}

// An outside list number is stored too: it names no list, so the cursor has none.
void CursorFrames(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    std::vector<std::unique_ptr<ImageRecord>>& windows = runtime.scene.message_windows;
    // Slot 0 holds the click-wait cursor. It may be missing or empty, and the number is then
    // dropped.
    if (!windows.empty() && windows[0]) {
        windows[0]->frames_list = Num(runtime, 1);
    }
}

void TextSkip(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    // Any value other than 0 turns skipping on, negative ones included.
    SetTextSkip(runtime, Num(runtime, 1) != 0);
}

void GetTextSkip(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    Num(runtime, 1) = runtime.text.text_skip.load(std::memory_order_acquire) ? 1 : 0;
}

// One body for every plain number in InteractionState, with the member chosen at compile time. The
// value is stored unchecked, so code that uses it must check the range, as ChoiceWindow does for
// `choice_window`.
template <int32_t InteractionState::*field>
void SetNumber(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    runtime.interaction.*field = Num(runtime, 1);
}

void Choose(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    // The call returns only when the choice is over, so slot 1 keeps its old value until then.
    int32_t result = SelectChoice(runtime, Num(runtime, 2));
    Num(runtime, 1) = result;
}

// The rectangle counterpart of SetNumber, reading x, y, width and height from slots 1 to 4.
template <ScreenRect InteractionState::*field>
void SetButtonRect(Runtime& runtime) {
    DecodeOperands(runtime, 1, 4);
    runtime.interaction.*field = RectOperands(runtime, 1);
}

void DragRange(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    InteractionState& interaction = runtime.interaction;
    // Stores how far the given size exceeds the display: 1000 on a display 800 wide gives 200. The
    // result is narrowed to 16 bits, so differences outside -32768 to 32767 do not survive.
    interaction.drag_range_x =
        static_cast<int16_t>(arithmetic::Subtract(Num(runtime, 1), runtime.display.width));
    interaction.drag_range_y =
        static_cast<int16_t>(arithmetic::Subtract(Num(runtime, 2), runtime.display.height));
}

void MenuScript(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    // The name is copied into a string of its own, so it does not depend on the operand's storage
    // later.
    runtime.interaction.menu_script_name = std::string(StrView(runtime, 1));
}

void RegionSet(Runtime& runtime) {
    // Slots hold the region number, script name, pressed image and then the rectangle in 4 to 7.
    // All are decoded before the number is checked.
    DecodeOperands(runtime, 1, 7);
    if (ClickRegion* region = RegionOperand(runtime, 1)) {
        region->script_name = std::string(StrView(runtime, 2));
        region->pressed_image = Num(runtime, 3);
        region->rect = RectOperands(runtime, 4);
    }
}

// Drops name, image and rectangle together by putting back a default ClickRegion.
void RegionClear(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    if (ClickRegion* region = RegionOperand(runtime, 1)) {
        *region = ClickRegion{};
    }
}

// An empty name switches the region off but keeps its image and rectangle, since the click wait
// passes over regions without a name.
void RegionName(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    if (ClickRegion* region = RegionOperand(runtime, 1)) {
        region->script_name = std::string(StrView(runtime, 2));
    }
}

void RegionImage(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    if (ClickRegion* region = RegionOperand(runtime, 1)) {
        region->pressed_image = Num(runtime, 2);
    }
}

void RegionRect(Runtime& runtime) {
    DecodeOperands(runtime, 1, 5);
    if (ClickRegion* region = RegionOperand(runtime, 1)) {
        region->rect = RectOperands(runtime, 2);
    }
}

void Wait(Runtime& runtime) {
    ClickWait(runtime);
}

// A wait with no current window has no page to clear afterwards.
void WaitAndClear(Runtime& runtime) {
    // The page is cleared however the wait ended, even when skipping cut it short. The current
    // window is looked up afterwards because scripts can run during the wait.
    ClickWait(runtime);
    if (CurrentMessageWindow(runtime) != nullptr) {
        ClearMessagePage(runtime);
    }
}

// Pairs instruction numbers with handlers; the template entries differ only in the member they
// set.
constexpr HandlerEntry kHandlers[] = {
    {808, &CursorFrames},
    {811, &TextSkip},
    {813, &GetTextSkip},
    {814, &SetNumber<&InteractionState::choice_window>},
    {815, &SetNumber<&InteractionState::highlight_image>},
    {816, &Choose},
    {820, &SetNumber<&InteractionState::menu_button_image>},
    {821, &SetNumber<&InteractionState::skip_button_image>},
    {822, &SetButtonRect<&InteractionState::menu_button>},
    {823, &SetButtonRect<&InteractionState::skip_button>},
    {830, &DragRange},
    {840, &MenuScript},
    {841, &RegionSet},
    {842, &RegionClear},
    {843, &RegionName},
    {844, &RegionImage},
    {845, &RegionRect},
    {904, &Wait},
    {908, &WaitAndClear},
};

}  // namespace

// The span refers to a table with static storage, so it stays valid for the whole run.
std::span<const HandlerEntry> ClickWaitHandlers() {
    return kHandlers;
}

}  // namespace vornu
