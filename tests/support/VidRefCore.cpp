// The naive drawing reference: display description, images, image comparison, frames.
#include "VidRef.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

namespace VidRef {

// Rectangles that don't meet give an empty one, not an inverted one: 0 to 10 and 20 to 30 give
// left = right = 20. Callers can loop over the result or take its size without another test.
Rect Intersect(const Rect& a, const Rect& b)
{
    Rect r;
    r.left = std::max(a.left, b.left);
    r.top = std::max(a.top, b.top);
    r.right = std::min(a.right, b.right);
    r.bottom = std::min(a.bottom, b.bottom);
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

// ---- display --------------------------------------------------------------------------------------

int Display::Bits() const
{
    return VidPixelFormat::Of(eFormat).nBits;
}

int Display::Bpp() const
{
    // Whole bytes for each pixel: 16 bits give 2, 24 give 3 and 32 give 4.
    return Bits() / 8;
}

uint32_t Display::Mask(int k) const
{
    VidPixelFormat pf = VidPixelFormat::Of(eFormat);
    return k == 0 ? pf.dwRMask : (k == 1 ? pf.dwGMask : pf.dwBMask);
}

// The position of the mask's lowest set bit: 0x07E0 gives 5. The bound on n ends the search when
// the mask has no bit set.
int Display::Shift(int k) const
{
    uint32_t m = Mask(k);
    int n = 0;
    while (n < 32 && !(m & (1u << n)))
        n++;
    return n;
}

// Counts the unbroken run of ones from the field's low end: 0x07E0 moved down by 5 is 0x3F, which
// gives 6.
int Display::Width(int k) const
{
    uint32_t m = Mask(k) >> Shift(k);
    int n = 0;
    while (m & 1) {
        n++;
        m >>= 1;
    }
    return n;
}

// The number of low bits an 8-bit channel loses in this format: 2 for a field of 6 bits, 3 for one
// of 5.
int Display::Drop(int k) const
{
    return 8 - Width(k);
}

uint32_t Display::ConvertRGB(int r, int g, int b) const
{
    int c[3] = { r, g, b };
    uint32_t v = 0;
    for (int k = 0; k < 3; k++) {
        // Values outside 0 to 255 wrap and are not clamped, so 256 counts as 0.
        uint32_t ch = uint32_t(c[k] & 0xFF);
        // Only 16-bit fields are narrower than the channel. For a 5-bit field 200 becomes 200 >> 3
        // = 25; the low bits are cut, not rounded.
        if (Bits() == 16)
            ch >>= Drop(k);
        v |= ch << Shift(k);
    }
    if (Bits() == 16)
        v &= 0xFFFF;
    return v;
}

// Takes a colour with red in the low byte, then green, then blue; the fourth byte is ignored.
uint32_t Display::Convert(uint32_t rgb) const
{
    return ConvertRGB(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// Contrast comes first and brightness works on its result, so swapping them would change the
// colours. The top byte of the input is lost.
uint32_t Display::ApplyBrightnessContrast(uint32_t rgb) const
{
    uint32_t out = 0;
    for (int k = 0; k < 3; k++) {
        int v = int((rgb >> (8 * k)) & 0xFF);
        // The distance to 255 shrinks, so dark values rise most: v = 100 with nContrast = 50 gives
        // 255 - (155 * 205 >> 8) = 131. Zero must be skipped, since the formula would still turn
        // 100 into 101.
        if (nContrast != 0)
            v = 255 - (((255 - v) * (255 - nContrast)) >> 8);
        if (nBrightness != 0) {
            // A gain in eighths: nBrightness = 4 multiplies by 12/8, so 131 becomes 196. The
            // result can pass 255 and would spill into the next channel without the limit below.
            v = (v * (nBrightness + 8)) >> 3;
            if (v > 255)
                v = 255;
        }
        out |= uint32_t(v) << (8 * k);
    }
    return out;
}

// Scales each channel by nFade thirtieths: 30 keeps the colour, 15 turns 200 into 100 and 0 gives
// black. The top byte becomes zero.
uint32_t Display::ApplyFade(uint32_t rgb) const
{
    uint32_t out = 0;
    for (int k = 0; k < 3; k++) {
        uint32_t v = (rgb >> (8 * k)) & 0xFF;
        out |= (v * nFade / 30) << (8 * k);
    }
    return out;
}

// ---- images ---------------------------------------------------------------------------------------

Image::Image(int w, int h, int bpp)
    : nWidth(w)
    , nHeight(h)
    , nBpp(bpp)
    , aBytes(size_t(w) * size_t(h) * size_t(bpp), 0)
{
}

Image::Image(const std::vector<uint8_t>& bytes, int w, int h, int bpp)
    : nWidth(w)
    , nHeight(h)
    , nBpp(bpp)
    , aBytes(bytes)
{
    // Short data is filled up with zeros and long data is cut, so the buffer has exactly the size
    // that Get and Set reckon with.
    aBytes.resize(size_t(w) * size_t(h) * size_t(bpp), 0);
}

// Takes over the caller's buffer, then brings it to the same exact size as the copying form.
Image::Image(std::vector<uint8_t>&& bytes, int w, int h, int bpp)
    : nWidth(w)
    , nHeight(h)
    , nBpp(bpp)
    , aBytes(std::move(bytes))
{
    aBytes.resize(size_t(w) * size_t(h) * size_t(bpp), 0);
}

// Rows follow each other without padding, and a pixel's low byte comes first. In an image 10 wide
// with 2 bytes a pixel, (2, 1) starts at byte 24. The coordinates must lie inside the image, as
// nothing checks them here.
uint32_t Image::Get(int x, int y) const
{
    const uint8_t* p = &aBytes[(size_t(y) * size_t(nWidth) + size_t(x)) * size_t(nBpp)];
    uint32_t v = 0;
    for (int i = 0; i < nBpp; i++)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}

// Stores only as many low bytes as a pixel has, so higher bits of v are dropped. Like Get, it
// needs coordinates inside the image.
void Image::Set(int x, int y, uint32_t v)
{
    uint8_t* p = &aBytes[(size_t(y) * size_t(nWidth) + size_t(x)) * size_t(nBpp)];
    for (int i = 0; i < nBpp; i++)
        p[i] = uint8_t(v >> (8 * i));
}

void Image::Fill(uint32_t v)
{
    for (int y = 0; y < nHeight; y++)
        for (int x = 0; x < nWidth; x++)
            Set(x, y, v);
}

// ---- comparison -----------------------------------------------------------------------------------

namespace {

    void Put16(std::vector<uint8_t>& out, uint32_t v)
    {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    }

    // Low byte first, as the BMP headers require on any machine.
    void Put32(std::vector<uint8_t>& out, uint32_t v)
    {
        for (int i = 0; i < 4; i++)
            out.push_back(uint8_t(v >> (8 * i)));
    }

    // Channel k of a surface value widened to 8 bits by bit replication (5 bits: v << 3 | v >> 2;
    // 6 bits: v << 2 | v >> 4).
    int Widen(const Display& d, uint32_t v, int k)
    {
        int w = d.Width(k);
        uint32_t c = (v & d.Mask(k)) >> d.Shift(k);
        // A full channel needs no widening, and the shift 8 - w below is meant for narrower ones.
        if (w >= 8)
            return int(c & 0xFF);
        // Repeating the top bits at the low end makes a full field reach 255: with 5 bits, 31
        // gives 248 | 7 = 255 and 25 gives 200 | 6 = 206. The shift 2w - 8 requires at least 4
        // bits.
        return int(((c << (8 - w)) | (c >> (2 * w - 8))) & 0xFF);
    }

    std::vector<uint8_t> Bmp24(int w, int h, const std::vector<uint8_t>& bgrTopDown)
    {
        int nRow = w * 3;
        // BMP rows fill whole groups of four bytes: w = 5 makes 15 bytes and 1 of padding. The
        // outer remainder turns 4 into 0 when the row already fits.
        int nPad = (4 - nRow % 4) % 4;
        // The 54 bytes are the file header of 14 and the info header of 40, which is also where
        // the pixels start.
        uint32_t nSize = uint32_t(54 + (nRow + nPad) * h);
        std::vector<uint8_t> out;
        out.push_back('B');
        out.push_back('M');
        Put32(out, nSize);
        Put32(out, 0);
        Put32(out, 54);
        Put32(out, 40);
        Put32(out, uint32_t(w));
        Put32(out, uint32_t(h));
        Put16(out, 1);
        Put16(out, 24);
        // The rest of the info header. Zero means no compression, and the sizes and colour counts
        // may stay unset for 24-bit pixels.
        for (int i = 0; i < 6; i++)
            Put32(out, 0);
        // A positive height in the header means that the bottom row is stored first, so the rows
        // are taken in reverse.
        for (int y = h - 1; y >= 0; y--) {
            out.insert(out.end(), bgrTopDown.begin() + size_t(y) * size_t(nRow),
                bgrTopDown.begin() + size_t(y + 1) * size_t(nRow));
            for (int i = 0; i < nPad; i++)
                out.push_back(0);
        }
        return out;
    }

    std::string FolderFor(const char* szFolder)
    {
        // An empty folder name or variable counts as not given, so the search goes on to the next
        // choice.
        if (szFolder != nullptr && szFolder[0] != '\0')
            return szFolder;
        const char* szTmp = std::getenv("TMPDIR");
        if (szTmp != nullptr && szTmp[0] != '\0')
            return szTmp;
        return "/tmp";
    }

    // A file that can't be opened is passed over silently: the images only help to look at a
    // difference, and the comparison's result doesn't depend on them.
    void WriteFile(const std::string& sPath, const std::vector<uint8_t>& data)
    {
        std::ofstream f(sPath, std::ios::binary | std::ios::trunc);
        if (f)
            f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }

} // namespace

std::vector<uint8_t> ToBmp(const Image& image, const Display& display)
{
    std::vector<uint8_t> bgr;
    bgr.reserve(size_t(image.nWidth) * size_t(image.nHeight) * 3);
    for (int y = 0; y < image.nHeight; y++)
        for (int x = 0; x < image.nWidth; x++) {
            uint32_t v = image.Get(x, y);
            // Blue goes first because BMP stores its pixels as blue, green, red.
            bgr.push_back(uint8_t(Widen(display, v, 2)));
            bgr.push_back(uint8_t(Widen(display, v, 1)));
            bgr.push_back(uint8_t(Widen(display, v, 0)));
        }
    return Bmp24(image.nWidth, image.nHeight, bgr);
}

std::string CompareImages(const Image& expected, const Image& actual, const Display& display,
    const char* szName, const char* szFolder)
{
    // Compared before the bytes, since images of different shape can have equally many: 4 by 2 and
    // 2 by 4 would pass a test of length alone.
    if (actual.nWidth != expected.nWidth || actual.nHeight != expected.nHeight
        || actual.nBpp != expected.nBpp)
        return std::string(szName) + ": image sizes differ";
    return CompareImages(expected, actual.aBytes, display, szName, szFolder);
}

// An empty string means that the images are equal; any other result is the message to show. Files
// are written only when pixels differ, not when the sizes do.
std::string CompareImages(const Image& expected, const std::vector<uint8_t>& actual, const Display& display,
    const char* szName, const char* szFolder)
{
    if (actual.size() != expected.aBytes.size()) {
        char sz[160];
        std::snprintf(sz, sizeof(sz), "%s: the actual image has %zu bytes, the expected %zu", szName,
            actual.size(), expected.aBytes.size());
        return sz;
    }
    // Every byte counts, including the top byte of a 32-bit pixel, though the written images don't
    // show it. Past this point at least one pixel differs, so the first position is sure to be
    // found.
    if (actual == expected.aBytes)
        return std::string();
    Image act(actual, expected.nWidth, expected.nHeight, expected.nBpp);
    Image diff(expected.nWidth, expected.nHeight, expected.nBpp);
    int nFirstX = -1, nFirstY = -1;
    size_t nDiffering = 0;
    uint32_t red = display.ConvertRGB(255, 0, 0);
    for (int y = 0; y < expected.nHeight; y++)
        for (int x = 0; x < expected.nWidth; x++) {
            if (expected.Get(x, y) != act.Get(x, y)) {
                // The scan runs row by row, so this keeps the topmost difference, and the leftmost
                // one in that row.
                if (nFirstX < 0) {
                    nFirstX = x;
                    nFirstY = y;
                }
                nDiffering++;
                diff.Set(x, y, red);
            } else {
                // Equal pixels show dimmed (a quarter of the expected colour's brightness).
                uint32_t v = expected.Get(x, y);
                diff.Set(x, y,
                    display.ConvertRGB(
                        Widen(display, v, 0) / 4, Widen(display, v, 1) / 4, Widen(display, v, 2) / 4));
            }
        }
    std::string sFolder = FolderFor(szFolder);
    std::string sBase = sFolder + "/" + szName;
    WriteFile(sBase + "-expected.bmp", ToBmp(expected, display));
    WriteFile(sBase + "-actual.bmp", ToBmp(act, display));
    WriteFile(sBase + "-diff.bmp", ToBmp(diff, display));
    char sz[400];
    // The star takes the digit count from the pixel size, so a 16-bit value has 4 hex digits and a
    // 32-bit one has 8. A message too long for the buffer is cut off.
    std::snprintf(sz, sizeof(sz),
        "%s: %zu pixel(s) differ; first at (%d, %d): expected 0x%0*X, actual 0x%0*X (images in %s-*.bmp)",
        szName, nDiffering, nFirstX, nFirstY, expected.nBpp * 2, unsigned(expected.Get(nFirstX, nFirstY)),
        expected.nBpp * 2, unsigned(act.Get(nFirstX, nFirstY)), sBase.c_str());
    return sz;
}

// ---- frames -----------------------------------------------------------------------------------------

Frame MakeFrame(const BamFrameSpec& desc, uint8_t nRleIndex)
{
    Frame f;
    f.nWidth = desc.nWidth;
    f.nHeight = desc.nHeight;
    f.nCentreX = desc.nCentreX;
    f.nCentreY = desc.nCentreY;
    f.nRleIndex = nRleIndex;
    size_t nPixels = size_t(f.nWidth) * size_t(f.nHeight);
    // Every pixel starts as undrawn, so data shorter than the frame leaves the remainder at -1.
    // The type is wider than a byte, which keeps -1 apart from the indices 0 to 255.
    f.aPixels.assign(nPixels, -1);
    switch (desc.eStore) {
    case BamFrameSpec::RLE:
        f.bRle = true;
        // The RLE index becomes -1 at once, so the writers never meet it as a value in an RLE
        // frame.
        for (size_t i = 0; i < nPixels && i < desc.aPixels.size(); i++)
            f.aPixels[i] = desc.aPixels[i] == nRleIndex ? int16_t(-1) : int16_t(desc.aPixels[i]);
        break;
    case BamFrameSpec::PLAIN:
        f.bRle = false;
        // A plain frame keeps the RLE index as a real value, because the writers disagree on
        // whether it is see-through and test it against nRleIndex themselves.
        for (size_t i = 0; i < nPixels && i < desc.aPixels.size(); i++)
            f.aPixels[i] = desc.aPixels[i];
        break;
    case BamFrameSpec::RAW:
        f.bRle = !desc.bRawPlain;
        if (!f.bRle) {
            for (size_t i = 0; i < nPixels && i < desc.aRaw.size(); i++)
                f.aPixels[i] = desc.aRaw[i];
        } else {
            // The stream: a byte of the RLE index and a count n stand for n + 1 unwritten
            // pixels, running on across rows; every other byte is one pixel. Decoding ends
            // when the frame is full or the data ends.
            size_t nPos = 0;
            size_t i = 0;
            // With RLE index 0, the bytes 5 0 2 7 give pixel 5, three undrawn pixels and pixel 7,
            // and nPos goes 0, 1, 4, 5.
            while (nPos < nPixels && i < desc.aRaw.size()) {
                uint8_t v = desc.aRaw[i++];
                if (v == nRleIndex) {
                    // An index byte without its count adds nothing, and the remaining pixels stay
                    // undrawn.
                    if (i >= desc.aRaw.size())
                        break;
                    size_t n = size_t(desc.aRaw[i++]) + 1;
                    // A count may carry nPos past the frame's end; the loop test then stops before
                    // anything is stored there.
                    nPos += n;
                } else {
                    f.aPixels[nPos++] = v;
                }
            }
        }
        break;
    }
    return f;
}

} // namespace VidRef
