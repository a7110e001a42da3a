// Loading the key file and copying archives into the cache, each beside a plain reference.
//
//   BM_LoadKeyFile100k / BM_ReadKeyIntoUnorderedMap
//       a 100,000-entry key file loaded by CKeyTable::LoadKeyFile, against one read of the same
//       file and a loop inserting its entries into an unordered_map keyed by the 8 name bytes and
//       the type (reserved for the count, built afresh each iteration as the table is)
//   BM_CopyAndInflate / BM_ZlibUncompressBlocksLowerBound
//       a 64 MiB compressed archive of 64 KiB blocks inflated into a file by
//       CResCache::CopyAndInflate, against zlib's uncompress of the same blocks from memory (a
//       floor: no file is read or written)
//   BM_CopyPlainArchive / BM_ReadWriteLoop
//       the 64 MiB plain archive copied by CResCache::CopyAndInflate, against a read/write loop
//       with a 64 KiB buffer between the same two files
//
// The fixtures are generated into a temporary folder when a benchmark first needs them and
// removed when the program ends. The archive's files are compressible (text tables and run-heavy
// image rows, about 5 to 1, reported as the "compression" counter) so that inflating does real
// work; they are compressed at zlib level 6, which keeps start-up to a few seconds (inflating runs
// at much the same speed whatever the level). The copies report MB/s of the plain archive's bytes;
// after the run the ratio of each entry to its reference is printed.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchFiles.h"
#include "BenchRatios.h"
#include "CBiffWriter.h"
#include "CCompressedBiffWriter.h"
#include "CKeyFileWriter.h"
#include "CKeyTable.h"
#include "CKeyTableEntry.h"
#include "CResCache.h"
#include "TempDir.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

constexpr DWORD KEY_RESOURCES = 100000;
constexpr DWORD KEY_ARCHIVES = 8;
constexpr DWORD ARCHIVE_SIZE = 64u << 20;
constexpr DWORD ARCHIVE_FILES = 64;
constexpr DWORD BLOCK_SIZE = 64u << 10;
constexpr DWORD COPY_BUFFER = 64u << 10;
constexpr int COMPRESSION_LEVEL = 6;

// One file's bytes: rows of a text table, then image rows of short runs of few colours.
std::vector<BYTE> MakeFileBytes(std::mt19937& random, DWORD nSize)
{
    static const char* const s_aWords[] = { "ATTACK", "DEFEND", "****", "SPWI112", "RING01", "GOLD",
        "CHAN", "BOW", "SHIELD", "POTN08", "DAGGER", "STAFF" };
    std::vector<BYTE> aData;
    aData.reserve(nSize);
    char szLine[96];
    int nRow = 0;
    while (aData.size() < nSize / 2) {
        const int n = snprintf(szLine, sizeof(szLine), "%-6d %-8s %5u %5u %-8s %3u\n", nRow++,
            s_aWords[random() % 12], static_cast<unsigned>(random() % 2000),
            static_cast<unsigned>(random() % 100), s_aWords[random() % 12], static_cast<unsigned>(random() % 20));
        aData.insert(aData.end(), szLine, szLine + n);
    }
    while (aData.size() < nSize) {
        const BYTE chColour = static_cast<BYTE>(random() % 16 + (random() % 4) * 64);
        const size_t nRun = random() % 24 + 1;
        aData.insert(aData.end(), nRun, chColour);
    }
    aData.resize(nSize);
    return aData;
}

// The fixtures, made on first use in a temporary folder that goes with the object.
class CFixtures {
public:
    const std::string& KeyPath()
    {
        if (m_sKeyPath.empty()) {
            MakeKey();
        }
        return m_sKeyPath;
    }
    const std::string& CompressedPath()
    {
        MakeArchives();
        return m_sCompressedPath;
    }
    const std::string& PlainPath()
    {
        MakeArchives();
        return m_sPlainPath;
    }
    const std::vector<BYTE>& Compressed()
    {
        MakeArchives();
        return m_aCompressed;
    }
    std::string DestinationPath() const { return m_dir / "cache/COPY.bif"; }
    const std::string& Error() const { return m_sError; }

private:
    void Add(CKeyFileWriter& writer, DWORD& nEntry, const char* szFormat, int nCount, std::initializer_list<WORD> types)
    {
        char szName[32];
        for (int i = 0; i < nCount; i++) {
            snprintf(szName, sizeof(szName), szFormat, i);
            for (WORD nType : types) {
                DWORD nLocator = 0;
                std::string sError;
                if (!CKeyFileWriter::MakeLocator(nEntry % KEY_ARCHIVES, 0, nEntry / KEY_ARCHIVES, nLocator)
                    || !writer.AddResource(szName, nType, nLocator, sError)) {
                    m_sError = "key: " + sError;
                }
                nEntry++;
            }
        }
    }

    void MakeKey()
    {
        CKeyFileWriter writer;
        std::string sError;
        for (DWORD i = 0; i < KEY_ARCHIVES; i++) {
            DWORD nArchive = 0;
            writer.AddArchive("data\\AREA" + std::to_string(i) + ".bif", 1000000, CKeyFileWriter::LOCATION_HD0,
                &nArchive, sError);
        }
        // Area names in three types, spell names, and long runs of shared prefixes.
        DWORD nEntry = 0;
        Add(writer, nEntry, "AR%04d", 10000, { 1010, 1001, 1003 });
        for (char chLetter = 'A'; chLetter <= 'E'; chLetter++) {
            const std::string sFormat = std::string("SPWI%03d") + chLetter;
            Add(writer, nEntry, sFormat.c_str(), 1000, { 1006, 1000 });
        }
        Add(writer, nEntry, "CRE%05d", 30000, { 1009 });
        Add(writer, nEntry, "ITEM%04d", 10000, { 1005 });
        Add(writer, nEntry, "DLG%05d", 20000, { 1011 });
        CWriteStream out;
        if (writer.GetResourceCount() != KEY_RESOURCES || !writer.Write(out, sError) || !out.Good()) {
            m_sError = "key: " + sError;
            return;
        }
        m_sKeyPath = m_dir / "Bench.key";
        if (!WriteHostFile(m_sKeyPath, out.Data(), out.Size())) {
            m_sError = "key: cannot write " + m_sKeyPath;
        }
    }

    void MakeArchives()
    {
        if (!m_sPlainPath.empty()) {
            return;
        }
        std::mt19937 random(4242);
        CBiffWriter biff;
        std::string sError;
        const DWORD nTables = CBiffWriter::HEADER_SIZE + ARCHIVE_FILES * CBiffWriter::FILE_ENTRY_SIZE;
        const DWORD nFileSize = ARCHIVE_SIZE / ARCHIVE_FILES;
        for (DWORD i = 0; i < ARCHIVE_FILES; i++) {
            const DWORD nSize = i + 1 < ARCHIVE_FILES ? nFileSize : nFileSize - nTables;
            const std::vector<BYTE> aData = MakeFileBytes(random, nSize);
            DWORD nIndex = 0;
            biff.AddFile(i % 2 == 0 ? 1012 : 1000, aData.data(), nSize, &nIndex, sError);
        }
        CWriteStream plain;
        CWriteStream compressed;
        CCompressedBiffWriter writer(BLOCK_SIZE, COMPRESSION_LEVEL);
        if (!biff.Write(plain, sError) || !plain.Good() || plain.Size() != ARCHIVE_SIZE
            || !writer.Write(plain.Data(), plain.Size(), compressed, sError) || !compressed.Good()) {
            m_sError = "archive: " + sError;
            return;
        }
        mkdir((m_dir / "cache").c_str(), 0755);
        m_sPlainPath = m_dir / "PLAIN.bif";
        m_sCompressedPath = m_dir / "ZIPPED.bif";
        if (!WriteHostFile(m_sPlainPath, plain.Data(), plain.Size())
            || !WriteHostFile(m_sCompressedPath, compressed.Data(), compressed.Size())) {
            m_sError = "archive: cannot write the fixtures";
        }
        m_aCompressed = compressed.Buffer();
    }

    TempDir m_dir;
    std::string m_sKeyPath;
    std::string m_sPlainPath;
    std::string m_sCompressedPath;
    std::vector<BYTE> m_aCompressed;
    std::string m_sError;
};

CFixtures* g_pFixtures = nullptr;

struct SMapKey {
    uint64_t nName;
    WORD nType;
    bool operator==(const SMapKey& other) const { return nName == other.nName && nType == other.nType; }
};

struct SMapKeyHash {
    size_t operator()(const SMapKey& k) const
    {
        return std::hash<uint64_t>()(k.nName * 0x9E3779B97F4A7C15ull ^ k.nType);
    }
};

void BM_LoadKeyFile100k(benchmark::State& state)
{
    const std::string sKey = g_pFixtures->KeyPath();
    if (!g_pFixtures->Error().empty()) {
        state.SkipWithError(g_pFixtures->Error().c_str());
        return;
    }
    CKeyTable table;
    for (auto _ : state) {
        if (!table.LoadKeyFile(sKey.c_str(), nullptr)) {
            state.SkipWithError("LoadKeyFile failed");
            return;
        }
    }
    if (table.GetTableSize() != CKeyTable::GetTableSizeFor(KEY_RESOURCES)
        || table.FindKey(CResRef("ITEM0042"), 1005) == nullptr) {
        state.SkipWithError("the loaded table is wrong");
    }
    state.counters["slots"] = table.GetTableSize();
}

void BM_ReadKeyIntoUnorderedMap(benchmark::State& state)
{
    const std::string sKey = g_pFixtures->KeyPath();
    if (!g_pFixtures->Error().empty()) {
        state.SkipWithError(g_pFixtures->Error().c_str());
        return;
    }
    size_t nEntries = 0;
    for (auto _ : state) {
        const int fd = open(sKey.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0) {
            state.SkipWithError("cannot open the key file");
            return;
        }
        std::unique_ptr<BYTE[]> pData(new BYTE[st.st_size]);
        const ssize_t nRead = read(fd, pData.get(), static_cast<size_t>(st.st_size));
        close(fd);
        if (nRead != st.st_size || nRead < 24) {
            state.SkipWithError("cannot read the key file");
            return;
        }
        const DWORD nCount = ReadUint32LE(pData.get() + 12);
        const DWORD nOffset = ReadUint32LE(pData.get() + 20);
        if (static_cast<ULONGLONG>(nOffset) + static_cast<ULONGLONG>(nCount) * 14 > static_cast<ULONGLONG>(nRead)) {
            state.SkipWithError("the key file is short");
            return;
        }
        std::unordered_map<SMapKey, DWORD, SMapKeyHash> map;
        map.reserve(nCount);
        const BYTE* p = pData.get() + nOffset;
        for (DWORD i = 0; i < nCount; i++, p += 14) {
            SMapKey key;
            memcpy(&key.nName, p, 8);
            key.nType = ReadUint16LE(p + 8);
            map.emplace(key, ReadUint32LE(p + 10));
        }
        nEntries = map.size();
        benchmark::DoNotOptimize(nEntries);
    }
    if (nEntries != KEY_RESOURCES) {
        state.SkipWithError(("the map is wrong: " + std::to_string(nEntries)).c_str());
    }
}

// A cache with no archive list and the disk out of the reckoning: only the copy is measured.
void CacheCopy(benchmark::State& state, const std::string& sSource)
{
    if (!g_pFixtures->Error().empty()) {
        state.SkipWithError(g_pFixtures->Error().c_str());
        return;
    }
    const std::string sDestination = g_pFixtures->DestinationPath();
    CResCache cache;
    cache.SetTestDiskAvailable(CResCache::DISK_UNKNOWN);
    for (auto _ : state) {
        if (!cache.CopyAndInflate(0, sSource.c_str(), sDestination.c_str())) {
            state.SkipWithError("CopyAndInflate failed");
            return;
        }
    }
    struct stat st;
    if (stat(sDestination.c_str(), &st) != 0 || st.st_size != ARCHIVE_SIZE) {
        state.SkipWithError("the copy has the wrong size");
    }
    unlink(sDestination.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ARCHIVE_SIZE);
}

void BM_CopyAndInflate(benchmark::State& state)
{
    CacheCopy(state, g_pFixtures->CompressedPath());
}

void BM_CopyPlainArchive(benchmark::State& state)
{
    CacheCopy(state, g_pFixtures->PlainPath());
}

void BM_ZlibUncompressBlocksLowerBound(benchmark::State& state)
{
    const std::vector<BYTE>& aBiff = g_pFixtures->Compressed();
    if (!g_pFixtures->Error().empty()) {
        state.SkipWithError(g_pFixtures->Error().c_str());
        return;
    }
    std::vector<BYTE> aOut(BLOCK_SIZE);
    ULONGLONG nTotal = 0;
    for (auto _ : state) {
        nTotal = 0;
        size_t nPos = CCompressedBiffWriter::HEADER_SIZE;
        while (nPos + CCompressedBiffWriter::BLOCK_HEADER_SIZE <= aBiff.size()) {
            const DWORD nUncompressed = ReadUint32LE(&aBiff[nPos]);
            const DWORD nCompressed = ReadUint32LE(&aBiff[nPos + 4]);
            nPos += CCompressedBiffWriter::BLOCK_HEADER_SIZE;
            uLongf nLength = nUncompressed;
            if (nUncompressed > aOut.size() || nCompressed > aBiff.size() - nPos
                || uncompress(aOut.data(), &nLength, &aBiff[nPos], nCompressed) != Z_OK) {
                state.SkipWithError("a block does not inflate");
                return;
            }
            benchmark::DoNotOptimize(aOut.data());
            nPos += nCompressed;
            nTotal += nLength;
        }
    }
    if (nTotal != ARCHIVE_SIZE) {
        state.SkipWithError("the blocks inflate to the wrong size");
    }
    state.counters["compression"] = static_cast<double>(ARCHIVE_SIZE) / static_cast<double>(aBiff.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ARCHIVE_SIZE);
}

void BM_ReadWriteLoop(benchmark::State& state)
{
    const std::string sSource = g_pFixtures->PlainPath();
    if (!g_pFixtures->Error().empty()) {
        state.SkipWithError(g_pFixtures->Error().c_str());
        return;
    }
    const std::string sDestination = g_pFixtures->DestinationPath();
    std::vector<BYTE> aBuffer(COPY_BUFFER);
    for (auto _ : state) {
        const int fdIn = open(sSource.c_str(), O_RDONLY | O_CLOEXEC);
        const int fdOut = open(sDestination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        BOOL bOk = fdIn >= 0 && fdOut >= 0;
        while (bOk) {
            const ssize_t nRead = read(fdIn, aBuffer.data(), aBuffer.size());
            if (nRead <= 0) {
                bOk = nRead == 0;
                break;
            }
            bOk = write(fdOut, aBuffer.data(), static_cast<size_t>(nRead)) == nRead;
        }
        if (fdIn >= 0) {
            close(fdIn);
        }
        if (fdOut >= 0 && close(fdOut) != 0) {
            bOk = FALSE;
        }
        if (!bOk) {
            state.SkipWithError("the copy failed");
            return;
        }
    }
    unlink(sDestination.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ARCHIVE_SIZE);
}

BENCHMARK(BM_ReadKeyIntoUnorderedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadKeyFile100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompressBlocksLowerBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAndInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWriteLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPlainArchive)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    CFixtures fixtures;
    g_pFixtures = &fixtures;
    const int nResult = RunBenchmarksWithRatios(argc, argv,
        { { "BM_LoadKeyFile100k", "BM_ReadKeyIntoUnorderedMap" },
            { "BM_CopyAndInflate", "BM_ZlibUncompressBlocksLowerBound" },
            { "BM_CopyPlainArchive", "BM_ReadWriteLoop" } });
    g_pFixtures = nullptr;
    return nResult;
}
