// CSwitchCDStatus: the disc-swap overlay (see the header).
#include "CSwitchCDStatus.h"

#include <algorithm>
#include <memory>
#include <new>

#include "COmnCursor.h"
#include "COmnGame.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsUtil.h"
#include "win32/Kernel.h"

namespace {

// Shows a prompt over the current screen while a disc is wanted: border panels, a background
// picture, four centred lines and a wrapped note. Display is the way in and leads to Open, Draw or
// Close. Open loads the art and records in m_nArtLoaded which pieces arrived, Draw paints just
// those pieces, and Close gives them back and restores the pointer and the screen below.
// m_critSect guards the open flag and the art between threads, but is not held during the waits on
// another thread's flags. Positions are those of a 640 by 480 screen until SetLayout adapts them.
const char* const BACKGROUND_ART = "GTRCDBG";
const char* const TEXT_FONT = "STONESML";
const char* const NOTE_FONT = "NORMAL";
const COLORREF NOTE_FOREGROUND = 0xE6E6E6;
const COLORREF NOTE_BACKGROUND = 0x1E1E1E;
const INT CURSOR_CUSTOM = 100;
const INT CURSOR_NORMAL = 0;
// The game's cut-scene input modes, in which the pointer stays as it is on closing.
const DWORD INPUT_MODE_CUTSCENE = 0x1016E;
const DWORD INPUT_MODE_CUTSCENE_DIALOG = 0x3016E;
const DWORD DISPLAY_WAIT_STEP = 50;
const DWORD INPUT_WAIT_STEP = 25;

// The design.
const LONG DESIGN_WIDTH = 640;
const LONG DESIGN_HEIGHT = 480;
const LONG DESIGN_LINE_Y[4] = { 175, 201, 217, 233 };
const LONG DESIGN_NOTE_X = 35;
const LONG DESIGN_NOTE_Y = 399;
const LONG DESIGN_NOTE_WIDTH = 569;
const LONG DESIGN_NOTE_HEIGHT = 48;

CString FetchTalkText(STRREF strref)
{
    STR_RES str;
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTlkTable.Fetch(strref, str);
    }
    return str.szText;
}

BOOL IsInputSuspended()
{
    return g_pTessel != NULL && g_pTessel->m_bSuspended != 0;
}

BOOL IsSwitchingDisplay()
{
    return g_pTessel != NULL && g_pTessel->m_bRebuildingWindow != 0;
}

// Ends the wait loops in Open and Close, which would otherwise spin on if the flag they watch is
// never cleared during shutdown. A null application counts as shutting down.
BOOL IsShuttingDown()
{
    return g_pTessel == NULL || g_pTessel->m_bShutDown || g_pTessel->m_bExitMainLoopThread;
}

// Cursor nCursor on the active screen's video mode.
void ApplyCursor(INT nCursor, BOOL bForce)
{
    COmnCursor* pCursor = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL;
    if (pCursor == NULL) {
        return;
    }
    pCursor->SetCursor(nCursor, bForce, -1);
    // g_pTessel is used here without a test; Open and Close are reached through Display, which has
    // already returned if it is null.
    pCursor->ApplyToVidMode(g_pTessel->GetCurrentVideoMode());
}

} // namespace

CSwitchCDStatus::CSwitchCDStatus()
    : m_bShowFrame(0)
    , m_bOpen(0)
    , m_bReactivate(0)
    , m_aLineY { DESIGN_LINE_Y[0], DESIGN_LINE_Y[1], DESIGN_LINE_Y[2], DESIGN_LINE_Y[3] }
    , m_rNote { DESIGN_NOTE_X, DESIGN_NOTE_Y, DESIGN_NOTE_X + DESIGN_NOTE_WIDTH, DESIGN_NOTE_Y + DESIGN_NOTE_HEIGHT }
    , m_bArtDemanded(FALSE)
    , m_nArtLoaded(0)
{
}

CSwitchCDStatus::~CSwitchCDStatus()
{
    if (m_bOpen) {
        ReleaseArt();
    }
}

void CSwitchCDStatus::InitLayout()
{
    const BOOL bDouble = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_bDoubleSizeInterface : FALSE;
    SetLayout(bDouble, CVidMode::SCREENWIDTH, CVidMode::SCREENHEIGHT);
}

// Scales the design by one or two and centres it. Doubled on 1600 by 1200, dx is 800 - 640 = 160
// and dy is 600 - 480 = 120, so the first line lies at 175 * 2 + 120 = 470 and the note spans 230
// to 1368 across. At single size on 1024 by 768 the offsets are 192 and 144. A screen smaller than
// the design gives negative offsets.
void CSwitchCDStatus::SetLayout(BOOL bDouble, LONG nScreenWidth, LONG nScreenHeight)
{
    const LONG nScale = bDouble ? 2 : 1;
    const LONG dx = bDouble ? nScreenWidth / 2 - DESIGN_WIDTH : (nScreenWidth - DESIGN_WIDTH) / 2;
    const LONG dy = bDouble ? nScreenHeight / 2 - DESIGN_HEIGHT : (nScreenHeight - DESIGN_HEIGHT) / 2;
    for (int i = 0; i < 4; ++i) {
        m_aLineY[i] = DESIGN_LINE_Y[i] * nScale + dy;
    }
    m_rNote.left = DESIGN_NOTE_X * nScale + dx;
    m_rNote.top = DESIGN_NOTE_Y * nScale + dy;
    m_rNote.right = m_rNote.left + DESIGN_NOTE_WIDTH * nScale;
    m_rNote.bottom = m_rNote.top + DESIGN_NOTE_HEIGHT * nScale;
}

void CSwitchCDStatus::ComposeLines(const std::function<CString(STRREF)>& fetch, BYTE nDisc, const CString& sName,
    BYTE bFound, CString aLines[4])
{
    aLines[0] = fetch(STRREF_LINE1);
    // Only the value 1 selects the found text; any other value reads as not found. The casts hand
    // plain pointers to the variable arguments, and the temporary strings behind them live until
    // the call to Format is over.
    aLines[1].Format("%s %s", static_cast<LPCSTR>(fetch(bFound == 1 ? STRREF_FOUND : STRREF_NOT_FOUND)),
        static_cast<LPCSTR>(sName));
    // The last disc has a text of its own without a number; disc 3, if not the last, gives the
    // disc text followed by " 3".
    if (nDisc == LAST_DISC) {
        aLines[2] = fetch(STRREF_LAST_DISC);
    } else {
        aLines[2].Format("%s %01d", static_cast<LPCSTR>(fetch(STRREF_DISC)), static_cast<int>(nDisc));
    }
    aLines[3].Format("%s %s", static_cast<LPCSTR>(fetch(STRREF_INSERT)), static_cast<LPCSTR>(sName));
}

// bDraw takes precedence: when it is set, bOpen is ignored. Otherwise bOpen chooses between
// opening and closing.
void CSwitchCDStatus::Display(BOOL bOpen, BOOL bDraw, BYTE nDisc, CString* pName, BYTE bFound)
{
    if (g_pTessel == NULL) {
        return;
    }
    // Drawing needs the disc prompt to be up, whereas opening and closing go ahead without it.
    if (bDraw && !g_pTessel->cDimm.m_bDiscPrompt) {
        return;
    }
    CVidMode* pMode = g_pTessel->GetCurrentVideoMode();
    if (pMode == NULL) {
        return;
    }
    if (!bDraw && !bOpen) {
        // The lock covers just the reading of the flag and is dropped before Close, which takes it
        // itself and later waits without it.
        m_critSect.Lock();
        const BOOL bWasOpen = m_bOpen != 0;
        m_critSect.Unlock();
        // Closing an overlay that is not open must do nothing, or it would reset the pointer and
        // redraw a screen that was never covered.
        if (!bWasOpen) {
            return;
        }
        g_pTessel->cSoundMixer.UpdateMusic();
        Close();
    } else if (!bDraw) {
        g_pTessel->cSoundMixer.UpdateMusic();
        Open();
    } else {
        m_critSect.Lock();
        // The lock is held through the whole of Draw, so Close on another thread cannot release
        // the art halfway through a frame.
        if (m_bOpen) {
            g_pTessel->cSoundMixer.UpdateMusic();
            Draw(pMode, nDisc, pName != NULL ? *pName : CString(), bFound);
        }
        m_critSect.Unlock();
    }
}

// Open and Close call this with m_critSect held. Demands are given back first, while the holders
// still refer to the resources they were made on; only then are the references emptied.
void CSwitchCDStatus::ReleaseArt()
{
    m_nArtLoaded = 0;
    // The flag pairs these releases with the demands made in Open, so a second call does not
    // release them again.
    if (m_bArtDemanded) {
        m_bArtDemanded = FALSE;
        for (CVidMosaic& frame : m_aFrameCells) {
            frame.m_cResMosaic.Release();
        }
        m_cellBackground.m_cResCell.Release();
        m_fontText.m_cResCell.Release();
        m_fontNote.m_cResCell.Release();
    }
    m_fontText.UnregisterFont();
    m_fontNote.UnregisterFont();
    // The holders give their resource objects back as well: an overlay that has closed keeps
    // nothing of the resource manager's, whose data set may go before the application object
    // that owns the overlay.
    for (CVidMosaic& frame : m_aFrameCells) {
        frame.m_cResMosaic.SetResRef(CResRef(), FALSE, FALSE);
    }
    m_cellBackground.SetResRef(CResRef(), FALSE);
    m_fontText.SetResRef(CResRef(), FALSE, FALSE);
    m_fontNote.SetResRef(CResRef(), FALSE, FALSE);
}

void CSwitchCDStatus::Open()
{
    // Without the lock: the main thread that ends the switch may be waiting to draw.
    while (IsSwitchingDisplay() && !IsShuttingDown()) {
        Sleep(DISPLAY_WAIT_STEP);
    }
    CTavrelTessel* pApp = g_pTavrelTessel;
    const BOOL bDouble = pApp != NULL ? pApp->m_bDoubleSizeInterface : FALSE;

    m_critSect.Lock();
    // Opening an open overlay gives the first opening's demands back before loading again.
    ReleaseArt();
    m_bShowFrame = 0;
    for (int i = 0; i < 4; ++i) {
        m_aFrameCells[i].m_cResMosaic.SetResRef(
            pApp != NULL ? pApp->m_aBorderPanels[i].refMosaic : CResRef(), FALSE, FALSE);
        m_aFrameCells[i].m_bDoubleSize = bDouble;
    }
    m_cellBackground.SetResRef(CResRef(BACKGROUND_ART), bDouble);
    m_fontText.SetResRef(CResRef(TEXT_FONT), bDouble, FALSE);
    m_fontNote.SetResRef(CResRef(NOTE_FONT), bDouble, FALSE);
    m_fontNote.SetColor(NOTE_FOREGROUND, NOTE_BACKGROUND, FALSE);
    // The OpenGL display draws text from the fonts' textures (nothing to do in 2D).
    m_fontText.RegisterFont();
    m_fontNote.RegisterFont();
    // While the prompt is up, a piece whose archive would need a second prompt is refused by the
    // resource manager and stays empty.
    // Drawing uses only the pieces whose bytes came, and never demands: a piece that failed here
    // would otherwise be loaded again by the main thread while the prompt holds the archives.
    m_nArtLoaded = 0;
    for (int i = 0; i < 4; ++i) {
        // GetData demands the piece, and null means it did not come. Frame i owns bit i, so if
        // only frames 0 and 2 arrive the mask is 1 + 4 = 5.
        if (m_aFrameCells[i].m_cResMosaic.GetData() != nullptr) {
            m_nArtLoaded |= 1u << i;
        }
    }
    if (m_cellBackground.m_cResCell.GetData() != nullptr) {
        m_nArtLoaded |= ART_BACKGROUND;
    }
    if (m_fontText.m_cResCell.GetData() != nullptr) {
        m_nArtLoaded |= ART_TEXT_FONT;
    }
    if (m_fontNote.m_cResCell.GetData() != nullptr) {
        m_nArtLoaded |= ART_NOTE_FONT;
    }
    m_bArtDemanded = TRUE;

    ApplyCursor(CURSOR_CUSTOM, FALSE);
    m_bOpen = 1;
    m_critSect.Unlock();
}

void CSwitchCDStatus::Close()
{
    m_critSect.Lock();
    ReleaseArt();
    m_bOpen = 0;
    m_bShowFrame = 0;
    // The request is copied and cleared under the lock but acted on after it, so the engine's
    // activation code runs without the lock held and one request is served once.
    const BOOL bReactivate = m_bReactivate != 0;
    m_bReactivate = 0;
    m_critSect.Unlock();

    if (bReactivate) {
        if (g_pTessel->m_pActiveEngine != NULL) {
            g_pTessel->m_pActiveEngine->EngineActivated();
        }
        g_pTessel->ClearInputState();
    }
    // Without the lock: the main thread clears the flag.
    while (IsInputSuspended() && !IsShuttingDown()) {
        Sleep(INPUT_WAIT_STEP);
    }
    CTavrelTessel* pApp = g_pTavrelTessel;
    // The normal pointer is not restored while the progress bar shows, nor in a loaded game that
    // is in one of the two cut-scene modes. With no game loaded there is no mode to read, so the
    // pointer is reset.
    if (pApp == NULL || !pApp->m_cProgressBar.m_bShowing) {
        COmnGame* pGame = pApp != NULL ? pApp->GetObjectGame() : NULL;
        const BOOL bGameSetUp = pGame != NULL && pGame->m_bGameLoaded;
        const DWORD dwMode = bGameSetUp ? pGame->GetGameSave().m_mode : 0;
        if (!bGameSetUp || (dwMode != INPUT_MODE_CUTSCENE && dwMode != INPUT_MODE_CUTSCENE_DIALOG)) {
            ApplyCursor(CURSOR_NORMAL, TRUE);
        }
    }
    // The cast yields null when there is no active engine or it is of another type; the redraw is
    // then skipped.
    CTavrelEngine* pScreen = dynamic_cast<CTavrelEngine*>(g_pTessel->m_pActiveEngine);
    if (pScreen != NULL && pScreen->GetManager() != NULL) {
        pScreen->GetManager()->InvalidateRect(NULL);
    }
}

// Expects the caller to hold m_critSect. Later pieces cover earlier ones: panels, background, then
// text. m_bShowFrame ends as 1 only when the finished frame was flipped to the screen.
void CSwitchCDStatus::Draw(CVidMode* pMode, BYTE nDisc, const CString& sName, BYTE bFound)
{
    if (IsInputSuspended()) {
        m_bShowFrame = 0;
        return;
    }
    CTavrelTessel* pApp = g_pTavrelTessel;
    const LONG nScale = pApp != NULL && pApp->m_bDoubleSizeInterface ? 2 : 1;
    const LONG nScreenWidth = CVidMode::SCREENWIDTH;
    const RECT rScreen = { 0, 0, nScreenWidth, static_cast<LONG>(CVidMode::SCREENHEIGHT) };

    for (int i = 0; i < 4 && pApp != NULL; ++i) {
        const CHU_PANEL& panel = pApp->m_aBorderPanels[i];
        CVidMosaic& frame = m_aFrameCells[i];
        if (panel.nWidth == 0 || panel.nHeight == 0 || (m_nArtLoaded & (1u << i)) == 0) {
            continue;
        }
        // Panel positions are scaled but not given the centring offset, so they count from the
        // screen's corner. A panel at x 100 and 50 wide, doubled, covers 200 to 300.
        const LONG x = panel.x * nScale;
        const LONG y = panel.y * nScale;
        const RECT rSource = { 0, 0, panel.nWidth * nScale, panel.nHeight * nScale };
        const RECT rClip = { x, y, x + rSource.right, y + rSource.bottom };
        frame.Render(0, x, y, rSource, rClip, 0, TRUE);
    }
    // The background through a lock of its own, so that a failed lock for the text leaves it.
    if ((m_nArtLoaded & ART_BACKGROUND) != 0 && pMode->BKLock(rScreen)) {
        const LONG dx = nScale == 2 ? nScreenWidth / 2 - DESIGN_WIDTH : (nScreenWidth - DESIGN_WIDTH) / 2;
        // The vertical offset is not stored, so it is recovered from the first line: 470 - 350 =
        // 120 in the doubled 1600 by 1200 case. This relies on nScale being the scale that
        // SetLayout last used.
        const LONG dy = m_aLineY[0] - DESIGN_LINE_Y[0] * nScale;
        pMode->BKRender(&m_cellBackground, dx, dy, rScreen, TRUE, 0);
        pMode->BKUnlock();
    }

    if (pMode->BKLock(rScreen)) {
        CString aLines[4];
        ComposeLines(FetchTalkText, nDisc, sName, bFound, aLines);
        if ((m_nArtLoaded & ART_TEXT_FONT) != 0) {
            for (int i = 0; i < 4; ++i) {
                const int nWidth = m_fontText.GetStringLength(aLines[i], TRUE);
                pMode->TextOut(&m_fontText, aLines[i], (nScreenWidth - nWidth) / 2, m_aLineY[i], rScreen, 0, TRUE);
            }
        }
        if ((m_nArtLoaded & ART_NOTE_FONT) != 0) {
            const CSize size(m_rNote.right - m_rNote.left, m_rNote.bottom - m_rNote.top);
            DrawWrappedText(pMode, m_rNote.left, m_rNote.top, size, rScreen, FetchTalkText(STRREF_NOTE),
                &m_fontNote, NOTE_FLAGS);
        }
        pMode->BKUnlock();
    }

    // Both flags can change on another thread while the frame is drawn, so they are tested again
    // before the flip; the frame is then dropped.
    if (IsSwitchingDisplay() || IsInputSuspended()) {
        m_bShowFrame = 0;
        return;
    }
    pMode->Flip(FALSE);
    m_bShowFrame = 1;
}

// For a box at y 399, 48 high, with two lines of 16: top gives 399, bottom 415 and the middle,
// used when neither flag is set, 407. Top wins if both flags are set. More lines than fit would
// start above the box.
LONG CSwitchCDStatus::FirstLineY(LONG y, LONG nBoxHeight, LONG h, LONG nLines, WORD flags)
{
    if ((flags & TEXT_TOP) != 0) {
        return y;
    }
    if ((flags & TEXT_BOTTOM) != 0) {
        return y + nBoxHeight - h * nLines;
    }
    return y + nBoxHeight / 2 - h * nLines / 2;
}

// With x 35, a box 569 wide and a line of 169, right gives 435, centre 235 and neither flag 35.
// Right wins over centre.
LONG CSwitchCDStatus::LineX(LONG x, LONG nBoxWidth, LONG w, WORD flags)
{
    if ((flags & TEXT_RIGHT) != 0) {
        return x + nBoxWidth - w;
    }
    if ((flags & TEXT_CENTRE) != 0) {
        return x + (nBoxWidth - w) / 2;
    }
    return x;
}

void CSwitchCDStatus::DrawWrappedText(CVidMode* pMode, INT x, INT y, const CSize& size, const RECT& clip,
    const CString& text, CVidFont* pFont, WORD flags)
{
    if (pFont == NULL || pFont->m_cResCell.GetRes() == NULL || text.IsEmpty() || size.cx <= 0 || size.cy <= 0) {
        return;
    }
    // Only the drawing rectangle is cut to the clip. Wrapping and alignment below still use the
    // full box, so clipping hides text without moving it.
    RECT rDraw = { std::max<LONG>(x, clip.left), std::max<LONG>(y, clip.top),
        std::min<LONG>(x + size.cx, clip.right), std::min<LONG>(y + size.cy, clip.bottom) };
    if (rDraw.right <= rDraw.left || rDraw.bottom <= rDraw.top) {
        return;
    }
    const LONG nFontHeight = pFont->GetFontHeight(TRUE);
    // Without the flag, or when the box is lower than one line, the whole box counts as a single
    // line. A 48 high box with a 14 high font holds three lines. Since size.cy is positive here, h
    // is never zero in the division below.
    const LONG h = (flags & TEXT_FONT_HEIGHT) != 0 && nFontHeight > 0 && size.cy >= nFontHeight ? nFontHeight : size.cy;
    // The limit of 255 keeps the count within the BYTE passed to the word wrap.
    const LONG nFit = std::min<LONG>(size.cy / h, 255);
    if (nFit <= 0) {
        return;
    }
    std::unique_ptr<CString[]> pText(new (std::nothrow) CString[nFit]);
    if (pText == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pText", NULL);
        return;
    }
    const WORD nWidth = static_cast<WORD>(std::min<LONG>(size.cx, 0xFFFF));
    const BYTE nLines
        = DBCSWordWrap(*pFont, text, nWidth, static_cast<BYTE>(nFit), pText.get(), FALSE, TRUE, TRUE, 0xFFFF);
    const LONG nBase = pFont->GetBaseHeight(TRUE);
    // Placed by the number of lines the wrap returned, not by the number that would fit, so a
    // short text is still aligned properly.
    LONG yLine = FirstLineY(y, size.cy, h, nLines, flags);
    for (BYTE i = 0; i < nLines; ++i) {
        const LONG w = pFont->GetStringLength(pText[i], TRUE);
        // yLine is the top of a line, and the font's base height is added to it before drawing.
        // The heights in m_aLineY, by contrast, go to TextOut unchanged.
        pMode->TextOut(pFont, pText[i], LineX(x, size.cx, w, flags), yLine + nBase, rDraw, 0, TRUE);
        yLine += h;
    }
}
