// The sprite cell's 24- and 32-bit writers: the FX writers (plain, shadow, translucent, half,
// brightest) and the direct (clipped) writer, at both depths. Each draw goes into a buffer with a
// seeded background and a border around the frame, and the whole buffer is compared with what the
// pixel rules give, so a writer that touches a pixel it should not is caught as well.
// The 32-bit-only parts (alpha mode, "First Frame Outline") are in CVidCellRender32Test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CDeathLogFolder.h"
#include "CSpriteFixture.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "win32/MessageBox.h"
#include "ForkDeathTests.h"

namespace {

// ---- the sprites ------------------------------------------------------------------------------------

const char* const BAM_EDGE = "W24EDGE"; // 4 x 3, RLE index 0, stream 5 0 1 6 0 4 7 8 9
const char* const BAM_RUNS = "W24RUNS"; // 4 x 4, RLE index 0: a count of 0, a run of 8 from column 0
const char* const BAM_IDX3 = "W24IDX3"; // RLE index 3, entry 0 not green; frame 0 RLE, frame 1 plain
const char* const BAM_EMPTY = "W24EMPTY"; // 0 x 8
const char* const BAM_LIT = "W24LIT"; // small frames of chosen indexes (see LitPalette)
const char* const BAM_RND0 = "W24RND0"; // seeded frames, RLE index 0, entry 1 black
const char* const BAM_RND7 = "W24RND7"; // seeded frames, RLE index 7, entry 1 coloured
const char* const BAM_TALL = "W24TALL"; // 6 x 8 RLE and plain, 300 x 2 RLE and plain
const char* const BAM_CUT = "W24CUT"; // 4 x 2 streams: a run past the frame's end; cut short

// Indexes of the literal palette.
const BYTE LIT_BLACK = 9; // (0, 0, 0)
const BYTE LIT_FRAME = 10; // (20, 10, 5)
const BYTE LIT_WHITE = 11; // (255, 255, 255)

BamFrameSpec Frame(WORD nWidth, WORD nHeight, std::vector<BYTE> aPixels, BamFrameSpec::EStore eStore)
{
    BamFrameSpec frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    frame.aPixels = std::move(aPixels);
    frame.eStore = eStore;
    return frame;
}

BamFrameSpec VidCellRender24RawFrame(WORD nWidth, WORD nHeight, std::vector<BYTE> aRaw)
{
    BamFrameSpec frame = Frame(nWidth, nHeight, {}, BamFrameSpec::RAW);
    frame.aRaw = std::move(aRaw);
    return frame;
}

std::vector<RGBQUAD> LitPalette()
{
    std::vector<RGBQUAD> aPalette = BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 11);
    aPalette[LIT_BLACK] = RGBQUAD { 0, 0, 0, 0 };
    aPalette[LIT_FRAME] = RGBQUAD { 5, 10, 20, 0 }; // blue, green, red
    aPalette[LIT_WHITE] = RGBQUAD { 255, 255, 255, 0 };
    return aPalette;
}

BamBuilder LitBam()
{
    BamBuilder bam;
    bam.SetPalette(LitPalette());
    // 0: one shadow pixel; 1: one black pixel; 2: one pixel of (20, 10, 5); 3: one white pixel,
    // 4: 2 x 2 with a shadow pixel and three others, plain.
    for (BYTE nIndex : { BYTE(1), LIT_BLACK, LIT_FRAME, LIT_WHITE }) {
        bam.AddFrame(Frame(1, 1, { nIndex }, BamFrameSpec::RLE));
    }
    bam.AddFrame(Frame(2, 2, { 1, 12, 13, 1 }, BamFrameSpec::PLAIN));
    bam.AddSequence({ 0, 1, 2, 3, 4 });
    return bam;
}

// Seeded frames, each stored RLE and plain: sizes 1..64, some wider or higher up to 255, one
// 300 x 3 (16-bit counts).
BamBuilder RandomBam(BYTE nRle, BamBuilder::EEntry1 eEntry1, uint32_t nSeed)
{
    BamBuilder bam;
    bam.SetRleIndex(nRle);
    std::vector<RGBQUAD> aPalette = BamBuilder::TestPalette(eEntry1, nSeed);
    if (eEntry1 == BamBuilder::ENTRY1_GREY) {
        aPalette[1] = RGBQUAD { 40, 90, 160, 0 }; // a coloured shadow: the byte order shows
    }
    bam.SetPalette(aPalette);
    std::mt19937 rng(nSeed);
    std::vector<WORD> aFrames;
    for (int n = 0; n < 14; n++) {
        WORD nWidth = static_cast<WORD>(1 + rng() % 64);
        WORD nHeight = static_cast<WORD>(1 + rng() % 64);
        if (n == 11) {
            nWidth = static_cast<WORD>(200 + rng() % 56);
        } else if (n == 12) {
            nHeight = static_cast<WORD>(200 + rng() % 56);
        } else if (n == 13) {
            nWidth = 300;
            nHeight = 3;
        }
        const std::vector<BYTE> aPixels = BamBuilder::RandomPixels(nWidth, nHeight, nRle, nSeed * 100 + n);
        aFrames.push_back(bam.AddFrame(Frame(nWidth, nHeight, aPixels, BamFrameSpec::RLE)));
        aFrames.push_back(bam.AddFrame(Frame(nWidth, nHeight, aPixels, BamFrameSpec::PLAIN)));
    }
    bam.AddSequence(aFrames);
    return bam;
}

BamBuilder TallBam()
{
    BamBuilder bam;
    const std::vector<BYTE> aTall = BamBuilder::RandomPixels(6, 8, 0, 68);
    const std::vector<BYTE> aWide = BamBuilder::RandomPixels(300, 2, 0, 302);
    bam.AddFrame(Frame(6, 8, aTall, BamFrameSpec::RLE));
    bam.AddFrame(Frame(6, 8, aTall, BamFrameSpec::PLAIN));
    bam.AddFrame(Frame(300, 2, aWide, BamFrameSpec::RLE));
    bam.AddFrame(Frame(300, 2, aWide, BamFrameSpec::PLAIN));
    bam.AddSequence({ 0, 1, 2, 3 });
    return bam;
}

// ---- the writers --------------------------------------------------------------------------------------

enum EVidCellRender24Writer {
    VID_CELL_RENDER24_W_PLAIN,
    VID_CELL_RENDER24_W_SHADOW,
    VID_CELL_RENDER24_W_TRANSLUCENT,
    W_HALF,
    VID_CELL_RENDER24_W_BRIGHTEST
};

const char* VidCellRender24WriterName(EVidCellRender24Writer e)
{
    switch (e) {
    case VID_CELL_RENDER24_W_PLAIN:
        return "plain";
    case VID_CELL_RENDER24_W_SHADOW:
        return "shadow";
    case VID_CELL_RENDER24_W_TRANSLUCENT:
        return "translucent";
    case W_HALF:
        return "half";
    case VID_CELL_RENDER24_W_BRIGHTEST:
        return "brightest";
    }
    return "?";
}

BOOL CallWriter(CVidCell& cell, int nBits, EVidCellRender24Writer e, void* pDest, LONG lPitch, DWORD dwFlags,
    INT nTransVal)
{
    if (nBits == 24) {
        switch (e) {
        case VID_CELL_RENDER24_W_PLAIN:
            return cell.RenderFX24(pDest, lPitch, dwFlags);
        case VID_CELL_RENDER24_W_SHADOW:
            return cell.RenderFXShadow24(pDest, lPitch, dwFlags);
        case VID_CELL_RENDER24_W_TRANSLUCENT:
            return cell.RenderFXTranslucent24(pDest, lPitch, dwFlags, nTransVal);
        case W_HALF:
            return cell.RenderFXHalf24(pDest, lPitch, dwFlags);
        case VID_CELL_RENDER24_W_BRIGHTEST:
            return cell.RenderFXBrightest24(pDest, lPitch, dwFlags);
        }
    } else {
        switch (e) {
        case VID_CELL_RENDER24_W_PLAIN:
            return cell.RenderFX32(pDest, lPitch, dwFlags, 255);
        case VID_CELL_RENDER24_W_SHADOW:
            return cell.RenderFXShadow32(pDest, lPitch, dwFlags);
        case VID_CELL_RENDER24_W_TRANSLUCENT:
            return cell.RenderFXTranslucent32(pDest, lPitch, dwFlags, nTransVal);
        case W_HALF:
            return cell.RenderFXHalf32(pDest, lPitch, dwFlags);
        case VID_CELL_RENDER24_W_BRIGHTEST:
            return cell.RenderFXBrightest32(pDest, lPitch, dwFlags);
        }
    }
    return FALSE;
}

// ---- a destination with a border ----------------------------------------------------------------------

// A w x h area inside a border of nBorder pixels, rows padded by 4 odd bytes; every byte seeded
// (the top byte of 32-bit pixels too, so that what a writer does with it shows).
class CPixelBuffer {
public:
    CPixelBuffer(int nBits, LONG nWidth, LONG nHeight, LONG nBorder, uint32_t nSeed)
        : m_nBpp(nBits / 8)
        , m_nWidth(nWidth)
        , m_nHeight(nHeight)
        , m_nBorder(nBorder)
        , m_lPitch((nWidth + 2 * nBorder) * (nBits / 8) + 4)
        , m_aBytes(static_cast<size_t>(m_lPitch) * (nHeight + 2 * nBorder))
    {
        std::mt19937 rng(nSeed);
        for (BYTE& b : m_aBytes) {
            b = static_cast<BYTE>(rng());
        }
    }

    LONG Pitch() const { return m_lPitch; }
    // Pixel (x, y) of the area (the border lies at negative and past-the-end coordinates).
    BYTE* At(LONG x, LONG y) { return &m_aBytes[Offset(x, y)]; }
    DWORD Get(LONG x, LONG y) const
    {
        DWORD v = 0;
        std::memcpy(&v, &m_aBytes[Offset(x, y)], static_cast<size_t>(m_nBpp));
        return v;
    }
    void Set(LONG x, LONG y, DWORD v) { std::memcpy(At(x, y), &v, static_cast<size_t>(m_nBpp)); }
    void Fill(DWORD v)
    {
        for (LONG y = -m_nBorder; y < m_nHeight + m_nBorder; y++) {
            for (LONG x = -m_nBorder; x < m_nWidth + m_nBorder; x++) {
                Set(x, y, v);
            }
        }
    }
    const std::vector<BYTE>& Bytes() const { return m_aBytes; }

    // "" when equal, else the first differing pixel (border included) with both values.
    std::string Compare(const CPixelBuffer& expected) const
    {
        if (m_aBytes == expected.m_aBytes) {
            return "";
        }
        for (size_t n = 0; n < m_aBytes.size(); n++) {
            if (m_aBytes[n] != expected.m_aBytes[n]) {
                const LONG y = static_cast<LONG>(n / m_lPitch) - m_nBorder;
                const LONG x = static_cast<LONG>((n % m_lPitch) / m_nBpp) - m_nBorder;
                std::ostringstream s;
                s << "first difference at (" << x << ", " << y << "): expected 0x" << std::hex
                  << expected.Get(x, y) << ", got 0x" << Get(x, y);
                return s.str();
            }
        }
        return "";
    }

private:
    size_t Offset(LONG x, LONG y) const
    {
        return static_cast<size_t>(y + m_nBorder) * m_lPitch + static_cast<size_t>(x + m_nBorder) * m_nBpp;
    }

    int m_nBpp;
    LONG m_nWidth;
    LONG m_nHeight;
    LONG m_nBorder;
    LONG m_lPitch;
    std::vector<BYTE> m_aBytes;
};

// ---- the pixel rules, one pixel at a time -----------------------------------------------------------

DWORD ByteWise(DWORD d, DWORD s, int (*f)(int, int, int), int t)
{
    DWORD v = 0;
    for (int k = 0; k < 3; k++) {
        const int a = static_cast<int>((d >> (8 * k)) & 0xFF);
        const int b = static_cast<int>((s >> (8 * k)) & 0xFF);
        v |= static_cast<DWORD>(f(a, b, t)) << (8 * k);
    }
    return v;
}

int HalfOf(int d, int s, int)
{
    return (d + s) / 2;
}
int MaxOf(int d, int s, int)
{
    return std::max(d, s);
}
int BlendOf(int d, int s, int t)
{
    return (t * d + (256 - t) * s) >> 8;
}

struct SRules {
    int nBits;
    EVidCellRender24Writer eWriter;
    INT nTransVal;
    BOOL bShadowOn;
    BOOL bForce50;
    DWORD dwKey;
    const DWORD* pTable; // the realized table as the writer must see it
};

// The pixel after the FX writer, d before it; bRle: the frame is encoded, so the RLE index is a run.
DWORD FxPixel(const SRules& r, BOOL bRle, BYTE nRle, BYTE i, DWORD d)
{
    const DWORD s = r.pTable[i];
    const DWORD top = d & 0xFF000000;
    const DWORD low = 0xFFFFFF;
    const BOOL b24 = r.nBits == 24;
    auto result = [&](DWORD v) { return b24 ? (top | (v & low)) : v; };
    if (bRle && i == nRle) {
        return d;
    }
    EVidCellRender24Writer e = r.eWriter;
    if (e == VID_CELL_RENDER24_W_TRANSLUCENT && b24 && (r.bForce50 || r.nTransVal == 128)) {
        e = W_HALF;
    }
    switch (e) {
    case VID_CELL_RENDER24_W_PLAIN:
        return result(s);
    case VID_CELL_RENDER24_W_SHADOW:
        if (!bRle && i == 0) {
            return d;
        }
        if (i == 1 && r.bShadowOn) {
            return result(ByteWise(d, r.pTable[1], HalfOf, 0));
        }
        return result(s);
    case VID_CELL_RENDER24_W_TRANSLUCENT:
    case W_HALF: {
        if (!bRle && i == nRle) {
            return d;
        }
        if ((s & (b24 ? low : 0xFFFFFFFF)) == (r.dwKey & (b24 ? low : 0xFFFFFFFF))) {
            return b24 ? d : s;
        }
        const DWORD v = (e == W_HALF) ? ByteWise(d, s, HalfOf, 0) : ByteWise(d, s, BlendOf, r.nTransVal);
        return (b24 || !bRle) ? top | v : v;
    }
    case VID_CELL_RENDER24_W_BRIGHTEST:
        if (!bRle && (b24 ? i == nRle : s == r.dwKey)) {
            return d;
        }
        return top | ByteWise(d, s, MaxOf, 0);
    }
    return d;
}

// ---- the fixture ----------------------------------------------------------------------------------------

// A cell holding one of the served BAMs with a frame current, as CVidCell::GetFrame leaves it.
class CBoundCell {
public:
    CBoundCell(const char* szBam, WORD nSequence, WORD nFrame, BOOL bDouble = FALSE)
    {
        m_cell.m_cResCell.SetResRef(CResRef(szBam), TRUE, TRUE);
        m_pRes = m_cell.m_cResCell.GetRes();
        if (m_pRes == nullptr || m_pRes->Demand() == nullptr) {
            ADD_FAILURE() << szBam << " not served";
            return;
        }
        m_bDemanded = TRUE;
        m_cell.m_bDoubleSize = bDouble;
        m_cell.m_nCurrentSequence = nSequence;
        m_cell.m_nCurrentFrame = static_cast<SHORT>(nFrame);
        m_cell.m_pFrame = m_pRes->GetFrame(nSequence, nFrame, bDouble);
        EXPECT_NE(m_cell.m_pFrame, nullptr) << szBam << " frame " << nFrame;
    }
    ~CBoundCell()
    {
        m_cell.m_pFrame = nullptr;
        if (m_bDemanded) {
            m_pRes->Release();
        }
    }
    CVidCell& Cell() { return m_cell; }
    CResCell& Res() { return *m_pRes; }
    LONG Width() const { return m_cell.m_pFrame != nullptr ? m_cell.m_pFrame->nWidth : 0; }
    LONG Height() const { return m_cell.m_pFrame != nullptr ? m_cell.m_pFrame->nHeight : 0; }

private:
    CVidCell m_cell;
    CResCell* m_pRes = nullptr;
    BOOL m_bDemanded = FALSE;
};

class CVidCellRender24Test : public CSpriteFixture, public ::testing::WithParamInterface<int> {
protected:
    void BeforeStart() override
    {
        ServeBam(BAM_EDGE, BamBuilder::RleEdge());
        BamBuilder runs;
        runs.AddSequence(
            { runs.AddFrame(VidCellRender24RawFrame(4, 4, { 0, 0, 5, 5, 5, 0, 7, 6, 6, 6, 6 })) });
        ServeBam(BAM_RUNS, runs);
        BamBuilder idx3;
        idx3.SetRleIndex(3);
        std::vector<RGBQUAD> aPalette = BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 3);
        aPalette[0] = RGBQUAD { 200, 150, 100, 0 };
        idx3.SetPalette(aPalette);
        const std::vector<BYTE> aPixels = { 0, 3, 3, 9, 0, 3, 3, 3, 3, 3, 1, 0, 3, 0, 12, 0, 0, 3, 3, 3 };
        idx3.AddFrame(Frame(5, 4, aPixels, BamFrameSpec::RLE));
        idx3.AddFrame(Frame(5, 4, aPixels, BamFrameSpec::PLAIN));
        idx3.AddSequence({ 0, 1 });
        ServeBam(BAM_IDX3, idx3);
        ServeBam(BAM_EMPTY, BamBuilder::Empty());
        ServeBam(BAM_LIT, LitBam());
        ServeBam(BAM_RND0, RandomBam(0, BamBuilder::ENTRY1_BLACK, 20));
        ServeBam(BAM_RND7, RandomBam(7, BamBuilder::ENTRY1_GREY, 27));
        ServeBam(BAM_TALL, TallBam());
        BamBuilder cut;
        cut.AddFrame(VidCellRender24RawFrame(4, 2, { 5, 0, 200, 9, 9, 9, 9 }));
        cut.AddFrame(VidCellRender24RawFrame(4, 2, { 5, 6 })); // the last bytes of the file
        cut.AddSequence({ 0, 1 });
        ServeBam(BAM_CUT, cut);
    }

    void SetUp() override
    {
        CSpriteFixture::SetUp();
        if (!HasFatalFailure()) {
            Activate(GetParam() == 24 ? EVidFormat::BPP24 : EVidFormat::BPP32);
        }
        g_bForce50PercentTransparent = FALSE;
        g_bFirstFrameOutline = FALSE;
    }

    void TearDown() override
    {
        g_bForce50PercentTransparent = FALSE;
        g_bFirstFrameOutline = FALSE;
        CSpriteFixture::TearDown();
    }

    int Bits() const { return GetParam(); }

    // The table the plain realize (flags 0) gives for the BAM's palette, as the surface stores it.
    std::vector<DWORD> PlainTable(CResCell& res)
    {
        std::vector<DWORD> aTable(256);
        const RGBQUAD* pPalette = res.GetPalette();
        for (int i = 0; i < 256; i++) {
            aTable[i] = SurfaceValue(RGB(pPalette[i].rgbRed, pPalette[i].rgbGreen, pPalette[i].rgbBlue));
        }
        return aTable;
    }

    // The frame's indexes as the stored data gives them (RLE runs as the RLE index).
    static std::vector<BYTE> Indexes(CResCell& res, const BAMFRAMEENTRY* pFrame, BOOL bDouble)
    {
        const size_t nPixels = static_cast<size_t>(pFrame->nWidth) * pFrame->nHeight;
        const BYTE* p = res.GetFrameData(pFrame, bDouble);
        if (!res.IsFrameCompressed(pFrame, bDouble)) {
            return std::vector<BYTE>(p, p + nPixels);
        }
        const BYTE nRle = res.GetCompressedColor();
        std::vector<BYTE> a;
        while (a.size() < nPixels) {
            const BYTE v = *p++;
            const size_t nCount = (v == nRle) ? static_cast<size_t>(*p++) + 1 : 1;
            a.insert(a.end(), std::min(nCount, nPixels - a.size()), v);
        }
        return a;
    }

    // Draws frame nFrame of the BAM with the writer into a seeded buffer and compares the whole
    // buffer with the pixel rules.
    void CheckFx(const char* szBam, WORD nFrame, EVidCellRender24Writer eWriter, INT nTransVal,
        BOOL bShadowOn, uint32_t nSeed, BOOL bDouble = FALSE)
    {
        SCOPED_TRACE(std::string(szBam) + " frame " + std::to_string(nFrame) + " "
            + VidCellRender24WriterName(eWriter) + " t " + std::to_string(nTransVal)
            + (bShadowOn ? " shadow on" : " shadow off") + (bDouble ? " doubled" : ""));
        CBoundCell bound(szBam, 0, nFrame, bDouble);
        const BAMFRAMEENTRY* pFrame = bound.Cell().m_pFrame;
        ASSERT_NE(pFrame, nullptr);
        bound.Cell().m_bShadowOn = static_cast<BYTE>(bShadowOn);
        std::vector<DWORD> aTable = PlainTable(bound.Res());
        if (!bShadowOn) {
            aTable[1] = Mode().m_dwColorKey;
        }
        const std::vector<BYTE> aIndexes = Indexes(bound.Res(), pFrame, bDouble);
        const BOOL bRle = bound.Res().IsFrameCompressed(pFrame, bDouble);
        const BYTE nRle = bound.Res().GetCompressedColor();
        const LONG nWidth = pFrame->nWidth;
        const LONG nHeight = pFrame->nHeight;

        CPixelBuffer actual(Bits(), nWidth, nHeight, 3, nSeed);
        CPixelBuffer expected = actual;
        const SRules rules = { Bits(), eWriter, nTransVal, bShadowOn, g_bForce50PercentTransparent,
            Mode().m_dwColorKey, aTable.data() };
        for (LONG y = 0; y < nHeight; y++) {
            for (LONG x = 0; x < nWidth; x++) {
                expected.Set(x, y,
                    FxPixel(rules, bRle, nRle, aIndexes[static_cast<size_t>(y) * nWidth + x],
                        expected.Get(x, y)));
            }
        }
        EXPECT_TRUE(CallWriter(bound.Cell(), Bits(), eWriter, actual.At(0, 0), actual.Pitch(), 0, nTransVal));
        EXPECT_EQ(actual.Compare(expected), "");
    }
};

INSTANTIATE_TEST_SUITE_P(Depths, CVidCellRender24Test, ::testing::Values(24, 32),
    [](const ::testing::TestParamInfo<int>& info) { return "Bits" + std::to_string(info.param); });

const EVidCellRender24Writer VID_CELL_RENDER24_ALL_WRITERS[] = { VID_CELL_RENDER24_W_PLAIN,
    VID_CELL_RENDER24_W_SHADOW, VID_CELL_RENDER24_W_TRANSLUCENT, W_HALF, VID_CELL_RENDER24_W_BRIGHTEST };

// ---- run-length decoding ---------------------------------------------------------------------------

// Run-length streams and plain frames over black, each pixel exact: the frame's colour where the
// writer draws (the half writer: half of it), black where it leaves the pixel, and nothing
// outside the frame. Index 5 has the key colour: in a run-length frame the translucent and half
// writers leave it at 24 bits and write it unmixed at 32 bits. Every case is also drawn over a
// seeded background by the pixel rules.
//   W24EDGE, RLE index 0, stream 5 0 1 6 0 4 7 8 9: row 0 is 5, two pixels skipped, 6; row 1
//   is skipped; row 2 is one pixel skipped, then 7 8 9.
//   W24RUNS, stream 0 0 5 5 5 0 7 6 6 6 6: a count of 0 skips one pixel, a run of 8 from
//   column 0 skips two whole rows.
//   W24IDX3, RLE index 3, entry 0 not green: index-0 bytes are ordinary pixels and every row
//   ends after exactly 5 pixels. Stored plain, each writer leaves what its plain form leaves:
//   the shadow writer index 0, the translucent and half writers the RLE index, the brightest
//   writer the RLE index at 24 bits and the key colour (no pixel here) at 32 bits.
TEST_P(CVidCellRender24Test, DecodingPlacesEachPixel)
{
    const std::vector<EVidCellRender24Writer> aAll(
        std::begin(VID_CELL_RENDER24_ALL_WRITERS), std::end(VID_CELL_RENDER24_ALL_WRITERS));
    const std::vector<int> aIdx3Runs
        = { 0, -1, -1, 9, 0, -1, -1, -1, -1, -1, 1, 0, -1, 0, 12, 0, 0, -1, -1, -1 };
    const std::vector<int> aIdx3Every = { 0, 3, 3, 9, 0, 3, 3, 3, 3, 3, 1, 0, 3, 0, 12, 0, 0, 3, 3, 3 };
    const std::vector<int> aIdx3NoZero
        = { -1, 3, 3, 9, -1, 3, 3, 3, 3, 3, 1, -1, 3, -1, 12, -1, -1, 3, 3, 3 };
    struct SCase {
        const char* szBam;
        WORD nFrame;
        LONG nWidth;
        LONG nHeight;
        std::vector<EVidCellRender24Writer> aWriters;
        int nBits; // 0: both depths
        std::vector<int> aLayout; // the index drawn at each pixel, -1 where the writer leaves it
        INT nTransVal; // the level of the seeded draw
        uint32_t nSeed;
    };
    const std::vector<SCase> aCases = {
        { BAM_EDGE, 0, 4, 3, aAll, 0, { 5, -1, -1, 6, -1, -1, -1, -1, -1, 7, 8, 9 }, 64, 5 },
        { BAM_RUNS, 0, 4, 4, aAll, 0, { -1, 5, 5, 5, -1, -1, -1, -1, -1, -1, -1, -1, 6, 6, 6, 6 }, 200, 6 },
        { BAM_IDX3, 0, 5, 4, aAll, 0, aIdx3Runs, 100, 8 },
        { BAM_IDX3, 1, 5, 4, { VID_CELL_RENDER24_W_PLAIN }, 0, aIdx3Every, 100, 8 },
        { BAM_IDX3, 1, 5, 4, { VID_CELL_RENDER24_W_SHADOW }, 0, aIdx3NoZero, 100, 8 },
        { BAM_IDX3, 1, 5, 4, { VID_CELL_RENDER24_W_TRANSLUCENT, W_HALF }, 0, aIdx3Runs, 100, 8 },
        { BAM_IDX3, 1, 5, 4, { VID_CELL_RENDER24_W_BRIGHTEST }, 24, aIdx3Runs, 100, 8 },
        { BAM_IDX3, 1, 5, 4, { VID_CELL_RENDER24_W_BRIGHTEST }, 32, aIdx3Every, 100, 8 },
    };
    const DWORD dwMask = Bits() == 24 ? 0xFFFFFF : 0xFFFFFFFF;
    for (const SCase& c : aCases) {
        if (c.nBits != 0 && c.nBits != Bits()) {
            continue;
        }
        for (EVidCellRender24Writer eWriter : c.aWriters) {
            SCOPED_TRACE(std::string(c.szBam) + " frame " + std::to_string(c.nFrame) + " "
                + VidCellRender24WriterName(eWriter));
            CBoundCell bound(c.szBam, 0, c.nFrame);
            ASSERT_EQ(bound.Width(), c.nWidth);
            ASSERT_EQ(bound.Height(), c.nHeight);
            const std::vector<DWORD> aTable = PlainTable(bound.Res());
            CPixelBuffer buffer(Bits(), c.nWidth, c.nHeight, 2, 0);
            buffer.Fill(0);
            CPixelBuffer expected = buffer;
            const BOOL bRle = bound.Res().IsFrameCompressed(bound.Cell().m_pFrame, FALSE);
            const BOOL bMixing = eWriter == VID_CELL_RENDER24_W_TRANSLUCENT || eWriter == W_HALF;
            for (size_t i = 0; i < c.aLayout.size(); i++) {
                if (c.aLayout[i] < 0) {
                    continue;
                }
                const DWORD dwColour = aTable[static_cast<size_t>(c.aLayout[i])] & dwMask;
                // Over black a drawn pixel must show: every index but the black shadow entry has a
                // colour with a byte above 1.
                ASSERT_TRUE(c.aLayout[i] == 1 || (dwColour & 0xFEFEFE) != 0) << c.aLayout[i];
                DWORD dwDrawn = eWriter == W_HALF ? ByteWise(0, dwColour, HalfOf, 0) : dwColour;
                if (bRle && bMixing && dwColour == (Mode().m_dwColorKey & dwMask)) {
                    if (Bits() == 24) {
                        continue;
                    }
                    dwDrawn = dwColour;
                }
                expected.Set(static_cast<LONG>(i) % c.nWidth, static_cast<LONG>(i) / c.nWidth, dwDrawn);
            }
            // Level 0: the translucent writer draws the frame's colours.
            ASSERT_TRUE(CallWriter(bound.Cell(), Bits(), eWriter, buffer.At(0, 0), buffer.Pitch(), 0, 0));
            EXPECT_EQ(buffer.Compare(expected), "");
            CheckFx(c.szBam, c.nFrame, eWriter, c.nTransVal, TRUE, c.nSeed);
        }
    }
}

// ---- pixel values
// ------------------------------------------------------------------------------------------

// A shadow pixel with a black shadow colour over white: every byte 127 (at 32 bits the top byte 0).
TEST_P(CVidCellRender24Test, ShadowOverWhiteIsHalfBright)
{
    for (BOOL bRle : { TRUE, FALSE }) {
        CBoundCell bound(BAM_LIT, 0, bRle ? 0 : 4); // frame 4 is plain, shadow pixels at (0,0), (1,1)
        CPixelBuffer buffer(Bits(), bound.Width(), bound.Height(), 1, 10);
        buffer.Fill(0xFFFFFFFF);
        ASSERT_TRUE(CallWriter(
            bound.Cell(), Bits(), VID_CELL_RENDER24_W_SHADOW, buffer.At(0, 0), buffer.Pitch(), 0, 0));
        EXPECT_EQ(buffer.Get(0, 0), Bits() == 24 ? 0x7F7F7Fu : 0x007F7F7Fu);
    }
}

// A black frame over white at each level: bytes 0, 6, 63, 127, 199, 247, 255.
TEST_P(CVidCellRender24Test, TranslucentLevels)
{
    const struct {
        INT nTransVal;
        BYTE nByte;
    } levels[] = { { 0, 0 }, { 7, 6 }, { 64, 63 }, { 128, 127 }, { 200, 199 }, { 248, 247 }, { 256, 255 } };
    for (const auto& level : levels) {
        SCOPED_TRACE(level.nTransVal);
        CBoundCell bound(BAM_LIT, 0, 1);
        CPixelBuffer buffer(Bits(), 1, 1, 1, 11);
        buffer.Fill(0x00FFFFFF);
        ASSERT_TRUE(CallWriter(bound.Cell(), Bits(), VID_CELL_RENDER24_W_TRANSLUCENT, buffer.At(0, 0),
            buffer.Pitch(), 0, level.nTransVal));
        const DWORD dwByte = level.nByte;
        EXPECT_EQ(buffer.Get(0, 0), dwByte | (dwByte << 8) | (dwByte << 16));
    }
}

// Brightest: background (10, 20, 10) under a frame of (20, 10, 5) gives (20, 20, 10); a dark frame
// over a bright background leaves it as it was (at 32 bits with its top byte).
TEST_P(CVidCellRender24Test, BrightestTakesTheLargerOfEachChannel)
{
    {
        CBoundCell bound(BAM_LIT, 0, 2);
        CPixelBuffer buffer(Bits(), 1, 1, 1, 12);
        buffer.Set(0, 0, SurfaceValue(RGB(10, 20, 10)));
        ASSERT_TRUE(CallWriter(
            bound.Cell(), Bits(), VID_CELL_RENDER24_W_BRIGHTEST, buffer.At(0, 0), buffer.Pitch(), 0, 0));
        EXPECT_EQ(buffer.Get(0, 0), SurfaceValue(RGB(20, 20, 10)));
    }
    CBoundCell bound(BAM_LIT, 0, 1);
    CPixelBuffer buffer(Bits(), 1, 1, 1, 13);
    const DWORD dwBright = SurfaceValue(RGB(200, 210, 220)) | (Bits() == 32 ? 0x5A000000 : 0);
    buffer.Set(0, 0, dwBright);
    ASSERT_TRUE(CallWriter(
        bound.Cell(), Bits(), VID_CELL_RENDER24_W_BRIGHTEST, buffer.At(0, 0), buffer.Pitch(), 0, 0));
    EXPECT_EQ(buffer.Get(0, 0), dwBright);
}

// Without the cell's shadow, a shadow pixel is either left or the colour key after each writer
// that the surface form or the FX form uses for shadows and translucency, so the keyed copy back
// shows the background there.
TEST_P(CVidCellRender24Test, NoShadowLeavesShadowPixelsTransparent)
{
    for (WORD nFrame : { 0, 4 }) {
        for (EVidCellRender24Writer eWriter : { VID_CELL_RENDER24_W_PLAIN, VID_CELL_RENDER24_W_SHADOW,
                 VID_CELL_RENDER24_W_TRANSLUCENT, W_HALF }) {
            SCOPED_TRACE(
                std::string(VidCellRender24WriterName(eWriter)) + " frame " + std::to_string(nFrame));
            CBoundCell bound(BAM_LIT, 0, nFrame);
            bound.Cell().m_bShadowOn = FALSE;
            CPixelBuffer buffer(Bits(), bound.Width(), bound.Height(), 1, 14);
            const DWORD dwBefore = buffer.Get(0, 0);
            ASSERT_TRUE(CallWriter(bound.Cell(), Bits(), eWriter, buffer.At(0, 0), buffer.Pitch(), 0, 100));
            const DWORD dwAfter = buffer.Get(0, 0);
            EXPECT_TRUE(dwAfter == dwBefore || dwAfter == Mode().m_dwColorKey) << std::hex << dwAfter;
        }
    }
}

// "Force 50 Percent Transparent": the 24-bit translucent writer mixes half and half at any level;
// the 32-bit one leaves that choice to the drawing forms and grades.
TEST_P(CVidCellRender24Test, ForceHalfTransparent)
{
    g_bForce50PercentTransparent = TRUE;
    CheckFx(BAM_LIT, 1, VID_CELL_RENDER24_W_TRANSLUCENT, 0, TRUE, 15);
    CBoundCell bound(BAM_LIT, 0, 1);
    CPixelBuffer buffer(Bits(), 1, 1, 1, 16);
    buffer.Fill(0x00FFFFFF);
    ASSERT_TRUE(CallWriter(
        bound.Cell(), Bits(), VID_CELL_RENDER24_W_TRANSLUCENT, buffer.At(0, 0), buffer.Pitch(), 0, 0));
    EXPECT_EQ(buffer.Get(0, 0), Bits() == 24 ? 0x7F7F7Fu : 0u);
}

// A frame of width 0: the 32-bit shadow writer answers FALSE, the 24-bit one and every other
// writer TRUE; nothing is written.
TEST_P(CVidCellRender24Test, EmptyFrameWritesNothing)
{
    for (EVidCellRender24Writer eWriter : VID_CELL_RENDER24_ALL_WRITERS) {
        SCOPED_TRACE(VidCellRender24WriterName(eWriter));
        CBoundCell bound(BAM_EMPTY, 0, 0);
        CPixelBuffer buffer(Bits(), 1, 8, 2, 17);
        const CPixelBuffer before = buffer;
        const BOOL bExpected = !(eWriter == VID_CELL_RENDER24_W_SHADOW && Bits() == 32);
        EXPECT_EQ(
            CallWriter(bound.Cell(), Bits(), eWriter, buffer.At(0, 0), buffer.Pitch(), 0, 64), bExpected);
        EXPECT_EQ(buffer.Compare(before), "");
    }
}

// The writer realizes the cell's palette at its depth with the caller's flags; a cell with a
// palette of its own draws with that palette instead of the BAM's.
TEST_P(CVidCellRender24Test, RealizesWithTheFlagsAndTheCellsPalette)
{
    const DWORD dwFlags = CVIDPALETTE_GREY;
    {
        CBoundCell bound(BAM_RND0, 0, 0);
        CPixelBuffer buffer(Bits(), bound.Width(), bound.Height(), 0, 18);
        ASSERT_TRUE(CallWriter(
            bound.Cell(), Bits(), VID_CELL_RENDER24_W_PLAIN, buffer.At(0, 0), buffer.Pitch(), dwFlags, 0));
        CVidPalette palette(CVidPalette::TYPE_RESOURCE);
        palette.SetPalette(const_cast<RGBQUAD*>(bound.Res().GetPalette()), 256, CVidPalette::TYPE_RESOURCE);
        DWORD aTable[256];
        palette.Realize(aTable, Bits(), dwFlags, &bound.Cell(), 255, FALSE);
        EXPECT_TRUE(std::equal(aTable, aTable + 256, CVidImage::m_realizedPalette));
    }
    CBoundCell bound(BAM_LIT, 0, 2);
    std::vector<RGBQUAD> aOwn(256, RGBQUAD { 1, 2, 3, 0 });
    aOwn[LIT_FRAME] = RGBQUAD { 30, 60, 90, 0 };
    bound.Cell().m_cPalette.SetPalette(aOwn.data(), 256, CVidPalette::TYPE_RESOURCE);
    bound.Cell().m_bPaletteSet = TRUE;
    CPixelBuffer buffer(Bits(), 1, 1, 0, 19);
    ASSERT_TRUE(
        CallWriter(bound.Cell(), Bits(), VID_CELL_RENDER24_W_PLAIN, buffer.At(0, 0), buffer.Pitch(), 0, 0));
    EXPECT_EQ(buffer.Get(0, 0), SurfaceValue(RGB(90, 60, 30)));
}

// A doubled frame is delivered plain (runs written out in the RLE index) and drawn as a plain
// frame of twice the size.
TEST_P(CVidCellRender24Test, DoubledFramesDrawAsPlainFrames)
{
    for (EVidCellRender24Writer eWriter : VID_CELL_RENDER24_ALL_WRITERS) {
        CheckFx(BAM_RND7, 2, eWriter, 40, TRUE, 20, TRUE);
    }
}

// Seeded frames (RLE and plain, RLE index 0 or 7, entry 1 black or coloured, up to 300 wide)
// through every writer, level and shadow switch: the whole buffer as the pixel rules say, the
// border around the frame untouched.
TEST_P(CVidCellRender24Test, SeededFramesFollowThePixelRules)
{
    uint32_t nSeed = 100;
    for (const char* szBam : { BAM_RND0, BAM_RND7 }) {
        for (WORD nFrame = 0; nFrame < 28; nFrame++) {
            for (BOOL bShadowOn : { TRUE, FALSE }) {
                for (EVidCellRender24Writer eWriter : VID_CELL_RENDER24_ALL_WRITERS) {
                    if (eWriter == VID_CELL_RENDER24_W_TRANSLUCENT) {
                        for (INT t : { 0, 7, 128, 199, 256 }) {
                            CheckFx(szBam, nFrame, eWriter, t, bShadowOn, nSeed++);
                        }
                    } else {
                        CheckFx(szBam, nFrame, eWriter, -1, bShadowOn, nSeed++);
                    }
                    if (HasFailure()) {
                        return;
                    }
                }
            }
        }
    }
}

// A run that goes past the frame's last pixel ends the frame (the bytes after it are not read as
// pixels); a stream that ends before the frame does draws nothing, and the writer still answers
// TRUE.
TEST_P(CVidCellRender24Test, DecodingStopsAtTheFrameAndDataEnd)
{
    for (EVidCellRender24Writer eWriter : VID_CELL_RENDER24_ALL_WRITERS) {
        CheckFx(BAM_CUT, 0, eWriter, 64, TRUE, 21);
        SCOPED_TRACE(VidCellRender24WriterName(eWriter));
        CBoundCell bound(BAM_CUT, 0, 1);
        CPixelBuffer buffer(Bits(), 4, 2, 2, 22);
        const CPixelBuffer before = buffer;
        EXPECT_TRUE(CallWriter(bound.Cell(), Bits(), eWriter, buffer.At(0, 0), buffer.Pitch(), 0, 64));
        EXPECT_EQ(buffer.Compare(before), "");
    }
    CBoundCell bound(BAM_CUT, 0, 1);
    CPixelBuffer buffer(Bits(), 4, 2, 2, 23);
    const CPixelBuffer before = buffer;
    POINT ptPos = { 0, 0 };
    POINT ptSource = { 0, 0 };
    RECT rClip = { 0, 0, 4, 2 };
    EXPECT_TRUE(Bits() == 24
            ? bound.Cell().RenderDirect24(buffer.At(0, 0), buffer.Pitch(), &ptPos, &rClip, nullptr, &ptSource)
            : bound.Cell().RenderDirect32(
                buffer.At(0, 0), buffer.Pitch(), &ptPos, &rClip, nullptr, &ptSource, FALSE));
    EXPECT_EQ(buffer.Compare(before), "");
}

// ---- the direct writer ----------------------------------------------------------------------------------

class CVidCellDirect24Test : public CVidCellRender24Test {
protected:
    BOOL CallDirect(CVidCell& cell, void* pSurface, LONG lPitch, POINT ptPos, RECT rClip, POINT ptSource)
    {
        return Bits() == 24
            ? cell.RenderDirect24(pSurface, lPitch, &ptPos, &rClip, nullptr, &ptSource)
            : cell.RenderDirect32(pSurface, lPitch, &ptPos, &rClip, nullptr, &ptSource, FALSE);
    }

    // A seeded table in CVidImage::m_realizedPalette (the caller's realize).
    void SeedTable(uint32_t nSeed)
    {
        std::mt19937 rng(nSeed);
        for (DWORD& v : CVidImage::m_realizedPalette) {
            v = static_cast<DWORD>(rng());
        }
    }

    // Draws the frame into a W x H surface (a border around it) and compares the whole buffer
    // with the rule: frame pixel (S + i) to (P + i) when inside the clip, not a run, not the RLE
    // index.
    void CheckDirect(const char* szBam, WORD nFrame, LONG nSurfaceWidth, LONG nSurfaceHeight, POINT ptPos,
        RECT rClip, POINT ptSource, uint32_t nSeed)
    {
        std::ostringstream trace;
        trace << szBam << " frame " << nFrame << " at (" << ptPos.x << ", " << ptPos.y << ") clip ("
              << rClip.left << ", " << rClip.top << ", " << rClip.right << ", " << rClip.bottom
              << ") source (" << ptSource.x << ", " << ptSource.y << ")";
        SCOPED_TRACE(trace.str());
        CBoundCell bound(szBam, 0, nFrame);
        const BAMFRAMEENTRY* pFrame = bound.Cell().m_pFrame;
        ASSERT_NE(pFrame, nullptr);
        SeedTable(nSeed);
        const std::vector<BYTE> aIndexes = Indexes(bound.Res(), pFrame, FALSE);
        const BYTE nRle = bound.Res().GetCompressedColor();
        CPixelBuffer actual(Bits(), nSurfaceWidth, nSurfaceHeight, 2, nSeed);
        CPixelBuffer expected = actual;
        for (LONG fy = ptSource.y; fy < pFrame->nHeight; fy++) {
            for (LONG fx = ptSource.x; fx < pFrame->nWidth; fx++) {
                const LONG x = ptPos.x + fx - ptSource.x;
                const LONG y = ptPos.y + fy - ptSource.y;
                const BYTE i = aIndexes[static_cast<size_t>(fy) * pFrame->nWidth + fx];
                if (x >= rClip.left && x < rClip.right && y >= rClip.top && y < rClip.bottom && i != nRle) {
                    const DWORD v = CVidImage::m_realizedPalette[i];
                    expected.Set(x, y, Bits() == 24 ? (expected.Get(x, y) & 0xFF000000) | (v & 0xFFFFFF) : v);
                }
            }
        }
        EXPECT_TRUE(CallDirect(bound.Cell(), actual.At(0, 0), actual.Pitch(), ptPos, rClip, ptSource));
        EXPECT_EQ(actual.Compare(expected), "");
    }
};

INSTANTIATE_TEST_SUITE_P(Depths, CVidCellDirect24Test, ::testing::Values(24, 32),
    [](const ::testing::TestParamInfo<int>& info) { return "Bits" + std::to_string(info.param); });

// A 300 x 2 frame at (0, 0) on a 320-wide surface is drawn whole, RLE and plain; with ptSource
// (0, 5) a 6 x 8 frame draws its rows 5 on, starting at the position; a source offset equal to
// the frame's size draws nothing.
TEST_P(CVidCellDirect24Test, WideFramesAndSourceOffsets)
{
    for (WORD nFrame : { 2, 3 }) {
        CheckDirect(BAM_TALL, nFrame, 320, 4, { 0, 0 }, { 0, 0, 320, 4 }, { 0, 0 }, 30);
        CBoundCell bound(BAM_TALL, 0, nFrame);
        const std::vector<BYTE> aIndexes = Indexes(bound.Res(), bound.Cell().m_pFrame, FALSE);
        SeedTable(31);
        CPixelBuffer buffer(Bits(), 320, 2, 0, 32);
        ASSERT_TRUE(
            CallDirect(bound.Cell(), buffer.At(0, 0), buffer.Pitch(), { 0, 0 }, { 0, 0, 320, 2 }, { 0, 0 }));
        int nDrawn = 0;
        for (LONG y = 0; y < 2; y++) {
            for (LONG x = 0; x < 300; x++) {
                const BYTE i = aIndexes[static_cast<size_t>(y) * 300 + x];
                const DWORD dwMask = Bits() == 24 ? 0xFFFFFF : 0xFFFFFFFF;
                if (i != 0 && buffer.Get(x, y) == (CVidImage::m_realizedPalette[i] & dwMask)) {
                    nDrawn++;
                }
            }
        }
        EXPECT_EQ(nDrawn, std::count_if(aIndexes.begin(), aIndexes.end(), [](BYTE i) { return i != 0; }));
    }
    for (WORD nFrame : { 0, 1 }) {
        CheckDirect(BAM_TALL, nFrame, 20, 20, { 3, 4 }, { 0, 0, 20, 20 }, { 0, 5 }, 33);
        CheckDirect(BAM_TALL, nFrame, 20, 20, { 3, 4 }, { 0, 0, 20, 20 }, { 6, 8 }, 34);
        CheckDirect(BAM_TALL, nFrame, 20, 20, { 3, 4 }, { 0, 0, 20, 20 }, { 6, 0 }, 35);
    }
}

// A frame that starts above the clip and ends below it draws exactly the rows inside, RLE and
// plain; likewise for columns.
TEST_P(CVidCellDirect24Test, ClipCutsRowsAndColumns)
{
    for (WORD nFrame : { 0, 1 }) {
        CheckDirect(BAM_TALL, nFrame, 12, 12, { 2, 1 }, { 0, 3, 12, 6 }, { 0, 0 }, 36);
        CheckDirect(BAM_TALL, nFrame, 12, 12, { 2, 1 }, { 4, 0, 6, 12 }, { 0, 0 }, 37);
        CheckDirect(BAM_TALL, nFrame, 12, 12, { -3, -2 }, { 0, 0, 12, 12 }, { 1, 1 }, 38);
        CheckDirect(BAM_TALL, nFrame, 12, 12, { 2, 1 }, { 5, 5, 5, 9 }, { 0, 0 }, 39);
    }
}

// Seeded positions, clips and source offsets, RLE and plain: the whole surface by the rule.
TEST_P(CVidCellDirect24Test, SeededDirectDraws)
{
    std::mt19937 rng(40);
    for (const char* szBam : { BAM_RND0, BAM_RND7 }) {
        for (WORD nFrame = 0; nFrame < 28; nFrame++) {
            for (int n = 0; n < 3; n++) {
                const LONG nW = 80;
                const LONG nH = 70;
                RECT rClip;
                rClip.left = static_cast<LONG>(rng() % nW);
                rClip.top = static_cast<LONG>(rng() % nH);
                rClip.right = rClip.left + static_cast<LONG>(rng() % (nW - rClip.left + 1));
                rClip.bottom = rClip.top + static_cast<LONG>(rng() % (nH - rClip.top + 1));
                const POINT ptPos
                    = { static_cast<LONG>(rng() % 120) - 40, static_cast<LONG>(rng() % 110) - 40 };
                const POINT ptSource = { static_cast<LONG>(rng() % 20), static_cast<LONG>(rng() % 20) };
                CheckDirect(szBam, nFrame, nW, nH, ptPos, rClip, ptSource, static_cast<uint32_t>(rng()));
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

// ---- assertions -------------------------------------------------------------------------------------------

int VidCellRender24QuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

TEST_P(CVidCellDirect24Test, BrokenArgumentsAreAssertions)
{
    const CForkDeathTests forkDeathTests;
    CBoundCell bound(BAM_TALL, 0, 0);
    CPixelBuffer buffer(Bits(), 10, 10, 0, 41);
    const struct {
        const char* szCase;
        POINT ptSource;
        RECT rClip;
        INT nTransVal;
        const char* szExpression;
    } cases[] = {
        { "source x", { -1, 0 }, { 0, 0, 10, 10 }, 0, "Exp: ptSource.x >= 0 && ptSource.y >= 0" },
        { "clip top", { 0, 0 }, { 0, -1, 10, 10 }, 0,
            "Exp: rClip.top >= 0 && rClip.top <= rClip.bottom && rClip.left >= 0 && rClip.left <= "
            "rClip.right" },
        { "level", { 0, 0 }, { 0, 0, 10, 10 }, 257, "Exp: nTransVal <= 256" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CDeathLogFolder logs("TAVREL_W24_DEATH_DIR");
        EXPECT_DEATH(
            {
                logs.OpenLogs();
                PlSetMessageBoxHook(VidCellRender24QuietBox, nullptr);
                if (c.nTransVal > 256) {
                    CallWriter(bound.Cell(), Bits(), VID_CELL_RENDER24_W_TRANSLUCENT, buffer.At(0, 0),
                        buffer.Pitch(), 0, c.nTransVal);
                } else {
                    CallDirect(bound.Cell(), buffer.At(0, 0), buffer.Pitch(), { 0, 0 }, c.rClip, c.ptSource);
                }
            },
            "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find(c.szExpression), std::string::npos) << logs.ErrorLog();
        }
    }
}

} // namespace
