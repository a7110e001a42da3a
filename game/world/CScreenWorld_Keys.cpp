// CScreenWorld: the frame's keys and the order in which they are handled (see the header's "keys"
// block). The fixed keys are CScreenWorld_FixedKeys.cpp, the key map's actions
// CScreenWorld_KeyMap.cpp.
#include "CScreenWorld.h"

#include <algorithm>

#include "CAIGroup.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameDialog.h"
#include "CGameDialogReply.h"
#include "CGameDialogState.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEditConsole.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "win32/VirtualKeys.h"

namespace {

COmnGame* KeysGame() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

// The restricted regime's print screen and the fixed Print Screen: the screenshot is taken at the
// next page flip of the active screen's video mode.
void RequestScreenShot()
{
    CEngine* pActive = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pActiveEngine : NULL;
    if (pActive != NULL && pActive->pVidMode != NULL) {
        pActive->pVidMode->RequestPrintScreen();
    }
}

// Control nControl of panel nPanel when the panel exists and the control is active.
CUIControlBase* ActiveControl(CUIManager& manager, DWORD nPanel, DWORD nControl)
{
    CUIPanel* pPanel = manager.GetPanel(nPanel);
    CUIControlBase* pControl = pPanel != NULL ? pPanel->GetControl(nControl) : NULL;
    return pControl != NULL && pControl->m_bActive ? pControl : NULL;
}

// A digit key's reply number: '1' to '9' and numpad 1 to 9; 0 for other keys.
LONG ReplyNumber(BYTE nKey)
{
    if (nKey >= '1' && nKey <= '9') {
        return nKey - '0';
    }
    if (nKey >= VK_NUMPAD1 && nKey <= VK_NUMPAD9) {
        return nKey - VK_NUMPAD0;
    }
    return 0;
}

} // namespace

const CKeyInfo* CScreenWorld::FindVirtualKey(BYTE nKey) const
{
    for (const CKeyInfo& key : m_pVirtualKeys) {
        if (key.m_nKey == nKey) {
            return &key;
        }
    }
    return NULL;
}

void CScreenWorld::ToggleConsoleInput()
{
    if (m_cUIManager.m_bHidden) {
        return;
    }
    m_bConsoleInputActive = static_cast<BYTE>(~m_bConsoleInputActive);
    if (m_bConsoleInputActive != 0) {
        StartConsoleInput();
        CUIPanel* pConsolePanel = m_cUIManager.GetPanel(PANEL_CONSOLE);
        CUIControlEditConsole* pConsole
            = pConsolePanel != NULL ? dynamic_cast<CUIControlEditConsole*>(pConsolePanel->GetControl(0)) : NULL;
        if (pConsole != NULL) {
            // The next line entered runs as a command.
            pConsole->m_bDebugDump = 0;
            pConsole->m_nDebugObjectId = CGameObjectArray::INVALID_INDEX;
        }
    } else if (GetTopPopupId() == static_cast<LONG>(PANEL_CONSOLE)) {
        StopConsoleInput();
    }
}

void CScreenWorld::OnKeyDown(SHORT nKeys)
{
    COmnGame* pGame = KeysGame();
    BYTE* pKeys = GetVirtualKeysFlags();
    if (pGame == NULL || pKeys == NULL) {
        return;
    }
    // Never more keys than the table polls, whatever the count says.
    const SHORT nTable = std::min<SHORT>(GetNumVirtualKeys(), NUM_VIRTUAL_KEYS);
    const SHORT nCount = std::max<SHORT>(0, std::min<SHORT>(nKeys, nTable));
    const BOOL bNormal = (pGame->GetGameSave().m_mode & 0x1) != 0;

    for (SHORT n = 0; n < nCount; n++) {
        const BYTE nKey = pKeys[n];
        // The console line keeps the keyboard while it is up (every other key goes to it); the
        // chord that opened it closes it.
        if (nKey == VK_SPACE && GetCtrlKey() != 0 && m_bConsoleInputActive != 0
            && m_nTopPopupId == static_cast<LONG>(PANEL_CONSOLE)) {
            ToggleConsoleInput();
            return;
        }
        // Edit capture: with bit 1 of the input mode (read for each key), a key that the control
        // holding the keyboard capture takes goes no further.
        if ((pGame->GetGameSave().m_mode & 0x2) != 0 && m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        const BOOL bCtrl = GetCtrlKey() != 0;

        if (bNormal) {
            // Every key of normal play reaches the selection's scripts, whatever it does next.
            pGame->GetGroup()->AddTriggerToAll(CAITrigger(CAITRIGGER_KEYPRESSED, static_cast<LONG>(nKey)));
            // Debug keys: they come on at the first key after the game's "Debug Mode" copy is set.
            // With them on, a key with Ctrl held is a debug chord (CScreenWorld_DebugKeys.cpp)
            // and ends the frame's keys, whether or not it has an action.
            if (!m_bDebugMode && pGame->m_cOptions.m_bDebugMode != 0) {
                m_bDebugMode = TRUE;
            }
            if (m_bDebugMode && bCtrl) {
                OnDebugKey(nKey);
                return;
            }
            if (OnFixedKey(nKey)) {
                continue;
            }
            if (OnKeyMapKey(nKey)) {
                return; // the game was replaced: the frame's other keys belong to the old one
            }
            continue;
        }

        // Restricted regime: dialogs, cut-scenes and modal panels.
        if (nKey == VK_TAB) {
            CGameArea* pArea = pGame->GetVisibleArea();
            const POINT pt = CUIManager::GetMousePosition();
            const BOOL bOverEmptyView = pArea != NULL
                && pArea->m_iPicked.load(std::memory_order_relaxed) == CGameObjectArray::INVALID_INDEX
                && pt.x >= pArea->m_cOmnara.rViewPort.left && pt.x < pArea->m_cOmnara.rViewPort.right
                && pt.y >= pArea->m_cOmnara.rViewPort.top && pt.y < pArea->m_cOmnara.rViewPort.bottom;
            if (!bOverEmptyView) {
                m_cUIManager.ForceToolTip();
            }
            continue;
        }
        if (nKey == VK_SNAPSHOT) {
            RequestScreenShot();
            continue;
        }
        if (nKey == VK_RETURN) {
            // The dialog bar's continue button, which the dialog switches on at a state that waits
            // for the player to go on (or to end the conversation).
            if (auto* pButton = dynamic_cast<CUIControlButton*>(ActiveControl(m_cUIManager, PANEL_DIALOG_BAR, 0))) {
                pButton->OnLButtonClick(0, 0);
            }
            continue;
        }
        if (nKey == pGame->GetKeymap(KEYMAP_CHAT_WINDOW)
            && (pGame->GetKeymapFlag(KEYMAP_CHAT_WINDOW) != 0) == bCtrl) {
            OpenChatFromKey();
            continue;
        }
        if (nKey == VK_OEM_6 && bCtrl && (g_pTavrelTessel == NULL || !g_pTavrelTessel->cNetwork.GetSessionOpen())) {
            // The game loop runs its next update without waiting for the frame timer: holding the
            // chord hurries a cut-scene or dialog along at the key's repeat rate.
            if (g_pTavrelTessel != NULL) {
                g_pTavrelTessel->m_bFrameStepRequest = TRUE;
            }
        }
        const LONG nReply = ReplyNumber(nKey);
        if (nReply != 0 && m_bDialogOwner && m_pGameDialog != NULL && m_pActiveTextDisplay != NULL
            && ActiveControl(m_cUIManager, PANEL_DIALOG_BAR, 0) == NULL) {
            CUIPanel* pPanel = m_pActiveTextDisplay->GetPanel();
            const DWORD nPanel = pPanel != NULL ? pPanel->m_nID : 0xFFFFFFFFu;
            if (pPanel != NULL
                && (nPanel == GetDialogPanelId() || nPanel == GetTextWindowPanelId3()
                    || nPanel == GetTextWindowPanelId4())) {
                // The first reply of the current state that carries that number.
                if (CGameDialogState* pState = m_pGameDialog->GetState(m_pGameDialog->m_nCurrentState)) {
                    for (LONG j = 0; j < pState->GetSize(); j++) {
                        CGameDialogReply* pReply = pState->GetReply(j);
                        // A listed reply (one with a paragraph) carries its shown number.
                        if (pReply != NULL && pReply->m_pEntry != NULL && pReply->m_nNumber == nReply) {
                            m_pGameDialog->SetReplySelection(j);
                            break;
                        }
                    }
                }
            }
        }
        if (m_cUIManager.m_bHidden) {
            continue;
        }
        if (nKey == VK_NEXT || nKey == VK_PRIOR) {
            OnMessageWindowSizeKey(nKey);
        }
    }
}
