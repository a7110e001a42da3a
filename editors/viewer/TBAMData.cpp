// TBAMData: the sprite reader.
#include "TBAMData.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "CResRetrieve.h"
#include "FigviewBoxes.h"
#include "stream/CReadStream.h"

namespace {

// Reads a sprite image held in memory, checks its tables and draws single frames from it.
// LoadFromStream hands the rest of a stream to LoadFromBytes, which keeps its own copy of the
// bytes and records offsets into it. DrawFrame goes from a cycle and position through
// GetFrameIndex to a frame entry, then decodes the pixels into a picture that ScaleToIcon can
// stretch. Loading does not inflate, so a compressed resource must pass through Uncompress first.
constexpr DWORD DATA_PLAIN = 0x80000000u;
// The largest inflated size asked of a compressed resource, per byte of its zlib data (the
// format's best ratio, with room to spare).
constexpr ULONGLONG MAX_INFLATE_RATIO = 1032;
constexpr DWORD BAMC_HEADER_SIZE = 12;

} // namespace

TBAMData::TBAMData()
    : m_nPalette(0)
    , m_nLookup(0)
    , m_nTransparent(0)
{
}

TBAMData::~TBAMData()
{
    Clear();
}

void TBAMData::Clear()
{
    m_aImage.clear();
    m_aFrames.clear();
    m_aCycles.clear();
    m_nPalette = m_nLookup = 0;
    m_nTransparent = 0;
}

bool TBAMData::LoadFromStream(TMemoryStream* pStream, const AnsiString& sName)
{
    Clear();
    if (pStream == nullptr) {
        return false;
    }
    const LONGLONG nPosition = pStream->Position;
    const LONGLONG nSize = pStream->Size();
    // The remaining length has to fit the DWORD that LoadFromBytes takes, or the cast below would
    // cut it.
    if (nPosition < 0 || nPosition > nSize || nSize - nPosition > 0xFFFFFFFFll) {
        return false;
    }
    return LoadFromBytes(reinterpret_cast<const BYTE*>(pStream->Memory()) + nPosition,
        static_cast<DWORD>(nSize - nPosition), sName);
}

bool TBAMData::LoadFromBytes(const BYTE* pData, DWORD nSize, const AnsiString& sName)
{
    // The old image goes before any check, and the new tables are stored only after the last one,
    // so a refused image leaves no frames or cycles behind.
    Clear();
    m_sName = sName;
    CReadStream image(pData, nSize);
    image.Seek(8);
    const WORD nFrames = image.ReadUint16LE();
    const BYTE nCycles = image.ReadUint8();
    const BYTE nTransparent = image.ReadUint8();
    const DWORD nFrameOffset = image.ReadUint32LE();
    const DWORD nPalette = image.ReadUint32LE();
    const DWORD nLookup = image.ReadUint32LE();
    if (image.Failed()) {
        FigviewLogBadData(m_sName, "the header does not fit the image", nSize);
        return false;
    }
    // Summed in 64 bits, since a large offset plus the entries could wrap in a DWORD and pass the
    // tests below. With an offset of 24 and 3 frames, the cycle entries start at 24 + 3 × 12 = 60.
    const ULONGLONG nCyclesAt
        = static_cast<ULONGLONG>(nFrameOffset) + static_cast<ULONGLONG>(nFrames) * FRAME_ENTRY_SIZE;
    if (nCyclesAt > nSize) {
        // The last argument is the position of the header field concerned, here the frame offset
        // at 12.
        FigviewLogBadData(m_sName, "the frame entries do not fit the image", 12);
        return false;
    }
    if (nCyclesAt + static_cast<ULONGLONG>(nCycles) * CYCLE_ENTRY_SIZE > nSize) {
        FigviewLogBadData(m_sName, "the cycle entries do not fit the image", 10);
        return false;
    }
    if (static_cast<ULONGLONG>(nPalette) + PALETTE_SIZE > nSize) {
        FigviewLogBadData(m_sName, "the palette does not fit the image", 16);
        return false;
    }
    m_aImage.assign(pData, pData + nSize);
    m_aFrames.resize(nFrames);
    for (DWORD i = 0; i < nFrames; i++) {
        m_aFrames[i] = nFrameOffset + i * FRAME_ENTRY_SIZE;
    }
    m_aCycles.resize(nCycles);
    for (DWORD i = 0; i < nCycles; i++) {
        m_aCycles[i] = static_cast<DWORD>(nCyclesAt) + i * CYCLE_ENTRY_SIZE;
    }
    m_nPalette = nPalette;
    // Stored without a range test: the header gives no length for the lookup table, so
    // GetFrameIndex checks each entry as it reads it.
    m_nLookup = nLookup;
    m_nTransparent = nTransparent;
    return true;
}

// The pointer leads into m_aImage, so it holds only until the next load or Clear.
const BYTE* TBAMData::GetFrame(int nFrame) const
{
    return nFrame >= 0 && nFrame < FrameCount() ? m_aImage.data() + m_aFrames[nFrame] : nullptr;
}

const BYTE* TBAMData::GetCycle(int nCycle) const
{
    return nCycle >= 0 && nCycle < CycleCount() ? m_aImage.data() + m_aCycles[nCycle] : nullptr;
}

int TBAMData::GetFrameIndex(int nCycle, int nPosition) const
{
    const BYTE* pCycle = GetCycle(nCycle);
    if (pCycle == nullptr) {
        return -1;
    }
    CReadStream cycle(pCycle, CYCLE_ENTRY_SIZE);
    const WORD nCount = cycle.ReadUint16LE();
    const WORD nFirst = cycle.ReadUint16LE();
    if (nPosition < 0 || nPosition >= nCount) {
        return -1;
    }
    // With the table at 1000, a first index of 3 and position 2, the entry lies at 1000 + 2 × 5 =
    // 1010.
    const ULONGLONG nAt
        = static_cast<ULONGLONG>(m_nLookup) + 2ull * (static_cast<ULONGLONG>(nFirst) + nPosition);
    if (nAt + 2 > m_aImage.size()) {
        FigviewLogBadData(m_sName, "a frame lookup entry lies outside the image", nAt);
        return -1;
    }
    CReadStream entry(m_aImage.data() + nAt, 2);
    const SHORT nFrame = entry.ReadInt16LE();
    if (nFrame == -1) {
        FigviewMessageBox("Frame is -1");
        return -1;
    }
    // Not compared with the frame count here; GetFrame returns null for a number out of range, and
    // DrawFrame then leaves the picture empty.
    return nFrame;
}

void TBAMData::DrawFrame(int nCycle, DWORD clBackground, int nStartRow, int nStartColumn, int nPosition,
    TBAMPicture& picture) const
{
    picture = TBAMPicture();
    const int nFrame = GetFrameIndex(nCycle, nPosition);
    if (nFrame == -1) {
        return;
    }
    const BYTE* pFrame = GetFrame(nFrame);
    if (pFrame == nullptr) {
        return;
    }
    CReadStream entry(pFrame, FRAME_ENTRY_SIZE);
    const WORD nWidth = entry.ReadUint16LE();
    const WORD nHeight = entry.ReadUint16LE();
    entry.Skip(4);
    // The top bit is a flag and the other 31 are the offset: 0x80000400 means plain pixels at
    // 0x400.
    const DWORD nDataWord = entry.ReadUint32LE();
    const bool bPlain = (nDataWord & DATA_PLAIN) != 0;
    const DWORD nData = nDataWord & ~DATA_PLAIN;
    const ULONGLONG nPixels = static_cast<ULONGLONG>(nWidth) * nHeight;
    const ULONGLONG nAvailable = nData < m_aImage.size() ? m_aImage.size() - nData : 0;
    // The picture is made only when the bytes present can describe it: one byte a pixel when
    // plain, and two bytes for at most 256 pixels when run-length coded.
    if (nPixels == 0 || (bPlain ? nAvailable < nPixels : nAvailable * 128 < nPixels)) {
        return;
    }
    picture.Width = nWidth;
    picture.Height = nHeight;
    // Filling first means that pixels before the start position, or after data that ends early,
    // show the background.
    picture.Pixels.assign(nPixels, clBackground);

    const BYTE* pPalette = m_aImage.data() + m_nPalette;
    ULONGLONG nColumn = static_cast<ULONGLONG>(std::max(0, nStartColumn));
    ULONGLONG nRow = static_cast<ULONGLONG>(std::max(0, nStartRow));
    // Writes one pixel and moves on, wrapping to the next row. Only the column is tested here, so
    // callers must make sure that nRow is below nHeight. A start column at or past the width drops
    // one pixel, then continues at column 0 of the next row.
    auto Put = [&](DWORD clColour) {
        if (nColumn < nWidth) {
            picture.Pixels[nRow * nWidth + nColumn] = clColour;
        }
        if (++nColumn >= nWidth) {
            nColumn = 0;
            nRow++;
        }
    };
    size_t nAt = nData;
    const size_t nEnd = m_aImage.size();
    while (nRow < nHeight && nAt < nEnd) {
        const BYTE nByte = m_aImage[nAt++];
        if (!bPlain && nByte == m_nTransparent) {
            if (nAt >= nEnd) {
                break;
            }
            const DWORD nRun = static_cast<DWORD>(m_aImage[nAt++]) + 1;
            // A run may cross row ends, so the row is tested before each pixel and a run too long
            // for the picture stops at its last row.
            for (DWORD k = 0; k < nRun && nRow < nHeight; k++) {
                Put(clBackground);
            }
        } else if (nByte == m_nTransparent) {
            Put(clBackground);
        } else {
            // The highest index, 255, ends at byte 1023, inside the palette checked on loading.
            // Palette bytes 10 20 30 00 (hexadecimal) become 0x00102030.
            const BYTE* pColour = pPalette + 4 * nByte;
            Put(static_cast<DWORD>(pColour[2]) | (static_cast<DWORD>(pColour[1]) << 8)
                | (static_cast<DWORD>(pColour[0]) << 16));
        }
    }
}

bool TBAMData::Uncompress(const BYTE* pData, DWORD nSize, std::vector<BYTE>& aOut, const AnsiString& sName)
{
    aOut.clear();
    if (pData == nullptr || nSize < BAMC_HEADER_SIZE) {
        FigviewLogBadData(sName, "the header does not fit the resource", nSize);
        return false;
    }
    CReadStream header(pData, nSize);
    header.Seek(8);
    const DWORD nInflated = header.ReadUint32LE();
    const DWORD nCompressed = nSize - BAMC_HEADER_SIZE;
    // The header's size is only a claim, so the data's length caps it: 100 bytes of zlib data get
    // a buffer of at most 103,200.
    const ULONGLONG nBuffer = std::min<ULONGLONG>(nInflated, MAX_INFLATE_RATIO * nCompressed);
    // The spare byte gives zlib a real buffer even when the size is 0; nOut does not count it.
    aOut.resize(nBuffer + 1);
    uLongf nOut = static_cast<uLongf>(nBuffer);
    const int nResult = uncompress(aOut.data(), &nOut, pData + BAMC_HEADER_SIZE, nCompressed);
    if (nResult != Z_OK) {
        FigviewLogBadData(sName, "the zlib data does not inflate into the size the header gives", 8);
        aOut.clear();
        return false;
    }
    aOut.resize(nOut);
    return true;
}

void TBAMData::ScaleToIcon(const TBAMPicture& frame, int nSize, DWORD clBackground, TBAMPicture& icon)
{
    // The icon is overwritten before the frame is read, so the two must be different objects.
    icon.Width = icon.Height = nSize;
    icon.Pixels.assign(static_cast<size_t>(nSize) * nSize, clBackground);
    if (frame.IsEmpty()) {
        return;
    }
    for (int j = 0; j < nSize; j++) {
        // Rounding down keeps the source row below the height: for a frame 48 high and an icon of
        // 32, row 31 reads row 46. Height and width scale separately, so proportions are not kept.
        const int y = static_cast<int>(static_cast<LONGLONG>(j) * frame.Height / nSize);
        for (int i = 0; i < nSize; i++) {
            const int x = static_cast<int>(static_cast<LONGLONG>(i) * frame.Width / nSize);
            icon.Pixels[static_cast<size_t>(j) * nSize + i] = frame.GetPixel(x, y);
        }
    }
}
