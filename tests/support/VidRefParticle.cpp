// The naive drawing reference: particles (update and draw) and the screen capture.
#include "VidRef.h"

#include <algorithm>
#include <cstdint>

namespace VidRef {

namespace {

    // A 64-bit result stored into a 32-bit field, held at the field's limits (the rules leave
    // overflow open; a particle then stops at the edge of the coordinate range).
    int32_t Clamp32(int64_t v)
    {
        return int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, v)));
    }

    // Writes the low byte first, into a buffer that must already be long enough.
    void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v)
    {
        out[at] = uint8_t(v);
        out[at + 1] = uint8_t(v >> 8);
    }

    void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; i++)
            out[at + size_t(i)] = uint8_t(v >> (8 * i));
    }

} // namespace

// Moves the particle one tick and tells its state. A life of 0 ends it; a negative life counts
// further down to the lower limit and so does not run out.
int UpdateParticle(Particle& p)
{
    int32_t nLife = p.nLife;
    // Counted down before the test, so a particle that ends here is left with a life of -1 and a
    // further call would move it again.
    p.nLife = Clamp32(int64_t(nLife) - 1);
    if (nLife == 0)
        return PARTICLE_DEAD;
    int64_t vz, z;
    // With the bit set the particle sinks by the same amount each tick. Otherwise the speed builds
    // up: from z = 5000 and vz = 0 with gravity 1024, z goes 3976, 1928, 0.
    if (p.wFlags & 0x1) {
        z = std::max<int64_t>(0, int64_t(p.z) - p.nGravity);
        vz = 0;
    } else {
        vz = int64_t(p.vz) - p.nGravity;
        z = std::max<int64_t>(0, int64_t(p.z) + vz);
    }
    p.z = Clamp32(z);
    // On the tick that reaches the ground, x, y, vz and the age keep their values, so the trail is
    // still walked back from the last flying state.
    if (z > 0) {
        p.nAge = uint16_t(p.nAge + 1);
        p.x = Clamp32(int64_t(p.x) + p.vx);
        p.y = Clamp32(int64_t(p.y) + p.vy);
        p.vz = Clamp32(vz);
        return PARTICLE_FLYING;
    }
    // On the ground the trail loses one step per tick: a length of 3 rests for three ticks and is
    // dead on the fourth.
    if (p.nTrailLength > 0) {
        p.nTrailLength = uint16_t(p.nTrailLength - 1);
        return PARTICLE_RESTING;
    }
    return PARTICLE_DEAD;
}

void RenderParticle(
    Image& image, const Display& d, const Particle& p, const Rect& rClip, int nDrawType, int nSize)
{
    uint32_t v = d.Convert(p.rgbColor);
    // The trail cannot reach back before the particle's first tick: age 2 with a trail length of
    // 10 gives 3 positions.
    int64_t n = int64_t(std::min(p.nAge, p.nTrailLength)) + 1;
    // The walk back in time: x -= vx, y -= vy, height -= v, v += 1024 (v from vz).
    int64_t x = p.x, y = p.y, z = p.z, vz = p.vz;
    // Coordinates have 10 fraction bits, and y is drawn at three quarters with the height taken
    // off. For y = 4096 and z = 1024 the row is (3072 - 1024) >> 10 = 2.
    auto project = [&](Point& pt) {
        pt.x = int32_t(x >> 10);
        pt.y = int32_t(((3 * y >> 2) - z) >> 10);
    };
    // The height goes back by the present speed before the speed changes, the reverse of the
    // update, which changes the speed first and then moves.
    auto stepBack = [&]() {
        x -= p.vx;
        y -= p.vy;
        z -= vz;
        vz += 1024;
    };
    Point origin { rClip.left, rClip.top };
    if (nDrawType == PARTICLE_LINES) {
        // The line clip includes its right and bottom edges, hence the minus 1.
        Rect inclusive { rClip.left, rClip.top, rClip.right - 1, rClip.bottom - 1 };
        Point prev, cur;
        project(prev);
        for (int64_t i = 0; i < n; i++) {
            stepBack();
            project(cur);
            // At 32 bits just the newest segment is drawn; the rest of the walk has no effect on
            // the image.
            if (d.Bits() != 32 || i == 0)
                LineRaw(image, origin, cur.x, cur.y, prev.x, prev.y, inclusive, v, false);
            prev = cur;
        }
        return;
    }
    // An invalid size draws nothing, even at 32 bits where the size is otherwise not used.
    if (nDrawType == PARTICLE_BLOBS && (nSize < 1 || nSize > 5))
        return;
    for (int64_t i = 0; i < n; i++) {
        if (i > 0)
            stepBack();
        Point pt;
        project(pt);
        if (nDrawType == PARTICLE_DOTS) {
            if (rClip.Contains(pt.x, pt.y))
                image.Plot(pt.x, pt.y, v);
        } else if (nDrawType == PARTICLE_BLOBS) {
            // The pixels come in the order centre, above, left, right, below, so size 3 leaves out
            // the right and lower ones.
            int nPixels = d.Bits() == 32 ? 5 : nSize;
            static const int DX[5] = { 0, 0, -1, 1, 0 };
            static const int DY[5] = { 0, -1, 0, 0, 1 };
            for (int k = 0; k < nPixels; k++) {
                int32_t bx = pt.x + DX[k], by = pt.y + DY[k];
                if (rClip.Contains(bx, by))
                    image.Plot(bx, by, v);
            }
        }
    }
}

// Builds a 24-bit BMP in memory, each pixel the mean of a square of nFactor by nFactor. A factor
// below 1 gives an empty result.
std::vector<uint8_t> ScreenBitmap(const Image& image, const Display& d, const Rect& rect, int nFactor)
{
    if (nFactor < 1)
        return {};
    int w = rect.Width() / nFactor, h = rect.Height() / nFactor;
    // BMP rows are filled up to a multiple of 4 bytes. A width of 5 has 15 bytes and 1 of padding;
    // the outer modulo turns a padding of 4 into 0.
    int nRow = w * 3, nPad = (4 - nRow % 4) % 4;
    uint32_t nSize = uint32_t(54 + (nRow + nPad) * h);
    std::vector<uint8_t> out(nSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, nSize);
    Put32(out, 10, 54);
    Put32(out, 14, 40);
    Put32(out, 18, uint32_t(w));
    Put32(out, 22, uint32_t(h));
    Put16(out, 26, 1);
    Put16(out, 28, 24);
    Put32(out, 46, 0x1000000);
    size_t at = 54;
    // BMP stores the lowest row first when the height is positive.
    for (int by = h - 1; by >= 0; by--) {
        for (int bx = 0; bx < w; bx++) {
            // The last column takes the remaining width, while remaining rows at the bottom are
            // dropped. For 10 by 10 at factor 3 the columns are 3, 3 and 4 wide and row 9 is left
            // out.
            int x0 = rect.left + bx * nFactor, x1 = bx == w - 1 ? rect.right : x0 + nFactor;
            int y0 = rect.top + by * nFactor, y1 = y0 + nFactor;
            uint64_t sum[3] = { 0, 0, 0 };
            uint64_t nCount = 0;
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++) {
                    uint32_t v = image.Get(x, y);
                    for (int k = 0; k < 3; k++) {
                        if (d.Bits() == 16)
                            sum[k] += (v & d.Mask(k)) >> d.Shift(k);
                        else
                            sum[k] += (v >> (8 * (d.Shift(k) / 8))) & 0xFF;
                    }
                    nCount++;
                }
            uint32_t c[3];
            for (int k = 0; k < 3; k++) {
                // Divides by the pixels really counted, since the last column can be wider.
                uint64_t avg = sum[k] / nCount;
                // Scales a 16-bit channel up to 8 bits without filling the low bits: a 5-bit 31
                // becomes 248, not 255.
                c[k] = d.Bits() == 16 ? uint32_t((avg * 256) >> d.Width(k)) : uint32_t(avg);
            }
            // BMP pixels are stored blue, green, red.
            out[at++] = uint8_t(c[2]);
            out[at++] = uint8_t(c[1]);
            out[at++] = uint8_t(c[0]);
        }
        at += size_t(nPad);
    }
    return out;
}

} // namespace VidRef
