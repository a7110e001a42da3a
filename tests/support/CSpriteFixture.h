// CSpriteFixture: the shared fixture of the drawing tests (sprites, FX/BK, primitives, particles,
// blitter). On the resource manager's fixture it serves BAMs and BMPs from the override folder,
// brings the display up on mode 0 at one of the four test formats, and reads and writes whole
// surfaces.
//
//     class CVidCellDrawTest : public CSpriteFixture {
//     protected:
//         void BeforeStart() override { ServeBam("SPRITE", BamBuilder::Sprite()); }
//     };
//     TEST_F(CVidCellDrawTest, Something) {
//         for (EVidFormat eFormat : ALL_VID_FORMATS) {
//             SCOPED_TRACE(VidFormatName(eFormat));
//             Activate(eFormat);
//             ...
//             Deactivate();
//         }
//     }
//
// Surface images are tight: rows of width x bytes per pixel, no padding, pixels as the surface
// stores them (16-bit little-endian; 24-bit B, G, R; 32-bit X8R8G8B8).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "CDimmFixture.h"
#include "CTestEngine.h"
#include "CVidOmn.h"
#include "VidPixelFormat.h"

// Blocks of whole-surface images (64 KiB and more) given back by one image and taken again by the
// next of the same size on the same thread, a few kept at a time. The drawing tests read and
// write whole surfaces thousands of times; under the address sanitizer each fresh block of that
// size is a new mapping whose pages are faulted in and cleared one by one, most of a drawing
// test's time. Bounds checks on the images are unchanged.
void* TakeImageBlock(size_t nBytes);
void GiveImageBlock(void* p, size_t nBytes);

template <class T>
struct CImageAllocator {
    using value_type = T;
    CImageAllocator() = default;
    template <class U>
    CImageAllocator(const CImageAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(TakeImageBlock(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { GiveImageBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const CImageAllocator<U>&) const noexcept
    {
        return true;
    }
};

// A tight whole-surface image (see below).
using SurfaceImage = std::vector<BYTE, CImageAllocator<BYTE>>;

class CSpriteFixture : public CDimmFixture {
protected:
    void TearDown() override;

    // Before Start (in BeforeStart): the BAM (and its BAH when bWithBah) as
    // override\<name>.BAM / .BAH; any file as override\<file name>.
    void ServeBam(const char* szName, const BamBuilder& bam, BOOL bWithBah = FALSE);
    void ServeFile(const char* szFileName, const std::vector<BYTE>& aBytes);

    // The main window and mode 0 activated at the format (full screen unless told otherwise);
    // g_pTessel's current video mode is mode 0 from then on. Deactivate releases everything so
    // that the next Activate may choose another format.
    void Activate(EVidFormat eFormat, BOOL bFullScreen = TRUE);
    void Deactivate();

    CVidOmn& Mode() { return *m_pMode; }
    EVidFormat Format() const { return m_eFormat; }
    VidPixelFormat PixelFormat() const { return VidPixelFormat::Of(m_eFormat); }
    int BytesPerPixel() const { return PixelFormat().BytesPerPixel(); }

    // Size of surface nSurface of mode 0.
    LONG SurfaceWidth(INT nSurface);
    LONG SurfaceHeight(INT nSurface);
    // The whole surface as a tight image, and back.
    SurfaceImage ReadSurface(INT nSurface);
    // The same into aImage, whose memory is kept when it is large enough (the drawing tests read
    // whole surfaces hundreds of times; a fresh buffer each time is a fresh mapping under the
    // address sanitizer).
    void ReadSurface(INT nSurface, std::vector<BYTE>& aImage);
    // The same into a buffer the fixture keeps: valid until the next call.
    const std::vector<BYTE>& Surface(INT nSurface);
    void WriteSurface(INT nSurface, const SurfaceImage& aImage) { WriteSurface(nSurface, aImage.data(), aImage.size()); }
    void WriteSurface(INT nSurface, const std::vector<BYTE>& aImage)
    {
        WriteSurface(nSurface, aImage.data(), aImage.size());
    }
    void WriteSurface(INT nSurface, const BYTE* pImage, size_t nSize);
    DWORD GetPixel(INT nSurface, LONG x, LONG y);
    void SetPixel(INT nSurface, LONG x, LONG y, DWORD dwValue);

    enum EPattern { PATTERN_GRADIENT, PATTERN_CHECKERBOARD, PATTERN_NOISE, PATTERN_WHITE, PATTERN_BLACK };
    // Fills the whole surface with the pattern, in the current format (top byte 0 at 32 bits).
    void FillPattern(INT nSurface, EPattern ePattern, uint32_t nSeed = 1);

    // The colour as the current format stores it (plain channel truncation, no corrections).
    DWORD SurfaceValue(COLORREF rgb) const;

    CVidOmn* m_pMode = nullptr;
    std::unique_ptr<CTestEngine> m_pEngine; // the active engine, on mode 0
    BOOL m_bInitialised = FALSE;
    EVidFormat m_eFormat = EVidFormat::RGB565;
    BOOL m_bActive = FALSE;
    std::vector<BYTE> m_aSurface; // Surface's buffer
};
