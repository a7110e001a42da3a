/*
 * Builds little-endian patches and lays lists of them over a byte vector, where a later patch wins
 * any overlap.
 */
#include "CRecordPatch.h"

RECORD_PATCH PatchUint16(DWORD nOffset, WORD v)
{
    return { nOffset, { static_cast<BYTE>(v), static_cast<BYTE>(v >> 8) } };
}

RECORD_PATCH PatchUint32(DWORD nOffset, DWORD v)
{
    return { nOffset,
        { static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
            static_cast<BYTE>(v >> 24) } };
}

BOOL ApplyRecordPatches(
    std::vector<BYTE>& aData, const std::vector<RECORD_PATCH>& aPatches, std::string& sError)
{
    for (const RECORD_PATCH& patch : aPatches) {
        // Added in 64 bits, since offset 0xFFFFFFFF plus 4 bytes would wrap to 3 in 32. On
        // failure, the patches before this one stay applied.
        const unsigned long long nEnd = static_cast<unsigned long long>(patch.nOffset) + patch.aBytes.size();
        if (nEnd > 0xFFFFFFFFull) {
            sError = "a patch ends beyond 32-bit offsets";
            return FALSE;
        }
        // With 10 bytes of data, a 2-byte patch at 12 grows it to 14, leaving bytes 10 and 11
        // zero.
        if (nEnd > aData.size()) {
            aData.resize(static_cast<size_t>(nEnd), 0);
        }
        for (size_t n = 0; n < patch.aBytes.size(); n++) {
            aData[patch.nOffset + n] = patch.aBytes[n];
        }
    }
    return TRUE;
}
