// CKeyFixture: builds key files for tests through the data-set writer (CKeyFileWriter), so that no
// test stores key-file bytes, and makes the damaged variants a reader must refuse by patching the
// writer's output.
//
// Usage:
//     CKeyFixture key;
//     key.AddArchive("data\\ARCHIVE1.bif", 1000, 0x001);
//     key.AddResource("sword01", 1005, 0x00000004);              // stored upper case
//     key.AddRawResource("abc\0xyz\0", 1012, 0x00000005);       // the 8 name bytes as given
//     std::vector<BYTE> bytes = key.Build();
//     std::vector<BYTE> bad = CKeyFixture::Damage(bytes, CKeyFixture::UNTERMINATED_NAME);
// A failed build gives an empty vector (the writer's message goes to GetError).
#pragma once

#include <string>
#include <vector>

#include "CKeyFileWriter.h"
#include "PlTypes.h"

class CKeyFixture {
public:
    // The damaged forms of a key file.
    enum KeyDamage {
        NO_DAMAGE, // the key as built
        BAD_SIGNATURE, // "KEX "
        BAD_VERSION, // "V2  "
        NO_ENTRIES, // both counts 0
        HUGE_RESOURCE_COUNT, // 1,000,000 resource entries declared
        OFFSETS_REVERSED, // the resource entries' offset below the archive entries' offset
        NAME_OFFSET_OUTSIDE, // archive 0's name offset past the archive block
        UNTERMINATED_NAME, // the last archive name's terminator overwritten
    };

    // Adds an archive entry; returns its number (from 0), or 0xFFFFFFFF on failure.
    DWORD AddArchive(const char* szName, DWORD nLength, WORD wLocation);
    // Adds a resource entry (the writer stores the name upper case).
    BOOL AddResource(const char* szName, WORD nType, DWORD nLocator);
    // Adds a resource entry whose 8 name bytes are written exactly as given (lower case, bytes after
    // a zero byte ...).
    BOOL AddRawResource(const char (&raw)[9], WORD nType, DWORD nLocator);

    // The key file; empty on failure.
    std::vector<BYTE> Build();
    const std::string& GetError() const { return m_sError; }

    // A copy of a built key file with the damage done.
    static std::vector<BYTE> Damage(const std::vector<BYTE>& aKey, KeyDamage eDamage);
    // A small key (one archive, ten resources, about 200 bytes) with the damage done.
    static std::vector<BYTE> DamagedKey(KeyDamage eDamage);

    // The three names that share slot 1026 of a 1,027-slot table, in file order (type 1012).
    static const char* const COLLISION_NAMES[3];
    // The 3-entry collision key: C0007, C4945, C5779 (type 1012) in archive 0.
    static std::vector<BYTE> CollisionKey();
    // A key of one archive and no resources.
    static std::vector<BYTE> OneArchiveKey();

    // Offsets of the header fields.
    static constexpr DWORD OFFSET_BIFF_COUNT = 8;
    static constexpr DWORD OFFSET_RES_COUNT = 12;
    static constexpr DWORD OFFSET_BIFF_OFFSET = 16;
    static constexpr DWORD OFFSET_RES_OFFSET = 20;

private:
    struct SRawName {
        DWORD nEntry;
        char aName[8];
    };

    CKeyFileWriter m_writer;
    std::vector<SRawName> m_aRawNames;
    std::string m_sError;
};
