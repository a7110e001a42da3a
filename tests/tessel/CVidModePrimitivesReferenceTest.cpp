// The drawing primitives compared with the naive reference: seeded lines, thick lines (t 2-8),
// polylines, rectangle and polygon outlines, ellipses, reticles, lights and points, with clips
// touching the surface's border, at 565, 555, 24 and 32 bits. Each comparison covers the whole
// back surface.
#include <cstring>
#include <random>
#include <string>

#include "CSpriteFixture.h"
#include "CTessel.h"
#include "VidRef.h"
#include <gtest/gtest.h>

namespace {

// The values index KIND_NAMES and also enter each case's seed (k * 131), so a new kind belongs
// just before KIND_COUNT; putting it elsewhere would shift the names and change the random figures
// of the kinds behind it.
enum EKind {
    KIND_LINE,
    KIND_THICK,
    KIND_LINES,
    KIND_RECT,
    KIND_POLYGON,
    KIND_ELLIPSE,
    KIND_RECTICLE,
    KIND_LIGHT,
    KIND_POINTS,
    KIND_COUNT
};

// Same order as EKind. The names appear in the failure trace and in the case name handed to
// CompareImages.
const char* const KIND_NAMES[KIND_COUNT]
    = { "line", "thick", "lines", "rect", "polygon", "ellipse", "recticle", "light", "points" };

// Axes whose arc lengths pass the outline's checks (the first arc at most, the second below, the
// larger axis; nFirstLess is subtracted from the first arc's length, as the reticle does).
// Small axes such as (1, 1) fail them and are assertions in the engine.
bool ArcsFit(LONG a, LONG b, size_t nFirstLess)
{
    // An arc exactly as long as the larger axis passes the first check: CalculateArc(5, 3) has 5
    // steps, so with nFirstLess 0 it is 5 <= 5, and with nFirstLess 1 it is 4 < 5. The swapped arc
    // gets no such allowance and must be strictly shorter.
    const size_t nMax = static_cast<size_t>(std::max(a, b));
    const size_t n = VidRef::CalculateArc(static_cast<int>(a), static_cast<int>(b)).size() - nFirstLess;
    const size_t m = VidRef::CalculateArc(static_cast<int>(b), static_cast<int>(a)).size();
    return (nFirstLess == 0 ? n <= nMax : n < nMax) && m < nMax;
}

// Compares engine and reference case by case: Read copies the surface before drawing, DrawCase
// draws the same figure on the surface and on the copy, and the test then compares the two.
class CVidModePrimitivesReferenceTest : public CSpriteFixture {
protected:
    // Puts the lighting colour back to white before the base class tears the mode down, in case a
    // light case ended between setting and resetting it. Without a mode there is nothing to
    // restore.
    void TearDown() override
    {
        if (m_pMode != nullptr)
            Mode().m_dwLightingColor = 0xFFFFFF;
        CSpriteFixture::TearDown();
    }

    // The back surface into image, reusing its memory.
    void Read(VidRef::Image& image)
    {
        // Size and depth are taken again on each call, because the same image is reused while the
        // test walks through formats with 2, 3 and 4 bytes per pixel.
        image.nWidth = static_cast<int>(SurfaceWidth(CVIDOMN_SURFACE_BACK));
        image.nHeight = static_cast<int>(SurfaceHeight(CVIDOMN_SURFACE_BACK));
        image.nBpp = BytesPerPixel();
        ReadSurface(CVIDOMN_SURFACE_BACK, image.aBytes);
    }

    // A clip inside the surface, touching its border at times.
    RECT RandomClip(std::mt19937& rng, LONG w, LONG h)
    {
        RECT r;
        // One time in three a side lies on the border. Otherwise left is at most w - 3 and right
        // runs from left + 2 to w, so the clip is at least 2 wide and stays inside the surface.
        // With w = 640 and left = 637, right is 639 or 640. The same holds for top and bottom with
        // h.
        r.left = rng() % 3 == 0 ? 0 : static_cast<LONG>(rng() % (w - 2));
        r.top = rng() % 3 == 0 ? 0 : static_cast<LONG>(rng() % (h - 2));
        r.right = rng() % 3 == 0 ? w : r.left + 2 + static_cast<LONG>(rng() % (w - r.left - 1));
        r.bottom = rng() % 3 == 0 ? h : r.top + 2 + static_cast<LONG>(rng() % (h - r.top - 1));
        return r;
    }

    // The reference has its own rectangle type with 32-bit fields, so the engine's LONG values are
    // narrowed one by one.
    static VidRef::Rect Ref(const RECT& r)
    {
        return VidRef::Rect { static_cast<int32_t>(r.left), static_cast<int32_t>(r.top),
            static_cast<int32_t>(r.right), static_cast<int32_t>(r.bottom) };
    }

    // A coordinate around the clip (some far outside).
    static LONG Around(std::mt19937& rng, LONG lo, LONG hi)
    {
        // One value in six comes from lo - 2000 to hi + 1999, the others from lo - 40 to hi + 39.
        // For lo = 100 and hi = 200 that is -1900 to 2199, or 60 to 239, so figures start inside,
        // just beside and far away from the clip.
        if (rng() % 6 == 0)
            return lo - 2000 + static_cast<LONG>(rng() % (hi - lo + 4000));
        return lo - 40 + static_cast<LONG>(rng() % (hi - lo + 80));
    }

    // Locks through the mode's own m_SurfaceDesc, which the light and point cases then pass on to
    // the drawing calls. When it returns FALSE the caller skips the engine's drawing and must not
    // call UnlockBack.
    BOOL LockBack(const RECT* pRect)
    {
        // DirectDraw checks dwSize before it fills a surface description, so the structure is
        // cleared and its size set before each lock.
        std::memset(&Mode().m_SurfaceDesc, 0, sizeof(Mode().m_SurfaceDesc));
        Mode().m_SurfaceDesc.dwSize = sizeof(DDSURFACEDESC);
        if (!Mode().LockSurface(CVIDOMN_SURFACE_BACK, &Mode().m_SurfaceDesc, pRect))
            return FALSE;
        // The locked area is recorded only after a successful partial lock; a lock of the whole
        // surface leaves m_rLock as it was.
        if (pRect != NULL)
            Mode().m_rLock = *pRect;
        return TRUE;
    }

    // The unlock needs the pointer that the lock returned, so it is cleared afterwards; clearing
    // keeps a later call from drawing through an address that is no longer locked.
    void UnlockBack()
    {
        Mode().UnLockSurface(CVIDOMN_SURFACE_BACK, Mode().m_SurfaceDesc.lpSurface);
        Mode().m_SurfaceDesc.lpSurface = NULL;
    }

    // Draws one seeded primitive with the engine and the reference; a description of it.
    std::string DrawCase(EKind eKind, std::mt19937& rng, VidRef::Image& expected)
    {
        // Draws its random values in a fixed order: colour, clip, then the values of the kind. An
        // added or moved rng() call changes the figures of the seeds from that point on. The
        // engine draws on the back surface and the reference on expected, which must already hold
        // the same background.
        const LONG w = SurfaceWidth(CVIDOMN_SURFACE_BACK), h = SurfaceHeight(CVIDOMN_SURFACE_BACK);
        VidRef::Display d(Format());
        const COLORREF rgb = rng() & 0xFFFFFF;
        const RECT rClip = RandomClip(rng, w, h);
        char sz[300];
        std::snprintf(sz, sizeof(sz), "clip (%ld,%ld,%ld,%ld) colour 0x%06X", long(rClip.left),
            long(rClip.top), long(rClip.right), long(rClip.bottom), unsigned(rgb));
        // Copied into a string because sz is written again with the details of the kind.
        std::string s = sz;
        switch (eKind) {
        case KIND_LINE:
        case KIND_THICK: {
            INT x1 = Around(rng, rClip.left, rClip.right), y1 = Around(rng, rClip.top, rClip.bottom);
            INT x2 = Around(rng, rClip.left, rClip.right), y2 = Around(rng, rClip.top, rClip.bottom);
            // A quarter of the lines are horizontal, 3/16 vertical, 9/64 at exactly 45 degrees
            // (the y distance is plus or minus the x distance), and the remaining 27/64 keep their
            // random slope. These special slopes would hardly turn up by chance.
            if (rng() % 4 == 0)
                y2 = y1;
            else if (rng() % 4 == 0)
                x2 = x1;
            else if (rng() % 4 == 0)
                y2 = y1 + (x2 - x1) * (rng() % 2 ? 1 : -1);
            // Gives 2 to 8. It is drawn for thin lines too, which ignore it and report a thickness
            // of 1.
            const INT t = 2 + static_cast<INT>(rng() % 7);
            if (eKind == KIND_LINE) {
                Mode().DrawLine(x1, y1, x2, y2, CVIDOMN_SURFACE_BACK, rClip, rgb);
                VidRef::DrawLine(expected, d, x1, y1, x2, y2, Ref(rClip), rgb);
            } else {
                Mode().DrawThickLine(x1, y1, x2, y2, CVIDOMN_SURFACE_BACK, rClip, t, rgb);
                VidRef::DrawThickLine(expected, d, x1, y1, x2, y2, Ref(rClip), t, rgb);
            }
            std::snprintf(
                sz, sizeof(sz), " (%d,%d)-(%d,%d) t %d", x1, y1, x2, y2, eKind == KIND_THICK ? t : 1);
            return s + sz;
        }
        case KIND_LINES:
        case KIND_POLYGON: {
            // One to six points, so the lists also include a single point and a single segment.
            const int n = 1 + static_cast<int>(rng() % 6);
            std::vector<POINT> aPoints;
            std::vector<VidRef::Point> aRef;
            for (int i = 0; i < n; i++) {
                // Values in braces are evaluated from left to right, so x takes its random number
                // before y and a seed gives the same points with every compiler. As function
                // arguments they would have no fixed order.
                POINT p = { Around(rng, rClip.left, rClip.right), Around(rng, rClip.top, rClip.bottom) };
                aPoints.push_back(p);
                aRef.push_back(VidRef::Point { static_cast<int32_t>(p.x), static_cast<int32_t>(p.y) });
            }
            if (eKind == KIND_LINES) {
                // A third of the polylines are one pixel thick, the others 2 to 8.
                const INT t = rng() % 3 == 0 ? 1 : 2 + static_cast<INT>(rng() % 7);
                Mode().DrawLines(CVIDOMN_SURFACE_BACK, rClip, aPoints.data(), n, rgb, t);
                VidRef::DrawLines(expected, d, Ref(rClip), aRef, rgb, t);
                std::snprintf(sz, sizeof(sz), " %d points t %d", n, t);
            } else {
                // Each part runs from -10 to 10. The cast to LONG comes before the subtraction, so
                // the result can be negative instead of wrapping as an unsigned value.
                POINT ptOffset = { static_cast<LONG>(rng() % 21) - 10, static_cast<LONG>(rng() % 21) - 10 };
                Mode().DrawPolygon(aPoints.data(), n, rClip, rgb, ptOffset);
                VidRef::DrawPolygon(expected, d, aRef, Ref(rClip), rgb,
                    VidRef::Point { static_cast<int32_t>(ptOffset.x), static_cast<int32_t>(ptOffset.y) });
                std::snprintf(
                    sz, sizeof(sz), " %d points offset (%ld,%ld)", n, long(ptOffset.x), long(ptOffset.y));
            }
            return s + sz;
        }
        case KIND_RECT: {
            RECT r;
            r.left = Around(rng, rClip.left, rClip.right);
            r.top = Around(rng, rClip.top, rClip.bottom);
            // One to 200 in each direction, so the rectangle has a positive size before it is
            // compared with the clip.
            r.right = r.left + 1 + static_cast<LONG>(rng() % 200);
            r.bottom = r.top + 1 + static_cast<LONG>(rng() % 200);
            // The outline's rectangle must meet the clip (the lock of an empty rectangle is left
            // open).
            if (std::max(r.left, rClip.left) >= std::min(r.right, rClip.right)
                || std::max(r.top, rClip.top) >= std::min(r.bottom, rClip.bottom)) {
                // Starts one pixel inside the clip and ends 5 past it. RandomClip gives a clip at
                // least 2 wide and high, so the two meet: a clip (100, 50, 102, 52) gives (101,
                // 51, 107, 57), which shares column 101 and row 51.
                r = { rClip.left + 1, rClip.top + 1, rClip.right + 5, rClip.bottom + 5 };
            }
            Mode().DrawRect(r, CVIDOMN_SURFACE_BACK, rClip, rgb);
            VidRef::DrawRect(expected, d, Ref(r), Ref(rClip), rgb);
            std::snprintf(sz, sizeof(sz), " rect (%ld,%ld,%ld,%ld)", long(r.left), long(r.top), long(r.right),
                long(r.bottom));
            return s + sz;
        }
        case KIND_ELLIPSE: {
            POINT c = { Around(rng, rClip.left, rClip.right), Around(rng, rClip.top, rClip.bottom) };
            SIZE a = { 1 + static_cast<LONG>(rng() % 80), 1 + static_cast<LONG>(rng() % 80) };
            // Only the x axis grows, until both arc lengths pass. The final value goes to the
            // engine, the reference and the description alike.
            while (!ArcsFit(a.cx, a.cy, 0))
                a.cx++;
            Mode().DrawEllipse(c, a, rClip, rgb);
            VidRef::DrawEllipse(expected, d,
                VidRef::Point { static_cast<int32_t>(c.x), static_cast<int32_t>(c.y) },
                VidRef::Point { static_cast<int32_t>(a.cx), static_cast<int32_t>(a.cy) }, Ref(rClip), rgb);
            std::snprintf(sz, sizeof(sz), " centre (%ld,%ld) axes (%ld,%ld)", long(c.x), long(c.y),
                long(a.cx), long(a.cy));
            return s + sz;
        }
        case KIND_RECTICLE: {
            CVidMode::RECTICLEDESC desc;
            desc.x = Around(rng, rClip.left, rClip.right);
            desc.y = Around(rng, rClip.top, rClip.bottom);
            // Axes of 4 to 63, ticks and offsets of 0 to 5, trims of 0 to 2: a trim stays below
            // the smallest axis, and zero ticks, offsets and trims occur too.
            desc.xAxis = static_cast<SHORT>(4 + rng() % 60);
            desc.yAxis = static_cast<SHORT>(4 + rng() % 60);
            // The reticle's first arc counts one step less, hence the 1.
            while (!ArcsFit(desc.xAxis, desc.yAxis, 1))
                desc.xAxis++;
            desc.xTick = static_cast<SHORT>(rng() % 6);
            desc.yTick = static_cast<SHORT>(rng() % 6);
            desc.xOffset = static_cast<SHORT>(rng() % 6);
            desc.yOffset = static_cast<SHORT>(rng() % 6);
            desc.xTrim = static_cast<SHORT>(rng() % 3);
            desc.yTrim = static_cast<SHORT>(rng() % 3);
            Mode().DrawRecticle(desc, rClip, rgb);
            // Filled after the loop above, so that the reference gets the widened xAxis.
            VidRef::Recticle r;
            r.x = desc.x;
            r.y = desc.y;
            r.xAxis = desc.xAxis;
            r.yAxis = desc.yAxis;
            r.xTick = desc.xTick;
            r.yTick = desc.yTick;
            r.xOffset = desc.xOffset;
            r.yOffset = desc.yOffset;
            r.xTrim = desc.xTrim;
            r.yTrim = desc.yTrim;
            VidRef::DrawRecticle(expected, d, r, Ref(rClip), rgb);
            std::snprintf(sz, sizeof(sz),
                " centre (%d,%d) axes (%d,%d) tick (%d,%d) offset (%d,%d) trim (%d,%d)", desc.x, desc.y,
                desc.xAxis, desc.yAxis, desc.xTick, desc.yTick, desc.xOffset, desc.yOffset, desc.xTrim,
                desc.yTrim);
            return s + sz;
        }
        case KIND_LIGHT: {
            // The centre lies on the surface, since the light below is drawn with the whole
            // surface locked and takes no clip.
            POINT c = { static_cast<LONG>(rng() % w), static_cast<LONG>(rng() % h) };
            SIZE r = { 1 + static_cast<LONG>(rng() % 100), 1 + static_cast<LONG>(rng() % 100) };
            // Half of the lights have their radii cut to the distance from the nearest border:
            // with w = 640 and c.x = 630 the x radius is at most min(630, 9) = 9. The others may
            // reach over the border.
            if (rng() % 2) {
                // Mostly inside the surface.
                r.cx = std::min<LONG>(r.cx, std::min(c.x, w - 1 - c.x));
                r.cy = std::min<LONG>(r.cy, std::min(c.y, h - 1 - c.y));
                // A centre on the border itself would leave a radius of 0, so it is raised to 1;
                // such a light still reaches past the border by a pixel.
                r.cx = std::max<LONG>(r.cx, 1);
                r.cy = std::max<LONG>(r.cy, 1);
            }
            const COLORREF rgbIntensity = rng() & 0xFFFFFF;
            // White ambient light in a third of the cases and a white lighting colour in two
            // thirds, so that each is met both alone and together with a coloured one.
            const COLORREF rgbAmbient = rng() % 3 == 0 ? 0xFFFFFF : (rng() & 0xFFFFFF);
            const COLORREF rgbLighting = rng() % 3 == 0 ? (rng() & 0xFFFFFF) : 0xFFFFFF;
            // The engine reads the lighting colour from the mode, the reference from its display
            // object; both must hold the same value before either draws.
            Mode().m_dwLightingColor = rgbLighting;
            d.rgbLighting = rgbLighting;
            // With the whole surface locked the centre is in surface coordinates, which is why the
            // reference gets the offset (0, 0).
            if (LockBack(NULL)) {
                Mode().DrawLightingEffect(&Mode().m_SurfaceDesc, c, r, rgbIntensity, rgbAmbient);
                UnlockBack();
            }
            // Back to white before the next case, as the mode lives on through all cases of this
            // format.
            Mode().m_dwLightingColor = 0xFFFFFF;
            VidRef::DrawLightingEffect(expected, d, VidRef::Point { 0, 0 },
                VidRef::Point { static_cast<int32_t>(c.x), static_cast<int32_t>(c.y) },
                VidRef::Point { static_cast<int32_t>(r.cx), static_cast<int32_t>(r.cy) }, rgbIntensity,
                rgbAmbient);
            std::snprintf(sz, sizeof(sz),
                " light centre (%ld,%ld) radii (%ld,%ld) intensity 0x%06X ambient 0x%06X "
                "lighting 0x%06X",
                long(c.x), long(c.y), long(r.cx), long(r.cy), unsigned(rgbIntensity), unsigned(rgbAmbient),
                unsigned(rgbLighting));
            // Returned without the prefix in s, because a light uses neither the clip nor the
            // colour named there.
            return sz;
        }
        case KIND_POINTS:
        default: {
            // Points relative to a locked rectangle (the clip), inside the surface.
            const BOOL bNoClip = rng() % 3 == 0;
            // The point clip is relative to the locked corner, starts at 0 to 39 and is 0 to 99
            // wide and high. A width or height of 0 makes it empty.
            RECT rPointClip = { static_cast<LONG>(rng() % 40), static_cast<LONG>(rng() % 40), 0, 0 };
            rPointClip.right = rPointClip.left + static_cast<LONG>(rng() % 100);
            rPointClip.bottom = rPointClip.top + static_cast<LONG>(rng() % 100);
            std::vector<POINT> aPoints;
            std::vector<VidRef::Point> aRef;
            // Up to 59 points, and none at times; data() of an empty vector may then be null.
            const int n = static_cast<int>(rng() % 60);
            for (int i = 0; i < n; i++) {
                // Relative to the clip's corner, so the largest x is w - 1 - rClip.left, which is
                // the surface's last column.
                POINT p = { static_cast<LONG>(rng() % (w - rClip.left)) - 0,
                    static_cast<LONG>(rng() % (h - rClip.top)) };
                // Half of the points are moved to 0 to 149, close around the point clip, whose
                // right and bottom edges reach 138 at most. Without this few points would fall
                // near its edges.
                if (rng() % 2) {
                    p.x = static_cast<LONG>(rng() % 150);
                    p.y = static_cast<LONG>(rng() % 150);
                }
                // The range 0 to 149 may pass the surface's border when the locked corner is close
                // to it, so the point is pulled back to the last column and row.
                p.x = std::min<LONG>(p.x, w - 1 - rClip.left);
                p.y = std::min<LONG>(p.y, h - 1 - rClip.top);
                // Comes after the pull-back, so that these points keep their distance. One point
                // in five gets values from -2000 to 1999.
                if (rng() % 5 == 0) {
                    // Far outside the surface: skipped even without clipping.
                    p.x = static_cast<LONG>(rng() % 4000) - 2000;
                    p.y = static_cast<LONG>(rng() % 4000) - 2000;
                }
                aPoints.push_back(p);
                aRef.push_back(VidRef::Point { static_cast<int32_t>(p.x), static_cast<int32_t>(p.y) });
            }
            // A partial lock returns the address of the rectangle's top left corner, and
            // DrawPoints counts its points from there. The reference knows no lock and gets the
            // same corner as its offset.
            if (LockBack(&rClip)) {
                Mode().DrawPoints(aPoints.data(), n, Mode().m_SurfaceDesc.lpSurface,
                    Mode().m_SurfaceDesc.lPitch, rPointClip, rgb, bNoClip);
                UnlockBack();
            }
            VidRef::DrawPoints(expected, d,
                VidRef::Point { static_cast<int32_t>(rClip.left), static_cast<int32_t>(rClip.top) }, aRef,
                Ref(rPointClip), rgb, bNoClip != FALSE);
            std::snprintf(sz, sizeof(sz), " %d points, point clip (%ld,%ld,%ld,%ld), no clip %d", n,
                long(rPointClip.left), long(rPointClip.top), long(rPointClip.right), long(rPointClip.bottom),
                int(bNoClip));
            return s + sz;
        }
        }
    }
};

// Each case is a round of fill, read, draw and compare, and the order matters: the copy has to be
// taken before the engine draws, or the reference would draw over the engine's result.
TEST_F(CVidModePrimitivesReferenceTest, SeededPrimitivesEqualTheReference)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        VidRef::Image expected; // its memory kept from case to case
        for (int k = 0; k < KIND_COUNT; k++) {
            const EKind eKind = static_cast<EKind>(k);
            SCOPED_TRACE(KIND_NAMES[k]);
            int nFailures = 0;
            // Twenty seeds for each kind and format, given up after three failures so that one
            // broken primitive does not flood the output.
            for (uint32_t nSeed = 0; nSeed < 20 && nFailures < 3; nSeed++) {
                // Each case has a generator of its own, so a failing one can be repeated without
                // those before it. Seed 3 of KIND_LINES (k = 2) starts from 3 * 7717 + 2 * 131 =
                // 23413 plus the format's value.
                std::mt19937 rng(
                    nSeed * 7717u + static_cast<uint32_t>(k) * 131u + static_cast<uint32_t>(eFormat));
                // Even seeds start from a gradient and odd ones from noise, so a stray write
                // seldom matches the background it lands on.
                FillPattern(CVIDOMN_SURFACE_BACK, nSeed % 2 ? PATTERN_NOISE : PATTERN_GRADIENT, nSeed);
                Read(expected);
                const std::string sCase = DrawCase(eKind, rng, expected);
                const std::string sName = std::string("prim-") + KIND_NAMES[k] + "-" + VidFormatName(eFormat)
                    + "-seed" + std::to_string(nSeed);
                // An empty text means that the images are equal; otherwise it is reported along
                // with the description of the case.
                const std::string sResult = VidRef::CompareImages(
                    expected, Surface(CVIDOMN_SURFACE_BACK), VidRef::Display(eFormat), sName.c_str());
                if (!sResult.empty()) {
                    ADD_FAILURE() << sResult << "\n  " << sCase;
                    nFailures++;
                }
            }
        }
        Deactivate();
    }
}

// The reference against the worked examples of the primitives.
TEST(CVidModePrimitivesReferenceSelfTest, ReferenceGivesTheWorkedExamples)
{
    // Needs no surface or mode: the reference alone is held against numbers written out by hand,
    // many of which the engine's own tests expect as well.
    VidRef::Display d(EVidFormat::BPP32);
    const VidRef::Rect big { -100, -100, 1000, 1000 };
    // Keeps just the first and last set pixel of a row, so a gap within a row would not show. A
    // row with pixels 9 to 12 becomes "9:9-12 ".
    auto rows = [](const VidRef::Image& img) {
        // "y:x0-x1" per row with drawn pixels (one run expected per row).
        std::string s;
        for (int y = 0; y < img.nHeight; y++) {
            int x0 = -1, x1 = -1;
            for (int x = 0; x < img.nWidth; x++)
                if (img.Get(x, y) != 0) {
                    if (x0 < 0)
                        x0 = x;
                    x1 = x;
                }
            if (x0 >= 0)
                s += std::to_string(y) + ":" + std::to_string(x0) + "-" + std::to_string(x1) + " ";
        }
        return s;
    };
    // Coordinates moved by (10, 10) into the image (the pointer stands for the clip's corner).
    const VidRef::Point moved { big.left + 10, big.top + 10 };
    VidRef::Image img(64, 64, 4);
    VidRef::ThickLineRaw(img, moved, 0, 0, 10, 3, big, 2, 1, false);
    EXPECT_EQ("9:9-12 10:9-15 11:11-19 12:14-21 13:18-21 ", rows(img));
    img = VidRef::Image(64, 64, 4);
    VidRef::ThickLineRaw(img, moved, 0, 0, 5, 5, big, 2, 1, false);
    EXPECT_EQ("9:9-10 10:9-11 11:10-12 12:11-13 13:12-14 14:13-15 15:14-16 16:15-16 ", rows(img));
    img = VidRef::Image(64, 64, 4);
    VidRef::ThickLineRaw(img, moved, 0, 0, 20, 1, big, 3, 1, false);
    EXPECT_EQ("8:8-19 9:8-30 10:8-30 11:18-30 ", rows(img));
    img = VidRef::Image(64, 64, 4);
    VidRef::ThickLineRaw(img, VidRef::Point { big.left, big.top }, 10, 10, 20, 10, big, 3, 1, false);
    EXPECT_EQ("8:8-18 9:9-19 10:10-20 11:11-21 ", rows(img));

    // Read as steps from (0, 10), a 0 moves one column on and a 1 also one row in: (1, 10), (2,
    // 10), (3, 10), (4, 9), (5, 9), (6, 8). The seventh step leads to (7, 7), which the figure
    // leaves empty.
    EXPECT_EQ((std::vector<uint8_t> { 0, 0, 0, 1, 0, 1, 1 }), VidRef::CalculateArc(10, 10));
    EXPECT_EQ((std::vector<uint8_t> { 0, 0, 1, 0, 1 }), VidRef::CalculateArc(5, 3));

    // DrawRect (600,400,700,500) on 640 x 480: 119 pixels.
    VidRef::Image screen(640, 480, 4);
    VidRef::DrawRect(
        screen, d, VidRef::Rect { 600, 400, 700, 500 }, VidRef::Rect { 0, 0, 640, 480 }, 0xFFFFFF);
    // Right and bottom edge lie beyond the screen. What is left is 40 pixels of the top edge and
    // 80 of the left one, with the corner shared: 40 + 80 - 1 = 119.
    int n = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            n += screen.Get(x, y) != 0;
    EXPECT_EQ(119, n);

    // Ellipse (10, 10): 52 pixels.
    VidRef::Image e(40, 40, 4);
    VidRef::DrawEllipseOnSurface(
        e, d, VidRef::Point { 0, 0 }, VidRef::Point { 20, 20 }, VidRef::Point { 10, 10 }, nullptr, 0xFFFFFF);
    n = 0;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 40; x++)
            n += e.Get(x, y) != 0;
    EXPECT_EQ(52, n);
    // Offset (7, 7) from the centre is the gap between the two arcs, while (6, 8) is the last
    // pixel of the upper one.
    EXPECT_EQ(0u, e.Get(27, 27));
    EXPECT_NE(0u, e.Get(26, 28));

    // Light (10, 10), red 254 over a white ambient: the centre row's factor at x - 1 is 254.
    VidRef::Image l(40, 40, 4);
    // Each channel holds 64 and the factors are in 64ths, so a red value read back equals its
    // factor as long as it stays within 255.
    l.Fill(0x00404040);
    VidRef::DrawLightingEffect(
        l, d, VidRef::Point { 0, 0 }, VidRef::Point { 20, 20 }, VidRef::Point { 10, 10 }, 0x0000FE, 0xFFFFFF);
    // Red is the low byte of the intensity but bits 16 to 23 of a 32-bit pixel. The peak factor is
    // 64 + 10 * 19 = 254 at x = 19; nine columns further left, at x = 10, it has fallen to 64 + 19
    // = 83.
    EXPECT_EQ(std::min(255u, 0x40u * 254u / 64u), (l.Get(19, 20) >> 16) & 0xFF);
    EXPECT_EQ(0x40u * 83u / 64u, (l.Get(10, 20) >> 16) & 0xFF);
    EXPECT_EQ(0x40u, (l.Get(20, 13) >> 16) & 0xFF); // row y - 7 untouched
    EXPECT_EQ(0x40u, (l.Get(19, 20) >> 8) & 0xFF); // green untouched
}

} // namespace
