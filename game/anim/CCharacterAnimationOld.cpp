// CCharacterAnimationOld: construction, the id table, the images by layer and group, names and the
// simple slots (see the header).
#include "CCharacterAnimationOld.h"

#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

// The settings of one race digit of class 4.
struct SRace {
    // BodyName puts the armour level and the group suffix after this prefix.
    const char* szBody;
    const char* szWeapon; // weapon, shield and helmet prefix
    // Used without an armour level: CSHD and G1 give CSHDG1.
    const char* szShadow;
    // When FALSE, the constructor neither applies the caller's colour ranges nor gives the body
    // cells a palette.
    BOOL bFalseColor;
    BOOL bEquipHelmet;
    BYTE nColorChunks; // 0: the base's
    BYTE nColorBlood; // 0: the base's
    BYTE nInfravision;
    BYTE nCanLieDown;
    BYTE nSize; // 0: the base's
    // Becomes m_walkingSoundFreq and replaces the value chosen from the race digit alone.
    DWORD nFootsteps;
};

// Indexed directly by the race digit, so the number of rows must agree with the limit in
// IsSupportedId. Rows 5 and 6 share all their images and differ only in nSize: 6 sets the size to
// 7, 5 keeps the base's.
const SRace RACES[7] = {
    { "UDRZ", "WPM", "CSHD", TRUE, TRUE, 0, 0, 1, 1, 0, 5 },
    { "UELM", "WPL", "CSHD", FALSE, FALSE, 0, 0, 1, 1, 0, 4 },
    { "CMNK", "WPM", "CSHD", TRUE, FALSE, 0, 0, 1, 1, 0, 5 },
    { "MSKL", "WPM", "CSHD", TRUE, TRUE, 255, 37, 0, 1, 0, 5 },
    { "USAR", "WPL", "SSHD", FALSE, FALSE, 255, 0, 1, 0, 0, 5 },
    { "MDGU", "WPL", "CSHD", TRUE, TRUE, 255, 34, 0, 1, 0, 5 },
    { "MDGU", "WPL", "CSHD", TRUE, TRUE, 255, 34, 0, 1, 7, 5 },
};

// The group suffixes of the images, in the order of EGroup.
const char* const GROUP_SUFFIX[CCharacterAnimationOld::GROUP_COUNT] = { "G1", "W2", "CA", "A1", "A3", "A5" };

using CellMember = CVidCell CCharacterAnimationOld::*;

// The image members by layer and group, base and extend (NULL: the layer has no such group).
const CellMember CELLS[CCharacterAnimationOld::LAYER_COUNT][CCharacterAnimationOld::GROUP_COUNT][2] = {
    {
        { &CCharacterAnimationOld::m_g1VidCellBase, &CCharacterAnimationOld::m_g1VidCellExtend },
        { &CCharacterAnimationOld::m_w2VidCellBase, &CCharacterAnimationOld::m_w2VidCellExtend },
        { &CCharacterAnimationOld::m_caVidCellBase, &CCharacterAnimationOld::m_caVidCellExtend },
        { &CCharacterAnimationOld::m_a1VidCellBase, &CCharacterAnimationOld::m_a1VidCellExtend },
        { &CCharacterAnimationOld::m_a3VidCellBase, &CCharacterAnimationOld::m_a3VidCellExtend },
        { &CCharacterAnimationOld::m_a5VidCellBase, &CCharacterAnimationOld::m_a5VidCellExtend },
    },
    {
        { &CCharacterAnimationOld::m_g1VidCellWeaponBase, &CCharacterAnimationOld::m_g1VidCellWeaponExtend },
        { &CCharacterAnimationOld::m_w2VidCellWeaponBase, &CCharacterAnimationOld::m_w2VidCellWeaponExtend },
        { NULL, NULL },
        { &CCharacterAnimationOld::m_a1VidCellWeaponBase, &CCharacterAnimationOld::m_a1VidCellWeaponExtend },
        { &CCharacterAnimationOld::m_a3VidCellWeaponBase, &CCharacterAnimationOld::m_a3VidCellWeaponExtend },
        { &CCharacterAnimationOld::m_a5VidCellWeaponBase, &CCharacterAnimationOld::m_a5VidCellWeaponExtend },
    },
    {
        { &CCharacterAnimationOld::m_g1VidCellShieldBase, &CCharacterAnimationOld::m_g1VidCellShieldExtend },
        { &CCharacterAnimationOld::m_w2VidCellShieldBase, &CCharacterAnimationOld::m_w2VidCellShieldExtend },
        { NULL, NULL },
        { &CCharacterAnimationOld::m_a1VidCellShieldBase, &CCharacterAnimationOld::m_a1VidCellShieldExtend },
        { &CCharacterAnimationOld::m_a3VidCellShieldBase, &CCharacterAnimationOld::m_a3VidCellShieldExtend },
        { &CCharacterAnimationOld::m_a5VidCellShieldBase, &CCharacterAnimationOld::m_a5VidCellShieldExtend },
    },
    {
        { &CCharacterAnimationOld::m_g1VidCellHelmetBase, &CCharacterAnimationOld::m_g1VidCellHelmetExtend },
        { &CCharacterAnimationOld::m_w2VidCellHelmetBase, &CCharacterAnimationOld::m_w2VidCellHelmetExtend },
        { &CCharacterAnimationOld::m_caVidCellHelmetBase, &CCharacterAnimationOld::m_caVidCellHelmetExtend },
        { &CCharacterAnimationOld::m_a1VidCellHelmetBase, &CCharacterAnimationOld::m_a1VidCellHelmetExtend },
        { &CCharacterAnimationOld::m_a3VidCellHelmetBase, &CCharacterAnimationOld::m_a3VidCellHelmetExtend },
        { &CCharacterAnimationOld::m_a5VidCellHelmetBase, &CCharacterAnimationOld::m_a5VidCellHelmetExtend },
    },
    {
        { &CCharacterAnimationOld::m_g1VidCellShadowBase, &CCharacterAnimationOld::m_g1VidCellShadowExtend },
        { &CCharacterAnimationOld::m_w2VidCellShadowBase, &CCharacterAnimationOld::m_w2VidCellShadowExtend },
        { &CCharacterAnimationOld::m_caVidCellShadowBase, &CCharacterAnimationOld::m_caVidCellShadowExtend },
        { &CCharacterAnimationOld::m_a1VidCellShadowBase, &CCharacterAnimationOld::m_a1VidCellShadowExtend },
        { &CCharacterAnimationOld::m_a3VidCellShadowBase, &CCharacterAnimationOld::m_a3VidCellShadowExtend },
        { &CCharacterAnimationOld::m_a5VidCellShadowBase, &CCharacterAnimationOld::m_a5VidCellShadowExtend },
    },
};

} // namespace

// Accepts class digit 4 with race digits 0 to 6, in either family. The sex digit plays no part:
// 0x6404 and 0x6414 both lead to row 4 of RACES and so to the same USAR images.
BOOL CCharacterAnimationOld::IsSupportedId(WORD animationID)
{
    const WORD family = animationID & 0xF000;
    if (family != 0x5000 && family != 0x6000) {
        return FALSE;
    }
    return ((animationID >> 8) & 0xF) == 4 && (animationID & 0xF) <= 6;
}

// The mirror setting is copied from the global once, so everything this object binds and colours
// follows one choice even if the global changes later. With mirroring on, the extend cells of the
// body and the parts are neither bound nor given a palette; the shadow has extend images either
// way.
CCharacterAnimationOld::CCharacterAnimationOld(WORD animationID, const BYTE* colorRangeValues, WORD facing)
    : m_armorLevel('1')
    , m_armorMaxLevel('1')
    , m_currentVidCell(NULL)
    , m_currentVidCellBase(NULL)
    , m_currentVidCellExtend(NULL)
    , m_charPalette(CVidPalette::TYPE_RANGE)
    , m_currentVidCellWeapon(NULL)
    , m_currentVidCellWeaponBase(NULL)
    , m_currentVidCellWeaponExtend(NULL)
    , m_weaponPalette(CVidPalette::TYPE_RANGE)
    , m_currentVidCellShield(NULL)
    , m_currentVidCellShieldBase(NULL)
    , m_currentVidCellShieldExtend(NULL)
    , m_shieldPalette(CVidPalette::TYPE_RANGE)
    , m_currentVidCellHelmet(NULL)
    , m_currentVidCellHelmetBase(NULL)
    , m_currentVidCellHelmetExtend(NULL)
    , m_helmetPalette(CVidPalette::TYPE_RANGE)
    , m_currentVidCellShadow(NULL)
    , m_currentVidCellShadowBase(NULL)
    , m_currentVidCellShadowExtend(NULL)
    , m_currentBamSequence(1)
    , m_currentBamDirection(0)
    , m_renderWeapons(TRUE)
    , m_renderHelmet(TRUE)
    , m_equipHelmet(TRUE)
    , m_weaponInFront(FALSE)
    , m_falseColor(TRUE)
    , m_weaponCode(WEAPON_INITIAL)
    , m_extendDirectionTest(EXTEND_DIRECTION_TEST)
    , m_detectedByInfravision(1)
    , m_invulnerable(0)
    , m_canLieDown(1)
    , m_bSpriteMirror(g_bSpriteMirror != 0)
{
    TESSEL_ASSERT(colorRangeValues != NULL);
    m_animationID = animationID;
    m_resRefShadow = "CSHD";
    m_defaultPersonalSpace = 9;
    m_personalSpace = 9;
    SetDirectionTable(0, 10, -10, 10, -10, 0, -10, -10, 0, -10, 10, -10, 10, 0, 10, 10);

    // Can be as high as 15 for an unsupported id, so until the id is checked it is only compared,
    // not used as an index.
    const INT nRace = animationID & 0xF;
    // Footsteps of the lighter races come less often; the others fall with another sound.
    if (nRace == 0 || nRace == 1 || nRace == 5) {
        m_walkingSoundFreq = 5;
    } else {
        m_walkingSoundFreq = 4;
        // RACES has no column for this sound, so the choice made here stands for supported ids
        // too, unlike the footstep value beside it.
        m_fallingSound = "FAL_01B";
    }

    const BOOL bSupported = IsSupportedId(animationID);
    if (bSupported) {
        const SRace& race = RACES[nRace];
        m_armorMaxLevel = '1';
        m_resRef = race.szBody;
        m_resRefWeapon = race.szWeapon;
        m_resRefHelmet = race.szWeapon;
        m_resRefShadow = race.szShadow;
        m_falseColor = race.bFalseColor;
        m_equipHelmet = race.bEquipHelmet;
        // A zero in the row leaves the base's value alone. Row 4 (USAR) sets the chunk colour to
        // 255 but keeps the base's blood colour.
        if (race.nColorChunks != 0) {
            m_colorChunks = race.nColorChunks;
        }
        if (race.nColorBlood != 0) {
            m_colorBlood = race.nColorBlood;
        }
        m_detectedByInfravision = race.nInfravision;
        m_canLieDown = race.nCanLieDown;
        if (race.nSize != 0) {
            m_size = race.nSize;
        }
        // Overrides the value set above: race 1 got 5 there and ends with 4, race 2 got 4 and ends
        // with 5.
        m_walkingSoundFreq = race.nFootsteps;
    } else {
        // Data names ids no figure of this layout exists for: the figure stays without images.
        LogDataFault("unsupported animation id", animationID);
    }

    // Gives the base its key, for example USAR, unless it already has one; LoadSoundTable does
    // nothing while that key is empty.
    if (CAnimationBase::m_resRef.IsEmpty()) {
        CAnimationBase::m_resRef = m_resRef;
    }
    CalculateBoundingRect();

    if (bSupported) {
        // The body row of CELLS has a cell for every group, so the result of Cell can be used
        // without a NULL test. For race 0 the names run from UDRZ1G1 to UDRZ1A5.
        for (INT g = 0; g < GROUP_COUNT; g++) {
            BindCell(*Cell(LAYER_BODY, g, FALSE), BodyName(GROUP_SUFFIX[g]), FALSE);
        }
        // Without mirroring the other directions need images of their own, named with a final E,
        // such as UDRZ1G1E.
        if (!m_bSpriteMirror) {
            for (INT g = 0; g < GROUP_COUNT; g++) {
                BindCell(*Cell(LAYER_BODY, g, TRUE), BodyName(GROUP_SUFFIX[g]) + "E", FALSE);
            }
        }
        for (INT g = 0; g < GROUP_COUNT; g++) {
            BindCell(*Cell(LAYER_SHADOW, g, FALSE), m_resRefShadow + GROUP_SUFFIX[g], FALSE);
        }
        // Unlike the body, the shadow binds its extend cells in both modes and only the ending
        // changes: CSHDG1X with mirroring, CSHDG1E without.
        const char* szShadowExtend = m_bSpriteMirror ? "X" : "E";
        for (INT g = 0; g < GROUP_COUNT; g++) {
            BindCell(*Cell(LAYER_SHADOW, g, TRUE), m_resRefShadow + GROUP_SUFFIX[g] + szShadowExtend, FALSE);
        }
    }
    m_currentVidCellBase = &m_g1VidCellBase;

    // Races 1 and 4 skip this block. An unsupported id enters it, as m_falseColor is still TRUE
    // from the initialiser list.
    if (m_falseColor) {
        ApplyColorRanges(m_charPalette, colorRangeValues);
        for (INT g = 0; g < GROUP_COUNT; g++) {
            Cell(LAYER_BODY, g, FALSE)->SetPalette(m_charPalette);
        }
        if (!m_bSpriteMirror) {
            for (INT g = 0; g < GROUP_COUNT; g++) {
                Cell(LAYER_BODY, g, TRUE)->SetPalette(m_charPalette);
            }
        }
    }
    // Points at the extend cell even with mirroring on, when no image has been bound to it; code
    // that draws from it has to look at m_bSpriteMirror first.
    m_currentVidCellExtend = &m_g1VidCellExtend;
    m_currentVidCell = m_currentVidCellBase;
    m_weaponCode = WEAPON_INITIAL;

    // The part palettes receive ranges when an item is equipped.
    const struct {
        INT nLayer;
        CVidPalette* pPalette;
    } aParts[] = {
        { LAYER_WEAPON, &m_weaponPalette },
        { LAYER_SHIELD, &m_shieldPalette },
        { LAYER_HELMET, &m_helmetPalette },
    };
    for (const auto& part : aParts) {
        // Runs once with mirroring, for the base cells only, and twice without it, for base and
        // extend.
        for (INT bExtend = 0; bExtend < (m_bSpriteMirror ? 1 : 2); bExtend++) {
            for (INT g = 0; g < GROUP_COUNT; g++) {
                CVidCell* pCell = Cell(part.nLayer, g, bExtend);
                // Needed for the CA group, which the weapon and shield layers lack; their CELLS
                // entries are NULL.
                if (pCell != NULL) {
                    pCell->SetPalette(*part.pPalette);
                }
            }
        }
    }

    // The shadow has its own set of current pointers beside the body's, and both start on the G1
    // group. A change of sequence has to move the two sets together, or the shadow would show
    // another group than the figure.
    m_currentVidCellShadowBase = &m_g1VidCellShadowBase;
    m_currentVidCellShadowExtend = &m_g1VidCellShadowExtend;
    m_currentVidCellShadow = m_currentVidCellShadowBase;
    m_currentBamSequence = 1;
    m_extendDirectionTest = EXTEND_DIRECTION_TEST;

    // Only the low four bits count, so the facing passed on is 0 to 15. The current pointers for
    // body and shadow are already set at this point.
    ChangeDirection(static_cast<SHORT>(facing & 0xF));
}

CCharacterAnimationOld::~CCharacterAnimationOld() = default;

// ---- own helpers ------------------------------------------------------------------------------

CVidCell* CCharacterAnimationOld::Cell(INT nLayer, INT nGroup, BOOL bExtend)
{
    // Layer or group numbers outside the table give NULL, the same answer as for a group the layer
    // does not have. Callers that use the result untested must know that the cell exists.
    if (nLayer < 0 || nLayer >= LAYER_COUNT || nGroup < 0 || nGroup >= GROUP_COUNT) {
        return NULL;
    }
    // CELLS holds pointers to members, not addresses, so one constant table serves all objects;
    // the member is looked up in this object here. The pointer returned is valid only as long as
    // the object lives.
    const CellMember member = CELLS[nLayer][nGroup][bExtend ? 1 : 0];
    return member != NULL ? &(this->*member) : NULL;
}

// Finds which attack image belongs in one pair of cells for the current weapon code. Pairs 0, 1
// and 2 stand for the groups A1, A3 and A5. NULL means there is nothing to bind for that pair.
const char* CCharacterAnimationOld::AttackSuffix(INT nPair, BOOL bShield) const
{
    // These three codes are compared as whole values and return at once, so they never reach the
    // bit tests below, where the code is read as a set of attack styles.
    switch (m_weaponCode) {
    case WEAPON_BOW:
        return (nPair == 0 && !bShield) ? "SA" : NULL;
    case WEAPON_CROSSBOW:
        return (nPair == 0 && !bShield) ? "SX" : NULL;
    // The shield flag is not looked at here, so the shield also gets its A1 image, unlike with the
    // bow and crossbow codes.
    case WEAPON_LAUNCHER:
        return nPair == 0 ? "A1" : NULL;
    default:
        break;
    }
    static const BYTE ONE_HANDED[3] = { WEAPON_SLASH, WEAPON_BACKSLASH, WEAPON_JAB };
    static const BYTE TWO_HANDED[3] = { WEAPON_SLASH_2H, WEAPON_BACKSLASH_2H, WEAPON_JAB_2H };
    static const char* const SUFFIX_ONE[3] = { "A1", "A3", "A5" };
    static const char* const SUFFIX_TWO[3] = { "A2", "A4", "A6" };
    // Must stand before the arrays of three are indexed.
    if (nPair < 0 || nPair > 2) {
        return NULL;
    }
    // The one-handed style is tested first and wins if the code has both bits for a pair. With
    // WEAPON_JAB set, pair 2 gives A5; with only WEAPON_JAB_2H it gives A6.
    if (m_weaponCode & ONE_HANDED[nPair]) {
        return SUFFIX_ONE[nPair];
    }
    // No shield image is chosen for a two-handed style, so BindLayer skips that pair for the
    // shield layer.
    if ((m_weaponCode & TWO_HANDED[nPair]) && !bShield) {
        return SUFFIX_TWO[nPair];
    }
    return NULL;
}

CString CCharacterAnimationOld::BodyName(const char* group) const
{
    // The order is fixed by the image names: MSKL, level 1 and W2 give MSKL1W2. Extend names are
    // made by the caller, which adds the E.
    CString sName(m_resRef);
    sName += m_armorLevel;
    sName += group;
    return sName;
}

// pBase must not be NULL. pExtend is used only when mirroring is off, but then it must point to a
// cell too.
void CCharacterAnimationOld::BindPair(
    CVidCell* pBase, CVidCell* pExtend, const CString& sPrefix, const char* szSuffix)
{
    BindCell(*pBase, sPrefix + szSuffix, FALSE);
    if (!m_bSpriteMirror) {
        BindCell(*pExtend, sPrefix + szSuffix + "E", FALSE);
    }
}

// Binds all images of one layer under a prefix that must already be complete, since no armour
// level is added here as BodyName does. It reads m_weaponCode through AttackSuffix, so the code
// has to be set before the call.
void CCharacterAnimationOld::BindLayer(INT nLayer, const CString& sPrefix)
{
    // The general pairs, every base image before the extend images.
    for (INT g = GROUP_G1; g <= GROUP_CA; g++) {
        // Skips CA for the weapon and shield layers, which have no such cell.
        if (Cell(nLayer, g, FALSE) != NULL) {
            BindCell(*Cell(nLayer, g, FALSE), sPrefix + GROUP_SUFFIX[g], FALSE);
        }
    }
    if (!m_bSpriteMirror) {
        for (INT g = GROUP_G1; g <= GROUP_CA; g++) {
            if (Cell(nLayer, g, TRUE) != NULL) {
                BindCell(*Cell(nLayer, g, TRUE), sPrefix + GROUP_SUFFIX[g] + "E", FALSE);
            }
        }
    }
    // The attack pairs by the attack style; a pair no row names keeps what it holds.
    for (INT nPair = 0; nPair < 3; nPair++) {
        // Only the shield layer passes TRUE; weapon and helmet follow the same styles without that
        // limit.
        const char* szSuffix = AttackSuffix(nPair, nLayer == LAYER_SHIELD);
        if (szSuffix != NULL) {
            // Counts on A1, A3 and A5 following each other in EGroup. The cell's group and the
            // image's suffix may differ: a two-handed slash puts the A2 image into the A1 cells, a
            // bow puts SA there. Each layer in CELLS has these cells, so no NULL test is needed.
            BindPair(Cell(nLayer, GROUP_A1 + nPair, FALSE), Cell(nLayer, GROUP_A1 + nPair, TRUE), sPrefix,
                szSuffix);
        }
    }
}

// ---- simple slots ----------------------------------------------------------------------------------

BYTE CCharacterAnimationOld::CanLieDown()
{
    // Taken from the race row: 0 for race 4, 1 for the others.
    return m_canLieDown;
}

BYTE CCharacterAnimationOld::DetectedByInfravision()
{
    // Of the race rows, 3, 5 and 6 give 0 and the rest give 1.
    return m_detectedByInfravision;
}

int CCharacterAnimationOld::GetMoveType()
{
    // The same for all ids of this class; neither the family nor the race digit changes it.
    return 1;
}

int CCharacterAnimationOld::IsFalseColor()
{
    // FALSE for races 1 and 4, whose body cells got no range palette in the constructor.
    return m_falseColor;
}

int CCharacterAnimationOld::IsInvulnerable()
{
    return m_invulnerable;
}
