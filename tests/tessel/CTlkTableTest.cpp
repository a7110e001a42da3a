// Tests of the talk table: lookups over a generated talk table, the token and markup pass, the
// "Strref On" prefix, the female variant, the override pair seen through Fetch, opening and
// removing keys, and lookups from several threads while tokens and override strings change.
#include "CTlkTable.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CDeathLogFolder.h"
#include "CDimm.h"
#include "CDimmFixture.h"
#include "CRes.h"
#include "CTlkWriter.h"
#include "stream/CWriteStream.h"
#include "win32/TestHooks.h"
#include "ForkDeathTests.h"

namespace {

constexpr WORD TEXT = CTlkTable::FLAG_TEXT;
constexpr WORD SOUND = CTlkTable::FLAG_SOUND;
constexpr WORD TOKENS = CTlkTable::FLAG_TOKENS;
constexpr WORD TLK_TABLE_TYPE_WAV = 4;

struct SEntry {
    WORD wFlags;
    std::string sText;
    std::string sSound;
    DWORD nVolume;
    DWORD nPitch;
};

// The bytes of a talk table with the given entries; pfnDamage may set the writer's overrides.
template <class F> std::vector<BYTE> MakeTlk(const std::vector<SEntry>& aEntries, F pfnDamage)
{
    CTlkWriter writer;
    std::string sError;
    for (const SEntry& e : aEntries) {
        EXPECT_TRUE(writer.AddEntry(e.wFlags, e.sText, e.sSound, e.nVolume, e.nPitch, nullptr, sError))
            << sError;
    }
    pfnDamage(writer);
    CWriteStream out;
    EXPECT_TRUE(writer.Write(out, sError)) << sError;
    return out.Buffer();
}

std::vector<BYTE> MakeTlk(const std::vector<SEntry>& aEntries)
{
    return MakeTlk(aEntries, [](CTlkWriter&) {});
}

// The fixture's dialog table:
//   0 "Hello"; 1 "Beep" with DMBEEP (volume 10, pitch 20); 2 flags 0; 3 tokens "Good <DAYNIGHT>.";
//   4 "Four"; 5 "Five"; 6..11 "Entry n"; 12 "Hi"; 13 text offset past the end; 14 sound NOSUCH
//   (volume 3, pitch 4); 15 "ab\0cd" of length 5.
std::vector<SEntry> DialogEntries()
{
    std::vector<SEntry> a = {
        { TEXT, "Hello", "", 0, 0 },
        { TEXT | SOUND, "Beep", "DMBEEP", 10, 20 },
        { 0, "", "", 0, 0 },
        { TEXT | TOKENS, "Good <DAYNIGHT>.", "", 0, 0 },
        { TEXT, "Four", "", 0, 0 },
        { TEXT, "Five", "", 0, 0 },
    };
    for (int i = 6; i < 12; i++) {
        a.push_back({ TEXT, "Entry " + std::to_string(i), "", 0, 0 });
    }
    a.push_back({ TEXT, "Hi", "", 0, 0 });
    a.push_back({ TEXT, "Thirteen", "", 0, 0 });
    a.push_back({ TEXT | SOUND, "Fourteen", "NOSUCH", 3, 4 });
    a.push_back({ TEXT, std::string("ab\0cd", 5), "", 0, 0 });
    return a;
}

} // namespace

class CTlkTableTest : public CDimmFixture {
protected:
    void BeforeStart() override
    {
        // A loose sound, so that the name DMBEEP (type 4) is known to the resource manager.
        ASSERT_TRUE(WriteFile("hd0:\\override\\DMBEEP.WAV", std::string("RIFF\x04\0\0\0WAVE", 12)));
    }

    void SetUp() override
    {
        CDimmFixture::SetUp();
        g_bStrrefOn = 0;
        g_nTlkVariantFemale = 1;
        m_aDialog = MakeTlk(DialogEntries(), [](CTlkWriter& w) {
            std::string sError;
            EXPECT_TRUE(w.OverrideTextOffset(13, 0x10000, sError)) << sError;
        });
        ASSERT_TRUE(WriteHostFile("dialog.tlk", m_aDialog));
        m_pTable = std::make_unique<CTlkTable>();
    }

    void TearDown() override
    {
        m_pTable.reset();
        g_bStrrefOn = 0;
        g_nTlkVariantFemale = 1;
        PlHookCodePage(1252);
        CDimmFixture::TearDown();
    }

    std::string Host(const std::string& sName) const { return Root() + "/" + sName; }

    BOOL WriteHostFile(const std::string& sName, const std::vector<BYTE>& aBytes) const
    {
        FILE* f = fopen(Host(sName).c_str(), "wb");
        if (f == nullptr) {
            return FALSE;
        }
        const BOOL bOk = fwrite(aBytes.data(), 1, aBytes.size(), f) == aBytes.size();
        return fclose(f) == 0 && bOk;
    }

    // Registers and opens the dialog table as (0, male).
    void OpenDialog()
    {
        ASSERT_TRUE(Table().AddTlkFile(Host("dialog.tlk").c_str(), 0, g_nTlkVariantMale, TRUE));
    }

    CTlkTable& Table() { return *m_pTable; }

    // Fills str with values a lookup must replace (or keep).
    static void Prefill(STR_RES& str)
    {
        str.szText = "caller's";
        str.SetSound(CResRef("DMBEEP"));
        str.nPitchVariance = 77;
        str.nVolumeVariance = 88;
    }
    static void ExpectPrefilled(const STR_RES& str)
    {
        EXPECT_STREQ(str.szText, "caller's");
        EXPECT_TRUE(str.GetSoundName() == "DMBEEP");
        EXPECT_EQ(str.nPitchVariance, 77u);
        EXPECT_EQ(str.nVolumeVariance, 88u);
    }
    static void ExpectCleared(const STR_RES& str)
    {
        EXPECT_STREQ(str.szText, "");
        EXPECT_TRUE(str.GetSoundName().IsEmpty());
        EXPECT_EQ(str.nPitchVariance, 0u);
        EXPECT_EQ(str.nVolumeVariance, 0u);
    }

    std::vector<BYTE> m_aDialog;
    std::unique_ptr<CTlkTable> m_pTable;
};

// ---- lookups -------------------------------------------------------------------------------------

TEST_F(CTlkTableTest, NoStringIsEmptyWhateverTheOverridePairHolds)
{
    OpenDialog();
    Table().m_cOverride.Create(Host("o.toh").c_str(), Host("o.tot").c_str());
    STR_RES override;
    override.szText = "hidden";
    Table().m_cOverride.Add(0xFFFFFFFFu, override);
    Table().m_cOverride.Add(0xFF000005u, override);
    for (STRREF strref : { 0xFFFFFFFFu, 0xFF000005u, 0xFF000000u }) {
        SCOPED_TRACE(strref);
        STR_RES str;
        Prefill(str);
        EXPECT_TRUE(Table().Fetch(strref, str));
        ExpectCleared(str);
    }
}

TEST_F(CTlkTableTest, EntriesGiveTextSoundAndVariances)
{
    OpenDialog();
    const struct {
        STRREF strref;
        const char* szText;
        const char* szSound;
        DWORD nPitch;
        DWORD nVolume;
    } cases[] = {
        { 0, "Hello", "", 0, 0 }, { 1, "Beep", "DMBEEP", 20, 10 }, { 2, "", "", 0, 0 }, // flags 0
        { 14, "Fourteen", "", 4, 3 }, // the sound is unknown: no name, the variances still copied
        { 15, "ab", "", 0, 0 }, // the text ends at its zero byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strref);
        STR_RES str;
        Prefill(str);
        EXPECT_TRUE(Table().Fetch(c.strref, str));
        EXPECT_STREQ(str.szText, c.szText);
        EXPECT_TRUE(str.GetSoundName() == c.szSound);
        EXPECT_EQ(str.nPitchVariance, c.nPitch);
        EXPECT_EQ(str.nVolumeVariance, c.nVolume);
    }
    // The sound is only named: neither requested nor demanded.
    STR_RES str;
    ASSERT_TRUE(Table().Fetch(1, str));
    CRes* pRes = str.cSound.m_cResRef.GetRes();
    ASSERT_NE(pRes, nullptr);
    EXPECT_EQ(pRes->GetDemands(), 0);
    EXPECT_EQ(pRes->m_nRequests.load(), 0);
    EXPECT_FALSE(str.cSound.m_cResRef.m_bRequested);
}

TEST_F(CTlkTableTest, EntryPastTheEndLeavesTheResultAlone)
{
    OpenDialog();
    const STRREF nFirstOutside = static_cast<STRREF>((m_aDialog.size() - 18) / 26);
    STR_RES str;
    Prefill(str);
    EXPECT_FALSE(Table().Fetch(nFirstOutside, str));
    ExpectPrefilled(str);
    // The one before it still lies inside the file (it reads string bytes as an entry).
    EXPECT_LE(18 + 26 * static_cast<size_t>(nFirstOutside), m_aDialog.size());
}

TEST_F(CTlkTableTest, MissingOrClosedTableGivesEmptyFalse)
{
    OpenDialog();
    ASSERT_TRUE(Table().AddTlkFile(Host("dialog.tlk").c_str(), 2, g_nTlkVariantMale, FALSE));
    for (STRREF strref : { 0x01000000u, 0x02000000u }) {
        SCOPED_TRACE(strref);
        STR_RES str;
        Prefill(str);
        EXPECT_FALSE(Table().Fetch(strref, str));
        ExpectCleared(str);
    }
    ASSERT_TRUE(Table().CloseTlkFile(0, g_nTlkVariantMale));
    STR_RES str;
    Prefill(str);
    EXPECT_FALSE(Table().Fetch(0, str));
    ExpectCleared(str);
    // Opened again, it answers again.
    ASSERT_TRUE(Table().OpenTlkFile(0, g_nTlkVariantMale));
    EXPECT_TRUE(Table().Fetch(0, str));
    EXPECT_STREQ(str.szText, "Hello");
}

TEST_F(CTlkTableTest, TextOutsideTheFileIsRefusedIn64Bits)
{
    OpenDialog();
    STR_RES str;
    Prefill(str);
    EXPECT_FALSE(Table().Fetch(13, str));
    ExpectCleared(str);

    // Data offset 0xFFFFFF00 + text offset 0x100 is 0 in 32 bits: the file's first bytes "TLK ".
    const std::vector<BYTE> aWrapping = MakeTlk({ { TEXT, "abcd", "", 0, 0 } }, [](CTlkWriter& w) {
        std::string sError;
        w.OverrideDataOffset(0xFFFFFF00u);
        EXPECT_TRUE(w.OverrideTextOffset(0, 0x100, sError)) << sError;
    });
    ASSERT_TRUE(WriteHostFile("wrap.tlk", aWrapping));
    ASSERT_TRUE(Table().AddTlkFile(Host("wrap.tlk").c_str(), 3, g_nTlkVariantMale, TRUE));
    Prefill(str);
    EXPECT_FALSE(Table().Fetch(0x03000000u, str));
    ExpectCleared(str);
}

TEST_F(CTlkTableTest, StrrefOnPrefixesTalkTableTextsOnly)
{
    OpenDialog();
    ASSERT_TRUE(Table().AddTlkFile(Host("dialog.tlk").c_str(), 1, g_nTlkVariantMale, TRUE));
    Table().SetToken("DAYNIGHT", "evening");
    g_bStrrefOn = 1;
    const struct {
        STRREF strref;
        const char* szText;
    } cases[] = {
        { 12, "12 : Hi" },
        { 0x0100000Cu, "12 : Hi" }, // the index, not the whole strref
        { 3, "3 : Good evening." },
        { 0xFFFFFFFFu, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strref);
        STR_RES str;
        EXPECT_TRUE(Table().Fetch(c.strref, str));
        EXPECT_STREQ(str.szText, c.szText);
    }
}

TEST_F(CTlkTableTest, OverrideEntryHidesTheTalkTableUntilRemoved)
{
    OpenDialog();
    Table().SetToken("DAYNIGHT", "evening");
    Table().m_cOverride.Create(Host("o.toh").c_str(), Host("o.tot").c_str());
    STR_RES override;
    override.szText = "Changed <DAYNIGHT> [x]";
    Table().m_cOverride.Add(5, override);
    for (BYTE bStrrefOn : { 0, 1 }) {
        g_bStrrefOn = bStrrefOn;
        STR_RES str;
        EXPECT_TRUE(Table().Fetch(5, str));
        EXPECT_STREQ(str.szText, "Changed <DAYNIGHT> [x]"); // as stored: no tokens, no prefix
    }
    g_bStrrefOn = 0;
    Table().m_cOverride.Remove(5);
    STR_RES str;
    EXPECT_TRUE(Table().Fetch(5, str));
    EXPECT_STREQ(str.szText, "Five");
}

TEST_F(CTlkTableTest, FemaleVariantAndItsAbsence)
{
    ASSERT_TRUE(WriteHostFile("dialogf.tlk", MakeTlk({ { TEXT, "Hello, madam", "", 0, 0 } })));
    ASSERT_TRUE(Table().AddTlkFile(Host("dialogf.tlk").c_str(), 0, g_nTlkVariantFemale, TRUE));
    OpenDialog();
    STR_RES str;
    Table().m_nCurrentVariant = g_nTlkVariantFemale;
    EXPECT_TRUE(Table().Fetch(0, str));
    EXPECT_STREQ(str.szText, "Hello, madam");
    Table().m_nCurrentVariant = g_nTlkVariantMale;
    EXPECT_TRUE(Table().Fetch(0, str));
    EXPECT_STREQ(str.szText, "Hello");

    // Without a female file the game makes the female variant the male one.
    m_pTable = std::make_unique<CTlkTable>();
    g_nTlkVariantFemale = g_nTlkVariantMale;
    OpenDialog();
    Table().m_nCurrentVariant = g_nTlkVariantFemale;
    EXPECT_TRUE(Table().Fetch(0, str));
    EXPECT_STREQ(str.szText, "Hello");
}

TEST_F(CTlkTableTest, RegisteringWithoutOpeningSetsTheTradeMarkToken)
{
    CString sValue;
    ASSERT_TRUE(Table().AddTlkFile(Host("dialog.tlk").c_str(), 0, 0, FALSE));
    ASSERT_TRUE(Table().LookupToken("TM", sValue));
    EXPECT_EQ(sValue.GetLength(), 1);
    EXPECT_EQ(static_cast<BYTE>(sValue[0]), 0x99);

    m_pTable = std::make_unique<CTlkTable>();
    ASSERT_TRUE(Table().AddTlkFile(Host("dialog.tlk").c_str(), 0, 0, TRUE));
    EXPECT_FALSE(Table().LookupToken("TM", sValue));
    EXPECT_EQ(Table().m_mapTokens.GetCount(), 0);
}

TEST_F(CTlkTableTest, RegisteringAKeyAgainReplacesItsFile)
{
    ASSERT_TRUE(WriteHostFile("other.tlk", MakeTlk({ { TEXT, "Other", "", 0, 0 } })));
    OpenDialog();
    ASSERT_TRUE(Table().AddTlkFile(Host("other.tlk").c_str(), 0, g_nTlkVariantMale, TRUE));
    STR_RES str;
    EXPECT_TRUE(Table().Fetch(0, str));
    EXPECT_STREQ(str.szText, "Other");
    EXPECT_EQ(Table().GetCount(), 1);
    // (The replaced file object is deleted: the leak checker of the sanitizer build sees it.)
}

TEST_F(CTlkTableTest, FetchSoundFillsOnlyTheSound)
{
    OpenDialog();
    STR_RES str;
    str.szText = "untouched";
    EXPECT_TRUE(Table().FetchSound(1, str));
    EXPECT_STREQ(str.szText, "untouched");
    EXPECT_TRUE(str.GetSoundName() == "DMBEEP");
    EXPECT_EQ(str.nPitchVariance, 20u);
    EXPECT_EQ(str.nVolumeVariance, 10u);

    Prefill(str);
    EXPECT_FALSE(Table().FetchSound(static_cast<STRREF>(m_aDialog.size() / 26 + 1), str));
    ExpectPrefilled(str);
}

// ---- the token and markup pass ----------------------------------------------------------------------

TEST_F(CTlkTableTest, SubstituteTokensTable)
{
    Table().SetToken("DAYNIGHT", "evening");
    Table().SetToken("A", "<B>");
    Table().SetToken("B", "bee");
    const struct {
        const char* szText;
        const char* szResult;
    } cases[] = {
        { "Good <DAYNIGHT>.", "Good evening." },
        { "<<DAYNIGHT>>", "evening" },
        { "< DAYNIGHT >", "evening" },
        { "<\t DAYNIGHT\n>", "evening" },
        { "<DAYNIGHT>>", "evening" },
        { "<<DAYNIGHT>", "evening" }, // the span stops at the text's end
        { "<DAYNIGHT><DAYNIGHT>", "evening<DAYNIGHT>" },
        { "\\<DAYNIGHT>", "<DAYNIGHT>" },
        { "\\[x]", "[x]" },
        { "a[note]b", "ab" },
        { "x[y", "x[y" },
        { "<UNSET>", "" },
        { "line\r\n", "line" },
        { "a\rb", "ab" },
        { "a\n\n", "a\n" },
        { "<A>", "<B>" }, // values are not scanned
        { "<daynight>", "" }, // names are compared with their case
        { "a<b", "a<b" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szText);
        CString sText(c.szText);
        Table().SubstituteTokens(sText, TOKENS);
        EXPECT_STREQ(sText, c.szResult);
        // Without the token flag the text comes back as it was.
        CString sPlain(c.szText);
        Table().SubstituteTokens(sPlain, TEXT | SOUND);
        EXPECT_STREQ(sPlain, c.szText);
    }
}

TEST_F(CTlkTableTest, SubstituteTokensPassesOverDoubleByteCharacters)
{
    Table().SetToken("DAYNIGHT", "evening");
    PlHookCodePage(932);
    CString sText("\x81<DAYNIGHT>");
    Table().SubstituteTokens(sText, TOKENS);
    EXPECT_STREQ(sText, "\x81<DAYNIGHT>");
    // A name with a double-byte character whose second byte is a blank keeps that byte.
    Table().SetToken("N\x81 ", "yes");
    CString sName("<N\x81 >");
    Table().SubstituteTokens(sName, TOKENS);
    EXPECT_STREQ(sName, "yes");
}

// ---- opening -----------------------------------------------------------------------------------------

TEST_F(CTlkTableTest, OpeningKeysAndFiles)
{
    EXPECT_FALSE(Table().OpenTlkFile(0, 0)); // not registered
    OpenDialog();
    EXPECT_TRUE(Table().OpenTlkFile(0, g_nTlkVariantMale)); // already open
    EXPECT_FALSE(Table().AddTlkFile(Host("nowhere.tlk").c_str(), 4, 0, TRUE));
    EXPECT_FALSE(Table().CloseTlkFile(9, 9));
    EXPECT_TRUE(Table().CloseTlkFile(4, 0)); // registered, never opened
}

// Removing a key closes and deletes its file and forgets the key: its strings are gone, the other
// keys answer as before, and the key can be registered again.
TEST_F(CTlkTableTest, RemovingAKeyForgetsItsFile)
{
    OpenDialog();
    ASSERT_TRUE(WriteHostFile("other.tlk", MakeTlk({ { TEXT, "Other", "", 0, 0 } })));
    ASSERT_TRUE(Table().AddTlkFile(Host("other.tlk").c_str(), 2, g_nTlkVariantMale, TRUE));
    ASSERT_TRUE(Table().AddTlkFile(Host("other.tlk").c_str(), 3, g_nTlkVariantMale, FALSE)); // never opened
    ASSERT_EQ(Table().GetCount(), 3);
    STR_RES str;
    ASSERT_TRUE(Table().Fetch(0x02000000, str));
    EXPECT_STREQ(str.szText, "Other");

    // Table 2, open.
    Table().RemoveTlkFile(2, g_nTlkVariantMale);
    EXPECT_EQ(Table().GetCount(), 2);
    void* pFile = nullptr;
    EXPECT_FALSE(Table().Lookup(WORD(2), pFile));
    Prefill(str);
    EXPECT_FALSE(Table().Fetch(0x02000000, str));
    ExpectCleared(str);
    EXPECT_FALSE(Table().OpenTlkFile(2, g_nTlkVariantMale));
    EXPECT_FALSE(Table().CloseTlkFile(2, g_nTlkVariantMale));

    // Table 3, registered but closed.
    Table().RemoveTlkFile(3, g_nTlkVariantMale);
    EXPECT_EQ(Table().GetCount(), 1);
    EXPECT_FALSE(Table().Lookup(WORD(3), pFile));

    // Table 0 is untouched.
    ASSERT_TRUE(Table().Fetch(0, str));
    EXPECT_STREQ(str.szText, "Hello");

    // The key can be registered again.
    ASSERT_TRUE(Table().AddTlkFile(Host("other.tlk").c_str(), 2, g_nTlkVariantMale, TRUE));
    ASSERT_TRUE(Table().Fetch(0x02000000, str));
    EXPECT_STREQ(str.szText, "Other");
    EXPECT_EQ(Table().GetCount(), 2);
}

// Removing a key that is not registered (never, or no longer) is an assertion.
TEST_F(CTlkTableTest, RemovingAnUnregisteredKeyIsAnAssertion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* szWhat;
        BOOL bRemoveFirst;
        BYTE nVariant;
    } cases[] = {
        { "never registered", FALSE, 5 },
        { "removed already", TRUE, g_nTlkVariantMale },
        { "the other variant", FALSE, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CDeathLogFolder logs("TAVREL_TLK_DEATH_DIR");
        EXPECT_EXIT(
            {
                logs.OpenLogs();
                OpenDialog();
                if (c.bRemoveFirst) {
                    Table().RemoveTlkFile(0, g_nTlkVariantMale);
                }
                Table().RemoveTlkFile(0, c.nVariant);
                fprintf(stderr, "no assertion\n");
                _exit(0);
            },
            ::testing::KilledBySignal(SIGABRT), "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find("File: CTlkTable.cpp"), std::string::npos) << logs.ErrorLog();
            EXPECT_NE(logs.ErrorLog().find("\n\nExp: FALSE\n"), std::string::npos) << logs.ErrorLog();
        }
    }
}

TEST_F(CTlkTableTest, BrokenHeaderIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    std::vector<BYTE> aWrongSignature = m_aDialog;
    memcpy(aWrongSignature.data(), "TLX ", 4);
    ASSERT_TRUE(WriteHostFile("short.tlk", std::vector<BYTE>(m_aDialog.begin(), m_aDialog.begin() + 10)));
    ASSERT_TRUE(WriteHostFile("tlx.tlk", aWrongSignature));
    for (const char* szName : { "short.tlk", "tlx.tlk" }) {
        SCOPED_TRACE(szName);
        CDeathLogFolder logs("TAVREL_TLK_DEATH_DIR");
        EXPECT_EXIT(
            {
                logs.OpenLogs();
                Table().AddTlkFile(Host(szName).c_str(), 0, 0, TRUE);
                fprintf(stderr, "no assertion\n");
                _exit(0);
            },
            ::testing::KilledBySignal(SIGABRT), "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find("File: CTlkFile.cpp"), std::string::npos) << logs.ErrorLog();
            EXPECT_NE(logs.ErrorLog().find("\n\nExp: FALSE\n"), std::string::npos) << logs.ErrorLog();
        }
    }
}

// ---- threads -------------------------------------------------------------------------------------------

// Two threads fetch while a third sets tokens and stores override strings; run under the thread
// checker. Every fetch must give one of the texts that were valid at some moment.
TEST_F(CTlkTableTest, ConcurrentFetchWhileTokensAndOverridesChange)
{
    OpenDialog();
    Table().SetToken("DAYNIGHT", "day");
    Table().m_cOverride.Create(Host("o.toh").c_str(), Host("o.tot").c_str());

    std::atomic<BOOL> bStop { FALSE };
    std::atomic<int> nBad { 0 };
    auto fetcher = [&]() {
        while (!bStop) {
            STR_RES str;
            if (!Table().Fetch(3, str)
                || (strcmp(str.szText, "Good day.") != 0 && strcmp(str.szText, "Good night.") != 0)) {
                nBad++;
            }
            if (!Table().Fetch(1, str) || strcmp(str.szText, "Beep") != 0
                || !(str.GetSoundName() == "DMBEEP")) {
                nBad++;
            }
            Table().Fetch(CTlkTableOverride::FIRST_NEW_STRREF, str);
        }
    };
    std::thread t1(fetcher);
    std::thread t2(fetcher);
    std::map<STRREF, std::string> stored;
    for (int i = 0; i < 300; i++) {
        Table().SetToken("DAYNIGHT", i % 2 == 0 ? "night" : "day");
        STR_RES str;
        const std::string sText
            = "note " + std::to_string(i) + std::string(static_cast<size_t>(i % 7) * 100, 'x');
        str.szText = sText.c_str();
        stored[Table().m_cOverride.AddNew(str)] = sText;
    }
    bStop = TRUE;
    t1.join();
    t2.join();
    EXPECT_EQ(nBad.load(), 0);
    EXPECT_EQ(stored.size(), 300u);
    for (const auto& [strref, sText] : stored) {
        STR_RES str;
        ASSERT_TRUE(Table().Fetch(strref, str));
        EXPECT_EQ(std::string(str.szText), sText);
    }
}
