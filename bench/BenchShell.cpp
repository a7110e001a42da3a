// The game shell's hot paths, each beside a reference doing the same work with SDL or the standard
// library, and the movie frames beside a memcpy of the bytes they write.
//
//   BM_MovieFramePalette/D        one 640 x 480 palette frame through the movie screen's
//                                 show-frame callback (MovieShowFrame16 / 32) onto the back
//                                 surface of a D-bit display, the palette table made by its
//                                 palette callback
//   BM_MovieFramePaletteSdl/D     SDL_BlitSurface of the same frame as INDEX8 with the same
//                                 palette into RGB565 / XRGB8888
//   BM_MovieFrameLowerBound/D     memcpy of the destination's bytes
//   BM_MovieFrameCopy/D           the copy step alone (CopyFrame into the locked back surface):
//                                 the callback less its lock and its presenting of the frame
//   BM_MovieFrameHiColor/32       a 5-5-5 frame through MovieShowFrame32
//   BM_MovieFrameHiColorSdl/32    SDL_ConvertPixels ARGB1555 -> XRGB8888 of the same frame
//   BM_MovieStagingGL             the same palette frame through MovieShowFrameGL: RGBA staging
//                                 tiles (the OpenGL entries do nothing)
//   BM_MovieStagingGLSdl          SDL_BlitSurface of the frame as INDEX8 into ABGR8888
//   BM_ExtensionToResType         1,000 mixed-case extensions through the application's
//                                 ExtensionToResType
//   BM_ExtensionToResTypeMap      the same through a std::unordered_map on upper-cased keys
//
// Frames and palettes are drawn at random (seeded).
#include "BenchDisplay.h"
#include "BenchRatios.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "TavrelGL.h"
#include "TempDir.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int FRAME_W = 640;
constexpr int FRAME_H = 480;

// A frame of random indexes (or 5-5-5 pixels) and a random palette of 6-bit components.
struct SFrame {
    // One byte for each pixel of an indexed frame (307,200 in all), or two for a 5-5-5 frame
    // (614,400).
    std::vector<BYTE> aPixels;
    std::array<BYTE, 768> aPalette {};

    explicit SFrame(BOOL bHiColor)
        : aPixels(static_cast<size_t>(FRAME_W) * FRAME_H * (bHiColor ? 2 : 1))
    {
        // With a fixed seed, two frames of the same kind are identical, so a benchmark and its SDL
        // reference convert the same pixels with the same palette.
        std::mt19937 random(23);
        for (BYTE& b : aPixels) {
            b = static_cast<BYTE>(random());
        }
        if (bHiColor) {
            // Pixels are stored low byte first, so the odd bytes hold the high halves. Clearing
            // their top bit clears the one 5-5-5 leaves unused: 0xFFFF becomes 0x7FFF.
            for (size_t i = 1; i < aPixels.size(); i += 2) {
                aPixels[i] &= 0x7F;
            }
        }
        for (BYTE& b : aPalette) {
            // Keeps six bits, so components run from 0 to 63.
            b = static_cast<BYTE>(random() & 63);
        }
    }
};

// Counts pixels as items, 307,200 an iteration. It is called after the timed loop, when the
// iteration count is final.
void SetFrameCounters(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * FRAME_W * FRAME_H);
}

// The palette as SDL colours (6-bit components widened).
void SetSdlPalette(SDL_Surface* pSurface, const std::array<BYTE, 768>& aPalette)
{
    SDL_Color aColours[256];
    for (int i = 0; i < 256; i++) {
        const BYTE* p = aPalette.data() + 3 * i;
        // Shifting by two widens 0..63 to 0..252, so the brightest component is 252 and not 255.
        aColours[i] = SDL_Color { static_cast<Uint8>(p[0] << 2), static_cast<Uint8>(p[1] << 2),
            static_cast<Uint8>(p[2] << 2), 255 };
    }
    // The surface must be an indexed one, since other SDL formats have no palette to fill.
    SDL_SetPaletteColors(pSurface->format->palette, aColours, 0, 256);
    // Without blending the blit is a plain conversion, which is the work it is compared with.
    SDL_SetSurfaceBlendMode(pSurface, SDL_BLENDMODE_NONE);
}

// Index 0 is the 16-bit callback and index 1 the 32-bit one; RunShowFrame picks by display depth.
void (*const SHOW_FRAME[])(BYTE*, int, int, int, int, int, int, int, int, BOOL)
    = { &CTavrelProjector::MovieShowFrame16, &CTavrelProjector::MovieShowFrame32 };

// Sets up in a fixed order: the display, the surface masks, the palette, then the frames. All but
// the showing of frames is done before timing starts.
void RunShowFrame(benchmark::State& state, int nBits, BOOL bHiColor)
{
    CBenchDisplay display;
    if (!display.Use(nBits)) {
        state.SkipWithError("the display did not come up");
        return;
    }
    SFrame frame(bHiColor);
    CTavrelProjector::MovieReadSurfaceMasks();
    CTavrelProjector::MovieSetPalette(frame.aPalette.data(), 0, 256);
    auto pfnShow = SHOW_FRAME[nBits == 16 ? 0 : 1];
    // Counted in bytes: 640 for an indexed frame, 1280 for a 5-5-5 one. The callback takes this
    // figure both as the buffer's width and as the width to show, so both double for hi-colour.
    const int nPitch = FRAME_W * (bHiColor ? 2 : 1);
    for (auto _ : state) {
        pfnShow(frame.aPixels.data(), nPitch, FRAME_H, 0, 0, nPitch, FRAME_H, 0, 0, bHiColor);
        // Makes the compiler treat the written pixels as read, so that it can't drop the writes.
        benchmark::ClobberMemory();
    }
    SetFrameCounters(state);
}

void BM_MovieFramePalette(benchmark::State& state)
{
    RunShowFrame(state, static_cast<int>(state.range(0)), FALSE);
}

// Locks the back surface once around the whole loop, so that the loop holds nothing but CopyFrame.
void BM_MovieFrameCopy(benchmark::State& state)
{
    const int nBits = static_cast<int>(state.range(0));
    CBenchDisplay display;
    if (!display.Use(nBits)) {
        state.SkipWithError("the display did not come up");
        return;
    }
    SFrame frame(FALSE);
    CTavrelProjector::MovieReadSurfaceMasks();
    CTavrelProjector::MovieSetPalette(frame.aPalette.data(), 0, 256);
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    // DirectDraw descriptions carry their own size, which the caller fills in before the call.
    desc.dwSize = sizeof(desc);
    if (!display.Mode().LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        state.SkipWithError("the back surface did not lock");
        return;
    }
    for (auto _ : state) {
        // The target's pitch comes from the lock, because a surface row may be longer than its
        // pixels. The last argument is bytes per pixel: 2 at 16 bits, 4 at 32.
        const RECT r = CTavrelProjector::CopyFrame(frame.aPixels.data(), FRAME_W, FRAME_H, 0, 0, FRAME_W,
            FRAME_H, 0, 0, FALSE, static_cast<BYTE*>(desc.lpSurface), desc.lPitch,
            static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight), nBits / 8);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
    // The unlock has to come before display goes out of scope at the end of the function.
    display.Mode().UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    SetFrameCounters(state);
}

void BM_MovieFrameHiColor(benchmark::State& state)
{
    RunShowFrame(state, static_cast<int>(state.range(0)), TRUE);
}

// The caller frees the surface. SDL_PIXELFORMAT_RGB888 counts 24 bits but stores each pixel in
// four bytes, so its rows are as long as those of a 32-bit display.
SDL_Surface* MakeTarget(Uint32 nFormat)
{
    return SDL_CreateRGBSurfaceWithFormat(0, FRAME_W, FRAME_H, SDL_BITSPERPIXEL(nFormat), nFormat);
}

// Serves both the display references and the OpenGL staging one; they differ just in the target
// format.
void BlitIndexed(benchmark::State& state, Uint32 nTargetFormat)
{
    SFrame frame(FALSE);
    SDL_Surface* pTarget = MakeTarget(nTargetFormat);
    // The surface borrows the frame's pixels without copying them, so frame must outlive it, and
    // freeing the surface leaves the pixels to the vector.
    SDL_Surface* pFrame = SDL_CreateRGBSurfaceWithFormatFrom(
        frame.aPixels.data(), FRAME_W, FRAME_H, 8, FRAME_W, SDL_PIXELFORMAT_INDEX8);
    if (pTarget == nullptr || pFrame == nullptr) {
        state.SkipWithError(SDL_GetError());
    } else {
        SetSdlPalette(pFrame, frame.aPalette);
        for (auto _ : state) {
            // SDL builds its table from palette to target format on the first blit and keeps it,
            // so later iterations measure the conversion alone.
            if (SDL_BlitSurface(pFrame, NULL, pTarget, NULL) != 0) {
                state.SkipWithError(SDL_GetError());
                break;
            }
            benchmark::ClobberMemory();
        }
        SetFrameCounters(state);
    }
    // This is reached after a failure too; SDL_FreeSurface accepts a null pointer, so a surface
    // that was not made does no harm.
    SDL_FreeSurface(pFrame);
    SDL_FreeSurface(pTarget);
}

void BM_MovieFramePaletteSdl(benchmark::State& state)
{
    // SDL2's RGB888 is the four-byte format with an unused top byte, XRGB8888.
    BlitIndexed(state, state.range(0) == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
}

void BM_MovieFrameLowerBound(benchmark::State& state)
{
    // 614,400 bytes at 16 bits and 1,228,800 at 32.
    const size_t nBytes = static_cast<size_t>(FRAME_W) * FRAME_H * static_cast<size_t>(state.range(0) / 8);
    // Both vectors are written when they are constructed, so their memory is already mapped before
    // the loop starts.
    std::vector<BYTE> aSource(nBytes, 0x5A);
    std::vector<BYTE> aTarget(nBytes);
    for (auto _ : state) {
        std::memcpy(aTarget.data(), aSource.data(), nBytes);
        benchmark::ClobberMemory();
    }
    SetFrameCounters(state);
}

void BM_MovieFrameHiColorSdl(benchmark::State& state)
{
    SFrame frame(TRUE);
    std::vector<BYTE> aTarget(static_cast<size_t>(FRAME_W) * FRAME_H * 4);
    for (auto _ : state) {
        // The pitches are in bytes: 1280 for the two-byte source and 2560 for the four-byte
        // target.
        if (SDL_ConvertPixels(FRAME_W, FRAME_H, SDL_PIXELFORMAT_ARGB1555, frame.aPixels.data(), FRAME_W * 2,
                SDL_PIXELFORMAT_RGB888, aTarget.data(), FRAME_W * 4)
            != 0) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        benchmark::ClobberMemory();
    }
    SetFrameCounters(state);
}

// OpenGL entries that do nothing: the staging is what is measured.
void NoClear(GLbitfield) { }
// One stub can stand for several entries with the same signature: this one for glEnable and
// glDisable, NoFloat for glTexEnvf and glTexParameterf.
void NoCap(GLenum) { }
void NoBind(GLenum, GLuint) { }
void NoFloat(GLenum, GLenum, GLfloat) { }
void NoInt(GLenum, GLint) { }
void NoColor(GLfloat, GLfloat, GLfloat, GLfloat) { }
// Marks the tile pointer as used, so the upload still counts as a reader of the staged pixels.
void NoSubImage(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void* p)
{
    benchmark::DoNotOptimize(p);
}
void NoImage(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) { }
void NoBegin(GLenum) { }
void NoCoord(GLfloat, GLfloat) { }
void NoVertex(GLfloat, GLfloat, GLfloat) { }
void NoEnd() { }
// Answers that no error is pending, so a caller that checks after its OpenGL calls carries on as
// normal.
GLenum NoError()
{
    return GL_NO_ERROR;
}

void BM_MovieStagingGL(benchmark::State& state)
{
    SFrame frame(FALSE);
    // The table is global to the process, so it is kept here and put back after the loop for
    // whatever runs next.
    const SGLTable saved = g_glTable;
    // Designated initialisers have to follow the order in which SGLTable declares its members.
    // Entries not named take their default, so one that the movie path begins to call needs a stub
    // here as well.
    g_glTable = SGLTable { .glBegin = NoBegin,
        .glBindTexture = NoBind,
        .glClear = NoClear,
        .glColor4f = NoColor,
        .glDisable = NoCap,
        .glEnable = NoCap,
        .glEnd = NoEnd,
        .glGetError = NoError,
        .glPixelStorei = NoInt,
        .glTexCoord2f = NoCoord,
        .glTexEnvf = NoFloat,
        .glTexImage2D = NoImage,
        .glTexParameterf = NoFloat,
        .glTexSubImage2D = NoSubImage,
        .glVertex3f = NoVertex };
    // As with the display callbacks, the masks are set before the palette. No CBenchDisplay is
    // needed, since the frame goes to the stubs.
    CTavrelProjector::MovieSetGLMasks();
    CTavrelProjector::MovieSetPaletteGL(frame.aPalette.data(), 0, 256);
    for (auto _ : state) {
        CTavrelProjector::MovieShowFrameGL(
            frame.aPixels.data(), FRAME_W, FRAME_H, 0, 0, FRAME_W, FRAME_H, 0, 0, FALSE);
        benchmark::ClobberMemory();
    }
    g_glTable = saved;
    SetFrameCounters(state);
}

void BM_MovieStagingGLSdl(benchmark::State& state)
{
    // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, the byte order of the
    // staging tiles.
    BlitIndexed(state, SDL_PIXELFORMAT_ABGR8888);
}

// 1,000 extensions: the game's and the base's kinds and unknown ones, in mixed case.
std::vector<CString> Extensions()
{
    static const char* const NAMES[] = { "bmp", "wav", "wfx", "plt", "bam", "tis", "mos", "bah", "wed", "chu",
        "itm", "spl", "bcs", "ids", "cre", "are", "dlg", "2da", "gam", "sto", "wmp", "eff", "bs", "chr",
        "vvc", "vef", "pro", "bio", "mve", "xyz", "", "chux", "res", "txt" };
    // The fixed seed gives both extension benchmarks the same list in the same order.
    std::mt19937 random(31);
    std::vector<CString> a;
    for (int i = 0; i < 1000; i++) {
        std::string s = NAMES[random() % (sizeof(NAMES) / sizeof(NAMES[0]))];
        for (char& c : s) {
            // Each character takes its own draw, so a name of three letters can turn up in eight
            // spellings; digits stay as they are.
            if (random() & 1) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        a.emplace_back(s.c_str());
    }
    return a;
}

// The application object in a folder of its own (it reads .\Tavrel.ini from the current folder).
class CBenchApp {
public:
    // The ini file is written and the folder entered before the application is constructed,
    // because its constructor looks in the current folder.
    CBenchApp()
    {
        char sz[PATH_MAX];
        // If the current folder can't be read, m_sPrevious stays empty and the destructor doesn't
        // try to go back.
        if (getcwd(sz, sizeof(sz)) != nullptr) {
            m_sPrevious = sz;
        }
        m_dir.WriteFile("Tavrel.ini", "[Program Options]\n");
        m_bEntered = chdir(m_dir.Path().c_str()) == 0;
        m_pApp = std::make_unique<CTavrelTessel>();
    }
    ~CBenchApp()
    {
        // The application goes first, while its own folder is still the current one. m_dir is
        // destroyed after this body, once the process has left the folder.
        m_pApp.reset();
        if (m_bEntered && !m_sPrevious.empty()) {
            (void)chdir(m_sPrevious.c_str());
        }
    }
    // Each object stands for one change of the process's current folder, which a copy would undo
    // twice.
    CBenchApp(const CBenchApp&) = delete;
    CBenchApp& operator=(const CBenchApp&) = delete;
    CTavrelTessel& App() { return *m_pApp; }

private:
    // Declared first so that it is destroyed last, after the application that uses the folder.
    TempDir m_dir;
    std::string m_sPrevious;
    BOOL m_bEntered = FALSE;
    std::unique_ptr<CTavrelTessel> m_pApp;
};

void BM_ExtensionToResType(benchmark::State& state)
{
    CBenchApp app;
    const std::vector<CString> aExtensions = Extensions();
    for (auto _ : state) {
        // The sum keeps the look-ups from being optimised away. A thousand WORD values come to at
        // most 65,535,000, well within a DWORD.
        DWORD nSum = 0;
        for (const CString& s : aExtensions) {
            nSum += app.App().ExtensionToResType(s);
        }
        benchmark::DoNotOptimize(nSum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(aExtensions.size()));
}

void BM_ExtensionToResTypeMap(benchmark::State& state)
{
    const std::vector<CString> aExtensions = Extensions();
    std::unordered_map<std::string, WORD> map;
    {
        // The same answers as the application's, for the names asked.
        CBenchApp app;
        // Spellings that differ only in case fall on one key, so the map ends with at most 34
        // entries, one for each name. The application is gone and the old folder current again
        // before timing starts.
        for (const CString& s : aExtensions) {
            std::string sKey(static_cast<const char*>(s));
            std::transform(
                sKey.begin(), sKey.end(), sKey.begin(), [](unsigned char c) { return std::toupper(c); });
            map[sKey] = app.App().ExtensionToResType(s);
        }
    }
    for (auto _ : state) {
        DWORD nSum = 0;
        for (const CString& s : aExtensions) {
            // Copying and upper-casing the key belong to the look-up, so they are timed with it.
            std::string sKey(static_cast<const char*>(s));
            std::transform(
                sKey.begin(), sKey.end(), sKey.begin(), [](unsigned char c) { return std::toupper(c); });
            const auto it = map.find(sKey);
            // The map was filled from this same list, so each key is found and the sum equals the
            // application's.
            nSum += it != map.end() ? it->second : 0;
        }
        benchmark::DoNotOptimize(nSum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(aExtensions.size()));
}

// The measured benchmark comes first and its reference second, by registered name with the
// argument after a slash. A name may serve in several ratios: the 16-bit palette frame is set
// against both SDL and memcpy.
const CBenchRatio s_palette16("BM_MovieFramePalette/16", "BM_MovieFramePaletteSdl/16");
const CBenchRatio s_palette32("BM_MovieFramePalette/32", "BM_MovieFramePaletteSdl/32");
const CBenchRatio s_paletteBound16("BM_MovieFramePalette/16", "BM_MovieFrameLowerBound/16");
const CBenchRatio s_paletteBound32("BM_MovieFramePalette/32", "BM_MovieFrameLowerBound/32");
const CBenchRatio s_copy16("BM_MovieFrameCopy/16", "BM_MovieFramePaletteSdl/16");
const CBenchRatio s_copy32("BM_MovieFrameCopy/32", "BM_MovieFramePaletteSdl/32");
const CBenchRatio s_hiColor("BM_MovieFrameHiColor/32", "BM_MovieFrameHiColorSdl/32");
const CBenchRatio s_staging("BM_MovieStagingGL", "BM_MovieStagingGLSdl");
const CBenchRatio s_extensions("BM_ExtensionToResType", "BM_ExtensionToResTypeMap");

} // namespace

// Arg adds the /16 or /32 that the ratio names above rely on, so both sides of a ratio need the
// same arguments. Unit changes how times are shown, not the names.
BENCHMARK(BM_MovieFramePalette)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovieFramePaletteSdl)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovieFrameLowerBound)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovieFrameCopy)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
// Registered for 32 bits alone, as is its SDL reference, which converts to a four-byte format.
BENCHMARK(BM_MovieFrameHiColor)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovieFrameHiColorSdl)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovieStagingGL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovieStagingGLSdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtensionToResType)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtensionToResTypeMap)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The memory surfaces need no screen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The final 0 leaves a value already in the environment alone, so another driver can be chosen
    // from outside. Both variables must be set before a benchmark starts SDL.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
}
