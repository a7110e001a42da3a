// CScreenSave: construction, engine slots, the list, save, delete, the name checks and the popup
// stack.
#include "CScreenSave.h"

#include <cctype>

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenOptions.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CVidMode.h"
#include "ScreenActivationLog.h"
#include "TavrelSoundNames.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "afx/CStringList.h"
#include "win32/Nls.h"
#include "win32/VirtualKeys.h"

namespace {

// Runs the save screen: it lists the saves, takes a name for a new or replaced one, and asks
// before deleting. StartSave builds the list and sets m_nSaveMode, which later decides where a
// save leads. A click on a row stores its list index in m_nPopupGameSlot and summons a popup;
// Done, Cancel and the keyboard then act on whichever popup is on top. m_strErrorText is both the
// message shown and the key by which OnErrorButtonClick knows what is being answered, so it is set
// before the popup is summoned. Handlers that change the list or the popups hold the manager's
// render lock.
const CResRef GUISAVE_CHU("GUISAVE");
constexpr WORD LABEL_FLAG_WORD_WRAP = 0x100;
// The primary language of Korean.
constexpr WORD LANG_KOREAN_PRIMARY = 0x12;

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

BOOL InSession()
{
    return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen();
}

// The start screen tells the player why the session ended (it is active by now).
void ShowStartDisconnectMessage()
{
    if (CScreenStart* pStart = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStart : NULL) {
        pStart->ShowDisconnectMessage();
    }
}

BOOL IsWhite(char c)
{
    // The characters are compared directly because isspace depends on the locale and is undefined
    // for negative char values, which text outside ASCII can contain.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

// A save mode of -1 is not one SaveGameSlot accepts, so StartSave has to choose 0 or 1 before
// anything is saved.
CScreenSave::CScreenSave()
    : m_bShiftKeyDown(0)
    , m_bCapsLockKeyOn(0)
    , m_nSaveMode(-1)
    , m_lPopups(m_cUIManager)
    , m_strErrorText(static_cast<STRREF>(-1))
    , m_nNumErrorButtons(0)
    , m_nPopupGameSlot(-1)
    , m_nMaxSaveNumber(0)
    , m_bCtrlKeyDown(0)
{
    // Repeat delay 255 keeps a key from repeating; 0 takes the system's keyboard settings.
    INT n = 0;
    // The counter n is shared by all the add calls, so their order fixes each key's place in the
    // table.
    auto add = [this, &n](BYTE nKey, BYTE nDelay) { m_pVirtualKeys[n++] = CKeyInfo(nKey, nDelay, 0); };
    add(VK_ESCAPE, 255);
    // Windows uses the ASCII codes of digits and capital letters as their virtual key codes, so
    // plain character ranges work as key ranges here and for the letters.
    for (BYTE nKey = '1'; nKey <= '9'; nKey++) {
        add(nKey, 0);
    }
    add(VK_SPACE, 255);
    for (BYTE nKey = 'A'; nKey <= 'Z'; nKey++) {
        add(nKey, 0);
    }
    add('0', 0);
    add(VK_BACK, 0);
    add(VK_END, 255);
    add(VK_HOME, 255);
    add(VK_LEFT, 0);
    add(VK_UP, 0);
    add(VK_RIGHT, 0);
    add(VK_DOWN, 0);
    add(VK_SNAPSHOT, 255);
    add(VK_INSERT, 255);
    add(VK_DELETE, 0);
    // These codes are contiguous, 0x60 to 0x6F: the ten keypad digits followed by the keypad's
    // operator keys, 16 entries in all.
    for (BYTE nKey = VK_NUMPAD0; nKey <= VK_DIVIDE; nKey++) {
        add(nKey, 255);
    }
    for (BYTE nKey = VK_F1; nKey <= VK_F12; nKey++) {
        add(nKey, 255);
    }
    add(VK_NUMLOCK, 255);
    add(VK_RETURN, 255);
    for (BYTE nKey : { VK_OEM_3, VK_OEM_MINUS, VK_OEM_PLUS, VK_OEM_4, VK_OEM_6, VK_OEM_5, VK_OEM_1, VK_OEM_7,
             VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2 }) {
        add(nKey, 0);
    }
    add(VK_TAB, 255);
    add(VK_PROCESSKEY, 255);
    // The table has a fixed size, so adding or removing a key above means changing
    // NUM_VIRTUAL_KEYS as well.
    TESSEL_ASSERT(n == NUM_VIRTUAL_KEYS);
    // The value -1 stands for no text, as it does in m_strErrorText and in the result of
    // CheckSaveName.
    for (STRREF& strText : m_strErrorButtonText) {
        strText = static_cast<STRREF>(-1);
    }
    SelectVideoMode(0);
}

CScreenSave::~CScreenSave() = default;

// ---- engine slots ---------------------------------------------------------------------------

void CScreenSave::EngineInitialized()
{
    CScreenPopupStack::InitCentred(this, GUISAVE_CHU);
    m_pControlWheelFocus = NULL;
    for (DWORD nPanel : { PANEL_NAME, PANEL_MESSAGE, PANEL_CONFIRM }) {
        // The popups start with their controls off; ShowPopupPanel turns them on. A panel that did
        // not load is passed over here, and UpdateMainPanel likewise copes without the main one.
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetControlsActive(FALSE);
        }
    }
    if (CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN)) {
        for (INT nSlot = 0; nSlot < GAME_SLOTS; nSlot++) {
            CUIControlLabel* pLabel
                = dynamic_cast<CUIControlLabel*>(pMain->GetControl(LABEL_NAME + static_cast<DWORD>(nSlot)));
            if (pLabel != NULL) {
                // Only the word wrap bit is cleared, so the other flags keep the values from the
                // layout and a long save name is not broken over several lines.
                pLabel->m_wFlags = static_cast<WORD>(pLabel->m_wFlags & ~LABEL_FLAG_WORD_WRAP);
            }
        }
    }
}

void CScreenSave::EngineActivated()
{
    // Each font gets its resource before it is registered, and EngineDeactivated unregisters both,
    // so the two methods have to stay paired.
    m_vmFontVarnel.SetResRef(CResRef("VARNEL"), FALSE, TRUE);
    m_vmFontVarnel.RegisterFont();
    m_vmFontStoneSml.SetResRef(CResRef("STONESML"), FALSE, TRUE);
    m_vmFontStoneSml.RegisterFont();
    // With logging on, the activation line the end-to-end scripts wait for.
    LogScreenActivation("CScreenSave");
    // This shows the list as StartSave left it; activation does not read the saves again.
    UpdateMainPanel();
    SetCursor(0);
    m_cUIManager.InvalidateRect(NULL);
}

void CScreenSave::EngineDeactivated()
{
    m_vmFontVarnel.UnregisterFont();
    m_vmFontStoneSml.UnregisterFont();
    // The name field may still hold the keyboard when the screen is left, so the capture is given
    // up here.
    m_lPopups.ReleaseCapture();
}

void CScreenSave::EngineDestroyed()
{
    m_cUIManager.UnInit();
}

void CScreenSave::OnMouseMove(LONG x, LONG y)
{
    m_cUIManager.OnMouseMove(x, y);
}

void CScreenSave::OnLButtonDblClk(LONG x, LONG y)
{
    m_cUIManager.OnLButtonDblClk(x, y);
}

void CScreenSave::OnLButtonDown(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        // The cursor's pressed state is set before the manager passes the click on; the matching
        // button-up handler clears it, and the right button shares the same flag.
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenSave::OnLButtonUp(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnLButtonUp(x, y);
}

void CScreenSave::OnRButtonDown(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnRButtonDown(x, y);
}

void CScreenSave::OnRButtonUp(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnRButtonUp(x, y);
}

void CScreenSave::OnKeyDown(SHORT nKeys)
{
    // The count is capped at the size of the key table, so a larger nKeys does not run past its
    // entries.
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        // Escape is taken before the manager sees it, so the name field does not receive it. It
        // closes one popup at a time and leaves the screen only when none is open.
        if (nKey == VK_ESCAPE) {
            if (GetTopPopup() != NULL) {
                OnCancelButtonClick();
            } else {
                OnMainCancelButtonClick();
            }
            continue;
        }
        // With the input method on a Korean system, Return ends the composition in the name field.
        const BOOL bImeReturn = g_pTessel != NULL && g_pTessel->m_bIMEEnabled
            && (GetSystemDefaultLangID() & 0x3FF) == LANG_KOREAN_PRIMARY;
        // The mask keeps the ten low bits, which hold the primary language: 0x0412 & 0x3FF = 0x12.
        // When bImeReturn is set, Return is not treated as Done and goes on to the manager below.
        if (nKey == VK_RETURN && !bImeReturn) {
            if (GetTopPopup() != NULL) {
                OnDoneButtonClick();
            }
            continue;
        }
        // A key the manager reports as handled ends here, so the tool tip and screenshot keys act
        // only when no control has used them.
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        if (nKey == VK_TAB) {
            m_cUIManager.ForceToolTip();
        } else if (nKey == VK_SNAPSHOT && g_pTessel != NULL && g_pTessel->m_pActiveEngine != NULL
            && g_pTessel->m_pActiveEngine->pVidMode != NULL) {
            g_pTessel->m_pActiveEngine->pVidMode->RequestPrintScreen();
        }
    }
}

void CScreenSave::TimerAsynchronousUpdate()
{
    CScreenWorld::AsynchronousUpdateUnderOtherScreen();
    SetCursor(0);
    m_cUIManager.TimerUpdate();
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->ApplyToVidMode(pVidMode);
    }
}

void CScreenSave::TimerSynchronousUpdate()
{
    if (COmnGame* pGame = Game()) {
        pGame->SynchronousUpdate();
    }
    // The flip comes after the rendering, so the picture presented includes this update.
    m_cUIManager.Render();
    if (pVidMode != NULL) {
        pVidMode->Flip(TRUE);
    }
}

void CScreenSave::CleanUp()
{
    // Both branches of OnCancelButtonClick dismiss the top popup, so each pass takes one off.
    // Closing the name panel this way also rereads the list.
    while (GetTopPopup() != NULL) {
        OnCancelButtonClick();
    }
}

// ---- the list ---------------------------------------------------------------------------------

void CScreenSave::StartSave(INT nSaveMode)
{
    m_nSaveMode = nSaveMode;
    RefreshGameSlots();
    // The top row is worked out after the refresh, when the new list is in place.
    m_nTopGameSlot = GetLastTopGameSlot();
}

void CScreenSave::RefreshGameSlots()
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    const BOOL bExpansion = pGame->m_bExpansion != 0;
    // The last two arguments are opposites and select one kind of save. The first call asks for
    // the running game's kind, the second for the other kind with both values swapped.
    CStringList* pGames = pGame->GetSaveGames(FALSE, FALSE, FALSE, !bExpansion, bExpansion);
    TESSEL_ASSERT(pGames != NULL);
    CStringList* pOthers = pGame->GetSaveGames(FALSE, FALSE, FALSE, bExpansion, !bExpansion);
    CStringList empty;
    // The first list must exist, but a missing second one is replaced by an empty list. The result
    // is the highest number in use, from which GetSaveFolderName derives the next.
    m_nMaxSaveNumber = BuildSaveList(*pGames, pOthers != NULL ? *pOthers : empty, pGame->GetSaveRoot(0));
    // Both lists are owned here once they are returned. Deleting a NULL pOthers does nothing, so
    // it needs no test.
    delete pOthers;
    delete pGames;
}

void CScreenSave::UpdateMainPanel()
{
    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    // Without its layout (the resource did not load, which was logged) the screen shows nothing.
    if (pMain == NULL) {
        return;
    }
    UpdateGameSlotRows(this, pMain);
    for (INT nSlot = 0; nSlot < GAME_SLOTS; nSlot++) {
        // The buttons of the rows have consecutive ids, so adding the row to the first id finds
        // the right one; once the panel exists, each row must have both buttons.
        CUIControlButton* pSave = dynamic_cast<CUIControlButton*>(pMain->GetControl(CONTROL_SAVE + nSlot));
        TESSEL_ASSERT(pSave != NULL);
        pSave->SetEnabled(IsSaveEnabled(nSlot));
        CUIControlButton* pDelete
            = dynamic_cast<CUIControlButton*>(pMain->GetControl(CONTROL_DELETE + nSlot));
        TESSEL_ASSERT(pDelete != NULL);
        pDelete->SetEnabled(IsDeleteEnabled(nSlot));
    }
}

BOOL CScreenSave::IsSaveEnabled(INT nSlot)
{
    TESSEL_ASSERT(0 <= nSlot && nSlot < GAME_SLOTS);
    // nSlot is a row on the screen, and adding m_nTopGameSlot turns it into a list index. With the
    // top at 3 and 4 slots in the list, row 0 gives 3 and is enabled, while row 1 gives 4 and is
    // not.
    return m_nTopGameSlot + nSlot < m_nNumGameSlots;
}

BOOL CScreenSave::IsDeleteEnabled(INT nSlot)
{
    TESSEL_ASSERT(0 <= nSlot && nSlot < GAME_SLOTS);
    const CGameSlot* pSlot = GetGameSlot(m_nTopGameSlot + nSlot);
    // This is stricter than IsSaveEnabled: a slot that holds no save yet can be saved into but has
    // nothing to delete.
    return pSlot != NULL && pSlot->m_sFileName != "";
}

void CScreenSave::ScrollTo(INT nTop, BOOL bAlways)
{
    // The lock keeps the rows from changing while the manager is drawing them.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // ScrollGameSlots stands first so that it runs in every case; bAlways only forces the redraw
    // when the position did not change.
    if (ScrollGameSlots(nTop) || bAlways) {
        UpdateMainPanel();
    }
}

// ---- save ---------------------------------------------------------------------------------------

void CScreenSave::OnSaveButtonClick(INT nSlot)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (!IsSaveEnabled(nSlot)) {
        return;
    }
    // The list index is stored rather than the row, because the steps after the popup work on the
    // list.
    m_nPopupGameSlot = m_nTopGameSlot + nSlot;
    SummonPopup(PANEL_NAME);
}

void CScreenSave::OnDeleteButtonClick(INT nSlot)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (!IsDeleteEnabled(nSlot)) {
        return;
    }
    m_nPopupGameSlot = m_nTopGameSlot + nSlot;
    // ResetErrorPanel copies the message and button texts into the panel, so they are set before
    // the summons. The button order matters: OnErrorButtonClick takes 0 as delete and 1 as cancel.
    m_strErrorText = STRREF_DELETE_QUESTION;
    SetErrorButtonText(0, STRREF_DELETE);
    SetErrorButtonText(1, STRREF_CANCEL);
    SummonPopup(PANEL_CONFIRM);
}

void CScreenSave::OnMainCancelButtonClick()
{
    TESSEL_ASSERT(g_pTavrelTessel != NULL);
    SelectEngine(g_pTavrelTessel->m_pEngineOptions);
    // The slots are dropped on leaving, and the next StartSave builds them anew.
    ClearGameSlots(this);
}

CString CScreenSave::GetTypedName()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_NAME);
    TESSEL_ASSERT(pPanel != NULL);
    CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(pPanel->GetControl(CONTROL_NAME_EDIT));
    TESSEL_ASSERT(pEdit != NULL);
    const CString sText = pEdit->GetText();
    INT nFirst = 0;
    INT nEnd = sText.GetLength();
    // The bounds close in from both ends: " Ab  " gives nFirst 1 and nEnd 3, so Mid(1, 2) returns
    // "Ab". For text that is all white space the first loop reaches nEnd, the second does nothing
    // and the result is empty.
    while (nFirst < nEnd && IsWhite(sText[nFirst])) {
        nFirst++;
    }
    while (nEnd > nFirst && IsWhite(sText[nEnd - 1])) {
        nEnd--;
    }
    return sText.Mid(nFirst, nEnd - nFirst);
}

// Returns the message to show for a refused name, or -1 when the name is acceptable. The name
// becomes part of a folder name, so the characters Windows does not allow there are refused, and
// the full stop as well.
STRREF CScreenSave::CheckSaveName(const CString& sName)
{
    static const char FORBIDDEN[] = ".?:<>|*/\\\"";
    for (INT n = 0; n < sName.GetLength(); n++) {
        for (const char* p = FORBIDDEN; *p != '\0'; p++) {
            if (sName[n] == *p) {
                return STRREF_BAD_CHARACTER;
            }
        }
    }
    for (const char* szDevice : { "aux", "con", "prn" }) {
        // The whole name is compared without regard to case, so "CON" is refused while "Conan"
        // passes.
        if (sName.CompareNoCase(szDevice) == 0) {
            return STRREF_RESERVED_NAME;
        }
    }
    return static_cast<STRREF>(-1);
}

BOOL CScreenSave::IsDoneButtonClickable()
{
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        return FALSE;
    }
    switch (pTop->m_nID) {
    case PANEL_NAME:
        // The name is trimmed first, so typing nothing but spaces leaves Done disabled.
        return !GetTypedName().IsEmpty();
    case PANEL_CONFIRM:
    case PANEL_MESSAGE:
        return TRUE;
    default:
        return FALSE;
    }
}

void CScreenSave::OnDoneButtonClick()
{
    CUIPanel* pPanel = GetTopPopup();
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel->m_nID == PANEL_CONFIRM || pPanel->m_nID == PANEL_MESSAGE) {
        // Done, and with it the Return key, means the first button on these panels; on the delete
        // question that confirms the deletion.
        OnErrorButtonClick(0);
        return;
    }
    TESSEL_ASSERT(pPanel->m_nID == PANEL_NAME);
    // Return reaches this method without going through the button, so the condition that greys the
    // button is tested again.
    if (!IsDoneButtonClickable()) {
        return;
    }
    CString sName;
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        // The name is copied out of the edit field before the panel is dismissed, and the copy
        // outlives the locked block.
        sName = GetTypedName();
        const STRREF strRefusal = CheckSaveName(sName);
        if (strRefusal != static_cast<STRREF>(-1)) {
            // The name panel stays underneath with the typed text.
            m_strErrorText = strRefusal;
            SetErrorButtonText(0, STRREF_DONE);
            SummonPopup(PANEL_MESSAGE);
            return;
        }
        DismissPopup();
    }
    // The render lock was released at the end of the block above, so it is not held by this method
    // during the save and the change of screen.
    SaveGameSlot(m_nPopupGameSlot, sName);
}

void CScreenSave::OnCancelButtonClick()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        return;
    }
    if (pTop->m_nID == PANEL_NAME) {
        // The running game's values shown in the record give way to the disk's again.
        DismissPopup();
        RefreshGameSlots();
        UpdateMainPanel();
    } else {
        DismissPopup();
    }
}

void CScreenSave::OnErrorButtonClick(INT nButton)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (m_strErrorText == STRREF_DELETE_QUESTION) {
        switch (nButton) {
        case 0:
            DismissPopup();
            // The stored index refers to the present list, so the deletion has to come before
            // RefreshGameSlots rebuilds it.
            DeleteGameSlot(m_nPopupGameSlot);
            RefreshGameSlots();
            UpdateMainPanel();
            break;
        case 1:
            DismissPopup();
            break;
        default:
            TESSEL_ASSERT(FALSE);
            break;
        }
    } else if (m_strErrorText == STRREF_RESERVED_NAME || m_strErrorText == STRREF_BAD_CHARACTER) {
        // Refusal messages have a single button, so no other index can be valid.
        TESSEL_ASSERT(nButton == 0);
        // Back to the name panel, the typed text still in the field.
        DismissPopup();
    } else {
        TESSEL_ASSERT(FALSE);
    }
}

// Builds the folder name as number, hyphen and typed name, so renaming a save does not change its
// number.
CString CScreenSave::GetSaveFolderName(const CGameSlot* pSlot, const CString& sName) const
{
    CString sDigits;
    if (pSlot != NULL && pSlot->m_sFileName != "") {
        // An existing save keeps its number.
        INT nDigits = 0;
        GetLeadingNumber(pSlot->m_sFileName, &nDigits);
        // Leading digits count as a save number only when a hyphen follows directly. They are kept
        // as text, zeros included: "000000012-Camp" renamed to "Bridge" becomes
        // "000000012-Bridge".
        if (nDigits < pSlot->m_sFileName.GetLength() && pSlot->m_sFileName[nDigits] == '-') {
            sDigits = pSlot->m_sFileName.Left(nDigits);
        }
    }
    if (sDigits.IsEmpty()) {
        // A slot without such a number gets the next free one, padded to nine digits: a highest
        // number of 41 gives "000000042".
        sDigits.Format("%09d", m_nMaxSaveNumber + 1);
    }
    return sDigits + "-" + sName;
}

void CScreenSave::SaveGameSlot(INT nGameSlot, const CString& sName)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    const CGameSlot* pSlot = GetGameSlot(nGameSlot);
    TESSEL_ASSERT(pSlot != NULL);
    // The old folder name is kept as a copy, since it is needed again once the save is done.
    const CString sOld = pSlot->m_sFileName;
    const CString sFolder = GetSaveFolderName(pSlot, sName);
    // SaveGame is not passed a name, so the target folder has to be set in the game beforehand.
    pGame->m_sSaveGame = sFolder;
    // The new save first; the old folder goes only once the new one is whole under another name
    // (the same name, in any case, is replaced in one step by the save itself).
    const BOOL bSaved = pGame->SaveGame(TRUE, FALSE, TRUE);
    if (bSaved && sOld != "" && sOld.CompareNoCase(sFolder) != 0) {
        pGame->DeleteSaveGame(sOld);
    }
    // Mode 0 returns to the world screen and reports the save there if it succeeded. Mode 1 ends
    // the game and goes to the start screen.
    switch (m_nSaveMode) {
    case 0:
        SelectEngine(g_pTavrelTessel->m_pEngineWorld);
        if (bSaved && g_pTavrelTessel->m_pEngineWorld != NULL) {
            g_pTavrelTessel->m_pEngineWorld->DisplayTextColored(
                CString(""), FetchString(STRREF_SAVED), 0, SAVED_TEXT_COLOR, -1, FALSE);
        }
        break;
    case 1:
        if (CScreenStart* pStart = g_pTavrelTessel->m_pEngineStart) {
            // The state is reset before the start screen is selected, so it is already 0 when that
            // screen takes over.
            pStart->m_nEngineState = 0;
            SelectEngine(pStart);
        }
        // An open network session is closed before the game is destroyed, and the player's message
        // is put up before the closing.
        if (InSession()) {
            ShowStartDisconnectMessage();
            g_pTessel->cNetwork.CloseSession(TRUE);
        }
        pGame->DestroyGame(TRUE, FALSE);
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
    ClearGameSlots(this);
}

// ---- the name panel -----------------------------------------------------------------------------

void CScreenSave::ResetNamePanel(CUIPanel* pPanel)
{
    // The slot's record is filled with the running game's values so that the panel describes what
    // is about to be saved. This changes the list entry itself, which is why cancelling has to
    // rebuild the list.
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    CGameSlot* pSlot = GetGameSlot(m_nPopupGameSlot);
    TESSEL_ASSERT(pSlot != NULL);
    // 1. The party leader's time in the party.
    const LONG idLeader = pGame->GetCharacterId(0);
    CGameObject* pObject = NULL;
    BYTE nResult;
    // SHARED and DENIED are treated as passing states and the request is repeated. With any other
    // failure the slot keeps the time it had.
    do {
        nResult
            = pGame->m_cObjectArray.GetShare(idLeader, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
    if (nResult == CGameObjectArray::SUCCESS) {
        CGameSprite* pLeader = dynamic_cast<CGameSprite*>(pObject);
        if (pLeader != NULL) {
            const CCharacterStatistics& stats = pLeader->m_cStatistics;
            DWORD nTime = 0;
            stats.GetTimeInParty(static_cast<DWORD>(pGame->m_worldTime.m_gameTime), &nTime);
            pSlot->m_nTime = nTime;
        }
        // The release belongs to the successful GetShare, not to the cast, so it also runs when
        // the object is not a CGameSprite.
        pGame->m_cObjectArray.ReleaseShare(idLeader, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    // 2. The running game's chapter.
    const CVariable* pChapter = pGame->GetVariables().FindKey("CHAPTER");
    // A game without a CHAPTER variable counts as chapter 0.
    pSlot->m_nChapter = pChapter != NULL ? pChapter->m_nValue : 0;
    const CString sChapterText = GetChapterText(pSlot->m_nChapter);
    // If the chapter has no text of its own, the text already in the slot stays and is shown.
    if (!sChapterText.IsEmpty()) {
        pSlot->m_sChapterText = sChapterText;
    }
    // 3.
    CString sTime;
    CTimerWorld::GetCurrentTimeString(pSlot->m_nTime, STRREF_TIME_FORMAT, sTime);
    SetLabelText(pPanel, LABEL_NAME_INFO, "%s, %s", static_cast<const char*>(pSlot->m_sChapterText),
        static_cast<const char*>(sTime));
    // 4.
    CUIControlButton* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_NAME_DONE));
    TESSEL_ASSERT(pDone != NULL);
    pDone->SetText(FetchString(pSlot->m_sFileName != "" ? STRREF_OVERWRITE : STRREF_SAVE));
    // 5.
    CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(pPanel->GetControl(CONTROL_NAME_EDIT));
    TESSEL_ASSERT(pEdit != NULL);
    // The slot's present name is offered for editing, and the capture lets the player type without
    // clicking the field first.
    pEdit->SetText(pSlot->m_sName);
    m_cUIManager.SetCapture(pEdit, CUIManager::CAPTURE_KEYBOARD);
}

void CScreenSave::UpdateNamePanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_NAME);
    TESSEL_ASSERT(pPanel != NULL);
    CUIControlButton* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_NAME_DONE));
    TESSEL_ASSERT(pDone != NULL);
    // Done follows the text in the field, so this has to be called again as the player types.
    pDone->SetEnabled(IsDoneButtonClickable());
}

// ---- the popup stack --------------------------------------------------------------------------

void CScreenSave::SetErrorButtonText(INT nButton, STRREF strText)
{
    CScreenPopupStack::SetButtonText(m_strErrorButtonText, nButton, strText);
}

STRREF CScreenSave::GetErrorButtonText(INT nButton)
{
    return CScreenPopupStack::GetButtonText(m_strErrorButtonText, nButton);
}

CUIPanel* CScreenSave::GetTopPopup()
{
    return m_lPopups.GetTop();
}

void CScreenSave::EnableMainPanel(BOOL bEnable)
{
    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    TESSEL_ASSERT(pMain != NULL);
    pMain->SetActive(bEnable);
    m_lPopups.EnableFramePanels(bEnable);
    if (bEnable) {
        // The closing sound goes with enabling the main panel, the counterpart of the opening
        // sound in ShowPopup.
        PlayGUISound(g_resSoundPopupClose);
    }
}

void CScreenSave::ShowPopupPanel(DWORD nPanel, BOOL bShow)
{
    // The main panel is passed along so that it is redrawn when the popup is hidden.
    m_lPopups.ShowPopup(nPanel, bShow, m_cUIManager.GetPanel(PANEL_MAIN));
}

void CScreenSave::EnablePopupPanel(DWORD nPanel, BOOL bEnable)
{
    m_lPopups.EnablePopup(nPanel, bEnable);
}

void CScreenSave::SummonPopup(DWORD nPanel)
{
    m_lPopups.Summon(*this, nPanel);
}

void CScreenSave::DismissPopup()
{
    // When the stack reports that nothing was dismissed, the keyboard capture is left as it is.
    if (!m_lPopups.Dismiss(*this)) {
        return;
    }
    // The name field takes the keyboard again when its panel comes back.
    CUIPanel* pTop = GetTopPopup();
    // This is the case after a refused name, when the message that lay over the name panel closes.
    if (pTop != NULL && pTop->m_nID == PANEL_NAME) {
        if (CUIControlBase* pEdit = pTop->GetControl(CONTROL_NAME_EDIT)) {
            m_cUIManager.SetCapture(pEdit, CUIManager::CAPTURE_KEYBOARD);
        }
    }
}

void CScreenSave::ResetPopupPanel(DWORD nPanel)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    TESSEL_ASSERT(pPanel != NULL);
    switch (nPanel) {
    case PANEL_NAME:
        // The name panel is filled from the slot in m_nPopupGameSlot, the message panels from
        // m_strErrorText and the button texts, so those members must be set by now.
        ResetNamePanel(pPanel);
        break;
    case PANEL_CONFIRM:
    case PANEL_MESSAGE:
        ResetErrorPanel(pPanel);
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

void CScreenSave::UpdatePopupPanel(DWORD nPanel)
{
    switch (nPanel) {
    case PANEL_NAME:
        UpdateNamePanel();
        break;
    case PANEL_CONFIRM:
    case PANEL_MESSAGE:
        // Message panels do not change while they are open, so there is nothing to refresh.
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

void CScreenSave::ResetErrorPanel(CUIPanel* pPanel)
{
    // Only the confirmation panel has a second button. The count also limits how many entries of
    // m_strErrorButtonText are read, so a text left over in the second entry does not appear on a
    // plain message.
    m_nNumErrorButtons = pPanel->m_nID == PANEL_CONFIRM ? 2 : 1;
    CScreenPopupStack::ResetMessagePanel(pPanel, m_strErrorText, m_strErrorButtonText, m_nNumErrorButtons);
}
