// The engine core's hot paths, each beside a plain reference in the same run.
//
//   BM_PollInput/100          the input part of CTessel::AsynchronousUpdate for an engine with
//                             100 keys and 3 buttons, nothing pressed, pointer still
//     BM_RawKeyPollLowerBound/100
//                             100 raw GetAsyncKeyState calls in a plain loop (a floor: no
//                             buttons, no pointer, no state kept)
//   BM_FrameWake              RequestFrame on this thread until SynchronousUpdate starts in the
//                             message pump on another thread
//     BM_ConditionPing        a request and a reply between two threads over condition variables
//   BM_LockedCompress/1, /7   LockedCompress of 1 MiB of generated data at level 1 and 7
//     BM_RawCompress/1, /7    zlib's compress2 of the same bytes
//   BM_LockedUncompress       LockedUncompress of those bytes (level 7)
//     BM_RawUncompress        zlib's uncompress of the same bytes
//   BM_LogLine                format an 80-byte line, LogWrite and LogFlush
//     BM_StdioLine            format the same line, fwrite and fflush
//   BM_AliasResolve           "hd0:\dialog.tlk" found in the second of two folders
//     BM_StatFinalPathLowerBound
//                             stat of the path that Resolve answers (a floor: the first folder
//                             is not looked in, no name is matched without case)
//   BM_WordWrap               DBCSWordWrap of 2 KB of words into 300 px lines
//     BM_GlyphWidthSum        one pass over the text summing glyph widths, breaking lines at
//                             the last space the same way (what a linear word wrap costs)
// A reference whose name says "LowerBound" does less than its entry: its ratio is a floor.
// After the run the ratio of each entry to its reference is printed (real time).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <zlib.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "AliasEntry.h"
#include "AliasList.h"
#include "CBiffFixture.h"
#include "CKeyFixture.h"
#include "CTestEngine.h"
#include "CTestTessel.h"
#include "CResCell.h"
#include "CVidFont.h"
#include "FontBamBuilder.h"
#include "TempDir.h"
#include "TsLog.h"
#include "TsUtil.h"
#include "afx/CFile.h"
#include "win32/Input.h"
#include "win32/Messages.h"
#include "win32/TestHooks.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Input polling

// The recording engine, without its timer hooks: only the polling is measured.
class CPollEngine : public CTestEngine {
public:
    CPollEngine()
        : CTestEngine("poll")
    {
    }
    void UpdateTimers() override { }
    void TimerAsynchronousUpdate() override { }
};

// The first nKeys virtual-key codes from '0' on (no mouse button among them).
std::vector<BYTE> PolledKeyCodes(int nKeys)
{
    std::vector<BYTE> codes;
    for (int i = 0; i < nKeys; ++i) {
        codes.push_back(static_cast<BYTE>('0' + i));
    }
    return codes;
}

void BM_PollInput(benchmark::State& state)
{
    CTestTessel::ResetProcessState();
    PlHookCursorPos(320, 240);
    TempDir dir;
    // Init loads the folder's key file: a small valid one (one archive, one resource), built by
    // the data-set writer.
    CKeyFixture key;
    if (key.AddArchive("data\\BASE.bif", 100, 0x001) != 0 || !key.AddResource("POLLKEY", 1005, 0x00000003)
        || !CBiffFixture::WriteFile(dir / "Tessel.key", key.Build())) {
        state.SkipWithError("the key file could not be written");
        return;
    }
    {
        CTestTessel app(dir.Path().c_str());
        app.m_bCreateEngine = FALSE;
        app.Init();
        CPollEngine engine;
        engine.m_bRecord = FALSE;
        engine.m_bCheckMouseMove = TRUE;
        engine.m_bCheckMouseWheel = TRUE;
        engine.m_bCheckMouseLButton = TRUE;
        engine.m_bCheckMouseMButton = TRUE;
        engine.m_bCheckMouseRButton = TRUE;
        std::vector<CKeyInfo> keys;
        for (BYTE nCode : PolledKeyCodes(static_cast<int>(state.range(0)))) {
            keys.emplace_back(nCode, 0, 0);
        }
        engine.SetKeys(keys);
        engine.SelectVideoMode(0);
        app.AddEngine(&engine);
        app.SelectEngine(&engine);
        // The first update moves the pointer onto the screen; the rest see it still.
        app.CTessel::AsynchronousUpdate(0, 0, 0, 0, 0);
        for (auto _ : state) {
            app.CTessel::AsynchronousUpdate(0, 0, 0, 0, 0);
        }
        if (!app.m_bEngineReady || app.m_pActiveEngine != &engine || app.m_ptPointer.x == -1) {
            state.SkipWithError("the engine did not poll");
        }
        app.DestroyEngines();
        app.m_pActiveEngine = NULL;
    }
    CTestTessel::ResetProcessState();
}

void BM_RawKeyPollLowerBound(benchmark::State& state)
{
    const std::vector<BYTE> codes = PolledKeyCodes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SHORT nAny = 0;
        for (BYTE nCode : codes) {
            nAny |= GetAsyncKeyState(nCode);
        }
        benchmark::DoNotOptimize(nAny);
    }
}

BENCHMARK(BM_PollInput)->Arg(100);
BENCHMARK(BM_RawKeyPollLowerBound)->Arg(100);

// ---------------------------------------------------------------------------------------------
// Frame wake

// The test application whose synchronous update only reports that it started. Its message pump
// runs on a thread of the benchmark's own; a last frame request with m_bStop set ends the pump.
class CWakeTessel : public CTestTessel {
public:
    explicit CWakeTessel(const char* szFolder)
        : CTestTessel(szFolder)
        , m_bStop(FALSE)
        , m_nStarted(0)
    {
    }
    using CTessel::RunMessagePump;

    void SynchronousUpdate() override
    {
        // The stop flag is read with the count, so that it belongs to the request this frame
        // answers, not to a later one.
        BOOL bStop;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            bStop = m_bStop;
            ++m_nStarted;
        }
        m_cvStarted.notify_one();
        if (bStop) {
            PostQuitMessage(0);
        }
    }

    // Asks for a frame and waits until the pump has started it.
    void RequestFrameAndWait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const unsigned nBefore = m_nStarted;
        RequestFrame();
        m_cvStarted.wait(lock, [&] { return m_nStarted != nBefore; });
    }

    // Set before the last request: that frame ends the pump. Written under the mutex.
    void Stop()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = TRUE;
    }

private:
    BOOL m_bStop;
    std::mutex m_mutex;
    std::condition_variable m_cvStarted;
    unsigned m_nStarted;
};

void BM_FrameWake(benchmark::State& state)
{
    CTestTessel::ResetProcessState();
    TempDir dir;
    {
        CWakeTessel app(dir.Path().c_str());
        std::thread pump([&app] { app.RunMessagePump(); });
        for (auto _ : state) {
            app.RequestFrameAndWait();
        }
        app.Stop();
        app.RequestFrameAndWait();
        pump.join();
    }
    CTestTessel::ResetProcessState();
}

void BM_ConditionPing(benchmark::State& state)
{
    std::mutex mutex;
    std::condition_variable cvRequest;
    std::condition_variable cvReply;
    unsigned nRequests = 0;
    unsigned nReplies = 0;
    bool bStop = false;
    std::thread partner([&] {
        std::unique_lock<std::mutex> lock(mutex);
        unsigned nSeen = 0;
        for (;;) {
            cvRequest.wait(lock, [&] { return nRequests != nSeen || bStop; });
            if (bStop) {
                return;
            }
            nSeen = nRequests;
            ++nReplies;
            cvReply.notify_one();
        }
    });
    for (auto _ : state) {
        std::unique_lock<std::mutex> lock(mutex);
        const unsigned nBefore = nReplies;
        ++nRequests;
        cvRequest.notify_one();
        cvReply.wait(lock, [&] { return nReplies != nBefore; });
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        bStop = true;
    }
    cvRequest.notify_one();
    partner.join();
}

BENCHMARK(BM_FrameWake)->UseRealTime();
BENCHMARK(BM_ConditionPing)->UseRealTime();

// ---------------------------------------------------------------------------------------------
// Locked compression

const size_t DATA_SIZE = 1 << 20;

// 1 MiB that compresses like game data: runs of words and numbers with some noise.
const std::vector<BYTE>& GeneratedData()
{
    static const std::vector<BYTE> s_data = [] {
        static const char* const s_words[] = { "sword ", "shield ", "the ", "dragon ", "inn ", "gold ",
            "potion ", "of ", "healing ", "party ", "rests ", "north ", "gate " };
        std::vector<BYTE> data;
        data.reserve(DATA_SIZE);
        unsigned nSeed = 12345;
        while (data.size() < DATA_SIZE) {
            nSeed = nSeed * 1103515245u + 12345u;
            const unsigned nPick = (nSeed >> 16) & 0x7FFF;
            if (nPick % 7 == 0) {
                data.push_back(static_cast<BYTE>(nPick >> 3));
            } else {
                for (const char* p = s_words[nPick % 13]; *p != '\0' && data.size() < DATA_SIZE; ++p) {
                    data.push_back(static_cast<BYTE>(*p));
                }
            }
        }
        return data;
    }();
    return s_data;
}

void BM_LockedCompress(benchmark::State& state)
{
    const std::vector<BYTE>& source = GeneratedData();
    std::vector<BYTE> dest(compressBound(source.size()));
    for (auto _ : state) {
        ULONG nLength = static_cast<ULONG>(dest.size());
        if (LockedCompress(dest.data(), &nLength, source.data(), static_cast<ULONG>(source.size()),
                static_cast<int>(state.range(0)))
            != Z_OK) {
            state.SkipWithError("compression failed");
            break;
        }
        benchmark::DoNotOptimize(dest.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

void BM_RawCompress(benchmark::State& state)
{
    const std::vector<BYTE>& source = GeneratedData();
    std::vector<BYTE> dest(compressBound(source.size()));
    for (auto _ : state) {
        uLongf nLength = dest.size();
        if (compress2(dest.data(), &nLength, source.data(), source.size(), static_cast<int>(state.range(0))) != Z_OK) {
            state.SkipWithError("compression failed");
            break;
        }
        benchmark::DoNotOptimize(dest.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

// The generated data compressed at level 7.
const std::vector<BYTE>& CompressedData()
{
    static const std::vector<BYTE> s_compressed = [] {
        const std::vector<BYTE>& source = GeneratedData();
        std::vector<BYTE> dest(compressBound(source.size()));
        uLongf nLength = dest.size();
        compress2(dest.data(), &nLength, source.data(), source.size(), 7);
        dest.resize(nLength);
        return dest;
    }();
    return s_compressed;
}

void BM_LockedUncompress(benchmark::State& state)
{
    const std::vector<BYTE>& source = CompressedData();
    std::vector<BYTE> dest(DATA_SIZE);
    for (auto _ : state) {
        ULONG nLength = static_cast<ULONG>(dest.size());
        if (LockedUncompress(dest.data(), &nLength, source.data(), static_cast<ULONG>(source.size())) != Z_OK
            || nLength != DATA_SIZE) {
            state.SkipWithError("decompression failed");
            break;
        }
        benchmark::DoNotOptimize(dest.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(DATA_SIZE));
}

void BM_RawUncompress(benchmark::State& state)
{
    const std::vector<BYTE>& source = CompressedData();
    std::vector<BYTE> dest(DATA_SIZE);
    for (auto _ : state) {
        uLongf nLength = dest.size();
        if (uncompress(dest.data(), &nLength, source.data(), source.size()) != Z_OK || nLength != DATA_SIZE) {
            state.SkipWithError("decompression failed");
            break;
        }
        benchmark::DoNotOptimize(dest.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(DATA_SIZE));
}

BENCHMARK(BM_LockedCompress)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCompress)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LockedUncompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawUncompress)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Log line

// The format of an 80-byte line (with its line end) as the engine writes them.
const char* const LOG_FORMAT = "Tessel: CTessel::AsynchronousUpdate: frame %8u took %4d ms, %3d keys seen\n";

void BM_LogLine(benchmark::State& state)
{
    TempDir dir;
    const BYTE bLoggingBefore = g_bLoggingOn;
    g_bLoggingOn = 0; // no banner: only the lines are measured
    LogOpenFiles((dir / "Bench.log").c_str(), (dir / "Bench.err").c_str());
    if (!g_bLogFilesOpen) {
        state.SkipWithError("the log did not open");
    }
    unsigned nFrame = 0;
    for (auto _ : state) {
        g_logLine.Format(LOG_FORMAT, nFrame, static_cast<int>(nFrame % 100), 100);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
        ++nFrame;
    }
    if (g_logLine.GetLength() != 80) {
        state.SkipWithError("the line is not 80 bytes");
    }
    LogClose();
    g_logLine.Empty();
    g_bLoggingOn = bLoggingBefore;
}

void BM_StdioLine(benchmark::State& state)
{
    TempDir dir;
    FILE* pFile = fopen((dir / "Bench.log").c_str(), "ab");
    if (pFile == nullptr) {
        state.SkipWithError("the log did not open");
        return;
    }
    char szLine[128];
    unsigned nFrame = 0;
    int nLength = 0;
    for (auto _ : state) {
        nLength = snprintf(szLine, sizeof(szLine), LOG_FORMAT, nFrame, static_cast<int>(nFrame % 100), 100);
        fwrite(szLine, 1, static_cast<size_t>(nLength), pFile);
        fflush(pFile);
        ++nFrame;
    }
    fclose(pFile);
    if (nLength != 80) {
        state.SkipWithError("the line is not 80 bytes");
    }
}

BENCHMARK(BM_LogLine);
BENCHMARK(BM_StdioLine);

// ---------------------------------------------------------------------------------------------
// Alias resolution

// Two folders A and B, dialog.tlk in B only, and the alias "hd0:" over both.
struct CAliasTree {
    TempDir m_dir;
    AliasList m_list;
    std::string m_sFinal; // the host path of B/dialog.tlk

    CAliasTree()
    {
        m_dir.WriteFile("GameA/readme.txt", "a");
        m_dir.WriteFile("GameB/dialog.tlk", "b");
        m_sFinal = m_dir / "GameB/dialog.tlk";
        const CString sDefinition((std::string("hd0:=") + (m_dir / "GameA") + ";" + (m_dir / "GameB")).c_str());
        AliasEntry* pEntry = new AliasEntry(sDefinition);
        if (!m_list.AddIfValid(pEntry)) {
            delete pEntry;
        }
    }
};

CAliasTree& AliasTree()
{
    static CAliasTree s_tree;
    return s_tree;
}

void BM_AliasResolve(benchmark::State& state)
{
    const AliasList& list = AliasTree().m_list;
    const CString sPath("hd0:\\dialog.tlk");
    const std::string sExpected = (AliasTree().m_dir / "GameB") + "\\dialog.tlk";
    CString sOut;
    BOOL bFound = list.Resolve(sPath, sOut);
    if (!bFound || std::string(sOut) != sExpected) {
        state.SkipWithError("the alias did not resolve to the second folder");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.Resolve(sPath, sOut));
    }
}

void BM_StatFinalPathLowerBound(benchmark::State& state)
{
    const std::string& sFinal = AliasTree().m_sFinal;
    struct stat st;
    if (stat(sFinal.c_str(), &st) != 0) {
        state.SkipWithError("the file is missing");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(stat(sFinal.c_str(), &st));
    }
}

BENCHMARK(BM_AliasResolve);
BENCHMARK(BM_StatFinalPathLowerBound);

// ---------------------------------------------------------------------------------------------
// Word wrap

const WORD WRAP_WIDTH = 300;
const BYTE WRAP_MAX_LINES = 255;

// 2 KB of words of 2 to 9 letters, single spaces between them.
const std::string& WrapText()
{
    static const std::string s_sText = [] {
        std::string sText;
        unsigned nSeed = 7;
        while (sText.size() < 2048) {
            nSeed = nSeed * 1103515245u + 12345u;
            const unsigned nLetters = 2 + ((nSeed >> 16) % 8);
            for (unsigned i = 0; i < nLetters; ++i) {
                sText += static_cast<char>('a' + ((nSeed >> (i + 3)) % 26));
            }
            sText += ' ';
        }
        sText.resize(2048);
        return sText;
    }();
    return s_sText;
}

// The fixed-width font BAM (every glyph 10 pixels wide) as a resource already loaded, so that the
// wrap's demands find its bytes in place.
class CPlacedFont : public CResCell {
public:
    explicit CPlacedFont(const std::vector<BYTE>& aBytes)
    {
        m_pData = new BYTE[aBytes.size()];
        memcpy(m_pData, aBytes.data(), aBytes.size());
        m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        m_nResSizeActual = m_nResSizeFile;
        m_dwFlags.fetch_or(CRES_LOADED | CRES_ONLOADED_DONE);
        m_dwID = 0xFFF00000;
        m_nBytesRead = m_nResSizeFile;
    }
};

void BM_WordWrap(benchmark::State& state)
{
    TempDir dir;
    CTestTessel app(dir.Path().c_str());
    CPlacedFont res(FontBamBuilder::Fixed().Bam());
    const CString sText(WrapText().c_str());
    CVidFont font;
    font.m_cResCell.m_pRes = &res;
    std::vector<CString> lines(WRAP_MAX_LINES);
    BYTE nLines = 0;
    for (auto _ : state) {
        nLines = DBCSWordWrap(font, sText, WRAP_WIDTH, WRAP_MAX_LINES, lines.data());
        benchmark::DoNotOptimize(nLines);
    }
    font.m_cResCell.m_pRes = nullptr;
    state.counters["lines"] = nLines;
    if (nLines == 0 || nLines == WRAP_MAX_LINES) {
        state.SkipWithError("the text did not wrap into the lines");
    }
}

// A linear word wrap over the same text: each byte's glyph width is added once, and a line that
// would grow wider than the width ends at its last space.
void BM_GlyphWidthSum(benchmark::State& state)
{
    const std::string& sText = WrapText();
    int anWidths[256];
    for (int& nWidth : anWidths) {
        nWidth = 10;
    }
    std::vector<std::pair<size_t, size_t>> lines; // start, length
    lines.reserve(WRAP_MAX_LINES);
    for (auto _ : state) {
        lines.clear();
        size_t nStart = 0;
        size_t nSpace = std::string::npos;
        int nWidth = 0;
        int nWidthAtSpace = 0;
        for (size_t i = 0; i < sText.size(); ++i) {
            const unsigned char ch = static_cast<unsigned char>(sText[i]);
            if (ch == ' ') {
                nSpace = i;
                nWidthAtSpace = nWidth + anWidths[ch];
            }
            nWidth += anWidths[ch];
            if (nWidth > WRAP_WIDTH) {
                if (nSpace != std::string::npos) {
                    lines.emplace_back(nStart, nSpace - nStart);
                    nStart = nSpace + 1;
                    nWidth -= nWidthAtSpace;
                } else {
                    lines.emplace_back(nStart, i - nStart);
                    nStart = i;
                    nWidth = anWidths[ch];
                }
                nSpace = std::string::npos;
            }
        }
        lines.emplace_back(nStart, sText.size() - nStart);
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}

BENCHMARK(BM_WordWrap);
BENCHMARK(BM_GlyphWidthSum);

// ---------------------------------------------------------------------------------------------


// ---------------------------------------------------------------------------------------------

// Each entry and its reference, as the runs are named.
const std::vector<std::pair<std::string, std::string>> RATIOS = {
    { "BM_PollInput/100", "BM_RawKeyPollLowerBound/100" },
    { "BM_FrameWake/real_time", "BM_ConditionPing/real_time" },
    { "BM_LockedCompress/1", "BM_RawCompress/1" },
    { "BM_LockedCompress/7", "BM_RawCompress/7" },
    { "BM_LockedUncompress", "BM_RawUncompress" },
    { "BM_LogLine", "BM_StdioLine" },
    { "BM_AliasResolve", "BM_StatFinalPathLowerBound" },
    { "BM_WordWrap", "BM_GlyphWidthSum" },
};

} // namespace

int main(int argc, char** argv)
{
    // Nothing here needs a display or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return RunBenchmarksWithRatios(argc, argv, RATIOS);
}
