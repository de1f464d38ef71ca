/*
 * Turns SDL's physical key positions into Windows virtual-key codes by fixed arithmetic and
 * switches, without keeping any state. VirtualKeyForScancode tries the contiguous ranges first,
 * then the keypad through KeypadKey, then a switch for the keys left over. GenericModifierKey
 * works on the result: it takes a left or right modifier code and gives the one both sides share.
 * Throughout, 0 means that there is no such key, so callers must test for it before using a code.
 */
#include "platform/sdl/key_codes.h"

#include "platform/virtual_keys.h"

namespace vornu {

namespace {

// Keypad 0 to 9 with Num Lock off.
constexpr int kKeypadNavigation[10] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                       VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};

// Returns 0 for a scancode that is not on the keypad, which sends the caller on to its own switch.
// Num Lock matters only for the digits and the point; the operators and Enter ignore it.
int KeypadKey(SDL_Scancode scancode, bool num_lock) {
    int digit = -1;
    // SDL orders the keypad digits 1 to 9 and then 0, so 0 needs its own test.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        digit = 1 + (scancode - SDL_SCANCODE_KP_1);
    } else if (scancode == SDL_SCANCODE_KP_0) {
        digit = 0;
    }
    if (digit >= 0) {
        // The digit is the offset in both sets: KP_7 gives 1 + 6 = 7, so VK_NUMPAD0 + 7 with Num
        // Lock on and entry 7, VK_HOME, with it off.
        return num_lock ? VK_NUMPAD0 + digit : kKeypadNavigation[digit];
    }
    switch (scancode) {
        case SDL_SCANCODE_KP_PERIOD:
            return num_lock ? VK_DECIMAL : VK_DELETE;
        case SDL_SCANCODE_KP_MULTIPLY:
            return VK_MULTIPLY;
        case SDL_SCANCODE_KP_PLUS:
            return VK_ADD;
        case SDL_SCANCODE_KP_MINUS:
            return VK_SUBTRACT;
        case SDL_SCANCODE_KP_DIVIDE:
            return VK_DIVIDE;
        case SDL_SCANCODE_KP_COMMA:
            return VK_SEPARATOR;
        case SDL_SCANCODE_KP_ENTER:
            return VK_RETURN;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return VK_NUMLOCK;
        default:
            return 0;
    }
}

}  // namespace

// Scancodes name positions, not printed characters: the key right of Tab gives 'Q' even where the
// player's layout types another letter.
int VirtualKeyForScancode(SDL_Scancode scancode, bool num_lock) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        // Virtual keys for letters and digits equal their upper-case ASCII codes, so
        // SDL_SCANCODE_D gives 'A' + 3 = 'D'.
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    // SDL places 0 after 9, unlike ASCII, so this range leaves it to the switch below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    }
    // SDL's F13 to F24 do not follow F12 directly, while the Windows codes do: F13 gives VK_F1 +
    // 12 + 0.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
        return VK_F1 + 12 + (scancode - SDL_SCANCODE_F13);
    }
    if (int key = KeypadKey(scancode, num_lock); key != 0) {
        return key;
    }
    switch (scancode) {
        case SDL_SCANCODE_0:
            return '0';
        case SDL_SCANCODE_BACKSPACE:
            return VK_BACK;
        case SDL_SCANCODE_TAB:
            return VK_TAB;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
            return VK_RETURN;
        // Modifiers keep their side here; GenericModifierKey supplies the code without one.
        case SDL_SCANCODE_LSHIFT:
            return VK_LSHIFT;
        case SDL_SCANCODE_RSHIFT:
            return VK_RSHIFT;
        case SDL_SCANCODE_LCTRL:
            return VK_LCONTROL;
        case SDL_SCANCODE_RCTRL:
            return VK_RCONTROL;
        case SDL_SCANCODE_LALT:
            return VK_LMENU;
        case SDL_SCANCODE_RALT:
            return VK_RMENU;
        case SDL_SCANCODE_LGUI:
            return VK_LWIN;
        case SDL_SCANCODE_RGUI:
            return VK_RWIN;
        case SDL_SCANCODE_APPLICATION:
            return VK_APPS;
        case SDL_SCANCODE_PAUSE:
            return VK_PAUSE;
        case SDL_SCANCODE_CAPSLOCK:
            return VK_CAPITAL;
        case SDL_SCANCODE_SCROLLLOCK:
            return VK_SCROLL;
        case SDL_SCANCODE_PRINTSCREEN:
            return VK_SNAPSHOT;
        case SDL_SCANCODE_ESCAPE:
            return VK_ESCAPE;
        case SDL_SCANCODE_SPACE:
            return VK_SPACE;
        case SDL_SCANCODE_PAGEUP:
            return VK_PRIOR;
        case SDL_SCANCODE_PAGEDOWN:
            return VK_NEXT;
        case SDL_SCANCODE_END:
            return VK_END;
        case SDL_SCANCODE_HOME:
            return VK_HOME;
        case SDL_SCANCODE_LEFT:
            return VK_LEFT;
        case SDL_SCANCODE_UP:
            return VK_UP;
        case SDL_SCANCODE_RIGHT:
            return VK_RIGHT;
        case SDL_SCANCODE_DOWN:
            return VK_DOWN;
        case SDL_SCANCODE_INSERT:
            return VK_INSERT;
        case SDL_SCANCODE_DELETE:
            return VK_DELETE;
        case SDL_SCANCODE_CLEAR:
            return VK_CLEAR;
        // Punctuation goes by its place on a US keyboard, whatever the player's layout prints
        // there.
        case SDL_SCANCODE_SEMICOLON:
            return VK_OEM_1;
        case SDL_SCANCODE_EQUALS:
            return VK_OEM_PLUS;
        case SDL_SCANCODE_COMMA:
            return VK_OEM_COMMA;
        case SDL_SCANCODE_MINUS:
            return VK_OEM_MINUS;
        case SDL_SCANCODE_PERIOD:
            return VK_OEM_PERIOD;
        case SDL_SCANCODE_SLASH:
            return VK_OEM_2;
        case SDL_SCANCODE_GRAVE:
            return VK_OEM_3;
        case SDL_SCANCODE_LEFTBRACKET:
            return VK_OEM_4;
        case SDL_SCANCODE_BACKSLASH:
        case SDL_SCANCODE_INTERNATIONAL3:  // the yen key
            return VK_OEM_5;
        case SDL_SCANCODE_RIGHTBRACKET:
            return VK_OEM_6;
        case SDL_SCANCODE_APOSTROPHE:
            return VK_OEM_7;
        case SDL_SCANCODE_NONUSBACKSLASH:
        case SDL_SCANCODE_INTERNATIONAL1:  // the ro key of a Japanese keyboard
            return VK_OEM_102;
        case SDL_SCANCODE_INTERNATIONAL2:
            return VK_KANA;
        case SDL_SCANCODE_INTERNATIONAL4:
            return VK_CONVERT;
        case SDL_SCANCODE_INTERNATIONAL5:
            return VK_NONCONVERT;
        default:
            return 0;
    }
}

// Codes that are already generic give 0 too: VK_SHIFT in does not give VK_SHIFT back.
int GenericModifierKey(int virtual_key) {
    switch (virtual_key) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return 0;
    }
}

}  // namespace vornu
