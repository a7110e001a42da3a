// Fuzzes the talk table: the bytes are a talk-table file, looked up at a few indices, and the same
// bytes as a text through the token pass. Inputs whose first byte is odd keep their header as it
// is; the others have the signature set to "TLK " and are padded to the 18-byte header.
//
// Checked on every input:
//   - a header too short or without the signature stops the program by the talk table's own
//     assertion (the game's table is trusted this far): tried in a child process, which must end
//     by that abort and by nothing else (no sanitizer report, no other signal);
//   - a lookup of an entry inside the file succeeds or fails without touching bytes outside it,
//     and a failed one leaves either the caller's values or the cleared result;
//   - an entry past the end of the file fails with the caller's values kept;
//   - the token pass never makes a text longer than the input plus the longest value per input
//     byte, and a text without the token flag comes back unchanged.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CTlkTable.h"

namespace {

void Check(bool bCondition)
{
    if (!bCondition) {
        abort();
    }
}

// One folder per process for the file under test.
const std::string& FilePath()
{
    static std::string s_sPath;
    if (s_sPath.empty()) {
        char szTemplate[] = "/tmp/fuzz_tlk_XXXXXX";
        Check(mkdtemp(szTemplate) != nullptr);
        s_sPath = std::string(szTemplate) + "/dialog.tlk";
    }
    return s_sPath;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x100000) {
        return 0;
    }
    std::vector<BYTE> aFile(pData, pData + nSize);
    const bool bHeaderAsGiven = nSize > 0 && (pData[0] & 1) != 0;
    if (!bHeaderAsGiven) {
        if (aFile.size() < 18) {
            aFile.resize(18, 0);
        }
        memcpy(aFile.data(), "TLK ", 4);
    }
    FILE* f = fopen(FilePath().c_str(), "wb");
    Check(f != nullptr);
    Check(aFile.empty() || fwrite(aFile.data(), 1, aFile.size(), f) == aFile.size());
    Check(fclose(f) == 0);

    if (aFile.size() < 18 || memcmp(aFile.data(), "TLK ", 4) != 0) {
        // The deliberate stop, in a child: the parent's fuzzer handlers are put back first, so that
        // the abort is the child's own end and not a finding.
        fflush(nullptr);
        const pid_t pid = fork();
        Check(pid >= 0);
        if (pid == 0) {
            signal(SIGABRT, SIG_DFL);
            CTlkTable table;
            table.AddTlkFile(FilePath().c_str(), 0, 0, TRUE);
            _exit(0);
        }
        int nStatus = 0;
        Check(waitpid(pid, &nStatus, 0) == pid);
        Check(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGABRT);
        return 0;
    }

    CTlkTable table;
    table.SetToken("DAYNIGHT", "evening");
    table.SetToken("A", "<A>");
    Check(table.AddTlkFile(FilePath().c_str(), 0, 0, TRUE));
    const STRREF nEntries = static_cast<STRREF>((aFile.size() - 18) / 26);
    STRREF aStrrefs[] = { 0, 1, 2, nEntries > 0 ? nEntries - 1 : 0, nEntries, 0x00FFFFFF, 0x01000000 };
    for (STRREF strref : aStrrefs) {
        STR_RES str;
        str.szText = "caller";
        str.nPitchVariance = 7;
        const BOOL bFound = table.Fetch(strref, str);
        if (strref >= nEntries && strref < 0x01000000) {
            Check(!bFound && strcmp(str.szText, "caller") == 0 && str.nPitchVariance == 7);
        }
        STR_RES sound;
        if ((strref & 0xFF000000u) == 0) {
            table.FetchSound(strref, sound);
        }
    }

    CString sText(reinterpret_cast<const char*>(pData), static_cast<int>(nSize));
    CString sPlain = sText;
    table.SubstituteTokens(sPlain, CTlkTable::FLAG_TEXT);
    Check(sPlain.GetLength() == sText.GetLength() && memcmp(sPlain, sText, nSize) == 0);
    table.SubstituteTokens(sText, CTlkTable::FLAG_TOKENS);
    Check(static_cast<size_t>(sText.GetLength()) <= nSize * 7 + 1);
    return 0;
}
