// CMonsterAnimation1000A: the four-part large monsters (see the header).
#include "CMonsterAnimation1000A.h"

#include <algorithm>
#include <cstdint>

#include "COmnara.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"

namespace {

// Effect kinds a cell has (tint, lighten, add).
const BYTE EFFECT_KINDS = 3;

// A part's image held over its checks, its measures and its draw: the image's tables are read by
// the first demand and kept until the hold ends, where each step alone would read them again.
class CPartImageHold {
public:
    explicit CPartImageHold(CVidCell& cell)
        : m_pRes(cell.m_cResCell.GetRes())
    {
        if (m_pRes != NULL) {
            m_pRes->Demand();
        }
    }
    ~CPartImageHold()
    {
        if (m_pRes != NULL) {
            m_pRes->Release();
        }
    }
    CPartImageHold(const CPartImageHold&) = delete;
    CPartImageHold& operator=(const CPartImageHold&) = delete;

private:
    CResCell* const m_pRes;
};

// One row of the id table.
struct SKind {
    const char* szResRef;
    BOOL bExtend;
    BOOL bCastInG3;
    DWORD nMoveType;
    const char* szWalkingStem;
    BYTE nWalkingVariants;
    const char* szIdleStem; // NULL: no idle sound
    BYTE nIdleVariants;
};

const SKind KINDS[2] = {
    { "MWYV", FALSE, FALSE, 1, "WAL_17", 2, "WAL_77", 2 },
    { "MTAN", TRUE, TRUE, 0, "WAL_09", 4, NULL, 0 },
};

// One row of the sequence table: the group (1 to 3), the block of cycles, and the sequence
// answered. Casting and the jab depend on the kind and are settled in SetSequence.
struct SSequenceRow {
    INT nGroup;
    SHORT nBlock;
    WORD nResult;
};

// Sequences 1 to 16 (index sequence - 1).
const SSequenceRow SEQUENCES[16] = {
    { 2, 3, 1 }, // awake: the falling block played backwards
    { 2, 1, 2 }, // cast ("MTAN": group 3 block 2)
    { 2, 1, 3 }, // conjure
    { 2, 2, 4 }, // damage
    { 2, 3, 5 }, // die
    { 2, 0, 6 }, // pause
    { 2, 1, 7 }, // ready
    { 2, 1, 7 }, // shoot
    { 2, 4, 9 }, // twitch
    { 1, 0, 10 }, // walk
    { 3, 0, 0 }, // slash
    { 3, 1, 0 }, // backslash
    { 3, 2, 0 }, // jab ("MTAN": group 3 block 0)
    { 2, 1, 7 }, // emerge
    { 2, 1, 7 }, // hide
    { 2, 3, 16 }, // sleep
};

// The pulse phase a group's cells share: the low 32 bits of its first cell's address, never 0
// (0 would let each palette pulse by its own entries).
INT GroupPulseOffset(const CVidCell* pFirst)
{
    const DWORD nOffset = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(pFirst));
    return static_cast<INT>(nOffset != 0 ? nOffset : 1);
}

} // namespace

BOOL CMonsterAnimation1000A::IsSupportedId(WORD animationID)
{
    const WORD kind = animationID & 0xFF00;
    return kind == 0x1000 || kind == 0x1100;
}

CMonsterAnimation1000A::CMonsterAnimation1000A(
    WORD animationID, const BYTE* /*colorRangeValues*/, WORD facing)
    : m_currentVidCell(NULL)
    , m_currentVidCellBase(NULL)
    , m_g1VidCellBase(NULL)
    , m_g2VidCellBase(NULL)
    , m_g3VidCellBase(NULL)
    , m_currentVidCellExtend(NULL)
    , m_g1VidCellExtend(NULL)
    , m_g2VidCellExtend(NULL)
    , m_g3VidCellExtend(NULL)
    , m_currentBamSequence(1)
    , m_currentBamDirection(0)
    , m_extendDirectionTest(9)
    , m_nParts(1)
    , m_bCastInG3(FALSE)
    , m_bExtend(TRUE)
    , m_moveType(0)
    , m_bSupported(IsSupportedId(animationID))
{
    m_animationID = animationID;
    SetDirectionTable(0, 10, -10, 10, -10, 0, -10, -10, 0, -10, 10, -10, 10, 0, 10, 10);
    m_extendDirectionTest = 9;

    if (m_bSupported) {
        const SKind& kind = KINDS[(animationID >> 8) & 0xF];
        m_resRef = kind.szResRef;
        m_nParts = PARTS;
        m_bExtend = kind.bExtend;
        m_bCastInG3 = kind.bCastInG3;
        m_moveType = kind.nMoveType;
        m_colorChunks = 255;
        m_defaultPersonalSpace = 8;
        m_personalSpace = 8;
        m_walkingSoundFreq = 8;
        m_size = 5;
        m_fallingSound = "FAL_03B";
    } else {
        // Data names an id no figure of the family exists for: nothing is bound.
        LogDataFault("unsupported animation id", animationID);
    }
    if (CAnimationBase::m_resRef.IsEmpty()) {
        CAnimationBase::m_resRef = m_resRef;
    }
    CalculateBoundingRect();

    m_aBaseCells = std::make_unique<CVidCell[]>(3 * m_nParts);
    m_g1VidCellBase = m_aBaseCells.get();
    m_g2VidCellBase = m_g1VidCellBase + m_nParts;
    m_g3VidCellBase = m_g1VidCellBase + 2 * m_nParts;
    if (m_bSupported) {
        BindGroups(m_g1VidCellBase, "");
    }
    m_currentVidCellBase = m_g1VidCellBase;

    if (m_bSupported && m_bExtend && !g_bSpriteMirror) {
        m_aExtendCells = std::make_unique<CVidCell[]>(3 * m_nParts);
        m_g1VidCellExtend = m_aExtendCells.get();
        m_g2VidCellExtend = m_g1VidCellExtend + m_nParts;
        m_g3VidCellExtend = m_g1VidCellExtend + 2 * m_nParts;
        BindGroups(m_g1VidCellExtend, "E");
    }
    m_currentVidCellExtend = m_g1VidCellExtend;
    m_currentVidCell = m_currentVidCellBase;
    m_currentBamSequence = 1;

    // Without extend images the figure shows no shadow.
    if (!m_bExtend) {
        for (INT i = 0; i < 3 * m_nParts; i++) {
            m_g1VidCellBase[i].m_bShadowOn = FALSE;
        }
    }
    ChangeDirection(static_cast<SHORT>(facing & 0xF));
}

CMonsterAnimation1000A::~CMonsterAnimation1000A() = default;

void CMonsterAnimation1000A::BindGroups(CVidCell* pFirst, const char* szSuffix)
{
    for (INT nGroup = 1; nGroup <= 3; nGroup++) {
        CVidCell* const pGroup = pFirst + (nGroup - 1) * m_nParts;
        const INT nPulse = GroupPulseOffset(pGroup);
        for (INT nPart = 1; nPart <= m_nParts; nPart++) {
            CString sName = m_resRef;
            sName += 'G';
            sName += static_cast<char>('0' + nGroup);
            sName += static_cast<char>('0' + nPart);
            sName += szSuffix;
            CVidCell& cell = pGroup[nPart - 1];
            BindCell(cell, sName);
            cell.m_bDoubleSize = FALSE;
            cell.m_cPalette.m_nPulseOffset = nPulse;
        }
    }
}

CVidCell* CMonsterAnimation1000A::GroupCells(CVidCell* pFirst, INT nGroup) const
{
    if (pFirst == NULL) {
        return NULL;
    }
    return pFirst + (nGroup - 1) * m_nParts;
}

INT CMonsterAnimation1000A::ColourCells(CVidCell** apCells)
{
    INT n = 0;
    for (INT i = 0; i < 3 * m_nParts; i++) {
        apCells[n++] = &m_g1VidCellBase[i];
    }
    if (m_g1VidCellExtend != NULL) {
        for (INT i = 0; i < 3 * m_nParts; i++) {
            apCells[n++] = &m_g1VidCellExtend[i];
        }
    }
    return n;
}

// ---- sequences and directions --------------------------------------------------------------------

WORD CMonsterAnimation1000A::SetSequence(WORD sequence)
{
    if (sequence < 1 || sequence > 16) {
        LogDataFault("sequence", sequence);
        sequence = SEQ_READY;
    }
    SSequenceRow row = SEQUENCES[sequence - 1];
    if (m_bCastInG3 && sequence == SEQ_CAST) {
        row.nGroup = 3;
        row.nBlock = 2;
    } else if (m_bCastInG3 && sequence == SEQ_JAB) {
        row.nBlock = 0;
    }

    // Pausing joins its loop at a random frame unless the figure was pausing already.
    const BOOL bWasPausing = m_currentBamSequence == 0 && m_currentVidCellBase == m_g2VidCellBase;
    m_currentVidCellBase = GroupCells(m_g1VidCellBase, row.nGroup);
    m_currentVidCellExtend = GroupCells(m_g1VidCellExtend, row.nGroup);
    m_currentBamSequence = row.nBlock;
    ChangeDirection(m_currentBamDirection);

    SHORT nFrame = 0;
    if (sequence == SEQ_PAUSE && !bWasPausing) {
        nFrame = RandomCellFrame(m_currentVidCell[0]);
    }
    for (INT i = 0; i < m_nParts; i++) {
        m_currentVidCell[i].SetFrame(nFrame);
    }
    // Waking plays the falling block backwards from its last frame.
    if (row.nResult == SEQ_AWAKE) {
        DecrementFrame();
    }
    return row.nResult;
}

void CMonsterAnimation1000A::ChangeDirection(SHORT direction)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (direction < 0 || direction > 15) {
        LogDataFault("facing", static_cast<DWORD>(static_cast<WORD>(direction)));
        direction = static_cast<SHORT>(direction & 0xF);
    }
    m_currentBamDirection = direction;
    const BOOL bEast = direction > m_extendDirectionTest;
    m_currentVidCell = (ExtendInUse() && bEast) ? m_currentVidCellExtend : m_currentVidCellBase;

    // The extend files hold the eastern directions at their own cycles. Mirrored, the walking
    // block shows 16 - direction and every other block 17 - direction.
    SHORT nColumn = direction;
    if (IsMirroring()) {
        const BOOL bWalking = m_currentVidCellBase == m_g1VidCellBase && m_currentBamSequence == 0;
        nColumn = static_cast<SHORT>((bWalking ? 16 : 17) - direction);
    }
    const WORD nCycle = static_cast<WORD>(CYCLES_PER_BLOCK * m_currentBamSequence + nColumn);
    SetPartCellsCycle(m_currentVidCell, m_nParts, nCycle);
}

int CMonsterAnimation1000A::IsMirroring()
{
    return m_currentBamDirection > m_extendDirectionTest && !ExtendInUse();
}

// ---- frames ------------------------------------------------------------------------------------

int CMonsterAnimation1000A::IsBeginningOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return IsCellAtFirstFrame(m_currentVidCell[0]);
}

int CMonsterAnimation1000A::IsEndOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell[0].IsEndOfSequence(FALSE);
}

int CMonsterAnimation1000A::IsFrameInSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell[0].IsFrameInSequence(FALSE);
}

void CMonsterAnimation1000A::IncrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    AdvancePartCells(m_currentVidCell, m_nParts);
}

void CMonsterAnimation1000A::DecrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    StepPartCellsBack(m_currentVidCell, m_nParts);
}

BYTE CMonsterAnimation1000A::GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame)
{
    return CellSequenceAndFrame(m_currentVidCell[0], sequence, frame);
}

BYTE CMonsterAnimation1000A::GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4)
{
    return BodyOnlyResRefs(m_currentVidCell[0], body, part2, part3, part4);
}

// ---- simple slots --------------------------------------------------------------------------------

CVidPalette* CMonsterAnimation1000A::GetPartPalette(BYTE part)
{
    // The body draws with its BAM's colours: every part byte answers NULL.
    if (IsBodyPartByte(part)) {
        TESSEL_ASSERT(m_currentVidCell != NULL);
    }
    return NULL;
}

CString CMonsterAnimation1000A::GetPartResRef(BYTE part)
{
    if (!IsBodyPartByte(part)) {
        return CString("");
    }
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_resRef;
}

int CMonsterAnimation1000A::GetMoveType()
{
    return static_cast<int>(m_moveType);
}

char* CMonsterAnimation1000A::GetMovingSound()
{
    if (!m_bSupported) {
        return CAnimationBase::GetMovingSound();
    }
    const SKind& kind = KINDS[(m_animationID >> 8) & 0xF];
    if (kind.szIdleStem == NULL) {
        return CAnimationBase::GetMovingSound();
    }
    return NewVariantSoundName(kind.szIdleStem, kind.nIdleVariants);
}

char* CMonsterAnimation1000A::GetWalkingSound(SHORT /*terrain*/)
{
    if (!m_bSupported) {
        LogDataFault("footsteps of animation id", m_animationID);
        return CAnimationBase::GetWalkingSound(0);
    }
    const SKind& kind = KINDS[(m_animationID >> 8) & 0xF];
    return NewVariantSoundName(kind.szWalkingStem, kind.nWalkingVariants);
}

int CMonsterAnimation1000A::IsFalseColor()
{
    return FALSE;
}

void CMonsterAnimation1000A::GetNominalCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    frameRect.left = 0;
    frameRect.top = 0;
    frameRect.right = 512;
    frameRect.bottom = 512;
    center.x = 256;
    center.y = 256;
}

// ---- bounds and drawing --------------------------------------------------------------------------

void CMonsterAnimation1000A::GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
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

void CMonsterAnimation1000A::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    FrameBoundsAt(out, pos, center, zOffset, width, height, IsMirroring());
}

void CMonsterAnimation1000A::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& /*rFx*/,
    const POINT& ptPos, const POINT& /*ptCenter*/, DWORD dwRenderFlags, COLORREF rgbTint,
    const RECT& /*rClip*/, BYTE nFillMode, BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    TESSEL_ASSERT(pViewport != NULL && pVidMode != NULL);
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (pViewport == NULL || pVidMode == NULL || m_currentVidCell == NULL) {
        return;
    }
    const CPoint pos(ptPos.x, ptPos.y + zOffset);

    const BOOL bExtend = ExtendInUse();
    DWORD dwFlags = dwRenderFlags;
    if (IsMirroring()) {
        dwFlags |= RENDER_MIRROR;
    }
    if (bExtend) {
        dwFlags |= CVIDCELL_TRANSLUCENT_SHADOW;
    }
    if (!bExtend && nTransparency == 0) {
        dwFlags |= CVIDCELL_FXPREP_CLEARFILL | CVIDIMG_TRANSPARENT;
    } else {
        dwFlags |= CVIDCELL_FXPREP_COPYFROMBACK;
    }
    if (nTransparency != 0) {
        dwFlags |= CVIDIMG_TRANSLUCENT;
    }

    for (INT i = 0; i < m_nParts; i++) {
        CVidCell* const pCell = &m_currentVidCell[i];
        const CPartImageHold hold(*pCell);
        // A part whose image is missing or whose cycle is empty draws nothing.
        if (!IsCellDrawable(*pCell)) {
            continue;
        }
        CPoint ptCentre(0, 0);
        CSize size(0, 0);
        pCell->GetCurrentCenterPoint(ptCentre, FALSE);
        pCell->GetCurrentFrameSize(size, FALSE);
        RECT rFrame = { 0, 0, size.cx, size.cy };

        pViewport->FXPrep(&rFrame, dwFlags, nSurface, &pos, &ptCentre);
        if (!pViewport->FXLock(&rFrame, dwFlags)) {
            continue;
        }
        // The light colour darkens the part's own tint for this draw only.
        const COLORREF rgbKept = pCell->GetTintColor();
        pCell->SetTintColor(TintInLight(rgbKept, rgbTint));
        DrawCell(pViewport, pCell, ptCentre, dwFlags, nTransparency);
        pCell->SetTintColor(rgbKept);

        RECT rBounds = {};
        const POINT centre = { ptCentre.x, ptCentre.y };
        CalculateBoundsRect(rBounds, ptPos, centre, zOffset, size.cx, size.cy);
        pViewport->FXRenderClippingPolys(
            pos.x, pos.y - zOffset, zOffset, &ptCentre, &rBounds, nFillMode, dwFlags);

        FinishFxDraw(pViewport, nSurface, rFrame, pos, ptCentre, bUnlockWithRect, dwFlags);
    }
}

// ---- colours -----------------------------------------------------------------------------------
//
// Effects act on the whole palette of every bound cell; the range number is not read. Part 0x00
// is the creature; 0x10 to 0x30 name parts it lacks and change nothing.

void CMonsterAnimation1000A::ClearColorEffects(BYTE range)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    BYTE part = 0;
    if (!ColourEffectPart(range, part)) {
        return;
    }
    if (part != 0x00) {
        return;
    }
    CVidCell* apCells[6 * PARTS];
    const INT nCells = ColourCells(apCells);
    for (INT i = 0; i < nCells; i++) {
        ClearCellEffects(*apCells[i]);
    }
}

void CMonsterAnimation1000A::ClearColorEffectsAll()
{
    ClearColorEffects(0x00);
}

void CMonsterAnimation1000A::SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    BYTE part = 0;
    if (!ColourEffectPart(range, part)) {
        return;
    }
    if (effectType >= EFFECT_KINDS) {
        LogDataFault("colour effect type", effectType);
        return;
    }
    if (part != 0x00) {
        return;
    }
    CVidCell* apCells[6 * PARTS];
    const INT nCells = ColourCells(apCells);
    for (INT i = 0; i < nCells; i++) {
        if (effectType == 0) {
            apCells[i]->SetTintColor(tint);
        } else {
            apCells[i]->SetColorEffectAll(effectType, tint, periodLength);
            apCells[i]->SuppressTint(0);
        }
    }
}

void CMonsterAnimation1000A::SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength)
{
    SetColorEffect(effectType, 0x00, tint, periodLength);
}

void CMonsterAnimation1000A::SetColorRange(BYTE /*range*/, BYTE /*colour*/) { }

void CMonsterAnimation1000A::SetColorRangeAll(BYTE /*colour*/)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
}
