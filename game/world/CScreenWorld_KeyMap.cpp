// CScreenWorld: the actions of the player's key map, "Keymap.ini" (see the header's "keys" block).
// Entries 0 to 47 have roles of their own; from entry 48 on each entry
// readies one spell, named by the entry's key in the file.
#include "CScreenWorld.h"

#include <cstring>

#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "CScreenStart.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "TsLog.h"

namespace {

constexpr BYTE INTERACTION_NONE = 4;
// The first entry that readies a spell.
constexpr SHORT KEYMAP_CASTSPELLSTART = 48;

COmnGame* KeyMapGame() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

// The screens of entries 0 to 7, in the side bar's numbering (0 world, 1 area map, 2 journal,
// 3 inventory, 4 character record, 5 mage spells, 6 priest spells, 7 options).
constexpr BYTE PAGE_SCREENS[] = { 3, 4, 0, 2, 1, 5, 6, 7 };

// The action-bar button types of entries 9 to 20.
constexpr INT ACTION_TYPES[] = { 7, 13, 2, 3, 14, 5, 12, 11, 4, 15, 8, 10 };

// The button type of a quick-slot entry (33 to 47): spell slots 24-26, weapon slots 27-30, item
// slots 21-23, formation slots 16-20.
INT QuickSlotType(SHORT nIndex)
{
    if (nIndex <= 39) {
        return nIndex - 9;
    }
    if (nIndex <= 42) {
        return nIndex - 19;
    }
    return nIndex - 27;
}

BOOL PanelActive(CUIManager& manager, DWORD nPanel)
{
    CUIPanel* pPanel = manager.GetPanel(nPanel);
    return pPanel != NULL && pPanel->IsActive();
}

BOOL ControlActive(CUIManager& manager, DWORD nPanel, DWORD nControl)
{
    CUIPanel* pPanel = manager.GetPanel(nPanel);
    CUIControlBase* pControl = pPanel != NULL ? pPanel->GetControl(nControl) : NULL;
    return pControl != NULL && pControl->m_bActive;
}

// The button's click, as if the player had clicked it (nothing when the layout lacks it).
void ClickButton(CUIManager& manager, DWORD nPanel, DWORD nControl)
{
    CUIPanel* pPanel = manager.GetPanel(nPanel);
    if (auto* pButton = dynamic_cast<CUIControlButton*>(pPanel != NULL ? pPanel->GetControl(nControl) : NULL)) {
        pButton->OnLButtonClick(0, 0);
    }
}

// The selection's leader under exclusive access, one attempt; NULL when it cannot be had (given
// back at once when it is no creature).
CGameSprite* TakeLeader(COmnGame* pGame, LONG& id)
{
    id = pGame->m_group.GetGroupLeader();
    CGameObject* pObject = NULL;
    if (id == CGameObjectArray::INVALID_INDEX
        || pGame->m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
        return NULL;
    }
    if (pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return NULL;
    }
    return static_cast<CGameSprite*>(pObject);
}

void ReleaseLeader(COmnGame* pGame, LONG id)
{
    pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

void LogKeyLine(const char* szLine)
{
    LogLineWhenOn(&g_logFile, szLine);
}

} // namespace

BOOL CScreenWorld::OnKeyMapKey(BYTE nKey)
{
    COmnGame* pGame = KeyMapGame();
    // An entry the file leaves unbound holds key 0, which no key of the table sends.
    if (pGame == NULL || nKey == 0) {
        return FALSE;
    }
    const BYTE nCtrl = GetCtrlKey() != 0 ? 1 : 0;
    // The key's entries found by a byte search of the key column (every key of a frame that acts
    // on nothing goes through the whole map).
    const BYTE* const pKeys = pGame->m_pKeymap;
    const BYTE* p = pKeys;
    const BYTE* const pEnd = pKeys + COMNGAME_KEYMAP_SIZE;
    while (p < pEnd && (p = static_cast<const BYTE*>(std::memchr(p, nKey, static_cast<size_t>(pEnd - p)))) != NULL) {
        const SHORT n = static_cast<SHORT>(p - pKeys);
        if (pGame->m_pKeymapFlags[n] == nCtrl) {
            // The lowest entry bound to the key acts alone.
            return RunKeyMapEntry(n);
        }
        p++;
    }
    return FALSE;
}

BOOL CScreenWorld::RunKeyMapEntry(SHORT nIndex)
{
    COmnGame* pGame = KeyMapGame();
    if (pGame == NULL || nIndex < 0 || nIndex >= COMNGAME_KEYMAP_SIZE) {
        return FALSE;
    }
    COmnButtonArray& bar = pGame->m_cButtonArray;
    const BOOL bBarShown = PanelActive(m_cUIManager, PANEL_BOTTOM_BAR);

    if (nIndex < 8) {
        CTavrelEngine::SwitchToScreen(PAGE_SCREENS[nIndex]);
        return FALSE;
    }
    if (nIndex == 8) {
        if (ControlActive(m_cUIManager, PANEL_SIDEBAR, 8)) {
            CTavrelEngine::SwitchToScreen(8);
        }
        return FALSE;
    }
    if (nIndex <= 20) {
        if (bBarShown) {
            const BYTE nButton = bar.FindButton(ACTION_TYPES[nIndex - 9]);
            if (nButton != 255) {
                bar.OnLButtonPressed(nButton);
            }
        }
        return FALSE;
    }
    if (nIndex >= 33 && nIndex <= 47) {
        if (bBarShown) {
            const BYTE nButton = bar.FindButton(QuickSlotType(nIndex));
            if (nButton != 255) {
                if (GetShiftKey()) {
                    bar.OnRButtonPressed(nButton);
                } else {
                    bar.OnLButtonPressed(nButton);
                }
            }
        }
        return FALSE;
    }
    if (nIndex >= KEYMAP_CASTSPELLSTART) {
        // One spell: a priest or wizard spell needs the cast-spell button, an ability the
        // special-abilities button.
        const INT nType = nIndex < KEYMAP_ABILITY_START ? COmnButtonArray::TYPE_CAST_SPELL : COmnButtonArray::TYPE_SPECIAL;
        if (!bBarShown || bar.FindButton(nType) == 255) {
            return FALSE;
        }
        LONG id = CGameObjectArray::INVALID_INDEX;
        CGameSprite* pLeader = TakeLeader(pGame, id);
        if (pLeader == NULL) {
            return FALSE;
        }
        pGame->m_nState = 0;
        pGame->m_nTargetAction = 0;
        pGame->ClearTargetLists();
        bar.m_nSelectedType = nType;
        pLeader->SetModalState(0, TRUE);
        // The entry's spell, by its 8-byte resource name.
        const char* szSection = "";
        const char* szSpell = "";
        COmnGame::GetKeymapEntryName(nIndex, szSection, szSpell);
        pLeader->UseSpellHotKey(CResRef(szSpell));
        if (pGame->m_nState.load() == 0) {
            // The spell needed no target: no button stays lit.
            bar.m_nSelectedType = COmnButtonArray::TYPE_NONE;
        }
        pGame->m_nIconIndex = INTERACTION_NONE;
        bar.RefreshState();
        ReleaseLeader(pGame, id);
        return FALSE;
    }

    switch (nIndex) {
    case 21:
    case 22: {
        if (!bBarShown || bar.FindButton(COmnButtonArray::TYPE_QUICK_WEAPON) == 255) {
            return FALSE;
        }
        LONG id = CGameObjectArray::INVALID_INDEX;
        if (CGameSprite* pLeader = TakeLeader(pGame, id)) {
            if (nIndex == 21) {
                pLeader->EquipBestMeleeWeapon();
            } else {
                pLeader->EquipRangedWeapon();
            }
            ReleaseLeader(pGame, id);
        }
        return FALSE;
    }
    case KEYMAP_QUICK_LOAD:
        return QuickLoadFromKey();
    case KEYMAP_HIDE_INTERFACE:
        m_nHideInterfaceCount = 0;
        m_nCutSceneCount = 0;
        if (m_cUIManager.m_bHidden) {
            UnhideInterface();
        } else {
            HideInterface();
            m_cUIManager.KillToolTip();
        }
        return FALSE;
    case 25:
        ClickButton(m_cUIManager, 1, 8);
        m_cUIManager.KillToolTip();
        return FALSE;
    case KEYMAP_CHAT_WINDOW:
        OpenChatFromKey();
        return FALSE;
    case 27: {
        CGameArea* pArea = pGame->GetVisibleArea();
        if (pArea == NULL) {
            return FALSE;
        }
        CPoint ptArea(-1, -1);
        const POINT ptCursor = CUIManager::GetMousePosition();
        pArea->m_cOmnara.ScreenToWorld(ptArea, CPoint(ptCursor.x, ptCursor.y));
        CString sText;
        sText.Format("Mouse Position: x=%ld, y=%ld  ", static_cast<long>(ptArea.x), static_cast<long>(ptArea.y));
        sText += " Area: ";
        sText += pArea->m_resRef.GetTerminated().c_str();
        DisplayText(CString(), sText, -1, FALSE);
        return FALSE;
    }
    case KEYMAP_QUICK_SAVE:
        QuickSave();
        return FALSE;
    case 29:
        ClickButton(m_cUIManager, 1, 6);
        return FALSE;
    case 30:
        ClickButton(m_cUIManager, 0, 10);
        m_cUIManager.KillToolTip();
        return FALSE;
    case 31:
        OnRestButtonClick();
        return FALSE;
    case KEYMAP_HARD_PAUSE:
        // Pauses a running game; pausing stops the clock, so a paused game is left as it is.
        if (pGame->m_worldTime.m_active != 0) {
            TogglePauseGame(TRUE, TRUE, 0);
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void CScreenWorld::OpenChatFromKey()
{
    // Both do nothing outside a session.
    OpenChatWindow();
    FocusChatEdit();
}

// The save needs no lock against the clock: keys are polled and handled on the game-loop thread
// (CTessel::AsynchronousUpdate's PollKeyboard), before that same update's TimerAsynchronousUpdate
// runs the world tick, the only place the clock moves (CTimerWorld::UpdateTime; the session's time
// messages run on the game loop too). The render thread only reads the clock, atomically. The
// thread checker's end-to-end runs (tsan.areaobjects, tsan.worldui) press the key during play.
void CScreenWorld::QuickSave()
{
    COmnGame* pGame = KeyMapGame();
    if (pGame == NULL || !pGame->m_bGameLoaded) {
        return;
    }
    STRREF strError = static_cast<STRREF>(-1);
    const BOOL bAllowed = pGame->CanSaveGame(&strError, FALSE, FALSE);
    CGameArea* pArea = pGame->GetVisibleArea();
    // An area counts its arrival down for a few updates after it is loaded or shown.
    if (!bAllowed || pArea == NULL || pArea->m_nStartDelay.load() != 0) {
        CString sLine;
        sLine.Format("TKMain: no save: %s\n", static_cast<const char*>(FetchString(strError)));
        LogKeyLine(sLine);
        ShowQuickSaveLine(strError);
        return;
    }
    pGame->m_sSaveGame = pGame->GetReservedSaveName(pGame->m_bExpansion != 0 ? 4 : 1);
    if (!pGame->SaveGame(TRUE, FALSE, TRUE)) {
        LogKeyLine("TKMain: the quick save failed\n");
        return;
    }
    ShowQuickSaveLine(STRREF_QUICK_SAVE_DONE);
    pArea->SetAudioEnvironment();
    // The keys are read on the game loop between two ticks, so the clock has not moved since the
    // game record was written: the status is the saved game's.
    LogGameStatus();
}

void CScreenWorld::ShowQuickSaveLine(STRREF strText)
{
    DisplayTextColored(CString(), FetchString(strText), 0, QUICK_SAVE_TEXT_COLOR, -1, FALSE);
}

void (*CScreenWorld::s_pfnQuickLoadHook)(const CString& sName) = NULL;

BOOL CScreenWorld::QuickLoadFromKey()
{
    COmnGame* pGame = KeyMapGame();
    if (pGame == NULL || g_pTavrelTessel->cNetwork.GetSessionOpen()) {
        return FALSE;
    }
    const CString sName = pGame->GetReservedSaveName(pGame->m_bExpansion != 0 ? 4 : 1);
    if (!pGame->IsSaveGameFolder(sName, 0, TRUE)) {
        return FALSE;
    }
    if (s_pfnQuickLoadHook != NULL) {
        s_pfnQuickLoadHook(sName);
        return TRUE;
    }
    QuickLoad();
    return TRUE;
}

void CScreenWorld::QuickLoad()
{
    COmnGame* pGame = KeyMapGame();
    CScreenStart* pStart = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStart : NULL;
    if (pGame == NULL || pStart == NULL) {
        return;
    }
    const CString sName = pGame->GetReservedSaveName(pGame->m_bExpansion != 0 ? 4 : 1);
    // The load leaves the world screen first: it comes back through its activation, which sets
    // up the new game's interface round the map. A load that fails leaves the player on the
    // start screen, not on a world screen without a game.
    if (g_pTavrelTessel->m_pActiveEngine == this) {
        pStart->m_nEngineState = 0;
        g_pTavrelTessel->SelectEngine(pStart);
    }
    if (pGame->m_bGameLoaded) {
        pGame->DestroyGame(TRUE, FALSE);
    }
    pGame->m_sSaveGame = sName;
    if (!pGame->LoadGame(TRUE, FALSE)) {
        LogKeyLine("TKMain: the quick save could not be loaded\n");
        return;
    }
    g_pTavrelTessel->SelectEngine(this);
}
