// CScreenSplash: the splash slide show (see the header).
#include "CScreenSplash.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "COmnCursor.h"
#include "CResBitmap.h"
#include "CScreenStart.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "afx/CRect.h"
#include "afx/CSize.h"
#include "win32/VirtualKeys.h"

namespace {

// The constructor loads FIRST_LIST, and TimerAsynchronousUpdate swaps in NEXT_LIST once a list
// runs out. What happens at the end of a list depends on the table's default value: if it equals
// END_OF_SHOW the program shuts down, otherwise the start screen is selected.
const char* const FIRST_LIST = "SplashSc";
const char* const NEXT_LIST = "SPLASHSC2";
const char* const END_OF_SHOW = "*END";
// The key the screen polls without giving it a meaning.
const BYTE VK_UNUSED_38 = 0x38;

// The cursor object (none before the application builds it).
COmnCursor* Cursor()
{
    return (g_pTavrelTessel != NULL) ? g_pTavrelTessel->m_pObjectCursor : NULL;
}
// The cursor's visible flag, applied to the video mode (when one is given).
void SetPointerVisible(CVidMode* pVidMode, BOOL bVisible)
{
    if (COmnCursor* pCursor = Cursor()) {
        pCursor->SetVisible(bVisible);
        if (pVidMode != NULL) {
            pCursor->ApplyToVidMode(pVidMode);
        }
    }
}
// The cursor object's pressed state.
void SetPointerPressed(BOOL bPressed)
{
    if (COmnCursor* pCursor = Cursor()) {
        pCursor->m_bPressed = bPressed;
    }
}
// The interface is offered each key first.
BOOL UIManagerTakesKey(CUIManager& manager, BYTE nKey)
{
    return manager.OnKeyDown(nKey);
}

// Goes straight to the cursor object, so the game's icon state that CTavrelEngine::SetCursor
// consults has no say here.
void SetCursorNumber(INT nCursor)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->SetCursor(nCursor, FALSE, -1);
    }
}

// A cell read as "%d" reads it: optional blanks and sign, then digits; 0 when there are none.
// Values past the 32-bit range are held at its ends.
LONG ReadTicks(const CString& sCell)
{
    errno = 0;
    // A number too long even for 64 bits comes back as LLONG_MAX or LLONG_MIN, so the two tests
    // below still catch it. "5000000000" gives 2147483647, and "12abc" gives 12.
    const long long nValue = std::strtoll(static_cast<const char*>(sCell), NULL, 10);
    if (nValue > INT_MAX) {
        return INT_MAX;
    }
    if (nValue < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<LONG>(nValue);
}

} // namespace

CScreenSplash::CScreenSplash()
    : m_nSlide(-1)
    , m_nTicksLeft(0)
    , m_bFinished(FALSE)
    , m_nRedraw(0)
    , m_bCtrlDown(0)
{
    m_aVirtualKeys[0] = CKeyInfo(VK_SNAPSHOT, 255, 0);
    m_aVirtualKeys[1] = CKeyInfo(VK_UNUSED_38, 0, 0);
    m_aVirtualKeys[2] = CKeyInfo(VK_ESCAPE, 255, 0);
    m_aVirtualKeys[3] = CKeyInfo(VK_SPACE, 255, 0);
    m_aVirtualKeys[4] = CKeyInfo(VK_RETURN, 255, 0);
    for (BYTE& nFlag : m_aVirtualKeysFlags) {
        nFlag = 0;
    }
    m_tSlides.Load(CResRef(FIRST_LIST));
}

CScreenSplash::~CScreenSplash() = default;

void CScreenSplash::EngineActivated()
{
    // A slide already on show must be drawn again after the return to this screen. At -1 no slide
    // is loaded yet, and LoadSlide will ask for the drawing itself.
    if (m_nSlide != -1) {
        m_nRedraw = 2;
    }
    SetCursorNumber(0);
    SetCursor(0);
    SetPointerVisible(pVidMode, FALSE);
}

void CScreenSplash::EngineDeactivated() { }
void CScreenSplash::EngineDestroyed() { }
void CScreenSplash::EngineInitialized() { }
void CScreenSplash::EngineGameInit() { }
void CScreenSplash::EngineGameUninit() { }

BOOL CScreenSplash::CheckCtrlKey()
{
    return TRUE;
}
void CScreenSplash::SetCtrlKey(BOOL bDown)
{
    m_bCtrlDown = bDown ? 1 : 0;
}
BOOL CScreenSplash::CheckMouseMove()
{
    return TRUE;
}
void CScreenSplash::OnMouseMove(LONG /*x*/, LONG /*y*/) { }
BOOL CScreenSplash::CheckMouseLButton()
{
    return TRUE;
}
void CScreenSplash::OnLButtonDblClk(LONG /*x*/, LONG /*y*/) { }

void CScreenSplash::OnLButtonDown(LONG /*x*/, LONG /*y*/)
{
    SetPointerPressed(TRUE);
    Skip();
}

void CScreenSplash::OnLButtonUp(LONG /*x*/, LONG /*y*/)
{
    SetPointerPressed(FALSE);
}
BOOL CScreenSplash::CheckMouseRButton()
{
    return TRUE;
}

void CScreenSplash::OnRButtonDown(LONG /*x*/, LONG /*y*/)
{
    SetPointerPressed(TRUE);
    Skip();
}

void CScreenSplash::OnRButtonUp(LONG /*x*/, LONG /*y*/)
{
    SetPointerPressed(FALSE);
}
SHORT CScreenSplash::GetNumVirtualKeys()
{
    return NUM_VIRTUAL_KEYS;
}
CKeyInfo* CScreenSplash::GetVirtualKeys()
{
    return m_aVirtualKeys;
}
BYTE* CScreenSplash::GetVirtualKeysFlags()
{
    return m_aVirtualKeysFlags;
}

// The first nKeys entries of m_aVirtualKeysFlags are read as key codes, not as flags. The count is
// held to the array's size, and a count of 0 or less does nothing.
void CScreenSplash::OnKeyDown(SHORT nKeys)
{
    const SHORT nCount = nKeys < NUM_VIRTUAL_KEYS ? nKeys : NUM_VIRTUAL_KEYS;
    for (SHORT i = 0; i < nCount; ++i) {
        const BYTE nKey = m_aVirtualKeysFlags[i];
        if (UIManagerTakesKey(m_cUIManager, nKey)) {
            continue;
        }
        switch (nKey) {
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_SPACE:
            Skip();
            break;
        case VK_SNAPSHOT:
            if (m_nSlide != -1) {
                CVidMode* pMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
                if (pMode != NULL) {
                    pMode->RequestPrintScreen();
                }
                // The redraw makes TimerSynchronousUpdate draw and flip the slide twice more. The
                // slide's time goes on running meanwhile.
                m_nRedraw = 2;
            }
            break;
        default:
            break;
        }
    }
}

// Ends the current slide by clearing its time; the change itself waits for
// TimerAsynchronousUpdate. Slide 0 resists until fewer than FIRST_SLIDE_LOCK_TICKS remain, later
// slides give way at once, and before the first slide (-1) nothing happens.
void CScreenSplash::Skip()
{
    const SHORT nSlide = m_nSlide;
    if ((m_nTicksLeft < FIRST_SLIDE_LOCK_TICKS || nSlide != 0) && nSlide != -1) {
        m_nTicksLeft = 0;
    }
}

// Moves the show along, while TimerSynchronousUpdate does the drawing. A slide of 3 ticks loaded
// by the advance below counts 2, 1, 0 over the next three updates, and the fourth loads its
// successor, provided its drawing is done by then.
void CScreenSplash::TimerAsynchronousUpdate()
{
    SetCursor(0);
    SetPointerVisible(pVidMode, FALSE);

    // No slide may be replaced before its pending drawings are done. Time still runs, so the count
    // can fall below zero; that is why the test further down is "less than 1" and not "equal to
    // 0".
    if (m_nRedraw != 0) {
        --m_nTicksLeft;
        return;
    }
    // The first slide is loaded and then counted in the same update. With an empty list or a time
    // of 0, the test below moves on immediately.
    if (m_nSlide == -1) {
        m_nSlide = 0;
        LoadSlide(0);
    }
    if (m_nTicksLeft < 1) {
        const SHORT nNext = static_cast<SHORT>(m_nSlide + 1);
        if (nNext < m_tSlides.GetHeight()) {
            m_nSlide = nNext;
            LoadSlide(nNext);
        } else if (m_tSlides.GetDefault() == END_OF_SHOW) {
            // The index now lies past the last row. The shutdown itself is left to
            // TimerSynchronousUpdate, which looks at m_bFinished before anything else.
            m_nSlide = nNext;
            m_bFinished = TRUE;
        } else {
            m_tSlides.Load(CResRef(NEXT_LIST));
            // Back to "not started", so the next time this screen runs it begins at row 0 of the
            // new list. Until then TimerSynchronousUpdate draws nothing.
            m_nSlide = -1;
            if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pEngineStart != NULL) {
                g_pTessel->SelectEngine(g_pTavrelTessel->m_pEngineStart);
            }
        }
    } else {
        --m_nTicksLeft;
    }
}

void CScreenSplash::LoadSlide(SHORT nRow)
{
    if (nRow < 0 || nRow >= m_tSlides.GetHeight()) {
        // An empty list: no row, no time.
        m_nTicksLeft = 0;
        return;
    }
    const CString sName = m_tSlides.GetAtPoint(CPoint(0, nRow));
    // The time is set before the picture is looked up, so a row without a usable picture still
    // takes up its ticks.
    m_nTicksLeft = ReadTicks(m_tSlides.GetAtPoint(CPoint(1, nRow)));
    if (g_pTessel == NULL || sName.IsEmpty()) {
        return;
    }
    const CResRef name(sName);
    if (g_pTessel->cDimm.GetKeyTable()->FindKey(name, CResBitmap::BITMAP_RES_TYPE, TRUE) == NULL) {
        // The previous picture stays for this row's ticks.
        return;
    }
    m_bmpSlide.m_resBitmap.SetResRef(name, FALSE, FALSE);
    m_bmpSlide.m_bDoubleSize = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_bDoubleSizeInterface : FALSE;
    // Only a newly set picture asks for drawing: two frames, each counted off by
    // TimerSynchronousUpdate.
    m_nRedraw = 2;
}

void CScreenSplash::TimerSynchronousUpdate()
{
    if (m_bFinished) {
        g_pTessel->ShutDown(-1, NULL, NULL);
        return;
    }
    // Without a video mode the pending count stays as it is, which also holds back the next slide.
    if (m_nSlide == -1 || m_nRedraw == 0 || pVidMode == NULL) {
        return;
    }
    pVidMode->EraseScreen();
    if (m_bmpSlide.m_resBitmap.GetRes() != NULL) {
        CSize size(0, 0);
        if (m_bmpSlide.GetImageDimensions(size, FALSE)) {
            // Centres the picture: 640 pixels on a screen 800 wide would start at x = 80. A
            // picture larger than the screen gets a negative start and loses both edges equally.
            const INT x = (static_cast<INT>(CVidMode::SCREENWIDTH) - size.cx) / 2;
            const INT y = (static_cast<INT>(CVidMode::SCREENHEIGHT) - size.cy) / 2;
            const CRect rClip(x, y, x + size.cx, y + size.cy);
            m_bmpSlide.Render(0, x, y, rClip, 0, FALSE);
        }
    }
    // Counted down even when there was no picture to draw. Otherwise TimerAsynchronousUpdate would
    // never get past its wait for m_nRedraw, and the show would stop here.
    --m_nRedraw;
    pVidMode->Flip(TRUE);
}
