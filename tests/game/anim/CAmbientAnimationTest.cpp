// CAmbientAnimationLow and CAmbientAnimationHigh: the id tables, the images and cycles of the
// directions with and without "Sprite Mirror", the sequences' groups, "Memory Level", the parts
// and the footsteps.
#include "CAmbientAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ErrLogCapture.h"
#include "MonsterAnimationSuite.h"

using namespace MonsterAnimationTest;

// Checks the low (0xB000) and high (0xC000) ambient animations against rows of expected values,
// reading the public members of freshly built objects. The suite registers its images once, 48
// cycles each, enough for six groups of eight directions. Each test then builds an animation from
// an id, the shared colours and a start direction, turns it or changes its sequence, and compares
// the bound cell, cycle and frame. Options such as "Memory Level" and "Sprite Mirror" are global
// to the game, so they are set before an animation is built and put back afterwards.
class CAmbientAnimationTest : public MonsterAnimationSuite {
protected:
    static void SetUpTestSuite()
    {
        StartSet([](MonsterBamSet& bams) {
            for (const char* szPrefix : { "ACOW", "NBOYL", "NGRLL", "ACAT", "ABAT", "NBOYH", "NFAMH", "NSLVH" }) {
                bams.Bam(std::string(szPrefix) + "G1", 48).Bam(std::string(szPrefix) + "G1E", 48);
            }
            // Registered as missing on purpose: the eastern-image test needs exactly one name that
            // the look-up cannot find.
            bams.Bam("NSLVLG1", 48).Missing("NSLVLG1E"); // no eastern image
        });
    }
    static void TearDownTestSuite() { StopSet(); }

    // Writes straight into the game's options, so the level outlives the test that sets it unless
    // that test resets it.
    void SetMemoryLevel(DWORD nLevel) { s_pGame->GetOptions().m_gore = nLevel; }
};

// The id tables: prefix, footprint, chunks, false colour, size, ellipse, falling sound,
// footsteps, invulnerability, move type, list and the sound table's name.
TEST_F(CAmbientAnimationTest, TheIdTablesChooseImagesAndSettings)
{
    struct Row {
        WORD nId;
        const char* szImage;
        BYTE nSpace;
        BYTE nChunks;
        int bFalseColor;
        BYTE nSize;
        // The bottom edge is not listed because it is derived as three quarters of this: 32 gives
        // 24, 16 gives 12 and 12 gives 9.
        LONG nEllipseRight;
        const char* szFalling;
        DWORD nFootsteps;
        int bInvulnerable;
        int nMoveType;
        BYTE nList;
        // Empty for the low ids, which leave the base class's name unset; the high ids carry the
        // image prefix without "G1".
        const char* szKey;
    };
    const Row aRows[] = {
        { 0xB000, "ACOWG1", 0, 0xFF, 0, 5, 32, "FAL_03B", 0xFFFFFFFF, 0, 0, 0, "" },
        { 0xB300, "NBOYLG1", 0, 0, 1, 3, 16, "FAL_01B", 0xFFFFFFFF, 1, 0, 0, "" },
        { 0xB310, "NGRLLG1", 0, 0, 1, 3, 16, "FAL_01B", 0xFFFFFFFF, 1, 0, 0, "" },
        { 0xB700, "NSLVLG1", 0, 0, 1, 3, 16, "", 0xFFFFFFFF, 0, 0, 0, "" },
        { 0xC000, "ABATG1", 8, 0xFF, 0, 3, 16, "", 0xFFFFFFFF, 0, 1, 0, "ABAT" },
        { 0xC100, "ACATG1", 4, 0xFF, 0, 3, 12, "FAL_01B", 0xFFFFFFFF, 0, 0, 0, "ACAT" },
        { 0xC500, "ABATG1", 8, 0xFF, 0, 3, 16, "", 0xFFFFFFFF, 0, 1, 2, "ABAT" },
        { 0xC700, "NBOYHG1", 5, 0, 1, 3, 16, "FAL_01B", 4, 1, 0, 0, "NBOYH" },
        { 0xC800, "NFAMHG1", 5, 0, 1, 3, 16, "FAL_02B", 5, 0, 0, 0, "NFAMH" },
        { 0xCB00, "NSLVHG1", 6, 0, 1, 3, 16, "FAL_02B", 5, 0, 0, 0, "NSLVH" },
    };
    // The rows for 0xB300, 0xB310 and 0xC700 expect invulnerability, which holds only while the
    // level is low, so it is fixed before any object is built.
    SetMemoryLevel(0);
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szImage);
        // The top hex digit picks the class: 0xC500 masks to 0xC000 and is high, 0xB310 masks to
        // 0xB000 and is low.
        const BOOL bHigh = (r.nId & 0xF000) == 0xC000;
        // One arm is cast to the base pointer because pointers to two sibling classes have no
        // common type for the conditional operator.
        std::unique_ptr<CAmbientAnimation> p(bHigh ? static_cast<CAmbientAnimation*>(new CAmbientAnimationHigh(r.nId, kColours, 0))
                                                   : new CAmbientAnimationLow(r.nId, kColours, 0));
        EXPECT_EQ(Name(&p->m_g1VidCellBase), r.szImage);
        EXPECT_EQ(p->GetPersonalSpace(), r.nSpace);
        EXPECT_EQ(p->GetDefaultPersonalSpace(), r.nSpace);
        EXPECT_EQ(p->GetColorChunks(), r.nChunks);
        EXPECT_EQ(p->IsFalseColor(), r.bFalseColor);
        EXPECT_EQ(p->GetSize(), r.nSize);
        EXPECT_EQ(p->GetBoundingRect()->right, r.nEllipseRight);
        EXPECT_EQ(p->GetBoundingRect()->bottom, r.nEllipseRight * 3 / 4);
        EXPECT_STREQ(p->GetFallingSound(), r.szFalling);
        EXPECT_EQ(p->GetWalkingSoundFreq(), r.nFootsteps);
        EXPECT_EQ(p->IsInvulnerable(), r.bInvulnerable);
        EXPECT_EQ(p->GetMoveType(), r.nMoveType);
        EXPECT_EQ(p->GetListType(), r.nList);
        // Only list 2 hides a creature from infravision: 0xC000 and 0xC500 share the bat image,
        // yet just the second is expected to go undetected.
        EXPECT_EQ(p->DetectedByInfravision(), r.nList != 2);
        EXPECT_EQ(std::string(p->CAnimationBase::m_resRef.GetResRefStr()), r.szKey);
    }
    // "Memory Level" lifts the children's invulnerability.
    SetMemoryLevel(2);
    EXPECT_FALSE(CAmbientAnimationLow(0xB300, kColours, 0).IsInvulnerable());
    EXPECT_FALSE(CAmbientAnimationHigh(0xC700, kColours, 0).IsInvulnerable());
    SetMemoryLevel(0);
}

// The image, cycle and mirroring of a direction in both "Sprite Mirror" settings.
TEST_F(CAmbientAnimationTest, DirectionsWithAndWithoutSpriteMirror)
{
    struct Row {
        const char* szCase;
        BOOL bMirror;
        WORD nId;
        SHORT nDirection;
        const char* szImage;
        // Written as group * 8 + direction cycle. The low rows fit direction / 2 when drawn (7
        // gives 3) and (15 - direction) / 2 when mirrored (12 gives 1). The high rows mirror with
        // (16 - direction) / 2, so 12 gives 2, and still draw 9 as cycle 4. From the eastern
        // image, 12 gives 6 in both.
        WORD nCycle; // in the stand group (low 0, high 1)
        BOOL bMirrored;
    };
    const Row aRows[] = {
        { "low 12 mirrored", TRUE, 0xB000, 12, "ACOWG1", 0 * 8 + 1, TRUE },
        { "low 12 from the east image", FALSE, 0xB000, 12, "ACOWG1E", 0 * 8 + 6, FALSE },
        { "low 7 is drawn", TRUE, 0xB000, 7, "ACOWG1", 3, FALSE },
        { "low 8 mirrored", TRUE, 0xB000, 8, "ACOWG1", 3, TRUE },
        { "low 15 mirrored", TRUE, 0xB000, 15, "ACOWG1", 0, TRUE },
        { "high 9 drawn, mirror on", TRUE, 0xC100, 9, "ACATG1", 1 * 8 + 4, FALSE },
        { "high 9 drawn, mirror off", FALSE, 0xC100, 9, "ACATG1", 1 * 8 + 4, FALSE },
        { "high 12 mirrored", TRUE, 0xC100, 12, "ACATG1", 1 * 8 + 2, TRUE },
        { "high 12 east", FALSE, 0xC100, 12, "ACATG1E", 1 * 8 + 6, FALSE },
        { "high 10 mirrored", TRUE, 0xC100, 10, "ACATG1", 1 * 8 + 3, TRUE },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        // Must precede the construction, since the eastern cell is checked before any turn and so
        // depends on the setting the constructor saw.
        SpriteMirror mirror(r.bMirror);
        const BOOL bHigh = (r.nId & 0xF000) == 0xC000;
        std::unique_ptr<CAmbientAnimation> p(bHigh ? static_cast<CAmbientAnimation*>(new CAmbientAnimationHigh(r.nId, kColours, 0))
                                                   : new CAmbientAnimationLow(r.nId, kColours, 0));
        // With mirroring the eastern image is never loaded.
        EXPECT_EQ(Name(&p->m_g1VidCellExtend), r.bMirror ? "" : Name(&p->m_g1VidCellBase) + "E");
        p->ChangeDirection(r.nDirection);
        EXPECT_EQ(Name(p->m_currentVidCell), r.szImage);
        EXPECT_EQ(p->m_currentVidCell->m_nCurrentSequence, r.nCycle);
        EXPECT_EQ(p->IsMirroring(), r.bMirrored);
    }
}

// The groups of the sequences, the sequence shown and the start frames; the bat on the top list
// shows every sequence but walking as ready.
TEST_F(CAmbientAnimationTest, SequencesChooseGroups)
{
    struct Row {
        WORD nId;
        WORD nSequence;
        // Differs from the requested sequence where the figure falls back to 7, as with 12 on
        // 0xC100 or 4 on 0xC500.
        WORD nShown;
        WORD nGroup;
        // Only -2 is a marker; the -1 in the walking row of 0xB000 is the literal frame expected.
        int nFrame; // -2: the random draw's frame
    };
    const Row aRows[] = {
        { 0xB000, 10, 7, 0, 0 }, // already standing: frame 0
        { 0xB000, 6, 6, 1, -2 },
        { 0xB000, 4, 4, 2, 0 },
        { 0xB000, 1, 1, 3, -1 },
        { 0xB000, 9, 9, 4, 0 },
        { 0xB000, 17, 7, 0, 0 },
        { 0xC100, 10, 10, 0, 0 },
        { 0xC100, 7, 7, 1, 0 },
        { 0xC100, 6, 6, 2, -2 },
        { 0xC100, 4, 4, 3, 0 },
        { 0xC100, 16, 16, 4, 0 },
        { 0xC100, 9, 9, 5, 0 },
        { 0xC100, 12, 7, 1, 0 },
        { 0xC500, 10, 10, 0, 0 },
        { 0xC500, 4, 7, 1, 0 },
        { 0xC500, 1, 7, 1, 0 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.nId << std::dec << " " << r.nSequence);
        SpriteMirror mirror(TRUE);
        const BOOL bHigh = (r.nId & 0xF000) == 0xC000;
        std::unique_ptr<CAmbientAnimation> p(bHigh ? static_cast<CAmbientAnimation*>(new CAmbientAnimationHigh(r.nId, kColours, 2))
                                                   : new CAmbientAnimationLow(r.nId, kColours, 2));
        // Seeded after the construction, so draws made there cannot shift the result. The pair
        // asks for a draw out of three that gives 2, the frame the -2 rows expect.
        srand(SeedFor({ { 3, 2 } }));
        EXPECT_EQ(p->SetSequence(r.nSequence), r.nShown);
        EXPECT_EQ(p->m_currentBamSequence, r.nGroup);
        // Start direction 2 is cycle 1 of its group, so group 5 of 0xC100 gives 5 * 8 + 1 = 41,
        // still inside the 48 cycles.
        EXPECT_EQ(p->m_currentVidCell->m_nCurrentSequence, r.nGroup * 8 + 1);
        EXPECT_EQ(p->m_currentVidCell->m_nCurrentFrame, r.nFrame == -2 ? 2 : r.nFrame);
    }
}

// Part palettes and names of the high family, with refused part bytes logged.
TEST_F(CAmbientAnimationTest, PartsOfTheHighFamily)
{
    CAmbientAnimationHigh boy(0xC700, kColours, 0);
    CAmbientAnimationHigh cat(0xC100, kColours, 0);
    struct Row {
        BYTE nPart;
        BOOL bPalette; // the boy's
        const char* szName;
        int nLines;
    };
    const Row aRows[] = { { 0x00, TRUE, "NBOYH", 0 }, { 0x10, FALSE, "", 0 }, { 0x30, FALSE, "", 0 }, { 0x40, FALSE, "", 1 } };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nPart);
        // A new capture for each row keeps the line count from including earlier rows.
        ErrLogCapture log;
        EXPECT_EQ(boy.GetPartPalette(r.nPart) == &boy.m_palette, r.bPalette);
        EXPECT_EQ(Str(boy.GetPartResRef(r.nPart)), r.szName);
        EXPECT_EQ(cat.GetPartPalette(r.nPart), nullptr); // not false colour
        // Three calls were made above, and each logs a refused part byte once, so 0x40 gives 3
        // lines, including the one from the cat, which has no part palette at all.
        EXPECT_EQ(log.NewLines(), 3 * r.nLines);
    }
}

// Footsteps: none for animals, the townsfolk's own or the terrain's stem in four variants, NULL
// on the silent terrains and, with a warning, above 15.
TEST_F(CAmbientAnimationTest, FootstepsByKindAndTerrain)
{
    struct Row {
        WORD nId;
        SHORT nTerrain;
        const char* szStem; // NULL: no sound; "": the static empty name
    };
    // Terrain 8 appears for two ids: 0xC700 has its own sound and plays "WAL_24" there, while
    // 0xC800 follows the terrain and gets no sound.
    const Row aRows[] = {
        { 0xC100, 1, "" }, { 0xC500, 1, "" }, { 0xC700, 8, "WAL_24" }, { 0xCB00, 1, "WAL_24" },
        { 0xC800, 1, "WAL_04" }, { 0xC800, 15, "WAL_04" }, { 0xC800, 2, "WAL_MT" }, { 0xC900, 9, "WAL_02" },
        { 0xCA00, 11, "WAL_01" }, { 0xC800, 7, "WAL_03" }, { 0xC800, 8, NULL }, { 0xC800, 0, NULL },
        { 0xC800, 14, NULL },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.nId << std::dec << " terrain " << r.nTerrain);
        CAmbientAnimationHigh anim(r.nId, kColours, 0);
        std::set<std::string> aSeen;
        // The variant is random, so many calls are collected in a set; with four equally likely
        // names, missing one in 200 calls is practically impossible.
        for (int i = 0; i < 200; i++) {
            char* szSound = anim.GetWalkingSound(r.nTerrain);
            if (r.szStem == NULL) {
                EXPECT_EQ(szSound, nullptr);
                break;
            }
            // Has to stop the test here, because building a string from NULL on the next line is
            // undefined.
            ASSERT_NE(szSound, nullptr);
            aSeen.insert(szSound);
            if (*r.szStem == 0) {
                EXPECT_STREQ(szSound, "");
                break; // the static name is not freed
            }
            // Variant names are allocated with new[] for each call and belong to the caller, which
            // is why the static empty name has to leave the loop before this.
            delete[] szSound;
        }
        if (r.szStem != NULL && *r.szStem != 0) {
            const std::string sStem(r.szStem);
            // Compares whole sets, so an unexpected name fails as surely as an absent one. The
            // fourth variant is the bare stem: "WAL_04a", "WAL_04b", "WAL_04c" and "WAL_04".
            EXPECT_EQ(aSeen, (std::set<std::string> { sStem + "a", sStem + "b", sStem + "c", sStem }));
        }
    }
}

// Without "Sprite Mirror" a missing eastern image is reported once and leaves the eastern
// directions without an image; colour operations reach both images.
TEST_F(CAmbientAnimationTest, AMissingEasternImageAndBothImagesColoured)
{
    // With mirroring on, the eastern image would not be looked up and there would be nothing to
    // report.
    SpriteMirror mirror(FALSE);
    {
        ErrLogCapture log;
        // Direction 12 is an eastern one, so the current cell is the unbound eastern cell from the
        // start.
        CAmbientAnimationLow slave(0xB700, kColours, 12);
        EXPECT_EQ(log.NewLines(), 1);
        EXPECT_NE(log.NewText().find("NSLVLG1E"), std::string::npos);
        EXPECT_EQ(slave.m_currentVidCell, &slave.m_g1VidCellExtend);
        EXPECT_EQ(slave.m_currentVidCell->m_cResCell.GetRes(), nullptr);
        // Runs through sequences while the current cell has no resource; the same capture must
        // still hold just the constructor's line.
        for (WORD s = 1; s <= 16; s++) {
            slave.SetSequence(s);
        }
        EXPECT_EQ(log.NewLines(), 1);
    }
    // Built facing direction 0, so the eastern cell is not the one shown and must still receive
    // the colour effect.
    CAmbientAnimationLow boy(0xB300, kColours, 0);
    // The range byte 0x02 is what makes entry 2 of each cell's lighten table appear, and clearing
    // the effects must release it again.
    boy.SetColorEffect(1, 0x02, 0x203040, 3);
    EXPECT_NE(boy.m_g1VidCellBase.m_pRangeLighten[2], nullptr);
    EXPECT_NE(boy.m_g1VidCellExtend.m_pRangeLighten[2], nullptr);
    EXPECT_TRUE(boy.m_g1VidCellExtend.m_bPaletteSet);
    boy.ClearColorEffectsAll();
    EXPECT_EQ(boy.m_g1VidCellExtend.m_pRangeLighten[2], nullptr);
}
