// Surfaces over memory: formats, locks, blits, fills, colour keys and injected results.
#include <functional>
#include <random>
#include <string>

#include "DDrawTestSupport.h"

namespace {

// A pixel layout to test. b555 chooses between the two 16-bit layouts, so it is set only in a
// 16-bit entry.
struct Depth {
    DWORD dwBpp;
    bool b555;
};

const Depth DEPTHS[] = { { 16, false }, { 16, true }, { 24, false }, { 32, false } };

// Labels a layout in failure traces, for example "16" or "16/555".
std::string Name(const Depth& depth)
{
    return std::to_string(depth.dwBpp) + (depth.b555 ? "/555" : "");
}

// The raw pixel at (x, y) of a width-w pixel vector.
DWORD& At(std::vector<DWORD>& pixels, int w, int x, int y)
{
    // Pixels are stored row by row: in a vector of width 9, (2, 1) is element 11. w must be the
    // width of the surface the vector belongs to, or the wrong pixel is reached without any error.
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
}

// Adds nothing to the base fixture, whose m_pDraw and m_surfaces the tests use; the name only
// groups them.
class CPlDDrawSurfaceTest : public DDrawTest { };

TEST_F(CPlDDrawSurfaceTest, EachDepthHasItsMasksAndNewSurfacesFollowTheModeAndTheOption)
{
    struct Case {
        DWORD dwBpp;
        BOOL b555;
        DWORD dwR, dwG, dwB;
    };
    // The 5-6-5 layout gives green six bits. The 5-5-5 layout gives each colour five and leaves
    // the top bit outside all three masks.
    const Case cases[] = {
        { 16, FALSE, 0xF800, 0x07E0, 0x001F },
        { 16, TRUE, 0x7C00, 0x03E0, 0x001F },
        { 24, FALSE, 0xFF0000, 0x00FF00, 0x0000FF },
        { 32, FALSE, 0xFF0000, 0x00FF00, 0x0000FF },
    };
    for (const Case& c : cases) {
        // Gives each layout its own number: 160 for 5-6-5, 161 for 5-5-5.
        SCOPED_TRACE(c.dwBpp * 10 + c.b555);
        // The option is set before the mode, so that both the mode and the surface made under it
        // are expected to follow it.
        PlDDrawSetRgb555(c.b555);
        ASSERT_EQ(DD_OK, m_pDraw->SetDisplayMode(640, 480, c.dwBpp));
        DDSURFACEDESC mode = {};
        mode.dwSize = sizeof(mode);
        ASSERT_EQ(DD_OK, m_pDraw->GetDisplayMode(&mode));
        EXPECT_EQ(c.dwBpp, mode.ddpfPixelFormat.dwRGBBitCount);

        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        // No pixel format flag is given, so the surface has to take its format from the current
        // display mode.
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        // An odd width makes the row padding visible: at 24 bits a row is 21 bytes, so a pitch
        // that is a multiple of 4 must be at least 24.
        desc.dwWidth = 7;
        desc.dwHeight = 3;
        IDirectDrawSurface* pSurface = nullptr;
        ASSERT_EQ(DD_OK, m_pDraw->CreateSurface(&desc, &pSurface, NULL));
        // Goes into the fixture's list before a later ASSERT can leave the test, so the pointer is
        // not lost on an early return.
        m_surfaces.push_back(pSurface);
        DDPIXELFORMAT pf = {};
        pf.dwSize = sizeof(pf);
        ASSERT_EQ(DD_OK, pSurface->GetPixelFormat(&pf));
        EXPECT_EQ(DDPF_RGB, pf.dwFlags);
        EXPECT_EQ(c.dwBpp, pf.dwRGBBitCount);
        EXPECT_EQ(c.dwR, pf.dwRBitMask);
        EXPECT_EQ(c.dwG, pf.dwGBitMask);
        EXPECT_EQ(c.dwB, pf.dwBBitMask);
        DDSURFACEDESC got = {};
        got.dwSize = sizeof(got);
        ASSERT_EQ(DD_OK, pSurface->GetSurfaceDesc(&got));
        EXPECT_EQ(0, got.lPitch % 4);
        EXPECT_GE(got.lPitch, static_cast<LONG>(7 * c.dwBpp / 8));
    }
    // A description that names another format is refused; so is a description of the wrong size.
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = desc.dwHeight = 4;
    // The loop leaves the display at 32 bits, so the depth agrees and only the masks differ: red
    // and blue have changed places.
    desc.ddpfPixelFormat = { sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0 };
    IDirectDrawSurface* pSurface = nullptr;
    EXPECT_EQ(DDERR_INVALIDPIXELFORMAT, m_pDraw->CreateSurface(&desc, &pSurface, NULL));
    // Without the pixel format flag, the wrong dwSize is the only reason left for a refusal.
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwSize = 108;
    EXPECT_EQ(DDERR_INVALIDPARAMS, m_pDraw->CreateSurface(&desc, &pSurface, NULL));
    // Neither refused call may have stored a surface through the output pointer.
    EXPECT_EQ(nullptr, pSurface);
}

TEST_F(CPlDDrawSurfaceTest, LocksTakeAnyRectangleInsideSeveralAtOnceAndDescribeTheWholeSurface)
{
    for (const Depth& depth : DEPTHS) {
        SCOPED_TRACE(Name(depth));
        IDirectDrawSurface* pSurface = MakeSurface(10, 6, depth.dwBpp, depth.b555);
        int nBytes = static_cast<int>(depth.dwBpp / 8);
        DDSURFACEDESC whole = {};
        whole.dwSize = sizeof(whole);
        // A NULL rectangle locks the whole surface, which rcLocked then reports as 0, 0, 10, 6.
        ASSERT_EQ(DD_OK, pSurface->Lock(NULL, &whole, DDLOCK_WAIT, NULL));
        EXPECT_EQ(10u, whole.dwWidth);
        EXPECT_EQ(6u, whole.dwHeight);
        EXPECT_TRUE(whole.rcLocked.left == 0 && whole.rcLocked.right == 10 && whole.rcLocked.bottom == 6);

        RECT rcPart = { 3, 2, 9, 6 };
        DDSURFACEDESC part = {};
        part.dwSize = sizeof(part);
        ASSERT_EQ(DD_OK, pSurface->Lock(&rcPart, &part, DDLOCK_WAIT, NULL));
        // Although only 6 x 4 pixels are locked, size and pitch describe the whole surface; the
        // locked part is told only by rcLocked and lpSurface.
        EXPECT_EQ(10u, part.dwWidth);
        EXPECT_EQ(6u, part.dwHeight);
        EXPECT_EQ(whole.lPitch, part.lPitch);
        // lpSurface points at the first pixel of the rectangle, not of the surface: two rows down
        // and three pixels in, which at 24 bits is 2 * pitch + 9 bytes.
        EXPECT_EQ(static_cast<BYTE*>(whole.lpSurface) + 2 * whole.lPitch + 3 * nBytes, part.lpSurface);
        EXPECT_TRUE(part.rcLocked.left == 3 && part.rcLocked.top == 2 && part.rcLocked.right == 9
            && part.rcLocked.bottom == 6);
        // The same rectangle again while both are held.
        DDSURFACEDESC again = {};
        again.dwSize = sizeof(again);
        ASSERT_EQ(DD_OK, pSurface->Lock(&rcPart, &again, DDLOCK_WAIT, NULL));

        // Each rectangle has one fault: left, top, right or bottom one pixel outside, then right
        // before left, then bottom before top.
        for (RECT rcBad : { RECT { -1, 0, 4, 4 }, RECT { 0, -1, 4, 4 }, RECT { 0, 0, 11, 6 },
                 RECT { 0, 0, 10, 7 }, RECT { 5, 0, 4, 4 }, RECT { 0, 5, 4, 4 } }) {
            DDSURFACEDESC bad = {};
            bad.dwSize = sizeof(bad);
            EXPECT_EQ(DDERR_INVALIDRECT, pSurface->Lock(&rcBad, &bad, DDLOCK_WAIT, NULL));
        }
        DDSURFACEDESC wrongSize = {};
        wrongSize.dwSize = 108;
        EXPECT_EQ(DDERR_INVALIDPARAMS, pSurface->Lock(NULL, &wrongSize, DDLOCK_WAIT, NULL));

        // Locks are ended by address. The two part locks cover the same rectangle, so two unlocks
        // there succeed and a third is refused, even though the whole-surface lock is still held.
        EXPECT_EQ(DD_OK, pSurface->Unlock(part.lpSurface));
        EXPECT_EQ(DD_OK, pSurface->Unlock(again.lpSurface));
        EXPECT_EQ(DDERR_NOTLOCKED, pSurface->Unlock(part.lpSurface));
        EXPECT_EQ(DD_OK, pSurface->Unlock(whole.lpSurface));
        EXPECT_EQ(DDERR_NOTLOCKED, pSurface->Unlock(NULL));
    }
}

TEST_F(CPlDDrawSurfaceTest, BlitsAndFillsRefuseRectanglesOutsideEitherSurfaceAndLeaveItAlone)
{
    for (const Depth& depth : DEPTHS) {
        SCOPED_TRACE(Name(depth));
        IDirectDrawSurface* pSrc = MakeSurface(8, 8, depth.dwBpp, depth.b555);
        IDirectDrawSurface* pDst = MakeSurface(6, 5, depth.dwBpp, depth.b555);
        WriteAll(pSrc, Pattern(pSrc));
        // The starting content is kept so that the comparison after all the refusals finds any
        // pixel that one of them wrote.
        std::vector<DWORD> before = Pattern(pDst, 7);
        WriteAll(pDst, before);

        // Only the right edge is wrong: 9 in a surface 8 wide.
        RECT rcSrcOutside = { 5, 5, 9, 7 };
        EXPECT_EQ(DDERR_INVALIDRECT, pDst->BltFast(0, 0, pSrc, &rcSrcOutside, DDBLTFAST_WAIT));
        EXPECT_EQ(DDERR_INVALIDRECT, pDst->Blt(NULL, pSrc, &rcSrcOutside, DDBLT_WAIT, NULL));
        RECT rcSrc = { 0, 0, 4, 4 };
        EXPECT_EQ(DDERR_INVALIDRECT, pDst->BltFast(3, 0, pSrc, &rcSrc, DDBLTFAST_WAIT)); // right edge 7 > 6
        EXPECT_EQ(DDERR_INVALIDRECT, pDst->BltFast(0, 2, pSrc, &rcSrc, DDBLTFAST_WAIT)); // bottom edge 6 > 5
        // BltFast takes unsigned positions. 0xFFFFFFFF plus the width 4 wraps round to 3, which
        // would look like a right edge inside the surface if only the sum were tested.
        EXPECT_EQ(DDERR_INVALIDRECT, pDst->BltFast(0xFFFFFFFFu, 0, pSrc, &rcSrc, DDBLTFAST_WAIT));
        // Here the right edge, 0x7FFFFFFF + 4, no longer fits a signed 32-bit value.
        EXPECT_EQ(DDERR_INVALIDRECT, pDst->BltFast(0x7FFFFFFFu, 0, pSrc, &rcSrc, DDBLTFAST_WAIT));
        RECT rcDst = { -1, 0, 3, 4 };
        EXPECT_EQ(DDERR_INVALIDRECT, pDst->Blt(&rcDst, pSrc, &rcSrc, DDBLT_WAIT, NULL));
        EXPECT_EQ(DDERR_INVALIDRECT, pDst->Blt(NULL, pSrc, NULL, DDBLT_WAIT, NULL)); // 8 x 8 into 6 x 5
        DDBLTFX fx = {};
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = 1;
        // One row too tall: bottom 6 in a surface 5 high.
        RECT rcFill = { 0, 0, 6, 6 };
        EXPECT_EQ(DDERR_INVALIDRECT, pDst->Blt(&rcFill, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
        // The fill itself is now valid, covering the whole surface, so only the size of the
        // effects structure can cause the refusal.
        fx.dwSize = 100;
        EXPECT_EQ(DDERR_INVALIDPARAMS, pDst->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
        EXPECT_EQ(before, ReadAll(pDst));

        // Right up to both edges is inside.
        RECT rcLast = { 4, 4, 8, 8 };
        // The 4 x 4 copy at (2, 1) ends at exactly 6 and 5. Right and bottom are exclusive, so
        // this is the last position that fits.
        EXPECT_EQ(DD_OK, pDst->BltFast(2, 1, pSrc, &rcLast, DDBLTFAST_WAIT));
    }
}

// The keyed and mirrored copies go a 16-byte vector of pixels at a time: rows of 40 pixels that
// pass an edge of either surface by one pixel or one row, or lie far beyond it, are refused like
// the plain ones and neither surface changes; right up to both edges the same copies are made.
TEST_F(CPlDDrawSurfaceTest, KeyedAndMirroredRowsOfWholeVectorsRefuseRectanglesPastEitherSurface)
{
    struct Case {
        const char* szWhat;
        // All source rectangles are 40 x 4. A destination x of 5 therefore ends at 45, past 44,
        // and a y of 3 ends at 7, past 6, while (4, 2) ends at exactly 44 and 6.
        RECT rcSrc;
        LONG x, y;
        bool bInside;
        bool bFastOnly; // a position only BltFast can be given (its right edge would not fit a LONG)
    };
    // Source 48 x 8, destination 44 x 6.
    const Case aCases[] = {
        { "source right", { 9, 0, 49, 4 }, 0, 0, false, false },
        { "source bottom", { 0, 5, 40, 9 }, 0, 0, false, false },
        { "source left", { -1, 0, 39, 4 }, 0, 0, false, false },
        { "destination right", { 0, 0, 40, 4 }, 5, 0, false, false },
        { "destination bottom", { 0, 0, 40, 4 }, 0, 3, false, false },
        { "destination left", { 0, 0, 40, 4 }, -1, 0, false, false },
        { "destination far right", { 0, 0, 40, 4 }, 0x7FFFFFF0, 0, false, true },
        { "destination far below", { 0, 0, 40, 4 }, 0, 0x7FFFFFFE, false, true },
        { "both corners", { 8, 4, 48, 8 }, 4, 2, true, false },
    };
    for (const Depth& depth : DEPTHS) {
        IDirectDrawSurface* pSrc = MakeSurface(48, 8, depth.dwBpp, depth.b555);
        IDirectDrawSurface* pDst = MakeSurface(44, 6, depth.dwBpp, depth.b555);
        WriteAll(pSrc, Pattern(pSrc));
        const DWORD dwKey = depth.dwBpp == 16 ? 0x07E0u : 0x00FF00u;
        DDCOLORKEY key = { dwKey, dwKey };
        ASSERT_EQ(DD_OK, pSrc->SetColorKey(DDCKEY_SRCBLT, &key));
        // Kept so that each copy, refused or made, can be shown to leave the source alone.
        const std::vector<DWORD> source = ReadAll(pSrc);
        const std::vector<DWORD> before = Pattern(pDst, 5);
        for (const Case& c : aCases) {
            for (DWORD dwFx : { 0u, DWORD(DDBLTFX_MIRRORLEFTRIGHT), DWORD(DDBLTFX_MIRRORUPDOWN) }) {
                SCOPED_TRACE(Name(depth) + " " + c.szWhat + " fx " + std::to_string(dwFx));
                const HRESULT hrWanted = c.bInside ? DD_OK : DDERR_INVALIDRECT;
                RECT rcSrc = c.rcSrc;
                // BltFast has no parameter for mirroring, so it is tried only in the round without
                // effects. Blt runs in all three rounds.
                if (dwFx == 0) {
                    WriteAll(pDst, before);
                    // A negative position arrives as a large unsigned one: -1 becomes 0xFFFFFFFF.
                    EXPECT_EQ(hrWanted,
                        pDst->BltFast(static_cast<DWORD>(c.x), static_cast<DWORD>(c.y), pSrc, &rcSrc,
                            DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT));
                    EXPECT_EQ(source, ReadAll(pSrc));
                    // The destination must change exactly when the copy is inside. This needs the
                    // two patterns to differ in at least one pixel that is not the key.
                    EXPECT_EQ(c.bInside, before != ReadAll(pDst));
                }
                // Must come before rcDst is built, because c.x + 40 or c.y + 4 would overflow a
                // LONG for these positions.
                if (c.bFastOnly) {
                    continue;
                }
                // The BltFast above may have changed the destination, so it is put back first.
                WriteAll(pDst, before);
                DDBLTFX fx = {};
                fx.dwSize = sizeof(fx);
                fx.dwDDFX = dwFx;
                RECT rcDst = { c.x, c.y, c.x + (rcSrc.right - rcSrc.left), c.y + (rcSrc.bottom - rcSrc.top) };
                EXPECT_EQ(hrWanted,
                    pDst->Blt(&rcDst, pSrc, &rcSrc, DDBLT_WAIT | DDBLT_KEYSRC | (dwFx != 0 ? DDBLT_DDFX : 0),
                        dwFx != 0 ? &fx : NULL));
                EXPECT_EQ(source, ReadAll(pSrc));
                EXPECT_EQ(c.bInside, before != ReadAll(pDst));
            }
        }
    }
}

TEST_F(CPlDDrawSurfaceTest, CopiesNeverStretchAndOverlappingCopiesWithinOneSurfaceActAsMemmove)
{
    struct Case {
        RECT rcSrc;
        LONG x, y;
    };
    // The first four cases overlap in different directions, so no single fixed copy order is right
    // for all of them: moving down needs the last row first, moving up the first row first.
    const Case cases[] = {
        { { 0, 0, 6, 4 }, 2, 1 }, // down and right over itself
        { { 2, 2, 9, 7 }, 0, 1 }, // up and left
        { { 1, 0, 9, 1 }, 0, 0 }, // one row, one pixel left
        { { 0, 1, 3, 7 }, 0, 0 }, // one row up
        { { 3, 3, 6, 6 }, 3, 3 }, // onto itself
        { { 0, 0, 2, 2 }, 7, 5 }, // apart
    };
    for (const Depth& depth : DEPTHS) {
        IDirectDrawSurface* pSurface = MakeSurface(9, 7, depth.dwBpp, depth.b555);
        for (const Case& c : cases) {
            for (bool bBltFast : { false, true }) {
                // The index comes from the element's address, so the loop must take c by
                // reference.
                SCOPED_TRACE(
                    Name(depth) + " case " + std::to_string(&c - cases) + (bBltFast ? " BltFast" : " Blt"));
                std::vector<DWORD> pixels = Pattern(pSurface, 3);
                WriteAll(pSurface, pixels);
                std::vector<DWORD> expected = pixels;
                LONG w = c.rcSrc.right - c.rcSrc.left;
                LONG h = c.rcSrc.bottom - c.rcSrc.top;
                for (LONG j = 0; j < h; ++j) {
                    for (LONG i = 0; i < w; ++i) {
                        // Reads from the untouched snapshot and writes to a second vector, so the
                        // model acts as if the source had been copied aside first.
                        At(expected, 9, c.x + i, c.y + j) = At(pixels, 9, c.rcSrc.left + i, c.rcSrc.top + j);
                    }
                }
                RECT rcSrc = c.rcSrc;
                if (bBltFast) {
                    ASSERT_EQ(DD_OK, pSurface->BltFast(c.x, c.y, pSurface, &rcSrc, DDBLTFAST_WAIT));
                } else {
                    // Only the left and top of this 1 x 1 rectangle are used; the size comes from
                    // the source, up to 7 x 5 here.
                    RECT rcDst = { c.x, c.y, c.x + 1, c.y + 1 }; // its own size does not count
                    ASSERT_EQ(DD_OK, pSurface->Blt(&rcDst, pSurface, &rcSrc, DDBLT_WAIT, NULL));
                }
                EXPECT_EQ(expected, ReadAll(pSurface));
            }
        }
    }
}

TEST_F(CPlDDrawSurfaceTest, MirroredCopiesFlipEachAxisAndBothTogetherTurnTheImageHalfRound)
{
    for (const Depth& depth : DEPTHS) {
        IDirectDrawSurface* pSrc = MakeSurface(7, 5, depth.dwBpp, depth.b555);
        IDirectDrawSurface* pDst = MakeSurface(9, 6, depth.dwBpp, depth.b555);
        std::vector<DWORD> src = Pattern(pSrc, 11);
        WriteAll(pSrc, src);
        for (DWORD dwFx : { 0u, DWORD(DDBLTFX_MIRRORLEFTRIGHT), DWORD(DDBLTFX_MIRRORUPDOWN),
                 DWORD(DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN) }) {
            for (bool bInPlace : { false, true }) {
                SCOPED_TRACE(Name(depth) + " fx " + std::to_string(dwFx) + (bInPlace ? " in place" : ""));
                IDirectDrawSurface* pTarget = bInPlace ? pSrc : pDst;
                // Restored in every round, because an in-place round overwrites part of the
                // source.
                WriteAll(pSrc, src);
                std::vector<DWORD> dst = Pattern(pTarget, 5);
                if (!bInPlace) {
                    WriteAll(pDst, dst);
                } else {
                    // In place, the pixels around the copied rectangle are those of the source
                    // itself.
                    dst = src;
                }
                // The expected image is indexed by the target's width, while the source is always
                // read with width 7.
                int nWidth = bInPlace ? 7 : 9;
                RECT rcSrc = { 1, 1, 6, 5 }; // 5 x 4
                std::vector<DWORD> expected = dst;
                for (int j = 0; j < 4; ++j) {
                    for (int i = 0; i < 5; ++i) {
                        // The flip happens inside the rectangle, not the surface: column 0 of the
                        // 5 takes column 4, so x = 1 receives x = 5.
                        int si = (dwFx & DDBLTFX_MIRRORLEFTRIGHT) != 0 ? 4 - i : i;
                        int sj = (dwFx & DDBLTFX_MIRRORUPDOWN) != 0 ? 3 - j : j;
                        // Reads the original vector even in place, so a mirrored copy onto itself
                        // must not pick up pixels it has already written.
                        At(expected, nWidth, 1 + i, 1 + j) = At(src, 7, 1 + si, 1 + sj);
                    }
                }
                DDBLTFX fx = {};
                fx.dwSize = sizeof(fx);
                fx.dwDDFX = dwFx;
                RECT rcDst = { 1, 1, 6, 5 };
                // DDBLT_DDFX is set even when dwDDFX is 0; that round must give a plain copy.
                ASSERT_EQ(DD_OK, pTarget->Blt(&rcDst, pSrc, &rcSrc, DDBLT_DDFX | DDBLT_WAIT, &fx));
                EXPECT_EQ(expected, ReadAll(pTarget));
            }
        }
        // Both mirrors over the whole surface: a half turn.
        IDirectDrawSurface* pSame = MakeSurface(7, 5, depth.dwBpp, depth.b555);
        WriteAll(pSrc, src);
        DDBLTFX fx = {};
        fx.dwSize = sizeof(fx);
        fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN;
        ASSERT_EQ(DD_OK, pSame->Blt(NULL, pSrc, NULL, DDBLT_DDFX | DDBLT_WAIT, &fx));
        // Flipping both axes sends pixel 0 of the 35 to place 34, and so on, which is the same as
        // reversing the row-by-row vector.
        std::vector<DWORD> turned(src.rbegin(), src.rend());
        EXPECT_EQ(turned, ReadAll(pSame)) << Name(depth);
    }
}

TEST_F(CPlDDrawSurfaceTest, ColourFillsWithANullRectangleFillEverythingAndKeyedCopiesSkipTheKey)
{
    for (const Depth& depth : DEPTHS) {
        SCOPED_TRACE(Name(depth));
        IDirectDrawSurface* pSurface = MakeSurface(5, 3, depth.dwBpp, depth.b555);
        WriteAll(pSurface, Pattern(pSurface));
        DWORD dwColor = depth.dwBpp == 16 ? 0x07E0 : 0x00FF00;
        DDBLTFX fx = {};
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = dwColor;
        ASSERT_EQ(DD_OK, pSurface->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
        // NULL for the rectangle fills all 5 x 3 = 15 pixels.
        EXPECT_EQ(std::vector<DWORD>(15, dwColor), ReadAll(pSurface));
        fx.dwFillColor = 0x1234;
        RECT rc = { 1, 1, 3, 3 };
        ASSERT_EQ(DD_OK, pSurface->Blt(&rc, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
        std::vector<DWORD> expected(15, dwColor);
        // The 2 x 2 rectangle at (1, 1) in rows of 5 covers 1 * 5 + 1 = 6 and 7, then 11 and 12
        // one row below.
        for (int i : { 6, 7, 11, 12 }) {
            expected[static_cast<size_t>(i)] = 0x1234;
        }
        EXPECT_EQ(expected, ReadAll(pSurface));

        // Keyed: source pixels equal to the key leave the destination.
        IDirectDrawSurface* pSrc = MakeSurface(5, 3, depth.dwBpp, depth.b555);
        std::vector<DWORD> src = Pattern(pSrc);
        // The expectation below lists only these places, so Pattern must not produce the key
        // anywhere else.
        src[0] = src[4] = src[8] = dwColor;
        if (depth.dwBpp == 32) {
            src[9] = dwColor | 0x80000000u; // the unshown top byte does not count
        }
        WriteAll(pSrc, src);
        // The key is a range with both ends inclusive; equal ends select a single value.
        DDCOLORKEY key = { dwColor, dwColor };
        ASSERT_EQ(DD_OK, pSrc->SetColorKey(DDCKEY_SRCBLT, &key));
        DDCOLORKEY got = {};
        ASSERT_EQ(DD_OK, pSrc->GetColorKey(DDCKEY_SRCBLT, &got));
        EXPECT_EQ(dwColor, got.dwColorSpaceLowValue);
        for (bool bBltFast : { false, true }) {
            // A fresh fill before each copy, so that what the previous one wrote cannot pass for
            // the result of this one.
            fx.dwFillColor = 0x55;
            ASSERT_EQ(DD_OK, pSurface->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
            if (bBltFast) {
                ASSERT_EQ(DD_OK, pSurface->BltFast(0, 0, pSrc, NULL, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT));
            } else {
                ASSERT_EQ(DD_OK, pSurface->Blt(NULL, pSrc, NULL, DDBLT_KEYSRC | DDBLT_WAIT, NULL));
            }
            // The expected image is the source, with the fill colour showing through wherever a
            // pixel matched the key.
            std::vector<DWORD> keyed = src;
            for (size_t i : { 0u, 4u, 8u }) {
                keyed[i] = 0x55;
            }
            if (depth.dwBpp == 32) {
                keyed[9] = 0x55;
            }
            EXPECT_EQ(keyed, ReadAll(pSurface)) << (bBltFast ? "BltFast" : "Blt");
        }
        // NULL removes the key. A keyed copy is then refused rather than carried out as a plain
        // one.
        ASSERT_EQ(DD_OK, pSrc->SetColorKey(DDCKEY_SRCBLT, NULL));
        EXPECT_EQ(DDERR_NOCOLORKEY, pSurface->BltFast(0, 0, pSrc, NULL, DDBLTFAST_SRCCOLORKEY));
    }
}

// Rows of every width from 1 to 40 (whole vectors of pixels and the pixels left over, at each
// depth), mirrored either way or not, keyed by a single value, by a range, or not keyed: each
// copy equals the one a pixel-by-pixel model makes. The source has key runs and lone key pixels,
// values just outside the range, and at 16 (5-5-5) and 32 bits set bits outside the colour mask
// (which the key test ignores).
TEST_F(CPlDDrawSurfaceTest, CopiesOfEveryWidthEqualAPixelByPixelModelMirroredOrKeyed)
{
    const int nHeight = 3;
    for (const Depth& depth : DEPTHS) {
        // The bits that carry colour: 15 in the 5-5-5 layout, 16 in 5-6-5, and 24 at both 24 and
        // 32 bits.
        const DWORD dwMask = depth.dwBpp == 16 ? (depth.b555 ? 0x7FFFu : 0xFFFFu) : 0xFFFFFFu;
        // The bits a pixel can store. It exceeds dwMask by 0x8000 in the 5-5-5 layout and by the
        // top byte at 32 bits; elsewhere the two are equal.
        const DWORD dwRaw = depth.dwBpp == 16 ? 0xFFFFu : depth.dwBpp == 24 ? 0xFFFFFFu : 0xFFFFFFFFu;
        // 0x07E0 lies within the 15 colour bits too, so the same key can match in both 16-bit
        // layouts.
        const DWORD dwKey = depth.dwBpp == 16 ? 0x07E0u : 0x00FF00u;
        for (int w = 1; w <= 40; ++w) {
            IDirectDrawSurface* pSrc = MakeSurface(w, nHeight, depth.dwBpp, depth.b555);
            // The copy goes to (2, 1), which leaves two columns on the left, one on the right and
            // one row on top, where a stray write would show.
            IDirectDrawSurface* pDst = MakeSurface(w + 3, nHeight + 1, depth.dwBpp, depth.b555);
            // Seeded from width and depth, so a failing combination produces the same pixels on
            // every run.
            std::mt19937 rng(static_cast<unsigned>(w * 131 + depth.dwBpp));
            std::vector<DWORD> src(static_cast<size_t>(w) * nHeight);
            for (size_t i = 0; i < src.size(); ++i) {
                const unsigned nPick = rng() % 8;
                DWORD v = rng() & dwRaw;
                // The second condition makes runs of five in every fifteen pixels: 0 to 4, 15 to
                // 19 and so on. The first scatters single ones between them.
                if (nPick < 3 || (i / 5) % 3 == 0) {
                    // key + 3 matches only the range up to key + 5; with the single-value key it
                    // must be copied.
                    v = dwKey + (nPick == 1 ? 3 : 0); // the key, or inside the range
                } else if (nPick == 3) {
                    v = dwKey + 6; // just above the range
                } else if (nPick == 4) {
                    v = dwKey - 1; // just below it
                }
                // Applies inside the runs as well. Pick 5 keeps its value and gains the bits
                // outside the mask, while pick 6 becomes the key with those bits set and must
                // still count as the key.
                if (nPick == 5 || nPick == 6) {
                    v |= dwRaw & ~dwMask; // bits the key test does not look at
                    if (nPick == 6) {
                        v = (dwKey | (dwRaw & ~dwMask)) & dwRaw;
                    }
                }
                src[i] = v & dwRaw;
            }
            WriteAll(pSrc, src);
            const std::vector<DWORD> dst = Pattern(pDst, 3);
            for (int nKey = 0; nKey < 3; ++nKey) {
                // Round 0 has no key, round 1 a single value, and round 2 the range from dwKey to
                // dwKey + 5.
                DDCOLORKEY key = { dwKey, nKey == 2 ? dwKey + 5 : dwKey };
                ASSERT_EQ(DD_OK, pSrc->SetColorKey(DDCKEY_SRCBLT, nKey == 0 ? NULL : &key));
                for (DWORD dwFx : { 0u, DWORD(DDBLTFX_MIRRORLEFTRIGHT), DWORD(DDBLTFX_MIRRORUPDOWN),
                         DWORD(DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN) }) {
                    SCOPED_TRACE(Name(depth) + " width " + std::to_string(w) + " key " + std::to_string(nKey)
                        + " fx " + std::to_string(dwFx));
                    WriteAll(pDst, dst);
                    std::vector<DWORD> expected = dst;
                    for (int j = 0; j < nHeight; ++j) {
                        for (int i = 0; i < w; ++i) {
                            const int si = (dwFx & DDBLTFX_MIRRORLEFTRIGHT) != 0 ? w - 1 - i : i;
                            const int sj = (dwFx & DDBLTFX_MIRRORUPDOWN) != 0 ? nHeight - 1 - j : j;
                            const DWORD v = At(src, w, si, sj);
                            // The test looks at the masked value and includes both ends of the
                            // range.
                            if (nKey != 0 && (v & dwMask) >= key.dwColorSpaceLowValue
                                && (v & dwMask) <= key.dwColorSpaceHighValue) {
                                continue;
                            }
                            // The whole raw value is expected, with the bits outside the colour
                            // mask, although the key test ignored them.
                            At(expected, w + 3, 2 + i, 1 + j) = v;
                        }
                    }
                    DDBLTFX fx = {};
                    fx.dwSize = sizeof(fx);
                    fx.dwDDFX = dwFx;
                    RECT rcDst = { 2, 1, 2 + w, 1 + nHeight };
                    const DWORD dwFlags
                        = DDBLT_WAIT | (dwFx != 0 ? DDBLT_DDFX : 0) | (nKey != 0 ? DDBLT_KEYSRC : 0);
                    // The source rectangle is NULL, so the full width w is copied, and both
                    // mirrors turn about the full surface.
                    ASSERT_EQ(DD_OK, pDst->Blt(&rcDst, pSrc, NULL, dwFlags, dwFx != 0 ? &fx : NULL));
                    EXPECT_EQ(expected, ReadAll(pDst));
                }
            }
        }
    }
}

TEST_F(CPlDDrawSurfaceTest, InjectedResultsReachTheCallerExactlyThatManyTimes)
{
    IDirectDrawSurface* pSrc = MakeSurface(4, 4, 16);
    IDirectDrawSurface* pDst = MakeSurface(4, 4, 16);
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    // Unlocks only after a successful lock, so no call leaves the surface locked and the next one
    // starts from the same state.
    auto lock = [&]() {
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        HRESULT hr = pDst->Lock(NULL, &desc, DDLOCK_WAIT, NULL);
        if (hr == DD_OK) {
            pDst->Unlock(desc.lpSurface);
        }
        return hr;
    };
    // Likewise hands the device context back only if one was obtained.
    auto getdc = [&]() {
        HDC hDC = NULL;
        HRESULT hr = pDst->GetDC(&hDC);
        if (hr == DD_OK) {
            pDst->ReleaseDC(hDC);
        }
        return hr;
    };
    struct Case {
        PlDDrawCall eCall;
        std::function<HRESULT()> call;
    };
    // Blt appears twice, as a copy and as a fill, because both draw on the same count of injected
    // results.
    const Case cases[] = {
        { PLDDRAW_CALL_LOCK, lock },
        { PLDDRAW_CALL_BLT, [&]() { return pDst->Blt(NULL, pSrc, NULL, DDBLT_WAIT, NULL); } },
        { PLDDRAW_CALL_BLT, [&]() { return pDst->Blt(NULL, NULL, NULL, DDBLT_COLORFILL, &fx); } },
        { PLDDRAW_CALL_BLTFAST, [&]() { return pDst->BltFast(0, 0, pSrc, NULL, DDBLTFAST_WAIT); } },
        { PLDDRAW_CALL_GETDC, getdc },
    };
    for (HRESULT hrInjected : { DDERR_SURFACELOST, DDERR_SURFACEBUSY, DDERR_WASSTILLDRAWING }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.eCall) + " " + std::to_string(hrInjected));
            // The same call succeeds before the injection and after its third use, so the failures
            // in between come from the injection alone.
            EXPECT_EQ(DD_OK, c.call()); // nothing happens on its own
            PlDDrawInjectResult(c.eCall, hrInjected, 3);
            EXPECT_EQ(3u, PlDDrawPendingInjections(c.eCall));
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(hrInjected, c.call());
            }
            EXPECT_EQ(0u, PlDDrawPendingInjections(c.eCall));
            EXPECT_EQ(DD_OK, c.call());
            // Even an injected DDERR_SURFACELOST is only a returned value: the surface does not
            // become lost and needs no restoring.
            EXPECT_EQ(DD_OK, pDst->IsLost());
        }
    }
    // An injected unlock result keeps the lock, which a later unlock ends.
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(DD_OK, pSrc->Lock(NULL, &desc, DDLOCK_WAIT, NULL));
    PlDDrawInjectResult(PLDDRAW_CALL_UNLOCK, DDERR_SURFACELOST, 1);
    // The injected result comes back before the lock is released, so the next unlock of the same
    // address still succeeds and only the one after it finds nothing locked.
    EXPECT_EQ(DDERR_SURFACELOST, pSrc->Unlock(desc.lpSurface));
    EXPECT_EQ(DD_OK, pSrc->Unlock(desc.lpSurface));
    EXPECT_EQ(DDERR_NOTLOCKED, pSrc->Unlock(desc.lpSurface));
    // An injected blit changes nothing.
    std::vector<DWORD> before = ReadAll(pDst);
    // Gives the source new content after the destination was recorded, so a copy that went ahead
    // despite the injected result would be seen.
    WriteAll(pSrc, Pattern(pSrc));
    PlDDrawInjectResult(PLDDRAW_CALL_BLTFAST, DDERR_WASSTILLDRAWING, 1);
    EXPECT_EQ(DDERR_WASSTILLDRAWING, pDst->BltFast(0, 0, pSrc, NULL, DDBLTFAST_WAIT));
    EXPECT_EQ(before, ReadAll(pDst));
}

} // namespace
