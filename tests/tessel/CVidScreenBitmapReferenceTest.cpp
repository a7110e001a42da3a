// The screen capture compared with the naive reference: seeded rectangles of the back surface,
// shrunk by factors 1 to 5, at 565, 555, 24 and 32 bits; the bitmap file image byte for byte.
#include <random>
#include <string>

#include "CSpriteFixture.h"
#include "VidRef.h"
#include <gtest/gtest.h>

namespace {

// Captures random rectangles of a patterned back surface with GetScreenBitmap and checks them
// against VidRef::ScreenBitmap, which works on a copy of the same pixels. Each format runs 24
// seeds, alternating gradient and noise. The seed fixes pattern, factor and rectangle, so a
// reported failure can be repeated.
class CVidScreenBitmapReferenceTest : public CSpriteFixture { };

TEST_F(CVidScreenBitmapReferenceTest, SeededCapturesEqualTheReference)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const LONG w = SurfaceWidth(CVIDOMN_SURFACE_BACK), h = SurfaceHeight(CVIDOMN_SURFACE_BACK);
        // The back surface, its memory kept from case to case.
        VidRef::Image image;
        image.nWidth = static_cast<int>(w);
        image.nHeight = static_cast<int>(h);
        image.nBpp = BytesPerPixel();
        for (uint32_t nSeed = 0; nSeed < 24; nSeed++) {
            std::mt19937 rng(nSeed * 19u + static_cast<uint32_t>(eFormat));
            FillPattern(CVIDOMN_SURFACE_BACK, nSeed % 2 ? PATTERN_NOISE : PATTERN_GRADIENT, nSeed);
            ReadSurface(CVIDOMN_SURFACE_BACK, image.aBytes);
            const SHORT nFactor = static_cast<SHORT>(1 + rng() % 5);
            RECT r;
            r.left = static_cast<LONG>(rng() % (w - 20));
            r.top = static_cast<LONG>(rng() % (h - 20));
            // Each side is at least nFactor long and ends within the surface. With w = 640, left =
            // 600 and factor 3, the remainder is 0 to 37, so right lies between 603 and 640.
            r.right = r.left + nFactor + static_cast<LONG>(rng() % (w - r.left - nFactor + 1));
            r.bottom = r.top + nFactor + static_cast<LONG>(rng() % (h - r.top - nFactor + 1));
            // Seed 0 takes the whole surface, still with its random factor.
            if (nSeed == 0)
                r = { 0, 0, w, h };
            BYTE* pData = nullptr;
            DWORD nSize = 0;
            ASSERT_TRUE(Mode().GetScreenBitmap(&pData, CVIDOMN_SURFACE_BACK, &r, &nSize, nFactor));
            const std::vector<BYTE> aActual(pData, pData + nSize);
            // The capture's array belongs to the caller, so it is released once copied.
            delete[] pData;
            const std::vector<uint8_t> aExpected = VidRef::ScreenBitmap(image, VidRef::Display(eFormat),
                VidRef::Rect { static_cast<int32_t>(r.left), static_cast<int32_t>(r.top),
                    static_cast<int32_t>(r.right), static_cast<int32_t>(r.bottom) },
                nFactor);
            // Must stop the test on a mismatch: the loop below is bounded by the expected size
            // alone and would otherwise index past a shorter actual image.
            ASSERT_EQ(aExpected.size(), aActual.size()) << "seed " << nSeed;
            size_t nFirst = 0;
            while (nFirst < aExpected.size() && aExpected[nFirst] == aActual[nFirst])
                nFirst++;
            EXPECT_EQ(aExpected.size(), nFirst)
                << "seed " << nSeed << ": rect (" << r.left << "," << r.top << "," << r.right << ","
                << r.bottom << ") factor " << nFactor << ": first differing byte " << nFirst;
        }
        Deactivate();
    }
}

} // namespace
