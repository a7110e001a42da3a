// Fuzzes the client's side of the override transfer: the bytes are the blob a host sends.
//
// Checked on every input:
//   - a blob whose lengths do not add up (8 + h + t == size) is refused, and the pair that was
//     open before keeps its files byte for byte;
//   - an accepted blob leaves exactly its two parts as the default pair's files, and opening them
//     afterwards (whatever they hold) neither crashes nor hangs.
#include "FuzzTessel.h"
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CTessel.h"
#include "CTlkTableOverride.h"
#include "stream/ByteOrder.h"

namespace {

CFuzzTessel* s_pApp = nullptr;


std::vector<BYTE> ReadAll(const char* szPath)
{
    std::vector<BYTE> a;
    FILE* f = fopen(szPath, "rb");
    if (f == nullptr) {
        return a;
    }
    BYTE aChunk[4096];
    size_t n;
    while ((n = fread(aChunk, 1, sizeof(aChunk), f)) > 0) {
        a.insert(a.end(), aChunk, aChunk + n);
    }
    fclose(f);
    return a;
}

// The default pair's names are relative to the working folder: each input runs in a folder of
// this process (with its "temp" folder), and the fuzzer's own folder is restored afterwards, so
// that the corpus and findings it writes land where it was started.
class CInFolder {
public:
    CInFolder()
    {
        static std::string s_sFolder;
        if (s_sFolder.empty()) {
            char szTemplate[] = "/tmp/fuzz_marshal_XXXXXX";
            Check(mkdtemp(szTemplate) != nullptr);
            s_sFolder = szTemplate;
            Check(mkdir((s_sFolder + "/temp").c_str(), 0755) == 0);
            s_pApp = new CFuzzTessel;
            s_pApp->cNetwork.m_bSessionOpen = TRUE;
            s_pApp->cNetwork.m_bSessionHosting = FALSE;
        }
        char szCurrent[4096];
        Check(getcwd(szCurrent, sizeof(szCurrent)) != nullptr);
        m_sPrevious = szCurrent;
        Check(chdir(s_sFolder.c_str()) == 0);
    }
    ~CInFolder() { Check(chdir(m_sPrevious.c_str()) == 0); }

private:
    std::string m_sPrevious;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x100000) {
        return 0;
    }
    CInFolder folder;
    // The pair as it is before the transfer: open, with one note.
    CTlkTableOverride pair;
    pair.Create(CTlkTableOverride::DEFAULT_HEADER_FILE, CTlkTableOverride::DEFAULT_TEXT_FILE);
    STR_RES note;
    note.szText = "mine";
    pair.AddNew(note);
    pair.Commit();
    const std::vector<BYTE> aHeaderBefore = ReadAll(CTlkTableOverride::DEFAULT_HEADER_FILE);
    const std::vector<BYTE> aTextBefore = ReadAll(CTlkTableOverride::DEFAULT_TEXT_FILE);

    bool bGood = nSize >= 8;
    DWORD h = 0;
    DWORD t = 0;
    if (bGood) {
        h = ReadUint32LE(pData);
        bGood = h <= nSize - 8;
    }
    if (bGood) {
        t = ReadUint32LE(pData + 4 + h);
        bGood = 8 + static_cast<uint64_t>(h) + t == nSize;
    }
    const BOOL bTaken = pair.Marshal("", pData, static_cast<DWORD>(nSize));
    Check(static_cast<bool>(bTaken) == bGood);
    if (!bGood) {
        Check(pair.IsOpen());
        Check(ReadAll(CTlkTableOverride::DEFAULT_HEADER_FILE) == aHeaderBefore);
        Check(ReadAll(CTlkTableOverride::DEFAULT_TEXT_FILE) == aTextBefore);
        return 0;
    }
    Check(ReadAll(CTlkTableOverride::DEFAULT_HEADER_FILE) == std::vector<BYTE>(pData + 4, pData + 4 + h));
    Check(ReadAll(CTlkTableOverride::DEFAULT_TEXT_FILE) == std::vector<BYTE>(pData + 8 + h, pData + nSize));
    pair.OpenDefault();
    for (DWORD i = 0; i < pair.m_cHeader.m_nTableSize; i++) {
        if (pair.m_cHeader.m_pTable[i] != nullptr) {
            STR_RES str;
            pair.Fetch(pair.m_cHeader.m_pTable[i]->strref, str);
        }
    }
    return 0;
}
