// FogReference (see the header).
#include "FogReference.h"

namespace {

// A piece by mask: the frame (-1 nothing, 8 the fog colour), mirrored left-right / up-down.
struct SRefPiece {
    int nFrame;
    bool bLeftRight;
    bool bUpDown;
    // Null exactly when nFrame is -1, which Pieces relies on to leave such a piece out of its
    // list.
    const char* szName;
};

// Written out from the table of which corners each piece covers: corners 0 top-left,
// 1 bottom-left, 2 bottom-right, 3 top-right.
SRefPiece NotSeenPiece(int n)
{
    // Corner k is bit k of the nibble: 9 is both top corners and takes frame 4, and 6 is both
    // bottom corners and takes the same frame mirrored both ways. No corner, a single corner or
    // two opposite corners (5 and 10) draw nothing.
    switch (n) {
    case 3: return { 5, false, false, "frame 5" };
    case 6: return { 4, true, true, "frame 4 both" };
    case 7: return { 7, true, true, "frame 7 both" };
    case 9: return { 4, false, false, "frame 4" };
    case 11: return { 6, false, false, "frame 6" };
    case 12: return { 5, true, true, "frame 5 both" };
    case 13: return { 7, false, false, "frame 7" };
    case 14: return { 6, true, true, "frame 6 both" };
    case 15: return { 3, false, false, "frame 3" };
    default: return { -1, false, false, nullptr };
    }
}

// The bits are those of NotSeenPiece, but one frame serves all four three-corner nibbles: 11 lacks
// the bottom-right corner, and its up-down mirror lacks the top-right one, which is 7.
SRefPiece UnexploredPiece(int e)
{
    switch (e) {
    case 3: return { 1, false, false, "frame 1" };
    case 6: return { 0, true, true, "frame 0 both" };
    case 7: return { 2, false, true, "frame 2 ud" };
    case 9: return { 0, false, false, "frame 0" };
    case 11: return { 2, false, false, "frame 2" };
    case 12: return { 1, true, true, "frame 1 both" };
    case 13: return { 2, true, false, "frame 2 lr" };
    case 14: return { 2, true, true, "frame 2 both" };
    case 15: return { 8, false, false, "fill" };
    default: return { -1, false, false, nullptr };
    }
}

// Keeps as many of v's top bits as the mask has room for: 255 under 0x07E0 gives shift 5 and 6
// bits, so 255 >> 2 = 63 is stored as 0x07E0. The mask must be one run of at most 8 bits.
uint32_t Place(uint8_t v, uint32_t dwMask)
{
    if (dwMask == 0) {
        return 0;
    }
    int nShift = 0;
    while (((dwMask >> nShift) & 1u) == 0) {
        nShift++;
    }
    int nBits = 0;
    while (((dwMask >> (nShift + nBits)) & 1u) != 0) {
        nBits++;
    }
    return (static_cast<uint32_t>(v) >> (8 - nBits)) << nShift;
}

} // namespace

FogReference::FogReference(
    const std::vector<std::vector<BYTE>>& frames, const std::vector<RGBQUAD>& palette, EVidFormat eFormat)
    : m_frames(frames)
    , m_palette(palette)
    , m_format(VidPixelFormat::Of(eFormat))
{
    // ValueOf reads m_format, so this runs after the initialisers; entry i of m_values belongs to
    // palette index i.
    for (const RGBQUAD& colour : m_palette) {
        m_values.push_back(ValueOf(colour));
    }
}

uint32_t FogReference::ValueOf(const RGBQUAD& colour) const
{
    return Place(colour.rgbRed, m_format.dwRMask) | Place(colour.rgbGreen, m_format.dwGMask)
        | Place(colour.rgbBlue, m_format.dwBMask);
}

void FogReference::PutPixel(std::vector<BYTE>& image, int nImageWidth, int x, int y, uint32_t dwValue) const
{
    const int nBytes = m_format.BytesPerPixel();
    const size_t nAt = (static_cast<size_t>(y) * nImageWidth + x) * nBytes;
    // The low byte goes first, so the 16-bit value 0x07E0 is stored as E0 07.
    for (int i = 0; i < nBytes; i++) {
        image[nAt + i] = static_cast<BYTE>(dwValue >> (8 * i));
    }
}

void FogReference::Render(std::vector<BYTE>& image, int nImageWidth, const BYTE codes[4], uint32_t dwFogValue) const
{
    // The quarters of codes go left to right, then down, while the corner bits inside a nibble go
    // from top-left by the bottom to top-right.
    const int offsets[4][2] = { { 0, 0 }, { 32, 0 }, { 0, 32 }, { 32, 32 } };
    const uint32_t dwKey = ValueOf(RGBQUAD { 0, 255, 0, 0 });
    auto draw = [&](int q, const SRefPiece& piece) {
        const int left = offsets[q][0];
        const int top = offsets[q][1];
        if (piece.nFrame < 0) {
            return;
        }
        for (int y = 0; y < 32; y++) {
            for (int x = 0; x < 32; x++) {
                // Tested before any pixel is looked up, because the frames are numbered 0 to 7 and
                // 8 has no pixels.
                if (piece.nFrame == 8) {
                    PutPixel(image, nImageWidth, left + x, top + y, dwFogValue);
                    continue;
                }
                // The pieces lie over the key colour (pure green); index 0 and any colour that
                // the format stores as the key are not copied.
                const BYTE index = m_frames[piece.nFrame][static_cast<size_t>(y * 32 + x)];
                const uint32_t dwValue = m_values.at(index);
                // The comparison is between stored values, so a coarse format drops more than pure
                // green: with 5-6-5 bits, red 7, green 252, blue 7 is stored as 0, 63, 0, the same
                // as the key.
                if (index == 0 || dwValue == dwKey) {
                    continue;
                }
                // The source is read straight and the target mirrored: with bLeftRight, source
                // column 0 lands in column 31.
                const int dx = piece.bLeftRight ? 31 - x : x;
                const int dy = piece.bUpDown ? 31 - y : y;
                PutPixel(image, nImageWidth, left + dx, top + dy, dwValue);
            }
        }
    };
    for (int q = 0; q < 4; q++) {
        const int n = codes[q] >> 4;
        const int e = codes[q] & 0x0F;
        // With code 0x33 only the unexplored frame 1 is drawn; with 0x3F frame 5 goes down first
        // and the fill then covers it.
        if (n != e) {
            draw(q, NotSeenPiece(n));
        }
    }
    for (int q = 0; q < 4; q++) {
        draw(q, UnexploredPiece(codes[q] & 0x0F));
    }
}

std::vector<const char*> FogReference::Pieces(BYTE code)
{
    std::vector<const char*> pieces;
    const int n = code >> 4;
    const int e = code & 0x0F;
    // Must keep the same conditions and order as Render, or the text no longer describes the
    // drawing: 0x3F gives "frame 5", "fill", and 0xFF only "fill".
    if (n != e && NotSeenPiece(n).szName != nullptr) {
        pieces.push_back(NotSeenPiece(n).szName);
    }
    if (UnexploredPiece(e).szName != nullptr) {
        pieces.push_back(UnexploredPiece(e).szName);
    }
    return pieces;
}

std::vector<std::vector<BYTE>> FogReference::TestFrames()
{
    std::vector<std::vector<BYTE>> frames;
    for (int n = 0; n < 8; n++) {
        std::vector<BYTE> pixels(32 * 32);
        for (int y = 0; y < 32; y++) {
            for (int x = 0; x < 32; x++) {
                // Transparent in a slanted band and a corner; elsewhere an index that changes
                // along both axes, so that any mirror or shift shows.
                const bool bClear = ((x + 2 * y + n) % 7 == 0) || (x < 5 + n && y < 3);
                // Opaque indexes run from 2 to 201, so they never meet the transparent 0 and
                // always fit a byte. In frame 0, x = 5, y = 0 gives 2 + 15 = 17.
                pixels[static_cast<size_t>(y * 32 + x)] = bClear ? 0 : static_cast<BYTE>(2 + (x * 3 + y * 7 + n * 11) % 200);
            }
        }
        frames.push_back(pixels);
    }
    return frames;
}
