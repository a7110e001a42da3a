// Tests of the font: naming, glyph selection (double-byte included), the gradient, the heights,
// bitmap text against the reference at every depth, the routing between the bitmap and the
// Windows font, word wrap measured with a real font, and two fonts on one BAM on two threads.
#include "CVidFont.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "CDeathLogFolder.h"
#include "CEngine.h"
#include "CResCell.h"
#include "CSpriteFixture.h"
#include "CTessel.h"
#include "CVidImage.h"
#include "CVidOmn.h"
#include "CVidPalette.h"
#include "FontBamBuilder.h"
#include "TsUtil.h"
#include "VidRef.h"
#include "win32/Ini.h"
#include "win32/TestHooks.h"

namespace {

// The length is passed explicitly, so a zero byte does not end the text. The "byte 00" row of the
// glyph test needs this: its text is one zero byte and must reach the font with length 1.
CString VidFontBytes(const std::string& s)
{
    return CString(s.data(), static_cast<int>(s.size()));
}
// The way back from VidFontBytes: the size comes from GetLength, so bytes after a zero byte are
// compared too.
std::string ToBytes(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s), static_cast<size_t>(s.GetLength()));
}
// The reference takes unsigned bytes. A char of 0x82 may be negative where char is signed, and
// would then match neither range in Lead932.
std::vector<uint8_t> VidFontText(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Lead bytes of code page 932, for the reference.
bool Lead932(uint8_t c)
{
    // Handed to the reference as a function pointer; a null pointer there means that every byte is
    // a character of its own. 0x82 is a lead byte, while 0xA0, as used in the tests' pair 82 A0,
    // lies between the ranges and is not.
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The BAM served under a name: the box font unless the row names another.
struct SServed {
    const char* szName;
    // A builder function, not a built BAM: BeforeStart calls it anew for each test, so no test
    // sees a BAM changed by another.
    BamBuilder (*pfnMake)();
    // TRUE only for MYNORM, the name that the naming test asks for with a BAH.
    BOOL bWithBah;
};

// A BAM with sequence 0 and nothing after it. The line height needs sequence 1, so asking for it
// fails an assertion, which AFontWithOneSequenceHasNoLineHeight waits for.
BamBuilder OneSequence()
{
    BamBuilder bam;
    BamFrameSpec f;
    f.nHeight = 8;
    bam.AddSequence({ bam.AddFrame(f) });
    return bam;
}

// Several names share one builder because the name itself matters: STATES2 stays a bitmap font
// when a face name is set, and VARNEL, STONESML and STONEBIG have default text colours of their
// own. STONEBIG and BOX13 are built 13 high, so their Windows font has an em of 13, where the Box
// fonts have 8.
const SServed SERVED[] = {
    { "BOXFONT", FontBamBuilder::Box, FALSE },
    { "MYNORM", FontBamBuilder::Box, TRUE },
    { "MYFONT", FontBamBuilder::Box, FALSE },
    { "BOXPLAIN", FontBamBuilder::BoxPlain, FALSE },
    { "FIXED", FontBamBuilder::Fixed, FALSE },
    { "DBCSFONT", FontBamBuilder::Dbcs, FALSE },
    { "BOX13", FontBamBuilder::Box13, FALSE },
    { "STATES2", FontBamBuilder::Box, FALSE },
    { "ONESEQ", OneSequence, FALSE },
    { "VARNEL", FontBamBuilder::Box, FALSE },
    { "STONESML", FontBamBuilder::Box, FALSE },
    { "STONEBIG", FontBamBuilder::Box13, FALSE },
};

class CVidFontTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        for (const SServed& s : SERVED) {
            ServeBam(s.szName, s.pfnMake(), s.bWithBah);
        }
        // A BAM whose parse fails: the demand answers null.
        ServeFile("BROKEN.BAM", std::vector<BYTE> { 'B', 'A', 'M', ' ', 'V', '1', ' ', ' ', 1, 0 });
    }
    void SetUp() override
    {
        CSpriteFixture::SetUp();
        // A fixed code page makes single-byte text the starting point of each test, whatever the
        // machine is set to.
        PlHookCodePage(1252);
        // The configured BAM names of the logical fonts, as start-up reads them.
        Tessel().ReadIniFonts();
    }
    void TearDown() override
    {
        // Tests that switch to 932 may end without switching back. The double-byte flag is not
        // restored here, so a test that sets m_bDBCSEnabled clears it itself.
        PlHookCodePage(1252);
        CSpriteFixture::TearDown();
    }

    // Gives the cell without demanding the BAM, so a test can read GetDemands without changing it.
    // A cell does not mean a readable BAM: the BROKEN font has one too, and only its demand
    // answers null.
    CResCell* Bam(CVidFont& font) { return font.m_cResCell.GetRes(); }

    // Takes the surface as the starting picture of the reference. A test calls it after the fill
    // and before the engine draws, so both sides draw over the same background and a stray or
    // missing pixel shows.
    void Read(INT nSurface, VidRef::Image& image)
    {
        image.nWidth = static_cast<int>(SurfaceWidth(nSurface));
        image.nHeight = static_cast<int>(SurfaceHeight(nSurface));
        image.nBpp = BytesPerPixel();
        ReadSurface(nSurface, image.aBytes);
    }

    // Draws sText with the font into the whole back surface locked, at (x, y) within rClip.
    BOOL DrawText(CVidFont& font, const std::string& sText, int x, int y, const RECT& rClip, DWORD dwFlags)
    {
        const RECT rLock = { 0, 0, SurfaceWidth(CVIDOMN_SURFACE_BACK), SurfaceHeight(CVIDOMN_SURFACE_BACK) };
        EXPECT_TRUE(Mode().BKLock(rLock));
        // The surface address and pitch are read after BKLock, because they describe the locked
        // surface, and are used before BKUnlock. The last argument FALSE says that the caller does
        // not hold the BAM, so Render demands it and gives it back; callers check this with
        // GetDemands.
        const BOOL bResult
            = font.Render(VidFontBytes(sText), static_cast<BYTE*>(Mode().m_SurfaceDesc.lpSurface),
                Mode().m_SurfaceDesc.lPitch, x, y, &rClip, dwFlags, FALSE);
        EXPECT_TRUE(Mode().BKUnlock());
        return bResult;
    }
};

// ---- naming --------------------------------------------------------------------------------------

TEST_F(CVidFontTest, SetResRefMapsLogicalNamesAndResetsTheFont)
{
    // SetUp has already read the font names, so the changed entry counts only after the second
    // ReadIniFonts below.
    ASSERT_TRUE(WritePrivateProfileString(
        "Program Options", "F NORMAL", "MYNORM", (Root() + "/Tessel.ini").c_str()));
    Tessel().ReadIniFonts();

    CVidFont font;
    // The state of a font before any use: both colours white, and heights of -1, which stand for
    // "not read yet", as 0 could be taken for a real height.
    EXPECT_EQ(font.m_rgbForeground, 0xFFFFFFu);
    EXPECT_EQ(font.m_rgbBackground, 0xFFFFFFu);
    EXPECT_EQ(font.m_nBaseHeight, -1);
    EXPECT_EQ(font.m_nFontHeight, -1);
    EXPECT_EQ(font.m_hFont, nullptr);
    EXPECT_EQ(font.m_nFontReg, 0u);
    EXPECT_EQ(font.GetResRef(), CResRef(""));

    // The name is given in lower case and still finds the "NORMAL" entry, so the font ends up on
    // MYNORM. The last argument TRUE asks for the BAH as well.
    font.SetResRef(CResRef("normal"), FALSE, TRUE);
    EXPECT_EQ(font.GetResRef(), CResRef("MYNORM"));
    EXPECT_EQ(font.m_cResBAH.GetResRef(), CResRef("MYNORM"));
    ASSERT_NE(Bam(font), nullptr);
    EXPECT_FALSE(Bam(font)->m_bCopyTables) << "the BAH serves the queries";

    // Every value that SetResRef should reset is first moved away from its default, since a check
    // against an untouched default would prove nothing. Palette entry 7 gets a mark for the
    // opposite reason: it has to survive.
    font.SetColor(0x123456, 0x654321, TRUE);
    font.m_nBaseHeight = 5;
    font.m_nFontHeight = 6;
    font.m_bWindowsFontMade = TRUE;
    font.m_palette[7].rgbRed = 99;
    // The second argument sets double size and the third turns the BAH off. With no BAH to answer
    // queries, the BAM's tables have to be copied, which m_bCopyTables shows.
    font.SetResRef(CResRef("MYFONT"), TRUE, FALSE);
    EXPECT_EQ(font.GetResRef(), CResRef("MYFONT"));
    EXPECT_EQ(font.m_cResBAH.GetResRef(), CResRef(""));
    EXPECT_TRUE(Bam(font)->m_bCopyTables);
    EXPECT_EQ(font.m_rgbForeground, 0xFFFFFFu);
    EXPECT_EQ(font.m_rgbBackground, 0xFFFFFFu);
    EXPECT_EQ(font.m_nBaseHeight, -1);
    EXPECT_EQ(font.m_nFontHeight, -1);
    EXPECT_FALSE(font.m_bWindowsFontMade);
    EXPECT_TRUE(font.m_bDoubleSize);
    EXPECT_EQ(font.m_palette[7].rgbRed, 99) << "the palette stays";
}

// ---- glyph selection -----------------------------------------------------------------------------

TEST_F(CVidFontTest, GlyphSelectionAndMeasurement)
{
    const VidRef::Font box = VidRef::MakeFont(FontBamBuilder::Box());
    const VidRef::Font dbcs = VidRef::MakeFont(FontBamBuilder::Dbcs());
    const struct {
        const char* szCase;
        const char* szFont;
        UINT nCodePage;
        BOOL bDBCS;
        std::string sText;
        // A single byte selects the sequence one below it, in byte arithmetic, and frame 0: 0x41
        // gives 0x40, and 0x00 wraps round to 255. A pair uses both bytes: 82 A0 gives sequence
        // 0x81 and frame 0x9F. A lead byte that ends the text has no partner and counts as a
        // single byte, so "AB" and 82 end on sequence 0x81, frame 0.
        int nSequence; // of the last glyph
        int nFrame;
        // The width of the whole text, not of the last glyph. The box glyph of byte c is 4 + c % 3
        // wide, so 0x41, which is 65, gives 4 + 2 = 6. Byte 01 is 0 wide, which the wrap tests use
        // later.
        int nWidth;
    } cases[] = {
        { "byte 41", "BOXFONT", 1252, FALSE, "\x41", 0x40, 0, 4 + 0x41 % 3 },
        { "byte 00", "BOXFONT", 1252, FALSE, std::string(1, '\0'), 255, 0, 4 },
        { "byte 01", "BOXFONT", 1252, FALSE, "\x01", 0, 0, 0 },
        { "82 A0, 932, DBCS on", "DBCSFONT", 932, TRUE, "\x82\xA0", 0x81, 0x9F, 4 + 0x9F % 3 },
        { "ending in 82", "DBCSFONT", 932, TRUE, "AB\x82", 0x81, 0,
            VidRef::TextWidth(dbcs, VidFontText("AB\x82"), Lead932) },
        { "82 A0, DBCS off", "DBCSFONT", 932, FALSE, "\x82\xA0", 0x9F, 0,
            VidRef::TextWidth(dbcs, VidFontText("\x82\xA0"), nullptr) },
        { "82 A0, 1252 with DBCS on", "DBCSFONT", 1252, TRUE, "\x82\xA0", 0x9F, 0,
            VidRef::TextWidth(dbcs, VidFontText("\x82\xA0"), nullptr) },
        { "Hello", "BOXFONT", 1252, FALSE, "Hello", 'o' - 1, 0,
            VidRef::TextWidth(box, VidFontText("Hello"), nullptr) },
        { "empty", "BOXFONT", 1252, FALSE, "", 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        // Pairs are formed only when the code page has lead bytes and the flag is on. The rows for
        // 82 A0 turn off one at a time, and each then ends on the single byte A0, sequence 0x9F,
        // frame 0.
        PlHookCodePage(c.nCodePage);
        Tessel().m_bDBCSEnabled = c.bDBCS;
        // A new font for each row, so the glyph left current by one row cannot answer for the
        // next. The empty text shows why: it selects nothing and expects the 0 and 0 of an unused
        // font.
        CVidFont font;
        font.SetResRef(CResRef(c.szFont), FALSE, FALSE);
        ASSERT_NE(Bam(font), nullptr);
        EXPECT_EQ(font.GetStringLength(VidFontBytes(c.sText), FALSE), c.nWidth);
        EXPECT_EQ(font.m_nCurrentSequence, c.nSequence);
        EXPECT_EQ(font.m_nCurrentFrame, c.nFrame);
        EXPECT_EQ(Bam(font)->GetDemands(), 0);
        // The same with the caller holding the BAM.
        ASSERT_NE(Bam(font)->Demand(), nullptr);
        // TRUE tells the font that the caller holds the BAM. The Release that follows is the
        // caller's own, and the count of 0 after it shows that the measuring left no demand behind
        // and took none away.
        EXPECT_EQ(font.GetStringLength(VidFontBytes(c.sText), TRUE), c.nWidth);
        Bam(font)->Release();
        EXPECT_EQ(Bam(font)->GetDemands(), 0);
    }
    // The 82 A0 glyph is 0x9F's frame: its width alone.
    EXPECT_EQ(4 + 0x9F % 3, dbcs.sequences[0x81][0x9F].nWidth);
    // The flag belongs to the engine object and not to the font, so it would outlive this test's
    // fonts.
    Tessel().m_bDBCSEnabled = FALSE;
}

// ---- gradient ------------------------------------------------------------------------------------

TEST_F(CVidFontTest, BuildPaletteMakesTheGradient)
{
    // COLORREF keeps red in its low byte, so 0x0000FF in the last row is red and gives 252, 0, 0.
    // Entry 0 is pure green whatever the colours are, and entry 1 is where the gradient starts.
    // The far end is not quite reached: white on black stops at 252 and black on white at 2.
    const struct {
        COLORREF rgbFg;
        COLORREF rgbBg;
        int nIndex;
        BYTE r, g, b;
    } cases[] = {
        { 0xFFFFFF, 0, 0, 0, 255, 0 },
        { 0xFFFFFF, 0, 1, 0, 0, 0 },
        { 0xFFFFFF, 0, 2, 1, 1, 1 },
        { 0xFFFFFF, 0, 128, 126, 126, 126 },
        { 0xFFFFFF, 0, 255, 252, 252, 252 },
        { 0, 0xFFFFFF, 0, 0, 255, 0 },
        { 0, 0xFFFFFF, 1, 254, 254, 254 },
        { 0, 0xFFFFFF, 2, 253, 253, 253 },
        { 0, 0xFFFFFF, 128, 128, 128, 128 },
        { 0, 0xFFFFFF, 255, 2, 2, 2 },
        { 0x0000FF, 0, 255, 252, 0, 0 },
    };
    for (const auto& c : cases) {
        CVidFont font;
        font.BuildPalette(c.rgbFg, c.rgbBg);
        const RGBQUAD& q = font.m_palette[c.nIndex];
        EXPECT_EQ(q.rgbRed, c.r) << std::hex << c.rgbFg << " " << c.rgbBg << std::dec << " entry " << c.nIndex;
        EXPECT_EQ(q.rgbGreen, c.g) << std::hex << c.rgbFg << " " << c.rgbBg << std::dec << " entry " << c.nIndex;
        EXPECT_EQ(q.rgbBlue, c.b) << std::hex << c.rgbFg << " " << c.rgbBg << std::dec << " entry " << c.nIndex;
        EXPECT_TRUE(font.m_bPaletteSet);
        // The palette remembers the two colours it was built from, apart from the font's current
        // colours.
        EXPECT_EQ(font.m_rgbPaletteForeground, c.rgbFg);
        EXPECT_EQ(font.m_rgbPaletteBackground, c.rgbBg);
        // Every entry as the reference builds it.
        const std::vector<VidRef::Entry> ref = VidRef::FontGradient(c.rgbFg, c.rgbBg);
        for (int i = 0; i < 256; i++) {
            ASSERT_EQ(font.m_palette[i].rgbRed, ref[size_t(i)].r) << i;
            ASSERT_EQ(font.m_palette[i].rgbGreen, ref[size_t(i)].g) << i;
            ASSERT_EQ(font.m_palette[i].rgbBlue, ref[size_t(i)].b) << i;
        }
    }
}

TEST_F(CVidFontTest, SetColorRebuildsOnlyWhenAColourChanges)
{
    CVidFont font;
    font.SetResRef(CResRef("BOXFONT"), FALSE, FALSE);
    // White on white is what a new font already has, so this call changes no colour and no palette
    // is built.
    font.SetColor(0xFFFFFF, 0xFFFFFF, TRUE);
    EXPECT_FALSE(font.m_bPaletteSet) << "the colours held: nothing built";
    font.SetColor(0x00FF00, 0x000080, TRUE);
    EXPECT_TRUE(font.m_bPaletteSet);
    EXPECT_EQ(font.m_rgbPaletteForeground, 0x00FF00u);
    // A mark that the gradient would not produce. While it stands, the palette has not been
    // rebuilt.
    font.m_palette[9].rgbBlue = 77;
    font.SetColor(0x00FF00, 0x000080, TRUE);
    EXPECT_EQ(font.m_palette[9].rgbBlue, 77) << "no rebuild";
    // One step in the background is enough for a rebuild, even with the last argument FALSE.
    // Neither colour has any blue (0x00FF00 and 0x000081), so the rebuilt entry 9 cannot hold 77
    // by chance.
    font.SetColor(0x00FF00, 0x000081, FALSE);
    EXPECT_NE(font.m_palette[9].rgbBlue, 77);
    EXPECT_EQ(font.m_rgbPaletteBackground, 0x000081u);
}

// ---- heights -------------------------------------------------------------------------------------

TEST_F(CVidFontTest, HeightsComeFromSequencesZeroAndOne)
{
    // The base height is the part of the line above the baseline and the line height is the whole:
    // BOXFONT has 8 rows above it and 2 below, so text drawn at y 8 covers rows 0 to 9. MYNORM is
    // the same font with a BAH and must give the same numbers.
    const struct {
        const char* szFont;
        SHORT nBase;
        SHORT nLine;
    } cases[] = { { "BOXFONT", 8, 10 }, { "BOX13", 13, 16 }, { "MYNORM", 8, 10 } };
    for (const auto& c : cases) {
        CVidFont font;
        font.SetResRef(CResRef(c.szFont), FALSE, FALSE);
        EXPECT_EQ(font.GetBaseHeight(FALSE), c.nBase) << c.szFont;
        EXPECT_EQ(font.GetFontHeight(FALSE), c.nLine) << c.szFont;
        EXPECT_EQ(Bam(font)->GetDemands(), 0) << c.szFont;
    }
    // Without copied tables the last release frees them: the height is read while they are held.
    CVidFont font;
    font.SetResRef(CResRef("BOXFONT"), FALSE, FALSE);
    Bam(font)->m_bCopyTables = FALSE;
    EXPECT_EQ(font.GetFontHeight(FALSE), 10);
    EXPECT_EQ(font.GetBaseHeight(FALSE), 8);
}

TEST_F(CVidFontTest, AFontWithOneSequenceHasNoLineHeight)
{
    CDeathLogFolder logs("TAVREL_VIDFONT_DEATH_DIR");
    // The statement runs in a child process, so the abort does not end the test run. If
    // GetFontHeight came back, the child would leave through _exit(0), which is not a death by
    // SIGABRT, and the check would fail.
    EXPECT_EXIT(
        {
            logs.OpenLogs();
            CVidFont font;
            font.SetResRef(CResRef("ONESEQ"), FALSE, FALSE);
            font.GetFontHeight(FALSE);
            fprintf(stderr, "no assertion\n");
            _exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // The empty pattern given to EXPECT_EXIT accepts any output, so this search in the child's log
    // is what ties the abort to the sequence range check and not to some other assertion.
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("Exp: nSequence <"), std::string::npos) << logs.ErrorLog();
    }
}

// ---- bitmap text against the reference ------------------------------------------------------------

TEST_F(CVidFontTest, RenderEqualsTheReferenceAtEveryDepth)
{
    struct Case {
        const char* szCase;
        const char* szFont;
        BOOL bDBCS;
        std::string sText;
        // The pen position, with y on the baseline. In the box font the glyph starts 8 rows
        // higher, so y 3 puts its top at row -5 and only glyph rows 5 to 9 land on the surface.
        // "Jumps" at y 479 covers rows 471 to 480, and its last row falls off the bottom.
        int x, y;
        // Right and bottom lie outside the clip. For "Hello, world" at (100, 50) the glyph rows
        // are 42 to 51 and the clip keeps 44 to 49. H is 4 + 72 % 3 = 4 wide at x 100 to 103, so a
        // left edge of 103 leaves only its last column.
        RECT rClip;
        DWORD dwFlags;
        // When FALSE, neither side is given colours, and both draw with the palette that the BAM
        // brings.
        BOOL bGradient;
    };
    const RECT rAll = { 0, 0, 640, 480 };
    const Case cases[] = {
        { "AB at (0,8)", "BOXFONT", FALSE, "AB", 0, 8, rAll, 0, FALSE },
        { "AB at (0,8), tint", "BOXFONT", FALSE, "AB", 0, 8, rAll, CVIDPALETTE_TINT, FALSE },
        { "AB at (0,8), grey", "BOXFONT", FALSE, "AB", 0, 8, rAll, CVIDPALETTE_GREY, FALSE },
        { "AB at (0,3): top rows skipped", "BOXFONT", FALSE, "AB", 0, 3, rAll, 0, FALSE },
        { "A left of the clip", "BOXFONT", FALSE, "AB", 0, 8, RECT { 5, 0, 640, 480 }, 0, FALSE },
        { "clip cuts glyphs", "BOXFONT", FALSE, "Hello, world", 100, 50, RECT { 103, 44, 130, 50 }, 0, TRUE },
        { "gradient", "BOXFONT", FALSE, "The quick brown fox", 20, 100, rAll, 0, TRUE },
        { "gradient, tint", "BOXFONT", FALSE, "Jumps", 600, 479, rAll, CVIDPALETTE_TINT, TRUE },
        { "plain frames", "BOXPLAIN", FALSE, "Plain text", 30, 200, RECT { 0, 195, 640, 480 }, 0, TRUE },
        { "double byte", "DBCSFONT", TRUE, "a\x82\xA0\x82\x41z\x82", 10, 300, rAll, 0, TRUE },
    };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.szCase);
            // The code page and the flag change together, as one without the other leaves the text
            // single-byte.
            PlHookCodePage(c.bDBCS ? 932 : 1252);
            Tessel().m_bDBCSEnabled = c.bDBCS;
            CVidFont font;
            font.SetResRef(CResRef(c.szFont), FALSE, FALSE);
            // The tint colour is set for every row, also for those without CVIDPALETTE_TINT, so
            // the comparison also shows that a tint colour has no effect until the flag asks for
            // it.
            font.SetTintColor(0x80C0FF);
            // The name is compared as a std::string, by content. Comparing the two literals
            // directly would compare addresses.
            VidRef::Font ref = VidRef::MakeFont(c.szFont == std::string("BOXPLAIN") ? FontBamBuilder::BoxPlain()
                    : c.szFont == std::string("DBCSFONT")                           ? FontBamBuilder::Dbcs()
                                                                                    : FontBamBuilder::Box());
            ref.colors.rgbTint = 0x80C0FF;
            if (c.bGradient) {
                font.SetColor(0x20A0FF, 0x102030, TRUE);
                ref.palette = VidRef::FontGradient(0x20A0FF, 0x102030);
            }
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 3);
            VidRef::Image expected;
            // This has to stand between the fill and the draw: taken later, the expected picture
            // would already contain the engine's own text.
            Read(CVIDOMN_SURFACE_BACK, expected);
            EXPECT_TRUE(DrawText(font, c.sText, c.x, c.y, c.rClip, c.dwFlags));
            EXPECT_EQ(Bam(font)->GetDemands(), 0);
            VidRef::FontText(expected, c.x, c.y,
                VidRef::Rect { c.rClip.left, c.rClip.top, c.rClip.right, c.rClip.bottom }, ref,
                VidFontText(c.sText), c.bDBCS ? Lead932 : nullptr, VidRef::Display(eFormat), c.dwFlags);
            // CompareImages answers with a description of the difference, and an empty text means
            // that the pictures are equal.
            EXPECT_EQ(VidRef::CompareImages(
                          expected, Surface(CVIDOMN_SURFACE_BACK), VidRef::Display(eFormat), "font-render"),
                "");
        }
        Tessel().m_bDBCSEnabled = FALSE;
        PlHookCodePage(1252);
        Deactivate();
    }
}

// The glyph boxes of "AB" at (0, 8): A is 4 + 65 % 3 = 6 wide at x 0..5, B 4 + 66 % 3 = 4 wide at
// x 6..9; both cover rows 0..9, their border pixels are index 255.
TEST_F(CVidFontTest, GlyphsLandInTheirBoxes)
{
    Activate(EVidFormat::RGB565);
    CVidFont font;
    font.SetResRef(CResRef("BOXFONT"), FALSE, FALSE);
    font.SetColor(0xFFFFFF, 0, TRUE);
    // The borders are index 255, and in a white on black gradient that entry is 252 and not 255,
    // as BuildPaletteMakesTheGradient shows.
    const DWORD dwWhite = SurfaceValue(RGB(252, 252, 252));
    for (int y : { 8, 3 }) {
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 5);
        // A ends at x 5 and B at x 9, so x 10 is the first column that must stay as it was. Its
        // value is taken before the draw, because the noise gives no fixed colour to expect.
        const DWORD dwOutside = GetPixel(CVIDOMN_SURFACE_BACK, 10, 0);
        EXPECT_TRUE(DrawText(font, "AB", 0, y, RECT { 0, 0, 640, 480 }, 0));
        const int nRows = y == 8 ? 10 : 5; // at y 3 rows 0..4 hold glyph rows 5..9
        // The left and right edge of each glyph: 0 and 5 for A, 6 and 9 for B. A width that is off
        // by one would move B's edges.
        for (int x : { 0, 5, 6, 9 }) {
            EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, x, nRows - 1), dwWhite) << "bottom border at x " << x;
        }
        // White at both heights, for different reasons: at y 8 this pixel is the top left corner
        // of A, and at y 3 it is glyph row 5 of A's left border.
        EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 0, 0), dwWhite);
        EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 10, 0), dwOutside) << "nothing right of B";
    }
    Deactivate();
}

TEST_F(CVidFontTest, RenderRefusesWithoutSurfaceOrBam)
{
    Activate(EVidFormat::BPP32);
    const RECT rClip = { 0, 0, 100, 100 };
    CVidFont font;
    font.SetResRef(CResRef("BOXFONT"), FALSE, FALSE);
    // Real memory for the second call below, so that the null clip is the only reason left to
    // refuse. The first call has a valid clip and no surface.
    BYTE aMemory[64] = {};
    EXPECT_FALSE(font.Render(CString("A"), nullptr, 16, 0, 8, &rClip, 0, FALSE));
    EXPECT_FALSE(font.Render(CString("A"), aMemory, 16, 0, 8, nullptr, 0, FALSE));
    EXPECT_EQ(Bam(font)->GetDemands(), 0);

    // The font has a name and a cell, but its BAM cannot be parsed. Render has to answer FALSE,
    // leave no demand open and leave every byte of the surface as it was.
    CVidFont broken;
    broken.SetResRef(CResRef("BROKEN"), FALSE, FALSE);
    ASSERT_NE(Bam(broken), nullptr);
    FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 1);
    const std::vector<BYTE> before = Surface(CVIDOMN_SURFACE_BACK);
    EXPECT_FALSE(DrawText(broken, "A", 0, 8, rClip, 0));
    EXPECT_EQ(Bam(broken)->GetDemands(), 0);
    EXPECT_EQ(before, Surface(CVIDOMN_SURFACE_BACK));

    // No name was ever given, so there is not even a BAM to ask for.
    CVidFont none;
    EXPECT_FALSE(DrawText(none, "A", 0, 8, rClip, 0));
    Deactivate();
}

// ---- bitmap or Windows font ---------------------------------------------------------------------

TEST_F(CVidFontTest, AFaceNameRoutesEveryFontButStates2ToTheWindowsFont)
{
    Activate(EVidFormat::RGB565);
    // A face name is what turns the Windows font on. It belongs to the engine object, so it is
    // cleared again at the end of the test.
    Tessel().m_sFontName = "DejaVu Sans";
    ASSERT_TRUE(Tessel().IsWindowsFont());
    EXPECT_EQ(Tessel().GetFontName(), CString("DejaVu Sans"));

    // STATES2 draws from its BAM through TextOut.
    CVidFont states;
    states.SetResRef(CResRef("STATES2"), FALSE, FALSE);
    FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 2);
    VidRef::Image expected;
    Read(CVIDOMN_SURFACE_BACK, expected);
    const RECT rLock = { 0, 0, 640, 480 };
    const RECT rClip = { 0, 0, 640, 480 };
    const VidRef::Rect rAllRef { 0, 0, 640, 480 };
    // TextOut draws into the surface that the mode has locked, so the lock goes round the call, as
    // in DrawText.
    ASSERT_TRUE(Mode().BKLock(rLock));
    EXPECT_TRUE(Mode().TextOut(&states, "Status", 40, 30, rClip, 0, FALSE));
    EXPECT_TRUE(Mode().BKUnlock());
    VidRef::FontText(expected, 40, 30, VidRef::Rect { 0, 0, 640, 480 },
        VidRef::MakeFont(FontBamBuilder::Box()), VidFontText("Status"), nullptr, VidRef::Display(Format()),
        0);
    EXPECT_EQ(VidRef::CompareImages(expected, Surface(CVIDOMN_SURFACE_BACK), VidRef::Display(Format()), "states2"),
        "");

    // Any other font draws through the Windows font: the face's glyphs, not the bitmap ones, and
    // the gradient is not built.
    CVidFont other;
    other.SetResRef(CResRef("BOXFONT"), FALSE, FALSE);
    other.SetColor(0x00FF00, 0, TRUE);
    EXPECT_FALSE(other.m_bPaletteSet);
    FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 2);
    // What the bitmap path would draw over the same noise. It is kept only to show that the real
    // result differs from it, so that the match with the Windows reference cannot come from the
    // wrong path.
    VidRef::Image bitmap;
    Read(CVIDOMN_SURFACE_BACK, bitmap);
    VidRef::FontText(bitmap, 40, 30, VidRef::Rect { 0, 0, 640, 480 }, VidRef::MakeFont(FontBamBuilder::Box()),
        VidFontText("Status"), nullptr, VidRef::Display(Format()), 0);
    ASSERT_TRUE(Mode().BKLock(rLock));
    VidRef::Image windows;
    Read(CVIDOMN_SURFACE_BACK, windows);
    // A negative font height in GDI means the em and not the cell, and 8 is BOXFONT's base height.
    // The reference takes the top of the cell, so the baseline 30 is reduced by the ascent, which
    // is the height less the descent.
    VidRef::GdiTextOut(windows, VidRef::Display(Format()), VidRef::GdiFont { -8 }, 40,
        30 - (VidRef::GdiTextMetrics(VidRef::GdiFont { -8 }).nHeight - VidRef::GdiTextMetrics(VidRef::GdiFont { -8 }).nDescent),
        U"Status", 0x00FF00, &rAllRef);
    // The count of 1 is compared exactly, because the Windows path can also answer -1, which would
    // pass as true.
    EXPECT_EQ(Mode().TextOut(&other, "Status", 40, 30, rClip, 0, FALSE), 1);
    EXPECT_TRUE(Mode().BKUnlock());
    EXPECT_NE(bitmap.aBytes, Surface(CVIDOMN_SURFACE_BACK));
    EXPECT_EQ(VidRef::CompareImages(windows, Surface(CVIDOMN_SURFACE_BACK), VidRef::Display(Format()), "windows"), "");
    EXPECT_EQ(Bam(other)->GetDemands(), 0);
    Deactivate();
    Tessel().m_sFontName = "";
}

TEST_F(CVidFontTest, DefaultColoursOfWindowsText)
{
    // The colour follows from the font's name alone, and any other name gives white. The values
    // are COLORREF, so 0x9E9064 has red 0x64, green 0x90 and blue 0x9E.
    const struct {
        const char* szName;
        COLORREF rgb;
    } cases[] = { { "VARNEL", 0x9E9064 }, { "STONESML", 0xCECECE }, { "STONEBIG", 0xBCBCBC }, { "BOXFONT", 0xFFFFFF } };
    for (const auto& c : cases) {
        CVidFont font;
        font.SetResRef(CResRef(c.szName), FALSE, FALSE);
        EXPECT_EQ(font.GetDefaultColor(), c.rgb) << c.szName;
    }
}

// ---- the Windows font --------------------------------------------------------------------------

// Code page 1252 bytes as code points (those the tests use are Latin-1).
std::u32string Codes(const std::string& s)
{
    std::u32string u;
    // The step through uint8_t matters where char is signed: 0xE9 would otherwise be extended to
    // 0xFFFFFFE9 instead of becoming code point E9.
    for (char c : s)
        u += static_cast<char32_t>(static_cast<uint8_t>(c));
    return u;
}

// The same served BAMs and helpers as CVidFontTest, but with a face name set, so that text is
// measured and drawn by the Windows font.
class CVidFontWindowsTest : public CVidFontTest {
protected:
    void SetUp() override
    {
        CVidFontTest::SetUp();
        Tessel().m_sFontName = "DejaVu Sans";
    }
    void TearDown() override
    {
        // Cleared before the base class shuts down, as the tests of the bitmap path rely on an
        // empty face name.
        Tessel().m_sFontName = "";
        CVidFontTest::TearDown();
    }
};

// The BAM's base height is the em of the face; the heights are the face's metrics at that em,
// read once.
TEST_F(CVidFontWindowsTest, HeightsAndWidthsComeFromTheFace)
{
    Activate(EVidFormat::RGB565);
    // BOX13's base height of 13 becomes the em. The font then reports the face's own metrics, not
    // the 13 and 16 of the BAM.
    const VidRef::GdiFont face { -13 };
    const VidRef::GdiMetrics m = VidRef::GdiTextMetrics(face);
    ASSERT_GT(m.nHeight, 0) << "the face loads";
    CVidFont font;
    font.SetResRef(CResRef("BOX13"), FALSE, FALSE);
    EXPECT_EQ(font.GetBaseHeight(FALSE), m.nHeight - m.nDescent);
    EXPECT_EQ(font.GetFontHeight(FALSE), m.nHeight);
    // The handle is kept to show that a later height query uses the same font object and does not
    // make a second one.
    const HFONT hMade = font.m_hFont;
    EXPECT_NE(hMade, nullptr);
    EXPECT_TRUE(font.m_bWindowsFontMade);
    EXPECT_EQ(font.GetFontHeight(FALSE), m.nHeight);
    EXPECT_EQ(font.m_hFont, hMade) << "made once";

    // "AVAV" is expected to be exactly twice "AV", so no adjustment may be made between the V and
    // the A where the halves meet.
    const struct {
        std::string sText;
        int nWidth;
    } cases[] = {
        { "", 0 },
        { "AV", VidRef::GdiTextExtent(face, U"AV") },
        { "AVAV", 2 * VidRef::GdiTextExtent(face, U"AV") },
        { "Hello", VidRef::GdiTextExtent(face, U"Hello") },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(font.GetWindowsStringLength(0, VidFontBytes(c.sText)), c.nWidth) << c.sText;
        EXPECT_EQ(font.GetStringLength(VidFontBytes(c.sText), FALSE), c.nWidth) << c.sText;
    }
    // Guards the rows above: if the face gave no widths, 0 would equal 0 and they would all pass.
    EXPECT_GT(cases[1].nWidth, 0);
    EXPECT_EQ(Bam(font)->GetDemands(), 0);

    // A new name makes the font again on next use.
    font.SetResRef(CResRef("BOXFONT"), FALSE, FALSE);
    // SetResRef only marks the font as not made. The height query below makes it again, now with
    // an em of 8 from BOXFONT.
    EXPECT_FALSE(font.m_bWindowsFontMade);
    EXPECT_EQ(font.GetFontHeight(FALSE), VidRef::GdiTextMetrics(VidRef::GdiFont { -8 }).nHeight);
    Deactivate();
}

// Without a current display mode the Windows font neither measures nor draws: -1 from both; the
// font is still made, and the heights fall back to the BAM's.
TEST_F(CVidFontWindowsTest, NoDisplayModeAnswersMinusOne)
{
    Activate(EVidFormat::RGB565);
    // The current mode is found through the active engine, so taking the engine away leaves no
    // mode. The pointer is kept and put back before Deactivate.
    CEngine* pEngine = Tessel().m_pActiveEngine;
    Tessel().m_pActiveEngine = nullptr;
    ASSERT_EQ(Tessel().GetCurrentVideoMode(), nullptr);
    CVidFont font;
    font.SetResRef(CResRef("BOX13"), FALSE, FALSE);
    EXPECT_EQ(font.GetStringLength(CString("AV"), FALSE), -1);
    EXPECT_EQ(font.GetWindowsStringLength(0, CString("AV")), -1);
    EXPECT_EQ(font.RenderWindowsFont(0, CString("AV"), 0, 20, RECT { 0, 0, 640, 480 }, 0, FALSE), -1);
    // 16 and 13 are the heights stored in BOX13, the same as without a face name, since the face
    // cannot be measured here.
    EXPECT_EQ(font.GetFontHeight(FALSE), 16);
    EXPECT_EQ(font.GetBaseHeight(FALSE), 13);
    EXPECT_TRUE(font.m_bWindowsFontMade);
    EXPECT_EQ(Bam(font)->GetDemands(), 0);
    Tessel().m_pActiveEngine = pEngine;
    Deactivate();
}

// Windows text is drawn in the text colour, or with equal colours in the BAM's default colour,
// tinted on request, with the cell's top at the baseline less the base height, clipped.
TEST_F(CVidFontWindowsTest, RenderWindowsFontEqualsTheReference)
{
    const struct {
        const char* szCase;
        const char* szFont;
        COLORREF rgbFg;
        // Equal colours mean "no colour chosen", whatever they are: 0x123456 on 0x123456 still
        // gives STONEBIG its default 0xBCBCBC. With different colours the text takes rgbFg.
        COLORREF rgbBg;
        DWORD dwFlags;
        std::string sText;
        RECT rClip;
        // The colour after any tint. In the tinted row each channel of 0xBC, which is 188, is
        // scaled by 0x80: 188 * 128 / 256 = 94, which is 0x5E.
        COLORREF rgbExpected;
    } cases[] = {
        { "STONEBIG, equal colours", "STONEBIG", 0x123456, 0x123456, 0, "H", RECT { 0, 0, 640, 480 }, 0xBCBCBC },
        { "VARNEL", "VARNEL", 0xFFFFFF, 0xFFFFFF, 0, "Varnel", RECT { 0, 0, 640, 480 }, 0x9E9064 },
        { "STONESML", "STONESML", 0xFFFFFF, 0xFFFFFF, 0, "Small", RECT { 0, 0, 640, 480 }, 0xCECECE },
        { "another name", "BOXFONT", 0xFFFFFF, 0xFFFFFF, 0, "Box", RECT { 0, 0, 640, 480 }, 0xFFFFFF },
        { "STONEBIG, tint", "STONEBIG", 0xFFFFFF, 0xFFFFFF, CVIDPALETTE_TINT, "Tint", RECT { 0, 0, 640, 480 },
            0x5E5E5E },
        { "text colour", "BOX13", 0x2040C0, 0, 0, "Colour", RECT { 0, 0, 640, 480 }, 0x2040C0 },
        { "clip cuts the glyphs", "BOX13", 0x00C0FF, 0, 0, "Clipped", RECT { 24, 32, 40, 38 }, 0x00C0FF },
        { "E9 under 1252", "BOX13", 0xFFFFFF, 0, 0, "caf\xE9", RECT { 0, 0, 640, 480 }, 0xFFFFFF },
    };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.szCase);
            CVidFont font;
            font.SetResRef(CResRef(c.szFont), FALSE, FALSE);
            font.SetColor(c.rgbFg, c.rgbBg, TRUE);
            font.SetTintColor(0x808080);
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 6);
            VidRef::Image expected;
            Read(CVIDOMN_SURFACE_BACK, expected);
            // The Windows path is given the number of the surface and not its address, and it is
            // called without a lock, unlike Render in DrawText.
            EXPECT_EQ(font.RenderWindowsFont(
                          CVIDOMN_SURFACE_BACK, VidFontBytes(c.sText), 20, 40, c.rClip, c.dwFlags, FALSE),
                1);
            const int nBase = font.GetBaseHeight(FALSE);
            const VidRef::Rect rClip { c.rClip.left, c.rClip.top, c.rClip.right, c.rClip.bottom };
            // The em follows from the BAM served under the name: 13 for STONEBIG and BOX13, which
            // come from the 13-high builder, and 8 for the others.
            VidRef::GdiTextOut(expected, VidRef::Display(eFormat),
                VidRef::GdiFont { std::string(c.szFont) == "STONEBIG" || std::string(c.szFont) == "BOX13" ? -13 : -8 }, 20, 40 - nBase, Codes(c.sText), c.rgbExpected,
                &rClip);
            EXPECT_EQ(VidRef::CompareImages(
                          expected, Surface(CVIDOMN_SURFACE_BACK), VidRef::Display(eFormat), "font-windows"),
                "");
            EXPECT_EQ(Bam(font)->GetDemands(), 0);
        }
        Deactivate();
    }
}

// "H" at (20, 40) in STONEBIG: every ink pixel is 0xBCBCBC converted, and the glyph stands on the
// baseline (its lowest ink row is 39).
TEST_F(CVidFontWindowsTest, TheGlyphStandsOnTheBaseline)
{
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP32 }) {
        Activate(eFormat);
        CVidFont font;
        font.SetResRef(CResRef("STONEBIG"), FALSE, FALSE);
        const DWORD dwBack = eFormat == EVidFormat::RGB565 ? 0x0841 : 0x00102030;
        // 0xBCBCBC in 5, 6 and 5 bits: 188 >> 3 is 23 and 188 >> 2 is 47, so the pixel is 23 << 11
        // | 47 << 5 | 23 = 0xBDF7. No colours are set on the font, so STONEBIG's default applies.
        const DWORD dwInk = eFormat == EVidFormat::RGB565 ? 0xBDF7 : 0x00BCBCBC;
        // A flat background in place of noise, so that every pixel that differs from it can be
        // counted as ink.
        for (LONG y = 0; y < 80; y++)
            for (LONG x = 0; x < 60; x++)
                SetPixel(CVIDOMN_SURFACE_BACK, x, y, dwBack);
        EXPECT_EQ(font.RenderWindowsFont(CVIDOMN_SURFACE_BACK, CString("H"), 20, 40, RECT { 0, 0, 640, 480 }, 0, FALSE), 1);
        int nLowest = -1;
        int nInk = 0;
        for (LONG y = 0; y < 80; y++) {
            for (LONG x = 0; x < 60; x++) {
                const DWORD v = GetPixel(CVIDOMN_SURFACE_BACK, x, y);
                if (v != dwBack) {
                    // One exact value for every ink pixel: a smoothed edge, blended with the
                    // background, would fail here.
                    EXPECT_EQ(v, dwInk) << x << "," << y;
                    // The rows are read from top to bottom, so the last assignment leaves the
                    // lowest one.
                    nLowest = static_cast<int>(y);
                    nInk++;
                }
            }
        }
        // Without this check a glyph that drew nothing would pass the colour check in the loop.
        EXPECT_GT(nInk, 10);
        EXPECT_EQ(nLowest, 39);
        Deactivate();
    }
}

// ---- word wrap with a real font -----------------------------------------------------------------

// Every glyph of the FIXED font is 10 pixels wide; the lines of each row are as they were when the
// font measured every byte as 10 pixels, and the demand is given back.
TEST_F(CVidFontTest, WordWrapMeasuresWithTheFont)
{
    struct Case {
        const char* szName;
        std::string sText;
        // The limit in pixels, which a line may reach but not pass. "aaa bbb" measures 70, so it
        // stays whole at 75 and is split at 69. Double-byte text keeps 10 pixels free, so 85 then
        // wraps like 75.
        WORD nWidth;
        BYTE nMaxLines;
        BOOL bDBCS;
        // Concerns only a line break found on the last line: TRUE cuts the text there, FALSE keeps
        // the break and all that follows. Text that is merely too wide stays whole on the last
        // line either way.
        BOOL bCutLastLine;
        // A line also ends at the first blank where it has reached this width. With 30, "aaa" and
        // its blank measure 40, so each word gets its own line although 200 pixels are free.
        // 0xFFFF is far beyond the widths used here and turns the rule off.
        WORD nBreakWidth;
        BOOL bBreakAnywhere;
        std::vector<std::string> lines;
        BYTE nExpected;
    };
    const Case cases[] = {
        { "two words fit", "aaa bbb ccc", 75, 3, FALSE, TRUE, 0xFFFF, FALSE, { "aaa bbb", "ccc", "" }, 2 },
        { "one word per line", "aaa bbb ccc", 69, 3, FALSE, TRUE, 0xFFFF, FALSE, { "aaa", "bbb", "ccc" }, 3 },
        { "last line keeps the rest", "aaa bbb ccc", 75, 1, FALSE, TRUE, 0xFFFF, FALSE, { "aaa bbb ccc" }, 1 },
        { "break width", "aaa bbb ccc", 200, 3, FALSE, TRUE, 30, FALSE, { "aaa", "bbb", "ccc" }, 3 },
        { "double-byte margin", "aaa bbb ccc", 85, 3, TRUE, TRUE, 0xFFFF, FALSE, { "aaa bbb", "ccc", "" }, 2 },
        { "line feed", "ab\ncd", 200, 2, FALSE, TRUE, 0xFFFF, FALSE, { "ab", "cd" }, 2 },
        { "line feed on the last line, kept", "ab\ncd", 200, 1, FALSE, FALSE, 0xFFFF, FALSE, { "ab\ncd" }, 1 },
        { "line feed on the last line, cut", "ab\ncd", 200, 1, FALSE, TRUE, 0xFFFF, FALSE, { "ab" }, 1 },
        { "carriage return", "ab\rcd", 200, 3, FALSE, TRUE, 0xFFFF, FALSE, { "ab", "cd", "" }, 2 },
        { "no space: cut before the character", "abcdefgh", 45, 2, FALSE, TRUE, 0xFFFF, FALSE,
            { "abcd", "efgh" }, 2 },
        // 82 61 is one glyph of 10 pixels: with 29 - 10 pixels "a" fits and the pair does not, and
        // the pair is never split.
        { "a double-byte character is never split", "a\x82\x61"
                                                    "b",
            29, 2, TRUE, TRUE, 0xFFFF, TRUE, { "a", "\x82\x61"
                                                    "b" },
            2 },
    };
    PlHookCodePage(932);
    CVidFont font;
    font.SetResRef(CResRef("FIXED"), FALSE, FALSE);
    ASSERT_NE(Bam(font), nullptr);
    for (const Case& c : cases) {
        Tessel().m_bDBCSEnabled = c.bDBCS;
        // Filled with "junk" so that the rows expecting "" show that DBCSWordWrap empties the
        // lines it does not use.
        std::vector<CString> lines(c.nMaxLines, CString("junk"));
        const BYTE nLines = DBCSWordWrap(font, VidFontBytes(c.sText), c.nWidth, c.nMaxLines, lines.data(),
            c.bBreakAnywhere, FALSE, c.bCutLastLine, c.nBreakWidth);
        EXPECT_EQ(nLines, c.nExpected) << c.szName;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(ToBytes(lines[i]), c.lines[i]) << c.szName << ", line " << i;
        }
        EXPECT_EQ(Bam(font)->GetDemands(), 0) << c.szName;
    }
    Tessel().m_bDBCSEnabled = FALSE;

    // Nothing to do, or no font to measure with: 0 lines.
    CString lines[3];
    // Each call has one thing missing: the text, the width, the line count or the place for the
    // lines.
    EXPECT_EQ(DBCSWordWrap(font, CString(""), 100, 3, lines), 0);
    EXPECT_EQ(DBCSWordWrap(font, CString("abc"), 0, 3, lines), 0);
    EXPECT_EQ(DBCSWordWrap(font, CString("abc"), 100, 0, lines), 0);
    EXPECT_EQ(DBCSWordWrap(font, CString("abc"), 100, 3, nullptr), 0);
    CVidFont broken;
    broken.SetResRef(CResRef("BROKEN"), FALSE, FALSE);
    EXPECT_EQ(DBCSWordWrap(broken, CString("abc"), 100, 3, lines), 0);
    EXPECT_EQ(Bam(broken)->GetDemands(), 0);
    CVidFont none;
    EXPECT_EQ(DBCSWordWrap(none, CString("abc"), 100, 3, lines), 0);
    // With the font demanded by the caller, no demand is made.
    ASSERT_NE(Bam(font)->Demand(), nullptr);
    // "aaa" and the blank take 40 of 45 pixels and the next b would make 50, so the text is cut at
    // the blank. The count stays 1, the caller's own demand.
    EXPECT_EQ(DBCSWordWrap(font, CString("aaa bbb"), 45, 2, lines, FALSE, TRUE), 2);
    EXPECT_EQ(Bam(font)->GetDemands(), 1);
    Bam(font)->Release();
}

// The wrap as it was first written, kept as the reference: every line is a copy of all that
// remains, cut where the line ends, and each prefix is measured whole.
std::vector<std::string> ReferenceWordWrap(CVidFont& font, const std::string& sText, WORD nWidth,
    int nMaxLines, BOOL bBreakAnywhere, BOOL bCutLastLine, WORD nBreakWidth, BOOL bDBCS)
{
    // All lines exist from the start and the vector is not resized inside the loop, so the
    // reference sLine stays valid while the line after it is filled.
    std::vector<std::string> lines(static_cast<size_t>(nMaxLines));
    if (sText.empty()) {
        return {};
    }
    lines[0] = sText;
    // With a width below 10 the limit becomes negative, and then not even a 0-wide glyph fits. The
    // sum is done in int so that it cannot wrap round.
    const int nMargin = bDBCS ? 10 : 0;
    int nLine = 0;
    // The line is tested while it still holds all the remaining text. A line that becomes empty
    // because it began with a line break therefore still counts: "\n\n\n" gives three lines when
    // there is room.
    while (nLine < nMaxLines && !lines[static_cast<size_t>(nLine)].empty()) {
        std::string& sLine = lines[static_cast<size_t>(nLine)];
        const bool bLastLine = nLine + 1 >= nMaxLines;
        const int nLength = static_cast<int>(sLine.size());
        int nSpace = -1;
        int nIndex = 0;
        while (nIndex < nLength) {
            const uint8_t c = static_cast<uint8_t>(sLine[static_cast<size_t>(nIndex)]);
            // A lead byte takes whatever follows as its second byte, even a line break or a blank,
            // so 82 0A is one character and ends no line. At the end of the text a lead byte
            // stands alone.
            const int nChar = (bDBCS && Lead932(c) && nIndex + 1 < nLength) ? 2 : 1;
            const int nEnd = nIndex + nChar - 1;
            if (nChar == 1 && (c == '\r' || c == '\n')) {
                // The rest is copied to the next line before this one is cut, as the cut would
                // lose it. The break itself belongs to neither line.
                if (!bLastLine) {
                    lines[static_cast<size_t>(nLine) + 1] = sLine.substr(static_cast<size_t>(nIndex) + 1);
                }
                if (!bLastLine || bCutLastLine) {
                    sLine.resize(static_cast<size_t>(nIndex));
                }
                break;
            }
            const bool bSpace = nChar == 1 && c == ' ';
            if (bSpace) {
                // Noted before the measuring, so a blank that is itself too much can be the place
                // to cut: at 75 pixels and 10 per glyph the blank after "aaa bbb" makes 80, and
                // the cut falls exactly there.
                nSpace = nIndex;
            }
            // The whole prefix is measured again for each character, which is slow but simple.
            // TRUE means that the caller has to hold the BAM for the whole wrap.
            const int nMeasured
                = font.GetStringLength(VidFontBytes(sLine.substr(0, static_cast<size_t>(nEnd) + 1)), TRUE);
            if (nMeasured > static_cast<int>(nWidth) - nMargin || (nMeasured >= nBreakWidth && bSpace)) {
                // On the last line nothing is cut: all that remains stays in it, however wide.
                if (!bLastLine) {
                    const size_t nCut
                        = static_cast<size_t>(!bBreakAnywhere && nSpace != -1 ? nSpace : nIndex);
                    // A cut at a blank drops that blank, while a cut before a character drops
                    // nothing. If the first character is already too wide, nCut is 0: this line
                    // becomes empty and the next one gets the same text again, until the last line
                    // takes it all.
                    const size_t nRest = !bBreakAnywhere && nSpace != -1 ? nCut + 1 : nCut;
                    lines[static_cast<size_t>(nLine) + 1] = sLine.substr(nRest);
                    sLine.resize(nCut);
                }
                break;
            }
            nIndex = nEnd + 1;
        }
        ++nLine;
    }
    // Drops the lines that were never reached, so the size of the result is the line count
    // DBCSWordWrap should return.
    lines.resize(static_cast<size_t>(nLine));
    return lines;
}

// The wrap read in place (DBCSWrapLine) and DBCSWordWrap give the reference's lines for texts
// with double-byte characters (whole, split by the end of the text, with missing glyphs), words
// wider than the line, line breaks, trailing and leading blanks, 0-wide glyphs and no text, at
// several widths, line counts and settings, with double-byte text off and on.
TEST_F(CVidFontTest, WrapInPlaceAgreesWithTheReference)
{
    // Some literals are split after an escape because a hex escape takes every hex digit that
    // follows: without the split, the b after \x61 would become part of it.
    const std::string texts[] = {
        "",
        "a",
        " ",
        "aaa bbb ccc ddd",
        "aaa bbb   ",
        "   aaa bbb",
        "averyveryverylongwordthatneverfits and more",
        "ab\ncd\n\nef\r\ngh\n",
        "\n\n\n",
        "x \n y \r z ",
        "a\x82\x61"
        "b\x82\x62\x82\x63 \x82\x64\x82\x65\x82\x66\x82\x67\x82\x68",
        "\x82\x61\x82\x62\x82\x63\x82\x64\x82\x65\x82\x66\x82\x67\x82\x68\x82\x69\x82\x6A",
        "ends on a lead byte \x82",
        "\x82\n\x82\r\x82 \x82",
        "missing glyphs \x82\xF0\x82\xF1\x82\xF2 then text",
        "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01 zero \x01\x02\x01\x02 wide",
        "tab\there\tand\tthere, a long run of words to wrap over several lines of the box",
    };
    // 1 is too narrow for any glyph that has a width, and 1 and 9 lie below the 10 pixels kept
    // free for double-byte text, which makes the limit negative.
    const WORD widths[] = { 1, 9, 12, 23, 30, 45, 70, 200 };
    const BYTE counts[] = { 1, 2, 3, 8, 255 };
    struct Setting {
        BOOL bBreakAnywhere;
        BOOL bCutLastLine;
        WORD nBreakWidth;
    };
    const Setting settings[]
        = { { FALSE, TRUE, 0xFFFF }, { TRUE, TRUE, 0xFFFF }, { FALSE, FALSE, 0xFFFF }, { FALSE, TRUE, 20 } };
    PlHookCodePage(932);
    CVidFont font;
    font.SetResRef(CResRef("DBCSFONT"), FALSE, FALSE);
    ASSERT_NE(Bam(font), nullptr);
    // Held for the whole test, because the reference and the wrap both measure as if the caller
    // had the BAM.
    ASSERT_NE(Bam(font)->Demand(), nullptr);
    for (BOOL bDBCS : { FALSE, TRUE }) {
        Tessel().m_bDBCSEnabled = bDBCS;
        for (const std::string& sText : texts) {
            for (WORD nWidth : widths) {
                for (BYTE nMaxLines : counts) {
                    for (const Setting& s : settings) {
                        SCOPED_TRACE(testing::Message()
                            << "dbcs " << bDBCS << ", text \"" << sText << "\", width " << nWidth
                            << ", lines " << int(nMaxLines) << ", setting " << (&s - settings));
                        const std::vector<std::string> expected = ReferenceWordWrap(
                            font, sText, nWidth, nMaxLines, s.bBreakAnywhere, s.bCutLastLine, s.nBreakWidth, bDBCS);

                        std::vector<CString> lines(nMaxLines, CString("junk"));
                        const BYTE nLines = DBCSWordWrap(font, VidFontBytes(sText), nWidth, nMaxLines,
                            lines.data(), s.bBreakAnywhere, TRUE, s.bCutLastLine, s.nBreakWidth);
                        ASSERT_EQ(nLines, expected.size());
                        // No text leaves the lines as they were; otherwise those not filled are empty.
                        const std::string sUnfilled = sText.empty() ? "junk" : "";
                        // All lines are checked, not only those counted, so that text written past
                        // the returned count is noticed.
                        for (size_t i = 0; i < lines.size(); ++i) {
                            EXPECT_EQ(ToBytes(lines[i]), i < expected.size() ? expected[i] : sUnfilled) << i;
                        }

                        // The same lines read in place, one at a time.
                        const CString sWhole = VidFontBytes(sText);
                        std::vector<std::string> inPlace;
                        int nStart = 0;
                        // The same two stops as in the reference: the line count is reached or no
                        // text is left. The count is what ends the loop when nothing fits, since
                        // nNext may then equal nStart.
                        while (static_cast<int>(inPlace.size()) < nMaxLines && nStart < sWhole.GetLength()) {
                            // -1 lies below every start, so a result that DBCSWrapLine does not
                            // write fails the first comparison after the call.
                            int nEnd = -1;
                            int nNext = -1;
                            DBCSWrapLine(font, sWhole, nStart, nWidth, inPlace.size() + 1 >= nMaxLines,
                                s.bBreakAnywhere, s.bCutLastLine, s.nBreakWidth, &nEnd, &nNext);
                            // The line is the text from nStart up to nEnd, and the next one begins
                            // at nNext. What lies between the two is the blank or line break that
                            // was dropped.
                            ASSERT_LE(nStart, nEnd);
                            ASSERT_LE(nEnd, nNext);
                            ASSERT_LE(nNext, sWhole.GetLength());
                            inPlace.push_back(sText.substr(
                                static_cast<size_t>(nStart), static_cast<size_t>(nEnd - nStart)));
                            nStart = nNext;
                        }
                        EXPECT_EQ(inPlace, expected);
                    }
                }
            }
        }
    }
    Bam(font)->Release();
    Tessel().m_bDBCSEnabled = FALSE;
}

// A long text is read once: wrapping a megabyte, into lines or into one line of glyphs 0 pixels
// wide (which never fills), examines each byte a bounded number of times.
TEST_F(CVidFontTest, WrappingAMegabyteExaminesEachByteABoundedNumberOfTimes)
{
    const int nSize = 1 << 20;
    std::string sWords;
    while (static_cast<int>(sWords.size()) < nSize) {
        sWords += "lorem ipsum\x82\x61 dolor sit amet\n";
    }
    // Byte 01 has a glyph 0 pixels wide, so this text never reaches the limit, and it has no line
    // break or blank to stop at.
    const std::string sZeroWide(static_cast<size_t>(nSize), '\x01');
    PlHookCodePage(932);
    CVidFont font;
    font.SetResRef(CResRef("DBCSFONT"), FALSE, FALSE);
    ASSERT_NE(Bam(font), nullptr);
    ASSERT_NE(Bam(font)->Demand(), nullptr);
    for (BOOL bDBCS : { FALSE, TRUE }) {
        Tessel().m_bDBCSEnabled = bDBCS;
        for (const std::string* pText : { static_cast<const std::string*>(&sWords), &sZeroWide }) {
            const CString sText = VidFontBytes(*pText);
            // The counter keeps running over all wraps, so only the difference across one run is
            // meaningful.
            const ULONGLONG nBefore = DBCSWrapBytesExamined();
            int nStart = 0;
            int nLines = 0;
            std::string sJoined;
            while (nStart < sText.GetLength()) {
                int nEnd = 0;
                int nNext = 0;
                DBCSWrapLine(font, sText, nStart, 60, FALSE, FALSE, FALSE, 0xFFFF, &nEnd, &nNext);
                // Here nothing limits the number of lines, so a call that made no progress would
                // loop for ever.
                ASSERT_LT(nStart, nNext);
                // Joined up to nNext and not to nEnd, so the dropped blanks and line breaks are
                // included and the result must equal the input, with nothing skipped or read
                // twice.
                sJoined.append(*pText, static_cast<size_t>(nStart), static_cast<size_t>(nNext - nStart));
                nStart = nNext;
                ++nLines;
            }
            EXPECT_EQ(sJoined, *pText);
            const ULONGLONG nExamined = DBCSWrapBytesExamined() - nBefore;
            // A few bytes are read again when a line goes back to its last blank, so the bound is
            // 3 per byte and not 1. A wrap that read the whole rest for each line would pass it by
            // far.
            EXPECT_LE(nExamined, 3ull * pText->size()) << bDBCS << ", " << nLines << " lines";

            // DBCSWordWrap keeps the whole rest on its last line, which it reads once; the 0-wide
            // glyphs all fit on the first.
            CString lines[2];
            const ULONGLONG nBeforeWrap = DBCSWrapBytesExamined();
            const BOOL bZeroWide = pText == &sZeroWide;
            EXPECT_EQ(DBCSWordWrap(font, sText, 60, 2, lines, FALSE, TRUE, FALSE), bZeroWide ? 1 : 2);
            // The word text loses one byte at the cut between its two lines, hence the 1. The
            // 0-wide text fits on one line and loses nothing.
            EXPECT_EQ(lines[0].GetLength() + lines[1].GetLength() + (bZeroWide ? 0 : 1), sText.GetLength());
            EXPECT_LE(DBCSWrapBytesExamined() - nBeforeWrap, 3ull * pText->size());
        }
    }
    Bam(font)->Release();
    Tessel().m_bDBCSEnabled = FALSE;
}

// ---- threads ------------------------------------------------------------------------------------

// Two fonts on one BAM: one is measured on a second thread in bitmap mode, demanding and
// releasing the BAM each time, while the main thread draws with the other.
TEST_F(CVidFontTest, ConcurrentMeasureAndDrawOnOneBam)
{
    Activate(EVidFormat::BPP32);
    // Each thread has a CVidFont of its own, because measuring changes the font's current sequence
    // and frame. What the two share is the BAM behind them.
    CVidFont drawn;
    drawn.SetResRef(CResRef("BOXFONT"), FALSE, FALSE);
    CVidFont measured;
    measured.SetResRef(CResRef("BOXFONT"), FALSE, FALSE);
    // Worked out before the worker starts, so the thread only reads it.
    const int nExpected
        = VidRef::TextWidth(VidRef::MakeFont(FontBamBuilder::Box()), VidFontText("Measure me"), nullptr);
    std::thread worker([&] {
        // FALSE makes each call demand and release the BAM itself, so the count keeps changing
        // while the main thread draws from the same tables.
        for (int i = 0; i < 300; i++) {
            EXPECT_EQ(measured.GetStringLength(CString("Measure me"), FALSE), nExpected);
            EXPECT_EQ(measured.GetFontHeight(FALSE), 10);
        }
    });
    for (int i = 0; i < 100; i++) {
        EXPECT_TRUE(DrawText(drawn, "Drawn text", i, 20 + i, RECT { 0, 0, 640, 480 }, 0));
    }
    // The worker uses local variables by reference, so it has to end before they do. The count
    // below also means something only when neither thread can hold a demand.
    worker.join();
    EXPECT_EQ(Bam(drawn)->GetDemands(), 0);
    Deactivate();
}

} // namespace
