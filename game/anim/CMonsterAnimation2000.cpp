// CMonsterAnimation2000: the id table, the sequence table and footsteps (see the header; the
// shared operations are CMonsterAnimationArmed's).
#include "CMonsterAnimation2000.h"

#include "TsAssert.h"
#include "win32/Random.h"

namespace {

// Four creature kinds share this code and differ only by a row of KINDS, picked by bits 8 to 11 of
// the animation id. The constructor copies that row into members and then calls Construct, so
// later calls read the members and not the table. SetSequence looks up a group and a row in
// SEQUENCES, adjusts them for kinds with the second attack and passes them to ApplySequence.
// GetWalkingSound builds its name from the kind's own stem or from the terrain's.
struct SKind {
    const char* szResRef;
    BYTE nPersonalSpace;
    DWORD nWalkingSoundFreq;
    const char* szWeapon1;
    const char* szWeapon2;
    const char* szFallingSound;
    BOOL bFalseColor;
    BYTE bInvulnerable;
    BOOL bSecondAttack;
    const char* szWalkingStem; // NULL: by terrain
};

// Row order is the id's third hex digit: 0x2300 takes the last row. A new row also needs the limit
// in IsSupportedId raised.
const SKind KINDS[4] = {
    { "MSIR", 6, 5, "", "BW", "FAL_02B", TRUE, 0, FALSE, "WAL_24" },
    { "UVOL", 6, 5, "MS", "", "FAL_02B", FALSE, 1, FALSE, NULL },
    { "MOGM", 6, 7, "S1", "", "FAL_03B", TRUE, 0, TRUE, "WAL_30" },
    { "MDKN", 7, 7, "", "", "FAL_03B", FALSE, 0, TRUE, "WAL_30" },
};

const BYTE FOOTSTEP_VARIANTS = 4;

// One row of the sequence table: group, row, weapon shown, random start, sequence answered.
struct SSequenceRow {
    INT nGroup;
    SHORT nRow;
    BOOL bShowWeapon;
    BOOL bRandom;
    WORD nResult;
};

// Sequences 1 to 16 (index sequence - 1); the melee attacks' row is settled in SetSequence.
const SSequenceRow SEQUENCES[16] = {
    { 1, 4, FALSE, FALSE, 1 }, // awake
    { 2, 1, TRUE, FALSE, 2 }, // cast
    { 1, 2, TRUE, TRUE, 3 }, // conjure
    { 1, 3, TRUE, FALSE, 4 }, // damage
    { 1, 4, FALSE, FALSE, 5 }, // die
    { 1, 1, TRUE, TRUE, 6 }, // pause
    { 1, 2, TRUE, TRUE, 7 }, // ready
    { 2, 2, TRUE, FALSE, 8 }, // shoot
    { 1, 5, FALSE, FALSE, 9 }, // twitch
    { 1, 0, TRUE, FALSE, 10 }, // walk
    { 2, 0, TRUE, FALSE, 0 }, // slash
    { 2, 0, TRUE, FALSE, 0 }, // backslash
    { 2, 0, TRUE, FALSE, 0 }, // jab
    { 1, 2, TRUE, TRUE, 7 }, // emerge
    { 1, 2, TRUE, TRUE, 7 }, // hide
    { 1, 4, FALSE, FALSE, 16 }, // sleep
};

} // namespace

BOOL CMonsterAnimation2000::IsSupportedId(WORD animationID)
{
    // The low byte is ignored, so 0x2100 and 0x21FF are the same kind, while 0x2400 is refused
    // because it would index past KINDS.
    return (animationID & 0xF000) == 0x2000 && ((animationID >> 8) & 0xF) <= 3;
}

CMonsterAnimation2000::CMonsterAnimation2000(WORD animationID, const BYTE* colorRangeValues, WORD facing)
    : m_walkingStem(NULL)
    , m_walkingByTerrain(FALSE)
{
    m_animationID = animationID;
    // These values stay in force when the id is unsupported.
    m_falseColor = TRUE;
    m_renderWeapons = TRUE;
    m_weaponInFront = FALSE;
    m_invulnerable = 0;
    m_bSecondAttack = FALSE;
    m_walkingSoundFreq = 0xFFFFFFFF;
    const BOOL bKnown = IsSupportedId(animationID);
    if (bKnown) {
        const SKind& kind = KINDS[(animationID >> 8) & 0xF];
        m_defaultPersonalSpace = kind.nPersonalSpace;
        m_personalSpace = kind.nPersonalSpace;
        m_walkingSoundFreq = kind.nWalkingSoundFreq;
        m_resRef = kind.szResRef;
        m_weaponResRefs[0] = kind.szWeapon1;
        m_weaponResRefs[1] = kind.szWeapon2;
        m_fallingSound = kind.szFallingSound;
        m_falseColor = kind.bFalseColor;
        m_invulnerable = kind.bInvulnerable;
        m_bSecondAttack = kind.bSecondAttack;
        m_walkingStem = kind.szWalkingStem;
        // A NULL stem alone is ambiguous: this flag tells a kind that walks by terrain from an
        // unsupported id, which has no stem either.
        m_walkingByTerrain = kind.szWalkingStem == NULL;
    }
    Construct(bKnown, colorRangeValues, facing, 2);
}

CMonsterAnimation2000::~CMonsterAnimation2000() = default;

WORD CMonsterAnimation2000::SetSequence(WORD sequence)
{
    WORD nChecked = CheckedSequence(sequence);
    // A kind with the second attack has no shooting row: it stands ready instead.
    if (m_bSecondAttack && nChecked == SEQ_SHOOT) {
        // Swapped before the lookup, so the caller is answered 7, not 8.
        nChecked = SEQ_READY;
    }
    const SSequenceRow& row = SEQUENCES[nChecked - 1];
    SHORT nRow = row.nRow;
    if (m_bSecondAttack && nChecked >= SEQ_SLASH && nChecked <= SEQ_JAB) {
        // With rand() from 0 to 32767, values up to 16383 give 0 and pick row 2, the rest row 0:
        // an even chance. Row 2 is the one other kinds use to shoot.
        nRow = ((2 * rand()) / 32768 == 0) ? 2 : 0;
    }
    ApplySequence(row.nGroup, nRow, row.bShowWeapon, row.bRandom, row.nResult);
    // May differ from the sequence asked for: slash answers 0, hide answers 7.
    return row.nResult;
}

int CMonsterAnimation2000::IsFalseColor()
{
    return m_falseColor;
}

int CMonsterAnimation2000::IsInvulnerable()
{
    return m_invulnerable;
}

char* CMonsterAnimation2000::GetWalkingSound(SHORT terrain)
{
    const char* szStem = m_walkingStem;
    if (m_walkingByTerrain) {
        if (!IsTerrainCode(terrain)) {
            WarningFailed(__LINE__, __FILE__, "FALSE", "Bad terrain code used in search map for area");
            return NULL;
        }
        szStem = TerrainFootstepStem(terrain);
        // Callers must accept NULL, here as for a bad terrain code.
        if (szStem == NULL) {
            return NULL;
        }
    } else if (szStem == NULL) {
        // Reached only when the constructor bound no kind.
        LogDataFault("footsteps of animation id", m_animationID);
        return CAnimationBase::GetWalkingSound(0);
    }
    return NewVariantSoundName(szStem, FOOTSTEP_VARIANTS);
}
