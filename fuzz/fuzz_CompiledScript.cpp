// Fuzzes the compiled script reader: the bytes are read as a script's compiled text, the records
// are written back, and that text is read and written again.
//
// Checked on every input:
//   - the read ends (a missing closing tag ends the loop that read the block) and stays inside
//     the bytes;
//   - the second read gives the same records as the first (compared through their written text),
//     whenever the first read's records can be stored at all: no string holding a block tag, and
//     no response without actions whose weight takes three or more characters (the format reads
//     that weight back as 0).
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: a script of one
// block as the records write it, one of several blocks with OR groups and action 36, and a damaged
// text without closing tags.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CAIScript.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"

namespace {

std::string ScriptText(const CAIScript& script)
{
    CString sText;
    script.WriteToText(sText);
    return std::string(static_cast<const char*>(sText), static_cast<size_t>(sText.GetLength()));
}

BOOL HoldsTag(const CString& s)
{
    static const char* const TAGS[] = { "SC\n", "CR\n", "CO\n", "TR\n", "RS\n", "RE\n", "AC\n", "OB\n" };
    for (const char* pszTag : TAGS) {
        if (strstr(static_cast<const char*>(s), pszTag) != nullptr) {
            return TRUE;
        }
    }
    // A zero byte would cut the written text short.
    return static_cast<int>(strlen(static_cast<const char*>(s))) != s.GetLength();
}

BOOL ObjectStorable(const CAIObjectType& type)
{
    return !HoldsTag(type.m_name);
}

// The records can be written and read back unchanged.
BOOL Storable(const CAIScript& script)
{
    POSITION pos = script.m_caList.GetHeadPosition();
    while (pos != nullptr) {
        const CAIConditionResponse* pBlock = script.m_caList.GetNext(pos);
        POSITION posTrigger = pBlock->m_condition.GetHeadPosition();
        while (posTrigger != nullptr) {
            const CAITrigger* pTrigger = pBlock->m_condition.GetNext(posTrigger);
            if (HoldsTag(pTrigger->m_string1) || HoldsTag(pTrigger->m_string2)
                || !ObjectStorable(pTrigger->m_triggerCause)) {
                return FALSE;
            }
        }
        POSITION posResponse = pBlock->m_responseSet.GetHeadPosition();
        while (posResponse != nullptr) {
            const CAIResponse* pResponse = pBlock->m_responseSet.GetNext(posResponse);
            if (pResponse->m_actionList.IsEmpty()
                && (pResponse->m_weight >= 100 || pResponse->m_weight <= -10)) {
                return FALSE;
            }
            POSITION posAction = pResponse->m_actionList.GetHeadPosition();
            while (posAction != nullptr) {
                const CAIAction* pAction = pResponse->m_actionList.GetNext(posAction);
                if (HoldsTag(pAction->m_string1) || HoldsTag(pAction->m_string2)
                    || !ObjectStorable(pAction->m_actor) || !ObjectStorable(pAction->m_target)
                    || !ObjectStorable(pAction->m_target2)) {
                    return FALSE;
                }
            }
        }
    }
    return TRUE;
}

std::vector<BYTE> Bytes(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    CAIScript one;
    {
        CAICondition condition;
        condition.AddTrigger(CAITrigger(1, 0));
        CAIResponse response;
        response.m_weight = 100;
        response.AddAction(CAIAction(3));
        CAIResponseSet set;
        set.Add(response);
        one.Add(condition, set);
    }
    WriteFuzzSeed(sCorpus, "one_block", Bytes(ScriptText(one)));

    CAIScript several;
    for (int nBlock = 0; nBlock < 3; nBlock++) {
        CAICondition condition;
        condition.AddTrigger(CAITrigger(CAITRIGGER_OR, 2));
        CAITrigger see(0x4001 + nBlock, CAIObjectType(200, 0, 0, 0, 0, 0, 0), 0);
        see.m_flags = 1;
        see.m_string1 = "GLOBALdone";
        condition.AddTrigger(see);
        condition.AddTrigger(CAITrigger(2, 0));
        CAIResponseSet set;
        for (int nResponse = 0; nResponse < 2; nResponse++) {
            CAIResponse response;
            response.m_weight = static_cast<SHORT>(30 + 40 * nResponse);
            CAIAction move(23, CPoint(320, 240), 1, 2);
            move.m_target.m_name = "Lamp Post";
            response.AddAction(move);
            if (nBlock == 0) {
                response.AddAction(CAIAction(CAIACTION_CONTINUE));
            }
            set.Add(response);
        }
        several.Add(condition, set);
    }
    const std::string sSeveral = ScriptText(several);
    WriteFuzzSeed(sCorpus, "several_blocks", Bytes(sSeveral));
    std::string sDamaged = sSeveral.substr(0, sSeveral.size() / 2);
    WriteFuzzSeed(sCorpus, "damaged", Bytes(sDamaged));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x100000) {
        return 0;
    }
    CAIScript first;
    first.ReadFromBuffer(pData, static_cast<INT>(nSize));
    const std::string sFirst = ScriptText(first);
    if (!Storable(first)) {
        return 0;
    }
    CAIScript second;
    second.ReadFromBuffer(reinterpret_cast<const BYTE*>(sFirst.data()), static_cast<INT>(sFirst.size()));
    Check(second.GetBlockCount() == first.GetBlockCount());
    Check(ScriptText(second) == sFirst);
    return 0;
}
