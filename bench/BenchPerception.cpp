// Perception triggers: the script pass of creatures that look for the party, beside the area
// queries that answer the same questions.
//
//   BM_PerceptionTriggers    one due script pass of 50 creatures, each with a script of one block:
//                            See([PC]) (0x401C), Range([PC], 20) (0x4013) and a final False()
//                            (0x4030), so that both perception tests are answered on every pass
//                            and no response is queued
//   BM_PerceptionAreaQueries the reference: for each of the 50 creatures the area queries the two
//                            tests make, written plainly: three nearest-object searches with line
//                            of sight within the creature's visual range (CGameArea::GetNearest:
//                            See looks for [PC], then for the familiars' EA 3; Range finds [PC]
//                            again) and one line-of-sight test from the member to the creature
//                            (CGameArea::CheckLOS)
//
// The creatures stand in a ring round one party member, all within sight, on the creature test
// bed's open area (rule tables, area, game). The pair is registered as a ratio; main prints it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "CAICondition.h"
#include "CAIResponse.h"
#include "CAIResponseSet.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CreatureTestBed.h"

namespace {

constexpr int PERCEPTION_CREATURES = 50;
constexpr WORD PERCEPTION_ANIMATION = 0x7F01;
constexpr SHORT PERCEPTION_SEE = 0x401C;
constexpr SHORT PERCEPTION_RANGE = 0x4013;
constexpr SHORT PERCEPTION_FALSE = 0x4030;
constexpr LONG PERCEPTION_RANGE_CELLS = 20;
constexpr BYTE PERCEPTION_EA_PC = 2;
constexpr BYTE PERCEPTION_EA_FAMILIAR = 3;
constexpr DWORD PERCEPTION_GAME_TIME = 4;

class CPerceptionBench {
public:
    CPerceptionBench()
    {
        m_bed.Build();
        // A game time whose quarter is no multiple of 900: the pass sends no periodic message.
        m_bed.Game().GetWorldTimer().m_gameTime.store(PERCEPTION_GAME_TIME);
        m_pMember = m_bed.AddPartyMember(CreatureTestBed::Creature(PERCEPTION_ANIMATION), CPoint(320, 240));
        const CAIObjectType pc(PERCEPTION_EA_PC, 0, 0, 0, 0, 0, 0);
        for (int n = 0; n < PERCEPTION_CREATURES; n++) {
            // Ten to a ring, five rings from 48 to 144 pixels out.
            const int nRing = n / 10;
            const int nStep = n % 10;
            static const int aX[10] = { 100, 81, 31, -31, -81, -100, -81, -31, 31, 81 };
            static const int aY[10] = { 0, 59, 95, 95, 59, 0, -59, -95, -95, -59 };
            const int nRadius = 48 + nRing * 24;
            const CPoint pos(320 + aX[nStep] * nRadius / 100, 240 + aY[nStep] * nRadius / 100);
            CGameSprite* pSprite = m_bed.AddCreature(CreatureTestBed::Creature(PERCEPTION_ANIMATION), pos);
            if (pSprite == nullptr) {
                continue;
            }
            CAICondition condition;
            condition.AddTrigger(CAITrigger(PERCEPTION_SEE, pc, 0));
            condition.AddTrigger(CAITrigger(PERCEPTION_RANGE, pc, PERCEPTION_RANGE_CELLS));
            condition.AddTrigger(CAITrigger(PERCEPTION_FALSE, 0));
            CAIResponse response;
            response.m_weight = 1;
            response.AddAction(CAIAction(1, CAIObjectType::ANYONE, 0, 0, 0));
            CAIResponseSet responses;
            responses.Add(response);
            auto* pScript = new CAIScript();
            pScript->Add(condition, responses);
            pSprite->SetScript(0, pScript);
            pSprite->ClearTriggers();
            pSprite->ClearAllActions(FALSE);
            m_aCreatures.push_back(pSprite);
        }
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        m_pc = pc;
        m_familiar = pc;
        m_familiar.m_ea = PERCEPTION_EA_FAMILIAR;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pMember = nullptr;
    std::vector<CGameSprite*> m_aCreatures;
    CAIObjectType m_pc;
    CAIObjectType m_familiar;
};

std::unique_ptr<CPerceptionBench> g_pPerceptionBench;

CPerceptionBench& Bench()
{
    if (!g_pPerceptionBench) {
        g_pPerceptionBench = std::make_unique<CPerceptionBench>();
    }
    return *g_pPerceptionBench;
}

void BM_PerceptionTriggers(benchmark::State& state)
{
    CPerceptionBench& bench = Bench();
    if (bench.m_pMember == nullptr || bench.m_aCreatures.size() != PERCEPTION_CREATURES) {
        state.SkipWithError("the creatures could not be placed");
        return;
    }
    for (auto _ : state) {
        for (CGameSprite* pSprite : bench.m_aCreatures) {
            pSprite->ProcessScripts(FALSE);
        }
        benchmark::DoNotOptimize(bench.m_aCreatures.front()->m_queuedActions.GetCount());
    }
    if (!g_pTavrelTessel->m_cMessageHandler.m_lMessages.empty()) {
        state.SkipWithError("the pass sent messages");
        return;
    }
    for (CGameSprite* pSprite : bench.m_aCreatures) {
        if (pSprite->GetQueuedActionCount() != 0) {
            state.SkipWithError("a false block queued a response");
            return;
        }
        if (pSprite->m_rememberedObjects[8].m_instanceId != bench.m_pMember->m_id) {
            state.SkipWithError("a creature did not see the party member");
            return;
        }
    }
}

void BM_PerceptionAreaQueries(benchmark::State& state)
{
    CPerceptionBench& bench = Bench();
    if (bench.m_pMember == nullptr) {
        state.SkipWithError("the party member could not be placed");
        return;
    }
    CGameArea& area = bench.m_bed.Area();
    for (auto _ : state) {
        int nTrue = 0;
        for (CGameSprite* pSprite : bench.m_aCreatures) {
            for (const CAIObjectType* pType : { &bench.m_pc, &bench.m_familiar, &bench.m_pc }) {
                const LONG id = area.GetNearest(pSprite->m_id, *pType, pSprite->GetVisualRange(),
                    pSprite->GetTerrainTable(), TRUE, pSprite->GetCanSeeInvisible(), FALSE, 0);
                nTrue += id != -1 ? 1 : 0;
            }
            nTrue += area.CheckLOS(bench.m_pMember->GetPos(), pSprite->GetPos(), pSprite->GetTerrainTable(),
                         FALSE, pSprite->GetVisualRange())
                ? 1
                : 0;
        }
        benchmark::DoNotOptimize(nTrue);
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::RegisterBenchmark("BM_PerceptionAreaQueries", BM_PerceptionAreaQueries);
    benchmark::RegisterBenchmark("BM_PerceptionTriggers", BM_PerceptionTriggers);
    const std::vector<std::pair<std::string, std::string>> aRatios
        = { { "BM_PerceptionTriggers", "BM_PerceptionAreaQueries" } };
    const int nResult = RunBenchmarksWithRatios(argc, argv, aRatios);
    g_pPerceptionBench.reset();
    return nResult;
}
