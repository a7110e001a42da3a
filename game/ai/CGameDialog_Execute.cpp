// CGameDialog, CGameDialogState and CGameDialogReply: running a loaded conversation: opening it,
// showing a state and its replies in the message window, taking the player's choice, running the
// reply's actions on the owner, moving to the next state, another dialog file or the end.
//
// Every change that all machines must see travels as a game message; their runs call back into
// ShowState, RemoveReplies and LoadDialog.
#include "CGameDialog.h"

#include <algorithm>

#include "CAIAction.h"
#include "CGameArea.h"
#include "CGameDialogLink.h"
#include "CGameDialogReply.h"
#include "CGameDialogState.h"
#include "CGameJournal.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "CMessagePlaySoundSet.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlBase.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "TsLog.h"
#include "CMessageClearActions.h"
#include "CMessageDialogReply.h"
#include "CMessageDialogTransitionUpdate.h"
#include "CMessageInsertResponse.h"
#include "CMessageLoadDialog.h"
#include "CMessageSetDialogState.h"
#include "CMessageSetDialogTimer.h"
#include "CMessageSetDialogWait.h"
#include "CMessageStopAndAct.h"
#include "GameDialogServices.h"
#include "TsAssert.h"

namespace {

constexpr COLORREF DIALOG_TEXT_COLOR = 0xBED7D7;
constexpr COLORREF DIALOG_LOCAL_REPLY_COLOR = 0x212EFF;
constexpr COLORREF DIALOG_ECHO_COLOR = 0xD7C8A0;
constexpr STRREF DIALOG_CAPTION_CONTINUE = 9372;
constexpr STRREF DIALOG_CAPTION_END = 9371;
constexpr BYTE DIALOG_SOUNDSET_NO_STATE = 34;
constexpr LONG DIALOG_SOUND_CHANNEL = 6;
// A squared distance, so no root is needed. An offset of 700 gives 490000 and is still scrolled;
// 701 gives 491401 and counts as a jump.
constexpr int64_t DIALOG_SCROLL_LIMIT = 490001;
constexpr SHORT DIALOG_SCROLL_SPEED = 16;
constexpr SHORT DIALOG_WAIT_NO_SCRIPTS = 75;

// Needs an existing engine object. The callers here neither use nor delete the message after
// handing it over, and its effect comes when the message runs, not on return.
void DialogSend(CMessage* pMessage, BOOL bLocalOnly)
{
    g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, bLocalOnly);
}

void DialogFetch(STRREF strref, STR_RES& str)
{
    // Clearing first means that a missing engine leaves no text from an earlier fetch; Display
    // reuses one STR_RES for many replies.
    str.Clear();
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->GetTlkTable()->Fetch(strref, str);
    }
}

// Starts the sound of a fetched text on the owner's area, once.
void DialogPlaySound(STR_RES& str, CGameSprite* pOwner)
{
    if (str.GetSoundName().IsEmpty()) {
        return;
    }
    str.cSound.SetChannel(DIALOG_SOUND_CHANNEL, pOwner != NULL ? pOwner->GetArea() : NULL);
    if (!str.cSound.m_bLooping) {
        str.cSound.SetFireForget(TRUE);
    }
    str.cSound.Play(FALSE);
}

// The message window colour of the replies: brighter while this machine's player answers.
COLORREF DialogReplyColor(CScreenWorld* pWorld)
{
    return pWorld != NULL && pWorld->m_bDialogOwner ? DIALOG_LOCAL_REPLY_COLOR : DIALOG_TEXT_COLOR;
}

BOOL DialogInputModeIsDialog()
{
    COmnGame* pGame = GameDialogGame();
    return pGame != NULL && pGame->GetGameSave().m_mode == CGameDialog::INPUT_MODE_DIALOG;
}

BOOL DialogSessionOpen()
{
    return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen();
}

// Binds the dialog button to a reply and shows it with a caption (only with the dialog input
// mode); nothing when the layout has no dialog panel.
void DialogBindButton(CScreenWorld* pWorld, LONG nReply, const CString& sCaption, BOOL bSetCaption)
{
    if (pWorld == NULL) {
        return;
    }
    // SetReplySelection reads this back when the button is active. The cast narrows the value, so
    // the reply index has to fit a SHORT.
    pWorld->m_nDialogReplySelection = static_cast<SHORT>(nReply);
    pWorld->m_bDialogReplyPending = FALSE;
    CUIControlBase* pButton = pWorld->GetDialogButton();
    if (pButton == NULL) {
        return;
    }
    // Bound outside the dialog input mode, the button stays inactive. Execute activates it once
    // the mode is back, going by the state's m_bButton.
    pButton->SetActive(DialogInputModeIsDialog());
    if (bSetCaption) {
        if (CUIControlButton* pCaptioned = dynamic_cast<CUIControlButton*>(pButton)) {
            pCaptioned->SetText(sCaption);
        }
    }
    if (CUIPanel* pPanel = pButton->GetPanel()) {
        pPanel->InvalidateRect(NULL);
    }
}

// A new journal entry in the current chapter at the current game time.
void DialogAddJournal(STRREF strText, WORD nType)
{
    COmnGame* pGame = GameDialogGame();
    if (pGame == NULL) {
        return;
    }
    pGame->m_cJournal.AddEntry(strText, nType);
}

// Exclusive access to an object, retried while busy.
BYTE DialogGetDeny(LONG id, CGameObject** ppObject)
{
    // Requires a game object; Execute tests for one before it comes here.
    CGameObjectArray& objects = GameDialogGame()->GetObjectArray();
    BYTE rc;
    do {
        rc = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, ppObject, -1);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    // After SUCCESS the caller holds the object and must call ReleaseDeny with the same id and
    // thread constant. On any other code the callers release nothing.
    return rc;
}

// The shared counterpart of DialogGetDeny, for callers that only read the object; it pairs with
// ReleaseShare.
BYTE DialogGetShare(LONG id, CGameObject** ppObject)
{
    CGameObjectArray& objects = GameDialogGame()->GetObjectArray();
    BYTE rc;
    do {
        rc = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, ppObject, -1);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    return rc;
}

} // namespace

// ---- CGameDialogState ----

CGameDialogState::~CGameDialogState()
{
    // The base array stores untyped pointers, so the cast is needed for the reply's destructor to
    // run.
    for (int i = 0; i < GetSize(); i++) {
        delete static_cast<CGameDialogReply*>(GetAt(i));
    }
    RemoveAll();
}

CGameDialogReply* CGameDialogState::GetReply(LONG nReply) const
{
    if (nReply < 0 || nReply >= GetSize()) {
        return NULL;
    }
    return static_cast<CGameDialogReply*>(GetAt(nReply));
}

// An object that is not a CGameAIBase, or a null one, fails the condition, so the callers skip the
// state. The evaluation gets an empty trigger list and sees the object as the caller.
BOOL CGameDialogState::EvaluateStartingCondition(CGameObject* pObject)
{
    CGameAIBase* pCaller = dynamic_cast<CGameAIBase*>(pObject);
    if (pCaller == NULL) {
        return FALSE;
    }
    CTypedPtrList<CPtrList, CAITrigger*> noTriggers;
    return m_startCondition.Evaluate(noTriggers, pCaller);
}

void CGameDialogState::Display(CGameSprite* pOwner, COLORREF rgbTalkerColor, BOOL bNoSpeakerName)
{
    Display(pOwner, rgbTalkerColor, bNoSpeakerName, CResRef());
}

// Speaks and prints the owner's line, moves the view, then lists the replies in three passes. It
// leaves its results in the replies' m_nNumber and m_pEntry and in m_bButton, on which
// RemoveReplies, RecolorReplies and Execute rely. Nothing is changed when the game, the world
// screen or the owner is missing.
void CGameDialogState::Display(
    CGameSprite* pOwner, COLORREF rgbTalkerColor, BOOL bNoSpeakerName, const CResRef& itemName)
{
    COmnGame* pGame = GameDialogGame();
    CScreenWorld* pWorld = GameDialogWorld();
    if (pGame == NULL || pWorld == NULL || pOwner == NULL) {
        return;
    }
    // Execute activates the button by this flag, and a state can be displayed more than once, so
    // the result of an earlier display must not remain.
    m_bButton = FALSE;

    // The owner's line and its sound (started once).
    STR_RES str;
    DialogFetch(m_strText, str);
    DialogPlaySound(str, pOwner);

    // The view goes to the owner.
    CGameArea* pOwnerArea = pOwner->GetArea();
    if (pOwnerArea != NULL) {
        BOOL bJumped = FALSE;
        CGameArea* pVisible = pGame->GetVisibleArea();
        // The old area is deactivated before the owner's area is made visible and activated. The
        // change counts as a jump only while a network session is open.
        if (pVisible != pOwnerArea) {
            if (pVisible != NULL) {
                pVisible->OnDeactivate();
            }
            pGame->SetVisibleArea(pOwnerArea->m_nAreaId);
            pOwnerArea->OnActivate();
            bJumped = DialogSessionOpen();
        }
        const CRect rView = pOwnerArea->m_cOmnara.rViewPort;
        // The upper left corner that centres the owner. An owner at (1000, 800) in a view of 640
        // by 480 gives (680, 560).
        const CPoint target(pOwner->GetPos().x - rView.Width() / 2, pOwner->GetPos().y - rView.Height() / 2);
        INT nViewX = 0;
        INT nViewY = 0;
        pOwnerArea->m_cOmnara.GetViewPosition(nViewX, nViewY);
        // Widened to 64 bits because squares of large offsets do not fit 32 bits: 50000 squared is
        // already 2500000000.
        const int64_t dx = static_cast<int64_t>(nViewX) - target.x;
        const int64_t dy = static_cast<int64_t>(nViewY) - target.y;
        // A near target is approached at the scroll speed; a far one is requested with speed 0 and
        // treated as a jump.
        if (dx * dx + dy * dy < DIALOG_SCROLL_LIMIT) {
            pWorld->StartScroll(target.x, target.y, DIALOG_SCROLL_SPEED);
        } else {
            pWorld->StartScroll(target.x, target.y, 0);
            bJumped = bJumped || DialogSessionOpen();
        }
        if (bJumped) {
            pWorld->m_bDialogViewJumped = 1;
        }
    }

    // The owner's line under its name.
    const COLORREF rgbName = GameDialogNameColor(pOwner);
    // Set before the replies are listed, because DialogBindButton clears it again when a reply
    // goes onto the button.
    pWorld->m_bDialogReplyPending = TRUE;
    // A state without text prints nothing, not even the speaker's name, but its replies are still
    // listed.
    if (!str.szText.IsEmpty()) {
        CString sSpeaker;
        if (!bNoSpeakerName) {
            if (itemName.IsEmpty()) {
                sSpeaker = pOwner->GetName();
            } else {
                // A talking item speaks under its identified name.
                CItem item(itemName, 0, 0, 0, 0, CItem::FLAG_IDENTIFIED);
                STR_RES name;
                DialogFetch(item.GetNameStrRef(), name);
                sSpeaker = name.szText;
            }
        }
        pWorld->DisplayTextColored(CString(), CString(), rgbName, DIALOG_TEXT_COLOR, -1, TRUE);
        pWorld->DisplayTextColored(sSpeaker, str.szText, rgbName, DIALOG_TEXT_COLOR, -1, FALSE);
        pWorld->DisplayTextColored(CString(), CString(), rgbName, DIALOG_TEXT_COLOR, -1, FALSE);
    }

    const COLORREF rgbReply = DialogReplyColor(pWorld);
    CString sName;
    STR_RES replyText;

    // Pass 1: the kept replies.
    LONG nCount = 0;
    for (LONG j = 0; j < GetSize(); j++) {
        CGameDialogReply* pReply = GetReply(j);
        if ((pReply->m_dwFlags & CGameDialogReply::FLAG_KEPT) == 0) {
            continue;
        }
        if (!pReply->IsValid(pOwner)) {
            pReply->m_nNumber = CGameDialogReply::NUMBER_INVALID;
            continue;
        }
        // Each valid kept reply is counted, even one without text, so the printed numbers of this
        // pass can have gaps.
        nCount++;
        sName = CString();
        replyText.Clear();
        if ((pReply->m_dwFlags & CGameDialogReply::FLAG_TEXT) != 0) {
            DialogFetch(pReply->m_strText, replyText);
            sName.Format("    %d:", nCount);
            // Capped to keep the number inside a byte: reply 300 is stored as 254, where a plain
            // cast would wrap to 44. The label still shows the full count.
            pReply->m_nNumber = static_cast<BYTE>(std::min<LONG>(nCount, 254));
        }
        pReply->m_pEntry
            = pWorld->DisplayTextColored(sName, replyText.szText, rgbTalkerColor, rgbReply, j, FALSE);
    }

    // Pass 2: silent links; the last one in file order holds the button.
    LONG nLinks = 0;
    for (LONG j = 0; j < GetSize(); j++) {
        CGameDialogReply* pReply = GetReply(j);
        // A silent link has neither text nor FLAG_ENDS. IsValid runs again in this pass, which
        // costs an evaluation but no second compilation.
        if ((pReply->m_dwFlags & (CGameDialogReply::FLAG_TEXT | CGameDialogReply::FLAG_ENDS)) != 0
            || !pReply->IsValid(pOwner)) {
            continue;
        }
        nLinks++;
        m_bButton = TRUE;
        DialogFetch(DIALOG_CAPTION_CONTINUE, replyText);
        // Each further link binds the button anew, so the last valid one decides where the
        // conversation goes on.
        DialogBindButton(pWorld, j, replyText.szText, TRUE);
        pReply->m_pEntry
            = pWorld->DisplayTextColored(CString(), CString(), rgbTalkerColor, rgbReply, j, FALSE);
        // Takes the paragraphs of earlier links away, so that one entry remains for the link on
        // the button. Entries of kept replies stay in the window.
        for (LONG k = 0; k < GetSize(); k++) {
            CGameDialogReply* pOther = GetReply(k);
            if (k != j && pOther->m_pEntry != NULL
                && (pOther->m_dwFlags & CGameDialogReply::FLAG_KEPT) == 0) {
                pWorld->RemoveParagraph(pOther->m_pEntry);
                pOther->m_pEntry = NULL;
            }
        }
    }

    // Pass 3: the numbered choices, a reply without text on the button.
    if (nLinks == 0) {
        nCount = 0;
        for (LONG j = 0; j < GetSize(); j++) {
            CGameDialogReply* pReply = GetReply(j);
            if (!pReply->IsValid(pOwner)) {
                pReply->m_nNumber = CGameDialogReply::NUMBER_INVALID;
                continue;
            }
            // Invalid replies take up no number: valid, invalid, valid are numbered 1, invalid, 2.
            nCount++;
            sName = CString();
            if ((pReply->m_dwFlags & CGameDialogReply::FLAG_TEXT) != 0) {
                DialogFetch(pReply->m_strText, replyText);
                sName.Format("    %d:", nCount);
                pReply->m_nNumber = static_cast<BYTE>(std::min<LONG>(nCount, 254));
            } else {
                // Pass 2 found no valid silent link, so a reply without text normally ends the
                // dialog here. The continue caption applies if its condition failed in pass 2 and
                // holds now.
                m_bButton = TRUE;
                DialogFetch((pReply->m_dwFlags & CGameDialogReply::FLAG_ENDS) != 0 ? DIALOG_CAPTION_END
                                                                                   : DIALOG_CAPTION_CONTINUE,
                    replyText);
                DialogBindButton(pWorld, j, replyText.szText, TRUE);
            }
            pReply->m_pEntry
                = pWorld->DisplayTextColored(sName, replyText.szText, rgbTalkerColor, rgbReply, j, FALSE);
        }
        // Without a valid reply the player would have nothing to pick. The button gets
        // SELECTION_LEAVE, which ChooseReply reports as a choice without a link, and Execute then
        // closes the conversation. The caption is left as it was.
        if (nCount == 0) {
            m_bButton = TRUE;
            DialogBindButton(pWorld, CGameDialog::SELECTION_LEAVE, CString(), FALSE);
            pWorld->DisplayTextColored(CString(), CString("NO VALID REPLIES OR LINKS"), rgbTalkerColor,
                DIALOG_LOCAL_REPLY_COLOR, CGameDialog::SELECTION_LEAVE, FALSE);
        }
    }
    // The owner's portrait in the dialog panel, with the shown state's index as its line.
    pWorld->SetDialogPortrait(CCreatureFileHeader::GetResRef(pOwner->m_baseStats.m_portraitLarge), m_nIndex);
}

// NULL has two meanings, told apart by m_bReplyChosen: FALSE says that nothing has been picked
// yet, TRUE that the conversation ends. A link that is returned belongs to the caller, who must
// delete it.
CGameDialogLink* CGameDialogState::ChooseReply(CGameSprite* pOwner, LONG nReply)
{
    if (nReply == CGameDialog::SELECTION_NONE) {
        m_bReplyChosen = FALSE;
        return NULL;
    }
    m_bReplyChosen = TRUE;
    CGameDialogReply* pReply = GetReply(nReply);
    // An index outside the list is treated like leaving: the choice counts as made, but leads
    // nowhere.
    if (nReply == CGameDialog::SELECTION_LEAVE || pReply == NULL) {
        return NULL;
    }
    return pReply->Choose(pOwner);
}

// Removes the paragraphs of the replies that are not kept, then prints the picked one as the
// talker's line. The echo needs nReply to be among those removed; for a kept reply or an index
// outside the list nothing is printed.
void CGameDialogState::RemoveReplies(LONG nReply, COLORREF rgbTalkerColor, const CString& sTalkerName)
{
    CScreenWorld* pWorld = GameDialogWorld();
    if (pWorld == NULL) {
        return;
    }
    BOOL bEcho = FALSE;
    for (LONG j = 0; j < GetSize(); j++) {
        CGameDialogReply* pReply = GetReply(j);
        if ((pReply->m_dwFlags & CGameDialogReply::FLAG_KEPT) != 0 || pReply->m_pEntry == NULL) {
            continue;
        }
        if (j == nReply) {
            bEcho = TRUE;
        }
        pWorld->RemoveParagraph(pReply->m_pEntry);
        // A non-null m_pEntry means that the paragraph is in the window. Left set, it would make
        // RecolorReplies work on a removed one.
        pReply->m_pEntry = NULL;
    }
    if (bEcho) {
        // The picked reply by the number it was listed under.
        CString sLine;
        sLine.Format("TKMain: dialog reply %ld", static_cast<long>(GetReply(nReply)->m_nNumber));
        LogLineEndedWhenOn(&g_logFile, sLine);
        STR_RES str;
        DialogFetch(GetReply(nReply)->m_strText, str);
        const BOOL bFlag = !pWorld->m_bDialogOwner;
        pWorld->DisplayTextColored(sTalkerName, str.szText, rgbTalkerColor, DIALOG_ECHO_COLOR, -1, bFlag);
        pWorld->m_bSkipScrollToTop = bFlag;
        pWorld->DisplayText(CString(), CString(), -1, FALSE);
    }
}

// ---- CGameDialogReply ----

WORD CGameDialogReply::GetJournalType() const
{
    if ((m_dwFlags & FLAG_JOURNAL_TYPE1) != 0) {
        return 1;
    }
    if ((m_dwFlags & FLAG_JOURNAL_TYPE4) != 0) {
        return 4;
    }
    if ((m_dwFlags & FLAG_JOURNAL_TYPE2) != 0) {
        return 2;
    }
    return 4;
}

// A reply without a condition is valid even when there is no owner. Otherwise the text is compiled
// at the first call, and later calls just evaluate the stored result against the owner, so the
// answer can change from call to call.
BOOL CGameDialogReply::IsValid(CGameSprite* pOwner)
{
    if ((m_dwFlags & FLAG_CONDITION) == 0) {
        return TRUE;
    }
    if (m_bConditionPending) {
        CString sErrors;
        GameDialogCompileCondition(NULL, m_szConditionText, m_condition, sErrors);
        if (!sErrors.IsEmpty()) {
            GameDialogShowErrors(CString("Reply Condition Errors:"), sErrors, FALSE);
        }
        // Cleared even after errors, so a broken script is reported once and is not appended to
        // m_condition again.
        m_bConditionPending = FALSE;
    }
    if (pOwner == NULL) {
        return FALSE;
    }
    CTypedPtrList<CPtrList, CAITrigger*> noTriggers;
    return m_condition.Evaluate(noTriggers, pOwner);
}

// Carries out the reply's effects and says where to go next: actions first, then the journal, then
// the paragraph marker. NULL means that the reply ends the conversation; a link must be deleted by
// the caller.
CGameDialogLink* CGameDialogReply::Choose(CGameSprite* pOwner)
{
    const LONG nOwnerId = pOwner != NULL ? pOwner->GetId() : -1;
    if ((m_dwFlags & FLAG_ACTIONS) != 0) {
        if (m_bActionPending) {
            CString sErrors;
            GameDialogCompileResponse(m_szActionText, m_response, sErrors);
            if (!sErrors.IsEmpty()) {
                GameDialogShowErrors(CString("Action Errors:"), sErrors, FALSE);
            }
            m_bActionPending = FALSE;
        }
        // An action text that yields no actions sends neither a response nor a wait. The timer
        // message below goes out in either case.
        if (!m_response.m_actionList.IsEmpty()) {
            // The owner cannot be interrupted while it carries the reply out.
            if (!m_bActionsWrapped) {
                // The compiled response stays with the reply, which can be chosen again when its
                // state returns, and without this flag each choice would add another pair. Actions
                // A and B become SETINTERRUPTIBLE 0, A, B, SETINTERRUPTIBLE 1.
                m_bActionsWrapped = TRUE;
                CAIAction* pOpen = new CAIAction();
                pOpen->m_actionID = CAIACTION_SETINTERRUPTIBLE;
                pOpen->m_specificID = 0;
                m_response.m_actionList.AddHead(pOpen);
                CAIAction* pClose = new CAIAction();
                pClose->m_actionID = CAIACTION_SETINTERRUPTIBLE;
                pClose->m_specificID = 1;
                m_response.m_actionList.AddTail(pClose);
            }
            DialogSend(new CMessageInsertResponse(m_response, FALSE, FALSE, nOwnerId, nOwnerId), FALSE);
            DialogSend(new CMessageSetDialogWait(DIALOG_WAIT_NO_SCRIPTS, nOwnerId, nOwnerId), FALSE);
        }
        DialogSend(new CMessageSetDialogTimer(0, -1, nOwnerId, nOwnerId), FALSE);
    }
    // Comes before the FLAG_ENDS test, so a reply that closes the conversation still writes its
    // journal entry.
    if ((m_dwFlags & FLAG_JOURNAL) != 0) {
        DialogAddJournal(m_strJournal, GetJournalType());
    }
    if (m_pEntry != NULL) {
        if (CScreenWorld* pWorld = GameDialogWorld()) {
            pWorld->SetParagraphMarker(m_pEntry, -1);
        }
    }
    if ((m_dwFlags & FLAG_ENDS) != 0) {
        return NULL;
    }
    // The target is copied into an object of its own, so the caller does not depend on the reply
    // when it moves to another dialog.
    CGameDialogLink* pLink = new CGameDialogLink();
    pLink->m_nextDialog = m_nextDialog;
    pLink->m_nNextState = m_nNextState;
    return pLink;
}

// ---- CGameDialog ----

BOOL CGameDialog::ChooseStartingState(CGameSprite* pOwner)
{
    m_bOpeningVoiced = FALSE;
    const LONG nOwnerId = pOwner != NULL ? pOwner->GetId() : m_ownerId;
    for (LONG i = 0; i < m_startStates.GetSize(); i++) {
        CGameDialogState* pState = GetStartState(i);
        if (!pState->EvaluateStartingCondition(pOwner)) {
            continue;
        }
        STR_RES str;
        DialogFetch(pState->m_strText, str);
        // The text is fetched only to learn whether the opening line has a sound of its own;
        // Display fetches it again for showing.
        if (!str.GetSoundName().IsEmpty()) {
            m_bOpeningVoiced = TRUE;
        }
        // Sends m_nIndex, not i, because ShowState looks the state up in file order.
        DialogSend(new CMessageDialogReply(
                       pState->m_nIndex, TRUE, m_bItemSpeaker, m_bNoSpeakerName, nOwnerId, nOwnerId),
            GameDialogLocalOnly());
        return TRUE;
    }
    DialogSend(
        new CMessagePlaySoundSet(DIALOG_SOUNDSET_NO_STATE, 1, 1, nOwnerId, nOwnerId), GameDialogLocalOnly());
    // The sound set message stands in for the opening line, so the opening counts as voiced here
    // too.
    m_bOpeningVoiced = TRUE;
    return FALSE;
}

// Makes the state current and then displays it. For an unknown index the current state falls back
// to 0, nothing is shown, and m_bStateShown and the selection keep their values.
BOOL CGameDialog::ShowState(LONG nState, CGameSprite* pOwner, BOOL bNoSpeakerName, BOOL bItemSpeaker)
{
    CGameDialogState* pState = GetState(nState);
    if (pState == NULL) {
        m_nCurrentState = 0;
        return FALSE;
    }
    m_nCurrentState = nState;
    m_bStateShown = TRUE;
    // Must be cleared, or the pick made in the previous state would be applied to this one at the
    // next Execute.
    m_nReplySelection = SELECTION_NONE;
    m_bItemSpeaker = bItemSpeaker;
    // For a talking item the dialog's own name serves as the item's resource name, so both have to
    // be called the same.
    pState->Display(pOwner, m_talkerColor, bNoSpeakerName, bItemSpeaker ? m_resRef : CResRef());
    // Every machine that shows the conversation says which state it shows.
    CString sLine;
    sLine.Format("TKMain: dialog state %ld", static_cast<long>(nState));
    LogLineEndedWhenOn(&g_logFile, sLine);
    return TRUE;
}

// While the dialog button is active, nReply is ignored and the reply bound to the button is taken.
// The choice is only recorded here; the next Execute acts on it.
void CGameDialog::SetReplySelection(LONG nReply)
{
    CScreenWorld* pWorld = GameDialogWorld();
    CUIControlBase* pButton = pWorld != NULL ? pWorld->GetDialogButton() : NULL;
    if (pButton != NULL && pButton->m_bActive) {
        m_nReplySelection = pWorld->m_nDialogReplySelection;
    } else {
        m_nReplySelection = nReply;
    }
}

// Advances the conversation by one step per call. Without a shown state it runs a waiting period
// and then gives up. With one it offers the recorded selection to the state and, once a reply is
// chosen, sends the messages for the transition; the next state appears when those run.
void CGameDialog::Execute()
{
    COmnGame* pGame = GameDialogGame();
    CScreenWorld* pWorld = GameDialogWorld();
    if (pGame == NULL || pWorld == NULL) {
        return;
    }
    const BOOL bDialogMode = DialogInputModeIsDialog();
    if (!m_bStateShown) {
        if (!bDialogMode) {
            return;
        }
        if (DialogSessionOpen()) {
            // In an open session this slows the countdown below. If SESSION_COUNT were 3, three
            // calls would return here and the fourth would go on, so each waiting step takes
            // SESSION_COUNT + 1 calls.
            if (m_nSessionCount++ < SESSION_COUNT) {
                return;
            }
            m_nSessionCount = 0;
        }
        // With a count of 2, two calls return and the third gives up on the missing state.
        if (m_nWaitCount-- > 0) {
            return;
        }
        m_nWaitCount = WAIT_COUNT;
        pWorld->UpdateDialog(FALSE, TRUE);
        return;
    }
    // Refilled while a state is shown, so the wait after its replies are cleared starts at full
    // length.
    m_nWaitCount = WAIT_COUNT;
    CGameDialogState* pState = GetState(m_nCurrentState);
    if (pState == NULL) {
        pWorld->UpdateDialog(FALSE, TRUE);
        return;
    }

    // The button follows the state.
    if (CUIControlBase* pButton = pWorld->GetDialogButton()) {
        // The button needs both a state that uses it and the dialog input mode. Losing either
        // switches it off, and the first branch brings it back when the mode returns.
        if (pState->m_bButton && !pButton->m_bActive && bDialogMode) {
            pButton->SetActive(TRUE);
            if (CUIPanel* pPanel = pButton->GetPanel()) {
                pPanel->InvalidateRect(NULL);
            }
        } else if ((!pState->m_bButton && pButton->m_bActive) || !bDialogMode) {
            pButton->SetActive(FALSE);
            if (CUIPanel* pPanel = pButton->GetPanel()) {
                pPanel->InvalidateRect(NULL);
            }
        }
    }

    CGameObject* pObject = NULL;
    // A copy, because TransferToDialog can change m_ownerId while the release at the end must name
    // the object that was locked.
    const LONG nOwnerId = m_ownerId;
    // The exclusive hold lasts until the end of the method, as choosing and transferring work on
    // the owner. Each return after this block has to release it.
    if (DialogGetDeny(nOwnerId, &pObject) != CGameObjectArray::SUCCESS) {
        pWorld->UpdateDialog(FALSE, TRUE);
        return;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameSprite* pOwner
        = pObject->GetObjectType() == CGameObject::TYPE_SPRITE ? static_cast<CGameSprite*>(pObject) : NULL;
    // Until the player picks something the selection is SELECTION_NONE, m_bReplyChosen stays FALSE
    // and the rest is skipped.
    CGameDialogLink* pLink = pState->ChooseReply(pOwner, m_nReplySelection);
    if (pState->m_bReplyChosen) {
        // The talker's name and colour, as they are now.
        CGameObject* pTalker = NULL;
        // If the talker cannot be had, the link is deleted and the owner released before the
        // conversation is closed.
        if (DialogGetShare(m_talkerId, &pTalker) != CGameObjectArray::SUCCESS) {
            delete pLink;
            objects.ReleaseDeny(nOwnerId, CGameObjectArray::THREAD_ASYNCH, -1);
            pWorld->UpdateDialog(FALSE, TRUE);
            return;
        }
        if (pTalker->GetObjectType() == CGameObject::TYPE_SPRITE) {
            m_talkerColor = GameDialogNameColor(static_cast<CGameSprite*>(pTalker));
            m_talkerName = static_cast<CGameSprite*>(pTalker)->GetName();
        }
        objects.ReleaseShare(m_talkerId, CGameObjectArray::THREAD_ASYNCH, -1);

        // Added before the messages of the transfer, because the state and reply numbers in it
        // refer to the dialog that is still loaded.
        DialogSend(new CMessageDialogTransitionUpdate(
                       m_talkerName, m_nCurrentState, m_nReplySelection, m_talkerColor, nOwnerId, nOwnerId),
            GameDialogLocalOnly());
        if (pLink == NULL) {
            pWorld->UpdateDialog(FALSE, TRUE);
        } else if (TransferToDialog(pLink->m_nextDialog, pOwner)) {
            DialogSend(new CMessageDialogReply(pLink->m_nNextState, FALSE, m_bItemSpeaker, m_bNoSpeakerName,
                           m_ownerId, m_ownerId),
                GameDialogLocalOnly());
        } else {
            pWorld->UpdateDialog(FALSE, TRUE);
        }
    }
    delete pLink;
    objects.ReleaseDeny(nOwnerId, CGameObjectArray::THREAD_ASYNCH, -1);
}

// Finds who speaks the next dialog: the present owner for the same file or one of its own two
// dialogs, otherwise the nearest creature in the area that has it. When nobody is found it returns
// FALSE before any message is sent or member changed.
BOOL CGameDialog::TransferToDialog(const CResRef& nextDialog, CGameSprite* pOwner)
{
    CScreenWorld* pWorld = GameDialogWorld();
    LONG nNewOwner = -1;
    BOOL bSearched = FALSE;
    if (nextDialog == m_resRef) {
        nNewOwner = m_ownerId;
    } else if (pOwner != NULL && (nextDialog == pOwner->m_dialog || nextDialog == pOwner->m_secondDialog)) {
        nNewOwner = pOwner->GetId();
    } else if (pOwner != NULL && pOwner->GetArea() != NULL) {
        CGameArea* pArea = pOwner->GetArea();
        // The longer side of the area is the search range: sides of 40 and 60 give 60.
        const LONG nRange = std::max<LONG>(pArea->m_cOmnara.nAreaX, pArea->m_cOmnara.nAreaY);
        nNewOwner = pArea->GetNearestWithDialog(pOwner->GetId(), nextDialog, nRange);
        bSearched = TRUE;
    }
    if (nNewOwner == -1 || nNewOwner == CGameObjectArray::INVALID_INDEX) {
        return FALSE;
    }
    const BOOL bLocal = GameDialogLocalOnly();
    // The former owner is still locked by Execute at this point. The test makes sure that the
    // object locked below is a different one.
    if (nNewOwner != m_ownerId) {
        CGameObject* pNew = NULL;
        if (DialogGetDeny(nNewOwner, &pNew) == CGameObjectArray::SUCCESS) {
            // The new owner stops where it stands (GetPos gives a walking creature's next node).
            const CPoint pos = pNew->m_pos;
            DialogSend(new CMessageStopAndAct(pos.x, pos.y, nNewOwner, nNewOwner), FALSE);
            GameDialogGame()->GetObjectArray().ReleaseDeny(nNewOwner, CGameObjectArray::THREAD_ASYNCH, -1);
        }
        DialogSend(new CMessageSetDialogState(1, 1, nNewOwner, nNewOwner), FALSE);
        if (pWorld != NULL) {
            // Must run before m_ownerId is overwritten, as it records the outgoing owner, which
            // NotifyEnd no longer knows by id.
            pWorld->AddDialogParticipant(m_ownerId);
        }
    }
    m_ownerId = nNewOwner;
    if (bSearched) {
        DialogSend(new CMessageClearActions(nNewOwner, nNewOwner), FALSE);
    }
    // Sent for an unchanged file as well; LoadDialog then keeps the states and just takes over the
    // ids.
    DialogSend(new CMessageLoadDialog(nextDialog, nNewOwner, 0, m_talkerId, m_talkerId), bLocal);
    return TRUE;
}

// Addresses the last owner and the talker directly. Earlier owners were noted by
// AddDialogParticipant during transfers and are left to ReleaseDialogParticipants.
void CGameDialog::NotifyEnd()
{
    DialogSend(new CMessageSetDialogState(0, 1, m_ownerId, m_ownerId), GameDialogLocalOnly());
    DialogSend(new CMessageSetDialogState(0, 2, m_talkerId, m_talkerId), GameDialogLocalOnly());
    if (CScreenWorld* pWorld = GameDialogWorld()) {
        pWorld->ReleaseDialogParticipants(m_ownerId);
    }
}

// Display fixes the reply colour when it prints, so a later change of m_bDialogOwner needs this
// pass over the entries still in the window. Without a shown state there is nothing to recolour.
void CGameDialog::RecolorReplies()
{
    CScreenWorld* pWorld = GameDialogWorld();
    TESSEL_ASSERT_MSG(pWorld != NULL, "pWorld != NULL");
    if (pWorld == NULL || !m_bStateShown) {
        return;
    }
    CUIControlTextDisplay* pText = pWorld->m_pActiveTextDisplay;
    TESSEL_WARNING_MSG(pText != NULL, "pText != NULL");
    CGameDialogState* pState = GetState(m_nCurrentState);
    if (pText == NULL || pState == NULL) {
        return;
    }
    const COLORREF rgbReply = DialogReplyColor(pWorld);
    for (LONG j = 0; j < pState->GetSize(); j++) {
        CGameDialogReply* pReply = pState->GetReply(j);
        if (pReply->m_pEntry != NULL) {
            pText->SetItemValue(pReply->m_pEntry, rgbReply);
        }
    }
}

// Picks one of the states whose starting condition holds and moves *pCounter on, so that repeated
// calls go through them in turn. It loads the dialog into this object with pObject as talker and
// owner, replacing what was loaded. When no state qualifies it returns FALSE and leaves text and
// counter alone.
BOOL CGameDialog::PickValidState(const CResRef& name, CGameSprite* pObject, LONG* pCounter, STR_RES* pText)
{
    if (pObject == NULL || pCounter == NULL || pText == NULL) {
        return FALSE;
    }
    LoadDialog(name, pObject->GetId(), pObject->GetId(), FALSE);
    CPtrArray valid;
    for (LONG i = 0; i < m_startStates.GetSize(); i++) {
        CGameDialogState* pState = GetStartState(i);
        if (pState->EvaluateStartingCondition(pObject)) {
            valid.Add(pState);
        }
    }
    const LONG nCount = valid.GetSize();
    if (nCount == 0) {
        return FALSE;
    }
    // A negative counter asks for a random start. The shift by 15 fits a rand() that ends at
    // 32767: a draw of 20000 with 5 states gives 100000 >> 15 = 3.
    if (*pCounter < 0) {
        *pCounter = static_cast<LONG>((static_cast<int64_t>(rand()) * nCount) >> 15);
    }
    // Fewer states may qualify than at the last call, and the counter has been moved past the last
    // pick: 5 with 3 valid states becomes 2.
    if (*pCounter >= nCount) {
        *pCounter %= nCount;
    }
    CGameDialogState* pChosen = static_cast<CGameDialogState*>(valid.GetAt(*pCounter));
    DialogFetch(pChosen->m_strText, *pText);
    // NULL for a state without replies, in which case no journal entry is made. The first reply's
    // own condition is not consulted.
    CGameDialogReply* pFirst = pChosen->GetReply(0);
    if (pFirst != NULL && (pFirst->m_dwFlags & CGameDialogReply::FLAG_JOURNAL) != 0) {
        DialogAddJournal(pFirst->m_strJournal, pFirst->GetJournalType());
    }
    (*pCounter)++;
    return TRUE;
}

BOOL CGameDialog::PickRumour(const CResRef& name, CGameSprite* pListener, INT* pPosition, STR_RES* pText)
{
    return PickValidState(name, pListener, pPosition, pText);
}
