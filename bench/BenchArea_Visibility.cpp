// The visibility entries of the objects-and-areas benchmark program.
//
// BM_Reveal14: a character revealed at radius 14 and removed again, at 100 positions of a
// 1280 x 960 area whose 80 x 80 search map holds seeded walls. Beside it BM_Reveal14PlainRays:
// the same sight cast as 33 plain Bresenham rays per quadrant from the origin cell, each stopping
// at the first opaque cell and marking the tiles it crosses, then the same square cleared.
#include <cmath>
#include <random>
#include <vector>

#include "BenchRatios.h"
#include "CGameArea.h"
#include "CSearchBitmap.h"
#include "CVisibilityMap.h"

namespace {

constexpr LONG AREA_X = 1280;
constexpr LONG AREA_Y = 960;
constexpr LONG CELLS = 80;
const BYTE SIGHT_TABLE[16] = { 255, 5, 5, 5, 5, 5, 5, 5, 5, 5, 255, 5, 5, 255, 5, 5 };

// 80 x 80 codes: ground (1) with 8 % walls (0) and a few tall cells (13).
std::vector<BYTE> SeededCodes()
{
    std::mt19937 rng(20);
    std::vector<BYTE> codes(CELLS * CELLS, 1);
    for (BYTE& code : codes) {
        const unsigned r = rng() % 100;
        code = (r < 8) ? 0 : (r < 10) ? 13 : 1;
    }
    return codes;
}

std::vector<CPoint> Positions()
{
    std::mt19937 rng(7);
    std::vector<CPoint> points;
    for (int i = 0; i < 100; i++) {
        points.emplace_back(static_cast<LONG>(rng() % AREA_X), static_cast<LONG>(rng() % AREA_Y));
    }
    return points;
}

void BM_Reveal14(benchmark::State& state)
{
    CGameArea area(0);
    area.m_cOmnara.nAreaX = AREA_X;
    area.m_cOmnara.nAreaY = AREA_Y;
    const std::vector<BYTE> codes = SeededCodes();
    area.m_search.InitFromValues(&area, codes.data(), CELLS, CELLS, 4);
    area.m_visibility.Init(&area);
    const std::vector<CPoint> points = Positions();
    for (auto _ : state) {
        for (const CPoint& pt : points) {
            area.m_visibility.AddCharacter(pt, 1, SIGHT_TABLE, 14);
            area.m_visibility.RemoveCharacter(pt, 1, 14, TRUE);
        }
    }
    benchmark::DoNotOptimize(area.m_visibility.m_pMap[0].load());
    area.m_visibility.Uninit();
    area.m_search.Uninit();
}
BENCHMARK(BM_Reveal14);

void BM_Reveal14PlainRays(benchmark::State& state)
{
    const std::vector<BYTE> codes = SeededCodes();
    const LONG W = AREA_X / 32 + 1;
    const LONG H = AREA_Y / 32 + 1;
    std::vector<WORD> tiles(static_cast<size_t>(W * H), 0);
    const LONG R = 28;
    // 33 end points a quadrant on the quarter circle of radius R cells.
    std::vector<std::pair<LONG, LONG>> ends;
    for (int i = 0; i < 33; i++) {
        const double a = (3.1415926535 / 2.0) * i / 32.0;
        ends.emplace_back(static_cast<LONG>(R * std::cos(a)), static_cast<LONG>(R * std::sin(a)));
    }
    const LONG signs[4][2] = { { 1, 1 }, { -1, 1 }, { -1, -1 }, { 1, -1 } };
    auto mark = [&](LONG cx, LONG cy) {
        if (cx < 0 || cy < 0) {
            return;
        }
        const LONG tx = cx / 2;
        const LONG ty = (cy * 12) / 32;
        if (tx < W && ty < H) {
            tiles[static_cast<size_t>(ty * W + tx)] |= 0x8001;
        }
    };
    const std::vector<CPoint> points = Positions();
    for (auto _ : state) {
        for (const CPoint& pt : points) {
            const LONG ox = pt.x / 16;
            const LONG oy = pt.y / 12;
            mark(ox, oy);
            for (const auto& s : signs) {
                for (const auto& e : ends) {
                    // Bresenham from the origin outward to the end point.
                    const LONG dx = e.first;
                    const LONG dy = e.second;
                    LONG x = 0;
                    LONG y = 0;
                    LONG err = dx - dy;
                    while (x != dx || y != dy) {
                        const LONG e2 = 2 * err;
                        if (e2 > -dy) {
                            err -= dy;
                            x++;
                        }
                        if (e2 < dx) {
                            err += dx;
                            y++;
                        }
                        const LONG cx = ox + s[0] * x;
                        const LONG cy = oy + s[1] * y;
                        if (cx < 0 || cy < 0 || cx >= CELLS || cy >= CELLS) {
                            break;
                        }
                        mark(cx, cy);
                        if (SIGHT_TABLE[codes[static_cast<size_t>(cy * CELLS + cx)]] == 255) {
                            break;
                        }
                    }
                }
            }
            const LONG tx = pt.x / 32;
            const LONG ty = pt.y / 32;
            for (LONG y = std::max<LONG>(0, ty - 15); y < std::min<LONG>(H, ty + 15); y++) {
                for (LONG x = std::max<LONG>(0, tx - 15); x < std::min<LONG>(W, tx + 15); x++) {
                    tiles[static_cast<size_t>(y * W + x)] &= static_cast<WORD>(~1u);
                }
            }
        }
    }
    benchmark::DoNotOptimize(tiles.data());
}
BENCHMARK(BM_Reveal14PlainRays);

const CBenchRatio s_reveal("BM_Reveal14", "BM_Reveal14PlainRays");

} // namespace
