/*
 * Writes a fixed-size signature followed by zero filling.
 */
#include "CSignatureWriter.h"

#include <cstring>

#include "stream/CWriteStream.h"

BOOL CSignatureWriter::Write(const std::string& sSignature, DWORD nTotalSize, CWriteStream& out, std::string& sError)
{
    BYTE a[SIGNATURE_SIZE] = {};
    memcpy(a, sSignature.data(), sSignature.size() < SIGNATURE_SIZE ? sSignature.size() : SIGNATURE_SIZE);
    out.WriteBytes(a, SIGNATURE_SIZE);
    // The guard keeps the unsigned subtraction from wrapping; a total of 100 adds 92 zeros.
    if (nTotalSize > SIGNATURE_SIZE) {
        out.WriteZeros(nTotalSize - SIGNATURE_SIZE);
    }
    if (out.Failed()) {
        sError = "the record could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
