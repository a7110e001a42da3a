/*
 * Collects chunks in memory and writes them out as one RIFF file. Both ways of adding a chunk end
 * in the same list, which keeps its own copy of the bytes, so callers may release theirs. Writing
 * walks that list without changing it and fills in the overall size last. The PCM helper runs the
 * whole sequence on a temporary writer.
 */
#include "CRiffWriter.h"

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <cstring>

CRiffWriter::CRiffWriter()
    : m_bRiffSizeSet(FALSE)
    , m_nRiffSize(0)
{
    memcpy(m_aForm, "WAVE", 4);
}

void CRiffWriter::SetForm(const char* pszForm4)
{
    // Exactly four bytes are copied and no terminator is kept, so a shorter name must be filled up
    // with spaces by the caller.
    memcpy(m_aForm, pszForm4, 4);
}

void CRiffWriter::SetRiffSize(DWORD nSize)
{
    m_bRiffSizeSet = TRUE;
    m_nRiffSize = nSize;
}

BOOL CRiffWriter::AddChunk(const char* pszId4, const BYTE* pData, DWORD nSize, std::string& sError)
{
    if (!AddRawChunk(pszId4, nSize, pData, nSize, sError)) {
        return FALSE;
    }
    // The raw call has just appended this chunk with padding off, so back() is the right one. The
    // pad byte is not counted in the declared size.
    m_aChunks.back().bPad = (nSize & 1) != 0 ? TRUE : FALSE;
    return TRUE;
}

BOOL CRiffWriter::AddRawChunk(
    const char* pszId4, DWORD nDeclaredSize, const BYTE* pData, DWORD nSize, std::string& sError)
{
    if (pszId4 == nullptr || (pData == nullptr && nSize != 0)) {
        sError = "a chunk needs an identifier and its bytes";
        return FALSE;
    }
    SChunk c;
    memcpy(c.aId, pszId4, 4);
    c.nDeclaredSize = nDeclaredSize;
    c.bPad = FALSE;
    // A null pData gets here only with nSize 0, which gives an empty chunk.
    c.aData.assign(pData, pData + nSize);
    m_aChunks.push_back(std::move(c));
    return TRUE;
}

std::vector<BYTE> CRiffWriter::MakeFormat(
    WORD nTag, WORD nChannels, DWORD nRate, WORD nBits, DWORD nFormatSize)
{
    BYTE a[18] = {};
    WORD nAlign = static_cast<WORD>(nChannels * nBits / 8);
    WriteUint16LE(a, nTag);
    WriteUint16LE(a + 2, nChannels);
    WriteUint32LE(a + 4, nRate);
    // For 16-bit stereo at 22050 the alignment is 2 × 16 / 8 = 4, giving 88200 bytes per second.
    WriteUint32LE(a + 8, nRate * nAlign);
    WriteUint16LE(a + 12, nAlign);
    WriteUint16LE(a + 14, nBits);
    WriteUint16LE(a + 16, 0);
    if (nFormatSize > sizeof(a)) {
        nFormatSize = sizeof(a);
    }
    return std::vector<BYTE>(a, a + nFormatSize);
}

BOOL CRiffWriter::Write(CWriteStream& out, std::string& sError) const
{
    // The stream may already hold data, so the size field is located and measured from this start.
    DWORD nStart = out.Tell();
    out.WriteBytes("RIFF", 4);
    out.WriteUint32LE(0);
    out.WriteBytes(m_aForm, 4);
    for (const SChunk& c : m_aChunks) {
        out.WriteBytes(c.aId, 4);
        out.WriteUint32LE(c.nDeclaredSize);
        out.WriteBytes(c.aData.data(), static_cast<DWORD>(c.aData.size()));
        if (c.bPad) {
            out.WriteUint8(0);
        }
    }
    // The size is known only now. One padded 3-byte chunk makes 12 + 8 + 3 + 1 = 24 bytes, so 16
    // is stored.
    out.PatchUint32LE(nStart + 4, m_bRiffSizeSet ? m_nRiffSize : out.Tell() - nStart - 8);
    if (out.Failed()) {
        sError = "the RIFF file could not be written to memory";
        return FALSE;
    }
    return TRUE;
}

BOOL CRiffWriter::WritePcmWave(WORD nChannels, DWORD nRate, WORD nBits, const BYTE* pSamples, DWORD nSize,
    CWriteStream& out, std::string& sError)
{
    if ((nChannels != 1 && nChannels != 2) || (nBits != 8 && nBits != 16) || nRate == 0 || nRate > 192000) {
        sError = "a PCM wave has 1 or 2 channels of 8 or 16 bits at 1 to 192000 samples per second";
        return FALSE;
    }
    // The check above limits the divisor to 1, 2 or 4, so it is never zero.
    if (nSize % (nChannels * nBits / 8) != 0) {
        sError = "the samples are not a whole number of sample frames";
        return FALSE;
    }
    CRiffWriter riff;
    std::vector<BYTE> aFormat = MakeFormat(FORMAT_PCM, nChannels, nRate, nBits, 16);
    return riff.AddChunk("fmt ", aFormat.data(), static_cast<DWORD>(aFormat.size()), sError)
        && riff.AddChunk("data", pSamples, nSize, sError) && riff.Write(out, sError);
}
