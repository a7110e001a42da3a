// CCharacterAnimationOld: the armour digit, the helmet and shield layers (bound, coloured, shown at
// once on the body's sequence and frame, cleared), and the armour and footstep sounds.
#include "CCharacterAnimationOld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CWarningRecorder.h"
#include "ErrLogCapture.h"
#include "OldDollTestSuite.h"

namespace OldDollTest {

namespace {

// Every image of a layer as "base/extend" pairs in group order (weapon and shield without CA).
std::string LayerImages(CCharacterAnimationOld& a, int nLayer)
{
    std::string s;
    for (int g = 0; g < CCharacterAnimationOld::GROUP_COUNT; g++) {
        if (a.Cell(nLayer, g, FALSE) != NULL) {
            s += (s.empty() ? "" : " ") + Pair(a, nLayer, g);
        }
    }
    return s;
}

} // namespace

class CCharacterAnimationOldArmorTest : public OldDollTestSuite {
protected:
    static void SetUpTestSuite() { StartOldBed(); }
    static void TearDownTestSuite() { StopBed(); }
};

// Only the first armour digit exists: a higher one changes nothing, not even the colour effects;
// '1' rebinds the same names, clears the effects of ranges 5, 4 and 0 and applies those ranges
// from the new colours, also on a body without false colour; a digit below '1' is refused.
TEST_F(CCharacterAnimationOldArmorTest, ArmourDigits)
{
    struct Row {
        const char* szCase;
        WORD nId;
        CHAR cLevel;
        const char* szRanges;
        BOOL bRange4Cleared;
        int nLogLines;
    };
    const Row aRows[] = {
        { "digit 2", 0x5400, '2', "1 2 3 4 5 6 7", FALSE, 0 },
        { "digit 1", 0x5400, '1', "9 2 3 4 13 14 7", TRUE, 0 },
        { "digit 1 without false colour", 0x5401, '1', "9 0 0 0 13 14 0", TRUE, 0 },
        { "digit 0", 0x5400, '0', "1 2 3 4 5 6 7", FALSE, 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimationOld> p = Make(r.nId);
        p->SetColorEffect(1, 0x04, RGB(1, 2, 3), 4);
        p->SetColorEffect(1, 0x02, RGB(1, 2, 3), 4);
        const std::string sBefore = LayerImages(*p, CCharacterAnimationOld::LAYER_BODY);
        ErrLogCapture log;
        p->EquipArmor(r.cLevel, kOtherColours);
        EXPECT_EQ(log.NewLines(), r.nLogLines) << log.NewText();
        EXPECT_EQ(LayerImages(*p, CCharacterAnimationOld::LAYER_BODY), sBefore);
        EXPECT_EQ(p->m_armorLevel, '1');
        EXPECT_EQ(Ranges(p->m_charPalette), r.szRanges);
        const int nIndex = p->IsFalseColor() ? 4 : 0; // without false colour the effect is the palette's
        EXPECT_EQ(p->m_a5VidCellExtend.m_pRangeLighten[nIndex] == nullptr, r.bRange4Cleared);
        if (p->IsFalseColor()) {
            EXPECT_NE(p->m_a5VidCellExtend.m_pRangeLighten[2], nullptr);
        }
    }
}

// A helmet binds its general and attack pairs (the attack images by the attack style), takes its
// colours and shows at once on the body's row, column and frame, on its W2 pair while the body
// walks on its own; under mirroring only base images. An empty code clears the layer, giving back
// the requests and keeping the names. Bodies without a helmet layer ignore helmets altogether.
TEST_F(CCharacterAnimationOldArmorTest, Helmets)
{
    struct Row {
        const char* szCase;
        WORD nId;
        BOOL bMirror;
        WORD nFacing;
        WORD nSequence;
        int nFrames; // frame steps before equipping
        const char* szImages;
        const char* szShown; // current image, sequence, frame
    };
    const Row aRows[] = {
        { "ready", 0x5400, FALSE, 4, CCharacterAnimationOld::SEQ_READY, 2,
            "WPMH1G1/WPMH1G1E WPMH1W2/WPMH1W2E WPMH1CA/WPMH1CAE WPMH1A1/WPMH1A1E WPMH1A3/WPMH1A3E WPMH1A5/WPMH1A5E",
            "WPMH1G1 10 2" },
        { "walking on the W2 pair, extend facing", 0x6410, FALSE, 11, CCharacterAnimationOld::SEQ_WALK, 1, "",
            "WPMH1W2E 5 1" },
        { "mirrored", 0x5400, TRUE, 11, CCharacterAnimationOld::SEQ_WALK, 3,
            "WPMH1G1/. WPMH1W2/. WPMH1CA/. WPMH1A1/. WPMH1A3/. WPMH1A5/.", "WPMH1W2 2 3" },
        { "during casting the G1 pair", 0x5400, FALSE, 2, CCharacterAnimationOld::SEQ_CAST, 0, "", "WPMH1G1 * 0" },
        { "no helmet layer: elf", 0x5401, FALSE, 4, CCharacterAnimationOld::SEQ_READY, 0,
            "./. ./. ./. ./. ./. ./.", "" },
        { "no helmet layer: monk", 0x5402, FALSE, 4, CCharacterAnimationOld::SEQ_READY, 0,
            "./. ./. ./. ./. ./. ./.", "" },
        { "no helmet layer: the 4 race", 0x5404, FALSE, 4, CCharacterAnimationOld::SEQ_READY, 0,
            "./. ./. ./. ./. ./. ./.", "" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimationOld> p = Make(r.nId, r.bMirror, r.nFacing);
        p->SetSequence(r.nSequence);
        for (int i = 0; i < r.nFrames; i++) {
            p->IncrementFrame();
        }
        p->EquipHelmet("H1", kOtherColours);
        if (*r.szImages) {
            EXPECT_EQ(LayerImages(*p, CCharacterAnimationOld::LAYER_HELMET), r.szImages);
        }
        if (!*r.szShown) {
            EXPECT_EQ(p->m_currentVidCellHelmet, nullptr);
            EXPECT_EQ(Str(p->m_helmetResRef), "");
            EXPECT_EQ(Ranges(p->m_helmetPalette), "0 0 0 0 0 0 0");
            continue;
        }
        ASSERT_NE(p->m_currentVidCellHelmet, nullptr);
        std::string sShown = Name(p->m_currentVidCellHelmet) + " ";
        sShown += (r.nSequence == CCharacterAnimationOld::SEQ_CAST)
            ? "*"
            : std::to_string(p->m_currentVidCellHelmet->m_nCurrentSequence);
        sShown += " " + std::to_string(p->m_currentVidCellHelmet->m_nCurrentFrame);
        EXPECT_EQ(sShown, r.szShown);
        EXPECT_EQ(p->m_currentVidCellHelmet->m_nCurrentSequence, p->m_currentVidCell->m_nCurrentSequence);
        EXPECT_EQ(Ranges(p->m_helmetPalette), "9 10 11 12 13 14 15");
        EXPECT_EQ(p->GetPartPalette(CCharacterAnimationOld::PART_HELMET), &p->m_helmetPalette);

        p->EquipHelmet("", kOtherColours);
        EXPECT_EQ(p->m_currentVidCellHelmet, nullptr);
        EXPECT_EQ(p->m_currentVidCellHelmetBase, nullptr);
        EXPECT_EQ(p->m_currentVidCellHelmetExtend == nullptr, !r.bMirror);
        EXPECT_EQ(Image(p->m_g1VidCellHelmetBase), "WPMH1G1-");
        EXPECT_EQ(Image(p->m_a5VidCellHelmetBase), "WPMH1A5-");
        EXPECT_EQ(Image(p->m_caVidCellHelmetExtend), r.bMirror ? "." : "WPMH1CAE-");
        EXPECT_EQ(p->GetPartPalette(CCharacterAnimationOld::PART_HELMET), nullptr);
    }
}

// A shield binds G1, W2 and the attack pairs the style gives the shield (one-handed "A1" "A3"
// "A5", the launcher "A1"; two-handed and shooting styles leave them as they are); an empty code
// clears the layer; under mirroring only the base images are bound and clearing leaves the extend
// pointer as it was.
TEST_F(CCharacterAnimationOldArmorTest, Shields)
{
    constexpr WORD kTwoHanded[6] = { 34, 33, 33, 0, 0, 0 };
    constexpr WORD kBow[6] = { 0, 0, 0, 1, 0, 0 };
    struct Row {
        const char* szCase;
        BOOL bMirror;
        const char* szWeapon; // equipped first ("" none)
        DWORD nFlags;
        const WORD* pRecord;
        const char* szImages;
    };
    const Row aRows[] = {
        { "no weapon", FALSE, "", 0, NULL,
            "WPMS1G1/WPMS1G1E WPMS1W2/WPMS1W2E WPMS1A1/WPMS1A1E WPMS1A3/WPMS1A3E WPMS1A5/WPMS1A5E" },
        { "mirrored", TRUE, "", 0, NULL, "WPMS1G1/. WPMS1W2/. WPMS1A1/. WPMS1A3/. WPMS1A5/." },
        { "beside a one-handed launcher", FALSE, "SL", 0, kLauncherRecord,
            "WPMS1G1/WPMS1G1E WPMS1W2/WPMS1W2E WPMS1A1/WPMS1A1E ./. ./." },
        { "beside a two-handed weapon", FALSE, "AX", CCharacterAnimationOld::ITEM_FLAGS_TWOHANDED, kTwoHanded,
            "WPMS1G1/WPMS1G1E WPMS1W2/WPMS1W2E ./. ./. ./." },
        { "beside a bow", FALSE, "BW", CCharacterAnimationOld::ITEM_FLAGS_TWOHANDED, kBow,
            "WPMS1G1/WPMS1G1E WPMS1W2/WPMS1W2E ./. ./. ./." },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimationOld> p = Make(0x5400, r.bMirror, 4);
        if (r.pRecord != NULL) {
            p->EquipWeapon(r.szWeapon, kColours, r.nFlags, r.pRecord);
        }
        ErrLogCapture log;
        p->EquipShield("S1", kOtherColours);
        EXPECT_EQ(log.NewLines(), 0) << log.NewText();
        EXPECT_EQ(LayerImages(*p, CCharacterAnimationOld::LAYER_SHIELD), r.szImages);
        EXPECT_EQ(p->m_currentVidCellShield, &p->m_g1VidCellShieldBase);
        EXPECT_EQ(p->m_currentVidCellShield->m_nCurrentSequence, 10);
        EXPECT_EQ(Ranges(p->m_shieldPalette), "9 10 11 12 13 14 15");
        EXPECT_EQ(Str(p->GetPartResRef(CCharacterAnimationOld::PART_SHIELD)), ""); // not the race-2 body

        CVidCell* const pExtendBefore = p->m_currentVidCellShieldExtend;
        p->EquipShield("", kOtherColours);
        EXPECT_EQ(Str(p->m_shieldResRef), "");
        EXPECT_EQ(p->m_currentVidCellShield, nullptr);
        EXPECT_EQ(p->m_currentVidCellShieldBase, nullptr);
        EXPECT_EQ(p->m_currentVidCellShieldExtend, r.bMirror ? pExtendBefore : nullptr);
        EXPECT_EQ(p->GetPartPalette(CCharacterAnimationOld::PART_SHIELD), nullptr);
        EXPECT_EQ(Image(p->m_w2VidCellShieldBase), "WPMS1W2-");
    }

    // An empty shield on a figure that never had one.
    std::unique_ptr<CCharacterAnimationOld> p = Make(0x5400);
    p->EquipShield("", NULL);
    EXPECT_EQ(p->m_currentVidCellShield, nullptr);
    EXPECT_EQ(p->GetPartPalette(CCharacterAnimationOld::PART_SHIELD), nullptr);
}

// No armour sound for any id of the layout (its armour digit stays '1'); footsteps by terrain
// code with four variants, the 0x6403 figure "WAL_19" with five whatever the terrain.
TEST_F(CCharacterAnimationOldArmorTest, ArmourAndFootstepSounds)
{
    for (WORD nId : { WORD(0x5400), WORD(0x5403), WORD(0x6406) }) {
        std::unique_ptr<CCharacterAnimationOld> p = Make(nId);
        p->EquipArmor('1', kColours);
        EXPECT_STREQ(p->GetArmorSound(), "") << nId; // a constant: not to be freed
    }

    struct Row {
        WORD nId;
        SHORT nTerrain;
        const char* szStem; // NULL: no sound
        int nVariants;
        int nWarnings;
    };
    const Row aRows[] = {
        { 0x5403, 0, NULL, 4, 0 },
        { 0x5403, 1, "WAL_04", 4, 0 },
        { 0x5403, 2, "WAL_MT", 4, 0 },
        { 0x5403, 9, "WAL_02", 4, 0 },
        { 0x5403, 4, "WAL_05", 4, 0 },
        { 0x5403, 5, "WAL_06", 4, 0 },
        { 0x5403, 11, "WAL_01", 4, 0 },
        { 0x5403, 7, "WAL_03", 4, 0 },
        { 0x5403, 15, "WAL_04", 4, 0 },
        { 0x5403, 13, NULL, 4, 0 },
        { 0x5403, 16, NULL, 4, 1 },
        { 0x6403, 0, "WAL_19", 5, 0 },
        { 0x6403, 7, "WAL_19", 5, 0 },
        { 0x6413, 7, "WAL_03", 4, 0 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(std::to_string(r.nId) + " terrain " + std::to_string(r.nTerrain));
        std::unique_ptr<CCharacterAnimationOld> p = Make(r.nId);
        for (int nDraw = 0; nDraw < r.nVariants; nDraw++) {
            CWarningRecorder warnings;
            srand(SeedFor({ { r.nVariants, nDraw } }));
            char* szSound = p->GetWalkingSound(r.nTerrain);
            EXPECT_EQ(warnings.Messages(),
                std::vector<std::string>(r.nWarnings, "Bad terrain code used in search map for area"));
            if (r.szStem == NULL) {
                EXPECT_EQ(szSound, nullptr);
                continue;
            }
            ASSERT_NE(szSound, nullptr);
            const std::string sExpected
                = std::string(r.szStem) + (nDraw < r.nVariants - 1 ? std::string(1, 'a' + nDraw) : "");
            EXPECT_EQ(std::string(szSound), sExpected);
            delete[] szSound;
        }
    }
}

} // namespace OldDollTest
