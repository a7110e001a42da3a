// CMonsterAnimation3000: the monster in a hole (see the header).
#include "CMonsterAnimation3000.h"

#include <algorithm>

#include "COmnara.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"

namespace {

// Effect kinds a cell has (tint, lighten, add).
const BYTE EFFECT_KINDS = 3;

// One row of a sequence table: the group (1 to 3) of both layers, its group index, whether the
// start frame is random (for a creature that comes from elsewhere), the sequence answered (-1:
// the one asked for) and the state afterwards.
struct SSequenceRow {
    INT nGroup;
    SHORT nIndex;
    BOOL bRandom;
    INT nResult;
    BOOL bEmergedAfter;
};

// While in the hole, sequences 1 to 16 (index sequence - 1).
const SSequenceRow IN_HOLE[16] = {
    { 2, 0, TRUE, 7, FALSE }, // awake
    { 2, 0, TRUE, 7, FALSE }, // cast
    { 2, 0, TRUE, 7, FALSE }, // conjure
    { 2, 0, TRUE, 7, FALSE }, // damage
    { 1, 0, FALSE, -1, FALSE }, // die
    { 2, 0, TRUE, 6, FALSE }, // pause
    { 2, 0, TRUE, 7, FALSE }, // ready
    { 2, 0, TRUE, 7, FALSE }, // shoot
    { 1, 0, FALSE, -1, FALSE }, // twitch
    { 1, 0, FALSE, -1, FALSE }, // walk: the creature stays where it is
    { 2, 0, TRUE, 7, FALSE }, // slash
    { 2, 0, TRUE, 7, FALSE }, // backslash
    { 2, 0, TRUE, 7, FALSE }, // jab
    { 2, 1, FALSE, 14, TRUE }, // emerge: coming out
    { 2, 0, TRUE, 7, FALSE }, // hide: in the hole already
    { 1, 0, FALSE, -1, FALSE }, // sleep
};

// While out of the hole.
const SSequenceRow OUT_OF_HOLE[16] = {
    { 1, 1, FALSE, -1, TRUE }, // awake: then one step back
    { 1, 3, TRUE, -1, TRUE }, // cast
    { 1, 3, TRUE, -1, TRUE }, // conjure
    { 1, 3, TRUE, 7, TRUE }, // damage
    { 1, 1, FALSE, -1, TRUE }, // die
    { 1, 3, TRUE, 7, TRUE }, // pause
    { 1, 3, TRUE, -1, TRUE }, // ready
    { 1, 3, TRUE, 7, TRUE }, // shoot
    { 1, 0, FALSE, 9, TRUE }, // twitch
    { 1, 3, TRUE, 7, TRUE }, // walk
    { 3, 0, FALSE, 0, TRUE }, // slash
    { 3, 1, FALSE, 0, TRUE }, // backslash
    { 3, 0, FALSE, 0, TRUE }, // jab
    { 1, 3, TRUE, 7, TRUE }, // emerge: out already
    { 2, 2, FALSE, 15, FALSE }, // hide: going back down
    { 1, 1, FALSE, -1, TRUE }, // sleep
};

} // namespace

RECT CMonsterAnimation3000::m_rEmptyBoundingRect = { 0, 0, 0, 0 };

BOOL CMonsterAnimation3000::IsSupportedId(WORD animationID)
{
    return (animationID & 0xFF00) == 0x3000;
}

CMonsterAnimation3000::CMonsterAnimation3000(WORD animationID, const BYTE* /*colorRangeValues*/, WORD facing)
    : m_currentVidCell(&m_g1VidCellBase)
    , m_currentVidCellBase(&m_g1VidCellBase)
    , m_currentVidCellExtend(&m_g1VidCellExtend)
    , m_currentVidCellHole(&m_g1VidCellHoleBase)
    , m_currentVidCellHoleBase(&m_g1VidCellHoleBase)
    , m_currentVidCellHoleExtend(&m_g1VidCellHoleExtend)
    , m_currentBamSequence(3)
    , m_currentBamDirection(0)
    , m_bEmerged(FALSE)
    , m_extendDirectionTest(9)
    , m_bSpriteMirror(g_bSpriteMirror != 0)
    , m_bSupported(IsSupportedId(animationID))
{
    m_animationID = animationID;
    SetDirectionTable(0, 10, -10, 10, -10, 0, -10, -10, 0, -10, 10, -10, 10, 0, 10, 10);
    if (m_bSupported) {
        m_resRef = "MAKH";
        m_defaultPersonalSpace = 6;
        m_personalSpace = 6;
        m_size = 5;
        m_colorChunks = 255;
        m_fallingSound = "FAL_03B";
    } else {
        // Data names an id no figure of the family exists for: nothing is bound.
        LogDataFault("unsupported animation id", animationID);
    }
    if (CAnimationBase::m_resRef.IsEmpty()) {
        CAnimationBase::m_resRef = m_resRef;
    }
    CalculateBoundingRect();

    if (m_bSupported) {
        BindCell(m_g1VidCellBase, m_resRef + "G1");
        BindCell(m_g2VidCellBase, m_resRef + "G2");
        BindCell(m_g3VidCellBase, m_resRef + "G3");
        if (!m_bSpriteMirror) {
            BindCell(m_g1VidCellExtend, m_resRef + "G1E");
            BindCell(m_g2VidCellExtend, m_resRef + "G2E");
            BindCell(m_g3VidCellExtend, m_resRef + "G3E");
        }
        BindCell(m_g1VidCellHoleBase, m_resRef + "DG1");
        BindCell(m_g2VidCellHoleBase, m_resRef + "DG2");
        BindCell(m_g3VidCellHoleBase, m_resRef + "DG3");
        if (!m_bSpriteMirror) {
            BindCell(m_g1VidCellHoleExtend, m_resRef + "DG1E");
            BindCell(m_g2VidCellHoleExtend, m_resRef + "DG2E");
            BindCell(m_g3VidCellHoleExtend, m_resRef + "DG3E");
        }
    }
    m_currentBamSequence = 3;

    // With "Sprite Mirror" no shadow shows.
    if (m_bSpriteMirror) {
        for (CVidCell* pCell : { &m_g1VidCellBase, &m_g2VidCellBase, &m_g3VidCellBase, &m_g1VidCellHoleBase,
                 &m_g2VidCellHoleBase, &m_g3VidCellHoleBase }) {
            pCell->m_bShadowOn = FALSE;
        }
    }
    m_extendDirectionTest = 9;
    ChangeDirection(static_cast<SHORT>(facing & 0xF));
}

CMonsterAnimation3000::~CMonsterAnimation3000() = default;

// ---- state and sequences -----------------------------------------------------------------------

void CMonsterAnimation3000::SelectGroup(INT nGroup)
{
    switch (nGroup) {
    case 2:
        m_currentVidCellBase = &m_g2VidCellBase;
        m_currentVidCellExtend = &m_g2VidCellExtend;
        m_currentVidCellHoleBase = &m_g2VidCellHoleBase;
        m_currentVidCellHoleExtend = &m_g2VidCellHoleExtend;
        break;
    case 3:
        m_currentVidCellBase = &m_g3VidCellBase;
        m_currentVidCellExtend = &m_g3VidCellExtend;
        m_currentVidCellHoleBase = &m_g3VidCellHoleBase;
        m_currentVidCellHoleExtend = &m_g3VidCellHoleExtend;
        break;
    default:
        m_currentVidCellBase = &m_g1VidCellBase;
        m_currentVidCellExtend = &m_g1VidCellExtend;
        m_currentVidCellHoleBase = &m_g1VidCellHoleBase;
        m_currentVidCellHoleExtend = &m_g1VidCellHoleExtend;
        break;
    }
}

INT CMonsterAnimation3000::CurrentGroup() const
{
    if (m_currentVidCellBase == &m_g2VidCellBase) {
        return 2;
    }
    if (m_currentVidCellBase == &m_g3VidCellBase) {
        return 3;
    }
    return 1;
}

WORD CMonsterAnimation3000::SetSequence(WORD sequence)
{
    if (sequence < 1 || sequence > 16) {
        LogDataFault("sequence", sequence);
        sequence = SEQ_READY;
    }
    const SSequenceRow& row = (m_bEmerged ? OUT_OF_HOLE : IN_HOLE)[sequence - 1];
    // The loop of the state (waiting in the hole: G2 index 0; standing outside: G1 index 3) goes
    // on from frame 0 when it was current already; a creature that comes from elsewhere joins it
    // at a random frame.
    const INT nGroupBefore = CurrentGroup();
    const SHORT nIndexBefore = m_currentBamSequence;

    SelectGroup(row.nGroup);
    m_currentBamSequence = row.nIndex;
    m_bEmerged = row.bEmergedAfter;
    const WORD nResult = (row.nResult < 0) ? sequence : static_cast<WORD>(row.nResult);
    ChangeDirection(m_currentBamDirection);

    SHORT nFrame = 0;
    if (row.bRandom && (nGroupBefore != row.nGroup || nIndexBefore != row.nIndex)) {
        nFrame = RandomCellFrame(*m_currentVidCell);
    }
    m_currentVidCell->SetFrame(nFrame);
    m_currentVidCellHole->SetFrame(nFrame);
    // Waking plays the lying cycle backwards from its last frame.
    if (nResult == SEQ_AWAKE) {
        DecrementFrame();
    }
    return nResult;
}

void CMonsterAnimation3000::ChangeDirection(SHORT direction)
{
    TESSEL_ASSERT(m_currentVidCell != NULL && m_currentVidCellHole != NULL);
    if (direction < 0 || direction > 15) {
        LogDataFault("facing", static_cast<DWORD>(static_cast<WORD>(direction)));
        direction = static_cast<SHORT>(direction & 0xF);
    }
    m_currentBamDirection = direction;
    if (!m_bSpriteMirror && direction > m_extendDirectionTest) {
        m_currentVidCell = m_currentVidCellExtend;
        m_currentVidCellHole = m_currentVidCellHoleExtend;
    } else {
        m_currentVidCell = m_currentVidCellBase;
        m_currentVidCellHole = m_currentVidCellHoleBase;
    }
    // Cycle c holds directions 2c and 2c + 1; mirrored, the eastern ones show cycles 3, 3, 2, 2,
    // 1, 1 of the main file.
    const SHORT nColumn
        = IsMirroring() ? static_cast<SHORT>(((17 - direction) % 16) / 2) : static_cast<SHORT>(direction / 2);
    const WORD nCycle = static_cast<WORD>(m_currentBamSequence * CYCLES_PER_GROUP + nColumn);
    m_currentVidCell->SetSequence(nCycle);
    m_currentVidCellHole->SetSequence(nCycle);
}

int CMonsterAnimation3000::CanMove()
{
    return m_bEmerged;
}

BOOL CMonsterAnimation3000::IsEmerged()
{
    return m_bEmerged;
}

BYTE CMonsterAnimation3000::GetPersonalSpace()
{
    return m_bEmerged ? 0 : m_personalSpace;
}

BYTE CMonsterAnimation3000::GetDefaultPersonalSpace()
{
    return m_bEmerged ? 0 : m_defaultPersonalSpace;
}

RECT* CMonsterAnimation3000::GetBoundingRect()
{
    return m_bEmerged ? &m_boundingRect : &m_rEmptyBoundingRect;
}

int CMonsterAnimation3000::IsFalseColor()
{
    return FALSE;
}

int CMonsterAnimation3000::IsMirroring()
{
    return m_bSpriteMirror && m_currentBamDirection > m_extendDirectionTest;
}

// ---- frames ------------------------------------------------------------------------------------

int CMonsterAnimation3000::IsBeginningOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return IsCellAtFirstFrame(*m_currentVidCell);
}

int CMonsterAnimation3000::IsEndOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsEndOfSequence(FALSE);
}

int CMonsterAnimation3000::IsFrameInSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsFrameInSequence(FALSE);
}

void CMonsterAnimation3000::IncrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    m_currentVidCell->FrameAdvance();
    TESSEL_ASSERT(m_currentVidCellHole != NULL);
    m_currentVidCellHole->FrameAdvance();
}

void CMonsterAnimation3000::DecrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    StepFrameBack(*m_currentVidCell);
    TESSEL_ASSERT(m_currentVidCellHole != NULL);
    StepFrameBack(*m_currentVidCellHole);
}

BYTE CMonsterAnimation3000::GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame)
{
    return CellSequenceAndFrame(*m_currentVidCell, sequence, frame);
}

BYTE CMonsterAnimation3000::GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4)
{
    return BodyOnlyResRefs(*m_currentVidCell, body, part2, part3, part4);
}

// ---- bounds and drawing --------------------------------------------------------------------------

void CMonsterAnimation3000::GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    TESSEL_ASSERT(m_currentVidCell != NULL && m_currentVidCellHole != NULL);
    CVidCell* const apOthers[1] = { m_currentVidCellHole };
    CombinedFrame(*m_currentVidCell, apOthers, 1, frameRect, center);
}

void CMonsterAnimation3000::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    FrameBoundsAt(out, pos, center, zOffset, width, height, IsMirroring());
}

void CMonsterAnimation3000::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& /*rFx*/,
    const POINT& ptPos, const POINT& /*ptCenter*/, DWORD dwRenderFlags, COLORREF rgbTint,
    const RECT& /*rClip*/, BYTE nFillMode, BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    TESSEL_ASSERT(pViewport != NULL && pVidMode != NULL);
    TESSEL_ASSERT(m_currentVidCell != NULL && m_currentVidCellHole != NULL);
    if (pViewport == NULL || pVidMode == NULL || m_currentVidCell == NULL || m_currentVidCellHole == NULL) {
        return;
    }
    const CPoint pos(ptPos.x, ptPos.y + zOffset);

    DWORD dwFlags = SpriteFxFlags(dwRenderFlags, IsMirroring(), m_bSpriteMirror, nTransparency != 0);

    // The hole first, the body over it, each placed by its own frame's centre.
    for (CVidCell* pCell : { m_currentVidCellHole, m_currentVidCell }) {
        // A layer whose image is missing or whose cycle is empty draws nothing.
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
            continue; // the body is still tried after a failed hole
        }
        // The light colour replaces the cell's tint (a tint effect lasts until the next draw).
        pCell->SetTintColor(rgbTint);
        DrawCell(pViewport, pCell, ptCentre, dwFlags, nTransparency);

        RECT rBounds = {};
        const POINT centre = { ptCentre.x, ptCentre.y };
        CalculateBoundsRect(rBounds, ptPos, centre, zOffset, size.cx, size.cy);
        ClipFxToWalls(pViewport, pos, centre, rBounds, nFillMode, zOffset, dwFlags);

        FinishFxDraw(pViewport, nSurface, rFrame, pos, ptCentre, bUnlockWithRect, dwFlags);
    }
}

// ---- colours -----------------------------------------------------------------------------------
//
// Effects act on the whole palette of the body cells (the three main cells, and the three extend
// cells without "Sprite Mirror"); the hole cells never take them. Part 0x00 is the creature;
// 0x10 to 0x30 name parts it lacks and change nothing; the range number is not read.

void CMonsterAnimation3000::ClearColorEffects(BYTE range)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    BYTE part = 0;
    if (!ColourEffectPart(range, part)) {
        return;
    }
    if (part != 0x00) {
        return;
    }
    CVidCell* const apCells[6] = { &m_g1VidCellBase, &m_g2VidCellBase, &m_g3VidCellBase, &m_g1VidCellExtend,
        &m_g2VidCellExtend, &m_g3VidCellExtend };
    const INT nCells = m_bSpriteMirror ? 3 : 6;
    for (INT i = 0; i < nCells; i++) {
        ClearCellEffects(*apCells[i]);
    }
}

void CMonsterAnimation3000::ClearColorEffectsAll()
{
    ClearColorEffects(0x00);
}

void CMonsterAnimation3000::SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength)
{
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
    TESSEL_ASSERT(m_currentVidCell != NULL);
    CVidCell* const apCells[6] = { &m_g1VidCellBase, &m_g2VidCellBase, &m_g3VidCellBase, &m_g1VidCellExtend,
        &m_g2VidCellExtend, &m_g3VidCellExtend };
    const INT nCells = m_bSpriteMirror ? 3 : 6;
    for (INT i = 0; i < nCells; i++) {
        if (effectType == 0) {
            apCells[i]->SetTintColor(tint);
        } else {
            apCells[i]->SetColorEffectAll(effectType, tint, periodLength);
            apCells[i]->SuppressTint(0);
        }
    }
}

void CMonsterAnimation3000::SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength)
{
    SetColorEffect(effectType, 0x00, tint, periodLength);
}
