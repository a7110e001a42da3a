// The demo data set as the game's first screens need it: run in a folder freshly built by tkpack
// from data/demo (RunDemoSetTest.cmake), over the resource manager of an application object. Every
// resource of the shell's demo table is there with its type; the talk tables hold the texts of
// tlk/shell.json, the female one with the variants of tlk/female.json; the sound, movie and splash
// tables have their rows; the slides the splash table names are 320 x 240 bitmaps.
#include "C2DArray.h"
#include "CDimm.h"
#include "CResBitmap.h"
#include "CResCell.h"
#include "CContentTestTessel.h"
#include "CTlkTable.h"
#include "STR_RES.h"
#include "win32/Files.h"
#include "TestSourcePaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Compares a built data folder with what the shell expects of it. One application object serves
// the whole suite: SetUpTestSuite starts it over the current folder, the tests reach its resource
// manager through Dimm(), and TearDownTestSuite takes it down. Because that manager is shared, a
// test gives back each resource it takes, with Release after Demand and then ReleaseResObject.
// Expected talk-table texts are read from the JSON sources by Texts(), while the actual ones come
// from the built files, so a difference between source and build fails the test.
const WORD TYPE_BMP = 1;
const WORD TYPE_WAV = 4;
const WORD TYPE_BAM = 1000;
const WORD TYPE_MOS = 1004;
const WORD TYPE_2DA = 1012;

class ShellDemoSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Checked before anything is copied or constructed, so a run in the wrong folder stops
        // with a clear message.
        ASSERT_TRUE(fs::exists("Tessel.key")) << "run in a folder built by tkpack from data/demo";
        // The test application (2DA tables as text resources, as the game makes them) reads its
        // options from Tessel.ini: the set's own, copied.
        fs::copy_file("Tavrel.ini", "Tessel.ini", fs::copy_options::overwrite_existing);
        s_pApp = new CContentTestTessel(fs::current_path().string().c_str());
        // Has to come before AddDirectory, whose path starts with the alias hd0:.
        s_pApp->m_cAliases.ReadIniAliases(s_pApp->GetIniFileName());
        ASSERT_TRUE(s_pApp->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
        ASSERT_TRUE(s_pApp->cDimm.LoadKeyFile());
    }

    static void TearDownTestSuite()
    {
        // The key table and the lists are released through the application's own cDimm, so this
        // comes before the delete.
        s_pApp->cDimm.ReleaseKeyTable();
        s_pApp->cDimm.ClearLists();
        delete s_pApp;
        s_pApp = nullptr;
        // Removes the copy made by SetUpTestSuite, leaving the built folder with only its own ini.
        fs::remove("Tessel.ini");
    }

    // Usable only between SetUpTestSuite and TearDownTestSuite, while s_pApp points to the
    // application.
    static CDimm& Dimm() { return s_pApp->cDimm; }

    // The texts of a talk-table source of data/demo, by reference.
    static std::vector<std::pair<STRREF, std::string>> Texts(const char* pszSource)
    {
        std::ifstream f(std::string(TAVREL_SOURCE_DIR) + "/data/demo/" + pszSource);
        // With exceptions turned off, bad input gives a discarded value instead of a throw. A
        // source that cannot be opened reads as empty input and ends the same way.
        nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
        std::vector<std::pair<STRREF, std::string>> aTexts;
        if (j.is_discarded()) {
            // The failure is recorded here because an empty list alone would let a caller's loop
            // pass without checking anything.
            ADD_FAILURE() << pszSource << " is not JSON";
            return aTexts;
        }
        for (const nlohmann::json& e : j["strings"]) {
            aTexts.emplace_back(e["id"].get<STRREF>(), e["text"].get<std::string>());
        }
        return aTexts;
    }

    // Static because the suite's set-up and tear-down are static. It is created in the one and
    // deleted in the other.
    static CContentTestTessel* s_pApp;
};

CContentTestTessel* ShellDemoSetTest::s_pApp = nullptr;

} // namespace

TEST_F(ShellDemoSetTest, EveryResourceOfTheShellIsThereWithItsType)
{
    std::vector<std::pair<std::string, WORD>> aResources = {
        { "CURSORS", TYPE_BAM }, { "CURSARW", TYPE_BAM }, { "TOOLSCRL", TYPE_BAM }, { "LOADBAR", TYPE_BAM },
        { "LOADCNTR", TYPE_BAM }, { "SPLASHSC", TYPE_2DA }, { "SONGLIST", TYPE_2DA }, { "SNDCHANN", TYPE_2DA },
        { "MVESND", TYPE_2DA }, { "SNDRESRF", TYPE_2DA }, { "SNDENVRN", TYPE_2DA }, { "LOADHINT", TYPE_2DA },
        { "DMSPL1", TYPE_BMP }, { "DMSPL2", TYPE_BMP }, { "DMSPL3", TYPE_BMP }, { "GPROGBAR", TYPE_MOS },
        { "GTRSPSK", TYPE_MOS }, { "GTRSPSK2", TYPE_MOS }, { "GTRSPBG", TYPE_MOS }, { "GTRSPBAR", TYPE_MOS },
        { "GTRSPCAP", TYPE_MOS }, { "GAM_03", TYPE_WAV }, { "GAM_04", TYPE_WAV }, { "GAM_09", TYPE_WAV },
        { "GAM_10", TYPE_WAV }, { "PAPER", TYPE_WAV },
    };
    // Adds GTRSK001 to GTRSK006.
    for (int n = 1; n <= 6; n++) {
        aResources.emplace_back("GTRSK00" + std::to_string(n), TYPE_MOS);
    }
    // Two sizes with four sides each give eight names, from STON08L to STON10B.
    for (const char* pszSize : { "08", "10" }) {
        for (const char* pszSide : { "L", "R", "T", "B" }) {
            aResources.emplace_back(std::string("STON") + pszSize + pszSide, TYPE_MOS);
        }
    }
    for (const auto& [sName, nType] : aResources) {
        SCOPED_TRACE(sName);
        CRes* pRes = Dimm().GetResObject(CResRef(sName.c_str()), nType);
        // Stops at the first missing resource, since the calls below need the object; the trace
        // above names it.
        ASSERT_NE(pRes, nullptr);
        EXPECT_NE(pRes->Demand(), nullptr);
        pRes->Release();
        Dimm().ReleaseResObject(pRes);
    }
}

TEST_F(ShellDemoSetTest, CursorsShareOneArrowAcrossTheirSequences)
{
    CResCell* pCell = dynamic_cast<CResCell*>(Dimm().GetResObject(CResRef("CURSORS"), TYPE_BAM));
    ASSERT_NE(pCell, nullptr);
    ASSERT_NE(pCell->Demand(), nullptr);
    EXPECT_EQ(pCell->GetSequenceCount(), 48u);
    const BAMFRAMEENTRY* pFirst = pCell->GetFrame(0, 0);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->nWidth, 12);
    EXPECT_EQ(pFirst->nHeight, 12);
    EXPECT_EQ(pFirst->nCenterX, 0);
    EXPECT_EQ(pFirst->nCenterY, 0);
    for (WORD n = 1; n < 48; n++) {
        // The addresses must match, so a separate frame with identical pixels would fail.
        // Sequences 1 to 47 are each compared with sequence 0.
        EXPECT_EQ(pCell->GetFrame(n, 0), pFirst) << "sequence " << n;
    }
    // The frame pointers are used only before this point, while the cell's data is still demanded.
    pCell->Release();
    Dimm().ReleaseResObject(pCell);
}

TEST_F(ShellDemoSetTest, TalkTablesHoldTheShellTextsAndTheFemaleVariants)
{
    CTlkTable table;
    ASSERT_TRUE(table.AddTlkFile((fs::current_path() / "dialog.tlk").string().c_str(), 0, g_nTlkVariantMale, TRUE));
    ASSERT_TRUE(table.AddTlkFile((fs::current_path() / "dialogf.tlk").string().c_str(), 0, 1, TRUE));
    const auto aMale = Texts("tlk/shell.json");
    const auto aFemale = Texts("tlk/female.json");
    // The check on strref 20186 further down indexes entries 0 and 1, so the size has to be
    // settled first.
    ASSERT_EQ(aFemale.size(), 2u);
    for (const auto& [nStrref, sText] : aMale) {
        SCOPED_TRACE(nStrref);
        STR_RES str;
        table.m_nCurrentVariant = g_nTlkVariantMale;
        ASSERT_TRUE(table.Fetch(nStrref, str));
        EXPECT_EQ(std::string(static_cast<LPCSTR>(str.szText)), sText);
        // Most often no variant exists, in which case variant 1 must return the male text
        // unchanged.
        std::string sFemale = sText;
        for (const auto& [nVariant, sVariant] : aFemale) {
            if (nVariant == nStrref) {
                sFemale = sVariant;
            }
        }
        table.m_nCurrentVariant = 1;
        ASSERT_TRUE(table.Fetch(nStrref, str));
        EXPECT_EQ(std::string(static_cast<LPCSTR>(str.szText)), sFemale);
    }
    // The strrefs the shell names are all among them; the quit question has a female variant.
    std::vector<STRREF> aNeeded = { 20186, 10236, 10245, 10246, 20714, 20715, 20716, 11794, 11831, 13980 };
    // Both ends are included, which adds seven strrefs, 9885 to 9891.
    for (STRREF n = 9885; n <= 9891; n++) {
        aNeeded.push_back(n);
    }
    for (STRREF n : aNeeded) {
        bool bFound = false;
        for (const auto& entry : aMale) {
            bFound = bFound || entry.first == n;
        }
        // An expectation rather than an assertion, so one run reports every strref that is
        // missing.
        EXPECT_TRUE(bFound) << n;
    }
    EXPECT_TRUE(aFemale[0].first == 20186 || aFemale[1].first == 20186);

    // Every loading hint names a text.
    C2DArray hints;
    hints.Load(CResRef("LOADHINT"));
    ASSERT_GT(hints.GetHeight(), 1);
    // The loop over the texts leaves the variant at 1, so it is set back before the hints are
    // fetched.
    table.m_nCurrentVariant = g_nTlkVariantMale;
    for (SHORT nRow = 0; nRow < hints.GetHeight(); nRow++) {
        STR_RES str;
        // Column 0 of a hint row holds the strref as a number.
        EXPECT_TRUE(table.Fetch(static_cast<STRREF>(hints.GetIntAtPoint(CPoint(0, nRow))), str));
        EXPECT_FALSE(str.szText.IsEmpty()) << "hint " << nRow;
    }
}

TEST_F(ShellDemoSetTest, TablesHaveTheirRows)
{
    C2DArray songs;
    songs.Load(CResRef("SongList"));
    ASSERT_EQ(songs.GetHeight(), 34);
    EXPECT_EQ(songs.GetDefault(), "****");
    EXPECT_EQ(songs.GetAtPoint(CPoint(1, 33)), "DMSONG.MUS");
    // Rows 0 to 32 must hold the default in the file column, which leaves row 33 as the only one
    // naming a song.
    for (SHORT nRow = 0; nRow < 33; nRow++) {
        EXPECT_EQ(songs.GetAtPoint(CPoint(1, nRow)), songs.GetDefault()) << nRow;
    }
    EXPECT_TRUE(fs::exists("music/DMSONG.MUS")) << "the song row 33 names is in the music folder";

    C2DArray channels;
    channels.Load(CResRef("SNDCHANN"));
    ASSERT_EQ(channels.GetHeight(), 21);
    for (SHORT nRow = 0; nRow < 21; nRow++) {
        EXPECT_EQ(channels.GetIntAtPoint(CPoint(0, nRow)), 100) << nRow;
    }

    C2DArray movies;
    movies.Load(CResRef("MVESND"));
    // This form of GetAt looks up by column name and row name instead of by position.
    EXPECT_EQ(movies.GetAt("OVERRIDE", "DEMOMOV"), movies.GetDefault()) << "no replacement";
    EXPECT_EQ(movies.GetAt("SOUND_OVERRIDE", "DEMOMOV"), movies.GetDefault());

    C2DArray reverb;
    reverb.Load(CResRef("SndResRf"));
    EXPECT_GE(reverb.GetHeight(), 1);
    C2DArray environments;
    environments.Load(CResRef("SndEnvrn"));
    EXPECT_GE(environments.GetHeight(), 1);
    // Two lookups in a chain: the value found for DM0001 in the first table is the row name
    // searched for in the second.
    EXPECT_NE(environments.GetAt("ENVIRONMENT", reverb.GetAt("ENVIRONMENT", "DM0001")), environments.GetDefault())
        << "the area's environment has its row";

    // Two slides of 90 ticks; after them the start screen (the default is not "*END").
    C2DArray slides;
    slides.Load(CResRef("SplashSc"));
    ASSERT_EQ(slides.GetHeight(), 2);
    EXPECT_NE(slides.GetDefault(), "*END");
    for (SHORT nRow = 0; nRow < slides.GetHeight(); nRow++) {
        SCOPED_TRACE(nRow);
        EXPECT_EQ(slides.GetIntAtPoint(CPoint(1, nRow)), 90);
        // Column 0 names the slide's bitmap and column 1 holds its duration.
        const CString sSlide = slides.GetAtPoint(CPoint(0, nRow));
        CResBitmap* pBitmap
            = dynamic_cast<CResBitmap*>(Dimm().GetResObject(CResRef(sSlide), CResBitmap::BITMAP_RES_TYPE));
        ASSERT_NE(pBitmap, nullptr) << static_cast<LPCSTR>(sSlide);
        // The info header is read only between Demand and Release.
        ASSERT_NE(pBitmap->Demand(), nullptr);
        EXPECT_EQ(pBitmap->m_pInfoHeader->biWidth, 320);
        // A bitmap header's height is signed: a top-down bitmap would have -240 here and fail.
        EXPECT_EQ(pBitmap->m_pInfoHeader->biHeight, 240);
        pBitmap->Release();
        Dimm().ReleaseResObject(pBitmap);
    }
}
