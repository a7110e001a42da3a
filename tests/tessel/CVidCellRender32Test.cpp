// The parts of the sprite cell's writers that exist at 32 bits only: the direct writer's alpha
// mode and "First Frame Outline". The rules shared with 24 bits are in CVidCellRender24Test.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CDeathLogFolder.h"
#include "CSpriteFixture.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "win32/MessageBox.h"
#include "ForkDeathTests.h"

namespace {

const char* const BAM_ALPHA = "W32ALPHA"; // sequence 0: 4 x 3 plain; sequence 1: the same RLE
const char* const BAM_OUTLINE = "W32OUTL"; // sequence 0: frames RLE, plain; sequence 1: the plain one

// Indexes of the 4 x 3 alpha frame (RLE index 0).
const BYTE ALPHA_PIXELS[12] = { 64, 0, 255, 128, 1, 2, 64, 0, 200, 100, 0, 32 };

BamFrameSpec VidCellRender32Frame(
    WORD nWidth, WORD nHeight, std::vector<BYTE> aPixels, BamFrameSpec::EStore eStore)
{
    BamFrameSpec frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    frame.aPixels = std::move(aPixels);
    frame.eStore = eStore;
    return frame;
}

// A cell holding one of the served BAMs with a frame current, as CVidCell::GetFrame leaves it.
class CVidCellRender32BoundCell {
public:
    CVidCellRender32BoundCell(const char* szBam, WORD nSequence, WORD nFrame)
    {
        m_cell.m_cResCell.SetResRef(CResRef(szBam), TRUE, TRUE);
        m_pRes = m_cell.m_cResCell.GetRes();
        if (m_pRes == nullptr || m_pRes->Demand() == nullptr) {
            ADD_FAILURE() << szBam << " not served";
            return;
        }
        m_bDemanded = TRUE;
        m_cell.m_nCurrentSequence = nSequence;
        m_cell.m_nCurrentFrame = static_cast<SHORT>(nFrame);
        m_cell.m_pFrame = m_pRes->GetFrame(nSequence, nFrame);
        EXPECT_NE(m_cell.m_pFrame, nullptr) << szBam << " frame " << nFrame;
    }
    ~CVidCellRender32BoundCell()
    {
        m_cell.m_pFrame = nullptr;
        if (m_bDemanded) {
            m_pRes->Release();
        }
    }
    CVidCell& Cell() { return m_cell; }
    CResCell& Res() { return *m_pRes; }

private:
    CVidCell m_cell;
    CResCell* m_pRes = nullptr;
    BOOL m_bDemanded = FALSE;
};

// nWidth x nHeight pixels of 4 bytes, all dwValue, rows of nWidth pixels.
struct SBuffer32 {
    SBuffer32(LONG nWidth, LONG nHeight, DWORD dwValue)
        : nWidth(nWidth)
        , a(static_cast<size_t>(nWidth) * nHeight, dwValue)
    {
    }
    void* Bits() { return a.data(); }
    LONG Pitch() const { return nWidth * 4; }
    DWORD Get(LONG x, LONG y) const { return a[static_cast<size_t>(y) * nWidth + x]; }

    LONG nWidth;
    std::vector<DWORD> a;
};

int VidCellRender32QuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

class CVidCellRender32Test : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        const std::vector<BYTE> aAlpha(ALPHA_PIXELS, ALPHA_PIXELS + 12);
        BamBuilder alpha;
        alpha.AddFrame(VidCellRender32Frame(4, 3, aAlpha, BamFrameSpec::PLAIN));
        alpha.AddFrame(VidCellRender32Frame(4, 3, aAlpha, BamFrameSpec::RLE));
        alpha.AddSequence({ 0 });
        alpha.AddSequence({ 1 });
        ServeBam(BAM_ALPHA, alpha);

        BamBuilder outline;
        outline.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 32));
        const std::vector<BYTE> aPixels = BamBuilder::RandomPixels(9, 7, 0, 33);
        outline.AddFrame(VidCellRender32Frame(9, 7, aPixels, BamFrameSpec::RLE));
        outline.AddFrame(VidCellRender32Frame(9, 7, aPixels, BamFrameSpec::PLAIN));
        outline.AddSequence({ 0, 1 });
        outline.AddSequence({ 1 });
        ServeBam(BAM_OUTLINE, outline);
    }

    void TearDown() override
    {
        g_bFirstFrameOutline = FALSE;
        CSpriteFixture::TearDown();
    }

    static BOOL Alpha(CVidCell& cell, SBuffer32& buffer, RECT rClip, POINT ptSource, POINT ptPos = { 0, 0 })
    {
        return cell.RenderDirect32(buffer.Bits(), buffer.Pitch(), &ptPos, &rClip, nullptr, &ptSource, TRUE);
    }
};

// Alpha mode over 0x80FFFFFF: index 64 gives 0x20FFFFFF, the RLE index 0x00FFFFFF, index i in
// general (i x 0x80) >> 8 in the top byte; the low bytes are never touched.
TEST_F(CVidCellRender32Test, AlphaModeScalesTheTopByte)
{
    Activate(EVidFormat::BPP32);
    CVidCellRender32BoundCell bound(BAM_ALPHA, 0, 0);
    SBuffer32 buffer(4, 3, 0x80FFFFFF);
    ASSERT_TRUE(Alpha(bound.Cell(), buffer, { 0, 0, 4, 3 }, { 0, 0 }));
    EXPECT_EQ(buffer.Get(0, 0), 0x20FFFFFFu);
    EXPECT_EQ(buffer.Get(1, 0), 0x00FFFFFFu);
    for (LONG y = 0; y < 3; y++) {
        for (LONG x = 0; x < 4; x++) {
            const DWORD i = ALPHA_PIXELS[y * 4 + x];
            const DWORD dwTop = (i == 0) ? 0 : (i * 0x80) >> 8;
            EXPECT_EQ(buffer.Get(x, y), (dwTop << 24) | 0xFFFFFF) << "(" << x << ", " << y << ")";
        }
    }
}

// Alpha mode with a clip and a source offset scales only the pixels the frame covers inside the
// clip.
TEST_F(CVidCellRender32Test, AlphaModeKeepsToTheClip)
{
    Activate(EVidFormat::BPP32);
    CVidCellRender32BoundCell bound(BAM_ALPHA, 0, 0);
    SBuffer32 buffer(6, 5, 0xFF123456);
    const POINT ptPos = { 2, 1 };
    const POINT ptSource = { 1, 1 };
    const RECT rClip = { 0, 0, 4, 5 };
    ASSERT_TRUE(Alpha(bound.Cell(), buffer, rClip, ptSource, ptPos));
    for (LONG y = 0; y < 5; y++) {
        for (LONG x = 0; x < 6; x++) {
            const LONG fx = x - ptPos.x + ptSource.x;
            const LONG fy = y - ptPos.y + ptSource.y;
            DWORD dwExpected = 0xFF123456;
            if (x < rClip.right && fx >= ptSource.x && fx < 4 && fy >= ptSource.y && fy < 3) {
                const DWORD i = ALPHA_PIXELS[fy * 4 + fx];
                dwExpected = (((i == 0) ? 0 : (i * 0xFF) >> 8) << 24) | 0x123456;
            }
            EXPECT_EQ(buffer.Get(x, y), dwExpected) << "(" << x << ", " << y << ")";
        }
    }
}

// An RLE frame in alpha mode is the assertion "FALSE".
TEST_F(CVidCellRender32Test, AlphaModeOfAnRleFrameIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    Activate(EVidFormat::BPP32);
    CVidCellRender32BoundCell bound(BAM_ALPHA, 1, 0);
    SBuffer32 buffer(4, 3, 0x80FFFFFF);
    CDeathLogFolder logs("TAVREL_W32_DEATH_DIR");
    EXPECT_DEATH(
        {
            logs.OpenLogs();
            PlSetMessageBoxHook(VidCellRender32QuietBox, nullptr);
            Alpha(bound.Cell(), buffer, { 0, 0, 4, 3 }, { 0, 0 });
        },
        "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("Exp: FALSE"), std::string::npos) << logs.ErrorLog();
    }
}

// "First Frame Outline": frame 0 of a sequence drawn at 32 bits is pure red (0x00FF0000) wherever
// its index is 2 or more, RLE or plain; frame 1, and frame 0 at 24 bits, keep their colours.
TEST_F(CVidCellRender32Test, FirstFrameOutline)
{
    for (EVidFormat eFormat : { EVidFormat::BPP32, EVidFormat::BPP24 }) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const struct {
            WORD nSequence;
            WORD nFrame;
        } frames[] = { { 0, 0 }, { 1, 0 }, { 0, 1 } }; // RLE at frame 0, plain at frame 0, plain at frame 1
        for (const auto& f : frames) {
            SCOPED_TRACE("sequence " + std::to_string(f.nSequence) + " frame " + std::to_string(f.nFrame));
            CVidCellRender32BoundCell bound(BAM_OUTLINE, f.nSequence, f.nFrame);
            const BAMFRAMEENTRY* pFrame = bound.Cell().m_pFrame;
            ASSERT_NE(pFrame, nullptr);
            const BOOL bRle = bound.Res().IsFrameCompressed(pFrame, FALSE);
            const std::vector<BYTE> aPixels = BamBuilder::RandomPixels(9, 7, 0, 33);
            const RGBQUAD* pPalette = bound.Res().GetPalette();
            const int nBpp = BytesPerPixel();
            std::vector<BYTE> aBuffer(static_cast<size_t>(9) * 7 * nBpp, 0x33);
            g_bFirstFrameOutline = TRUE;
            const BOOL bResult = (eFormat == EVidFormat::BPP32)
                ? bound.Cell().RenderFX32(aBuffer.data(), 9 * nBpp, 0, 255)
                : bound.Cell().RenderFX24(aBuffer.data(), 9 * nBpp, 0);
            g_bFirstFrameOutline = FALSE;
            ASSERT_TRUE(bResult);
            const BOOL bOutlined = eFormat == EVidFormat::BPP32 && f.nFrame == 0;
            for (int n = 0; n < 9 * 7; n++) {
                DWORD dwActual = 0;
                std::memcpy(&dwActual, &aBuffer[static_cast<size_t>(n) * nBpp], static_cast<size_t>(nBpp));
                const BYTE i = aPixels[static_cast<size_t>(n)];
                DWORD dwExpected;
                if (bRle && i == 0) {
                    dwExpected = (nBpp == 4) ? 0x33333333 : 0x333333;
                } else if (bOutlined && i >= 2) {
                    dwExpected = 0x00FF0000;
                } else {
                    dwExpected
                        = SurfaceValue(RGB(pPalette[i].rgbRed, pPalette[i].rgbGreen, pPalette[i].rgbBlue));
                }
                EXPECT_EQ(dwActual, dwExpected) << "pixel " << n << " index " << static_cast<int>(i);
            }
        }
        Deactivate();
    }
}

} // namespace
