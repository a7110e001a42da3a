// Scripts: the per-object script pass beside a plain reference from the same run.
//
//   BM_ScriptPass / BM_ScriptPassPlain
//       one due script pass of 100 scripted objects, each with a script of 40 blocks whose only
//       condition is a variable test (0x400F, "GLOBAL" scope) that is false, so that every block
//       is evaluated and no response is queued; against the same 4000 variable look-ups
//       (CVariableHash::FindKey of the upper-cased name) and comparisons written plainly
//
// The pair is registered with CBenchRatio; the program's main (BenchScripts.cpp) prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchRatios.h"
#include "CAICondition.h"
#include "CAIResponse.h"
#include "CAIResponseSet.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CGameAIBase.h"
#include "CGameObjectArray.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "RuleSetBuilder.h"

namespace {

constexpr int SCRIPTPASS_OBJECTS = 100;
constexpr int SCRIPTPASS_BLOCKS = 40;
// The variable test "scope and name equal a number".
constexpr SHORT SCRIPTPASS_TRIGGER_VARIABLE_EQUALS = 0x400F;

// The game with 40 global variables of value 0 and 100 scripted objects, each with the script.
class CScriptPassSet {
public:
    CScriptPassSet()
    {
        m_pGame = &m_set.Build();
        // The pass sends its periodic message when the game time's quarter is a multiple of 900
        // (game time 0 to 3 among them); at game time 4 it sends none, so no message piles up.
        m_pGame->m_worldTime.m_gameTime = 4;
        for (int b = 0; b < SCRIPTPASS_BLOCKS; b++) {
            CVariable variable;
            snprintf(variable.m_name, sizeof(variable.m_name), "BENCHVAR%02d", b);
            variable.m_nValue = 0;
            m_pGame->GetVariables().AddKey(variable);
            m_aNames.push_back(CString(variable.m_name));
        }
        for (int n = 0; n < SCRIPTPASS_OBJECTS; n++) {
            CGameAIBase* pObject = new CGameAIBase();
            m_pGame->m_cObjectArray.Add(&pObject->m_id, pObject, INFINITE);
            CAIScript* pScript = new CAIScript();
            for (int b = 0; b < SCRIPTPASS_BLOCKS; b++) {
                CAITrigger trigger(SCRIPTPASS_TRIGGER_VARIABLE_EQUALS, 1);
                char szName[40];
                snprintf(szName, sizeof(szName), "GLOBALBENCHVAR%02d", b);
                trigger.m_string1 = szName;
                CAICondition condition;
                condition.AddTrigger(trigger);
                CAIResponse response;
                response.m_weight = 1;
                response.AddAction(CAIAction(1, CAIObjectType::ANYONE, 0, 0, 0));
                CAIResponseSet responses;
                responses.Add(response);
                pScript->Add(condition, responses);
            }
            pObject->SetScript(0, pScript);
            pObject->ClearTriggers();
            m_aObjects.push_back(pObject);
        }
    }
    ~CScriptPassSet()
    {
        for (CGameAIBase* pObject : m_aObjects) {
            m_pGame->m_cObjectArray.Delete(pObject->m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
            delete pObject;
        }
    }

    RuleSetBuilder m_set;
    COmnGame* m_pGame = nullptr;
    std::vector<CGameAIBase*> m_aObjects;
    std::vector<CString> m_aNames;
};

// The messages waiting in the game's queue.
size_t QueuedMessages()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_cMessageHandler.m_lMessages.size() : 0;
}

CScriptPassSet& ScriptPassSet()
{
    static CScriptPassSet* s_pSet = new CScriptPassSet();
    return *s_pSet;
}

void BM_ScriptPass(benchmark::State& state)
{
    CScriptPassSet& set = ScriptPassSet();
    // The set-up's own messages (the scripts set) wait in the queue; the pass adds none.
    const size_t nMessagesBefore = QueuedMessages();
    for (auto _ : state) {
        for (CGameAIBase* pObject : set.m_aObjects) {
            pObject->ProcessScripts(FALSE);
        }
        benchmark::DoNotOptimize(set.m_aObjects.front()->m_queuedActions.GetCount());
    }
    if (set.m_aObjects.front()->GetQueuedActionCount() != 0) {
        state.SkipWithError("a false variable test queued a response");
    } else if (QueuedMessages() != nMessagesBefore) {
        state.SkipWithError("the pass queued a message");
    }
}

void BM_ScriptPassPlain(benchmark::State& state)
{
    CScriptPassSet& set = ScriptPassSet();
    CVariableHash& variables = set.m_pGame->GetVariables();
    for (auto _ : state) {
        int nTrue = 0;
        for (int n = 0; n < SCRIPTPASS_OBJECTS; n++) {
            for (const CString& sName : set.m_aNames) {
                CVariable* pVariable = variables.FindKey(sName);
                const LONG nValue = pVariable != nullptr ? pVariable->m_nValue : 0;
                nTrue += nValue == 1 ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(nTrue);
    }
}

BENCHMARK(BM_ScriptPass);
BENCHMARK(BM_ScriptPassPlain);
const CBenchRatio s_scriptPassRatio("BM_ScriptPass", "BM_ScriptPassPlain");

} // namespace
