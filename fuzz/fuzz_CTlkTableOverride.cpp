// Fuzzes the override pair's files: the first byte chooses how many of the following bytes form
// the header file (times 28, plus 20), the rest is the text file. The pair is opened over them and
// every entry is fetched; then texts are added (one block and three blocks), entries removed, the
// table committed and the pair opened again.
//
// Checked on every input:
//   - nothing hangs: every walk along the block links ends;
//   - a one-block text added reads back at once exactly as stored (trailing blanks aside);
//   - after Commit the header file is 20 + 28 × count bytes with the count at offset 12.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CTlkTableOverride.h"
#include "stream/ByteOrder.h"

namespace {

void Check(bool bCondition)
{
    if (!bCondition) {
        abort();
    }
}

const std::string& Folder()
{
    static std::string s_sFolder;
    if (s_sFolder.empty()) {
        char szTemplate[] = "/tmp/fuzz_toh_XXXXXX";
        Check(mkdtemp(szTemplate) != nullptr);
        s_sFolder = szTemplate;
    }
    return s_sFolder;
}

void WriteAll(const std::string& sPath, const uint8_t* p, size_t n)
{
    FILE* f = fopen(sPath.c_str(), "wb");
    Check(f != nullptr);
    Check(n == 0 || fwrite(p, 1, n, f) == n);
    Check(fclose(f) == 0);
}

std::vector<BYTE> ReadAll(const std::string& sPath)
{
    std::vector<BYTE> a;
    FILE* f = fopen(sPath.c_str(), "rb");
    Check(f != nullptr);
    BYTE aChunk[4096];
    size_t n;
    while ((n = fread(aChunk, 1, sizeof(aChunk), f)) > 0) {
        a.insert(a.end(), aChunk, aChunk + n);
    }
    fclose(f);
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 0x40000) {
        return 0;
    }
    size_t nHeader = 20 + 28 * static_cast<size_t>(pData[0] % 16);
    if (pData[0] >= 0xF0) {
        nHeader = pData[0] - 0xF0; // short headers
    }
    if (nHeader > nSize - 1) {
        nHeader = nSize - 1;
    }
    const std::string sHeader = Folder() + "/t.toh";
    const std::string sText = Folder() + "/t.tot";
    WriteAll(sHeader, pData + 1, nHeader);
    WriteAll(sText, pData + 1 + nHeader, nSize - 1 - nHeader);

    CTlkTableOverride pair;
    pair.Open(sHeader.c_str(), sText.c_str());
    std::vector<STRREF> aStrrefs;
    for (DWORD i = 0; i < pair.m_cHeader.m_nTableSize; i++) {
        if (pair.m_cHeader.m_pTable[i] != nullptr) {
            aStrrefs.push_back(pair.m_cHeader.m_pTable[i]->strref);
        }
    }
    for (STRREF strref : aStrrefs) {
        STR_RES str;
        pair.Fetch(strref, str);
    }

    STR_RES note;
    note.szText = "a note";
    const STRREF nNote = pair.AddNew(note);
    if (pair.IsOpen()) {
        STR_RES back;
        Check(pair.Fetch(nNote, back));
        Check(strcmp(back.szText, "a note") == 0);
    }
    STR_RES longText;
    longText.szText = CString('x', 1100);
    pair.Add(17, longText);
    for (size_t i = 0; i < aStrrefs.size() && i < 8; i++) {
        pair.Remove(aStrrefs[i]);
    }
    pair.Remove(17);
    pair.AddNew(longText);
    pair.Commit();
    if (pair.IsOpen()) {
        const std::vector<BYTE> a = ReadAll(sHeader);
        Check(a.size() >= 20);
        Check(a.size() == 20 + 28 * static_cast<size_t>(ReadUint32LE(a.data() + 12)));
    }
    pair.Close();
    pair.Open(sHeader.c_str(), sText.c_str());
    for (DWORD i = 0; i < pair.m_cHeader.m_nTableSize; i++) {
        if (pair.m_cHeader.m_pTable[i] != nullptr) {
            STR_RES str;
            pair.Fetch(pair.m_cHeader.m_pTable[i]->strref, str);
        }
    }
    return 0;
}
