// The shell's game folder read back through the resource manager and the talk table: every part
// is where the header says, with its type.
#include "C2DArray.h"
#include "CContentTestTessel.h"
#include "CDimm.h"
#include "CResCell.h"
#include "CTlkTable.h"
#include "STR_RES.h"
#include "ShellDataSet.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// The data set written into a temporary folder made current, and a test application over it.
class ShellDataSetTest : public ::testing::Test {
protected:
    // Puts the test inside the written folder and starts the application over it. The order
    // matters: the ini must exist before it is copied, and the aliases must be read before a path
    // starting with hd0: is used. The set has to write its ini, because copy_file throws when
    // Tavrel.ini is missing.
    void Open(const ShellDataSet& set)
    {
        std::string sError;
        ASSERT_TRUE(set.Write(m_folder.Path(), sError)) << sError;
        // Recorded before the directory changes, so that TearDown can go back to it.
        m_previous = fs::current_path();
        fs::current_path(m_folder.Path());
        fs::copy_file("Tavrel.ini", "Tessel.ini", fs::copy_options::overwrite_existing);
        m_pApp = std::make_unique<CContentTestTessel>(m_folder.Path().c_str());
        m_pApp->m_cAliases.ReadIniAliases(m_pApp->GetIniFileName());
        ASSERT_TRUE(m_pApp->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
        ASSERT_TRUE(m_pApp->cDimm.LoadKeyFile());
    }
    void TearDown() override
    {
        // Null when a test never called Open or Open stopped early. The key table and the lists
        // belong to the application's cDimm, so they are released while it still exists.
        if (m_pApp != nullptr) {
            m_pApp->cDimm.ReleaseKeyTable();
            m_pApp->cDimm.ClearLists();
            m_pApp.reset();
            CTestTessel::ResetProcessState();
        }
        // Leaves the temporary folder before the fixture's members, m_folder among them, are
        // destroyed.
        if (!m_previous.empty()) {
            fs::current_path(m_previous);
        }
    }
    // TRUE when the resource is there and its bytes load.
    BOOL Has(const char* pszName, WORD nType)
    {
        // A missing resource returns here with nothing to give back. Otherwise Release pairs with
        // Demand and ReleaseResObject with GetResObject, in that order, whether or not the bytes
        // loaded.
        CRes* pRes = m_pApp->cDimm.GetResObject(CResRef(pszName), nType);
        if (pRes == nullptr) {
            return FALSE;
        }
        const BOOL bLoaded = pRes->Demand() != nullptr;
        pRes->Release();
        m_pApp->cDimm.ReleaseResObject(pRes);
        return bLoaded;
    }

    TempDir m_folder;
    // Empty until Open records a directory, which TearDown takes as the sign that there is one to
    // restore.
    fs::path m_previous;
    std::unique_ptr<CContentTestTessel> m_pApp;
};

} // namespace

TEST_F(ShellDataSetTest, EveryPartIsThereWithItsType)
{
    ShellDataSet set(ShellDataSet::PART_ALL);
    set.Ini().Set("Program Options", "Resolution", 1024);
    // The second line is the default value and the third names the columns. The row labelled 0
    // therefore has ONE in column 0 and ONE.MUS in column 1.
    set.SetTable("SongList", "2DA V1.0\n****\n   TITLE  FILE\n0  ONE    ONE.MUS\n");
    Open(set);
    struct Case {
        const char* pszName;
        WORD nType;
    };
    // A name alone does not identify a resource: MVPAL is listed under type 1012 and again under
    // type 2, and both must load.
    const Case aCases[] = { { "CURSORS", 1000 }, { "CURSARW", 1000 }, { "TOOLSCRL", 1000 }, { "LOADBAR", 1000 },
        { "LOADCNTR", 1000 }, { "GPROGBAR", 1004 }, { "GTRSK006", 1004 }, { "STON10B", 1004 }, { "GTRSPCAP", 1004 },
        { "SPLASHSC", 1012 }, { "SONGLIST", 1012 }, { "SNDCHANN", 1012 }, { "MVESND", 1012 }, { "SNDRESRF", 1012 },
        { "SNDENVRN", 1012 }, { "LOADHINT", 1012 }, { "MVPAL", 1012 }, { "S1", 1 }, { "S3", 1 }, { "MVPAL", 2 },
        { "MVHI", 2 } };
    for (const Case& c : aCases) {
        EXPECT_TRUE(Has(c.pszName, c.nType)) << c.pszName << " type " << c.nType;
    }
    EXPECT_TRUE(fs::exists("override/S2.BMP"));

    // The ini: the alias first, then the keys set.
    std::ifstream ini("Tavrel.ini");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string sIni((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    // Position 0 means that nothing precedes the alias section.
    EXPECT_EQ(sIni.find("[Alias]\r\nHD0:=.\\\r\n"), 0u) << sIni;
    EXPECT_NE(sIni.find("[Program Options]\r\nResolution=1024\r\n"), std::string::npos) << sIni;

    // A table set by the test replaces the part's.
    C2DArray songs;
    songs.Load(CResRef("SONGLIST"));
    EXPECT_EQ(songs.GetHeight(), 1);
    // CPoint takes the column first, then the row.
    EXPECT_EQ(songs.GetAtPoint(CPoint(1, 0)), "ONE.MUS");

    // The cursors: 48 sequences on one 12 x 12 arrow centred at its tip.
    CResCell* pCell = dynamic_cast<CResCell*>(m_pApp->cDimm.GetResObject(CResRef("CURSORS"), 1000));
    ASSERT_NE(pCell, nullptr);
    ASSERT_NE(pCell->Demand(), nullptr);
    EXPECT_EQ(pCell->GetSequenceCount(), 48u);
    const BAMFRAMEENTRY* pFrame = pCell->GetFrame(47, 0);
    ASSERT_NE(pFrame, nullptr);
    // Compares addresses, not contents: the last sequence, 47, must lead to the very same frame
    // entry as sequence 0.
    EXPECT_EQ(pFrame, pCell->GetFrame(0, 0));
    EXPECT_EQ(pFrame->nWidth, 12);
    EXPECT_EQ(pFrame->nCenterX, 0);
    pCell->Release();
    m_pApp->cDimm.ReleaseResObject(pCell);
}

TEST_F(ShellDataSetTest, TalkTablesGiveTheTextsAndTheFemaleVariants)
{
    ShellDataSet set;
    Open(set);
    EXPECT_FALSE(Has("SPLASHSC", 1012)) << "no part asked for";
    CTlkTable table;
    ASSERT_TRUE(table.AddTlkFile((m_folder / "dialog.tlk").c_str(), 0, g_nTlkVariantMale, TRUE));
    ASSERT_TRUE(table.AddTlkFile((m_folder / "dialogf.tlk").c_str(), 0, 1, TRUE));
    for (const auto& [nStrref, sText] : ShellDataSet::Texts()) {
        SCOPED_TRACE(nStrref);
        STR_RES str;
        // Fetch answers for the current variant, so each text is fetched twice, with the variant
        // switched in between.
        table.m_nCurrentVariant = g_nTlkVariantMale;
        ASSERT_TRUE(table.Fetch(nStrref, str));
        EXPECT_EQ(std::string(static_cast<LPCSTR>(str.szText)), sText);
        // A strref without a female variant must still give the male text under variant 1, so that
        // is the expectation unless the list replaces it.
        std::string sFemale = sText;
        for (const auto& variant : ShellDataSet::FemaleTexts()) {
            if (variant.first == nStrref) {
                sFemale = variant.second;
            }
        }
        table.m_nCurrentVariant = 1;
        ASSERT_TRUE(table.Fetch(nStrref, str));
        EXPECT_EQ(std::string(static_cast<LPCSTR>(str.szText)), sFemale);
    }
}

TEST_F(ShellDataSetTest, TalkTablesAndTheIniCanBeLeftOut)
{
    // Open is not used, since it needs the ini this set leaves out. No application is made and
    // TearDown has nothing to undo.
    ShellDataSet set;
    set.m_bMaleTlk = FALSE;
    set.m_bWriteIni = FALSE;
    std::string sError;
    ASSERT_TRUE(set.Write(m_folder.Path(), sError)) << sError;
    EXPECT_FALSE(m_folder.Exists("dialog.tlk"));
    EXPECT_TRUE(m_folder.Exists("dialogf.tlk"));
    EXPECT_FALSE(m_folder.Exists("Tavrel.ini"));
    EXPECT_TRUE(m_folder.Exists("Tessel.key"));
    EXPECT_TRUE(m_folder.Exists("override"));
}
