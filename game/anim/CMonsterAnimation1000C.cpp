// CMonsterAnimation1000C: construction, part names, the sequence table, directions, frames,
// drawing, colours and sounds of the nine-part dragons (see the header).
#include "CMonsterAnimation1000C.h"

#include <algorithm>
#include <cstdint>

#include "COmnara.h"
#include "CResBitmap.h"
#include "CVidMode.h"
#include "CVidPalette.h"
#include "TsAssert.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"
#include "win32/Random.h"

namespace {

// Effect kinds a cell has (tint, lighten, add).
const BYTE EFFECT_KINDS = 3;

// Colours of a palette bitmap the dragon draws with.
const INT PALETTE_COLOURS = 256;

// One row of the variant table (the id's low nibble).
struct SVariant {
    const char* szResRef;
    const char* szPalettes; // stem of the five palette bitmaps (stem + '1' .. '5'), NULL: none
    const char* szSounds;
};

const SVariant VARIANTS[9] = {
    { "MDR1", NULL, "MDR1" },
    { "MDR2", NULL, "MDR2" },
    { "MDR3", NULL, "MDR3" },
    { "MDR1", "MDR1_GR", "MDR4" },
    { "MDR1", "MDR1_AQ", "MDR1" },
    { "MDR1", "MDR1_BL", "MDR5" },
    { "MDR1", "MDR1_BR", "MDR6" },
    { "MDR1", "MDR1_MC", "MDR1" },
    { "MDR1", "MDR1_PU", "MDR7" },
};

// One row of the sequence table: the group, the block, a random start when coming from another
// group or block, the answer.
struct SSequenceRow {
    INT nGroup;
    SHORT nBlock;
    BOOL bRandom;
    WORD nResult;
};

// Sequences 1 to 16 (index sequence - 1).
const SSequenceRow SEQUENCES[16] = {
    { 4, 1, FALSE, 1 }, // awake
    { 5, 1, FALSE, 2 }, // cast
    { 2, 0, FALSE, 3 }, // conjure
    { 4, 0, FALSE, 4 }, // damage
    { 4, 1, FALSE, 5 }, // die
    { 2, 0, TRUE, 6 }, // pause
    { 2, 0, TRUE, 7 }, // ready
    { 5, 1, FALSE, 8 }, // shoot
    { 4, 2, FALSE, 9 }, // twitch
    { 1, 0, FALSE, 10 }, // walk
    { 3, 0, FALSE, 0 }, // slash
    { 3, 0, FALSE, 0 }, // backslash
    { 3, 0, FALSE, 0 }, // jab
    { 2, 0, TRUE, 7 }, // emerge
    { 2, 0, TRUE, 7 }, // hide
    { 4, 1, FALSE, 16 }, // sleep
};

// Where a launched missile starts, by folded direction (x for the unmirrored side).
const POINT LAUNCH_OFFSETS[9] = {
    { 12, 163 },
    { -96, 151 },
    { -180, 115 },
    { -225, 59 },
    { -233, 0 },
    { -212, -58 },
    { -159, -101 },
    { -93, -128 },
    { -13, -144 },
};

} // namespace

BOOL CMonsterAnimation1000C::IsSupportedId(WORD animationID)
{
    return (animationID & 0xFF00) == 0x1200 && (animationID & 0xF) <= 8;
}

CMonsterAnimation1000C::CMonsterAnimation1000C(WORD animationID, const BYTE* colorRangeValues, WORD facing)
    : m_currentVidCell(NULL)
    , m_currentVidCellBase(NULL)
    , m_g1VidCellBase(NULL)
    , m_g2VidCellBase(NULL)
    , m_g3VidCellBase(NULL)
    , m_g4VidCellBase(NULL)
    , m_g5VidCellBase(NULL)
    , m_currentBamSequence(0)
    , m_currentBamDirection(0)
    , m_bNewPalette(FALSE)
    , m_currentNewPalette(NULL)
    , m_extendDirectionTest(8)
    , m_nParts(1)
    , m_nameGroupChar('0')
    , m_nameDirectionChar('0')
    , m_bPaletteFaultLogged(FALSE)
{
    // The dragons take no colour ranges: the colour values are not read.
    (void)colorRangeValues;
    m_animationID = animationID;
    m_colorChunks = 255;
    SetDirectionTable(0, 10, -10, 10, -10, 0, -10, -10, 0, -10, 10, -10, 10, 0, 10, 10);

    const BOOL bSupported = IsSupportedId(animationID);
    if (bSupported) {
        m_defaultPersonalSpace = 14;
        m_personalSpace = 14;
        m_walkingSoundFreq = 8;
        m_fallingSound = "FAL_03B";
        m_size = 13;
        m_castingOffset = 9;
        m_nParts = PARTS;
        const SVariant& variant = VARIANTS[animationID & 0xF];
        m_resRef = variant.szResRef;
        CAnimationBase::m_resRef = variant.szSounds;
        if (variant.szPalettes != NULL) {
            m_bNewPalette = TRUE;
            CVidBitmap* const apPalettes[GROUPS]
                = { &m_g1NewPalette, &m_g2NewPalette, &m_g3NewPalette, &m_g4NewPalette, &m_g5NewPalette };
            for (INT k = 0; k < GROUPS; k++) {
                CString sName(variant.szPalettes);
                sName += static_cast<char>('1' + k);
                // A missing bitmap is reported once, when a Render first needs it.
                apPalettes[k]->m_resBitmap.SetResRef(CResRef(sName), TRUE, FALSE);
            }
        }
    } else {
        // Data names an id no dragon exists for: nothing is bound.
        LogDataFault("unsupported animation id", animationID);
    }
    if (CAnimationBase::m_resRef.IsEmpty()) {
        CAnimationBase::m_resRef = m_resRef;
    }
    CalculateBoundingRect();

    m_pCellBlock = std::make_unique<CVidCell[]>(static_cast<size_t>(GROUPS) * m_nParts);
    m_g1VidCellBase = &m_pCellBlock[0];
    m_g2VidCellBase = m_g1VidCellBase + m_nParts;
    m_g3VidCellBase = m_g2VidCellBase + m_nParts;
    m_g4VidCellBase = m_g3VidCellBase + m_nParts;
    m_g5VidCellBase = m_g4VidCellBase + m_nParts;
    m_nameGroupChar = '0';
    m_nameDirectionChar = '0';

    // The first pose: group 2, block 0, loaded for the facing by ChangeDirection.
    m_currentVidCellBase = m_g2VidCellBase;
    m_currentNewPalette = &m_g2NewPalette;
    m_currentVidCell = m_currentVidCellBase;
    m_currentBamSequence = 0;
    ChangeDirection(static_cast<SHORT>(facing & 0xF));
}

CMonsterAnimation1000C::~CMonsterAnimation1000C() = default;

CVidCell* CMonsterAnimation1000C::GroupCells(INT nGroup) const
{
    switch (nGroup) {
    case 1:
        return m_g1VidCellBase;
    case 3:
        return m_g3VidCellBase;
    case 4:
        return m_g4VidCellBase;
    case 5:
        return m_g5VidCellBase;
    default:
        return m_g2VidCellBase;
    }
}

INT CMonsterAnimation1000C::CurrentGroup() const
{
    return static_cast<INT>((m_currentVidCellBase - m_g1VidCellBase) / m_nParts) + 1;
}

CVidBitmap* CMonsterAnimation1000C::GroupPalette(INT nGroup)
{
    switch (nGroup) {
    case 1:
        return &m_g1NewPalette;
    case 3:
        return &m_g3NewPalette;
    case 4:
        return &m_g4NewPalette;
    case 5:
        return &m_g5NewPalette;
    default:
        return &m_g2NewPalette;
    }
}

SHORT CMonsterAnimation1000C::FoldedDirection() const
{
    return (m_currentBamDirection <= m_extendDirectionTest) ? m_currentBamDirection
                                                            : static_cast<SHORT>(16 - m_currentBamDirection);
}

void CMonsterAnimation1000C::LoadPart(INT nGroup, INT nPart)
{
    CVidCell* const pFirst = GroupCells(nGroup);
    CVidCell& cell = pFirst[nPart];
    if (!m_resRef.IsEmpty()) {
        // The whole name every time: a part whose BAM was missing for one facing is found again
        // for the next.
        CString sName = m_resRef;
        sName += static_cast<char>('0' + nGroup);
        sName += static_cast<char>('1' + nPart);
        sName += m_nameGroupChar;
        sName += m_nameDirectionChar;
        BindCell(cell, sName);
    }
    cell.m_bDoubleSize = FALSE;
    // The nine parts of a group pulse in one phase.
    const INT nPhase = static_cast<INT>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pFirst)));
    cell.m_cPalette.m_nPulseOffset = (nPhase != 0) ? nPhase : 1;
}

// ---- sequences and directions ------------------------------------------------------------------

WORD CMonsterAnimation1000C::SetSequence(WORD sequence)
{
    if (sequence < 1 || sequence > 16) {
        LogDataFault("sequence", sequence);
        sequence = SEQ_READY;
    }
    const SSequenceRow& row = SEQUENCES[sequence - 1];

    // A dragon that comes from another group or block joins the loop at a random frame.
    const BOOL bFromElsewhere = m_currentBamSequence != 0 || m_currentVidCellBase != m_g2VidCellBase;
    m_currentVidCellBase = GroupCells(row.nGroup);
    m_currentNewPalette = GroupPalette(row.nGroup);
    m_currentBamSequence = row.nBlock;
    m_nameGroupChar = static_cast<char>('0' + row.nBlock);
    for (INT i = 0; i < m_nParts; i++) {
        LoadPart(row.nGroup, i);
    }
    ChangeDirection(m_currentBamDirection);

    SHORT nFrame = 0;
    if (row.bRandom && bFromElsewhere) {
        // The frames of the cycle part 1 shows (a BAM with fewer cycles shows its first).
        const INT nFrames = CellCycleLength(m_currentVidCell[0], ShownCycle(m_currentVidCell[0]));
        nFrame = static_cast<SHORT>((rand() * nFrames) >> 15);
    }
    for (INT i = 0; i < m_nParts; i++) {
        m_currentVidCell[i].m_nCurrentFrame = nFrame;
    }
    // Waking plays the falling cycle backwards from its last frame.
    if (row.nResult == SEQ_AWAKE) {
        DecrementFrame();
    }
    return row.nResult;
}

void CMonsterAnimation1000C::ChangeDirection(SHORT direction)
{
    TESSEL_ASSERT(m_currentVidCellBase != NULL);
    if (direction < 0 || direction > 15) {
        LogDataFault("facing", static_cast<DWORD>(static_cast<WORD>(direction)));
        direction = static_cast<SHORT>(direction & 0xF);
    }
    m_currentBamDirection = direction;
    m_currentVidCell = m_currentVidCellBase;
    const SHORT nFolded = FoldedDirection();
    m_nameDirectionChar = static_cast<char>('0' + nFolded);
    const INT nGroup = CurrentGroup();
    const WORD nCycle = static_cast<WORD>(CYCLES_PER_BLOCK * m_currentBamSequence + nFolded);
    for (INT i = 0; i < m_nParts; i++) {
        LoadPart(nGroup, i);
        m_currentVidCell[i].SetSequence(nCycle);
    }
}

int CMonsterAnimation1000C::IsMirroring()
{
    return m_currentBamDirection > static_cast<SHORT>(m_extendDirectionTest);
}

// ---- frames ------------------------------------------------------------------------------------

int CMonsterAnimation1000C::IsBeginningOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return IsCellAtFirstFrame(m_currentVidCell[0]);
}

WORD CMonsterAnimation1000C::ShownCycle(CVidCell& cell)
{
    return (cell.m_nCurrentSequence < CellCycleCount(cell)) ? cell.m_nCurrentSequence : 0;
}

int CMonsterAnimation1000C::IsEndOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // Read on the cycle part 1 shows: a part BAM holding one cycle shows it for every block and
    // direction, drawn or not.
    CVidCell& cell = m_currentVidCell[0];
    if (CellCycleCount(cell) == 0) {
        return FALSE;
    }
    const INT nFrames = CellCycleLength(cell, ShownCycle(cell));
    return cell.m_nCurrentFrame == nFrames - 1 || nFrames == 0;
}

int CMonsterAnimation1000C::IsFrameInSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    CVidCell& cell = m_currentVidCell[0];
    if (CellCycleCount(cell) == 0) {
        return FALSE;
    }
    const INT nFrames = CellCycleLength(cell, ShownCycle(cell));
    return cell.m_nCurrentFrame <= nFrames - 1 || nFrames == 0;
}

void CMonsterAnimation1000C::IncrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    AdvancePartCells(m_currentVidCell, m_nParts);
}

void CMonsterAnimation1000C::DecrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    StepPartCellsBack(m_currentVidCell, m_nParts);
}

BYTE CMonsterAnimation1000C::GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame)
{
    return CellSequenceAndFrame(m_currentVidCell[0], sequence, frame);
}

BYTE CMonsterAnimation1000C::GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4)
{
    return BodyOnlyResRefs(m_currentVidCell[0], body, part2, part3, part4);
}

// ---- simple slots --------------------------------------------------------------------------------

int CMonsterAnimation1000C::GetMoveType()
{
    return 1;
}

char* CMonsterAnimation1000C::GetMovingSound()
{
    return CAnimationBase::GetMovingSound();
}

char* CMonsterAnimation1000C::GetWalkingSound(SHORT /*terrain*/)
{
    return NewVariantSoundName("WAL_09", 4);
}

int CMonsterAnimation1000C::IsFalseColor()
{
    return FALSE;
}

SHORT CMonsterAnimation1000C::GetCreatureHeight()
{
    return 144;
}

void CMonsterAnimation1000C::GetLaunchOffset(POINT& out)
{
    out = LAUNCH_OFFSETS[FoldedDirection()];
    if (IsMirroring()) {
        out.x = -out.x;
    }
}

// ---- bounds and drawing --------------------------------------------------------------------------

void CMonsterAnimation1000C::GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // The common centre is the largest centre in each axis; the box reaches the farthest right and
    // bottom edge of a part placed on it.
    CVidCell* apOthers[PARTS];
    for (INT i = 1; i < m_nParts; i++) {
        apOthers[i - 1] = &m_currentVidCell[i];
    }
    CombinedFrame(m_currentVidCell[0], apOthers, m_nParts - 1, frameRect, center);
}

void CMonsterAnimation1000C::GetNominalCenter(RECT& frameRect, POINT& center, LONG zOffset)
{
    GetCurrentCenter(frameRect, center, zOffset);
}

void CMonsterAnimation1000C::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    FrameBoundsAt(out, pos, center, zOffset, width, height, IsMirroring());
}

void CMonsterAnimation1000C::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& /*rFx*/,
    const POINT& ptPos, const POINT& /*ptCenter*/, DWORD dwRenderFlags, COLORREF rgbTint,
    const RECT& /*rClip*/, BYTE nFillMode, BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    TESSEL_ASSERT(pViewport != NULL && pVidMode != NULL);
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (pViewport == NULL || pVidMode == NULL || m_currentVidCell == NULL) {
        return;
    }

    // The area rectangle this frame shows: the view position the area's drawing uses, as wide and
    // high as the viewport (read here, on the main thread, inside the area's drawing).
    const INT nViewX = pViewport->nCurrentX;
    const INT nViewY = pViewport->nCurrentY;
    const RECT rVisible
        = { nViewX, nViewY, nViewX + pViewport->rViewPort.Width(), nViewY + pViewport->rViewPort.Height() };
    const CPoint pt(ptPos.x, ptPos.y + zOffset);

    DWORD dwFlags = dwRenderFlags;
    if (IsMirroring()) {
        dwFlags |= RENDER_MIRROR;
    }
    dwFlags |= CVIDCELL_FXPREP_COPYFROMBACK | CVIDCELL_TRANSLUCENT_SHADOW;
    if (nTransparency != 0) {
        dwFlags |= CVIDIMG_TRANSLUCENT;
    }

    // The current group's palette bitmap, demanded once for all nine parts; one that is missing
    // or not of 256 colours leaves the BAMs' colours (logged once).
    CResBitmap* pPalette = NULL;
    if (m_bNewPalette && m_currentNewPalette != NULL) {
        CResBitmap* pRes = m_currentNewPalette->m_resBitmap.GetRes();
        if (pRes != NULL && pRes->Demand() != NULL && pRes->GetColorCount() == PALETTE_COLOURS
            && pRes->GetPalette() != NULL) {
            pPalette = pRes;
        } else {
            if (pRes != NULL) {
                pRes->Release();
            }
            if (!m_bPaletteFaultLogged) {
                m_bPaletteFaultLogged = TRUE;
                LogDataFault("palette image missing or not of 256 colours", m_animationID);
            }
        }
    }

    // The parts of this picture, taken once for all of them.
    CVidCell* const pParts = m_currentVidCell;
    for (INT i = 0; i < m_nParts; i++) {
        CVidCell* const pCell = &pParts[i];
        CPoint centre(0, 0);
        CSize size(0, 0);
        pCell->GetCurrentCenterPoint(centre, FALSE);
        pCell->GetCurrentFrameSize(size, FALSE);
        RECT rFrame = { 0, 0, size.cx, size.cy };

        // A part wholly out of view costs no FX work.
        RECT rBounds = {};
        CalculateBoundsRect(rBounds, ptPos, centre, zOffset, size.cx, size.cy);
        if (rBounds.right <= rVisible.left || rBounds.left >= rVisible.right || rBounds.bottom <= rVisible.top
            || rBounds.top >= rVisible.bottom) {
            continue;
        }

        pViewport->FXPrep(&rFrame, dwFlags, nSurface, &pt, &centre);
        if (!pViewport->FXLock(&rFrame, dwFlags)) {
            continue;
        }
        if (pPalette != NULL) {
            pCell->SetPaletteData(reinterpret_cast<RGBQUAD*>(pPalette->GetPalette()), PALETTE_COLOURS,
                CVidPalette::TYPE_RESOURCE);
        }
        const COLORREF rgbKept = pCell->GetTintColor();
        pCell->SetTintColor(TintInLight(rgbKept, rgbTint));
        DrawCell(pViewport, pCell, centre, dwFlags, nTransparency);
        pCell->SetTintColor(rgbKept);
        if (pPalette != NULL) {
            // The cell goes back to its BAM's colours, so it never points at colours that may
            // leave memory.
            pCell->SetPaletteData(NULL, 0, CVidPalette::TYPE_RESOURCE);
        }

        pViewport->FXRenderClippingPolys(
            pt.x, pt.y - zOffset, zOffset, &centre, &rBounds, nFillMode, dwFlags);
        FinishFxDraw(pViewport, nSurface, rFrame, pt, centre, bUnlockWithRect, dwFlags);
    }

    if (pPalette != NULL) {
        pPalette->Release();
    }
}

// ---- colours -----------------------------------------------------------------------------------
//
// Never false-coloured: effects act on the whole palette of all 45 cells (a tint, or a
// whole-palette effect with range 0 kept out of the area's tint), any body range's reset clears
// them all, and ranges do nothing.

void CMonsterAnimation1000C::ClearColorEffects(BYTE range)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    BYTE part = 0;
    if (!ColourEffectPart(range, part)) {
        return;
    }
    if (part != 0x00) {
        return;
    }
    for (INT i = 0; i < GROUPS * m_nParts; i++) {
        ClearCellEffects(m_pCellBlock[i]);
    }
}

void CMonsterAnimation1000C::ClearColorEffectsAll()
{
    ClearColorEffects(0x00);
}

void CMonsterAnimation1000C::SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength)
{
    BYTE part = 0;
    if (!ColourEffectPart(range, part)) {
        return;
    }
    if (part != 0x00) {
        return;
    }
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (effectType >= EFFECT_KINDS) {
        LogDataFault("colour effect type", effectType);
        return;
    }
    for (INT i = 0; i < GROUPS * m_nParts; i++) {
        CVidCell& cell = m_pCellBlock[i];
        if (effectType == 0) {
            cell.SetTintColor(tint);
        } else {
            cell.SetColorEffectAll(effectType, tint, periodLength);
            cell.SuppressTint(0);
        }
    }
}

void CMonsterAnimation1000C::SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength)
{
    SetColorEffect(effectType, 0x00, tint, periodLength);
}

void CMonsterAnimation1000C::SetColorRange(BYTE /*range*/, BYTE /*colour*/)
{
    // Never false-coloured: no ranges to set.
}

void CMonsterAnimation1000C::SetColorRangeAll(BYTE /*colour*/)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
}
