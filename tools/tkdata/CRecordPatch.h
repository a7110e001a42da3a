// Raw byte patches that the record writers apply after laying a file out, so that a test can
// damage or move any field (a table offset, a count, an unread field) without a writer option
// for each.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

struct RECORD_PATCH {
    DWORD nOffset;
    std::vector<BYTE> aBytes;
};

// Helpers that make a patch of a little-endian number.
RECORD_PATCH PatchUint16(DWORD nOffset, WORD v);
RECORD_PATCH PatchUint32(DWORD nOffset, DWORD v);

// Overwrites aData with each patch in order; a patch that reaches past the end extends the data
// with zero bytes first. FALSE (sError set) when a patch would end beyond 32-bit offsets.
BOOL ApplyRecordPatches(
    std::vector<BYTE>& aData, const std::vector<RECORD_PATCH>& aPatches, std::string& sError);
