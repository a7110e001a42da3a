// CResPLT: parsing of paper-doll pictures and their export as a 24-bit bitmap through the master
// palette.
#include "CResPLT.h"

#include <cstring>
#include <new>

#include "CResBitmap.h"
#include "CResHelper.h"
#include "CResLock.h"
#include "CVidBitmap.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSize.h"
#include "stream/ByteOrder.h"

namespace {

// The master palette: one row of colours per colour choice, one column per intensity.
const char* const MASTER_PALETTE_NAME = "MPAL256";
// The colour row each colour-range number takes from the caller's choices.
const int RANGE_TO_CHOICE[CResPLT::NUM_RANGES] = { 3, 6, 0, 5, 4, 1, 2 };

// 14 bytes of file header plus 40 of information header.
constexpr DWORD BMP_HEADERS_SIZE = 54;

void LogLine(const CString& sName, const char* szWhy, ULONGLONG nOffset)
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tessel: %s.PLT: %s at byte %llu\n", static_cast<LPCTSTR>(sName), szWhy, nOffset);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

} // namespace

CResPLT::CResPLT()
    : CResPLT(0)
{
}

CResPLT::CResPLT(DWORD nID)
    : CRes(nID)
    , m_bParsed(FALSE)
    , m_pPixels(nullptr)
    , m_pHeader(nullptr)
    , m_header()
{
}

CResPLT::~CResPLT() = default;

void* CResPLT::Demand()
{
    return DemandParsed(m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [this] { ForgetParse(); });
}

LONG CResPLT::Release()
{
    return ReleaseParsed(m_bParsed, [this] { ForgetParse(); });
}

// The copied m_header stays, but ExportToBitmap() refuses to run once m_pHeader is null.
void CResPLT::ForgetParse()
{
    m_pPixels = nullptr;
    m_pHeader = nullptr;
}

// The header is laid out at the top of CResPLT.h; it is read field by field.
BOOL CResPLT::Parse(BYTE* pData)
{
    // Cleared before any test, so no failed parse leaves pointers to earlier data. Unlike
    // CResMosaic::Parse(), a null pData counts as a failure here.
    m_pPixels = nullptr;
    m_pHeader = nullptr;
    if (pData == nullptr) {
        return FALSE;
    }
    DWORD nSize = 0;
    {
        CResLock lock(CResLock::LISTS);
        nSize = m_nResSizeActual;
    }
    const CString sName = GetResRef().GetResRefStr();
    if (nSize < HEADER_SIZE) {
        LogLine(sName, "the header does not fit", nSize);
        return FALSE;
    }
    // The fields go straight into the member, so a rejected picture overwrites them too;
    // m_pHeader, not m_header, tells whether they may be used.
    memcpy(m_header.nSignature, pData, 4);
    memcpy(m_header.nVersion, pData + 4, 4);
    m_header.nUnused = ReadUint32LE(pData + 8);
    m_header.nCompressed = ReadUint32LE(pData + 12);
    m_header.nWidth = ReadUint32LE(pData + 16);
    m_header.nHeight = ReadUint32LE(pData + 20);
    if (memcmp(m_header.nSignature, "PLT ", 4) != 0 || memcmp(m_header.nVersion, "V1  ", 4) != 0) {
        LogLine(sName, "no \"PLT V1  \" signature", 0);
        return FALSE;
    }
    // Points at the object's own copy, not into pData; only m_pPixels refers to the resource data.
    m_pHeader = &m_header;
    if (m_pHeader->nCompressed != 0) {
        const CString sMessage = sName + ".PLT file is compressed";
        TESSEL_ASSERT_MSG(!m_pHeader->nCompressed, static_cast<LPCTSTR>(sMessage));
    }
    // A pixel takes two bytes, intensity then range, so a 10 x 20 picture needs 400 bytes after
    // the header.
    const ULONGLONG nNeeded = 2ull * m_header.nWidth * m_header.nHeight + HEADER_SIZE;
    if (nSize < nNeeded) {
        const CString sMessage = sName + ".PLT file is too small";
        TESSEL_WARNING_MSG(nSize >= nNeeded, static_cast<LPCTSTR>(sMessage));
        LogLine(sName, "the pixels do not fit", nSize);
        m_pHeader = nullptr;
        return FALSE;
    }
    m_pPixels = pData + HEADER_SIZE;
    return TRUE;
}

// Needs a successful parse beforehand and at least seven bytes in pColorRanges, since
// RANGE_TO_CHOICE picks indices 0 to 6. Each pixel's range selects a row of the master palette and
// its intensity a column; the colour found there goes into a bitmap built in memory and then
// written out.
BOOL CResPLT::ExportToBitmap(const CString& sDirectory, const CString& sFileName, const BYTE* pColorRanges)
{
    TESSEL_ASSERT(!sFileName.IsEmpty());
    TESSEL_ASSERT(pColorRanges != nullptr);
    if (!m_bParsed || m_pHeader == nullptr) {
        return FALSE;
    }

    BOOL bReturn = FALSE;
    {
        CVidBitmap master(CResRef(MASTER_PALETTE_NAME), FALSE);
        CResBitmap* pMaster = master.m_resBitmap.GetRes();
        TESSEL_ASSERT_MSG(pMaster != nullptr, "MPAL256 is not a bitmap of the key table");
        // From here each way out calls pMaster->Release(), even when Demand() returned null; a new
        // early return has to do the same.
        if (pMaster->Demand() == nullptr) {
            pMaster->Release();
            return FALSE;
        }
        CSize sizeMaster;
        pMaster->GetImageSize(sizeMaster, FALSE);

        // 54 header bytes, then the rows of 3 bytes a pixel padded to a multiple of 4.
        const ULONGLONG nWidth = m_pHeader->nWidth;
        const ULONGLONG nHeight = m_pHeader->nHeight;
        // The outer % 4 turns a pad of 4 into 0. Width 5 has 15 bytes and gets 1, making 16; width
        // 4 has 12 bytes and gets none.
        const ULONGLONG nPad = (4 - (3 * nWidth) % 4) % 4;
        const ULONGLONG nRowBytes = 3 * nWidth + nPad;
        const ULONGLONG nTotal = BMP_HEADERS_SIZE + nRowBytes * nHeight;
        // The file stores its size in 32 bits and its dimensions as signed 32-bit values. The
        // dimension limits also cover a wrapped nTotal: with both sides below 2^31 the sum stays
        // under 2^64.
        if (nTotal > 0xFFFFFFFFull || nWidth > 0x7FFFFFFFull || nHeight > 0x7FFFFFFFull) {
            LogLine(GetResRef().GetResRefStr(), "too large to export as a bitmap", 16);
            pMaster->Release();
            return FALSE;
        }
        // The trailing () zeroes the buffer, so the row padding and the pixels skipped below are
        // 0, which is black.
        BYTE* pData = new (std::nothrow) BYTE[static_cast<size_t>(nTotal)]();
        TESSEL_ASSERT(pData != NULL);

        // File header: "BM", total size, two reserved words, pixel offset. Information header:
        // size 40, width, height, one plane, 24 bits, no compression, image size 0, resolutions
        // 0, colours used 1 << 24, important colours 0.
        pData[0] = 'B';
        pData[1] = 'M';
        WriteUint32LE(pData + 2, static_cast<DWORD>(nTotal));
        WriteUint16LE(pData + 6, 0);
        WriteUint16LE(pData + 8, 0);
        WriteUint32LE(pData + 10, BMP_HEADERS_SIZE);
        WriteUint32LE(pData + 14, 40);
        WriteUint32LE(pData + 18, static_cast<DWORD>(nWidth));
        // A positive height marks the rows as stored bottom-up.
        WriteUint32LE(pData + 22, static_cast<DWORD>(nHeight));
        WriteUint16LE(pData + 26, 1);
        WriteUint16LE(pData + 28, 24);
        WriteUint32LE(pData + 30, 0);
        WriteUint32LE(pData + 34, 0);
        WriteUint32LE(pData + 38, 0);
        WriteUint32LE(pData + 42, 0);
        WriteUint32LE(pData + 46, 1u << 24);
        WriteUint32LE(pData + 50, 0);

        // Both pictures store their rows bottom-up, so stored row y becomes stored row y. An
        // empty row (width 0) leaves nothing to fill, however many rows there are.
        BYTE* pOut = pData + BMP_HEADERS_SIZE;
        const BYTE* pIn = m_pPixels;
        for (ULONGLONG y = 0; y < (nWidth > 0 ? nHeight : 0); y++) {
            for (ULONGLONG x = 0; x < nWidth; x++) {
                const int nIntensity = pIn[0];
                const int nRange = pIn[1];
                pIn += 2;
                // A range number outside the table leaves the pixel black.
                if (nRange < NUM_RANGES) {
                    // Range 0 reads pColorRanges[3], range 2 reads pColorRanges[0]. The byte found
                    // there is the palette row.
                    const int nRow = pColorRanges[RANGE_TO_CHOICE[nRange]];
                    // An intensity or row outside the master picture also leaves the pixel black
                    // instead of reading beyond it.
                    if (nIntensity < sizeMaster.cx && nRow < sizeMaster.cy) {
                        RGBQUAD colour = {};
                        master.GetPixelColor(colour, nIntensity, nRow, TRUE);
                        // A 24-bit bitmap stores blue first, then green and red.
                        pOut[0] = colour.rgbBlue;
                        pOut[1] = colour.rgbGreen;
                        pOut[2] = colour.rgbRed;
                    }
                }
                // Outside the tests, so that a skipped pixel still takes up its three bytes and
                // the rest of the row stays aligned.
                pOut += 3;
            }
            pOut += nPad;
        }

        {
            CResHelper<CResBitmap, CResBitmap::BITMAP_RES_TYPE> holder;
            holder.SetResRef(CResRef(sFileName), TRUE, TRUE);
            TESSEL_ASSERT_MSG(holder.GetRes() != nullptr, "the bitmap is not in the key table");
            bReturn = holder.GetRes()->WriteToFile(sDirectory, pData, static_cast<DWORD>(nTotal));
            // A failed write is tried once more; the warning and the returned value then follow
            // the second attempt.
            if (!bReturn) {
                bReturn = holder.GetRes()->WriteToFile(sDirectory, pData, static_cast<DWORD>(nTotal));
            }
            const CString sMessage = sFileName + " failed to write file";
            TESSEL_WARNING_MSG(bReturn, static_cast<LPCTSTR>(sMessage));
        }
        delete[] pData;
        pMaster->Release();
    }
    return bReturn;
}
