/*
 * Appends the text to whatever out already holds and checks the stream once at the end; sAfter is
 * ignored unless bTerminate is set.
 */
#include "CBioWriter.h"

#include "stream/CWriteStream.h"

BOOL CBioWriter::Write(
    const std::string& sText, BOOL bTerminate, const std::string& sAfter, CWriteStream& out, std::string& sError)
{
    out.WriteBytes(sText.data(), static_cast<DWORD>(sText.size()));
    if (bTerminate) {
        out.WriteUint8(0);
        out.WriteBytes(sAfter.data(), static_cast<DWORD>(sAfter.size()));
    }
    if (out.Failed()) {
        sError = "the biography could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
