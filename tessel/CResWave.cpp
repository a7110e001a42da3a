// CResWave: the sound kind (RIFF wave or WAVC container; see the header for both layouts).
#include "CResWave.h"

#include <cstring>

#include "Acm.h"
#include "CTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

constexpr BYTE SIG_RIFF[4] = { 'R', 'I', 'F', 'F' };
constexpr BYTE SIG_WAVE[4] = { 'W', 'A', 'V', 'E' };
constexpr BYTE SIG_WAVC[4] = { 'W', 'A', 'V', 'C' };
constexpr BYTE SIG_V10[4] = { 'V', '1', '.', '0' };
constexpr BYTE CHUNK_FMT[4] = { 'f', 'm', 't', ' ' };
constexpr BYTE CHUNK_DATA[4] = { 'd', 'a', 't', 'a' };

constexpr DWORD RIFF_HEADER_SIZE = 12;
constexpr DWORD CHUNK_HEADER_SIZE = 8;

BOOL IsTag(const BYTE* p, const BYTE (&tag)[4])
{
    return memcmp(p, tag, 4) == 0;
}

// The decoder's view of a WAVC stream: its start, the read position and its size.
struct SWavcReadContext {
    const BYTE* pStream;
    DWORD nPosition;
    DWORD nSize;
};

// The decoder's read function: min(nBytes, bytes left) from the position, which advances.
DWORD ReadWavcStream(void* pContext, void* pBuffer, DWORD nBytes)
{
    SWavcReadContext* pRead = static_cast<SWavcReadContext*>(pContext);
    TESSEL_ASSERT_MSG(pRead != nullptr, "data != NULL");
    const DWORD nLeft = pRead->nSize - pRead->nPosition;
    const DWORD nCount = nBytes < nLeft ? nBytes : nLeft;
    if (nCount != 0) {
        memcpy(pBuffer, pRead->pStream + pRead->nPosition, nCount);
        pRead->nPosition += nCount;
    }
    return nCount;
}

} // namespace

CResWave::CResWave()
    : CResWave(0)
{
}

CResWave::CResWave(DWORD nID)
    : CRes(nID)
    , m_bCompressed(FALSE)
    , m_bParsed(FALSE)
    , m_nDataSize(0)
    , m_nStreamSize(0)
    , m_pSamples(nullptr)
    , m_pWaveFormatEx(nullptr)
{
}

CResWave::~CResWave()
{
    delete m_pWaveFormatEx;
    m_pWaveFormatEx = nullptr;
}

void* CResWave::Demand()
{
    BYTE* pData = static_cast<BYTE*>(CRes::Demand());
    if (pData == nullptr) {
        return nullptr;
    }
    if (!m_bParsed || GetDemands() <= 1) {
        Parse(pData);
    }
    return m_bParsed ? pData : nullptr;
}

LONG CResWave::Release()
{
    const LONG nResult = CRes::Release();
    if (GetDemands() == 0) {
        if (m_bParsed) {
            // A parsed sound always owns its format.
            TESSEL_ASSERT(m_pWaveFormatEx != NULL);
        }
        ClearParse();
    }
    return nResult;
}

void CResWave::ClearParse()
{
    m_bParsed = FALSE;
    m_nDataSize = 0;
    m_nStreamSize = 0;
    m_pSamples = nullptr;
    delete m_pWaveFormatEx;
    m_pWaveFormatEx = nullptr;
}

BOOL CResWave::Parse(const BYTE* pData)
{
    ClearParse();
    m_bCompressed = FALSE;
    const DWORD nSize = m_nResSizeActual;
    if (nSize >= 4 && IsTag(pData, SIG_WAVC)) {
        m_bCompressed = TRUE;
        m_bParsed = ParseWavc(pData, nSize);
    } else if (nSize >= 4 && IsTag(pData, SIG_RIFF)) {
        m_bParsed = ParseRiff(pData, nSize);
    } else {
        LogBadData("neither RIFF nor WAVC", 0);
    }
    if (!m_bParsed) {
        ClearParse();
    }
    return m_bParsed;
}

BOOL CResWave::ParseRiff(const BYTE* pData, DWORD nSize)
{
    // 0 "RIFF", 4 u32 size of what follows, 8 "WAVE", then the chunks from 12.
    if (nSize < RIFF_HEADER_SIZE) {
        LogBadData("RIFF header shorter than 12 bytes", 0);
        return FALSE;
    }
    if (!IsTag(pData + 8, SIG_WAVE)) {
        LogBadData("RIFF form is not WAVE", 8);
        return FALSE;
    }
    // Offsets in 64 bits: a chunk size near 4 GiB must not wrap the walk back into the bytes.
    const ULONGLONG nRiffEnd = 8ull + ReadUint32LE(pData + 4);
    BOOL bFormat = FALSE;
    BOOL bData = FALSE;
    ULONGLONG nPos = RIFF_HEADER_SIZE;
    while (nPos < nRiffEnd) {
        if (nPos + CHUNK_HEADER_SIZE > nSize) {
            LogBadData("chunk header past the end", nPos);
            return FALSE;
        }
        // Each chunk: u32 identifier, u32 size, that many bytes, one pad byte when the size is odd.
        const BYTE* pChunk = pData + nPos;
        const DWORD nChunkSize = ReadUint32LE(pChunk + 4);
        const ULONGLONG nBody = nPos + CHUNK_HEADER_SIZE;
        if (!bFormat && IsTag(pChunk, CHUNK_FMT)) {
            if (nChunkSize < MIN_FORMAT_CHUNK) {
                LogBadData("format chunk shorter than 14 bytes", nPos);
                return FALSE;
            }
            if (nBody + nChunkSize > nSize) {
                LogBadData("format chunk past the end", nPos);
                return FALSE;
            }
            // 0 u16 tag, 2 u16 channels, 4 u32 rate, 8 u32 bytes per second, 12 u16 block
            // alignment, 14 u16 bits per sample, 16 u16 extra size.
            const BYTE* pFmt = pData + nBody;
            m_pWaveFormatEx = new WAVEFORMATEX();
            m_pWaveFormatEx->wFormatTag = ReadUint16LE(pFmt);
            m_pWaveFormatEx->nChannels = ReadUint16LE(pFmt + 2);
            m_pWaveFormatEx->nSamplesPerSec = ReadUint32LE(pFmt + 4);
            m_pWaveFormatEx->nAvgBytesPerSec = ReadUint32LE(pFmt + 8);
            m_pWaveFormatEx->nBlockAlign = ReadUint16LE(pFmt + 12);
            m_pWaveFormatEx->wBitsPerSample = nChunkSize >= 16 ? ReadUint16LE(pFmt + 14) : 0;
            m_pWaveFormatEx->cbSize = nChunkSize >= 18 ? ReadUint16LE(pFmt + 16) : 0;
            bFormat = TRUE;
        } else if (!bData && IsTag(pChunk, CHUNK_DATA)) {
            // A data chunk running past the end keeps the bytes present.
            const ULONGLONG nPresent = nSize - nBody;
            const DWORD nData = nChunkSize < nPresent ? nChunkSize : static_cast<DWORD>(nPresent);
            m_pSamples = pData + nBody;
            m_nDataSize = nData;
            m_nStreamSize = nData;
            bData = TRUE;
        }
        if (bFormat && bData) {
            return TRUE;
        }
        nPos = nBody + nChunkSize + (nChunkSize & 1);
    }
    LogBadData(bFormat ? "no data chunk" : "no format chunk", nPos);
    return FALSE;
}

BOOL CResWave::ParseWavc(const BYTE* pData, DWORD nSize)
{
    // The header's layout is in CResWave.h.
    if (nSize < WAVC_HEADER_SIZE) {
        LogBadData("WAVC header shorter than 26 bytes", 0);
        return FALSE;
    }
    if (!IsTag(pData + 4, SIG_V10)) {
        LogBadData("WAVC version is not V1.0", 4);
        return FALSE;
    }
    const DWORD nDecoded = ReadUint32LE(pData + 8);
    const DWORD nStream = ReadUint32LE(pData + 12);
    const DWORD nOffset = ReadUint32LE(pData + 16);
    const WORD nChannels = ReadUint16LE(pData + 20);
    const WORD nBits = ReadUint16LE(pData + 22);
    const WORD nRate = ReadUint16LE(pData + 24);
    if (nOffset >= nSize) {
        LogBadData("WAVC stream offset past the end", 16);
        return FALSE;
    }
    m_pWaveFormatEx = new WAVEFORMATEX();
    TESSEL_ASSERT(m_pWaveFormatEx != NULL);
    m_pWaveFormatEx->wFormatTag = WAVE_FORMAT_PCM;
    m_pWaveFormatEx->nChannels = nChannels;
    m_pWaveFormatEx->nSamplesPerSec = nRate;
    m_pWaveFormatEx->nBlockAlign = static_cast<WORD>(static_cast<DWORD>(nChannels) * nBits / 8);
    m_pWaveFormatEx->nAvgBytesPerSec = static_cast<DWORD>(nRate) * m_pWaveFormatEx->nBlockAlign;
    m_pWaveFormatEx->wBitsPerSample = nBits;
    m_pWaveFormatEx->cbSize = 0;
    // A stream running past the end keeps the bytes present.
    const DWORD nPresent = nSize - nOffset;
    m_pSamples = pData + nOffset;
    m_nStreamSize = nStream < nPresent ? nStream : nPresent;
    m_nDataSize = nDecoded;
    return TRUE;
}

BOOL CResWave::CopyData(BYTE* pDest)
{
    if (!m_bParsed || m_pSamples == nullptr || pDest == nullptr) {
        return FALSE;
    }
    if (m_bCompressed) {
        return DecodeWavc(pDest);
    }
    memcpy(pDest, m_pSamples, m_nDataSize);
    return TRUE;
}

BOOL CResWave::DecodeWavc(BYTE* pDest)
{
    SWavcReadContext read = { m_pSamples, 0, m_nStreamSize };
    int nChannels = 0;
    int nRate = 0;
    int nSamples = 0;
    ACMDecoder* pAD = ACM_Open(ReadWavcStream, &read, &nChannels, &nRate, &nSamples);
    TESSEL_ASSERT(pAD != NULL);

    // The decoder rounds an odd request up by one sample: ask only for even counts, and take a
    // last odd byte through a scratch sample, so nothing is written past pDest + m_nDataSize.
    DWORD nWritten = 0;
    while (nWritten < m_nDataSize) {
        const DWORD nFree = m_nDataSize - nWritten;
        const DWORD nAsk = nFree & ~1u;
        if (nAsk == 0) {
            BYTE aScratch[2] = { 0, 0 };
            if (ACM_Read(pAD, aScratch, 2) != 0) {
                pDest[nWritten] = aScratch[0];
                nWritten++;
            }
            break;
        }
        const DWORD nGot = ACM_Read(pAD, pDest + nWritten, nAsk);
        if (nGot == 0) {
            break;
        }
        nWritten += nGot < nAsk ? nGot : nAsk;
    }
    ACM_Close(pAD);
    return TRUE;
}

void CResWave::LogBadData(const char* szProblem, ULONGLONG nOffset) const
{
    if (!g_bLoggingOn) {
        return;
    }
    CString sExtension;
    if (g_pTessel != nullptr) {
        g_pTessel->ResTypeToExtension(GetType(), sExtension);
    }
    g_logLine.Format("%s.%s: sound: %s at byte %llu\n", static_cast<const char*>(GetResRef().GetResRefStr()),
        static_cast<const char*>(sExtension), szProblem, nOffset);
    LogWrite(&g_logFile, &g_logLine);
    LogFlush(&g_logFile);
}
