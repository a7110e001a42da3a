// The matchmaking reporter's per-frame update with nothing waiting on its query socket, beside a
// bare non-blocking peek on the same socket.
//
// BM_MatchmakingIdleUpdate: CGameSpy::Update while hosting, no heartbeat due (the clock stands
// still) and no query waiting; reference BM_MatchmakingPeekReference: recvfrom with MSG_PEEK and
// MSG_DONTWAIT on the reporter's query socket.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchRatios.h"
#include "CMatchmakingPeer.h"
#include "CTestTessel.h"
#include "TempDir.h"
#include "win32/Ini.h"
#include "win32/Time.h"

namespace {

// One hosting application with a started reporter, for the whole run.
struct SReporter {
    SReporter()
    {
        CTestTessel::ResetProcessState();
        pApp = std::make_unique<CTestTessel>(dir.Path().c_str());
        pApp->cNetwork.m_bSessionHosting = TRUE;
        WritePrivateProfileString("GameSpy", "Master Server",
            ("127.0.0.1:" + std::to_string(master.Port())).c_str(), pApp->GetIniFileName());
        CMatchmakingPeer::AnswerLookupsOnThisThread();
        bStarted = pApp->cGameSpy.Start();
        CMatchmakingPeer::EndLookupHooks();
        PlFreezeTickCount(TRUE);
        pApp->cGameSpy.Update(); // the first heartbeat
    }
    TempDir dir;
    CMatchmakingPeer master;
    std::unique_ptr<CTestTessel> pApp;
    BOOL bStarted = FALSE;
};

SReporter& Reporter()
{
    static SReporter s_reporter;
    return s_reporter;
}

void BM_MatchmakingIdleUpdate(benchmark::State& state)
{
    SReporter& r = Reporter();
    if (!r.bStarted) {
        state.SkipWithError("the reporter did not start");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.pApp->cGameSpy.Update());
    }
}
BENCHMARK(BM_MatchmakingIdleUpdate);

void BM_MatchmakingPeekReference(benchmark::State& state)
{
    SReporter& r = Reporter();
    BYTE buffer[CGameSpy::QUERY_BUFFER_SIZE];
    for (auto _ : state) {
        benchmark::DoNotOptimize(recvfrom(
            r.pApp->cGameSpy.m_hQuerySocket, buffer, sizeof(buffer), MSG_PEEK | MSG_DONTWAIT, NULL, NULL));
    }
}
BENCHMARK(BM_MatchmakingPeekReference);

const CBenchRatio s_idle("BM_MatchmakingIdleUpdate", "BM_MatchmakingPeekReference");

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
}
