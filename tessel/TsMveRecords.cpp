// The movie's records: the loop over a chunk's records, palettes, gradients, the video records
// and the show-frame record.
//
// A chunk body is a sequence of records:
//     0  2  length of the record data
//     2  1  opcode
//     3  1  version
//     4  n  data
// Every record lies inside the body, and a body ends with an end-of-chunk (1) or end (0)
// record; anything else is refused (−8).
#include <cstring>

#include "TsMvePlayer.h"

namespace {

WORD U16(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD U32(const BYTE* p)
{
    return static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<DWORD>(p[3]) << 24);
}

// A record the player decodes itself: its data and where it lies in the file.
struct MveRecord {
    BYTE nOpcode;
    BYTE nVersion;
    const BYTE* pData;
    DWORD nData;
    ULONGLONG nOffset;
};

int Refuse(const MveRecord& rec, const char* szReason, int nCode = MVE_ERR_INVALID)
{
    MveLogRefusal(rec.nOpcode, rec.nOffset, szReason);
    return nCode;
}

void SetEntry(int nEntry, BYTE r, BYTE g, BYTE b)
{
    if (nEntry >= 0 && nEntry < 256) {
        g_mve.aPalette[3 * nEntry] = r;
        g_mve.aPalette[3 * nEntry + 1] = g;
        g_mve.aPalette[3 * nEntry + 2] = b;
    }
}

// Opcode 2: u32 rate, u16 subdivision; the frame period is rate × subdivision + subdivision / 2
// microseconds.
int CreateTimer(const MveRecord& rec)
{
    if (rec.nData < 6) {
        return Refuse(rec, "the timer record is too short");
    }
    const ULONGLONG nSubdivision = U16(rec.pData + 4);
    const ULONGLONG nPeriod = static_cast<ULONGLONG>(U32(rec.pData)) * nSubdivision + nSubdivision / 2u;
    if (nPeriod == 0 || nPeriod > 10000000u) {
        return Refuse(rec, "the frame period is out of range");
    }
    MveClockCreate(nPeriod);
    return MVE_ERR_OK;
}

// Opcode 5: u16 width and u16 height in blocks; from version 1 u16 count; from version 2 u16
// true-colour flag.
int VideoBuffers(const MveRecord& rec)
{
    const DWORD nNeed = rec.nVersion >= 2 ? 8u : (rec.nVersion >= 1 ? 6u : 4u);
    if (rec.nData < nNeed) {
        return Refuse(rec, "the video-buffers record is too short");
    }
    const int nCount = rec.nVersion >= 1 ? U16(rec.pData + 4) : 1;
    const BOOL bTrueColor = rec.nVersion >= 2 && U16(rec.pData + 6) != 0;
    if (g_mve.bFrameReader && (nCount != 1 || bTrueColor)) {
        return Refuse(rec, "the frame reader reads single-field 8-bit movies only", MVE_ERR_VIDEO);
    }
    return MveCreateVideoBuffers(U16(rec.pData), U16(rec.pData + 2), nCount, bTrueColor, rec.nOffset);
}

// Opcodes 6, 16 and 17: u16 × 2 (not used), u16 x, y, width, height in blocks, u16 flags (bit 0:
// swap the buffers first), then the coded data.
int VideoData(const MveRecord& rec)
{
    MVE_STATE& s = g_mve;
    if (!s.bFrames) {
        return Refuse(rec, "video data before the frame buffers", MVE_ERR_LOCK);
    }
    if (rec.nOpcode == 17 && rec.nVersion < 3) {
        return Refuse(rec, "the video record's version is below 3");
    }
    if (rec.nData < 14) {
        return Refuse(rec, "the video record is too short");
    }
    if (rec.nOpcode == 17 && s.frame.bTrueColor && s.nOptions != 0) {
        return Refuse(rec, "a true-colour movie takes no option");
    }
    if (rec.nOpcode != 17 && (s.frame.bTrueColor || s.frame.bHalfHeight)) {
        return Refuse(rec, "the older codings decode full-height 8-bit frames only");
    }
    MVE_VIDEO_AREA area;
    area.x = U16(rec.pData + 4);
    area.y = U16(rec.pData + 6);
    area.w = U16(rec.pData + 8);
    area.h = U16(rec.pData + 10);
    if (area.x + area.w > s.frame.nBlocksWide || area.y + area.h > s.frame.nBlocksHigh) {
        return Refuse(rec, "the area lies outside the frame");
    }
    if ((U16(rec.pData + 12) & 1) != 0) {
        BYTE* p = s.frame.pCurrent;
        s.frame.pCurrent = s.frame.pPrevious;
        s.frame.pPrevious = p;
    }
    const BYTE* pCoded = rec.pData + 14;
    const size_t nCoded = rec.nData - 14u;
    const DWORD dwOffset = static_cast<DWORD>(rec.nOffset);
    int nResult;
    if (rec.nOpcode == 17) {
        if (!s.bMap) {
            return Refuse(rec, "no decoding map was set");
        }
        nResult = MveDecodeBlocks(s.frame, area, s.aMap.data(), s.aMap.size(), pCoded, nCoded, dwOffset);
    } else if (rec.nOpcode == 6) {
        nResult = MveDecodeWords(s.frame, area, pCoded, nCoded, dwOffset);
    } else {
        if (!s.bMap || !s.bSkip) {
            return Refuse(rec, "no decoding map or skip map was set");
        }
        nResult = MveDecodeSkipped(s.frame, area, s.aSkip.data(), s.aSkip.size(), s.aMap.data(),
            s.aMap.size(), pCoded, nCoded, dwOffset);
    }
    if (nResult != MVE_VIDEO_OK) {
        return MVE_ERR_INVALID;
    }
    s.lastArea = area;
    return MVE_ERR_OK;
}

// Opcode 10: u16, u16, u16 mode flags. The player sets up no display mode of its own.
int VideoMode(const MveRecord& rec)
{
    if (!g_mve.bModeOpcode) {
        return MVE_ERR_OK;
    }
    if (rec.nData < 6) {
        return Refuse(rec, "the video-mode record is too short");
    }
    int nMode = U16(rec.pData + 4);
    if ((g_mve.nOptions & ~4) != 0) {
        nMode |= 0x8000;
    }
    if (nMode != g_mve.nCurrentMode) {
        return Refuse(rec, "the movie asks for a display mode", MVE_ERR_MODE);
    }
    return MVE_ERR_OK;
}

// One gradient: rows i of n entries from base + i × n; the row ramps one component, the entry
// ramps blue. One row, or one entry per row, leaves that ramp at 0.
void Gradient(int nBase, int nRows, int nPerRow, BOOL bGreenRows)
{
    for (int i = 0; i < nRows; i++) {
        const int nRowValue = nRows > 1 ? i * 63 / (nRows - 1) : 0;
        for (int j = 0; j < nPerRow; j++) {
            const int nBlue = (nPerRow > 1 ? j * 63 / (nPerRow - 1) : 0) * 5 / 8;
            SetEntry(nBase + i * nPerRow + j, static_cast<BYTE>(bGreenRows ? 0 : nRowValue),
                static_cast<BYTE>(bGreenRows ? nRowValue : 0), static_cast<BYTE>(nBlue));
        }
    }
}

// Opcode 11: u8 base, rows, entries per row of gradient A (red by row), then of gradient B
// (green by row).
int CreateGradient(const MveRecord& rec)
{
    if (rec.nData < 6) {
        return Refuse(rec, "the gradient record is too short");
    }
    const BYTE* p = rec.pData;
    Gradient(p[0], p[1], p[2], FALSE);
    Gradient(p[3], p[4], p[5], TRUE);
    return MVE_ERR_OK;
}

// Opcode 12: u16 first, u16 count, count RGB triples. Entries past 255 are dropped.
int SetPalette(const MveRecord& rec)
{
    if (rec.nData < 4) {
        return Refuse(rec, "the palette record is too short");
    }
    const DWORD nFirst = U16(rec.pData);
    const DWORD nCount = U16(rec.pData + 2);
    if (rec.nData - 4u < nCount * 3u) {
        return Refuse(rec, "the palette record is shorter than its entries");
    }
    const BYTE* p = rec.pData + 4;
    for (DWORD i = 0; i < nCount; i++, p += 3) {
        SetEntry(static_cast<int>(nFirst + i), p[0], p[1], p[2]);
    }
    return MVE_ERR_OK;
}

// Opcode 13: 32 mask bytes; bit i of byte k set: a triple for entry 8k + i follows.
int SetPaletteCompressed(const MveRecord& rec)
{
    if (rec.nData < 32) {
        return Refuse(rec, "the compressed palette record is too short");
    }
    DWORD nTriples = 0;
    for (int k = 0; k < 32; k++) {
        for (int i = 0; i < 8; i++) {
            nTriples += (rec.pData[k] >> i) & 1u;
        }
    }
    if (rec.nData - 32u < nTriples * 3u) {
        return Refuse(rec, "the compressed palette record is shorter than its entries");
    }
    const BYTE* p = rec.pData + 32;
    for (int k = 0; k < 32; k++) {
        for (int i = 0; i < 8; i++) {
            if (((rec.pData[k] >> i) & 1u) != 0) {
                SetEntry(8 * k + i, p[0], p[1], p[2]);
                p += 3;
            }
        }
    }
    return MVE_ERR_OK;
}

// Hands the current frame to the show-frame callback with its rectangle and screen position.
void ShowFrame()
{
    const MVE_STATE& s = g_mve;
    if (s.pfnShowFrame == nullptr || !s.bFrames) {
        return;
    }
    const MVE_VIDEO_FRAME& f = s.frame;
    const LONGLONG nPitch = f.nPitch;
    // True-colour block rows are 16 bytes; a block row spans 8 × fields buffer rows (4 × under
    // half height).
    const LONGLONG nUnitX = f.bTrueColor ? 16 : 8;
    const LONGLONG nUnitY = (f.bHalfHeight ? 4 : 8) * static_cast<LONGLONG>(f.nFields);
    LONGLONG sx = s.lastArea.x * nUnitX;
    LONGLONG sw = s.lastArea.w * nUnitX;
    LONGLONG sy = s.lastArea.y * nUnitY;
    LONGLONG sh = s.lastArea.h * nUnitY;
    // The Part's width for a screen of nBytesPerPixel: ((pitch × 4 / bpp − 12) rounded down to a
    // multiple of 16) + 12.
    auto partWidth = [&](LONGLONG n) { return ((n - 12) & ~static_cast<LONGLONG>(15)) + 12; };
    if (s.nBytesPerPixel == 3) {
        sx = 0;
        sw = partWidth(nPitch * 4 / 3);
        if (sw > nPitch) {
            sw = nPitch;
        }
    }
    if (sy + sh > f.nRows) {
        sh = f.nRows - sy;
    }
    // Screen position, in pixels first.
    const LONGLONG nPixels = f.bTrueColor ? nPitch / 2 : nPitch;
    LONGLONG x = s.nX;
    if (x == -1) {
        LONGLONG nWidth = partWidth(nPitch * 4 / s.nBytesPerPixel);
        if (f.bTrueColor) {
            nWidth /= 2;
        }
        x = (s.nScreenWidth - nWidth) / 2;
    }
    if (x + nPixels > s.nScreenWidth) {
        x = s.nScreenWidth - nPixels;
    }
    if (x < 0) {
        x = 0;
    }
    LONGLONG y = s.nY;
    if (y == -1) {
        const LONGLONG nHeight = static_cast<LONGLONG>(f.nRows) * ((s.nOptions & 4) != 0 ? 2 : 1);
        y = (s.nScreenHeight - nHeight) / 2;
    }
    if (y < 0) {
        // Only −1 means centred; other negative positions start at the screen's edge.
        y = 0;
    }
    if ((s.nOptions & 4) != 0) {
        y /= 2;
    }
    x = (x * (f.bTrueColor ? 2 : 1)) & ~static_cast<LONGLONG>(3);
    s.pfnShowFrame(f.pCurrent, f.nPitch, f.nRows, static_cast<int>(sx), static_cast<int>(sy),
        static_cast<int>(sw), static_cast<int>(sh), static_cast<int>(x), static_cast<int>(y), f.bTrueColor);
}

void PaletteCall(const BYTE* pPalette, int nFirst, int nCount)
{
    if (g_mve.pfnPalette != nullptr) {
        g_mve.pfnPalette(pPalette, nFirst, nCount);
    }
}

// Opcode 7: u16 first palette entry, u16 count; from version 1 u16 output variant.
int ShowFrameRecord(const MveRecord& rec)
{
    MVE_STATE& s = g_mve;
    const DWORD nNeed = rec.nVersion >= 1 ? 6u : 4u;
    if (rec.nData < nNeed) {
        return Refuse(rec, "the show-frame record is too short");
    }
    if (rec.nVersion >= 1 && U16(rec.pData + 4) != 0) {
        return Refuse(rec, "the show-frame record asks for the banked output");
    }
    if (s.bFrameReader) {
        return s.bFrames ? MVE_ERR_OK : Refuse(rec, "a frame before the frame buffers", MVE_ERR_LOCK);
    }
    s.nShown++;
    const int nFirst = U16(rec.pData);
    int nCount = U16(rec.pData + 2);
    if (nFirst > 255) {
        nCount = 0;
    } else if (nFirst + nCount > 256) {
        nCount = 256 - nFirst;
    }
    const BOOL bChanges = nCount > 0 && !s.frame.bTrueColor;
    const BOOL bDrop = s.bLate && !bChanges;
    const BOOL bShow = !s.bSkipInChunk && !bDrop;
    if (bChanges && !s.bSkipInChunk && !s.bScreenTrueColor) {
        // The changed entries go black while the frame is drawn, so no old picture shows in new
        // colours.
        PaletteCall(s.aBlack, nFirst, nCount);
        ShowFrame();
        PaletteCall(s.aPalette, nFirst, nCount);
    } else {
        if (bChanges) {
            PaletteCall(s.aPalette, nFirst, nCount);
        }
        if (bShow) {
            ShowFrame();
        }
    }
    if (!s.bSkipInChunk && bDrop) {
        s.nDropped++;
        s.bDropMark = TRUE;
    }
    return MVE_ERR_OK;
}

// The frame reader hands the records it does not decode to its callback.
int ToReaderCallback(const MveRecord& rec)
{
    if (g_mve.pfnFrame == nullptr) {
        return MVE_ERR_OK;
    }
    return g_mve.pfnFrame(rec.nOpcode, rec.nVersion, rec.pData, rec.nData);
}

} // namespace

int MveRunRecords()
{
    MVE_STATE& s = g_mve;
    for (;;) {
        if (s.pIo == nullptr) {
            return MVE_ERR_IO;
        }
        if (s.nChunkBody - s.nRecord < 4u) {
            MveLogRefusal(-1, s.nChunkFileOffset + s.nRecord,
                s.nRecord == s.nChunkBody ? "the chunk ends without an end record"
                                          : "a record header passes the chunk body");
            return MVE_ERR_INVALID;
        }
        const BYTE* pRecord = s.pIo + s.nRecord;
        MveRecord rec;
        rec.nData = U16(pRecord);
        rec.nOpcode = pRecord[2];
        rec.nVersion = pRecord[3];
        rec.pData = pRecord + 4;
        rec.nOffset = s.nChunkFileOffset + s.nRecord;
        if (s.nChunkBody - s.nRecord - 4u < rec.nData) {
            return Refuse(rec, "the record's data passes the chunk body");
        }
        int nResult = MVE_ERR_OK;
        const BOOL bReader = s.bFrameReader;
        if (rec.nOpcode == 0) {
            // The record stays current: the end answers again.
            return MVE_ERR_EOF;
        }
        s.nRecord += 4u + rec.nData;
        switch (rec.nOpcode) {
        case 1:
            nResult = MveReadNextChunk();
            break;
        case 2:
            nResult = bReader ? ToReaderCallback(rec) : CreateTimer(rec);
            break;
        case 3:
            nResult = bReader ? ToReaderCallback(rec)
                              : MveSoundInit(rec.nVersion, rec.pData, rec.nData, rec.nOffset);
            break;
        case 4:
            if (bReader) {
                nResult = ToReaderCallback(rec);
            } else {
                MveClockPace();
                MveSoundStart();
            }
            break;
        case 5:
            nResult = VideoBuffers(rec);
            break;
        case 7:
            nResult = ShowFrameRecord(rec);
            if (nResult == MVE_ERR_OK) {
                return MVE_ERR_OK;
            }
            break;
        case 8:
        case 9:
            nResult = bReader ? ToReaderCallback(rec)
                              : MveSoundRecord(rec.nOpcode, rec.pData, rec.nData, rec.nOffset);
            break;
        case 10:
            nResult = bReader ? ToReaderCallback(rec) : VideoMode(rec);
            break;
        case 11:
            nResult = bReader ? ToReaderCallback(rec) : CreateGradient(rec);
            break;
        case 12:
            nResult = SetPalette(rec);
            break;
        case 13:
            nResult = SetPaletteCompressed(rec);
            break;
        case 14:
            if (bReader) {
                nResult = ToReaderCallback(rec);
            } else {
                s.aSkip.assign(rec.pData, rec.pData + rec.nData);
                s.bSkip = TRUE;
                s.bSkipInChunk = TRUE;
            }
            break;
        case 15:
            s.aMap.assign(rec.pData, rec.pData + rec.nData);
            s.bMap = TRUE;
            break;
        case 17:
            nResult = VideoData(rec);
            break;
        case 6:
        case 16:
            nResult = bReader ? ToReaderCallback(rec) : VideoData(rec);
            break;
        default:
            // Opcodes 18 and above carry nothing the player uses.
            if (bReader) {
                nResult = ToReaderCallback(rec);
            }
            break;
        }
        if (nResult != MVE_ERR_OK) {
            return nResult;
        }
    }
}
