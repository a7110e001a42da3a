// 32-bit bitmaps, their BMP loading through Qt's reader and their canvas.
#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

#include "VclQt.h"
#include "win32/Gdi.h"

namespace {

// TColor has red in its lowest byte, a stored pixel has it in bits 16 to 23, so red and blue
// change places and green stays. Pure red 0x0000FF becomes 0xFFFF0000. The top byte of nColor is
// dropped and the pixel is made opaque.
uint32_t ToArgb(TColor nColor)
{
    return 0xFF000000u | ((nColor & 0xFF) << 16) | (nColor & 0xFF00) | ((nColor >> 16) & 0xFF);
}

// The reverse of ToArgb; the alpha byte is left out.
TColor FromArgb(uint32_t nArgb)
{
    return ((nArgb >> 16) & 0xFF) | (nArgb & 0xFF00) | ((nArgb & 0xFF) << 16);
}

// A bitmap's canvas: pixels, fills and nearest-neighbour stretching; text is drawn with Qt.
class VclBitmapTarget : public VclCanvasTarget {
public:
    explicit VclBitmapTarget(TBitmap* pBitmap)
        : m_pBitmap(pBitmap)
    {
    }

    void Text(TCanvas* pCanvas, int x, int y, const AnsiString& sText) override
    {
        // Text is drawn on a copy of the whole picture, which then replaces the bitmap's pixels.
        // Each call therefore costs two full conversions and, through SetPixels, raises OnChange.
        QImage image = VclToQImage(*m_pBitmap);
        {
            // The inner scope ends the painter before the image is read back.
            QPainter painter(&image);
            QFont font = VclQFont(*pCanvas->Font());
            painter.setFont(font);
            QFontMetrics metrics(font, &image);
            QString s = VclToQt(sText);
            int nWidth = metrics.horizontalAdvance(s);
            int nLeft = x;
            // Both bits together mean centred at x, bit 2 alone means ending at x, so the pair has
            // to be tested first. With x 100 and a text 30 wide the left edge is 85 or 70.
            if ((pCanvas->TextAlign() & 6) == 6)
                nLeft = x - nWidth / 2;
            else if (pCanvas->TextAlign() & 2)
                nLeft = x - nWidth;
            if (pCanvas->BrushStyle() == bsSolid)
                painter.fillRect(nLeft, y, nWidth, metrics.height(), VclQColor(pCanvas->BrushColor()));
            painter.setPen(VclQColor(pCanvas->Font()->Color()));
            // y is the top of the text, while drawText expects the baseline.
            painter.drawText(nLeft, y + metrics.ascent(), s);
        }
        VclFromQImage(image, m_pBitmap);
    }
    int TextWidth(TCanvas* pCanvas, const AnsiString& sText) override
    {
        return QFontMetrics(VclQFont(*pCanvas->Font())).horizontalAdvance(VclToQt(sText));
    }
    int TextHeight(TCanvas* pCanvas, const AnsiString&) override
    {
        return QFontMetrics(VclQFont(*pCanvas->Font())).height();
    }
    void Line(TCanvas* pCanvas, int x1, int y1, int x2, int y2) override
    {
        // Bresenham, without the end point.
        int dx = std::abs(x2 - x1);
        // dy is kept negative, so one error term serves both axes. From (0,0) to (3,1) the pixels
        // are (0,0), (1,0) and (2,1).
        int dy = -std::abs(y2 - y1);
        int sx = x1 < x2 ? 1 : -1;
        int sy = y1 < y2 ? 1 : -1;
        int nError = dx + dy;
        int nSteps = 0;
        // The step limit keeps far-off coordinates from holding the loop; a line ends after 100000
        // pixels.
        while ((x1 != x2 || y1 != y2) && nSteps++ < 100000) {
            SetPixel(x1, y1, pCanvas->PenColor());
            int e2 = 2 * nError;
            if (e2 >= dy) {
                nError += dy;
                x1 += sx;
            }
            if (e2 <= dx) {
                nError += dx;
                y1 += sy;
            }
        }
    }
    void Rectangle(TCanvas* pCanvas, int x1, int y1, int x2, int y2) override
    {
        if (pCanvas->BrushStyle() == bsSolid)
            Fill(pCanvas, Rect(x1, y1, x2, y2), pCanvas->BrushColor());
        // The right and bottom edges lie at x2 - 1 and y2 - 1. The four lines run round in a ring,
        // and each leaves out its end point, which the next one starts with.
        Line(pCanvas, x1, y1, x2 - 1, y1);
        Line(pCanvas, x2 - 1, y1, x2 - 1, y2 - 1);
        Line(pCanvas, x2 - 1, y2 - 1, x1, y2 - 1);
        Line(pCanvas, x1, y2 - 1, x1, y1);
    }
    void Fill(TCanvas*, const TRect& rect, TColor nColor) override
    {
        // Clipping first keeps the loops short for a rectangle that reaches far outside the
        // bitmap.
        int nLeft = std::max(rect.Left, 0);
        int nTop = std::max(rect.Top, 0);
        int nRight = std::min(rect.Right, m_pBitmap->Width());
        int nBottom = std::min(rect.Bottom, m_pBitmap->Height());
        for (int y = nTop; y < nBottom; ++y)
            for (int x = nLeft; x < nRight; ++x)
                m_pBitmap->SetPixel(x, y, nColor);
    }
    void Image(TCanvas*, const TRect& rect, const TBitmap* pSource) override
    {
        // Nearest neighbour: target pixel (i, j) of the rectangle takes source pixel
        // (i * w / W, j * h / H), so the picture fills the rectangle exactly.
        int nWidth = rect.Width();
        int nHeight = rect.Height();
        if (nWidth <= 0 || nHeight <= 0 || pSource->Empty())
            return;
        // 64 bits, because position times source size can exceed an int.
        int64_t nSourceWidth = pSource->Width();
        int64_t nSourceHeight = pSource->Height();
        for (int j = 0; j < nHeight; ++j) {
            int y = rect.Top + j;
            if (y < 0 || y >= m_pBitmap->Height())
                continue;
            int nSourceY = static_cast<int>(j * nSourceHeight / nHeight);
            for (int i = 0; i < nWidth; ++i) {
                int x = rect.Left + i;
                if (x < 0 || x >= m_pBitmap->Width())
                    continue;
                // A source 2 wide drawn 5 wide takes columns 0, 0, 0, 1, 1. As i stays below
                // nWidth, the result stays below the source width.
                int nSourceX = static_cast<int>(i * nSourceWidth / nWidth);
                m_pBitmap->SetPixel(x, y, pSource->GetPixel(nSourceX, nSourceY));
            }
        }
    }
    void SetPixel(int x, int y, TColor nColor) override { m_pBitmap->SetPixel(x, y, nColor); }
    TColor GetPixel(int x, int y) override { return m_pBitmap->GetPixel(x, y); }
    int Caps(int nIndex) override
    {
        switch (nIndex) {
        case HORZRES:
            return m_pBitmap->Width();
        case VERTRES:
            return m_pBitmap->Height();
        case LOGPIXELSX:
        case LOGPIXELSY:
            // A bitmap always reports 96 dots per inch, whatever the screen has.
            return 96;
        default:
            return 0;
        }
    }

private:
    // Not owned: TBitmap::Canvas() creates the target and passes itself in.
    TBitmap* m_pBitmap;
};

} // namespace

QImage VclToQImage(const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return QImage();
    // RGB32 has the same 32-bit layout as the stored pixels, so whole rows can be copied without
    // converting colours.
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y)
        std::copy_n(bitmap.Pixels().data() + static_cast<size_t>(y) * static_cast<size_t>(bitmap.Width()),
            bitmap.Width(), reinterpret_cast<uint32_t*>(image.scanLine(y)));
    return image;
}

void VclFromQImage(const QImage& image, TBitmap* pBitmap)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<uint32_t> lPixels(static_cast<size_t>(rgb.width()) * static_cast<size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        // Rows are read through constScanLine, as Qt decides where each one starts. The alpha byte
        // is forced to opaque, matching what ToArgb writes.
        const uint32_t* pLine = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            lPixels[static_cast<size_t>(y) * static_cast<size_t>(rgb.width()) + static_cast<size_t>(x)]
                = 0xFF000000u | pLine[x];
    }
    pBitmap->SetPixels(rgb.width(), rgb.height(), std::move(lPixels));
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() = default;

void TBitmap::Changed()
{
    // Raised by SetSize and SetPixels but not by SetPixel, so lines and fills on the canvas do not
    // report a change.
    if (OnChange)
        OnChange();
}

void TBitmap::SetSize(int nWidth, int nHeight)
{
    m_nWidth = std::max(nWidth, 0);
    m_nHeight = std::max(nHeight, 0);
    // One empty side empties both, so the size always agrees with the number of pixels.
    if (m_nWidth == 0 || m_nHeight == 0)
        m_nWidth = m_nHeight = 0;
    // The old picture is not kept: every pixel becomes opaque white.
    m_lPixels.assign(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight), 0xFFFFFFFFu);
    Changed();
}

void TBitmap::SetPixels(int nWidth, int nHeight, std::vector<uint32_t> lPixels)
{
    // SetPixel and GetPixel index by width and height alone, so a pixel count that does not match
    // them must not be stored; the bitmap becomes empty instead.
    if (nWidth <= 0 || nHeight <= 0
        || lPixels.size() != static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight)) {
        m_nWidth = m_nHeight = 0;
        m_lPixels.clear();
    } else {
        m_nWidth = nWidth;
        m_nHeight = nHeight;
        m_lPixels = std::move(lPixels);
    }
    Changed();
}

void TBitmap::SetPixel(int x, int y, TColor nColor)
{
    // Points outside are ignored here and read as clBlack in GetPixel, so drawing code may run
    // over the edges.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    m_lPixels[static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x)]
        = ToArgb(nColor);
}

TColor TBitmap::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return clBlack;
    return FromArgb(
        m_lPixels[static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x)]);
}

TCanvas* TBitmap::Canvas()
{
    // Made on first use and then kept. The target asks the bitmap for its size at each call, so
    // the canvas stays usable after SetSize.
    if (!m_pCanvas)
        m_pCanvas = std::make_unique<TCanvas>(new VclBitmapTarget(this));
    return m_pCanvas.get();
}

namespace {

uint32_t Read32(const unsigned char* p)
{
    // Put together byte by byte, lowest first, so p needs no alignment. The casts come before the
    // shifts because a byte shifted by 24 could overflow an int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8)
        | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t Read16(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

// True when the n bytes at p are a BMP image whose pixels are all there: uncompressed (or with
// bit-field masks), a known depth, and every row inside the bytes. Qt's reader accepts short and
// run-length images too, but leaves the rows it could not read unset: the picture would show
// whatever the memory held.
bool CompleteBmp(const unsigned char* p, int64_t n)
{
    // 26 bytes are the 14 of the file header and the 12 of the smallest info header, enough for
    // the reads in the first branch.
    if (n < 26 || p[0] != 'B' || p[1] != 'M')
        return false;
    int64_t nOffset = Read32(p + 10);
    uint32_t nHeaderSize = Read32(p + 14);
    int64_t nWidth = 0;
    int64_t nHeight = 0;
    uint32_t nBits = 0;
    uint32_t nCompression = 0;
    // The 12-byte header stores its sizes in 16 bits without a sign; the longer ones use 32 bits
    // with one.
    if (nHeaderSize == 12) {
        nWidth = Read16(p + 18);
        nHeight = Read16(p + 20);
        nBits = Read16(p + 24);
    } else if (nHeaderSize >= 40 && n >= 14 + 40) {
        nWidth = static_cast<int32_t>(Read32(p + 18));
        nHeight = static_cast<int32_t>(Read32(p + 22));
        nBits = Read16(p + 28);
        nCompression = Read32(p + 30);
    } else {
        return false;
    }
    if (nHeight < 0)
        nHeight = -nHeight; // rows top to bottom
    if (nWidth <= 0 || nHeight <= 0 || (nCompression != 0 && nCompression != 3))
        return false;
    if (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 16 && nBits != 24 && nBits != 32)
        return false;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so 12
    // bytes. The result is at least 4, so the division below never meets a zero.
    int64_t nStride = (nWidth * nBits + 31) / 32 * 4; // below 2^35: no overflow
    if (nOffset < 14 + static_cast<int64_t>(nHeaderSize) || nOffset > n)
        return false;
    // Dividing avoids nHeight * nStride, which could overflow 64 bits with the sizes a header may
    // claim.
    return nHeight <= (n - nOffset) / nStride; // every row inside the bytes
}

} // namespace

bool TBitmap::LoadFromBuffer(const void* p, int64_t n)
{
    if (p == nullptr || n <= 0 || n > 0x7FFFFFFF || !CompleteBmp(static_cast<const unsigned char*>(p), n))
        return false;
    // fromRawData does not copy: p has to stay valid while the reader works, which ends within
    // this call.
    QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(p), static_cast<qsizetype>(n));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Only BMP: the reader is not asked to guess other formats from the bytes.
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    QImage image;
    // The bitmap is touched only after a successful read, so a failed load keeps the old picture.
    if (!reader.read(&image) || image.isNull())
        return false;
    VclFromQImage(image, this);
    return true;
}

bool TBitmap::LoadFromStream(TMemoryStream* pStream)
{
    if (pStream == nullptr || pStream->Position < 0 || pStream->Position >= pStream->Size())
        return false;
    int64_t nStart = pStream->Position;
    // Everything from Position to the end is taken as the image. Success moves Position to the
    // very end, even if bytes follow the picture; failure leaves it where it was.
    bool bLoaded = LoadFromBuffer(pStream->Memory() + nStart, pStream->Size() - nStart);
    if (bLoaded)
        pStream->Position = pStream->Size();
    return bLoaded;
}

bool TBitmap::LoadFromFile(const AnsiString& sPath)
{
    std::vector<char> lBytes;
    // A file that cannot be read throws; one that is read but is no complete BMP, an empty one
    // included, returns false.
    if (!VclReadWholeFile(sPath, lBytes))
        throw EFOpenError(Format("Cannot open the file \"%s\"", sPath));
    return LoadFromBuffer(lBytes.data(), static_cast<int64_t>(lBytes.size()));
}

void TBitmap::Assign(const TBitmap* pOther)
{
    // Assigning a bitmap to itself raises no OnChange. Otherwise size and pixels are copied, while
    // the canvas and the OnChange handler stay this bitmap's own; null empties it.
    if (pOther == this)
        return;
    if (pOther == nullptr)
        SetPixels(0, 0, {});
    else
        SetPixels(pOther->m_nWidth, pOther->m_nHeight, pOther->m_lPixels);
}
