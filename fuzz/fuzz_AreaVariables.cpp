// Fuzzes the variable table with the area record's variables: the input is a run of 84-byte
// variable records, read field by field and added to a table of 16 entries, so that growth is
// forced. Afterwards every accepted name is found with its last value, and Marshal counts exactly
// the distinct keys; its records, written and read again, make the same table.
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds (AddressSanitizer,
// UndefinedBehaviorSanitizer), and the promises above hold.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the
// record's own writer: a few script variables, names that normalise to one key, blank names, and
// enough records to grow the table twice.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CVariable.h"
#include "CVariableHash.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"

namespace {

std::vector<BYTE> Records(const std::vector<std::pair<std::string, LONG>>& aVariables)
{
    std::vector<BYTE> aBytes;
    for (const auto& v : aVariables) {
        CVariable var;
        strncpy(var.m_name, v.first.c_str(), sizeof(var.m_name));
        var.m_nValue = v.second;
        var.m_dValue = v.second / 4.0;
        BYTE record[CVariable::RECORD_SIZE];
        var.Write(record);
        aBytes.insert(aBytes.end(), record, record + sizeof(record));
    }
    return aBytes;
}

// The key a name field gives (up to its first NUL or 32 characters, normalised).
std::string Key(const char* pName)
{
    const size_t nLength = strnlen(pName, CVariableHash::NAME_LENGTH);
    const CString sKey = CVariableHash::Normalize(CString(pName, static_cast<int>(nLength)));
    return std::string(static_cast<const char*>(sKey), static_cast<size_t>(sKey.GetLength()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pnArgs, char*** pppArgs)
{
    const std::string sCorpus = FuzzCorpusFolder(*pnArgs, *pppArgs);
    WriteFuzzSeed(sCorpus, "seed_script", Records({ { "TALKED_TO_GUARD", 1 }, { "DOOR_OPEN", 0 }, { "Gold", 250 } }));
    WriteFuzzSeed(sCorpus, "seed_one_key", Records({ { "Spell Count", 1 }, { "SPELLCOUNT", 2 }, { "spell count", 3 } }));
    WriteFuzzSeed(sCorpus, "seed_blank", Records({ { "", 1 }, { "    ", 2 }, { "X", 3 } }));
    std::vector<std::pair<std::string, LONG>> aMany;
    for (int i = 0; i < 40; i++) {
        aMany.push_back({ "V" + std::to_string(i), i });
    }
    WriteFuzzSeed(sCorpus, "seed_growth", Records(aMany));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CVariableHash table(16);
    std::map<std::string, LONG> expected;
    for (size_t nOffset = 0; nOffset + CVariable::RECORD_SIZE <= nSize; nOffset += CVariable::RECORD_SIZE) {
        CVariable var;
        Check(var.Read(pData + nOffset, CVariable::RECORD_SIZE));
        const std::string sKey = Key(var.m_name);
        const BOOL bAdded = table.AddKey(var);
        Check(bAdded == !sKey.empty());
        if (bAdded) {
            Check(Key(var.m_name) == sKey);
            expected[sKey] = var.m_nValue;
        }
    }
    for (const auto& entry : expected) {
        const CVariable* pFound = table.FindKey(entry.first.c_str());
        Check(pFound != nullptr && pFound->m_nValue == entry.second);
    }
    CVariable* pRecords = nullptr;
    WORD nCount = 0;
    table.Marshal(&pRecords, &nCount);
    Check(nCount == expected.size());
    CVariableHash again(16);
    for (WORD i = 0; i < nCount; i++) {
        BYTE record[CVariable::RECORD_SIZE];
        pRecords[i].Write(record);
        CVariable var;
        var.Read(record, sizeof(record));
        Check(again.AddKey(var));
    }
    Check(again.GetUsedCount() == static_cast<LONG>(expected.size()));
    delete[] pRecords;
    return 0;
}
