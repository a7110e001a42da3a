// RuleSetBuilder: a data set of rule tables for one test (see the header).
#include "RuleSetBuilder.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>

#include <gtest/gtest.h>

#include "CGameTestTessel.h"
#include "CDimm.h"
#include "CKeyFixture.h"
#include "CMessage.h"
#include "COmnGame.h"
#include "CResText.h"
#include "CRuleTables.h"
#include "CTestIni.h"
#include "CTlkTable.h"
#include "CTlkWriter.h"
#include "CTestTessel.h"
#include "stream/CWriteStream.h"

namespace fs = std::filesystem;

namespace {

// The environment variable that hands the shared talk table's path to the children of death
// tests (they run the test program again and would otherwise make their own copy).
const char* const TLK_PATH_VARIABLE = "TAVREL_RULESET_TLK";

// Reports a fault of the fixture: a test failure inside a running test, a line on stderr always.
void Fail(const std::string& sMessage)
{
    fprintf(stderr, "RuleSetBuilder: %s\n", sMessage.c_str());
    if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
        ADD_FAILURE() << "RuleSetBuilder: " << sMessage;
    }
}

// Removes the folders "tavrel-rules-<pid>-..." and "tavrel-ruletlk-<pid>-..." of processes that
// no longer run: the children of death tests end without their destructors.
void RemoveFoldersOfEndedProcesses(const std::string& sBase)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(sBase, ec)) {
        const std::string sName = entry.path().filename().string();
        for (const char* szPrefix : { "tavrel-rules-", "tavrel-ruletlk-" }) {
            const size_t nPrefix = strlen(szPrefix);
            if (sName.compare(0, nPrefix, szPrefix) != 0) {
                continue;
            }
            char* pEnd = nullptr;
            const unsigned long nPid = strtoul(sName.c_str() + nPrefix, &pEnd, 16);
            if (pEnd == nullptr || *pEnd != '-' || nPid == 0 || nPid > 0x7FFFFFFF) {
                continue;
            }
            if (kill(static_cast<pid_t>(nPid), 0) != 0 && errno == ESRCH) {
                std::error_code ecRemove;
                fs::remove_all(entry.path(), ecRemove);
            }
        }
    }
}

// A new folder "<prefix>-<lower-case hex>" in the system's temporary folder; its path. The name is
// lower case because the application lower-cases the alias values of its ini.
std::string MakeTempFolder(const char* szPrefix)
{
    static std::atomic<unsigned> s_nCounter(0);
    std::random_device rd;
    std::string sBase = fs::temp_directory_path().string();
    while (!sBase.empty() && sBase.back() == '/') {
        sBase.pop_back();
    }
    static std::once_flag s_cleanOnce;
    std::call_once(s_cleanOnce, [&sBase] { RemoveFoldersOfEndedProcesses(sBase); });
    for (int nTry = 0; nTry < 100; nTry++) {
        char szName[96];
        snprintf(szName, sizeof(szName), "/%s-%x-%x-%08x", szPrefix, static_cast<unsigned>(getpid()),
            s_nCounter++, static_cast<unsigned>(rd()));
        std::string sPath = sBase + szName;
        if (mkdir(sPath.c_str(), 0700) == 0) {
            return sPath;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    Fail("cannot create a temporary folder in " + sBase);
    return sBase + "/" + szPrefix + "-unusable";
}

bool WriteHostFile(const std::string& sPath, const void* pData, size_t nSize)
{
    FILE* f = fopen(sPath.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool bWritten = nSize == 0 || fwrite(pData, 1, nSize, f) == nSize;
    const bool bClosed = fclose(f) == 0;
    return bWritten && bClosed;
}

// The file name a table or list is written under: the name upper case (as the resource manager
// keeps names), then the extension.
std::string OverrideFileName(const std::string& sName, const char* szExtension)
{
    std::string sFile = sName;
    for (char& c : sFile) {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    return sFile + "." + szExtension;
}

// The talk table shared by every builder of the process: entry n is "#n". Made on first use in
// its own temporary folder, which the process that made it removes at exit.
class CSharedTlk {
public:
    const std::string& Path()
    {
        std::call_once(m_once, [this] { Make(); });
        return m_sPath;
    }

    ~CSharedTlk()
    {
        if (!m_sFolder.empty()) {
            std::error_code ec;
            fs::remove_all(m_sFolder, ec);
        }
    }

private:
    void Make()
    {
        const char* szInherited = getenv(TLK_PATH_VARIABLE);
        if (szInherited != nullptr && szInherited[0] != '\0') {
            std::error_code ec;
            if (fs::is_regular_file(szInherited, ec)) {
                m_sPath = szInherited;
                return;
            }
        }
        CTlkWriter writer;
        std::string sError;
        for (unsigned n = 0; n <= RuleSetBuilder::TLK_LAST_ENTRY; n++) {
            if (!writer.AddEntry(CTlkWriter::FLAG_TEXT, "#" + std::to_string(n), "", 0, 0, nullptr, sError)) {
                Fail("talk table entry " + std::to_string(n) + ": " + sError);
                return;
            }
        }
        CWriteStream out;
        if (!writer.Write(out, sError)) {
            Fail("talk table: " + sError);
            return;
        }
        m_sFolder = MakeTempFolder("tavrel-ruletlk");
        const std::string sPath = m_sFolder + "/dialog.tlk";
        if (!WriteHostFile(sPath, out.Buffer().data(), out.Buffer().size())) {
            Fail("cannot write " + sPath);
            return;
        }
        m_sPath = sPath;
        setenv(TLK_PATH_VARIABLE, m_sPath.c_str(), 1);
    }

    std::once_flag m_once;
    std::string m_sPath;
    std::string m_sFolder;
};

CSharedTlk g_sharedTlk;

} // namespace

RuleSetBuilder::RuleSetBuilder()
    : m_sRoot(MakeTempFolder("tavrel-rules"))
    , m_pTessel(nullptr)
    , m_pTlk(nullptr)
    , m_pGame(nullptr)
{
    std::error_code ec;
    fs::create_directories(m_sRoot + "/hd0/override", ec);
    fs::create_directories(m_sRoot + "/hd0/data", ec);
    fs::create_directories(m_sRoot + "/hd0/cache", ec);
    fs::create_directories(m_sRoot + "/cd1", ec);
    if (ec) {
        Fail("cannot create the folders of " + m_sRoot);
    }
    CTestIni ini;
    ini.Set("Alias", "HD0:", m_sRoot + "/hd0");
    // The first disc: archives a set places there are copied into the archive cache (hd0\cache).
    ini.Set("Alias", "CD1:", m_sRoot + "/cd1");
    if (!ini.Write(m_sRoot + "/Tessel.ini")) {
        Fail("cannot write the ini of " + m_sRoot);
    }
    // One archive (never read: every table is a loose file) and no resources.
    const std::vector<BYTE> aKey = CKeyFixture::OneArchiveKey();
    if (aKey.empty() || !WriteHostFile(m_sRoot + "/Tessel.key", aKey.data(), aKey.size())) {
        Fail("cannot write the key of " + m_sRoot);
    }
}

RuleSetBuilder::~RuleSetBuilder()
{
    // Messages still recorded may hold items of this set's resources.
    if (m_pTessel != nullptr) {
        m_pTessel->m_cMessageHandler.m_lMessages.clear();
    }
    if (m_pTessel != nullptr && m_pTessel->m_pObjectGame == m_pGame) {
        m_pTessel->m_pObjectGame = nullptr;
    }
    delete m_pGame;
    m_pGame = nullptr;
    // The talk table is the application object's.
    m_pTlk = nullptr;
    if (m_pTessel != nullptr) {
        m_pTessel->cDimm.ReleaseKeyTable();
        m_pTessel->cDimm.ClearLists();
        delete m_pTessel;
        m_pTessel = nullptr;
        CTestTessel::ResetProcessState();
    }
    std::error_code ec;
    fs::remove_all(m_sRoot, ec);
}

void RuleSetBuilder::WriteOverride(const std::string& sFile, const std::string& sText) const
{
    if (m_pTessel != nullptr) {
        Fail(sFile + " written after Build is not part of the set");
    }
    const std::string sPath = m_sRoot + "/hd0/override/" + sFile;
    if (!WriteHostFile(sPath, sText.data(), sText.size())) {
        Fail("cannot write " + sPath);
    }
}

void RuleSetBuilder::Table(const std::string& sName, const std::string& sText)
{
    WriteOverride(OverrideFileName(sName, "2DA"), sText);
}

std::string RuleSetBuilder::ComposeTable(const std::string& sDefault, const std::vector<std::string>& aColumns,
    const std::vector<std::vector<std::string>>& aRows)
{
    std::string sText = "2DA V1.0\n" + sDefault + "\n";
    for (size_t i = 0; i < aColumns.size(); i++) {
        sText += (i == 0 ? "" : " ") + aColumns[i];
    }
    sText += "\n";
    for (const std::vector<std::string>& aRow : aRows) {
        for (size_t i = 0; i < aRow.size(); i++) {
            sText += (i == 0 ? "" : " ") + aRow[i];
        }
        sText += "\n";
    }
    return sText;
}

void RuleSetBuilder::Table(const std::string& sName, const std::string& sDefault,
    const std::vector<std::string>& aColumns, const std::vector<std::vector<std::string>>& aRows)
{
    Table(sName, ComposeTable(sDefault, aColumns, aRows));
}

void RuleSetBuilder::Ids(const std::string& sName, const std::string& sText)
{
    WriteOverride(OverrideFileName(sName, "IDS"), sText);
}

void RuleSetBuilder::PresetOwnNames()
{
    for (const CRuleTables::SLoadEntry& entry : CRuleTables::TABLE_NAMES) {
        const std::string sName(static_cast<const char*>(*entry.pName));
        if (entry.pTable != nullptr) {
            Table(sName, "2DA V1.0\n" + sName + "\n");
        } else {
            Ids(sName, "IDS V1.0\n");
        }
    }
}

CRes* RuleSetBuilder::AllocSetResObject(WORD /*nType*/)
{
    return nullptr;
}

void RuleSetBuilder::BeforeKeyLoad(CGameTestTessel& /*tessel*/) { }

void RuleSetBuilder::AfterGameBuilt(COmnGame& /*game*/) { }

void RuleSetBuilder::FailFixture(const std::string& sMessage)
{
    Fail(sMessage);
}

std::string RuleSetBuilder::TlkPath()
{
    return g_sharedTlk.Path();
}

COmnGame& RuleSetBuilder::Build()
{
    if (m_pGame != nullptr) {
        Fail("Build called twice");
        return *m_pGame;
    }
    const std::string& sTlk = TlkPath();
    CTestTessel::ResetProcessState();
    m_pTessel = new CGameTestTessel(m_sRoot.c_str(), [this](WORD nType) { return AllocSetResObject(nType); });
    m_pTessel->m_cAliases.ReadIniAliases(m_pTessel->GetIniFileName());
    // The override folder goes in before the key is read, so that the key's scan finds the tables.
    if (!m_pTessel->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE)) {
        Fail("the override folder was not added");
    }
    BeforeKeyLoad(*m_pTessel);
    if (!m_pTessel->cDimm.LoadKeyFile()) {
        Fail("the key of " + m_sRoot + " was not loaded");
    }
    m_pTlk = &m_pTessel->m_cTlkTable;
    if (!m_pTlk->AddTlkFile(CString(sTlk.c_str()), 0, g_nTlkVariantMale, TRUE)) {
        Fail("the talk table " + sTlk + " did not open");
    }
    m_pGame = new COmnGame();
    m_pTessel->m_pObjectGame = m_pGame;
    AfterGameBuilt(*m_pGame);
    return *m_pGame;
}

CRuleTables& RuleSetBuilder::Rules()
{
    return Game().m_ruleTables;
}

COmnGame& RuleSetBuilder::Game()
{
    if (m_pGame == nullptr) {
        Fail("Game() or Rules() before Build");
        Build();
    }
    return *m_pGame;
}

CTlkTable& RuleSetBuilder::Tlk()
{
    if (m_pTlk == nullptr) {
        Fail("Tlk() before Build");
        Build();
    }
    return *m_pTlk;
}

std::string RuleSetBuilder::Folder() const
{
    return m_sRoot;
}
