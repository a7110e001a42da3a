// CMonsterArtGenerator: the names each monster family binds for an id and its weapon, the
// cycles each image draws (blocks and columns of its layout, the rest empty), frames that differ
// by direction, block and frame index with only transparent, shadow and range pixels, the hue-
// turned palette bitmaps of 256 colours, and the looks recipe refused when malformed.
#include "CMonsterArtGenerator.h"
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

// The frame count of each sequence of a written BAM.
std::vector<int> SequenceFrames(const std::vector<BYTE>& a)
{
    std::vector<int> aCounts;
    if (a.size() < 24 || std::string(a.begin(), a.begin() + 8) != "BAM V1  ") {
        return aCounts;
    }
    const DWORD nFrames = ReadUint16LE(&a[8]);
    const DWORD nSequences = a[10] == 0 ? 256 : a[10];
    const DWORD nSeqOffset = ReadUint32LE(&a[12]) + 12 * nFrames;
    for (DWORD s = 0; s < nSequences; s++) {
        aCounts.push_back(ReadUint16LE(&a[nSeqOffset + 4 * s]));
    }
    return aCounts;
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
        const std::vector<int> aFrames = SequenceFrames(aBam);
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
