/*
 * Both entry points produce 264 bytes: Write packs its four values into 16 bytes and leaves the
 * header, the padding and the error check to WriteRecord.
 */
#include "CWfxWriter.h"

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

BOOL CWfxWriter::Write(
    DWORD nValue2, DWORD nFlags, DWORD nValue4, DWORD nValue8, CWriteStream& out, std::string& sError)
{
    BYTE a[16];
    WriteUint32LE(a, nValue2);
    WriteUint32LE(a + 4, nFlags);
    WriteUint32LE(a + 8, nValue4);
    WriteUint32LE(a + 12, nValue8);
    return WriteRecord(a, sizeof(a), out, sError);
}

BOOL CWfxWriter::WriteRecord(const BYTE* pRecord, DWORD nSize, CWriteStream& out, std::string& sError)
{
    // The size limit also keeps RECORD_SIZE - nSize from wrapping below. A null record with size 0
    // is accepted and gives 256 zeros.
    if (nSize > RECORD_SIZE || (pRecord == nullptr && nSize != 0)) {
        sError = "a WFX record has at most 256 bytes";
        return FALSE;
    }
    out.WriteBytes("WFX ", 4);
    out.WriteBytes("V1.0", 4);
    out.WriteBytes(pRecord, nSize);
    out.WriteZeros(RECORD_SIZE - nSize);
    if (out.Failed()) {
        sError = "the WFX could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
