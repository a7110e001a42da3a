// The sprite cell's 16-bit writers at 5-6-5 and 5-5-5: run-length decoding across rows, what each
// writer does with the transparent, shadow and key pixels, the shadow, translucent and brightest
// mixes, the clipped writer's window, doubled frames, and that nothing is written outside the
// frame (or the clip) even for runs past the frame's end.
//
// The writers draw into a canvas held in plain memory: rows with an odd pitch and the frame's
// top-left pixel on an odd address (pixels must be accessed byte-wise), with a border of
// untouched pixels around the frame that must come back unchanged.
#include "CSpriteFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CResCell.h"
#include "CVidCell.h"
#include "CVidImage.h"
#include "CVidMode.h"
#include "CVidPalette.h"

namespace {

const int BORDER = 3;

// A w x h area of 16-bit pixels with a border of BORDER pixels, addressed from the frame's
// top-left pixel; rows have an odd pitch and start on odd addresses.
class CCanvas {
public:
    CCanvas(int nWidth, int nHeight)
        : m_nWidth(nWidth)
        , m_nHeight(nHeight)
        , m_lPitch((nWidth + 2 * BORDER) * 2 + 3)
        , m_aBytes(1 + static_cast<size_t>(m_lPitch) * (nHeight + 2 * BORDER))
    {
    }
    LONG Pitch() const { return m_lPitch; }
    // Pixel (x, y) of the frame; x and y may reach BORDER pixels outside it.
    BYTE* At(int x, int y)
    {
        return m_aBytes.data() + 1 + static_cast<ptrdiff_t>(y + BORDER) * m_lPitch + 2 * (x + BORDER);
    }
    // Pixel (0, 0) of the "surface" the clipped writer sees: the border's top-left.
    BYTE* Surface() { return At(-BORDER, -BORDER); }
    WORD Get(int x, int y)
    {
        WORD w;
        memcpy(&w, At(x, y), 2);
        return w;
    }
    void Set(int x, int y, WORD w) { memcpy(At(x, y), &w, 2); }
    void Fill(WORD w)
    {
        for (int y = -BORDER; y < m_nHeight + BORDER; y++) {
            for (int x = -BORDER; x < m_nWidth + BORDER; x++) {
                Set(x, y, w);
            }
        }
    }
    // Every pixel of the border holds w.
    bool BorderIs(WORD w)
    {
        for (int y = -BORDER; y < m_nHeight + BORDER; y++) {
            for (int x = -BORDER; x < m_nWidth + BORDER; x++) {
                const bool bInside = x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight;
                if (!bInside && Get(x, y) != w) {
                    ADD_FAILURE() << "border pixel (" << x << ", " << y << ") changed";
                    return false;
                }
            }
        }
        return true;
    }

private:
    int m_nWidth;
    int m_nHeight;
    LONG m_lPitch;
    std::vector<BYTE> m_aBytes;
};

enum EWriter { W_PLAIN, W_SHADOW, W_BRIGHTEST, W_TRANSLUCENT, W_CLIPPED };

const char* WriterName(EWriter e)
{
    static const char* const aNames[]
        = { "Render16", "RenderShadow16", "RenderBrightest16", "RenderTranslucent16", "RenderClipped16" };
    return aNames[e];
}

// Frame from index rows.
BamFrameSpec FrameOf(WORD nWidth, WORD nHeight, std::vector<BYTE> aPixels, BamFrameSpec::EStore eStore)
{
    BamFrameSpec frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    frame.aPixels = std::move(aPixels);
    frame.eStore = eStore;
    return frame;
}

BamFrameSpec RawFrame(WORD nWidth, WORD nHeight, std::vector<BYTE> aRaw)
{
    BamFrameSpec frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    frame.eStore = BamFrameSpec::RAW;
    frame.aRaw = std::move(aRaw);
    return frame;
}

// Sequences of the test BAM "R16", one frame each:
enum ESequence {
    SEQ_RUNS, // raw 4 x 4: count 0, a run of 8 from column 0
    SEQ_PAST_END, // raw 4 x 2: a run reaching past the frame's end
    SEQ_INDEX3_RLE, // RLE index 3, index 0 drawn as a pixel (4 x 3)
    SEQ_INDEX3_PLAIN, // the same pixels stored plain
    SEQ_SHADOW_RLE, // 3 x 2: shadow pixels and index 2
    SEQ_SHADOW_PLAIN,
    SEQ_SPRITE_RLE, // 40 x 30 seeded, RLE index 0
    SEQ_SPRITE_PLAIN, // the same pixels stored plain
    SEQ_COUNT
};

const std::vector<BYTE>& Index3Pixels()
{
    static const std::vector<BYTE> a = { 0, 0, 3, 3, 3, 3, 2, 0, 4, 3, 3, 0 };
    return a;
}

const std::vector<BYTE>& ShadowPixels()
{
    static const std::vector<BYTE> a = { 1, 2, 1, 0, 1, 2 };
    return a;
}

const std::vector<BYTE>& SpritePixels()
{
    static const std::vector<BYTE> a = BamBuilder::RandomPixels(40, 30, 0, 77);
    return a;
}

BamBuilder R16Bam(BYTE nRleIndex, std::initializer_list<BamFrameSpec> frames)
{
    BamBuilder bam;
    bam.SetRleIndex(nRleIndex);
    for (const BamFrameSpec& frame : frames) {
        bam.AddSequence({ bam.AddFrame(frame) });
    }
    return bam;
}

class CVidCellRender16Test : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        ServeBam("RLEEDGE", BamBuilder::RleEdge());
        ServeBam("WIDE", BamBuilder::Wide());
        ServeBam("EMPTY", BamBuilder::Empty());
        ServeBam("R16",
            R16Bam(0,
                { RawFrame(4, 4, { 0, 0, 2, 3, 4, 0, 7, 5, 6, 7, 8 }), RawFrame(4, 2, { 2, 3, 0, 200 }),
                    FrameOf(4, 3, Index3Pixels(), BamFrameSpec::RLE),
                    FrameOf(4, 3, Index3Pixels(), BamFrameSpec::PLAIN),
                    FrameOf(3, 2, ShadowPixels(), BamFrameSpec::RLE),
                    FrameOf(3, 2, ShadowPixels(), BamFrameSpec::PLAIN),
                    FrameOf(40, 30, SpritePixels(), BamFrameSpec::RLE),
                    FrameOf(40, 30, SpritePixels(), BamFrameSpec::PLAIN) }));
        // The index-3 frames want RLE index 3: a BAM of their own.
        ServeBam("R16IDX3",
            R16Bam(3,
                { FrameOf(4, 3, Index3Pixels(), BamFrameSpec::RLE),
                    FrameOf(4, 3, Index3Pixels(), BamFrameSpec::PLAIN) }));
    }

    void TearDown() override
    {
        Unbind();
        CSpriteFixture::TearDown();
    }

    // Binds m_cell to frame 0 of sequence nSequence of the BAM, demanded, with the test palette
    // set on the cell (m_aPalette, not re-installed by the writers).
    void Bind(const char* szName, WORD nSequence, BOOL bDouble = FALSE)
    {
        Unbind();
        m_pCell = std::make_unique<CVidCell>();
        m_pCell->m_cResCell.SetResRef(CResRef(szName), TRUE, TRUE);
        m_pRes = m_pCell->m_cResCell.GetRes();
        ASSERT_NE(m_pRes, nullptr) << szName;
        ASSERT_NE(m_pRes->Demand(), nullptr) << szName;
        m_pCell->m_bDoubleSize = bDouble;
        m_pCell->m_pFrame = m_pRes->GetFrame(nSequence, 0, bDouble);
        ASSERT_NE(m_pCell->m_pFrame, nullptr);
        m_pCell->m_cPalette.SetPalette(m_aPalette.data(), 256, CVidPalette::TYPE_RESOURCE);
        m_pCell->m_bPaletteSet = TRUE;
    }

    void Unbind()
    {
        if (m_pRes != nullptr) {
            m_pRes->Release();
            m_pRes = nullptr;
        }
        m_pCell.reset();
    }

    // One writer into the canvas (the clipped writer unclipped, frame at the canvas' origin).
    BOOL Draw(EWriter eWriter, CCanvas& canvas, INT nTransVal = 0)
    {
        CVidCell& cell = *m_pCell;
        switch (eWriter) {
        case W_PLAIN:
            return cell.Render16(canvas.At(0, 0), canvas.Pitch(), 0);
        case W_SHADOW:
            return cell.RenderShadow16(canvas.At(0, 0), canvas.Pitch(), 0);
        case W_BRIGHTEST:
            return cell.RenderBrightest16(canvas.At(0, 0), canvas.Pitch(), 0);
        case W_TRANSLUCENT:
            return cell.RenderTranslucent16(canvas.At(0, 0), canvas.Pitch(), 0, nTransVal);
        case W_CLIPPED: {
            Realize();
            const POINT ptPos = { BORDER, BORDER };
            const POINT ptSource = { 0, 0 };
            const RECT rClip = { 0, 0, 0x7FFF, 0x7FFF };
            return cell.RenderClipped16(canvas.Surface(), canvas.Pitch(), &ptPos, &rClip, 0, &ptSource);
        }
        }
        return FALSE;
    }

    // What the caller of the clipped writer does first.
    void Realize()
    {
        m_pCell->m_cPalette.Realize(CVidImage::m_realizedPalette, 16, 0, m_pCell.get(), 255, FALSE);
    }

    WORD Realized(BYTE nIndex) const { return static_cast<WORD>(CVidImage::m_realizedPalette[nIndex]); }
    WORD Key() { return static_cast<WORD>(Mode().m_dwColorKey); }

    // The 16-bit value of channel fields (r, g, b) in the current format.
    WORD Fields(DWORD r, DWORD g, DWORD b)
    {
        const BOOL b565 = Format() == EVidFormat::RGB565;
        return static_cast<WORD>(b565 ? (r << 11) | (g << 5) | b : (r << 10) | (g << 5) | b);
    }

    // Checks the frame area against a layout: for each pixel the index drawn there as its realized
    // value, or -1 for "the background wBack left".
    void ExpectLayout(CCanvas& canvas, int nWidth, const std::vector<int>& aLayout, WORD wBack)
    {
        for (size_t i = 0; i < aLayout.size(); i++) {
            const int x = static_cast<int>(i % nWidth);
            const int y = static_cast<int>(i / nWidth);
            const WORD wExpected = aLayout[i] < 0 ? wBack : Realized(static_cast<BYTE>(aLayout[i]));
            EXPECT_EQ(canvas.Get(x, y), wExpected) << "pixel (" << x << ", " << y << ")";
        }
    }

    std::vector<RGBQUAD> m_aPalette = BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 5);
    std::unique_ptr<CVidCell> m_pCell;
    CResCell* m_pRes = nullptr;
};

const EVidFormat FORMATS16[] = { EVidFormat::RGB565, EVidFormat::RGB555 };
const EWriter ALL_WRITERS[] = { W_PLAIN, W_SHADOW, W_BRIGHTEST, W_TRANSLUCENT, W_CLIPPED };

// Run-length streams: runs carried across rows, a count of 0, a run past the frame's end, and
// index 0 drawn as a pixel when the RLE index is another. Every writer over black draws the
// frame's colours (brightest: the larger of black and the colour; translucent at 0: the colour).
TEST_F(CVidCellRender16Test, RunLengthStreamsPlacePixelsAcrossRows)
{
    struct SCase {
        const char* szBam;
        WORD nSequence;
        int nWidth;
        int nHeight;
        std::vector<int> aLayout;
    };
    const std::vector<SCase> aCases = {
        // 5 0 1 6 0 4 7 8 9: row 0: 5, 2 skipped, 6; row 1 skipped; row 2: 1 skipped, 7 8 9.
        { "RLEEDGE", 0, 4, 3, { 5, -1, -1, 6, -1, -1, -1, -1, -1, 7, 8, 9 } },
        // 0 0 2 3 4 0 7 5 6 7 8: one pixel skipped; a run of 8 from column 0 skips two rows.
        { "R16", SEQ_RUNS, 4, 4, { -1, 2, 3, 4, -1, -1, -1, -1, -1, -1, -1, -1, 5, 6, 7, 8 } },
        // 2 3 0 200: the run reaches far past the frame: nothing more, nothing outside.
        { "R16", SEQ_PAST_END, 4, 2, { 2, 3, -1, -1, -1, -1, -1, -1 } },
        // RLE index 3: index 0 is a pixel; each row ends after 4 pixels.
        { "R16IDX3", 0, 4, 3, { 0, 0, -1, -1, -1, -1, 2, 0, 4, -1, -1, 0 } },
    };
    for (EVidFormat eFormat : FORMATS16) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        m_aPalette[0] = RGBQUAD { 30, 20, 10, 0 }; // entry 0 not green
        for (const SCase& c : aCases) {
            SCOPED_TRACE(std::string(c.szBam) + " sequence " + std::to_string(c.nSequence));
            for (EWriter eWriter : ALL_WRITERS) {
                SCOPED_TRACE(WriterName(eWriter));
                Bind(c.szBam, c.nSequence);
                CCanvas canvas(c.nWidth, c.nHeight);
                canvas.Fill(0);
                EXPECT_TRUE(Draw(eWriter, canvas));
                ExpectLayout(canvas, c.nWidth, c.aLayout, 0);
                EXPECT_TRUE(canvas.BorderIs(0));
            }
        }
        Unbind();
        Deactivate();
    }
}

// Plain frames: the plain writer writes every index (the RLE index too); the shadow writer leaves
// index 0; the brightest and clipped writers leave the RLE index; the translucent writer leaves
// pixels whose colour is the key (index 5, pure green).
TEST_F(CVidCellRender16Test, PlainFramesSkipWhatEachWriterSkips)
{
    struct SCase {
        EWriter eWriter;
        std::vector<int> aLayout; // pixels 0 0 3 3 / 3 3 2 0 / 4 3 3 0
    };
    const std::vector<SCase> aCases = {
        { W_PLAIN, { 0, 0, 3, 3, 3, 3, 2, 0, 4, 3, 3, 0 } },
        { W_SHADOW, { -1, -1, 3, 3, 3, 3, 2, -1, 4, 3, 3, -1 } },
        { W_BRIGHTEST, { 0, 0, -1, -1, -1, -1, 2, 0, 4, -1, -1, 0 } },
        { W_TRANSLUCENT, { 0, 0, 3, 3, 3, 3, 2, 0, -1, 3, 3, 0 } },
        { W_CLIPPED, { 0, 0, -1, -1, -1, -1, 2, 0, 4, -1, -1, 0 } },
    };
    for (EVidFormat eFormat : FORMATS16) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        m_aPalette[0] = RGBQUAD { 30, 20, 10, 0 };
        m_aPalette[4] = RGBQUAD { 0, 255, 0, 0 }; // index 4 pure green: realized as the key
        for (const SCase& c : aCases) {
            SCOPED_TRACE(WriterName(c.eWriter));
            Bind("R16IDX3", 1);
            CCanvas canvas(4, 3);
            canvas.Fill(0);
            EXPECT_TRUE(Draw(c.eWriter, canvas));
            ASSERT_EQ(Realized(4), Key());
            ExpectLayout(canvas, 4, c.aLayout, 0);
            EXPECT_TRUE(canvas.BorderIs(0));
        }
        Unbind();
        Deactivate();
    }
}

// Shadow pixels (index 1, black shadow colour) over white become half white: (15, 31, 15) at
// 5-6-5, (15, 15, 15) at 5-5-5; other pixels their colour.
TEST_F(CVidCellRender16Test, ShadowPixelsHalveTheBackground)
{
    for (EVidFormat eFormat : FORMATS16) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const WORD wWhite = static_cast<WORD>(SurfaceValue(RGB(255, 255, 255)));
        const WORD wHalf = eFormat == EVidFormat::RGB565 ? Fields(15, 31, 15) : Fields(15, 15, 15);
        for (WORD nSequence : { SEQ_SHADOW_RLE, SEQ_SHADOW_PLAIN }) {
            SCOPED_TRACE(nSequence);
            Bind("R16", nSequence);
            CCanvas canvas(3, 2);
            canvas.Fill(wWhite);
            EXPECT_TRUE(m_pCell->RenderShadow16(canvas.At(0, 0), canvas.Pitch(), 0));
            ASSERT_EQ(Realized(1), 0) << "black shadow colour";
            // 1 2 1 / 0 1 2; index 0 is the RLE index (RLE) or skipped (plain).
            EXPECT_EQ(canvas.Get(0, 0), wHalf);
            EXPECT_EQ(canvas.Get(1, 0), Realized(2));
            EXPECT_EQ(canvas.Get(2, 0), wHalf);
            EXPECT_EQ(canvas.Get(0, 1), wWhite);
            EXPECT_EQ(canvas.Get(1, 1), wHalf);
            EXPECT_EQ(canvas.Get(2, 1), Realized(2));
            EXPECT_TRUE(canvas.BorderIs(wWhite));
        }
        Unbind();
        Deactivate();
    }
}

// Without shadows (m_bShadowOn FALSE) realized slot 1 is the key, so the background shows after
// the keyed copy back. Each writer and storage form settles it its own way: the plain writer
// writes the key in both forms; the shadow and translucent writers write it in the run form and
// leave the pixel in the plain form; the brightest writer mixes with what the FX rectangle holds,
// and over the key fill it stays the key.
TEST_F(CVidCellRender16Test, ShadowsOffLeaveTheBackground)
{
    enum EResult { KEY, LEFT };
    struct SCase {
        EWriter eWriter;
        WORD nSequence;
        EResult eResult;
    };
    const SCase aCases[] = {
        { W_PLAIN, SEQ_SHADOW_RLE, KEY },
        { W_PLAIN, SEQ_SHADOW_PLAIN, KEY },
        { W_SHADOW, SEQ_SHADOW_RLE, KEY },
        { W_SHADOW, SEQ_SHADOW_PLAIN, LEFT },
        { W_TRANSLUCENT, SEQ_SHADOW_RLE, KEY },
        { W_TRANSLUCENT, SEQ_SHADOW_PLAIN, LEFT },
        { W_BRIGHTEST, SEQ_SHADOW_RLE, KEY },
        { W_BRIGHTEST, SEQ_SHADOW_PLAIN, KEY },
    };
    for (EVidFormat eFormat : FORMATS16) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const WORD wBack = static_cast<WORD>(SurfaceValue(RGB(200, 100, 50)));
        for (const SCase& c : aCases) {
            SCOPED_TRACE(std::string(WriterName(c.eWriter)) + " sequence " + std::to_string(c.nSequence));
            Bind("R16", c.nSequence);
            m_pCell->m_bShadowOn = FALSE;
            CCanvas canvas(3, 2);
            const WORD wFill = c.eWriter == W_BRIGHTEST ? Key() : wBack;
            canvas.Fill(wFill);
            EXPECT_TRUE(Draw(c.eWriter, canvas, 64));
            const WORD wExpected = c.eResult == KEY ? Key() : wFill;
            // 1 2 1 / 0 1 2: the shadow pixels.
            EXPECT_EQ(canvas.Get(0, 0), wExpected);
            EXPECT_EQ(canvas.Get(2, 0), wExpected);
            EXPECT_EQ(canvas.Get(1, 1), wExpected);
            EXPECT_TRUE(canvas.BorderIs(wFill));
        }
        Unbind();
        Deactivate();
    }
}

// Black over white by nTransVal: 0, 7, 64, 128, 200, 248, 256 give the background's weight
// 0, 0, 16, 32, 50, 62, 64 sixty-fourths, rounded down; 256 leaves the background untouched.
TEST_F(CVidCellRender16Test, TranslucencyGradesFromFrameToBackground)
{
    struct SCase {
        INT nTransVal;
        DWORD r5;
        DWORD g6;
    };
    const SCase aCases[] = { { 0, 0, 0 }, { 7, 0, 0 }, { 64, 7, 15 }, { 128, 15, 31 }, { 200, 24, 49 },
        { 248, 30, 61 }, { 256, 31, 63 } };
    for (EVidFormat eFormat : FORMATS16) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const WORD wWhite = static_cast<WORD>(SurfaceValue(RGB(255, 255, 255)));
        for (WORD nSequence : { SEQ_SHADOW_RLE, SEQ_SHADOW_PLAIN }) {
            m_aPalette[2] = RGBQUAD { 0, 0, 0, 0 };
            for (const SCase& c : aCases) {
                SCOPED_TRACE(
                    "nTransVal " + std::to_string(c.nTransVal) + " sequence " + std::to_string(nSequence));
                Bind("R16", nSequence);
                CCanvas canvas(3, 2);
                canvas.Fill(wWhite);
                EXPECT_TRUE(m_pCell->RenderTranslucent16(canvas.At(0, 0), canvas.Pitch(), 0, c.nTransVal));
                ASSERT_EQ(Realized(2), 0);
                const WORD wExpected
                    = eFormat == EVidFormat::RGB565 ? Fields(c.r5, c.g6, c.r5) : Fields(c.r5, c.r5, c.r5);
                EXPECT_EQ(canvas.Get(1, 0), wExpected);
                EXPECT_EQ(canvas.Get(2, 1), wExpected);
                EXPECT_EQ(canvas.Get(0, 1), wWhite);
                EXPECT_TRUE(canvas.BorderIs(wWhite));
            }
        }
        Unbind();
        Deactivate();
    }
}

// Brightest: each channel the larger: background (10, 20, 10) and frame (20, 10, 5) give
// (20, 20, 10); a dark frame over a bright background leaves it as it was.
TEST_F(CVidCellRender16Test, BrightestTakesTheLargerChannel)
{
    for (EVidFormat eFormat : FORMATS16) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const int nGDrop = eFormat == EVidFormat::RGB565 ? 2 : 3;
        m_aPalette[2] = RGBQUAD { 5 << 3, static_cast<BYTE>(10 << nGDrop), 20 << 3, 0 };
        m_aPalette[3] = RGBQUAD { 8, 8, 8, 0 };
        for (WORD nSequence : { SEQ_SHADOW_RLE, SEQ_SHADOW_PLAIN }) {
            SCOPED_TRACE(nSequence);
            Bind("R16", nSequence);
            CCanvas canvas(3, 2);
            canvas.Fill(Fields(10, 20, 10));
            EXPECT_TRUE(m_pCell->RenderBrightest16(canvas.At(0, 0), canvas.Pitch(), 0));
            ASSERT_EQ(Realized(2), Fields(20, 10, 5));
            EXPECT_EQ(canvas.Get(1, 0), Fields(20, 20, 10));
            EXPECT_EQ(canvas.Get(2, 1), Fields(20, 20, 10));
            EXPECT_TRUE(canvas.BorderIs(Fields(10, 20, 10)));

            m_aPalette[2] = m_aPalette[3]; // dark
            Bind("R16", nSequence);
            const WORD wBright = static_cast<WORD>(SurfaceValue(RGB(250, 240, 230)));
            canvas.Fill(wBright);
            EXPECT_TRUE(m_pCell->RenderBrightest16(canvas.At(0, 0), canvas.Pitch(), 0));
            EXPECT_EQ(canvas.Get(1, 0), wBright);
            EXPECT_EQ(canvas.Get(2, 1), wBright);
            m_aPalette[2] = RGBQUAD { 5 << 3, static_cast<BYTE>(10 << nGDrop), 20 << 3, 0 };
        }
        Unbind();
        Deactivate();
    }
}

// A 0 x 8 frame: nothing written; the shadow writer answers FALSE, the others TRUE.
TEST_F(CVidCellRender16Test, EmptyFrameWritesNothing)
{
    Activate(EVidFormat::RGB565);
    const std::pair<EWriter, BOOL> aCases[] = { { W_PLAIN, TRUE }, { W_SHADOW, FALSE }, { W_BRIGHTEST, TRUE },
        { W_TRANSLUCENT, TRUE }, { W_CLIPPED, TRUE } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(WriterName(c.first));
        Bind("EMPTY", 0);
        CCanvas canvas(0, 8);
        canvas.Fill(0x1234);
        EXPECT_EQ(Draw(c.first, canvas, 128), c.second);
        EXPECT_TRUE(canvas.BorderIs(0x1234));
    }
}

// The seeded 40 x 30 frame (runs crossing rows, shadow pixels), RLE and plain, through the plain
// writer and the unclipped clipped writer: each pixel its colour, the RLE index left (the plain
// writer writes it in a plain frame).
TEST_F(CVidCellRender16Test, SeededFrameDrawsEveryPixel)
{
    const std::vector<BYTE>& aPixels = SpritePixels();
    for (EVidFormat eFormat : FORMATS16) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        for (WORD nSequence : { SEQ_SPRITE_RLE, SEQ_SPRITE_PLAIN }) {
            for (EWriter eWriter : { W_PLAIN, W_CLIPPED }) {
                SCOPED_TRACE(std::string(WriterName(eWriter)) + " sequence " + std::to_string(nSequence));
                Bind("R16", nSequence);
                CCanvas canvas(40, 30);
                canvas.Fill(0xA5A5);
                EXPECT_TRUE(Draw(eWriter, canvas));
                const bool bLeaveIndex0 = nSequence == SEQ_SPRITE_RLE || eWriter == W_CLIPPED;
                std::vector<int> aLayout(aPixels.begin(), aPixels.end());
                for (int& n : aLayout) {
                    n = (n == 0 && bLeaveIndex0) ? -1 : n;
                }
                ExpectLayout(canvas, 40, aLayout, 0xA5A5);
                EXPECT_TRUE(canvas.BorderIs(0xA5A5));
            }
        }
        Unbind();
        Deactivate();
    }
}

// Doubled frames are decoded to plain form at twice the size: every pixel a 2 x 2 block.
TEST_F(CVidCellRender16Test, DoubledFrameDrawsTwiceTheSize)
{
    Activate(EVidFormat::RGB565);
    const std::vector<BYTE>& aPixels = SpritePixels();
    for (EWriter eWriter : { W_PLAIN, W_CLIPPED }) {
        SCOPED_TRACE(WriterName(eWriter));
        Bind("R16", SEQ_SPRITE_RLE, TRUE);
        ASSERT_EQ(m_pCell->m_pFrame->nWidth, 80);
        CCanvas canvas(80, 60);
        canvas.Fill(0xA5A5);
        EXPECT_TRUE(Draw(eWriter, canvas));
        std::vector<int> aLayout(80 * 60);
        for (int y = 0; y < 60; y++) {
            for (int x = 0; x < 80; x++) {
                const BYTE n = aPixels[(y / 2) * 40 + x / 2];
                // The doubled plain form holds the RLE index where the runs were: the plain
                // writer draws it, the clipped writer skips it.
                aLayout[y * 80 + x] = (n == 0 && eWriter == W_CLIPPED) ? -1 : n;
            }
        }
        ExpectLayout(canvas, 80, aLayout, 0xA5A5);
        EXPECT_TRUE(canvas.BorderIs(0xA5A5));
    }
}

// The clipped writer: a 300 x 2 frame drawn whole; a source offset and a clip rectangle select
// exactly the frame pixels (fx >= sx, fy >= sy) whose places lie inside the clip, RLE and plain;
// a source offset of the frame's size draws nothing.
TEST_F(CVidCellRender16Test, ClippedWriterDrawsTheWindow)
{
    Activate(EVidFormat::RGB565);

    // WIDE, 300 x 2, at (0, 0) of a 320-wide surface.
    {
        Bind("WIDE", 0);
        Realize();
        const std::vector<BYTE> aWide = BamBuilder::Wide().Frames()[0].aPixels;
        std::vector<BYTE> aSurface(320 * 2 * 2, 0xEE);
        const POINT ptPos = { 0, 0 };
        const POINT ptSource = { 0, 0 };
        const RECT rClip = { 0, 0, 320, 2 };
        EXPECT_TRUE(m_pCell->RenderClipped16(aSurface.data(), 640, &ptPos, &rClip, 0, &ptSource));
        int nDrawn = 0;
        for (int i = 0; i < 600; i++) {
            WORD w;
            memcpy(&w, &aSurface[(i / 300) * 640 + 2 * (i % 300)], 2);
            const WORD wExpected = aWide[i] == 0 ? 0xEEEE : Realized(aWide[i]);
            EXPECT_EQ(w, wExpected) << "pixel " << i;
            nDrawn += aWide[i] != 0;
        }
        EXPECT_GT(nDrawn, 100);
        for (int y = 0; y < 2; y++) {
            for (int x = 300; x < 320; x++) {
                EXPECT_EQ(aSurface[y * 640 + 2 * x], 0xEE);
            }
        }
    }

    struct SCase {
        POINT ptPos;
        POINT ptSource;
        RECT rClip;
    };
    const SCase aCases[] = {
        { { 5, 5 }, { 0, 5 }, { 0, 0, 60, 50 } }, // rows 5 on at ptPos
        { { 10, -10 }, { 0, 0 }, { 0, 5, 60, 15 } }, // starts above the clip and ends below it
        { { -7, 2 }, { 3, 1 }, { 4, 0, 25, 50 } }, // left and right columns cut, both offsets
        { { 2, 2 }, { 40, 30 }, { 0, 0, 60, 50 } }, // source offset = frame size: nothing
        { { 70, 2 }, { 0, 0 }, { 0, 0, 60, 50 } }, // right of the clip
        { { 2, 2 }, { 0, 0 }, { 10, 10, 10, 40 } }, // an empty clip
    };
    const std::vector<BYTE>& aPixels = SpritePixels();
    for (WORD nSequence : { SEQ_SPRITE_RLE, SEQ_SPRITE_PLAIN }) {
        for (const SCase& c : aCases) {
            SCOPED_TRACE("sequence " + std::to_string(nSequence) + " pos (" + std::to_string(c.ptPos.x) + ", "
                + std::to_string(c.ptPos.y) + ") source (" + std::to_string(c.ptSource.x) + ", "
                + std::to_string(c.ptSource.y) + ")");
            Bind("R16", nSequence);
            Realize();
            const int nW = 60;
            const int nH = 50;
            const LONG lPitch = nW * 2 + 1;
            std::vector<BYTE> aSurface(1 + static_cast<size_t>(lPitch) * nH, 0x5A);
            BYTE* pSurface = aSurface.data() + 1;
            EXPECT_TRUE(m_pCell->RenderClipped16(pSurface, lPitch, &c.ptPos, &c.rClip, 0, &c.ptSource));
            for (int y = 0; y < nH; y++) {
                for (int x = 0; x < nW; x++) {
                    WORD w;
                    memcpy(&w, pSurface + y * lPitch + 2 * x, 2);
                    const int fx = x - c.ptPos.x + c.ptSource.x;
                    const int fy = y - c.ptPos.y + c.ptSource.y;
                    WORD wExpected = 0x5A5A;
                    const bool bInClip
                        = x >= c.rClip.left && x < c.rClip.right && y >= c.rClip.top && y < c.rClip.bottom;
                    if (bInClip && fx >= c.ptSource.x && fy >= c.ptSource.y && fx < 40 && fy < 30
                        && aPixels[fy * 40 + fx] != 0) {
                        wExpected = Realized(aPixels[fy * 40 + fx]);
                    }
                    ASSERT_EQ(w, wExpected) << "(" << x << ", " << y << ")";
                }
            }
        }
    }
}

} // namespace
