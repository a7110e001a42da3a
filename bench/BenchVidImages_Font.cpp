// Text entries of bench_VidImages: one line of 100 glyphs in a 13-pixel font made by the data-set
// builder's font code from the Debian sans face, per depth (16 and 32 bits).
//
//   BM_Text_Engine/<bits>                 CVidFont::Render of the line into the locked back surface
//   BM_Text_RefSdl/<bits>                 SDL_BlitSurface of the same glyphs, pre-made as keyed
//                                         INDEX8 surfaces (the cost of a glyph cache), into a
//                                         640 x 480 surface of the display's format
//   BM_Text_LowerBoundMemcpy/<bits>       memcpy of the glyph boxes
//   BM_TextWindows_Engine/<bits>          CVidFont::RenderWindowsFont of the line (face set)
//   BM_StringLength_Engine                CVidFont::GetStringLength of the line (bitmap mode)
//   BM_StringLength_RefLoop               a plain loop over a width array
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "BenchVidImages.h"
#include "CFontGenerator.h"
#include "CResCell.h"
#include "CVidFont.h"
#include "CVidOmn.h"

namespace {

// Times drawing and measuring one fixed line of text with the engine's bitmap font, next to SDL
// blits, plain memory copies and a table loop that do comparable work. SFont builds the font, the
// line, the keyed glyph surfaces and the width table once, and the benchmarks share them through
// Font(). The drawing benchmarks pass UseDepth first, which brings up the display at the requested
// depth before it looks at the font. A start-up initializer lists by name which runs are compared,
// so its strings have to match the names the BENCHMARK lines produce.
const int LINE_GLYPHS = 100;

// A BAM placed from bytes, parsed, without a key entry; one demand held throughout.
class CPlacedFont : public CResCell {
public:
    // The bytes are copied, so the vector may go away afterwards. Buffer, sizes and flags are set
    // before Demand() is called, so the cell is already marked as loaded when the demand is taken.
    explicit CPlacedFont(const std::vector<BYTE>& aBytes)
    {
        // An empty vector still gets a one-byte buffer, while the recorded sizes stay 0.
        m_pData = new BYTE[aBytes.empty() ? 1 : aBytes.size()];
        if (!aBytes.empty()) {
            memcpy(m_pData, aBytes.data(), aBytes.size());
        }
        m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        m_nResSizeActual = static_cast<DWORD>(aBytes.size());
        m_dwFlags.fetch_or(CRES_LOADED | CRES_ONLOADED_DONE);
        m_dwID = 0xFFF00000;
        m_nBytesRead = m_nResSizeFile;
        m_bCopyTables = TRUE;
        m_bHeld = Demand() != nullptr;
    }
    ~CPlacedFont() override
    {
        // The demand is given back only if the constructor got one, which keeps the two calls
        // balanced.
        if (m_bHeld) {
            Release();
        }
    }
    BOOL m_bHeld = FALSE;
};

// The font, the line, and the line's glyphs as SDL surfaces.
struct SFont {
    CFontGenerator::SSpec spec;
    std::vector<CFontGenerator::SFrame> aFrames;
    std::vector<BYTE> aBam;
    CPlacedFont* pRes = nullptr;
    CVidFont font;
    std::string sLine;
    std::vector<SDL_Surface*> aGlyphs; // the line's glyphs, in order
    // Whole boxes are counted, blank pixels included: a 7 x 9 glyph adds 63. The memcpy benchmark
    // multiplies the sum by the bytes per pixel.
    int nInk = 0; // glyph box bytes at one byte per pixel
    // Indexed by character code, not by frame number.
    int anWidths[256] = {};

    SFont()
    {
        spec.sFace = "DejaVu Sans";
        spec.nPixelSize = 13;
        std::string sError;
        CFontGenerator::MakeFrames(spec, aFrames, sError);
        CFontGenerator::Make(spec, aBam, sError);
        pRes = new CPlacedFont(aBam);
        font.m_cResCell.m_pRes = pRes;
        font.SetColor(0xF0F0F0, 0x202020, TRUE);
        for (int i = 0; i < LINE_GLYPHS; i++) {
            // Steps of 7 modulo 58 visit the codes 65 to 122 ('A' to 'z') in scattered order: A,
            // H, O and so on. As 7 and 58 share no factor, the first 58 characters are all
            // different, and the rest repeat the sequence.
            sLine += static_cast<char>('A' + (i * 7) % 58);
        }
        for (size_t s = 0; s < aFrames.size() && s < 256; s++) {
            // Frame s holds the character s + 1, so frame 64 gives the width of 'A' (65), and
            // frame 255 wraps round to character 0.
            anWidths[(s + 1) % 256] = aFrames[s].nWidth;
        }
        for (char c : sLine) {
            // The reverse of the shift above: adding 255 modulo 256 subtracts one without going
            // negative, so 'A' (65) gives 320 % 256 = 64. The cast to BYTE keeps a signed char
            // from producing a negative index.
            const CFontGenerator::SFrame& f = aFrames[static_cast<size_t>((static_cast<BYTE>(c) + 255) % 256)];
            SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, f.nWidth, f.nHeight, 8, SDL_PIXELFORMAT_INDEX8);
            for (int y = 0; y < f.nHeight; y++) {
                // Frame rows are packed at nWidth bytes, while SDL may pad its rows to a larger
                // pitch, so the copy goes row by row.
                memcpy(static_cast<BYTE*>(p->pixels) + y * p->pitch, &f.aPixels[static_cast<size_t>(y) * f.nWidth],
                    f.nWidth);
            }
            std::vector<SDL_Color> colors(256);
            for (int i = 0; i < 256; i++) {
                // A grey ramp in which index i becomes the level i.
                colors[i] = SDL_Color { static_cast<Uint8>(i), static_cast<Uint8>(i), static_cast<Uint8>(i), 255 };
            }
            SDL_SetPaletteColors(p->format->palette, colors.data(), 0, 256);
            // Pixels of index 0 are skipped by the blit, so just the glyph shape is written.
            SDL_SetColorKey(p, SDL_TRUE, 0);
            aGlyphs.push_back(p);
            nInk += f.nWidth * f.nHeight;
        }
    }
};

SFont& Font()
{
    // Built at the first call and never deleted, so the glyph surfaces and the font stay valid for
    // whichever benchmark runs later.
    static SFont* p = new SFont();
    return *p;
}

bool UseDepth(benchmark::State& state, int nBits)
{
    // On failure the run is marked as skipped and false is returned; the caller must then return
    // without entering its timing loop.
    if (!VidImagesDisplay().Use(nBits)) {
        state.SkipWithError("the display cannot be brought up at this depth");
        return false;
    }
    if (Font().aFrames.empty()) {
        state.SkipWithError("the font could not be made");
        return false;
    }
    return true;
}

void BM_Text_Engine(benchmark::State& state)
{
    const int nBits = static_cast<int>(state.range(0));
    if (!UseDepth(state, nBits)) {
        return;
    }
    SFont& f = Font();
    CVidOmn& mode = VidImagesDisplay().Mode();
    const RECT rLock = { 0, 0, 640, 480 };
    const RECT rClip = rLock;
    const CString sLine(f.sLine.c_str());
    // The surface is locked once around the whole loop, so the figure leaves out the cost of
    // locking. The pointer and pitch in m_SurfaceDesc are read while the lock is held.
    if (!mode.BKLock(rLock)) {
        state.SkipWithError("the back surface cannot be locked");
        return;
    }
    for (auto _ : state) {
        f.font.Render(sLine, static_cast<BYTE*>(mode.m_SurfaceDesc.lpSurface), mode.m_SurfaceDesc.lPitch, 0, 100,
            &rClip, 0, TRUE);
    }
    mode.BKUnlock();
    state.SetItemsProcessed(state.iterations() * LINE_GLYPHS);
}

void BM_Text_RefSdl(benchmark::State& state)
{
    const int nBits = static_cast<int>(state.range(0));
    if (!UseDepth(state, nBits)) {
        return;
    }
    SFont& f = Font();
    SDL_Surface* pTarget = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, nBits, VidImagesSdlFormat(nBits));
    for (auto _ : state) {
        int x = 0;
        for (SDL_Surface* p : f.aGlyphs) {
            // SDL_BlitSurface writes the clipped rectangle back into r, so r is made anew for each
            // glyph, and the pen advances by p->w rather than by r.w.
            SDL_Rect r = { x, 90, p->w, p->h };
            SDL_BlitSurface(p, nullptr, pTarget, &r);
            x += p->w;
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(pTarget);
    state.SetItemsProcessed(state.iterations() * LINE_GLYPHS);
}

void BM_Text_LowerBoundMemcpy(benchmark::State& state)
{
    // The box area scaled to the depth: 1000 box pixels would be 2000 bytes at 16 bits and 4000 at
    // 32.
    const size_t nBytes = static_cast<size_t>(Font().nInk) * static_cast<size_t>(state.range(0) / 8);
    std::vector<BYTE> aFrom(nBytes, 1), aTo(nBytes);
    for (auto _ : state) {
        memcpy(aTo.data(), aFrom.data(), nBytes);
        // Together with ClobberMemory this makes the compiler treat the target as read, so the
        // copy is not dropped.
        benchmark::DoNotOptimize(aTo.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * LINE_GLYPHS);
}

void BM_TextWindows_Engine(benchmark::State& state)
{
    const int nBits = static_cast<int>(state.range(0));
    if (!UseDepth(state, nBits)) {
        return;
    }
    SFont& f = Font();
    CTestTessel& app = VidImagesDisplay().App();
    // The face name sits on the application object reached through the shared display, so it is
    // set for this loop and replaced after it. A failed draw leaves the loop with break and still
    // reaches that line.
    app.m_sFontName = "DejaVu Sans";
    const RECT rClip = { 0, 0, 640, 480 };
    const CString sLine(f.sLine.c_str());
    for (auto _ : state) {
        if (f.font.RenderWindowsFont(CVIDOMN_SURFACE_BACK, sLine, 0, 100, rClip, 0, TRUE) != 1) {
            state.SkipWithError("RenderWindowsFont failed");
            break;
        }
    }
    app.m_sFontName = "";
    state.SetItemsProcessed(state.iterations() * LINE_GLYPHS);
}

void BM_StringLength_Engine(benchmark::State& state)
{
    SFont& f = Font();
    const CString sLine(f.sLine.c_str());
    int nWidth = 0;
    for (auto _ : state) {
        nWidth = f.font.GetStringLength(sLine, TRUE);
        benchmark::DoNotOptimize(nWidth);
    }
    // Both length benchmarks publish their width, so a difference between the two results shows up
    // in the output.
    state.counters["width"] = nWidth;
    state.SetItemsProcessed(state.iterations() * LINE_GLYPHS);
}

void BM_StringLength_RefLoop(benchmark::State& state)
{
    SFont& f = Font();
    int nWidth = 0;
    for (auto _ : state) {
        // The sum restarts in each iteration; otherwise the counter would grow with the iteration
        // count.
        nWidth = 0;
        for (char c : f.sLine) {
            nWidth += f.anWidths[static_cast<BYTE>(c)];
        }
        benchmark::DoNotOptimize(nWidth);
    }
    state.counters["width"] = nWidth;
    state.SetItemsProcessed(state.iterations() * LINE_GLYPHS);
}

// Runs during static initialization, before main. It adds four pairs per depth and one for the
// string length, nine in total; the last has no depth suffix because those benchmarks take no
// argument.
const bool s_bRegistered = [] {
    for (int nBits : { 16, 32 }) {
        const std::string sBits = "/" + std::to_string(nBits);
        RegisteredBenchRatios().emplace_back("BM_Text_Engine" + sBits, "BM_Text_RefSdl" + sBits);
        RegisteredBenchRatios().emplace_back("BM_Text_Engine" + sBits, "BM_Text_LowerBoundMemcpy" + sBits);
        RegisteredBenchRatios().emplace_back("BM_TextWindows_Engine" + sBits, "BM_Text_RefSdl" + sBits);
        RegisteredBenchRatios().emplace_back("BM_TextWindows_Engine" + sBits, "BM_Text_LowerBoundMemcpy" + sBits);
    }
    RegisteredBenchRatios().emplace_back("BM_StringLength_Engine", "BM_StringLength_RefLoop");
    return true;
}();

} // namespace

// The argument arrives as state.range(0) and also becomes the name suffix, as in
// BM_Text_Engine/16, which the registered pairs rely on.
BENCHMARK(BM_Text_Engine)->Arg(16)->Arg(32);
BENCHMARK(BM_Text_RefSdl)->Arg(16)->Arg(32);
BENCHMARK(BM_Text_LowerBoundMemcpy)->Arg(16)->Arg(32);
BENCHMARK(BM_TextWindows_Engine)->Arg(16)->Arg(32);
BENCHMARK(BM_StringLength_Engine);
BENCHMARK(BM_StringLength_RefLoop);
