// Writes a saved-game archive ("SAV V1.0"): the files of a save folder, each compressed on its own.
//
// Layout (little-endian):
//     0   8  "SAV V1.0"
//     8      entries to the end of the file, each:
//              u32  length of the file name with its terminating zero byte
//              that many bytes: the name, zero-terminated
//              u32  size of the file's data
//              u32  size of the compressed data
//              the compressed data: a zlib stream of the file's data (compress2, level 1)
// AddFile writes entries as a well-formed archive holds them; AddRawEntry writes every field as
// given, for archives that lie about their names and lengths.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

class CSaveArchiveWriter {
public:
    static constexpr DWORD SIGNATURE_SIZE = 8;
    static constexpr int LEVEL = 1;

    CSaveArchiveWriter();

    // The 8-byte signature ("SAV V1.0" by default).
    void SetSignature(const char* pszSignature8);

    // Adds the file sName (1 to 255 bytes, no zero byte) with its data, compressed at level 1.
    BOOL AddFile(const std::string& sName, const BYTE* pData, DWORD nSize, std::string& sError);

    // Adds an entry field by field: the name length field, nNameBytes bytes of name (written as
    // they are, no terminator added), the data size field, the compressed size field and
    // nStreamBytes bytes of stream.
    void AddRawEntry(DWORD nNameLength, const void* pName, DWORD nNameBytes, DWORD nDataSize,
        DWORD nCompressedSize, const BYTE* pStream, DWORD nStreamBytes);

    // Compresses nSize bytes with zlib's compress2 at level 1 (output limit compressBound).
    static BOOL Compress(const BYTE* pData, DWORD nSize, std::vector<BYTE>& aOut, std::string& sError);

    // Appends the archive.
    BOOL Write(CWriteStream& out, std::string& sError) const;

private:
    char m_aSignature[8];
    std::vector<BYTE> m_aEntries; // the entries' bytes, in order
};
