// Movie files made by code, record by record, for the movie player's tests and fuzz seeds.
//
// A builder collects records into the current chunk; EndChunk closes it with an end-of-chunk
// record and EndMovie with an end record. Bytes() gives the 26-byte header, the chunks and the
// empty 4-byte chunk header that follows the last chunk. Raw records may state any length, and
// the header may be spoilt, for the broken copies.
#pragma once

#include <vector>

#include "PlTypes.h"

class MveBuilder {
public:
    // Little-endian helpers for record data.
    static void Put16(std::vector<BYTE>& a, DWORD n);
    static void Put32(std::vector<BYTE>& a, DWORD n);
    static std::vector<BYTE> Words(std::initializer_list<DWORD> an);

    // A record with its true length, or with a stated length that need not match.
    MveBuilder& Record(BYTE nOpcode, BYTE nVersion, const std::vector<BYTE>& aData = {});
    MveBuilder& RawRecord(WORD nLength, BYTE nOpcode, BYTE nVersion, const std::vector<BYTE>& aData);
    // Closes the current chunk, with an end-of-chunk record first when bEndRecord.
    MveBuilder& EndChunk(BOOL bEndRecord = TRUE, WORD nType = 0);
    // An end record in a chunk of its own (after closing a non-empty current chunk).
    MveBuilder& EndMovie();

    // Records by meaning.
    MveBuilder& Timer(DWORD nRate, WORD nSubdivision);
    MveBuilder& AudioSetup(BYTE nVersion, WORD nFlags, WORD nRate, DWORD nMinimum);
    MveBuilder& StartAudio() { return Record(4, 0); }
    MveBuilder& VideoBuffers(WORD w, WORD h, WORD nCount = 1, WORD bTrueColor = 0, BYTE nVersion = 2);
    MveBuilder& ShowFrame(WORD nFirst = 0, WORD nCount = 0, BYTE nVersion = 1, WORD nVariant = 0);
    MveBuilder& Audio(WORD nMask, const std::vector<BYTE>& aData, DWORD nLength = 0xFFFFFFFF);
    MveBuilder& Silence(WORD nMask, WORD nLength);
    MveBuilder& Palette(WORD nFirst, WORD nCount, const std::vector<BYTE>& aTriples);
    MveBuilder& PaletteMasked(const std::vector<BYTE>& aMask32, const std::vector<BYTE>& aTriples);
    MveBuilder& Gradient(BYTE a0, BYTE a1, BYTE a2, BYTE b0, BYTE b1, BYTE b2);
    MveBuilder& Map(const std::vector<BYTE>& aMap) { return Record(15, 0, aMap); }
    MveBuilder& SkipMap(const std::vector<BYTE>& aSkip) { return Record(14, 0, aSkip); }
    MveBuilder& Video(BYTE nOpcode, BYTE nVersion, WORD x, WORD y, WORD w, WORD h, WORD nFlags,
        const std::vector<BYTE>& aData);
    MveBuilder& Mode(WORD nFlags);

    // The whole file. bTrailer FALSE leaves out the empty chunk header after the last chunk.
    std::vector<BYTE> Bytes(BOOL bTrailer = TRUE) const;
    // The 26-byte header.
    static std::vector<BYTE> Header(WORD nSize = 26, WORD nVersion = 0x0100, WORD nCheck = 0x1133);
    void SetHeader(const std::vector<BYTE>& aHeader) { m_aHeader = aHeader; }
    // Body lengths of the chunks closed so far.
    std::vector<DWORD> ChunkBodies() const;

private:
    std::vector<BYTE> m_aHeader = Header();
    std::vector<std::vector<BYTE>> m_aChunks; // each with its 4-byte header
    std::vector<BYTE> m_aCurrent;
};
