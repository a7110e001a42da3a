// The resource manager's hot paths, each beside a plain reference.
//
//   BM_DemandReleaseLoaded / BM_MutexAtomicLowerBound (1 and 4 threads)
//       CRes::Demand + CRes::Release of a loaded resource, against a std::mutex lock/unlock with
//       an atomic increment and decrement: the floor of a hold taken under the list lock
//   BM_ArchiveDemand / BM_PreadRanges
//       demand, release and dump of 1,000 resources of 1 KiB to 1 MiB from an archive in the
//       page cache, against pread of the same byte ranges
//   BM_ServicePass / BM_PreadRangesHeld
//       the same 1,000 resources requested and loaded by passes of the service loop, against
//       pread of the ranges into buffers that are all kept until the end, as loaded data are
//   BM_InflateCompressedRes / BM_ZlibUncompress
//       InflateResData of a 1 MiB compressed-variant resource, against zlib's uncompress of the
//       same stream into a new buffer
//   BM_ScanDirectory10k / BM_ReaddirLoopLowerBound
//       CKeyTable::ScanDirectory of a folder of 10,000 resource files into an empty table,
//       against a plain readdir loop over the same folder (a floor: no name is parsed or entered)
//
// The fixtures (an install folder with a key file and an archive, a folder of 10,000 files) are
// generated when the program starts and removed when it ends. Sizes of the archive's resources
// are spread evenly on a logarithmic scale, so that small and large reads both count.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "AliasEntry.h"
#include "BenchFiles.h"
#include "BenchRatios.h"
#include "CBiffFile.h"
#include "CBiffWriter.h"
#include "CDimm.h"
#include "CKeyFileWriter.h"
#include "CKeyTable.h"
#include "CRes.h"
#include "CResCompressed.h"
#include "CTestTessel.h"
#include "TempDir.h"
#include "stream/CWriteStream.h"

namespace {

constexpr DWORD ARCHIVE_RESOURCES = 1000;
constexpr DWORD SMALLEST = 1u << 10;
constexpr DWORD LARGEST = 1u << 20;
constexpr DWORD SCAN_FILES = 10000;
constexpr DWORD INFLATED_SIZE = 1u << 20;
constexpr WORD TYPE_2DA = 1012;

// Compressible bytes: short runs of a few values with some text.
std::vector<BYTE> MakeBytes(std::mt19937& random, DWORD nSize)
{
    std::vector<BYTE> aData(nSize);
    DWORD i = 0;
    while (i < nSize) {
        const BYTE nValue = static_cast<BYTE>(random() % 16);
        const DWORD nRun = 1 + random() % 24;
        for (DWORD k = 0; k < nRun && i < nSize; k++) {
            aData[i++] = nValue;
        }
    }
    return aData;
}

char g_szName[16];

const char* ResourceName(DWORD i)
{
    snprintf(g_szName, sizeof(g_szName), "R%04u", i);
    return g_szName;
}

// The install folder, the application object over it, the archive's byte ranges, the scan folder
// and the compressed-variant resource.
class CFixtures {
public:
    CFixtures()
    {
        std::mt19937 random(1234);
        MakeArchive(random);
        if (m_sError.empty()) {
            StartApplication();
        }
        if (m_sError.empty()) {
            MakeScanFolder();
        }
        MakeCompressed(random);
    }

    ~CFixtures()
    {
        for (CRes* pRes : m_aRes) {
            if (pRes != nullptr) {
                m_pApp->cDimm.ReleaseResObject(pRes);
            }
        }
        if (m_pApp != nullptr) {
            m_pApp->cDimm.ReleaseKeyTable();
            m_pApp->cDimm.ClearLists();
        }
        m_pApp.reset();
        g_pTessel = nullptr;
    }

    const std::string& Error() const { return m_sError; }

    CDimm& Dimm() { return m_pApp->cDimm; }
    const std::vector<CRes*>& Resources() const { return m_aRes; }
    const std::vector<DWORD>& Offsets() const { return m_aOffsets; }
    const std::vector<DWORD>& Sizes() const { return m_aSizes; }
    ULONGLONG TotalBytes() const { return m_nTotal; }
    const std::string& ArchivePath() const { return m_sArchive; }
    const std::string& ScanFolder() const { return m_sScanFolder; }
    const std::vector<BYTE>& Compressed() const { return m_aCompressed; }

private:
    void MakeArchive(std::mt19937& random)
    {
        CBiffWriter biff;
        std::string sError;
        const double fRange = std::log(static_cast<double>(LARGEST) / SMALLEST);
        for (DWORD i = 0; i < ARCHIVE_RESOURCES; i++) {
            const double fStep = static_cast<double>(i) / (ARCHIVE_RESOURCES - 1);
            const DWORD nSize = static_cast<DWORD>(SMALLEST * std::exp(fRange * fStep));
            const std::vector<BYTE> aData = MakeBytes(random, nSize);
            DWORD nIndex = 0;
            if (!biff.AddFile(TYPE_2DA, aData.data(), nSize, &nIndex, sError)) {
                m_sError = "archive: " + sError;
                return;
            }
            m_aSizes.push_back(nSize);
            m_nTotal += nSize;
        }
        CWriteStream out;
        if (!biff.Write(out, sError) || !out.Good()) {
            m_sError = "archive: " + sError;
            return;
        }
        // The file entries follow the 20-byte header; each is 16 bytes with the offset at 4.
        const BYTE* pBytes = out.Data();
        const DWORD nEntries = pBytes[16] | (pBytes[17] << 8) | (pBytes[18] << 16) | (static_cast<DWORD>(pBytes[19]) << 24);
        for (DWORD i = 0; i < ARCHIVE_RESOURCES; i++) {
            const BYTE* p = pBytes + nEntries + i * 16 + 4;
            m_aOffsets.push_back(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24));
        }
        if (mkdir((m_dir / "data").c_str(), 0755) != 0) {
            m_sError = "cannot make the data folder";
            return;
        }
        m_sArchive = m_dir / "data/BENCH.bif";
        if (!WriteHostFile(m_sArchive, out.Data(), out.Size())) {
            m_sError = "cannot write " + m_sArchive;
            return;
        }

        CKeyFileWriter key;
        DWORD nArchive = 0;
        key.AddArchive("data\\BENCH.bif", static_cast<DWORD>(out.Size()), CKeyFileWriter::LOCATION_HD0, &nArchive, sError);
        for (DWORD i = 0; i < ARCHIVE_RESOURCES; i++) {
            DWORD nLocator = 0;
            CKeyFileWriter::MakeLocator(0, 0, i, nLocator);
            if (!key.AddResource(ResourceName(i), TYPE_2DA, nLocator, sError)) {
                m_sError = "key: " + sError;
                return;
            }
        }
        CWriteStream keyOut;
        if (!key.Write(keyOut, sError) || !keyOut.Good()
            || !WriteHostFile(m_dir / "Tessel.key", keyOut.Data(), keyOut.Size())) {
            m_sError = "key: " + sError;
        }
    }

    void StartApplication()
    {
        CTestTessel::ResetProcessState();
        m_pApp = std::make_unique<CTestTessel>(m_dir.Path().c_str());
        const std::string sAlias = "hd0:=" + m_dir.Path();
        m_pApp->m_cAliases.AddIfValid(new AliasEntry(CString(sAlias.c_str())));
        CDimm& dimm = m_pApp->cDimm;
        dimm.m_nResMemoryAvailable = 0x7FFFFFFF;
        if (!dimm.LoadKeyFile()) {
            m_sError = "the key file does not load";
            return;
        }
        for (DWORD i = 0; i < ARCHIVE_RESOURCES; i++) {
            CRes* pRes = dimm.GetResObject(CResRef(ResourceName(i)), TYPE_2DA);
            if (pRes == nullptr) {
                m_sError = "a resource of the key has no object";
                return;
            }
            m_aRes.push_back(pRes);
        }
    }

    void MakeScanFolder()
    {
        m_sScanFolder = m_dir / "scan";
        if (mkdir(m_sScanFolder.c_str(), 0755) != 0) {
            m_sError = "cannot make the scan folder";
            return;
        }
        for (DWORD i = 0; i < SCAN_FILES; i++) {
            char szName[32];
            snprintf(szName, sizeof(szName), "/F%05u.2DA", i);
            if (!WriteHostFile(m_sScanFolder + szName, nullptr, 0)) {
                m_sError = "cannot write the scan folder";
                return;
            }
        }
    }

    void MakeCompressed(std::mt19937& random)
    {
        std::vector<BYTE> aPlain = MakeBytes(random, INFLATED_SIZE);
        memcpy(aPlain.data(), "BAM V1  ", 8);
        uLongf nLength = compressBound(INFLATED_SIZE);
        m_aCompressed.resize(RESINFLATE_HEADER_SIZE + nLength);
        if (compress2(&m_aCompressed[RESINFLATE_HEADER_SIZE], &nLength, aPlain.data(), INFLATED_SIZE, 6) != Z_OK) {
            m_sError = "the compressed resource cannot be made";
            return;
        }
        m_aCompressed.resize(RESINFLATE_HEADER_SIZE + nLength);
        memcpy(m_aCompressed.data(), "BAMCV1  ", 8);
        for (int i = 0; i < 4; i++) {
            m_aCompressed[8 + i] = static_cast<BYTE>(INFLATED_SIZE >> (8 * i));
        }
    }

    TempDir m_dir;
    std::unique_ptr<CTestTessel> m_pApp;
    std::vector<CRes*> m_aRes;
    std::vector<DWORD> m_aOffsets;
    std::vector<DWORD> m_aSizes;
    ULONGLONG m_nTotal = 0;
    std::string m_sArchive;
    std::string m_sScanFolder;
    std::vector<BYTE> m_aCompressed;
    std::string m_sError;
};

CFixtures* g_pFixtures = nullptr;

BOOL SkipOnError(benchmark::State& state)
{
    if (g_pFixtures->Error().empty()) {
        return FALSE;
    }
    state.SkipWithError(g_pFixtures->Error().c_str());
    return TRUE;
}

void BM_DemandReleaseLoaded(benchmark::State& state)
{
    if (SkipOnError(state)) {
        return;
    }
    CRes* pRes = g_pFixtures->Resources()[0];
    // The first thread's own demand keeps the resource loaded for the whole run.
    if (state.thread_index() == 0) {
        pRes->Demand();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(pRes->Demand());
        pRes->Release();
    }
    if (state.thread_index() == 0) {
        pRes->Release();
    }
}

std::mutex g_floorLock;
std::atomic<LONG> g_nFloorCount(0);

void BM_MutexAtomicLowerBound(benchmark::State& state)
{
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> hold(g_floorLock);
            g_nFloorCount.fetch_add(1);
        }
        {
            std::lock_guard<std::mutex> hold(g_floorLock);
            g_nFloorCount.fetch_sub(1);
        }
    }
}

void BM_ArchiveDemand(benchmark::State& state)
{
    if (SkipOnError(state)) {
        return;
    }
    CDimm& dimm = g_pFixtures->Dimm();
    // The archive stays open, as it does while an area's requests hold it: without a user it
    // would be opened and its tables read again for every demand.
    CBiffFile* pBiff = dimm.GetBiff(0);
    pBiff->Acquire();
    for (auto _ : state) {
        for (CRes* pRes : g_pFixtures->Resources()) {
            if (pRes->Demand() == nullptr) {
                state.SkipWithError("a demand failed");
                break;
            }
            pRes->Release();
            dimm.Dump(pRes, TRUE, FALSE);
        }
    }
    pBiff->Release();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_pFixtures->TotalBytes()));
}

void BM_ServicePass(benchmark::State& state)
{
    if (SkipOnError(state)) {
        return;
    }
    CDimm& dimm = g_pFixtures->Dimm();
    for (auto _ : state) {
        for (CRes* pRes : g_pFixtures->Resources()) {
            pRes->Request();
        }
        while (dimm.HasRequests() || dimm.m_pPartialRes.load() != nullptr) {
            const DWORD nBefore = dimm.m_nResMemoryAllocated;
            dimm.AsynchronousUpdate();
            if (dimm.m_nResMemoryAllocated == nBefore && !dimm.HasRequests() && dimm.m_pPartialRes.load() == nullptr) {
                break;
            }
        }
        for (CRes* pRes : g_pFixtures->Resources()) {
            if ((pRes->m_dwFlags & CRES_LOADED) == 0) {
                state.SkipWithError("a request was not serviced");
                return;
            }
            pRes->CancelRequest();
            dimm.Dump(pRes, TRUE, FALSE);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_pFixtures->TotalBytes()));
}

// pread of the archive's byte ranges into new buffers: freed one by one (bHeld FALSE, as a
// demand, release and dump does), or all kept until the end (as the service loop loads them).
void PreadRanges(benchmark::State& state, BOOL bHeld)
{
    if (SkipOnError(state)) {
        return;
    }
    const int fd = open(g_pFixtures->ArchivePath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError("the archive does not open");
        return;
    }
    for (auto _ : state) {
        std::vector<std::unique_ptr<BYTE[]>> aHeld;
        for (size_t i = 0; i < g_pFixtures->Sizes().size(); i++) {
            const DWORD nSize = g_pFixtures->Sizes()[i];
            std::unique_ptr<BYTE[]> pBuffer(new BYTE[nSize]);
            if (pread(fd, pBuffer.get(), nSize, g_pFixtures->Offsets()[i]) != static_cast<ssize_t>(nSize)) {
                state.SkipWithError("a read came back short");
                break;
            }
            benchmark::DoNotOptimize(pBuffer.get());
            if (bHeld) {
                aHeld.push_back(std::move(pBuffer));
            }
        }
    }
    close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_pFixtures->TotalBytes()));
}

void BM_PreadRanges(benchmark::State& state)
{
    PreadRanges(state, FALSE);
}

void BM_PreadRangesHeld(benchmark::State& state)
{
    PreadRanges(state, TRUE);
}

void BM_InflateCompressedRes(benchmark::State& state)
{
    const std::vector<BYTE>& aData = g_pFixtures->Compressed();
    for (auto _ : state) {
        BYTE* pNew = nullptr;
        DWORD nNew = 0;
        if (InflateResData(aData.data(), static_cast<DWORD>(aData.size()), TRUE, &pNew, &nNew) != RESINFLATE_INFLATED) {
            state.SkipWithError("the resource does not inflate");
            return;
        }
        benchmark::DoNotOptimize(pNew);
        delete[] pNew;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * INFLATED_SIZE);
}

void BM_ZlibUncompress(benchmark::State& state)
{
    const std::vector<BYTE>& aData = g_pFixtures->Compressed();
    for (auto _ : state) {
        std::unique_ptr<BYTE[]> pNew(new BYTE[INFLATED_SIZE + 1]);
        uLongf nLength = INFLATED_SIZE + 1;
        if (uncompress(pNew.get(), &nLength, &aData[RESINFLATE_HEADER_SIZE],
                static_cast<uLong>(aData.size() - RESINFLATE_HEADER_SIZE))
            != Z_OK) {
            state.SkipWithError("the stream does not inflate");
            return;
        }
        benchmark::DoNotOptimize(pNew.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * INFLATED_SIZE);
}

void BM_ScanDirectory10k(benchmark::State& state)
{
    if (SkipOnError(state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto pTable = std::make_unique<CKeyTable>();
        pTable->CreateTable(SCAN_FILES);
        state.ResumeTiming();
        pTable->ScanDirectory(0, g_pFixtures->ScanFolder().c_str());
        state.PauseTiming();
        if (pTable->FindKey(CResRef("F09999"), TYPE_2DA) == nullptr) {
            state.SkipWithError("the scan missed a file");
            return;
        }
        pTable.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * SCAN_FILES);
}

void BM_ReaddirLoopLowerBound(benchmark::State& state)
{
    // The scan's work written plainly: the folder's names without its subfolders (the entry's type
    // from readdir), sorted as the scan sorts them (ASCII case-insensitive, then by bytes), each
    // split at the scan's dot into a name of at most 8 letters and an extension, the extension's
    // type looked up in a table like the application's, and (name, type) inserted with its
    // locator into a presized open-addressing table.
    if (SkipOnError(state)) {
        return;
    }
    struct SSlot {
        char szName[9];
        WORD nType;
        DWORD nID;
    };
    static const struct {
        const char* szExtension;
        WORD nType;
    } s_types[] = { { "WED", 1001 }, { "CHU", 1002 }, { "ITM", 1005 }, { "SPL", 1006 }, { "BCS", 1007 },
        { "IDS", 1008 }, { "CRE", 1009 }, { "ARE", 1010 }, { "DLG", 1011 }, { "2DA", TYPE_2DA },
        { "GAM", 1013 }, { "STO", 1014 }, { "TIS", 1003 }, { "BAM", 1000 }, { "BMP", 1 }, { "WAV", 4 } };
    constexpr size_t SLOTS = 16384; // a power of two above the scan's 10,000 names
    constexpr DWORD LOCATOR = 0xFFFu << 20; // directory index 0
    std::vector<SSlot> aSlots;
    for (auto _ : state) {
        state.PauseTiming();
        aSlots.assign(SLOTS, SSlot {});
        state.ResumeTiming();
        std::vector<std::string> aNames;
        DIR* pDir = opendir(g_pFixtures->ScanFolder().c_str());
        if (pDir == nullptr) {
            state.SkipWithError("the folder does not open");
            return;
        }
        while (const dirent* pEntry = readdir(pDir)) {
            BOOL bFolder = pEntry->d_type == DT_DIR;
            if (pEntry->d_type == DT_UNKNOWN) {
                struct stat st;
                bFolder = fstatat(dirfd(pDir), pEntry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
            }
            if (!bFolder) {
                aNames.emplace_back(pEntry->d_name);
            }
        }
        closedir(pDir);
        std::sort(aNames.begin(), aNames.end(), [](const std::string& a, const std::string& b) {
            const int n = strcasecmp(a.c_str(), b.c_str());
            return n != 0 ? n < 0 : a < b;
        });
        size_t nInserted = 0;
        for (const std::string& sFile : aNames) {
            // The last '.' among positions 2 to min(length, 32), else position 1.
            const size_t nLast = std::min(sFile.size(), static_cast<size_t>(32));
            size_t nDot = 1;
            for (size_t i = 2; i <= nLast; i++) {
                if (sFile[i] == '.') {
                    nDot = i;
                }
            }
            if (nDot + 1 >= sFile.size()) {
                continue;
            }
            WORD nType = 0;
            for (const auto& type : s_types) {
                if (strcasecmp(sFile.c_str() + nDot + 1, type.szExtension) == 0) {
                    nType = type.nType;
                    break;
                }
            }
            if (nType == 0) {
                continue;
            }
            SSlot key {};
            DWORD nHash = nType;
            for (size_t i = 0; i < std::min(nDot, static_cast<size_t>(8)); i++) {
                key.szName[i] = static_cast<char>(toupper(static_cast<unsigned char>(sFile[i])));
                nHash = nHash * 31 + static_cast<unsigned char>(key.szName[i]);
            }
            size_t k = nHash & (SLOTS - 1);
            while (aSlots[k].nType != 0
                && (aSlots[k].nType != nType || strcmp(aSlots[k].szName, key.szName) != 0)) {
                k = (k + 1) & (SLOTS - 1);
            }
            nInserted += aSlots[k].nType == 0 ? 1 : 0;
            key.nType = nType;
            key.nID = LOCATOR;
            aSlots[k] = key;
        }
        benchmark::DoNotOptimize(aSlots.data());
        if (nInserted != SCAN_FILES) {
            state.SkipWithError("the plain scan missed a file");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * SCAN_FILES);
}

BENCHMARK(BM_MutexAtomicLowerBound)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_DemandReleaseLoaded)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_PreadRanges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveDemand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreadRangesHeld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServicePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InflateCompressedRes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReaddirLoopLowerBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanDirectory10k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    CFixtures fixtures;
    g_pFixtures = &fixtures;
    const int nResult = RunBenchmarksWithRatios(argc, argv,
        { { "BM_DemandReleaseLoaded/real_time/threads:1", "BM_MutexAtomicLowerBound/real_time/threads:1" },
            { "BM_DemandReleaseLoaded/real_time/threads:4", "BM_MutexAtomicLowerBound/real_time/threads:4" },
            { "BM_ArchiveDemand", "BM_PreadRanges" }, { "BM_ServicePass", "BM_PreadRangesHeld" },
            { "BM_InflateCompressedRes", "BM_ZlibUncompress" },
            { "BM_ScanDirectory10k", "BM_ReaddirLoopLowerBound" } });
    g_pFixtures = nullptr;
    return nResult;
}
