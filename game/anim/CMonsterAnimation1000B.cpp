// CMonsterAnimation1000B: construction, the sequence table, directions, frames, drawing, colours
// and sounds of the four-part monster with a file per group (see the header).
#include "CMonsterAnimation1000B.h"

#include <algorithm>

#include "COmnara.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"
#include "win32/Random.h"

namespace {

// Effect kinds a cell has (tint, lighten, add).
const BYTE EFFECT_KINDS = 3;

// One row of the sequence table: the set ("G1" general or "G2" action), the group, the group
// character of the file names (0: none), a random start when coming from elsewhere, the answer.
struct SSequenceRow {
    BOOL bAction;
    SHORT nGroup;
    char nameChar;
    BOOL bRandom;
    WORD nResult;
};

// Sequences 1 to 16 (index sequence - 1); the shoot row takes the object's shoot group.
const SSequenceRow SEQUENCES[16] = {
    { FALSE, 4, '4', FALSE, 1 }, // awake
    { TRUE, 6, '6', FALSE, 2 }, // cast
    { TRUE, 5, '5', FALSE, 3 }, // conjure
    { FALSE, 3, '3', FALSE, 4 }, // damage
    { FALSE, 4, '4', FALSE, 5 }, // die
    { FALSE, 2, '2', TRUE, 6 }, // pause
    { FALSE, 1, 0, TRUE, 7 }, // ready
    { TRUE, 3, '3', FALSE, 8 }, // shoot
    { FALSE, 5, '5', FALSE, 9 }, // twitch
    { FALSE, 0, '1', FALSE, 10 }, // walk
    { TRUE, 0, 0, FALSE, 0 }, // slash
    { TRUE, 1, '1', FALSE, 0 }, // backslash
    { TRUE, 2, '2', FALSE, 0 }, // jab
    { FALSE, 1, 0, TRUE, 7 }, // emerge
    { FALSE, 1, 0, TRUE, 7 }, // hide
    { FALSE, 4, '4', FALSE, 16 }, // sleep
};

} // namespace

BOOL CMonsterAnimation1000B::IsSupportedId(WORD animationID)
{
    return (animationID & 0xFF00) == 0x1300;
}

CMonsterAnimation1000B::CMonsterAnimation1000B(WORD animationID, const BYTE* colorRangeValues, WORD facing)
    : m_pCurrentVidCell(NULL)
    , m_currentVidCellBase(NULL)
    , m_g1VidCellBase(NULL)
    , m_g2VidCellBase(NULL)
    , m_charPalette(CVidPalette::TYPE_RANGE)
    , m_currentBamSequence(1)
    , m_currentBamDirection(0)
    , m_shootGroup(3)
    , m_bNewPalette(FALSE)
    , m_falseColor(TRUE)
    , m_extendDirectionTest(8)
    , m_nParts(1)
    , m_bGroupFiles(FALSE)
    , m_nameGroupChar(0)
    , m_detectedByInfravision(1)
    , m_canLieDown(TRUE)
    , m_moveType(0)
    , m_shootNameChar('3')
{
    // The creature is not false-coloured: the colour values are not read.
    (void)colorRangeValues;
    m_animationID = animationID;
    m_walkingSoundFreq = 0xFFFFFFFF;
    SetDirectionTable(0, 10, -10, 10, -10, 0, -10, -10, 0, -10, 10, -10, 10, 0, 10, 10);

    const BOOL bSupported = IsSupportedId(animationID);
    if (bSupported) {
        m_moveType = 1;
        m_colorChunks = 255;
        m_defaultPersonalSpace = 10;
        m_personalSpace = 10;
        m_resRef = "MDEM";
        m_falseColor = FALSE;
        m_walkingSoundFreq = 8;
        m_size = 5;
        m_fallingSound = "FAL_03B";
        m_castingOffset = 9;
        m_bGroupFiles = TRUE;
        m_nParts = PARTS;
    } else {
        // Data names an id no creature of the family exists for: nothing is bound.
        LogDataFault("unsupported animation id", animationID);
    }
    if (CAnimationBase::m_resRef.IsEmpty()) {
        CAnimationBase::m_resRef = m_resRef;
    }
    CalculateBoundingRect();

    m_pCellBlock = std::make_unique<CVidCell[]>(2 * static_cast<size_t>(m_nParts));
    m_g1VidCellBase = &m_pCellBlock[0];
    m_g2VidCellBase = &m_pCellBlock[m_nParts];
    if (bSupported) {
        for (INT i = 0; i < m_nParts; i++) {
            BindCell(m_g1VidCellBase[i], PartName("G1", i));
            BindCell(m_g2VidCellBase[i], PartName("G2", i));
        }
    }
    m_currentVidCellBase = m_g1VidCellBase;
    m_pCurrentVidCell = m_currentVidCellBase;
    m_currentBamSequence = 1;
    m_extendDirectionTest = 8;
    ChangeDirection(static_cast<SHORT>(facing & 0xF));
}

CMonsterAnimation1000B::~CMonsterAnimation1000B() = default;

CString CMonsterAnimation1000B::PartName(const char* szSet, INT nPart) const
{
    CString sName = m_resRef + szSet;
    sName += static_cast<char>('1' + nPart);
    if (m_nameGroupChar != 0) {
        sName += m_nameGroupChar;
    }
    return sName;
}

// ---- sequences and directions ------------------------------------------------------------------

WORD CMonsterAnimation1000B::SetSequence(WORD sequence)
{
    if (sequence < 1 || sequence > 16) {
        LogDataFault("sequence", sequence);
        sequence = SEQ_READY;
    }
    const SSequenceRow& row = SEQUENCES[sequence - 1];
    const SHORT nGroup = (sequence == 8) ? m_shootGroup : row.nGroup;
    const char nameChar = (sequence == 8) ? m_shootNameChar : row.nameChar;
    CVidCell* const pSet = row.bAction ? m_g2VidCellBase : m_g1VidCellBase;

    // A creature that comes from another group joins the loop at a random frame.
    const BOOL bFromElsewhere = m_currentBamSequence != nGroup || m_currentVidCellBase != m_g1VidCellBase;
    m_currentVidCellBase = pSet;
    m_currentBamSequence = nGroup;
    m_nameGroupChar = nameChar;

    // Every group lives in files of its own: the set's cells take the group's names (a cell that
    // holds its name already keeps its resource).
    if (m_bGroupFiles && !m_resRef.IsEmpty()) {
        const char* szSet = row.bAction ? "G2" : "G1";
        for (INT i = 0; i < m_nParts; i++) {
            BindCell(pSet[i], PartName(szSet, i));
        }
    }
    ChangeDirection(m_currentBamDirection);

    SHORT nFrame = 0;
    if (row.bRandom && bFromElsewhere) {
        // The frame count of part 1's cycle, as a byte.
        const INT nFrames = static_cast<BYTE>(
            CellCycleLength(m_pCurrentVidCell[0], m_pCurrentVidCell[0].m_nCurrentSequence));
        nFrame = static_cast<SHORT>((nFrames * rand()) >> 15);
    }
    for (INT i = 0; i < m_nParts; i++) {
        m_pCurrentVidCell[i].m_nCurrentFrame = nFrame;
    }
    // Waking plays the falling cycle backwards from its last frame.
    if (row.nResult == SEQ_AWAKE) {
        DecrementFrame();
    }
    return row.nResult;
}

void CMonsterAnimation1000B::ChangeDirection(SHORT direction)
{
    TESSEL_ASSERT(m_currentVidCellBase != NULL);
    if (direction < 0 || direction > 15) {
        LogDataFault("facing", static_cast<DWORD>(static_cast<WORD>(direction)));
        direction = static_cast<SHORT>(direction & 0xF);
    }
    m_currentBamDirection = direction;
    m_pCurrentVidCell = m_currentVidCellBase;
    // Directions past north show the cycle of their mirror image on the other side.
    const SHORT nColumn
        = (direction <= m_extendDirectionTest) ? direction : static_cast<SHORT>(16 - direction);
    const WORD nCycle = static_cast<WORD>(m_currentBamSequence * CYCLES_PER_GROUP + nColumn);
    SetPartCellsCycle(m_pCurrentVidCell, m_nParts, nCycle);
}

int CMonsterAnimation1000B::IsMirroring()
{
    return m_currentBamDirection > static_cast<SHORT>(m_extendDirectionTest);
}

// ---- frames ------------------------------------------------------------------------------------

int CMonsterAnimation1000B::IsBeginningOfSequence()
{
    TESSEL_ASSERT(m_pCurrentVidCell != NULL);
    return IsCellAtFirstFrame(m_pCurrentVidCell[0]);
}

int CMonsterAnimation1000B::IsEndOfSequence()
{
    TESSEL_ASSERT(m_pCurrentVidCell != NULL);
    return m_pCurrentVidCell[0].IsEndOfSequence(FALSE);
}

int CMonsterAnimation1000B::IsFrameInSequence()
{
    TESSEL_ASSERT(m_pCurrentVidCell != NULL);
    return m_pCurrentVidCell[0].IsFrameInSequence(FALSE);
}

void CMonsterAnimation1000B::IncrementFrame()
{
    TESSEL_ASSERT(m_pCurrentVidCell != NULL);
    AdvancePartCells(m_pCurrentVidCell, m_nParts);
}

void CMonsterAnimation1000B::DecrementFrame()
{
    TESSEL_ASSERT(m_pCurrentVidCell != NULL);
    StepPartCellsBack(m_pCurrentVidCell, m_nParts);
}

BYTE CMonsterAnimation1000B::GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame)
{
    return CellSequenceAndFrame(m_pCurrentVidCell[0], sequence, frame);
}

BYTE CMonsterAnimation1000B::GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4)
{
    return BodyOnlyResRefs(m_pCurrentVidCell[0], body, part2, part3, part4);
}

// ---- simple slots --------------------------------------------------------------------------------

CVidPalette* CMonsterAnimation1000B::GetPartPalette(BYTE part)
{
    if (!IsBodyPartByte(part)) {
        return NULL;
    }
    TESSEL_ASSERT(m_pCurrentVidCell != NULL);
    return m_falseColor ? &m_charPalette : NULL;
}

CString CMonsterAnimation1000B::GetPartResRef(BYTE part)
{
    if (!IsBodyPartByte(part)) {
        return CString("");
    }
    TESSEL_ASSERT(m_pCurrentVidCell != NULL);
    return m_resRef;
}

BYTE CMonsterAnimation1000B::CanLieDown()
{
    return m_canLieDown ? 1 : 0;
}

BYTE CMonsterAnimation1000B::DetectedByInfravision()
{
    return m_detectedByInfravision;
}

int CMonsterAnimation1000B::GetMoveType()
{
    return m_moveType;
}

char* CMonsterAnimation1000B::GetMovingSound()
{
    return CAnimationBase::GetMovingSound();
}

char* CMonsterAnimation1000B::GetWalkingSound(SHORT /*terrain*/)
{
    return NewVariantSoundName("WAL_30", 4);
}

int CMonsterAnimation1000B::IsFalseColor()
{
    return m_falseColor;
}

// ---- bounds and drawing --------------------------------------------------------------------------

void CMonsterAnimation1000B::GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    TESSEL_ASSERT(m_pCurrentVidCell != NULL);
    // The common centre is the largest centre in each axis; the box reaches the farthest right and
    // bottom edge of a part placed on it.
    CVidCell* apOthers[PARTS];
    for (INT i = 1; i < m_nParts; i++) {
        apOthers[i - 1] = &m_pCurrentVidCell[i];
    }
    CombinedFrame(m_pCurrentVidCell[0], apOthers, m_nParts - 1, frameRect, center);
}

void CMonsterAnimation1000B::GetNominalCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    frameRect = { 0, 0, 512, 512 };
    center = { 256, 256 };
}

void CMonsterAnimation1000B::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    FrameBoundsAt(out, pos, center, zOffset, width, height, IsMirroring());
}

void CMonsterAnimation1000B::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& /*rFx*/,
    const POINT& ptPos, const POINT& /*ptCenter*/, DWORD dwRenderFlags, COLORREF rgbTint,
    const RECT& /*rClip*/, BYTE nFillMode, BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    TESSEL_ASSERT(pViewport != NULL && pVidMode != NULL);
    TESSEL_ASSERT(m_pCurrentVidCell != NULL);
    if (pViewport == NULL || pVidMode == NULL || m_pCurrentVidCell == NULL) {
        return;
    }
    const CPoint pt(ptPos.x, ptPos.y + zOffset);

    // Brightness: a creature drawn brightest, untinted or with flag 0x2000 keeps its own light.
    const BOOL bOwnLight = m_bBrightest || m_bUntinted || m_bRenderFlag2000;
    DWORD dwFlags = dwRenderFlags;
    if (m_bBrightest) {
        dwFlags |= CVIDCELL_BRIGHTEST;
    }
    if (m_bRenderFlag2000) {
        dwFlags |= RENDER_FLAG_2000;
    }
    if (bOwnLight) {
        dwFlags &= ~RENDER_AREA_LIGHT;
    }
    if (IsMirroring()) {
        dwFlags |= RENDER_MIRROR;
    }
    dwFlags |= CVIDCELL_FXPREP_COPYFROMBACK | CVIDCELL_TRANSLUCENT_SHADOW;
    INT nTransValue = 0;
    if (nTransparency != 0) {
        dwFlags |= CVIDIMG_TRANSLUCENT;
        nTransValue = nTransparency;
    }

    // Each part through the FX surface on its own, placed by its own frame's centre (the part
    // array taken once for the whole picture).
    CVidCell* const pParts = m_pCurrentVidCell;
    for (INT i = 0; i < m_nParts; i++) {
        CVidCell* const pCell = &pParts[i];
        CPoint centre(0, 0);
        CSize size(0, 0);
        pCell->GetCurrentCenterPoint(centre, FALSE);
        pCell->GetCurrentFrameSize(size, FALSE);
        RECT rFrame = { 0, 0, size.cx, size.cy };

        pViewport->FXPrep(&rFrame, dwFlags, nSurface, &pt, &centre);
        if (!pViewport->FXLock(&rFrame, dwFlags)) {
            continue;
        }
        const COLORREF rgbKept = pCell->GetTintColor();
        if (!bOwnLight) {
            pCell->SetTintColor(TintInLight(rgbKept, rgbTint));
        }
        DrawCell(pViewport, pCell, centre, dwFlags, nTransValue);
        if (!bOwnLight) {
            pCell->SetTintColor(rgbKept);
        }

        RECT rBounds = {};
        CalculateBoundsRect(
            rBounds, pt, centre, zOffset, rFrame.right - rFrame.left, rFrame.bottom - rFrame.top);
        pViewport->FXRenderClippingPolys(
            pt.x, pt.y - zOffset, zOffset, &centre, &rBounds, nFillMode, dwFlags);
        FinishFxDraw(pViewport, nSurface, rFrame, pt, centre, bUnlockWithRect, dwFlags);
    }
}

// ---- colours -----------------------------------------------------------------------------------
//
// Not false-coloured: effects act on the whole palette of both sets' cells (a tint, or a
// whole-palette effect with range 0 kept out of the area's tint), any body range's reset clears
// them all, and ranges do nothing.

void CMonsterAnimation1000B::ClearColorEffects(BYTE range)
{
    TESSEL_ASSERT(m_pCurrentVidCell != NULL);
    BYTE part = 0;
    if (!ColourEffectPart(range, part)) {
        return;
    }
    if (part != 0x00) {
        return;
    }
    for (INT i = 0; i < CellCount(); i++) {
        ClearCellEffects(m_pCellBlock[i]);
    }
}

void CMonsterAnimation1000B::ClearColorEffectsAll()
{
    ClearColorEffects(0x00);
}

void CMonsterAnimation1000B::SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength)
{
    BYTE part = 0;
    if (!ColourEffectPart(range, part)) {
        return;
    }
    if (part != 0x00) {
        return;
    }
    TESSEL_ASSERT(m_pCurrentVidCell != NULL);
    if (effectType >= EFFECT_KINDS) {
        LogDataFault("colour effect type", effectType);
        return;
    }
    for (INT i = 0; i < CellCount(); i++) {
        CVidCell& cell = m_pCellBlock[i];
        if (effectType == 0) {
            cell.SetTintColor(tint);
        } else {
            cell.SetColorEffectAll(effectType, tint, periodLength);
            cell.SuppressTint(0);
        }
    }
}

void CMonsterAnimation1000B::SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength)
{
    SetColorEffect(effectType, 0x00, tint, periodLength);
}

void CMonsterAnimation1000B::SetColorRange(BYTE /*range*/, BYTE /*colour*/)
{
    // Not false-coloured: no ranges to set.
}

void CMonsterAnimation1000B::SetColorRangeAll(BYTE /*colour*/)
{
    TESSEL_ASSERT(m_pCurrentVidCell != NULL);
}
