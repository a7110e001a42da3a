// Writes the key file: the index of every packed resource and of the archives that hold them.
//
// Layout (little-endian):
//   header, 24 bytes
//     0   4  "KEY "
//     4   4  "V1  "
//     8   4  number of archive entries
//    12   4  number of resource entries
//    16   4  offset of the archive entries (24: they follow the header)
//    20   4  offset of the resource entries
//   archive entries, 12 bytes each
//     0   4  length of the archive file in bytes
//     4   4  offset of the archive's name in the key file
//     8   2  length of the name, its terminating zero included
//    10   2  location flags (0x001 hd0, 0x002 << n disc n)
//   the archive names, zero-terminated, in entry order, directly after the entries
//   resource entries, 14 bytes each, directly after the names
//     0   8  name, upper case, zero-filled
//     8   2  type code
//    10   4  locator: bits 20-31 archive, 14-19 tile set (1-based, 0 = plain file), 0-13 index
//
// Entries are written in the order they were added; the caller adds them in a fixed order so that
// the same input gives the same bytes.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

class CKeyFileWriter {
public:
    static constexpr DWORD HEADER_SIZE = 24;
    static constexpr DWORD ARCHIVE_ENTRY_SIZE = 12;
    static constexpr DWORD RESOURCE_ENTRY_SIZE = 14;

    static constexpr WORD LOCATION_HD0 = 0x001;
    // Set and cleared by the archive cache while the game runs; never written.
    static constexpr WORD LOCATION_DIRECTORIES = 0x200;

    // Archive numbers from this value up are reserved for loose files.
    static constexpr DWORD LOCATOR_FIRST_LOOSE_ARCHIVE = 0xFE0;
    static constexpr DWORD LOCATOR_MAX_TILESET = 63;
    static constexpr DWORD LOCATOR_MAX_INDEX = 0x3FFF;

    // The location flag of disc n (0 to 7); 0 for any other n.
    static WORD LocationOfDisc(int n);

    // Builds a locator; FALSE when a part does not fit its bits or names a loose-file archive.
    static BOOL MakeLocator(DWORD nArchive, DWORD nTileSet, DWORD nIndex, DWORD& nLocator);

    // Adds an archive entry. sName is the archive's path relative to a drive root in the engine's
    // form (backslashes, e.g. "data\NAME.bif"); nLength the archive file's length; wLocation its
    // location flags (at least one drive bit, not the run-time directory bit). The new entry's
    // number goes to *pnArchive.
    BOOL AddArchive(
        const std::string& sName, DWORD nLength, WORD wLocation, DWORD* pnArchive, std::string& sError);

    // Adds a resource entry. The name (1 to 8 characters, no zero byte) is stored upper-cased; a
    // name and type already added, or a locator whose archive has not been added, are refused.
    BOOL AddResource(const std::string& sName, WORD nType, DWORD nLocator, std::string& sError);

    // Writes the key file into out, which must be empty (offsets count from its start). Refuses a key with
    // neither archives nor resources (the engine refuses to load one) and anything whose count or offset does
    // not fit its field.
    BOOL Write(CWriteStream& out, std::string& sError) const;

    DWORD GetArchiveCount() const { return static_cast<DWORD>(m_aArchives.size()); }
    DWORD GetResourceCount() const { return static_cast<DWORD>(m_aResources.size()); }

private:
    struct SArchive {
        std::string sName;
        DWORD nLength;
        WORD wLocation;
    };
    struct SResource {
        char aName[8];
        WORD nType;
        DWORD nLocator;
    };

    std::vector<SArchive> m_aArchives;
    std::vector<SResource> m_aResources;
};
