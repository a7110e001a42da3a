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
// Input: byte 0 options (bit 0 a gradient palette, bits 1-2 the render flags: none, tint, grey,
// tint + grey), bytes 1-2 x and 3-4 y of the text (signed), bytes 5-8 the clip (left, top, right,
// bottom within the area), byte 9 the text's length (at most 64 bytes), then the text, then the
// BAM file.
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

// The application object, an engine and its 2D display mode, without surfaces.
struct SWorld {
    CFuzzTessel* pTessel;
    CEngine* pEngine;
    CVidOmn* pMode;
};

SWorld& World()
{
    static SWorld world = [] {
        SWorld w;
        w.pTessel = new CFuzzTessel();
        w.pMode = new CVidOmn();
        w.pEngine = new CEngine();
        w.pEngine->pVidMode = w.pMode;
        w.pTessel->m_pActiveEngine = w.pEngine;
        return w;
    }();
    return world;
}

void SetDepth(int nBits)
{
    SWorld& world = World();
    DDPIXELFORMAT format;
    memset(&format, 0, sizeof(format));
    format.dwSize = sizeof(format);
    format.dwRGBBitCount = static_cast<DWORD>(nBits);
    if (nBits == 16) {
        format.dwRBitMask = 0xF800;
        format.dwGBitMask = 0x07E0;
        format.dwBBitMask = 0x001F;
    } else {
        format.dwRBitMask = 0xFF0000;
        format.dwGBitMask = 0x00FF00;
        format.dwBBitMask = 0x0000FF;
    }
    world.pMode->SetPixelFormat(format);
    world.pMode->m_dwColorKey = world.pMode->m_dwGBitMask;
    world.pTessel->cVideo.m_nBitsPerPixel = static_cast<WORD>(nBits);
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
        std::vector<BYTE> a = { 1, 4, 0, 9, 0, 0, 0, 100, 40, static_cast<BYTE>(sText.size()) };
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
    PlHookCodePage(1252);
    font.m_cResCell.m_pRes = nullptr;
    return 0;
}
