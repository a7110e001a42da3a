// CCharacterAnimation: construction, the id table, binding of images, the colour gradient and the
// simple slots (see the header).
#include "CCharacterAnimation.h"

#include "TsAssert.h"
#include "TsLog.h"

namespace {

// The prefixes of one id: paper doll, body images, weapon (and helmet) images, the shield's
// paper-doll prefix.
struct SPrefixes {
    const char* szPaperDoll;
    // May differ from szPaperDoll, so that several figures share one set of body images: the race
    // 5 male of class 0 has the paper doll COMB but the body CHMB.
    const char* szBody;
    const char* szWeapon;
    const char* szPaperDollShield;
};

// Classes 0, 1 and 3 (the fourth letter is the class letter, filled in below), by race, male and
// female.
const SPrefixes PREFIXES_B[6][2] = {
    { { "CHMB", "CHMB", "WQL", "" }, { "CHFB", "CHFB", "WQN", "" } },
    { { "CEMB", "CEMB", "WQM", "" }, { "CEFB", "CEFB", "WQM", "" } },
    { { "CDMB", "CDMB", "WQS", "" }, { "CDFB", "CDMB", "WQS", "" } },
    { { "CIMB", "CIMB", "WQS", "WQH" }, { "CIFB", "CIFB", "WQS", "" } },
    { { "CGMB", "CDMB", "WQS", "WQH" }, { "CGFB", "CIFB", "WQS", "WQH" } },
    { { "COMB", "CHMB", "WQL", "" }, { "COFB", "CHFB", "WQN", "" } },
};

// Class 2, by race (race 3 is not drawn), male and female.
const SPrefixes PREFIXES_W[6][2] = {
    { { "CHMW", "CHMW", "WQL", "" }, { "CHFW", "CHFW", "WQN", "" } },
    { { "CEMW", "CEMW", "WQM", "" }, { "CEFW", "CEFW", "WQM", "" } },
    { { "CDMW", "CDMW", "WQS", "" }, { "CDFW", "CDMW", "WQS", "" } },
    { { "", "", "", "" }, { "", "", "", "" } },
    { { "CGMW", "CDMW", "WQS", "WQH" }, { "CGFW", "CDMW", "WQS", "WQH" } },
    { { "COMW", "CHMW", "WQL", "" }, { "COFW", "CHFW", "WQN", "" } },
};

// Class 5 (race 0 only), male and female.
const SPrefixes PREFIXES_M[2] = {
    { "CHMM", "CHMM", "WQL", "" },
    { "CHFM", "CHFM", "WQN", "" },
};

// The images of a part layer, for handing out its palette.
void SharePalette(CVidCell* const* apCells, INT nCells, const CVidPalette& palette)
{
    // The loop has no bound but nCells and does not test the entries, so the count must match the
    // array and no entry may be NULL.
    for (INT i = 0; i < nCells; i++) {
        apCells[i]->SetPalette(palette);
    }
}

} // namespace

// The id is read as four hex digits: family, class, sex, race. Passing this test is what makes the
// prefix table lookups in the constructor valid. 0x6210 passes (class 2, race 0), while 0x6203
// fails because class 2 has no race 3. The sex digit is not tested here.
BOOL CCharacterAnimation::IsSupportedId(WORD animationID)
{
    const WORD family = animationID & 0xF000;
    if (family != 0x5000 && family != 0x6000) {
        return FALSE;
    }
    const INT nClass = (animationID >> 8) & 0xF;
    const INT nRace = animationID & 0xF;
    switch (nClass) {
    case 0:
    case 1:
    case 3:
        return nRace <= 5;
    // The empty race 3 row stays in PREFIXES_W so that the race digit can index the table
    // directly; this test keeps it from being picked.
    case 2:
        return nRace <= 5 && nRace != 3;
    case 5:
        return nRace == 0;
    default:
        return FALSE;
    }
}

// Works in a fixed order: split the id, choose prefixes and armour limits, bind the body images,
// hand out the palettes, then set the facing. An unsupported id still goes through all the steps
// except the choice of prefixes and the binding, so the object can be used but has no body images.
CCharacterAnimation::CCharacterAnimation(WORD animationID, const BYTE* colorRangeValues, WORD facing)
    : m_armorLevel('1')
    , m_armorMaxLevel('1')
    , m_currentVidCell(NULL)
    , m_currentVidCellBase(NULL)
    , m_charPalette(CVidPalette::TYPE_RANGE)
    , m_currentVidCellWeapon(NULL)
    , m_currentVidCellWeaponBase(NULL)
    , m_weaponPalette(CVidPalette::TYPE_RANGE)
    , m_currentVidCellShield(NULL)
    , m_currentVidCellShieldBase(NULL)
    , m_shieldPalette(CVidPalette::TYPE_RANGE)
    , m_currentVidCellHelmet(NULL)
    , m_currentVidCellHelmetBase(NULL)
    , m_helmetPalette(CVidPalette::TYPE_RANGE)
    , m_currentBamSequence(1)
    , m_currentBamDirection(0)
    , m_renderWeapons(TRUE)
    , m_renderHelmet(TRUE)
    , m_equipHelmet(TRUE)
    , m_weaponInFront(FALSE)
    , m_falseColor(TRUE)
    , m_weaponCode(WEAPON_ONEHANDED)
    , m_extendDirectionTest(8)
    , m_detectedByInfravision(1)
    , m_invulnerable(0)
    , m_canLieDown(1)
    , m_armorCode('B')
    , m_armorMaxCode('B')
    , m_splitG1(FALSE)
    , m_g1Suffix(0)
{
    TESSEL_ASSERT(colorRangeValues != NULL);
    m_animationID = animationID;
    m_defaultPersonalSpace = 9;
    m_personalSpace = 9;
    SetDirectionTable(0, 10, -10, 10, -10, 0, -10, -10, 0, -10, 10, -10, 10, 0, 10, 10);

    const INT nClass = (animationID >> 8) & 0xF;
    // Any non-zero sex digit counts as 1, which keeps the index inside the two columns of the
    // prefix tables. For 0x6315 the split gives class 3, sex 1, race 5.
    const INT nSex = ((animationID >> 4) & 0xF) != 0 ? 1 : 0;
    const INT nRace = animationID & 0xF;

    // Footsteps of the lighter races come less often; the others fall with another sound.
    if (nRace == 0 || nRace == 1 || nRace == 5) {
        m_walkingSoundFreq = 5;
    } else {
        m_walkingSoundFreq = 4;
        m_fallingSound = "FAL_01B";
    }

    // Must come before the tables are indexed: the race digit can be as high as 15, but the tables
    // by race have six rows.
    const BOOL bSupported = IsSupportedId(animationID);
    if (bSupported) {
        const SPrefixes* pPrefixes = NULL;
        switch (nClass) {
        case 0:
            m_armorMaxLevel = '4';
            m_armorCode = 'B';
            m_armorMaxCode = 'C';
            pPrefixes = &PREFIXES_B[nRace][nSex];
            break;
        // Draws on the same prefixes as class 0; the two differ only in m_armorMaxCode.
        case 1:
            m_armorMaxLevel = '4';
            m_armorCode = 'B';
            m_armorMaxCode = 'F';
            pPrefixes = &PREFIXES_B[nRace][nSex];
            break;
        case 2:
            m_armorMaxLevel = '4';
            m_armorCode = 'W';
            m_armorMaxCode = 'W';
            pPrefixes = &PREFIXES_W[nRace][nSex];
            break;
        case 3:
            m_armorMaxLevel = '2';
            m_armorCode = 'B';
            m_armorMaxCode = 'T';
            m_equipHelmet = FALSE;
            pPrefixes = &PREFIXES_B[nRace][nSex];
            break;
        // Only class 5 gets here, as IsSupportedId has turned away the rest. A class newly allowed
        // there needs its own case here, or it would silently take the PREFIXES_M images.
        default: // 5
            m_armorMaxLevel = '1';
            m_armorCode = 'M';
            m_armorMaxCode = 'M';
            pPrefixes = &PREFIXES_M[nSex];
            break;
        }
        m_splitG1 = TRUE;
        m_resRefPaperDoll = pPrefixes->szPaperDoll;
        m_resRef = pPrefixes->szBody;
        m_resRefWeapon = pPrefixes->szWeapon;
        // The helmet starts from the weapon prefix; the tables have no separate column for it.
        m_resRefHelmet = pPrefixes->szWeapon;
        m_resRefPaperDollShield = pPrefixes->szPaperDollShield;
    } else {
        // Data names ids no figure exists for: the figure stays without images.
        LogDataFault("unsupported animation id", animationID);
    }

    // The qualified name means the base's own key, which LoadSoundTable uses to find the sound
    // table. It is filled from the body prefix only when still empty, so a key set earlier is
    // kept.
    if (CAnimationBase::m_resRef.IsEmpty()) {
        CAnimationBase::m_resRef = m_resRef;
    }
    CalculateBoundingRect();

    // Needs m_resRef and m_armorLevel, from which BodyName builds the names. Only the body is
    // bound here; the weapon, shield and helmet cells get a palette further down but no image.
    if (bSupported) {
        BindCell(m_g1VidCellBase, BodyName("G1"), FALSE);
        BindCell(m_caVidCellBase, BodyName("CA"), FALSE);
        BindCell(m_a1VidCellBase, BodyName("A1"), FALSE);
        BindCell(m_a3VidCellBase, BodyName("A3"), FALSE);
        BindCell(m_a5VidCellBase, BodyName("A5"), FALSE);
    }
    // Set for unsupported ids too, so the current cell is not NULL after construction even when no
    // image was bound to it.
    m_currentVidCell = &m_g1VidCellBase;
    m_currentVidCellBase = &m_g1VidCellBase;

    // Only the body palette takes the caller's colour ranges; the three part palettes are handed
    // out below without them.
    ApplyColorRanges(m_charPalette, colorRangeValues);
    CVidCell* const apBody[] = { &m_g1VidCellBase, &m_caVidCellBase, &m_a1VidCellBase, &m_a3VidCellBase,
        &m_a5VidCellBase };
    SharePalette(apBody, 5, m_charPalette);

    // Weapon and shield have four cells because they have no CA image; body and helmet have five.
    CVidCell* const apWeapon[] = { &m_g1VidCellWeaponBase, &m_a1VidCellWeaponBase, &m_a3VidCellWeaponBase,
        &m_a5VidCellWeaponBase };
    SharePalette(apWeapon, 4, m_weaponPalette);
    CVidCell* const apShield[] = { &m_g1VidCellShieldBase, &m_a1VidCellShieldBase, &m_a3VidCellShieldBase,
        &m_a5VidCellShieldBase };
    SharePalette(apShield, 4, m_shieldPalette);
    CVidCell* const apHelmet[] = { &m_g1VidCellHelmetBase, &m_caVidCellHelmetBase, &m_a1VidCellHelmetBase,
        &m_a3VidCellHelmetBase, &m_a5VidCellHelmetBase };
    SharePalette(apHelmet, 5, m_helmetPalette);

    // The mask keeps the facing within 0 to 15, so 17 becomes 1. This comes last, once the current
    // cell and the palettes are in place.
    ChangeDirection(static_cast<SHORT>(facing & 0xF));
}

// The cells are members held by value and go with the object. m_currentVidCell and
// m_currentVidCellBase point into this same object, so they own nothing and must not be deleted.
CCharacterAnimation::~CCharacterAnimation() = default;

// ---- own helpers ------------------------------------------------------------------------------

CString CCharacterAnimation::BodyName(const char* group) const
{
    // Joins prefix, armour level and group: CHMB, level 1 and CA give CHMB1CA. The level is read
    // at the time of the call, so a cell bound earlier does not follow a later change of
    // m_armorLevel by itself.
    CString sName(m_resRef);
    sName += m_armorLevel;
    sName += group;
    return sName;
}

// ---- simple slots ----------------------------------------------------------------------------------

BYTE CCharacterAnimation::CanLieDown()
{
    return m_canLieDown;
}

BYTE CCharacterAnimation::DetectedByInfravision()
{
    return m_detectedByInfravision;
}

int CCharacterAnimation::GetMoveType()
{
    return 1;
}

int CCharacterAnimation::IsFalseColor()
{
    return m_falseColor;
}

int CCharacterAnimation::IsInvulnerable()
{
    return m_invulnerable;
}

int CCharacterAnimation::IsMirroring()
{
    // The comparison is strict: with the limit of 8 set in the constructor, direction 8 is not
    // mirrored and direction 9 is.
    return m_currentBamDirection > m_extendDirectionTest;
}
