// Measures and draws any text with any font BAM at 16 bits (5-6-5), 24 and 32 bits, under code
// pages 1252 and 932 with double-byte support on and off. What must hold:
//   - CVidFont::Render writes nothing outside the clip rectangle of a canary-bordered memory
//     area, answers FALSE exactly when the BAM cannot be demanded, and gives back every demand;
//   - CVidFont::GetStringLength answers the sum of the glyph widths it walks (never negative),
//     with a lead byte at the end of the text taken as a glyph of its own;
//   - the heights are asked only of a BAM whose sequences 0 and 1 have a frame (a font without
//     them is an assertion by design); they are signed 16-bit, so any value may come back;
//   - nothing reads outside the exactly sized copies of the input (AddressSanitizer) and no
//     arithmetic overflows (UndefinedBehaviourSanitizer).
//
// With bit 3 of byte 0 the same text is also measured and drawn in Windows-font mode, with the
// face DejaVu Sans sized from the BAM's base height (1 to WINDOWS_MAX_HEIGHT pixels: the face
// renders each glyph whole, and a glyph thousands of pixels high is only a slow input), on the
// device context of a memory surface of the area's size plus the canary border, under both code
// pages (the text goes through the code-page conversion). What must hold there: the width is at
// least 0, the line height is at least the base height, the draw answers 1, and no pixel outside
// the clip changes.
//
// Input: byte 0 options (bit 0 a gradient palette, bits 1-2 the render flags: none, tint, grey,
// tint + grey, bit 3 Windows-font mode too), bytes 1-2 x and 3-4 y of the text (signed), bytes
// 5-8 the clip (left, top, right, bottom within the area), byte 9 the text's length (at most 64
// bytes), then the text, then the BAM file.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds made from the test
// fixtures' font BAMs.
#include "CEngine.h"
#include "CResCell.h"
#include "CTessel.h"
#include "CVidFont.h"
#include "CVidOmn.h"
#include "CVidPalette.h"
#include "CVideo.h"
#include "FontBamBuilder.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "FuzzSurface.h"
#include "FuzzTessel.h"
#include "win32/TestHooks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A failed check names its line before the abort.
#define FONT_CHECK(b) \
    ((b) ? (void)0 : (fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #b), Check(false)))

namespace {

const int BORDER = 4;
const BYTE CANARY = 0xC5;
const int AREA_WIDTH = 120;
const int AREA_HEIGHT = 60;
const size_t PARAM_BYTES = 10;

// A drawing area with a canary border in a buffer of exactly its size; Origin() is pixel (0, 0).
class CArea {
public:
    CArea(int nWidth, int nHeight, int nBytes)
        : m_nBytes(nBytes)
        , m_lPitch(static_cast<LONG>((nWidth + 2 * BORDER) * nBytes))
        , m_nSize(static_cast<size_t>(m_lPitch) * static_cast<size_t>(nHeight + 2 * BORDER))
        , m_pBytes(new BYTE[m_nSize])
    {
        for (size_t i = 0; i < m_nSize; i++) {
            m_pBytes[i] = static_cast<BYTE>(CANARY + i * 7);
        }
    }
    BYTE* Origin()
    {
        return m_pBytes.get() + static_cast<size_t>(BORDER) * static_cast<size_t>(m_lPitch)
            + static_cast<size_t>(BORDER * m_nBytes);
    }
    LONG Pitch() const { return m_lPitch; }
    // Every byte outside the rectangle (area coordinates) as it was.
    bool UnchangedOutside(const RECT& r) const
    {
        for (size_t i = 0; i < m_nSize; i++) {
            const LONG y = static_cast<LONG>(i / static_cast<size_t>(m_lPitch)) - BORDER;
            const LONG x = static_cast<LONG>((i % static_cast<size_t>(m_lPitch)) / static_cast<size_t>(m_nBytes))
                - BORDER;
            const bool bInside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            if (!bInside && m_pBytes[i] != static_cast<BYTE>(CANARY + i * 7)) {
                return false;
            }
        }
        return true;
    }

private:
    int m_nBytes;
    LONG m_lPitch;
    size_t m_nSize;
    std::unique_ptr<BYTE[]> m_pBytes;
};

const int WINDOWS_MAX_HEIGHT = 200;
const LONG SURFACE_WIDTH = AREA_WIDTH + 2 * BORDER;
const LONG SURFACE_HEIGHT = AREA_HEIGHT + 2 * BORDER;

// The application object, with the face name and a switch for Windows-font mode.
class CFontFuzzTessel : public CFuzzTessel {
public:
    CFontFuzzTessel() { m_sFontName = "DejaVu Sans"; }
    BOOL IsWindowsFont() override { return m_bWindows; }
    BOOL m_bWindows = FALSE;
};

// The application object, an engine and its 2D display mode; one memory surface per depth (16,
// 24, 32 bits) for the Windows-font mode's device context.
struct SWorld {
    CFontFuzzTessel* pTessel;
    CEngine* pEngine;
    CVidOmn* pMode;
    SFuzzDepth aDepths[3];
};

SWorld& World()
{
    static SWorld world = [] {
        SWorld w = {};
        w.pTessel = new CFontFuzzTessel();
        w.pMode = new CVidOmn();
        w.pEngine = new CEngine();
        w.pEngine->pVidMode = w.pMode;
        w.pTessel->m_pActiveEngine = w.pEngine;
        for (int i = 0; i < 3; i++) {
            w.aDepths[i].pDraw = FuzzMakeDraw(static_cast<DWORD>(16 + 8 * i));
            w.aDepths[i].aSurfaces[CVIDOMN_SURFACE_BACK]
                = FuzzMakeSurface(w.aDepths[i].pDraw, SURFACE_WIDTH, SURFACE_HEIGHT);
        }
        return w;
    }();
    return world;
}

// The surface's bytes, row after row; with bFill first written with a canary pattern.
std::vector<BYTE> SurfaceBytes(LPDIRECTDRAWSURFACE pSurface, int nBytes, bool bFill)
{
    return FuzzSurfaceBytes(pSurface, SURFACE_WIDTH, SURFACE_HEIGHT, nBytes, bFill);
}

void SetDepth(int nBits)
{
    SWorld& world = World();
    FuzzUseSurfaces(world.pTessel, world.pMode, world.aDepths[(nBits - 16) / 8], nBits);
}

SHORT Signed16(const uint8_t* p)
{
    return static_cast<SHORT>(p[0] | (p[1] << 8));
}

// Whether the BAM parses (*pbParsed), and whether its sequences 0 and 1 have a frame.
bool HasHeights(CResCell& res, bool* pbParsed)
{
    *pbParsed = res.Demand() != nullptr;
    const bool bHas = *pbParsed && res.GetSequenceCount() >= 2 && res.m_pSequences != nullptr
        && static_cast<SHORT>(res.m_pSequences[0].nFrames) > 0 && static_cast<SHORT>(res.m_pSequences[1].nFrames) > 0;
    res.Release();
    return bHas;
}

void AddSeeds(const std::string& sCorpus)
{
    const struct {
        const char* szName;
        BamBuilder (*pfn)();
        const char* szText;
    } seeds[] = {
        { "box", FontBamBuilder::Box, "Hello, world" },
        { "dbcs", FontBamBuilder::Dbcs, "a\x82\xA0z\x82" },
        { "plain", FontBamBuilder::BoxPlain, "Plain" },
        { "fixed", FontBamBuilder::Fixed, "aaa bbb" },
    };
    for (const auto& s : seeds) {
        const std::vector<BYTE> aBam = s.pfn().Bam();
        const std::string sText = s.szText;
        std::vector<BYTE> a = { 1 | 8, 4, 0, 9, 0, 0, 0, 100, 40, static_cast<BYTE>(sText.size()) };
        a.insert(a.end(), sText.begin(), sText.end());
        a.insert(a.end(), aBam.begin(), aBam.end());
        WriteFuzzSeed(sCorpus, s.szName, a);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    World();
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    if (!sCorpus.empty()) {
        AddSeeds(sCorpus);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < PARAM_BYTES) {
        return 0;
    }
    const BOOL bGradient = (pData[0] & 1) != 0;
    static const DWORD FLAGS[4] = { 0, CVIDPALETTE_TINT, CVIDPALETTE_GREY, CVIDPALETTE_TINT | CVIDPALETTE_GREY };
    const DWORD dwFlags = FLAGS[(pData[0] >> 1) & 3];
    const int x = Signed16(pData + 1);
    const int y = Signed16(pData + 3);
    RECT rClip;
    rClip.left = pData[5] % (AREA_WIDTH + 1);
    rClip.top = pData[6] % (AREA_HEIGHT + 1);
    rClip.right = std::max<LONG>(rClip.left, pData[7] % (AREA_WIDTH + 1));
    rClip.bottom = std::max<LONG>(rClip.top, pData[8] % (AREA_HEIGHT + 1));
    const size_t nText = std::min<size_t>(std::min<size_t>(pData[9], 64), nSize - PARAM_BYTES);
    // Texts reach the font as zero-terminated strings.
    std::string sText(reinterpret_cast<const char*>(pData + PARAM_BYTES), nText);
    sText = sText.substr(0, sText.find('\0'));
    const CString text(sText.data(), static_cast<int>(sText.size()));

    CPlaced<CResCell> res(pData + PARAM_BYTES + nText, nSize - PARAM_BYTES - nText);
    res.MarkLoaded();
    // Copied tables make the kind trust a table offset (past the bytes it stops the program, by
    // design): the fuzzed BAM is read as one with a BAH beside it.
    res.m_bCopyTables = FALSE;
    CVidFont font;
    font.m_cResCell.m_pRes = &res;
    if (bGradient) {
        font.SetColor(0x30C0F0, 0x102040, TRUE);
    }
    font.SetTintColor(0x80A0C0);

    bool bParsed = false;
    const bool bHeights = HasHeights(res, &bParsed);
    CTessel& app = *World().pTessel;
    for (UINT nCodePage : { 1252u, 932u }) {
        PlHookCodePage(nCodePage);
        for (BOOL bDBCS : { FALSE, TRUE }) {
            app.m_bDBCSEnabled = bDBCS;
            const LONG nDemands = res.GetDemands();
            const int nWidth = font.GetStringLength(text, FALSE);
            FONT_CHECK(nWidth >= 0);
            FONT_CHECK(bParsed || nWidth == 0);
            if (bHeights) {
                // Signed 16-bit answers (a frame taller than 32767 rows reads negative): only
                // what they read and the demands are checked.
                (void)font.GetBaseHeight(FALSE);
                (void)font.GetFontHeight(FALSE);
            }
            for (int nBits : { 16, 24, 32 }) {
                SetDepth(nBits);
                CArea area(AREA_WIDTH, AREA_HEIGHT, nBits / 8);
                const BOOL bDrawn = font.Render(text, area.Origin(), area.Pitch(), x, y, &rClip, dwFlags, FALSE);
                FONT_CHECK(bDrawn == (bParsed ? TRUE : FALSE));
                FONT_CHECK(area.UnchangedOutside(rClip));
            }
            FONT_CHECK(res.GetDemands() == nDemands);
        }
    }
    app.m_bDBCSEnabled = FALSE;

    // Windows-font mode: the face sized from the BAM's base height.
    const SHORT nBamBase = bHeights ? font.GetBaseHeight(FALSE) : 0;
    if ((pData[0] & 8) != 0 && nBamBase >= 1 && nBamBase <= WINDOWS_MAX_HEIGHT) {
        World().pTessel->m_bWindows = TRUE;
        const RECT rSurfaceClip = { rClip.left + BORDER, rClip.top + BORDER, rClip.right + BORDER, rClip.bottom + BORDER };
        for (UINT nCodePage : { 1252u, 932u }) {
            PlHookCodePage(nCodePage);
            for (int nBits : { 16, 24, 32 }) {
                SetDepth(nBits);
                const int nBytes = nBits / 8;
                LPDIRECTDRAWSURFACE pSurface = World().pMode->pSurfaces[0];
                const std::vector<BYTE> aBefore = SurfaceBytes(pSurface, nBytes, true);
                const LONG nDemands = res.GetDemands();
                FONT_CHECK(font.GetWindowsStringLength(0, text) >= 0);
                const SHORT nBase = font.GetBaseHeight(FALSE);
                const SHORT nLine = font.GetFontHeight(FALSE);
                FONT_CHECK(nBase >= 0 && nLine >= nBase);
                FONT_CHECK(font.RenderWindowsFont(0, text, x + BORDER, y + BORDER, rSurfaceClip, dwFlags, FALSE) == 1);
                FONT_CHECK(res.GetDemands() == nDemands);
                const std::vector<BYTE> aAfter = SurfaceBytes(pSurface, nBytes, false);
                for (LONG py = 0; py < SURFACE_HEIGHT; py++) {
                    for (LONG px = 0; px < SURFACE_WIDTH; px++) {
                        const bool bInside = px >= rSurfaceClip.left && px < rSurfaceClip.right
                            && py >= rSurfaceClip.top && py < rSurfaceClip.bottom;
                        const size_t n = (static_cast<size_t>(py) * SURFACE_WIDTH + static_cast<size_t>(px))
                            * static_cast<size_t>(nBytes);
                        FONT_CHECK(bInside || memcmp(&aBefore[n], &aAfter[n], static_cast<size_t>(nBytes)) == 0);
                    }
                }
            }
        }
        World().pTessel->m_bWindows = FALSE;
    }
    PlHookCodePage(1252);
    font.m_cResCell.m_pRes = nullptr;
    return 0;
}
