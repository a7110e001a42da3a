/*
 * Collects archive and resource entries in a writer, serialises them to key-file bytes and patches
 * those bytes where a test needs something the writer would not produce. Build must run after the
 * entries are added, since it applies the raw names noted by AddRawResource to the finished
 * output. Damage works on a copy of such output and finds its targets through the offsets in the
 * header. The ready-made keys go through the same path with a fixture of their own.
 */
#include "CKeyFixture.h"

#include <cstring>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

const char* const CKeyFixture::COLLISION_NAMES[3] = { "C0007", "C4945", "C5779" };

DWORD CKeyFixture::AddArchive(const char* szName, DWORD nLength, WORD wLocation)
{
    DWORD nArchive = 0xFFFFFFFF;
    if (!m_writer.AddArchive(szName, nLength, wLocation, &nArchive, m_sError)) {
        return 0xFFFFFFFF;
    }
    return nArchive;
}

BOOL CKeyFixture::AddResource(const char* szName, WORD nType, DWORD nLocator)
{
    return m_writer.AddResource(szName, nType, nLocator, m_sError);
}

BOOL CKeyFixture::AddRawResource(const char (&raw)[9], WORD nType, DWORD nLocator)
{
    // The writer gets a unique stand-in name; Build puts the raw bytes in its place.
    SRawName r;
    // The count before the add is the index the new entry will get; Build uses it to find the
    // entry again.
    r.nEntry = m_writer.GetResourceCount();
    // The array's ninth byte is the literal's terminator and is left out; zero bytes among the
    // first eight are kept.
    memcpy(r.aName, raw, sizeof(r.aName));
    std::string sStandIn = "RAW" + std::to_string(r.nEntry);
    if (!m_writer.AddResource(sStandIn, nType, nLocator, m_sError)) {
        return FALSE;
    }
    // Noted only after the add succeeded, so a refused entry leaves no patch that would hit
    // another entry.
    m_aRawNames.push_back(r);
    return TRUE;
}

std::vector<BYTE> CKeyFixture::Build()
{
    CWriteStream out;
    if (!m_writer.Write(out, m_sError)) {
        return {};
    }
    std::vector<BYTE> aKey = out.Buffer();
    const DWORD nResOffset = ReadUint32LE(aKey.data() + OFFSET_RES_OFFSET);
    for (const SRawName& r : m_aRawNames) {
        // An entry starts with its 8 name bytes, so the type and locator behind them stay as the
        // writer stored them.
        memcpy(aKey.data() + nResOffset + r.nEntry * CKeyFileWriter::RESOURCE_ENTRY_SIZE, r.aName, 8);
    }
    return aKey;
}

std::vector<BYTE> CKeyFixture::Damage(const std::vector<BYTE>& aKey, KeyDamage eDamage)
{
    std::vector<BYTE> a = aKey;
    // Too short to hold the header fields read below, as with the empty vector of a failed Build;
    // it comes back unchanged.
    if (a.size() < CKeyFileWriter::HEADER_SIZE) {
        return a;
    }
    BYTE* p = a.data();
    // Both offsets are read before any patch, so OFFSETS_REVERSED can swap them without a
    // temporary.
    const DWORD nBiffOffset = ReadUint32LE(p + OFFSET_BIFF_OFFSET);
    const DWORD nResOffset = ReadUint32LE(p + OFFSET_RES_OFFSET);
    switch (eDamage) {
    case NO_DAMAGE:
        break;
    case BAD_SIGNATURE:
        memcpy(p, "KEX ", 4);
        break;
    case BAD_VERSION:
        memcpy(p + 4, "V2  ", 4);
        break;
    case NO_ENTRIES:
        WriteUint32LE(p + OFFSET_BIFF_COUNT, 0);
        WriteUint32LE(p + OFFSET_RES_COUNT, 0);
        break;
    case HUGE_RESOURCE_COUNT:
        WriteUint32LE(p + OFFSET_RES_COUNT, 1000000);
        break;
    case OFFSETS_REVERSED:
        WriteUint32LE(p + OFFSET_BIFF_OFFSET, nResOffset);
        WriteUint32LE(p + OFFSET_RES_OFFSET, nBiffOffset);
        break;
    case NAME_OFFSET_OUTSIDE:
        // The name offset follows the entry's first 4 bytes. A 200-byte key gets offset 300, past
        // the end of the whole file.
        WriteUint32LE(p + nBiffOffset + 4, static_cast<DWORD>(a.size()) + 100);
        break;
    case UNTERMINATED_NAME:
        // The names end right before the resource entries: the last byte there is a terminator.
        p[nResOffset - 1] = 'X';
        break;
    }
    return a;
}

std::vector<BYTE> CKeyFixture::DamagedKey(KeyDamage eDamage)
{
    CKeyFixture key;
    key.AddArchive("data\\ARCHIVE1.bif", 5000, CKeyFileWriter::LOCATION_HD0);
    for (DWORD i = 0; i < 10; i++) {
        key.AddResource(("RES" + std::to_string(i)).c_str(), 1012, i);
    }
    return Damage(key.Build(), eDamage);
}

std::vector<BYTE> CKeyFixture::CollisionKey()
{
    CKeyFixture key;
    key.AddArchive("data\\ARCHIVE1.bif", 5000, CKeyFileWriter::LOCATION_HD0);
    for (DWORD i = 0; i < 3; i++) {
        key.AddResource(COLLISION_NAMES[i], 1012, i);
    }
    return key.Build();
}

std::vector<BYTE> CKeyFixture::OneArchiveKey()
{
    CKeyFixture key;
    key.AddArchive("data\\ARCHIVE1.bif", 5000, CKeyFileWriter::LOCATION_HD0);
    return key.Build();
}
