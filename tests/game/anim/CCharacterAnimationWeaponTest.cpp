// CCharacterAnimation: equipping weapons: the attack style an attack record and the item flags
// choose, the attack images of every layer it binds, the weapon layer, off-hand weapons in the
// shield layer, and the records and flags item files can get wrong.
#include "CCharacterAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "COmnGame.h"
#include "ErrLogCapture.h"
#include "PaperDollBamBuilder.h"
#include "PaperDollTestSuite.h"
#include "UiTestBed.h"

using namespace PaperDollTest;

namespace {

// An image as text: its name, "-" after it when its request was given back, "." when unbound.
std::string Image(const CVidCell& cell)
{
    // Name gives an empty string for a cell with no image. That case is caught first, so the "-"
    // below is added only to a real name.
    std::string s = Name(&cell);
    if (s.empty()) {
        return ".";
    }
    // A cell keeps its name after its request is given back, which is why "WQLSWA1-" and "." are
    // different results: the first is released but still bound, the second was not bound at all.
    return cell.m_cResCell.m_bRequested ? s : s + "-";
}

// Joins the cells in the order given, one word per cell. An unbound cell still yields ".", so a
// word's position always identifies its cell: in ". WQLSWA1" the first cell is the empty one.
std::string Images(std::initializer_list<const CVidCell*> aCells)
{
    std::string s;
    for (const CVidCell* pCell : aCells) {
        s += (s.empty() ? "" : " ") + Image(*pCell);
    }
    return s;
}

// Everything an equip call may change, as text.
std::string Snapshot(CCharacterAnimation& a)
{
    // The record's code comes first because it decides which image suffixes the lines below should
    // show. The two names tell whether a weapon went to the main hand or to the shield layer.
    std::string s = "code " + std::to_string(a.m_weaponCode) + " weapon '" + std::string(a.m_weaponResRef)
        + "' shield '" + std::string(a.m_shieldResRef) + "' front " + std::to_string(a.m_weaponInFront);
    // The body line starts at image 1 and has three words, while the weapon and shield lines start
    // with G1 and have four. When comparing rows, the body's first word matches the weapon's
    // second.
    s += "\nbody " + Images({ &a.m_a1VidCellBase, &a.m_a3VidCellBase, &a.m_a5VidCellBase });
    s += "\nweapon "
        + Images({ &a.m_g1VidCellWeaponBase, &a.m_a1VidCellWeaponBase, &a.m_a3VidCellWeaponBase,
            &a.m_a5VidCellWeaponBase });
    s += "\nshield "
        + Images({ &a.m_g1VidCellShieldBase, &a.m_a1VidCellShieldBase, &a.m_a3VidCellShieldBase,
            &a.m_a5VidCellShieldBase });
    s += "\nhelmet " + Images({ &a.m_a1VidCellHelmetBase, &a.m_a3VidCellHelmetBase, &a.m_a5VidCellHelmetBase });
    // Three digits for weapon, shield and helmet, 1 when the layer is present. "101" is a weapon
    // and a helmet with nothing in the shield layer. This is separate from the names above, since
    // a removed weapon keeps its names but loses its layer.
    s += "\nlayers " + std::to_string(a.m_currentVidCellWeapon != NULL)
        + std::to_string(a.m_currentVidCellShield != NULL) + std::to_string(a.m_currentVidCellHelmet != NULL);
    // The palettes show which call coloured a layer: kColours prints as 1 to 7, kOtherColours as 9
    // to 15, and a palette that was not filled as seven zeros.
    s += "\nranges " + Ranges(a.m_weaponPalette) + " / " + Ranges(a.m_shieldPalette);
    return s;
}

} // namespace

// The tests share one bed of built images, started before the first test and stopped after the
// last. Figures are not shared: each is made inside its test and destroyed there, before the bed
// goes away.
class CCharacterAnimationWeaponTest : public PaperDollTestSuite {
protected:
    static void SetUpTestSuite()
    {
        StartBed([](PaperDollBamBuilder& dolls) {
            dolls.Body("CHMB1");
            // Together with the helmet below, these parts cover the item codes the tests equip,
            // each written behind the prefix "WQL". A row that uses a new code needs its part
            // added here.
            for (const char* szPart : { "WQLSW", "WQLBW", "WQLCB", "WQLXB", "WQLSWO", "WQLAXO", "WQLS1" }) {
                dolls.Part(szPart, FALSE);
            }
            dolls.Part("WQLH1", TRUE);
        });
    }
    static void TearDownTestSuite() { StopBed(); }

    static std::unique_ptr<CCharacterAnimation> Make(WORD nId = 0x5100, WORD nFacing = 0)
    {
        return std::make_unique<CCharacterAnimation>(nId, kColours, nFacing);
    }

};

// The attack styles and what each binds (figure 0x5100: body "CHMB1", weapon prefix "WQL"; a
// helmet "H1" worn throughout); "-" marks an image whose request was given back.
TEST_F(CCharacterAnimationWeaponTest, AttackStylesBindTheImagesOfEveryLayer)
{
    using SETUP = std::function<void(CCharacterAnimation&)>;
    const SETUP none = [](CCharacterAnimation&) {};
    // Leaves the figure on code 4 with images A1, A3 and A5, the starting point that several rows
    // then change.
    const SETUP oneHanded = [](CCharacterAnimation& a) { a.EquipWeapon("SW", kColours, 0, kMelee); };
    // Leaves the figure on code 5 with images A2, A4 and A6. The flag 0x2 has to go with this
    // record.
    const SETUP twoHanded = [](CCharacterAnimation& a) { a.EquipWeapon("SW", kColours, 0x2, kTwoHandedMelee); };
    const SETUP twoWeapons = [](CCharacterAnimation& a) {
        a.EquipWeapon("SW", kColours, 0, kMelee);
        // Flag 0x400 sends this weapon to the shield layer. The main hand is filled first because
        // the result depends on it: an off-hand weapon beside a one-handed one gives code 19, but
        // with an empty main hand it gives 17.
        a.EquipWeapon("SWO", kColours, 0x400, kMelee);
    };
    struct Row {
        const char* szCase;
        SETUP setup;
        const char* szCode;
        // NULL marks a removing row; the loop swaps it for a one-byte buffer before the call.
        const BYTE* pColours;
        // Bit 0x80 is set in the bow row alone, and that is the one row expecting front 1.
        DWORD nFlags;
        const WORD* pRecord;
        const char* szExpected; // the Snapshot lines after "code"
    };
    // Codes 4, 5 and 19 bind A1 A3 A5, A2 A4 A6 and A7 A8 A9. Codes 1, 2 and 3 replace just image
    // 1, with SA, SX or SS, so a bow after "SW" binds WQLBWG1 and WQLBWSA while the last two slots
    // keep WQLSWA3 and WQLSWA5. Code 17 moves the body and the off hand to A7 A8 A9 but leaves a
    // two-handed weapon on A2 A4 A6. Taking the main hand from two weapons keeps code 19; taking
    // the off hand returns to code 4.
    const Row aRows[] = {
        { "two-handed on a new figure", none, "SW", kOtherColours, 0x2, kTwoHandedMelee,
            "code 5 weapon 'SW' shield '' front 0\n"
            "body CHMB1A2 CHMB1A4 CHMB1A6\n"
            "weapon WQLSWG1 WQLSWA2 WQLSWA4 WQLSWA6\n"
            "shield . . . .\n"
            "helmet WQLH1A2 WQLH1A4 WQLH1A6\n"
            "layers 101\n"
            "ranges 9 10 11 12 13 14 15 / 0 0 0 0 0 0 0" },
        { "bow after a one-handed weapon", oneHanded, "BW", kOtherColours, 0x82, kBow,
            "code 1 weapon 'BW' shield '' front 1\n"
            "body CHMB1SA CHMB1A3 CHMB1A5\n"
            "weapon WQLBWG1 WQLBWSA WQLSWA3 WQLSWA5\n"
            "shield . . . .\n"
            "helmet WQLH1SA WQLH1A3 WQLH1A5\n"
            "layers 101\n"
            "ranges 9 10 11 12 13 14 15 / 0 0 0 0 0 0 0" },
        { "crossbow wins over the launcher", oneHanded, "CB", kOtherColours, 0x2, kCrossbow,
            "code 2 weapon 'CB' shield '' front 0\n"
            "body CHMB1SX CHMB1A3 CHMB1A5\n"
            "weapon WQLCBG1 WQLCBSX WQLSWA3 WQLSWA5\n"
            "shield . . . .\n"
            "helmet WQLH1SX WQLH1A3 WQLH1A5\n"
            "layers 101\n"
            "ranges 9 10 11 12 13 14 15 / 0 0 0 0 0 0 0" },
        { "one-handed taken away", oneHanded, "", NULL, 0, kUnequip,
            "code 4 weapon '' shield '' front 0\n"
            "body CHMB1A1 CHMB1A3 CHMB1A5\n"
            "weapon WQLSWG1- WQLSWA1- WQLSWA3- WQLSWA5-\n"
            "shield . . . .\n"
            "helmet WQLH1A1 WQLH1A3 WQLH1A5\n"
            "layers 001\n"
            "ranges 1 2 3 4 5 6 7 / 0 0 0 0 0 0 0" },
        { "off hand beside one-handed", oneHanded, "SWO", kOtherColours, 0x400, kMelee,
            "code 19 weapon 'SW' shield 'SWO' front 0\n"
            "body CHMB1A7 CHMB1A8 CHMB1A9\n"
            "weapon WQLSWG1 WQLSWA7 WQLSWA8 WQLSWA9\n"
            "shield WQLSWOG1 WQLSWOA7 WQLSWOA8 WQLSWOA9\n"
            "helmet WQLH1A7 WQLH1A8 WQLH1A9\n"
            "layers 111\n"
            "ranges 1 2 3 4 5 6 7 / 9 10 11 12 13 14 15" },
        { "main hand taken from two weapons", twoWeapons, "", NULL, 0, kUnequip,
            "code 19 weapon '' shield 'SWO' front 0\n"
            "body CHMB1A7 CHMB1A8 CHMB1A9\n"
            "weapon WQLSWG1- WQLSWA7- WQLSWA8- WQLSWA9-\n"
            "shield WQLSWOG1 WQLSWOA7 WQLSWOA8 WQLSWOA9\n"
            "helmet WQLH1A7 WQLH1A8 WQLH1A9\n"
            "layers 011\n"
            "ranges 1 2 3 4 5 6 7 / 1 2 3 4 5 6 7" },
        { "off hand beside two-handed", twoHanded, "SWO", kOtherColours, 0x400, kMelee,
            "code 17 weapon 'SW' shield 'SWO' front 0\n"
            "body CHMB1A7 CHMB1A8 CHMB1A9\n"
            "weapon WQLSWG1 WQLSWA2 WQLSWA4 WQLSWA6\n"
            "shield WQLSWOG1 WQLSWOA7 WQLSWOA8 WQLSWOA9\n"
            "helmet WQLH1A7 WQLH1A8 WQLH1A9\n"
            "layers 111\n"
            "ranges 1 2 3 4 5 6 7 / 9 10 11 12 13 14 15" },
        { "off hand taken from two weapons", twoWeapons, "", NULL, 0x400, kUnequip,
            "code 4 weapon 'SW' shield '' front 0\n"
            "body CHMB1A1 CHMB1A3 CHMB1A5\n"
            "weapon WQLSWG1 WQLSWA1 WQLSWA3 WQLSWA5\n"
            "shield WQLSWOG1- WQLSWOA7- WQLSWOA8- WQLSWOA9-\n"
            "helmet WQLH1A1 WQLH1A3 WQLH1A5\n"
            "layers 101\n"
            "ranges 1 2 3 4 5 6 7 / 1 2 3 4 5 6 7" },
        { "second off-hand weapon beside two", twoWeapons, "AXO", kOtherColours, 0x400, kMelee,
            "code 19 weapon 'SW' shield 'AXO' front 0\n"
            "body CHMB1A7 CHMB1A8 CHMB1A9\n"
            "weapon WQLSWG1 WQLSWA7 WQLSWA8 WQLSWA9\n"
            "shield WQLAXOG1 WQLAXOA7 WQLAXOA8 WQLAXOA9\n"
            "helmet WQLH1A7 WQLH1A8 WQLH1A9\n"
            "layers 111\n"
            "ranges 1 2 3 4 5 6 7 / 9 10 11 12 13 14 15" },
        { "off hand with no main weapon", none, "SWO", kOtherColours, 0x400, kMelee,
            "code 17 weapon '' shield 'SWO' front 0\n"
            "body CHMB1A7 CHMB1A8 CHMB1A9\n"
            "weapon . . . .\n"
            "shield WQLSWOG1 WQLSWOA7 WQLSWOA8 WQLSWOA9\n"
            "helmet WQLH1A7 WQLH1A8 WQLH1A9\n"
            "layers 011\n"
            "ranges 0 0 0 0 0 0 0 / 9 10 11 12 13 14 15" },
        { "launcher after one-handed", oneHanded, "XB", kOtherColours, 0, kLauncher,
            "code 3 weapon 'XB' shield '' front 0\n"
            "body CHMB1SS CHMB1A3 CHMB1A5\n"
            "weapon WQLXBG1 WQLXBSS WQLSWA3 WQLSWA5\n"
            "shield . . . .\n"
            "helmet WQLH1SS WQLH1A3 WQLH1A5\n"
            "layers 101\n"
            "ranges 9 10 11 12 13 14 15 / 0 0 0 0 0 0 0" },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        std::unique_ptr<CCharacterAnimation> pAnim = Make();
        // The helmet goes on before any weapon, so both the setup and the call under test have to
        // rebind it. In every row its suffixes must equal the body's.
        pAnim->EquipHelmet("H1", kColours);
        row.setup(*pAnim);
        // A colour pointer of one byte: the removing calls must not read the other six.
        std::unique_ptr<BYTE[]> pOneByte(new BYTE[1] { 0 });
        // Created after the setup, so that the count covers the call under test and not the
        // preparation.
        ErrLogCapture log;
        // The buffer holds 0, yet the removing rows still expect ranges 1 to 7, so a removal must
        // leave the palette as the setup painted it. Being a heap block of one byte, it also lets
        // a memory checker catch a longer read.
        pAnim->EquipWeapon(row.szCode, row.pColours != NULL ? row.pColours : pOneByte.get(), row.nFlags, row.pRecord);
        EXPECT_EQ(log.NewLines(), 0) << log.NewText();
        EXPECT_EQ(Snapshot(*pAnim), row.szExpected);
        // Rows that end without a main weapon have no layer to look at. In the others the layer
        // must start on G1, not on one of the attack images bound by the same call.
        if (pAnim->m_currentVidCellWeapon != NULL) {
            EXPECT_EQ(pAnim->m_currentVidCellWeapon, &pAnim->m_g1VidCellWeaponBase);
            EXPECT_EQ(pAnim->m_currentVidCellWeaponBase, &pAnim->m_g1VidCellWeaponBase);
        }
    }
}

// A record of six zeros changes nothing at all: no colour effect reset, no image bound.
TEST_F(CCharacterAnimationWeaponTest, SixZerosChangeNothing)
{
    std::unique_ptr<CCharacterAnimation> pAnim = Make();
    pAnim->EquipWeapon("SW", kColours, 0, kMelee);
    pAnim->EquipWeapon("SWO", kColours, 0x400, kMelee);
    // Tints are not part of Snapshot, so one is set on each layer here and looked up separately at
    // the end.
    pAnim->SetColorEffect(0, CCharacterAnimation::PART_WEAPON | 0, 0x0000FF, 4);
    pAnim->SetColorEffect(0, CCharacterAnimation::PART_SHIELD | 5, 0x0000FF, 4);
    const std::string sBefore = Snapshot(*pAnim);
    // The last value combines 0x400, 0x80 and 0x2. With and without a code this makes eight calls,
    // covering both the main-hand and the off-hand path.
    for (const DWORD nFlags : { 0x0u, 0x2u, 0x400u, 0x482u }) {
        // The other colours make a stray palette write visible, as 9 to 15 in place of 1 to 7.
        pAnim->EquipWeapon("BW", kOtherColours, nFlags, kZeros);
        pAnim->EquipWeapon("", kOtherColours, nFlags, kZeros);
    }
    EXPECT_EQ(Snapshot(*pAnim), sBefore);
    EXPECT_NE(pAnim->m_g1VidCellWeaponBase.m_pRangeTint[0], nullptr);
    EXPECT_NE(pAnim->m_g1VidCellShieldBase.m_pRangeTint[5], nullptr);
}

// The weapon layer joins the body's group, column and frame; equipping the same weapon again
// requests nothing new but resets its colour effects, recolours and realigns it.
TEST_F(CCharacterAnimationWeaponTest, TheWeaponLayerJoinsTheBody)
{
    struct Row {
        SHORT nFacing;
        WORD nBamSequence;
    };
    // A group has nine columns and the body stands in the second, so the sequence is 9 plus the
    // column. Facing 8 gives 17 and facing 3 gives 12. Facings above 8 are mirrored: 12 uses
    // column 16 - 12 = 4, which gives 13.
    const Row aRows[] = { { 12, 13 }, { 8, 17 }, { 3, 12 } };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.nFacing);
        std::unique_ptr<CCharacterAnimation> pAnim = Make(0x5100, row.nFacing);
        // Moves the body to frame 1 before anything is equipped; otherwise a layer that simply
        // started at frame 0 would pass.
        pAnim->IncrementFrame();
        for (const WORD* pRecord : { kMelee, kTwoHandedMelee, kBow }) {
            // The bow takes 0x2 as well, since a bow without the two-handed flag is one of the
            // mistakes that get logged. The first pass creates the layer and the next two equip
            // the same code again with another style.
            pAnim->EquipWeapon("SW", kColours, pRecord == kMelee ? 0 : 0x2, pRecord);
            EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentSequence, row.nBamSequence);
            EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentFrame, 1);
        }
        pAnim->EquipWeapon("SWO", kColours, 0x400, kMelee);
        EXPECT_EQ(pAnim->m_currentVidCellShield->m_nCurrentSequence, row.nBamSequence);
        EXPECT_EQ(pAnim->m_currentVidCellShield->m_nCurrentFrame, 1);
    }

    std::unique_ptr<CCharacterAnimation> pAnim = Make();
    pAnim->EquipWeapon("SW", kColours, 0, kMelee);
    pAnim->SetColorEffect(0, CCharacterAnimation::PART_WEAPON | 4, 0x0000FF, 4);
    // Ranges 4 and 3 are tinted as a pair because they end differently: equipping again clears the
    // tint of 4 and leaves that of 3.
    pAnim->SetColorEffect(0, CCharacterAnimation::PART_WEAPON | 3, 0x0000FF, 4);
    pAnim->IncrementFrame();
    // The count belongs to the image resource, not to the cell, so a second request by the same
    // cell would raise it.
    const LONG nRequests = pAnim->m_g1VidCellWeaponBase.m_cResCell.GetRes()->m_nRequests;
    pAnim->EquipWeapon("SW", kOtherColours, 0, kMelee);
    EXPECT_EQ(pAnim->m_g1VidCellWeaponBase.m_cResCell.GetRes()->m_nRequests, nRequests);
    EXPECT_EQ(pAnim->m_g1VidCellWeaponBase.m_pRangeTint[4], nullptr);
    EXPECT_NE(pAnim->m_g1VidCellWeaponBase.m_pRangeTint[3], nullptr);
    EXPECT_EQ(Ranges(pAnim->m_weaponPalette), "9 10 11 12 13 14 15");
    EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentFrame, 1);

    // Taken away and put back: the released images are bound to the same names, so nothing is
    // requested again (drawing demands them).
    pAnim->EquipWeapon("", kColours, 0, kUnequip);
    const LONG nReleased = pAnim->m_g1VidCellWeaponBase.m_cResCell.GetRes()->m_nRequests;
    // Removal gives back exactly one request. The resource can still be read through the cell
    // because the cell stays bound to it.
    EXPECT_EQ(nReleased, nRequests - 1);
    pAnim->EquipWeapon("SW", kColours, 0, kMelee);
    EXPECT_EQ(pAnim->m_g1VidCellWeaponBase.m_cResCell.GetRes()->m_nRequests, nReleased);
    // The layer is back although the request count stayed at the lower value, so a present layer
    // does not prove that its image is requested.
    EXPECT_EQ(pAnim->m_currentVidCellWeapon, &pAnim->m_g1VidCellWeaponBase);
}

// Records and flags that item files can get wrong go on as if the check had passed, one log
// line each: a shield beside a two-handed or shooting weapon, a bow without the two-handed flag
// (its image 1 released when it has no code), a launcher beside two weapons or flagged
// two-handed; a one-handed weapon after a launcher beside a shield puts the shield back on A1.
TEST_F(CCharacterAnimationWeaponTest, WhatItemFilesGetWrongGoesOn)
{
    using SETUP = std::function<void(CCharacterAnimation&)>;
    const SETUP shield = [](CCharacterAnimation& a) { a.EquipShield("S1", kColours); };
    const SETUP oneHanded = [](CCharacterAnimation& a) { a.EquipWeapon("SW", kColours, 0, kMelee); };
    struct Row {
        const char* szCase;
        SETUP setup;
        const char* szCode;
        DWORD nFlags;
        const WORD* pRecord;
        int nLogLines;
        const char* szExpected;
    };
    // These figures wear no helmet, and both setup and call use kColours, so the ranges tell only
    // whether a layer was painted. A plain shield stays on A1 A3 A5 beside a bow or a two-handed
    // weapon, whatever the body does. The bow without a code gives back G1 and image 1 but keeps
    // WQLSWA3 and WQLSWA5 requested, unlike a real removal, which releases all four.
    const Row aRows[] = {
        { "bow beside a shield, one-handed flags", shield, "BW", 0, kBow, 1,
            "code 1 weapon 'BW' shield 'S1' front 0\n"
            "body CHMB1SA CHMB1A3 CHMB1A5\n"
            "weapon WQLBWG1 WQLBWSA . .\n"
            "shield WQLS1G1 WQLS1A1 WQLS1A3 WQLS1A5\n"
            "helmet . . .\n"
            "layers 110\n"
            "ranges 1 2 3 4 5 6 7 / 1 2 3 4 5 6 7" },
        { "two-handed beside a shield", shield, "SW", 0x2, kTwoHandedMelee, 1,
            "code 5 weapon 'SW' shield 'S1' front 0\n"
            "body CHMB1A2 CHMB1A4 CHMB1A6\n"
            "weapon WQLSWG1 WQLSWA2 WQLSWA4 WQLSWA6\n"
            "shield WQLS1G1 WQLS1A1 WQLS1A3 WQLS1A5\n"
            "helmet . . .\n"
            "layers 110\n"
            "ranges 1 2 3 4 5 6 7 / 1 2 3 4 5 6 7" },
        { "bow without a code", oneHanded, "", 0x2, kBow, 1,
            "code 1 weapon '' shield '' front 0\n"
            "body CHMB1SA CHMB1A3 CHMB1A5\n"
            "weapon WQLSWG1- WQLSWA1- WQLSWA3 WQLSWA5\n"
            "shield . . . .\n"
            "helmet . . .\n"
            "layers 000\n"
            "ranges 1 2 3 4 5 6 7 / 0 0 0 0 0 0 0" },
        { "launcher beside two weapons",
            [](CCharacterAnimation& a) {
                a.EquipWeapon("SW", kColours, 0, kMelee);
                // From code 19 the launcher changes image 1 alone: the body goes from A7 to SS and
                // the off hand from WQLSWOA7 to WQLSWOSS, while A8 and A9 stay in all layers.
                a.EquipWeapon("SWO", kColours, 0x400, kMelee);
            },
            "XB", 0, kLauncher, 1,
            "code 3 weapon 'XB' shield 'SWO' front 0\n"
            "body CHMB1SS CHMB1A8 CHMB1A9\n"
            "weapon WQLXBG1 WQLXBSS WQLSWA8 WQLSWA9\n"
            "shield WQLSWOG1 WQLSWOSS WQLSWOA8 WQLSWOA9\n"
            "helmet . . .\n"
            "layers 110\n"
            "ranges 1 2 3 4 5 6 7 / 1 2 3 4 5 6 7" },
        { "launcher flagged two-handed", oneHanded, "XB", 0x2, kLauncher, 1,
            "code 3 weapon 'XB' shield '' front 0\n"
            "body CHMB1SS CHMB1A3 CHMB1A5\n"
            "weapon WQLXBG1 WQLXBSS WQLSWA3 WQLSWA5\n"
            "shield . . . .\n"
            "helmet . . .\n"
            "layers 100\n"
            "ranges 1 2 3 4 5 6 7 / 0 0 0 0 0 0 0" },
        { "one-handed after a launcher beside a shield",
            [](CCharacterAnimation& a) {
                a.EquipShield("S1", kColours);
                // The launcher comes second so that the shield is already on when image 1 changes
                // style; the one-handed call must then undo that. Anything logged here falls
                // before the capture and does not count against the row's 0.
                a.EquipWeapon("XB", kColours, 0, kLauncher);
            },
            "SW", 0, kMelee, 0,
            "code 4 weapon 'SW' shield 'S1' front 0\n"
            "body CHMB1A1 CHMB1A3 CHMB1A5\n"
            "weapon WQLSWG1 WQLSWA1 WQLSWA3 WQLSWA5\n"
            "shield WQLS1G1 WQLS1A1 WQLS1A3 WQLS1A5\n"
            "helmet . . .\n"
            "layers 110\n"
            "ranges 1 2 3 4 5 6 7 / 1 2 3 4 5 6 7" },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        std::unique_ptr<CCharacterAnimation> pAnim = Make();
        row.setup(*pAnim);
        ErrLogCapture log;
        pAnim->EquipWeapon(row.szCode, kColours, row.nFlags, row.pRecord);
        EXPECT_EQ(log.NewLines(), row.nLogLines) << log.NewText();
        if (row.nLogLines > 0) {
            // The message has to carry the figure's id in hexadecimal, 0x5100 here, so that a log
            // line can be traced to its animation. Rows that expect no line have no text to
            // search.
            EXPECT_NE(log.NewText().find("5100"), std::string::npos) << log.NewText();
        }
        // Checked for the logged rows too: a reported mistake must still leave the complete result
        // of the equip, not a half-changed figure.
        EXPECT_EQ(Snapshot(*pAnim), row.szExpected);
    }
}
