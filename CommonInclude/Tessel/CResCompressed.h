// Decoding of the compressed variant of a resource.
//
// A kind that accepts compression (m_bCompressible) may store its resource compressed. The stored
// bytes then begin with the kind's 4-byte signature whose fourth byte is 'C' ("BAMC", "MOSC"):
//
//   offset  width    field
//   0       4 bytes  signature, fourth byte 'C'
//   4       4 bytes  version ("V1  ")
//   8       u32      size in bytes of the uncompressed resource (little-endian)
//   12      rest     zlib stream of the uncompressed resource (stored size - 12 bytes)
//
// InflateResData decides what to do with the bytes in memory and, for the compressed variant,
// inflates them into a new buffer. It never stops the program: it returns a result code and the
// caller (the resource object) raises the assertion that goes with an error code, whose text
// ResInflateAssertion gives. Its rules:
//   - a kind that does not accept compression, no bytes, fewer than 4 bytes, or a fourth byte
//     other than 'C': RESINFLATE_PLAIN, the bytes are left as they are (plain, or inflated before);
//   - 4 to 11 bytes with a 'C' fourth byte: RESINFLATE_ERR_TRUNCATED, nothing read past the data;
//   - a header size of 0xFFFFFFFF (the buffer of size + 1 bytes would wrap to 0), or above
//     1,032 times the stream length (deflate cannot expand more than that, so the stream cannot
//     fill the buffer): RESINFLATE_ERR_ALLOC without any allocation; a failed allocation gives
//     the same code;
//   - otherwise a buffer of size + 1 bytes is allocated (new BYTE[], the last byte set to 0) and
//     the stream is inflated into it with LockedUncompress, the buffer's full size as capacity.
//     A zlib error, or an inflated length other than the header's size (size + 1 bytes fitting
//     is a mismatch too), frees the buffer and gives RESINFLATE_ERR_INFLATE;
//   - success gives RESINFLATE_INFLATED with *ppDataNew the new buffer (the caller owns it and
//     frees it with delete[]) and *pnSizeNew the inflated length (the header's size). The input
//     bytes are never changed or freed.
// Both output pointers are required (without them the variant is refused as RESINFLATE_ERR_ALLOC);
// they are set to nullptr and 0 on every result but RESINFLATE_INFLATED.
#pragma once

#include "PlTypes.h"

enum ResInflateResult : int {
    RESINFLATE_PLAIN = 0,     // not the compressed variant: the bytes are used as they are
    RESINFLATE_INFLATED,      // inflated into *ppDataNew, *pnSizeNew bytes
    RESINFLATE_ERR_TRUNCATED, // 'C' signature but fewer than the 12 header bytes
    RESINFLATE_ERR_ALLOC,     // no buffer for the header's size
    RESINFLATE_ERR_INFLATE,   // zlib error, or a length other than the header's size
};

// Size of the header in front of the zlib stream.
constexpr DWORD RESINFLATE_HEADER_SIZE = 12;
// Largest expansion of a deflate stream: at best 2 bits code a match of 258 bytes.
constexpr DWORD RESINFLATE_MAX_RATIO = 1032;

ResInflateResult InflateResData(const BYTE* pData, DWORD nSize, BOOL bCompressible, BYTE** ppDataNew,
    DWORD* pnSizeNew);

// The assertion text the caller raises for an error code; nullptr for RESINFLATE_PLAIN and
// RESINFLATE_INFLATED. A truncated header is a stream that cannot be decoded, so it shares the
// inflation text.
const char* ResInflateAssertion(ResInflateResult nResult);

// Number of output buffers InflateResData has allocated in this process (tests check that the
// refused sizes allocate nothing).
DWORD ResInflateAllocCount();
