// CPaperDollGenerator: figure images in the character animation's layout (groups of nine
// direction columns, each group's frame count shared by every layer), drawn about one anchor with
// only the shadow, outline and range indexes, different by direction and by walking frame; the
// figures recipe refused when malformed; the colour gradients as ramps of their rows.
#include "CPaperDollGenerator.h"
#include "BamSequenceFrames.h"
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Copies the characters alone, without a terminating zero: the parsers get a byte vector, and its
// length marks the end of the text.
std::vector<BYTE> PaperDollGeneratorText(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

// The recipe behind each image drawn below. A body image names the shape ZZM itself, while a part
// image names WQZ, which "partShapes" leads to ZZM. The counts in "frames" belong to groups 0 to
// 10 by position, so changing one means changing the expected lists too.
const char* const FIGURES = R"({
  "frames": [8, 4, 6, 4, 3, 6, 2, 6, 6, 4, 1],
  "castFrames": 3,
  "attackFrames": 5,
  "shapes": { "ZZM": { "height": 50, "shoulders": 8, "hair": "beard" } },
  "partShapes": { "WQZ": "ZZM" },
  "armour": { "F4": "plate", "W2": "robe" },
  "items": { "XS": { "kind": "sword", "size": 18 }, "XB": { "kind": "bow", "size": 28 },
             "XH": { "kind": "helmet" }, "XD": { "kind": "shield", "size": 7 } },
  "colours": [[1, 2, 3], [4, 5, 6], [7, 8, 9], [10, 11, 12], [13, 14, 15], [16, 17, 18], [200, 100, 50]]
})";

// Checks with EXPECT_TRUE because gtest's ASSERT macros return from the enclosing function without
// a value and so don't compile here. After a failed read the caller goes on with whatever the
// figures then hold.
CPaperDollGenerator::SFigures Figures()
{
    CPaperDollGenerator::SFigures figures;
    std::string sError;
    EXPECT_TRUE(CPaperDollGenerator::ReadFigures(PaperDollGeneratorText(FIGURES), figures, sError)) << sError;
    return figures;
}

// cDigit is the character as it stands in the image name, '1' and not 1; 0 means a name without a
// digit. sCode keeps its default, since a body carries an armour code instead.
CPaperDollGenerator::SImage Body(const char* szName, CPaperDollGenerator::EImage eImage, char cDigit, const char* szAttack)
{
    CPaperDollGenerator::SImage image;
    image.sName = szName;
    image.eLayer = CPaperDollGenerator::LAYER_BODY;
    image.sShape = "ZZM";
    image.sArmour = "F4";
    image.eImage = eImage;
    image.cDigit = cDigit;
    image.sAttack = szAttack;
    return image;
}

// The opposite of Body: sCode is set, while sArmour and cDigit keep their defaults, so one part
// image serves whatever armour the body wears.
CPaperDollGenerator::SImage Part(const char* szName, CPaperDollGenerator::ELayer eLayer, const char* szCode,
    CPaperDollGenerator::EImage eImage, const char* szAttack)
{
    CPaperDollGenerator::SImage image;
    image.sName = szName;
    image.eLayer = eLayer;
    image.sShape = "WQZ";
    image.sCode = szCode;
    image.eImage = eImage;
    image.sAttack = szAttack;
    return image;
}

} // namespace

// Which groups each kind of image holds, with the group's frames; the groups below are empty.
TEST(CPaperDollGeneratorTest, ImagesHoldTheirGroupsInNineColumnsWithTheGroupsFrameCounts)
{
    const CPaperDollGenerator::SFigures figures = Figures();
    struct SCase {
        CPaperDollGenerator::SImage image;
        std::vector<int> aGroupFrames; // per group 0 up: 0 = empty
    };
    // For a body the digit picks the groups: none gives group 1, '1' group 0, '2' group 2, '8'
    // group 8 and '9' groups 9 and 10. Their counts come from "frames" by position, so '2' expects
    // frames[2], which is 6. A part's G1 image holds all eleven groups at once. Casting fills
    // eight groups with "castFrames", an attack one group with "attackFrames".
    const SCase cases[] = {
        { Body("ZZMF4G1", CPaperDollGenerator::IMAGE_G1, 0, ""), { 0, 4 } },
        { Body("ZZMF4G11", CPaperDollGenerator::IMAGE_G1, '1', ""), { 8 } },
        { Body("ZZMF4G12", CPaperDollGenerator::IMAGE_G1, '2', ""), { 0, 0, 6 } },
        { Body("ZZMF4G18", CPaperDollGenerator::IMAGE_G1, '8', ""), { 0, 0, 0, 0, 0, 0, 0, 0, 6 } },
        { Body("ZZMF4G19", CPaperDollGenerator::IMAGE_G1, '9', ""), { 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1 } },
        { Body("ZZMF4CA", CPaperDollGenerator::IMAGE_CA, 0, ""), { 3, 3, 3, 3, 3, 3, 3, 3 } },
        { Body("ZZMF4A7", CPaperDollGenerator::IMAGE_ATTACK, 0, "A7"), { 5 } },
        { Part("WQZXSG1", CPaperDollGenerator::LAYER_WEAPON, "XS", CPaperDollGenerator::IMAGE_G1, ""),
            { 8, 4, 6, 4, 3, 6, 2, 6, 6, 4, 1 } },
        { Part("WQZXSOG1", CPaperDollGenerator::LAYER_SHIELD, "XSO", CPaperDollGenerator::IMAGE_G1, ""),
            { 8, 4, 6, 4, 3, 6, 2, 6, 6, 4, 1 } },
        { Part("WQZXHCA", CPaperDollGenerator::LAYER_HELMET, "XH", CPaperDollGenerator::IMAGE_CA, ""),
            { 3, 3, 3, 3, 3, 3, 3, 3 } },
        { Part("WQZXBSA", CPaperDollGenerator::LAYER_WEAPON, "XB", CPaperDollGenerator::IMAGE_ATTACK, "SA"), { 5 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.image.sName);
        std::vector<BYTE> a;
        std::string sError;
        ASSERT_TRUE(CPaperDollGenerator::MakeImage(figures, c.image, a, sError)) << sError;
        std::vector<int> aExpected;
        // Spreads each group over its nine direction columns: { 0, 4 } becomes nine zeros and then
        // nine fours, 18 sequences in all.
        for (int n : c.aGroupFrames) {
            aExpected.insert(aExpected.end(), 9, n);
        }
        // Compares the whole list, so a surplus or absent sequence at the end fails as well as a
        // wrong count.
        EXPECT_EQ(BamSequenceFrames(a), aExpected);
        // The same image again gives the same bytes.
        std::vector<BYTE> aAgain;
        ASSERT_TRUE(CPaperDollGenerator::MakeImage(figures, c.image, aAgain, sError));
        EXPECT_EQ(aAgain, a);
    }
}

// Frames use only the transparent index, the shadow (the body's alone), the outline and the
// seven ranges; each direction column and each walking frame shows a different picture; the
// frames of one group keep the anchor, so a part's hand-held item sits beside the body's hand.
TEST(CPaperDollGeneratorTest, FramesDifferByDirectionAndWalkingStepAndUseOnlyFigureIndexes)
{
    const CPaperDollGenerator::SFigures figures = Figures();
    const CPaperDollGenerator::SImage walk = Body("ZZMF4G11", CPaperDollGenerator::IMAGE_G1, '1', "");
    // A weapon's G1 image also has group 0 with eight frames, so the same group, column and frame
    // numbers address matching pictures of body and sword.
    const CPaperDollGenerator::SImage sword
        = Part("WQZXSG1", CPaperDollGenerator::LAYER_WEAPON, "XS", CPaperDollGenerator::IMAGE_G1, "");
    std::string sError;
    // Equal pictures collapse into one entry, so the size of the set at the end tells whether any
    // two body frames are alike.
    std::set<std::vector<BYTE>> setPictures;
    for (int col = 0; col < 9; col++) {
        for (int f = 0; f < 8; f++) {
            std::vector<BYTE> aBody, aSword;
            ASSERT_TRUE(CPaperDollGenerator::DrawFrame(figures, walk, 0, col, f, aBody, sError)) << sError;
            ASSERT_TRUE(CPaperDollGenerator::DrawFrame(figures, sword, 0, col, f, aSword, sError)) << sError;
            setPictures.insert(aBody);
            BOOL bShadow = FALSE, bRange = FALSE;
            for (BYTE n : aBody) {
                // Index 3 is the one value below 4 that is refused. The ranges run from 4 to 87,
                // which is 84 indexes or seven ranges of twelve, the same twelve as the width of a
                // gradient row.
                EXPECT_TRUE(n <= 2 || (n >= 4 && n < 88)) << int(n);
                bShadow |= n == 1;
                bRange |= n >= 4;
            }
            EXPECT_TRUE(bShadow && bRange);
            int nSword = 0;
            for (BYTE n : aSword) {
                // Index 1 is missing from this list on purpose: a part that drew a shadow would
                // double the body's.
                EXPECT_TRUE(n == 0 || n == 2 || (n >= 4 && n < 88)) << int(n);
                nSword += n >= 4 ? 1 : 0;
            }
            // Counts range pixels only, so a frame with nothing but outline does not pass for a
            // drawn sword.
            EXPECT_GT(nSword, 10);
        }
    }
    // Nine columns of eight frames must give 72 different pictures; a single repeat leaves 71.
    EXPECT_EQ(setPictures.size(), 9u * 8u);
}

// Covers both stages: recipes that ReadFigures turns down, each with a telling message, and then
// images that MakeImage turns down although the figures themselves are good.
TEST(CPaperDollGeneratorTest, MalformedFiguresAndImagesAreRefused)
{
    struct SCase {
        std::string sRecipe;
        const char* szError;
    };
    // A valid "frames" member to splice in, so that the member under test is the only thing wrong
    // with the recipe.
    const std::string sFrames = R"("frames": [8, 4, 6, 4, 3, 6, 2, 6, 6, 4, 1])";
    // The expected texts are fragments of the message. A shape name of four letters and a height
    // of 90 expect the same fragment, so one message covers both rules.
    const SCase cases[] = {
        { "{ " + sFrames + R"(, "shape": {} })", "unknown member \"shape\"" },
        { R"({ "frames": [8, 4] })", "frames of the 11 groups" },
        { R"({ "frames": [8, 4, 6, 4, 3, 6, 2, 6, 6, 4, 0] })", "1 to 16 frames" },
        { "{ " + sFrames + R"(, "armour": { "F4": "fur" } })", "tunic, leather, chain, plate or robe" },
        { "{ " + sFrames + R"(, "items": { "XS": { "kind": "axe" } } })", "sword, staff, bow, shield or helmet" },
        { "{ " + sFrames + R"(, "shapes": { "ZZMM": { "height": 50 } } })", "three-letter name" },
        { "{ " + sFrames + R"(, "shapes": { "ZZM": { "height": 90 } } })", "three-letter name" },
        { "{ " + sFrames + R"(, "colours": [[1, 2, 3]] })", "seven [r, g, b]" },
        { "[1]", "not a JSON object" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sRecipe);
        CPaperDollGenerator::SFigures figures;
        std::string sError;
        EXPECT_FALSE(CPaperDollGenerator::ReadFigures(PaperDollGeneratorText(c.sRecipe), figures, sError));
        EXPECT_NE(sError.find(c.szError), std::string::npos) << sError;
    }
    // Images the figures cannot draw.
    const CPaperDollGenerator::SFigures figures = Figures();
    // The name alone does not decide the shape: Body fills in ZZM, so sShape has to be replaced to
    // ask for one the recipe lacks.
    CPaperDollGenerator::SImage noShape = Body("ZZQF4G1", CPaperDollGenerator::IMAGE_G1, 0, "");
    noShape.sShape = "ZZQ";
    const CPaperDollGenerator::SImage noItem
        = Part("WQZQQG1", CPaperDollGenerator::LAYER_WEAPON, "QQ", CPaperDollGenerator::IMAGE_G1, "");
    const CPaperDollGenerator::SImage noStroke = Body("ZZMF4B1", CPaperDollGenerator::IMAGE_ATTACK, 0, "B1");
    CPaperDollGenerator::SImage noPrefix = Part("WQYXSG1", CPaperDollGenerator::LAYER_WEAPON, "XS", CPaperDollGenerator::IMAGE_G1, "");
    // WQY has no entry in "partShapes", so the part cannot be led to a shape even though its item
    // XS exists.
    noPrefix.sShape = "WQY";
    // Ten characters in the name. The other fields are those of ZZMF4G1, which the first test
    // draws, so the length alone causes the refusal.
    const CPaperDollGenerator::SImage longName = Body("ZZMF4G1XYZ", CPaperDollGenerator::IMAGE_G1, 0, "");
    for (const CPaperDollGenerator::SImage& image : { noShape, noItem, noStroke, noPrefix, longName }) {
        SCOPED_TRACE(image.sName);
        std::vector<BYTE> a;
        std::string sError;
        EXPECT_FALSE(CPaperDollGenerator::MakeImage(figures, image, a, sError));
        EXPECT_FALSE(sError.empty());
    }
}

// Row c of the gradients ramps colour c: darker to the left of x 7, the colour at 7, lighter
// towards white after it.
TEST(CPaperDollGeneratorTest, GradientRowsRampTheirColours)
{
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CPaperDollGenerator::MakeGradients(
        PaperDollGeneratorText(R"({ "rows": [[200, 100, 0], [10, 20, 30], [255, 255, 255]] })"), a, sError))
        << sError;
    // A BMP file: 54 bytes of headers, then three rows of twelve pixels at three bytes each. 36 is
    // a multiple of four, so the rows need no padding.
    ASSERT_EQ(a.size(), 54u + 3u * 36u);
    EXPECT_EQ(ReadUint32LE(&a[18]), 12u);
    EXPECT_EQ(ReadUint32LE(&a[22]), 3u);
    // Bottom row first, blue, green, red.
    auto pixel = [&](int x, int y) {
        // Turns a row counted from the top into its place in the file: y 0 is stored last, at 54 +
        // 2 * 36 = 126. The returned order is red, green, blue.
        const BYTE* p = &a[54 + (2 - y) * 36 + 3 * x];
        return std::vector<int> { p[2], p[1], p[0] };
    };
    struct SCase {
        int x, y;
        std::vector<int> rgb;
    };
    // The left end holds three tenths of the colour, 200 giving 60, and x 3 six tenths, 10 giving
    // 6. At x 11 each channel has gone two thirds of the way to 255, rounded down: 200 + 36 = 236,
    // 100 + 103 = 203, 0 + 170 = 170. White stays white.
    const SCase cases[] = { { 7, 0, { 200, 100, 0 } }, { 0, 0, { 60, 30, 0 } }, { 11, 0, { 236, 203, 170 } },
        { 7, 1, { 10, 20, 30 } }, { 3, 1, { 6, 12, 18 } }, { 11, 2, { 255, 255, 255 } } };
    for (const SCase& c : cases) {
        // Packs both coordinates into one number for the failure trace: x 11, y 2 shows as 1102.
        SCOPED_TRACE(c.x * 100 + c.y);
        EXPECT_EQ(pixel(c.x, c.y), c.rgb);
    }
    // In turn: no rows, a colour with two channels, a channel above 255 and a misspelt member
    // name.
    for (const char* sz : { R"({ "rows": [] })", R"({ "rows": [[1, 2]] })", R"({ "rows": [[1, 2, 300]] })",
             R"({ "row": [[1, 2, 3]] })" }) {
        EXPECT_FALSE(CPaperDollGenerator::MakeGradients(PaperDollGeneratorText(sz), a, sError)) << sz;
    }
}
