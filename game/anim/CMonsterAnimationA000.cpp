// CMonsterAnimationA000: the id table, the sequence table, the part queries and footsteps (see
// the header; the shared operations are CMonsterAnimationArmed's).
#include "CMonsterAnimationA000.h"

#include "TsAssert.h"
#include "win32/Random.h"

namespace {

// Constants of one creature kind. The constructor copies them into members, EquipWeapon compares
// the two weapon codes with an item's resref, and the walking stem and variant count go to
// NewVariantSoundName.
struct SKind {
    const char* szResRef;
    BYTE nPersonalSpace;
    DWORD nWalkingSoundFreq;
    const char* szWeapon1;
    const char* szWeapon2;
    const char* szFallingSound;
    const char* szWalkingStem;
    BYTE nWalkingVariants;
};

// Indexed by the second hex digit of the animation id, so 0xA1xx picks "MHOB". A new row also
// needs the upper limit in IsSupportedId raised.
const SKind KINDS[3] = {
    { "MGNL", 5, 7, "S1", "HB", "FAL_03B", "WAL_28", 4 },
    { "MHOB", 5, 7, "S1", "BW", "FAL_02B", "WAL_29", 4 },
    { "MKOB", 6, 9, "SS", "BW", "FAL_01B", "WAL_26", 2 },
};

// One row of the sequence table: group, row, weapon shown, random start, sequence answered.
struct SSequenceRow {
    INT nGroup;
    // The row is multiplied by COLUMNS to find the first cycle of its block inside the group's
    // file.
    SHORT nRow;
    // FALSE only keeps the weapon from being drawn and measured; its cell still changes cycle and
    // steps along with the body.
    BOOL bShowWeapon;
    BOOL bRandom;
    // This may differ from the sequence asked for: emerge (14) and hide (15) answer 7, and the
    // three melee attacks answer 0.
    WORD nResult;
};

// Sequences 1 to 16 (index sequence - 1); the melee attacks' rows are settled in SetSequence.
const SSequenceRow SEQUENCES[16] = {
    { 1, 4, FALSE, FALSE, 1 }, // awake
    { 1, 1, TRUE, TRUE, 2 }, // cast
    { 1, 1, TRUE, TRUE, 3 }, // conjure
    { 1, 3, TRUE, FALSE, 4 }, // damage
    { 1, 4, FALSE, FALSE, 5 }, // die
    { 1, 2, TRUE, TRUE, 6 }, // pause
    { 1, 1, TRUE, TRUE, 7 }, // ready
    { 2, 2, TRUE, FALSE, 8 }, // shoot
    { 1, 5, FALSE, FALSE, 9 }, // twitch
    { 1, 0, TRUE, FALSE, 10 }, // walk
    { 2, 0, TRUE, FALSE, 0 }, // slash
    { 2, 1, TRUE, FALSE, 0 }, // backslash
    { 2, 0, TRUE, FALSE, 0 }, // jab
    { 1, 1, TRUE, TRUE, 7 }, // emerge
    { 1, 1, TRUE, TRUE, 7 }, // hide
    { 1, 4, FALSE, FALSE, 16 }, // sleep
};

} // namespace

BOOL CMonsterAnimationA000::IsSupportedId(WORD animationID)
{
    // The low byte is ignored: 0xA2FF passes and 0xA300 fails. The limit of 2 also keeps the index
    // into KINDS within its three rows.
    return (animationID & 0xF000) == 0xA000 && ((animationID >> 8) & 0xF) <= 2;
}

// Fills the members that Construct reads, then calls it. With an unsupported id the table values
// are skipped and m_walkingStem stays NULL, which GetWalkingSound tests for.
CMonsterAnimationA000::CMonsterAnimationA000(WORD animationID, const BYTE* colorRangeValues, WORD facing)
    : m_walkingStem(NULL)
    , m_walkingVariants(0)
{
    m_animationID = animationID;
    m_weaponCodeIndex = 0;
    m_renderWeapons = TRUE;
    m_weaponInFront = FALSE;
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
        m_walkingStem = kind.szWalkingStem;
        m_walkingVariants = kind.nWalkingVariants;
    }
    // This has to come after the table copy, because Construct builds the file names from
    // m_resRef. The final 1 is the starting row, the one the ready sequence uses.
    Construct(bKnown, colorRangeValues, facing, 1);
}

CMonsterAnimationA000::~CMonsterAnimationA000() = default;

WORD CMonsterAnimationA000::SetSequence(WORD sequence)
{
    // An out-of-range sequence comes back as SEQ_READY, so the index below stays within 0 to 15.
    const WORD nChecked = CheckedSequence(sequence);
    const SSequenceRow& row = SEQUENCES[nChecked - 1];
    SHORT nRow = row.nRow;
    if (nChecked >= SEQ_SLASH && nChecked <= SEQ_JAB) {
        // A weapon of the kind's second code attacks with the shooting row; the jab otherwise
        // takes either of the first two rows.
        if (m_weaponCodeIndex != 0) {
            nRow = 2;
        } else if (nChecked == SEQ_JAB) {
            // For rand() values from 0 to 32767 this gives 0 or 1 with equal chance: 16383 yields
            // 0 and 16384 yields 1.
            nRow = static_cast<SHORT>((2 * rand()) / 32768);
        }
    }
    ApplySequence(row.nGroup, nRow, row.bShowWeapon, row.bRandom, row.nResult);
    return row.nResult;
}

// The weapon palette is handed out only while a weapon is equipped. Parts 0x20 and 0x30 are
// accepted but answer NULL without a log entry, unlike an unknown part byte. The pointer refers to
// a member, so it must not outlive the figure.
CVidPalette* CMonsterAnimationA000::GetPartPalette(BYTE part)
{
    switch (part) {
    case PART_BODY:
        TESSEL_ASSERT(m_currentVidCell != NULL);
        return &m_charPalette;
    case PART_WEAPON:
        return (m_currentVidCellWeapon != NULL) ? &m_weaponPalette : NULL;
    case 0x20:
    case 0x30:
        return NULL;
    default:
        LogDataFault("part byte", part);
        return NULL;
    }
}

// The weapon part answers an empty name even with a weapon equipped; GetCurrentResRefs is the
// method that reports the weapon's file.
CString CMonsterAnimationA000::GetPartResRef(BYTE part)
{
    switch (part) {
    case PART_BODY:
        TESSEL_ASSERT(m_currentVidCell != NULL);
        return m_resRef;
    case PART_WEAPON:
    case 0x20:
    case 0x30:
        return CString("");
    default:
        LogDataFault("part byte", part);
        return CString("");
    }
}

char* CMonsterAnimationA000::GetWalkingSound(SHORT /*terrain*/)
{
    if (m_walkingStem == NULL) {
        LogDataFault("footsteps of animation id", m_animationID);
        return CAnimationBase::GetWalkingSound(0);
    }
    return NewVariantSoundName(m_walkingStem, m_walkingVariants);
}

// The sequence reported is the cell's cycle number, row times COLUMNS plus direction column, and
// not the 1 to 16 value that SetSequence takes.
BYTE CMonsterAnimationA000::GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame)
{
    sequence = static_cast<SHORT>(m_currentVidCell->m_nCurrentSequence);
    frame = m_currentVidCell->m_nCurrentFrame;
    return TRUE;
}

// The weapon's name is given whenever one is equipped, even if the present sequence hides it.
BYTE CMonsterAnimationA000::GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4)
{
    body = m_currentVidCell->m_cResCell.GetResRef().GetResRefStr();
    part2 = (m_currentVidCellWeapon != NULL) ? m_currentVidCellWeapon->m_cResCell.GetResRef().GetResRefStr()
                                             : CString("");
    part3 = "";
    part4 = "";
    return TRUE;
}
