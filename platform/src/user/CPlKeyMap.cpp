/*
 * Translates keys between SDL's numbering, Windows virtual-key codes and PC set-1 scan codes, with
 * one constant table of physical keys behind almost everything. FromSdl looks a key up by its SDL
 * place, then lets the NumLock state or the layout's key code replace the table's virtual key. The
 * two scan-code conversions search the same table in opposite directions, and VirtKeyToChar works
 * from the code values alone. Nothing here changes any state, so the calls need no particular
 * order. Searches stop at the first match, so the order of the table's rows is part of the result.
 */
#include "CPlKeyMap.h"

#include "win32/VirtualKeys.h"

namespace {

// One physical key: its set-1 scan code, whether it is an extended key, and its virtual key
// on a US keyboard (for keypad keys: with NumLock on).
struct KeyEntry {
    SDL_Scancode nSdl;
    // 0 stands for a key without a scan code here; both scan-code conversions have to keep such
    // rows from matching.
    BYTE nScan;
    // Tells apart keys that share a scan code: 0x1C is Return when false and the keypad's Enter
    // when true.
    bool bExtended;
    UINT nVirtKey;
};

// Scan codes and virtual keys may repeat between rows, and the earlier row wins. VK_RETURN stands
// at the main Return key and again at the keypad's Enter, and VK_OEM_5 at two places that share
// 0x2B. Keep the main key ahead of its double when adding or moving rows.
const KeyEntry g_aKeys[] = {
    { SDL_SCANCODE_A, 0x1E, false, 'A' },
    { SDL_SCANCODE_B, 0x30, false, 'B' },
    { SDL_SCANCODE_C, 0x2E, false, 'C' },
    { SDL_SCANCODE_D, 0x20, false, 'D' },
    { SDL_SCANCODE_E, 0x12, false, 'E' },
    { SDL_SCANCODE_F, 0x21, false, 'F' },
    { SDL_SCANCODE_G, 0x22, false, 'G' },
    { SDL_SCANCODE_H, 0x23, false, 'H' },
    { SDL_SCANCODE_I, 0x17, false, 'I' },
    { SDL_SCANCODE_J, 0x24, false, 'J' },
    { SDL_SCANCODE_K, 0x25, false, 'K' },
    { SDL_SCANCODE_L, 0x26, false, 'L' },
    { SDL_SCANCODE_M, 0x32, false, 'M' },
    { SDL_SCANCODE_N, 0x31, false, 'N' },
    { SDL_SCANCODE_O, 0x18, false, 'O' },
    { SDL_SCANCODE_P, 0x19, false, 'P' },
    { SDL_SCANCODE_Q, 0x10, false, 'Q' },
    { SDL_SCANCODE_R, 0x13, false, 'R' },
    { SDL_SCANCODE_S, 0x1F, false, 'S' },
    { SDL_SCANCODE_T, 0x14, false, 'T' },
    { SDL_SCANCODE_U, 0x16, false, 'U' },
    { SDL_SCANCODE_V, 0x2F, false, 'V' },
    { SDL_SCANCODE_W, 0x11, false, 'W' },
    { SDL_SCANCODE_X, 0x2D, false, 'X' },
    { SDL_SCANCODE_Y, 0x15, false, 'Y' },
    { SDL_SCANCODE_Z, 0x2C, false, 'Z' },
    { SDL_SCANCODE_1, 0x02, false, '1' },
    { SDL_SCANCODE_2, 0x03, false, '2' },
    { SDL_SCANCODE_3, 0x04, false, '3' },
    { SDL_SCANCODE_4, 0x05, false, '4' },
    { SDL_SCANCODE_5, 0x06, false, '5' },
    { SDL_SCANCODE_6, 0x07, false, '6' },
    { SDL_SCANCODE_7, 0x08, false, '7' },
    { SDL_SCANCODE_8, 0x09, false, '8' },
    { SDL_SCANCODE_9, 0x0A, false, '9' },
    { SDL_SCANCODE_0, 0x0B, false, '0' },
    { SDL_SCANCODE_RETURN, 0x1C, false, VK_RETURN },
    { SDL_SCANCODE_ESCAPE, 0x01, false, VK_ESCAPE },
    { SDL_SCANCODE_BACKSPACE, 0x0E, false, VK_BACK },
    { SDL_SCANCODE_TAB, 0x0F, false, VK_TAB },
    { SDL_SCANCODE_SPACE, 0x39, false, VK_SPACE },
    { SDL_SCANCODE_MINUS, 0x0C, false, VK_OEM_MINUS },
    { SDL_SCANCODE_EQUALS, 0x0D, false, VK_OEM_PLUS },
    { SDL_SCANCODE_LEFTBRACKET, 0x1A, false, VK_OEM_4 },
    { SDL_SCANCODE_RIGHTBRACKET, 0x1B, false, VK_OEM_6 },
    { SDL_SCANCODE_BACKSLASH, 0x2B, false, VK_OEM_5 },
    { SDL_SCANCODE_NONUSHASH, 0x2B, false, VK_OEM_5 },
    { SDL_SCANCODE_SEMICOLON, 0x27, false, VK_OEM_1 },
    { SDL_SCANCODE_APOSTROPHE, 0x28, false, VK_OEM_7 },
    { SDL_SCANCODE_GRAVE, 0x29, false, VK_OEM_3 },
    { SDL_SCANCODE_COMMA, 0x33, false, VK_OEM_COMMA },
    { SDL_SCANCODE_PERIOD, 0x34, false, VK_OEM_PERIOD },
    { SDL_SCANCODE_SLASH, 0x35, false, VK_OEM_2 },
    { SDL_SCANCODE_NONUSBACKSLASH, 0x56, false, VK_OEM_102 },
    { SDL_SCANCODE_CAPSLOCK, 0x3A, false, VK_CAPITAL },
    { SDL_SCANCODE_F1, 0x3B, false, VK_F1 },
    { SDL_SCANCODE_F2, 0x3C, false, VK_F2 },
    { SDL_SCANCODE_F3, 0x3D, false, VK_F3 },
    { SDL_SCANCODE_F4, 0x3E, false, VK_F4 },
    { SDL_SCANCODE_F5, 0x3F, false, VK_F5 },
    { SDL_SCANCODE_F6, 0x40, false, VK_F6 },
    { SDL_SCANCODE_F7, 0x41, false, VK_F7 },
    { SDL_SCANCODE_F8, 0x42, false, VK_F8 },
    { SDL_SCANCODE_F9, 0x43, false, VK_F9 },
    { SDL_SCANCODE_F10, 0x44, false, VK_F10 },
    { SDL_SCANCODE_F11, 0x57, false, VK_F11 },
    { SDL_SCANCODE_F12, 0x58, false, VK_F12 },
    { SDL_SCANCODE_F13, 0x64, false, VK_F13 },
    { SDL_SCANCODE_F14, 0x65, false, VK_F14 },
    { SDL_SCANCODE_F15, 0x66, false, VK_F15 },
    { SDL_SCANCODE_F16, 0x67, false, VK_F16 },
    { SDL_SCANCODE_F17, 0x68, false, VK_F17 },
    { SDL_SCANCODE_F18, 0x69, false, VK_F18 },
    { SDL_SCANCODE_F19, 0x6A, false, VK_F19 },
    { SDL_SCANCODE_F20, 0x6B, false, VK_F20 },
    { SDL_SCANCODE_F21, 0x6C, false, VK_F21 },
    { SDL_SCANCODE_F22, 0x6D, false, VK_F22 },
    { SDL_SCANCODE_F23, 0x6E, false, VK_F23 },
    { SDL_SCANCODE_F24, 0x76, false, VK_F24 },
    { SDL_SCANCODE_PRINTSCREEN, 0x37, true, VK_SNAPSHOT },
    { SDL_SCANCODE_SCROLLLOCK, 0x46, false, VK_SCROLL },
    { SDL_SCANCODE_PAUSE, 0x45, false, VK_PAUSE },
    { SDL_SCANCODE_INSERT, 0x52, true, VK_INSERT },
    { SDL_SCANCODE_HOME, 0x47, true, VK_HOME },
    { SDL_SCANCODE_PAGEUP, 0x49, true, VK_PRIOR },
    { SDL_SCANCODE_DELETE, 0x53, true, VK_DELETE },
    { SDL_SCANCODE_END, 0x4F, true, VK_END },
    { SDL_SCANCODE_PAGEDOWN, 0x51, true, VK_NEXT },
    { SDL_SCANCODE_RIGHT, 0x4D, true, VK_RIGHT },
    { SDL_SCANCODE_LEFT, 0x4B, true, VK_LEFT },
    { SDL_SCANCODE_DOWN, 0x50, true, VK_DOWN },
    { SDL_SCANCODE_UP, 0x48, true, VK_UP },
    { SDL_SCANCODE_NUMLOCKCLEAR, 0x45, true, VK_NUMLOCK },
    { SDL_SCANCODE_KP_DIVIDE, 0x35, true, VK_DIVIDE },
    { SDL_SCANCODE_KP_MULTIPLY, 0x37, false, VK_MULTIPLY },
    { SDL_SCANCODE_KP_MINUS, 0x4A, false, VK_SUBTRACT },
    { SDL_SCANCODE_KP_PLUS, 0x4E, false, VK_ADD },
    { SDL_SCANCODE_KP_ENTER, 0x1C, true, VK_RETURN },
    { SDL_SCANCODE_KP_1, 0x4F, false, VK_NUMPAD1 },
    { SDL_SCANCODE_KP_2, 0x50, false, VK_NUMPAD2 },
    { SDL_SCANCODE_KP_3, 0x51, false, VK_NUMPAD3 },
    { SDL_SCANCODE_KP_4, 0x4B, false, VK_NUMPAD4 },
    { SDL_SCANCODE_KP_5, 0x4C, false, VK_NUMPAD5 },
    { SDL_SCANCODE_KP_6, 0x4D, false, VK_NUMPAD6 },
    { SDL_SCANCODE_KP_7, 0x47, false, VK_NUMPAD7 },
    { SDL_SCANCODE_KP_8, 0x48, false, VK_NUMPAD8 },
    { SDL_SCANCODE_KP_9, 0x49, false, VK_NUMPAD9 },
    { SDL_SCANCODE_KP_0, 0x52, false, VK_NUMPAD0 },
    { SDL_SCANCODE_KP_PERIOD, 0x53, false, VK_DECIMAL },
    { SDL_SCANCODE_KP_COMMA, 0x7E, false, VK_SEPARATOR },
    { SDL_SCANCODE_APPLICATION, 0x5D, true, VK_APPS },
    { SDL_SCANCODE_LCTRL, 0x1D, false, VK_LCONTROL },
    { SDL_SCANCODE_LSHIFT, 0x2A, false, VK_LSHIFT },
    { SDL_SCANCODE_LALT, 0x38, false, VK_LMENU },
    { SDL_SCANCODE_LGUI, 0x5B, true, VK_LWIN },
    { SDL_SCANCODE_RCTRL, 0x1D, true, VK_RCONTROL },
    { SDL_SCANCODE_RSHIFT, 0x36, false, VK_RSHIFT },
    { SDL_SCANCODE_RALT, 0x38, true, VK_RMENU },
    { SDL_SCANCODE_RGUI, 0x5C, true, VK_RWIN },
    { SDL_SCANCODE_CLEAR, 0x00, false, VK_CLEAR },
    { SDL_SCANCODE_HELP, 0x00, false, VK_HELP },
    { SDL_SCANCODE_SELECT, 0x00, false, VK_SELECT },
    { SDL_SCANCODE_EXECUTE, 0x00, false, VK_EXECUTE },
    { SDL_SCANCODE_SLEEP, 0x00, false, VK_SLEEP },
    { SDL_SCANCODE_MUTE, 0x20, true, VK_VOLUME_MUTE },
    { SDL_SCANCODE_VOLUMEUP, 0x30, true, VK_VOLUME_UP },
    { SDL_SCANCODE_VOLUMEDOWN, 0x2E, true, VK_VOLUME_DOWN },
    { SDL_SCANCODE_AUDIONEXT, 0x19, true, VK_MEDIA_NEXT_TRACK },
    { SDL_SCANCODE_AUDIOPREV, 0x10, true, VK_MEDIA_PREV_TRACK },
    { SDL_SCANCODE_AUDIOSTOP, 0x24, true, VK_MEDIA_STOP },
    { SDL_SCANCODE_AUDIOPLAY, 0x22, true, VK_MEDIA_PLAY_PAUSE },
};

// Linear search by physical key. The result points into the constant table, so it stays valid and
// nobody frees it; null means that the key has no row.
const KeyEntry* FindSdl(SDL_Scancode nScanCode)
{
    for (const KeyEntry& entry : g_aKeys) {
        if (entry.nSdl == nScanCode) {
            return &entry;
        }
    }
    return nullptr;
}

// The navigation key that a keypad key gives with NumLock off (0 for other keys).
UINT KeypadNavigation(SDL_Scancode nScanCode)
{
    // Also serves as the test for "is this a keypad key that NumLock changes": a result other than
    // 0 means yes. The keypad's operators, Enter and comma give 0, since they mean the same in
    // both NumLock states.
    switch (nScanCode) {
    case SDL_SCANCODE_KP_0:
        return VK_INSERT;
    case SDL_SCANCODE_KP_1:
        return VK_END;
    case SDL_SCANCODE_KP_2:
        return VK_DOWN;
    case SDL_SCANCODE_KP_3:
        return VK_NEXT;
    case SDL_SCANCODE_KP_4:
        return VK_LEFT;
    case SDL_SCANCODE_KP_5:
        return VK_CLEAR;
    case SDL_SCANCODE_KP_6:
        return VK_RIGHT;
    case SDL_SCANCODE_KP_7:
        return VK_HOME;
    case SDL_SCANCODE_KP_8:
        return VK_UP;
    case SDL_SCANCODE_KP_9:
        return VK_PRIOR;
    case SDL_SCANCODE_KP_PERIOD:
        return VK_DELETE;
    default:
        return 0;
    }
}

// The VK_OEM_* code of a punctuation character (US meaning), 0 for others.
UINT PunctuationKey(SDL_Keycode nKeyCode)
{
    // Takes the unshifted characters, plus '+' for layouts that have it on a key of its own; '='
    // and '+' share VK_OEM_PLUS. FromSdl reads a 0 as "keep what the table said".
    switch (nKeyCode) {
    case ';':
        return VK_OEM_1;
    case '=':
        return VK_OEM_PLUS;
    case '+':
        return VK_OEM_PLUS;
    case ',':
        return VK_OEM_COMMA;
    case '-':
        return VK_OEM_MINUS;
    case '.':
        return VK_OEM_PERIOD;
    case '/':
        return VK_OEM_2;
    case '`':
        return VK_OEM_3;
    case '[':
        return VK_OEM_4;
    case '\\':
        return VK_OEM_5;
    case ']':
        return VK_OEM_6;
    case '\'':
        return VK_OEM_7;
    default:
        return 0;
    }
}

bool IsLetterPlace(SDL_Scancode nScanCode)
{
    // Relies on SDL numbering the letter places consecutively from A to Z.
    return nScanCode >= SDL_SCANCODE_A && nScanCode <= SDL_SCANCODE_Z;
}

bool IsDigitPlace(SDL_Scancode nScanCode)
{
    // SDL numbers the digit row 1 to 9 and then 0, so 0 is the upper end of the range, not the
    // lower.
    return nScanCode >= SDL_SCANCODE_1 && nScanCode <= SDL_SCANCODE_0;
}

// Keys whose character depends on the layout: letters and the punctuation places.
bool IsCharacterPlace(SDL_Scancode nScanCode)
{
    // The range from MINUS to SLASH covers the punctuation places in one run, including NONUSHASH
    // and GRAVE; the extra key beside the left Shift is numbered apart from them and needs its own
    // test.
    return IsLetterPlace(nScanCode) || (nScanCode >= SDL_SCANCODE_MINUS && nScanCode <= SDL_SCANCODE_SLASH)
        || nScanCode == SDL_SCANCODE_NONUSBACKSLASH;
}

} // namespace

// The scan code and the extended flag come from the table alone; the later steps replace only the
// virtual key. A key with no row keeps scan code 0, and its virtual key stays 0 too unless its key
// code is a known character.
PlKeyInfo CPlKeyMap::FromSdl(SDL_Scancode nScanCode, SDL_Keycode nKeyCode, Uint16 nMod)
{
    PlKeyInfo info;
    const KeyEntry* pEntry = FindSdl(nScanCode);
    if (pEntry != nullptr) {
        info.m_nVirtKey = pEntry->nVirtKey;
        info.m_nScanCode = pEntry->nScan;
        info.m_bExtended = pEntry->bExtended;
    }
    // Keypad keys are settled here and never reach the key-code step. With NumLock off, keypad 7
    // gives VK_HOME with scan code 0x47 and not extended, while the separate Home key gives the
    // same two codes with the extended flag set.
    if (UINT nNavigation = KeypadNavigation(nScanCode)) {
        if ((nMod & KMOD_NUM) == 0) {
            info.m_nVirtKey = nNavigation;
        }
        return info;
    }
    // The digit row gives its digits whatever the layout types there.
    if (IsDigitPlace(nScanCode)) {
        // On a French layout the first key of the row types '&', yet it still gives '1'.
        return info;
    }
    // Other keys with a row, such as Return or F1, skip this and keep the table's virtual key. A
    // key without a row has only its key code to go by.
    if (IsCharacterPlace(nScanCode) || pEntry == nullptr) {
        if (nKeyCode >= 'a' && nKeyCode <= 'z') {
            // Virtual keys of letters are the upper-case ASCII codes. On a German layout the place
            // of the US Y types 'z', so the result is 'Z' with scan code 0x15, still that of the
            // place.
            info.m_nVirtKey = static_cast<UINT>(nKeyCode - 'a' + 'A');
        } else if (nKeyCode >= '0' && nKeyCode <= '9') {
            info.m_nVirtKey = static_cast<UINT>(nKeyCode);
        } else if (UINT nPunctuation = PunctuationKey(nKeyCode)) {
            // A character that matches none of these tests, such as a German 'ä' at the
            // apostrophe's place, leaves the table's US code (VK_OEM_7) standing.
            info.m_nVirtKey = nPunctuation;
        }
    }
    return info;
}

UINT CPlKeyMap::VirtKeyToScanCode(UINT nVirtKey)
{
    // The table holds only sided modifiers, so a shared code is looked up as its left key:
    // VK_SHIFT gives 0x2A.
    switch (nVirtKey) {
    case VK_SHIFT:
        nVirtKey = VK_LSHIFT;
        break;
    case VK_CONTROL:
        nVirtKey = VK_LCONTROL;
        break;
    case VK_MENU:
        nVirtKey = VK_LMENU;
        break;
    default:
        break;
    }
    for (const KeyEntry& entry : g_aKeys) {
        // Skips rows without a scan code, so that a later source can still answer. The extended
        // flag is not part of the result: VK_LCONTROL and VK_RCONTROL both give 0x1D.
        if (entry.nVirtKey == nVirtKey && entry.nScan != 0) {
            return entry.nScan;
        }
    }
    // Navigation keys not found above are those of the keypad's places.
    for (const KeyEntry& entry : g_aKeys) {
        // VK_CLEAR is the navigation key that needs this: its own row has scan code 0, so keypad 5
        // supplies 0x4C.
        if (KeypadNavigation(entry.nSdl) == nVirtKey) {
            return entry.nScan;
        }
    }
    return 0;
}

UINT CPlKeyMap::ScanCodeToVirtKey(UINT nScanCode, bool bDistinguishSides)
{
    // Without this test, 0 would match the first row that has no scan code and come back as
    // VK_CLEAR.
    if (nScanCode == 0) {
        return 0;
    }
    for (const KeyEntry& entry : g_aKeys) {
        // Only keys that are not extended can match. 0x35 therefore gives the slash key, not the
        // keypad's divide, and 0x5B, which only an extended key has, gives 0.
        if (entry.nScan == nScanCode && !entry.bExtended) {
            UINT nVirtKey = entry.nVirtKey;
            if (KeypadNavigation(entry.nSdl) != 0) {
                // Without NumLock, as the system's own table answers.
                nVirtKey = KeypadNavigation(entry.nSdl);
            }
            // Folds the sided codes into the shared ones for callers that don't tell them apart:
            // 0x36 gives VK_SHIFT here, but VK_RSHIFT when bDistinguishSides is set.
            if (!bDistinguishSides) {
                switch (nVirtKey) {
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
                    break;
                }
            }
            return nVirtKey;
        }
    }
    return 0;
}

UINT CPlKeyMap::VirtKeyToChar(UINT nVirtKey)
{
    // These virtual keys equal their ASCII codes, so letters come back in upper case.
    if ((nVirtKey >= 'A' && nVirtKey <= 'Z') || (nVirtKey >= '0' && nVirtKey <= '9')) {
        return nVirtKey;
    }
    if (nVirtKey >= VK_NUMPAD0 && nVirtKey <= VK_NUMPAD9) {
        // VK_NUMPAD0 to VK_NUMPAD9 are consecutive: VK_NUMPAD7 lies 7 above the first and gives
        // '7'.
        return '0' + (nVirtKey - VK_NUMPAD0);
    }
    // Punctuation gives its unshifted US character, so VK_OEM_PLUS gives '=' and not '+'. Keys
    // without a character here, such as arrows and function keys, give 0.
    switch (nVirtKey) {
    case VK_SPACE:
        return ' ';
    case VK_BACK:
        // This and the numbers below are ASCII control codes: backspace, tab, carriage return and
        // escape.
        return 8;
    case VK_TAB:
        return 9;
    case VK_RETURN:
        return 13;
    case VK_ESCAPE:
        return 27;
    case VK_OEM_1:
        return ';';
    case VK_OEM_PLUS:
        return '=';
    case VK_OEM_COMMA:
        return ',';
    case VK_OEM_MINUS:
        return '-';
    case VK_OEM_PERIOD:
        return '.';
    case VK_OEM_2:
        return '/';
    case VK_OEM_3:
        return '`';
    case VK_OEM_4:
        return '[';
    case VK_OEM_5:
        return '\\';
    case VK_OEM_6:
        return ']';
    case VK_OEM_7:
        return '\'';
    case VK_OEM_102:
        // Shares its character with VK_OEM_5, so the way back through PunctuationKey gives
        // VK_OEM_5, not this code.
        return '\\';
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        return 0;
    }
}
