// CScreenWorld: the container panel (panel 8): a container, pile or body opened by a party
// member, beside that member's backpack, with the picture and the sounds of the container kind,
// the member's encumbrance and the party gold. It takes the message window's place; closing it
// brings that window back. Panels and controls change under the UI manager's render lock.
#include "CScreenWorld.h"

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "CUIControlButtonWorldContainer.h"
#include "CUIControlEncumbrance.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// NULL while there is no application object, so callers test the result before use.
COmnGame* ContainerGame() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

constexpr DWORD CONTROL_PICTURE = 50;
constexpr DWORD CONTROL_CONTAINER_GRID = 52;
constexpr DWORD CONTROL_PARTY_GRID = 53;
constexpr DWORD CONTROL_ENCUMBRANCE = 54;
constexpr DWORD LABEL_PARTY_GOLD = 0x10000036;
// Equals the number of slots counted in UpdateContainerEncumbrance, 18 to 33 inclusive; the two
// must change together.
constexpr DWORD BACKPACK_SLOTS = 16;

// Picture, opening sound and closing sound, in the order of the container type: type 1 is the
// first row. Inserting or moving a row changes the kind of the types after it. An empty sound
// means that none is played.
constexpr CScreenWorld::SContainerKind CONTAINER_KINDS[] = {
    { "CONTSACK", "GAM_12A1", "GAM_12A" },
    { "CONTCHST", "AMB_D05A", "AMB_D05B" },
    { "CONTDRWR", "AMB_D05A", "AMB_D13" },
    { "CONTGRND", "AMB_D18", "" },
    { "CONTTABL", "AMB_D08", "" },
    { "CONTSHLF", "AMB_D07", "" },
    { "CONTALTR", "AMB_D07", "" },
    { "", "AMB_D18", "" },
    { "CONTBOOK", "GAM_06", "GAM_05" },
    { "CONTBODY", "AMB_D08G", "" },
    { "CONTBARL", "AMB_D12", "AMB_D13" },
    { "CONTCRAT", "AMB_D05A", "AMB_D05B" },
};

void PlaySound(const char* szSound)
{
    if (szSound != NULL && szSound[0] != '\0') {
        CTavrelEngine::PlayGUISound(CResRef(szSound));
    }
}

// A panel id that the manager does not know is skipped. The callers here hold the render lock
// around it.
void PanelControls(CUIManager& manager, DWORD nPanel, BOOL bActive)
{
    if (CUIPanel* pPanel = manager.GetPanel(nPanel)) {
        pPanel->SetControlsActive(bActive);
    }
}

} // namespace

CScreenWorld::SContainerKind CScreenWorld::GetContainerKind(WORD nType)
{
    // Types start at 1 and the table at 0, so type 12 takes index 11, CONTCRAT. Type 0 or 13 falls
    // through to a body picture with no sounds, and the index stays inside the table.
    if (nType >= 1 && nType <= 12) {
        return CONTAINER_KINDS[nType - 1];
    }
    return { "CONTBODY", "", "" };
}

INT CScreenWorld::GetContainerRowCount(LONG nContainerId)
{
    COmnGame* pGame = ContainerGame();
    if (pGame == NULL || nContainerId == CGameObjectArray::INVALID_INDEX) {
        return 0;
    }
    // Three items to a row, rounded up: 7 items give (7 + 2) / 3 = 3 rows, 6 give 2 and an empty
    // container gives 0.
    return (static_cast<INT>(pGame->GetContainerItemCount(nContainerId)) + 2) / 3;
}

// Picks the message window from the id that StartContainer kept, together with the control that
// shows its text and the viewport that goes with its size. An id that is neither the small nor the
// medium window falls back to the window of GetTextWindowPanelId1. Returns the panel that was
// brought back.
DWORD CScreenWorld::RestoreTextWindow()
{
    const DWORD nMedium = GetTextWindowPanelId2();
    DWORD nPanel = GetTextWindowPanelId1();
    DWORD nControl = 1;
    RECT rViewport = COmnara::VIEWPORT_RECT_2;
    if (m_nRestoreTextPanelId == static_cast<INT>(PANEL_SMALL_MESSAGES)) {
        nPanel = PANEL_SMALL_MESSAGES;
        nControl = 3;
        rViewport = COmnara::VIEWPORT_RECT_1;
    } else if (m_nRestoreTextPanelId == static_cast<INT>(nMedium)) {
        nPanel = nMedium;
        rViewport = COmnara::VIEWPORT_RECT_3;
    }
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        CUIControlTextDisplay* pOld = m_pActiveTextDisplay;
        // The window that holds the text now. Without an active display it counts as the target
        // itself, so no switch is made and the panel is only activated.
        const DWORD nFrom = pOld != NULL && pOld->GetPanel() != NULL ? pOld->GetPanel()->m_nID : nPanel;
        if (nFrom != nPanel) {
            SwitchTextWindow(nFrom, nPanel, nControl);
        } else {
            PanelControls(m_cUIManager, nPanel, TRUE);
        }
        CopyChatEdit(nFrom, nPanel);
        PanelControls(m_cUIManager, nPanel, TRUE);
    }
    // Requested after the block above, so the render lock is no longer held by this method.
    SetPendingViewport(rViewport, FALSE);
    return nPanel;
}

// Opens the panel for the game's m_iContainer, with m_iContainerSprite as the user, so both must
// be set beforehand. The checks that can refuse come first, before a popup is dismissed or a panel
// is changed.
void CScreenWorld::StartContainer()
{
    COmnGame* pGame = ContainerGame();
    TESSEL_ASSERT_MSG(pGame != NULL, "pGame != NULL");
    if (pGame == NULL) {
        return;
    }
    // 1.
    if (std::atomic_ref<DWORD>(pGame->GetGameSave().m_mode).load(std::memory_order_relaxed)
        == CGameSave::INPUT_MODE_DIALOG) {
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_CONTAINER);
    TESSEL_ASSERT_MSG(pPanel != NULL, "pPanel != NULL");
    if (pPanel == NULL) {
        return;
    }
    // 2.
    DismissPopup();
    // Follows the dismissal of the previous popup, so that closing the old one cannot wipe the new
    // id. UpdatePartyGoldStatus and CleanUp recognise the open container by this value.
    SetTopPopupId(static_cast<LONG>(PANEL_CONTAINER));
    // 3.
    if (m_cUIManager.m_bHidden) {
        // StopContainer hides the interface again when it finds this count above zero, so the
        // raise here carries the hidden state across the time the panel is open.
        m_nHideInterfaceCount++;
        UnhideInterface();
    } else if (m_nHideInterfaceCount > 0) {
        m_nHideInterfaceCount++;
    }
    const WORD nType = pGame->GetContainerType(pGame->m_iContainer);
    const SContainerKind kind = GetContainerKind(nType);
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        // 4.
        m_nRestoreTextPanelId = GetActiveTextWindowId();
        // 5.
        PanelControls(m_cUIManager, PANEL_BOTTOM_BAR, FALSE);
        // The text windows go off only after the active one's id has been kept above. In the other
        // order RestoreTextWindow could be given the wrong window to bring back.
        PanelControls(m_cUIManager, PANEL_SMALL_MESSAGES, FALSE);
        PanelControls(m_cUIManager, GetTextWindowPanelId4(), FALSE);
        PanelControls(m_cUIManager, GetTextWindowPanelId3(), FALSE);
        PanelControls(m_cUIManager, GetTextWindowPanelId2(), FALSE);
        PanelControls(m_cUIManager, GetTextWindowPanelId1(), FALSE);
        PanelControls(m_cUIManager, GetDialogPanelId(), FALSE);
        pPanel->SetControlsActive(TRUE);
        pPanel->InvalidateRect(NULL);
        // 6.
        auto* pContainerBar = dynamic_cast<CUIControlScrollBarWorldContainer*>(pPanel->GetControl(CONTROL_CONTAINER_GRID));
        auto* pPartyBar = dynamic_cast<CUIControlScrollBarWorldContainer*>(pPanel->GetControl(CONTROL_PARTY_GRID));
        m_pControlWheelFocus = pContainerBar;
        // The stored rows and the two scroll bars are reset together, so a position left from the
        // previous container does not carry over.
        m_nContainerTopRow = 0;
        m_nPartyTopRow = 0;
        if (pContainerBar != NULL) {
            pContainerBar->SetTopRow(0);
        }
        if (pPartyBar != NULL) {
            pPartyBar->SetTopRow(0);
        }
        // 7. The kind's picture.
        if (auto* pPicture = dynamic_cast<CUIControlButtonWorldContainerIcon*>(pPanel->GetControl(CONTROL_PICTURE))) {
            pPicture->SetIcon(kind.szPicture);
        }
    }
    SetPendingViewport(COmnara::VIEWPORT_RECT_1, FALSE);
    PlaySound(kind.szOpenSound);
    // 8, 9.
    UpdateContainerEncumbrance();
}

// Holds a share on the user while reading weight and slots, takes the render lock inside it to
// update the control, and writes the gold label after the share is released. The lock order is
// therefore object first, then interface.
void CScreenWorld::UpdateContainerEncumbrance()
{
    COmnGame* pGame = ContainerGame();
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_CONTAINER);
    if (pGame == NULL || pPanel == NULL) {
        return;
    }
    const LONG nUser = pGame->m_iContainerSprite;
    CGameObject* pObject = NULL;
    // One attempt: only the game loop denies, so a deny never clears while this waits.
    const BYTE rc = pGame->GetObjectArray().GetShare(nUser, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    // No share was obtained on this path, so returning without ReleaseShare is correct.
    if (rc != CGameObjectArray::SUCCESS) {
        // A user that cannot be reached leaves encumbrance and gold as they are.
        return;
    }
    // For an object that is not a sprite only the encumbrance is skipped; the share is still
    // released and the gold still written.
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
        CDerivedStats* pStats = pSprite->GetActiveStats();
        TESSEL_ASSERT_MSG(pStats != NULL, "pDStats != NULL");
        if (pStats != NULL) {
            const DWORD nWeight = pSprite->GetTotalItemWeight();
            const CRuleTables& rules = pGame->GetRuleTables();
            // The weight limit is the sum of two table entries, both at x = 3: one in the row of
            // the strength, one in the row of m_nSTRExtra.
            const DWORD nLimit = static_cast<DWORD>(rules.m_tSTRMOD.GetIntAtPoint(CPoint(3, pStats->m_nSTR))
                + rules.m_tSTRMODEX.GetIntAtPoint(CPoint(3, pStats->m_nSTRExtra)));
            DWORD nUsed = 0;
            // Counts occupied slots, not the quantity in them: five filled slots show as 5 of 16,
            // however many pieces each holds.
            for (INT nSlot = 18; nSlot <= 33; nSlot++) {
                nUsed += pSprite->m_equipment.m_items[nSlot] != NULL ? 1 : 0;
            }
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            if (auto* pEncumbrance = dynamic_cast<CUIControlEncumbrance*>(pPanel->GetControl(CONTROL_ENCUMBRANCE))) {
                pEncumbrance->SetEncumbrance(nWeight, nLimit);
                pEncumbrance->SetVolume(nUsed, BACKPACK_SLOTS);
            }
        }
    }
    // Every path after a successful GetShare must reach this call. An early return added above it
    // would leave the object shared.
    pGame->GetObjectArray().ReleaseShare(nUser, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (pPanel->GetControl(LABEL_PARTY_GOLD) != NULL) {
        SetLabelText(pPanel, LABEL_PARTY_GOLD, "%d", static_cast<INT>(pGame->GetGameSave().m_nPartyGold));
    }
}

// Undoes StartContainer: message window back, container panel off, bottom bar on. The interface is
// made visible first and hidden again near the end, after the panels have changed. Without a game
// object the panels are still restored and only the sound and the compaction are skipped.
void CScreenWorld::StopContainer()
{
    COmnGame* pGame = ContainerGame();
    TESSEL_ASSERT_MSG(pGame != NULL, "pGame != NULL");
    // 1.
    if (m_cUIManager.m_bHidden) {
        m_nHideInterfaceCount++;
        UnhideInterface();
    } else if (m_nHideInterfaceCount > 0) {
        m_nHideInterfaceCount++;
    }
    // 2.
    RestoreTextWindow();
    // 3. The closed panel is not drawn either: a container open while the input mode hid its
    // panel (over the death panel) left it drawn while inactive, and the tick's panels, which
    // follow the input mode, would show it again with every control active once the normal mode
    // came back.
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        PanelControls(m_cUIManager, PANEL_CONTAINER, FALSE);
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_CONTAINER)) {
            pPanel->SetInactiveRender(FALSE);
        }
        PanelControls(m_cUIManager, PANEL_BOTTOM_BAR, TRUE);
        if (CUIPanel* pBar = m_cUIManager.GetPanel(PANEL_BOTTOM_BAR)) {
            pBar->InvalidateRect(NULL);
        }
    }
    if (pGame != NULL) {
        // 4.
        const LONG nContainer = pGame->m_iContainer;
        TESSEL_ASSERT_MSG(nContainer != CGameObjectArray::INVALID_INDEX, "nContainer != CGameObjectArray::INVALID_INDEX");
        if (nContainer != CGameObjectArray::INVALID_INDEX) {
            // The kind is looked up again from the type, since nothing is kept from the opening.
            // Kinds with an empty closing sound, such as CONTGRND, close silently.
            PlaySound(GetContainerKind(pGame->GetContainerType(nContainer)).szCloseSound);
            // 5. The container's slots compacted where it is controlled; the new contents announced.
            pGame->CompressContainer(nContainer);
        }
    }
    // 6.
    if (m_nHideInterfaceCount > 0) {
        // A count of zero means that the interface was not hidden, and it then stays visible.
        m_nHideInterfaceCount--;
        HideInterface();
    }
    // 7.
    SetTopPopupId(-1);
}
