// The talk table and its override pair, each beside a plain reference.
//
//   BM_TlkFetch100k / BM_PreadEntryAndText
//       CTlkTable::Fetch of 100,000 random strrefs over a generated 10,000-entry talk table (warm
//       page cache), against a pread loop that reads the same 26-byte entries and texts
//   BM_SubstituteTokens / BM_StringReplaceLoop
//       the token pass over a 1 KB text with 20 tokens, against a one-pass std::string loop that
//       replaces "<NAME>" from an unordered_map
//   BM_OverrideAddNew10k / BM_UnorderedMapAndPwrite
//       10,000 CTlkTableOverride::AddNew on a full table (which grows one slot per insertion, so
//       the cost is quadratic by design), against unordered_map inserts plus a pwrite of the same
//       524-byte blocks
//
// The fixtures are generated into a temporary folder when first needed. After the run the ratio
// of each entry to its reference is printed.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchFiles.h"
#include "BenchRatios.h"
#include "CTlkTable.h"
#include "CTlkWriter.h"
#include "TempDir.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

constexpr DWORD TLK_ENTRIES = 10000;
constexpr DWORD FETCHES = 100000;
constexpr DWORD TOKENS = 20;
constexpr DWORD OVERRIDE_ADDS = 10000;
// The reference lays each block out as 8 leading bytes, 512 bytes of text and 4 trailing bytes,
// and 8 + 512 + 4 = 524.
constexpr DWORD BLOCK_SIZE = 524;

// One folder serves all the fixtures. It is made on the first call and lives until the statics are
// destroyed at exit, so paths built from it stay usable through the whole run.
TempDir& Folder()
{
    static TempDir s_dir;
    return s_dir;
}

// The 10,000-entry table (texts of 20 to 200 letters) and the random strrefs, made once.
const std::string& TlkPath()
{
    // An empty path means the table has not been made yet, so later calls return at once. The
    // fixed seed gives the same texts in every run, which keeps runs comparable.
    static std::string s_sPath;
    if (s_sPath.empty()) {
        std::mt19937 random(1234);
        CTlkWriter writer;
        std::string sError;
        for (DWORD i = 0; i < TLK_ENTRIES; i++) {
            // random() % 181 yields 0 to 180, so the length is 20 to 200.
            std::string sText(20 + random() % 181, ' ');
            for (char& c : sText) {
                c = static_cast<char>('a' + random() % 26);
            }
            writer.AddEntry(CTlkTable::FLAG_TEXT, sText, "", 0, 0, nullptr, sError);
        }
        CWriteStream out;
        writer.Write(out, sError);
        s_sPath = Folder() / "bench.tlk";
        WriteHostFile(s_sPath, out.Data(), out.Size());
    }
    return s_sPath;
}

// Both fetch benchmarks walk this one list, so they read the same entries in the same order. The
// modulo keeps each strref below TLK_ENTRIES, inside the generated table.
const std::vector<STRREF>& Strrefs()
{
    static std::vector<STRREF> s_aStrrefs;
    if (s_aStrrefs.empty()) {
        std::mt19937 random(99);
        for (DWORD i = 0; i < FETCHES; i++) {
            s_aStrrefs.push_back(random() % TLK_ENTRIES);
        }
    }
    return s_aStrrefs;
}

// The table is opened once, ahead of the loop, so the timing covers fetches and not the opening.
// The summed lengths go to DoNotOptimize so that the results count as used.
void BM_TlkFetch100k(benchmark::State& state)
{
    CTlkTable table;
    if (!table.AddTlkFile(TlkPath().c_str(), 0, 0, TRUE)) {
        state.SkipWithError("the talk table does not open");
        return;
    }
    size_t nBytes = 0;
    for (auto _ : state) {
        for (STRREF strref : Strrefs()) {
            STR_RES str;
            table.Fetch(strref, str);
            nBytes += static_cast<size_t>(str.szText.GetLength());
        }
    }
    benchmark::DoNotOptimize(nBytes);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FETCHES);
}

void BM_PreadEntryAndText(benchmark::State& state)
{
    const int fd = open(TlkPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError("the talk table does not open");
        return;
    }
    BYTE aHeader[18];
    if (pread(fd, aHeader, sizeof(aHeader), 0) != static_cast<ssize_t>(sizeof(aHeader))) {
        close(fd);
        state.SkipWithError("short header");
        return;
    }
    // The last four bytes of the 18-byte header hold the file offset where the texts begin; the
    // entries' own offsets are relative to it.
    const DWORD nData = ReadUint32LE(aHeader + 14);
    size_t nBytes = 0;
    for (auto _ : state) {
        for (STRREF strref : Strrefs()) {
            BYTE aEntry[26];
            // Entries follow the header back to back, so strref 3 is read at 18 + 26 * 3 = 96. The
            // cast makes the product an off_t rather than a 32-bit value.
            if (pread(fd, aEntry, sizeof(aEntry), 18 + 26 * static_cast<off_t>(strref)) != 26) {
                continue;
            }
            // An entry ends with the text's offset at byte 18 and its length at byte 22. The
            // string gets its full length first because pread writes straight into its storage.
            const DWORD nLength = ReadUint32LE(aEntry + 22);
            std::string sText(nLength, '\0');
            const ssize_t nRead
                = pread(fd, sText.data(), nLength, static_cast<off_t>(nData) + ReadUint32LE(aEntry + 18));
            // A short read trims the string to what arrived, and a failed one (-1) leaves it empty
            // instead of turning into a huge size.
            sText.resize(nRead > 0 ? static_cast<size_t>(nRead) : 0);
            nBytes += sText.size();
        }
    }
    close(fd);
    benchmark::DoNotOptimize(nBytes);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FETCHES);
}

// About 1 KB: filler words with the 20 tokens spread through them.
std::string TokenText()
{
    std::string s;
    for (DWORD i = 0; i < TOKENS; i++) {
        // A piece is 56 characters with a one-digit token number and 57 with two, so the 20 pieces
        // make 560 + 570 = 1,130 bytes.
        s += "The party rests by the old mill and waits for <TOKEN" + std::to_string(i) + ">. ";
    }
    return s;
}

// Both token benchmarks take their values from here, so they insert the same text; token 3 becomes
// "value-21".
std::string TokenValue(DWORD i)
{
    return "value-" + std::to_string(i * 7);
}

void BM_SubstituteTokens(benchmark::State& state)
{
    CTlkTable table;
    for (DWORD i = 0; i < TOKENS; i++) {
        table.SetToken(("TOKEN" + std::to_string(i)).c_str(), TokenValue(i).c_str());
    }
    const std::string sSource = TokenText();
    for (auto _ : state) {
        // The pass works on the string it is given, so each iteration needs a fresh copy that
        // still holds its tokens. That copy is part of the measured time.
        CString sText(sSource.c_str());
        table.SubstituteTokens(sText, CTlkTable::FLAG_TOKENS);
        benchmark::DoNotOptimize(sText.GetLength());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sSource.size()));
}

void BM_StringReplaceLoop(benchmark::State& state)
{
    std::unordered_map<std::string, std::string> tokens;
    for (DWORD i = 0; i < TOKENS; i++) {
        tokens["TOKEN" + std::to_string(i)] = TokenValue(i);
    }
    const std::string sSource = TokenText();
    for (auto _ : state) {
        std::string sOut;
        // No value is longer than its bracketed token ("<TOKEN19>" and "value-133" are both 9), so
        // the output never outgrows this reservation.
        sOut.reserve(sSource.size() + 64);
        for (size_t i = 0; i < sSource.size(); i++) {
            // Ordinary characters and a '<' with no '>' after it both give npos, and both are
            // copied through unchanged.
            const size_t nClose = sSource[i] == '<' ? sSource.find('>', i + 1) : std::string::npos;
            if (nClose == std::string::npos) {
                sOut += sSource[i];
                continue;
            }
            // The key is the text between the brackets: with '<' at 46 and '>' at 53 it is the 6
            // characters from 47, "TOKEN0". A name missing from the map adds nothing, so its token
            // vanishes from the output.
            auto it = tokens.find(sSource.substr(i + 1, nClose - i - 1));
            if (it != tokens.end()) {
                sOut += it->second;
            }
            // The loop's own increment then steps past the '>'.
            i = nClose;
        }
        benchmark::DoNotOptimize(sOut.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sSource.size()));
}

void BM_OverrideAddNew10k(benchmark::State& state)
{
    const std::string sHeader = Folder() / "bench.toh";
    const std::string sText = Folder() / "bench.tot";
    for (auto _ : state) {
        // The cost of an insertion depends on how many slots exist, so each iteration starts again
        // from a new pair filled to the same point, with the clock stopped.
        state.PauseTiming();
        auto pPair = std::make_unique<CTlkTableOverride>();
        pPair->Create(sHeader.c_str(), sText.c_str());
        STR_RES str;
        str.szText = "a map note of a few words";
        // 150 entries fill the slots of a new table.
        for (int i = 0; i < 150; i++) {
            pPair->AddNew(str);
        }
        state.ResumeTiming();
        for (DWORD i = 0; i < OVERRIDE_ADDS; i++) {
            pPair->AddNew(str);
        }
        state.PauseTiming();
        pPair.reset();
        // The timer must be running when the loop comes round, because the library stops it itself
        // after the last iteration.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * OVERRIDE_ADDS);
}

void BM_UnorderedMapAndPwrite(benchmark::State& state)
{
    struct SEntry {
        DWORD nFlags;
        DWORD nOffset;
    };
    const std::string sText = Folder() / "reference.tot";
    const char szNote[] = "a map note of a few words";
    for (auto _ : state) {
        state.PauseTiming();
        const int fd = open(sText.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::unordered_map<DWORD, SEntry> table;
        state.ResumeTiming();
        for (DWORD i = 0; i < OVERRIDE_ADDS; i++) {
            BYTE aBlock[BLOCK_SIZE] = {};
            // Blocks start after 4 leading bytes, so block 2 lies at 4 + 524 * 2 = 1,052.
            const DWORD nOffset = 4 + BLOCK_SIZE * i;
            WriteUint32LE(aBlock + 4, 0xFFFFFFFFu);
            memcpy(aBlock + 8, szNote, sizeof(szNote) - 1);
            WriteUint32LE(aBlock + 520, 0xFFFFFFFFu);
            // The keys are consecutive and the map starts empty, so each assignment is a real
            // insertion.
            table[3000150 + i] = SEntry { 1, nOffset };
            benchmark::DoNotOptimize(pwrite(fd, aBlock, sizeof(aBlock), nOffset));
        }
        state.PauseTiming();
        close(fd);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * OVERRIDE_ADDS);
}

} // namespace

// Benchmarks run in the order registered, so in a full run this one builds the talk table and
// reads through it before BM_TlkFetch100k starts.
BENCHMARK(BM_PreadEntryAndText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TlkFetch100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringReplaceLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubstituteTokens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnorderedMapAndPwrite)->Unit(benchmark::kMillisecond);
// A fixed iteration count adds "/iterations:3" to the reported name, and the pair in main has to
// spell it the same way.
BENCHMARK(BM_OverrideAddNew10k)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
        { { "BM_TlkFetch100k", "BM_PreadEntryAndText" }, { "BM_SubstituteTokens", "BM_StringReplaceLoop" },
            { "BM_OverrideAddNew10k/iterations:3", "BM_UnorderedMapAndPwrite" } });
}
