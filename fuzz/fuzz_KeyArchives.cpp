// Joins a key file with its archives through the resource manager's loading path: the key and up
// to three archives come from the input, the manager loads the key (CDimm::LoadKeyFile), and the
// resources of its entries are demanded (CDimm::Demand: ServiceStep, AllocResMemory, ReadSource
// from the archive), their offsets asked (GetResOffsetInBiff) and their tile sets counted and
// read tile by tile (GetNumTiles, CResTile). The key and the archives are each fuzzed alone by
// fuzz_keyfile and fuzz_biff; here the key's locators meet archive tables they do not match.
//
// Input: a 16-bit little-endian length, the key file's bytes, then up to three times a 16-bit
// length and an archive's bytes (lengths running past the end are cut). The archives are written
// as hd0:\data\A0.bif, A1.bif and A2.bif (empty files when absent). An archive entry of the key
// that names one of them exactly (an optional leading backslash) is located on the hard
// disk; the resources of any other archive entry are left alone, since an archive found nowhere
// brings up the disc prompt, which waits for a disc by design.
//
// What must hold, checked against a plain reading of the archive bytes:
//   - a demand answers bytes only when the entry's record lies in an archive that opens, and then
//     at most its declared size, all of them inside the archive and equal to the archive's bytes;
//     a record wholly inside its archive is always read whole;
//   - GetResOffsetInBiff answers the table's offset (the file's, or the tile set's first tile) of
//     an open archive, else 0; GetNumTiles the tile set's count (1 for a plain file, 0 without the
//     set or archive);
//   - a tile of a tile set parses only when it was read whole and is a whole tile;
//   - no allocation follows a size the archive does not hold (libFuzzer's -malloc_limit_mb), and
//     nothing reads outside the manager's buffers (AddressSanitizer).
// Inputs whose archives begin "BIFC" are skipped: a compressed archive found on the hard disk
// stops the program on purpose.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the data-set
// writers: a key with a file archive and a tile archive, the same with one archive missing, and
// an archive of a few kilobytes whose entry claims 0xFFFFFFFF bytes.
#include "CBiffWriter.h"
#include "CDimm.h"
#include "CKeyFileWriter.h"
#include "CKeyTable.h"
#include "CKeyTableEntry.h"
#include "CRes.h"
#include "CResTile.h"
#include "FuzzFolder.h"
#include "FuzzSeeds.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int ARCHIVES = 3;
constexpr DWORD MAX_ENTRIES = 48; // resources demanded per input
constexpr DWORD MAX_TILES = 3; // tiles read per tile set
constexpr WORD TYPE_TIS = CResTile::TILE_RES_TYPE;
constexpr WORD LOCATION_HD0 = 0x001;

CFuzzFolderTessel* s_pApp = nullptr;

// An archive as its bytes say, read plainly: open when CBiffFile::Open accepts it.
struct SArchive {
    std::vector<BYTE> aBytes;
    bool bOpen = false;
    DWORD nFiles = 0;
    DWORD nSets = 0;
    DWORD nTables = 0;

    void Read()
    {
        const size_t n = aBytes.size();
        if (n < 20 || memcmp(aBytes.data(), "BIFFV1  ", 8) != 0) {
            return;
        }
        nFiles = ReadUint32LE(&aBytes[8]);
        nSets = ReadUint32LE(&aBytes[12]);
        nTables = ReadUint32LE(&aBytes[16]);
        const ULONGLONG nTableBytes = 16ull * nFiles + 20ull * nSets;
        bOpen = nTables + nTableBytes <= n && nTableBytes <= 0xFFFFFFFFu;
    }
    // The record of a locator: start and size, as the tables say; false when there is none.
    bool Record(DWORD nID, ULONGLONG& nStart, DWORD& nSize) const
    {
        if (!bOpen) {
            return false;
        }
        const DWORD nSet = (nID >> 14) & 0x3F;
        const DWORD nIndex = nID & 0x3FFF;
        if (nSet != 0) {
            if (nSet > nSets) {
                return false;
            }
            const BYTE* p = &aBytes[nTables + 16ull * nFiles + 20ull * (nSet - 1)];
            if (nIndex >= ReadUint32LE(p + 8)) {
                return false;
            }
            nSize = ReadUint32LE(p + 12);
            nStart = ReadUint32LE(p + 4) + static_cast<ULONGLONG>(nIndex) * nSize;
            return true;
        }
        if (nIndex >= nFiles) {
            return false;
        }
        const BYTE* p = &aBytes[nTables + 16ull * nIndex];
        nStart = ReadUint32LE(p + 4);
        nSize = ReadUint32LE(p + 8);
        return true;
    }
    DWORD Offset(DWORD nID) const
    {
        if (!bOpen) {
            return 0;
        }
        const DWORD nSet = (nID >> 14) & 0x3F;
        if (nSet != 0) {
            return nSet <= nSets ? ReadUint32LE(&aBytes[nTables + 16ull * nFiles + 20ull * (nSet - 1) + 4]) : 0;
        }
        const DWORD nIndex = nID & 0x3FFF;
        return nIndex < nFiles ? ReadUint32LE(&aBytes[nTables + 16ull * nIndex + 4]) : 0;
    }
    DWORD Count(DWORD nID) const
    {
        if (!bOpen) {
            return 0;
        }
        const DWORD nSet = (nID >> 14) & 0x3F;
        if (nSet == 0) {
            return 1;
        }
        return nSet <= nSets ? ReadUint32LE(&aBytes[nTables + 16ull * nFiles + 20ull * (nSet - 1) + 8]) : 0;
    }
};

std::string ArchiveName(int i)
{
    return "data\\A" + std::to_string(i) + ".bif";
}

// The archive of ours the key's name means exactly (an optional leading backslash), or -1.
int ArchiveOfName(const CString& sName)
{
    std::string s(static_cast<LPCSTR>(sName), static_cast<size_t>(sName.GetLength()));
    if (!s.empty() && s[0] == '\\') {
        s.erase(0, 1);
    }
    for (int i = 0; i < ARCHIVES; i++) {
        if (s == ArchiveName(i)) {
            return i;
        }
    }
    return -1;
}

// Checks the bytes a demand answered against the archive's record.
void CheckBytes(const SArchive& archive, DWORD nID, const BYTE* pBytes, DWORD nRead)
{
    ULONGLONG nStart = 0;
    DWORD nSize = 0;
    const bool bRecord = archive.Record(nID, nStart, nSize);
    const bool bWhole = bRecord && nSize > 0 && nStart + nSize <= archive.aBytes.size();
    if (pBytes == nullptr) {
        Check(!bWhole);
        return;
    }
    Check(bRecord && nRead > 0 && nRead <= nSize && nStart + nRead <= archive.aBytes.size());
    Check(!bWhole || nRead == nSize);
    Check(memcmp(pBytes, &archive.aBytes[nStart], nRead) == 0);
}

// The tiles of a tile set, as the area code makes them: its name, locators of the set.
void ProbeTiles(CDimm& dimm, const SArchive& archive, DWORD nSetID, const CResRef& name)
{
    const DWORD nTiles = dimm.GetNumTiles(nSetID, name, TYPE_TIS);
    Check(nTiles == archive.Count(nSetID));
    for (DWORD t = 0; t < std::min<DWORD>(nTiles, MAX_TILES); t++) {
        const DWORD nID = (nSetID & ~0x3FFFu) | t;
        CResTile tile(nID);
        tile.m_resRef = name;
        const BYTE* pBytes = static_cast<const BYTE*>(tile.Demand());
        if (pBytes != nullptr) {
            Check(tile.m_nResSizeFile >= static_cast<DWORD>(CResTile::TILE_RECORD_SIZE));
            CheckBytes(archive, nID, pBytes, tile.m_nResSizeFile);
        }
        tile.Release();
    }
}

// One resource entry of the key, copied out of its slot.
struct SEntry {
    CResRef name;
    WORD nType;
    DWORD nID;
};

void ProbeEntry(CDimm& dimm, const SArchive& archive, const SEntry& entry)
{
    const DWORD nID = entry.nID;
    const CResRef name = entry.name;
    const WORD nType = entry.nType;
    Check(dimm.GetNumTiles(nID, name, nType) == archive.Count(nID));

    CRes* pRes = dimm.GetResObject(name, nType);
    Check(pRes != nullptr && pRes->m_dwID == nID);
    pRes->m_bCompressible = FALSE; // the inflation of the kinds is fuzzed on its own
    const BYTE* pBytes = static_cast<const BYTE*>(pRes->Demand());
    CheckBytes(archive, nID, pBytes, pBytes != nullptr ? pRes->m_nResSizeFile : 0);
    Check(dimm.GetResOffsetInBiff(nID) == archive.Offset(nID));
    pRes->Release();
    dimm.ReleaseResObject(pRes);

    if (nType == TYPE_TIS && ((nID >> 14) & 0x3F) != 0) {
        ProbeTiles(dimm, archive, nID, name);
    }
}

// ---- seeds ----------------------------------------------------------------------------------

void Put16(std::vector<BYTE>& a, size_t n)
{
    a.push_back(static_cast<BYTE>(n));
    a.push_back(static_cast<BYTE>(n >> 8));
}

std::vector<BYTE> Bytes(const CWriteStream& out)
{
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

std::vector<BYTE> Input(const std::vector<BYTE>& aKey, const std::vector<std::vector<BYTE>>& aArchives)
{
    std::vector<BYTE> a;
    Put16(a, aKey.size());
    a.insert(a.end(), aKey.begin(), aKey.end());
    for (const std::vector<BYTE>& aArchive : aArchives) {
        Put16(a, aArchive.size());
        a.insert(a.end(), aArchive.begin(), aArchive.end());
    }
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    std::string sError;
    std::vector<BYTE> aPayload(3 * 5120);
    for (size_t i = 0; i < aPayload.size(); i++) {
        aPayload[i] = static_cast<BYTE>(i * 13 + i / 256);
    }
    CBiffWriter files;
    DWORD n = 0;
    files.AddFile(1012, aPayload.data(), 600, &n, sError);
    files.AddFile(5, aPayload.data() + 7, 264, &n, sError);
    files.AddFile(1000, aPayload.data() + 3, 0, &n, sError);
    files.AddFile(1, aPayload.data() + 11, 1500, &n, sError);
    CWriteStream filesOut;
    files.Write(filesOut, sError);
    CBiffWriter tiles;
    tiles.AddTileSet(TYPE_TIS, 5120, 3, aPayload.data(), &n, sError);
    tiles.AddTileSet(TYPE_TIS, 1000, 2, aPayload.data(), &n, sError);
    CWriteStream tilesOut;
    tiles.Write(tilesOut, sError);

    CKeyFileWriter key;
    DWORD nArchive = 0;
    key.AddArchive(ArchiveName(0), static_cast<DWORD>(filesOut.Size()), CKeyFileWriter::LOCATION_HD0, &nArchive, sError);
    key.AddArchive(ArchiveName(1), static_cast<DWORD>(tilesOut.Size()), CKeyFileWriter::LOCATION_HD0, &nArchive, sError);
    key.AddArchive("data\\ELSEWHERE.bif", 100, CKeyFileWriter::LocationOfDisc(1), &nArchive, sError);
    const struct {
        const char* szName;
        WORD nType;
        DWORD nArchive;
        DWORD nSet;
        DWORD nIndex;
    } aEntries[] = {
        { "TABLE01", 1012, 0, 0, 0 },
        { "EFFECT01", 5, 0, 0, 1 },
        { "EMPTY01", 1000, 0, 0, 2 },
        { "PICTURE1", 1, 0, 0, 3 },
        { "NOFILE", 1012, 0, 0, 9 },
        { "TILESA", TYPE_TIS, 1, 1, 0 },
        { "TILESB", TYPE_TIS, 1, 2, 0 },
        { "NOSET", TYPE_TIS, 1, 5, 0 },
        { "AWAY01", 1012, 2, 0, 0 },
    };
    for (const auto& e : aEntries) {
        DWORD nLocator = 0;
        CKeyFileWriter::MakeLocator(e.nArchive, e.nSet, e.nIndex, nLocator);
        key.AddResource(e.szName, e.nType, nLocator, sError);
    }
    CWriteStream keyOut;
    key.Write(keyOut, sError);
    const std::vector<BYTE> aKey = Bytes(keyOut);
    WriteFuzzSeed(sCorpus, "seed-key-archives", Input(aKey, { Bytes(filesOut), Bytes(tilesOut) }));
    WriteFuzzSeed(sCorpus, "seed-key-one-archive", Input(aKey, { Bytes(filesOut) }));
    WriteFuzzSeed(sCorpus, "seed-key-swapped", Input(aKey, { Bytes(tilesOut), Bytes(filesOut) }));

    // An archive of a few kilobytes whose first file claims 0xFFFFFFFF bytes.
    std::vector<BYTE> aHuge = Bytes(filesOut);
    WriteUint32LE(&aHuge[CBiffWriter::HEADER_SIZE + 8], 0xFFFFFFFF);
    WriteFuzzSeed(sCorpus, "seed-key-size-ffffffff", Input(aKey, { aHuge, Bytes(tilesOut) }));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    s_pApp = new CFuzzFolderTessel();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x30000) {
        return 0;
    }
    // The parts.
    size_t nAt = 0;
    auto part = [&](std::vector<BYTE>& aOut) {
        if (nAt + 2 > nSize) {
            nAt = nSize;
            return false;
        }
        const size_t nLength = std::min<size_t>(pData[nAt] | (pData[nAt + 1] << 8), nSize - nAt - 2);
        aOut.assign(pData + nAt + 2, pData + nAt + 2 + nLength);
        nAt += 2 + nLength;
        return true;
    };
    std::vector<BYTE> aKey;
    if (!part(aKey)) {
        return 0;
    }
    SArchive aArchives[ARCHIVES];
    for (SArchive& archive : aArchives) {
        part(archive.aBytes);
        if (archive.aBytes.size() >= 4 && memcmp(archive.aBytes.data(), "BIFC", 4) == 0) {
            return 0;
        }
        archive.Read();
    }

    CDimm& dimm = s_pApp->cDimm;
    dimm.ClearLists();
    dimm.ReleaseKeyTable();
    for (int i = 0; i < ARCHIVES; i++) {
        const std::vector<BYTE>& a = aArchives[i].aBytes;
        Check(CFuzzFolderTessel::WriteHostFile(
            s_pApp->HostPath("hd0/data/A" + std::to_string(i) + ".bif"), a.data(), a.size()));
    }
    Check(CFuzzFolderTessel::WriteHostFile(s_pApp->GetKeyFileName(), aKey.data(), aKey.size()));
    if (!dimm.LoadKeyFile()) {
        Check(dimm.GetBiffCount() == 0 && !dimm.GetKeyTable()->IsLoaded());
        return 0;
    }

    // Our archives are on the hard disk; the others are not looked for.
    CKeyTable& table = *dimm.GetKeyTable();
    std::vector<int> aOurs(table.GetBiffCount(), -1);
    for (DWORD i = 0; i < table.GetBiffCount(); i++) {
        CString sName;
        Check(table.GetBiffName(i, sName));
        aOurs[i] = ArchiveOfName(sName);
        if (aOurs[i] >= 0) {
            table.SetBiffLocation(i, LOCATION_HD0);
        }
    }

    // The first entries in slot order, copied: an entry pointer is good only while the table
    // does not change.
    std::vector<SEntry> aEntries;
    for (DWORD s = 0; s < table.GetTableSize() && aEntries.size() < MAX_ENTRIES; s++) {
        const CKeyTableEntry* pSlot = table.GetSlot(s);
        if (pSlot->IsEmpty() || CDimm::IsLooseFile(pSlot->m_dwID)) {
            continue;
        }
        const DWORD nArchive = pSlot->m_dwID >> 20;
        if (nArchive < aOurs.size() && aOurs[nArchive] < 0) {
            continue; // found nowhere: the disc prompt
        }
        aEntries.push_back(SEntry { pSlot->m_resRef, pSlot->m_nType, pSlot->m_dwID });
    }
    static const SArchive s_none;
    for (const SEntry& entry : aEntries) {
        const DWORD nArchive = entry.nID >> 20;
        ProbeEntry(dimm, nArchive < aOurs.size() ? aArchives[aOurs[nArchive]] : s_none, entry);
    }
    return 0;
}
