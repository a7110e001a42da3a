// CCharacterAnimation: armour levels, helmet and shield layers, the paper-doll names and palettes
// of the parts, and the armour and footstep sounds.
#include "CCharacterAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BamBuilder.h"
#include "COmnGame.h"
#include "CWarningRecorder.h"
#include "ErrLogCapture.h"
#include "PaperDollBamBuilder.h"
#include "PaperDollTestSuite.h"
#include "UiTestBed.h"
#include "win32/Random.h"

using namespace PaperDollTest;

class CCharacterAnimationArmorTest : public PaperDollTestSuite {
protected:
    static void SetUpTestSuite()
    {
        StartBed([](PaperDollBamBuilder& dolls) {
            dolls.Body("CHMB1").Body("CHMB2").Body("CHMB3").Body("CHMF4").Body("CHMT2").Body("CHMM1");
            dolls.Part("WQLSW", FALSE).Part("WQLS1", FALSE).Part("WQLH1", TRUE).Part("WQLXB", FALSE);
        });
    }
    static void TearDownTestSuite() { StopBed(); }

    static std::unique_ptr<CCharacterAnimation> Make(WORD nId = 0x5100, WORD nFacing = 0)
    {
        return std::make_unique<CCharacterAnimation>(nId, kColours, nFacing);
    }

};

// The armour level rebinds every body image under the letter of its level, keeps the G1 file,
// sequence and frame in use, and recolours body ranges 4, 5 and 0; a level above the body's
// highest changes nothing, one below '1' (item data) logs and changes nothing.
TEST_F(CCharacterAnimationArmorTest, ArmourLevelsRebindTheBody)
{
    using SETUP = std::function<void(CCharacterAnimation&)>;
    const SETUP none = [](CCharacterAnimation&) {};
    struct Row {
        const char* szCase;
        WORD nId;
        SETUP setup;
        CHAR cLevel;
        CHAR cLevelAfter;
        const char* szG1;
        const char* szCa;
        const char* szA1;
        WORD nBamSequence;
        SHORT nFrame;
        const char* szRanges;
        int nLogLines;
    };
    const SETUP ready = [](CCharacterAnimation& a) { a.SetSequence(CCharacterAnimation::SEQ_READY); };
    const SETUP walking = [](CCharacterAnimation& a) {
        a.ChangeDirection(3);
        a.SetSequence(CCharacterAnimation::SEQ_WALK);
        a.IncrementFrame();
        a.IncrementFrame();
    };
    const Row aRows[] = {
        { "class 3 to its top level", 0x5300, none, '2', '2', "CHMT2G1", "CHMT2CA", "CHMT2A1", 9, 0,
            "9 2 3 4 13 14 7", 0 },
        { "class 3 above its top", 0x5300, [](CCharacterAnimation& a) { a.EquipArmor('2', kColours); }, '3', '2',
            "CHMT2G1", "CHMT2CA", "CHMT2A1", 9, 0, "1 2 3 4 5 6 7", 0 },
        { "class 5 stays at 'M'", 0x5500, none, '1', '1', "CHMM1G1", "CHMM1CA", "CHMM1A1", 9, 0, "9 2 3 4 13 14 7",
            0 },
        { "class 1 to 4 when ready", 0x5100, ready, '4', '4', "CHMF4G1", "CHMF4CA", "CHMF4A1", 9, 0,
            "9 2 3 4 13 14 7", 0 },
        { "class 0 walking to 2", 0x5000, walking, '2', '2', "CHMB2G11", "CHMB2CA", "CHMB2A1", 3, 2,
            "9 2 3 4 13 14 7", 0 },
        { "class 1 back to 3", 0x5100, [](CCharacterAnimation& a) { a.EquipArmor('4', kColours); }, '3', '3',
            "CHMB3G1", "CHMB3CA", "CHMB3A1", 9, 0, "9 2 3 4 13 14 7", 0 },
        { "below '1'", 0x5100, none, '0', '1', "CHMB1G1", "CHMB1CA", "CHMB1A1", 9, 0, "1 2 3 4 5 6 7", 1 },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        std::unique_ptr<CCharacterAnimation> pAnim = Make(row.nId);
        row.setup(*pAnim);
        ErrLogCapture log;
        pAnim->EquipArmor(row.cLevel, kOtherColours);
        EXPECT_EQ(log.NewLines(), row.nLogLines) << log.NewText();
        EXPECT_EQ(pAnim->m_armorLevel, row.cLevelAfter);
        EXPECT_EQ(Name(&pAnim->m_g1VidCellBase), row.szG1);
        EXPECT_EQ(Name(&pAnim->m_caVidCellBase), row.szCa);
        EXPECT_EQ(Name(&pAnim->m_a1VidCellBase), row.szA1);
        EXPECT_EQ(pAnim->m_currentVidCell, &pAnim->m_g1VidCellBase);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, row.nBamSequence);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, row.nFrame);
        EXPECT_EQ(Ranges(pAnim->m_charPalette), row.szRanges);
    }
}

// A helmet and a shield bind their images by code, take the creature's colours and join the
// body's group, column and frame; an empty code removes the layer and gives its requests back.
TEST_F(CCharacterAnimationArmorTest, HelmetAndShieldLayers)
{
    std::unique_ptr<CCharacterAnimation> pAnim = Make(0x5100, 12);
    pAnim->SetSequence(CCharacterAnimation::SEQ_WALK);
    pAnim->IncrementFrame();
    pAnim->EquipHelmet("H1", kOtherColours);
    pAnim->EquipShield("S1", kOtherColours);
    struct Layer {
        const char* szLayer;
        CVidCell* pCurrent;
        CVidCell* pG1;
        std::vector<std::pair<const CVidCell*, const char*>> aNames;
        CVidPalette* pPalette;
    };
    CCharacterAnimation& a = *pAnim;
    const Layer aLayers[] = {
        { "helmet", a.m_currentVidCellHelmet, &a.m_g1VidCellHelmetBase,
            { { &a.m_g1VidCellHelmetBase, "WQLH1G1" }, { &a.m_caVidCellHelmetBase, "WQLH1CA" },
                { &a.m_a1VidCellHelmetBase, "WQLH1A1" }, { &a.m_a3VidCellHelmetBase, "WQLH1A3" },
                { &a.m_a5VidCellHelmetBase, "WQLH1A5" } },
            &a.m_helmetPalette },
        { "shield", a.m_currentVidCellShield, &a.m_g1VidCellShieldBase,
            { { &a.m_g1VidCellShieldBase, "WQLS1G1" }, { &a.m_a1VidCellShieldBase, "WQLS1A1" },
                { &a.m_a3VidCellShieldBase, "WQLS1A3" }, { &a.m_a5VidCellShieldBase, "WQLS1A5" } },
            &a.m_shieldPalette },
    };
    for (const Layer& layer : aLayers) {
        SCOPED_TRACE(layer.szLayer);
        EXPECT_EQ(layer.pCurrent, layer.pG1);
        for (const auto& name : layer.aNames) {
            EXPECT_EQ(Name(name.first), name.second);
        }
        EXPECT_EQ(layer.pCurrent->m_nCurrentSequence, 4); // walking group 0, facing 12: column 4
        EXPECT_EQ(layer.pCurrent->m_nCurrentFrame, 1);
        EXPECT_EQ(Ranges(*layer.pPalette), "9 10 11 12 13 14 15");
    }
    EXPECT_EQ(a.m_helmetResRef, "H1");
    EXPECT_EQ(a.m_shieldResRef, "S1");

    // Taking them off: no layer, the images keep their names and give back their requests.
    a.EquipHelmet("", kColours);
    a.EquipShield("", kColours);
    EXPECT_EQ(a.m_currentVidCellHelmet, nullptr);
    EXPECT_EQ(a.m_currentVidCellHelmetBase, nullptr);
    EXPECT_EQ(a.m_currentVidCellShield, nullptr);
    EXPECT_EQ(a.m_currentVidCellShieldBase, nullptr);
    for (const CVidCell* pCell : { &a.m_g1VidCellHelmetBase, &a.m_caVidCellHelmetBase, &a.m_a5VidCellHelmetBase,
             &a.m_g1VidCellShieldBase, &a.m_a1VidCellShieldBase }) {
        EXPECT_FALSE(pCell->m_cResCell.m_bRequested) << Name(pCell);
        EXPECT_NE(Name(pCell), "");
    }
    EXPECT_EQ(a.GetPartPalette(CCharacterAnimation::PART_HELMET), nullptr);
    a.SetColorRange(CCharacterAnimation::PART_HELMET | 2, 3);
    EXPECT_EQ(a.m_helmetPalette.m_rangeColors[2], 11);

    // Putting the helmet on again requests nothing twice.
    const LONG nRequests = a.m_g1VidCellHelmetBase.m_cResCell.GetRes()->m_nRequests;
    a.EquipHelmet("H1", kColours);
    EXPECT_EQ(a.m_g1VidCellHelmetBase.m_cResCell.GetRes()->m_nRequests, nRequests);
    EXPECT_EQ(a.m_currentVidCellHelmet, &a.m_g1VidCellHelmetBase);

    // A figure that wears no helmet ignores one.
    std::unique_ptr<CCharacterAnimation> pNoHelmet = Make(0x5300);
    pNoHelmet->EquipHelmet("H1", kColours);
    EXPECT_EQ(pNoHelmet->m_currentVidCellHelmet, nullptr);
    EXPECT_EQ(pNoHelmet->m_helmetResRef, "");
    EXPECT_EQ(Name(&pNoHelmet->m_g1VidCellHelmetBase), "");
}

// The shield's attack images follow the weapon's style: one-handed A1, A3, A5; a one-handed
// launcher only the first, "SS"; beside a weapon that takes the off hand (item data) the shield
// is shown, its attack images left as they are, with one log line.
TEST_F(CCharacterAnimationArmorTest, ShieldAttackImagesFollowTheWeaponStyle)
{
    using SETUP = std::function<void(CCharacterAnimation&)>;
    struct Row {
        const char* szCase;
        SETUP setup;
        const char* szA1;
        const char* szA3;
        const char* szA5;
        int nLogLines;
    };
    const Row aRows[] = {
        { "no weapon", [](CCharacterAnimation&) {}, "WQLS1A1", "WQLS1A3", "WQLS1A5", 0 },
        { "one-handed", [](CCharacterAnimation& a) { a.EquipWeapon("SW", kColours, 0, kMelee); }, "WQLS1A1",
            "WQLS1A3", "WQLS1A5", 0 },
        { "launcher", [](CCharacterAnimation& a) { a.EquipWeapon("XB", kColours, 0, kLauncher); }, "WQLS1SS", "", "",
            0 },
        { "two-handed", [](CCharacterAnimation& a) { a.EquipWeapon("SW", kColours, 0x2, kTwoHandedMelee); }, "", "",
            "", 1 },
        { "two weapons", [](CCharacterAnimation& a) { a.m_weaponCode = 0x13; }, "", "", "", 1 },
        { "bow", [](CCharacterAnimation& a) { a.m_weaponCode = CCharacterAnimation::WEAPON_BOW; }, "", "", "", 1 },
        { "crossbow", [](CCharacterAnimation& a) { a.m_weaponCode = CCharacterAnimation::WEAPON_CROSSBOW; }, "", "",
            "", 1 },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        std::unique_ptr<CCharacterAnimation> pAnim = Make();
        row.setup(*pAnim);
        ErrLogCapture log;
        pAnim->EquipShield("S1", kColours);
        EXPECT_EQ(log.NewLines(), row.nLogLines) << log.NewText();
        EXPECT_EQ(pAnim->m_currentVidCellShield, &pAnim->m_g1VidCellShieldBase);
        EXPECT_EQ(Name(&pAnim->m_g1VidCellShieldBase), "WQLS1G1");
        EXPECT_EQ(Name(&pAnim->m_a1VidCellShieldBase), row.szA1);
        EXPECT_EQ(Name(&pAnim->m_a3VidCellShieldBase), row.szA3);
        EXPECT_EQ(Name(&pAnim->m_a5VidCellShieldBase), row.szA5);
    }
}

// Paper-doll names: the body by its own prefix at the class letter of its top level, the parts
// with their prefix's second letter turned into 'P'; an absent layer or an unknown part byte
// answers empty (the latter with a log line), and so do the palettes (NULL).
TEST_F(CCharacterAnimationArmorTest, PartNamesAndPalettes)
{
    struct Row {
        const char* szCase;
        WORD nId;
        CHAR cLevel;
        const char* szShield;
        const char* szHelmet;
        const char* szWeapon;
        BYTE nPart;
        const char* szName;
        int nPalette; // 0 NULL, 1 body, 2 weapon, 3 shield, 4 helmet
        int nLogLines;
    };
    const Row aRows[] = {
        { "body of class 1, race 4 at 2", 0x5104, '2', "", "", "", 0x00, "CGMF2", 1, 0 },
        { "body of class 0 at 1", 0x5000, '1', "", "", "", 0x00, "CHMC1", 1, 0 },
        { "weapon", 0x5100, '1', "", "", "SW", 0x10, "WPLSW", 2, 0 },
        { "no weapon", 0x5100, '1', "S1", "H1", "", 0x10, "", 0, 0 },
        { "shield of race 3", 0x5003, '1', "S1", "", "", 0x20, "WPHS1", 3, 0 },
        { "shield of race 0", 0x5100, '1', "S1", "", "", 0x20, "WPLS1", 3, 0 },
        { "no shield", 0x5100, '1', "", "H1", "SW", 0x20, "", 0, 0 },
        { "helmet", 0x5100, '1', "", "H1", "", 0x30, "WPLH1", 4, 0 },
        { "helmet of a figure without one", 0x5300, '1', "", "H1", "", 0x30, "", 0, 0 },
        { "range byte", 0x5100, '1', "S1", "H1", "SW", 0x01, "", 0, 1 },
        { "fifth layer", 0x5100, '1', "S1", "H1", "SW", 0x41, "", 0, 1 },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        std::unique_ptr<CCharacterAnimation> pAnim = Make(row.nId);
        pAnim->EquipArmor(row.cLevel, kColours);
        pAnim->EquipShield(row.szShield, kColours);
        pAnim->EquipHelmet(row.szHelmet, kColours);
        if (row.szWeapon[0] != 0) {
            pAnim->EquipWeapon(row.szWeapon, kColours, 0, kMelee);
        }
        ErrLogCapture log;
        EXPECT_EQ(pAnim->GetPartResRef(row.nPart), row.szName);
        const CVidPalette* aPalettes[] = { NULL, &pAnim->m_charPalette, &pAnim->m_weaponPalette,
            &pAnim->m_shieldPalette, &pAnim->m_helmetPalette };
        EXPECT_EQ(pAnim->GetPartPalette(row.nPart), aPalettes[row.nPalette]);
        EXPECT_EQ(log.NewLines(), 2 * row.nLogLines) << log.NewText();
    }
}

// The armour sound: none for class digit 2 or the first level, else "ARM_0" + level + a letter
// 'a' to 'f' or nothing, one in seven each; footsteps by terrain code, one in four each.
TEST_F(CCharacterAnimationArmorTest, ArmourAndFootstepSounds)
{
    std::unique_ptr<CCharacterAnimation> pMage = Make(0x5200);
    pMage->EquipArmor('4', kColours);
    EXPECT_STREQ(pMage->GetArmorSound(), ""); // a constant: not to be freed
    EXPECT_STREQ(Make()->GetArmorSound(), "");

    std::unique_ptr<CCharacterAnimation> pAnim = Make();
    pAnim->EquipArmor('3', kColours);
    const char* aArmour[] = { "ARM_03a", "ARM_03b", "ARM_03c", "ARM_03d", "ARM_03e", "ARM_03f", "ARM_03" };
    for (int nDraw = 0; nDraw < 7; nDraw++) {
        srand(SeedFor({ { 7, nDraw } }));
        const char* szSound = pAnim->GetArmorSound();
        EXPECT_STREQ(szSound, aArmour[nDraw]);
        delete[] szSound;
    }

    struct Row {
        SHORT nTerrain;
        const char* szTemplate; // NULL: no sound
        int nWarnings;
    };
    const Row aRows[] = { { 0, NULL, 0 }, { 1, "WAL_04", 0 }, { 2, "WAL_MT", 0 }, { 3, "WAL_02", 0 },
        { 4, "WAL_05", 0 }, { 5, "WAL_06", 0 }, { 6, "WAL_01", 0 }, { 7, "WAL_03", 0 }, { 8, NULL, 0 },
        { 9, "WAL_02", 0 }, { 10, NULL, 0 }, { 11, "WAL_01", 0 }, { 12, NULL, 0 }, { 13, NULL, 0 }, { 14, NULL, 0 },
        { 15, "WAL_04", 0 }, { 16, NULL, 1 }, { -1, NULL, 1 } };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.nTerrain);
        for (int nDraw = 0; nDraw < 4; nDraw++) {
            CWarningRecorder warnings;
            srand(SeedFor({ { 4, nDraw } }));
            char* szSound = pAnim->GetWalkingSound(row.nTerrain);
            EXPECT_EQ(warnings.Messages(),
                std::vector<std::string>(row.nWarnings, "Bad terrain code used in search map for area"));
            if (row.szTemplate == NULL) {
                EXPECT_EQ(szSound, nullptr);
                continue;
            }
            ASSERT_NE(szSound, nullptr);
            const std::string sExpected = std::string(row.szTemplate) + (nDraw < 3 ? std::string(1, 'a' + nDraw) : "");
            EXPECT_EQ(std::string(szSound), sExpected);
            delete[] szSound;
        }
    }
}
