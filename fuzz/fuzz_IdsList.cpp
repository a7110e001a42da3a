// Fuzzes the IDS list parser: the bytes are parsed as an IDS text, once with the direct array
// asked for and once without.
//
// Checked on every input:
//   - both lists hold the same entries: one per line after the header (a last line without line
//     feed counts), each word at most 255 bytes and its name the part of the word before '(';
//   - without the array, Find (id) gives the first entry of that id in file order; with it asked
//     for, the last one, and nothing for ids 0 or below (also when the array was not built because
//     an id is huge: nothing is allocated by the id's size);
//   - Find (name) finds an entry of that name.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: a trigger list in
// the shape the script compiler reads, and a value list with hexadecimal, octal and negative ids.
#include <cstdint>
#include <string>
#include <vector>

#include "CAIIdList.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"

namespace {

std::vector<BYTE> Bytes(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

void AddSeeds(const std::string& sCorpus)
{
    WriteFuzzSeed(sCorpus, "trigger",
        Bytes("IDS V1.0\n0x0002 AttackedBy(O:Object*,I:Style*AStyles)\n0x4001 "
              "Global(S:Name*,S:Area*,I:Value*)\n"
              "0x4089 OR(I:OrCount*)\n"));
    WriteFuzzSeed(
        sCorpus, "values", Bytes("EA\r\n0 ANYONE\r\n2 PC\r\n0x80 NEUTRAL\r\n0377 ENEMY\r\n-1 NEG\r\n"));
}

// The number of entries the text gives: one per line after the header.
int ExpectedCount(const uint8_t* pData, size_t nSize)
{
    size_t i = 0;
    while (i < nSize && pData[i] != '\n') {
        i++;
    }
    if (i >= nSize) {
        return 0;
    }
    i++;
    int nCount = 0;
    while (i < nSize) {
        nCount++;
        while (i < nSize && pData[i] != '\n') {
            i++;
        }
        i++;
    }
    return nCount;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x10000) {
        return 0;
    }
    const CString sText(reinterpret_cast<const char*>(pData), static_cast<int>(nSize));
    CAIIdList plain;
    plain.ParseText(sText, FALSE);
    CAIIdList direct;
    direct.ParseText(sText, TRUE);
    Check(plain.GetCount() == ExpectedCount(pData, nSize));
    Check(direct.GetCount() == plain.GetCount());
    Check(direct.m_pIdArray == nullptr || direct.m_nArray <= CAIIdList::MAX_ARRAY_ID);

    POSITION pos = plain.m_idList.GetHeadPosition();
    while (pos != nullptr) {
        const CAIId* pEntry = plain.m_idList.GetNext(pos);
        Check(pEntry->m_line.GetLength() <= 255);
        Check(pEntry->m_name.Find('(') < 0);
        // The first and the last entry of this id, in file order.
        const CAIId* pFirst = nullptr;
        const CAIId* pLast = nullptr;
        POSITION posAll = plain.m_idList.GetHeadPosition();
        while (posAll != nullptr) {
            const CAIId* pOther = plain.m_idList.GetNext(posAll);
            if (pOther->m_id == pEntry->m_id) {
                pFirst = pFirst == nullptr ? pOther : pFirst;
                pLast = pOther;
            }
        }
        Check(plain.Find(pEntry->m_id) == pFirst);
        const CAIId* pDirect = direct.Find(pEntry->m_id);
        if (direct.m_bUseArray) {
            if (pEntry->m_id <= 0) {
                Check(pDirect == nullptr);
            } else {
                Check(
                    pDirect != nullptr && pDirect->m_id == pEntry->m_id && pDirect->m_line == pLast->m_line);
            }
        } else {
            Check(pDirect != nullptr && pDirect->m_line == pFirst->m_line);
        }
        const CAIId* pNamed = plain.Find(pEntry->m_name, TRUE);
        Check(pNamed != nullptr && pNamed->m_name == pEntry->m_name);
    }
    return 0;
}
