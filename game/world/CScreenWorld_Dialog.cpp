// CScreenWorld: the dialog display: a conversation opened in the dialog window, the player's
// part handed to the dialog object, and the screen and the camera given back when it closes.
//
// The machine whose player controls the talker owns the dialog: only there are replies chosen and
// the dialog object advanced; the other machines of a session watch until the owner's close
// notice arrives. Panels, controls and the shared line lists are switched under the UI manager's
// render lock, since the main thread draws them while the game loop runs this.
#include "CScreenWorld.h"

#include <atomic>

#include "CGameArea.h"
#include "CGameDialog.h"
#include "CGameDialogReply.h"
#include "CGameDialogState.h"
#include "CGameSprite.h"
#include "CMessageClearActions.h"
#include "CMessageCutSceneMode.h"
#include "CMessageDialogInterrupt.h"
#include "CMessageDialogStart.h"
#include "CMessageFacePoint.h"
#include "CMessageHandler.h"
#include "CMessageLoadDialog.h"
#include "CMessagePlaySoundSet.h"
#include "CMessageSetDialogState.h"
#include "CMessageSetDialogWorldValue.h"
#include "CMessageSetPlayerGameMode.h"
#include "CMessageStopAndAct.h"
#include "CMessageUpdateDialog.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CTextDisplayLine.h"
#include "CUIControlBase.h"
#include "CUIControlButtonWorld.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "win32/Time.h"
#include "win32/VirtualKeys.h"

namespace {

// Yields NULL until the engine object exists, so callers test the result before using it.
COmnGame* DialogGame()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

BOOL DialogSessionOpen() { return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen(); }

// Hosting counts only while a session is open, so single player always answers FALSE and the
// host-only bookkeeping further down is skipped.
BOOL DialogSessionHost() { return DialogSessionOpen() && g_pTessel->cNetwork.GetSessionHosting(); }

LONG LocalPlayerId()
{
    return g_pTessel != NULL ? static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) : 0;
}

// Takes ownership of pMessage in both branches: the handler gets it, or it is deleted here.
// Callers can therefore pass a fresh new expression and must not touch the message afterwards.
void Send(CMessage* pMessage, BOOL bLocalOnly)
{
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, bLocalOnly);
    } else {
        delete pMessage;
    }
}

// A panel id the manager does not know is skipped silently, so callers may name panels that exist
// only in one of the two layouts. Callers in this code hold the render lock around it.
void PanelControls(CUIManager& manager, DWORD nPanel, BOOL bActive)
{
    if (CUIPanel* pPanel = manager.GetPanel(nPanel)) {
        pPanel->SetControlsActive(bActive);
    }
}

void RepaintPanel(CUIManager& manager, DWORD nPanel)
{
    if (CUIPanel* pPanel = manager.GetPanel(nPanel)) {
        pPanel->InvalidateRect(NULL);
    }
}

// Gives NULL for a missing panel, a missing control or a control of another class, because
// dynamic_cast of NULL is NULL again. One test by the caller covers all three cases.
CUIControlTextDisplay* TextDisplayOf(CUIManager& manager, DWORD nPanel, DWORD nControl)
{
    CUIPanel* pPanel = manager.GetPanel(nPanel);
    return pPanel != NULL ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nControl)) : NULL;
}

// The input-mode word, read by the main thread while it draws: changed through the game save.
void SetInputMode(COmnGame* pGame, DWORD nMode)
{
    if (pGame != NULL) {
        pGame->GetGameSave().SetInputMode(nMode);
    }
}

// The load is atomic because another thread also reads this word. Relaxed order is enough for the
// value alone, but it orders no other data. Without a game the normal mode is reported.
DWORD InputMode(COmnGame* pGame)
{
    return pGame != NULL ? std::atomic_ref<DWORD>(pGame->GetGameSave().m_mode).load(std::memory_order_relaxed)
                         : CGameSave::INPUT_MODE_NORMAL;
}

// The object this machine announces its player's game mode for: the listener when this machine
// controls it, else the first party character that it controls; -1 when it controls none.
// (Named with an object that this machine controls, the message is sent and accepted; a player
// id in its place would name no object.)
LONG GameModeObject(COmnGame* pGame, LONG listenerId)
{
    if (g_pTavrelTessel == NULL) {
        return -1;
    }
    CMessageHandler& handler = g_pTavrelTessel->m_cMessageHandler;
    // Takes a share on the object just long enough to ask who controls it. The early return comes
    // only when no share was obtained, so every share taken is released exactly once.
    auto controlledHere = [&](LONG id) {
        CGameObject* pObject = NULL;
        if (id == CGameObjectArray::INVALID_INDEX
            || pGame->m_cObjectArray.GetShareWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &pObject)
                != CGameObjectArray::SUCCESS) {
            return FALSE;
        }
        const BOOL bHere = handler.ControlsObject(pObject);
        pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        return bHere;
    };
    // The listener is tried first, and the party is searched only when this machine does not
    // control it.
    if (controlledHere(listenerId)) {
        return listenerId;
    }
    for (SHORT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        const LONG id = pGame->GetCharacterId(n);
        if (controlledHere(id)) {
            return id;
        }
    }
    return -1;
}

// Announces this machine's player's game mode to every machine (its own included); without an
// object to name, the word is set here only.
void AnnounceGameMode(COmnGame* pGame, LONG listenerId, DWORD nMode)
{
    if (pGame == NULL) {
        return;
    }
    const LONG id = GameModeObject(pGame, listenerId);
    // The id is used both as the subject and as the target of the message, which is why it must
    // name an object this machine controls.
    if (id == -1) {
        CMessageSetPlayerGameMode::SetLocalWord(static_cast<LONG>(nMode));
        return;
    }
    Send(new CMessageSetPlayerGameMode(static_cast<LONG>(nMode), id, id), FALSE);
}

// The listener's talk table: the female one for a listener of gender 2.
constexpr BYTE LISTENER_GENDER_FEMALE = 2;

// The variant is one setting for the whole talk table, so it stays in force until the next call. A
// NULL listener selects the male variant, which is how UpdateDialog returns to the default when a
// dialog closes.
void SetTalkTableFor(CGameObject* pListener)
{
    if (g_pTavrelTessel == NULL) {
        return;
    }
    const BOOL bFemale = pListener != NULL && pListener->GetAIType().GetGender() == LISTENER_GENDER_FEMALE;
    g_pTavrelTessel->m_cTlkTable.m_nCurrentVariant = bFemale ? g_nTlkVariantFemale : g_nTlkVariantMale;
}

constexpr BYTE SOUNDSET_REFUSAL = 33;
constexpr BYTE SOUNDSET_GREETING = 1;
constexpr BYTE SOUNDSET_GREETING_AGAIN = 20;
constexpr BYTE EA_HOSTILE_FIRST = 200;
// Kept as a square so that the distance test in UpdateDialog can compare sums of squares without
// taking a root.
constexpr LONG DIALOG_SCROLL_LIMIT_SQUARED = 700 * 700;
constexpr SHORT DIALOG_SCROLL_SPEED = 16;

} // namespace

CUIControlBase* CScreenWorld::GetDialogButton()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_DIALOG_BAR);
    return pPanel != NULL ? pPanel->GetControl(0) : NULL;
}

// In a session the dialog shares its panel id with the third text window; otherwise it has panel
// 29 to itself. Code that switches panels off must therefore do so before it switches the dialog
// panel on.
DWORD CScreenWorld::GetDialogWindowPanelId()
{
    return DialogSessionOpen() ? GetTextWindowPanelId3() : 29;
}

// Tests the large window, then the medium one, and falls back to the small one without testing it.
// The answer is only meaningful before the text panels are switched off; after that it would be
// the small window every time.
INT CScreenWorld::GetActiveTextWindowId()
{
    const DWORD nLarge = GetTextWindowPanelId1();
    const DWORD nMedium = GetTextWindowPanelId2();
    CUIPanel* pLarge = m_cUIManager.GetPanel(nLarge);
    if (pLarge != NULL && pLarge->IsActive()) {
        return static_cast<INT>(nLarge);
    }
    CUIPanel* pMedium = m_cUIManager.GetPanel(nMedium);
    if (pMedium != NULL && pMedium->IsActive()) {
        return static_cast<INT>(nMedium);
    }
    return static_cast<INT>(PANEL_SMALL_MESSAGES);
}

// Opens the conversation and returns TRUE only when a starting state was found. The early exits
// come before any panel is switched; once the display is open, a failure has to be undone through
// UpdateDialog.
BOOL CScreenWorld::StartDialog(CGameSprite* pTalker, CGameSprite* pSpeaker, BOOL bPlayerInitiated,
    BOOL bUseSecondDialog, const CString& sDialog, LONG nParam1, LONG nParam2)
{
    COmnGame* pGame = DialogGame();
    if (pGame == NULL || pTalker == NULL || pSpeaker == NULL) {
        return FALSE;
    }
    const LONG talkerId = pTalker->GetId();
    const LONG speakerId = pSpeaker->GetId();

    // 1, 2. A dialog already up: the creatures of that one that take no part in this one stop it.
    m_bSkipScrollToTop = 0;
    // Read before step 13 overwrites the mode: this value tells both whether a dialog is already
    // up and, in step 5, whether a cutscene is running.
    const DWORD nMode = InputMode(pGame);
    if ((nMode == CGameSave::INPUT_MODE_DIALOG_WATCH || nMode == CGameSave::INPUT_MODE_DIALOG)
        && m_pGameDialog != NULL) {
        // m_pGameDialog still points at the previous conversation here. If that one had speaker 12
        // and talker 5, and the new one has speaker 20 and talker 5, only 12 is interrupted.
        if (m_pGameDialog->m_ownerId != speakerId && m_pGameDialog->m_ownerId != -1) {
            Send(new CMessageDialogInterrupt(1, m_pGameDialog->m_ownerId, m_pGameDialog->m_ownerId), FALSE);
        }
        if (m_pGameDialog->m_talkerId != talkerId && m_pGameDialog->m_talkerId != -1) {
            Send(new CMessageDialogInterrupt(1, m_pGameDialog->m_talkerId, m_pGameDialog->m_talkerId), FALSE);
        }
    }

    // 3.
    POSITION posOldTop = GetTopLinePos();
    // The view position and the viewport corner are taken now, before step 18 asks for the dialog
    // viewport, because step 23 turns them into the camera's return point.
    CGameArea* pVisible = pGame->GetVisibleArea();
    INT nViewX = 0;
    INT nViewY = 0;
    RECT rViewport = COmnara::VIEWPORT_RECT_1;
    if (pVisible != NULL) {
        pVisible->m_cOmnara.GetViewPosition(nViewX, nViewY);
        // Read without the area's lock: the game loop (this thread) is the one that moves the
        // viewport rectangle, and the speaker's action holds the speaker here, while the area's
        // drawing holds the area's lock and waits for the speaker: taking it would deadlock.
        rViewport = pVisible->m_cOmnara.rViewPort;
    }

    // 4.
    CResRef name;
    // An explicitly named dialog wins over both of the speaker's own, and bUseSecondDialog matters
    // only when no name was passed.
    if (!sDialog.IsEmpty()) {
        name = CResRef(sDialog);
    } else if (bUseSecondDialog) {
        name = pSpeaker->m_secondDialog;
    } else {
        name = pSpeaker->m_dialog;
    }
    // Nothing has been opened at this point, so this exit needs no cleanup of the display.
    if (name.IsEmpty()) {
        return FALSE;
    }

    // 5.
    m_bDialogNoPause = (CGameDialog::GetDialogFlags(name) & CGameDialog::FLAGS_NO_PAUSE_MASK) != 0
        && pGame->GetOptions().m_bForceDialogPause == 0;
    // A dialog that does not pause the game is handled on this machine, so its messages go out as
    // local only. UpdateDialog derives the same flag from m_bDialogNoPause, which must therefore
    // keep its value until the close.
    const BOOL bLocal = m_bDialogNoPause != 0;
    Send(new CMessageSetDialogWorldValue(m_bDialogNoPause, talkerId, talkerId), bLocal);
    if (nMode == CGameSave::INPUT_MODE_CUTSCENE && bLocal) {
        Send(new CMessageCutSceneMode(FALSE, talkerId, talkerId), bLocal);
    }

    // 6.
    SetDialogTokens(pTalker);
    m_bDialogContinue = 0;

    // 7.
    const BOOL bSession = DialogSessionOpen();
    // Reply values left from an earlier dialog are cleared before this one starts, so they cannot
    // be taken for an answer to it.
    if (!bLocal) {
        if (g_pTavrelTessel != NULL) {
            CTavrelMessage& session = g_pTavrelTessel->m_cTavrelMessage;
            session.m_bDialogRequestPending = 0;
            session.m_bDialogReplyReturned = 0;
            session.m_nDialogReplyValue = 0;
            session.m_nDialogReplyUpdates = 0;
        }
        // The host records which player owns the dialog. The refusal below and the close in
        // UpdateDialog both clear the record again.
        if (DialogSessionHost()) {
            pGame->m_bDialogOwnerSet = 1;
            pGame->m_nDialogOwnerPlayerId = pTalker->m_remotePlayerId;
        }
    }

    // 8. A hostile speaker refuses the player's talk.
    if (!bUseSecondDialog && bPlayerInitiated && pSpeaker->GetAIType().m_ea >= EA_HOSTILE_FIRST) {
        // Only a talk begun by the player with the speaker's first dialog can be refused. An
        // allegiance value of 200 or more refuses, while 199 still talks.
        Send(new CMessagePlaySoundSet(SOUNDSET_REFUSAL, 1, 1, speakerId, speakerId), bLocal);
        pGame->m_bDialogOwnerSet = 0;
        pGame->m_nDialogOwnerPlayerId = 0;
        pGame->m_nDialogOwnerValue = 0;
        // The owner record was set a few lines earlier for a shared dialog, so the session is told
        // that the dialog is over as well.
        if (!bLocal && g_pTavrelTessel != NULL) {
            g_pTavrelTessel->m_cMessageHandler.SessionLayer().SendDialogEnd();
        }
        return FALSE;
    }

    // 9.
    DismissPopup();
    // DismissPopup runs first, so that it closes whatever was open before and not the dialog panel
    // registered here.
    const DWORD nDialogPanel = GetDialogWindowPanelId();
    SetTopPopupId(static_cast<LONG>(nDialogPanel));

    // 10.
    Send(new CMessageDialogStart(talkerId, talkerId), bLocal);
    // Each partner stops where it stands. GetPos would give a walking creature's next path node,
    // and a walk toward a creature ends in that creature's own cell: the jump, which takes the
    // point as it is, would put the talker on top of the speaker.
    const CPoint ptSpeaker = pSpeaker->m_pos;
    const CPoint ptTalker = pTalker->m_pos;
    Send(new CMessageStopAndAct(ptSpeaker.x, ptSpeaker.y, speakerId, speakerId), bLocal);
    Send(new CMessageSetDialogState(1, 1, speakerId, speakerId), bLocal);
    Send(new CMessageStopAndAct(ptTalker.x, ptTalker.y, talkerId, talkerId), bLocal);
    Send(new CMessageSetDialogState(2, 2, talkerId, talkerId), bLocal);

    // 11.
    m_bDialogOwner = static_cast<BYTE>(!bSession || LocalPlayerId() == pTalker->m_remotePlayerId);

    // 12.
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->SetCursor(0, FALSE, -1);
    }
    pGame->SetInteractionState(4);
    if (CGameArea* pTalkerArea = pTalker->GetArea()) {
        pTalkerArea->m_nScrollState = 0;
    }

    // 13.
    const DWORD nDialogMode = m_bDialogOwner ? CGameSave::INPUT_MODE_DIALOG : CGameSave::INPUT_MODE_DIALOG_WATCH;
    SetInputMode(pGame, nDialogMode);
    // SetInputMode changes the word on this machine at once, and the announcement carries it to
    // the other machines of a session.
    AnnounceGameMode(pGame, talkerId, nDialogMode);

    // 14.
    if (!bLocal) {
        // A pausing dialog stops the world clock, and UpdateDialog restarts it under the same
        // condition. The two branches must stay matched, or time would stay stopped after the
        // close.
        pGame->GetWorldTimer().StopTime();
        m_bPaused = TRUE;
    } else if (m_cUIManager.m_bHidden) {
        // UpdateDialog tests this count at the close, lowers it and hides the interface again.
        // Raising it here is what makes a hidden interface come back hidden after the
        // conversation.
        m_nHideInterfaceCount++;
        UnhideInterface();
    } else if (m_nHideInterfaceCount > 0) {
        m_nHideInterfaceCount++;
    }

    // 15 - 18.
    ShowDialogPanels(nDialogPanel);
    SetPendingViewport(COmnara::VIEWPORT_RECT_2, FALSE);

    // 19. A clean page for the conversation.
    POSITION posBlank1 = DisplayTextColored(CString(), CString(), 0, 0, -1, FALSE);
    // Both positions are kept, because step 26 has to remove exactly these two blank paragraphs if
    // no state applies.
    POSITION posBlank2 = DisplayTextColored(CString(), CString(), 0, 0, -1, TRUE);

    // 20.
    Send(new CMessageLoadDialog(name, speakerId, nParam2, talkerId, talkerId), bLocal);

    // 21.
    pTalker->m_dialogPartner = pSpeaker->GetAIType();
    pSpeaker->m_dialogPartner = pTalker->GetAIType();
    // The pointer belongs to the speaker or to this screen, never to the caller, so it must not be
    // deleted.
    CGameDialog* pDialog = LoadDialogFor(name, talkerId, speakerId, pSpeaker);
    // The presentation values that travel with every state: the no-speaker-name value, and in
    // the world screen's own dialog the item-speaker value.
    pDialog->m_bNoSpeakerName = nParam1;
    if (pDialog == &m_cGameDialog) {
        pDialog->m_bItemSpeaker = nParam2;
    }
    // Replaced only now, since the interrupt test at the top needed the previous dialog. From here
    // on UpdateDialog closes the new one.
    m_pGameDialog = pDialog;

    // 22. Both face each other.
    if (pSpeaker->m_nDirection != pSpeaker->GetDirectionTo(ptTalker) && (pSpeaker->m_baseStats.m_generalState & 1) == 0) {
        // Sent only when the speaker is not already turned the right way and the lowest bit of its
        // general state is clear. The talker is tested in the same way below.
        Send(new CMessageFacePoint(speakerId, speakerId, ptTalker), bLocal);
    }
    if (pTalker->m_nDirection != pTalker->GetDirectionTo(ptSpeaker) && (pTalker->m_baseStats.m_generalState & 1) == 0) {
        Send(new CMessageFacePoint(talkerId, talkerId, ptSpeaker), bLocal);
    }

    // 23. The camera's return point.
    m_ptDialogScroll.x = nViewX - rViewport.left;
    // What is stored is the view position less the viewport corner, so it does not depend on the
    // viewport in use. With view x 500 and left edge 64 it holds 436, and UpdateDialog adds the
    // left edge of the restored viewport.
    m_ptDialogScroll.y = nViewY - rViewport.top;
    m_dialogAreaResRef = pVisible != NULL ? pVisible->m_resRef : CResRef();
    // The pointer state is cancelled while the interaction state is 0, and state 4 from step 12 is
    // then put back.
    pGame->SetInteractionState(0);
    if (pVisible != NULL) {
        pVisible->CancelPointerState();
    }
    pGame->SetInteractionState(4);

    // 24.
    TESSEL_ASSERT_MSG(m_pGameDialog != NULL, "Something broke in dialog");

    // 25.
    if (m_pGameDialog->ChooseStartingState(pSpeaker)) {
        // A greeting is played only when the opening line has no voice of its own, so that the two
        // do not overlap. A speaker never talked to before uses sound 1, later talks use sound 20.
        if (!m_pGameDialog->m_bOpeningVoiced) {
            const BYTE nSound = pSpeaker->m_nTimesTalkedTo != 0 ? SOUNDSET_GREETING_AGAIN : SOUNDSET_GREETING;
            if (!bSession) {
                pSpeaker->PlaySoundSet(nSound);
            } else {
                Send(new CMessagePlaySoundSet(nSound, 1, 1, speakerId, speakerId), FALSE);
            }
        }
        Send(new CMessageClearActions(speakerId, speakerId), bLocal);
        if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pActiveEngine != this) {
            SelectEngine(this);
        }
        return TRUE;
    }

    // 26. No state applies: the display exactly as it was.
    if (posBlank2 != NULL) {
        // The blanks are removed before the old top line is set, so the scroll position is chosen
        // on the restored text. UpdateDialog then gets FALSE for its second argument, which keeps
        // it from scrolling to the last paragraph instead.
        RemoveParagraph(posBlank2);
    }
    if (posBlank1 != NULL) {
        RemoveParagraph(posBlank1);
    }
    if (posOldTop != NULL) {
        SetTopLine(posOldTop);
    }
    UpdateDialog(FALSE, FALSE);
    return FALSE;
}

// Closes the conversation and puts back panels, clock, mode, talk table and camera. StartDialog
// also uses it to undo a failed opening.
void CScreenWorld::UpdateDialog(BOOL bForce, BOOL bRestoreTopLine)
{
    // 1, 2.
    m_bSkipScrollToTop = 0;
    m_nDialogStartDelay = 6;
    m_nPauseNoticeDelay = 50;
    // A machine that only watches ignores the call unless bForce is set, and then keeps its
    // display open. The three values above are reset even then.
    if (!m_bDialogOwner && !bForce) {
        return;
    }
    LogLineEndedWhenOn(&g_logFile, CString("TKMain: dialog ended"));
    COmnGame* pGame = DialogGame();
    const BOOL bLocal = m_bDialogNoPause != 0;
    const BOOL bSession = DialogSessionOpen();

    // 3.
    if (m_bDialogOwner) {
        // Only the owner reports the end and notifies the dialog object, so a forced close on a
        // watching machine sends no second end message.
        Send(new CMessageUpdateDialog(m_bDialogContinue, -1, -1), bLocal);
        if (m_pGameDialog != NULL) {
            m_pGameDialog->NotifyEnd();
        }
    }

    // 4.
    if (pGame != NULL) {
        pGame->SetInteractionState(4);
    }
    POSITION posLast = NULL;
    DWORD nWindow = PANEL_SMALL_MESSAGES;
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        PanelControls(m_cUIManager, PANEL_DIALOG_BAR, FALSE);
        PanelControls(m_cUIManager, PANEL_BOTTOM_BAR, TRUE);
        RepaintPanel(m_cUIManager, PANEL_BOTTOM_BAR);

        // 5. The last paragraph with text.
        if (CUIControlTextDisplay* pDisplay = m_pActiveTextDisplay) {
            // The line list has its own lock, taken inside the render lock. Other code that needs
            // both must use the same order to avoid a deadlock.
            CSingleLock strings(&pDisplay->m_csStrings, TRUE);
            if (pDisplay->m_plstStrings != NULL) {
                POSITION pos = pDisplay->m_plstStrings->GetTailPosition();
                while (pos != NULL) {
                    CTextDisplayLine* pLine = static_cast<CTextDisplayLine*>(pDisplay->m_plstStrings->GetAt(pos));
                    if (pLine != NULL && !pLine->m_sText.IsEmpty()) {
                        // A line with a boss position yields that position in place of its own, so
                        // the position kept is that of the boss line.
                        posLast = pLine->GetBossPos() != NULL ? pLine->GetBossPos() : pos;
                        break;
                    }
                    pDisplay->m_plstStrings->GetPrev(pos);
                }
            }
        }

        // 6. Unsent chat keeps at least the medium window.
        const DWORD nLarge = GetTextWindowPanelId1();
        const DWORD nMedium = GetTextWindowPanelId2();
        DWORD nRestore = static_cast<DWORD>(m_nRestoreTextPanelId);
        // The window saved by ShowDialogPanels is returned to unchanged if it was the large or the
        // medium one. Only a saved small window goes through the chat test.
        if (nRestore != nLarge && nRestore != nMedium) {
            // The chat input of the dialog window, which the small window cannot carry.
            CUIPanel* pDialogPanel = m_cUIManager.GetPanel(GetDialogWindowPanelId());
            CUIControlBase* pCapture = m_cUIManager.GetCapture();
            BOOL bChat = FALSE;
            for (DWORD nId = 0; pDialogPanel != NULL && nId < 8; nId++) {
                CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(pDialogPanel->GetControl(nId));
                // Typed text counts, and so does an empty edit that holds the capture, since the
                // player may be about to type.
                if (pEdit != NULL && (!pEdit->GetText().IsEmpty() || pCapture == pEdit)) {
                    bChat = TRUE;
                }
            }
            nRestore = bChat ? nMedium : PANEL_SMALL_MESSAGES;
        }
        // Written back before RestoreTextWindow is called. The local copy nWindow keeps the choice
        // for the activations further down.
        m_nRestoreTextPanelId = static_cast<INT>(nRestore);
        nWindow = nRestore;
    }

    // 7.
    RestoreTextWindow();
    SetDialogPortrait(CResRef(), -1);
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        if (bSession) {
            PanelControls(m_cUIManager, 30, FALSE);
            PanelControls(m_cUIManager, 31, FALSE);
        } else {
            PanelControls(m_cUIManager, 29, FALSE);
        }
        // RestoreTextWindow switched the window on; the dialog panels may share its id.
        PanelControls(m_cUIManager, nWindow, TRUE);
    }

    // 8.
    if (!bLocal) {
        if (pGame != NULL) {
            pGame->GetWorldTimer().StartTime();
        }
        // From here the steps mirror step 14 of StartDialog: a pausing dialog restarts the clock,
        // and any other one lowers the hide count and hides the interface again.
        m_bPaused = FALSE;
    } else if (m_nHideInterfaceCount > 0) {
        m_nHideInterfaceCount--;
        HideInterface();
    }
    // Chosen only after HideInterface may have run, because the rectangle depends on whether the
    // interface ends up hidden.
    const RECT rRestored = m_cUIManager.m_bHidden ? COmnara::VIEWPORT_RECT_FULL : GetViewportRect();

    // 9. The chat lines of the dialog window go back into the message window.
    if (m_pActiveChatDisplay != NULL) {
        CUIControlTextDisplay* pChat = m_pActiveChatDisplay;
        // The entries are copied out one by one before RemoveAll empties the list. An entry whose
        // text or colour cannot be read is left out.
        const int nItems = pChat->m_nStrings;
        for (int n = 0; n < nItems; n++) {
            CString sName;
            CString sText;
            COLORREF rgb = 0xFFFFFF;
            const BOOL bRet = pChat->GetItemStrings(n, sName, sText) && pChat->GetItemTextColor(n, rgb);
            TESSEL_ASSERT_MSG(bRet, "bRet");
            if (bRet) {
                DisplayTextColored(sName, sText, rgb, rgb, -1, FALSE);
            }
        }
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        pChat->RemoveAll();
        // A display without a panel gets an id that differs from the real one, so the sharing
        // below takes place for it too.
        const DWORD nChatPanel = pChat->GetPanel() != NULL ? pChat->GetPanel()->m_nID : 0xFFFFFFFFu;
        if (nChatPanel != GetTextWindowPanelId3()) {
            if (CUIControlTextDisplay* pTarget = TextDisplayOf(m_cUIManager, GetTextWindowPanelId3(), 3)) {
                pTarget->ShareStrings(pChat);
            }
        }
        // Cleared so that a second close does not copy the chat lines again.
        m_pActiveChatDisplay = NULL;
    }

    // 10.
    if (bRestoreTopLine && posLast != NULL) {
        // posLast was found before the chat lines were added, so the window returns to the
        // conversation's last paragraph and not to the copied chat.
        SetTopLine(posLast);
    }

    // 11.
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        PanelControls(m_cUIManager, nWindow, TRUE);
    }
    // Leaving the dialog word also makes the visible area find the object under the pointer.
    SetInputMode(pGame, CGameSave::INPUT_MODE_NORMAL);
    if (pGame != NULL) {
        AnnounceGameMode(pGame, m_pGameDialog != NULL ? m_pGameDialog->m_talkerId : -1, CGameSave::INPUT_MODE_NORMAL);
    }
    // The texts that follow come from the default talk table again.
    SetTalkTableFor(NULL);

    // 12.
    if (DialogSessionHost() && pGame != NULL) {
        m_nLastUnpauseTime = GetTickCount();
        pGame->m_bDialogOwnerSet = 0;
        pGame->m_nDialogOwnerPlayerId = 0;
        pGame->m_nDialogOwnerValue = 0;
    }

    // 13. The camera back where the dialog started.
    if (pGame != NULL && !m_dialogAreaResRef.IsEmpty()) {
        // An empty area name means that no return point was stored, and the camera is then left
        // where it is.
        CGameArea* pArea = pGame->GetArea(m_dialogAreaResRef.GetResRefStr());
        if (pArea != NULL) {
            CGameArea* pVisible = pGame->GetVisibleArea();
            if (pArea != pVisible) {
                if (pVisible != NULL) {
                    // The order matters: the old area is deactivated while it is still the visible
                    // one, then the slot is switched, then the new area is activated.
                    // SetVisibleArea takes a slot number, hence the search through the table.
                    pVisible->OnDeactivate();
                }
                for (INT n = 0; n < COMNGAME_MAX_AREAS; n++) {
                    if (pGame->m_gameAreas[n] == pArea) {
                        pGame->SetVisibleArea(static_cast<BYTE>(n));
                        break;
                    }
                }
                pArea->OnActivate();
            }
            const LONG x = m_ptDialogScroll.x + rRestored.left;
            const LONG y = m_ptDialogScroll.y + rRestored.top;
            INT nViewX = 0;
            INT nViewY = 0;
            pArea->m_cOmnara.GetViewPosition(nViewX, nViewY);
            // The differences are widened to 64 bits because their squares can pass the 32-bit
            // limit: 50000 squared is already 2500000000.
            const int64_t dx = static_cast<int64_t>(x) - nViewX;
            const int64_t dy = static_cast<int64_t>(y) - nViewY;
            // A near return point is scrolled to at speed 16, a far one gets speed 0. With dx 420
            // and dy 560 the sum is 176400 + 313600 = 490000, exactly the limit, so it still
            // counts as near.
            StartScroll(x, y, dx * dx + dy * dy <= DIALOG_SCROLL_LIMIT_SQUARED ? DIALOG_SCROLL_SPEED : 0);
        }
    }

    // 14.
    if (m_pGameDialog != NULL) {
        m_pGameDialog->ClearReplySelection();
    }
    ClearTopPopupId();
}

// Never returns NULL. A speaker's own dialogs are kept in its two records and loaded again only
// when the name differs; any other name is loaded into the screen's single dialog, replacing what
// it held.
CGameDialog* CScreenWorld::LoadDialogFor(const CResRef& name, LONG listenerId, LONG speakerId, CGameSprite* pSpeaker)
{
    if (pSpeaker != NULL && (name == pSpeaker->m_dialog || name == pSpeaker->m_secondDialog)) {
        // When both of the speaker's names are the same, record 0 is used.
        CGameDialog* pDialog = &pSpeaker->m_dialogRecords[name == pSpeaker->m_dialog ? 0 : 1];
        if (!(pDialog->m_resRef == name)) {
            pDialog->LoadDialog(name, speakerId, speakerId, FALSE);
        }
        pDialog->ClearReplySelection();
        // Set on every call, because a record that was already loaded may still name the listener
        // of an earlier talk.
        pDialog->m_talkerId = listenerId;
        pDialog->m_ownerId = speakerId;
        return pDialog;
    }
    m_cGameDialog.LoadDialog(name, listenerId, speakerId, FALSE);
    return &m_cGameDialog;
}

// Shared by StartDialog and WatchDialog. The render lock is held throughout, so the drawing thread
// never sees a half-switched set of panels.
void CScreenWorld::ShowDialogPanels(DWORD nDialogPanel)
{
    const BOOL bSession = DialogSessionOpen();
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // 15.
    PanelControls(m_cUIManager, PANEL_BOTTOM_BAR, FALSE);
    PanelControls(m_cUIManager, PANEL_DIALOG_BAR, TRUE);
    if (CUIControlBase* pButton = GetDialogButton()) {
        // Must follow the activation of the whole bar, which would otherwise switch this button on
        // again.
        pButton->SetActive(FALSE);
    }
    RepaintPanel(m_cUIManager, PANEL_DIALOG_BAR);

    // 16.
    m_nRestoreTextPanelId = GetActiveTextWindowId();

    // 17.
    const DWORD nOldPanel = static_cast<DWORD>(m_nRestoreTextPanelId);
    PanelControls(m_cUIManager, GetDialogPanelId(), FALSE);
    PanelControls(m_cUIManager, GetTextWindowPanelId1(), FALSE);
    PanelControls(m_cUIManager, GetTextWindowPanelId4(), FALSE);
    PanelControls(m_cUIManager, GetTextWindowPanelId3(), FALSE);
    PanelControls(m_cUIManager, GetTextWindowPanelId2(), FALSE);
    PanelControls(m_cUIManager, PANEL_SMALL_MESSAGES, FALSE);
    // Comes after the deactivations above, because in a session this is the same panel as the
    // third text window, which was just switched off.
    PanelControls(m_cUIManager, nDialogPanel, TRUE);
    CUIPanel* pDialogPanel = m_cUIManager.GetPanel(nDialogPanel);
    if (!bSession && pDialogPanel != NULL) {
        if (CUIControlBase* pControl = pDialogPanel->GetControl(0)) {
            pControl->SetActive(FALSE);
        }
    }

    // 18.
    if (CUIControlTextDisplay* pDisplay = TextDisplayOf(m_cUIManager, nDialogPanel, 1)) {
        CUIControlTextDisplay* pOld = m_pActiveTextDisplay;
        m_pActiveTextDisplay = pDisplay;
        m_pControlWheelFocus = pDisplay->GetScrollBar();
        // If the dialog display was already the active one, there is nothing to take over, and it
        // must not be made to share with itself.
        if (pOld != NULL && pOld != pDisplay) {
            pDisplay->ShareStrings(pOld);
        }
    }
    if (bSession) {
        if (CUIControlTextDisplay* pChat = TextDisplayOf(m_cUIManager, nDialogPanel, 3)) {
            m_pActiveChatDisplay = pChat;
        }
    }
    CopyChatEdit(nOldPanel, nDialogPanel);
}

// Opens the display from the listener's id alone; no dialog is loaded and m_pGameDialog is not
// changed. It always pauses, whereas StartDialog pauses only when the dialog asks for it.
void CScreenWorld::WatchDialog(LONG listenerId)
{
    COmnGame* pGame = DialogGame();
    if (pGame == NULL) {
        return;
    }
    // 1. A conversation on show here is pushed aside.
    const DWORD nMode = InputMode(pGame);
    if ((nMode == CGameSave::INPUT_MODE_DIALOG_WATCH || nMode == CGameSave::INPUT_MODE_DIALOG)
        && m_pGameDialog != NULL) {
        if (m_pGameDialog->m_ownerId != -1) {
            // The new speaker is not known here, so both partners are interrupted without checking
            // whether they also take part in the new conversation.
            Send(new CMessageDialogInterrupt(1, m_pGameDialog->m_ownerId, m_pGameDialog->m_ownerId), FALSE);
        }
        if (m_pGameDialog->m_talkerId != -1) {
            Send(new CMessageDialogInterrupt(1, m_pGameDialog->m_talkerId, m_pGameDialog->m_talkerId), FALSE);
        }
    }

    // 2.
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pActiveEngine != this) {
        SelectEngine(this);
    }
    // Cleared first, so that a listener who cannot be found leaves this machine as a watcher.
    m_bDialogOwner = 0;

    // 3. The listener's talk table and tokens, and whose player picks the replies.
    LONG nPlayer = 0;
    CGameObject* pListener = NULL;
    if (listenerId != CGameObjectArray::INVALID_INDEX
        && pGame->m_cObjectArray.GetShareWhileBusy(listenerId, CGameObjectArray::THREAD_ASYNCH, &pListener)
            == CGameObjectArray::SUCCESS) {
        SetTalkTableFor(pListener);
        if (pListener->GetObjectType() == CGameObject::TYPE_SPRITE) {
            SetDialogTokens(static_cast<CGameSprite*>(pListener));
        }
        // Everything needed from the listener is read while the share is held. If it could not be
        // found, nPlayer stays 0 and the host records 0 as the owner.
        nPlayer = pListener->m_remotePlayerId;
        m_bDialogOwner = static_cast<BYTE>(!DialogSessionOpen() || nPlayer == LocalPlayerId());
        pGame->m_cObjectArray.ReleaseShare(listenerId, CGameObjectArray::THREAD_ASYNCH, -1);
    }

    // 4.
    if (DialogSessionHost()) {
        pGame->m_bDialogOwnerSet = 1;
        pGame->m_nDialogOwnerPlayerId = nPlayer;
    }

    // 5.
    SetInputMode(pGame, m_bDialogOwner ? CGameSave::INPUT_MODE_DIALOG : CGameSave::INPUT_MODE_DIALOG_WATCH);
    pGame->GetWorldTimer().StopTime();
    m_bPaused = TRUE;

    // 6.
    DismissPopup();
    const DWORD nDialogPanel = GetDialogWindowPanelId();
    SetTopPopupId(static_cast<LONG>(nDialogPanel));
    ShowDialogPanels(nDialogPanel);

    // 7. The dialog viewport, the camera's return point, the cursor and a clean page.
    SetPendingViewport(COmnara::VIEWPORT_RECT_2, FALSE);
    CGameArea* pVisible = pGame->GetVisibleArea();
    if (pVisible != NULL) {
        INT nViewX = 0;
        INT nViewY = 0;
        pVisible->m_cOmnara.GetViewPosition(nViewX, nViewY);
        const RECT rViewport = pVisible->m_cOmnara.rViewPort;
        // The same corner-free offset that StartDialog stores, so UpdateDialog can restore the
        // camera for either way of opening.
        m_ptDialogScroll.x = nViewX - rViewport.left;
        m_ptDialogScroll.y = nViewY - rViewport.top;
        m_dialogAreaResRef = pVisible->m_resRef;
    } else {
        m_dialogAreaResRef = CResRef();
    }
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->SetCursor(0, FALSE, -1);
    }
    pGame->SetInteractionState(4);
    if (pVisible != NULL) {
        pVisible->m_nScrollState = 0;
    }
    DisplayTextColored(CString(), CString(), 0, 0, -1, FALSE);
}

// The flag is sent along with the end message by UpdateDialog. The stored selection is passed on
// only while no reply is pending.
void CScreenWorld::ContinueDialog()
{
    m_bDialogContinue = TRUE;
    if (!m_bDialogReplyPending && m_pGameDialog != NULL) {
        m_pGameDialog->SetReplySelection(m_nDialogReplySelection);
    }
}

void CScreenWorld::SetDialogPortrait(const CResRef& portrait, LONG nValue)
{
    const BOOL bSession = DialogSessionOpen();
    const DWORD aSingle[] = { 29 };
    const DWORD aSession[] = { 30, 31 };
    // A session has two dialog panels and both pictures are set, so the portrait is right
    // whichever one is on show. The picture is control 6 there and control 4 in single player.
    const DWORD* pPanels = bSession ? aSession : aSingle;
    const INT nPanels = bSession ? 2 : 1;
    const DWORD nControl = bSession ? 6 : 4;
    for (INT n = 0; n < nPanels; n++) {
        CUIPanel* pPanel = m_cUIManager.GetPanel(pPanels[n]);
        auto* pPicture
            = pPanel != NULL ? dynamic_cast<CUIControlButtonWorldDialogPicture*>(pPanel->GetControl(nControl)) : NULL;
        if (pPicture != NULL) {
            pPicture->SetPicture(portrait, nValue);
        }
    }
}

// Returns TRUE when the key was used up. Only the owner, with a state on show, can answer; in
// other cases the key is left to the caller.
BOOL CScreenWorld::OnDialogKey(SHORT nKey)
{
    COmnGame* pGame = DialogGame();
    if (pGame == NULL || InputMode(pGame) != CGameSave::INPUT_MODE_DIALOG || m_pGameDialog == NULL
        || !m_pGameDialog->m_bStateShown || !m_bDialogOwner) {
        return FALSE;
    }
    if (nKey == VK_RETURN) {
        ContinueDialog();
        return TRUE;
    }
    LONG nDigit = 0;
    if (nKey >= '1' && nKey <= '9') {
        nDigit = nKey - '0';
    } else if (nKey >= VK_NUMPAD1 && nKey <= VK_NUMPAD9) {
        // Both digit rows give the same number: '7' is 55 - 48 = 7, and numpad 3 is 99 - 96 = 3.
        // Zero is in neither range and is not consumed.
        nDigit = nKey - VK_NUMPAD0;
    } else {
        return FALSE;
    }
    CGameDialogState* pState = m_pGameDialog->GetState(m_pGameDialog->m_nCurrentState);
    if (pState == NULL) {
        return TRUE;
    }
    for (LONG j = 0; j < pState->GetSize(); j++) {
        CGameDialogReply* pReply = pState->GetReply(j);
        // The key is matched against the reply's own number, not its place in the list, since the
        // two can differ. If the entry at index 2 carries number 1, pressing 1 selects index 2.
        // Replies without an entry are passed over.
        if (pReply->m_nNumber == nDigit && pReply->m_pEntry != NULL) {
            m_pGameDialog->SetReplySelection(j);
            break;
        }
    }
    // A digit that matches no reply is still consumed, so it cannot trigger another action while
    // the dialog is open.
    return TRUE;
}
