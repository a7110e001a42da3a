// Compiles any bytes as script source with IDS lists that come from the input as well. The input
// is split at zero bytes into: the TRIGGER list, the ACTION list, the OBJECT list, the source,
// and one list that answers for every other IDS name (the value lists of parameters). The source
// is compiled as a whole script, as a condition and as a response. What must hold:
//   - every compilation ends, whatever the nesting, and leaves the compiler's records readable;
//   - an empty error text means the source had no line the compiler refused to take;
//   - nothing reads outside the input's copy (AddressSanitizer).
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds made of the demo
// set's IDS sources and script sources, and one that declares every status trigger and action
// under names of several parameter layouts (FuzzScriptDeclarations.h).
#include "CAICondition.h"
#include "CAIIdList.h"
#include "CAIResponse.h"
#include "CAIScript.h"
#include "CAIScriptFile.h"
#include "FuzzScriptDeclarations.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct SFuzzScriptLists {
    std::string aParts[5];
};

void FuzzScriptLoad(CAIIdList& list, const CString& sName, void* pContext)
{
    const SFuzzScriptLists* pLists = static_cast<const SFuzzScriptLists*>(pContext);
    CString sUpper = sName;
    sUpper.MakeUpper();
    int nPart = 4;
    if (sUpper == "TRIGGER") {
        nPart = 0;
    } else if (sUpper == "ACTION") {
        nPart = 1;
    } else if (sUpper == "OBJECT") {
        nPart = 2;
    }
    const std::string& s = pLists->aParts[nPart];
    list.ParseText(CString(s.data(), static_cast<int>(s.size())), FALSE);
}

std::vector<BYTE> FuzzScriptRead(const std::string& sPath)
{
    std::ifstream f(sPath, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const std::string sRules = std::string(TAVREL_SOURCE_DIR) + "/data/demo/rules/";
    const std::string sScripts = std::string(TAVREL_SOURCE_DIR) + "/data/demo/scripts/";
    std::vector<BYTE> aLists;
    for (const char* szList : { "trigger.ids", "action.ids", "object.ids" }) {
        const std::vector<BYTE> a = FuzzScriptRead(sRules + szList);
        aLists.insert(aLists.end(), a.begin(), a.end());
        aLists.push_back(0);
    }
    // Every status trigger and action of the scripted objects under its layout names, with a
    // script that uses a few of them.
    {
        const std::string aParts[] = {
            "IDS V1.0\n" + FuzzTriggerDeclarations(),
            "IDS V1.0\n" + FuzzActionDeclarations(),
            "IDS V1.0\n1 Myself\n2 LastAttackerOf\n",
            "IF\n  T401CA(Myself,0,0)\n  !T4013A(LastAttackerOf,3,0)\n  T4042D(\"ZZITEM\",\"\")\nTHEN\n"
            "  RESPONSE #100\n    A140C(\"ZZITEM\",Myself,1,0,0)\n    A171G(\"\",50,0,0)\n"
            "    A115D(\"GLOBALZZT\",\"\",[10.20],10)\n    A7B(Myself,[30.40])\nEND\n",
            "IDS V1.0\n2 PC\n",
        };
        std::vector<BYTE> aSeed;
        for (size_t i = 0; i < 5; i++) {
            aSeed.insert(aSeed.end(), aParts[i].begin(), aParts[i].end());
            if (i < 4) {
                aSeed.push_back(0);
            }
        }
        WriteFuzzSeed(sCorpus, "seed-declarations", aSeed);
    }
    DIR* pDir = opendir(sScripts.c_str());
    if (pDir == nullptr) {
        return;
    }
    while (dirent* pEntry = readdir(pDir)) {
        const std::string sName = pEntry->d_name;
        if (sName.size() < 5 || sName.compare(sName.size() - 4, 4, ".ais") != 0) {
            continue;
        }
        std::vector<BYTE> aSeed = aLists;
        const std::vector<BYTE> aSource = FuzzScriptRead(sScripts + sName);
        aSeed.insert(aSeed.end(), aSource.begin(), aSource.end());
        aSeed.push_back(0);
        const std::vector<BYTE> aValues = FuzzScriptRead(sRules + "ea.ids");
        aSeed.insert(aSeed.end(), aValues.begin(), aValues.end());
        WriteFuzzSeed(sCorpus, "seed-" + sName, aSeed);
    }
    closedir(pDir);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    new CFuzzTessel();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput > 0x10000) {
        return 0;
    }
    SFuzzScriptLists lists;
    int nPart = 0;
    for (size_t i = 0; i < nInput; i++) {
        if (pInput[i] == 0 && nPart < 4) {
            nPart++;
        } else {
            lists.aParts[nPart].push_back(static_cast<char>(pInput[i]));
        }
    }
    const std::string& sSource = lists.aParts[3];
    const CString sText(sSource.data(), static_cast<int>(sSource.size()));

    CAIScriptFile compiler(&FuzzScriptLoad, &lists);
    compiler.ParseScriptString(sText);
    Check(compiler.GetScript() != nullptr);
    Check(
        compiler.GetMode() >= CAISCRIPTFILE_MODE_ERROR && compiler.GetMode() <= CAISCRIPTFILE_MODE_RESPONSE);
    BYTE* pBuffer = nullptr;
    const LONG nLength = compiler.GetScript()->WriteToBuffer(&pBuffer);
    Check(nLength >= 0);
    delete[] pBuffer;

    compiler.ParseConditionalString(sText);
    Check(compiler.GetCondition() != nullptr);
    compiler.ParseResponseString(sText);
    // A response text has a response being built (RESPONSE lines start new ones), unless an END
    // line left response mode and a block of the text's own (IF, THEN, END) then took it.
    Check(compiler.GetResponse() != nullptr || compiler.GetScript()->GetBlockCount() > 0);
    return 0;
}
