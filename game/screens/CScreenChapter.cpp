// CScreenChapter: construction, the engine's slots, keys and mouse, the timer and render steps,
// Done and Replay (see the header).
#include "CScreenChapter.h"

#include "CDWordList.h"
#include "CGameArea.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenMovies.h"
#include "CScreenStart.h"
#include "CScreenStore.h"
#include "CScreenWorld.h"
#include "CSoundMixer.h"
#include "CTavrelTessel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ScreenChapterSupport.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "UIControlsChapter.h"
#include "afx/CSingleLock.h"
#include "win32/Time.h"
#include "win32/VirtualKeys.h"

namespace {

const CResRef CHAPTER_CHU("GUICHAP");
const CResRef CHAPTER_FONT("VARNEL");
// The panels that start hidden: every chapter panel and every text panel (a dream's number + 50
// reaches below 52).
const DWORD HIDDEN_PANELS[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59,
    60, 61, 62, 100, 101, 63 };
// The songs of the credits and of a picture text.
constexpr INT SONG_CREDITS = 82;
constexpr INT SONG_PICTURES = 83;
// The game's cut-scene input modes and the dialog modes whose dialog the world screen refreshes.
constexpr DWORD INPUT_CUTSCENE_A = 0x1016E;
constexpr DWORD INPUT_CUTSCENE_B = 0x3016E;
constexpr DWORD INPUT_DIALOG_A = 0x182;
constexpr DWORD INPUT_DIALOG_B = 0x502;

} // namespace

// An optional replacement clock: while it is null, Now falls back to GetTickCount. The scroll, the
// automatic close and the client time-out all read the time through Now, so replacing it moves
// them together.
DWORD (*CScreenChapter::s_pfnTickCount)() = nullptr;

DWORD CScreenChapter::Now()
{
    return s_pfnTickCount != nullptr ? s_pfnTickCount() : GetTickCount();
}

// The render lock is created on the UI manager's critical section but not taken (FALSE).
// OnDoneButtonClick takes it later. A narration index of -1 means that no narration is pending.
CScreenChapter::CScreenChapter()
    : m_pRenderLock(new CSingleLock(&m_cUIManager.m_csRender, FALSE))
    , m_bCtrlKeyDown(0)
    , m_pMainPanel(NULL)
    , m_nChapter(0)
    , m_nPanelNumber(0)
    , m_pTextList(NULL)
    , m_nPictureTimer(0)
    , m_nPictureIndex(0)
    , m_nNarrationIndex(-1)
    , m_nLine(1)
    , m_bFirstFrameDrawn(FALSE)
    , m_nStartTime(0)
    , m_nTotalTime(0)
    , m_nMsPerLine(MIN_MS_PER_LINE)
    , m_pTextControl(NULL)
    , m_nScrollDoneTime(0)
    , m_bScrollDone(FALSE)
    , m_nMode(MODE_CHAPTER)
    , m_nMusicCountdown(10)
    , m_bTextDone(FALSE)
{
    m_pVirtualKeys[0] = CKeyInfo(VK_ESCAPE, 255, 0);
    m_pVirtualKeys[1] = CKeyInfo(VK_RETURN, 255, 0);
    m_pVirtualKeys[2] = CKeyInfo(VK_SNAPSHOT, 255, 0);
    m_pVirtualKeys[3] = CKeyInfo('8', 0, 0);
    m_pVirtualKeys[4] = CKeyInfo(VK_TAB, 255, 0);
    // OnKeyDown reads these bytes as the codes of the pressed keys, and 0 matches none of its
    // cases.
    for (BYTE& nFlag : m_pVirtualKeysFlags) {
        nFlag = 0;
    }
    SelectVideoMode(0);
}

CScreenChapter::~CScreenChapter()
{
    // The lock object goes first, while the critical section it refers to still exists; its
    // destructor releases a lock that is still held.
    m_pRenderLock.reset();
    if (m_cNarration.IsSoundPlaying(FALSE)) {
        m_cNarration.Stop();
    }
    delete m_pTextList;
    m_pTextList = NULL;
    DeletePictures();
}

// The list owns its CResRef objects but stores them as untyped pointers, so each one is cast back
// before the delete. An empty list is fine, which lets the stop, refuse and load paths call this
// freely.
void CScreenChapter::DeletePictures()
{
    while (!m_lPictures.IsEmpty()) {
        delete static_cast<CResRef*>(m_lPictures.RemoveHead());
    }
}

// ---- lifecycle ----------------------------------------------------------------------------------

void CScreenChapter::EngineInitialized()
{
    ChapterScreenInit(this, CHAPTER_CHU);
    m_nSelectedCharacter = 0;
    m_bCtrlKeyDown = 0;
    m_pControlWheelFocus = NULL;
    // A number without a panel is skipped. SetMainPanel later activates the one panel that a text
    // needs.
    for (DWORD nPanel : HIDDEN_PANELS) {
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetControlsActive(FALSE);
        }
    }
}

void CScreenChapter::EngineDestroyed()
{
    // The pointer was obtained from the UI manager, so it is dropped before UnInit.
    m_pMainPanel = NULL;
    m_cUIManager.UnInit();
}

void CScreenChapter::EngineGameInit()
{
    m_nSelectedCharacter = 0;
    m_bCtrlKeyDown = 0;
    m_pControlWheelFocus = NULL;
}

// Pairs with EngineDeactivated, which unregisters the font registered here. Without the global
// game object only the font and this screen's own cursor are set.
void CScreenChapter::EngineActivated()
{
    m_cVidFont.SetResRef(CHAPTER_FONT, FALSE, TRUE);
    m_cVidFont.RegisterFont();
    SetCursor(0);
    if (g_pTavrelTessel == NULL) {
        return;
    }
    COmnCursor* pCursor = g_pTavrelTessel->m_pObjectCursor;
    if (pCursor != NULL) {
        pCursor->SetVisible(TRUE);
        pCursor->SetCursor(0, TRUE, -1);
        pCursor->ApplyToVidMode(pVidMode);
    }
    m_cUIManager.InvalidateRect(NULL);
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CGameArea* pArea = pGame != NULL ? pGame->GetVisibleArea() : NULL;
    // A countdown still above zero is cut to zero and the song type changed with it; an area whose
    // countdown has already run out keeps its song type.
    if (pArea != NULL && pArea->m_nBattleCountdown > 0) {
        pArea->m_nBattleCountdown = 0;
        pArea->m_nSongType = 0x100;
    }
    // Delays the mode's own song: ten timer updates count 10 down to 0, the eleventh starts the
    // song and leaves -1, and a negative value stops the count until the next activation.
    m_nMusicCountdown = 10;
    g_pTavrelTessel->cSoundMixer.StartSong(-1, 5, FALSE);
}

void CScreenChapter::EngineDeactivated()
{
    m_cVidFont.UnregisterFont();
    if (g_pTavrelTessel == NULL) {
        return;
    }
    // Without a game this is 0xFFFFFFFF, which equals none of the modes tested below, so the
    // cursor stays visible and no dialog is refreshed.
    const DWORD nMode = ChapterInputMode();
    COmnCursor* pCursor = g_pTavrelTessel->m_pObjectCursor;
    if (pCursor != NULL) {
        if (nMode == INPUT_CUTSCENE_A || nMode == INPUT_CUTSCENE_B) {
            pCursor->SetVisible(FALSE);
        }
        pCursor->ApplyToVidMode(pVidMode);
    }
    m_cUIManager.ClearCapture();
    if ((nMode == INPUT_DIALOG_A || nMode == INPUT_DIALOG_B) && g_pTavrelTessel->m_pEngineWorld != NULL) {
        g_pTavrelTessel->m_pEngineWorld->UpdateDialog(FALSE, TRUE);
    }
    g_pTavrelTessel->cSoundMixer.StartSong(-1, 5, FALSE);
}

// Ends a text that is still showing and, on a client, signals the host so that its wait for this
// player can end. With no text loaded StopText sends nothing.
void CScreenChapter::CleanUp()
{
    StopText(TRUE);
}

// ---- mouse and keys -----------------------------------------------------------------------------

void CScreenChapter::OnMouseMove(LONG x, LONG y)
{
    m_cUIManager.OnMouseMove(x, y);
}

void CScreenChapter::OnLButtonDblClk(LONG x, LONG y)
{
    m_cUIManager.OnLButtonDblClk(x, y);
}

void CScreenChapter::OnLButtonDown(LONG x, LONG y)
{
    ChapterCursorPressed(TRUE);
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenChapter::OnLButtonUp(LONG x, LONG y)
{
    ChapterCursorPressed(FALSE);
    m_cUIManager.OnLButtonUp(x, y);
}

void CScreenChapter::OnRButtonDown(LONG x, LONG y)
{
    ChapterCursorPressed(TRUE);
    m_cUIManager.OnRButtonDown(x, y);
}

void CScreenChapter::OnRButtonUp(LONG x, LONG y)
{
    ChapterCursorPressed(FALSE);
    m_cUIManager.OnRButtonUp(x, y);
}

// Handles at most NUM_VIRTUAL_KEYS codes, whatever count is passed in. The UI manager gets each
// key first, and a key it consumes never reaches the switch; Return, for example, closes the text
// only when the UI manager did not use it.
void CScreenChapter::OnKeyDown(SHORT nKeys)
{
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        switch (nKey) {
        case VK_TAB:
            m_cUIManager.ForceToolTip();
            break;
        case VK_RETURN:
            OnDoneButtonClick();
            break;
        case VK_SNAPSHOT:
            if (g_pTessel != NULL && g_pTessel->m_pActiveEngine != NULL
                && g_pTessel->m_pActiveEngine->pVidMode != NULL) {
                g_pTessel->m_pActiveEngine->pVidMode->RequestPrintScreen();
            }
            break;
        default:
            break;
        }
    }
}

// The character's index doubles as a control number on panel 1, so the old index is kept long
// enough to redraw the control being left.
void CScreenChapter::SelectCharacter(LONG nCharacter)
{
    const LONG nOld = m_nSelectedCharacter;
    m_nSelectedCharacter = nCharacter;
    UpdateMainPanel();
    if (CUIPanel* pPanel = m_cUIManager.GetPanel(1)) {
        if (CUIControlBase* pControl = pPanel->GetControl(static_cast<DWORD>(nOld))) {
            pControl->InvalidateRect();
        }
    }
    m_cUIManager.InvalidateRect(NULL);
}

// ---- timer and render ---------------------------------------------------------------------------

void CScreenChapter::TimerAsynchronousUpdate()
{
    if (m_nMusicCountdown >= 0) {
        // The song is chosen when the count ends, not at activation, so it follows the mode and
        // panel in force at that moment. The count goes on to -1 even when there is no mixer to
        // use.
        if (m_nMusicCountdown == 0 && g_pTavrelTessel != NULL) {
            CSoundMixer& mixer = g_pTavrelTessel->cSoundMixer;
            switch (m_nMode) {
            case MODE_CHAPTER:
            case MODE_DREAM:
            case MODE_DREAM_IN_STORE:
                mixer.StartSong(-1, 3, FALSE);
                break;
            case MODE_END_CREDITS:
            case MODE_MOVIE_CREDITS:
                mixer.StartSong(SONG_CREDITS, 1, FALSE);
                break;
            case MODE_TEXT:
                // A plain text starts a song only on the picture panel; on the other text panels
                // nothing is started here.
                if (m_pMainPanel != NULL && m_pMainPanel->m_nID == PANEL_PICTURES) {
                    mixer.StartSong(SONG_PICTURES, 3, FALSE);
                }
                break;
            default:
                break;
            }
        }
        m_nMusicCountdown--;
    }

    // Narration and scrolling wait until TimerSynchronousUpdate has drawn the text once, because
    // the start time they run against is taken there.
    if (m_bFirstFrameDrawn && m_pTextList != NULL) {
        // The index names the next entry to play and moves on only after the current sound has
        // ended. With three entries, 1 and 2 are played, then index 3 equals the count and becomes
        // -1. Entry 0 is the title and is not narrated.
        if (m_nNarrationIndex > 0 && !m_cNarration.IsSoundPlaying(FALSE)) {
            if (m_nNarrationIndex < m_pTextList->GetCount()) {
                ChapterLoadNarration(m_cNarration, m_pTextList->GetAt(m_nNarrationIndex));
                m_cNarration.Play(FALSE);
                m_nNarrationIndex++;
            } else {
                m_nNarrationIndex = -1;
            }
        }
        if (m_pTextControl != NULL) {
            if (!m_bScrollDone && m_nLine >= m_pTextControl->GetLineCount() - m_pTextControl->m_nVisibleLines) {
                m_nScrollDoneTime = Now();
                m_bScrollDone = TRUE;
            }
            // Asks for one more line; ScrollStep clears the request once it has moved a line, so
            // it has to be renewed here.
            ChapterRequestScroll(m_pTextControl);
        }
    }

    // The session's automatic close, once (a closed text has no list); unsigned subtraction
    // handles the wrap of the tick count.
    if (m_bScrollDone && m_pTextList != NULL && ChapterSessionOpen() && Now() - m_nScrollDoneTime > AUTO_CLOSE_MS) {
        OnDoneButtonClick();
    }

    if (!m_lPictures.IsEmpty()) {
        // The value before the increment is compared, so from a timer of 0 the change comes on
        // update PICTURE_TICKS + 2, and the reset to 0 gives later rounds the same length.
        const INT nBefore = m_nPictureTimer++;
        if (nBefore > PICTURE_TICKS) {
            m_nPictureTimer = 0;
            POSITION pos = m_lPictures.FindIndex(m_nPictureIndex);
            if (pos != NULL) {
                const CResRef* pPicture = static_cast<const CResRef*>(m_lPictures.GetAt(pos));
                ChapterShowPicture(m_cUIManager.GetPanel(PANEL_PICTURES), *pPicture);
            }
            m_nPictureIndex++;
            if (m_nPictureIndex > m_lPictures.GetCount()) {
                m_nPictureIndex = 0;
            }
        }
    }

    SetCursor(0);
    m_cUIManager.TimerUpdate();
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->ApplyToVidMode(pVidMode);
    }
}

void CScreenChapter::TimerSynchronousUpdate()
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->GetObjectGame() != NULL) {
        g_pTavrelTessel->GetObjectGame()->SynchronousUpdate();
    }
    m_cUIManager.Render();
    if (pVidMode != NULL) {
        pVidMode->Flip(TRUE);
    }
    // The scroll clock starts with the first frame drawn after SetMainPanel has finished, so time
    // spent loading and laying out the text does not count as scrolling time.
    if (!m_bFirstFrameDrawn && m_bTextShown) {
        m_nStartTime = Now();
        m_bFirstFrameDrawn = TRUE;
    }
}

// ---- buttons ------------------------------------------------------------------------------------

void CScreenChapter::RestartText()
{
    if (m_cNarration.IsSoundPlaying(FALSE)) {
        m_cNarration.Stop();
    }
    if (m_pTextControl != NULL && m_pTextControl->m_plstStrings != NULL) {
        m_pTextControl->SetTopString(m_pTextControl->m_plstStrings->GetHeadPosition());
        m_pTextControl->m_nScrollOffset = 0;
    }
    // The narration starts again at entry 1, the first paragraph.
    m_nNarrationIndex = 1;
    m_nLine = 1;
    m_bScrollDone = FALSE;
    m_nStartTime = Now();
    m_nPictureIndex = 0;
}

void CScreenChapter::RestartIfShowing()
{
    if (m_pTextList != NULL) {
        RestartText();
    }
}

// Reached from the Return key and the automatic close. The mode set by the start function decides
// both how the text ends and which screen follows.
void CScreenChapter::OnDoneButtonClick()
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    // Held through the mode's work; the session waits give it up while they wait.
    m_pRenderLock->Lock();
    if (g_bLoggingOn) {
        CString sLine;
        sLine.Format("TKMain: chapter screen %s closed", static_cast<const char*>(m_resText.GetResRefStr()));
        LogLineEndedWhenOn(&g_logFile, sLine);
    }
    CEngine* pNext = NULL;
    switch (m_nMode) {
    case MODE_CHAPTER:
        StopText(TRUE);
        pNext = g_pTavrelTessel->m_pEngineWorld;
        break;
    case MODE_DREAM:
        EndDream();
        pNext = g_pTavrelTessel->m_pEngineWorld;
        break;
    case MODE_DREAM_IN_STORE:
        EndDream();
        pNext = g_pTavrelTessel->m_pEngineStore;
        break;
    case MODE_END_CREDITS:
        StopText(TRUE);
        if (g_pTavrelTessel->m_pEngineStart != NULL) {
            // Set before the switch, so that the start screen is activated with this state.
            g_pTavrelTessel->m_pEngineStart->m_nEngineState = 0;
        }
        pNext = g_pTavrelTessel->m_pEngineStart;
        break;
    case MODE_MOVIE_CREDITS:
        StopText(TRUE);
        pNext = g_pTavrelTessel->m_pEngineMovies;
        break;
    case MODE_TEXT:
        // In a session this call can last until every player is done; it gives up the render lock
        // while it waits and returns with the lock held again.
        EndTextMultiplayer();
        pNext = g_pTavrelTessel->m_pEngineWorld;
        break;
    default:
        WarningFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
    // The lock is released before the next screen is selected. If the mode is unknown or that
    // screen does not exist, pNext is null and this screen stays active.
    m_pRenderLock->Unlock();
    if (pNext != NULL) {
        SelectEngine(pNext);
    }
}
