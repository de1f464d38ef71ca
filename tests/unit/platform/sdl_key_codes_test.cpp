/*
 * Checks the way from SDL scancodes to Windows virtual key codes and on to the key state the games
 * read. VirtualKeyForScancode is a plain mapping that depends on Num Lock. KeyboardTracker applies
 * it to presses and releases and writes the result to an InputState, where several physical keys
 * can share one code. Joystick axis scaling is checked at the end.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/sdl/key_codes.h"
#include "platform/sdl/keyboard_tracker.h"
#include "platform/sdl/sdl_joystick.h"
#include "platform/virtual_keys.h"

namespace vornu::test {
namespace {

TEST(KeyCodes, EveryKeyTheGamesNameHasItsCode) {
    struct Case {
        SDL_Scancode scancode;
        int key;
    };
    std::vector<Case> cases;
    // SDL numbers the letters in a row, as ASCII does, so an offset from A serves both sides.
    for (int i = 0; i < 26; ++i) {
        cases.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), 'A' + i});
    }
    for (int i = 0; i < 9; ++i) {
        cases.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), '1' + i});
    }
    // Added by itself because SDL places 0 after 9, while the virtual key codes start with '0'.
    // The keypad has the same order, so its 0 is in the named table.
    cases.push_back({SDL_SCANCODE_0, '0'});
    for (int i = 0; i < 12; ++i) {
        cases.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), VK_F1 + i});
    }
    for (int i = 0; i < 9; ++i) {
        cases.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + i), VK_NUMPAD0 + 1 + i});
    }
    const Case kNamed[] = {
        {SDL_SCANCODE_LEFT, VK_LEFT},
        {SDL_SCANCODE_UP, VK_UP},
        {SDL_SCANCODE_RIGHT, VK_RIGHT},
        {SDL_SCANCODE_DOWN, VK_DOWN},
        {SDL_SCANCODE_RETURN, VK_RETURN},
        {SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDL_SCANCODE_SPACE, VK_SPACE},
        {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDL_SCANCODE_TAB, VK_TAB},
        {SDL_SCANCODE_BACKSPACE, VK_BACK},
        {SDL_SCANCODE_INSERT, VK_INSERT},
        {SDL_SCANCODE_DELETE, VK_DELETE},
        {SDL_SCANCODE_HOME, VK_HOME},
        {SDL_SCANCODE_END, VK_END},
        {SDL_SCANCODE_PAGEUP, VK_PRIOR},
        {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
        {SDL_SCANCODE_LSHIFT, VK_LSHIFT},
        {SDL_SCANCODE_RSHIFT, VK_RSHIFT},
        {SDL_SCANCODE_LCTRL, VK_LCONTROL},
        {SDL_SCANCODE_RCTRL, VK_RCONTROL},
        {SDL_SCANCODE_LALT, VK_LMENU},
        {SDL_SCANCODE_RALT, VK_RMENU},
        {SDL_SCANCODE_KP_0, VK_NUMPAD0},
        {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
        {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
        {SDL_SCANCODE_KP_PLUS, VK_ADD},
        {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
        {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
        {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    };
    cases.insert(cases.end(), std::begin(kNamed), std::end(kNamed));
    for (const Case& c : cases) {
        // Num Lock is on here, which makes the keypad give its digit codes.
        EXPECT_EQ(VirtualKeyForScancode(c.scancode, true), c.key)
            << SDL_GetScancodeName(c.scancode);
    }
}

TEST(KeyCodes, TheKeypadIsTheNavigationBlockWithoutNumLock) {
    // Plus is among them because the operator keys keep their code whatever Num Lock says.
    const std::pair<SDL_Scancode, int> kCases[] = {
        {SDL_SCANCODE_KP_8, VK_UP},     {SDL_SCANCODE_KP_2, VK_DOWN},
        {SDL_SCANCODE_KP_4, VK_LEFT},   {SDL_SCANCODE_KP_6, VK_RIGHT},
        {SDL_SCANCODE_KP_7, VK_HOME},   {SDL_SCANCODE_KP_1, VK_END},
        {SDL_SCANCODE_KP_9, VK_PRIOR},  {SDL_SCANCODE_KP_3, VK_NEXT},
        {SDL_SCANCODE_KP_0, VK_INSERT}, {SDL_SCANCODE_KP_PERIOD, VK_DELETE},
        {SDL_SCANCODE_KP_5, VK_CLEAR},  {SDL_SCANCODE_KP_PLUS, VK_ADD},
    };
    for (const auto& [scancode, key] : kCases) {
        EXPECT_EQ(VirtualKeyForScancode(scancode, false), key) << SDL_GetScancodeName(scancode);
    }
}

// No key may claim a mouse button's code or the generic modifiers (those are
// derived from both sides), and every code stays in 1 to 254.
TEST(KeyCodes, NoKeyTakesACodeReservedForOthers) {
    for (bool num_lock : {false, true}) {
        for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
            int key = VirtualKeyForScancode(static_cast<SDL_Scancode>(s), num_lock);
            // Zero means that the scancode has no virtual key, so the range does not apply to it.
            if (key == 0) {
                continue;
            }
            EXPECT_GE(key, 1) << s;
            EXPECT_LE(key, 254) << s;
            const std::set<int> kReserved = {VK_LBUTTON,  VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1,
                                             VK_XBUTTON2, VK_SHIFT,   VK_CONTROL, VK_MENU};
            EXPECT_EQ(kReserved.count(key), 0u)
                << SDL_GetScancodeName(static_cast<SDL_Scancode>(s));
        }
    }
}

TEST(KeyboardTracker, ACodeIsDownWhileAnyOfItsKeysIs) {
    InputState input;
    // The tracker writes its changes to input, so input is declared first and is destroyed last.
    KeyboardTracker keyboard(input);
    keyboard.Press(SDL_SCANCODE_LSHIFT, true);
    keyboard.Press(SDL_SCANCODE_RSHIFT, true);
    EXPECT_TRUE(input.KeyDown(VK_SHIFT));
    keyboard.Release(SDL_SCANCODE_LSHIFT);
    EXPECT_FALSE(input.KeyDown(VK_LSHIFT));
    EXPECT_TRUE(input.KeyDown(VK_RSHIFT));
    EXPECT_TRUE(input.KeyDown(VK_SHIFT)) << "the right Shift is still down";
    keyboard.Release(SDL_SCANCODE_RSHIFT);
    EXPECT_FALSE(input.KeyDown(VK_SHIFT));

    // Right goes down first and is let go first, the reverse of the Shift steps above. Each round
    // ends with both keys up, so the one tracker can be used for all of them.
    for (auto [left, right, generic] :
         {std::tuple{SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
          std::tuple{SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, VK_MENU}}) {
        keyboard.Press(right, true);
        EXPECT_TRUE(input.KeyDown(generic));
        keyboard.Press(left, true);
        keyboard.Release(right);
        EXPECT_TRUE(input.KeyDown(generic));
        keyboard.Release(left);
        EXPECT_FALSE(input.KeyDown(generic));
    }

    // Here two keys share a code directly, with no left and right codes in between. Releasing one
    // must not lift the code while the other is held.
    keyboard.Press(SDL_SCANCODE_RETURN, true);
    keyboard.Press(SDL_SCANCODE_KP_ENTER, true);
    keyboard.Release(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(input.KeyDown(VK_RETURN));
    keyboard.Release(SDL_SCANCODE_KP_ENTER);
    EXPECT_FALSE(input.KeyDown(VK_RETURN));
}

TEST(KeyboardTracker, AKeyGoesUpAsTheCodeItWentDownWith) {
    InputState input;
    KeyboardTracker keyboard(input);
    // Pressed with Num Lock off, so the code is VK_UP and not VK_NUMPAD0 + 8. Release is not told
    // the Num Lock state and has to go by the code remembered from the press; looking it up again
    // could leave VK_UP stuck down.
    EXPECT_EQ(keyboard.Press(SDL_SCANCODE_KP_8, false), VK_UP);
    // Num Lock switched on while the key is held: its release still lets go of VK_UP.
    EXPECT_EQ(keyboard.Release(SDL_SCANCODE_KP_8), VK_UP);
    EXPECT_FALSE(input.KeyDown(VK_UP));
    EXPECT_FALSE(input.KeyDown(VK_NUMPAD0 + 8));
    // The arrow key and the keypad share VK_UP.
    keyboard.Press(SDL_SCANCODE_UP, true);
    keyboard.Press(SDL_SCANCODE_KP_8, false);
    keyboard.Release(SDL_SCANCODE_KP_8);
    EXPECT_TRUE(input.KeyDown(VK_UP));
}

TEST(KeyboardTracker, ReconcilesWithTheKeyboardState) {
    InputState input;
    KeyboardTracker keyboard(input);
    keyboard.Press(SDL_SCANCODE_A, true);
    keyboard.Press(SDL_SCANCODE_LSHIFT, true);
    // One byte for each scancode, nonzero while the key is down, the layout SDL_GetKeyboardState
    // uses.
    std::vector<uint8_t> keys(SDL_NUM_SCANCODES, 0);
    keys[SDL_SCANCODE_B] = 1;
    keys[SDL_SCANCODE_RSHIFT] = 1;
    // Both directions are corrected: A and the left Shift are held in the tracker but not in the
    // array and go up, while B and the right Shift go down without a Press.
    keyboard.Reconcile(keys.data(), static_cast<int>(keys.size()), true);
    EXPECT_FALSE(input.KeyDown('A'));
    EXPECT_TRUE(input.KeyDown('B'));
    EXPECT_FALSE(input.KeyDown(VK_LSHIFT));
    // The generic code stays down although the side that holds it has changed.
    EXPECT_TRUE(input.KeyDown(VK_SHIFT));
}

TEST(Joystick, AxesAreScaledToAThousandEachWay) {
    // The values fit raw * 1000 / 32767 with truncation: 16384 gives 500.02, cut to 500. The
    // negative side reaches one step further, and -32768 still gives -1000, not less.
    const std::pair<int32_t, int32_t> kCases[] = {
        {-32768, -1000}, {-32767, -1000}, {0, 0}, {16384, 500}, {13107, 400}, {32767, 1000},
    };
    for (const auto& [raw, scaled] : kCases) {
        EXPECT_EQ(ScaleJoystickAxis(raw), scaled) << raw;
    }
}

}  // namespace
}  // namespace vornu::test
