// The 3D fireball: the settings of its nineteen types under the two checks, the ring's tick count,
// the values from data it holds or refuses, flame points and flames tick by tick against the
// arithmetic written out plainly (with and without random flames, with a cone), walls, the early
// end, and the centre cell, whose last frame is never drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "BamBuilder.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameFireball3d.h"
#include "CGameMovingAnimation.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CVidOmn.h"
#include "CVidPoly.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "RecordSetBuilder.h"
#include "VidRef.h"

namespace {

// The test map: terrain code 1, a wall (code 10) in cell column 30 (x 480 to 495) and a small
// walled room, cells 3 to 9 by 31 to 38 inside (x 48 to 159, y 372 to 467).
constexpr int FIREBALL_WALL_COLUMN = 30;

// One string per cell row, one character per cell, the terrain code as a hex digit ('A' is 10).
// The same rows build the test bed's map and answer ReferenceFireball::Wall, so the object and the
// reference meet walls in the same cells.
std::vector<std::string> FireballRows()
{
    std::vector<std::string> a(CreatureTestBed::CELLS_Y, std::string(CreatureTestBed::CELLS_X, '1'));
    for (std::string& row : a) {
        row[FIREBALL_WALL_COLUMN] = 'A';
    }
    // Only the border of the block is turned into wall: rows 30 and CELLS_Y - 1, columns 2 and 10.
    // The cells between keep code 1, which leaves a closed room.
    for (int y = 30; y < CreatureTestBed::CELLS_Y; y++) {
        for (int x = 2; x <= 10; x++) {
            if (y == 30 || y == CreatureTestBed::CELLS_Y - 1 || x == 2 || x == 10) {
                a[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'A';
            }
        }
    }
    return a;
}

// A centre cell of three 8 x 8 frames, centre (4, 4), all of palette index 5.
std::vector<BYTE> FireballCell()
{
    BamBuilder bam;
    std::vector<WORD> aFrames;
    for (int i = 0; i < 3; i++) {
        BamFrameSpec f;
        f.nWidth = 8;
        f.nHeight = 8;
        f.nCentreX = 4;
        f.nCentreY = 4;
        f.aPixels.assign(64, 5);
        aFrames.push_back(bam.AddFrame(f));
    }
    // One sequence playing frames 0, 1, 2. Three frames are enough to tell the drawn ones from the
    // last one, which TheCentreCellsLastFrameIsNotDrawn relies on.
    bam.AddSequence(aFrames);
    return bam.Bam();
}

// A flame as it was made, in a form that can be compared: positions and velocities are in 1/1024
// pixel, nLife is in ticks. The object's flames and the reference's are both reduced to this,
// sorted and compared as whole lists.
struct SFlame {
    WORD nId;
    LONG wx;
    LONG wy;
    LONG vx;
    LONG vy;
    LONG nLife;
    // Orders by the same six fields that operator== compares, so two lists with the same flames
    // sort into the same sequence whatever order they were collected in.
    bool operator<(const SFlame& o) const
    {
        return std::tie(nId, wx, wy, vx, vy, nLife) < std::tie(o.nId, o.wx, o.wy, o.vx, o.vy, o.nLife);
    }
    bool operator==(const SFlame& o) const
    {
        return std::tie(nId, wx, wy, vx, vy, nLife) == std::tie(o.nId, o.wx, o.wy, o.vx, o.vy, o.nLife);
    }
};

// Lets a failed comparison print the flames' numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const SFlame& f)
{
    return os << "{" << f.nId << " " << f.wx << "," << f.wy << " v " << f.vx << "," << f.vy << " life "
              << f.nLife << "}";
}

// For a draw below 32768 the result lies in 0 to n - 1: a draw of 16384 with n = 5 gives 81920 >>
// 15 = 2. With n = 0 the result is 0 but a number is still drawn, which counts when two sides must
// stay in step on the same sequence.
LONG Rand(LONG n)
{
    return static_cast<LONG>((static_cast<long long>(rand()) * n) >> 15);
}

// The fireball as its description reads, step by step, with no cell. Each flame's animation draws
// the numbers its kind draws when it is made (effect animations may start at a random frame).
struct ReferenceFireball {
    // cx, cy, r and step are in pixels and s in pixels per tick. n is the radius in spacings,
    // rounded up, and is half the grid's width. T is the number of ticks left and is counted down
    // by Tick.
    LONG cx = 0, cy = 0, r = 0, s = 0, step = 0, n = 0, T = 0;
    WORD nLead = 0, nTrail = 0;
    LONG nDuration = 0;
    bool bLead = false, bTrail = false, bRandom = false;
    // How many numbers building one lead or trail animation takes from rand(), measured by
    // AnimationDraws. Flame draws as many, or every later random value would be shifted.
    int nLeadDraws = 0;
    int nTrailDraws = 0;
    bool bCone = false;
    WORD nConeAngle = 0;
    CPoint ptConeTarget;
    // Points per mirrored block. The vectors hold 4 * N entries, and the copies of point i sit at
    // i + N, i + 2N and i + 3N.
    LONG N = 0;
    // Offsets from the centre and moves per tick, in 1/1024 pixel. y and vy are kept before the
    // vertical 3/4 squeeze, so the points spread as a circle here and as a flattened one on the
    // map.
    std::vector<LONG> x, y, vx, vy;
    // 0: still waiting to make its lead flame; 1: lead flame made, still moving; 2: stopped for
    // good.
    std::vector<int> state;

    static bool Wall(LONG ax, LONG ay)
    {
        static const std::vector<std::string> s_aRows = FireballRows();
        return ax < 0 || ay < 0 || ax / 16 >= CreatureTestBed::CELLS_X || ay / 12 >= CreatureTestBed::CELLS_Y
            || s_aRows[static_cast<size_t>(ay / 12)][static_cast<size_t>(ax / 16)] == 'A';
    }

    // Walks an eighth of a circle of radius n with integer midpoint steps and returns one flag per
    // point: 1 when the second axis steps as well after that point. For n = 2, d starts at -7 and
    // c at 16; the passes give 0 and 1, and the closing entry makes it {0, 1, 1}.
    std::vector<int> Octant() const
    {
        std::vector<int> b;
        const long long a2 = static_cast<long long>(n) * n;
        long long c = 2 * a2 * n;
        long long d = a2 / 4 - a2 * n;
        long long t = 0;
        do {
            d += a2 + t;
            if (d < 0) {
                b.push_back(0);
            } else {
                b.push_back(1);
                c -= 2 * a2;
                d -= c;
            }
            t += 2 * a2;
        } while (t < c);
        // The loop runs at least once, so with this entry there are at least two points. LayOut
        // applies a flag after placing its point, so this one adds a last point without moving
        // another.
        b.push_back(1);
        return b;
    }

    void LayOut()
    {
        // Rounds the radius up to whole spacings: radius 150 at spacing 80 gives 149 / 80 + 1 = 2,
        // and radius 1 gives 1, so n is never 0.
        n = (r - 1) / step + 1;
        const std::vector<int> b1 = Octant();
        const std::vector<int> b2 = Octant();
        // For n = 2 each list has 3 entries, so N is 6 and there are 24 points.
        N = static_cast<LONG>(b1.size() + b2.size());
        x.assign(4 * N, 0);
        y.assign(4 * N, 0);
        vx.assign(4 * N, 0);
        vy.assign(4 * N, 0);
        state.assign(4 * N, 0);
        // The outline is laid out in a space stretched vertically by 4/3; Tick undoes this with
        // its factor of 3/4.
        const LONG cy3 = cy * 4 / 3;
        auto set = [&](LONG i, LONG X, LONG Y) {
            const long long dx = X - cx;
            const long long dy = Y - cy3;
            // Scales the direction to s pixels per tick. The length is cut to a whole number
            // first: an offset of (80, 150) has length 170, and at speed 6 it gives 80 * 6144 /
            // 170 = 2891 and 150 * 6144 / 170 = 5421. The same division order is needed to match
            // the object to the last unit.
            const LONG d = static_cast<LONG>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
            const LONG ux = static_cast<LONG>(dx * 1024 * s / d);
            const LONG uy = static_cast<LONG>(dy * 1024 * s / d);
            vx[i] = ux;
            vy[i] = uy;
            vx[i + N] = ux;
            vy[i + N] = -uy;
            // The four blocks hold the direction as it is, mirrored vertically, mirrored
            // horizontally, and mirrored both ways, so one quarter gives the full ring.
            vx[i + 2 * N] = -ux;
            vy[i + 2 * N] = uy;
            vx[i + 3 * N] = -ux;
            vy[i + 3 * N] = -uy;
        };
        LONG X = cx;
        LONG Y = cy3 + r;
        for (LONG i = 0; i < static_cast<LONG>(b1.size()); i++) {
            set(i, X, Y);
            // A point going straight up or down is its own horizontal mirror image. Its two copies
            // would double it, so they start stopped.
            if (vx[i] == 0) {
                state[i + 2 * N] = 2;
                state[i + 3 * N] = 2;
            }
            X += step;
            Y -= (3 * step / 4) * b1[i];
        }
        // The second eighth starts at the ring's right end and climbs towards the first, with the
        // roles of the axes swapped.
        X = cx + r;
        Y = cy3;
        for (LONG j = 0; j < static_cast<LONG>(b2.size()); j++) {
            const LONG k = static_cast<LONG>(b1.size()) + j;
            set(k, X, Y);
            // The same for a point going straight sideways: its vertical mirror copies are stopped
            // from the start.
            if (vy[k] == 0) {
                state[k + N] = 2;
                state[k + 3 * N] = 2;
            }
            X -= step * b2[j];
            Y += 3 * step / 4;
        }
    }

    // Tests a flame's place in whole map pixels, seen from the centre. A cone of 181 degrees or
    // more is taken as everything outside the narrower cone facing the other way: 270 degrees
    // means not within 90 degrees around the opposite direction.
    bool InCone(LONG ax, LONG ay) const
    {
        if (!bCone) {
            return true;
        }
        const CPoint dir(ptConeTarget.x - cx, ptConeTarget.y - cy);
        const CPoint v(ax - cx, ay - cy);
        return nConeAngle < 181
            ? IsWithinConeAngle(dir, nConeAngle, v)
            : !IsWithinConeAngle(CPoint(-dir.x, -dir.y), static_cast<WORD>(360 - nConeAngle), v);
    }

    // Scatters the size and keeps the sign: the result is a / q1 plus a random part below a / q2.
    // For c = -600, q1 = 2 and q2 = 1 it lies between -300 and -899.
    static LONG Scatter(LONG c, LONG q1, LONG q2)
    {
        // Leaves before Rand, so a zero component takes no number from the sequence.
        if (c == 0) {
            return 0;
        }
        const LONG a = std::abs(c);
        const LONG v = a / q1 + Rand(a / q2);
        return c < 0 ? -v : v;
    }

    bool Flame(std::vector<SFlame>& out, WORD id, LONG wx, LONG wy, LONG fvx, LONG fvy, LONG life)
    {
        // The cone is tested before anything is drawn: a refused flame has no animation and so
        // takes no numbers from rand().
        if (!InCone(wx >> 10, wy >> 10)) {
            return false;
        }
        // A life is at least 1 tick. The random trailing formula can go below that: T = 1 gives (1
        // - 2) + 0 = -1.
        out.push_back({ id, wx, wy, fvx, fvy, std::max<LONG>(life, 1) });
        for (int i = 0; i < (id == nLead ? nLeadDraws : nTrailDraws); i++) {
            rand();
        }
        return true;
    }

    // One tick; false once the object is gone.
    bool Tick(std::vector<SFlame>& out)
    {
        // Counting down comes first, so the tick that reaches 0 ends the object without moving the
        // points: 25 ticks give 24 moves.
        T--;
        if (T == 0) {
            return false;
        }
        // Counts the points per square of one spacing, afresh each tick, so that crowded points do
        // not all make flames. Coordinates run from -n to n, hence 2n + 1 squares a side.
        std::vector<int> grid(static_cast<size_t>((2 * n + 1) * (2 * n + 1)), 0);
        bool bAllDone = true;
        // The order of the points matters: the first to reach a square takes it, and the flames
        // draw their random numbers in this order.
        for (LONG p = 0; p < 4 * N; p++) {
            if (state[p] == 2) {
                continue;
            }
            x[p] += vx[p];
            y[p] += vy[p];
            // x and y are shifted down to whole pixels, y after the 3/4 squeeze. The shift rounds
            // towards minus infinity, so a point just left of the centre already counts as one
            // pixel left.
            const LONG ax = cx + (x[p] >> 10);
            const LONG ay = cy + ((3 * y[p] / 4) >> 10);
            // Checked before the flames and the grid, so a point that enters a wall, or leaves the
            // map, makes no flame there and takes no square from the others.
            if (Wall(ax, ay)) {
                state[p] = 2;
                continue;
            }
            // Adding n moves both coordinates into 0 to 2n. At spacing 80 a point 90 pixels right
            // falls in column 1 and one 90 pixels left in column -2, because the shift rounds
            // down; n = 2 has room for both.
            const LONG g = (((y[p] / step) >> 10) + n) * (2 * n + 1) + ((x[p] / step) >> 10) + n;
            const LONG wx = cx * 1024 + x[p];
            const LONG wy = cy * 1024 + 3 * y[p] / 4;
            // Read before the count goes up, so only the first point in a square this tick may
            // leave a trailing flame.
            if (bTrail && grid[static_cast<size_t>(g)] == 0) {
                // Without randomness roughly one point in T qualifies: at T = 24 these are points
                // 12, 36 and so on, and at T = 1 every point. The flame stands still and its life
                // shrinks with T: a duration of 40 gives 88 ticks at T = 24.
                if (!bRandom && p % T == T / 2) {
                    Flame(out, nTrail, wx, wy, 0, 0, nDuration + 2 * T);
                } else if (bRandom && Rand(5 - T % 3) == 0) {
                    // Between T - 2 and T + 2 ticks. Life, x and y must be drawn in this order,
                    // because the object is run over the same sequence of numbers.
                    const LONG life = (T - 2) + Rand(5);
                    // On odd T the speed lies between half and just under the whole of the point's
                    // own; on even T between the whole and about a third more.
                    const LONG q1 = T % 2 == 1 ? 2 : 1;
                    const LONG q2 = T % 2 == 1 ? 2 : 3;
                    const LONG fvx = Scatter(vx[p], q1, q2);
                    const LONG fvy = Scatter(3 * vy[p] / 4, q1, q2);
                    Flame(out, nTrail, wx, wy, fvx, fvy, life);
                }
            }
            // Holds the number of points already in this square, so 0 means that this point came
            // first.
            const int was = grid[static_cast<size_t>(g)]++;
            if (state[p] == 0) {
                if (was == 0) {
                    // With lead flames off the point stays in state 0, and it can go on keeping
                    // the object alive.
                    if (bLead) {
                        LONG fvx = vx[p];
                        LONG fvy = 3 * vy[p] / 4;
                        // A random lead flame flies at half to about one and a half times the
                        // speed of its point.
                        if (bRandom) {
                            fvx = Scatter(fvx, 2, 1);
                            fvy = Scatter(fvy, 2, 1);
                        }
                        // A flame refused by the cone leaves the point waiting, and it tries again
                        // in a later tick.
                        if (Flame(out, nLead, wx, wy, fvx, fvy, T)) {
                            state[p] = 1;
                        }
                    }
                } else {
                    // Only a waiting point that found its square taken holds the object. Once
                    // every point has stopped or made its flame nothing does, and the ring ends
                    // before T runs out; in the small room the walls bring this about.
                    bAllDone = false;
                }
            }
        }
        return !bAllDone;
    }
};

class CGameFireball3dTest : public ::testing::Test {
protected:
    // The bed gets the same rows as the reference, so both see the same walls.
    CGameFireball3dTest()
        : m_bed(FireballRows())
    {
    }
    void SetUp() override
    {
        // Every cell and sound the types name, so that their holders keep the names.
        for (const char* szCell :
            { "SPBOOM", "SPFIREPI", "SPHORWIL", "SPWRDFLD", "SPgflsh1", "sprdrde2", "sprdrdex" }) {
            // All cells share one three-frame picture; only their names matter to the settings
            // test.
            m_bed.Set().Record(szCell, "BAM", FireballCell());
        }
        for (const char* szWave : { "EFF_M21", "EFF_M18a", "EFF_M34", "EFF_M31b", "EFF_M19", "ARE_M01",
                 "ARE_M02", "ARE_M03", "ARE_M04", "ARE_P14", "ARE_M11", "ARE_P01" }) {
            m_bed.Set().Record(szWave, "WAV", CreatureTestBed::SilentWave());
        }
        m_bed.Build();
        SetChecks(FALSE, FALSE);
    }

    CGameOptions& Options() { return m_bed.Game().m_cOptions; }
    // Check A is m_bUse3dAnimations and check B is m_bHighLevelBrighten, each written together
    // with its entry in m_aAutomatedState. Call it before Make: the settings are compared right
    // after construction, with no tick between.
    void SetChecks(BOOL bA, BOOL bB)
    {
        Options().m_aAutomatedState[11] = 1;
        Options().m_bUse3dAnimations = bA;
        Options().m_aAutomatedState[8] = 1;
        Options().m_bHighLevelBrighten = bB;
    }

    // Collects the objects of class T from both vertical lists, since an object may still be on
    // the add list. Ids missing from the object table are skipped. The share is given back at
    // once, so the pointers hold no claim and go stale when their object is removed.
    template <class T> std::vector<T*> OnLists()
    {
        std::vector<T*> a;
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        for (CPtrList* pList : { &m_bed.Area().m_lVertSort, &m_bed.Area().m_lVertSortAdd }) {
            POSITION pos = pList->GetHeadPosition();
            while (pos != nullptr) {
                // The lists store object ids in the place of pointers. GetNext also moves pos on,
                // so it is called exactly once per pass.
                const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos)));
                CGameObject* p = nullptr;
                if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1)
                    == CGameObjectArray::SUCCESS) {
                    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
                    if (auto* pT = dynamic_cast<T*>(p)) {
                        a.push_back(pT);
                    }
                }
            }
        }
        return a;
    }

    // Builds a fireball; the one made (NULL when none is). Leftovers of earlier cases go first.
    CGameFireball3d* Make(BYTE type, const CPoint& pos, SHORT radius, BYTE speed, LONG duration = 40,
        LONG cone = 0, WORD coneAngle = 90, const CPoint& coneTarget = CPoint(0, 0))
    {
        Clear();
        const BYTE colours[7] = { 3, 4, 5, 6, 7, 8, 9 };
        // The pointer from new is not kept: a refused fireball is on no list, so the lists tell
        // whether one was made.
        new CGameFireball3d(
            type, colours, &m_bed.Area(), pos, radius, speed, 1, duration, cone, coneAngle, coneTarget);
        const std::vector<CGameFireball3d*> a = OnLists<CGameFireball3d>();
        EXPECT_LE(a.size(), 1u);
        return a.empty() ? nullptr : a[0];
    }
    // Works on the collected vectors, so removing objects does not disturb a list walk. Animations
    // that are still listed afterwards are noted as seen, or the next NewFlames would report them
    // as new.
    void Clear()
    {
        for (CGameFireball3d* p : OnLists<CGameFireball3d>()) {
            p->RemoveFromArea();
        }
        for (CGameMovingAnimation* p : OnLists<CGameMovingAnimation>()) {
            p->RemoveFromArea();
        }
        m_seen.clear();
        for (CGameMovingAnimation* p : OnLists<CGameMovingAnimation>()) {
            m_seen.insert(p->m_id);
        }
    }
    // The flames made since the last call, sorted.
    std::vector<SFlame> NewFlames()
    {
        std::vector<SFlame> a;
        for (CGameMovingAnimation* p : OnLists<CGameMovingAnimation>()) {
            // insert reports true only the first time an id is seen, so each flame is returned
            // once.
            if (m_seen.insert(p->m_id).second) {
                a.push_back({ p->GetAnimationId(), p->m_posExact.x, p->m_posExact.y, p->m_velocity.x,
                    p->m_velocity.y, p->m_nTicksLeft });
            }
        }
        std::sort(a.begin(), a.end());
        return a;
    }
    // The numbers an animation of the id draws from rand() when it is built.
    static int AnimationDraws(WORD id)
    {
        // Notes the first 16 numbers after a fixed seed, seeds again, builds the animation and
        // looks up the next number. Its index is the count of draws: an animation that draws
        // nothing leaves the first number, index 0.
        srand(99);
        std::vector<int> aNext;
        for (int i = 0; i < 16; i++) {
            aNext.push_back(rand());
        }
        srand(99);
        const BYTE colours[7] = {};
        delete CAnimationBase::Create(id, colours, 0);
        const int r = rand();
        const auto it = std::find(aNext.begin(), aNext.end(), r);
        EXPECT_NE(it, aNext.end());
        return static_cast<int>(it - aNext.begin());
    }
    BOOL Alive(LONG id)
    {
        CGameObject* p = nullptr;
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1) != CGameObjectArray::SUCCESS) {
            return FALSE;
        }
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        return TRUE;
    }

    // Ticks the fireball and the reference side by side until both end, comparing points, states
    // and flames at every tick, over the same seeded rand; the number of ticks the object lived.
    int RunAgainst(CGameFireball3d* p, ReferenceFireball& ref)
    {
        // Kept because AIUpdate may end the object; after that only the id may be used, through
        // Alive, and not p.
        const LONG id = p->m_id;
        // The two sides must agree on the number of points, because the loop below indexes both
        // with ref.N.
        EXPECT_EQ(p->m_nOctant1 + p->m_nOctant2, ref.N);
        int nTicks = 0;
        for (;;) {
            // Both sides draw the same numbers: the generator is seeded anew for each.
            std::vector<SFlame> aExpected;
            srand(static_cast<unsigned>(23 + nTicks));
            const bool bRefGoes = !ref.Tick(aExpected);
            srand(static_cast<unsigned>(23 + nTicks));
            // Only the fireball is ticked, not its flames, so NewFlames reads the values they were
            // made with.
            p->AIUpdate();
            nTicks++;
            SCOPED_TRACE(nTicks);
            std::sort(aExpected.begin(), aExpected.end());
            EXPECT_EQ(NewFlames(), aExpected);
            // Both must end in the same tick; if only one does, one of the two expectations fails
            // and the run stops.
            if (bRefGoes || !Alive(id)) {
                EXPECT_TRUE(bRefGoes);
                EXPECT_FALSE(Alive(id));
                return nTicks;
            }
            for (LONG i = 0; i < 4 * ref.N; i++) {
                // Four LONGs per point, with y at index 0 and x at index 1.
                const LONG* pt = p->m_pPoints + 4 * i;
                if (pt[0] != ref.y[i] || pt[1] != ref.x[i] || p->m_pPointStates[i] != ref.state[i]) {
                    ADD_FAILURE() << "point " << i << ": " << pt[1] << "," << pt[0] << " state "
                                  << int(p->m_pPointStates[i]) << ", expected " << ref.x[i] << "," << ref.y[i]
                                  << " state " << ref.state[i];
                    // Stops at the first difference, since each later tick would only repeat it.
                    return nTicks;
                }
            }
            // Above the 255 ticks a fireball is held to, so only an object that never ends gets
            // here.
            if (nTicks > 300) {
                ADD_FAILURE() << "no end";
                return nTicks;
            }
        }
    }

    CreatureTestBed m_bed;
    std::set<LONG> m_seen;
};

} // namespace

// Every type's settings with the checks off and, where they change something, on: spacing (at
// density 100), explosion sound, lead and trail ids, centre cell, flags, the flame duration and
// the centre animation with its ambient sound. Types 0 and 17 under check A drop the trailing
// flames and the centre animation.
TEST_F(CGameFireball3dTest, TheTypesSettings)
{
    struct SRow {
        BYTE nType;
        BOOL bA;
        BOOL bB;
        WORD nStep;
        const char* szSound;
        WORD nLead;
        WORD nTrail;
        const char* szCell;
        BOOL bBrightest;
        BOOL bBlend2000;
        BOOL bBlend200;
        BOOL bLead;
        BOOL bTrail;
        BOOL bRandom;
        WORD nDuration;
        BOOL bNewPalette;
        const char* szAmbient; // NULL: no centre animation
    };
    // Rows with the same type differ in the checks only, so comparing two of them shows what a
    // check changes.
    const SRow aRows[] = {
        { 0, FALSE, FALSE, 24, "EFF_M21", 0, 0, "SPBOOM", 0, 0, 0, 1, 1, 0, 0, 0, "" },
        { 0, TRUE, FALSE, 24, "EFF_M21", 1, 1, "SPFIREPI", 1, 0, 0, 1, 0, 0, 0, 0, nullptr },
        { 1, FALSE, FALSE, 64, "EFF_M18a", 0x520, 0x520, "", 0, 1, 0, 1, 1, 0, 40, 0, "ARE_M02" },
        { 2, FALSE, TRUE, 64, "EFF_M18a", 0x520, 0x520, "", 1, 0, 0, 1, 1, 0, 40, 0, "ARE_M02" },
        { 3, FALSE, FALSE, 144, "EFF_M34", 0x600, 0x610, "SPBOOM", 0, 0, 0, 0, 1, 0, 40, 0, "ARE_M04" },
        { 4, FALSE, FALSE, 80, "EFF_M31b", 0x700, 0x710, "", 0, 0, 0, 1, 1, 0, 40, 0, "ARE_M01" },
        { 5, FALSE, FALSE, 64, "EFF_M19", 0x800, 0x810, "", 0, 0, 0, 1, 1, 0, 40, 0, "ARE_M03" },
        { 6, FALSE, FALSE, 240, "EFF_M34", 0x900, 0x910, "", 0, 1, 0, 0, 1, 0, 40, 0, "ARE_P14" },
        { 6, FALSE, TRUE, 240, "EFF_M34", 0x900, 0x910, "", 1, 0, 0, 0, 1, 0, 40, 0, "ARE_P14" },
        { 7, FALSE, FALSE, 64, "EFF_M34", 0xA00, 0xA10, "SPHORWIL", 0, 0, 0, 0, 1, 0, 40, 0, "" },
        { 8, FALSE, FALSE, 80, "EFF_M34", 0xA01, 0xA11, "SPWRDFLD", 0, 0, 0, 0, 1, 0, 40, 0, "ARE_M11" },
        { 9, FALSE, FALSE, 64, "EFF_M19", 0xA02, 0xA12, "SPgflsh1", 0, 1, 1, 0, 1, 0, 40, 0, "ARE_P01" },
        { 9, FALSE, TRUE, 64, "EFF_M19", 0xA02, 0xA12, "SPgflsh1", 1, 0, 1, 0, 1, 0, 40, 0, "ARE_P01" },
        { 10, FALSE, FALSE, 24, "EFF_M19", 0xB00, 0xB00, "", 0, 0, 0, 1, 1, 1, 40, 0, nullptr },
        { 10, FALSE, TRUE, 24, "EFF_M19", 0xB03, 0xB03, "", 1, 0, 0, 1, 1, 1, 40, 0, nullptr },
        { 11, FALSE, FALSE, 48, "EFF_M19", 0xB01, 0xB01, "", 0, 1, 0, 1, 1, 1, 40, 0, nullptr },
        { 11, FALSE, TRUE, 48, "EFF_M19", 0xB01, 0xB01, "", 1, 0, 0, 1, 1, 1, 40, 0, nullptr },
        { 12, FALSE, FALSE, 32, "EFF_M34", 0xA03, 0xA13, "", 0, 0, 0, 0, 1, 0, 40, 0, "" },
        { 12, FALSE, TRUE, 32, "EFF_M34", 0xA03, 0xA23, "", 1, 0, 0, 0, 1, 0, 40, 0, "" },
        { 13, FALSE, FALSE, 32, "EFF_M34", 0xA04, 0xA14, "", 0, 0, 0, 0, 1, 0, 40, 0, "" },
        { 13, FALSE, TRUE, 32, "EFF_M34", 0xA04, 0xA24, "", 1, 0, 0, 0, 1, 0, 40, 0, "" },
        { 14, FALSE, FALSE, 24, "EFF_M34", 0xB02, 0xB02, "", 0, 0, 0, 1, 1, 1, 40, 0, nullptr },
        { 14, FALSE, TRUE, 24, "EFF_M34", 0xB04, 0xB04, "", 1, 0, 0, 1, 1, 1, 40, 0, nullptr },
        { 15, FALSE, FALSE, 24, "EFF_M21", 2, 2, "sprdrde2", 0, 0, 0, 1, 1, 0, 0, 0, "" },
        { 15, TRUE, FALSE, 24, "EFF_M21", 2, 2, "sprdrdex", 1, 0, 0, 1, 1, 0, 0, 0, "" },
        { 16, FALSE, FALSE, 80, "", 0xC00, 0xC10, "", 0, 1, 0, 0, 1, 0, 40, 0, "" },
        { 16, FALSE, TRUE, 80, "", 0xC00, 0xC10, "", 1, 0, 0, 0, 1, 0, 40, 0, "" },
        { 17, FALSE, FALSE, 24, "EFF_M21", 0, 0, "SPBOOM", 0, 0, 0, 1, 1, 0, 0, 0, "" },
        { 17, TRUE, FALSE, 24, "EFF_M21", 3, 3, "SPFIREPI", 1, 0, 0, 1, 0, 0, 0, 1, nullptr },
        { 18, FALSE, FALSE, 24, "EFF_M21", 4, 4, "", 0, 0, 0, 1, 1, 0, 0, 0, "" },
        { 18, TRUE, FALSE, 24, "EFF_M21", 4, 4, "", 1, 0, 0, 1, 1, 0, 0, 0, "" },
    };
    for (const SRow& row : aRows) {
        SCOPED_TRACE(testing::Message() << "type " << int(row.nType) << " A " << row.bA << " B " << row.bB);
        SetChecks(row.bA, row.bB);
        // Radius 50 at speed 10 gives 49 / 10 + 1 = 5 ticks, the number expected below and used in
        // the centre animation's life.
        CGameFireball3d* p = Make(row.nType, CPoint(200, 240), 50, 10);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_nStep, row.nStep);
        EXPECT_TRUE(p->m_sound.m_cResRef.GetResRef() == row.szSound) << row.szSound;
        EXPECT_EQ(p->m_nAnimIdLead, row.nLead);
        EXPECT_EQ(p->m_nAnimIdTrail, row.nTrail);
        EXPECT_TRUE(p->m_vidCell.m_cResCell.GetResRef() == row.szCell) << row.szCell;
        EXPECT_EQ(p->m_bBrightest, row.bBrightest);
        EXPECT_EQ(p->m_bBlend2000, row.bBlend2000);
        EXPECT_EQ(p->m_bBlend200, row.bBlend200);
        EXPECT_EQ(p->m_bLeadFlames, row.bLead);
        EXPECT_EQ(p->m_bTrailFlames, row.bTrail);
        EXPECT_EQ(p->m_bRandomFlames, row.bRandom);
        EXPECT_EQ(p->m_nFlameDuration, row.nDuration);
        EXPECT_EQ(p->m_bUseNewPalette, row.bNewPalette);
        EXPECT_EQ(p->m_nTicksLeft, 5);
        const std::vector<CGameMovingAnimation*> aCentre = OnLists<CGameMovingAnimation>();
        if (row.szAmbient == nullptr) {
            EXPECT_TRUE(aCentre.empty());
            continue;
        }
        ASSERT_EQ(aCentre.size(), 1u);
        const CGameMovingAnimation* c = aCentre[0];
        // The centre animation is made with the trail id, stands still and lives as long as a
        // trailing flame made at T = 5.
        EXPECT_EQ(c->GetAnimationId(), row.nTrail);
        EXPECT_EQ(c->m_pos, CPoint(200, 240));
        EXPECT_EQ(c->m_velocity, CPoint(0, 0));
        EXPECT_EQ(c->m_nTicksLeft, row.nDuration + 2 * 5);
        EXPECT_TRUE(c->m_sound.m_cResRef.GetResRef() == row.szAmbient) << row.szAmbient;
        EXPECT_EQ(c->m_animation.m_animation->m_bBrightest, row.bBrightest);
        EXPECT_EQ(c->m_animation.m_animation->m_bRenderFlag2000, row.bBlend2000);
    }
}

// The ring's ticks ((r - 1) / s + 1, so it moves (r - 1) / s ticks), the spacing by the density
// and the grid's size; and the values the object holds or refuses: radius 0 and below and a type
// above 18 make nothing (one log line each), speed 0 counts as 1, density 0 and 1000 are held
// within 25 to 250, a radius of 30,000 px is held at 4096 and the tick count at 255.
TEST_F(CGameFireball3dTest, TicksSpacingAndValuesFromData)
{
    struct SCase {
        const char* szName;
        BYTE nType;
        SHORT nRadius;
        BYTE nSpeed;
        WORD nDensity;
        BOOL bMade;
        int nTicks;
        WORD nStep;
        LONG n;
    };
    // Type 4 has a spacing of 80 at density 100, and the spacing goes with 100 / density: 40 at
    // 200, 32 at 250, 320 at 25. The grid's half width follows as (r - 1) / step + 1, so radius
    // 300 at 40 gives 8, and 4096 at 80 gives 52.
    const SCase aCases[] = {
        { "radius 300 speed 10", 4, 300, 10, 100, TRUE, 30, 80, 4 },
        { "radius 301 speed 10", 4, 301, 10, 100, TRUE, 31, 80, 4 },
        { "radius 1", 4, 1, 10, 100, TRUE, 1, 80, 1 },
        { "density 250", 4, 300, 10, 250, TRUE, 30, 32, 10 },
        { "density 200 halves the spacing", 4, 300, 10, 200, TRUE, 30, 40, 8 },
        { "density 0 held at 25", 4, 300, 10, 0, TRUE, 30, 320, 1 },
        { "density 1000 held at 250", 4, 300, 10, 1000, TRUE, 30, 32, 10 },
        { "speed 0 counts as 1, ticks held at 255", 4, 300, 0, 100, TRUE, 255, 80, 4 },
        { "radius 30000 held at 4096", 4, 30000, 20, 100, TRUE, 205, 80, 52 },
        { "radius 0", 4, 0, 10, 100, FALSE, 0, 0, 0 },
        { "radius -5", 4, -5, 10, 100, FALSE, 0, 0, 0 },
        { "type 19", 19, 300, 10, 100, FALSE, 0, 0, 0 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        Options().m_nAreaEffectsDensity = c.nDensity;
        // Opened before Make, so that the line logged by a refused fireball is counted.
        ErrLogCapture log;
        CGameFireball3d* p = Make(c.nType, CPoint(200, 240), c.nRadius, c.nSpeed);
        if (!c.bMade) {
            EXPECT_EQ(p, nullptr);
            EXPECT_EQ(log.NewLines(), 1);
            EXPECT_NE(log.NewText().find("CGameFireball3d"), std::string::npos) << log.NewText();
            continue;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(log.NewText().find("CGameFireball3d"), std::string::npos) << log.NewText();
        EXPECT_EQ(p->m_nTicksLeft, c.nTicks);
        EXPECT_EQ(p->m_nStep, c.nStep);
        EXPECT_EQ(p->m_nGridHalfWidth, c.n);
        EXPECT_EQ(p->m_nGridHalfHeight, c.n);
    }
    Options().m_nAreaEffectsDensity = 100;
}

// Points, states and flames after every tick against the plain arithmetic: lead and trailing
// flames of type 4, type 4 in a 90-degree cone (lead flames outside it wait), the random flames
// of type 10 over a seeded rand; every point stays within the radius, and the object ends in the
// same tick as the reference, before its ticks run out.
TEST_F(CGameFireball3dTest, FlamesAndPointsTickByTick)
{
    struct SCase {
        const char* szName;
        BYTE nType;
        SHORT nRadius;
        BYTE nSpeed;
        BOOL bCone;
        WORD nConeAngle;
        WORD nDensity;
        CPoint centre;
        int nLived; // 0: before the ring's (r - 1) / s ticks are out
    };
    const CPoint open(220, 240);
    const CPoint room(100, 420);
    // Radius 150 at speed 6 gives 149 / 6 = 24 moves and a final tick that ends the object, hence
    // 25. The room's walls stop the points sooner.
    const SCase aCases[] = {
        { "type 4", 4, 150, 6, FALSE, 0, 100, open, 25 },
        { "type 4 in a cone of 90", 4, 150, 6, TRUE, 90, 100, open, 25 },
        { "type 4 in a cone of 270", 4, 150, 6, TRUE, 270, 100, open, 25 },
        { "type 10, random flames", 10, 150, 6, FALSE, 0, 100, open, 25 },
        { "type 12, no lead flames, density 250", 12, 150, 6, FALSE, 0, 250, open, 25 },
        { "type 4 in a small room", 4, 150, 6, FALSE, 0, 100, room, 0 },
        { "type 10 in a small room", 10, 150, 6, FALSE, 0, 250, room, 0 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        Options().m_nAreaEffectsDensity = c.nDensity;
        const CPoint centre = c.centre;
        const CPoint target(centre.x + 100, centre.y + 20);
        CGameFireball3d* p = Make(c.nType, centre, c.nRadius, c.nSpeed, 40, c.bCone, c.nConeAngle, target);
        ASSERT_NE(p, nullptr);
        ReferenceFireball ref;
        ref.cx = centre.x;
        ref.cy = centre.y;
        ref.r = c.nRadius;
        ref.s = c.nSpeed;
        // Spacing, ids and flags are copied from the object, so this test covers the movement and
        // the flames only; the settings themselves are checked by the two tests above.
        ref.step = p->m_nStep;
        ref.T = (c.nRadius - 1) / c.nSpeed + 1;
        ref.nLead = p->m_nAnimIdLead;
        ref.nTrail = p->m_nAnimIdTrail;
        ref.nDuration = 40;
        ref.bLead = p->m_bLeadFlames != 0;
        ref.bTrail = p->m_bTrailFlames != 0;
        ref.bRandom = p->m_bRandomFlames != 0;
        ref.nLeadDraws = AnimationDraws(ref.nLead);
        ref.nTrailDraws = AnimationDraws(ref.nTrail);
        // Marks the centre animation as seen. Otherwise the first tick would report it as a flame
        // the reference does not have.
        NewFlames(); // the centre animation
        ref.bCone = c.bCone;
        ref.nConeAngle = c.nConeAngle;
        ref.ptConeTarget = target;
        // Needs the centre, radius, speed and spacing set above.
        ref.LayOut();
        const int nMoving = (c.nRadius - 1) / c.nSpeed;
        const int nLived = RunAgainst(p, ref);
        EXPECT_LE(nLived, nMoving + 1);
        if (c.nLived != 0) {
            EXPECT_EQ(nLived, c.nLived);
        } else {
            EXPECT_LT(nLived, nMoving) << "ended early";
        }
        // The reference keeps its last positions after the run. They are measured before the 3/4
        // squeeze, where the ring is a circle and one radius holds in every direction.
        for (LONG i = 0; i < 4 * ref.N; i++) {
            const double d = std::sqrt(double(ref.x[i]) * ref.x[i] + double(ref.y[i]) * ref.y[i]) / 1024.0;
            EXPECT_LE(d, c.nRadius) << i;
        }
    }
}

// A point that reaches a wall stops there for good, and no flame is made in or beyond the wall.
TEST_F(CGameFireball3dTest, PointsStopAtWalls)
{
    // The wall begins 60 pixels to the right, so a point going straight right is inside it after 8
    // moves, at x 484. Moves of about 8 pixels cannot jump a column 16 wide, and the radius of 200
    // reaches no other wall.
    CGameFireball3d* p = Make(4, CPoint(420, 240), 200, 8);
    ASSERT_NE(p, nullptr);
    const LONG id = p->m_id;
    const LONG nPoints = 4 * (p->m_nOctant1 + p->m_nOctant2);
    // -1 while a point moves, otherwise the tick in which it was seen to stop.
    std::vector<LONG> aStoppedAt(static_cast<size_t>(nPoints), -1);
    // Copies that would repeat another direction are stopped from the start.
    for (LONG i = 0; i < nPoints; i++) {
        if (p->m_pPointStates[i] == CGameFireball3d::POINT_STOPPED) {
            aStoppedAt[static_cast<size_t>(i)] = 0;
        }
    }
    std::vector<std::pair<LONG, LONG>> aWhere(static_cast<size_t>(nPoints));
    int nStopped = 0;
    for (int t = 0; t < 100 && Alive(id); t++) {
        p->AIUpdate();
        // Checked again after the tick, because p may no longer be read once the object has gone.
        if (!Alive(id)) {
            break;
        }
        for (LONG i = 0; i < nPoints; i++) {
            const LONG* pt = p->m_pPoints + 4 * i;
            const auto where = std::make_pair(pt[1], pt[0]);
            // A copy stopped from the start never left the centre, so its stored place is the
            // default (0, 0).
            if (aStoppedAt[static_cast<size_t>(i)] >= 0) {
                EXPECT_EQ(p->m_pPointStates[i], CGameFireball3d::POINT_STOPPED);
                EXPECT_EQ(where, aWhere[static_cast<size_t>(i)]) << "a stopped point never moves";
            } else if (p->m_pPointStates[i] == CGameFireball3d::POINT_STOPPED && pt[3] > 0) {
                aStoppedAt[static_cast<size_t>(i)] = t;
                aWhere[static_cast<size_t>(i)] = where;
                EXPECT_EQ((420 + (pt[1] >> 10)) / 16, FIREBALL_WALL_COLUMN)
                    << "stopped in the wall: point " << i;
                nStopped++;
            }
        }
    }
    // The checks in the loop prove nothing if no point ever reaches the wall.
    EXPECT_GT(nStopped, 0);
    for (const SFlame& f : NewFlames()) {
        EXPECT_LT(f.wx >> 10, FIREBALL_WALL_COLUMN * 16) << f;
    }
}

// With a centre cell the object stays, one frame a tick, until the cell reaches its last frame,
// and the last frame is never drawn; then it goes. Without a cell it goes when the ring is done.
TEST_F(CGameFireball3dTest, TheCentreCellsLastFrameIsNotDrawn)
{
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    m_bed.Frame();
    // Radius 1 at speed 1 gives a ring of one tick, so after the first AIUpdate only the centre
    // cell keeps the object alive.
    CGameFireball3d* p = Make(3, CPoint(200, 200), 1, 1);
    ASSERT_NE(p, nullptr);
    const LONG id = p->m_id;
    EXPECT_EQ(p->m_nTicksLeft, 1);
    std::vector<bool> aDrawn;
    std::vector<int> aFrames;
    while (Alive(id) && aDrawn.size() < 10) {
        // A plain fill before each Render, so any difference in the bytes was drawn by this call.
        m_bed.World().FillBackSurface(0x1234);
        const VidRef::Image before = m_bed.BackSurface();
        p->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
        aDrawn.push_back(m_bed.BackSurface().aBytes != before.aBytes);
        // Read before AIUpdate, so it is the frame this Render had to deal with. Frame 2 is
        // reached but leaves the surface unchanged, and the next tick removes the object.
        aFrames.push_back(p->m_vidCell.m_nCurrentFrame);
        p->AIUpdate();
    }
    EXPECT_EQ(aFrames, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(aDrawn, (std::vector<bool> { true, true, false }));
    EXPECT_FALSE(Alive(id));
    m_bed.StopDisplay();
}
