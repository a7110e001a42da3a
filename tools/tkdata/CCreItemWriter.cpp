/*
 * Builds one item record in a local array and appends it with a single write, so a refused name
 * adds nothing to the stream.
 */
#include "CCreItemWriter.h"

#include "CItmWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

BOOL CCreItemWriter::Write(const SCreItem& item, CWriteStream& out, std::string& sError)
{
    BYTE a[SIZE];
    // The array is not cleared first: TkResRefField gets the name's bytes, and the writes below
    // set 0x08 to 0x13.
    if (!TkResRefField(item.sName, a, sError)) {
        return FALSE;
    }
    WriteUint16LE(a + 0x08, item.nWear);
    WriteUint16LE(a + 0x0A, item.aUseCount[0]);
    WriteUint16LE(a + 0x0C, item.aUseCount[1]);
    WriteUint16LE(a + 0x0E, item.aUseCount[2]);
    WriteUint32LE(a + 0x10, item.nFlags);
    out.WriteBytes(a, SIZE);
    if (out.Failed()) {
        sError = "the item record could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
