/*
 * Puts a 28-byte header in front of a sample stream that the caller has already coded. The setters
 * only store header values, so they must be called before Write.
 */
#include "CWavcWriter.h"

#include "stream/CWriteStream.h"

#include <cstring>

CWavcWriter::CWavcWriter()
    : m_nChannels(1)
    , m_nBits(16)
    , m_nRate(22050)
    , m_nDecodedSize(0)
    , m_bStreamOffsetSet(FALSE)
    , m_nStreamOffset(0)
    , m_bStreamSizeSet(FALSE)
    , m_nStreamSize(0)
{
    // Exactly four characters are stored, with no terminator, because Write copies the array as a
    // fixed field.
    memcpy(m_aVersion, "V1.0", 4);
}

void CWavcWriter::SetFormat(WORD nChannels, WORD nBits, WORD nRate)
{
    m_nChannels = nChannels;
    m_nBits = nBits;
    m_nRate = nRate;
}

void CWavcWriter::SetVersion(const char* pszVersion4)
{
    memcpy(m_aVersion, pszVersion4, 4);
}

void CWavcWriter::SetStreamOffset(DWORD nOffset)
{
    m_bStreamOffsetSet = TRUE;
    m_nStreamOffset = nOffset;
}

void CWavcWriter::SetStreamSize(DWORD nSize)
{
    m_bStreamSizeSet = TRUE;
    m_nStreamSize = nSize;
}

BOOL CWavcWriter::Write(const BYTE* pStream, DWORD nSize, CWriteStream& out, std::string& sError) const
{
    if (pStream == nullptr && nSize != 0) {
        sError = "the container needs the stream's bytes";
        return FALSE;
    }
    out.WriteBytes("WAVC", 4);
    out.WriteBytes(m_aVersion, 4);
    out.WriteUint32LE(m_nDecodedSize);
    // The separate flag lets any value be forced, even 0. Only the field changes: the number of
    // bytes appended below is still nSize.
    out.WriteUint32LE(m_bStreamSizeSet ? m_nStreamSize : nSize);
    out.WriteUint32LE(m_bStreamOffsetSet ? m_nStreamOffset : HEADER_SIZE);
    out.WriteUint16LE(m_nChannels);
    out.WriteUint16LE(m_nBits);
    out.WriteUint16LE(m_nRate);
    // This last field brings the header to 28 bytes, the offset written by default.
    out.WriteUint16LE(0);
    out.WriteBytes(pStream, nSize);
    if (out.Failed()) {
        sError = "the WAVC could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
