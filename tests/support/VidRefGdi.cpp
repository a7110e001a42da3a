// VidRef: the surface device context's text and polygons, straight from their rules. The face is
// loaded here with FreeType, from the font file itself.
#include "VidRef.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>

namespace VidRef {

const char* const GDI_DEFAULT_FACE_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

namespace {

    bool SizeFace(FT_Face face, int nHeight);

    // A loaded, sized face for one call.
    class Face {
    public:
        explicit Face(const GdiFont& font)
            : m_bGrey(font.bGrey)
        {
            if (FT_Init_FreeType(&m_library) != 0) {
                m_library = nullptr;
                return;
            }
            if (FT_New_Face(m_library, font.sFile.c_str(), 0, &m_face) != 0) {
                m_face = nullptr;
                return;
            }
            if (!SizeFace(m_face, font.nHeight)) {
                FT_Done_Face(m_face);
                m_face = nullptr;
            }
        }
        ~Face()
        {
            if (m_face != nullptr) {
                FT_Done_Face(m_face);
            }
            if (m_library != nullptr) {
                FT_Done_FreeType(m_library);
            }
        }
        Face(const Face&) = delete;
        Face& operator=(const Face&) = delete;

        FT_Face Get() const { return m_face; }
        // Loads (and with bRender renders, in one bit a pixel) the code's glyph, hinted for mono
        // or, for a grey font, for anti-aliased rendering.
        FT_GlyphSlot Glyph(char32_t c, bool bRender) const
        {
            FT_UInt nIndex = FT_Get_Char_Index(m_face, static_cast<FT_ULong>(c));
            if (FT_Load_Glyph(m_face, nIndex, m_bGrey ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO) != 0) {
                return nullptr;
            }
            if (bRender && FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_MONO) != 0) {
                return nullptr;
            }
            return m_face->glyph;
        }

    private:
        bool m_bGrey = false;
        FT_Library m_library = nullptr;
        FT_Face m_face = nullptr;
    };

    // A 26.6 value to whole pixels, rounded.
    int Pixels(FT_Pos v)
    {
        return static_cast<int>((v + 32) >> 6);
    }

    int64_t FloorDiv128(__int128 a, int64_t b)
    {
        __int128 q = a / b;
        if (a % b != 0 && ((a < 0) != (b < 0))) {
            q -= 1;
        }
        return static_cast<int64_t>(q);
    }

    // The size request of a font: an em of h, or the largest size (in 64ths of a pixel, at least
    // one pixel) whose rounded cell is at most h.
    bool SizeFace(FT_Face face, int nHeight)
    {
        FT_Size_RequestRec request = {};
        if (nHeight < 0) {
            request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
            request.height = static_cast<FT_Long>(-nHeight) * 64;
            return FT_Request_Size(face, &request) == 0;
        }
        int nCell = nHeight == 0 ? 16 : nHeight;
        request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
        for (FT_Long h = static_cast<FT_Long>(nCell) * 64; h > 0; --h) {
            request.height = h;
            if (FT_Request_Size(face, &request) != 0) {
                return false;
            }
            const FT_Size_Metrics& m = face->size->metrics;
            // Never below a pixel: that size is taken even when its cell is too tall.
            if (((m.ascender + 32) >> 6) - ((m.descender + 32) >> 6) <= nCell || h == 64) {
                return true;
            }
        }
        return false;
    }

} // namespace

GdiMetrics GdiTextMetrics(const GdiFont& font)
{
    Face face(font);
    GdiMetrics m;
    if (face.Get() == nullptr) {
        return m;
    }
    m.nAscent = Pixels(face.Get()->size->metrics.ascender);
    m.nDescent = -Pixels(face.Get()->size->metrics.descender);
    m.nHeight = m.nAscent + m.nDescent;
    return m;
}

int GdiTextExtent(const GdiFont& font, const std::u32string& text)
{
    Face face(font);
    int nWidth = 0;
    if (face.Get() == nullptr) {
        return 0;
    }
    for (char32_t c : text) {
        FT_GlyphSlot slot = face.Glyph(c, false);
        if (slot != nullptr) {
            nWidth += Pixels(slot->advance.x);
        }
    }
    return nWidth;
}

void GdiTextOut(Image& image, const Display& d, const GdiFont& font, int x, int y, const std::u32string& text,
    uint32_t rgb, const Rect* prClip)
{
    Face face(font);
    if (face.Get() == nullptr) {
        return;
    }
    const uint32_t v = d.Convert(rgb);
    const int nBaseline = y + Pixels(face.Get()->size->metrics.ascender);
    int nPen = x;
    for (char32_t c : text) {
        FT_GlyphSlot slot = face.Glyph(c, true);
        if (slot == nullptr) {
            continue;
        }
        const FT_Bitmap& b = slot->bitmap;
        for (unsigned r = 0; r < b.rows; ++r) {
            for (unsigned col = 0; col < b.width; ++col) {
                const unsigned char* pRow = b.buffer + static_cast<ptrdiff_t>(r) * b.pitch;
                if ((pRow[col / 8] >> (7 - col % 8) & 1) == 0) {
                    continue;
                }
                int px = nPen + slot->bitmap_left + static_cast<int>(col);
                int py = nBaseline - slot->bitmap_top + static_cast<int>(r);
                if (prClip == nullptr || prClip->Contains(px, py)) {
                    image.Plot(px, py, v);
                }
            }
        }
        nPen += Pixels(slot->advance.x);
    }
}

void GdiPolygon(Image& image, const Display& d, const std::vector<Point>& points, uint32_t rgbBrush,
    bool bFill, uint32_t rgbPen, bool bOutline)
{
    const size_t n = points.size();
    if (bFill && n >= 3) {
        const uint32_t v = d.Convert(rgbBrush);
        // Everything doubled, so the centre of pixel (x, y) is (2x + 1, 2y + 1): whole numbers
        // that never equal a doubled vertex row.
        for (int y = 0; y < image.nHeight; ++y) {
            for (int x = 0; x < image.nWidth; ++x) {
                int64_t cx = 2 * int64_t(x) + 1;
                int64_t cy = 2 * int64_t(y) + 1;
                bool bInside = false;
                for (size_t i = 0; i < n; ++i) {
                    const Point& a = points[i];
                    const Point& b = points[(i + 1) % n];
                    int64_t ax = 2 * int64_t(a.x), ay = 2 * int64_t(a.y);
                    int64_t bx = 2 * int64_t(b.x), by = 2 * int64_t(b.y);
                    if ((ay > cy) == (by > cy)) {
                        continue;
                    }
                    // A ray to the right crosses the edge when cx < the edge's x at row cy.
                    __int128 lhs = static_cast<__int128>(cx - ax) * (by - ay);
                    __int128 rhs = static_cast<__int128>(bx - ax) * (cy - ay);
                    bool bLeftOf = by > ay ? lhs < rhs : lhs > rhs;
                    if (bLeftOf) {
                        bInside = !bInside;
                    }
                }
                if (bInside) {
                    image.Set(x, y, v);
                }
            }
        }
    }
    if (bOutline && n >= 2) {
        const uint32_t v = d.Convert(rgbPen);
        // Each pixel is on an edge when its step along the edge's longer axis lies within the
        // edge and the other coordinate is that step's rounded one.
        for (int y = 0; y < image.nHeight; ++y) {
            for (int x = 0; x < image.nWidth; ++x) {
                for (size_t i = 0; i < n; ++i) {
                    const Point& a = points[i];
                    const Point& b = points[(i + 1) % n];
                    int64_t dx = int64_t(b.x) - a.x;
                    int64_t dy = int64_t(b.y) - a.y;
                    int64_t adx = dx < 0 ? -dx : dx;
                    int64_t ady = dy < 0 ? -dy : dy;
                    int64_t nSteps = std::max(adx, ady);
                    bool bOn;
                    if (nSteps == 0) {
                        bOn = x == a.x && y == a.y;
                    } else if (adx >= ady) {
                        int64_t k = dx < 0 ? a.x - int64_t(x) : int64_t(x) - a.x;
                        bOn = k >= 0 && k <= nSteps
                            && y == a.y + FloorDiv128(2 * static_cast<__int128>(k) * dy + nSteps, 2 * nSteps);
                    } else {
                        int64_t k = dy < 0 ? a.y - int64_t(y) : int64_t(y) - a.y;
                        bOn = k >= 0 && k <= nSteps
                            && x == a.x + FloorDiv128(2 * static_cast<__int128>(k) * dx + nSteps, 2 * nSteps);
                    }
                    if (bOn) {
                        image.Set(x, y, v);
                        break;
                    }
                }
            }
        }
    }
}

} // namespace VidRef
