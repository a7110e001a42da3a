// TextTestBed (see the header).
#include "TextTestBed.h"

#include <algorithm>
#include <cstring>

#include "BamBuilder.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "CVidOmn.h"

namespace {

// Builds small fonts and scroll bar art in memory, starts a screen that uses them, and reads the
// back surface to show what a control drew. Art is made of single-colour frames, so a pixel's
// colour tells which frame it came from. For drawing checks, RenderAlone fills the surface with a
// marker and renders one control, after which ChangedBox finds the pixels that no longer hold the
// marker.
BamFrameSpec Flat(WORD nWidth, WORD nHeight, SHORT nCentreY, BYTE nIndex)
{
    BamFrameSpec f;
    f.nWidth = nWidth;
    f.nHeight = nHeight;
    f.nCentreX = 0;
    f.nCentreY = nCentreY;
    // The cast comes before the product because two WORDs would multiply as int, which 65535 x
    // 65535 overflows.
    f.aPixels.assign(static_cast<size_t>(nWidth) * nHeight, nIndex);
    return f;
}

// Sequences 0 and 1 hold frames of zero width, and the height of sequence 1's frame carries
// nLineHeight. The other 254 share one glyph shape, 6 x 12 with its centre at row 9, so text width
// is easy to predict: three such glyphs side by side take 18 pixels.
std::vector<BYTE> MonoFont(WORD nLineHeight)
{
    BamBuilder bam;
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 7));
    bam.AddSequence({ bam.AddFrame(Flat(0, 9, 0, 0)) });
    bam.AddSequence({ bam.AddFrame(Flat(0, nLineHeight, 0, 0)) });
    for (int s = 2; s < 256; s++) {
        bam.AddSequence({ bam.AddFrame(Flat(6, 12, 9, 200)) });
    }
    return bam.Bam();
}

// Frame i is filled with palette index i + 1, so frame 0 is red and frame 5 cyan. The order of the
// frames must match the frame numbers in ScrollBarRecord. The trough, frame 4, is 8 x 5 where the
// others are 12 x 10.
std::vector<BYTE> ScrollBarBam()
{
    std::vector<RGBQUAD> aPalette(256, RGBQUAD { 0, 0, 0, 0 });
    // RGBQUAD lists blue, green, red, so this entry is green; no frame here uses it.
    aPalette[0] = RGBQUAD { 0, 255, 0, 0 };
    aPalette[1] = RGBQUAD { 0, 0, 255, 0 }; // red
    aPalette[2] = RGBQUAD { 255, 0, 0, 0 }; // blue
    aPalette[3] = RGBQUAD { 255, 255, 255, 0 }; // white
    aPalette[4] = RGBQUAD { 0, 255, 255, 0 }; // yellow
    aPalette[5] = RGBQUAD { 255, 0, 255, 0 }; // magenta
    aPalette[6] = RGBQUAD { 255, 255, 0, 0 }; // cyan
    BamBuilder bam;
    bam.SetPalette(aPalette);
    std::vector<WORD> aFrames;
    aFrames.push_back(bam.AddFrame(Flat(12, 10, 0, 1)));
    aFrames.push_back(bam.AddFrame(Flat(12, 10, 0, 2)));
    aFrames.push_back(bam.AddFrame(Flat(12, 10, 0, 3)));
    aFrames.push_back(bam.AddFrame(Flat(12, 10, 0, 4)));
    aFrames.push_back(bam.AddFrame(Flat(8, 5, 0, 5)));
    aFrames.push_back(bam.AddFrame(Flat(12, 10, 0, 6)));
    bam.AddSequence(aFrames);
    return bam.Bam();
}

} // namespace

void TextTestBed::SetUp()
{
    Override("UIMONO12.BAM", MonoFont(12));
    Override("UIZERO.BAM", MonoFont(0));
    Override("UISCRL.BAM", ScrollBarBam());
    Start();
    m_pScreen = new CTavrelEngine();
    Activate(m_pScreen);
}

void TextTestBed::TearDown()
{
    // The application may not exist here. If it does, it must let go of the screen before the
    // screen is deleted.
    if (g_pTavrelTessel != nullptr) {
        App().m_pActiveEngine = nullptr;
    }
    delete m_pScreen;
    m_pScreen = nullptr;
    ScreensFixture::TearDown();
}

CUIPanel* TextTestBed::AddPanel(LONG nId, WORD x, WORD y)
{
    CHU_PANEL info;
    info.nId = nId;
    info.x = x;
    info.y = y;
    info.nWidth = 640;
    info.nHeight = 480;
    // Panels made here stand for a loaded layout.
    m_pScreen->m_cUIManager.m_bLoaded = TRUE;
    CUIPanel* pPanel = new CUIPanel(&m_pScreen->m_cUIManager, &info);
    m_pScreen->m_cUIManager.AddPanel(pPanel);
    return pPanel;
}

CHU_CONTROL_TEXTDISPLAY TextTestBed::DisplayRecord(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight,
    DWORD nScrollBarId, const char* szTextFont, const char* szNameFont)
{
    CHU_CONTROL_TEXTDISPLAY record;
    record.nId = nId;
    record.x = x;
    record.y = y;
    record.nWidth = nWidth;
    record.nHeight = nHeight;
    record.nType = 5;
    record.refTextFont = CResRef(szTextFont);
    record.refInitialsFont = CResRef(szNameFont);
    // Text and initials share no colour channel, so their pixels can be told apart.
    record.rgbText = 0x0000FF;
    record.rgbInitials = 0x00FF00;
    record.rgbBackground = 0;
    record.nScrollBarId = nScrollBarId;
    return record;
}

CHU_CONTROL_SCROLLBAR TextTestBed::ScrollBarRecord(
    DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, DWORD nLinkId, const char* szBam)
{
    CHU_CONTROL_SCROLLBAR record;
    record.nId = nId;
    record.x = x;
    record.y = y;
    record.nWidth = nWidth;
    record.nHeight = nHeight;
    record.nType = 7;
    record.refBam = CResRef(szBam);
    record.nSequence = 0;
    // These index the single sequence that ScrollBarBam builds.
    record.nFrameUp = 0;
    record.nFrameUpPressed = 1;
    record.nFrameDown = 2;
    record.nFrameDownPressed = 3;
    record.nFrameTrough = 4;
    record.nFrameKnob = 5;
    record.nTextDisplayId = nLinkId;
    return record;
}

// Each line's text is its own index, so n = 3 adds "0", "1" and "2" with empty names; n of 0 or
// less adds nothing.
void TextTestBed::AddLines(CUIControlTextDisplay* pDisplay, int n)
{
    for (int i = 0; i < n; i++) {
        CString s;
        s.Format("%d", i);
        pDisplay->DisplayString(CString(), s, pDisplay->m_rgbNameColor, pDisplay->m_rgbTextColor, i, FALSE);
    }
}

BOOL TextTestBed::RenderAlone(CUIControlBase* pControl)
{
    Fill(TEXT_MARKER);
    // The clip is the control's whole screen rectangle, so nothing is cut off inside its own
    // bounds.
    pControl->m_rClip = pControl->GetScreenRect();
    return pControl->Render(TRUE);
}

std::vector<WORD> TextTestBed::Snapshot()
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    // DirectDraw requires dwSize to be set before the structure is passed in.
    desc.dwSize = sizeof(desc);
    std::vector<WORD> aPixels;
    if (!Mode()->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        // ADD_FAILURE marks the test failed but does not stop it; the caller gets an empty vector.
        ADD_FAILURE() << "cannot lock the back surface";
        return aPixels;
    }
    aPixels.resize(static_cast<size_t>(desc.dwWidth) * desc.dwHeight);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        // Rows are copied one at a time because lPitch is in bytes and may be larger than the
        // visible row. Pixels are 2 bytes, and the result is packed with no gaps.
        std::memcpy(&aPixels[static_cast<size_t>(y) * desc.dwWidth],
            static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch, desc.dwWidth * 2);
    }
    Mode()->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    return aPixels;
}

// Right and bottom are exclusive: changed pixels at (10, 20) and (12, 25) give 10, 20, 13, 26.
// With no change the box is all zeros. The rectangle r is not clipped, so it must lie within the
// screen.
RECT TextTestBed::ChangedBox(const RECT& r)
{
    const std::vector<WORD> aPixels = Snapshot();
    // The index below relies on the surface being exactly this wide, since Snapshot packs rows by
    // the surface's own width.
    const LONG nWidth = static_cast<LONG>(CVidMode::SCREENWIDTH);
    RECT rBox = { 0, 0, 0, 0 };
    BOOL bAny = FALSE;
    for (LONG y = r.top; y < r.bottom; y++) {
        for (LONG x = r.left; x < r.right; x++) {
            if (aPixels[static_cast<size_t>(y * nWidth + x)] == TEXT_MARKER) {
                continue;
            }
            if (!bAny) {
                // The first changed pixel replaces the zero box; taking the minimum with it would
                // pin left and top to 0.
                rBox = { x, y, x + 1, y + 1 };
                bAny = TRUE;
            } else {
                rBox.left = std::min(rBox.left, x);
                rBox.top = std::min(rBox.top, y);
                rBox.right = std::max(rBox.right, x + 1);
                rBox.bottom = std::max(rBox.bottom, y + 1);
            }
        }
    }
    return rBox;
}
