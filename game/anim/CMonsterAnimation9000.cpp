// CMonsterAnimation9000 and CMonsterAnimation8000: the id tables, the cycle layouts and the
// sequence tables (see the header; the shared operations are CMonsterAnimationThreeGroup's).
#include "CMonsterAnimation9000.h"

#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

using SKind = CMonsterAnimationThreeGroup::SKind;

const SKind KIND_9000 = { "MOGR", 6, 3, 47, 0, 8, "FAL_03B", TRUE, NULL, "WAL_09", 4, NULL, 0 };

const SKind KINDS_8000[2] = {
    { "MWYV", 8, 3, 47, 255, 8, "FAL_03B", FALSE, NULL, "WAL_17", 2, "WAL_77", 2 },
    { "MCAR", 6, 5, 56, 255, 16, "FAL_03B", FALSE, "mcwl", "WAL_13", 4, NULL, 0 },
};

// One row of a sequence table: the group (1 to 3) whose cells play it, the block of cycles, a
// random start frame when the figure comes from elsewhere, and the sequence answered.
struct SSequenceRow {
    INT nGroup;
    SHORT nIndex;
    BOOL bRandom;
    WORD nResult;
};

// Sequences 1 to 16 (index sequence - 1).
const SSequenceRow SEQUENCES_9000[16] = {
    { 3, 2, FALSE, 1 }, // awake
    { 3, 0, FALSE, 2 }, // cast
    { 1, 1, TRUE, 3 }, // conjure
    { 3, 1, FALSE, 4 }, // damage
    { 3, 2, FALSE, 5 }, // die
    { 1, 0, TRUE, 6 }, // pause
    { 1, 1, TRUE, 7 }, // ready
    { 1, 1, TRUE, 7 }, // shoot
    { 3, 3, FALSE, 9 }, // twitch
    { 1, 2, FALSE, 10 }, // walk
    { 2, 0, FALSE, 0 }, // slash
    { 2, 1, FALSE, 0 }, // backslash
    { 2, 0, FALSE, 0 }, // jab
    { 1, 1, TRUE, 7 }, // emerge
    { 1, 1, TRUE, 7 }, // hide
    { 3, 2, FALSE, 16 }, // sleep
};

const SSequenceRow SEQUENCES_8000[16] = {
    { 2, 3, FALSE, 1 }, // awake
    { 2, 1, FALSE, 2 }, // cast
    { 2, 1, FALSE, 3 }, // conjure
    { 2, 2, FALSE, 4 }, // damage
    { 2, 3, FALSE, 5 }, // die
    { 2, 0, TRUE, 6 }, // pause
    { 2, 1, FALSE, 7 }, // ready
    { 2, 1, FALSE, 7 }, // shoot
    { 2, 4, FALSE, 9 }, // twitch
    { 1, 0, FALSE, 10 }, // walk
    { 3, 0, FALSE, 0 }, // slash
    { 3, 1, FALSE, 0 }, // backslash
    { 3, 2, FALSE, 0 }, // jab
    { 2, 1, FALSE, 7 }, // emerge
    { 2, 1, FALSE, 7 }, // hide
    { 2, 3, FALSE, 16 }, // sleep
};

} // namespace

// ---- 0x9000 --------------------------------------------------------------------------------------

BOOL CMonsterAnimation9000::IsSupportedId(WORD animationID)
{
    return (animationID & 0xFF00) == 0x9000;
}

CMonsterAnimation9000::CMonsterAnimation9000(WORD animationID, const BYTE* colorRangeValues, WORD facing)
{
    Construct(animationID, IsSupportedId(animationID) ? &KIND_9000 : NULL, colorRangeValues, facing);
}

CMonsterAnimation9000::~CMonsterAnimation9000() = default;

void CMonsterAnimation9000::ChangeDirection(SHORT direction)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    direction = CheckedDirection(direction);
    m_currentBamDirection = direction;
    const BOOL bEast = direction > m_extendDirectionTest;
    m_currentVidCell = (!g_bSpriteMirror && bEast) ? m_currentVidCellExtend : m_currentVidCellBase;
    // Cycle c holds directions 2c and 2c + 1; mirrored, the eastern ones show cycles 3, 3, 2, 2,
    // 1, 1 of the main file.
    const SHORT nColumn = (g_bSpriteMirror && bEast) ? static_cast<SHORT>(((17 - direction) % 16) / 2)
                                                     : static_cast<SHORT>(direction / 2);
    m_currentVidCell->SetSequence(static_cast<WORD>(m_currentBamSequence * CYCLES_PER_GROUP + nColumn));
}

WORD CMonsterAnimation9000::SetSequence(WORD sequence)
{
    const SSequenceRow& row = SEQUENCES_9000[CheckedSequence(sequence) - 1];
    ApplySequence(row.nGroup, row.nIndex, row.bRandom, row.nResult);
    return row.nResult;
}

// ---- 0x8000 --------------------------------------------------------------------------------------

BOOL CMonsterAnimation8000::IsSupportedId(WORD animationID)
{
    const WORD kind = animationID & 0xFF00;
    return kind == 0x8000 || kind == 0x8100;
}

CMonsterAnimation8000::CMonsterAnimation8000(WORD animationID, const BYTE* colorRangeValues, WORD facing)
{
    const SKind* pKind = IsSupportedId(animationID) ? &KINDS_8000[(animationID >> 8) & 0xF] : NULL;
    Construct(animationID, pKind, colorRangeValues, facing);
}

CMonsterAnimation8000::~CMonsterAnimation8000() = default;

void CMonsterAnimation8000::ChangeDirection(SHORT direction)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    direction = CheckedDirection(direction);
    m_currentBamDirection = direction;
    const BOOL bEast = direction > m_extendDirectionTest;
    m_currentVidCell = (!g_bSpriteMirror && bEast) ? m_currentVidCellExtend : m_currentVidCellBase;
    // One cycle a direction, both files indexed alike. Mirrored, the walking block shows
    // 16 - direction and every other block 17 - direction.
    SHORT nColumn = direction;
    if (g_bSpriteMirror && bEast) {
        const BOOL bWalking = m_currentVidCellBase == &m_g1VidCellBase && m_currentBamSequence == 0;
        nColumn = static_cast<SHORT>((bWalking ? 16 : 17) - direction);
    }
    m_currentVidCell->SetSequence(static_cast<WORD>(m_currentBamSequence * CYCLES_PER_GROUP + nColumn));
}

int CMonsterAnimation8000::GetMoveType()
{
    return 1;
}

char* CMonsterAnimation8000::GetMovingSound()
{
    if (m_pKind == NULL || m_pKind->szIdleStem == NULL) {
        return CAnimationBase::GetMovingSound();
    }
    return NewVariantSoundName(m_pKind->szIdleStem, m_pKind->nIdleVariants);
}

WORD CMonsterAnimation8000::SetSequence(WORD sequence)
{
    const SSequenceRow& row = SEQUENCES_8000[CheckedSequence(sequence) - 1];
    ApplySequence(row.nGroup, row.nIndex, row.bRandom, row.nResult);
    return row.nResult;
}
