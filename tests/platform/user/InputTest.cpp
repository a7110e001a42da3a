// The key-state table, the key and pointer messages made from the system's events, and the
// virtual-key mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "UserTestSupport.h"
#include "win32/Input.h"
#include "win32/VirtualKeys.h"

namespace {

class UserInput : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        ASSERT_NE(nullptr, MakeWindow());
        PumpAll();
        ClearRecorded();
    }

    // Presses and releases a key and returns the virtual key of its WM_KEYDOWN (0: none).
    UINT TapAndReadKeyDown(SDL_Scancode nScan, SDL_Keycode nKey, Uint16 nMod)
    {
        ClearRecorded();
        PushKey(nScan, nKey, true, nMod);
        PushKey(nScan, nKey, false, nMod);
        PumpAll();
        std::vector<RecordedMessage> downs = Recorded(WM_KEYDOWN);
        return downs.size() == 1 ? static_cast<UINT>(downs[0].wParam) : 0;
    }
};

TEST_F(UserInput, KeyTappedBetweenPollsIsReportedOnceAsPressed)
{
    PushKey(SDL_SCANCODE_A, SDLK_a, true);
    PushKey(SDL_SCANCODE_A, SDLK_a, false);
    PumpAll();
    EXPECT_EQ(0x0001, GetAsyncKeyState('A'));
    EXPECT_EQ(0, GetAsyncKeyState('A'));
}

TEST_F(UserInput, HeldKeyReportsTheHeldBitUntilReleased)
{
    PushKey(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
    PumpAll();
    EXPECT_EQ(static_cast<SHORT>(0x8001), GetAsyncKeyState(VK_SPACE));
    EXPECT_EQ(static_cast<SHORT>(0x8000), GetAsyncKeyState(VK_SPACE));
    EXPECT_NE(0, GetKeyState(VK_SPACE) & 0x8000);
    PushKey(SDL_SCANCODE_SPACE, SDLK_SPACE, false);
    PumpAll();
    EXPECT_EQ(0, GetAsyncKeyState(VK_SPACE));
}

TEST_F(UserInput, KeypadGivesNavigationKeysWithNumLockOffAndDigitsWithItOn)
{
    struct Case {
        SDL_Scancode nScan;
        UINT nOff;
        UINT nOn;
    };
    const Case cases[] = {
        { SDL_SCANCODE_KP_0, VK_INSERT, VK_NUMPAD0 },
        { SDL_SCANCODE_KP_1, VK_END, VK_NUMPAD1 },
        { SDL_SCANCODE_KP_2, VK_DOWN, VK_NUMPAD2 },
        { SDL_SCANCODE_KP_3, VK_NEXT, VK_NUMPAD3 },
        { SDL_SCANCODE_KP_4, VK_LEFT, VK_NUMPAD4 },
        { SDL_SCANCODE_KP_5, VK_CLEAR, VK_NUMPAD5 },
        { SDL_SCANCODE_KP_6, VK_RIGHT, VK_NUMPAD6 },
        { SDL_SCANCODE_KP_7, VK_HOME, VK_NUMPAD7 },
        { SDL_SCANCODE_KP_8, VK_UP, VK_NUMPAD8 },
        { SDL_SCANCODE_KP_9, VK_PRIOR, VK_NUMPAD9 },
        { SDL_SCANCODE_KP_PERIOD, VK_DELETE, VK_DECIMAL },
        { SDL_SCANCODE_KP_ENTER, VK_RETURN, VK_RETURN },
        { SDL_SCANCODE_KP_PLUS, VK_ADD, VK_ADD },
        { SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, VK_DIVIDE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scancode " << c.nScan);
        EXPECT_EQ(c.nOff, TapAndReadKeyDown(c.nScan, SDLK_UNKNOWN, KMOD_NONE));
        EXPECT_EQ(1, GetAsyncKeyState(static_cast<int>(c.nOff)));
        EXPECT_EQ(c.nOn, TapAndReadKeyDown(c.nScan, SDLK_UNKNOWN, KMOD_NUM));
        EXPECT_EQ(1, GetAsyncKeyState(static_cast<int>(c.nOn)));
    }
}

TEST_F(UserInput, KeyGoesUpUnderTheCodeItWentDownWith)
{
    // NumLock switched on while keypad 8 is held: the release is still VK_UP's.
    PushKey(SDL_SCANCODE_KP_8, SDLK_KP_8, true, KMOD_NONE);
    PushKey(SDL_SCANCODE_KP_8, SDLK_KP_8, false, KMOD_NUM);
    PumpAll();
    EXPECT_EQ(0, GetAsyncKeyState(VK_UP) & 0x8000);
    EXPECT_EQ(0, GetAsyncKeyState(VK_NUMPAD8));
    ASSERT_EQ(1u, Recorded(WM_KEYUP).size());
    EXPECT_EQ(static_cast<WPARAM>(VK_UP), Recorded(WM_KEYUP)[0].wParam);
}

TEST_F(UserInput, LettersAndPunctuationFollowTheLayoutDigitsTheirPlace)
{
    struct Case {
        SDL_Scancode nScan;
        SDL_Keycode nKey;
        UINT nVirtKey;
    };
    const Case cases[] = {
        { SDL_SCANCODE_Q, 'a', 'A' }, // a layout with A where US has Q
        { SDL_SCANCODE_SEMICOLON, 'm', 'M' }, // M where US has ';'
        { SDL_SCANCODE_M, ',', VK_OEM_COMMA }, // ',' where US has M
        { SDL_SCANCODE_1, '&', '1' }, // the digit row keeps its digits
        { SDL_SCANCODE_6, '-', '6' },
        { SDL_SCANCODE_A, 0x0444, 'A' }, // a non-Latin letter: the place decides
        { SDL_SCANCODE_MINUS, 0x00DF, VK_OEM_MINUS }, // a character without a VK_OEM code
        { SDL_SCANCODE_F5, SDLK_F5, VK_F5 },
        { SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, VK_SNAPSHOT },
        { SDL_SCANCODE_LGUI, SDLK_LGUI, VK_LWIN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scancode " << c.nScan);
        EXPECT_EQ(c.nVirtKey, TapAndReadKeyDown(c.nScan, c.nKey, KMOD_NONE));
    }
}

TEST_F(UserInput, EitherShiftHoldsTheSharedShiftKey)
{
    PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    PushKey(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true);
    PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    PumpAll();
    EXPECT_NE(0, GetAsyncKeyState(VK_SHIFT) & 0x8000);
    EXPECT_EQ(0, GetAsyncKeyState(VK_LSHIFT) & 0x8000);
    EXPECT_NE(0, GetAsyncKeyState(VK_RSHIFT) & 0x8000);
    PushKey(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false);
    PumpAll();
    EXPECT_EQ(0, GetAsyncKeyState(VK_SHIFT) & 0x8000);
    // Every key message carried the shared code.
    for (const RecordedMessage& m : Recorded(WM_KEYDOWN)) {
        EXPECT_EQ(static_cast<WPARAM>(VK_SHIFT), m.wParam);
    }
}

TEST_F(UserInput, KeyMessagesCarryScanCodeRepeatAndTransitionBits)
{
    PushKey(SDL_SCANCODE_LEFT, SDLK_LEFT, true);
    PushKey(SDL_SCANCODE_LEFT, SDLK_LEFT, true, KMOD_NONE, true);
    PushKey(SDL_SCANCODE_LEFT, SDLK_LEFT, false);
    PumpAll();
    std::vector<RecordedMessage> downs = Recorded(WM_KEYDOWN);
    std::vector<RecordedMessage> ups = Recorded(WM_KEYUP);
    ASSERT_EQ(2u, downs.size());
    ASSERT_EQ(1u, ups.size());
    const DWORD dwFirst = static_cast<DWORD>(downs[0].lParam);
    EXPECT_EQ(1u, dwFirst & 0xFFFF); // repeat count
    EXPECT_EQ(0x4Bu, (dwFirst >> 16) & 0xFF); // scan code
    EXPECT_EQ(1u, (dwFirst >> 24) & 1); // extended key
    EXPECT_EQ(0u, dwFirst >> 29); // no Alt, not down before, a press
    EXPECT_EQ(1u, (static_cast<DWORD>(downs[1].lParam) >> 30) & 1); // auto-repeat: was down
    EXPECT_EQ(3u, static_cast<DWORD>(ups[0].lParam) >> 30); // was down, released
}

TEST_F(UserInput, AltMakesSystemKeysAndF10IsOneOnItsOwn)
{
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true, KMOD_LALT);
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, false, KMOD_LALT);
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, false);
    PushKey(SDL_SCANCODE_F10, SDLK_F10, true);
    PushKey(SDL_SCANCODE_F10, SDLK_F10, false);
    PushKey(SDL_SCANCODE_B, SDLK_b, true);
    PumpAll();
    std::vector<RecordedMessage> sysDowns = Recorded(WM_SYSKEYDOWN);
    ASSERT_EQ(3u, sysDowns.size());
    EXPECT_EQ(static_cast<WPARAM>(VK_MENU), sysDowns[0].wParam);
    EXPECT_EQ(static_cast<WPARAM>(VK_RETURN), sysDowns[1].wParam);
    EXPECT_NE(0, sysDowns[1].lParam & (1 << 29)); // context code: Alt held
    EXPECT_EQ(static_cast<WPARAM>(VK_F10), sysDowns[2].wParam);
    EXPECT_EQ(0, sysDowns[2].lParam & (1 << 29));
    std::vector<RecordedMessage> sysUps = Recorded(WM_SYSKEYUP);
    ASSERT_EQ(3u, sysUps.size());
    EXPECT_EQ(static_cast<WPARAM>(VK_MENU), sysUps[1].wParam);
    // After Alt went up, an ordinary key is an ordinary key again.
    ASSERT_EQ(1u, Recorded(WM_KEYDOWN).size());
    EXPECT_EQ(static_cast<WPARAM>('B'), Recorded(WM_KEYDOWN)[0].wParam);
}

TEST_F(UserInput, CharactersComeFromTextInputAndControlKeysFromTranslation)
{
    PushKey(SDL_SCANCODE_A, SDLK_a, true, KMOD_LSHIFT);
    PushText("A");
    PushKey(SDL_SCANCODE_A, SDLK_a, false);
    PushText("\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD"); // e acute, euro sign, a character 1252 lacks
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    PushKey(SDL_SCANCODE_C, SDLK_c, true, KMOD_LCTRL);
    PumpAll();
    std::vector<WPARAM> chars;
    for (const RecordedMessage& m : Recorded(WM_CHAR)) {
        chars.push_back(m.wParam);
    }
    EXPECT_EQ((std::vector<WPARAM> { 'A', 0xE9, 0x80, 13, 3 }), chars);
    // The translated character follows its key at once.
    const std::vector<RecordedMessage>& all = AllRecorded();
    auto it = std::find_if(all.begin(), all.end(),
        [](const RecordedMessage& m) { return m.uMsg == WM_KEYDOWN && m.wParam == VK_RETURN; });
    ASSERT_NE(all.end(), it);
    ASSERT_NE(all.end(), it + 1);
    EXPECT_EQ(static_cast<UINT>(WM_CHAR), (it + 1)->uMsg);
    EXPECT_EQ(13u, (it + 1)->wParam);
}

TEST_F(UserInput, PointerMessagesUseClientCoordinatesAndTheCursorScreenCoordinates)
{
    RECT rc;
    ASSERT_TRUE(GetWindowRect(m_hWnd, &rc));
    PushMotion(15, 25);
    PushButton(SDL_BUTTON_LEFT, true, 16, 26);
    PushButton(SDL_BUTTON_LEFT, false, 16, 26);
    PushButton(SDL_BUTTON_LEFT, true, 16, 26, 2);
    PushButton(SDL_BUTTON_LEFT, false, 16, 26, 2);
    PumpAll();

    std::vector<RecordedMessage> moves = Recorded(WM_MOUSEMOVE);
    ASSERT_EQ(1u, moves.size());
    EXPECT_EQ(15, GET_X_LPARAM(moves[0].lParam));
    EXPECT_EQ(25, GET_Y_LPARAM(moves[0].lParam));
    EXPECT_FALSE(Recorded(WM_SETCURSOR).empty());

    ASSERT_EQ(1u, Recorded(WM_LBUTTONDOWN).size());
    EXPECT_EQ(static_cast<WPARAM>(MK_LBUTTON), Recorded(WM_LBUTTONDOWN)[0].wParam);
    ASSERT_EQ(1u, Recorded(WM_LBUTTONDBLCLK).size());
    ASSERT_EQ(2u, Recorded(WM_LBUTTONUP).size());
    EXPECT_EQ(0u, Recorded(WM_LBUTTONUP)[0].wParam);

    POINT pt;
    ASSERT_TRUE(GetCursorPos(&pt));
    EXPECT_EQ(rc.left + 16, pt.x);
    EXPECT_EQ(rc.top + 26, pt.y);
    // Each click of the double click reaches the polling reader, one poll after the other:
    // clicked since the last poll, not held.
    EXPECT_EQ(1, GetAsyncKeyState(VK_LBUTTON));
    EXPECT_EQ(1, GetAsyncKeyState(VK_LBUTTON));
    EXPECT_EQ(0, GetAsyncKeyState(VK_LBUTTON));
}

TEST_F(UserInput, WheelGivesItsDeltaInTheHighWordAndTheKeysInTheLow)
{
    PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    PushWheel(1.0f);
    PushWheel(-2.0f);
    PushWheel(0.5f);
    PumpAll();
    std::vector<RecordedMessage> wheels = Recorded(WM_MOUSEWHEEL);
    ASSERT_EQ(3u, wheels.size());
    EXPECT_EQ(WHEEL_DELTA, GET_WHEEL_DELTA_WPARAM(wheels[0].wParam));
    EXPECT_EQ(-2 * WHEEL_DELTA, GET_WHEEL_DELTA_WPARAM(wheels[1].wParam));
    EXPECT_EQ(60, GET_WHEEL_DELTA_WPARAM(wheels[2].wParam));
    EXPECT_EQ(MK_CONTROL, GET_KEYSTATE_WPARAM(wheels[0].wParam));
}

TEST_F(UserInput, LockTogglesFollowTheSystemsModifierState)
{
    PushKey(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, true, KMOD_CAPS);
    PushKey(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, false, KMOD_CAPS);
    PumpAll();
    EXPECT_EQ(1, GetKeyState(VK_CAPITAL) & 1);
    BYTE aState[256];
    ASSERT_TRUE(GetKeyboardState(aState));
    EXPECT_EQ(0x01, aState[VK_CAPITAL]);
    PushKey(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, true, KMOD_NONE);
    PumpAll();
    EXPECT_EQ(static_cast<SHORT>(0x8000), GetKeyState(VK_CAPITAL));
}

TEST_F(UserInput, InjectedKeysAndPointerAreSeenAsRealOnes)
{
    PlInjectKey(VK_RCONTROL, TRUE);
    EXPECT_EQ(static_cast<SHORT>(0x8001), GetAsyncKeyState(VK_CONTROL));
    PlInjectKey(VK_RCONTROL, FALSE);
    EXPECT_EQ(0, GetAsyncKeyState(VK_CONTROL));
    PlInjectKeyToggle(VK_NUMLOCK, TRUE);
    EXPECT_EQ(1, GetKeyState(VK_NUMLOCK));
    PlHookCursorPos(-1, 700);
    POINT pt;
    ASSERT_TRUE(GetCursorPos(&pt));
    EXPECT_EQ(-1, pt.x);
    EXPECT_EQ(700, pt.y);
    PlResetTestHooks();
    EXPECT_EQ(0, GetKeyState(VK_NUMLOCK));
}

TEST_F(UserInput, MapVirtualKeyUsesTheUsKeyboard)
{
    EXPECT_EQ(0x1Eu, MapVirtualKey('A', MAPVK_VK_TO_VSC));
    EXPECT_EQ(0x2Au, MapVirtualKey(VK_SHIFT, MAPVK_VK_TO_VSC));
    EXPECT_EQ(static_cast<UINT>('A'), MapVirtualKey(0x1E, MAPVK_VSC_TO_VK));
    EXPECT_EQ(static_cast<UINT>(VK_SHIFT), MapVirtualKey(0x36, MAPVK_VSC_TO_VK));
    EXPECT_EQ(static_cast<UINT>(VK_RSHIFT), MapVirtualKey(0x36, MAPVK_VSC_TO_VK_EX));
    EXPECT_EQ(static_cast<UINT>('Q'), MapVirtualKey('Q', MAPVK_VK_TO_CHAR));
    EXPECT_EQ(static_cast<UINT>(';'), MapVirtualKey(VK_OEM_1, MAPVK_VK_TO_CHAR));
    EXPECT_EQ(0u, MapVirtualKey(VK_F1, MAPVK_VK_TO_CHAR));
}

TEST_F(UserInput, ClipAndWarpChangeWhatThePointerReports)
{
    RECT rcClip = { 20, 30, 120, 130 };
    ASSERT_TRUE(ClipCursor(&rcClip));
    RECT rc;
    ASSERT_TRUE(GetClipCursor(&rc));
    EXPECT_EQ(20, rc.left);
    EXPECT_EQ(130, rc.bottom);
    ASSERT_TRUE(ClipCursor(NULL));
    ASSERT_TRUE(GetClipCursor(&rc));
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), rc.right - rc.left);
    ASSERT_TRUE(SetCursorPos(50, 60));
    POINT pt;
    ASSERT_TRUE(GetCursorPos(&pt));
    EXPECT_EQ(50, pt.x);
    EXPECT_EQ(60, pt.y);
}

} // namespace

// A reader that polls as the engine's update does: the modifiers first, then its list of keys
// in the list's order, a key counting as struck when it is down or was pressed since the last
// poll and was not already down at the previous poll. Each stroke is written as its character,
// upper case with Shift, after a '^' with Ctrl.
class KeyPoller {
public:
    explicit KeyPoller(std::vector<UINT> keys)
        : m_keys(std::move(keys))
        , m_aFrames(m_keys.size(), 0)
    {
    }

    void Poll(std::string& sOut)
    {
        const bool bCtrl = GetAsyncKeyState(VK_CONTROL) != 0;
        const bool bShift = GetAsyncKeyState(VK_SHIFT) != 0;
        for (size_t i = 0; i < m_keys.size(); ++i) {
            SHORT nState = GetAsyncKeyState(static_cast<int>(m_keys[i]));
            if (nState == 0) {
                m_aFrames[i] = 0;
                continue;
            }
            if (m_aFrames[i]++ == 0) {
                if (bCtrl) {
                    sOut += '^';
                }
                char c = static_cast<char>(m_keys[i]);
                sOut += bShift ? c : static_cast<char>(c - 'A' + 'a');
            }
            if ((nState & static_cast<SHORT>(0x8000)) == 0) {
                m_aFrames[i] = 0;
            }
        }
    }

private:
    std::vector<UINT> m_keys;
    std::vector<int> m_aFrames;
};

// Keys typed faster than the main loop takes the system's events: a whole word arrives in one
// batch, and the polling reader still sees each stroke once, in the order typed, with the
// modifiers that were down at the time; the characters and key messages keep that order too.
TEST_F(UserInput, BurstOfKeysReachesThePollingReaderWholeAndInOrder)
{
    std::vector<UINT> ascending;
    for (UINT c = 'A'; c <= 'Z'; ++c) {
        ascending.push_back(c);
    }
    const std::vector<UINT> descending(ascending.rbegin(), ascending.rend());
    const std::vector<UINT>* const aOrders[] = { &ascending, &descending };
    // How the strokes are laid: "+" Shift down, "-" Shift up, "^" Ctrl down, "~" Ctrl up, "!" F5
    // tapped (a key the reader never polls), "(x" x down, ")x" x up, "[x" the system's repeat of
    // x held, a letter alone tapped, "|" the batch so far taken and the reader polling once.
    struct Case {
        const char* szTyped;
        const char* szExpected;
    };
    const Case cases[] = {
        { "+h-ello", "Hello" },
        { "+cluac-onsole", "CLUAConsole" },
        { "aaaa", "aaaa" },
        { "^q~", "^q" },
        { "^q~q", "^qq" },
        { "!zebra", "zebra" },
        { "(s(o)s)ol(e)e", "sole" }, // each key down before the one before it is up
        // The reader saw the first n held; it went up and down again before the next poll.
        { "we(n|)n(n)na", "wenna" },
        { "+(a|)a(a|)a-(a|)an", "AAan" },
        { "(n|)n(n|)n(n|)n", "nnn" },
        // The system's repeats of a held key are no new strokes (the game makes its own).
        { "(k|[k|[k|[k|)ki", "ki" },
    };
    for (const std::vector<UINT>* pOrder : aOrders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(
                testing::Message() << c.szTyped << (pOrder == &ascending ? " ascending" : " descending"));
            KeyPoller poller(*pOrder);
            std::string sIdle;
            poller.Poll(sIdle); // the reader polls before the burst, as the game loop does
            ClearRecorded();
            Uint16 nMod = KMOD_NONE;
            std::string sTypedChars;
            std::string sPolled;
            auto letter = [&](char cLetter, bool bDown) {
                PushKey(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (cLetter - 'a')), SDLK_a + (cLetter - 'a'),
                    bDown, nMod);
                if (bDown && (nMod & KMOD_CTRL) == 0) {
                    const char ch
                        = (nMod & KMOD_SHIFT) != 0 ? static_cast<char>(cLetter - 'a' + 'A') : cLetter;
                    sTypedChars += ch;
                    PushText(std::string(1, ch).c_str());
                }
            };
            for (const char* p = c.szTyped; *p != '\0'; ++p) {
                switch (*p) {
                case '+':
                    nMod |= KMOD_LSHIFT;
                    PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true, nMod);
                    break;
                case '-':
                    nMod &= static_cast<Uint16>(~KMOD_LSHIFT);
                    PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false, nMod);
                    break;
                case '^':
                    nMod |= KMOD_LCTRL;
                    PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true, nMod);
                    break;
                case '~':
                    nMod &= static_cast<Uint16>(~KMOD_LCTRL);
                    PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false, nMod);
                    break;
                case '!':
                    PushKey(SDL_SCANCODE_F5, SDLK_F5, true, nMod);
                    PushKey(SDL_SCANCODE_F5, SDLK_F5, false, nMod);
                    break;
                case '(':
                    letter(*++p, true);
                    break;
                case ')':
                    letter(*++p, false);
                    break;
                case '[': {
                    const char cLetter = *++p;
                    PushKey(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (cLetter - 'a')),
                        SDLK_a + (cLetter - 'a'), true, nMod, true);
                    break;
                }
                case '|':
                    PumpAll();
                    poller.Poll(sPolled);
                    break;
                default:
                    letter(*p, true);
                    letter(*p, false);
                    break;
                }
            }
            PumpAll(); // one batch (the rest of it)
            for (int nPass = 0; nPass < 64; ++nPass) {
                poller.Poll(sPolled);
            }
            EXPECT_EQ(c.szExpected, sPolled);
            std::string sChars;
            for (const RecordedMessage& m : Recorded(WM_CHAR)) {
                if (m.wParam >= ' ') {
                    sChars += static_cast<char>(m.wParam);
                }
            }
            EXPECT_EQ(sTypedChars, sChars);
            // Nothing is left held for the next case.
            EXPECT_EQ(0, GetAsyncKeyState(VK_SHIFT) & 0x8000);
            EXPECT_EQ(0, GetAsyncKeyState(VK_CONTROL) & 0x8000);
            PlResetTestHooks();
        }
    }
}

// A reader that polls the pointer and then the left button, as the engine's update does, and
// takes a press or a release at the place its pointer read found: "d" or "u" and the place in
// the window's client coordinates, one entry per press or release.
class PointerPoller {
public:
    explicit PointerPoller(POINT ptClient)
        : m_ptClient(ptClient)
    {
    }

    POINT ReadPointer()
    {
        POINT pt;
        EXPECT_TRUE(GetCursorPos(&pt));
        return { pt.x - m_ptClient.x, pt.y - m_ptClient.y };
    }

    void ReadButton(POINT pt, std::string& sOut)
    {
        const SHORT nState = GetAsyncKeyState(VK_LBUTTON);
        const bool bHeld = (nState & static_cast<SHORT>(0x8000)) != 0;
        const bool bPressed = (nState & 1) != 0;
        if (m_bDown) {
            if (bHeld && !bPressed) {
                return;
            }
            m_bDown = false;
            Note(sOut, 'u', pt);
            if (!bPressed) {
                return;
            }
        }
        if (!bHeld && !bPressed) {
            return;
        }
        Note(sOut, 'd', pt);
        if (bHeld) {
            m_bDown = true;
        } else {
            Note(sOut, 'u', pt);
        }
    }

    void Poll(std::string& sOut) { ReadButton(ReadPointer(), sOut); }

private:
    static void Note(std::string& sOut, char cWhat, POINT pt)
    {
        sOut += (sOut.empty() ? "" : " ") + std::string(1, cWhat) + std::to_string(pt.x) + ","
            + std::to_string(pt.y);
    }

    POINT m_ptClient;
    bool m_bDown = false;
};

// The pointer moved and the button pressed or let go in one batch of the system's events, even
// between the reader's pointer read and its button read: the reader takes each press and release
// at the place the pointer was when it was made.
TEST_F(UserInput, APressIsReadAtThePlaceItWasMade)
{
    // "m X Y" the pointer moved there, "d" / "u" the left button pressed / let go where the
    // pointer is, "|" the events so far taken and the reader polling once, "/" the reader reading
    // the pointer, the events so far taken, then the reader reading the button.
    struct Case {
        const char* szScript;
        const char* szExpected;
    };
    const Case cases[] = {
        { "m100,100 | m200,150 d u /", "d200,150 u200,150" },
        { "m100,100 | m200,150 d / u |", "d200,150 u200,150" },
        { "m100,100 | m200,150 d u |", "d200,150 u200,150" },
        { "m100,100 | d u m200,150 |", "d100,100 u100,100" },
        { "m100,100 | d u m200,150 /", "d100,100 u100,100" },
        { "m100,100 | d | m200,150 u |", "d100,100 u200,150" },
        { "m100,100 | d | m200,150 u /", "d100,100 u200,150" },
        { "m100,100 | d u m200,150 d u m300,50 |", "d100,100 u100,100 d200,150 u200,150" },
        { "m100,100 | m120,110 m140,120 m200,150 d m210,160 u /", "d200,150 u210,160" },
    };
    RECT rc;
    ASSERT_TRUE(GetWindowRect(m_hWnd, &rc));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szScript);
        PointerPoller poller({ rc.left, rc.top });
        std::string sPolled;
        POINT ptNow = { 0, 0 };
        std::istringstream script(c.szScript);
        std::string sStep;
        while (script >> sStep) {
            if (sStep[0] == 'm') {
                int x = 0;
                int y = 0;
                ASSERT_EQ(2, std::sscanf(sStep.c_str(), "m%d,%d", &x, &y)) << sStep;
                ptNow = { x, y };
                PushMotion(x, y);
            } else if (sStep == "d" || sStep == "u") {
                PushButton(SDL_BUTTON_LEFT, sStep == "d", ptNow.x, ptNow.y);
            } else if (sStep == "|") {
                PumpAll();
                poller.Poll(sPolled);
            } else if (sStep == "/") {
                const POINT pt = poller.ReadPointer();
                PumpAll();
                poller.ReadButton(pt, sPolled);
            } else {
                FAIL() << "step " << sStep;
            }
        }
        PumpAll();
        for (int nPass = 0; nPass < 8; ++nPass) {
            poller.Poll(sPolled);
        }
        EXPECT_EQ(c.szExpected, sPolled);
        PlResetTestHooks();
    }
    // A reader that does not read the pointer still gets the press, after a round of its keys.
    POINT pt;
    ASSERT_TRUE(GetCursorPos(&pt));
    PushMotion(50, 60);
    PushButton(SDL_BUTTON_LEFT, true, 50, 60);
    PushButton(SDL_BUTTON_LEFT, false, 50, 60);
    PumpAll();
    SHORT nState = 0;
    for (int nRead = 0; nRead < 3 && nState == 0; ++nRead) {
        nState = GetAsyncKeyState(VK_LBUTTON);
    }
    EXPECT_EQ(1, nState);
}
