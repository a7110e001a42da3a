// The game messages' wire, beside a floor in the same run.
//
//   BM_AddActionMarshalUnmarshal    a CMessageAddAction whose action carries three named specifiers,
//                                   two strings and a mapped instance: marshalled into its body
//                                   (the target's and the instance's references taken from the object
//                                   table) and unmarshalled into a fresh message (both references
//                                   mapped back through the remote object table)
//   BM_CopyBodyLowerBound           the same body's bytes copied into a newly allocated buffer and
//                                   out into another (a floor: the body already made and read)
//
// The creatures come from the creature test bed (rule tables, area, game); the sender's reference
// maps to the receiver, as it would on another machine.
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "CAIAction.h"
#include "CGameRemoteObjectArray.h"
#include "CGameSprite.h"
#include "CMessage.h"
#include "CMessageAddAction.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CreatureTestBed.h"

namespace {

constexpr LONG BENCH_PLAYER = 7;

class CMessagesBench {
public:
    CMessagesBench()
    {
        m_bed.Build();
        m_pSender = m_bed.AddCreature(CreatureTestBed::Creature(0x5100), CPoint(100, 100));
        m_pReceiver = m_bed.AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 100));
        if (m_pSender == nullptr || m_pReceiver == nullptr) {
            return;
        }
        m_pSender->m_remotePlayerId = BENCH_PLAYER;
        m_pSender->m_remoteObjectId = 1000;
        m_bed.Game().m_cRemoteObjectArray.Add(BENCH_PLAYER, 1000, m_pReceiver->m_id, FALSE);
        m_bReady = TRUE;
    }
    BOOL Ready() const { return m_bReady; }
    LONG SenderId() const { return m_pSender->m_id; }

    // The action of an order that names its actor, its target (the sender itself) and a second object.
    CAIAction Action() const
    {
        CAIAction action(23, CAIObjectType(2, 3, 4, 5, 6, 1, 0x11, m_pSender->m_id), 7, -8, 9);
        action.m_actor.m_name = "Brannoc";
        action.m_target2.m_name = "Velt";
        action.m_string1 = "LOCALS";
        action.m_string2 = "Hollow";
        action.m_dest = CPoint(321, 40);
        return action;
    }

private:
    CreatureTestBed m_bed;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
    BOOL m_bReady = FALSE;
};

std::unique_ptr<CMessagesBench> g_pMessagesBench;

CMessagesBench* Bench(benchmark::State& state)
{
    if (!g_pMessagesBench) {
        CStandInLog::Enable(FALSE);
        g_pMessagesBench = std::make_unique<CMessagesBench>();
    }
    if (!g_pMessagesBench->Ready()) {
        state.SkipWithError("the creatures were not made");
        return nullptr;
    }
    return g_pMessagesBench.get();
}

// The packet of the message: header and body.
std::vector<BYTE> Packet(CMessage& message)
{
    BYTE* pData = nullptr;
    DWORD nSize = 0;
    message.MarshalMessage(&pData, &nSize);
    std::vector<BYTE> packet { CMessage::PACKET_MARK, CMessage::MSG_TYPE_GAME, message.GetMsgSubType() };
    packet.insert(packet.end(), pData, pData + nSize);
    delete[] pData;
    return packet;
}

void BM_AddActionMarshalUnmarshal(benchmark::State& state)
{
    CMessagesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CMessageAddAction message(pBench->Action(), pBench->SenderId(), pBench->SenderId());
    std::vector<BYTE> packet(CMessage::HEADER_LENGTH);
    packet[0] = CMessage::PACKET_MARK;
    packet[1] = CMessage::MSG_TYPE_GAME;
    packet[2] = CMessageAddAction::SUBTYPE;
    for (auto _ : state) {
        BYTE* pData = nullptr;
        DWORD nSize = 0;
        message.MarshalMessage(&pData, &nSize);
        packet.resize(CMessage::HEADER_LENGTH);
        packet.insert(packet.end(), pData, pData + nSize);
        delete[] pData;
        CMessageAddAction received;
        if (!received.UnmarshalMessage(packet.data(), static_cast<DWORD>(packet.size()))) {
            state.SkipWithError("the body was refused");
            break;
        }
        benchmark::DoNotOptimize(received.m_action.m_actionID);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packet.size()));
}

void BM_CopyBodyLowerBound(benchmark::State& state)
{
    CMessagesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CMessageAddAction message(pBench->Action(), pBench->SenderId(), pBench->SenderId());
    const std::vector<BYTE> packet = Packet(message);
    const size_t nSize = packet.size() - CMessage::HEADER_LENGTH;
    std::vector<BYTE> out(nSize);
    for (auto _ : state) {
        BYTE* pData = new BYTE[nSize];
        memcpy(pData, packet.data() + CMessage::HEADER_LENGTH, nSize);
        benchmark::DoNotOptimize(pData);
        memcpy(out.data(), pData, nSize);
        benchmark::ClobberMemory();
        delete[] pData;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(nSize));
}

std::vector<std::pair<std::string, std::string>> RegisterAll()
{
    std::vector<std::pair<std::string, std::string>> ratios;
    benchmark::RegisterBenchmark("BM_CopyBodyLowerBound", BM_CopyBodyLowerBound);
    benchmark::RegisterBenchmark("BM_AddActionMarshalUnmarshal", BM_AddActionMarshalUnmarshal);
    ratios.emplace_back("BM_AddActionMarshalUnmarshal", "BM_CopyBodyLowerBound");
    return ratios;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::vector<std::pair<std::string, std::string>> aRatios = RegisterAll();
    const int nResult = RunBenchmarksWithRatios(argc, argv, aRatios);
    g_pMessagesBench.reset();
    CStandInLog::Enable(TRUE);
    return nResult;
}
