// PartyScreenKeys: the key table and key-map search of the journal and area-map screens.
#include "PartyScreenKeys.h"

#include "COmnGame.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CScreenWorld.h"
#include "CVidMode.h"
#include "CUIControlBase.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "win32/VirtualKeys.h"

namespace {

// Gives two screens their shared keyboard handling. Fill expands the runs of consecutive key codes
// below into the key array that a screen polls. AnswerKey then takes one pressed key, deals with
// the fixed keys itself through the screen or its action callbacks, and hands the rest to
// SearchKeymap, which looks for the player's binding in the game's key map.
struct SKeyRun {
    BYTE nFirstCode;
    BYTE nCount;
    BYTE nDelay;
};

constexpr BYTE NO_REPEAT = 255;
constexpr BYTE SYSTEM_REPEAT = 0;

// Every key up to and including Tab; Page Up and Page Down (when polled) and the input-method
// key follow.
constexpr SKeyRun KEY_RUNS[] = {
    { VK_ESCAPE, 1, NO_REPEAT },
    { '1', 9, SYSTEM_REPEAT },
    { VK_SPACE, 1, NO_REPEAT },
    { 'A', 26, SYSTEM_REPEAT },
    { '0', 1, SYSTEM_REPEAT },
    { VK_BACK, 1, SYSTEM_REPEAT },
    { VK_END, 1, NO_REPEAT },
    { VK_HOME, 1, NO_REPEAT },
    { VK_LEFT, 1, SYSTEM_REPEAT },
    { VK_UP, 1, SYSTEM_REPEAT },
    { VK_RIGHT, 1, SYSTEM_REPEAT },
    { VK_DOWN, 1, SYSTEM_REPEAT },
    { VK_SNAPSHOT, 1, NO_REPEAT },
    { VK_INSERT, 1, NO_REPEAT },
    { VK_DELETE, 1, SYSTEM_REPEAT },
    { VK_NUMPAD0, 10, NO_REPEAT },
    { VK_MULTIPLY, 1, NO_REPEAT },
    { VK_ADD, 1, NO_REPEAT },
    { VK_SEPARATOR, 1, NO_REPEAT },
    { VK_SUBTRACT, 1, NO_REPEAT },
    { VK_DECIMAL, 1, NO_REPEAT },
    { VK_DIVIDE, 1, NO_REPEAT },
    { VK_F1, 12, NO_REPEAT },
    { VK_NUMLOCK, 1, NO_REPEAT },
    { VK_RETURN, 1, NO_REPEAT },
    { VK_OEM_3, 1, SYSTEM_REPEAT },
    { VK_OEM_MINUS, 1, SYSTEM_REPEAT },
    { VK_OEM_PLUS, 1, SYSTEM_REPEAT },
    { VK_OEM_4, 1, SYSTEM_REPEAT },
    { VK_OEM_6, 1, SYSTEM_REPEAT },
    { VK_OEM_5, 1, SYSTEM_REPEAT },
    { VK_OEM_1, 1, SYSTEM_REPEAT },
    { VK_OEM_7, 1, SYSTEM_REPEAT },
    { VK_OEM_COMMA, 1, SYSTEM_REPEAT },
    { VK_OEM_PERIOD, 1, SYSTEM_REPEAT },
    { VK_OEM_2, 1, SYSTEM_REPEAT },
    { VK_TAB, 1, NO_REPEAT },
};

// Key-map entries 0 to 8: the screen each switches to.
constexpr BYTE KEYMAP_SCREENS[] = { 3, 4, 0, 2, 1, 5, 6, 7, 8 };
constexpr SHORT KEYMAP_MULTIPLAYER = 8;
constexpr SHORT KEYMAP_REST = 31;
constexpr DWORD PANEL_SIDEBAR = 0;

} // namespace

namespace PartyScreenKeys {

// Returns the number of entries written. The runs give 90 keys and the input-method key one more,
// so the array needs 91 entries, or 93 with the page keys; keys beyond nSize are dropped after the
// assertion.
SHORT Fill(CKeyInfo* aKeys, SHORT nSize, BOOL bPageKeys)
{
    SHORT nKey = 0;
    auto add = [&](BYTE nCode, BYTE nDelay) {
        TESSEL_ASSERT(nKey < nSize);
        if (nKey < nSize) {
            aKeys[nKey++] = CKeyInfo(nCode, nDelay, 0);
        }
    };
    for (const SKeyRun& run : KEY_RUNS) {
        for (BYTE n = 0; n < run.nCount; n++) {
            // A run covers neighbouring codes with one delay: { '1', 9 } gives '1' to '9'. '0' has
            // a run of its own because its code lies before '1'.
            add(static_cast<BYTE>(run.nFirstCode + n), run.nDelay);
        }
    }
    if (bPageKeys) {
        add(VK_PRIOR, NO_REPEAT);
        add(VK_NEXT, NO_REPEAT);
    }
    add(VK_PROCESSKEY, NO_REPEAT);
    return nKey;
}

// The first entry whose key and Ctrl state both match ends the search, even when it leads to no
// action here, such as entry 20. A second binding of the same key further on is therefore not
// reached.
void SearchKeymap(CTavrelEngine& screen, BYTE nKey, BOOL bCtrlDown)
{
    COmnGame* pGame = ScreenStoreSupport::Game();
    if (pGame == NULL) {
        return;
    }
    for (SHORT nEntry = 0; nEntry < COMNGAME_KEYMAP_SIZE; nEntry++) {
        // Both flags are reduced to true or false first, so different nonzero values still match.
        if (pGame->GetKeymap(nEntry) != nKey || (pGame->GetKeymapFlag(nEntry) != 0) != (bCtrlDown != 0)) {
            continue;
        }
        // The table holds bytes, so its size equals its number of entries: entry 0 goes to screen
        // 3, entry 8 to screen 8.
        if (nEntry < static_cast<SHORT>(sizeof(KEYMAP_SCREENS))) {
            if (nEntry == KEYMAP_MULTIPLAYER) {
                CUIPanel* pLeft = screen.m_cUIManager.GetPanel(PANEL_SIDEBAR);
                CUIControlBase* pButton = pLeft != NULL ? pLeft->GetControl(8) : NULL;
                // The multiplayer key obeys the sidebar button: while that is missing or inactive,
                // the key does nothing.
                if (pButton == NULL || !pButton->m_bActive) {
                    return;
                }
            }
            CTavrelEngine::SwitchToScreen(KEYMAP_SCREENS[nEntry]);
        } else if (nEntry == KEYMAP_REST) {
            screen.OnRestButtonClick();
        }
        return;
    }
}

// While a popup is open, Return and Escape go to its callbacks and keys meant for the screen
// beneath are swallowed. Tab and Print Screen work in both states.
void AnswerKey(CTavrelEngine& screen, BYTE nKey, BOOL bPopup, BOOL bCtrlDown, const SScreenActions& actions)
{
    switch (nKey) {
    case VK_TAB:
        screen.m_cUIManager.ForceToolTip();
        break;
    case VK_RETURN:
        if (bPopup) {
            actions.fnDone();
        }
        break;
    case VK_ESCAPE:
        if (bPopup) {
            actions.fnCancel();
        } else if (g_pTavrelTessel != NULL && g_pTavrelTessel->GetScreenWorld() != NULL) {
            screen.SelectEngine(g_pTavrelTessel->GetScreenWorld());
        }
        break;
    case VK_PRIOR:
    case VK_NEXT:
        // With a page callback the page keys end here, popup or not, and never reach the key map.
        if (actions.fnTurnPage) {
            if (!bPopup) {
                screen.m_cUIManager.KillToolTip();
                actions.fnTurnPage(nKey == VK_PRIOR);
            }
            break;
        }
        // A screen without pages looks them up in the key map.
        [[fallthrough]];
    default:
        if (bPopup) {
            break;
        }
        // '1' to '6' pick characters 0 to 5 before the key map is asked, so a binding on these
        // digits has no effect here.
        if (nKey >= '1' && nKey <= '6') {
            screen.SelectCharacter(nKey - '1');
        } else {
            SearchKeymap(screen, nKey, bCtrlDown);
        }
        break;
    case VK_SNAPSHOT:
        if (screen.pVidMode != NULL) {
            screen.pVidMode->RequestPrintScreen();
        }
        break;
    }
}

} // namespace PartyScreenKeys
