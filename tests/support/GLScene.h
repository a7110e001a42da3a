// GLScene: named scenes drawn through the OpenGL display on a real context, compared with the
// 32-bit software reference (VidRef).
//
// Open brings the display up the way the game does: "3D Acceleration" on, the application's
// start-up loads the system's OpenGL library, makes its main window an OpenGL window and calls
// CVideo::Initialize3d; the test engine then activates mode 0 (640 x 480) on it. Nothing of the
// context is made by the fixture itself. Open prints the renderer (GL_RENDERER) once per process.
// A test opens the context once and draws every scene it wants on it.
//
// While a scene is drawn, a RecordingGL stands in the entry-point table and forwards every call to
// the real entry points, so that each draw's texture uploads, vertices and states are known. The
// frame is read back from the back buffer with glReadPixels (through the table) before the swap.
//
// Comparison rules:
// - SCENE_OPAQUE holds only content that must equal the reference exactly (every channel of every
//   pixel): the M640 mosaic, 12 tiles loaded into texture names 8 ... 19, an 8-bit and a keyed
//   24-bit bitmap, the SPRITE frames at six places (mirrored either way, cut by each clip edge,
//   shadows opaque), WIDE (520 wide, in blocks through the back-surface protocol), an FX
//   composition of two frames, FillRect3d, points, axis-aligned lines, a rectangle outline, an
//   ellipse (against the reference's moved by (1, 1)), GRID8 text without colours and particle
//   dots.
// - SCENE_BLEND holds draws whose arithmetic OpenGL's blender does: sprites at nTransVal 64 and
//   128, a sprite half under a wall polygon, tiles at alpha 128 (plain and stencilled; the fog of
//   war over tiles is the areas' own and is not drawn here), the translucent shadow, the brightest
//   and the colour-multiply blends, the modulated rectangle, shaded quads, FillPolygon3d (alpha
//   0.25), coloured text and the screen fade. Each draw is checked on its own: the frame is read
//   just before it, the draw's recorded calls are replayed in real numbers on the 8-bit values that
//   reach the blender (the texels as uploaded, the frame read back, vertex colours rounded to 8
//   bits) with the blend function the draw must use, and every channel of every pixel the draw
//   covers must lie within 1 of that; every other pixel must be unchanged. Every draw made with
//   blending on must use the blend function of its kind of draw.
// On a mismatch the frames (expected, actual, difference; for blends also the frame before) are
// written as BMP files into $TMPDIR (else /tmp) and the message names the first differing pixel.
//
// Threads: the main thread only (it holds the context).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CSpriteFixture.h"
#include "RecordingGL.h"
#include "VidRef.h"

class GLScene : public CSpriteFixture {
public:
    enum EScene { SCENE_OPAQUE, SCENE_BLEND };
    static const char* SceneName(EScene eScene);

    // The game size the scenes are drawn at.
    static const int WIDTH = 640;
    static const int HEIGHT = 480;

protected:
    void BeforeStart() override;
    void TearDown() override;

    // The real context, brought up through the game's start-up on mode 0 (asserts on failure).
    void Open();
    // Draws the scene through OpenGL and compares it by its rules: empty when it meets them, else
    // what differs.
    std::string DrawAndCompare(EScene eScene);

    // The back buffer as a 32-bit image (X8R8G8B8, top row first), read through the table.
    VidRef::Image ReadFrame();
    // The renderer's name (GL_RENDERER), "" without a context.
    static std::string Renderer();

private:
    std::string DrawOpaque();
    std::string DrawBlend();

    std::unique_ptr<RecordingGL> m_pRecorder;
};
