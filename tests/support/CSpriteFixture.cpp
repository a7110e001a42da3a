// The drawing tests' shared fixture (see the header).
#include "CSpriteFixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CTessel.h"
#include "CTestEngine.h"
#include "VideoMemoryCap.h"
#include "dx/DDrawTestHooks.h"
#include "win32/Ini.h"
#include "win32/Rect.h"
#include "win32/User.h"

void CSpriteFixture::TearDown()
{
    Deactivate();
    if (m_pTessel != NULL && m_pTessel->m_pActiveEngine == m_pEngine.get()) {
        m_pTessel->m_pActiveEngine = NULL;
    }
    CDimmFixture::TearDown();
    m_pEngine.reset();
    PlResetDDrawTestHooks();
}

void CSpriteFixture::ServeBam(const char* szName, const BamBuilder& bam, BOOL bWithBah)
{
    ASSERT_TRUE(WriteFile(std::string("hd0:\\override\\") + szName + ".BAM", bam.Bam()));
    if (bWithBah) {
        ASSERT_TRUE(WriteFile(std::string("hd0:\\override\\") + szName + ".BAH", bam.Bah()));
    }
}

void CSpriteFixture::ServeFile(const char* szFileName, const std::vector<BYTE>& aBytes)
{
    ASSERT_TRUE(WriteFile(std::string("hd0:\\override\\") + szFileName, aBytes));
}

void CSpriteFixture::Activate(EVidFormat eFormat, BOOL bFullScreen)
{
    ASSERT_FALSE(m_bActive) << "Deactivate first";
    m_eFormat = eFormat;
    PlDDrawSetRgb555(eFormat == EVidFormat::RGB555);
    // The drawing tests use no optional VRAM tile (see VideoMemoryCap.h; checked below).
    PlDDrawCapVideoMemory(DrawingVideoMemory(PixelFormat().BytesPerPixel()));
    const std::string sBits = std::to_string(PixelFormat().nBits);
    WritePrivateProfileString("Program Options", "BitsPerPixel", sBits.c_str(), Tessel().GetIniFileName());
    Tessel().m_bFullScreen = static_cast<BYTE>(bFullScreen);
    if (!m_bInitialised) {
        ASSERT_TRUE(Tessel().InitInstance(NULL, 1));
        // The drawing tests play no sound: the mixer gives its device back at once, so that no
        // sound thread runs and their death tests may fork the process (CForkDeathTests).
        Tessel().cSoundMixer.CleanUp();
        Tessel().m_bFullScreen = static_cast<BYTE>(bFullScreen);
        m_bInitialised = TRUE;
        m_pEngine = std::make_unique<CTestEngine>("sprites");
        ASSERT_TRUE(m_pEngine->SelectVideoMode(0));
        Tessel().SelectEngine(m_pEngine.get());
    } else {
        HWND hWnd = Tessel().GetWnd()->GetSafeHwnd();
        ASSERT_TRUE(Tessel().cVideo.Initialize2d(hWnd, bFullScreen));
        ASSERT_TRUE(m_pEngine->pVidMode->ActivateVideoMode(NULL, hWnd, bFullScreen));
        Tessel().cVideo.cSoftBlt.Init();
    }
    m_pMode = static_cast<CVidOmn*>(Tessel().cVideo.GetVideoMode(0));
    ASSERT_EQ(Tessel().GetCurrentVideoMode(), m_pMode);
    ASSERT_NE(m_pMode->pSurfaces, nullptr);
    ASSERT_NE(m_pMode->pSurfaces[CVIDOMN_SURFACE_BACK], nullptr);
    ASSERT_EQ(Tessel().cVideo.GetBitsPerPixels(), PixelFormat().nBits);
    // Optional tiles were made after every other surface: none of those missed video memory.
    ASSERT_GE(m_pMode->GetNumVRamSurfaces(), CVidMode::NUM_VRAM_TILES + VIDEO_MEMORY_SPARE_TILES_SEEN);
    if (!bFullScreen) {
        HWND hWnd = Tessel().GetWnd()->GetSafeHwnd();
        GetClientRect(hWnd, &Tessel().m_rClient);
        POINT pt = { 0, 0 };
        ClientToScreen(hWnd, &pt);
        OffsetRect(&Tessel().m_rClient, pt.x, pt.y);
    }
    m_bActive = TRUE;
}

void CSpriteFixture::Deactivate()
{
    if (!m_bActive) {
        return;
    }
    m_pMode->DeactivateVideoMode(NULL);
    Tessel().cVideo.CleanUp();
    m_bActive = FALSE;
}

namespace {

DDSURFACEDESC Lock(CVidOmn& mode, INT nSurface)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    EXPECT_TRUE(mode.LockSurface(nSurface, &desc, NULL)) << "surface " << nSurface;
    return desc;
}

} // namespace

LONG CSpriteFixture::SurfaceWidth(INT nSurface)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    Mode().pSurfaces[nSurface]->GetSurfaceDesc(&desc);
    return static_cast<LONG>(desc.dwWidth);
}

LONG CSpriteFixture::SurfaceHeight(INT nSurface)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    Mode().pSurfaces[nSurface]->GetSurfaceDesc(&desc);
    return static_cast<LONG>(desc.dwHeight);
}

namespace {

// The blocks given back, by size; at most MAX_KEPT_BLOCKS of them.
const size_t MIN_KEPT_BLOCK = 64 * 1024;
const size_t MAX_KEPT_BLOCKS = 8;

struct SImageBlocks {
    std::vector<std::pair<size_t, void*>> aBlocks;
    ~SImageBlocks()
    {
        for (const auto& block : aBlocks) {
            ::operator delete(block.second);
        }
    }
};

thread_local SImageBlocks t_blocks;

} // namespace

void* TakeImageBlock(size_t nBytes)
{
    std::vector<std::pair<size_t, void*>>& aBlocks = t_blocks.aBlocks;
    for (size_t i = aBlocks.size(); i-- > 0;) {
        if (aBlocks[i].first == nBytes) {
            void* p = aBlocks[i].second;
            aBlocks.erase(aBlocks.begin() + static_cast<ptrdiff_t>(i));
            return p;
        }
    }
    return ::operator new(nBytes);
}

void GiveImageBlock(void* p, size_t nBytes)
{
    std::vector<std::pair<size_t, void*>>& aBlocks = t_blocks.aBlocks;
    if (nBytes < MIN_KEPT_BLOCK) {
        ::operator delete(p);
        return;
    }
    if (aBlocks.size() == MAX_KEPT_BLOCKS) {
        ::operator delete(aBlocks.front().second);
        aBlocks.erase(aBlocks.begin());
    }
    aBlocks.emplace_back(nBytes, p);
}

SurfaceImage CSpriteFixture::ReadSurface(INT nSurface)
{
    const DDSURFACEDESC desc = Lock(Mode(), nSurface);
    if (desc.lpSurface == NULL) {
        return {};
    }
    const size_t nRow = static_cast<size_t>(desc.dwWidth) * BytesPerPixel();
    SurfaceImage aImage(nRow * desc.dwHeight);
    for (DWORD y = 0; y < desc.dwHeight; y++) {
        std::memcpy(&aImage[y * nRow], static_cast<const BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch,
            nRow);
    }
    Mode().UnLockSurface(nSurface, desc.lpSurface);
    return aImage;
}

void CSpriteFixture::ReadSurface(INT nSurface, std::vector<BYTE>& aImage)
{
    const DDSURFACEDESC desc = Lock(Mode(), nSurface);
    if (desc.lpSurface == NULL) {
        aImage.clear();
        return;
    }
    const size_t nRow = static_cast<size_t>(desc.dwWidth) * BytesPerPixel();
    aImage.resize(nRow * desc.dwHeight);
    for (DWORD y = 0; y < desc.dwHeight; y++) {
        std::memcpy(&aImage[y * nRow], static_cast<const BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch,
            nRow);
    }
    Mode().UnLockSurface(nSurface, desc.lpSurface);
}

const std::vector<BYTE>& CSpriteFixture::Surface(INT nSurface)
{
    ReadSurface(nSurface, m_aSurface);
    return m_aSurface;
}

void CSpriteFixture::WriteSurface(INT nSurface, const BYTE* pImage, size_t nSize)
{
    const DDSURFACEDESC desc = Lock(Mode(), nSurface);
    if (desc.lpSurface == NULL) {
        return;
    }
    const size_t nRow = static_cast<size_t>(desc.dwWidth) * BytesPerPixel();
    ASSERT_EQ(nSize, nRow * desc.dwHeight);
    for (DWORD y = 0; y < desc.dwHeight; y++) {
        std::memcpy(static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch, pImage + y * nRow,
            nRow);
    }
    Mode().UnLockSurface(nSurface, desc.lpSurface);
}

DWORD CSpriteFixture::GetPixel(INT nSurface, LONG x, LONG y)
{
    const DDSURFACEDESC desc = Lock(Mode(), nSurface);
    DWORD dwValue = 0;
    if (desc.lpSurface != NULL) {
        std::memcpy(&dwValue,
            static_cast<const BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch
                + static_cast<ptrdiff_t>(x) * BytesPerPixel(),
            static_cast<size_t>(BytesPerPixel()));
        Mode().UnLockSurface(nSurface, desc.lpSurface);
    }
    return dwValue;
}

void CSpriteFixture::SetPixel(INT nSurface, LONG x, LONG y, DWORD dwValue)
{
    const DDSURFACEDESC desc = Lock(Mode(), nSurface);
    if (desc.lpSurface != NULL) {
        std::memcpy(static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch
                + static_cast<ptrdiff_t>(x) * BytesPerPixel(),
            &dwValue, static_cast<size_t>(BytesPerPixel()));
        Mode().UnLockSurface(nSurface, desc.lpSurface);
    }
}

namespace {

// Where one 8-bit channel goes in a surface value: its mask's lowest bit and width.
struct SChannelPlace {
    int nShift = 0;
    int nBits = 0;
    DWORD dwMask = 0;

    explicit SChannelPlace(DWORD dwChannelMask)
        : dwMask(dwChannelMask)
    {
        while (((dwMask >> nShift) & 1) == 0) {
            nShift++;
        }
        while (((dwMask >> (nShift + nBits)) & 1) != 0) {
            nBits++;
        }
    }
    DWORD Place(DWORD dwChannel) const { return ((dwChannel >> (8 - nBits)) << nShift) & dwMask; }
};

// A colour's surface value in one pixel format, with the channel places found once.
struct SSurfaceValues {
    SChannelPlace r, g, b;

    explicit SSurfaceValues(const VidPixelFormat& f)
        : r(f.dwRMask)
        , g(f.dwGMask)
        , b(f.dwBMask)
    {
    }
    DWORD Of(COLORREF rgb) const { return r.Place(GetRValue(rgb)) | g.Place(GetGValue(rgb)) | b.Place(GetBValue(rgb)); }
};

} // namespace

DWORD CSpriteFixture::SurfaceValue(COLORREF rgb) const
{
    return SSurfaceValues(PixelFormat()).Of(rgb);
}

namespace {

// The surface value of each 8-bit channel value, per channel.
struct SChannelTables {
    DWORD aR[256];
    DWORD aG[256];
    DWORD aB[256];

    explicit SChannelTables(const SSurfaceValues& values)
    {
        for (DWORD i = 0; i < 256; i++) {
            aR[i] = values.r.Place(i);
            aG[i] = values.g.Place(i);
            aB[i] = values.b.Place(i);
        }
    }
    DWORD Of(COLORREF rgb) const { return aR[GetRValue(rgb)] | aG[GetGValue(rgb)] | aB[GetBValue(rgb)]; }
};

// The inner loops of FillPattern work on buffers sized here in this file, never on the
// surface (which gets one checked memcpy per row); they skip the sanitizers' per-access checks
// (addresses, bounds, shifts), which cost the drawing tests more than their drawing.

// The noise generator: the 32-bit Mersenne twister (the values of std::mt19937 with the same
// seed, word for word), kept here so that its loops run over its own state without the
// sanitizers' per-access checks; the library's generator, compiled with them, was most of the
// drawing tests' time.
struct SNoiseGenerator {
    static const int N = 624;
    static const int M = 397;
    uint32_t aState[N];
    int nNext = N;

    __attribute__((no_sanitize("address", "undefined"))) explicit SNoiseGenerator(uint32_t nSeed)
    {
        aState[0] = nSeed;
        for (int i = 1; i < N; i++) {
            aState[i] = 1812433253u * (aState[i - 1] ^ (aState[i - 1] >> 30)) + static_cast<uint32_t>(i);
        }
    }

    // The next N words of the state (the twist).
    __attribute__((no_sanitize("address", "undefined"))) void Twist()
    {
        for (int i = 0; i < N; i++) {
            const uint32_t y = (aState[i] & 0x80000000u) | (aState[(i + 1) % N] & 0x7FFFFFFFu);
            aState[i] = aState[(i + M) % N] ^ (y >> 1) ^ ((y & 1u) != 0 ? 0x9908B0DFu : 0u);
        }
        nNext = 0;
    }

    __attribute__((always_inline, no_sanitize("address", "undefined"))) inline uint32_t Next()
    {
        if (nNext >= N) {
            Twist();
        }
        uint32_t y = aState[nNext++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }
};

// The noise surfaces made last, packed as the surface stores them, by format, seed, width and
// height. The drawing tests fill their surfaces with the same few seeds again and again (for every
// kind of primitive of a format, for instance), and making the noise was the larger part of their
// time; a fill copies the same bytes either way. SPRITE_FIXTURE_NOISE_SURFACES are kept, the
// oldest made again in its place (its memory reused) when a new one is needed. Filled on the
// test's own thread only, as every fill is.
const size_t SPRITE_FIXTURE_NOISE_SURFACES = 32;
struct SSpriteFixtureNoise {
    struct SSurface {
        std::tuple<int, uint32_t, LONG, LONG> key;
        std::vector<BYTE> aBytes;
    };
    std::vector<SSurface> aSurfaces;
    size_t nOldest = 0;
};
SSpriteFixtureNoise& SpriteFixtureNoise()
{
    static SSpriteFixtureNoise s_noise;
    return s_noise;
}

// The next nWidth colours of the generator as surface values.
__attribute__((no_sanitize("address", "undefined"))) void NoiseRow(
    SNoiseGenerator& rng, const SChannelTables& tables, DWORD* pValues, LONG nWidth)
{
    for (LONG x = 0; x < nWidth; x++) {
        const DWORD rgb = rng.Next();
        pValues[x] = tables.aR[rgb & 0xFF] | tables.aG[(rgb >> 8) & 0xFF] | tables.aB[(rgb >> 16) & 0xFF];
    }
}

// One row of the gradient: red from aRed, the row's green, blue from x + y.
__attribute__((no_sanitize("address", "undefined"))) void GradientRow(
    const SChannelTables& tables, const DWORD* pRed, DWORD dwGreen, LONG y, DWORD* pValues, LONG nWidth)
{
    for (LONG x = 0; x < nWidth; x++) {
        pValues[x] = pRed[x] | dwGreen | tables.aB[((x + y) * 7) & 0xFF];
    }
}

// The surface values of one row as the surface stores them (nBytes bytes each, little-endian).
__attribute__((no_sanitize("address", "undefined"))) void PackRow(
    const DWORD* pValues, LONG nWidth, int nBytes, BYTE* pRow)
{
    switch (nBytes) {
    case 2:
        for (LONG x = 0; x < nWidth; x++) {
            const uint16_t w = static_cast<uint16_t>(pValues[x]);
            std::memcpy(pRow + x * 2, &w, 2);
        }
        break;
    case 3:
        for (LONG x = 0; x < nWidth; x++) {
            pRow[x * 3] = static_cast<BYTE>(pValues[x]);
            pRow[x * 3 + 1] = static_cast<BYTE>(pValues[x] >> 8);
            pRow[x * 3 + 2] = static_cast<BYTE>(pValues[x] >> 16);
        }
        break;
    default:
        std::memcpy(pRow, pValues, static_cast<size_t>(nWidth) * 4);
        break;
    }
}

} // namespace

void CSpriteFixture::FillPattern(INT nSurface, EPattern ePattern, uint32_t nSeed)
{
    // Written into the locked surface a row at a time. The drawing tests fill whole surfaces
    // thousands of times, so each row is made once as surface values (the channels placed through
    // tables), packed, and copied; rows that repeat are copied again.
    const DDSURFACEDESC desc = Lock(Mode(), nSurface);
    if (desc.lpSurface == NULL) {
        return;
    }
    const LONG nWidth = static_cast<LONG>(desc.dwWidth);
    const LONG nHeight = static_cast<LONG>(desc.dwHeight);
    const int nBytes = BytesPerPixel();
    const size_t nRowBytes = static_cast<size_t>(nWidth > 0 ? nWidth : 0) * static_cast<size_t>(nBytes);
    const SChannelTables tables { SSurfaceValues(PixelFormat()) };
    auto row = [&](LONG y) {
        return static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
    };
    std::vector<DWORD> aValues(static_cast<size_t>(nWidth > 0 ? nWidth : 0));
    std::vector<BYTE> aRow(nRowBytes + 4);
    auto storeRow = [&](LONG y) {
        PackRow(aValues.data(), nWidth, nBytes, aRow.data());
        std::memcpy(row(y), aRow.data(), nRowBytes);
    };

    switch (ePattern) {
    case PATTERN_GRADIENT: {
        const LONG nXDivisor = nWidth > 1 ? nWidth - 1 : 1;
        const LONG nYDivisor = nHeight > 1 ? nHeight - 1 : 1;
        std::vector<DWORD> aRed(aValues.size());
        for (LONG x = 0; x < nWidth; x++) {
            aRed[static_cast<size_t>(x)] = tables.aR[static_cast<BYTE>((x * 255) / nXDivisor)];
        }
        for (LONG y = 0; y < nHeight; y++) {
            const DWORD dwGreen = tables.aG[static_cast<BYTE>((y * 255) / nYDivisor)];
            GradientRow(tables, aRed.data(), dwGreen, y, aValues.data(), nWidth);
            storeRow(y);
        }
        break;
    }
    case PATTERN_CHECKERBOARD: {
        // Two kinds of row, by the parity of y / 4.
        const DWORD dwLight = tables.Of(RGB(240, 200, 40));
        const DWORD dwDark = tables.Of(RGB(20, 60, 220));
        for (LONG y = 0; y < nHeight; y++) {
            if (y < 8) {
                const LONG nParity = (y / 4) & 1;
                for (LONG x = 0; x < nWidth; x++) {
                    aValues[static_cast<size_t>(x)] = (((x / 4) + nParity) & 1) != 0 ? dwLight : dwDark;
                }
                storeRow(y);
            } else {
                std::memcpy(row(y), row(y - 8), nRowBytes);
            }
        }
        break;
    }
    case PATTERN_NOISE: {
        // Made once per format, seed and size, then copied (see SpriteFixtureNoise).
        SSpriteFixtureNoise& noise = SpriteFixtureNoise();
        const auto key = std::make_tuple(static_cast<int>(Format()), nSeed, nWidth, nHeight);
        auto it = std::find_if(noise.aSurfaces.begin(), noise.aSurfaces.end(),
            [&key](const SSpriteFixtureNoise::SSurface& surface) { return surface.key == key; });
        if (it == noise.aSurfaces.end()) {
            if (noise.aSurfaces.size() < SPRITE_FIXTURE_NOISE_SURFACES) {
                it = noise.aSurfaces.emplace(noise.aSurfaces.end());
            } else {
                it = noise.aSurfaces.begin() + static_cast<ptrdiff_t>(noise.nOldest);
                noise.nOldest = (noise.nOldest + 1) % SPRITE_FIXTURE_NOISE_SURFACES;
            }
            it->key = key;
            it->aBytes.resize(nRowBytes * static_cast<size_t>(nHeight > 0 ? nHeight : 0));
            SNoiseGenerator rng(nSeed);
            for (LONG y = 0; y < nHeight; y++) {
                NoiseRow(rng, tables, aValues.data(), nWidth);
                PackRow(aValues.data(), nWidth, nBytes, aRow.data());
                std::memcpy(it->aBytes.data() + static_cast<size_t>(y) * nRowBytes, aRow.data(), nRowBytes);
            }
        }
        for (LONG y = 0; y < nHeight; y++) {
            std::memcpy(row(y), it->aBytes.data() + static_cast<size_t>(y) * nRowBytes, nRowBytes);
        }
        break;
    }
    case PATTERN_WHITE:
    case PATTERN_BLACK: {
        std::fill(aValues.begin(), aValues.end(), tables.Of(ePattern == PATTERN_WHITE ? RGB(255, 255, 255) : 0));
        PackRow(aValues.data(), nWidth, nBytes, aRow.data());
        for (LONG y = 0; y < nHeight; y++) {
            std::memcpy(row(y), aRow.data(), nRowBytes);
        }
        break;
    }
    }
    Mode().UnLockSurface(nSurface, desc.lpSurface);
}
