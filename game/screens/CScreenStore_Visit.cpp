// CScreenStore: the visit: opening and closing the store and bags, who may trade, the bottom
// buttons, the store art, leaving, the error popup and the popups' Done and Cancel.
#include <cstdint>

#include "CItem.h"
#include "CMessageDemandServerStore.h"
#include "CMessageReleaseServerStore.h"
#include "CMessageSetDialogStateValue.h"
#include "CScreenInventory.h"
#include "CScreenStore.h"
#include "CScreenWorld.h"
#include "CStore.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::Game;
using ScreenStoreSupport::PortraitId;

namespace {

// Can be NULL before the application object exists, so callers test the result.
CScreenWorld* World()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
}

// Queues a message from the object to itself. StartStore sends 1 for the customer and StopStore
// sends 0, so the two must stay paired on the same customer.
void QueueDialogState(LONG id, BYTE nValue)
{
    if (g_pTavrelTessel != NULL && id != CGameObjectArray::INVALID_INDEX) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageSetDialogStateValue(nValue, id, id), FALSE);
    }
}

void LogLine(const char* szText)
{
    if (g_bLoggingOn) {
        // The text is passed as an argument and not as the format, so a percent sign in it is
        // printed as it stands.
        g_logLine.Format("%s\n", szText);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// Loads a store file into an empty store: on the host through its held copy (a demand written
// out first), on a client after the demand message, else from the resource. FALSE when a client
// gives up.
BOOL LoadStore(CStore& store, const CResRef& cResRef)
{
    if (SessionServices::IsHost()) {
        if (COmnGame* pGame = Game()) {
            pGame->ServerStoreDemand(cResRef, TRUE);
        }
    } else if (SessionServices::IsClient()) {
        // The demand goes out before the read below. In single play neither branch runs and the
        // read is all there is to do.
        SessionServices::SendGameMessage(new CMessageDemandServerStore(cResRef, -1, -1));
    }
    store.Unmarshal(cResRef);
    return TRUE;
}

// The counterpart of LoadStore, to be called while the store object still exists. In a session the
// host drops its hold or the client sends a release, and bWriteBack has no effect; it matters just
// in single play.
void ReleaseStore(CStore& store, BOOL bWriteBack)
{
    if (SessionServices::IsHost()) {
        if (COmnGame* pGame = Game()) {
            pGame->ServerStoreRelease(store.m_cResRef);
        }
    } else if (SessionServices::IsClient()) {
        SessionServices::SendGameMessage(new CMessageReleaseServerStore(store.m_cResRef, -1, -1));
    } else if (bWriteBack) {
        COmnGame* pGame = Game();
        // Into the running game's temporary folder, where the next visit reads it and from
        // which a save takes it.
        if (pGame != NULL && !pGame->m_sTempDir.IsEmpty()) {
            store.Marshal(pGame->m_sTempDir);
        }
    }
}

} // namespace

// ---- starting and stopping ----

BOOL CScreenStore::StartStore(
    const CAIObjectType& proprietor, const CAIObjectType& customer, const CResRef& cResStore)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return FALSE;
    }
    if (cResStore == CResRef()) {
        AssertionFailed(__LINE__, __FILE__, "cResStore != \"\"", nullptr);
        return FALSE;
    }
    // The store is read first: a store of no type the screen knows is refused before anything of
    // a visit in progress changes.
    CStore* pStore = new CStore();
    if (!LoadStore(*pStore, cResStore)) {
        delete pStore;
        return FALSE;
    }
    const DWORD nType = pStore->m_header.m_nStoreType;
    // Also guards the switch further down: after this test the type is one of those with a table
    // of buttons.
    if (nType > CSTOREFILEHEADER_STORETYPE_BAG || nType == STORETYPE_CONTAINER) {
        CString sLine;
        sLine.Format("CScreenStore: %s store file is of type %lu, which has no panels",
            cResStore.GetTerminated().c_str(), static_cast<unsigned long>(nType));
        LogLine(sLine);
        delete pStore;
        return FALSE;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // The bag is closed before the store it was opened in, which writes its contents back and
    // destroys its entries.
    if (m_pBag != NULL) {
        CloseBag(TRUE);
    }
    if (m_pStore != NULL) {
        DeleteStore();
    }
    m_cResStore = cResStore;
    m_cAIProprietor = proprietor;
    m_cAICustomer = customer;
    // A customer that is no party member (the console passes none) is replaced by the world
    // screen's selected party member: the leader of the selection, else the first portrait.
    if (pGame->GetCharacterPortraitNum(customer.GetInstance()) < 0) {
        LONG id = pGame->m_group.GetGroupLeader();
        if (pGame->GetCharacterPortraitNum(id) < 0) {
            id = PortraitId(0);
        }
        CObjectAccess member(id, CGameObjectArray::THREAD_ASYNCH, FALSE);
        if (CGameSprite* pSprite = member.Sprite()) {
            m_cAICustomer = pSprite->GetAIType();
        }
        // The instance is set even if no sprite was found, so the test below judges the id that
        // was chosen.
        m_cAICustomer.SetInstance(id);
    }
    if (pGame->GetCharacterPortraitNum(m_cAICustomer.GetInstance()) < 0) {
        // No party member to trade (an empty party): no visit.
        LogLine("CScreenStore: no party member can be the customer");
        // DeleteStore has already cleared the old visit and m_pStore does not yet hold the new
        // store, so it is enough to drop the name and free the local object.
        m_cResStore = CResRef();
        delete pStore;
        return FALSE;
    }
    m_nTavernRumour = m_nTempleRumour = -1;
    // From here the screen owns the store and DeleteStore frees it. It has to be set before the
    // charisma search, because IsCharacterAvailable answers FALSE without a store.
    m_pStore = pStore;
    QueueDialogState(m_cAICustomer.GetInstance(), 1);
    SetSelectedCharacter(pGame->GetCharacterPortraitNum(m_cAICustomer.GetInstance()));
    // The value used when no suitable character can be read. In a session or at a bag the
    // customer's own charisma counts; otherwise that of the first available portrait. If portrait
    // 0 is in another area and portrait 1 is here with 16, the result is 16.
    m_nCharisma = 9;
    if (SessionServices::InSession() || nType == CSTOREFILEHEADER_STORETYPE_BAG) {
        CObjectAccess member(m_cAICustomer.GetInstance(), CGameObjectArray::THREAD_ASYNCH, FALSE);
        if (CGameSprite* pSprite = member.Sprite()) {
            m_nCharisma = static_cast<BYTE>(pSprite->GetActiveStats()->m_nCHR);
        }
    } else {
        for (SHORT n = 0; n < pGame->m_nCharacters && n < COMNGAME_MAXCHARACTERS; n++) {
            if (!IsCharacterAvailable(n)) {
                continue;
            }
            CObjectAccess member(PortraitId(n), CGameObjectArray::THREAD_ASYNCH, FALSE);
            if (CGameSprite* pSprite = member.Sprite()) {
                m_nCharisma = static_cast<BYTE>(pSprite->GetActiveStats()->m_nCHR);
                break;
            }
        }
    }
    // Restarts the donate panel's animation by name for the new visit; a panel without that
    // control is accepted.
    if (CUIPanel* pDonate = m_cUIManager.GetPanel(PANEL_DONATE)) {
        if (CUIControlButtonAnimation* pAnimation
            = dynamic_cast<CUIControlButtonAnimation*>(pDonate->GetControl(10))) {
            pAnimation->SetAnimation(CResRef("DONATE"));
        }
    }
    // Clears all buttons first, so places not filled below do not keep panels of the previous
    // store.
    for (DWORD& dw : m_dwBottomButtonPanels) {
        dw = NO_PANEL;
    }
    const DWORD dwFlags = m_pStore->m_header.m_nStoreFlags;
    // The bottom buttons by store type, in order: a panel whose mask is 0 is always offered,
    // else when the store's flags hold a bit of the mask (0x03 buys or sells, 0x04 identifies,
    // 0x08 lets steal, 0x20 cures, 0x40 serves drinks at an inn).
    struct SBottomButton {
        DWORD nPanel;
        DWORD dwMask;
    };
    static constexpr INT BUTTONS_PER_TYPE = 4;
    static constexpr SBottomButton STORE_BUTTONS[BUTTONS_PER_TYPE]
        = { { PANEL_BUYSELL, 0 }, { PANEL_IDENTIFY, 0x04 }, { PANEL_STEAL, 0x08 }, { PANEL_HEAL, 0x20 } };
    static constexpr SBottomButton TAVERN_BUTTONS[BUTTONS_PER_TYPE]
        = { { PANEL_DRINKS, 0 }, { PANEL_BUYSELL, 0x03 }, { PANEL_IDENTIFY, 0x04 }, { PANEL_STEAL, 0x08 } };
    static constexpr SBottomButton INN_BUTTONS[BUTTONS_PER_TYPE]
        = { { PANEL_ROOMS, 0 }, { PANEL_BUYSELL, 0x03 }, { PANEL_DRINKS, 0x40 }, { PANEL_STEAL, 0x08 } };
    static constexpr SBottomButton TEMPLE_BUTTONS[BUTTONS_PER_TYPE]
        = { { PANEL_HEAL, 0 }, { PANEL_DONATE, 0 }, { PANEL_BUYSELL, 0x03 }, { PANEL_IDENTIFY, 0x04 } };
    const SBottomButton* pButtons = NULL;
    switch (nType) {
    case STORETYPE_STORE:
    case CSTOREFILEHEADER_STORETYPE_BAG:
        pButtons = STORE_BUTTONS;
        break;
    case STORETYPE_TAVERN:
        pButtons = TAVERN_BUTTONS;
        break;
    case STORETYPE_INN:
        pButtons = INN_BUTTONS;
        break;
    case STORETYPE_TEMPLE:
        pButtons = TEMPLE_BUTTONS;
        break;
    default:
        break;
    }
    INT nButton = 0;
    // Offered panels are packed to the front without gaps. A store with flags 0x05 gets buy and
    // sell, then identify; an inn with 0x41 gets rooms, buy and sell, then drinks. The second
    // bound keeps nButton inside the array if the table is ever longer than the bar.
    for (INT n = 0; pButtons != NULL && n < BUTTONS_PER_TYPE && nButton < CSCREENSTORE_NUM_BOTTOMBUTTONS;
         n++) {
        if (pButtons[n].dwMask == 0 || (dwFlags & pButtons[n].dwMask) != 0) {
            m_dwBottomButtonPanels[nButton++] = pButtons[n].nPanel;
        }
    }
    CUIPanel* pBarSingle = m_cUIManager.GetPanel(PANEL_BAR_SINGLE);
    CUIPanel* pBarMulti = m_cUIManager.GetPanel(PANEL_BAR_MULTI);
    if (pBarSingle == NULL || pBarMulti == NULL) {
        AssertionFailed(__LINE__, __FILE__, "(pBarSingle != NULL) && (pBarMulti != NULL)", nullptr);
    } else {
        // Both bars are switched off before one is switched on, so a change between single play
        // and a session does not leave the other bar active.
        pBarSingle->SetControlsActive(FALSE);
        pBarMulti->SetControlsActive(FALSE);
        if (SessionServices::InSession()) {
            m_pButtonBar = pBarMulti;
            // Chat is shown in a session only; in single play the pointer is NULL and its users
            // must allow for that.
            m_pChatDisplay = dynamic_cast<CUIControlTextDisplay*>(pBarMulti->GetControl(6));
        } else {
            m_pButtonBar = pBarSingle;
            m_pChatDisplay = NULL;
        }
        m_pButtonBar->SetControlsActive(TRUE);
    }
    const struct {
        DWORD nPanel;
        DWORD nControl;
    } aTexts[] = { { PANEL_DRINKS, 13 }, { PANEL_DONATE, 0 }, { PANEL_HEAL, 23 }, { PANEL_IDENTIFY, 23 },
        { PANEL_ROOMS, 12 } };
    // Empties the panels' text displays so that nothing written during an earlier visit is shown
    // in this one.
    for (const auto& text : aTexts) {
        CUIPanel* pPanel = m_cUIManager.GetPanel(text.nPanel);
        CUIControlTextDisplay* pText
            = pPanel != NULL ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(text.nControl)) : NULL;
        if (pText != NULL) {
            pText->RemoveAll();
        }
    }
    m_bStoreOpen = TRUE;
    return TRUE;
}

// The panel a visit starts on. For most types it is also the first bottom button, but a temple
// starts on the donate panel while its first button is healing.
DWORD CScreenStore::GetFirstPanelId()
{
    if (m_pStore == NULL) {
        return NO_PANEL;
    }
    switch (m_pStore->m_header.m_nStoreType) {
    case STORETYPE_STORE:
    case CSTOREFILEHEADER_STORETYPE_BAG:
        return PANEL_BUYSELL;
    case STORETYPE_TAVERN:
        return PANEL_DRINKS;
    case STORETYPE_INN:
        return PANEL_ROOMS;
    case STORETYPE_TEMPLE:
        return PANEL_DONATE;
    case STORETYPE_CONTAINER:
        return NO_PANEL;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return PANEL_BUYSELL;
    }
}

// Ends the visit in order: the bag goes back first, then the store is released, the customer's
// dialog state is reset and the objects are freed. The release needs the store's name, so it comes
// before DeleteStore. Without a store it just clears the open flag, so a second call does no harm.
void CScreenStore::StopStore()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (m_pStore != NULL) {
        if (m_pBag != NULL) {
            CloseBag(TRUE);
        }
        ReleaseStore(*m_pStore, TRUE);
        QueueDialogState(m_cAICustomer.GetInstance(), 0);
        DeleteStore();
    }
    m_bStoreOpen = FALSE;
}

// Frees the visit's objects without releasing or writing back the store; that is StopStore's part.
// The bar and chat pointers belong to panels and are just forgotten, not deleted.
void CScreenStore::DeleteStore()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // The four lists are emptied while the store still exists, so no entry outlives the data it
    // was made from.
    DestroyGroupItems(FALSE);
    DestroyStoreItems(FALSE);
    DestroySpellItems();
    DestroyIdentifyItems();
    delete m_pStore;
    m_pStore = NULL;
    m_pButtonBar = NULL;
    m_pChatDisplay = NULL;
    m_bStoreOpen = FALSE;
    // The empty name also tells the bottom button getters that there is no store to answer for.
    m_cResStore = CResRef();
}

// ---- bags ----

BOOL CScreenStore::OpenBag(const CResRef& cResBag)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (m_pBag != NULL) {
        return FALSE;
    }
    CStore* pBag = new CStore();
    if (!LoadStore(*pBag, cResBag)) {
        delete pBag;
        return FALSE;
    }
    if (pBag->m_header.m_nStoreType != CSTOREFILEHEADER_STORETYPE_BAG) {
        CString sLine;
        sLine.Format("CScreenStore: %s store file is not type BAG", cResBag.GetTerminated().c_str());
        LogLine(sLine);
        // The load may have made a demand, so it is released again. FALSE is passed since nothing
        // in it was changed.
        ReleaseStore(*pBag, FALSE);
        delete pBag;
        return FALSE;
    }
    // The group list owns its items while a bag is open: the backpack's entries go first.
    DestroyGroupItems(FALSE);
    m_pBag = pBag;
    return TRUE;
}

// Empties the group list and gives the bag back, but does not rebuild the list from the backpack.
// CloseBagAndRebuild does that, while StopStore and StartStore go on to discard the lists anyway.
void CScreenStore::CloseBag(BOOL bWriteBack)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (m_pBag == NULL) {
        return;
    }
    // The bag's entries own their items: they go while the bag is still open.
    DestroyGroupItems(FALSE);
    ReleaseStore(*m_pBag, bWriteBack);
    delete m_pBag;
    m_pBag = NULL;
}

// Opens the bag and starts both lists afresh, with nothing selected and the first row on top. If
// the bag does not open, lists and panel stay as they are.
void CScreenStore::OpenBagAndRebuild(const CResRef& cResBag)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (!OpenBag(cResBag)) {
        return;
    }
    UpdateStoreItems();
    SelectAllStoreItems(FALSE);
    SetTopStoreItem(0);
    UpdateStoreCost();
    UpdateGroupItems();
    // The selection is cleared before the cost is reckoned, so the total does not count entries
    // chosen earlier.
    SelectAllGroupItems(FALSE);
    SetTopGroupItem(0);
    UpdateGroupCost();
    UpdateMainPanel();
}

// Goes back to the backpack as the group list. Selection, scroll position and cost are reset for
// that list alone.
void CScreenStore::CloseBagAndRebuild()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CloseBag(TRUE);
    UpdateStoreItems();
    UpdateGroupItems();
    SelectAllGroupItems(FALSE);
    SetTopGroupItem(0);
    UpdateGroupCost();
    UpdateMainPanel();
}

// ---- who may trade ----

BOOL CScreenStore::IsCharacterAvailable(SHORT nPortrait)
{
    COmnGame* pGame = Game();
    if (pGame == NULL || m_pStore == NULL) {
        return FALSE;
    }
    // A bag is for the customer who opened it, so other portraits are refused even if they stand
    // beside that character.
    if (m_pStore->m_header.m_nStoreType == CSTOREFILEHEADER_STORETYPE_BAG
        && pGame->GetCharacterPortraitNum(m_cAICustomer.GetInstance()) != nPortrait) {
        return FALSE;
    }
    CGameArea* pStoreArea = NULL;
    LONG idPlace = m_cAIProprietor.GetInstance();
    // A store opened without a proprietor (the console) is where its customer stands.
    if (idPlace == CGameObjectArray::INVALID_INDEX) {
        idPlace = m_cAICustomer.GetInstance();
    }
    {
        // The inner block ends this access before the member's object is asked for, which may be
        // the same object when the customer stands in for the proprietor. Just the area is kept.
        CObjectAccess place(idPlace, CGameObjectArray::THREAD_ASYNCH, FALSE);
        if (place.Object() == NULL) {
            return FALSE;
        }
        pStoreArea = place.Object()->GetArea();
    }
    CObjectAccess member(PortraitId(nPortrait), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = member.Sprite();
    if (pSprite == NULL) {
        return FALSE;
    }
    // In a session a character counts only on the machine of the player who controls it.
    if (SessionServices::InSession() && g_pTessel != NULL
        && pSprite->m_remotePlayerId != static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID())) {
        return FALSE;
    }
    // On the healing panel a member with fewer than 1 hit point is available wherever the body
    // lies, so that raising can be bought. The owner test above still applies.
    if (GetMainPanelId() == PANEL_HEAL && pSprite->GetActiveStats() != NULL
        && pSprite->m_baseStats.m_hitPoints < 1) {
        return TRUE;
    }
    return pSprite->GetArea() == pStoreArea;
}

// In single play every character is the player's own. In a session the owner's id must match the
// local player's, and a character who cannot be read counts as not owned.
BOOL CScreenStore::IsSelectedCharacterOwned()
{
    if (!SessionServices::InSession()) {
        return TRUE;
    }
    CObjectAccess member(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = member.Sprite();
    return pSprite != NULL && g_pTessel != NULL
        && pSprite->m_remotePlayerId == static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID());
}

// ---- bottom buttons and art ----

DWORD CScreenStore::GetBottomButtonPanel(INT nButtonIndex)
{
    if (nButtonIndex < 0 || nButtonIndex >= CSCREENSTORE_NUM_BOTTOMBUTTONS) {
        AssertionFailed(__LINE__, __FILE__,
            "0 <= nButtonIndex && nButtonIndex < CSCREENSTORE_NUM_BOTTOMBUTTONS", nullptr);
        return NO_PANEL;
    }
    if (m_cResStore == CResRef()) {
        return NO_PANEL;
    }
    return m_dwBottomButtonPanels[nButtonIndex];
}

namespace {
// Links a panel id to the sequence and the text of its bottom button.
struct SBottomButton {
    DWORD nPanel;
    WORD nSequence;
    STRREF strref;
};
// Searched by panel id, so the order of rows is free except for the last, which is the fallback.
// Panel 5, for example, gives sequence 3 and text 12138.
constexpr SBottomButton BOTTOM_BUTTONS[] = {
    { 2, 0, 14288 },
    { 4, 1, 14292 },
    { 6, 2, 14291 },
    { 5, 3, 12138 },
    { 9, 4, 15013 },
    { 8, 5, 14289 },
    { 7, 6, 14287 },
    { 0xFFFFFFFF, 0, static_cast<STRREF>(-1) },
};
// An id of 0xFFFFFFFF matches the last row without an assertion; other ids that are not in the
// table assert and get the same row. The result is never NULL, so callers use it untested. The
// index 7 has to follow the table if rows are added.
const SBottomButton* FindBottomButton(DWORD nPanel)
{
    for (const SBottomButton& b : BOTTOM_BUTTONS) {
        if (b.nPanel == nPanel) {
            return &b;
        }
    }
    AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    return &BOTTOM_BUTTONS[7];
}
} // namespace

// Goes from the button to its panel and from the panel to the table. The early return keeps a
// closed store from reaching the lookup.
WORD CScreenStore::GetBottomButtonSequence(INT nButtonIndex)
{
    if (m_cResStore == CResRef()) {
        return 0;
    }
    return FindBottomButton(GetBottomButtonPanel(nButtonIndex))->nSequence;
}

// The same path as for the sequence, with -1 standing for no text.
STRREF CScreenStore::GetBottomButtonStrRef(INT nButtonIndex)
{
    if (m_cResStore == CResRef()) {
        return static_cast<STRREF>(-1);
    }
    return FindBottomButton(GetBottomButtonPanel(nButtonIndex))->strref;
}

// The result is cleared first, so with no store, a container or an unknown type the caller gets an
// empty name and not its old value.
void CScreenStore::GetStoreArtResRef(CResRef& cResRef)
{
    cResRef = CResRef();
    if (m_pStore == NULL) {
        return;
    }
    switch (m_pStore->m_header.m_nStoreType) {
    case STORETYPE_STORE:
        cResRef = CResRef("STORSTOR");
        break;
    case STORETYPE_TAVERN:
        cResRef = CResRef("STORTVRN");
        break;
    case STORETYPE_INN:
        cResRef = CResRef("STORINN");
        break;
    case STORETYPE_TEMPLE:
        cResRef = CResRef("STORTMPL");
        break;
    case STORETYPE_CONTAINER:
        break;
    case CSTOREFILEHEADER_STORETYPE_BAG:
        cResRef = CResRef("STORBAG");
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
}

// ---- leaving ----

BOOL CScreenStore::CanLeaveStore()
{
    CScreenWorld* pWorld = World();
    return pWorld != NULL && pWorld->m_bStoreLeaveAllowed != 0;
}

// Returns to the inventory screen when the visited store is itself a bag, otherwise to the world
// screen. In both cases the world screen is the one asked to stop the store.
void CScreenStore::LeaveStore()
{
    CScreenWorld* pWorld = World();
    if (!CanLeaveStore() || pWorld == NULL) {
        return;
    }
    // Read before StopStore is called, since the store may be gone afterwards.
    const BOOL bBag = m_pStore != NULL && m_pStore->m_header.m_nStoreType == CSTOREFILEHEADER_STORETYPE_BAG;
    CEngine* pNext = pWorld;
    if (bBag && g_pTavrelTessel != NULL && g_pTavrelTessel->m_pEngineInventory != NULL) {
        pNext = g_pTavrelTessel->m_pEngineInventory;
    }
    SelectEngine(pNext);
    pWorld->StopStore();
}

// Like LeaveStore, but goes to the world screen even when the visited store is a bag.
void CScreenStore::LeaveToWorld()
{
    CScreenWorld* pWorld = World();
    if (!CanLeaveStore() || pWorld == NULL) {
        return;
    }
    SelectEngine(pWorld);
    pWorld->StopStore();
}

// ---- error popup ----

void CScreenStore::SetErrorButtonText(INT nButton, STRREF strText)
{
    if (nButton < 0 || nButton >= CSCREENSTORE_ERROR_BUTTONS) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nButton && nButton < CSCREENSTORE_ERROR_BUTTONS", nullptr);
        return;
    }
    m_strErrorButtonText[nButton] = strText;
}

STRREF CScreenStore::GetErrorButtonText(INT nButton)
{
    if (nButton < 0 || nButton >= CSCREENSTORE_ERROR_BUTTONS) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nButton && nButton < CSCREENSTORE_ERROR_BUTTONS", nullptr);
        return 0;
    }
    return m_strErrorButtonText[nButton];
}

// Shows a message with a single button. State 2 makes OnErrorButtonClick close the popup and do
// nothing more. State and texts are set before SummonPopup so that they are ready when the panel
// is filled.
void CScreenStore::ShowError(STRREF strText)
{
    m_nErrorState = 2;
    m_strErrorText = strText;
    SetErrorButtonText(0, 11973);
    SummonPopup(PANEL_ERROR1);
}

// Acts by m_nErrorState. State 0 is a question: button 0 closes the popup and rests in the room,
// another button just closes it. States 1 and 2 are messages, where button 0 is the one valid
// choice.
void CScreenStore::OnErrorButtonClick(INT nButton)
{
    if (nButton < 0 || nButton >= GetNumErrorButtons()) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nButton && nButton < GetNumErrorButtons()", nullptr);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    switch (m_nErrorState) {
    case 0:
        DismissPopup();
        if (nButton == 0) {
            RestInRoom();
            UpdateMainPanel();
        }
        break;
    case 1:
    case 2:
        if (nButton != 0) {
            AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
            return;
        }
        DismissPopup();
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
}

// ---- popups' Done and Cancel ----

void CScreenStore::OnPopupDone()
{
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        return;
    }
    if (pTop->m_nID == PANEL_ERROR1 || pTop->m_nID == PANEL_ERROR2) {
        // Done on an error popup counts as pressing its first button, so in state 0 it accepts the
        // rest. That method takes the render lock itself.
        OnErrorButtonClick(0);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    switch (pTop->m_nID) {
    case PANEL_DESCRIPTION:
        m_pDescriptionItem = NULL;
        m_bDescriptionIsBag = FALSE;
        DismissPopup();
        break;
    case PANEL_SPELL_DESCRIPTION:
        m_cResSpellDescription = CResRef();
        DismissPopup();
        break;
    case PANEL_QUANTITY:
        if (m_bQuantityStoreItem) {
            SelectStoreItem(m_nQuantityItem, TRUE);
            // An amount of 0, which is possible when the entry's maximum is 0, is raised to 1 so
            // that a selected row has a count of at least one.
            SetStoreItemCount(m_nQuantityItem, static_cast<DWORD>(m_nQuantity > 0 ? m_nQuantity : 1));
            UpdateStoreCost();
        } else {
            SelectGroupItem(m_nQuantityItem, TRUE);
            SetGroupItemCount(m_nQuantityItem, static_cast<DWORD>(m_nQuantity > 0 ? m_nQuantity : 1));
            UpdateGroupCost();
        }
        // Forgets the row after its count and cost are settled, so a later call does not act on an
        // old index.
        m_nQuantityItem = -1;
        m_bQuantityStoreItem = TRUE;
        UpdateMainPanel();
        DismissPopup();
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
}

// Closes the top popup without carrying out what it offers.
void CScreenStore::OnPopupCancel()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL || !CanLeaveStore()) {
        return;
    }
    switch (pTop->m_nID) {
    case PANEL_ERROR1:
    case PANEL_ERROR2:
        // The error state is not looked at, so cancelling the question of state 0 does not rest in
        // the room.
        DismissPopup();
        break;
    case PANEL_DESCRIPTION:
        m_pDescriptionItem = NULL;
        m_bDescriptionIsBag = FALSE;
        DismissPopup();
        break;
    case PANEL_SPELL_DESCRIPTION:
        m_cResSpellDescription = CResRef();
        DismissPopup();
        break;
    case PANEL_QUANTITY:
        if (m_bQuantityStoreItem) {
            // Cancelling deselects the row, even if it was selected before the popup opened, and
            // the total is reckoned again without it.
            SelectStoreItem(m_nQuantityItem, FALSE);
            UpdateStoreCost();
        } else {
            SelectGroupItem(m_nQuantityItem, FALSE);
            UpdateGroupCost();
        }
        m_nQuantityItem = -1;
        m_bQuantityStoreItem = TRUE;
        UpdateMainPanel();
        DismissPopup();
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
}
