// Writes a RIFF file from a list of chunks in any order.
//
// Layout (little-endian):
//     0   4  "RIFF"
//     4   4  size of what follows (file size − 8), unless overridden
//     8   4  form type ("WAVE")
//    12      the chunks in the order added, each: 4-byte identifier, u32 size, the bytes, and one
//            zero pad byte after an odd size
// A raw chunk may declare a size other than the bytes it holds (a chunk running past the end),
// and then gets no pad byte.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

class CRiffWriter {
public:
    static constexpr DWORD HEADER_SIZE = 12;
    static constexpr DWORD CHUNK_HEADER_SIZE = 8;
    static constexpr WORD FORMAT_PCM = 1;

    CRiffWriter();

    // The form type (4 characters; "WAVE" by default).
    void SetForm(const char* pszForm4);
    // Writes nSize into the RIFF size field instead of the file size − 8.
    void SetRiffSize(DWORD nSize);

    // Adds a chunk holding nSize bytes (copied), padded to an even length.
    BOOL AddChunk(const char* pszId4, const BYTE* pData, DWORD nSize, std::string& sError);
    // Adds a chunk whose size field is nDeclaredSize while only nSize bytes follow, without pad.
    BOOL AddRawChunk(
        const char* pszId4, DWORD nDeclaredSize, const BYTE* pData, DWORD nSize, std::string& sError);

    // The bytes of a "fmt " chunk of nFormatSize bytes (14, 16 or 18; 12 for a short, invalid
    // one): u16 format tag, u16 channels, u32 samples per second, u32 bytes per second, u16 block
    // alignment, [u16 bits per sample], [u16 extra size 0]. Alignment is channels × bits / 8.
    static std::vector<BYTE> MakeFormat(
        WORD nTag, WORD nChannels, DWORD nRate, WORD nBits, DWORD nFormatSize = 16);

    // Appends the file.
    BOOL Write(CWriteStream& out, std::string& sError) const;

    // A whole PCM wave: "fmt " (16 bytes) then "data".
    static BOOL WritePcmWave(WORD nChannels, DWORD nRate, WORD nBits, const BYTE* pSamples, DWORD nSize,
        CWriteStream& out, std::string& sError);

private:
    struct SChunk {
        char aId[4];
        DWORD nDeclaredSize;
        BOOL bPad;
        std::vector<BYTE> aData;
    };

    char m_aForm[4];
    BOOL m_bRiffSizeSet;
    DWORD m_nRiffSize;
    std::vector<SChunk> m_aChunks;
};
