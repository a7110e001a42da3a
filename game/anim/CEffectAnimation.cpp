// CEffectAnimation: effects placed as creatures (see the header).
#include "CEffectAnimation.h"

#include <algorithm>

#include "COmnara.h"
#include "CResBitmap.h"
#include "TsAssert.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"
#include "win32/Random.h"

namespace {

// Colours a palette bitmap must hold to be applied.
const INT PALETTE_BITMAP_COLORS = 256;

// Kind 10's images by b (s 0x00 and 0x10), and those of s 0x20 (b 3 and 4).
const char* const KIND10_IMAGES[] = { "SPHORPUF", "SPWRDFLD", "SPEntaAI", "Sphlysm2", "SPUNHBL2" };
// Indexed by b - 3, so b 3 is entry 0 and b 4 entry 1. IsSupportedId admits no other b for s 0x20,
// which is what keeps the index inside the table.
const char* const KIND10_IMAGES_20[] = { "Sphlysm3", "Spunhbl3" };
// Kind 11's images by b.
const char* const KIND11_IMAGES[] = { "SPCSPRA2", "SPCColdL", "SPPRISM2", "SPCSPRA3", "SPPRISM3" };

} // namespace

// Gate for the whole class: the constructor, IncrementFrame and ChangeDirection all leave early
// for an id refused here. An id splits into n (bits 8 to 11), s (bits 4 to 7, left in place, so
// 0x10 and not 1) and b (the low four bits). 0x0A23 gives n 10, s 0x20, b 3 and passes; 0x0A22 has
// b 2 and fails.
BOOL CEffectAnimation::IsSupportedId(WORD animationID)
{
    // The top four bits belong to none of the three parts, so an id that has one set must be
    // turned away here or it would pass as the id without them.
    if ((animationID & 0xF000) != 0) {
        return FALSE;
    }
    const INT n = (animationID >> 8) & 0xF;
    const INT s = animationID & 0xF0;
    const INT b = animationID & 0xF;
    switch (n) {
    case 0:
        // s is not tested for this kind, nor for kinds 1, 3 and 11: ids that differ in s alone
        // behave alike there.
        return b <= 4;
    case 1:
    case 3:
        return TRUE;
    case 2:
        return s <= 0x40;
    case 4:
    case 6:
    case 7:
    case 8:
        return s == 0x00 || s == 0x10;
    case 5:
        return s <= 0x20;
    case 9:
        return (s == 0x00 || s == 0x10) && b == 0;
    case 10:
        return ((s == 0x00 || s == 0x10) && b <= 4) || (s == 0x20 && (b == 3 || b == 4));
    case 11:
        return b <= 4;
    case 12:
        return (s == 0x00 || s == 0x10) && b == 0;
    default:
        return FALSE;
    }
}

// True about one time in k. The shift by 15 counts on rand() giving 0 to 32767: the scaled value
// is 0 only while rand() * k stays below 32768. For k = 3 that is 0 to 10922, a third of the
// range.
BOOL CEffectAnimation::OneIn(INT k)
{
    return ((rand() * k) >> 15) == 0;
}

// Collects the start state in locals, one case for each kind, then applies it in a common tail.
// The tail's order matters: the image is bound before its cycles are counted, the cycle is set
// before a random frame is chosen in it, and m_currentVidCell is set before ChangeDirection, which
// draws on it.
CEffectAnimation::CEffectAnimation(WORD animationID, const BYTE* colorRangeValues, WORD facing)
    : m_currentVidCell(NULL)
    , m_currentVidCellShadow(NULL)
    , m_palette(CVidPalette::TYPE_RANGE)
    , m_bTranslucent(0)
    , m_bVisible(1)
    , m_height(0)
    , m_speed(0)
    , m_currentBamSequence(0)
    , m_currentDirection(0)
    , m_lastDrawnDirection(8)
    , m_bNewPalette(0)
    , m_bPaletteFaultLogged(FALSE)
{
    TESSEL_ASSERT(colorRangeValues != NULL);
    m_animationID = animationID;
    m_colorChunks = 0xFF;
    m_fallingSound = "";

    const INT n = Kind();
    const INT s = Third();
    const INT b = animationID & 0xF;
    if (!IsSupportedId(animationID)) {
        // Data names an effect no image exists for: it stays without an image.
        LogDataFault("unsupported animation id", animationID);
        // Still points at the cell, though no image is bound to it, because the other methods
        // assert that m_currentVidCell is not NULL.
        m_currentVidCell = &m_vidCell;
        m_currentDirection = static_cast<WORD>(facing & 0xF);
        return;
    }

    // The start state of the row: the body's image, its cycle (or a random one), frame 0 or a
    // random one, a shadow, colour ranges.
    CString sBody;
    enum { START_CYCLE, START_RANDOM_CYCLE } eCycle = START_CYCLE;
    WORD nCycle = 0;
    BOOL bRandomFrame = FALSE;
    BOOL bShadow = FALSE;
    BOOL bRanges = FALSE;
    BOOL bUntinted = FALSE;
    INT nHiddenOdds = 0; // k of a hidden test; with bHiddenUnlessOne the (k-1)/k form
    BOOL bHiddenUnlessOne = FALSE;
    // The default labels below lean on the IsSupportedId test above: here they can only mean b 4
    // and kind 12. A kind added to IsSupportedId without a case of its own would be built as kind
    // 12.
    switch (n) {
    case 0:
        bUntinted = TRUE;
        switch (b) {
        case 0:
            sBody = "SPRING";
            bRandomFrame = TRUE;
            bRanges = TRUE;
            CAnimationBase::m_resRef = "SPRI";
            break;
        case 1:
            sBody = "SPFLAMES";
            CAnimationBase::m_resRef = "SPFL";
            break;
        case 2:
            sBody = "sprdrasi";
            break;
        case 3:
            // The same image as b 1, told apart by its palette bitmap alone. Only the bitmap's
            // name is set here; Render demands the colours at each draw.
            sBody = "SPFLAMES";
            CAnimationBase::m_resRef = "SPFL";
            m_bNewPalette = 1;
            m_newPalette.m_resBitmap.SetResRef(CResRef("SPFlameB"), TRUE, TRUE);
            break;
        default: // 4
            sBody = "sprdrasi";
            m_bNewPalette = 1;
            m_newPalette.m_resBitmap.SetResRef(CResRef("SPGDRASI"), TRUE, TRUE);
            break;
        }
        break;
    case 1:
        sBody = "SPCHUNKS";
        eCycle = START_RANDOM_CYCLE;
        bRandomFrame = TRUE;
        bShadow = TRUE;
        bRanges = TRUE;
        break;
    case 2:
        sBody = "SPBLOOD";
        // s picks the cycle: 0x30 gives 3. IsSupportedId stops s at 0x40, so the cycles run from 0
        // to 4.
        nCycle = static_cast<WORD>(s >> 4);
        bRandomFrame = TRUE;
        bShadow = TRUE;
        break;
    case 3:
        sBody = "SPSMPUFF";
        nCycle = static_cast<WORD>(b);
        bRanges = TRUE;
        m_bTranslucent = 1;
        break;
    case 4:
        sBody = (s == 0x00) ? "SKLH" : "GLPHWRDH";
        eCycle = START_RANDOM_CYCLE;
        bRandomFrame = TRUE;
        bShadow = TRUE;
        break;
    case 5:
        bUntinted = TRUE;
        if (s == 0x20) {
            // Kind 5 is marked untinted, so the tint set once near the end of the constructor
            // lasts: Render does not replace it with the light's tint.
            sBody = "SPHORPUF";
            bRandomFrame = TRUE;
            nHiddenOdds = 2;
        } else {
            sBody = "STNKCLDD";
            nCycle = (s == 0x00) ? 1 : 0;
            bRanges = TRUE;
            nHiddenOdds = (s == 0x10) ? 3 : 0;
        }
        break;
    case 6:
    case 9:
        bUntinted = TRUE;
        if (s == 0x00) {
            sBody = "STNKCLDD";
            nCycle = 1;
            bRanges = TRUE;
        } else {
            // The falling form. It starts in cycle 0 at height 200 and is hidden two times in
            // three, so that several placed together do not all show at once. StepFalling takes it
            // on from there.
            sBody = (n == 6) ? "SPIceStm" : "SPMetSwm";
            nHiddenOdds = 3;
            bHiddenUnlessOne = TRUE;
            m_speed = 20;
            m_height = 200;
        }
        break;
    case 7:
        sBody = (s == 0x00) ? "GREASEH" : "GREASED";
        break;
    case 8:
        sBody = (s == 0x00) ? "WEBENTH" : "WEBENTD";
        bRanges = TRUE;
        nHiddenOdds = (s == 0x10) ? 3 : 0;
        break;
    case 10:
        // Both tables are indexed without a check here; IsSupportedId has already held b to 0 to
        // 4, or to 3 and 4 for s 0x20.
        sBody = (s == 0x20) ? KIND10_IMAGES_20[b - 3] : KIND10_IMAGES[b];
        eCycle = START_RANDOM_CYCLE;
        nHiddenOdds = (s != 0x00) ? 2 : 0;
        break;
    case 11:
        sBody = KIND11_IMAGES[b];
        bRandomFrame = TRUE;
        bUntinted = TRUE;
        break;
    default: // 12
        bUntinted = TRUE;
        // The toss is made once, so an effect keeps the same one of the two images for its whole
        // life.
        sBody = OneIn(2) ? "SPSTRMVB" : "SPSTRMVA";
        if (s == 0x10) {
            nHiddenOdds = 3;
            bHiddenUnlessOne = TRUE;
        }
        break;
    }

    m_bUntinted = bUntinted ? 1 : 0;
    BindCell(m_vidCell, sBody);
    if (bShadow) {
        BindCell(m_vidCellShadow, "SPSHADOW");
        m_currentVidCellShadow = &m_vidCellShadow;
    }
    if (eCycle == START_RANDOM_CYCLE) {
        // Scales rand() to 0 up to count - 1. With 8 cycles and a rand() of 20000 this is 160000
        // >> 15 = 4.
        nCycle = static_cast<WORD>((rand() * CellCycleCount(m_vidCell)) >> 15);
    }
    // Kept apart from the cell's own cycle because ChangeDirection works out the cycle of a
    // turning effect from this number.
    m_currentBamSequence = nCycle;
    m_vidCell.SetSequence(nCycle);
    m_vidCell.SetFrame(bRandomFrame ? RandomCellFrame(m_vidCell) : 0);
    if (m_currentVidCellShadow != NULL) {
        m_vidCellShadow.SetSequence(0);
        // The shadow starts on the body's frame number, and Advance then steps both together, each
        // wrapping at the length of its own cycle.
        m_vidCellShadow.SetFrame(m_vidCell.m_nCurrentFrame);
    }
    if (nHiddenOdds != 0) {
        const BOOL bOne = OneIn(nHiddenOdds);
        // With odds of 3 the plain form hides one effect in three, the other form two in three.
        if (bHiddenUnlessOne ? !bOne : bOne) {
            m_bVisible = 0;
        }
    }
    if (n == 5 && s == 0x20) {
        // The tint of the colour: the middle entry of its row of the colour gradient image.
        COLORREF rgb = 0xFFFFFF;
        if (GetGradientColor(colorRangeValues[1], 6, rgb)) {
            m_vidCell.SetTintColor(rgb);
        }
    }
    if (bRanges) {
        ApplyColorRanges(m_palette, colorRangeValues);
        m_vidCell.SetPalette(m_palette);
    }

    m_currentVidCell = &m_vidCell;
    m_lastDrawnDirection = 8;
    ChangeDirection(static_cast<SHORT>(facing & 0xF));
}

CEffectAnimation::~CEffectAnimation() = default;

// ---- frames ----------------------------------------------------------------------------------------

void CEffectAnimation::Advance()
{
    for (CVidCell* pCell : { m_currentVidCell, m_currentVidCellShadow }) {
        if (pCell == NULL) {
            continue;
        }
        // The frame wraps within its cycle here, so the end tests below see every pass.
        const INT nFrames = CellCycleLength(*pCell, pCell->m_nCurrentSequence);
        const INT nNext = pCell->m_nCurrentFrame + 1;
        pCell->SetFrame(static_cast<SHORT>((nFrames > 0 && nNext >= nFrames) ? 0 : nNext));
    }
}

// The cycle changes on the body alone; the shadow stays in its cycle and only goes back to frame
// 0, to keep step with the body.
void CEffectAnimation::Restart(WORD nCycle)
{
    m_currentVidCell->SetSequence(nCycle);
    FirstFrame();
}

void CEffectAnimation::FirstFrame()
{
    m_currentVidCell->SetFrame(0);
    if (m_currentVidCellShadow != NULL) {
        m_currentVidCellShadow->SetFrame(0);
    }
}

// Draws from all cycles of the image, the present one included, so the same cycle can come up
// twice running.
void CEffectAnimation::RandomCycle()
{
    Restart(static_cast<WORD>((rand() * CellCycleCount(*m_currentVidCell)) >> 15));
}

// Without a loaded image this is false, so the step methods take no end-of-cycle turn and fall
// through to Advance or wait.
BOOL CEffectAnimation::AtEnd()
{
    return m_currentVidCell->m_cResCell.GetRes() != NULL && m_currentVidCell->IsEndOfSequence(FALSE);
}

// One step of the effect's own state machine. Each kind chooses its cycles and its visibility by
// itself; the random tests in the step methods are made once a call, so waiting times are counted
// in calls.
void CEffectAnimation::IncrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (!IsSupportedId(m_animationID)) {
        return;
    }
    switch (Kind()) {
    case 0:
        if (m_currentVidCell->m_nCurrentSequence == 0 && AtEnd()) {
            Restart(1);
        } else {
            Advance();
        }
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 11:
        Advance();
        break;
    case 12:
        // Skips about one call in five, which makes the effect run slower and unevenly.
        if (!OneIn(5)) {
            Advance();
        }
        break;
    case 6:
    case 9:
        StepFalling();
        break;
    case 5:
    case 7:
    case 8:
        StepCloud();
        break;
    default: // 10
        StepBlinking();
        break;
    }
}

// For s 0x10 the loop is: cycle 0 once, cycle 1 while the height runs down, cycle 2 once, then
// hidden until a one-in-30 test brings it back at full height. s 0x00 only loops its cycle.
void CEffectAnimation::StepFalling()
{
    if (Third() == 0x00) {
        Advance();
        return;
    }
    if (!m_bVisible) {
        if (OneIn(30)) {
            m_bVisible = 1;
            // Ten steps of fall: a speed of 20 gives 200, the height the constructor starts with.
            // The two must agree if the first fall is to last as long as the later ones.
            m_height = static_cast<WORD>(m_speed * 10);
            Restart(0);
        }
        return;
    }
    switch (m_currentVidCell->m_nCurrentSequence) {
    case 0:
        if (AtEnd()) {
            Restart(1);
        } else {
            Advance();
        }
        break;
    case 1: // the fall
        // Tested before subtracting because m_height is unsigned and would wrap below 0. From 200
        // at speed 20, nine calls bring it to 20 and the tenth lands it on 0 and starts the
        // impact.
        if (m_height <= m_speed) {
            m_height = 0;
            Restart(2);
        } else {
            m_height = static_cast<WORD>(m_height - m_speed);
            Advance();
        }
        break;
    default: // the impact
        if (AtEnd()) {
            m_bVisible = 0;
            FirstFrame();
        } else {
            Advance();
        }
        break;
    }
}

// s 0x00 loops one cycle. s 0x10 plays cycle 0 as a lead-in, loops cycle 1, plays cycle 2 and then
// stays hidden for a while. s 0x20 loops and now and then vanishes between two passes.
void CEffectAnimation::StepCloud()
{
    const INT s = Third();
    const WORD nCycle = m_currentVidCell->m_nCurrentSequence;
    if (s == 0x00) {
        Advance();
    } else if (s == 0x10) {
        if (!AtEnd()) {
            Advance();
        } else if (nCycle == 0) {
            Restart(1);
        } else if (nCycle == 1) {
            // Tested only on the last frame of cycle 1, so the loop is left between passes and
            // runs 60 passes on average.
            if (OneIn(60)) {
                Restart(2);
            } else {
                Advance();
            }
        } else if (OneIn(30)) {
            m_bVisible = 1;
            Restart(0);
        } else {
            // There is no Advance here: the frame stays on the last one of cycle 2, so AtEnd holds
            // on the next call too and the one-in-30 test is repeated until it starts cycle 0
            // again.
            m_bVisible = 0;
        }
    } else { // 0x20
        if (!m_bVisible) {
            // A hidden effect does not advance. It waits 500 calls on average and then starts from
            // frame 0.
            if (OneIn(500)) {
                m_bVisible = 1;
                FirstFrame();
            }
        } else if (AtEnd() && nCycle % 2 == 0) {
            if (OneIn(60)) {
                m_bVisible = 0;
            }
            FirstFrame();
        } else if (AtEnd()) {
            Restart(static_cast<WORD>(nCycle - 1));
            m_bVisible = m_bVisible ? 0 : 1;
        } else {
            Advance();
        }
    }
}

// The low byte chooses the pattern. 0x11 alternates shown and hidden passes, 0x12 does so at
// random, s 0x00 is shown all the time, and the rest show one pass and then wait hidden for a
// random time.
void CEffectAnimation::StepBlinking()
{
    const INT nLowByte = m_animationID & 0xFF;
    const INT s = Third();
    if (nLowByte == 0x11) {
        if (AtEnd()) {
            // The cycle also runs while hidden, unseen, so the hidden spell lasts as long as the
            // pass that was drawn for it.
            m_bVisible = m_bVisible ? 0 : 1;
            RandomCycle();
        } else {
            Advance();
        }
        return;
    }
    if (nLowByte == 0x12) {
        if (!m_bVisible && OneIn(60)) {
            FirstFrame();
        } else if (!AtEnd()) {
            // Half of the passes that end are repeated as they are; the other half flip the
            // visibility and draw a new cycle.
            Advance();
        } else if (OneIn(2)) {
            FirstFrame();
        } else {
            m_bVisible = m_bVisible ? 0 : 1;
            RandomCycle();
            if (!m_bVisible) {
                // A hidden pass begins at a random frame, which makes the length of the gap vary.
                m_currentVidCell->SetFrame(RandomCellFrame(*m_currentVidCell));
            }
        }
        return;
    }
    if (s == 0x00 && nLowByte != 0x10) {
        Advance();
        return;
    }
    // Low byte 0x10 wakes one time in 60, the other ids of s 0x10 and 0x20 one in 30.
    const INT nWake = (nLowByte == 0x10) ? 60 : 30;
    if (!m_bVisible) {
        if (OneIn(nWake)) {
            m_bVisible = 1;
            FirstFrame();
        }
    } else if (AtEnd()) {
        m_bVisible = 0;
        // The next cycle is drawn on hiding, so waking only has to show it from frame 0.
        RandomCycle();
    } else {
        Advance();
    }
}

int CEffectAnimation::IsBeginningOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return IsCellAtFirstFrame(*m_currentVidCell);
}

int CEffectAnimation::IsEndOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsEndOfSequence(FALSE);
}

int CEffectAnimation::IsFrameInSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsFrameInSequence(FALSE);
}

// ---- simple slots ----------------------------------------------------------------------------------

void CEffectAnimation::ChangeDirection(SHORT direction)
{
    if (direction < 0 || direction > 15) {
        LogDataFault("facing", static_cast<WORD>(direction));
        direction = static_cast<SHORT>(direction & 0xF);
    }
    m_currentDirection = static_cast<WORD>(direction);
    const BOOL bTurns = Kind() == 0 || (Kind() == 11 && (m_animationID & 0xF) == 1);
    if (!bTurns || !IsSupportedId(m_animationID)) {
        return;
    }
    // Images exist for facings 0 to 8, nine cycles to a set. Facings 9 to 15 borrow the opposite
    // one and are drawn mirrored: 12 takes column 16 - 12 = 4, so with set 0 it is cycle 4.
    const WORD nColumn = (m_currentDirection > m_lastDrawnDirection) ? static_cast<WORD>(16 - m_currentDirection)
                                                                     : m_currentDirection;
    m_currentVidCell->SetSequence(static_cast<WORD>(m_currentBamSequence * 9 + nColumn));
}

BYTE CEffectAnimation::CanLieDown()
{
    return TRUE;
}

BYTE CEffectAnimation::DetectedByInfravision()
{
    return FALSE;
}

int CEffectAnimation::IsMirroring()
{
    return m_currentDirection > m_lastDrawnDirection;
}

// The requested sequence is ignored, because the cycle belongs to the step methods; the answer is
// 7 whatever is asked.
WORD CEffectAnimation::SetSequence(WORD /*sequence*/)
{
    return 7;
}

// ---- centre, bounds and drawing ------------------------------------------------------------------------

void CEffectAnimation::GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (zOffset == 0) {
        zOffset = -static_cast<LONG>(m_height);
    }
    CPoint c1(0, 0);
    CSize s1(0, 0);
    if (m_currentVidCell->m_cResCell.GetRes() != NULL) {
        m_currentVidCell->GetCurrentCenterPoint(c1, FALSE);
        m_currentVidCell->GetCurrentFrameSize(s1, FALSE);
    }
    CVidCell* pShadow = m_currentVidCellShadow;
    if (pShadow == NULL) {
        center.x = c1.x;
        center.y = c1.y;
        frameRect = { 0, 0, s1.cx, s1.cy };
        return;
    }
    CPoint c2(0, 0);
    CSize s2(0, 0);
    if (pShadow->m_cResCell.GetRes() != NULL) {
        pShadow->GetCurrentCenterPoint(c2, FALSE);
        pShadow->GetCurrentFrameSize(s2, FALSE);
    }
    // The anchor is the drawing position, the body's centre; Render draws the shadow zOffset
    // lower (on the ground), so its centre lies zOffset higher in the box. The box holds both.
    c2.y += zOffset;
    center.x = std::max(c1.x, c2.x);
    center.y = std::max(c1.y, c2.y);
    frameRect.left = 0;
    frameRect.top = 0;
    frameRect.right = std::max<LONG>(s1.cx + center.x - c1.x, s2.cx + center.x - c2.x);
    // Example with zOffset -50: a body 80 high with centre 40 and a shadow 10 high with centre 5.
    // The shadow's centre becomes -45, center.y is 40, and the bottom is the larger of 80 and 10 +
    // 40 + 45 = 95.
    frameRect.bottom = std::max<LONG>(s1.cy + center.y - c1.y, s2.cy + center.y - c2.y);
}

void CEffectAnimation::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    if (zOffset == 0) {
        zOffset = -static_cast<LONG>(m_height);
    }
    if (IsMirroring()) {
        // Mirrored, the centre is measured from the right edge. With pos.x 100, center.x 10 and
        // width 40 the box runs from 70 to 110 instead of 90 to 130.
        out.left = pos.x + center.x - width;
    } else {
        out.left = pos.x - center.x;
    }
    out.top = pos.y - center.y + zOffset;
    out.right = out.left + width;
    out.bottom = out.top + height;
}

void CEffectAnimation::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
    const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
    BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    TESSEL_ASSERT(pViewport != NULL && pVidMode != NULL);
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // A hidden effect leaves here, before any surface is prepared or locked.
    if (pViewport == NULL || pVidMode == NULL || m_currentVidCell == NULL || !m_bVisible) {
        return;
    }
    if (zOffset == 0) {
        zOffset = -static_cast<LONG>(m_height);
    }
    RECT rFrame = rFx;
    // The whole picture is raised by the offset, and the shadow is put back down by the same
    // amount when it is drawn.
    CPoint pos(ptPos.x, ptPos.y + zOffset);
    const CPoint center(ptCenter.x, ptCenter.y);
    const BOOL bShadow = m_currentVidCellShadow != NULL;
    const BOOL bTranslucent = m_bTranslucent || nTransparency != 0;

    DWORD dwFlags = dwRenderFlags;
    if (IsMirroring()) {
        dwFlags |= RENDER_MIRROR;
    }
    // The cell's writers take either translucency or the brightest blend, never both: a
    // translucent draw drops the brightest flag.
    if (m_bBrightest && !bTranslucent) {
        dwFlags |= CVIDCELL_BRIGHTEST;
    }
    if (bTranslucent) {
        dwFlags &= ~static_cast<DWORD>(CVIDCELL_BRIGHTEST);
    }
    if (m_bRenderFlag2000) {
        dwFlags |= RENDER_FLAG_2000;
    }
    // Only a plain opaque body without a shadow starts from a cleared surface. The other draws
    // blend with what lies behind them, so they ask for the background to be copied in first.
    if (!bShadow && !bTranslucent && (dwFlags & CVIDCELL_BRIGHTEST) == 0) {
        dwFlags |= CVIDIMG_TRANSPARENT | CVIDCELL_FXPREP_CLEARFILL;
    } else {
        dwFlags |= CVIDCELL_FXPREP_COPYFROMBACK;
    }
    if (bShadow) {
        dwFlags |= CVIDCELL_TRANSLUCENT_SHADOW;
    }
    if (bTranslucent) {
        dwFlags |= CVIDIMG_TRANSLUCENT;
    }
    // Tested on the finished flags, so a brightest or 2000 flag passed in by the caller counts as
    // well. The light-tint flag and the SetTintColor call further down hang on this one result and
    // must stay together.
    const BOOL bOwnColours = m_bUntinted || (dwFlags & CVIDCELL_BRIGHTEST) != 0 || (dwFlags & RENDER_FLAG_2000) != 0;
    if (bOwnColours) {
        dwFlags &= ~RENDER_LIGHT_TINT;
    }

    pViewport->FXPrep(&rFrame, dwFlags, nSurface, &pos, &center);
    // The palette bitmap is demanded only after the lock has succeeded, so this return leaves no
    // demand open.
    if (!pViewport->FXLock(&rFrame, dwFlags)) {
        return;
    }
    if (!bOwnColours) {
        m_currentVidCell->SetTintColor(rgbTint);
    }

    // The palette bitmap: applied only with 256 colours, demanded for this draw alone.
    CResBitmap* pPalette = NULL;
    if (m_bNewPalette) {
        CResBitmap* pRes = m_newPalette.m_resBitmap.GetRes();
        if (pRes != NULL && pRes->Demand() != NULL && pRes->GetColorCount() == PALETTE_BITMAP_COLORS
            && pRes->GetPalette() != NULL) {
            // Set only when the bitmap's colours were applied; after the draw it tells whether
            // they must be taken off the body and the bitmap released.
            pPalette = pRes;
            m_currentVidCell->SetPaletteData(
                reinterpret_cast<RGBQUAD*>(pRes->GetPalette()), PALETTE_BITMAP_COLORS, CVidPalette::TYPE_RESOURCE);
        } else {
            if (pRes != NULL) {
                pRes->Release();
            }
            // Logged once for each effect and not at every draw. The body is then drawn in its
            // image's own colours.
            if (!m_bPaletteFaultLogged) {
                m_bPaletteFaultLogged = TRUE;
                LogDataFault("palette bitmap missing or not of 256 colours, colours",
                    (pRes != NULL) ? static_cast<DWORD>(pRes->GetColorCount()) : 0);
            }
        }
    }

    if (bShadow) {
        // Drawn before the body, so the body covers it where they overlap. zOffset is negative for
        // a raised effect, so subtracting it moves the shadow down to the ground.
        const POINT ptShadow = { center.x, center.y - zOffset };
        DrawCell(pViewport, m_currentVidCellShadow, ptShadow, dwFlags, 0);
    }
    INT nBodyTransparency = nTransparency;
    if (m_bTranslucent) {
        // As computed: 128 to 256, never wrapped to a byte.
        nBodyTransparency = (nTransparency == 0) ? 128 : nTransparency * 128 / 255 + 128;
    }
    DrawCell(pViewport, m_currentVidCell, center, dwFlags, nBodyTransparency);

    pViewport->FXRenderClippingPolys(pos.x, pos.y, 0, &center, &rClip, nFillMode, dwFlags);

    if (pPalette != NULL) {
        // The bitmap's colours go with its demand: the body is given its BAM's colours back.
        m_currentVidCell->SetPaletteData(NULL, 0, CVidPalette::TYPE_RESOURCE);
        pPalette->Release();
    }

    FinishFxDraw(pViewport, nSurface, rFrame, pos, center, bUnlockWithRect, dwFlags);
}
