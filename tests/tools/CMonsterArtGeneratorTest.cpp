// CMonsterArtGenerator: the names each monster family binds for an id and its weapon, the
// cycles each image draws (blocks and columns of its layout, the rest empty), frames that differ
// by direction, block and frame index with only transparent, shadow and range pixels, the hue-
// turned palette bitmaps of 256 colours, and the looks recipe refused when malformed.
#include "CMonsterArtGenerator.h"
#include "BamSequenceFrames.h"
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> MonsterArtText(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

const char* const LOOKS = R"({
  "frames": 3,
  "creatures": {
    "0x0400": { "width": 16, "height": 16, "colours": [[1,2,3],[4,5,6],[7,8,9],[10,11,12],[13,14,15],[16,17,18],[19,20,21]] },
    "0x7300": { "width": 40, "height": 48, "frames": 2, "colours": [[90,2,3],[4,5,6],[7,8,9],[10,11,12],[13,14,15],[16,17,18],[19,20,21]] },
    "0x7F3B": { "width": 20, "height": 30, "colours": [[1,2,3],[4,5,6],[7,8,9],[10,11,12],[13,14,15],[16,17,18],[19,20,21]] },
    "0x7B01": { "width": 30, "height": 20, "colours": [[200,100,50],[4,5,6],[7,8,9],[10,11,12],[13,14,15],[16,17,18],[19,20,21]] },
    "0x8000": { "width": 24, "height": 24, "colours": [[1,2,3],[4,5,6],[7,8,9],[10,11,12],[13,14,15],[16,17,18],[19,20,21]] },
    "0xA100": { "width": 20, "height": 28, "frames": 4, "colours": [[1,2,3],[4,5,6],[7,8,9],[10,11,12],[13,14,15],[16,17,18],[19,20,21]] }
  }
})";

CMonsterArtGenerator::SMenagerie Looks()
{
    CMonsterArtGenerator::SMenagerie menagerie;
    std::string sError;
    EXPECT_TRUE(CMonsterArtGenerator::ReadMenagerie(MonsterArtText(LOOKS), menagerie, sError)) << sError;
    return menagerie;
}

std::vector<std::string> Names(WORD nId, const char* szWeapon, std::vector<std::string>* pPalettes = nullptr)
{
    std::vector<CMonsterArtGenerator::SImage> aImages;
    std::vector<CMonsterArtGenerator::SPaletteImage> aPalettes;
    std::string sError;
    std::vector<std::string> a;
    if (!CMonsterArtGenerator::ListImages(nId, szWeapon, aImages, aPalettes, sError)) {
        return a;
    }
    for (const auto& image : aImages) {
        a.push_back(image.sName);
    }
    if (pPalettes != nullptr) {
        for (const auto& p : aPalettes) {
            pPalettes->push_back(p.sName);
        }
    }
    return a;
}

CMonsterArtGenerator::SImage Find(WORD nId, const char* szWeapon, const std::string& sName)
{
    std::vector<CMonsterArtGenerator::SImage> aImages;
    std::vector<CMonsterArtGenerator::SPaletteImage> aPalettes;
    std::string sError;
    EXPECT_TRUE(CMonsterArtGenerator::ListImages(nId, szWeapon, aImages, aPalettes, sError)) << sError;
    for (const auto& image : aImages) {
        if (image.sName == sName) {
            return image;
        }
    }
    ADD_FAILURE() << sName << " is not bound by this id";
    return CMonsterArtGenerator::SImage();
}

TEST(CMonsterArtGeneratorTest, EachFamilyBindsTheNamesOfItsTable)
{
    struct SCase {
        WORD nId;
        const char* szWeapon;
        std::vector<std::string> aNames;
        std::vector<std::string> aPalettes;
    };
    const std::vector<SCase> aCases = {
        { 0x0400, "", { "SKLH", "SPSHADOW" }, {} },
        { 0x0710, "", { "GREASED" }, {} },
        { 0xD000, "", { "AEAGG1" }, {} },
        { 0xD300, "", { "ABIRG1" }, {} },
        { 0x4000, "", { "SNOMC" }, {} },
        { 0x4010, "", { "SNOWC" }, {} },
        { 0x4300, "", { "MSPLG1" }, {} },
        { 0xB200, "", { "NBEGLG1", "NBEGLG1E" }, {} },
        { 0xC100, "", { "ACATG1", "ACATG1E" }, {} },
        { 0x7300, "",
            { "MEAEG1", "MEAEG11", "MEAEG12", "MEAEG13", "MEAEG14", "MEAEG15", "MEAEG2", "MEAEG21", "MEAEG22",
                "MEAEG23", "MEAEG24", "MEAEG25", "MEAEG26" },
            {} },
        { 0x7312, "",
            { "MFIEG1", "MFIEG11", "MFIEG12", "MFIEG13", "MFIEG14", "MFIEG15", "MFIEG2", "MFIEG21", "MFIEG22",
                "MFIEG23", "MFIEG24", "MFIEG25", "MFIEG26" },
            { "MFIEG1B", "MFIEG2B" } },
        // Without per-sequence files only the plain group files; a weapon adds its two.
        { 0x7F3D, "SW", { "MX3DG1", "MX3DG2", "MX3DG1SW", "MX3DG2SW" }, {} },
        { 0x7B01, "", { "MWLFG1", "MWLFG1E", "MWLFG2", "MWLFG2E" }, { "MWLF_WO" } },
        { 0x7B00, "", { "MWLFG1", "MWLFG1E", "MWLFG2", "MWLFG2E" }, {} },
        { 0x7B06, "", { "MWLSG1", "MWLSG1E", "MWLSG2", "MWLSG2E" }, {} },
        { 0x7E01, "", { "MGWEG1", "MGWEG1E", "MGWEG2", "MGWEG2E" }, {} },
        { 0x9000, "", { "MOGRG1", "MOGRG1E", "MOGRG2", "MOGRG2E", "MOGRG3", "MOGRG3E" }, {} },
        { 0x8100, "", { "MCARG1", "MCARG1E", "MCARG2", "MCARG2E", "MCARG3", "MCARG3E" }, {} },
        { 0xA100, "BW",
            { "MHOBG1", "MHOBG1E", "MHOBG2", "MHOBG2E", "MHOBBG1", "MHOBBG1E", "MHOBBG2", "MHOBBG2E" }, {} },
        // A code the kind cannot show draws no weapon.
        { 0xA000, "BW", { "MGNLG1", "MGNLG1E", "MGNLG2", "MGNLG2E" }, {} },
        { 0x2000, "BW",
            { "MSIRG1", "MSIRG1E", "MSIRG2", "MSIRG2E", "MSIRBG1", "MSIRBG1E", "MSIRBG2", "MSIRBG2E" }, {} },
        { 0x2300, "S1", { "MDKNG1", "MDKNG1E", "MDKNG2", "MDKNG2E" }, {} },
    };
    for (const SCase& c : aCases) {
        std::vector<std::string> aPalettes;
        EXPECT_EQ(Names(c.nId, c.szWeapon, &aPalettes), c.aNames) << std::hex << c.nId;
        EXPECT_EQ(aPalettes, c.aPalettes) << std::hex << c.nId;
    }
    // The second layer of 0x7F3B: our prefixes, the ring's files beside the body's.
    const std::vector<std::string> aLayered = Names(0x7F3B, "");
    ASSERT_EQ(aLayered.size(), 26u);
    EXPECT_EQ(aLayered[0], "MX3BG1");
    EXPECT_EQ(aLayered[13], "MY3BG1");
    EXPECT_EQ(aLayered[25], "MY3BG26");
    EXPECT_EQ(Find(0x7F3B, "", "MY3BG14").eLayer, CMonsterArtGenerator::LAYER_RING);

    // Ids no family row covers, and the paper-doll figures, are not the menagerie's.
    for (WORD nId : { 0xF000, 0x5000, 0x6500, 0x7F1A, 0x7F40, 0x7305, 0x2400, 0xA300, 0x9100, 0x8200, 0xD500, 0x4001,
             0xBC00, 0x0D00 }) {
        std::vector<CMonsterArtGenerator::SImage> aImages;
        std::vector<CMonsterArtGenerator::SPaletteImage> aPalettes;
        std::string sError;
        EXPECT_FALSE(CMonsterArtGenerator::ListImages(nId, "", aImages, aPalettes, sError)) << std::hex << nId;
        EXPECT_FALSE(sError.empty());
    }
    EXPECT_FALSE(CMonsterArtGenerator::IsMonsterId(0x5000));
    EXPECT_FALSE(CMonsterArtGenerator::IsMonsterId(0x6305));
    EXPECT_TRUE(CMonsterArtGenerator::IsMonsterId(0x7300));
}

TEST(CMonsterArtGeneratorTest, ImagesDrawOnlyTheCyclesTheirFamilyReadsFromThem)
{
    const CMonsterArtGenerator::SMenagerie looks = Looks();
    struct SCase {
        WORD nId;
        const char* szWeapon;
        const char* szName;
        int nCycles;
        std::vector<int> aDrawn; // the cycles with frames; every other one is empty
    };
    auto range = [](int a, int b) {
        std::vector<int> v;
        for (int i = a; i <= b; i++) {
            v.push_back(i);
        }
        return v;
    };
    auto rows = [](int nRows, int nFirst, int nLast) {
        std::vector<int> v;
        for (int r = 0; r < nRows; r++) {
            for (int c = nFirst; c <= nLast; c++) {
                v.push_back(r * 8 + c);
            }
        }
        return v;
    };
    auto blocks16 = [](int nBlocks, int nFirst, int nLast) {
        std::vector<int> v;
        for (int r = 0; r < nBlocks; r++) {
            for (int c = nFirst; c <= nLast; c++) {
                v.push_back(r * 16 + c);
            }
        }
        return v;
    };
    const std::vector<SCase> aCases = {
        { 0x0400, "", "SKLH", 4, range(0, 3) },
        { 0x0400, "", "SPSHADOW", 1, { 0 } },
        // Per-sequence files: the plain group-1 file holds block 1, digit 4 block 4, group 2's
        // digit 6 block 6.
        { 0x7300, "", "MEAEG1", 18, range(9, 17) },
        { 0x7300, "", "MEAEG14", 45, range(36, 44) },
        { 0x7300, "", "MEAEG2", 9, range(0, 8) },
        { 0x7300, "", "MEAEG26", 63, range(54, 62) },
        { 0x7F3B, "", "MY3BG13", 36, range(27, 35) },
        // Rows of eight split at direction 9: the base holds columns 0-4, "E" columns 5-7.
        { 0x7B01, "", "MWLFG1", 48, rows(6, 0, 4) },
        { 0x7B01, "", "MWLFG1E", 48, rows(6, 5, 7) },
        { 0x7B01, "", "MWLFG2E", 24, rows(3, 5, 7) },
        { 0xA100, "BW", "MHOBBG2", 24, rows(3, 0, 4) },
        // Blocks of sixteen: the base file directions 0-9, the "E" file 10-15.
        { 0x8000, "", "MWYVG1", 16, blocks16(1, 0, 9) },
        { 0x8000, "", "MWYVG2E", 80, blocks16(5, 10, 15) },
        { 0x8000, "", "MWYVG3", 48, blocks16(3, 0, 9) },
    };
    for (const SCase& c : aCases) {
        const CMonsterArtGenerator::SImage image = Find(c.nId, c.szWeapon, c.szName);
        std::vector<BYTE> aBam;
        std::string sError;
        ASSERT_TRUE(CMonsterArtGenerator::MakeImage(looks, image, aBam, sError)) << c.szName << ": " << sError;
        const std::vector<int> aFrames = BamSequenceFrames(aBam);
        ASSERT_EQ(static_cast<int>(aFrames.size()), c.nCycles) << c.szName;
        const int nFrames = looks.mapLooks.at(c.nId).nFrames;
        for (int s = 0; s < c.nCycles; s++) {
            const BOOL bDrawn = std::find(c.aDrawn.begin(), c.aDrawn.end(), s) != c.aDrawn.end();
            EXPECT_EQ(aFrames[s], bDrawn ? nFrames : 0) << c.szName << " cycle " << s;
        }
        // The same recipe gives the same bytes.
        std::vector<BYTE> aAgain;
        ASSERT_TRUE(CMonsterArtGenerator::MakeImage(looks, image, aAgain, sError));
        EXPECT_EQ(aAgain, aBam) << c.szName;
    }
}

TEST(CMonsterArtGeneratorTest, FramesShowDirectionBlockAndFrameWithRangePixels)
{
    const CMonsterArtGenerator::SMenagerie looks = Looks();
    const CMonsterArtGenerator::SImage body = Find(0x7B01, "", "MWLFG1");
    const CMonsterArtGenerator::SImage weapon = Find(0xA100, "BW", "MHOBBG1");
    const CMonsterArtGenerator::SImage ring = Find(0x7F3B, "", "MY3BG1");
    const CMonsterArtGenerator::SImage shadow = Find(0x0400, "", "SPSHADOW");
    std::string sError;
    auto draw = [&](const CMonsterArtGenerator::SImage& image, int nCycle, int nFrame) {
        std::vector<BYTE> a;
        EXPECT_TRUE(CMonsterArtGenerator::DrawFrame(looks, image, nCycle, nFrame, a, sError)) << sError;
        return a;
    };
    auto values = [](const std::vector<BYTE>& a) { return std::set<int>(a.begin(), a.end()); };

    // Direction (column), block (row) and frame index each change the picture.
    const std::vector<BYTE> a = draw(body, 8 + 0, 0);
    EXPECT_NE(a, draw(body, 8 + 2, 0));
    EXPECT_NE(a, draw(body, 24 + 0, 0));
    EXPECT_NE(a, draw(body, 8 + 0, 1));
    // An empty cycle draws nothing.
    EXPECT_EQ(values(draw(body, 8 + 6, 0)), std::set<int>({ 0 }));
    // Body: transparent, shadow and range pixels only, with shadow under the feet.
    const std::set<int> aBody = values(a);
    EXPECT_TRUE(aBody.count(0) && aBody.count(1));
    for (int v : aBody) {
        EXPECT_TRUE(v <= 1 || (v >= 4 && v < 4 + 7 * 12)) << v;
    }
    int cw, ch, ax, ay;
    CMonsterArtGenerator::GetCanvas(looks.mapLooks.at(0x7B01), cw, ch, ax, ay);
    EXPECT_EQ(a.size(), static_cast<size_t>(cw * ch));
    EXPECT_EQ(a[static_cast<size_t>(ay + 2) * cw + ax], 1);
    // Weapon: a stick of range 4 with a range-0 tip, no shadow; the swing moves with the frame.
    const std::vector<BYTE> w = draw(weapon, 0, 0);
    const std::set<int> aWeapon = values(w);
    EXPECT_FALSE(aWeapon.count(1));
    EXPECT_TRUE(aWeapon.count(4 + 11));
    EXPECT_NE(w, draw(weapon, 0, 2));
    // Ring: the bright range-0 shade; shadow image: shadow pixels only.
    EXPECT_TRUE(values(draw(ring, 9, 0)).count(4 + 11));
    EXPECT_EQ(values(draw(shadow, 0, 0)), std::set<int>({ 0, 1 }));
}

TEST(CMonsterArtGeneratorTest, PaletteBitmapsTurnTheBamColours)
{
    const CMonsterArtGenerator::SMenagerie looks = Looks();
    std::vector<BYTE> aBmp;
    std::string sError;
    ASSERT_TRUE(CMonsterArtGenerator::MakePalette(looks, { "MWLF_WO", 0x7B01 }, aBmp, sError)) << sError;
    ASSERT_GE(aBmp.size(), 54u + 1024u + 256u);
    EXPECT_EQ(aBmp[0], 'B');
    EXPECT_EQ(ReadUint16LE(&aBmp[28]), 8u);
    const DWORD nColours = ReadUint32LE(&aBmp[46]);
    EXPECT_TRUE(nColours == 0 || nColours == 256) << nColours;
    BYTE aBam[1024];
    CMonsterArtGenerator::MakeBamPalette(looks.mapLooks.at(0x7B01), aBam);
    // Stored blue, green, red, 0 in both; entry 11 (range 0 at its own colour) turned one step.
    const BYTE* pBmp = &aBmp[54];
    for (int i : { 11, 40, 90 }) {
        EXPECT_EQ(pBmp[4 * i + 1], aBam[4 * i + 2]) << i; // green = the BAM's red
        EXPECT_EQ(pBmp[4 * i], aBam[4 * i + 1]) << i; // blue = the BAM's green
        EXPECT_EQ(pBmp[4 * i + 2], aBam[4 * i]) << i; // red = the BAM's blue
    }
    EXPECT_NE(pBmp[4 * 11 + 2], aBam[4 * 11 + 2]);
    // Transparent green and the shadow stay.
    EXPECT_EQ(pBmp[1], 255);
    EXPECT_EQ(pBmp[4], 0);
    EXPECT_FALSE(CMonsterArtGenerator::MakePalette(looks, { "MISSING", 0x1234 }, aBmp, sError));
}

TEST(CMonsterArtGeneratorTest, MalformedLooksAreRefused)
{
    const std::string sColours = R"("colours": [[1,2,3],[4,5,6],[7,8,9],[10,11,12],[13,14,15],[16,17,18],[19,20,21]])";
    for (const std::string& s : {
             std::string("[]"),
             std::string(R"({"frames": 3})"),
             std::string(R"({"frames": 0, "creatures": {}})"),
             R"({"creatures": {"7300": {)" + sColours + "}}}",
             R"({"creatures": {"0xZZ00": {)" + sColours + "}}}",
             R"({"creatures": {"0x7300": {"width": 200, )" + sColours + "}}}",
             R"({"creatures": {"0x7300": {"frames": 17, )" + sColours + "}}}",
             std::string(R"({"creatures": {"0x7300": {"colours": [[1,2,3]]}}})"),
             std::string(R"({"creatures": {"0x7300": {"colours": [[1,2,3],[4,5,6],[7,8,9],[10,11,12],[13,14,15],[16,17,18],[19,20,300]]}}})"),
         }) {
        CMonsterArtGenerator::SMenagerie menagerie;
        std::string sError;
        EXPECT_FALSE(CMonsterArtGenerator::ReadMenagerie(MonsterArtText(s), menagerie, sError)) << s;
        EXPECT_FALSE(sError.empty()) << s;
    }
    // An image whose id has no look.
    CMonsterArtGenerator::SMenagerie menagerie;
    std::string sError;
    ASSERT_TRUE(CMonsterArtGenerator::ReadMenagerie(MonsterArtText(R"({"creatures": {}})"), menagerie, sError));
    std::vector<BYTE> aBam;
    EXPECT_FALSE(CMonsterArtGenerator::MakeImage(menagerie, Find(0x7300, "", "MEAEG1"), aBam, sError));
}

} // namespace

namespace {

const char* const LOOKS_PARTS = R"({
  "frames": 2,
  "creatures": {
    "0x1300": { "width": 40, "height": 48, "colours": [[1,2,3],[4,5,6],[7,8,9],[10,11,12],[13,14,15],[16,17,18],[19,20,21]] },
    "0x1203": { "width": 90, "height": 66, "colours": [[200,100,50],[4,5,6],[7,8,9],[10,11,12],[13,14,15],[16,17,18],[19,20,21]] },
    "0x3000": { "width": 30, "height": 30, "frames": 3, "colours": [[1,2,3],[4,5,6],[7,8,9],[10,11,12],[13,14,15],[16,17,18],[19,20,21]] },
    "0x5400": { "width": 20, "height": 40, "colours": [[1,2,3],[4,5,6],[7,8,9],[10,11,12],[13,14,15],[16,17,18],[19,20,21]] }
  }
})";

struct SNames {
    std::vector<std::string> aNames;
    std::vector<std::string> aPalettes;
    bool bListed = false;
};

SNames AllNames(WORD nId, const char* szWeapon, const char* szShield = "", const char* szHelmet = "")
{
    std::vector<CMonsterArtGenerator::SImage> aImages;
    std::vector<CMonsterArtGenerator::SPaletteImage> aPalettes;
    std::string sError;
    SNames names;
    names.bListed = CMonsterArtGenerator::ListImages(nId, szWeapon, aImages, aPalettes, sError, szShield, szHelmet) != 0;
    for (const auto& image : aImages) {
        names.aNames.push_back(image.sName);
    }
    for (const auto& p : aPalettes) {
        names.aPalettes.push_back(p.sName);
    }
    return names;
}

} // namespace

// The part-file, one-BAM-per-sequence, hole and older character layouts: how many images an id
// binds, names its table gives and names it must not bind (the 0xE800 set leaves out the optional
// sequences), and the palette bitmaps.
TEST(CMonsterArtGeneratorTest, PartHoleSequenceAndOlderCharacterLayoutsBindTheirNames)
{
    struct SCase {
        WORD nId;
        const char *szWeapon, *szShield, *szHelmet;
        size_t nCount;
        std::vector<std::string> aPresent;
        std::vector<std::string> aAbsent;
        std::vector<std::string> aPalettes;
    };
    const std::vector<SCase> aCases = {
        // Four parts, one file per group digit; the action set has no digit 4.
        { 0x1300, "", "", "", 48, { "MDEMG11", "MDEMG141", "MDEMG246", "MDEMG23" }, { "MDEMG244", "MDEMG1" }, {} },
        { 0x13FF, "", "", "", 48, { "MDEMG11", "MDEMG246" }, {}, {} },
        // Nine parts × nine folded directions × seven group blocks; variants 3 to 8 name five bitmaps.
        { 0x1203, "", "", "", 567, { "MDR12104", "MDR14314", "MDR15118", "MDR13900" }, { "MDR12109", "MDR16100" },
            { "MDR1_GR1", "MDR1_GR2", "MDR1_GR3", "MDR1_GR4", "MDR1_GR5" } },
        { 0x1201, "", "", "", 567, { "MDR22104" }, { "MDR12104" }, {} },
        // Four parts in three groups; only "MTAN" has extend files.
        { 0x1100, "", "", "", 24, { "MTANG11", "MTANG32E", "MTANG24E" }, {}, {} },
        { 0x1000, "", "", "", 12, { "MWYVG11", "MWYVG34" }, { "MWYVG11E" }, {} },
        { 0x3000, "", "", "", 12, { "MAKHG1", "MAKHG3E", "MAKHDG1", "MAKHDG2E" }, {}, {} },
        { 0xE800, "SW", "", "", 32, { "MOR1SC", "MOR1A1E", "MOR1SA1E", "MOR1SWK", "MOR1DE", "MOR1TW" },
            { "MOR1A2", "MOR1A3", "MOR1A4", "MOR1SP", "MOR1CA", "MOR1STW", "MOR1SSP" }, {} },
        { 0xE800, "", "", "", 18, { "MOR1SC" }, { "MOR1SA1" }, {} },
        // Body, shadow (with its mirrored "X" images), sword, shield and helmet.
        { 0x5400, "SW", "S1", "H1", 62,
            { "UDRZ1G1", "UDRZ1A5E", "CSHDW2", "CSHDW2E", "CSHDW2X", "WPMSWA5E", "WPMS1A1", "WPMH1CA" },
            { "WPMSWCA", "WPMS1CA", "UDRZ1G1X" }, {} },
        // "CMNK" wears no helmet.
        { 0x5402, "SW", "", "H1", 40, { "CMNK1G1", "WPMSWG1" }, { "WPMH1G1" }, {} },
    };
    for (const SCase& c : aCases) {
        const SNames names = AllNames(c.nId, c.szWeapon, c.szShield, c.szHelmet);
        ASSERT_TRUE(names.bListed) << std::hex << c.nId;
        EXPECT_EQ(names.aNames.size(), c.nCount) << std::hex << c.nId;
        EXPECT_EQ(std::set<std::string>(names.aNames.begin(), names.aNames.end()).size(), names.aNames.size())
            << std::hex << c.nId << ": a name twice";
        for (const std::string& s : c.aPresent) {
            EXPECT_NE(std::find(names.aNames.begin(), names.aNames.end(), s), names.aNames.end()) << s;
        }
        for (const std::string& s : c.aAbsent) {
            EXPECT_EQ(std::find(names.aNames.begin(), names.aNames.end(), s), names.aNames.end()) << s;
        }
        EXPECT_EQ(names.aPalettes, c.aPalettes) << std::hex << c.nId;
    }
    for (WORD nId : { 0x1209, 0x1400, 0x3100, 0xE900, 0xE850, 0x5407, 0x6500 }) {
        EXPECT_FALSE(AllNames(nId, "").bListed) << std::hex << nId;
    }
    EXPECT_TRUE(CMonsterArtGenerator::IsMonsterId(0x5400));
    EXPECT_TRUE(CMonsterArtGenerator::IsMonsterId(0x6416));
    EXPECT_FALSE(CMonsterArtGenerator::IsMonsterId(0x5407));
}

// The parts of a figure cover, together and without overlapping, every pixel the whole figure
// has; each part in a colour range of its own. A dragon part image holds one cycle, its own
// direction and block; a hole image draws a dark ring and no body; a figure of the older layout
// carries no shadow pixels, which its shadow images hold.
TEST(CMonsterArtGeneratorTest, PartsMakeOneFigureAndHolesAndShadowsDrawApart)
{
    CMonsterArtGenerator::SMenagerie looks;
    std::string sError;
    ASSERT_TRUE(CMonsterArtGenerator::ReadMenagerie(MonsterArtText(LOOKS_PARTS), looks, sError)) << sError;
    auto draw = [&](const CMonsterArtGenerator::SImage& image, int nCycle, int nFrame) {
        std::vector<BYTE> a;
        EXPECT_TRUE(CMonsterArtGenerator::DrawFrame(looks, image, nCycle, nFrame, a, sError)) << sError;
        return a;
    };
    struct SCase {
        WORD nId;
        std::vector<std::string> aParts;
        int nCycle;
    };
    const std::vector<SCase> aCases = {
        // The ready files of the four parts (block 1).
        { 0x1300, { "MDEMG11", "MDEMG12", "MDEMG13", "MDEMG14" }, 9 + 3 },
        { 0x1203,
            { "MDR14110", "MDR14210", "MDR14310", "MDR14410", "MDR14510", "MDR14610", "MDR14710", "MDR14810", "MDR14910" },
            0 },
    };
    for (const SCase& c : aCases) {
        std::vector<std::vector<BYTE>> aDrawn;
        CMonsterArtGenerator::SImage whole;
        for (const std::string& sName : c.aParts) {
            const CMonsterArtGenerator::SImage part = Find(c.nId, "", sName);
            aDrawn.push_back(draw(part, c.nCycle, 1));
            whole = part;
        }
        whole.nPart = whole.nParts = 0;
        const std::vector<BYTE> aWhole = draw(whole, c.nCycle, 1);
        std::vector<std::set<int>> aRanges(c.aParts.size());
        for (size_t i = 0; i < aWhole.size(); i++) {
            int nCovering = 0;
            for (size_t p = 0; p < aDrawn.size(); p++) {
                if (aDrawn[p][i] != 0) {
                    nCovering++;
                    if (aDrawn[p][i] >= 4 && (aDrawn[p][i] - 4) / 12 != 6 && (aDrawn[p][i] - 4) / 12 != 1) {
                        aRanges[p].insert((aDrawn[p][i] - 4) / 12);
                    }
                }
            }
            EXPECT_EQ(nCovering, aWhole[i] != 0 ? 1 : 0) << std::hex << c.nId << " pixel " << std::dec << i;
            if (nCovering != (aWhole[i] != 0 ? 1 : 0)) {
                break;
            }
        }
        for (size_t p = 1; p < aRanges.size(); p++) {
            EXPECT_NE(aRanges[p], aRanges[p - 1]) << c.aParts[p];
        }
    }
    // A dragon part image: one cycle, of its block and folded direction.
    const CMonsterArtGenerator::SImage dragon = Find(0x1203, "", "MDR15117");
    EXPECT_EQ(CMonsterArtGenerator::CycleCount(dragon), 1);
    EXPECT_EQ(CMonsterArtGenerator::GetFrameCount(looks, dragon, 0), 2);
    EXPECT_EQ(CMonsterArtGenerator::GetFrameCount(looks, dragon, 1), 0);
    std::vector<BYTE> aBam;
    ASSERT_TRUE(CMonsterArtGenerator::MakeImage(looks, dragon, aBam, sError)) << sError;
    EXPECT_EQ(BamSequenceFrames(aBam), std::vector<int>({ 2 }));
    CMonsterArtGenerator::SImage turned = Find(0x1203, "", "MDR15113");
    EXPECT_NE(draw(dragon, 0, 0), draw(turned, 0, 0));

    // The hole: range 6 and its bar only, nothing at the body's middle.
    const CMonsterArtGenerator::SImage hole = Find(0x3000, "", "MAKHDG1");
    const std::vector<BYTE> aHole = draw(hole, 8, 2);
    int cw, ch, ax, ay;
    CMonsterArtGenerator::GetCanvas(looks.mapLooks.at(0x3000), cw, ch, ax, ay);
    EXPECT_EQ(aHole[static_cast<size_t>(ay - 15) * cw + ax], 0);
    EXPECT_NE(aHole[static_cast<size_t>(ay) * cw + ax - 17], 0);
    for (BYTE v : aHole) {
        EXPECT_TRUE(v == 0 || (v - 4) / 12 == 6) << int(v);
    }
    const std::vector<BYTE> aHoleBase = draw(Find(0x3000, "", "MAKHDG1E"), 0, 0);
    EXPECT_EQ(std::set<int>(aHoleBase.begin(), aHoleBase.end()), std::set<int>({ 0 }));

    // The older layout: the figure without shadow pixels, the "X" shadow in the extend columns.
    const std::vector<BYTE> aFigure = draw(Find(0x5400, "SW", "UDRZ1G1"), 2, 0);
    EXPECT_EQ(std::count(aFigure.begin(), aFigure.end(), BYTE(1)), 0);
    const CMonsterArtGenerator::SImage shadowX = Find(0x5400, "SW", "CSHDG1X");
    const std::vector<BYTE> aShadow = draw(shadowX, 8 + 6, 0);
    EXPECT_EQ(std::set<int>(aShadow.begin(), aShadow.end()), std::set<int>({ 0, 1 }));
    EXPECT_EQ(CMonsterArtGenerator::GetFrameCount(looks, shadowX, 8 + 2), 0);
}
