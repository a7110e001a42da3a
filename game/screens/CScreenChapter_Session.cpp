// CScreenChapter: the host's start functions and the ends of a dream or a text in a session: the
// host waits for every client's signal '1' (removing those that stay silent past the client
// time-out), a client for the host's 't','c' (see the header).
#include "CScreenChapter.h"

#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVariable.h"
#include "ScreenChapterSupport.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/Kernel.h"

namespace {

// The rounds of the session waits.
constexpr DWORD WAIT_ROUND_MS = 60;
constexpr DWORD FRAME_WAIT_MS = 25;

CScreenWorld* World()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineWorld : NULL;
}

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Asks the active screen to hand over to the chapter screen (nothing when it is already active).
void SelectChapter(CScreenChapter* pChapter)
{
    CEngine* pActive = g_pTessel != NULL ? g_pTessel->m_pActiveEngine : NULL;
    if (pActive != NULL && pActive != pChapter) {
        pActive->SelectEngine(pChapter);
    }
}

// A frame asked of the main thread.
void RequestFrame()
{
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTavrelMessage.Network().RequestFrame();
    }
}

// The end of the host's part: joins allowed as before the text, the text-showing flag cleared.
void EndHostText(BOOL bUnpause)
{
    CScreenWorld* pWorld = World();
    if (pWorld == NULL) {
        return;
    }
    pWorld->m_bHardPaused = 0;
    if (bUnpause && !pWorld->m_bPausedBeforeSequence && pWorld->m_bPaused) {
        pWorld->TogglePauseGame(FALSE, TRUE, static_cast<LONG>(g_pTavrelTessel->m_cTavrelMessage.Network().GetLocalPlayerID()));
    }
    if (COmnGame* pGame = Game()) {
        pGame->GetMultiplayerSettings().SetJoinRequestOption(pWorld->m_nSavedJoinRequestOption, TRUE);
    }
}

} // namespace

// ---- the host's start functions -----------------------------------------------------------------

void CScreenChapter::SetChapterVariable(BYTE nChapter)
{
    COmnGame* pGame = Game();
    CVariable* pVariable = pGame != NULL ? pGame->GetVariables().FindKey(COMNGAME_CHAPTER) : NULL;
    if (pVariable != NULL) {
        pVariable->m_nValue = nChapter;
    }
}

void CScreenChapter::StartChapterMultiplayerHost(BYTE nChapter, const CResRef& text)
{
    SetChapterVariable(nChapter);
    CScreenWorld* pWorld = World();
    if (!text.IsEmpty() && pWorld != NULL) {
        pWorld->BeginBlockingSequence(STRREF_CHAPTER_NOTICE, TRUE);
    }
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTavrelMessage.SendChapterAnnouncement(nChapter, text);
    }
    if (!text.IsEmpty()) {
        StartChapter(text);
        SelectChapter(this);
    }
}

void CScreenChapter::StartTextMultiplayerHost(const CResRef& text)
{
    CScreenWorld* pWorld = World();
    if (pWorld != NULL) {
        pWorld->BeginBlockingSequence(STRREF_TEXT_NOTICE, TRUE);
    }
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTavrelMessage.SendTextAnnouncement(text);
    }
    if (!text.IsEmpty()) {
        StartText(text.GetResRefStr());
        SelectChapter(this);
    }
}

// ---- the ends in a session ----------------------------------------------------------------------

void CScreenChapter::WaitForClients()
{
    if (g_pTavrelTessel == NULL) {
        return;
    }
    CTavrelMessage& message = g_pTavrelTessel->m_cTavrelMessage;
    // The render lock is released while the clients are awaited, so that frames go on.
    const BOOL bHeld = ReleaseRenderLock();
    DWORD nStart = Now();
    while (ChapterSessionOpen()) {
        if (message.CheckSignal(CTavrelMessage::SIGNAL_SERVER, '1') == TRUE) {
            break;
        }
        if (Now() - nStart > message.m_nClientTimeout * 1000u) {
            // The time-out of the usual exchange: the first silent client is removed, and the
            // next one gets the time-out again.
            message.KickPlayersWithoutSignal(CTavrelMessage::SIGNAL_SERVER, '1');
            nStart = Now();
        }
        RequestFrame();
        SleepEx(WAIT_ROUND_MS, FALSE);
    }
    RetakeRenderLock(bHeld);
}

BOOL CScreenChapter::ReleaseRenderLock()
{
    if (!m_pRenderLock->IsLocked()) {
        return FALSE;
    }
    m_pRenderLock->Unlock();
    return TRUE;
}

void CScreenChapter::RetakeRenderLock(BOOL bHeld)
{
    if (bHeld) {
        m_pRenderLock->Lock();
    }
}

void CScreenChapter::EndDream()
{
    COmnGame* pGame = Game();
    if (pGame != NULL) {
        ScreenStoreSupport::CObjectAccess first(pGame->GetCharacterId(0), CGameObjectArray::THREAD_ASYNCH, TRUE);
        if (CGameSprite* pSprite = first.Sprite()) {
            if (!m_resDreamAbility.IsEmpty()) {
                pSprite->AddSpell(m_resDreamAbility, TRUE);
            }
        }
    }
    StopText(TRUE);
    if (ChapterSessionHost() && m_nMode == MODE_DREAM_IN_STORE) {
        WaitForClients();
        EndHostText(FALSE);
    }
}

void CScreenChapter::EndTextMultiplayer()
{
    StopText(TRUE);
    if (!ChapterSessionOpen() || g_pTavrelTessel == NULL) {
        return;
    }
    CTavrelMessage& message = g_pTavrelTessel->m_cTavrelMessage;
    ShowWaitMessage(STRREF_WAITING);
    if (ChapterSessionHost()) {
        WaitForClients();
        EndHostText(TRUE);
        message.SendChapterTextDone();
        return;
    }
    const BOOL bHeld = ReleaseRenderLock();
    while (!m_bTextDone && ChapterSessionOpen()) {
        INT nSlot = -1;
        std::vector<BYTE> aMessage;
        while (message.FetchSpecificMessage(CTavrelMessage::MSG_TYPE_SCREEN_TEXT,
            CTavrelMessage::MSG_SUBTYPE_TEXT_DONE, &nSlot, aMessage)) {
            message.OnChapterTextDone(nSlot, aMessage.data(), static_cast<DWORD>(aMessage.size()));
        }
        if (m_bTextDone) {
            break;
        }
        RequestFrame();
        SleepEx(WAIT_ROUND_MS, FALSE);
    }
    RetakeRenderLock(bHeld);
    m_bTextDone = FALSE;
}

void CScreenChapter::ShowWaitMessage(STRREF strText)
{
    if (m_pMainPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pMainPanel != NULL", NULL);
        return;
    }
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        if (m_pTextControl != NULL) {
            m_pTextControl->DisplayString(CString(""), FetchString(strText), m_pTextControl->m_rgbNameColor,
                m_pTextControl->m_rgbTextColor, -1, FALSE);
        }
        if (auto* pDone = dynamic_cast<CUIControlButton*>(m_pMainPanel->GetControl(CONTROL_DONE))) {
            pDone->SetEnabled(FALSE);
            pDone->SetActive(FALSE);
        }
    }
    if (g_pTessel == NULL || g_pTessel->m_pActiveEngine != this) {
        return;
    }
    // One frame drawn with the lock free; a frame that never comes (the main thread gone) ends
    // the wait with the session.
    const BOOL bHeld = ReleaseRenderLock();
    RequestFrame();
    while ((g_pTessel->m_bFrameRequested || g_pTessel->m_bRendering) && !g_pTessel->m_bShutDown) {
        SleepEx(FRAME_WAIT_MS, FALSE);
    }
    RetakeRenderLock(bHeld);
}
