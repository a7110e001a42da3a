// CScreenWorld: the fixed keys of normal play, whose codes do not go through the key map: the
// party keys, scrolling, the action bar's F-keys, pause, Escape, Enter, Tab, the message-window
// size keys and Print Screen (see the header's "keys" block).
#include "CScreenWorld.h"

#include <algorithm>
#include <iterator>

#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameEffectList.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "win32/VirtualKeys.h"

namespace {

// Effect 280: the spell-choice effect whose copies the Escape of a choice bar takes away.
constexpr WORD EFFECT_SELECT_SPELL = 280;
constexpr BYTE INTERACTION_NONE = 4;

COmnGame* FixedKeysGame() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

// The game's targeting mode becomes nMode; the target word is cleared and both target lists
// emptied.
void SetTargetMode(COmnGame* pGame, SHORT nMode)
{
    pGame->m_nState = nMode;
    pGame->m_nTargetAction = 0;
    pGame->ClearTargetLists();
}

// The id of the character in portrait position n; -1 when n is not below the party's size.
LONG PartyMember(COmnGame* pGame, INT n)
{
    return n >= 0 && n < pGame->m_nCharacters && n < COMNGAME_MAXCHARACTERS ? pGame->m_characterPortraits[n]
                                                                            : CGameObjectArray::INVALID_INDEX;
}

// The scroll direction of an arrow or numpad key (1 up, clockwise to 8 up-left); 0 for others.
INT ScrollDirection(BYTE nKey)
{
    switch (nKey) {
    case VK_UP:
    case VK_NUMPAD8:
        return 1;
    case VK_NUMPAD9:
        return 2;
    case VK_RIGHT:
    case VK_NUMPAD6:
        return 3;
    case VK_NUMPAD3:
        return 4;
    case VK_DOWN:
    case VK_NUMPAD2:
        return 5;
    case VK_NUMPAD1:
        return 6;
    case VK_LEFT:
    case VK_NUMPAD4:
        return 7;
    case VK_NUMPAD7:
        return 8;
    default:
        return 0;
    }
}

// The message-window size keys' panels, single-player and session ids in turn, with the control
// of each that works the size button.
struct SSizePanel {
    DWORD nPanel;
    DWORD nControl;
};
constexpr SSizePanel PAGE_DOWN_PANELS[] = { { 7, 0 }, { 18, 0 }, { 12, 3 }, { 22, 3 }, { 13, 0 }, { 30, 0 } };
constexpr SSizePanel PAGE_UP_PANELS[] = { { 4, 2 }, { 12, 0 }, { 22, 0 }, { 14, 0 }, { 31, 0 } };

} // namespace

void CScreenWorld::OnMessageWindowSizeKey(BYTE nKey)
{
    if (m_cUIManager.m_bHidden) {
        return;
    }
    const SSizePanel* pFirst = nKey == VK_NEXT ? PAGE_DOWN_PANELS : PAGE_UP_PANELS;
    const size_t nPanels = nKey == VK_NEXT ? std::size(PAGE_DOWN_PANELS) : std::size(PAGE_UP_PANELS);
    for (size_t n = 0; n < nPanels; n++) {
        CUIPanel* pPanel = m_cUIManager.GetPanel(pFirst[n].nPanel);
        if (pPanel == NULL || !pPanel->IsActive()) {
            continue;
        }
        // Only the first active panel is tried.
        CUIControlBase* pControl = pPanel->GetControl(pFirst[n].nControl);
        if (pControl != NULL && pControl->m_bActive) {
            pControl->OnLButtonUp(pControl->m_nX, pControl->m_nY);
        }
        return;
    }
}

void CScreenWorld::AnswerPopup()
{
    if (m_nTopPopupId == static_cast<LONG>(GetDialogPanelId())) {
        ContinueDialog();
    } else {
        DismissPopup();
    }
}

BOOL CScreenWorld::OnFixedKey(BYTE nKey)
{
    COmnGame* pGame = FixedKeysGame();
    if (pGame == NULL) {
        return FALSE;
    }
    COmnButtonArray& bar = pGame->m_cButtonArray;
    CGameArea* pVisible = pGame->GetVisibleArea();
    const BOOL bCtrl = GetCtrlKey() != 0;
    const BOOL bShift = GetShiftKey() != 0;

    if (const INT nDirection = ScrollDirection(nKey)) {
        if (pVisible != NULL) {
            pVisible->SetKeyScrollDirection(nDirection);
        }
        return TRUE;
    }
    if (nKey >= VK_F1 && nKey <= VK_F12) {
        CUIPanel* pBar = m_cUIManager.GetPanel(PANEL_BOTTOM_BAR);
        if (pBar != NULL && pBar->IsActive()) {
            const INT nButton = nKey - VK_F1;
            if (bShift) {
                bar.OnRButtonPressed(nButton);
            } else {
                bar.OnLButtonPressed(nButton);
            }
        }
        return TRUE;
    }

    switch (nKey) {
    case VK_TAB: {
        const CKeyInfo* pTab = FindVirtualKey(VK_TAB);
        const BOOL bOverEmptyView = pVisible != NULL
            && pVisible->m_iPicked.load(std::memory_order_relaxed) == CGameObjectArray::INVALID_INDEX
            && pVisible->m_ptMousePos.x >= pVisible->m_cOmnara.rViewPort.left
            && pVisible->m_ptMousePos.x < pVisible->m_cOmnara.rViewPort.right
            && pVisible->m_ptMousePos.y >= pVisible->m_cOmnara.rViewPort.top
            && pVisible->m_ptMousePos.y < pVisible->m_cOmnara.rViewPort.bottom;
        if (bOverEmptyView) {
            // Tab fires every frame while held, so both are renewed every frame; the highlight
            // ends two ticks after the key is let go.
            pGame->ShowPartyHitPoints();
            m_nContainerHighlightDelay = (pTab != NULL ? pTab->m_nRepeatDelay : 0) + 1;
        } else {
            m_cUIManager.ForceToolTip();
            if (pVisible != NULL) {
                pVisible->m_nPickedTime = static_cast<LONG>(pGame->m_cOptions.m_toolTips);
            }
        }
        return TRUE;
    }
    case VK_ESCAPE:
        if (m_nTopPopupId != -1) {
            AnswerPopup();
        } else if (pGame->m_nState.load() != 0) {
            // A target is being chosen: the choice ends.
            SetTargetMode(pGame, 0);
            bar.m_nSelectedType = COmnButtonArray::TYPE_NONE;
            bar.RefreshState();
            pGame->m_nIconIndex = INTERACTION_NONE;
        } else if (bar.m_nState != bar.m_nSavedState) {
            // A choice bar (spells, items) goes back to the bar it came from, and the leader loses
            // one spell-choice effect from each of its lists.
            bar.m_nSelectedType = COmnButtonArray::TYPE_NONE;
            bar.ResetState();
            const LONG id = pGame->m_group.GetGroupLeader();
            CGameObject* pObject = NULL;
            if (id != CGameObjectArray::INVALID_INDEX
                && pGame->m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                    == CGameObjectArray::SUCCESS) {
                if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
                    auto* pLeader = static_cast<CGameSprite*>(pObject);
                    pLeader->m_equipedEffects.RemoveOneOfType(
                        pLeader, EFFECT_SELECT_SPELL, pLeader->m_equipedEffects.GetPosCurrent(), -1, CResRef());
                    pLeader->m_timedEffects.RemoveOneOfType(
                        pLeader, EFFECT_SELECT_SPELL, pLeader->m_timedEffects.GetPosCurrent(), -1, CResRef());
                    pLeader->m_bRefreshStats = TRUE;
                }
                pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            }
        }
        return TRUE;
    case VK_RETURN:
        if (m_nTopPopupId != -1) {
            AnswerPopup();
        }
        return TRUE;
    case VK_SPACE:
        if ((pGame->m_cOptions.m_bCheatsEnabled != 0 || pGame->m_cOptions.m_bDebugMode != 0) && bCtrl) {
            ToggleConsoleInput();
        } else {
            TogglePauseGame(TRUE, TRUE, 0);
        }
        return TRUE;
    case VK_PRIOR:
    case VK_NEXT:
        OnMessageWindowSizeKey(nKey);
        return TRUE;
    case VK_SNAPSHOT:
        if (g_pTavrelTessel->m_pActiveEngine != NULL && g_pTavrelTessel->m_pActiveEngine->pVidMode != NULL) {
            g_pTavrelTessel->m_pActiveEngine->pVidMode->RequestPrintScreen();
        }
        return TRUE;
    case VK_OEM_PLUS:
        // Select all; when nothing changed, the view centres on the group.
        if (!pGame->SelectAllCharacters(TRUE)) {
            pGame->CenterViewOnGroup();
        }
        return TRUE;
    default:
        break;
    }

    if (nKey >= '1' && nKey <= '6') {
        const INT n = nKey - '1';
        const LONG m = PartyMember(pGame, n);
        if (pGame->m_nState.load() == 0) {
            if (pGame->m_group.GetCount() == 1 && pGame->m_group.GetGroupLeader() == m) {
                pGame->CenterOnPortrait(static_cast<SHORT>(n));
            } else {
                if (!bCtrl && !bShift) {
                    pGame->UnselectAll();
                }
                pGame->SelectCharacter(m, TRUE);
                pGame->UpdateActionBar();
            }
            return TRUE;
        }
        // A target is being chosen: the member is the target; the selection stays.
        CGameObject* pObject = NULL;
        if (m != CGameObjectArray::INVALID_INDEX
            && pGame->m_cObjectArray.GetShare(m, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                == CGameObjectArray::SUCCESS) {
            if (pVisible != NULL && pObject->m_pArea == pVisible) {
                const CPoint pt = pObject->m_pos;
                if (pGame->m_nState.load() == 1) {
                    pVisible->OnActionButtonClickGround(pt);
                } else {
                    pObject->OnLeftClick(pt);
                }
            }
            pGame->m_cObjectArray.ReleaseShare(m, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        return TRUE;
    }

    // 7, 8, 9: two members from 0, 2, 4; 0 and -: three members from 0 and 3.
    INT nFirst = -1;
    INT nGroup = 0;
    if (nKey >= '7' && nKey <= '9') {
        nFirst = (nKey - '7') * 2;
        nGroup = 2;
    } else if (nKey == '0') {
        nFirst = 0;
        nGroup = 3;
    } else if (nKey == VK_OEM_MINUS) {
        nFirst = 3;
        nGroup = 3;
    } else {
        return FALSE;
    }
    const INT nParty = pGame->m_nCharacters;
    if (nKey != '0' && nParty <= nFirst) {
        return TRUE;
    }
    const INT c = std::min(nGroup, nParty - nFirst);
    // Already exactly these members, in this order: the view centres on the first.
    BOOL bSame = pGame->m_group.GetCount() == c;
    if (bSame && c > 0) {
        LONG* pIds = pGame->m_group.GetGroupList();
        for (INT i = 0; i < c && pIds != NULL; i++) {
            if (pIds[i] != PartyMember(pGame, nFirst + i)) {
                bSame = FALSE;
            }
        }
        delete[] pIds;
    }
    if (bSame) {
        pGame->CenterOnPortrait(static_cast<SHORT>(nFirst));
        return TRUE;
    }
    if (!bCtrl && !bShift) {
        pGame->UnselectAll();
    }
    pGame->SelectCharacter(PartyMember(pGame, nFirst), TRUE);
    for (INT i = 1; i < nGroup; i++) {
        if (nParty > nFirst + i) {
            pGame->SelectCharacter(PartyMember(pGame, nFirst + i), FALSE);
        }
    }
    pGame->UpdateActionBar();
    return TRUE;
}
