// GLScene: the OpenGL scenes and their comparison rules (see the header).
#include "GLScene.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "BmpBuilder.h"
#include "CKeyTable.h"
#include "CParticle.h"
#include "CResRef.h"
#include "CResTile.h"
#include "CTessel.h"
#include "CTestEngine.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidMosaic.h"
#include "CVidPoly.h"
#include "CVidTile.h"
#include "MosBuilder.h"
#include "TisBuilder.h"
#include "Video3d.h"
#include "gl/GLTable.h"
#include "win32/Ini.h"
#include "win32/MessageBox.h"

namespace {

// The colour-multiply blend of sprites (the frame times the background, added).
const DWORD COLOUR_MULTIPLY = 0x200;

// Every full-screen clip of the scenes uses this rectangle. Right and bottom are one past the last
// pixel, so a rectangle of this kind covers left <= x < right and top <= y < bottom.
const RECT SCREEN = { 0, 0, GLScene::WIDTH, GLScene::HEIGHT };

VidRef::Rect RefRect(const RECT& r)
{
    return VidRef::Rect { r.left, r.top, r.right, r.bottom };
}

// ---- the scene's data --------------------------------------------------------------------------------

std::vector<RGBQUAD> GreenInEntry0Only(std::vector<RGBQUAD> aPalette);

// GRID8: 256 glyphs 8 wide; sequence 0's frame 0 x 8 and sequence 1's 0 x 10 (base 8, line 10);
// the glyph of code c (sequence c - 1) is 8 x 10 with its centre at (0, 8): a border row and column
// in index 200, c's bits (bit k in column k) set in index 128 on rows 2 to 7, the rest index 0
// (the run-length index, transparent).
BamBuilder Grid8()
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    bam.SetPalette(GreenInEntry0Only(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 8)));
    // Sequence s holds the glyph of code s + 1, and the modulo lets s = 255 stand for code 0. For
    // example s = 66 gives c = 67 (0x43, bits 0, 1 and 6): column 0 belongs to the border, and
    // columns 1 and 6 get index 128 on rows 2 to 7.
    for (int s = 0; s < 256; s++) {
        BamFrameSpec frame;
        // These two frames have no pixels and keep only a height, so aPixels stays empty for them.
        if (s == 0 || s == 1) {
            frame.nWidth = 0;
            frame.nHeight = static_cast<WORD>(s == 0 ? 8 : 10);
        } else {
            const int c = (s + 1) % 256;
            frame.nWidth = 8;
            frame.nHeight = 10;
            frame.nCentreX = 0;
            frame.nCentreY = 8;
            frame.aPixels.assign(80, 0);
            for (int y = 0; y < 10; y++) {
                for (int x = 0; x < 8; x++) {
                    BYTE n = 0;
                    // The border is tested before the bits, so row 0 and column 0 are 200 whatever
                    // the code is.
                    if (y == 0 || x == 0) {
                        n = 200;
                    } else if (y >= 2 && y <= 7 && ((c >> x) & 1)) {
                        n = 128;
                    }
                    frame.aPixels[static_cast<size_t>(y * 8 + x)] = n;
                }
            }
        }
        bam.AddSequence({ bam.AddFrame(frame) });
    }
    return bam;
}

// The palette rule of the scenes: pure green in entry 0 only (the OpenGL realize makes entry 0
// transparent under CVIDIMG_TRANSPARENT; the software path keys every pure-green entry).
std::vector<RGBQUAD> GreenInEntry0Only(std::vector<RGBQUAD> aPalette)
{
    // The loop starts at 1 so that entry 0 keeps its green. Any later (0, 255, 0) becomes (0, 200,
    // 30), which neither path takes for the key colour, so the OpenGL result and the software
    // reference drop the same pixels.
    for (size_t i = 1; i < aPalette.size(); i++) {
        if (aPalette[i].rgbRed == 0 && aPalette[i].rgbGreen == 255 && aPalette[i].rgbBlue == 0) {
            aPalette[i].rgbGreen = 200;
            aPalette[i].rgbBlue = 30;
        }
    }
    return aPalette;
}

// WIDE: one frame 520 x 30 (three blocks across: 256, 256 and 8), centre (10, 5), seeded indexes
// with runs of the transparent index 0 and no index 1 (the shadow entry).
BamBuilder SceneWide()
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    bam.SetPalette(GreenInEntry0Only(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 31)));
    BamFrameSpec frame;
    frame.nWidth = 520;
    frame.nHeight = 30;
    frame.nCentreX = 10;
    frame.nCentreY = 5;
    for (int y = 0; y < frame.nHeight; y++) {
        for (int x = 0; x < frame.nWidth; x++) {
            // The index depends on the position alone, so each call builds the same frame. At (9,
            // 0) it is 63 + 0 + 1 * 3 = 66.
            BYTE n = static_cast<BYTE>((x * 7 + y * 13 + (x / 9) * (y + 3)) % 256);
            // Besides index 1, diagonal bands four pixels wide are cleared in every 37: on row 0,
            // x = 0 to 3 and 37 to 40 become 0. This puts transparent runs in each of the three
            // blocks.
            if (n == 1 || ((x + y) % 37) < 4) {
                n = 0;
            }
            frame.aPixels.push_back(n);
        }
    }
    bam.AddSequence({ bam.AddFrame(frame) });
    return bam;
}

// The SPRITE of the scenes: the test sprite with its palette kept to the rule above.
BamBuilder SceneSprite()
{
    BamBuilder bam = BamBuilder::Sprite();
    bam.SetPalette(GreenInEntry0Only(bam.GetPalette()));
    return bam;
}

// The 600 x 300 8-bit bitmap and the 24-bit one of width 5 with pure-green and black pixels.
BmpSpec Bitmap8()
{
    BmpSpec spec = BmpSpec::Seeded8(600, 300, 26);
    // This palette is a flat byte list, three bytes an entry in the order red, green, blue.
    // Starting at 3 skips entry 0, and the test on i + 2 keeps a cut-off last entry from being
    // read.
    for (size_t i = 3; i + 2 < spec.aPalette.size(); i += 3) {
        if (spec.aPalette[i] == 0 && spec.aPalette[i + 1] == 255 && spec.aPalette[i + 2] == 0) {
            spec.aPalette[i + 1] = 200;
            spec.aPalette[i + 2] = 30;
        }
    }
    return spec;
}

BmpSpec Bitmap24()
{
    BmpSpec spec = BmpSpec::Seeded24(5, 7, 27);
    // Each row gets one key-coloured and one black pixel, two columns apart modulo 5, so they
    // never fall on the same place: row 0 has green at 0 and black at 2, row 3 green at 1 and
    // black at 3.
    for (int y = 0; y < 7; y++) {
        spec.SetColour((y * 2) % 5, y, 0, 255, 0);
        spec.SetColour((y * 2 + 2) % 5, y, 0, 0, 0);
    }
    return spec;
}

// Turns the file's description into the reference's bitmap. With a palette aPixels holds indexes;
// at 24 bits it holds one finished colour a pixel and the palette stays empty.
VidRef::Bitmap RefBitmap(const BmpSpec& spec)
{
    VidRef::Bitmap b;
    b.nBits = spec.nBits;
    b.nWidth = spec.nWidth;
    b.nHeight = spec.nHeight;
    if (spec.nBits != 24) {
        // Takes at most 256 entries and leaves out an incomplete last one.
        for (size_t i = 0; i + 2 < spec.aPalette.size() && i / 3 < 256; i += 3) {
            VidRef::Entry e;
            e.r = spec.aPalette[i];
            e.g = spec.aPalette[i + 1];
            e.b = spec.aPalette[i + 2];
            b.palette.push_back(e);
        }
        b.aPixels.assign(spec.aPixels.begin(), spec.aPixels.end());
    } else {
        // The colours are asked for by position, row by row from y = 0, so this does not depend on
        // how the spec stores its 24-bit pixels.
        for (int y = 0; y < spec.nHeight; y++) {
            for (int x = 0; x < spec.nWidth; x++) {
                b.aPixels.push_back(spec.Colour(x, y));
            }
        }
    }
    return b;
}

// The reference's view of frame nFrame of sequence nSequence of the BAM.
VidRef::Cell RefCell(const BamBuilder& bam, int nSequence, int nFrame)
{
    VidRef::Cell cell;
    // A sequence lists frame numbers, not frames, so the lookup has two steps. Neither index is
    // checked: the caller must name an existing sequence and position.
    const WORD nIndex = bam.Sequences()[static_cast<size_t>(nSequence)][static_cast<size_t>(nFrame)];
    cell.frame = VidRef::MakeFrame(bam.Frames()[nIndex], bam.GetRleIndex());
    for (const RGBQUAD& q : bam.GetPalette()) {
        // The values go in blue, green, red, reserved, the member order of RGBQUAD. RefBitmap sets
        // its entries by member name instead, because its source starts with red.
        cell.palette.push_back(VidRef::Entry { q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved });
    }
    // The reference always draws with the shadow on, so the cells compared with it must set
    // m_bShadowOn to TRUE.
    cell.bShadowOn = true;
    cell.nCurrentFrame = nFrame;
    return cell;
}

// The scene's tile set: 12 seeded tiles, then a stencil tile (0 in its left half).
const DWORD SCENE_TILES = 12;
// The stencil is added last, so its number equals the count of plain tiles, 12. Adding tiles after
// the plain ones in SceneTiles without changing this would select the wrong tile.
const DWORD STENCIL_TILE = SCENE_TILES;

// The order of the Add calls is the tile number that SceneTile and Tile(n) use. The seeds 40 to 51
// are fixed, so the served file and the reference tiles have the same contents.
TisBuilder SceneTiles()
{
    TisBuilder tis;
    for (DWORD n = 0; n < SCENE_TILES; n++) {
        tis.Add(TisBuilder::Seeded(40 + n));
    }
    tis.Add(TisBuilder::Stencil(TisBuilder::STENCIL_LEFT_ZERO));
    return tis;
}

VidRef::Tile RefTile(const TisTile& t)
{
    VidRef::Tile r;
    r.aPixels.assign(t.aPixels.begin(), t.aPixels.end());
    // The tile's palette is flat, four bytes an entry: entry n starts at byte n * 4, so 1024 bytes
    // must be present.
    r.palette.resize(256);
    for (int n = 0; n < 256; n++) {
        r.palette[static_cast<size_t>(n)]
            = { t.aPalette[static_cast<size_t>(n * 4)], t.aPalette[static_cast<size_t>(n * 4 + 1)],
                  t.aPalette[static_cast<size_t>(n * 4 + 2)], t.aPalette[static_cast<size_t>(n * 4 + 3)] };
    }
    return r;
}

// Tile n of the scene's tile set (loose file GLTILE.TIS).
std::unique_ptr<CResTile> SceneTile(DWORD n)
{
    // The tile number goes into the low bits of the id of loose file 0, and m_resRef names the
    // file that BeforeStart serves. The caller owns the tile and must keep it for as long as a
    // CVidTile uses it.
    auto p = std::make_unique<CResTile>(KEYTABLE_LOOSE_FILE_ID(0) | n);
    p->m_resRef = "GLTILE";
    return p;
}

// The terminating zero is left out, so the reference gets exactly the characters of the text.
std::vector<uint8_t> Bytes(const char* sz)
{
    return std::vector<uint8_t>(sz, sz + std::strlen(sz));
}

// ---- entry points the table does not hold (queries of the test only) ----------------------------------

struct SGLQueries {
    // The pointers are null until Queries has bound them, and only bLoaded tells that all of them
    // are there. Test it before calling through any of them, unless the context is known to be
    // open.
    const GLubyte* (*glGetString)(GLenum) = nullptr;
    GLboolean (*glIsEnabled)(GLenum) = nullptr;
    void (*glGetFloatv)(GLenum, GLfloat*) = nullptr;
    void (*glGetIntegerv)(GLenum, GLint*) = nullptr;
    void (*glGetTexEnviv)(GLenum, GLenum, GLint*) = nullptr;
    void (*glGetTexLevelParameteriv)(GLenum, GLint, GLenum, GLint*) = nullptr;
    void (*glGetTexImage)(GLenum, GLint, GLenum, GLenum, GLvoid*) = nullptr;
    void (*glBindTexture)(GLenum, GLuint) = nullptr;
    bool bLoaded = false;
};

// dlsym gives null for a missing name, and that null is stored as it is. Queries checks all the
// pointers together afterwards.
template <class T> void Bind(void* hLib, const char* szName, T& pfn)
{
    pfn = reinterpret_cast<T>(dlsym(hLib, szName));
}

// The library the game loaded (never loaded here: only found).
const SGLQueries& Queries()
{
    // The table is filled once and kept. As long as something is missing, each call tries again,
    // so a call made before the display is up does no lasting harm.
    static SGLQueries q;
    if (!q.bLoaded) {
        // RTLD_NOLOAD gives a handle only when the library is already in the process. The queries
        // therefore go to the same library as the drawing and never bring in a second one.
        void* hLib = dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD);
        if (hLib != nullptr) {
            Bind(hLib, "glGetString", q.glGetString);
            Bind(hLib, "glIsEnabled", q.glIsEnabled);
            Bind(hLib, "glGetFloatv", q.glGetFloatv);
            Bind(hLib, "glGetIntegerv", q.glGetIntegerv);
            Bind(hLib, "glGetTexEnviv", q.glGetTexEnviv);
            Bind(hLib, "glGetTexLevelParameteriv", q.glGetTexLevelParameteriv);
            Bind(hLib, "glGetTexImage", q.glGetTexImage);
            Bind(hLib, "glBindTexture", q.glBindTexture);
            q.bLoaded = q.glGetString != nullptr && q.glIsEnabled != nullptr && q.glGetFloatv != nullptr
                && q.glGetIntegerv != nullptr && q.glGetTexEnviv != nullptr
                && q.glGetTexLevelParameteriv != nullptr && q.glGetTexImage != nullptr
                && q.glBindTexture != nullptr;
            // The library stays loaded to the end of the process: the game's handle holds it.
            dlclose(hLib);
        }
    }
    return q;
}

// These are OpenGL's own enum values for the state queries, under names that cannot collide with
// the macros of a GL header.
const GLenum GL_BLEND_DST_Q = 0x0BE0;
const GLenum GL_BLEND_SRC_Q = 0x0BE1;
const GLenum GL_CURRENT_COLOR_Q = 0x0B00;
const GLenum GL_SHADE_MODEL_Q = 0x0B54;
const GLenum GL_TEXTURE_WIDTH_Q = 0x1000;
const GLenum GL_TEXTURE_HEIGHT_Q = 0x1001;

// ---- the replay of one draw's recorded calls -----------------------------------------------------------

struct SRTexture {
    // Four bytes a texel, row 0 being the one at t = 0. A size of 0 means that there is no image,
    // and Fragment then leaves the colour untextured.
    int w = 0;
    int h = 0;
    std::vector<uint8_t> aRgba;
};

// One vertex with the texture coordinate and colour that were current at its glVertex3f. Positions
// are taken as screen pixels with y growing downwards.
struct SRVertex {
    double x = 0, y = 0;
    double s = 0, t = 0;
    double c[4] = { 1, 1, 1, 1 };
};

// Clamps to 0 ... 1 and rounds to the nearest of the 256 steps, as an 8-bit colour would hold it:
// 0.5 becomes 128 / 255 and 0.25 becomes 64 / 255.
double To8(double v)
{
    return std::round(std::min(1.0, std::max(0.0, v)) * 255.0) / 255.0;
}

// A small software rasterizer that predicts what one draw should leave in the frame. The
// constructor takes the picture and the context's state from before the draw, Run follows the
// recorded calls, and each glEnd passes through Draw and Triangle to Fragment, which textures and
// blends. Afterwards Channel and Covered give the prediction. It must be built before the draw is
// made, or it would start from the state the draw left behind.
class CReplay {
public:
    CReplay(const VidRef::Image& before, GLenum nSrc, GLenum nDst)
        : m_nWant { nSrc, nDst }
        , m_aCovered(static_cast<size_t>(before.nWidth * before.nHeight), false)
        , m_w(before.nWidth)
        , m_h(before.nHeight)
    {
        // Three doubles a pixel in 0 ... 1, never rounded back to bytes. When several primitives
        // overlap, the exact values add up and the comparison's tolerance takes the rounding.
        m_aFrame.resize(static_cast<size_t>(m_w * m_h * 3));
        for (int y = 0; y < m_h; y++) {
            for (int x = 0; x < m_w; x++) {
                const uint32_t v = before.Get(x, y);
                double* p = &m_aFrame[static_cast<size_t>((y * m_w + x) * 3)];
                p[0] = ((v >> 16) & 0xFF) / 255.0;
                p[1] = ((v >> 8) & 0xFF) / 255.0;
                p[2] = (v & 0xFF) / 255.0;
            }
        }
        // The state the draw starts from, asked of the real context.
        const SGLQueries& q = Queries();
        // The recorded calls hold only changes, so whatever the draw relies on without setting
        // must come from the context. This needs an open context: the query pointers are used here
        // without a check.
        m_bBlend = q.glIsEnabled(GL_BLEND) != 0;
        m_bTexture = q.glIsEnabled(GL_TEXTURE_2D) != 0;
        m_bScissor = q.glIsEnabled(GL_SCISSOR_TEST) != 0;
        GLint n = 0;
        q.glGetIntegerv(GL_BLEND_SRC_Q, &n);
        m_nSrc = static_cast<GLenum>(n);
        q.glGetIntegerv(GL_BLEND_DST_Q, &n);
        m_nDst = static_cast<GLenum>(n);
        q.glGetIntegerv(GL_TEXTURE_BINDING_2D, &n);
        m_nBound = static_cast<GLuint>(n);
        q.glGetIntegerv(GL_SHADE_MODEL_Q, &n);
        m_bFlat = n == static_cast<GLint>(GL_FLAT);
        GLint box[4] = {};
        // The box is x, y, width, height with y counted from the bottom of the window, which is
        // why Fragment turns its row round.
        q.glGetIntegerv(GL_SCISSOR_BOX, box);
        std::copy(box, box + 4, m_aScissor);
        q.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &n);
        m_nEnv = static_cast<GLenum>(n);
        GLfloat c[4] = {};
        q.glGetFloatv(GL_CURRENT_COLOR_Q, c);
        for (int k = 0; k < 4; k++) {
            m_colour[k] = To8(c[k]);
        }
    }

    // Replays the calls; FALSE with the reason in Error() when one cannot be evaluated.
    bool Run(const std::vector<SGLCall>& aCalls);
    const std::string& Error() const { return m_sError; }
    // The expected 8-bit channel k of pixel (x, y), and whether a draw covered the pixel.
    double Channel(int x, int y, int k) const
    {
        // The value keeps its fraction, so the comparison measures against the exact blend result
        // rather than a rounded one.
        return m_aFrame[static_cast<size_t>((y * m_w + x) * 3 + k)] * 255.0;
    }
    bool Covered(int x, int y) const { return m_aCovered[static_cast<size_t>(y * m_w + x)]; }
    // The draws made with blending on.
    int BlendedDraws() const { return m_nBlendedDraws; }

private:
    SRTexture& Texture(GLuint nName);
    void Draw(GLenum nMode, const std::vector<SRVertex>& aVertices);
    void Triangle(const SRVertex& a, const SRVertex& b, const SRVertex& c, std::set<int>& covered);
    void Fragment(int x, int y, const double colour[4], double s, double t);
    double Factor(GLenum nFactor, const double src[4], const double dst[3], int k) const;

    // The expected blend function: source factor first, destination factor second. Run compares
    // each blended primitive with it.
    GLenum m_nWant[2];
    std::vector<double> m_aFrame;
    std::vector<bool> m_aCovered;
    // Members are initialised in the order of declaration, so m_w and m_h are not set yet when
    // m_aCovered gets its size. The constructor therefore sizes it from the image.
    int m_w;
    int m_h;
    std::map<GLuint, SRTexture> m_textures;
    bool m_bBlend = false;
    bool m_bTexture = false;
    bool m_bScissor = false;
    bool m_bFlat = false;
    GLenum m_nSrc = GL_ONE;
    GLenum m_nDst = GL_ZERO;
    GLuint m_nBound = 0;
    GLenum m_nEnv = GL_MODULATE;
    int m_aScissor[4] = {};
    double m_colour[4] = { 1, 1, 1, 1 };
    int m_nBlendedDraws = 0;
    std::string m_sError;
};

// Gives the replay's copy of a texture and fetches it at first use. The reference stays good while
// other textures are added, because a std::map does not move its elements.
SRTexture& CReplay::Texture(GLuint nName)
{
    auto it = m_textures.find(nName);
    if (it != m_textures.end()) {
        return it->second;
    }
    // A texture the draw did not make: its texels as the context holds them now (the regions the
    // draw uploaded are replayed over them in order).
    SRTexture& tex = m_textures[nName];
    const SGLQueries& q = Queries();
    // Reading a texture back needs it bound in the real context. The old binding is saved here and
    // restored below, so that the draws that follow do not find another texture bound.
    GLint nOld = 0;
    q.glGetIntegerv(GL_TEXTURE_BINDING_2D, &nOld);
    q.glBindTexture(GL_TEXTURE_2D, nName);
    GLint w = 0, h = 0;
    q.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH_Q, &w);
    q.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT_Q, &h);
    // A name without an image leaves an entry of size 0 in the map, and the context is not asked
    // about it again.
    if (w > 0 && h > 0) {
        tex.w = w;
        tex.h = h;
        tex.aRgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        q.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.aRgba.data());
    }
    q.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(nOld));
    return tex;
}

// Walks the calls in order and keeps the GL state they change. Calls it does not know are passed
// over; what it knows but cannot evaluate ends the replay with FALSE and a reason. The frame is
// then only partly replayed and must not be compared.
bool CReplay::Run(const std::vector<SGLCall>& aCalls)
{
    bool bInside = false;
    GLenum nMode = 0;
    std::vector<SRVertex> aVertices;
    // The texture coordinate carries over from vertex to vertex and between primitives, as in
    // OpenGL. It starts at (0, 0) and is not read from the context.
    double s = 0, t = 0;
    for (const SGLCall& call : aCalls) {
        const std::vector<double>& a = call.aArgs;
        const std::string& n = call.sName;
        if (n == "glEnable" || n == "glDisable") {
            const bool bOn = n == "glEnable";
            const GLenum cap = static_cast<GLenum>(a[0]);
            if (cap == GL_BLEND) {
                m_bBlend = bOn;
            } else if (cap == GL_TEXTURE_2D) {
                m_bTexture = bOn;
            } else if (cap == GL_SCISSOR_TEST) {
                m_bScissor = bOn;
            } else if (cap == GL_POLYGON_STIPPLE && bOn) {
                // Only switching the stipple on stops the replay. Switching it off is harmless and
                // passes.
                m_sError = "the replay does not evaluate stippled polygons";
                return false;
            }
        } else if (n == "glBlendFunc") {
            m_nSrc = static_cast<GLenum>(a[0]);
            m_nDst = static_cast<GLenum>(a[1]);
        } else if (n == "glBindTexture") {
            m_nBound = static_cast<GLuint>(a[1]);
        } else if (n == "glTexEnvf") {
            if (static_cast<GLenum>(a[1]) == GL_TEXTURE_ENV_MODE) {
                m_nEnv = static_cast<GLenum>(a[2]);
            }
        } else if (n == "glShadeModel") {
            m_bFlat = static_cast<GLenum>(a[0]) == GL_FLAT;
        } else if (n == "glColor4f") {
            for (int k = 0; k < 4; k++) {
                m_colour[k] = To8(a[static_cast<size_t>(k)]);
            }
        } else if (n == "glScissor") {
            for (int k = 0; k < 4; k++) {
                m_aScissor[k] = static_cast<int>(a[static_cast<size_t>(k)]);
            }
        } else if (n == "glTexImage2D" || n == "glTexSubImage2D") {
            // The two uploads order their arguments differently. The sub-image call has x, y,
            // width, height at 2 to 5, the full one has width and height at 3 and 4 after the
            // internal format; format and type are at 6 and 7 in both.
            const bool bSub = n == "glTexSubImage2D";
            const int x0 = bSub ? static_cast<int>(a[2]) : 0;
            const int y0 = bSub ? static_cast<int>(a[3]) : 0;
            const int w = static_cast<int>(a[bSub ? 4 : 3]);
            const int h = static_cast<int>(a[bSub ? 5 : 4]);
            const GLenum format = static_cast<GLenum>(a[bSub ? 6 : 6]);
            const GLenum type = static_cast<GLenum>(a[bSub ? 7 : 7]);
            if (format != GL_RGBA || type != GL_UNSIGNED_BYTE) {
                m_sError = "the replay evaluates RGBA byte uploads only";
                return false;
            }
            // A full upload replaces the texture, so its old texels need not be read. A partial
            // one changes some of them, so Texture must first supply the rest.
            SRTexture& tex = bSub ? Texture(m_nBound) : m_textures[m_nBound];
            if (!bSub) {
                tex.w = w;
                tex.h = h;
                // Starts from zeros, so a texture created without data reads as transparent black
                // until parts are uploaded.
                tex.aRgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
            }
            // With no data or too little, nothing is copied. The size given by the call has still
            // been taken over above.
            if (call.aData.size() >= static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
                for (int y = 0; y < h; y++) {
                    for (int x = 0; x < w; x++) {
                        // Texels that would fall outside the texture are dropped, which keeps the
                        // copy below within both buffers.
                        if (x0 + x < 0 || y0 + y < 0 || x0 + x >= tex.w || y0 + y >= tex.h) {
                            continue;
                        }
                        // Source rows are taken as tightly packed, w * 4 bytes each: in an upload
                        // 10 wide, texel (2, 1) is at byte (10 + 2) * 4 = 48.
                        std::memcpy(&tex.aRgba[(static_cast<size_t>(y0 + y) * tex.w + (x0 + x)) * 4],
                            &call.aData[(static_cast<size_t>(y) * w + x) * 4], 4);
                    }
                }
            }
        } else if (n == "glBegin") {
            bInside = true;
            nMode = static_cast<GLenum>(a[0]);
            aVertices.clear();
        } else if (n == "glTexCoord2f") {
            s = a[0];
            t = a[1];
        } else if (n == "glVertex3f") {
            SRVertex v;
            v.x = a[0];
            v.y = a[1];
            v.s = s;
            v.t = t;
            // The colour is copied per vertex, so a later glColor4f within the same primitive
            // changes only the vertices after it.
            std::copy(m_colour, m_colour + 4, v.c);
            aVertices.push_back(v);
        } else if (n == "glEnd") {
            if (!bInside) {
                continue;
            }
            bInside = false;
            if (nMode == GL_POINTS || nMode == GL_LINES || nMode == GL_LINE_LOOP || nMode == GL_LINE_STRIP) {
                m_sError = "the replay does not evaluate points and lines";
                return false;
            }
            // Every blended draw uses the blend function of its kind of draw.
            if (m_bBlend) {
                // The blend function is judged here, where a primitive is drawn, so one that is
                // set but not used for a draw is no error. Primitives drawn with blending off are
                // replayed but neither counted nor checked.
                m_nBlendedDraws++;
                if (m_nSrc != m_nWant[0] || m_nDst != m_nWant[1]) {
                    std::ostringstream os;
                    os << "a draw blended with glBlendFunc(0x" << std::hex << m_nSrc << ", 0x" << m_nDst
                       << "), expected (0x" << m_nWant[0] << ", 0x" << m_nWant[1] << ")";
                    m_sError = os.str();
                    return false;
                }
            }
            Draw(nMode, aVertices);
        }
    }
    return true;
}

// Splits the primitive into triangles that share one set of written pixels. The set lasts for a
// single glBegin and glEnd pair, so a later primitive can blend over the same pixels again.
void CReplay::Draw(GLenum nMode, const std::vector<SRVertex>& v)
{
    std::set<int> covered; // the pixels this primitive has written (each once)
    const size_t n = v.size();
    // In flat shading the whole triangle takes the colour of one vertex, which OpenGL calls the
    // provoking vertex. It works on copies because the other triangles of the primitive still need
    // their own vertices' colours.
    auto flat = [&](size_t a, size_t b, size_t c, size_t nProvoking) {
        if (!m_bFlat) {
            Triangle(v[a], v[b], v[c], covered);
            return;
        }
        SRVertex va = v[a], vb = v[b], vc = v[c];
        for (int k = 0; k < 4; k++) {
            va.c[k] = vb.c[k] = vc.c[k] = v[nProvoking].c[k];
        }
        Triangle(va, vb, vc, covered);
    };
    switch (nMode) {
    case GL_TRIANGLES:
        // The bound is written i + 2 < n because n is unsigned: n - 2 would wrap to a huge number
        // when there are fewer than two vertices. Left-over vertices draw nothing.
        for (size_t i = 0; i + 2 < n; i += 3)
            flat(i, i + 1, i + 2, i + 2);
        break;
    case GL_TRIANGLE_STRIP:
        for (size_t i = 0; i + 2 < n; i++)
            flat(i, i + 1, i + 2, i + 2);
        break;
    case GL_TRIANGLE_FAN:
        for (size_t i = 1; i + 1 < n; i++)
            flat(0, i, i + 1, i + 1);
        break;
    case GL_POLYGON:
        // A polygon is cut into a fan round vertex 0, which is right for convex outlines, the only
        // ones OpenGL defines. Unlike the other shapes, its flat colour comes from the first
        // vertex.
        for (size_t i = 1; i + 1 < n; i++)
            flat(0, i, i + 1, 0);
        break;
    case GL_QUADS:
        // Vertices 0 to 3 give the triangles 0, 1, 2 and 0, 2, 3, which meet on the diagonal 0-2.
        // Both take their flat colour from vertex 3.
        for (size_t i = 0; i + 3 < n; i += 4) {
            flat(i, i + 1, i + 2, i + 3);
            flat(i, i + 2, i + 3, i + 3);
        }
        break;
    case GL_QUAD_STRIP:
        // A strip lists its vertices in pairs, so the outline of the first quad is 0, 1, 3, 2. It
        // is cut into 0, 1, 3 and 0, 3, 2, and the next quad starts two vertices on.
        for (size_t i = 0; i + 3 < n; i += 2) {
            flat(i, i + 1, i + 3, i + 3);
            flat(i, i + 3, i + 2, i + 3);
        }
        break;
    default:
        break;
    }
}

// Tests the centre of each pixel in the triangle's bounding box by its three weights. They sum to
// 1, are non-negative inside, and also interpolate colour and texture coordinate.
void CReplay::Triangle(const SRVertex& a, const SRVertex& b, const SRVertex& c, std::set<int>& covered)
{
    // This is twice the signed area. The weights are divided by it, so its sign cancels and both
    // windings are drawn. Three points on a line give 0 and are left out, which also avoids a
    // division by zero.
    const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0) {
        return;
    }
    // The box is cut to the frame, so vertices outside the screen are allowed and no index leaves
    // m_aFrame.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({ a.x, b.x, c.x }))));
    const int x1 = std::min(m_w - 1, static_cast<int>(std::ceil(std::max({ a.x, b.x, c.x }))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({ a.y, b.y, c.y }))));
    const int y1 = std::min(m_h - 1, static_cast<int>(std::ceil(std::max({ a.y, b.y, c.y }))));
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            const double px = x + 0.5, py = y + 0.5;
            // For the corners (0, 0), (4, 0), (0, 4) the area value is 16. Pixel (1, 1) has its
            // centre at (1.5, 1.5) and gets w0 = (6.25 - 2.25) / 16 = 0.25, w1 = 0.375 and w2 =
            // 0.375, so it is inside.
            const double w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
            const double w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
            const double w2 = 1.0 - w0 - w1;
            // A centre on an edge two triangles of the primitive share belongs to one of them
            // (OpenGL draws it once); rounding must not drop it from both.
            const double fEdge = -1e-9;
            if (w0 < fEdge || w1 < fEdge || w2 < fEdge) {
                continue;
            }
            // A pixel on a shared edge is kept for the first triangle only. Written twice, white
            // at alpha 0.5 over black would end at 0.75 instead of 0.5.
            if (!covered.insert(y * m_w + x).second) {
                continue;
            }
            double colour[4];
            for (int k = 0; k < 4; k++) {
                // The interpolated colour is rounded to 8 bits again before texturing and
                // blending. The weights are plain screen-space ones, without perspective.
                colour[k] = To8(w0 * a.c[k] + w1 * b.c[k] + w2 * c.c[k]);
            }
            Fragment(x, y, colour, w0 * a.s + w1 * b.s + w2 * c.s, w0 * a.t + w1 * b.t + w2 * c.t);
        }
    }
}

// Gives the blend factor for one channel. k runs from 0 to 2 here, while src also holds the alpha
// at index 3. The factors that the blend scene expects are all among the cases, and Run rejects a
// blended draw that uses others.
double CReplay::Factor(GLenum nFactor, const double src[4], const double dst[3], int k) const
{
    switch (nFactor) {
    case GL_ZERO:
        return 0;
    case GL_ONE:
        return 1;
    case GL_SRC_COLOR:
        return src[k];
    case GL_ONE_MINUS_SRC_COLOR:
        return 1 - src[k];
    case GL_SRC_ALPHA:
        return src[3];
    case GL_ONE_MINUS_SRC_ALPHA:
        return 1 - src[3];
    case GL_DST_ALPHA: // the back buffer has no alpha: it reads as 1
        return 1;
    case GL_ONE_MINUS_DST_ALPHA:
        return 0;
    case GL_DST_COLOR:
        return dst[k];
    case GL_ONE_MINUS_DST_COLOR:
        return 1 - dst[k];
    default:
        return 0;
    }
}

// Applies the stages in OpenGL's order: scissor, texture, blend, clamp. A fragment cut by the
// scissor leaves the pixel unchanged and uncovered.
void CReplay::Fragment(int x, int y, const double colour[4], double s, double t)
{
    if (m_bScissor) {
        // The frame counts rows from the top and the scissor box from the bottom: with 480 rows, y
        // = 10 is row 469 of the box's count.
        const int gy = m_h - 1 - y;
        if (x < m_aScissor[0] || x >= m_aScissor[0] + m_aScissor[2] || gy < m_aScissor[1]
            || gy >= m_aScissor[1] + m_aScissor[3]) {
            return;
        }
    }
    double src[4] = { colour[0], colour[1], colour[2], colour[3] };
    if (m_bTexture) {
        const SRTexture& tex = Texture(m_nBound);
        if (tex.w > 0 && tex.h > 0) {
            // Picks the nearest texel without filtering and clamps at the edges. With a width of
            // 256, s = 0.5 gives texel 128, and s = 1.0 gives 256, which is held at 255.
            const int i = std::min(tex.w - 1, std::max(0, static_cast<int>(std::floor(s * tex.w))));
            const int j = std::min(tex.h - 1, std::max(0, static_cast<int>(std::floor(t * tex.h))));
            const uint8_t* p = &tex.aRgba[(static_cast<size_t>(j) * tex.w + i) * 4];
            const double texel[4] = { p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0 };
            switch (m_nEnv) {
            case GL_REPLACE:
                std::copy(texel, texel + 4, src);
                break;
            case GL_DECAL:
                // Decal mixes the texel over the colour by the texel's alpha. The fragment's own
                // alpha, src[3], stays that of the vertex colour.
                for (int k = 0; k < 3; k++)
                    src[k] = colour[k] * (1 - texel[3]) + texel[k] * texel[3];
                break;
            default: // GL_MODULATE
                // Modulating multiplies the alphas too: a texel of alpha 255 under a colour of
                // alpha 128 blends at 128.
                for (int k = 0; k < 4; k++)
                    src[k] = colour[k] * texel[k];
                break;
            }
        }
    }
    double* pDst = &m_aFrame[static_cast<size_t>((y * m_w + x) * 3)];
    const double dst[3] = { pDst[0], pDst[1], pDst[2] };
    for (int k = 0; k < 3; k++) {
        double v = src[k];
        if (m_bBlend) {
            // With GL_ONE_MINUS_DST_COLOR and GL_ONE, for example, a source and a destination of
            // 0.5 give 0.5 * 0.5 + 0.5 = 0.75. Sums above 1 are clamped below.
            v = src[k] * Factor(m_nSrc, src, dst, k) + dst[k] * Factor(m_nDst, src, dst, k);
        }
        pDst[k] = std::min(1.0, std::max(0.0, v));
    }
    // The pixel counts as covered even when its colour did not change, so it is then compared with
    // the tolerance and not exactly.
    m_aCovered[static_cast<size_t>(y * m_w + x)] = true;
}

// ---- files of a mismatch -------------------------------------------------------------------------------

std::string OutFolder()
{
    // An empty TMPDIR counts as not set, otherwise the files would go to the root folder.
    const char* szTmp = std::getenv("TMPDIR");
    return (szTmp != nullptr && *szTmp != 0) ? szTmp : "/tmp";
}

// Errors in writing are not reported: a folder that cannot be written to costs the pictures, while
// the text of the mismatch is still returned.
void WriteBmp(const VidRef::Image& image, const std::string& sName)
{
    const std::vector<uint8_t> aBmp = VidRef::ToBmp(image, VidRef::Display(EVidFormat::BPP32));
    std::ofstream file(OutFolder() + "/" + sName + ".bmp", std::ios::binary);
    file.write(reinterpret_cast<const char*>(aBmp.data()), static_cast<std::streamsize>(aBmp.size()));
}

// One draw of the blend scene: what it draws and the blend function it must use.
struct SBlendDraw {
    // The name does more than label a message: DrawBlend compares it to choose its extra checks
    // and builds the file names from it. A renamed draw needs the same change in those
    // comparisons, or its check is silently skipped.
    const char* szName;
    GLenum nSrc;
    GLenum nDst;
};

} // namespace

// ---- the fixture ---------------------------------------------------------------------------------------

namespace {

// The boxes shown while the display is brought up (a failure names them).
int RecordBox(void* pContext, LPCSTR lpCaption, LPCSTR lpText, UINT /*uType*/)
{
    // The context is the vector given along with the hook, so it must live until the hook is
    // removed. Answering IDOK lets the start go on without waiting for a user.
    static_cast<std::vector<std::string>*>(pContext)->push_back(std::string(lpCaption) + ": " + lpText);
    return IDOK;
}

std::string Joined(const std::vector<std::string>& a)
{
    std::string s;
    for (const std::string& x : a) {
        s += (s.empty() ? "" : "; ") + x;
    }
    return s.empty() ? "none" : s;
}

} // namespace

const char* GLScene::SceneName(EScene eScene)
{
    return eScene == SCENE_OPAQUE ? "OPAQUE" : "BLEND";
}

// Serves the resources under the names that the scenes load. DrawOpaque calls the same builders
// again for its reference, so each must give the same data every time. A change in a builder then
// reaches both sides.
void GLScene::BeforeStart()
{
    ServeBam("SPRITE", SceneSprite());
    ServeBam("GRID8", Grid8());
    ServeBam("WIDE", SceneWide());
    ServeFile("M640.MOS", MosBuilder::M640().Bytes());
    ServeFile("GLBMP8.BMP", Bitmap8().Bytes());
    ServeFile("GLBMP24.BMP", Bitmap24().Bytes());
    ServeFile("GLTILE.TIS", SceneTiles().File());
}

void GLScene::TearDown()
{
    // After a completed DrawAndCompare this is already null and nothing happens. It matters when a
    // scene was left early, so that no recorder is still there during the clean-up.
    m_pRecorder.reset();
    if (m_bActive) {
        // The OpenGL clean-up deactivates the mode and gives the context back.
        Tessel().cVideo.CleanUp();
        m_bActive = FALSE;
    }
    // The scenes switch this global off, so it is set to TRUE again for the tests that follow in
    // the same process.
    g_bTranslucentShadows = TRUE;
    CSpriteFixture::TearDown();
}

// Gives an empty string when the library is not loaded or the driver gives no name, so it may be
// called before Open.
std::string GLScene::Renderer()
{
    const SGLQueries& q = Queries();
    if (!q.bLoaded) {
        return "";
    }
    const GLubyte* p = q.glGetString(GL_RENDERER);
    return p != nullptr ? reinterpret_cast<const char*>(p) : "";
}

// Brings up the game's own display in a window: settings first, then the start, the engine, the
// video mode and last the checks. Each ASSERT leaves the method at once. m_bActive is set only
// after all of them, so after a failure DrawAndCompare refuses to draw and TearDown skips the
// video clean-up.
void GLScene::Open()
{
    ASSERT_FALSE(m_bActive);
    WritePrivateProfileString("Program Options", "3D Acceleration", "1", Tessel().GetIniFileName());
    WritePrivateProfileString("Program Options", "BitsPerPixel", "32", Tessel().GetIniFileName());
    Tessel().cVideo.m_b3dAccelerated = TRUE;
    Tessel().m_bFullScreen = FALSE;
    std::vector<std::string> aBoxes;
    PlSetMessageBoxHook(RecordBox, &aBoxes);
    const BOOL bStarted = Tessel().InitInstance(NULL, 1);
    // The hook is removed before the result is tested. A failed ASSERT returns from here, and the
    // hook would then still point to the local vector.
    PlSetMessageBoxHook(nullptr, nullptr);
    ASSERT_TRUE(bStarted) << "message boxes: " << Joined(aBoxes);
    Tessel().cSoundMixer.CleanUp();
    Tessel().m_bFullScreen = FALSE;
    m_bInitialised = TRUE;
    // The fixture owns the engine and the game is given only its plain pointer, so the engine must
    // live for as long as the game may use it.
    m_pEngine = std::make_unique<CTestEngine>("glscene");
    PlSetMessageBoxHook(RecordBox, &aBoxes);
    const BOOL bSelected = m_pEngine->SelectVideoMode(0);
    PlSetMessageBoxHook(nullptr, nullptr);
    ASSERT_TRUE(bSelected) << "message boxes: " << Joined(aBoxes);
    Tessel().SelectEngine(m_pEngine.get());
    m_pMode = static_cast<CVidOmn*>(Tessel().cVideo.GetVideoMode(0));
    ASSERT_EQ(Tessel().GetCurrentVideoMode(), m_pMode);
    ASSERT_TRUE(Tessel().cVideo.Is3dAccelerated());
    ASSERT_NE(Tessel().cVideo.m_hRC, nullptr);
    m_bActive = TRUE;
    // The renderer is the same for every test of the run, so one line for each process is enough.
    static bool bPrinted = false;
    if (!bPrinted) {
        bPrinted = true;
        std::printf("GL_RENDERER: %s\n", Renderer().c_str());
        std::fflush(stdout);
    }
}

// Reads the back buffer into an image whose row 0 is the top, as 0xRRGGBB with the alpha dropped.
VidRef::Image GLScene::ReadFrame()
{
    std::vector<BYTE> aRgba(static_cast<size_t>(WIDTH * HEIGHT * 4), 0);
    g_glTable.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The scenes draw to the back buffer and do not swap, so that is where the finished pixels
    // are.
    g_glTable.glReadBuffer(GL_BACK);
    g_glTable.glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, aRgba.data());
    VidRef::Image image(WIDTH, HEIGHT, 4);
    for (int y = 0; y < HEIGHT; y++) {
        // OpenGL delivers the bottom row first, so the rows are turned round: with a height of
        // 480, image row 0 comes from row 479 of the buffer.
        const BYTE* p = &aRgba[static_cast<size_t>((HEIGHT - 1 - y) * WIDTH * 4)];
        for (int x = 0; x < WIDTH; x++, p += 4) {
            image.Set(x, y, (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2]);
        }
    }
    return image;
}

// Runs one scene with a recorder of its own and returns what went wrong as text, in which separate
// errors end with a semicolon. It needs a successful Open.
std::string GLScene::DrawAndCompare(EScene eScene)
{
    if (!m_bActive) {
        return "the context is not open";
    }
    m_pRecorder = std::make_unique<RecordingGL>();
    // Recording alone would leave the back buffer unchanged. The calls are passed on to the saved
    // functions, so that ReadFrame finds real pixels.
    m_pRecorder->Forward(m_pRecorder->Saved());
    // These three are set before each scene, so the picture does not depend on what the start or
    // an earlier test left in them.
    Mode().m_nFade = 30;
    Mode().m_nBrightnessCorrection = 0;
    Mode().m_nGammaCorrection = 0;
    const std::string sResult = eScene == SCENE_OPAQUE ? DrawOpaque() : DrawBlend();
    m_pRecorder.reset();
    return sResult;
}

// Draws every item twice, once through the game's OpenGL path and once with the software reference
// into expected. The images are compared once, at the end. Items overlap, so both sides must draw
// in the same order. A call that answers FALSE is noted and the scene goes on, so one run can
// report several failures.
std::string GLScene::DrawOpaque()
{
    VidRef::Display d(EVidFormat::BPP32);
    // The reference's switch and the game's global must agree, or every sprite shadow would
    // differ.
    d.bTranslucentShadows = false;
    g_bTranslucentShadows = FALSE;
    VidRef::Image expected(WIDTH, HEIGHT, 4);
    expected.Fill(0);
    // The real frame starts from the same black as expected, since the buffer may still hold an
    // earlier picture.
    FillRect3d(RGB(0, 0, 0), &SCREEN);
    std::ostringstream errors;

    // The mosaic over the whole screen.
    {
        CVidMosaic mosaic(CResRef("M640"), FALSE);
        // The count is taken before the draw and compared after it: a draw that demands the
        // resource must release it again. When the resource is not there, 0 stands in and the
        // second test is skipped.
        const LONG nDemands
            = mosaic.m_cResMosaic.GetRes() != nullptr ? mosaic.m_cResMosaic.GetRes()->GetDemands() : 0;
        if (!mosaic.Render3d(0, 0, SCREEN, SCREEN, 0, FALSE)) {
            errors << "CVidMosaic::Render3d answered FALSE; ";
        }
        if (mosaic.m_cResMosaic.GetRes() != nullptr
            && mosaic.m_cResMosaic.GetRes()->GetDemands() != nDemands) {
            errors << "the mosaic's demand count changed; ";
        }
        VidRef::RenderMosaic(expected, d, MosBuilder::M640(), VidRef::ColorRecord {}, 0, 0, RefRect(SCREEN),
            RefRect(SCREEN), 0, false);
    }
    // The 12 tiles loaded into texture names 8 ... 19, then drawn in two rows of six.
    {
        const TisBuilder tis = SceneTiles();
        for (DWORD n = 0; n < SCENE_TILES; n++) {
            std::unique_ptr<CResTile> pRes = SceneTile(n);
            CVidTile tile(pRes.get());
            const LONG nDemands = pRes->GetDemands();
            if (!tile.LoadTexture3d(8 + n, 0, 255)) {
                errors << "CVidTile::LoadTexture3d into " << 8 + n << " answered FALSE; ";
            }
            if (pRes->GetDemands() != nDemands) {
                errors << "tile " << n << "'s demand count changed; ";
            }
        }
        // Drawing starts only after all the tiles are loaded, so a load that overwrote another
        // tile's texture would show in the picture.
        for (DWORD n = 0; n < SCENE_TILES; n++) {
            // Six tiles a row at a step of 64: tile 7 is at column 1, row 1, so at (74, 74).
            const INT x = 10 + 64 * static_cast<INT>(n % 6);
            const INT y = 10 + 64 * static_cast<INT>(n / 6);
            // This object gets no resource: the texels must come from the texture name alone.
            CVidTile tile;
            tile.RenderTexture3d(8 + n, SCREEN, x, y, 0);
            VidRef::RenderTile(expected, d, x, y, RefRect(SCREEN), RefTile(tis.Tile(n)), VidRef::TILE_PLAIN,
                nullptr, 0, 0, VidRef::ColorRecord {});
        }
    }
    // The 8-bit bitmap, and the 24-bit one keyed.
    {
        CVidBitmap bitmap(CResRef("GLBMP8"), FALSE);
        if (!bitmap.Render3d(20, 150, CRect(SCREEN), 0, FALSE)) {
            errors << "CVidBitmap::Render3d (8 bits) answered FALSE; ";
        }
        VidRef::RenderBitmap(
            expected, d, RefBitmap(Bitmap8()), 20, 150, RefRect(SCREEN), 0, VidRef::ColorRecord {}, 0, 0);
        CVidBitmap keyed(CResRef("GLBMP24"), FALSE);
        if (!keyed.Render3d(630, 10, CRect(SCREEN), CVIDIMG_TRANSPARENT, FALSE)) {
            errors << "CVidBitmap::Render3d (24 bits) answered FALSE; ";
        }
        VidRef::RenderBitmap(expected, d, RefBitmap(Bitmap24()), 630, 10, RefRect(SCREEN),
            CVIDIMG_TRANSPARENT, VidRef::ColorRecord {}, 0, 0);
    }
    // The sprite at six places: plain, mirrored either way, and cut by each edge of a clip.
    {
        const BamBuilder bam = SceneSprite();
        const RECT rClip = { 40, 40, 600, 440 };
        struct SPlace {
            INT x, y;
            int nFrame;
            DWORD dwFlags;
            const RECT* pClip;
        };
        // The first three places are clear of the clip's edges. The others lie close to the left,
        // top, right and bottom edge of (40, 40) - (600, 440), in that order, so that each side of
        // the clipping is used, with and without mirroring.
        const SPlace aPlaces[] = {
            { 120, 120, 0, 0, &SCREEN },
            { 220, 120, 1, CVIDIMG_MIRROR_X, &SCREEN },
            { 320, 120, 2, CVIDIMG_MIRROR_Y, &SCREEN },
            { 45, 250, 3, 0, &rClip },
            { 200, 45, 4, CVIDIMG_MIRROR_X | CVIDIMG_MIRROR_Y, &rClip },
            { 598, 250, 0, 0, &rClip },
            { 400, 438, 1, CVIDIMG_MIRROR_X, &rClip },
        };
        for (const SPlace& p : aPlaces) {
            CVidCell sprite(CResRef("SPRITE"), FALSE);
            sprite.SetSequence(0);
            sprite.SetFrame(static_cast<SHORT>(p.nFrame));
            // RefCell always has the shadow on, so the drawn cell must have it on too.
            sprite.m_bShadowOn = TRUE;
            if (!sprite.Render3d(p.x, p.y, *p.pClip, NULL, 0, p.dwFlags, -1, 0)) {
                errors << "CVidCell::Render3d at (" << p.x << "," << p.y << ") answered FALSE; ";
            }
            VidRef::RenderSurface(
                expected, p.x, p.y, RefRect(*p.pClip), {}, RefCell(bam, 0, p.nFrame), d, p.dwFlags, -1);
        }
    }
    // WIDE, wider than the staging buffer, drawn in 256-wide blocks.
    {
        const INT x = 70, y = 340;
        CVidCell wide(CResRef("WIDE"), FALSE);
        wide.SetSequence(0);
        wide.SetFrame(0);
        wide.m_bShadowOn = TRUE;
        // Through the back-surface protocol, as the game draws it: the lock's render clears the
        // staging buffer, then RenderScreen3d draws the frame block by block (RenderBlocks3d).
        if (!Mode().BKLock(SCREEN) || !Mode().BKRenderNoClip(&wide, x, y, 0, -1) || !Mode().BKUnlock()) {
            errors << "the back-surface draw of WIDE answered FALSE; ";
        }
        VidRef::RenderSurface(expected, x, y, RefRect(SCREEN), {}, RefCell(SceneWide(), 0, 0), d, 0, -1);
    }
    // An FX composition: two SPRITE frames composed in a cleared FX rectangle, then copied onto
    // the back buffer with the hot spot at (470, 120).
    {
        const BamBuilder bam = SceneSprite();
        const RECT rFx = { 0, 0, 120, 100 };
        const POINT ptHot = { 40, 50 };
        const POINT ptDest = { 470, 120 };
        const DWORD dwFlags = CVIDCELL_FXPREP_CLEARFILL;
        const POINT ptOrigin = { 0, 0 };
        CVidCell first(CResRef("SPRITE"), FALSE);
        first.SetSequence(0);
        first.SetFrame(2);
        first.m_bShadowOn = TRUE;
        CVidCell second(CResRef("SPRITE"), FALSE);
        second.SetSequence(0);
        second.SetFrame(4);
        second.m_bShadowOn = TRUE;
        // The steps depend on each other and must run in this order. The chain stops at the first
        // FALSE, so later steps are not tried on a composition that was not prepared.
        const bool bDrawn = Mode().FXPrep(rFx, dwFlags, ptDest, ptHot, SCREEN) && Mode().FXLock(rFx, dwFlags)
            && Mode().FXRenderCell(&first, ptHot.x, ptHot.y, dwFlags, -1)
            && Mode().FXRenderCell(&second, ptHot.x + 30, ptHot.y + 20, dwFlags, -1)
            && Mode().FXUnlock(dwFlags, NULL, ptOrigin)
            && Mode().FXBltToBack(rFx, ptDest.x, ptDest.y, ptHot.x, ptHot.y, SCREEN, dwFlags);
        if (!bDrawn) {
            errors << "the FX composition answered FALSE; ";
        }
        // The reference composes in a surface of its own, of which the 120 x 100 rectangle is only
        // a part. The hot spot (40, 50) lands on (470, 120), so the copy's top left corner is at
        // (430, 70).
        VidRef::Image fx(256, 256, 4);
        fx.Fill(0);
        const VidRef::Rect rRefFx = RefRect(rFx);
        VidRef::FxPrep(fx, expected, rRefFx, dwFlags, VidRef::Point { ptDest.x, ptDest.y },
            VidRef::Point { ptHot.x, ptHot.y }, RefRect(SCREEN), d);
        // Frames and offsets repeat those of the drawn cells, frame 2 at the hot spot and frame 4
        // moved by (30, 20). Change both sides together.
        VidRef::FxRender(fx, ptHot.x, ptHot.y, RefCell(bam, 0, 2), d, dwFlags, -1);
        VidRef::FxRender(fx, ptHot.x + 30, ptHot.y + 20, RefCell(bam, 0, 4), d, dwFlags, -1);
        VidRef::FxBltToBack(
            expected, fx, rRefFx, ptDest.x, ptDest.y, ptHot.x, ptHot.y, RefRect(SCREEN), dwFlags, d);
    }
    // GRID8 text without colours.
    {
        CVidFont font;
        font.SetResRef(CResRef("GRID8"), FALSE, TRUE);
        const char* szText = "Grid8 text: 0123456789 ABCDEFGHIJ abcdefghij {|}~";
        font.Render3d(CString(szText), 40, 470, &SCREEN, 0, FALSE);
        VidRef::FontText(
            expected, 40, 470, RefRect(SCREEN), VidRef::MakeFont(Grid8()), Bytes(szText), nullptr, d, 0);
    }
    // Primitives.
    {
        const RECT rFill = { 500, 20, 560, 60 };
        FillRect3d(RGB(200, 30, 40), &rFill);
        // The reference for a filled rectangle is written pixel by pixel, without column 560 and
        // row 60.
        for (int y = rFill.top; y < rFill.bottom; y++)
            for (int x = rFill.left; x < rFill.right; x++)
                expected.Set(x, y, d.Convert(RGB(200, 30, 40)));
        const COLORREF rgbLine = RGB(250, 240, 10);
        Mode().DrawLine3d(10, 300, 200, 300, &SCREEN, rgbLine);
        VidRef::DrawLine(expected, d, 10, 300, 200, 300, RefRect(SCREEN), rgbLine);
        // This line runs from the bottom to the top, so the order of the end points is tested as
        // well.
        Mode().DrawLine3d(250, 400, 250, 200, &SCREEN, rgbLine);
        VidRef::DrawLine(expected, d, 250, 400, 250, 200, RefRect(SCREEN), rgbLine);
        const RECT rOutline = { 300, 300, 380, 340 };
        Mode().DrawRect3d(&rOutline, &SCREEN, RGB(10, 250, 250));
        VidRef::DrawRect(expected, d, RefRect(rOutline), RefRect(SCREEN), RGB(10, 250, 250));
        const POINT aPoints[]
            = { { 450, 300 }, { 452, 301 }, { 454, 303 }, { 460, 310 }, { 639, 479 }, { 0, 0 } };
        Mode().DrawPoints3d(aPoints, 6, 0, 0, &SCREEN, RGB(255, 255, 255), TRUE);
        std::vector<VidRef::Point> aRefPoints;
        for (const POINT& pt : aPoints)
            aRefPoints.push_back(VidRef::Point { pt.x, pt.y });
        VidRef::DrawPoints(
            expected, d, VidRef::Point { 0, 0 }, aRefPoints, RefRect(SCREEN), RGB(255, 255, 255), true);
        const POINT ptCentre = { 520, 380 };
        const SIZE axes = { 40, 25 };
        Mode().DrawEllipse3d(&ptCentre, &axes, &SCREEN, RGB(255, 128, 0));
        // The reference is asked for the centre (521, 381) where DrawEllipse3d got (520, 380).
        // Keep this step of one pixel each way when the ellipse is moved.
        VidRef::DrawEllipse(expected, d, VidRef::Point { ptCentre.x + 1, ptCentre.y + 1 },
            VidRef::Point { axes.cx, axes.cy }, RefRect(SCREEN), RGB(255, 128, 0));
    }
    // Particle dots.
    {
        // The horizontal speeds run from -2100 to 1400 and are 0 at i = 3, so the trails lean to
        // the left, stand upright and lean to the right.
        for (int i = 0; i < 6; i++) {
            const INT x = (100 + 30 * i) * 1024, y = 420 * 1024, z = 40 * 1024;
            const INT vx = (i - 3) * 700, vy = 300, vz = 1500;
            const COLORREF rgb = RGB(40 * i, 255 - 30 * i, 128);
            CParticle particle(x, y, z, vx, vy, vz, rgb, 3, 1024, 2);
            VidRef::Particle ref;
            ref.x = x;
            ref.y = y;
            ref.z = z;
            ref.vx = vx;
            ref.vy = vy;
            ref.vz = vz;
            ref.rgbColor = rgb;
            ref.nTrailLength = 3;
            ref.nGravity = 1024;
            ref.wFlags = 2;
            // The particle and its reference must take the same number of steps, since both carry
            // their state from one update to the next.
            for (int k = 0; k < 4; k++) {
                particle.Update();
                VidRef::UpdateParticle(ref);
            }
            const POINT ptOffset = { 0, 0 };
            particle.Render3d(SCREEN, ptOffset, VidRef::PARTICLE_DOTS, 1);
            VidRef::RenderParticle(expected, d, ref, RefRect(SCREEN), VidRef::PARTICLE_DOTS, 1);
        }
    }

    // The frame has no alpha: only red, green and blue are compared.
    for (int y = 0; y < HEIGHT; y++) {
        // ReadFrame drops the alpha, so any upper byte that the reference has set would otherwise
        // count as a difference.
        for (int x = 0; x < WIDTH; x++) {
            expected.Set(x, y, expected.Get(x, y) & 0xFFFFFF);
        }
    }
    const VidRef::Image actual = ReadFrame();
    const std::string sCompare
        = VidRef::CompareImages(expected, actual, d, "glscene-opaque", OutFolder().c_str());
    return errors.str() + sCompare;
}

// Checks each blended draw by itself, without a software picture: the frame before the draw and
// its recorded calls go through CReplay, and the real frame must match the result. The draws build
// on one another, as each starts from what the last one left. The answer is empty when all of them
// match.
std::string GLScene::DrawBlend()
{
    g_bTranslucentShadows = FALSE;
    FillRect3d(RGB(0, 0, 0), &SCREEN);
    {
        // The blends need something behind them: over plain black the destination term of the
        // blend equation would be 0 and a wrong factor could go unseen.
        CVidMosaic mosaic(CResRef("M640"), FALSE);
        mosaic.Render3d(0, 0, SCREEN, SCREEN, 0, FALSE);
    }
    std::ostringstream errors;
    CVidFont font;
    font.SetResRef(CResRef("GRID8"), FALSE, TRUE);

    // Each draw: its name, the blend function it must use, and the draw itself.
    struct SDraw {
        SBlendDraw blend;
        // A plain function pointer takes only lambdas without captures, so the scene and the font
        // are passed as arguments.
        void (*pDraw)(GLScene& scene, CVidFont& font);
    };
    static const SDraw aDraws[] = {
        { { "translucent 128", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA },
            [](GLScene&, CVidFont&) {
                CVidCell cell(CResRef("SPRITE"), FALSE);
                cell.SetFrame(0);
                cell.Render3d(150, 200, SCREEN, NULL, 0, CVIDIMG_TRANSLUCENT, 128, 0);
            } },
        { { "translucent 64 with translucent shadow", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA },
            [](GLScene&, CVidFont&) {
                // The draw need not reset this global: the loop below clears it after every draw.
                g_bTranslucentShadows = TRUE;
                CVidCell cell(CResRef("SPRITE"), FALSE);
                cell.SetFrame(1);
                cell.Render3d(
                    250, 200, SCREEN, NULL, 0, CVIDIMG_TRANSLUCENT | CVIDCELL_TRANSLUCENT_SHADOW, 64, 0);
            } },
        { { "translucent shadow", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA },
            [](GLScene&, CVidFont&) {
                g_bTranslucentShadows = TRUE;
                CVidCell cell(CResRef("SPRITE"), FALSE);
                cell.SetFrame(2);
                cell.Render3d(350, 200, SCREEN, NULL, 0, CVIDCELL_TRANSLUCENT_SHADOW, -1, 0);
            } },
        { { "wall polygon", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA },
            [](GLScene&, CVidFont&) {
                // A slanted wall over the sprite's left part: the texels under it keep half their
                // alpha, so the sprite shows half through there.
                CVIDPOLY_VERTEX aVertices[] = { { 0, 0 }, { 95, 0 }, { 115, 479 }, { 0, 479 } };
                // The slanted edge runs from x = 95 at the top to 115 at the bottom. At y = 110 it
                // is at 95 + 20 * 110 / 479, about 99.6, just left of the cell's position.
                CVidPoly wall;
                wall.SetPoly(aVertices, static_cast<SHORT>(4));
                CVidCell cell(CResRef("SPRITE"), FALSE);
                cell.SetFrame(0);
                cell.m_bShadowOn = TRUE;
                cell.Render3d(105, 110, SCREEN, &wall, 1, CVIDIMG_TRANSPARENT, -1, FALSE);
            } },
        { { "tiles at alpha 128", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA },
            [](GLScene&, CVidFont&) {
                // A tile loaded at alpha 128, and one through the stencil tile (its left half 0:
                // only those texels keep alpha 128), both drawn translucent.
                std::unique_ptr<CResTile> pPlain = SceneTile(3);
                std::unique_ptr<CResTile> pStenciled = SceneTile(7);
                std::unique_ptr<CResTile> pStencil = SceneTile(STENCIL_TILE);
                // The plain tile must be loaded before the stencilled one, because the alpha check
                // below tells the two uploads apart by their order. The texture names 20 and 21
                // are clear of the names 8 to 19 of the opaque scene.
                CVidTile plain(pPlain.get());
                plain.LoadTexture3d(20, CVIDIMG_TRANSLUCENT, 128);
                plain.RenderTexture3d(20, SCREEN, 230, 20, CVIDIMG_TRANSLUCENT);
                CVidTile stenciled(pStenciled.get());
                stenciled.LoadStencilTexture3d(21, pStencil.get(), 0, 128);
                stenciled.RenderTexture3d(21, SCREEN, 300, 20, CVIDIMG_TRANSLUCENT);
            } },
        { { "brightest", GL_ONE_MINUS_DST_COLOR, GL_ONE },
            [](GLScene&, CVidFont&) {
                CVidCell cell(CResRef("SPRITE"), FALSE);
                cell.SetFrame(3);
                cell.Render3d(450, 200, SCREEN, NULL, 0, CVIDCELL_BRIGHTEST, -1, 0);
            } },
        { { "colour multiply", GL_DST_COLOR, GL_ONE },
            [](GLScene&, CVidFont&) {
                // The expected blend gives source * destination + destination, so this draw can
                // only brighten what is behind it.
                CVidCell cell(CResRef("SPRITE"), FALSE);
                cell.SetFrame(4);
                cell.Render3d(550, 200, SCREEN, NULL, 0, COLOUR_MULTIPLY, -1, 0);
            } },
        { { "modulated rectangle", GL_DST_COLOR, GL_SRC_COLOR },
            [](GLScene&, CVidFont&) {
                const RECT r = { 20, 300, 220, 400 };
                // The expected blend gives 2 * source * destination, so 128 leaves the background
                // almost as it is (2 * 128 / 255 = 1.004). The second colour doubles red, raises
                // green by 1.57 and lowers blue to 0.47.
                ModulateRect3d(RGB(128, 128, 128), &r);
                const RECT r2 = { 240, 300, 300, 400 };
                ModulateRect3d(RGB(255, 200, 60), &r2);
            } },
        { { "shaded quad", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA },
            [](GLScene&, CVidFont&) {
                // The alpha 0.5 becomes 128 / 255 in 8 bits, and the replay rounds the recorded
                // colour in the same way.
                const ShadedVertex aQuad[4] = {
                    { 320, 300, 1, 0, 0, 0.5f },
                    { 420, 300, 1, 0, 0, 0.5f },
                    { 420, 380, 1, 0, 0, 0.5f },
                    { 320, 380, 1, 0, 0, 0.5f },
                };
                DrawShadedQuad3d(aQuad);
                // One colour at every vertex: the rule holds the 8-bit vertex colours, not how a
                // rasterizer interpolates between them.
                const ShadedVertex aFan[5] = {
                    { 500, 340, 0, 0, 0.5f, 0.75f },
                    { 460, 300, 0, 0, 0.5f, 0.75f },
                    { 540, 300, 0, 0, 0.5f, 0.75f },
                    { 540, 380, 0, 0, 0.5f, 0.75f },
                    { 460, 380, 0, 0, 0.5f, 0.75f },
                };
                DrawShadedFan3d(aFan, 5);
            } },
        { { "fill polygon", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA },
            [](GLScene& scene, CVidFont&) {
                // Alpha 0.25; the covered pixels are those whose centres lie inside the vertices
                // moved by 0.2 (the right column and bottom row of the rectangle stay out).
                const POINT aRect[4] = { { 10, 10 }, { 20, 10 }, { 20, 14 }, { 10, 14 } };
                scene.Mode().FillPolygon3d(aRect, 4, &SCREEN, RGB(255, 255, 255), NULL);
                const POINT aPentagon[5]
                    = { { 60, 40 }, { 180, 30 }, { 203, 101 }, { 131, 157 }, { 47, 113 } };
                const POINT ptOrigin = { -5, 3 };
                scene.Mode().FillPolygon3d(aPentagon, 5, &SCREEN, RGB(40, 200, 120), &ptOrigin);
            } },
        { { "coloured text", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA },
            [](GLScene&, CVidFont& f) {
                f.SetColor(RGB(255, 255, 0), RGB(0, 0, 0), TRUE);
                f.Render3d(CString("Coloured GRID8 text 0123456789"), 40, 440, &SCREEN, 0, FALSE);
            } },
        { { "fade", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA },
            [](GLScene& scene, CVidFont&) {
                // The fade is changed for this draw only and put back to the 30 that
                // DrawAndCompare set.
                scene.Mode().m_nFade = 15;
                FadeScreen3d();
                scene.Mode().m_nFade = 30;
            } },
    };
    for (const SDraw& draw : aDraws) {
        const VidRef::Image before = ReadFrame();
        // Built before the draw, because its constructor asks the context for the state from which
        // the draw starts.
        CReplay replay(before, draw.blend.nSrc, draw.blend.nDst);
        // Clearing comes after the read-back and the constructor, so the list holds nothing but
        // the draw's own calls.
        m_pRecorder->Clear();
        draw.pDraw(*this, font);
        g_bTranslucentShadows = FALSE;
        // The calls are taken before the next ReadFrame, so its read-back cannot get among them.
        const std::vector<SGLCall> aCalls = m_pRecorder->TakeCalls();
        const VidRef::Image actual = ReadFrame();
        m_pRecorder->Clear();
        // Without a full replay there is nothing to compare with, so only this draw is given up.
        // The next one reads its own starting frame.
        if (!replay.Run(aCalls)) {
            errors << draw.blend.szName << ": " << replay.Error() << "; ";
            continue;
        }
        if (std::strcmp(draw.blend.szName, "wall polygon") == 0) {
            // The wall must have halved some texels' alpha (0xFF to 0x7F) in the upload.
            int nHalved = 0;
            for (const SGLCall& call : aCalls) {
                if (call.sName == "glTexSubImage2D" || call.sName == "glTexImage2D") {
                    // The alpha is the last of each texel's four bytes, so the count starts at 3
                    // and steps by 4.
                    for (size_t i = 3; i < call.aData.size(); i += 4) {
                        nHalved += call.aData[i] == 0x7F ? 1 : 0;
                    }
                }
            }
            if (nHalved == 0) {
                errors << "wall polygon: no texel under the wall has alpha 0x7F; ";
            }
        }
        if (std::strcmp(draw.blend.szName, "tiles at alpha 128") == 0) {
            // Plain (loaded translucent): every texel at alpha 128. Stencilled (loaded plain): 128
            // in the stencil's zero half (columns 0-31), 255 elsewhere.
            std::vector<const SGLCall*> apUploads;
            for (const SGLCall& call : aCalls) {
                if (call.sName == "glTexImage2D") {
                    apUploads.push_back(&call);
                }
            }
            const std::vector<BYTE> aPlainPixels = SceneTiles().Tile(3).aPixels;
            // Exactly two full uploads are expected, the plain tile and then the stencilled one.
            // The pointers lead into aCalls, which lives to the end of this pass.
            bool bRight = apUploads.size() == 2;
            for (size_t k = 0; bRight && k < 2; k++) {
                const std::vector<uint8_t>& aData = apUploads[k]->aData;
                bRight = aData.size() >= 4096 * 4;
                for (size_t n = 0; bRight && n < 4096; n++) {
                    // The plain tile's pure-green entry 0 is a fixed entry: it keeps alpha 255.
                    const uint8_t nWant
                        = k == 0 ? (aPlainPixels[n] == 0 ? 255 : 128) : (n % 64 < 32 ? 128 : 255);
                    // n % 64 is the texel's column in the 64 x 64 tile: in the stencilled upload n
                    // = 70 is column 6 and must be 128, n = 100 is column 36 and must be 255. The
                    // loops stop at the first wrong texel.
                    bRight = aData[n * 4 + 3] == nWant;
                }
            }
            if (!bRight) {
                errors << "tiles at alpha 128: the uploaded texels' alphas are not as loaded (";
                for (const SGLCall* pCall : apUploads) {
                    // The message lists how often each alpha occurs in each upload, for example
                    // 128:2048 255:2048 for an even split.
                    std::map<int, int> counts;
                    for (size_t i = 3; i < pCall->aData.size(); i += 4) {
                        counts[pCall->aData[i]]++;
                    }
                    for (const auto& c : counts) {
                        errors << c.first << ":" << c.second << " ";
                    }
                    errors << "/ ";
                }
                errors << "); ";
            }
        }
        // A draw that left the frame alone would pass the pixel comparison, so at least one
        // blended primitive is required.
        if (replay.BlendedDraws() == 0) {
            errors << draw.blend.szName << ": nothing was drawn blended; ";
        }
        // Every covered pixel within 1 of the blend equation, every other pixel unchanged.
        int nDiffer = 0;
        int xFirst = -1, yFirst = -1;
        std::string sFirst;
        VidRef::Image expected(WIDTH, HEIGHT, 4);
        VidRef::Image diff(WIDTH, HEIGHT, 4);
        for (int y = 0; y < HEIGHT; y++) {
            for (int x = 0; x < WIDTH; x++) {
                const uint32_t a = actual.Get(x, y);
                uint32_t e = 0;
                bool bBad = false;
                std::ostringstream os;
                for (int k = 0; k < 3; k++) {
                    const int nShift = 16 - 8 * k;
                    const double fExpected = replay.Channel(x, y, k);
                    const int nActual = static_cast<int>((a >> nShift) & 0xFF);
                    // A covered pixel may be off by 1 because drivers round differently. An
                    // uncovered one must be equal: its value went from a byte to a fraction and
                    // back, and rounding restores the byte.
                    const bool bOk = replay.Covered(x, y)
                        ? std::fabs(nActual - fExpected) <= 1.0
                        : nActual == static_cast<int>(std::lround(fExpected));
                    bBad = bBad || !bOk;
                    e |= static_cast<uint32_t>(std::lround(fExpected)) << nShift;
                    os << (k ? ", " : "") << nActual << " for " << fExpected;
                }
                expected.Set(x, y, e);
                diff.Set(x, y, bBad ? 0xFFFFFF : 0);
                if (bBad) {
                    // Only the first bad pixel in row order is described with its three channels;
                    // the rest are just counted.
                    if (nDiffer == 0) {
                        xFirst = x;
                        yFirst = y;
                        sFirst = os.str();
                    }
                    nDiffer++;
                }
            }
        }
        if (nDiffer > 0) {
            std::string sName = std::string("glscene-blend-") + draw.blend.szName;
            // Spaces become hyphens, so the wall polygon writes
            // glscene-blend-wall-polygon-before.bmp and the matching -expected, -actual and -diff
            // files. In the last one the bad pixels are white on black.
            std::replace(sName.begin(), sName.end(), ' ', '-');
            WriteBmp(before, sName + "-before");
            WriteBmp(expected, sName + "-expected");
            WriteBmp(actual, sName + "-actual");
            WriteBmp(diff, sName + "-diff");
            errors << draw.blend.szName << ": " << nDiffer << " pixels off the blend rule, the first at ("
                   << xFirst << ", " << yFirst << "): " << sFirst << " (files " << OutFolder() << "/" << sName
                   << "-*.bmp); ";
        }
    }
    return errors.str();
}
