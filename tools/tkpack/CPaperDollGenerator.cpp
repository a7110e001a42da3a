/*
 * Draws small human figures pixel by pixel and packs them into animation images, and also turns a
 * list of colours into a gradient bitmap. ReadFigures loads the recipe of shapes, items and
 * colours that the drawing needs. MakeImage then goes through groups, nine columns and frames, and
 * DrawFrame builds a skeleton for each, draws one layer on a canvas, outlines it and returns the
 * box of drawn pixels for cutting. Body, helmet and held items are separate images that line up
 * because they are posed by the same skeleton code around one anchor. The arithmetic is in
 * integers, with 1024 standing for 1, and pixels are palette indices whose layout RangeIndex and
 * MakeImage must share.
 */
#include "CPaperDollGenerator.h"

#include "CBamWriter.h"
#include "CBitmapWriter.h"
#include "stream/CWriteStream.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

// sin(k × 22.5°) × 1024 for k = 0 to 15.
const int SIN16[16] = { 0, 392, 724, 946, 1024, 946, 724, 392, 0, -392, -724, -946, -1024, -946, -724, -392 };

// Wraps any k into the table, negative ones too: -1 % 16 is -1, plus 16 is 15, which gives -392. A
// plain k % 16 would index before the table.
int Sin16(int k) { return SIN16[((k % 16) + 16) % 16]; }
int Cos16(int k) { return Sin16(k + 4); }

// The square root rounded down, found by counting up from 0, so 10 gives 3. The work grows with
// the result, which suits the short lengths used here; zero and negative input give 0.
int ISqrt(long long n)
{
    if (n <= 0) {
        return 0;
    }
    long long r = 0;
    while ((r + 1) * (r + 1) <= n) {
        r++;
    }
    return static_cast<int>(r);
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Twelve shades per range, starting at index 4: range 2 with shade 7 is 4 + 24 + 7 = 35. Shades
// outside 0 to 11 are clamped, so the shading sums in the drawing code may overshoot without
// running into the neighbouring range.
BYTE RangeIndex(int nRange, int nShade) { return static_cast<BYTE>(4 + 12 * nRange + Clamp(nShade, 0, 11)); }

// The indices below 4 are not part of a range: 0 is transparent, 1 the shadow and 2 the outline.
// Tests for ">= 4" elsewhere rely on this to mean a coloured pixel.
const BYTE INDEX_SHADOW = 1;
const BYTE INDEX_OUTLINE = 2;

// A point on the canvas, relative to the anchor.
struct SPt {
    int x;
    int y;
};

// The canvas of one frame with the drawing primitives. Shading: light comes from the upper left.
class CCanvas {
public:
    // Works directly on the caller's vector, which must outlive the canvas. The vector is resized
    // and cleared here, so one buffer can serve frame after frame.
    explicit CCanvas(std::vector<BYTE>& a)
        : m_a(a)
    {
        m_a.assign(CPaperDollGenerator::CANVAS * CPaperDollGenerator::CANVAS, 0);
    }

    // Takes coordinates relative to the anchor and clips to the canvas, so the drawing primitives
    // need no bounds checks of their own. The box grows just for pixels really stored, and it is
    // kept in canvas coordinates, not relative to the anchor.
    void Put(int x, int y, BYTE n)
    {
        x += CPaperDollGenerator::ANCHOR_X;
        y += CPaperDollGenerator::ANCHOR_Y;
        if (x >= 0 && y >= 0 && x < CPaperDollGenerator::CANVAS && y < CPaperDollGenerator::CANVAS) {
            m_a[static_cast<size_t>(y) * CPaperDollGenerator::CANVAS + x] = n;
            m_box[0] = std::min(m_box[0], x);
            m_box[1] = std::min(m_box[1], y);
            m_box[2] = std::max(m_box[2], x);
            m_box[3] = std::max(m_box[3], y);
        }
    }

    // Left, top, right, bottom of the pixels drawn (right < left when none).
    const int* GetBox() const { return m_box; }
    // A point outside the canvas reads as transparent.
    BYTE Get(int x, int y) const
    {
        x += CPaperDollGenerator::ANCHOR_X;
        y += CPaperDollGenerator::ANCHOR_Y;
        if (x >= 0 && y >= 0 && x < CPaperDollGenerator::CANVAS && y < CPaperDollGenerator::CANVAS) {
            return m_a[static_cast<size_t>(y) * CPaperDollGenerator::CANVAS + x];
        }
        return 0;
    }

    // A filled ellipse; bOnlyEmpty draws only on transparent pixels (the shadow).
    void Ellipse(SPt c, int rx, int ry, int nRange, int nShade, BYTE nFixed = 0, BOOL bOnlyEmpty = FALSE)
    {
        // Radii of at least 1 keep the divisions by rx and ry in the shading valid.
        rx = std::max(rx, 1);
        ry = std::max(ry, 1);
        for (int y = -ry; y <= ry; y++) {
            for (int x = -rx; x <= rx; x++) {
                // The ellipse equation multiplied out by rx² × ry², so no fractions are needed;
                // long long leaves room for the fourth-power products.
                const long long d = static_cast<long long>(x) * x * ry * ry + static_cast<long long>(y) * y * rx * rx;
                if (d > static_cast<long long>(rx) * rx * ry * ry) {
                    continue;
                }
                if (bOnlyEmpty && Get(c.x + x, c.y + y) != 0) {
                    continue;
                }
                // The shade falls by 3 from the centre to the right edge and by 2 to the bottom,
                // and rises as much to the left and top. With nShade 7 the left edge gets 10 and
                // the right edge 4. A non-zero nFixed replaces the shading altogether.
                const BYTE n = nFixed != 0 ? nFixed : RangeIndex(nRange, nShade - (3 * x) / rx - (2 * y) / ry);
                Put(c.x + x, c.y + y, n);
            }
        }
    }

    // A thick segment with round ends (radius r; 0 gives a line one pixel wide).
    void Capsule(SPt a, SPt b, int r, int nRange, int nShade)
    {
        // The rectangle that can hold the segment with its round ends; the loops below test every
        // pixel in it for its distance from the segment.
        const int x0 = std::min(a.x, b.x) - r - 1, x1 = std::max(a.x, b.x) + r + 1;
        const int y0 = std::min(a.y, b.y) - r - 1, y1 = std::max(a.y, b.y) + r + 1;
        const long long dx = b.x - a.x, dy = b.y - a.y;
        const long long len2 = dx * dx + dy * dy;
        // At least 1, because a segment whose ends project onto the same pixel has length 0 and
        // the length is a divisor below.
        const int len = std::max(ISqrt(len2), 1);
        // With r = 1 the limit is 2, so diagonal neighbours (1 + 1) are still inside; r × r alone
        // would leave them out.
        const long long r2 = static_cast<long long>(r) * r + r; // a little round: thin lines stay connected
        for (int y = y0; y <= y1; y++) {
            for (int x = x0; x <= x1; x++) {
                const long long px = x - a.x, py = y - a.y;
                long long qx = px, qy = py;
                // Takes the nearest point of the segment: t is the pixel's projection on it,
                // clamped to 0 to 1024, and (qx, qy) is what remains from that point to the pixel.
                // The clamp makes the ends round. A segment of length 0 skips this and becomes a
                // disc around a.
                if (len2 > 0) {
                    long long t = (px * dx + py * dy) * 1024 / len2;
                    t = std::max(0LL, std::min(1024LL, t));
                    qx = px - dx * t / 1024;
                    qy = py - dy * t / 1024;
                }
                if (qx * qx + qy * qy > r2) {
                    continue;
                }
                // The side of the segment: lit on the left and top.
                const long long cross = (px * dy - py * dx) / len;
                const int nSide = r > 0 ? static_cast<int>(cross * 2 / r) : 0;
                Put(x, y, RangeIndex(nRange, nShade + (dy >= 0 ? nSide : -nSide)));
            }
        }
    }

    // The outline: every transparent or shadow pixel next to a coloured one.
    void Outline()
    {
        std::vector<BYTE> aCopy = m_a;
        const int n = CPaperDollGenerator::CANVAS;
        // The bounds are taken before the loop because Put widens m_box while the outline is
        // drawn. One pixel more on each side is enough, since an outline pixel touches the figure.
        // On an empty canvas the starting box makes the range empty and nothing is drawn.
        const int y0 = std::max(m_box[1] - 1, 0), y1 = std::min(m_box[3] + 1, n - 1);
        const int x0 = std::max(m_box[0] - 1, 0), x1 = std::min(m_box[2] + 1, n - 1);
        for (int y = y0; y <= y1; y++) {
            for (int x = x0; x <= x1; x++) {
                // Passes over coloured pixels and those already at the outline index, such as the
                // eyes; transparent and shadow pixels go on to the neighbour test.
                if (aCopy[static_cast<size_t>(y) * n + x] > INDEX_SHADOW) {
                    continue;
                }
                const int aDx[4] = { 1, -1, 0, 0 };
                const int aDy[4] = { 0, 0, 1, -1 };
                for (int k = 0; k < 4; k++) {
                    const int xx = x + aDx[k], yy = y + aDy[k];
                    // Looks at the four direct neighbours, not the diagonal ones. The limit of 4
                    // keeps the shadow and the eyes from getting an outline of their own.
                    if (xx >= 0 && yy >= 0 && xx < n && yy < n && aCopy[static_cast<size_t>(yy) * n + xx] >= 4) {
                        // x and y are canvas coordinates here, and Put adds the anchor again, so
                        // it is taken off first.
                        Put(x - CPaperDollGenerator::ANCHOR_X, y - CPaperDollGenerator::ANCHOR_Y, INDEX_OUTLINE);
                        break;
                    }
                }
            }
        }
    }

private:
    std::vector<BYTE>& m_a;
    // Starts inside out, so that the first pixel drawn sets all four sides and a right side of -1
    // tells MakeImage that nothing was drawn.
    int m_box[4] = { CPaperDollGenerator::CANVAS, CPaperDollGenerator::CANVAS, -1, -1 };
};

// A point of the figure: a ground offset (x east, y south; pixels) and a height above ground.
struct SGround {
    int x;
    int y;
    int h;
};

// Together with Lerp, Facing, Right and Up this is how poses are written: a joint is a sum of
// steps forwards, sideways and upwards, so one pose holds for every column.
SGround Add(SGround a, SGround b) { return { a.x + b.x, a.y + b.y, a.h + b.h }; }
SGround Lerp(SGround a, SGround b, int t) // t 0 to 1024
{
    return { a.x + (b.x - a.x) * t / 1024, a.y + (b.y - a.y) * t / 1024, a.h + (b.h - a.h) * t / 1024 };
}

// The figure in one group, column and frame: its joints and how it lies.
struct SSkeleton {
    int fx, fy; // facing, × 1024
    int rx, ry; // the figure's right, × 1024
    // Project uses values in between to show a figure part of the way down.
    int nLie; // 0 standing to 1024 lying on its back
    int nHeight;
    int nShoulders;
    int nHip; // hip width
    int nHeadRadius;
    SGround footR, footL, kneeR, kneeL, hipR, hipL, hipC, shoulderR, shoulderL, neck, handR, handL, head;
    // Its length carries no meaning, as ScreenDir scales it; just the proportion of the three
    // parts counts.
    SGround dirR; // the direction an item in the right hand points
    SGround dirL;
    BOOL bTwoHanded;
};

// Steps n pixels along the facing. It multiplies before dividing by 1024, since the other order
// would turn most directions into 0.
SGround Facing(const SSkeleton& s, int n) { return { s.fx * n / 1024, s.fy * n / 1024, 0 }; }
SGround Right(const SSkeleton& s, int n) { return { s.rx * n / 1024, s.ry * n / 1024, 0 }; }
SGround Up(int n) { return { 0, 0, n }; }

// Onto the canvas: the ground is seen at half its depth; a lying figure falls backwards.
SPt Project(const SSkeleton& s, SGround g)
{
    // Height turns into a ground offset against the facing as nLie grows. Standing, (10, 20, 30)
    // lands at x 10, y 10 - 30 = -20, as canvas y runs downwards. Lying and facing south, a point
    // 50 high goes to 50 north, which is y -25 after the depth is halved.
    const int nBackX = -s.fx * g.h / 1024;
    const int nBackY = -s.fy * g.h / 1024;
    const int x = g.x + nBackX * s.nLie / 1024;
    const int y = g.y / 2 + (nBackY * s.nLie / 1024) / 2 - g.h * (1024 - s.nLie) / 1024;
    return { x, y };
}

// The paths the striking hand can take. StrokeOf picks one from the attack code and MakeSkeleton
// turns it into hand positions.
enum EStroke { STROKE_NONE, STROKE_SLASH, STROKE_BACKSLASH, STROKE_JAB, STROKE_SHOOT };

// Fills in the pose in three steps: the directions and proportions, then the hands, step, lift,
// bob and lie of the group or stroke, and finally the joints that depend on them. Hands are kept
// in locals until the end because the bob is applied to them there.
SSkeleton MakeSkeleton(const CPaperDollGenerator::SShape& shape, CPaperDollGenerator::EImage eImage, int nGroup,
    EStroke eStroke, BOOL bTwoHanded, BOOL bTwoWeapons, int nColumn, int nFrame, int nFrames)
{
    SSkeleton s {};
    // Column 0 faces south, towards the viewer; column 4 faces west and column 8 north. The right
    // side is the facing turned by a quarter, so in column 0 the figure's right is at the left of
    // the picture.
    s.fx = -Sin16(nColumn);
    s.fy = Cos16(nColumn);
    s.rx = -Cos16(nColumn);
    s.ry = -Sin16(nColumn);
    s.nHeight = shape.nHeight;
    s.nShoulders = shape.nShoulders;
    s.nHip = std::max(2, shape.nShoulders * 2 / 3);
    s.nHeadRadius = std::max(3, shape.nHeight / 10);
    s.bTwoHanded = bTwoHanded;
    const int H = shape.nHeight;
    // For movements that repeat: four frames give phases 0, 4, 8 and 12, and the last leads back
    // to the first without showing a pose twice.
    const int nPhase = nFrames > 0 ? nFrame * 16 / nFrames : 0;
    const int sinP = Sin16(nPhase);
    const int cosP = Cos16(nPhase);
    // For movements that run once: four frames give 0, 341, 682 and 1024, so both end poses are
    // shown. A single frame takes the end pose, which also avoids dividing by 0.
    const int t = nFrames > 1 ? nFrame * 1024 / (nFrames - 1) : 1024; // 0 to 1024 over the frames
    int nStep = 0, nLiftR = 0, nLiftL = 0, nBob = 0;
    SGround headShift = { 0, 0, 0 };
    // Heights as shares of the figure's height. With 48 the hips are at 21, the shoulders at 37
    // and an arm is 16 long, so a hanging hand ends at 37 - 16 = 21, level with the hips.
    const int hipH = H * 45 / 100;
    const int shoulderH = H * 78 / 100;
    const int armLen = H * 34 / 100;
    // Hanging hands, then the pose's own.
    SGround handR = Add(Right(s, s.nShoulders + 1), Add(Facing(s, 1), Up(shoulderH - armLen)));
    SGround handL = Add(Right(s, -(s.nShoulders + 1)), Add(Facing(s, 1), Up(shoulderH - armLen)));
    SGround dirDown = { s.fx / 2, s.fy / 2, -1024 };
    SGround dirUp = { s.fx * 6 / 10, s.fy * 6 / 10, 800 };
    s.dirR = dirDown;
    s.dirL = dirDown;
    if (eImage == CPaperDollGenerator::IMAGE_G1) {
        switch (nGroup) {
        case 0: // walking
            // With height 48 and four frames the right foot is at 0, 8, 0 and -8 pixels along the
            // facing, and the left foot opposite.
            nStep = H / 6 * sinP / 1024;
            // The cosine is positive while the sine grows, so a foot is lifted while it moves
            // forwards and stays on the ground while it moves back.
            nLiftR = cosP > 0 ? cosP * 3 / 1024 : 0;
            nLiftL = cosP < 0 ? -cosP * 3 / 1024 : 0;
            nBob = std::abs(sinP) * 2 / 1024;
            // Each hand swings against the foot on its own side.
            handR = Add(handR, Facing(s, -nStep * 2 / 3));
            handL = Add(handL, Facing(s, nStep * 2 / 3));
            break;
        case 1: // ready
            handR = Add(Right(s, s.nShoulders - 1), Add(Facing(s, H / 6), Up(hipH + H / 10)));
            handL = Add(Right(s, -(s.nShoulders - 1)), Add(Facing(s, H / 8), Up(hipH + H / 12)));
            nBob = sinP > 0 ? 1 : 0;
            s.dirR = dirUp;
            s.dirL = dirUp;
            break;
        case 3: // ready with both hands on one weapon
            handR = Add(Right(s, 2), Add(Facing(s, H / 5), Up(hipH + H / 8)));
            handL = Add(Right(s, -2), Add(Facing(s, H / 5), Up(hipH + H / 12)));
            nBob = sinP > 0 ? 1 : 0;
            s.dirR = dirUp;
            s.dirL = dirUp;
            break;
        case 2: // pause: breathing
            nBob = sinP > 0 ? 0 : 1;
            break;
        case 7: // pause: looking about
            headShift = Right(s, sinP * 2 / 1024);
            break;
        case 8: // pause: stretching
            handR = Add(handR, Add(Right(s, std::abs(sinP) * 3 / 1024), Up(std::abs(sinP) * 5 / 1024)));
            handL = Add(handL, Add(Right(s, -std::abs(sinP) * 3 / 1024), Up(std::abs(sinP) * 5 / 1024)));
            break;
        case 4: // hit
            // The head goes further back with each frame, 2 pixels in the first and 3 in the
            // second.
            headShift = Facing(s, -(2 + nFrame));
            nBob = 1;
            break;
        case 5: // dying
            // Falls over the frames and ends flat, as the twitching and sleeping groups begin;
            // waking runs the same way back. With a single frame, dying shows the figure lying and
            // waking shows it standing.
            s.nLie = t;
            break;
        case 6: // twitching
            s.nLie = 1024;
            handR = Add(handR, Up(nFrame % 2));
            break;
        case 9: // waking
            s.nLie = 1024 - t;
            break;
        default: // asleep
            s.nLie = 1024;
            break;
        }
    } else if (eImage == CPaperDollGenerator::IMAGE_CA) {
        // The hands rise and sink between 0 and twice nAmp, so group 0 moves them by up to 8
        // pixels and each further group by 2 more. Even groups also hold them further forwards,
        // which tells the gestures apart.
        const int nAmp = 4 + nGroup;
        const int nRaise = nAmp * (1024 + sinP) / 1024;
        handR = Add(Right(s, s.nShoulders + 1), Add(Facing(s, 2 + (nGroup % 2 == 0 ? nAmp / 2 : 0)), Up(shoulderH - 2 + nRaise)));
        handL = Add(Right(s, -(s.nShoulders + 1)), Add(Facing(s, 2 + (nGroup % 2 == 0 ? nAmp / 2 : 0)), Up(shoulderH - 2 + nRaise)));
        s.dirR = dirUp;
        s.dirL = dirUp;
    } else {
        switch (eStroke) {
        case STROKE_SLASH: {
            // From above and behind the shoulder down to the hip in front. With height 48 the hand
            // sinks from 45 to 21 and is at 33 halfway, while the weapon turns from pointing up
            // and back to pointing forwards.
            const SGround from = Add(Right(s, s.nShoulders), Add(Facing(s, -2), Up(shoulderH + H / 6)));
            const SGround to = Add(Right(s, s.nShoulders - 2), Add(Facing(s, H / 4), Up(hipH)));
            handR = Lerp(from, to, t);
            s.dirR = Lerp(SGround { -s.fx * 3 / 10, -s.fy * 3 / 10, 1024 }, SGround { s.fx, s.fy, -300 }, t);
            break;
        }
        case STROKE_BACKSLASH: {
            // Sweeps at shoulder height from the right side across to the left, with the weapon
            // turning along from sideways to forwards.
            const SGround from = Add(Right(s, s.nShoulders + H / 6), Up(shoulderH - 2));
            const SGround to = Add(Right(s, -s.nShoulders), Add(Facing(s, H / 6), Up(shoulderH - 4)));
            handR = Lerp(from, to, t);
            s.dirR = Lerp(SGround { s.rx, s.ry, 300 }, SGround { (s.fx - s.rx) / 2, (s.fy - s.ry) / 2, 100 }, t);
            break;
        }
        case STROKE_JAB: {
            // Out and back within one stroke: 0 at both ends and 1024 at t = 512. With height 50
            // the hand goes from 5 pixels in front of the body to 15 and returns.
            const int nOut = t <= 512 ? t * 2 : (1024 - t) * 2;
            handR = Add(Right(s, s.nShoulders - 1), Add(Facing(s, H / 10 + nOut * H / 5 / 1024), Up(hipH + H / 6)));
            s.dirR = { s.fx, s.fy, 100 };
            break;
        }
        case STROKE_SHOOT: {
            handL = Add(Right(s, -1), Add(Facing(s, H / 4), Up(shoulderH - 2)));
            // The left hand stays out in front while the right draws back to its shoulder. At t =
            // 0 both hands are at the same place, which DrawHeld takes as a straight string.
            const SGround back = Add(Right(s, s.nShoulders), Add(Facing(s, -2), Up(shoulderH - 2)));
            handR = Lerp(handL, back, t);
            s.dirR = { s.fx, s.fy, 0 };
            s.dirL = { 0, 0, 1024 };
            break;
        }
        default:
            break;
        }
        // The left hand is settled after the switch because it follows from the right one.
        // Shooting is left out, as it has placed both hands itself.
        if (eStroke != STROKE_SHOOT) {
            if (bTwoHanded) {
                // Follows the right hand, 3 pixels towards the left side and 2 lower, so both stay
                // on one weapon whatever the stroke.
                handL = Add(handR, Add(Right(s, -3), Up(-2)));
                s.dirL = s.dirR;
            } else if (bTwoWeapons) {
                // The off hand strikes in the other half of the stroke, on the other side: the
                // right hand's path run backwards and mirrored across the facing.
                const SSkeleton other = MakeSkeleton(shape, eImage, nGroup, eStroke, FALSE, FALSE, nColumn,
                    nFrames - 1 - nFrame, nFrames);
                // How far the hand lies to the right; taking that away twice mirrors it. In column
                // 0 the right is (-1024, 0), so a hand at x -8 has nDot 8 and moves to -8 + 16 =
                // 8. Height and the distance forwards do not change.
                const int nDot = (other.handR.x * s.rx + other.handR.y * s.ry) / 1024;
                handL = { other.handR.x - 2 * nDot * s.rx / 1024, other.handR.y - 2 * nDot * s.ry / 1024,
                    other.handR.h };
                s.dirL = other.dirR;
            }
        }
    }
    // The feet take the step and lift but not the bob, so they keep to the ground while the hips,
    // shoulders, head and hands sink together.
    s.footR = Add(Right(s, s.nHip), Add(Facing(s, nStep), Up(nLiftR)));
    s.footL = Add(Right(s, -s.nHip), Add(Facing(s, -nStep), Up(nLiftL)));
    s.hipR = Add(Right(s, s.nHip), Up(hipH - nBob));
    s.hipL = Add(Right(s, -s.nHip), Up(hipH - nBob));
    s.hipC = Up(hipH - nBob);
    s.kneeR = Lerp(s.hipR, s.footR, 512);
    s.kneeL = Lerp(s.hipL, s.footL, 512);
    // Knees lie halfway between hip and foot and one pixel forwards, so the legs bend the right
    // way.
    s.kneeR = Add(s.kneeR, Facing(s, 1));
    s.kneeL = Add(s.kneeL, Facing(s, 1));
    s.shoulderR = Add(Right(s, s.nShoulders), Up(shoulderH - nBob));
    s.shoulderL = Add(Right(s, -s.nShoulders), Up(shoulderH - nBob));
    s.neck = Up(shoulderH + 1 - nBob);
    // Placed so that the top of the head is at the figure's full height, whatever the radius.
    s.head = Add(headShift, Up(H - s.nHeadRadius - nBob));
    s.handR = Add(handR, Up(-nBob));
    s.handL = Add(handL, Up(-nBob));
    return s;
}

// The screen direction of a ground-and-height direction, scaled to length n.
SPt ScreenDir(const SSkeleton& s, SGround d, int n)
{
    // Projected as a point offset of a standing or lying figure.
    SPt p0 = Project(s, { 0, 0, 0 });
    // Going through Project makes the direction follow the halved depth and a lying body, so held
    // items turn with the figure.
    SPt p1 = Project(s, { d.x, d.y, d.h });
    int dx = p1.x - p0.x, dy = p1.y - p0.y;
    // Scaling comes after the projection, so an item is not shortened: (0, 1024, 0) projects to
    // (0, 512) and is scaled back to the full n. A direction that projects to nothing gives (0,
    // 0), as the length is at least 1.
    const int len = std::max(ISqrt(static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy), 1);
    return { dx * n / len, dy * n / len };
}

SPt Plus(SPt a, SPt b) { return { a.x + b.x, a.y + b.y }; }

// The look of a body's armour.
enum EArmour { ARMOUR_TUNIC, ARMOUR_LEATHER, ARMOUR_CHAIN, ARMOUR_PLATE, ARMOUR_ROBE };

// A body without an entry wears a tunic. ReadFigures lets just the five known names through, so
// the last return stands for "tunic".
EArmour ArmourOf(const CPaperDollGenerator::SFigures& figures, const std::string& sKey)
{
    auto it = figures.mapArmour.find(sKey);
    const std::string s = it != figures.mapArmour.end() ? it->second : "tunic";
    if (s == "leather") {
        return ARMOUR_LEATHER;
    }
    if (s == "chain") {
        return ARMOUR_CHAIN;
    }
    if (s == "plate") {
        return ARMOUR_PLATE;
    }
    if (s == "robe") {
        return ARMOUR_ROBE;
    }
    return ARMOUR_TUNIC;
}

// Draws from back to front, later shapes covering earlier ones: shadow, far leg and arm, near leg,
// torso, head and at last the near arm. Changing the order changes what hides what.
void DrawBody(CCanvas& c, const SSkeleton& s, const CPaperDollGenerator::SShape& shape, EArmour eArmour)
{
    // The shadow first, under everything.
    c.Ellipse(Project(s, { 0, 0, 0 }), s.nShoulders + 4 + s.nLie * s.nHeight / 2048, 4, 0, 0, INDEX_SHADOW, TRUE);
    // The figure's right is far when it points north, up the canvas. Over columns 0 to 8 that
    // holds for 1 to 7; for column 8, where neither side is nearer, the second test picks the
    // right, and column 0 takes the left.
    const BOOL bRightFar = s.ry < 0 || (s.ry == 0 && s.rx > 0);
    const int nArmourRange = eArmour == ARMOUR_TUNIC || eArmour == ARMOUR_ROBE ? 2
        : eArmour == ARMOUR_LEATHER                                          ? 4
                                                                              : 5;
    const int nSleeveRange = eArmour == ARMOUR_PLATE ? 0 : nArmourRange;
    auto leg = [&](SGround hip, SGround knee, SGround foot) {
        if (eArmour == ARMOUR_ROBE) {
            // Just the lowest part of the leg, from about two thirds of the way below the knee,
            // since the skirt covers the rest.
            c.Capsule(Project(s, Lerp(knee, foot, 700)), Project(s, foot), 2, 4, 4);
            return;
        }
        c.Capsule(Project(s, hip), Project(s, knee), 3, 1, 5);
        c.Capsule(Project(s, knee), Project(s, foot), 2, eArmour == ARMOUR_PLATE ? 0 : 4, 5);
        c.Capsule(Project(s, foot), Project(s, Add(foot, Facing(s, 2))), 2, 4, 3);
    };
    auto arm = [&](SGround shoulder, SGround hand) {
        const SGround elbow = Lerp(shoulder, hand, 500);
        c.Capsule(Project(s, shoulder), Project(s, elbow), eArmour == ARMOUR_ROBE ? 3 : 2, nSleeveRange, 6);
        c.Capsule(Project(s, elbow), Project(s, hand), 2, eArmour == ARMOUR_PLATE ? 0 : 3, 6);
        c.Ellipse(Project(s, hand), 2, 2, 3, 7);
    };
    // Far limbs, torso, near limbs.
    if (bRightFar) {
        leg(s.hipR, s.kneeR, s.footR);
        arm(s.shoulderR, s.handR);
    } else {
        leg(s.hipL, s.kneeL, s.footL);
        arm(s.shoulderL, s.handL);
    }
    if (bRightFar) {
        // The near leg comes before the torso, unlike the near arm, so that the torso and a robe's
        // skirt lie over the hip.
        leg(s.hipL, s.kneeL, s.footL);
    } else {
        leg(s.hipR, s.kneeR, s.footR);
    }
    const int nSide = std::abs(s.fx); // seen from the side: narrower
    // Up to 35 percent narrower from the side: shoulders of 10 give 10 from the front and 6 in
    // column 4, never less than 3.
    const int nWidth = std::max(3, s.nShoulders * (1024 - nSide * 35 / 100) / 1024);
    const SGround torso = Lerp(s.hipC, s.neck, 512);
    const int nTorsoHalf = (s.neck.h - s.hipC.h) / 2 + 1;
    if (eArmour == ARMOUR_ROBE) {
        // A long skirt from the hips to just above the feet, swaying with the steps.
        const SGround hem = Add(Lerp(s.footR, s.footL, 512), Up(2));
        // Nine crossbars laid close together from the hips to the hem make the skirt. They widen
        // by 4 pixels on each side and darken from shade 6 to 4 on the way down, and the last two
        // take range 1 as a trim.
        for (int k = 0; k <= 8; k++) {
            const SGround at = Lerp(s.hipC, hem, k * 128);
            const int w = s.nHip + 1 + k * 4 / 8;
            c.Capsule(Project(s, Add(at, Right(s, -w))), Project(s, Add(at, Right(s, w))), 2, k >= 7 ? 1 : 2, 6 - k / 3);
        }
    }
    // The ellipse cannot be turned, so past halfway to lying its two radii are swapped.
    c.Ellipse(Project(s, torso), s.nLie > 512 ? nTorsoHalf : nWidth, s.nLie > 512 ? nWidth : nTorsoHalf, nArmourRange, 7);
    if (eArmour == ARMOUR_CHAIN) {
        // Mail: a checker of darker rings.
        const SPt p = Project(s, torso);
        for (int y = -nTorsoHalf + 1; y < nTorsoHalf; y += 2) {
            for (int x = -nWidth + 1 + (y & 1); x < nWidth; x += 2) {
                // The rings go just on pixels that already have a colour, so the background and
                // the shadow between the limbs stay as they are.
                if (c.Get(p.x + x, p.y + y) >= 4) {
                    c.Put(p.x + x, p.y + y, RangeIndex(5, 3));
                }
            }
        }
    }
    // The limit of -300 parts the views in which the front shows, columns 0 to 4, from those from
    // behind: fy is 0 in column 4 and -392 in column 5. The face and the shield's boss use the
    // same limit.
    if (eArmour == ARMOUR_LEATHER && s.fy > -300) {
        c.Capsule(Project(s, Add(s.neck, Up(-2))), Project(s, Add(s.hipC, Up(3))), 0, 1, 8);
    }
    // Belt.
    c.Capsule(Project(s, Add(s.hipC, Add(Right(s, -nWidth), Up(1)))), Project(s, Add(s.hipC, Add(Right(s, nWidth), Up(1)))), 1,
        eArmour == ARMOUR_PLATE ? 0 : (eArmour == ARMOUR_LEATHER ? 1 : 1), 5);
    if (eArmour == ARMOUR_PLATE) {
        c.Ellipse(Project(s, s.shoulderR), 3, 3, 0, 8);
        c.Ellipse(Project(s, s.shoulderL), 3, 3, 0, 8);
    }
    // Head: hair behind, the face, hair on top.
    const SPt head = Project(s, s.head);
    const int r = s.nHeadRadius;
    if (shape.sHair == "long") {
        // Drawn before the face, so that the face covers it where both meet.
        c.Capsule(Project(s, Add(s.head, Facing(s, -2))), Project(s, Add(s.neck, Add(Facing(s, -3), Up(-4)))), r - 1, 6, 6);
    }
    c.Ellipse(head, r, r + 1, 3, 7);
    // The hair covers the back of the head: all of it seen from behind, the crown from the front.
    const SPt back = Project(s, Add(s.head, Add(Facing(s, -2), Up(1))));
    // The centre is 2 pixels behind and 1 above the head. From behind, the ellipse is tall enough
    // to cover the head; otherwise it is lower and leaves the face free.
    c.Ellipse(back, r, s.fy < -300 ? r + 1 : r - 1, 6, 7);
    if (s.fy > -300) {
        // Eyes on the side of the face that shows.
        for (int e = -1; e <= 1; e += 2) {
            const SGround eye = Add(Facing(s, r - 1), Right(s, 2 * e));
            // Hides an eye that lies too far on the back half. In column 4 with a head radius of
            // 5, the right eye has y -2, which gives -409 and is skipped, while the left has y 2
            // and is drawn, so the profile shows one eye.
            if (eye.y * 1024 / std::max(r, 1) < -300) {
                continue;
            }
            const SPt p = Plus(head, { eye.x, eye.y / 2 + 1 });
            c.Put(p.x, p.y, INDEX_OUTLINE);
        }
        if (shape.sHair == "beard") {
            c.Capsule(Plus(head, { s.fx * (r - 1) / 1024, 2 + s.fy * (r - 1) / 2048 }),
                Plus(head, { s.fx * (r - 1) / 1024, r + 2 }), 2, 6, 5);
        }
    }
    // The near limbs last.
    if (bRightFar) {
        arm(s.shoulderL, s.handL);
    } else {
        arm(s.shoulderR, s.handR);
    }
}

// An item held in a hand.
void DrawHeld(CCanvas& c, const SSkeleton& s, const CPaperDollGenerator::SItem& item, SGround hand, SGround dir, BOOL bLeft,
    BOOL bStroke)
{
    const SPt h = Project(s, hand);
    if (item.sKind == "sword") {
        const SPt d = ScreenDir(s, dir, 1024);
        // d is the weapon's direction with length 1024, so d × 3 / 1024 is 3 pixels along it. The
        // guard sits there, the tip is nSize pixels from the hand and the grip reaches 2 pixels
        // behind it.
        const SPt guard = { h.x + d.x * 3 / 1024, h.y + d.y * 3 / 1024 };
        const SPt tip = { h.x + d.x * item.nSize / 1024, h.y + d.y * item.nSize / 1024 };
        c.Capsule(guard, tip, 1, 0, 8);
        // The crosspiece runs at right angles to the blade: (-y, x) is the direction turned by a
        // quarter.
        c.Capsule({ guard.x - d.y * 3 / 1024, guard.y + d.x * 3 / 1024 }, { guard.x + d.y * 3 / 1024, guard.y - d.x * 3 / 1024 }, 1, 1, 6);
        c.Capsule({ h.x - d.x * 2 / 1024, h.y - d.y * 2 / 1024 }, guard, 1, 4, 5);
        return;
    }
    if (item.sKind == "staff") {
        // Held upright, leaning with the stroke in attacks.
        const SGround d = bStroke ? SGround { dir.x, dir.y, dir.h + 600 } : SGround { s.fx / 7, s.fy / 7, 1024 };
        const SPt u = ScreenDir(s, d, 1024);
        // Six tenths of the length are above the hand and four below: a size of 50 gives 30 and 20
        // pixels.
        const SPt top = { h.x + u.x * item.nSize * 6 / 10 / 1024, h.y + u.y * item.nSize * 6 / 10 / 1024 };
        const SPt bottom = { h.x - u.x * item.nSize * 4 / 10 / 1024, h.y - u.y * item.nSize * 4 / 10 / 1024 };
        c.Capsule(bottom, top, 1, 4, 6);
        c.Ellipse(top, 3, 3, 1, 8);
        return;
    }
    if (item.sKind == "bow") {
        // Upright, its belly towards the facing; the string to the drawing hand when shooting.
        const int n = item.nSize / 2;
        const SPt top = { h.x, h.y - n };
        const SPt bottom = { h.x, h.y + n };
        // How far the bow curves at its middle, a quarter of its size: with size 40 the limbs
        // reach 20 up and 20 down and the belly 10 forwards.
        const SPt belly = ScreenDir(s, { s.fx, s.fy, 0 }, n / 2);
        SPt prev = top;
        // Eight short pieces follow the curve. The bend is 0 at t = 1024, so the last piece ends
        // exactly at the bottom, where the string is tied.
        for (int k = 1; k <= 8; k++) {
            const int t = k * 128;
            const int u = 1024 - t;
            const int bend = 2 * t * u / 1024; // 0 at the ends, 512 in the middle
            const SPt p = { top.x + (bottom.x - top.x) * t / 1024 + belly.x * bend / 512,
                top.y + (bottom.y - top.y) * t / 1024 + belly.y * bend / 512 };
            c.Capsule(prev, p, 1, 4, 7);
            prev = p;
        }
        const SPt pull = bLeft ? Project(s, s.handR) : top;
        if (bLeft && (pull.x != h.x || pull.y != h.y)) {
            c.Capsule(top, pull, 0, 1, 10);
            c.Capsule(pull, bottom, 0, 1, 10);
        } else {
            c.Capsule(top, bottom, 0, 1, 10);
        }
        return;
    }
    if (item.sKind == "shield") {
        // A round shield on the forearm, facing forwards: narrow seen edge-on.
        const SPt centre = Project(s, Add(hand, Add(Facing(s, 2), Up(3))));
        // The width follows how far the figure's right side runs across the picture: a size of 8
        // gives a radius of 10 seen from the front and 2 in column 4.
        const int rx = std::max(2, item.nSize * std::abs(s.rx) / 1024 + 2);
        const int ry = item.nSize;
        c.Ellipse(centre, rx, ry, 0, 7);
        // An edge-on shield is too thin for a separate face, so it shows just the rim colour.
        if (rx > 2) {
            c.Ellipse(centre, rx - 1, ry - 1, 2, 7);
        }
        if (s.fy > -300 && rx > 3) {
            c.Ellipse(centre, 2, 2, 1, 9);
        }
        return;
    }
}

// Covers the upper half of a disc one pixel larger than the head, down to its middle row, so the
// face below stays visible when the images are laid over each other. The item's size plays no
// part; the head decides.
void DrawHelmet(CCanvas& c, const SSkeleton& s)
{
    const SPt head = Project(s, s.head);
    const int r = s.nHeadRadius + 1;
    for (int y = -r - 1; y <= 0; y++) {
        for (int x = -r; x <= r; x++) {
            if (x * x + y * y <= r * r + r) {
                c.Put(head.x + x, head.y + y, RangeIndex(0, 8 - (3 * x) / r - (2 * y) / r));
            }
        }
    }
    // A crest from the crown backwards.
    const SPt crown = Plus(head, { 0, -r - 1 });
    c.Capsule(crown, Plus(crown, ScreenDir(s, { -s.fx, -s.fy, -600 }, r)), 1, 1, 7);
    // The limit of 300 is met by columns 0 to 3; in column 4 fy is 0 and the guard is left out.
    if (s.fy > 300) {
        // The nose guard.
        c.Capsule(Plus(head, { s.fx * (r - 1) / 1024, -1 }), Plus(head, { s.fx * (r - 1) / 1024, 2 }), 0, 0, 9);
    }
}

// Each stroke of the hand weapons has three codes: one weapon, one weapon in both hands, and two
// weapons, as with A1, A2 and A7. DrawFrame sorts out the last two by the same codes, so a new
// code may need adding in both places.
EStroke StrokeOf(const std::string& sAttack)
{
    if (sAttack == "A1" || sAttack == "A2" || sAttack == "A7") {
        return STROKE_SLASH;
    }
    if (sAttack == "A3" || sAttack == "A4" || sAttack == "A8") {
        return STROKE_BACKSLASH;
    }
    if (sAttack == "A5" || sAttack == "A6" || sAttack == "A9") {
        return STROKE_JAB;
    }
    if (sAttack == "SA" || sAttack == "SX" || sAttack == "SS") {
        return STROKE_SHOOT;
    }
    return STROKE_NONE;
}

BOOL ReadColour(const json& j, std::array<BYTE, 3>& c)
{
    if (!j.is_array() || j.size() != 3) {
        return FALSE;
    }
    for (size_t i = 0; i < 3; i++) {
        if (!j[i].is_number_unsigned() || j[i].get<unsigned>() > 255) {
            return FALSE;
        }
        c[i] = static_cast<BYTE>(j[i].get<unsigned>());
    }
    return TRUE;
}

// A missing member counts as success and leaves n as it was, so the defaults of the structures
// stay in force. The test for the key must come first, because reading an absent key of a constant
// JSON object is not allowed. Fractions are refused, not rounded.
BOOL SmallInt(const json& j, const char* szKey, int nMin, int nMax, int& n)
{
    if (!j.contains(szKey)) {
        return TRUE;
    }
    const json& v = j[szKey];
    if (!v.is_number_integer() || v.get<long long>() < nMin || v.get<long long>() > nMax) {
        return FALSE;
    }
    n = static_cast<int>(v.get<long long>());
    return TRUE;
}

} // namespace

BOOL CPaperDollGenerator::ReadFigures(const std::vector<BYTE>& aRecipe, SFigures& figures, std::string& sError)
{
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is reported through sError like other mistakes.
    json j = json::parse(aRecipe.begin(), aRecipe.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        sError = "the figures recipe is not a JSON object";
        return FALSE;
    }
    // Most members are optional, so a misspelt one would otherwise be ignored and its default used
    // without notice.
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* const aKnown[]
            = { "frames", "castFrames", "attackFrames", "shapes", "partShapes", "armour", "items", "colours" };
        if (std::find(std::begin(aKnown), std::end(aKnown), it.key()) == std::end(aKnown)) {
            sError = "figures: unknown member \"" + it.key() + "\"";
            return FALSE;
        }
    }
    // Clears what an earlier recipe left. From here on a failure leaves figures partly filled, so
    // the caller must not use it after FALSE.
    figures = SFigures();
    if (!j.contains("frames") || !j["frames"].is_array() || j["frames"].size() != GROUPS) {
        sError = "figures: \"frames\" lists the frames of the 11 groups";
        return FALSE;
    }
    for (int g = 0; g < GROUPS; g++) {
        const json& v = j["frames"][g];
        if (!v.is_number_unsigned() || v.get<unsigned>() < 1 || v.get<unsigned>() > 16) {
            sError = "figures: every group has 1 to 16 frames";
            return FALSE;
        }
        figures.aFrames[g] = static_cast<int>(v.get<unsigned>());
    }
    if (!SmallInt(j, "castFrames", 1, 16, figures.nCastFrames) || !SmallInt(j, "attackFrames", 1, 16, figures.nAttackFrames)) {
        sError = "figures: \"castFrames\" and \"attackFrames\" are 1 to 16";
        return FALSE;
    }
    if (j.contains("shapes")) {
        if (!j["shapes"].is_object()) {
            sError = "figures: \"shapes\" must be an object";
            return FALSE;
        }
        for (auto it = j["shapes"].begin(); it != j["shapes"].end(); ++it) {
            SShape shape;
            const json& v = it.value();
            if (it.key().size() != 3 || !v.is_object() || !SmallInt(v, "height", 24, 80, shape.nHeight)
                || !SmallInt(v, "shoulders", 3, 16, shape.nShoulders)) {
                sError = "figures: shape \"" + it.key() + "\" needs a three-letter name, a height of 24 to 80 and shoulders of 3 to 16";
                return FALSE;
            }
            if (v.contains("hair")) {
                if (!v["hair"].is_string()) {
                    sError = "figures: a shape's hair is \"short\", \"long\" or \"beard\"";
                    return FALSE;
                }
                shape.sHair = v["hair"].get<std::string>();
                if (shape.sHair != "short" && shape.sHair != "long" && shape.sHair != "beard") {
                    sError = "figures: a shape's hair is \"short\", \"long\" or \"beard\"";
                    return FALSE;
                }
            }
            figures.mapShapes[it.key()] = shape;
        }
    }
    // Both maps go from one name to another and share the loop. Armour values are checked against
    // the known looks at once, while the shape a part prefix names is looked up when DrawFrame
    // needs it.
    for (const char* szMap : { "partShapes", "armour" }) {
        if (!j.contains(szMap)) {
            continue;
        }
        if (!j[szMap].is_object()) {
            sError = std::string("figures: \"") + szMap + "\" must be an object of names";
            return FALSE;
        }
        for (auto it = j[szMap].begin(); it != j[szMap].end(); ++it) {
            if (!it.value().is_string()) {
                sError = std::string("figures: \"") + szMap + "\" must be an object of names";
                return FALSE;
            }
            const std::string s = it.value().get<std::string>();
            if (std::string(szMap) == "armour" && s != "tunic" && s != "leather" && s != "chain" && s != "plate" && s != "robe") {
                sError = "figures: armour \"" + it.key() + "\" is a tunic, leather, chain, plate or robe";
                return FALSE;
            }
            (std::string(szMap) == "armour" ? figures.mapArmour : figures.mapPartShapes)[it.key()] = s;
        }
    }
    if (j.contains("items")) {
        if (!j["items"].is_object()) {
            sError = "figures: \"items\" must be an object";
            return FALSE;
        }
        for (auto it = j["items"].begin(); it != j["items"].end(); ++it) {
            SItem item;
            const json& v = it.value();
            if (!v.is_object() || !v.contains("kind") || !v["kind"].is_string() || !SmallInt(v, "size", 2, 60, item.nSize)) {
                sError = "figures: item \"" + it.key() + "\" needs a kind and a size of 2 to 60";
                return FALSE;
            }
            item.sKind = v["kind"].get<std::string>();
            if (item.sKind != "sword" && item.sKind != "staff" && item.sKind != "bow" && item.sKind != "shield"
                && item.sKind != "helmet") {
                sError = "figures: item \"" + it.key() + "\" is a sword, staff, bow, shield or helmet";
                return FALSE;
            }
            figures.mapItems[it.key()] = item;
        }
    }
    if (j.contains("colours")) {
        // One colour for each of the ranges 0 to 6 that the drawing code passes to RangeIndex.
        if (!j["colours"].is_array() || j["colours"].size() != 7) {
            sError = "figures: \"colours\" lists seven [r, g, b] colours";
            return FALSE;
        }
        for (size_t i = 0; i < 7; i++) {
            if (!ReadColour(j["colours"][i], figures.aColours[i])) {
                sError = "figures: \"colours\" lists seven [r, g, b] colours";
                return FALSE;
            }
        }
    }
    return TRUE;
}

// Lists the groups an image holds, in ascending order, which MakeImage needs for its numbering.
// Helmet and held-item images of the standard poses hold every group, whereas the body is spread
// over several images told apart by cDigit.
std::vector<int> CPaperDollGenerator::GetGroups(const SImage& image)
{
    std::vector<int> a;
    if (image.eImage == IMAGE_ATTACK) {
        a.push_back(0);
    } else if (image.eImage == IMAGE_CA) {
        for (int g = 0; g < CAST_GROUPS; g++) {
            a.push_back(g);
        }
    } else if (image.eLayer != LAYER_BODY) {
        for (int g = 0; g < GROUPS; g++) {
            a.push_back(g);
        }
    } else {
        switch (image.cDigit) {
        // The number 0, meaning no digit, and not the character '0', which falls to the default
        // and gives an empty list. Digits and groups are crossed over at the start: no digit is
        // group 1 and '1' is group 0, while '2' to '8' match their groups.
        case 0:
            a.push_back(1);
            break;
        case '1':
            a.push_back(0);
            break;
        case '9':
            a.push_back(9);
            a.push_back(10);
            break;
        default:
            if (image.cDigit >= '2' && image.cDigit <= '8') {
                a.push_back(image.cDigit - '0');
            }
            break;
        }
    }
    return a;
}

// Attack and casting images have one frame count for the whole image, the others one per group. A
// group outside the table counts as a single frame.
int CPaperDollGenerator::GetFrameCount(const SFigures& figures, const SImage& image, int nGroup)
{
    if (image.eImage == IMAGE_ATTACK) {
        return figures.nAttackFrames;
    }
    if (image.eImage == IMAGE_CA) {
        return figures.nCastFrames;
    }
    return nGroup >= 0 && nGroup < GROUPS ? figures.aFrames[nGroup] : 1;
}

BOOL CPaperDollGenerator::DrawFrame(const SFigures& figures, const SImage& image, int nGroup, int nColumn, int nFrame,
    std::vector<BYTE>& aCanvas, std::string& sError)
{
    int aBox[4];
    return DrawFrame(figures, image, nGroup, nColumn, nFrame, aCanvas, aBox, sError);
}

BOOL CPaperDollGenerator::DrawFrame(const SFigures& figures, const SImage& image, int nGroup, int nColumn, int nFrame,
    std::vector<BYTE>& aCanvas, int aBox[4], std::string& sError)
{
    std::string sShapeKey = image.sShape;
    // A body names its shape directly; other layers carry a part prefix that mapPartShapes turns
    // into a shape, so several prefixes can share one set of items' proportions.
    if (image.eLayer != LAYER_BODY) {
        auto itPart = figures.mapPartShapes.find(image.sShape);
        if (itPart == figures.mapPartShapes.end()) {
            sError = image.sName + ": the figures have no shape for part prefix \"" + image.sShape + "\"";
            return FALSE;
        }
        sShapeKey = itPart->second;
    }
    auto itShape = figures.mapShapes.find(sShapeKey);
    if (itShape == figures.mapShapes.end()) {
        sError = image.sName + ": the figures have no shape \"" + sShapeKey + "\"";
        return FALSE;
    }
    const SShape& shape = itShape->second;
    const SItem* pItem = nullptr;
    BOOL bOffHand = FALSE;
    if (image.eLayer != LAYER_BODY) {
        std::string sCode = image.sCode;
        // A trailing 'O' marks the off hand and is dropped for the lookup, so S1O uses the item S1
        // and needs no entry of its own.
        if (sCode.size() == 3 && sCode[2] == 'O') {
            sCode.resize(2);
            bOffHand = TRUE;
        }
        auto itItem = figures.mapItems.find(sCode);
        if (itItem == figures.mapItems.end()) {
            sError = image.sName + ": the figures have no item \"" + sCode + "\"";
            return FALSE;
        }
        pItem = &itItem->second;
    }
    const EStroke eStroke = StrokeOf(image.sAttack);
    // An unknown code matters just for attacks; the other images do not use the stroke.
    if (image.eImage == IMAGE_ATTACK && eStroke == STROKE_NONE) {
        sError = image.sName + ": no attack image \"" + image.sAttack + "\"";
        return FALSE;
    }
    const BOOL bTwoHanded = image.sAttack == "A2" || image.sAttack == "A4" || image.sAttack == "A6";
    const BOOL bTwoWeapons = image.sAttack == "A7" || image.sAttack == "A8" || image.sAttack == "A9";
    const int nFrames = GetFrameCount(figures, image, nGroup);
    const SSkeleton s
        = MakeSkeleton(shape, image.eImage, nGroup, eStroke, bTwoHanded, bTwoWeapons, nColumn, nFrame, nFrames);
    // Wipes aCanvas, so the previous frame leaves no trace. Only the chosen layer is drawn, and as
    // DrawBody alone adds a shadow, there is a single one when the layers are put together.
    CCanvas c(aCanvas);
    switch (image.eLayer) {
    case LAYER_BODY:
        DrawBody(c, s, shape, ArmourOf(figures, image.sArmour));
        break;
    case LAYER_HELMET:
        DrawHelmet(c, s);
        break;
    case LAYER_WEAPON:
    case LAYER_SHIELD: {
        // A shield, an off-hand weapon and a bow are held in the left hand.
        const BOOL bLeft = image.eLayer == LAYER_SHIELD || bOffHand || pItem->sKind == "bow" || pItem->sKind == "shield";
        DrawHeld(c, s, *pItem, bLeft ? s.handL : s.handR, bLeft ? s.dirL : s.dirR, bLeft,
            image.eImage == IMAGE_ATTACK);
        break;
    }
    }
    // The outline goes last, over the finished shapes, and before the box is read: it can widen
    // the box by a pixel on each side, which would otherwise be cut off.
    c.Outline();
    std::copy_n(c.GetBox(), 4, aBox);
    return TRUE;
}

BOOL CPaperDollGenerator::MakeImage(const SFigures& figures, const SImage& image, std::vector<BYTE>& aOut, std::string& sError)
{
    if (image.sName.empty() || image.sName.size() > 8) {
        sError = "an image name has 1 to 8 characters: \"" + image.sName + "\"";
        return FALSE;
    }
    CBamWriter bam;
    BYTE aPalette[CBamWriter::PALETTE_SIZE] = {};
    // Blue, green, red, 0: transparent green, the black shadow and outline, the ranges' ramps,
    // grey for the rest.
    aPalette[1] = 255;
    // The ramps end at 4 + 12 × 6 + 11 = 87, so the greys start right after them.
    for (int i = 88; i < 256; i++) {
        aPalette[4 * i] = aPalette[4 * i + 1] = aPalette[4 * i + 2] = static_cast<BYTE>(i / 2);
    }
    for (int r = 0; r < 7; r++) {
        for (int x = 0; x < GRADIENT_WIDTH; x++) {
            const std::array<BYTE, 3> c = RampColour(figures.aColours[r], x);
            // The same formula as in RangeIndex; if one changes, the other must too, or shapes
            // take on the wrong colours.
            const int i = 4 + 12 * r + x;
            aPalette[4 * i] = c[2];
            aPalette[4 * i + 1] = c[1];
            aPalette[4 * i + 2] = c[0];
        }
    }
    bam.SetPalette(aPalette);
    bam.SetCompressedIndex(0);
    const std::vector<int> aGroups = GetGroups(image);
    if (aGroups.empty()) {
        sError = image.sName + ": no groups";
        return FALSE;
    }
    std::vector<BYTE> aCanvas;
    int nNext = 0;
    for (int g : aGroups) {
        // The groups below this one are empty.
        for (; nNext < g * 9; nNext++) {
            if (!bam.AddSequence({}, sError)) {
                return FALSE;
            }
        }
        const int nFrames = GetFrameCount(figures, image, g);
        for (int col = 0; col < 9; col++, nNext++) {
            std::vector<WORD> aLookup;
            for (int f = 0; f < nFrames; f++) {
                int aBox[4];
                if (!DrawFrame(figures, image, g, col, f, aCanvas, aBox, sError)) {
                    return FALSE;
                }
                // Cut to the drawn pixels; the centre keeps the anchor.
                int x0 = aBox[0], y0 = aBox[1], x1 = aBox[2], y1 = aBox[3];
                // Nothing was drawn, as with an item of kind helmet on the weapon layer. A single
                // transparent pixel at the anchor stands in, since the starting box would give a
                // negative width.
                if (x1 < 0) {
                    x0 = ANCHOR_X;
                    y0 = ANCHOR_Y;
                    x1 = ANCHOR_X;
                    y1 = ANCHOR_Y;
                }
                const int w = x1 - x0 + 1, h = y1 - y0 + 1;
                std::vector<BYTE> aCut(static_cast<size_t>(w) * h);
                for (int y = 0; y < h; y++) {
                    std::copy_n(&aCanvas[static_cast<size_t>(y0 + y) * CANVAS + x0], w, &aCut[static_cast<size_t>(y) * w]);
                }
                DWORD nFrame = 0;
                // The centre is the anchor's place within the cut frame: a box that starts 20
                // pixels left of the anchor has centre x 20. This keeps frames of different sizes,
                // and the layers, in register.
                if (!bam.AddRleFrame(static_cast<WORD>(w), static_cast<WORD>(h), static_cast<SHORT>(ANCHOR_X - x0),
                        static_cast<SHORT>(ANCHOR_Y - y0), aCut.data(), &nFrame, sError)) {
                    return FALSE;
                }
                aLookup.push_back(static_cast<WORD>(nFrame));
            }
            if (!bam.AddSequence(aLookup, sError)) {
                return FALSE;
            }
        }
    }
    CWriteStream out;
    if (!bam.Write(out, sError)) {
        return FALSE;
    }
    // Set at the very end, so a failure leaves the caller's aOut unchanged.
    aOut = out.Buffer();
    return TRUE;
}

std::array<BYTE, 3> CPaperDollGenerator::RampColour(const std::array<BYTE, 3>& colour, int x)
{
    std::array<BYTE, 3> c {};
    for (int i = 0; i < 3; i++) {
        const int v = colour[i];
        // Shade 7 is the colour itself. Below it the colour darkens to three tenths, above it goes
        // towards white: 200 becomes 60 at shade 0, stays 200 at 7 and reaches 200 + 55 × 4 / 6 =
        // 236 at 11.
        c[i] = static_cast<BYTE>(x <= 7 ? v * (x + 3) / 10 : v + (255 - v) * (x - 7) / 6);
    }
    return c;
}

BOOL CPaperDollGenerator::MakeGradients(const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError)
{
    json j = json::parse(aRecipe.begin(), aRecipe.end(), nullptr, false);
    // Exactly one member is accepted, so a stray name next to "rows" is an error. The tests run
    // from left to right, and those on "rows" are reached only once it is known to exist.
    if (j.is_discarded() || !j.is_object() || j.size() != 1 || !j.contains("rows") || !j["rows"].is_array()
        || j["rows"].empty() || j["rows"].size() > 256) {
        sError = "the gradient recipe is {\"rows\": [[r, g, b], ...]} with 1 to 256 rows";
        return FALSE;
    }
    const json& jRows = j["rows"];
    std::vector<BYTE> aPixels;
    for (size_t y = 0; y < jRows.size(); y++) {
        std::array<BYTE, 3> c {};
        if (!ReadColour(jRows[y], c)) {
            sError = "gradient row " + std::to_string(y) + " is not [r, g, b]";
            return FALSE;
        }
        // Uses the same ramp as the palette in MakeImage, so a colour listed in both recipes gets
        // the same shades. Rows follow the order of the recipe, with red first in each pixel.
        for (int x = 0; x < GRADIENT_WIDTH; x++) {
            const std::array<BYTE, 3> r = RampColour(c, x);
            aPixels.insert(aPixels.end(), r.begin(), r.end());
        }
    }
    CWriteStream out;
    if (!CBitmapWriter::Write24(GRADIENT_WIDTH, static_cast<DWORD>(jRows.size()), aPixels.data(), out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}
