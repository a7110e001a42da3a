// CLoadingStatus: the loading-progress screen (see the header).
#include "CLoadingStatus.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "CGameArea.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CVidMode.h"
#include "STR_RES.h"
#include "TsUtil.h"
#include "win32/Ini.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

namespace {

// These names are passed to the mosaics and cells as resource references in SetUp on each start,
// so a change here takes effect with the next load.
const char* const FRAME_ART = "GPROGBAR";
const char* const BAR_CELL = "loadbar";
const char* const COUNTER_CELL = "loadcntr";
const char* const TEXT_FONT = "STONESML";
const char* const PLAYER_ICON = "GTRSPSK";
const char* const PLAYER_ICON_READY = "GTRSPSK2";
const char* const PLAYER_BACKGROUND = "GTRSPBG";
const char* const PLAYER_BAR = "GTRSPBAR";
const char* const PLAYER_CAP = "GTRSPCAP";
// The profile entry that carries the hint number from one load to the next; AdvanceHint reads it
// and writes it back.
const char* const HINT_SECTION = "Game Options";
const char* const HINT_KEY = "Current Loading Hint";

// The two picture sets, by loading-screen number.
const char* const BASE_PICTURES[]
    = { "GTRSK001", "GTRSK002", "GTRSK003", "GTRSK004", "GTRSK005", "GTRSK006" };
// Indexed by number minus one, so a picture's name need not match its number: number 11 shows the
// same picture as number 7, and numbers 15 and 16 show LDSRCN18 and LDSRCN19.
const char* const EXPANSION_PICTURES[] = { "LDSRCN01", "LDSRCN02", "LDSRCN03", "LDSRCN04", "LDSRCN05",
    "LDSRCN06", "LDSRCN07", "LDSRCN08", "LDSRCN09", "LDSRCN10", "LDSRCN07", "LDSRCN12", "LDSRCN13",
    "LDSRCN14", "LDSRCN18", "LDSRCN19" }; // numbers 1 to 16

// SetUp selects this cursor but hides the pointer in the same call; TearDown goes back to
// CURSOR_NORMAL and shows it.
const INT CURSOR_LOADING = 100;
const INT CURSOR_NORMAL = 0;
// The input modes of the game's cut scenes, in which the pointer stays hidden after a load.
const DWORD INPUT_MODE_CUTSCENE = 0x1016E;
const DWORD INPUT_MODE_CUTSCENE_DIALOG = 0x3016E;
const INT SONG_START_SCREEN = 33;
const INT SONG_START_SCREEN_EXPANSION = 81;
const INT SONG_MODE_FADE_SHORT = 5;
// SetUp sleeps this many milliseconds between stopping and restarting the sound, so every start of
// the loading screen takes at least a second.
const DWORD SOUND_RESTART_PAUSE = 1000;
// Update sleeps this long after each drawn step, which limits one calling thread to about ten
// progress frames a second.
const DWORD PROGRESS_FRAME_PAUSE = 100;
const DWORD DISPLAY_WAIT_STEP = 50;
const DWORD INPUT_WAIT_STEP = 25;
// Both the size of the line array in DrawHint and the limit given to the word wrap; the two must
// stay equal or the wrap could write past the array.
const BYTE MAX_HINT_LINES = 4;

// Counts come from callers and from remote players; a negative one is treated as 0 so that no bar
// runs backwards.
LONG NonNegative(LONG n)
{
    return n < 0 ? 0 : n;
}

// ----- What the screen reads and calls of the game session, the world screen, the cursor and
// the network layer -----

// The pointer: cursor nCursor, the cursor object's visible flag, applied to the active video
// mode (which picks the pressed variant while a button is held). Without a cursor object the
// visible flag goes straight to the video mode.
void SetPointer(INT nCursor, BOOL bForce, BOOL bVisible)
{
    if (g_pTavrelTessel == NULL) {
        return;
    }
    CVidMode* pMode = g_pTavrelTessel->GetCurrentVideoMode();
    COmnCursor* pCursor = g_pTavrelTessel->m_pObjectCursor;
    if (pCursor == NULL) {
        if (pMode != NULL) {
            // The main thread reads it under the mode's pointer lock to draw the pointer.
            pMode->m_csPointer.Lock();
            pMode->SetPointerVisible(bVisible);
            pMode->m_csPointer.Unlock();
        }
        return;
    }
    // The cursor object is brought up to date first and only then applied, because ApplyToVidMode
    // is what carries both settings to the display.
    pCursor->SetCursor(nCursor, bForce, -1);
    pCursor->SetVisible(bVisible);
    pCursor->ApplyToVidMode(pMode);
}

// The picture the game chose for this load: its number, the named picture that the marker asks
// for, and whether the expansion's pictures are the stock ones.
void GetLoadingScreen(COmnGame* pGame, INT& nNumber, CResRef& customPicture, BOOL& bExpansionSet)
{
    // Without a game the answers are number 0, an empty picture name and the base picture set, so
    // SelectPicture can run before a game exists.
    nNumber = pGame != NULL ? pGame->m_nLoadingScreen : 0;
    customPicture = pGame != NULL ? pGame->m_loadingScreenResRef : CResRef();
    bExpansionSet = pGame != NULL && pGame->m_bExpansion != 0;
}

// The game object's render-path step (save pictures, disposable items), once a frame.
void GameSynchronousUpdate(COmnGame* pGame)
{
    if (pGame != NULL) {
        pGame->SynchronousUpdate();
    }
}

// Whether a game is set up, and its input mode.
BOOL GetGameInputMode(COmnGame* pGame, DWORD& dwInputMode)
{
    // The mode means something only when the result is TRUE: a game object that exists but has no
    // game loaded still fills it in. TearDown therefore tests both.
    if (pGame == NULL) {
        dwInputMode = 0;
        return FALSE;
    }
    dwInputMode = pGame->GetGameSave().m_mode;
    return pGame->m_bGameLoaded;
}

// The game's visible area (its sound, weather and music are reset around the load).
BOOL HasVisibleArea(COmnGame* pGame)
{
    return pGame != NULL && pGame->GetVisibleArea() != NULL;
}

// With bLoading: no area's sounds play (the application's sound area is none) and the weather
// restarts; without it: the visible area's sounds play again, the weather goes on, and the area's
// music begins 80 ticks later.
void ResetAreaSound(COmnGame* pGame, BOOL bLoading)
{
    // The caller must have checked HasVisibleArea: neither the game nor the area is tested here,
    // and the branch without bLoading writes to the area.
    CGameArea* pArea = pGame->GetVisibleArea();
    CSoundMixer& mixer = g_pTessel->cSoundMixer;
    // The mixer's current area is changed before the sound list is updated, so that the update
    // already works with the new area.
    mixer.SetCurrentArea(bLoading ? CSoundMixer::NO_AREA_SHOWN : static_cast<void*>(pArea));
    mixer.UpdateSoundList();
    CTavrelTessel* pApp = g_pTavrelTessel;
    CScreenWorld* pWorld = pApp != NULL ? pApp->GetScreenWorld() : NULL;
    if (pWorld != NULL) {
        pWorld->m_weather.ResetWeather(bLoading);
    }
    if (!bLoading) {
        // Clearing the started flag together with setting the delay makes the area's song count as
        // not yet begun, so it starts afresh after the load.
        pArea->m_nSongDelay = 80;
        pArea->m_bSongStarted = FALSE;
    }
}

// The hint into the world screen's message window without a speaker, then an empty line.
void ShowHintInWorldScreen(CScreenWorld* pWorld, const CString& sHint, COLORREF rgbText)
{
    if (pWorld == NULL) {
        return;
    }
    pWorld->DisplayTextColored(CString(), sHint, RGB(0, 0, 0), rgbText, -1, FALSE);
    pWorld->DisplayText(CString(), CString(), -1, FALSE);
}

// The active screen's interface is drawn again in full.
void InvalidateActiveScreen(CEngine* pEngine)
{
    // The cast yields NULL both for no engine at all and for an engine that is not a
    // CTavrelEngine; in either case nothing is redrawn.
    CTavrelEngine* pScreen = dynamic_cast<CTavrelEngine*>(pEngine);
    if (pScreen != NULL) {
        pScreen->GetManager()->InvalidateRect(NULL);
    }
}

// The player in a slot of the session: FALSE for a free slot; otherwise its name and whether it
// is the local player.
BOOL GetSlotPlayer(int nSlot, CString& sName, BOOL& bLocal)
{
    // Both outputs are reset before the test, so a free slot never leaves the caller with a name
    // or a local flag from an earlier call. A player ID of 0 marks the free slot.
    sName.Empty();
    bLocal = FALSE;
    if (g_pTessel == NULL || g_pTessel->cNetwork.GetPlayerID(nSlot) == 0) {
        return FALSE;
    }
    g_pTessel->cNetwork.GetPlayerName(nSlot, sName);
    bLocal = nSlot == g_pTessel->cNetwork.GetLocalPlayerLocation();
    return TRUE;
}

CString FetchText(STRREF strref)
{
    STR_RES str;
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTlkTable.Fetch(strref, str);
    }
    return str.szText;
}

// This and IsRebuilding read the application's flag anew on each call, which lets the waiting
// loops poll them. Without an application object both answer FALSE, so no loop waits on it.
BOOL IsSuspended()
{
    return g_pTessel != NULL && g_pTessel->m_bSuspended != 0;
}
BOOL IsRebuilding()
{
    return g_pTessel != NULL && g_pTessel->m_bRebuildingWindow != 0;
}

// Renders a mosaic whole with its top left at (x, y) inside rClip; nothing without a resource.
void RenderMosaic(CVidMosaic& mosaic, LONG x, LONG y, const RECT& rClip)
{
    // Draw calls this outside BKLock with screen coordinates, for the position as well as for the
    // clip. Text and cells are drawn differently: inside a lock, with coordinates relative to the
    // locked rectangle.
    if (mosaic.m_cResMosaic.GetRes() == NULL) {
        return;
    }
    CSize size(0, 0);
    mosaic.GetSize(size, FALSE);
    const RECT rSource = { 0, 0, size.cx, size.cy };
    mosaic.Render(0, x, y, rSource, rClip, 0, FALSE);
}

// The caller must hold BKLock on the frame rectangle: position (0, 0) is then the frame's own
// corner and rClip is given in frame coordinates. A cell without a resource draws nothing.
void RenderCell(CVidMode* pMode, CVidCell& cell, const RECT& rClip)
{
    if (cell.m_cResCell.GetRes() != NULL) {
        pMode->BKRender(&cell, 0, 0, rClip, FALSE, 0);
    }
}

} // namespace

// The object starts switched off, with no images demanded. A hint reference of -1 means that
// HintText looks the hint up by its number.
CLoadingStatus::CLoadingStatus()
    : m_nDrawCount(0)
    , m_bActive(0)
    , m_bShowPicture(0)
    , m_strrefTitle(0)
    , m_strrefCaption(0)
    , m_nLastRedraw(0)
    , m_nHint(0)
    , m_strrefHint(static_cast<STRREF>(-1))
    , m_bLastWaiting(0)
    , m_bReactivate(FALSE)
    , m_bLayoutDoubled(FALSE)
    , m_bImagesDemanded(FALSE)
{
}

// Gives back the images if the object goes away while the loading screen is still on; after a
// normal end the flag in ReleaseImages makes this do nothing.
CLoadingStatus::~CLoadingStatus()
{
    ReleaseImages();
}

// A count of 0 makes the next Draw lay down the borders, the frame and the title again before the
// bar.
void CLoadingStatus::ResetProgress()
{
    m_nDrawCount = 0;
}

// Scales positions and sizes once for the double-size interface. The flag keeps a second call from
// doubling again, which would leave the layout at four times its size. The pictures are not
// touched here; each has its own double-size setting, made in SetUp.
void CLoadingStatus::DoubleLayout()
{
    if (m_bLayoutDoubled) {
        return;
    }
    m_bLayoutDoubled = TRUE;
    SLayout& l = m_layout;
    for (LONG* p : { &l.nFrameWidth, &l.nFrameHeight, &l.nTitleX, &l.nTitleY, &l.nHintX, &l.nHintY,
             &l.nHintWidth, &l.nPictureX, &l.nPictureY, &l.nCountDownX, &l.aCountDownY[0], &l.aCountDownY[1],
             &l.aCountDownY[2], &l.nSlotX, &l.nSlotWidth, &l.nSlotY, &l.nSlotHeight, &l.nSlotNameY,
             &l.nSlotNameWidth, &l.nSlotBackgroundY, &l.nSlotIconX, &l.nSlotIconY, &l.nSlotBarX, &l.nSlotBarY,
             &l.nSlotBarBase, &l.nSlotBarFull, &l.nSlotCapY }) {
        *p *= 2;
    }
}

// ----- Arithmetic -----

LONG CLoadingStatus::BarFrames(LONG nFrames, LONG nDone, LONG nTotal)
{
    // The number of bar frames to draw, rounded down: with 20 frames and 50 of 200 done it is 20 *
    // 50 / 200 = 5. The done part is capped at the total, so the result never exceeds nFrames, and
    // the 64-bit product cannot overflow for large counts.
    const long long nAll = NonNegative(nTotal);
    if (nAll == 0 || nFrames <= 0) {
        return 0;
    }
    const long long nPart = std::min<long long>(NonNegative(nDone), nAll);
    return static_cast<LONG>(static_cast<long long>(nFrames) * nPart / nAll);
}

// Complete means 99 percent in whole numbers: 197 of 200 gives 98 and is not complete, 198 of 200
// gives 99 and is. A total of 0 is never complete, which also avoids the division by zero.
BOOL CLoadingStatus::IsComplete(LONG nDone, LONG nTotal)
{
    const long long nAll = NonNegative(nTotal);
    if (nAll == 0) {
        return FALSE;
    }
    return static_cast<long long>(NonNegative(nDone)) * 100 / nAll >= 99;
}

// Gives the y of line nLine, counted from 0. Three lines of height 10 land at y - 10, y and y +
// 10; a single line stays at y.
LONG CLoadingStatus::HintLineY(LONG y, LONG nLine, LONG nLines, LONG h)
{
    // Symmetric around y: offsets of -3h/2, -h/2, h/2, 3h/2 for four lines, each rounded towards 0.
    return y + ((2 * nLine - (nLines - 1)) * h) / 2;
}

LONG CLoadingStatus::SlotBarEnd(LONG x, LONG nDone, LONG nTotal) const
{
    // The bar has a base length even at no progress and grows from there to its full length. With
    // a base of 10 and a full length of 110, 50 of 200 done adds 100 * 50 / 200 = 25, so the bar
    // ends 35 to the right of its start. A total of 0 leaves the base length.
    LONG nEnd = x + m_layout.nSlotBarX + m_layout.nSlotBarBase;
    const long long nAll = NonNegative(nTotal);
    if (nAll != 0) {
        const long long nPart = std::min<long long>(NonNegative(nDone), nAll);
        nEnd += static_cast<LONG>((m_layout.nSlotBarFull - m_layout.nSlotBarBase) * nPart / nAll);
    }
    return nEnd;
}

// Centres the frame on the screen: a screen 1024 wide and a frame 640 wide give x = 192. It is
// worked out on each draw from the current screen size and the layout, so it follows a change of
// either.
POINT CLoadingStatus::FrameOrigin() const
{
    const POINT pt = { (static_cast<LONG>(CVidMode::SCREENWIDTH) - m_layout.nFrameWidth) / 2,
        (static_cast<LONG>(CVidMode::SCREENHEIGHT) - m_layout.nFrameHeight) / 2 };
    return pt;
}

// ----- Update -----

void CLoadingStatus::Update(BYTE bActive, STRREF strrefTitle, LONG nDone, LONG nTotal, BYTE bShowPicture,
    STRREF strrefCaption, BYTE bWaiting, STRREF strrefWaiting, BYTE bAllPlayers, BYTE bHostCountDown,
    LONG nSecondsLeft)
{
    // One entry point serves three purposes. With nDone and nTotal both 0 the call is a command:
    // bActive 1 starts the screen and bActive 0 ends it. Any other counts are a progress step that
    // draws one frame. The lock is held throughout, so set-up, drawing and tear-down never overlap
    // between threads; every early return has to unlock.
    if (g_pTessel == NULL) {
        return;
    }
    m_cs.Lock();
    // Done and total are scaled down together, so the proportion holds while the later arithmetic
    // works on smaller numbers. Draw does the same for the remote players.
    if (nTotal > LARGE_COUNT) {
        nDone /= 1000;
        nTotal /= 1000;
    }
    // Progress steps count only while the application's progress bar is showing. Start and end
    // commands have a total of 0 and pass.
    if (g_pTessel->m_cProgressBar.m_bShowing == 0 && nTotal != 0) {
        m_cs.Unlock();
        return;
    }
    if (g_pTessel->GetCurrentVideoMode() == NULL) {
        m_cs.Unlock();
        return;
    }
    // While the screen is off only a start command gets through; an end without a start, or a late
    // progress step, is dropped here. This keeps Draw from running on images that were never set
    // up.
    if ((bActive == 0 || nDone != 0 || nTotal != 0) && m_bActive == 0) {
        m_cs.Unlock();
        return;
    }
    if (nDone == 0 && nTotal == 0) {
        // Neither a start nor an end may run while the window is being rebuilt, so the command
        // waits for it. A shut-down ends the wait.
        while (IsRebuilding() && !g_pTessel->m_bShutDown) {
            Sleep(DISPLAY_WAIT_STEP);
        }
        if (bActive == 1) {
            SetUp(bShowPicture, strrefTitle, strrefCaption);
        } else if (bActive == 0) {
            TearDown();
        }
        m_cs.Unlock();
        return;
    }
    const BOOL bDrawn = Draw(
        strrefTitle, nDone, nTotal, bWaiting, strrefWaiting, bAllPlayers, bHostCountDown, nSecondsLeft);
    m_cs.Unlock();
    // The pause comes after the unlock, so another thread can enter Update meanwhile. A step that
    // could not draw skips it.
    if (bDrawn) {
        Sleep(PROGRESS_FRAME_PAUSE);
    }
}

// ----- Set-up and tear-down -----

void CLoadingStatus::SelectPicture(BOOL bExpansionSet, INT nLoadingScreen, const CResRef& customPicture)
{
    const BOOL bDouble = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_bDoubleSizeInterface : FALSE;
    INT n = nLoadingScreen;
    // Numbers 0 and 6 ask for the picture named by the game. If that has no resource, a number
    // from 1 to 5 is drawn instead: with the Windows runtime's largest rand() of 32767, 32767 * 5
    // >> 15 is 4, which gives 5, and a rand() of 0 gives 1.
    if (n == 0 || n == 6) {
        m_mosPicture.m_cResMosaic.SetResRef(customPicture, FALSE, FALSE);
        m_mosPicture.m_bDoubleSize = bDouble;
        if (m_mosPicture.m_cResMosaic.GetRes() == NULL) {
            n = 1 + ((std::rand() * 5) >> 15);
        }
    }
    // Stays NULL for a number outside the chosen set, and the mosaic then keeps the resource it
    // already has.
    const char* szPicture = NULL;
    if (!bExpansionSet) {
        if (n >= 0 && n <= 5) {
            szPicture = BASE_PICTURES[n];
        }
    } else if (n >= 1 && n <= 16) {
        szPicture = EXPANSION_PICTURES[n - 1];
    }
    if (szPicture != NULL) {
        m_mosPicture.m_cResMosaic.SetResRef(CResRef(szPicture), FALSE, FALSE);
        m_mosPicture.m_bDoubleSize = bDouble;
    }
}

// Takes the stored hint number for this load and at once stores the following one for the next: a
// stored 4 shows hint 4 and leaves 5 behind. An unusable number, or having no game to supply the
// hint count, starts again at 0. SetUp calls it once per start, so a second start moves on by one
// as well.
void CLoadingStatus::AdvanceHint()
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    const INT nCount = pGame != NULL ? pGame->m_ruleTables.GetNumLoadingHints() : -1;
    const char* szIni = g_pTessel != NULL ? g_pTessel->GetIniFileName() : ".\\Tavrel.ini";
    // The reader answers the value unsigned: a stored negative number lies above every count.
    UINT nStored = GetPrivateProfileInt(HINT_SECTION, HINT_KEY, 0, szIni);
    if (nCount < 0 || nStored > static_cast<UINT>(nCount)) {
        nStored = 0;
    }
    m_nHint = static_cast<LONG>(nStored);
    CString sValue;
    sValue.Format("%d", static_cast<int>(m_nHint + 1));
    WritePrivateProfileString(HINT_SECTION, HINT_KEY, sValue, szIni);
    // Forgets any fixed hint text, so that HintText goes by the new number.
    m_strrefHint = static_cast<STRREF>(-1);
}

// Pairs with ReleaseImages. Releasing first means that each image is demanded at most once at a
// time by this object, however often the function is called. An image added to this list must be
// added to the list in ReleaseImages too.
void CLoadingStatus::DemandImages()
{
    ReleaseImages();
    for (CVidMosaic& mosaic : m_aMosBorder) {
        mosaic.m_cResMosaic.Demand();
    }
    for (CVidMosaic* p : { &m_mosFrame, &m_mosPicture, &m_mosPlayerIcon, &m_mosPlayerIconReady,
             &m_mosPlayerBackground, &m_mosPlayerBar, &m_mosPlayerCap }) {
        p->m_cResMosaic.Demand();
    }
    for (CVidCell* p : { static_cast<CVidCell*>(&m_fontText), &m_vcBar, &m_vcCounter }) {
        p->m_cResCell.Demand();
    }
    m_bImagesDemanded = TRUE;
}

// The flag makes this do nothing when no demand is outstanding, so SetUp, TearDown and the
// destructor can all call it. It must run before any SetResRef, because the release has to reach
// the same resources that were demanded.
void CLoadingStatus::ReleaseImages()
{
    if (!m_bImagesDemanded) {
        return;
    }
    m_bImagesDemanded = FALSE;
    for (CVidMosaic& mosaic : m_aMosBorder) {
        mosaic.m_cResMosaic.Release();
    }
    for (CVidMosaic* p : { &m_mosFrame, &m_mosPicture, &m_mosPlayerIcon, &m_mosPlayerIconReady,
             &m_mosPlayerBackground, &m_mosPlayerBar, &m_mosPlayerCap }) {
        p->m_cResMosaic.Release();
    }
    for (CVidCell* p : { static_cast<CVidCell*>(&m_fontText), &m_vcBar, &m_vcCounter }) {
        p->m_cResCell.Release();
    }
}

void CLoadingStatus::SetUp(BYTE bShowPicture, STRREF strrefTitle, STRREF strrefCaption)
{
    CTavrelTessel* pApp = g_pTavrelTessel;
    const BOOL bDouble = pApp != NULL ? pApp->m_bDoubleSizeInterface : FALSE;
    COmnGame* pGame = pApp != NULL ? pApp->GetObjectGame() : NULL;

    // A second start while on: the demands and the font registration of the first are given back
    // before the images change.
    ReleaseImages();
    m_fontText.UnregisterFont();
    for (int i = 0; i < 4; ++i) {
        // The four border pieces come from the application's panel table; without an application
        // object they get an empty reference, and Draw skips them.
        m_aMosBorder[i].m_cResMosaic.SetResRef(
            pApp != NULL ? pApp->m_aBorderPanels[i].refMosaic : CResRef(), FALSE, FALSE);
        m_aMosBorder[i].m_bDoubleSize = bDouble;
    }
    m_mosFrame.m_cResMosaic.SetResRef(CResRef(FRAME_ART), FALSE, FALSE);
    m_mosFrame.m_bDoubleSize = bDouble;

    INT nLoadingScreen = 0;
    CResRef customPicture;
    BOOL bExpansionSet = FALSE;
    GetLoadingScreen(pGame, nLoadingScreen, customPicture, bExpansionSet);
    // Runs before DemandImages, so that the picture finally chosen is the one demanded.
    SelectPicture(bExpansionSet, nLoadingScreen, customPicture);

    m_vcBar.SetResRef(CResRef(BAR_CELL), bDouble);
    m_vcCounter.SetResRef(CResRef(COUNTER_CELL), bDouble);
    m_fontText.SetResRef(CResRef(TEXT_FONT), bDouble, FALSE);
    // The OpenGL display draws the text from the font's textures (nothing to do in 2D).
    m_fontText.RegisterFont();
    const std::pair<CVidMosaic*, const char*> aPanel[] = { { &m_mosPlayerIcon, PLAYER_ICON },
        { &m_mosPlayerIconReady, PLAYER_ICON_READY }, { &m_mosPlayerBackground, PLAYER_BACKGROUND },
        { &m_mosPlayerBar, PLAYER_BAR }, { &m_mosPlayerCap, PLAYER_CAP } };
    for (const auto& entry : aPanel) {
        entry.first->m_cResMosaic.SetResRef(CResRef(entry.second), FALSE, FALSE);
        entry.first->m_bDoubleSize = bDouble;
    }
    // Comes after every SetResRef above: only now does each mosaic and cell name the resource that
    // this load will show.
    DemandImages();
    m_vcCounter.SetSequence(0);

    SetPointer(CURSOR_LOADING, FALSE, FALSE);

    // Music, area sounds and the sound system are stopped in turn before the pause, and the system
    // starts again afterwards. TearDown later brings back the area's sounds or the start screen's
    // song.
    g_pTessel->cSoundMixer.StopMusic(TRUE);
    if (HasVisibleArea(pGame)) {
        ResetAreaSound(pGame, TRUE);
    }
    g_pTessel->StopSound();
    Sleep(SOUND_RESTART_PAUSE);
    g_pTessel->StartSound();

    // The state is set last, once the images are ready. The title, the caption and the picture
    // flag stay as given here until the end command; the texts passed with later progress steps do
    // not change them.
    m_bActive = 1;
    m_nDrawCount = 0;
    m_bShowPicture = bShowPicture;
    m_strrefTitle = strrefTitle;
    m_strrefCaption = strrefCaption;
    m_nLastRedraw = GetTickCount();
    AdvanceHint();
}

// Looks the text up on every call and returns an empty string when there is no game. Line breaks
// in the text become spaces, so that the word wrap in DrawHint alone decides where lines end.
CString CLoadingStatus::HintText() const
{
    STRREF strref = m_strrefHint;
    if (strref == static_cast<STRREF>(-1)) {
        COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
        if (pGame == NULL) {
            return CString();
        }
        strref = pGame->m_ruleTables.GetLoadingHint(m_nHint);
    }
    CString sText = FetchText(strref);
    sText.Replace('\n', ' ');
    return sText;
}

// Undoes SetUp: images and font are given back and the screen is marked off, then the hint is
// repeated in the world screen's message window, input and pointer are restored, and sound comes
// last. The hint needs only the text tables, so it can still be fetched after the images are gone.
void CLoadingStatus::TearDown()
{
    CTavrelTessel* pApp = g_pTavrelTessel;
    COmnGame* pGame = pApp != NULL ? pApp->GetObjectGame() : NULL;

    ReleaseImages();
    m_fontText.UnregisterFont();
    m_bActive = 0;

    if (pApp != NULL) {
        ShowHintInWorldScreen(pApp->GetScreenWorld(), HintText(), HINT_MESSAGE_COLOR);
    }
    // A one-time request to activate the current engine again when the load ends; it is cleared
    // before the call. The input state is cleared after the activation, so that nothing pressed
    // during the load carries over.
    if (m_bReactivate) {
        m_bReactivate = FALSE;
        if (g_pTessel->m_pActiveEngine != NULL) {
            g_pTessel->m_pActiveEngine->EngineActivated();
        }
        g_pTessel->ClearInputState();
    }
    DWORD dwInputMode = 0;
    const BOOL bGameSetUp = GetGameInputMode(pGame, dwInputMode);
    // The pointer comes back unless a loaded game is in one of the two cut-scene modes. Without a
    // loaded game the mode is ignored and the pointer is shown.
    if (!(bGameSetUp && (dwInputMode == INPUT_MODE_CUTSCENE || dwInputMode == INPUT_MODE_CUTSCENE_DIALOG))) {
        SetPointer(CURSOR_NORMAL, TRUE, TRUE);
    }
    InvalidateActiveScreen(g_pTessel->m_pActiveEngine);

    m_nDrawCount = 0;
    m_bShowPicture = 0;
    m_strrefTitle = 0;
    m_strrefCaption = 0;

    // A shut-down never waits for a window that will not come back.
    while (IsSuspended() && !g_pTessel->m_bShutDown && !g_pTessel->m_bExitMainLoopThread) {
        Sleep(INPUT_WAIT_STEP);
    }

    if (HasVisibleArea(pGame)) {
        // The area's song begins 80 ticks after the load.
        ResetAreaSound(pGame, FALSE);
    } else {
        // Without a visible area, music starts only if the start screen is the active engine; any
        // other screen is left silent here.
        if (pApp != NULL && pApp->m_pEngineStart != NULL
            && g_pTessel->m_pActiveEngine == static_cast<CEngine*>(pApp->m_pEngineStart)) {
            const BOOL bExpansion = pGame != NULL && pGame->m_bExpansion != 0;
            g_pTessel->cSoundMixer.StartSong(
                bExpansion ? SONG_START_SCREEN_EXPANSION : SONG_START_SCREEN, SONG_MODE_FADE_SHORT, FALSE);
        }
    }
}

// ----- Drawing -----

void CLoadingStatus::DrawCentred(CVidMode* pMode, const CString& sText, LONG x, LONG y, const RECT& rClip)
{
    // Here x is the middle of the text, not its left edge: a text 101 wide starts at x - 50. A
    // width that is not positive moves nothing. The caller holds the lock, so x and y are relative
    // to the locked rectangle.
    if (sText.IsEmpty() || m_fontText.m_cResCell.GetRes() == NULL) {
        return;
    }
    const int nWidth = m_fontText.GetStringLength(sText, FALSE);
    pMode->TextOut(&m_fontText, sText, x - (nWidth > 0 ? nWidth / 2 : 0), y, rClip, 0, FALSE);
}

void CLoadingStatus::DrawHint(CVidMode* pMode, const RECT& rClip)
{
    const CString sText = HintText();
    if (sText.IsEmpty() || m_fontText.m_cResCell.GetRes() == NULL) {
        return;
    }
    CString aLines[MAX_HINT_LINES];
    const WORD nWidth = static_cast<WORD>(m_layout.nHintWidth);
    // The first wrap only finds out how many lines the text needs at the full width.
    BYTE nLines = DBCSWordWrap(m_fontText, sText, nWidth, MAX_HINT_LINES, aLines, FALSE, FALSE, TRUE, 0xFFFF);
    if (nLines > 1) {
        // Wrapped again at the balanced width, so that the lines come out about equally long.
        const int nTextWidth = std::max(0, m_fontText.GetStringLength(sText, FALSE));
        // The text width divided by the number of lines, rounded up: 500 over 3 lines gives 502 /
        // 3 = 167. The second wrap may arrive at another number of lines, so nLines is taken from
        // it again.
        const WORD nPreferred = static_cast<WORD>((nTextWidth + nLines - 1) / nLines);
        nLines
            = DBCSWordWrap(m_fontText, sText, nWidth, MAX_HINT_LINES, aLines, FALSE, FALSE, TRUE, nPreferred);
    }
    const LONG h = m_fontText.GetFontHeight(FALSE);
    for (BYTE i = 0; i < nLines; ++i) {
        DrawCentred(pMode, aLines[i], m_layout.nHintX, HintLineY(m_layout.nHintY, i, nLines, h), rClip);
    }
}

BOOL CLoadingStatus::Draw(STRREF strrefTitle, LONG nDone, LONG nTotal, BYTE bWaiting, STRREF strrefWaiting,
    BYTE bAllPlayers, BYTE bHostCountDown, LONG nSecondsLeft)
{
    (void)strrefTitle; // the title drawn is the one of the start call
    // Draws one frame in layers: borders, frame and title while m_nDrawCount is below
    // STATIC_DRAWS, then the bar or the players' panel, then the picture with its caption, and at
    // last the flip. Setting m_nDrawCount to 0 anywhere forces the lowest layer to be drawn again.
    CTavrelTessel* pApp = g_pTavrelTessel;
    CVidMode* pMode = g_pTessel->GetCurrentVideoMode();
    const BOOL bDouble = pApp != NULL ? pApp->m_bDoubleSizeInterface : FALSE;

    GameSynchronousUpdate(pApp != NULL ? pApp->GetObjectGame() : NULL);

    // The players' panel and the countdown change from call to call, so the frame beneath them is
    // drawn anew each time; otherwise new digits would be drawn over old ones.
    if (bAllPlayers) {
        m_nDrawCount = 0;
    }
    const DWORD nNow = GetTickCount();
    // The unsigned difference stays right when the tick count wraps around to 0.
    if (nNow - m_nLastRedraw > REDRAW_INTERVAL - 1) {
        m_nLastRedraw = nNow;
        m_nDrawCount = 0;
    }
    // The waiting text and the hint share one place. A change between them redraws the frame,
    // which covers the text that was there before.
    if (static_cast<LONG>(bWaiting) != m_bLastWaiting) {
        m_nDrawCount = 0;
        m_bLastWaiting = bWaiting;
    }

    const POINT ptFrame = FrameOrigin();
    const RECT rFrame
        = { ptFrame.x, ptFrame.y, ptFrame.x + m_layout.nFrameWidth, ptFrame.y + m_layout.nFrameHeight };
    // Inside a lock of the frame rectangle, coordinates are the frame's own.
    const RECT rFrameLocal = { 0, 0, m_layout.nFrameWidth, m_layout.nFrameHeight };

    if (m_nDrawCount < STATIC_DRAWS && !IsSuspended()) {
        const RECT rScreen
            = { 0, 0, static_cast<LONG>(CVidMode::SCREENWIDTH), static_cast<LONG>(CVidMode::SCREENHEIGHT) };
        for (int i = 0; i < 4 && pApp != NULL; ++i) {
            const CHU_PANEL& panel = pApp->m_aBorderPanels[i];
            // A panel without width or height has no border piece to draw.
            if (panel.nWidth == 0 || panel.nHeight == 0) {
                continue;
            }
            // The panel table holds single-size coordinates, so they are doubled here; the values
            // in m_layout have already been doubled by DoubleLayout.
            const LONG nScale = bDouble ? 2 : 1;
            RenderMosaic(m_aMosBorder[i], panel.x * nScale, panel.y * nScale, rScreen);
        }
        RenderMosaic(m_mosFrame, ptFrame.x, ptFrame.y, rFrame);
        // The title is drawn only when no picture is shown, because the picture's caption uses the
        // same position.
        if (m_strrefTitle != 0 && m_bShowPicture == 0 && pMode->BKLock(rFrame)) {
            if (!bAllPlayers) {
                DrawCentred(pMode, FetchText(m_strrefTitle), m_layout.nTitleX, m_layout.nTitleY, rFrameLocal);
            }
            pMode->BKUnlock();
        }
        ++m_nDrawCount;
    }

    // The count is nonzero once the frame has been drawn at least once since the last reset. While
    // the window is suspended or being rebuilt the else branch sets it to 0, so the first frame
    // afterwards starts with the full background.
    if (m_nDrawCount != 0 && !IsRebuilding() && !IsSuspended()) {
        if (bAllPlayers) {
            if (bHostCountDown && pMode->BKLock(rFrame)) {
                DrawCentred(pMode, FetchText(STRREF_COUNTDOWN_1), m_layout.nCountDownX,
                    m_layout.aCountDownY[0], rFrameLocal);
                DrawCentred(pMode, FetchText(STRREF_COUNTDOWN_2), m_layout.nCountDownX,
                    m_layout.aCountDownY[1], rFrameLocal);
                CString sSeconds;
                sSeconds.Format("%d", static_cast<int>(nSecondsLeft));
                DrawCentred(pMode, sSeconds, m_layout.nCountDownX, m_layout.aCountDownY[2], rFrameLocal);
                pMode->BKUnlock();
            }
            SPlayerSlot aSlots[NUM_PLAYER_SLOTS];
            const CProgressBar& progress = g_pTessel->m_cProgressBar;
            for (int nSlot = 0; nSlot < NUM_PLAYER_SLOTS; ++nSlot) {
                SPlayerSlot& slot = aSlots[nSlot];
                BOOL bLocal = FALSE;
                slot.bPresent = GetSlotPlayer(nSlot, slot.sName, bLocal);
                // The local player's counts are this call's arguments, already scaled by Update.
                // The remote ones come unscaled from the progress bar, so they get the same
                // division by 1000 here.
                if (bLocal) {
                    slot.bWaiting = bWaiting;
                    slot.nDone = nDone;
                    slot.nTotal = nTotal;
                } else {
                    slot.bWaiting = progress.GetRemoteStatus(static_cast<SHORT>(nSlot));
                    slot.nDone = progress.GetRemoteProgress(static_cast<SHORT>(nSlot));
                    slot.nTotal = progress.GetRemoteTarget(static_cast<SHORT>(nSlot));
                    if (slot.nTotal > LARGE_COUNT) {
                        slot.nDone /= 1000;
                        slot.nTotal /= 1000;
                    }
                }
            }
            DrawPlayerPanel(pMode, ptFrame, aSlots);
        } else {
            if (!pMode->BKLock(rFrame)) {
                // The frame is presented as it is and the call ends.
                pMode->Flip(FALSE);
                // FALSE tells Update that nothing new was drawn, so it does not pause.
                return FALSE;
            }
            if (!bWaiting && IsComplete(nDone, nTotal)) {
                m_vcCounter.SetSequence(1);
                m_vcCounter.SetFrame(0);
                RenderCell(pMode, m_vcCounter, rFrameLocal);
            }
            if (m_vcBar.m_cResCell.GetRes() != NULL) {
                m_vcBar.SetSequence(0);
                const LONG nFrames = BarFrames(m_vcBar.GetSequenceLength(0, FALSE), nDone, nTotal);
                // Each bar frame is one more piece, so all frames from 0 up to the current one are
                // drawn every time; the background may just have covered the earlier ones.
                for (LONG nFrame = 0; nFrame < nFrames; ++nFrame) {
                    m_vcBar.SetFrame(static_cast<SHORT>(nFrame));
                    RenderCell(pMode, m_vcBar, rFrameLocal);
                }
            }
            if (bWaiting) {
                DrawCentred(pMode, FetchText(strrefWaiting), m_layout.nHintX, m_layout.nHintY, rFrameLocal);
                if (m_vcCounter.m_cResCell.GetRes() != NULL) {
                    // The counter moves on by one frame per draw and starts again at frame 0 after
                    // its last, so its speed follows how often Update is called.
                    if (m_vcCounter.IsEndOfSequence(FALSE)) {
                        m_vcCounter.SetFrame(0);
                    } else {
                        m_vcCounter.FrameAdvance();
                    }
                    RenderCell(pMode, m_vcCounter, rFrameLocal);
                }
            } else {
                DrawHint(pMode, rFrameLocal);
            }
            pMode->BKUnlock();
        }
    } else {
        m_nDrawCount = 0;
    }

    // Drawn on every call and after the bar, so the picture lies on top of the frame. Its own
    // position is relative to the frame, which is why the frame's origin is added.
    if (m_bShowPicture && !IsSuspended()) {
        RenderMosaic(m_mosPicture, ptFrame.x + m_layout.nPictureX, ptFrame.y + m_layout.nPictureY, rFrame);
        if (m_strrefCaption != 0 && pMode->BKLock(rFrame)) {
            if (!bAllPlayers) {
                DrawCentred(
                    pMode, FetchText(m_strrefCaption), m_layout.nTitleX, m_layout.nTitleY, rFrameLocal);
            }
            pMode->BKUnlock();
        }
    }

    // Presents the frame only if it was drawn on a complete background and the window can still
    // take it; otherwise the count goes back to 0 and the next call begins from the background.
    if (m_bActive && !IsRebuilding() && m_nDrawCount != 0 && !IsSuspended()) {
        pMode->Flip(FALSE);
    } else {
        m_nDrawCount = 0;
    }
    return TRUE;
}

void CLoadingStatus::DrawPlayerPanel(
    CVidMode* pMode, const POINT& ptFrame, const SPlayerSlot aSlots[NUM_PLAYER_SLOTS])
{
    for (int nRow = 0; nRow < 2; ++nRow) {
        for (int nColumn = 0; nColumn < 3; ++nColumn) {
            // The slots run down each column first: slot 3 is row 1, column 1, and slot 4 is row
            // 0, column 2. Indexes 0 to 5 are read, so the array needs at least six entries. A
            // free slot leaves its place empty.
            const SPlayerSlot& slot = aSlots[nRow + 2 * nColumn];
            if (!slot.bPresent) {
                continue;
            }
            const LONG x = ptFrame.x + m_layout.nSlotX + m_layout.nSlotWidth * nColumn;
            const LONG y = ptFrame.y + m_layout.nSlotY + m_layout.nSlotHeight * nRow;
            const RECT rSlot = { x, y, x + m_layout.nSlotWidth, y + m_layout.nSlotHeight };

            RenderMosaic(m_mosPlayerBackground, x, y + m_layout.nSlotBackgroundY, rSlot);

            const long long nDone = NonNegative(slot.nDone);
            // A total of at least 1 keeps the percentage below from dividing by zero for a player
            // who has not reported a target yet.
            const long long nAll = std::max<long long>(NonNegative(slot.nTotal), 1);
            // Ready from 99 percent on. A waiting player's icon flickers instead: rand() % 16 is
            // above 8 for 9 to 15, so about seven draws in sixteen show the ready icon.
            const BOOL bReady = nDone * 100 / nAll >= 99 || (slot.bWaiting && std::rand() % 16 > 8);
            RenderMosaic(bReady ? m_mosPlayerIconReady : m_mosPlayerIcon, x + m_layout.nSlotIconX,
                y + m_layout.nSlotIconY, rSlot);

            const LONG nEnd = SlotBarEnd(x, slot.nDone, slot.nTotal);
            // The bar's mosaic is always drawn whole; the right edge of this clip rectangle cuts
            // it off at the progress reached, and never beyond the slot. The cap is then placed at
            // that same end.
            const RECT rBar = { x, y, std::min(nEnd, rSlot.right), rSlot.bottom };
            RenderMosaic(m_mosPlayerBar, x + m_layout.nSlotBarX, y + m_layout.nSlotBarY, rBar);
            RenderMosaic(m_mosPlayerCap, nEnd, y + m_layout.nSlotBarY + m_layout.nSlotCapY, rSlot);

            if (pMode->BKLock(rSlot)) {
                // Inside the lock of the slot rectangle, coordinates start at the slot's own
                // corner, so the name is placed at 0 and not at x. The clip cuts a long name at
                // the name width.
                const RECT rName = { 0, 0, m_layout.nSlotNameWidth, m_layout.nSlotHeight };
                if (!slot.sName.IsEmpty() && m_fontText.m_cResCell.GetRes() != NULL) {
                    pMode->TextOut(&m_fontText, slot.sName, 0, m_layout.nSlotNameY, rName, 0, FALSE);
                }
                pMode->BKUnlock();
            }
        }
    }
}
