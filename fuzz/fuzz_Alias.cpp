// Fuzzes the directory aliases: each line of the bytes (lines end at a line feed or a zero byte;
// at most 16 are used) is read as an alias definition "name:=dir1;dir2;..." by AliasEntry, and
// the valid ones form an AliasList in their order. Then every line is resolved as a path
// through that list. The current folder is an empty temporary folder.
//
// Checked on every input:
//   - a definition is valid exactly when it has ":=" after a non-empty name and something after
//     it; the name is what precedes ":=" with the colon and a backslash; there is one directory
//     per ';'-separated part (a trailing ';' adds none), each ending with a backslash;
//   - Resolve answers TRUE with the first matching entry's directory (made absolute when it is
//     dot-relative) followed by the rest of the path, only for an alias at the very start of the
//     path; otherwise TRUE with the current folder for a dot-relative path, and else FALSE with
//     the output left alone.
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AliasEntry.h"
#include "AliasList.h"

namespace {

const size_t MAX_LINES = 16;

std::string s_sFolder; // the empty current folder
std::string s_sCurrent; // the current folder as the process reports it

void Check(bool bCondition)
{
    if (!bCondition) {
        abort();
    }
}

std::string Str(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s), static_cast<size_t>(s.GetLength()));
}

void RemoveFolder()
{
    if (!s_sFolder.empty()) {
        rmdir(s_sFolder.c_str());
    }
}

bool IsDotRelative(const std::string& s)
{
    return !s.empty() && s[0] == '.' && !(s.size() > 1 && s[1] == '.');
}

// The ';'-separated parts of the directories of a definition, without a trailing empty one.
std::vector<std::string> Parts(const std::string& sDirs)
{
    std::vector<std::string> parts;
    size_t nStart = 0;
    while (nStart < sDirs.size()) {
        size_t nEnd = sDirs.find(';', nStart);
        if (nEnd == std::string::npos) {
            nEnd = sDirs.size();
        }
        parts.push_back(sDirs.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return parts;
}

void CheckEntry(const std::string& sDefinition, const AliasEntry& entry)
{
    const size_t nSplit = sDefinition.find(":=");
    const bool bValid = nSplit != std::string::npos && nSplit > 0 && sDefinition.size() > nSplit + 2;
    Check(static_cast<bool>(entry.m_bValid) == bValid);
    if (!bValid) {
        return;
    }
    Check(Str(entry.m_sName) == sDefinition.substr(0, nSplit + 1) + "\\");
    const std::vector<std::string> parts = Parts(sDefinition.substr(nSplit + 2));
    Check(entry.m_lPaths.GetCount() == static_cast<int>(parts.size()));
    POSITION pos = entry.m_lPaths.GetHeadPosition();
    for (const std::string& sPart : parts) {
        const std::string sPath = Str(entry.m_lPaths.GetNext(pos));
        const std::string sExpected = (!sPart.empty() && sPart.back() == '\\') ? sPart : sPart + "\\";
        Check(sPath == sExpected);
    }
}

void CheckResolve(const AliasList& list, const std::string& sPath)
{
    const CString sUnchanged("\x01unchanged");
    CString sOut = sUnchanged;
    const BOOL bResult = list.Resolve(CString(sPath.c_str()), sOut);
    const std::string sResult = Str(sOut);

    // The first entry whose name begins the path, in any letter case.
    const AliasEntry* pMatch = nullptr;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        const AliasEntry* pEntry = static_cast<const AliasEntry*>(list.GetNext(pos));
        const std::string sName = Str(pEntry->m_sName);
        if (!sName.empty() && sPath.size() >= sName.size()
            && strncasecmp(sPath.c_str(), sName.c_str(), sName.size()) == 0 && !pEntry->m_lPaths.IsEmpty()) {
            pMatch = pEntry;
            break;
        }
    }

    if (pMatch != nullptr) {
        Check(bResult);
        const std::string sRest = sPath.substr(static_cast<size_t>(pMatch->m_sName.GetLength()));
        bool bOneOfItsDirectories = false;
        POSITION posDir = pMatch->m_lPaths.GetHeadPosition();
        while (posDir != nullptr && !bOneOfItsDirectories) {
            std::string sDir = Str(pMatch->m_lPaths.GetNext(posDir));
            if (IsDotRelative(sDir)) {
                sDir = s_sCurrent + sDir.substr(1);
            }
            bOneOfItsDirectories = sResult == sDir + sRest;
        }
        Check(bOneOfItsDirectories);
    } else if (IsDotRelative(sPath)) {
        Check(bResult);
        Check(sResult == s_sCurrent + sPath.substr(1));
    } else {
        Check(!bResult);
        Check(sOut == sUnchanged);
    }
}

// The fuzzer's own paths (corpus folders, inputs, the artifact prefix) made absolute, since the
// current folder changes below. libFuzzer reads its arguments after this initialisation.
void MakeArgumentsAbsolute(int nArgs, char** ppArgs, const std::string& sStart)
{
    static std::vector<std::string> s_arguments;
    s_arguments.reserve(static_cast<size_t>(nArgs));
    static const char* const s_prefixes[] = { "-artifact_prefix=", "-exact_artifact_path=", "-dict=" };
    for (int i = 1; i < nArgs; ++i) {
        std::string sArgument = ppArgs[i];
        size_t nValue = std::string::npos;
        if (!sArgument.empty() && sArgument[0] != '-') {
            nValue = 0;
        }
        for (const char* szPrefix : s_prefixes) {
            if (sArgument.rfind(szPrefix, 0) == 0) {
                nValue = strlen(szPrefix);
            }
        }
        if (nValue == std::string::npos || nValue >= sArgument.size() || sArgument[nValue] == '/') {
            continue;
        }
        s_arguments.push_back(sArgument.substr(0, nValue) + sStart + "/" + sArgument.substr(nValue));
        ppArgs[i] = s_arguments.back().data();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    char szStart[PATH_MAX];
    if (getcwd(szStart, sizeof(szStart)) == nullptr) {
        abort();
    }
    if (pArgc != nullptr && pArgv != nullptr) {
        MakeArgumentsAbsolute(*pArgc, *pArgv, szStart);
    }
    const char* szTemp = getenv("TMPDIR");
    std::string sTemplate = std::string((szTemp != nullptr && *szTemp != '\0') ? szTemp : "/tmp") + "/FuzzAlias.XXXXXX";
    if (mkdtemp(sTemplate.data()) == nullptr || chdir(sTemplate.c_str()) != 0) {
        abort();
    }
    s_sFolder = sTemplate;
    atexit(RemoveFolder);
    char szCurrent[PATH_MAX];
    if (getcwd(szCurrent, sizeof(szCurrent)) == nullptr) {
        abort();
    }
    s_sCurrent = szCurrent;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < nSize; ++i) {
        const char ch = static_cast<char>(pData[i]);
        if (ch == '\n' || ch == '\0') {
            if (lines.size() == MAX_LINES) {
                break;
            }
            lines.emplace_back();
        } else {
            lines.back() += ch;
        }
    }

    AliasList list;
    for (const std::string& sLine : lines) {
        AliasEntry* pEntry = new AliasEntry(CString(sLine.c_str()));
        CheckEntry(sLine, *pEntry);
        if (!list.AddIfValid(pEntry)) {
            delete pEntry;
        }
    }
    for (const std::string& sLine : lines) {
        CheckResolve(list, sLine);
    }
    return 0;
}
