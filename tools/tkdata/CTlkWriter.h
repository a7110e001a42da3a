// Writes a talk table ("TLK "): every text of the game with its sound, addressed by index.
//
// Layout (little-endian):
//   header, 18 bytes
//     0   4  "TLK "
//     4   4  "V1  "
//     8   2  language number
//    10   4  number of entries
//    14   4  offset of the string data from the start of the file (18 + 26 × entries)
//   entries, 26 bytes each, entry i at 18 + 26 × i
//     0   2  flags: 1 text, 2 sound, 4 tokens
//     2   8  sound resource name, upper case, zero-filled
//    10   4  volume variance
//    14   4  pitch variance
//    18   4  offset of the text, relative to the string data
//    22   4  length of the text in bytes (no terminator is stored)
//   the string data: the texts in entry order, back to back. An entry with an empty text has
//   offset 0 and length 0.
// The game reads only the signature and the string-data offset of the header; the version,
// language (0 unless set) and count are written for tools, which read the count at offset 10.
//
// Damaged tables for tests: the string-data offset of the header and the text offset or length
// of single entries can be replaced by given values (the texts are still placed as above).
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

class CTlkWriter {
public:
    static constexpr DWORD HEADER_SIZE = 18;
    static constexpr DWORD ENTRY_SIZE = 26;
    static constexpr WORD FLAG_TEXT = 1;
    static constexpr WORD FLAG_SOUND = 2;
    static constexpr WORD FLAG_TOKENS = 4;
    // An index has 24 bits.
    static constexpr DWORD MAX_ENTRIES = 0x1000000;

    CTlkWriter();

    void SetLanguage(WORD nLanguage) { m_nLanguage = nLanguage; }

    // Adds the next entry; its index (0 up) goes to *pnIndex. The sound name has at most 8
    // characters (stored upper-cased; empty for none). The flags are stored as given.
    BOOL AddEntry(WORD wFlags, const std::string& sText, const std::string& sSound, DWORD nVolumeVariance,
        DWORD nPitchVariance, DWORD* pnIndex, std::string& sError);

    // Writes nOffset as the header's string-data offset instead of the real one.
    void OverrideDataOffset(DWORD nOffset);
    // Writes nOffset as entry nIndex's text offset / nLength as its text length.
    BOOL OverrideTextOffset(DWORD nIndex, DWORD nOffset, std::string& sError);
    BOOL OverrideTextLength(DWORD nIndex, DWORD nLength, std::string& sError);

    // Writes the table into out, which must be empty.
    BOOL Write(CWriteStream& out, std::string& sError) const;

    DWORD GetEntryCount() const { return static_cast<DWORD>(m_aEntries.size()); }

private:
    struct SEntry {
        WORD wFlags;
        char aSound[8];
        DWORD nVolumeVariance;
        DWORD nPitchVariance;
        std::string sText;
        BOOL bOffsetSet;
        DWORD nOffset;
        BOOL bLengthSet;
        DWORD nLength;
    };

    WORD m_nLanguage;
    BOOL m_bDataOffsetSet;
    DWORD m_nDataOffset;
    std::vector<SEntry> m_aEntries;
};
