// The OpenGL bodies of the display mode's drawing primitives, the shared untextured shapes and the
// capture of the frame, on the recording OpenGL table: the calls, their order and their
// arguments, vertices compared exactly as the code forms them (x + 0.2f).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CDeathLogFolder.h"
#include "CTestEngine.h"
#include "CTestTessel.h"
#include "CVidOmn.h"
#include "RecordingGL.h"
#include "TempDir.h"
#include "Video3d.h"
#include "win32/MessageBox.h"

namespace {

// Runs the drawing bodies of a display mode and the free drawing functions against a recorder that
// logs OpenGL calls, then compares the log with vertices, colours and state changes worked out by
// hand. The fixture joins an application, an engine and a mode for each test, and the tests draw
// through that mode. TakeCalls hands over the log and leaves it empty, so what is taken belongs to
// the drawing since the last take. The helpers reduce a log to call names, to one call's
// arguments, or to the shapes sent between glBegin and glEnd. The capture tests run the other way:
// they give the recorder a frame to be read and check the bitmap built from it.
typedef std::pair<double, double> Pt;

// The vertex the code sends for pixel (x, y).
Pt P(int x, int y)
{
    // The sum is formed in float and only then widened, because the recorded arguments are doubles
    // compared with ==. Adding 0.2 in double would differ from the float sum in the low digits and
    // no vertex would match.
    return { static_cast<double>(static_cast<float>(x) + 0.2f),
        static_cast<double>(static_cast<float>(y) + 0.2f) };
}

// One glBegin ... glEnd: the mode, its vertices and the colours set inside it.
struct SShape {
    // -1 is no OpenGL primitive. A default of 0 would read as GL_POINTS.
    double mode = -1;
    // In the order sent; z is checked while parsing and then dropped.
    std::vector<Pt> v;
    // A colour set before glBegin, as the single-colour shapes do, is not here; the tests read
    // that one with ArgsOf.
    std::vector<std::array<double, 4>> colours;
};

// Walks the log once, opening a shape at each glBegin and filling the newest one until glEnd.
// Calls outside a pair are skipped, so state changes need their own checks. The checks in here are
// EXPECT_ and not ASSERT_, since a fatal assertion can only stand in a function returning void.
std::vector<SShape> Shapes(const std::vector<SGLCall>& calls)
{
    std::vector<SShape> shapes;
    bool bInside = false;
    for (const SGLCall& c : calls) {
        if (c.sName == "glBegin") {
            shapes.emplace_back();
            shapes.back().mode = c.aArgs[0];
            bInside = true;
        } else if (c.sName == "glEnd") {
            bInside = false;
        } else if (bInside && c.sName == "glVertex3f") {
            // Pt has no room for z, so a vertex off the z = 0 plane has to be caught here.
            EXPECT_EQ(c.aArgs[2], 0.0);
            shapes.back().v.push_back({ c.aArgs[0], c.aArgs[1] });
        } else if (bInside && c.sName == "glColor4f") {
            shapes.back().colours.push_back({ c.aArgs[0], c.aArgs[1], c.aArgs[2], c.aArgs[3] });
        } else if (bInside) {
            // OpenGL forbids state changes such as glEnable between glBegin and glEnd, so a call
            // other than a vertex or a colour fails the test here.
            ADD_FAILURE() << c.sName << " inside glBegin/glEnd";
        }
    }
    // Catches a log that ends inside a shape, which would leave OpenGL refusing the calls that
    // follow.
    EXPECT_FALSE(bInside) << "glBegin without glEnd";
    return shapes;
}

// Joins the shapes in the order drawn and loses the borders between them; meant for tests that
// count pixels or compare them as a set.
std::vector<Pt> AllVertices(const std::vector<SShape>& shapes)
{
    std::vector<Pt> v;
    for (const SShape& s : shapes) {
        v.insert(v.end(), s.v.begin(), s.v.end());
    }
    return v;
}

// Keeps order and repeats, so comparing the result pins the whole sequence of calls and not just
// which ones occur.
std::vector<std::string> NamesOf(const std::vector<SGLCall>& calls)
{
    std::vector<std::string> names;
    for (const SGLCall& c : calls) {
        names.push_back(c.sName);
    }
    return names;
}

// The arguments of the first call of that name (empty when there is none).
std::vector<double> ArgsOf(const std::vector<SGLCall>& calls, const std::string& sName)
{
    // Stops at the first match. Where a call occurs twice, as glDisable does in the line test, the
    // tests index the log by position instead.
    for (const SGLCall& c : calls) {
        if (c.sName == sName) {
            return c.aArgs;
        }
    }
    // An empty vector makes the caller's comparison fail cleanly when the call is absent, with no
    // index out of range.
    return {};
}

// Same size as the SCREENWIDTH and SCREENHEIGHT set in the fixture, so clipping to it means
// clipping to the screen.
const RECT VID_MODE3D_SCREEN = { 0, 0, 640, 480 };
const COLORREF RED = RGB(255, 0, 0);

// An application with the OpenGL path on, an active engine on an OpenGL-format mode, and the
// recording table in place.
class CVidMode3dTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the application is built, so that each test starts from the same
        // process-wide state whatever ran before it.
        CTestTessel::ResetProcessState();
        m_pApp = std::make_unique<CTestTessel>(m_dir.Path().c_str());
        m_pApp->cVideo.m_b3dAccelerated = TRUE;
        m_pMode = std::make_unique<CVidOmn>();
        // Shifts 0, 8 and 16 put red in the low byte, the layout of a COLORREF.
        m_pMode->m_nRShift = 0;
        m_pMode->m_nGShift = 8;
        m_pMode->m_nBShift = 16;
        m_pEngine = std::make_unique<CTestEngine>("opengl");
        // The engine and the application get plain pointers; the fixture's unique_ptrs stay the
        // owners. TearDown therefore has to take the links apart in a fixed order.
        m_pEngine->pVidMode = m_pMode.get();
        m_pApp->m_pActiveEngine = m_pEngine.get();
        // These belong to the class and not to the mode object, so they are set for each test. The
        // fade's far corner and the scissor's row count depend on them.
        CVidMode::SCREENWIDTH = 640;
        CVidMode::SCREENHEIGHT = 480;
    }
    void TearDown() override
    {
        // The application's link to the engine is cut before the engine dies, and the engine goes
        // before the mode it points to. Another order would leave a live object holding a dangling
        // pointer.
        m_pApp->m_pActiveEngine = nullptr;
        m_pEngine.reset();
        m_pMode.reset();
        m_pApp.reset();
        // Leaves no global application for the next test, whose SetUp builds a new one.
        g_pTessel = nullptr;
    }

    // Valid only between SetUp and TearDown, while the mode exists.
    CVidOmn& Mode() { return *m_pMode; }

    // Declared first, so it is built before the application that takes its path and is destroyed
    // after the other members.
    TempDir m_dir;
    std::unique_ptr<CTestTessel> m_pApp;
    std::unique_ptr<CVidOmn> m_pMode;
    std::unique_ptr<CTestEngine> m_pEngine;
    // A member, so recording spans SetUp, the test and TearDown.
    RecordingGL m_rec;
};

// ---- lines, points, outlines ----------------------------------------------------------------------

TEST_F(CVidMode3dTest, LinesAreClippedAndLengthenedAlongTheirAxis)
{
    // One line to draw, the clip it is cut to, the result expected and the two vertices that
    // should reach OpenGL.
    struct SCase {
        const char* szName;
        INT x1, y1, x2, y2;
        RECT rClip;
        BOOL bResult;
        std::vector<Pt> vertices;
    };
    // OpenGL leaves out the last pixel of a line, so straight lines are sent from the smaller end
    // and made one longer: x 10 to 3 becomes 3 to 11. The clip's bottom counts as inside here: y
    // -3 to 20 in a clip of 0 to 10 is cut to 0 to 10, then lengthened to 11. A diagonal and a
    // single point keep their length.
    const std::vector<SCase> cases = {
        { "right to left", 10, 5, 3, 5, VID_MODE3D_SCREEN, TRUE, { P(3, 5), P(11, 5) } },
        { "downward", 20, 10, 20, 30, VID_MODE3D_SCREEN, TRUE, { P(20, 10), P(20, 31) } },
        { "upward", 20, 30, 20, 10, VID_MODE3D_SCREEN, TRUE, { P(20, 10), P(20, 31) } },
        { "single point", 4, 4, 4, 4, VID_MODE3D_SCREEN, TRUE, { P(4, 4), P(4, 4) } },
        { "clipped, bottom row kept", 2, -3, 2, 20, { 0, 0, 10, 10 }, TRUE, { P(2, 0), P(2, 11) } },
        { "diagonal, no lengthening", 10, 3, 0, 0, VID_MODE3D_SCREEN, TRUE, { P(0, 0), P(10, 3) } },
        { "wholly outside", 20, 20, 30, 25, { 0, 0, 10, 10 }, FALSE, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        m_rec.Clear();
        EXPECT_EQ(Mode().DrawLine3d(c.x1, c.y1, c.x2, c.y2, &c.rClip, RED), c.bResult);
        const std::vector<SGLCall> calls = m_rec.TakeCalls();
        // A line wholly outside the clip must not touch OpenGL at all, not even to set the colour.
        // There are then no calls to index below.
        if (!c.bResult) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        // The list is complete: nothing follows glEnd, so the line leaves blending and texturing
        // off.
        const std::vector<std::string> expected = { "glColor4f", "glDisable", "glDisable", "glLineWidth",
            "glBegin", "glVertex3f", "glVertex3f", "glEnd" };
        EXPECT_EQ(NamesOf(calls), expected);
        EXPECT_EQ(ArgsOf(calls, "glColor4f"), (std::vector<double> { 1, 0, 0, 1 }));
        // The two glDisable calls are told apart by position, which the order checked above makes
        // meaningful.
        EXPECT_EQ(calls[1].aArgs[0], GL_BLEND);
        EXPECT_EQ(calls[2].aArgs[0], GL_TEXTURE_2D);
        EXPECT_EQ(calls[3].aArgs[0], 1.0);
        const std::vector<SShape> shapes = Shapes(calls);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].mode, GL_LINES);
        EXPECT_EQ(shapes[0].v, c.vertices);
    }
}

TEST_F(CVidMode3dTest, PointsAreClippedByPtInRectUnlessTold)
{
    // (10,10) lies exactly on the right and bottom edge of the clip used below, and (9,9) is the
    // last pixel inside it.
    const POINT points[3] = { { 5, 5 }, { 10, 10 }, { 9, 9 } };
    struct SCase {
        INT dx, dy;
        RECT rClip;
        BYTE bNoClip;
        std::vector<Pt> vertices;
    };
    // PtInRect leaves out the right and bottom edges, so (10,10) falls away while (9,9) stays,
    // unless bNoClip is set. The third case shows that the offset is added before the test: (5,5)
    // moves to (105,55) and is kept, while (10,10) moves to (110,60), on the edge of the moved
    // clip, and is dropped.
    const std::vector<SCase> cases = {
        { 0, 0, { 0, 0, 10, 10 }, 0, { P(5, 5), P(9, 9) } },
        { 0, 0, { 0, 0, 10, 10 }, 1, { P(5, 5), P(10, 10), P(9, 9) } },
        { 100, 50, { 100, 50, 110, 60 }, 0, { P(105, 55), P(109, 59) } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.bNoClip);
        m_rec.Clear();
        EXPECT_TRUE(Mode().DrawPoints3d(points, 3, c.dx, c.dy, &c.rClip, RGB(0, 0, 255), c.bNoClip));
        const std::vector<SGLCall> calls = m_rec.TakeCalls();
        // Guards the slice of five names below, which would run past the end of a shorter log.
        ASSERT_GE(calls.size(), 5u);
        const std::vector<std::string> head
            = { "glColor4f", "glDisable", "glDisable", "glPointSize", "glBegin" };
        const std::vector<std::string> names = NamesOf(calls);
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5), head);
        EXPECT_EQ(ArgsOf(calls, "glColor4f"), (std::vector<double> { 0, 0, 1, 1 }));
        const std::vector<SShape> shapes = Shapes(calls);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].mode, GL_POINTS);
        EXPECT_EQ(shapes[0].v, c.vertices);
    }
}

TEST_F(CVidMode3dTest, RectanglesAndPolygonsAreOutlinedByLines)
{
    // The outline runs on right = 20 and bottom = 15 themselves, unlike a fill, where a RECT's
    // right and bottom lie outside.
    const RECT r = { 10, 10, 20, 15 };
    EXPECT_TRUE(Mode().DrawRect3d(&r, &VID_MODE3D_SCREEN, RED));
    std::vector<SShape> shapes = Shapes(m_rec.TakeCalls());
    ASSERT_EQ(shapes.size(), 4u);
    // (10,10)-(20,10), (20,10)-(20,15), (20,15)-(10,15), (10,15)-(10,10), each sent from its top
    // or left end and lengthened by one.
    const std::vector<std::vector<Pt>> rectLines = { { P(10, 10), P(21, 10) }, { P(20, 10), P(20, 16) },
        { P(10, 15), P(21, 15) }, { P(10, 10), P(10, 16) } };
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(shapes[i].mode, GL_LINES);
        EXPECT_EQ(shapes[i].v, rectLines[i]) << i;
    }

    const POINT triangle[3] = { { 0, 0 }, { 10, 0 }, { 10, 10 } };
    // The origin is subtracted from each point: (0,0) less (-5,-5) gives (5,5).
    const POINT origin = { -5, -5 };
    EXPECT_TRUE(Mode().DrawPolygon3d(triangle, 3, &VID_MODE3D_SCREEN, RED, &origin));
    shapes = Shapes(m_rec.TakeCalls());
    ASSERT_EQ(shapes.size(), 3u);
    // (5,5)-(15,5), (15,5)-(15,15), (15,15)-(5,5).
    EXPECT_EQ(shapes[0].v, (std::vector<Pt> { P(5, 5), P(16, 5) }));
    EXPECT_EQ(shapes[1].v, (std::vector<Pt> { P(15, 5), P(15, 16) }));
    // The closing edge, from the last point back to the first. It is a diagonal, so it is sent
    // from its left end (5,5) and is not lengthened.
    EXPECT_EQ(shapes[2].v, (std::vector<Pt> { P(5, 5), P(15, 15) }));

    // No points is a success that draws nothing, so there is no closing edge either.
    EXPECT_TRUE(Mode().DrawPolygon3d(triangle, 0, &VID_MODE3D_SCREEN, RED, &origin));
    EXPECT_TRUE(m_rec.Calls().empty());
}

TEST_F(CVidMode3dTest, FilledPolygonsBlendAtAQuarter)
{
    const POINT square[4] = { { 10, 10 }, { 20, 10 }, { 20, 14 }, { 10, 14 } };
    const POINT origin = { 0, 0 };
    // A clip of one pixel, far from the square. The four vertices are still expected whole, so
    // this body does not cut to the rectangle it is given.
    const RECT rIgnored = { 0, 0, 1, 1 };
    EXPECT_TRUE(Mode().FillPolygon3d(square, 4, &rIgnored, RGB(255, 255, 255), &origin));
    const std::vector<SGLCall> calls = m_rec.TakeCalls();
    // Blending is switched on for the fill and off again after glEnd, so later opaque drawing is
    // not mixed by accident.
    const std::vector<std::string> expected = { "glDisable", "glEnable", "glBlendFunc", "glColor4f",
        "glBegin", "glVertex3f", "glVertex3f", "glVertex3f", "glVertex3f", "glEnd", "glDisable" };
    EXPECT_EQ(NamesOf(calls), expected);
    EXPECT_EQ(calls[0].aArgs[0], GL_TEXTURE_2D);
    EXPECT_EQ(calls[1].aArgs[0], GL_BLEND);
    EXPECT_EQ(calls[2].aArgs, (std::vector<double> { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA }));
    // White at alpha 0.25: a quarter of the fill colour over three quarters of what was there.
    EXPECT_EQ(calls[3].aArgs, (std::vector<double> { 1, 1, 1, 0.25 }));
    EXPECT_EQ(calls.back().aArgs[0], GL_BLEND);
    const std::vector<SShape> shapes = Shapes(calls);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].mode, GL_POLYGON);
    // The corners go out as given; the one-pixel lengthening belongs to lines only.
    EXPECT_EQ(shapes[0].v, (std::vector<Pt> { P(10, 10), P(20, 10), P(20, 14), P(10, 14) }));
}

// ---- arcs, ellipses, reticles ---------------------------------------------------------------------

TEST_F(CVidMode3dTest, ArcRunsFollowTheirSteps)
{
    // A 1 moves the minor axis after its point is drawn. Point 3 is (-3,0); steps[3] = 1 then puts
    // point 4 at (-4,1), and steps[5] = 1 puts point 6 at (-6,2).
    const BYTE steps[7] = { 0, 0, 0, 1, 0, 1, 1 }; // CalculateArc(10, 10)
    // The left edge -3 is still inside, so the x-major run loses its points from x = -4 on. The
    // next rectangle does the same for y.
    const RECT rClip = { -3, -10, 10, 10 };
    const RECT rClipY = { -10, -3, 10, 10 };
    struct SCase {
        const char* szName;
        bool bXMajor;
        const RECT* pClip;
        std::vector<Pt> vertices;
    };
    const std::vector<SCase> cases = {
        { "x-major", true, nullptr, { P(0, 0), P(-1, 0), P(-2, 0), P(-3, 0), P(-4, 1), P(-5, 1), P(-6, 2) } },
        { "x-major clipped", true, &rClip, { P(0, 0), P(-1, 0), P(-2, 0), P(-3, 0) } },
        { "y-major", false, nullptr,
            { P(0, 0), P(0, -1), P(0, -2), P(0, -3), P(1, -4), P(1, -5), P(2, -6) } },
        { "y-major clipped", false, &rClipY, { P(0, 0), P(0, -1), P(0, -2), P(0, -3) } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        m_rec.Clear();
        // The two signs are the x and y directions: the first run goes left and down, the second
        // up and right.
        const INT nEnd = c.bXMajor ? Mode().DrawArcXMajor3d(0, 0, 7, -1, 1, steps, c.pClip, RED)
                                   : Mode().DrawArcYMajor3d(0, 0, 7, 1, -1, steps, c.pClip, RED);
        // The result is the minor coordinate after the last step: three steps hold a 1, so it is
        // 3, one more than the last point's 2. The clipped runs return 3 as well, so points
        // outside the clip are still walked through.
        EXPECT_EQ(nEnd, c.bXMajor ? 3 : 3);
        const std::vector<SShape> shapes = Shapes(m_rec.TakeCalls());
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].mode, GL_POINTS);
        EXPECT_EQ(shapes[0].v, c.vertices);
    }
}

TEST_F(CVidMode3dTest, EllipsesAreCentredOnTheirCentre)
{
    const POINT centre = { 100, 100 };
    const SIZE axes = { 10, 10 };
    EXPECT_TRUE(Mode().DrawEllipse3d(&centre, &axes, &VID_MODE3D_SCREEN, RED));
    const std::vector<Pt> drawn = AllVertices(Shapes(m_rec.TakeCalls()));
    // One quadrant's offsets from the centre; the others are its mirror images.
    const std::vector<std::pair<int, int>> quadrant = { { 0, 10 }, { 1, 10 }, { 2, 10 }, { 3, 10 }, { 4, 9 },
        { 5, 9 }, { 6, 8 }, { 8, 6 }, { 9, 4 }, { 9, 5 }, { 10, 0 }, { 10, 1 }, { 10, 2 }, { 10, 3 } };
    // A set, because an offset of 0 has no separate mirror image: (0,10) gives two points and not
    // four.
    std::set<Pt> expected;
    for (const auto& q : quadrant) {
        for (int sx : { -1, 1 }) {
            for (int sy : { -1, 1 }) {
                expected.insert(P(100 + sx * q.first, 100 + sy * q.second));
            }
        }
    }
    // (0,10) and (10,0) give 2 points each and the other 12 offsets give 4 each: 4 + 48 = 52. As
    // the set below has just as many members, no pixel is sent twice.
    EXPECT_EQ(drawn.size(), 52u);
    EXPECT_EQ(std::set<Pt>(drawn.begin(), drawn.end()), expected);

    // Clipped by PtInRect: nothing at or past the clip's right column.
    const RECT rLeft = { 0, 0, 101, 480 };
    EXPECT_TRUE(Mode().DrawEllipse3d(&centre, &axes, &rLeft, RED));
    for (const Pt& p : AllVertices(Shapes(m_rec.TakeCalls()))) {
        // Column 100 is sent as 100.2 and passes; column 101 would be 101.2.
        EXPECT_LT(p.first, 101.0);
    }
}

TEST_F(CVidMode3dTest, SmallAndDegenerateEllipses)
{
    const POINT centre = { 50, 50 };
    struct SCase {
        SIZE axes;
        bool bDrawn;
    };
    // An axis of 0, a negative one or one far too long draws nothing, yet the call still returns
    // TRUE: a degenerate ellipse is not an error.
    const std::vector<SCase> cases = {
        { { 1, 1 }, true },
        { { 2, 2 }, true },
        { { 2, 20 }, true },
        { { 0, 5 }, false },
        { { 5, -1 }, false },
        { { 100000, 3 }, false },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axes.cx << " x " << c.axes.cy);
        m_rec.Clear();
        EXPECT_TRUE(Mode().DrawEllipse3d(&centre, &c.axes, &VID_MODE3D_SCREEN, RED));
        const std::vector<Pt> drawn = AllVertices(Shapes(m_rec.TakeCalls()));
        EXPECT_EQ(!drawn.empty(), c.bDrawn);
    }
    // A circle of radius 1: the four points around the centre.
    const SIZE one = { 1, 1 };
    m_rec.Clear();
    Mode().DrawEllipse3d(&centre, &one, &VID_MODE3D_SCREEN, RED);
    const std::vector<Pt> drawn = AllVertices(Shapes(m_rec.TakeCalls()));
    EXPECT_EQ(std::set<Pt>(drawn.begin(), drawn.end()),
        (std::set<Pt> { P(50, 49), P(50, 51), P(49, 50), P(51, 50) }));
}

// The reticle of the 2D path for the same description, worked out from its arc and notch rules,
// lands one pixel up and left; here it is centred on the description's centre.
TEST_F(CVidMode3dTest, ReticlesAreTheTwoDimensionalOnesMovedByOne)
{
    // The arcs lie at axis + offset from the centre: 10 + 2 = 12, so the top one peaks at y = 88
    // and the bottom one at y = 112. The tick is the depth of the notch measured inward from
    // there: 88 + 3 = 91 and 112 - 3 = 109.
    CVidMode::RECTICLEDESC desc;
    desc.x = 100;
    desc.y = 100;
    desc.xAxis = 10;
    desc.yAxis = 10;
    desc.xTick = 3;
    desc.yTick = 3;
    desc.xOffset = 2;
    desc.yOffset = 2;
    desc.xTrim = 1;
    desc.yTrim = 1;
    EXPECT_TRUE(Mode().DrawRecticle3d(&desc, &VID_MODE3D_SCREEN, RED));
    const std::vector<SShape> shapes = Shapes(m_rec.TakeCalls());
    std::set<Pt> points;
    // Each chord is kept as the set of its two ends, so neither the direction of a line nor the
    // order of the lines matters.
    std::set<std::set<Pt>> chords;
    for (const SShape& s : shapes) {
        if (s.mode == GL_POINTS) {
            points.insert(s.v.begin(), s.v.end());
        } else {
            // Arcs come as points and notches as lines; another primitive ends the test.
            ASSERT_EQ(s.mode, GL_LINES);
            ASSERT_EQ(s.v.size(), 2u);
            chords.insert(std::set<Pt>(s.v.begin(), s.v.end()));
        }
    }
    const std::set<Pt> expectedPoints = {
        // top
        P(100, 88),
        P(99, 88),
        P(98, 88),
        P(97, 88),
        P(96, 89),
        P(101, 88),
        P(102, 88),
        P(103, 88),
        P(104, 89),
        // bottom
        P(100, 112),
        P(99, 112),
        P(98, 112),
        P(97, 112),
        P(96, 111),
        P(101, 112),
        P(102, 112),
        P(103, 112),
        P(104, 111),
        // left
        P(88, 100),
        P(88, 99),
        P(88, 98),
        P(88, 97),
        P(89, 96),
        P(89, 95),
        P(88, 101),
        P(88, 102),
        P(88, 103),
        P(89, 104),
        P(89, 105),
        // right
        P(112, 100),
        P(112, 99),
        P(112, 98),
        P(112, 97),
        P(111, 96),
        P(111, 95),
        P(112, 101),
        P(112, 102),
        P(112, 103),
        P(111, 104),
        P(111, 105),
    };
    EXPECT_EQ(points, expectedPoints);
    // Two chords for each side, running from the ends of its arc to the tip of its notch: at the
    // top from (95,89) and (105,89) to (100,91).
    const std::set<std::set<Pt>> expectedChords = {
        { P(95, 89), P(100, 91) },
        { P(105, 89), P(100, 91) },
        { P(95, 111), P(100, 109) },
        { P(105, 111), P(100, 109) },
        { P(90, 94), P(91, 100) },
        { P(90, 106), P(91, 100) },
        { P(110, 94), P(109, 100) },
        { P(110, 106), P(109, 100) },
    };
    EXPECT_EQ(chords, expectedChords);
}

TEST_F(CVidMode3dTest, ReticleEdgeCasesStayInTheirBuffers)
{
    CVidMode::RECTICLEDESC desc;
    // Zeroes the ticks, offsets and trims, which the first call below uses as they are.
    std::memset(&desc, 0, sizeof(desc));
    desc.x = 300;
    desc.y = 200;
    desc.xAxis = 0;
    desc.yAxis = 8;
    // As with ellipses, an axis of 0 draws nothing and still succeeds.
    EXPECT_TRUE(Mode().DrawRecticle3d(&desc, &VID_MODE3D_SCREEN, RED));
    EXPECT_TRUE(m_rec.TakeCalls().empty());
    // Circles of radius 1 and 2, tall reticles and trims that lengthen the runs past the pattern.
    for (SHORT nTrim : { 0, -40 }) {
        for (const std::pair<SHORT, SHORT>& axes :
            std::vector<std::pair<SHORT, SHORT>> { { 1, 1 }, { 2, 2 }, { 3, 30 } }) {
            desc.xAxis = axes.first;
            desc.yAxis = axes.second;
            desc.xTrim = nTrim;
            desc.yTrim = nTrim;
            EXPECT_TRUE(Mode().DrawRecticle3d(&desc, &VID_MODE3D_SCREEN, RED));
            // Only checks that something was drawn in well-formed shapes; the exact pixels are
            // pinned by the test above.
            EXPECT_FALSE(Shapes(m_rec.TakeCalls()).empty());
        }
    }
}

// ---- fills and shaded shapes ----------------------------------------------------------------------

TEST_F(CVidMode3dTest, RectangleFills)
{
    // Alpha fill, cut to the clip.
    const float colour[4] = { 0.25f, 0.5f, 0.75f, 1.0f };
    // Reaches 10 pixels past the screen's right and bottom, so it is cut to (630,470)-(640,480).
    const RECT rCorner = { 630, 470, 650, 490 };
    FillRectAlpha3d(&rCorner, &VID_MODE3D_SCREEN, colour);
    std::vector<SGLCall> calls = m_rec.TakeCalls();
    const std::vector<std::string> alphaNames = { "glDisable", "glEnable", "glBlendFunc", "glColor4f",
        "glBegin", "glVertex3f", "glVertex3f", "glVertex3f", "glVertex3f", "glEnd", "glDisable" };
    EXPECT_EQ(NamesOf(calls), alphaNames);
    EXPECT_EQ(ArgsOf(calls, "glBlendFunc"), (std::vector<double> { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA }));
    EXPECT_EQ(ArgsOf(calls, "glColor4f"), (std::vector<double> { 0.25, 0.5, 0.75, 1.0 }));
    std::vector<SShape> shapes = Shapes(calls);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].mode, GL_TRIANGLE_STRIP);
    // Strip order zigzags: both left corners, then both right ones. The quads further down go
    // round the outline instead; swapping the two orders would fold the shape over itself.
    EXPECT_EQ(shapes[0].v, (std::vector<Pt> { P(630, 470), P(630, 480), P(640, 470), P(640, 480) }));
    const RECT rOutside = { 700, 0, 800, 10 };
    FillRectAlpha3d(&rOutside, &VID_MODE3D_SCREEN, colour);
    // A fill cut down to nothing makes no state changes either.
    EXPECT_TRUE(m_rec.TakeCalls().empty());

    // Opaque fill: no blending touched.
    const RECT r = { 10, 10, 20, 20 };
    FillRect3d(RGB(255, 0, 0), &r);
    calls = m_rec.TakeCalls();
    // Blending is neither set up nor switched off here, so the opaque fill relies on the state it
    // finds.
    for (const SGLCall& c : calls) {
        EXPECT_NE(c.sName, "glBlendFunc");
        EXPECT_NE(c.sName, "glEnable");
        if (c.sName == "glDisable") {
            EXPECT_EQ(c.aArgs[0], GL_TEXTURE_2D);
        }
    }
    EXPECT_EQ(ArgsOf(calls, "glColor4f"), (std::vector<double> { 1, 0, 0, 1 }));
    shapes = Shapes(calls);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].mode, GL_QUADS);
    EXPECT_EQ(shapes[0].v, (std::vector<Pt> { P(10, 10), P(10, 20), P(20, 20), P(20, 10) }));

    // Modulation: the colour / 512, blended 2 x source x destination.
    struct SModulate {
        COLORREF rgb;
        double fChannel;
    };
    // The blend gives source x destination + destination x source, twice the product, hence the
    // division by 512. 0x80 gives 128/512 = 0.25 and so halves the destination; 0xFF gives 255/256
    // of it, nearly unchanged; 0 gives black.
    for (const SModulate& m :
        std::vector<SModulate> { { 0x808080, 0.25 }, { 0xFFFFFF, 255.0f / 512.0f }, { 0, 0 } }) {
        SCOPED_TRACE(m.rgb);
        ModulateRect3d(m.rgb, &r);
        calls = m_rec.TakeCalls();
        const std::vector<std::string> names = { "glDisable", "glEnable", "glBlendFunc", "glColor4f",
            "glBegin", "glVertex3f", "glVertex3f", "glVertex3f", "glVertex3f", "glEnd", "glDisable" };
        EXPECT_EQ(NamesOf(calls), names);
        EXPECT_EQ(ArgsOf(calls, "glBlendFunc"), (std::vector<double> { GL_DST_COLOR, GL_SRC_COLOR }));
        EXPECT_EQ(
            ArgsOf(calls, "glColor4f"), (std::vector<double> { m.fChannel, m.fChannel, m.fChannel, 1.0 }));
        EXPECT_EQ(calls.back().aArgs[0], GL_BLEND);
    }
}

TEST_F(CVidMode3dTest, ShadedShapesGiveEachVertexItsColour)
{
    const ShadedVertex quad[4] = { { 0, 0, 1, 0, 0, 0.5f }, { 0, 10, 0, 1, 0, 0.25f },
        { 10.5f, 10, 0, 0, 1, 1 }, { 10, 0, 0.1f, 0.2f, 0.3f, 0 } };
    const ShadedVertex fan[5] = { { 5, 5, 0, 0, 0, 1 }, { 0, 0, 0, 0, 0, 0 }, { 0, 10, 0, 0, 0, 0 },
        { 10, 10, 0, 0, 0, 0 }, { 10, 0, 0, 0, 0, 0 } };
    // The draw call is held as a closure, so functions with different parameters can share one set
    // of checks.
    struct SCase {
        const char* szName;
        std::function<void()> draw;
        double mode;
        const ShadedVertex* pVertices;
        size_t nCount;
    };
    // The same four vertices go through the quad and the polygon function, and both must come out
    // as GL_QUADS.
    const std::vector<SCase> cases = {
        { "quad", [&] { DrawShadedQuad3d(quad); }, GL_QUADS, quad, 4 },
        { "polygon", [&] { DrawShadedPolygon3d(quad, 4); }, GL_QUADS, quad, 4 },
        { "fan", [&] { DrawShadedFan3d(fan, 5); }, GL_TRIANGLE_FAN, fan, 5 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        c.draw();
        const std::vector<SGLCall> calls = m_rec.TakeCalls();
        ASSERT_GE(calls.size(), 5u);
        const std::vector<std::string> head = { "glDisable", "glEnable", "glBlendFunc", "glBegin" };
        const std::vector<std::string> names = NamesOf(calls);
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4), head);
        EXPECT_EQ(
            ArgsOf(calls, "glBlendFunc"), (std::vector<double> { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA }));
        EXPECT_EQ(calls.back().sName, "glDisable");
        EXPECT_EQ(calls.back().aArgs[0], GL_BLEND);
        // Each vertex straight after its colour.
        std::vector<SGLCall> inside(calls.begin() + 4, calls.end() - 2);
        // The slice drops the four calls of the head and the closing glEnd and glDisable, which
        // leaves one colour and one vertex call for each vertex.
        ASSERT_EQ(inside.size(), 2 * c.nCount);
        for (size_t i = 0; i < c.nCount; i++) {
            const ShadedVertex& v = c.pVertices[i];
            EXPECT_EQ(inside[2 * i].sName, "glColor4f");
            EXPECT_EQ(inside[2 * i].aArgs, (std::vector<double> { v.red, v.green, v.blue, v.alpha }));
            EXPECT_EQ(inside[2 * i + 1].sName, "glVertex3f");
            EXPECT_EQ(inside[2 * i + 1].aArgs, (std::vector<double> { v.x + 0.2f, v.y + 0.2f, 0 }));
        }
        EXPECT_EQ(Shapes(calls)[0].mode, c.mode);
    }
}

int VidMode3dQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    // Answers at once, so a failed assertion in the death test does not wait for someone to close
    // a dialog.
    return IDOK;
}

TEST_F(CVidMode3dTest, ShadedPolygonsHaveFourVertices)
{
    // The contents do not matter; the count of 3 is what must be refused.
    const ShadedVertex triangle[3] = {};
    CDeathLogFolder logs("TAVREL_SHADED_DEATH_DIR");
    // The statement runs in a child process. The logs are opened and the message box hook is set
    // in there, so the parent's own state stays as it was.
    EXPECT_DEATH(
        {
            logs.OpenLogs();
            PlSetMessageBoxHook(VidMode3dQuietBox, nullptr);
            DrawShadedPolygon3d(triangle, 3);
        },
        "");
    // Memory changed in the child never reaches the parent, so the text of the assertion is read
    // from the log file, and only by the parent.
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("nVertices == 4"), std::string::npos) << logs.ErrorLog();
    }
}

TEST_F(CVidMode3dTest, FadeCoversTheScreenByTheFadeLevel)
{
    struct SCase {
        BYTE nFade;
        BYTE nBrightness;
        double fChannel;
        double fAlpha;
    };
    // Alpha is 1 - fade / 30: a level of 30 is fully clear, 15 is half and 0 hides the picture. A
    // brightness of 40 gives a channel of 41/255, while 0 gives plain black and not 1/255.
    const std::vector<SCase> cases = {
        { 15, 0, 0, 0.5 },
        { 30, 0, 0, 0 },
        { 0, 0, 0, 1 },
        { 15, 40, 41.0f / 255.0f, 0.5 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.nFade));
        Mode().m_nFade = c.nFade;
        Mode().m_nBrightnessCorrection = c.nBrightness;
        FadeScreen3d();
        const std::vector<SGLCall> calls = m_rec.TakeCalls();
        EXPECT_EQ(ArgsOf(calls, "glColor4f"),
            (std::vector<double> { c.fChannel, c.fChannel, c.fChannel, c.fAlpha }));
        EXPECT_EQ(
            ArgsOf(calls, "glBlendFunc"), (std::vector<double> { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA }));
        const std::vector<SShape> shapes = Shapes(calls);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].mode, GL_QUADS);
        // The far corner carries the 0.2 shift but the near one is plain 0, so the quad reaches
        // across the whole screen with no uncovered strip at the left or top.
        const double w = 640.2f;
        const double h = 480.2f;
        EXPECT_EQ(shapes[0].v, (std::vector<Pt> { { 0, 0 }, { 0, h }, { w, h }, { w, 0 } }));
        EXPECT_EQ(calls.back().sName, "glDisable");
        EXPECT_EQ(calls.back().aArgs[0], GL_BLEND);
    }
    Mode().m_nBrightnessCorrection = 0;

    // Only on the OpenGL path.
    m_pApp->cVideo.m_b3dAccelerated = FALSE;
    // With the flag off these four functions must make no calls: each finds out for itself whether
    // the OpenGL path is on, so callers need not ask.
    FadeScreen3d();
    SetScissorRect3d(&VID_MODE3D_SCREEN);
    EnableScissor3d();
    DisableScissor3d();
    EXPECT_TRUE(m_rec.TakeCalls().empty());
}

TEST_F(CVidMode3dTest, ScissorRectanglesCountRowsFromTheBottom)
{
    const RECT r = { 0, 0, 640, 100 };
    SetScissorRect3d(&r);
    const RECT r2 = { 100, 100, 200, 150 };
    SetScissorRect3d(&r2);
    EnableScissor3d();
    DisableScissor3d();
    const std::vector<SGLCall> calls = m_rec.TakeCalls();
    ASSERT_EQ(
        NamesOf(calls), (std::vector<std::string> { "glScissor", "glScissor", "glEnable", "glDisable" }));
    // glScissor measures from the lower left corner and takes a size, not a second corner: y = 480
    // - 100 = 380. The second rectangle gives 480 - 150 = 330, with width 100 and height 50.
    EXPECT_EQ(calls[0].aArgs, (std::vector<double> { 0, 380, 640, 100 }));
    EXPECT_EQ(calls[1].aArgs, (std::vector<double> { 100, 330, 100, 50 }));
    EXPECT_EQ(calls[2].aArgs[0], GL_SCISSOR_TEST);
    EXPECT_EQ(calls[3].aArgs[0], GL_SCISSOR_TEST);
}

// ---- capture ----------------------------------------------------------------------------------------

DWORD ReadDword(const BYTE* p)
{
    // Built from bytes because the header's fields sit at offsets such as 2 and 10, which are not
    // aligned for a DWORD. The casts come before the shifts, since shifting a promoted byte by 24
    // could reach the sign bit of an int.
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16)
        | (static_cast<DWORD>(p[3]) << 24);
}

WORD ReadWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// A 640 x 480 frame whose screen pixel (x, y) (rows from the top) holds red x, green y and blue
// x + 2y, alpha 255; given to the recorder with row 0 at the bottom.
std::vector<BYTE> PositionFrame()
{
    std::vector<BYTE> frame(640 * 480 * 4);
    for (int fy = 0; fy < 480; fy++) {
        // Row 0 of the frame is the bottom of the screen, as glReadPixels delivers it, so fy = 0
        // holds screen row 479.
        const int y = 479 - fy;
        for (int x = 0; x < 640; x++) {
            BYTE* p = &frame[(static_cast<size_t>(fy) * 640 + x) * 4];
            // The casts keep the low byte, so values repeat after 256. A test comparing with this
            // frame has to wrap in the same way.
            p[0] = static_cast<BYTE>(x);
            p[1] = static_cast<BYTE>(y);
            p[2] = static_cast<BYTE>(x + 2 * y);
            // Alpha marks a pixel as really read: the capture treats a frame whose alpha is 0
            // throughout as failed.
            p[3] = 255;
        }
    }
    return frame;
}

TEST_F(CVidMode3dTest, CaptureSizesAndHeaders)
{
    m_rec.SetReadFrame(640, 480, PositionFrame());
    struct SCase {
        RECT r;
        SHORT nScale;
        DWORD nWidth, nHeight, nPadding, nSize;
    };
    // The scale divides and drops the remainder: 100 / 3 = 33. Rows are padded to a multiple of 4:
    // 3 x 33 = 99 takes 1 byte more, so the size is 54 + 33 x 100 = 3354. A width of 160 gives
    // rows of 480 bytes, which need none.
    const std::vector<SCase> cases = {
        { { 0, 0, 640, 480 }, 4, 160, 120, 0, 57654 },
        { { 0, 0, 100, 100 }, 3, 33, 33, 1, 3354 },
        { { 0, 0, 640, 480 }, 1, 640, 480, 0, 921654 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nScale);
        BYTE* pBmp = nullptr;
        DWORD nSize = 0;
        ASSERT_TRUE(Mode().GetScreenBitmap3d(&pBmp, 0, &c.r, &nSize, c.nScale));
        // The capture allocates the bitmap and the caller has to release it with delete[].
        std::unique_ptr<BYTE[]> owned(pBmp);
        EXPECT_EQ(nSize, c.nSize);
        EXPECT_EQ(pBmp[0], 'B');
        EXPECT_EQ(pBmp[1], 'M');
        // Read field by field in file order. The height is positive, which in a BMP means that the
        // bottom row comes first.
        const std::vector<DWORD> header = { ReadDword(pBmp + 2), ReadWord(pBmp + 6), ReadWord(pBmp + 8),
            ReadDword(pBmp + 10), ReadDword(pBmp + 14), ReadDword(pBmp + 18), ReadDword(pBmp + 22),
            ReadWord(pBmp + 26), ReadWord(pBmp + 28), ReadDword(pBmp + 30), ReadDword(pBmp + 34),
            ReadDword(pBmp + 38), ReadDword(pBmp + 42), ReadDword(pBmp + 46), ReadDword(pBmp + 50) };
        EXPECT_EQ(header,
            (std::vector<DWORD> {
                c.nSize, 0, 0, 54, 40, c.nWidth, c.nHeight, 1, 24, 0, 0, 0, 0, 16777216, 0 }));
        // Padding written as 0.
        const DWORD nRow = 3 * c.nWidth + c.nPadding;
        for (DWORD y = 0; y < c.nHeight; y++) {
            for (DWORD i = 3 * c.nWidth; i < nRow; i++) {
                ASSERT_EQ(pBmp[54 + y * nRow + i], 0) << y;
            }
        }
    }
}

TEST_F(CVidMode3dTest, CaptureAveragesBlocksFromTheBottomUp)
{
    m_rec.SetReadFrame(640, 480, PositionFrame());
    // The second rectangle starts away from the corner, so a mistake in the left offset or in the
    // turned-over rows would show.
    for (const RECT& r : { RECT { 0, 0, 100, 100 }, RECT { 10, 20, 110, 120 } }) {
        SCOPED_TRACE(r.left);
        const SHORT nScale = 3;
        BYTE* pBmp = nullptr;
        DWORD nSize = 0;
        ASSERT_TRUE(Mode().GetScreenBitmap3d(&pBmp, 0, &r, &nSize, nScale));
        std::unique_ptr<BYTE[]> owned(pBmp);
        const std::vector<SGLCall> calls = m_rec.TakeCalls();
        // The back buffer holds the frame just drawn and not yet shown.
        EXPECT_EQ(ArgsOf(calls, "glReadBuffer"), (std::vector<double> { GL_BACK }));
        const std::vector<double> read = ArgsOf(calls, "glReadPixels");
        ASSERT_EQ(read.size(), 7u);
        // The lower edge is counted from the bottom: 480 - 100 = 380 for the first rectangle and
        // 480 - 120 = 360 for the second. All 100 rows and columns are read, though the scale of 3
        // uses only 99 rows. The seventh argument is the destination address and is not compared.
        EXPECT_EQ(std::vector<double>(read.begin(), read.begin() + 6),
            (std::vector<double> {
                static_cast<double>(r.left), 480.0 - r.bottom, 100, 100, GL_RGBA, GL_UNSIGNED_BYTE }));
        std::vector<std::pair<double, double>> stores;
        for (const SGLCall& c : calls) {
            if (c.sName == "glPixelStorei") {
                stores.push_back({ c.aArgs[0], c.aArgs[1] });
            }
        }
        EXPECT_EQ(stores,
            (std::vector<std::pair<double, double>> {
                { GL_PACK_ALIGNMENT, 1 }, { GL_UNPACK_ALIGNMENT, 1 } }));

        // File row 0 averages the screen rows 97 ... 99 of the rectangle; the top row is left out.
        const DWORD nRow = 3 * 33 + 1;
        for (int row = 0; row < 33; row++) {
            // Blocks go upward from the bottom edge: row 0 ends at r.top + 99 and row 32 at r.top
            // + 3, covering rows 1 to 3, so the odd row left over is the top one.
            const int nBottom = r.top + 99 - 3 * row; // the block's lowest screen row
            for (int col = 0; col < 33; col++) {
                const int nLeft = r.left + 3 * col;
                // 33 blocks of 3 cover only 99 columns, so the last block takes the spare one too
                // and averages 12 pixels instead of 9.
                const int nRight = (col == 32) ? r.left + 100 : nLeft + 3;
                int sums[3] = { 0, 0, 0 };
                int n = 0;
                for (int y = nBottom - 2; y <= nBottom; y++) {
                    for (int x = nLeft; x < nRight; x++) {
                        // Blue wraps before it is summed, because the capture averages stored
                        // bytes: x = 109, y = 119 gives 347, stored as 91. Red and green stay
                        // below 256 in both rectangles. The sums stand in the file's order: blue,
                        // green, red.
                        sums[0] += static_cast<BYTE>(x + 2 * y);
                        sums[1] += y;
                        sums[2] += x;
                        n++;
                    }
                }
                const BYTE* p = pBmp + 54 + row * nRow + col * 3;
                // The average is cut down, not rounded.
                ASSERT_EQ((std::vector<int> { p[0], p[1], p[2] }),
                    (std::vector<int> { sums[0] / n, sums[1] / n, sums[2] / n }))
                    << "row " << row << " column " << col;
            }
        }
        // The last pixel of a row takes four columns: red (96 + ... + 99) / 4, green rows 97 ... 99.
        const BYTE* pLast = pBmp + 54 + 32 * 3;
        // (96 + 97 + 98 + 99) / 4 is 97.5, cut to 97; for green, (97 + 98 + 99) / 3 is exactly 98.
        EXPECT_EQ(pLast[2], r.left + 97);
        EXPECT_EQ(pLast[1], r.top + 98);
    }
}

TEST_F(CVidMode3dTest, CaptureRefusals)
{
    m_rec.SetReadFrame(640, 480, PositionFrame());
    const RECT r = { 0, 0, 100, 100 };
    const RECT rInverted = { 100, 0, 0, 100 };
    const RECT rFlat = { 0, 50, 100, 50 };
    struct SCase {
        const char* szName;
        const RECT* pRect;
        SHORT nScale;
    };
    // A scale below 1 would divide by zero or turn the size negative, and an inverted or flat
    // rectangle has no pixels. Each is refused before the frame is read, and the caller's pointer
    // is set to null, so an old value cannot be taken for a bitmap.
    for (const SCase& c : std::vector<SCase> { { "scale 0", &r, 0 }, { "scale -1", &r, -1 },
             { "right < left", &rInverted, 1 }, { "no rows", &rFlat, 1 } }) {
        SCOPED_TRACE(c.szName);
        BYTE* pBmp = reinterpret_cast<BYTE*>(&m_rec); // anything but null
        DWORD nSize = 0;
        EXPECT_FALSE(Mode().GetScreenBitmap3d(&pBmp, 0, c.pRect, &nSize, c.nScale));
        EXPECT_EQ(pBmp, nullptr);
        EXPECT_EQ(m_rec.Count("glReadPixels"), 0u);
    }

    // A read that writes nothing (outside the recorder's frame) leaves every alpha 0: failed.
    m_rec.SetReadFrame(0, 0, {});
    BYTE* pBmp = nullptr;
    DWORD nSize = 0;
    EXPECT_FALSE(Mode().GetScreenBitmap3d(&pBmp, 0, &r, &nSize, 1));
    EXPECT_EQ(pBmp, nullptr);

    // An all-white frame is a good capture of white pixels.
    m_rec.SetReadFrame(640, 480, std::vector<BYTE>(640 * 480 * 4, 0xFF));
    ASSERT_TRUE(Mode().GetScreenBitmap3d(&pBmp, 0, &r, &nSize, 4));
    std::unique_ptr<BYTE[]> owned(pBmp);
    for (DWORD i = 0; i < 25 * 25 * 3; i++) {
        // A scale of 4 gives 25 x 25 pixels in rows of 75 bytes plus 1 of padding. The index steps
        // over that byte: i = 75 lands on 54 + 76, the start of the second row.
        ASSERT_EQ(pBmp[54 + (i / 75) * 76 + i % 75], 0xFF) << i;
    }
}

TEST_F(CVidMode3dTest, CaptureFailsOnAnOpenGLError)
{
    m_rec.QueueErrors({ GL_INVALID_OPERATION });
    // First shows that a queued error reaches CheckGLError and makes it return false; otherwise
    // the failed capture below would prove little.
    if (CheckGLError(TRUE)) {
        FAIL() << "CheckGLError did not read the queued error";
    }
    m_rec.SetReadFrame(640, 480, PositionFrame());
    // Queued again because the check above has used up the first one. The frame is good, so the
    // error is the only cause left for a failure.
    m_rec.QueueErrors({ GL_INVALID_OPERATION });
    const RECT r = { 0, 0, 100, 100 };
    BYTE* pBmp = nullptr;
    DWORD nSize = 0;
    EXPECT_FALSE(Mode().GetScreenBitmap3d(&pBmp, 0, &r, &nSize, 1));
    EXPECT_EQ(pBmp, nullptr);
}

// ---- text -------------------------------------------------------------------------------------------

TEST_F(CVidMode3dTest, DebugTextTakesTheModesFontInItsColour)
{
    // Only the font's colour is checked, since it is the visible trace these calls leave on the
    // mode.
    Mode().DrawTextGDI3d(0, "Build", 1, 465, RGB(255, 0, 0));
    EXPECT_EQ(Mode().m_font.m_rgbForeground, RGB(255, 0, 0));
    // The OpenGL path reaches it through DrawTextGDI.
    Mode().DrawTextGDI(0, "Build", 1, 465, RGB(0, 255, 0));
    EXPECT_EQ(Mode().m_font.m_rgbForeground, RGB(0, 255, 0));
}

// The 2D entry points reach their OpenGL bodies.
TEST_F(CVidMode3dTest, TheDrawingEntriesRouteToTheOpenGLBodies)
{
    Mode().DrawLine(10, 5, 3, 5, 0, VID_MODE3D_SCREEN, RED);
    // The same line as the first case of the line test; equal vertices show that this entry passes
    // its arguments on in the right order.
    EXPECT_EQ(AllVertices(Shapes(m_rec.TakeCalls())), (std::vector<Pt> { P(3, 5), P(11, 5) }));
    Mode().DrawRect(RECT { 10, 10, 20, 15 }, 0, VID_MODE3D_SCREEN, RED);
    EXPECT_EQ(Shapes(m_rec.TakeCalls()).size(), 4u);
    Mode().DrawEllipse(POINT { 100, 100 }, SIZE { 10, 10 }, VID_MODE3D_SCREEN, RED);
    // The 52 pixels of the same ellipse drawn directly above. Counts are enough here, because the
    // exact shapes are pinned by the tests of the bodies.
    EXPECT_EQ(AllVertices(Shapes(m_rec.TakeCalls())).size(), 52u);
    const POINT triangle[3] = { { 0, 0 }, { 10, 0 }, { 10, 10 } };
    Mode().DrawPolygon(triangle, 3, VID_MODE3D_SCREEN, RED, POINT { 0, 0 });
    EXPECT_EQ(Shapes(m_rec.TakeCalls()).size(), 3u);
}

} // namespace
