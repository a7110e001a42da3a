// CCharacterAnimationOld: equipping weapons: the attack style an attack record and the item flags
// give, the attack images of every layer each kind binds or releases, the weapon layer's general
// images and its place on the body's pair, row and column, and the records item files get wrong.
#include "CCharacterAnimationOld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ErrLogCapture.h"
#include "OldDollTestSuite.h"

namespace OldDollTest {

namespace {

constexpr WORD kBackslashAndJab[6] = { 0, 50, 50, 0, 0, 0 };
constexpr WORD kEvenChances[6] = { 34, 33, 33, 0, 0, 0 };
constexpr WORD kBowRecord[6] = { 0, 0, 0, 1, 0, 0 };
constexpr WORD kCrossbowRecord[6] = { 0, 0, 0, 0, 1, 0 };
constexpr WORD kBowAndSlash[6] = { 34, 0, 0, 1, 0, 0 };
constexpr WORD kBowAndCrossbow[6] = { 0, 0, 0, 1, 1, 0 };
constexpr WORD kNoChance[6] = { 0, 0, 0, 0, 0, 0 };
constexpr DWORD TWO = CCharacterAnimationOld::ITEM_FLAGS_TWOHANDED;

// The ten images of an attack kind: body, shadow, weapon, shield, helmet as base/extend.
std::string Kind(CCharacterAnimationOld& a, int nKind)
{
    std::string s;
    for (int nLayer : { CCharacterAnimationOld::LAYER_BODY, CCharacterAnimationOld::LAYER_SHADOW,
             CCharacterAnimationOld::LAYER_WEAPON, CCharacterAnimationOld::LAYER_SHIELD,
             CCharacterAnimationOld::LAYER_HELMET }) {
        s += (s.empty() ? "" : " ") + Pair(a, nLayer, CCharacterAnimationOld::GROUP_A1 + nKind);
    }
    return s;
}

// Everything an equip call may change, as text.
std::string Snapshot(CCharacterAnimationOld& a)
{
    std::string s = "code " + std::to_string(a.m_weaponCode) + " weapon '" + Str(a.m_weaponResRef) + "' front "
        + std::to_string(a.m_weaponInFront) + " layer ";
    s += a.m_currentVidCellWeapon != NULL
        ? Name(a.m_currentVidCellWeapon) + ":" + std::to_string(a.m_currentVidCellWeapon->m_nCurrentSequence)
        : std::string("none");
    s += "\nslash " + Kind(a, 0) + "\nbackslash " + Kind(a, 1) + "\njab " + Kind(a, 2);
    s += "\ngeneral " + Pair(a, CCharacterAnimationOld::LAYER_WEAPON, CCharacterAnimationOld::GROUP_G1) + " "
        + Pair(a, CCharacterAnimationOld::LAYER_WEAPON, CCharacterAnimationOld::GROUP_W2);
    return s;
}

} // namespace

class CCharacterAnimationOldWeaponTest : public OldDollTestSuite {
protected:
    static void SetUpTestSuite() { StartOldBed(); }
    static void TearDownTestSuite() { StopBed(); }

    // A figure facing 4 with a shield and a helmet (ignored by bodies without a helmet layer).
    static std::unique_ptr<CCharacterAnimationOld> Dressed(WORD nId, BOOL bMirror = FALSE)
    {
        std::unique_ptr<CCharacterAnimationOld> p = Make(nId, bMirror, 4);
        p->EquipShield("S1", kColours);
        p->EquipHelmet("H1", kColours);
        return p;
    }
};

// Each kind with a chance binds its ten images with the style's suffix; the kinds without one
// release theirs; shooting binds the slash kind; the weapon layer shows its G1 image.
TEST_F(CCharacterAnimationOldWeaponTest, AttackStylesAndTheirImages)
{
    struct Row {
        const char* szCase;
        WORD nId;
        BOOL bMirror;
        const char* szFirst; // a weapon equipped before ("" none)
        const char* szCode;
        DWORD nFlags;
        const WORD* pRecord;
        const char* szExpected;
    };
    const Row aRows[] = {
        { "one-handed, backslash and jab", 0x5400, FALSE, "", "SW", 0, kBackslashAndJab,
            "code 24 weapon 'SW' front 0 layer WPMSWG1:10\n"
            "slash UDRZ1A1-/UDRZ1A1E- CSHDA1-/CSHDA1E- ./. WPMS1A1-/WPMS1A1E- WPMH1A1-/WPMH1A1E-\n"
            "backslash UDRZ1A3/UDRZ1A3E CSHDA3/CSHDA3E WPMSWA3/WPMSWA3E WPMS1A3/WPMS1A3E WPMH1A3/WPMH1A3E\n"
            "jab UDRZ1A5/UDRZ1A5E CSHDA5/CSHDA5E WPMSWA5/WPMSWA5E WPMS1A5/WPMS1A5E WPMH1A5/WPMH1A5E\n"
            "general WPMSWG1/WPMSWG1E WPMSWW2/WPMSWW2E" },
        { "two-handed leaves the shield alone", 0x5400, FALSE, "", "AX", TWO | 0x80, kEvenChances,
            "code 224 weapon 'AX' front 1 layer WPMAXG1:10\n"
            "slash UDRZ1A2/UDRZ1A2E CSHDA2/CSHDA2E WPMAXA2/WPMAXA2E WPMS1A1/WPMS1A1E WPMH1A2/WPMH1A2E\n"
            "backslash UDRZ1A4/UDRZ1A4E CSHDA4/CSHDA4E WPMAXA4/WPMAXA4E WPMS1A3/WPMS1A3E WPMH1A4/WPMH1A4E\n"
            "jab UDRZ1A6/UDRZ1A6E CSHDA6/CSHDA6E WPMAXA6/WPMAXA6E WPMS1A5/WPMS1A5E WPMH1A6/WPMH1A6E\n"
            "general WPMAXG1/WPMAXG1E WPMAXW2/WPMAXW2E" },
        { "taking the weapon away", 0x5400, FALSE, "SW", "", 0, kEvenChances,
            "code 28 weapon '' front 0 layer none\n"
            "slash UDRZ1A1/UDRZ1A1E CSHDA1/CSHDA1E WPMSWA1-/WPMSWA1E- WPMS1A1/WPMS1A1E WPMH1A1/WPMH1A1E\n"
            "backslash UDRZ1A3/UDRZ1A3E CSHDA3/CSHDA3E WPMSWA3-/WPMSWA3E- WPMS1A3/WPMS1A3E WPMH1A3/WPMH1A3E\n"
            "jab UDRZ1A5/UDRZ1A5E CSHDA5/CSHDA5E WPMSWA5-/WPMSWA5E- WPMS1A5/WPMS1A5E WPMH1A5/WPMH1A5E\n"
            "general WPMSWG1-/WPMSWG1E- WPMSWW2-/WPMSWW2E-" },
        { "bow", 0x5400, FALSE, "", "BW", TWO, kBowRecord,
            "code 1 weapon 'BW' front 0 layer WPMBWG1:10\n"
            "slash UDRZ1SA/UDRZ1SAE CSHDSA/CSHDSAE WPMBWSA/WPMBWSAE WPMS1A1/WPMS1A1E WPMH1SA/WPMH1SAE\n"
            "backslash UDRZ1A3-/UDRZ1A3E- CSHDA3-/CSHDA3E- ./. WPMS1A3-/WPMS1A3E- WPMH1A3-/WPMH1A3E-\n"
            "jab UDRZ1A5-/UDRZ1A5E- CSHDA5-/CSHDA5E- ./. WPMS1A5-/WPMS1A5E- WPMH1A5-/WPMH1A5E-\n"
            "general WPMBWG1/WPMBWG1E WPMBWW2/WPMBWW2E" },
        { "bow mirrored", 0x5400, TRUE, "", "BW", TWO, kBowRecord,
            "code 1 weapon 'BW' front 0 layer WPMBWG1:10\n"
            "slash UDRZ1SA/. CSHDSA/CSHDSAX WPMBWSA/. WPMS1A1/. WPMH1SA/.\n"
            "backslash UDRZ1A3-/. CSHDA3-/CSHDA3X- ./. WPMS1A3-/. WPMH1A3-/.\n"
            "jab UDRZ1A5-/. CSHDA5-/CSHDA5X- ./. WPMS1A5-/. WPMH1A5-/.\n"
            "general WPMBWG1/. WPMBWW2/." },
        { "crossbow", 0x5400, FALSE, "", "XB", TWO, kCrossbowRecord,
            "code 2 weapon 'XB' front 0 layer WPMXBG1:10\n"
            "slash UDRZ1SX/UDRZ1SXE CSHDSX/CSHDSXE WPMXBSX/WPMXBSXE WPMS1A1/WPMS1A1E WPMH1SX/WPMH1SXE\n"
            "backslash UDRZ1A3-/UDRZ1A3E- CSHDA3-/CSHDA3E- ./. WPMS1A3-/WPMS1A3E- WPMH1A3-/WPMH1A3E-\n"
            "jab UDRZ1A5-/UDRZ1A5E- CSHDA5-/CSHDA5E- ./. WPMS1A5-/WPMS1A5E- WPMH1A5-/WPMH1A5E-\n"
            "general WPMXBG1/WPMXBG1E WPMXBW2/WPMXBW2E" },
        { "one-handed launcher beside a shield", 0x5400, FALSE, "", "SL", 0, kLauncherRecord,
            "code 3 weapon 'SL' front 0 layer WPMSLG1:10\n"
            "slash UDRZ1A1/UDRZ1A1E CSHDA1/CSHDA1E WPMSLA1/WPMSLA1E WPMS1A1/WPMS1A1E WPMH1A1/WPMH1A1E\n"
            "backslash UDRZ1A3-/UDRZ1A3E- CSHDA3-/CSHDA3E- ./. WPMS1A3-/WPMS1A3E- WPMH1A3-/WPMH1A3E-\n"
            "jab UDRZ1A5-/UDRZ1A5E- CSHDA5-/CSHDA5E- ./. WPMS1A5-/WPMS1A5E- WPMH1A5-/WPMH1A5E-\n"
            "general WPMSLG1/WPMSLG1E WPMSLW2/WPMSLW2E" },
        { "taking the weapon away mirrored", 0x5400, TRUE, "SW", "", 0, kEvenChances,
            "code 28 weapon '' front 0 layer none\n"
            "slash UDRZ1A1/. CSHDA1/CSHDA1X WPMSWA1-/. WPMS1A1/. WPMH1A1/.\n"
            "backslash UDRZ1A3/. CSHDA3/CSHDA3X WPMSWA3-/. WPMS1A3/. WPMH1A3/.\n"
            "jab UDRZ1A5/. CSHDA5/CSHDA5X WPMSWA5-/. WPMS1A5/. WPMH1A5/.\n"
            "general WPMSWG1-/. WPMSWW2-/." },
        // (Resource names keep eight characters: the extend names of a three-letter code are
        // those of the base images.)
        { "a weapon in the shield slot", 0x5401, FALSE, "", "SWO", 0x400, kOneHanded,
            "code 28 weapon 'SWO' front 0 layer WPLSWOG1:10\n"
            "slash UELM1A1/UELM1A1E CSHDA1/CSHDA1E WPLSWOA1/WPLSWOA1 WPLS1A1/WPLS1A1E ./.\n"
            "backslash UELM1A3/UELM1A3E CSHDA3/CSHDA3E WPLSWOA3/WPLSWOA3 WPLS1A3/WPLS1A3E ./.\n"
            "jab UELM1A5/UELM1A5E CSHDA5/CSHDA5E WPLSWOA5/WPLSWOA5 WPLS1A5/WPLS1A5E ./.\n"
            "general WPLSWOG1/WPLSWOG1 WPLSWOW2/WPLSWOW2" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimationOld> p = Dressed(r.nId, r.bMirror);
        if (*r.szFirst) {
            p->EquipWeapon(r.szFirst, kColours, 0, kOneHanded);
        }
        ErrLogCapture log;
        p->EquipWeapon(r.szCode, kOtherColours, r.nFlags, r.pRecord);
        EXPECT_EQ(log.NewLines(), 0) << log.NewText();
        EXPECT_EQ(Snapshot(*p), r.szExpected);
        if (p->m_currentVidCellWeapon != NULL) {
            EXPECT_EQ(Ranges(p->m_weaponPalette), "9 10 11 12 13 14 15");
        }
        // The shield and helmet layers stay as they were.
        EXPECT_EQ(p->m_currentVidCellShield, &p->m_g1VidCellShieldBase);
    }
}

// The weapon layer takes the pair the body shows (W2 while walking on it) and the body's row and
// column: under mirroring the walking column of the mirror facing, else that of the even facing
// below; without mirroring the extend image of the facing.
TEST_F(CCharacterAnimationOldWeaponTest, TheWeaponLayerFollowsTheBody)
{
    struct Row {
        const char* szCase;
        BOOL bMirror;
        WORD nSequence; // shown before the row is set to 1
        const char* szShown;
    };
    const Row aRows[] = {
        { "on the W2 image, mirrored", TRUE, CCharacterAnimationOld::SEQ_WALK, "WPMSWW2:9:2" },
        { "on the casting image, mirrored", TRUE, CCharacterAnimationOld::SEQ_CAST, "WPMSWG1:10:2" },
        { "on the W2 image", FALSE, CCharacterAnimationOld::SEQ_WALK, "WPMSWW2E:14:2" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimationOld> p = Make(0x5400, r.bMirror, 13);
        p->SetSequence(r.nSequence);
        p->ChangeDirection(13);
        p->m_currentBamSequence = 1;
        p->m_currentVidCell->m_nCurrentFrame = 2;
        p->EquipWeapon("SW", kColours, 0, kOneHanded);
        ASSERT_NE(p->m_currentVidCellWeapon, nullptr);
        EXPECT_EQ(Name(p->m_currentVidCellWeapon) + ":" + std::to_string(p->m_currentVidCellWeapon->m_nCurrentSequence)
                + ":" + std::to_string(p->m_currentVidCellWeapon->m_nCurrentFrame),
            r.szShown);
    }
}

// Records item files get wrong: one line each, and the weapon goes on as if they were right,
// except that a bow without a code releases the weapon's slash images and a record of six zeros
// leaves the figure as it was.
TEST_F(CCharacterAnimationOldWeaponTest, RecordsItemFilesGetWrong)
{
    struct Row {
        const char* szCase;
        const char* szCode;
        DWORD nFlags;
        const WORD* pRecord;
        int nCode; // -1: unchanged
        const char* szSlash;
        const char* szWeapon; // the weapon layer
    };
    const Row aRows[] = {
        { "six zeros", "BW", TWO, kNoChance, -1, "", "" },
        { "a bow beside a slash chance", "BW", TWO, kBowAndSlash, 1,
            "UDRZ1SA/UDRZ1SAE CSHDSA/CSHDSAE WPMBWSA/WPMBWSAE WPMS1A1/WPMS1A1E WPMH1SA/WPMH1SAE", "WPMBWG1" },
        { "a bow and a crossbow", "XB", TWO, kBowAndCrossbow, 2,
            "UDRZ1SX/UDRZ1SXE CSHDSX/CSHDSXE WPMXBSX/WPMXBSXE WPMS1A1/WPMS1A1E WPMH1SX/WPMH1SXE", "WPMXBG1" },
        { "a one-handed bow", "BW", 0, kBowRecord, 1,
            "UDRZ1SA/UDRZ1SAE CSHDSA/CSHDSAE WPMBWSA/WPMBWSAE WPMS1A1/WPMS1A1E WPMH1SA/WPMH1SAE", "WPMBWG1" },
        { "a bow without a code", "", TWO, kBowRecord, 1,
            "UDRZ1SA/UDRZ1SAE CSHDSA/CSHDSAE WPMSWA1-/WPMSWA1E- WPMS1A1/WPMS1A1E WPMH1SA/WPMH1SAE", "" },
        { "a launcher flagged two-handed", "SL", TWO, kLauncherRecord, 3,
            "UDRZ1A1/UDRZ1A1E CSHDA1/CSHDA1E WPMSLA1/WPMSLA1E WPMS1A1/WPMS1A1E WPMH1A1/WPMH1A1E", "WPMSLG1" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimationOld> p = Dressed(0x5400);
        p->EquipWeapon("SW", kColours, 0, kOneHanded);
        const std::string sBefore = Snapshot(*p);
        ErrLogCapture log;
        p->EquipWeapon(r.szCode, kColours, r.nFlags, r.pRecord);
        EXPECT_EQ(log.NewLines(), 1) << log.NewText();
        EXPECT_NE(log.NewText().find("5400"), std::string::npos) << log.NewText();
        if (r.nCode < 0) {
            EXPECT_EQ(Snapshot(*p), sBefore);
            continue;
        }
        EXPECT_EQ(p->m_weaponCode, r.nCode);
        EXPECT_EQ(Kind(*p, 0), r.szSlash);
        EXPECT_EQ(p->m_currentVidCellWeapon == NULL ? std::string() : Name(p->m_currentVidCellWeapon), r.szWeapon);
    }
}

} // namespace OldDollTest
