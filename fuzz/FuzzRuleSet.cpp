// CFuzzRuleSet: the rule fuzzers' data set (see the header).
#include "FuzzRuleSet.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CDimm.h"
#include "CKeyFileWriter.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CTlkWriter.h"
#include "stream/CWriteStream.h"

namespace {

// The game's application object on the fuzz folder's key file and ini.
class CFuzzRulesTessel : public CTavrelTessel {
public:
    explicit CFuzzRulesTessel(const std::string& sFolder)
        : m_sKey(sFolder + "/Tessel.key")
    {
        m_sIniFile = (sFolder + "/Tessel.ini").c_str();
    }
    const char* GetKeyFileName() override { return m_sKey.c_str(); }

private:
    std::string m_sKey;
};

void WriteHostFile(const std::string& sPath, const void* pData, size_t nSize)
{
    FILE* f = fopen(sPath.c_str(), "wb");
    FuzzCheck(f != nullptr);
    FuzzCheck(nSize == 0 || fwrite(pData, 1, nSize, f) == nSize);
    FuzzCheck(fclose(f) == 0);
}

// A new lower-case folder (the application lower-cases alias values).
std::string MakeFolder()
{
    struct stat st;
    const std::string sBase = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    for (unsigned n = 0; n < 1000; n++) {
        const std::string sPath = sBase + "/tavrel-fuzzrules-" + std::to_string(getpid()) + "-" + std::to_string(n);
        if (mkdir(sPath.c_str(), 0700) == 0) {
            return sPath;
        }
    }
    FuzzCheck(false);
    return std::string();
}

// The folder of the process, removed when the fuzzer ends normally.
std::string s_sFolderToRemove;

void RemoveFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(s_sFolderToRemove, ec);
}

std::string UpperCase(std::string s)
{
    for (char& c : s) {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

} // namespace

// Every set lives until the process ends, held here (a pointer never destroyed, with external
// linkage so that it is kept): the leak check at the end of a replay run finds the sets in use
// even where a target keeps no pointer of its own.
std::vector<const CFuzzRuleSet*>* g_pFuzzRuleSets = nullptr;

void FuzzCheck(bool bCondition)
{
    if (!bCondition) {
        abort();
    }
}

CFuzzRuleSet::CFuzzRuleSet(const std::vector<std::string>& aTables, const std::vector<std::string>& aLists)
    : CFuzzRuleSet(aTables, aLists, {})
{
}

CFuzzRuleSet::CFuzzRuleSet(const std::vector<std::string>& aTables, const std::vector<std::string>& aLists,
    const std::vector<std::pair<std::string, std::vector<BYTE>>>& aFiles)
    : m_sFolder(MakeFolder())
{
    if (g_pFuzzRuleSets == nullptr) {
        g_pFuzzRuleSets = new std::vector<const CFuzzRuleSet*>();
    }
    g_pFuzzRuleSets->push_back(this);
    s_sFolderToRemove = m_sFolder;
    atexit(RemoveFolder);
    // The application object never needs a display or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    FuzzCheck(mkdir((m_sFolder + "/hd0").c_str(), 0700) == 0);
    FuzzCheck(mkdir((m_sFolder + "/hd0/override").c_str(), 0700) == 0);
    const std::string sIni = "[Alias]\r\nHD0:=" + m_sFolder + "/hd0\r\n";
    WriteHostFile(m_sFolder + "/Tessel.ini", sIni.data(), sIni.size());

    std::string sError;
    CKeyFileWriter key;
    DWORD nArchive = 0;
    FuzzCheck(key.AddArchive("data\\NONE.bif", 1000, CKeyFileWriter::LOCATION_HD0, &nArchive, sError));
    CWriteStream keyOut;
    FuzzCheck(key.Write(keyOut, sError));
    WriteHostFile(m_sFolder + "/Tessel.key", keyOut.Data(), keyOut.Size());

    CTlkWriter tlk;
    for (int n = 0; n < 1000; n++) {
        FuzzCheck(tlk.AddEntry(CTlkWriter::FLAG_TEXT, "#" + std::to_string(n), "", 0, 0, nullptr, sError));
    }
    CWriteStream tlkOut;
    FuzzCheck(tlk.Write(tlkOut, sError));
    WriteHostFile(m_sFolder + "/dialog.tlk", tlkOut.Data(), tlkOut.Size());

    for (const std::string& sName : aTables) {
        WriteTable(sName, nullptr, 0);
    }
    for (const std::string& sName : aLists) {
        WriteList(sName, nullptr, 0);
    }
    for (const auto& file : aFiles) {
        WriteOverride(file.first, file.second.data(), file.second.size());
    }

    CFuzzRulesTessel* pApp = new CFuzzRulesTessel(m_sFolder);
    pApp->m_cAliases.ReadIniAliases(pApp->GetIniFileName());
    FuzzCheck(pApp->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
    FuzzCheck(pApp->cDimm.LoadKeyFile());
    FuzzCheck(pApp->m_cTlkTable.AddTlkFile(CString((m_sFolder + "/dialog.tlk").c_str()), 0, g_nTlkVariantMale, TRUE));
}

void CFuzzRuleSet::WriteOverride(const std::string& sFile, const BYTE* pData, size_t nSize) const
{
    WriteHostFile(m_sFolder + "/hd0/override/" + sFile, pData, nSize);
}

void CFuzzRuleSet::WriteTable(const std::string& sName, const BYTE* pData, size_t nSize) const
{
    WriteOverride(UpperCase(sName) + ".2DA", pData, nSize);
}

void CFuzzRuleSet::WriteList(const std::string& sName, const BYTE* pData, size_t nSize) const
{
    WriteOverride(UpperCase(sName) + ".IDS", pData, nSize);
}
