// Tests of the resource retriever: finding resources in the override folder and the archive (by
// whole names, locator and type), damaged archives, the talk table's texts and its refusals, the
// key file's refusals, and text resources as lines.
#include "CResRetrieve.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FigviewBoxes.h"
#include "FigviewReaderFolder.h"
#include "stream/ByteOrder.h"
#include "vcl/VclTestHooks.h"

namespace {

// The bytes of a stream, or "<none>" for no stream.
std::string Contents(TMemoryStream* pStream)
{
    // GetResource hands its stream over to the caller, so this pointer frees it on both return
    // paths.
    std::unique_ptr<TMemoryStream> pOwned(pStream);
    if (!pOwned) {
        return "<none>";
    }
    // A stream has to arrive wound back to its start, since callers read on from where it stands.
    EXPECT_EQ(pOwned->Position, 0);
    return std::string(
        pOwned->Memory() == nullptr ? "" : pOwned->Memory(), static_cast<size_t>(pOwned->Size()));
}

// The program's end, thrown so that a test sees it.
struct SProgramEnd {
    int nCode;
};

class CResRetrieveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook leaves by an exception instead of returning, so nothing after the exit call
        // runs and a half-built CResRetrieve unwinds into the test's catch.
        SetVclExitHook([](int nCode) { throw SProgramEnd { nCode }; });
        // Boxes are recorded in the order they would show, with a prefix that tells error boxes
        // from plain ones.
        SetFigviewBoxHook([this](const AnsiString& sText, bool bError) {
            m_aBoxes.push_back(std::string(bError ? "error: " : "") + static_cast<LPCSTR>(sText));
        });
    }
    void TearDown() override
    {
        // Both hooks outlive a single test, and the box hook holds this fixture's address. Left in
        // place, it would write into a destroyed m_aBoxes.
        SetVclExitHook(nullptr);
        SetFigviewBoxHook(nullptr);
    }

    std::vector<std::string> m_aBoxes;

    // CResRetrieve takes no path and reads the key in its constructor, so each test must finish
    // writing this folder before it constructs one.
    FigviewReaderFolder m_folder;
};

TEST_F(CResRetrieveTest, GetResourceFindsWholeNamesByTypeWithTheOverrideFirst)
{
    m_folder.AddResource("SPWI101", CResRetrieve::TYPE_SPL, "archive spell");
    m_folder.AddOverride("spwi101.spl", "override spell");
    // SPWI10A goes in ahead of SPWI10 on purpose: a search that stopped at the first name
    // beginning with SPWI10 would return "ten-a" for SPWI10 and fail.
    m_folder.AddResource("SPWI10A", CResRetrieve::TYPE_BAM, "ten-a");
    m_folder.AddResource("SPWI10", CResRetrieve::TYPE_BAM, "ten");
    m_folder.AddResource("SWORD1", CResRetrieve::TYPE_ITM, "sword");
    m_folder.AddResource("SWORD1", CResRetrieve::TYPE_SPL, "sword spell");
    // The key lists GHOST under locator 77, but the archive gets no entry for it, so the key
    // search succeeds and the archive search must fail.
    m_folder.AddKeyOnly("GHOST", CResRetrieve::TYPE_ITM, 77);
    m_folder.AddOverride("SPWI11.BAM", "override ten-b");
    // The constructor opens the talk table as well and ends the program without one, so texts are
    // needed even in tests that read none.
    m_folder.SetNumberedTexts(3);
    m_folder.Write();
    CResRetrieve retrieve;

    struct SCase {
        const char* szName;
        WORD nType;
        const char* szExpected;
    };
    const SCase cases[] = {
        { "SPWI101", CResRetrieve::TYPE_SPL, "override spell" },
        { "SPWI10", CResRetrieve::TYPE_BAM, "ten" }, // the whole name, not the first "SPWI10..."
        { "SPWI10A", CResRetrieve::TYPE_BAM, "ten-a" },
        { "SPWI1", CResRetrieve::TYPE_BAM, "<none>" },
        { "spwi10", CResRetrieve::TYPE_BAM, "<none>" }, // the key's names are upper case
        { "spwi11", CResRetrieve::TYPE_BAM, "override ten-b" }, // the file system ignores case
        { "SWORD1", CResRetrieve::TYPE_ITM, "sword" },
        { "SWORD1", CResRetrieve::TYPE_SPL, "sword spell" },
        { "SWORD1", CResRetrieve::TYPE_BAM, "<none>" },
        { "GHOST", CResRetrieve::TYPE_ITM, "<none>" }, // in the key, not in the archive
        { "NOWHERE", CResRetrieve::TYPE_ITM, "<none>" },
        { "SPWI10AXX", CResRetrieve::TYPE_BAM, "<none>" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.szName) + " " + std::to_string(c.nType));
        EXPECT_EQ(Contents(retrieve.GetResource(c.szName, c.nType)), c.szExpected);
    }
    // The archive name comes from the key alone; a name the key lacks gives an empty string, not
    // an error.
    EXPECT_EQ(retrieve.GetBifName("SWORD1", CResRetrieve::TYPE_ITM), FigviewReaderFolder::ARCHIVE_NAME);
    EXPECT_EQ(retrieve.GetBifName("NOWHERE", CResRetrieve::TYPE_ITM), "");
    // The type groups in order of first appearance.
    EXPECT_EQ(retrieve.FindTypeGroup(CResRetrieve::TYPE_SPL), 0);
    // The order of AddResource calls decides these numbers: SPWI101 opens the SPL group, SPWI10A
    // the BAM group and SWORD1 the ITM group. The later SWORD1 spell joins group 0 and opens no
    // fourth one.
    EXPECT_EQ(retrieve.FindTypeGroup(CResRetrieve::TYPE_BAM), 1);
    EXPECT_EQ(retrieve.FindTypeGroup(CResRetrieve::TYPE_ITM), 2);
    EXPECT_EQ(retrieve.FindTypeGroup(CResRetrieve::TYPE_2DA), -1);
}

TEST_F(CResRetrieveTest, ArchiveEntriesAreMatchedByLocatorAndTheWholeTypeWord)
{
    m_folder.AddResource("FIRST", CResRetrieve::TYPE_ITM, "first");
    m_folder.AddResource("SECOND", CResRetrieve::TYPE_ITM, "second");
    m_folder.AddResource("THIRD", CResRetrieve::TYPE_ITM, "third");
    m_folder.SetNumberedTexts(1);
    // The second flag holds the archive back; its bytes are rearranged below and written by hand.
    m_folder.Write(true, false, true);
    // The archive's file entries in the order 2, 0, 1; the third's type word gets 0x10000 added.
    std::vector<BYTE> aArchive = m_folder.ArchiveBytes();
    // File entries start right after the 20-byte header and take 16 bytes each, so three of them
    // fill 48 bytes.
    std::vector<BYTE> aEntries(aArchive.begin() + 20, aArchive.begin() + 20 + 48);
    // The third entry moves to byte 20 and the first two to bytes 36 and 52. An entry's place no
    // longer equals its locator, so a reader that used the locator as an index would land on the
    // wrong entry. The data stays where it was.
    std::copy(aEntries.begin() + 32, aEntries.begin() + 48, aArchive.begin() + 20);
    std::copy(aEntries.begin(), aEntries.begin() + 32, aArchive.begin() + 36);
    // The type is a 32-bit word at byte 12 of an entry, so a 1 at byte 14 sets its upper half.
    // THIRD, now at the front, would still match if just the low 16 bits were compared.
    WriteUint16LE(aArchive.data() + 20 + 14, 1);
    m_folder.WriteFile("data/TEST.bif", aArchive);
    CResRetrieve retrieve;
    EXPECT_EQ(Contents(retrieve.GetResource("FIRST", CResRetrieve::TYPE_ITM)), "first");
    EXPECT_EQ(Contents(retrieve.GetResource("SECOND", CResRetrieve::TYPE_ITM)), "second");
    EXPECT_EQ(Contents(retrieve.GetResource("THIRD", CResRetrieve::TYPE_ITM)), "<none>");
}

TEST_F(CResRetrieveTest, ArchiveNamesAreReadWhereTheKeyHeaderPlacesThem)
{
    m_folder.AddResource("SWORD1", CResRetrieve::TYPE_ITM, "sword");
    m_folder.SetNumberedTexts(1);
    m_folder.Write(false, true, true);
    // The key with 16 bytes between its header and its archive entries: archive entries at 40.
    std::vector<BYTE> aKey = m_folder.KeyBytes();
    // Filler of 0xEE rather than zeros makes a reader that assumes archive entries at byte 24 pick
    // up nonsense instead of an empty entry.
    aKey.insert(aKey.begin() + 24, 16, 0xEE);
    WriteUint32LE(aKey.data() + 16, 40);
    // Offsets in the key count from the start of the file, so those pointing behind the inserted
    // bytes grow by 16: the resource table's here, and the archive name's in the first archive
    // entry below.
    WriteUint32LE(aKey.data() + 20, ReadUint32LE(aKey.data() + 20) + 16);
    WriteUint32LE(aKey.data() + 40 + 4, ReadUint32LE(aKey.data() + 40 + 4) + 16);
    m_folder.WriteFile("tessel.key", aKey);
    CResRetrieve retrieve;
    EXPECT_EQ(retrieve.GetBifName("SWORD1", CResRetrieve::TYPE_ITM), FigviewReaderFolder::ARCHIVE_NAME);
    EXPECT_EQ(Contents(retrieve.GetResource("SWORD1", CResRetrieve::TYPE_ITM)), "sword");
}

TEST_F(CResRetrieveTest, DamagedArchivesFailWithTheFileOpenErrorNamingThemAndEntriesPastTheEndAreNotFound)
{
    m_folder.AddResource("SWORD1", CResRetrieve::TYPE_ITM, "sword");
    m_folder.SetNumberedTexts(1);
    m_folder.Write();
    const std::vector<BYTE> aGood = m_folder.ArchiveBytes();
    struct SCase {
        const char* szWhat;
        std::vector<BYTE> aArchive; // empty: no archive file
        bool bOpenError;
    };
    std::vector<BYTE> aCompressed = aGood;
    aCompressed[3] = 'C';
    std::vector<BYTE> aTablePast = aGood;
    // A count of 1000 puts the table's end at 20 + 1000 × 16 = 16020, far beyond this small
    // archive.
    WriteUint32LE(aTablePast.data() + 8, 1000);
    std::vector<BYTE> aHugeTable = aGood;
    // In 32 bits the table's size wraps to 0xFFFFFFF0, and adding the offset 0xFFFFFFF0 leaves
    // 0xFFFFFFE0. Read as signed that is -32, which would pass for a place before the file's end,
    // so the check needs wider arithmetic.
    WriteUint32LE(aHugeTable.data() + 8, 0xFFFFFFFF);
    WriteUint32LE(aHugeTable.data() + 16, 0xFFFFFFF0);
    std::vector<BYTE> aDataPast = aGood;
    // Offset plus this size wraps in 32 bits to one less than the offset, which would look like a
    // place inside the file.
    WriteUint32LE(aDataPast.data() + 20 + 8, 0xFFFFFFFF);
    std::vector<BYTE> aOffsetPast = aGood;
    // With the 5 bytes of "sword", 0xFFFFFFFE + 5 wraps to 3 in 32 bits, again seemingly inside
    // the file.
    WriteUint32LE(aOffsetPast.data() + 20 + 4, 0xFFFFFFFE);
    const std::vector<BYTE> aShort(aGood.begin(), aGood.begin() + 19);
    const SCase cases[] = {
        { "missing", {}, true },
        { "compressed", aCompressed, true },
        { "shorter than its header", aShort, true },
        { "file table past its end", aTablePast, true },
        { "file table of 2^32 - 1 entries near 2^32", aHugeTable, true },
        { "entry data past the end", aDataPast, false },
        { "entry offset near 2^32", aOffsetPast, false },
        { "good", aGood, false },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        // Writing a file first gives the removal below something to remove, whatever the case
        // before left behind.
        m_folder.Dir().WriteFile("data/TEST.bif", "");
        if (c.aArchive.empty()) {
            ASSERT_EQ(remove((m_folder.Dir() / "data/TEST.bif").c_str()), 0);
        } else {
            m_folder.WriteFile("data/TEST.bif", c.aArchive);
        }
        // Construction stands outside the try block because a damaged archive must not disturb it;
        // the archive's error belongs to GetResource. A new retriever per case also keeps an
        // archive opened earlier from being reused.
        CResRetrieve retrieve;
        if (c.bOpenError) {
            try {
                retrieve.GetResource("SWORD1", CResRetrieve::TYPE_ITM);
                ADD_FAILURE() << "no file-open error";
            } catch (const EFOpenError& e) {
                // The message carries the archive's name with a backslash, although the test
                // writes the file through a forward slash.
                EXPECT_NE(std::string(e.Message).find("data\\TEST.bif"), std::string::npos) << e.Message;
            }
        } else {
            EXPECT_EQ(Contents(retrieve.GetResource("SWORD1", CResRetrieve::TYPE_ITM)),
                c.aArchive == aGood ? "sword" : "<none>");
        }
    }
}

TEST_F(CResRetrieveTest, TalkTableTextsAsStoredAndLessOneLineFeed)
{
    m_folder.SetTexts({ "abc\n", "abc\n\n", "", "a\r\nb", "past the end" });
    m_folder.Write(true, true, false);
    // Text 4's length runs a byte past the file's end.
    std::vector<BYTE> aTlk = m_folder.TalkTableBytes();
    // Entries of 26 bytes follow the 18-byte header, with the text's length at byte 22 of an
    // entry. "past the end" has 12 characters and closes the file, so 13 asks for one byte too
    // many.
    WriteUint32LE(aTlk.data() + 18 + 26 * 4 + 22, 13);
    m_folder.WriteFile("dialog.tlk", aTlk);
    m_folder.AddResource("X", 1, "x"); // the key needs an entry
    CResRetrieve retrieve;
    EXPECT_EQ(retrieve.GetTlkCount(), 5);
    // GetTlkString returns the text untouched, while GetString drops a single final line feed:
    // "abc\n\n" becomes "abc\n", and the one inside "a\r\nb" stays. The overlong text 4 reads as
    // empty in both, without an error.
    const char* const aStored[] = { "abc\n", "abc\n\n", "", "a\r\nb", "" };
    const char* const aString[] = { "abc", "abc\n", "", "a\r\nb", "" };
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(retrieve.GetTlkString(i), aStored[i]);
        EXPECT_EQ(retrieve.GetString(i), aString[i]);
    }
    // These are one below the first reference, one above the last, and the largest int, whose
    // product with the 26-byte entry size does not fit in 32 bits.
    for (int nRef : { -1, 5, 0x7FFFFFFF }) {
        SCOPED_TRACE(nRef);
        EXPECT_THROW(retrieve.GetTlkString(nRef), EStringListError);
        EXPECT_THROW(retrieve.GetString(nRef), EStringListError);
    }
    char aHeader[4] = {};
    // ReadTlk answers 1 when the bytes were read and 0 when they were not. Position 0 seeks
    // explicitly, because the text lookups above moved the file's position.
    EXPECT_EQ(retrieve.ReadTlk(0, aHeader, 4), 1);
    EXPECT_EQ(std::string(aHeader, 4), "TLK ");
    EXPECT_EQ(retrieve.ReadTlk(-1, aHeader, 4), 1); // on from where it was
    EXPECT_EQ(retrieve.ReadTlk(100000, aHeader, 4), 0);
}

TEST_F(CResRetrieveTest, AKeyFileThatCannotBeReadFailsConstructionNamingThePathAndTheReason)
{
    m_folder.SetNumberedTexts(1);
    m_folder.Write(false, true, true);
    try {
        CResRetrieve retrieve;
        ADD_FAILURE() << "constructed without a key file";
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.Message).find(m_folder.Dir() / "tessel.key"), std::string::npos) << e.Message;
    }
    // These 8 bytes are a proper start of a key, so it is the length that must be reported and not
    // the signature.
    m_folder.WriteFile("tessel.key", FigviewBytes("KEY V1  "));
    try {
        CResRetrieve retrieve;
        ADD_FAILURE() << "constructed with a damaged key file";
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.Message).find("shorter than its 24-byte header"), std::string::npos)
            << e.Message;
    }
}

TEST_F(CResRetrieveTest, ATalkTableThatCannotBeOpenedEndsTheProgramWithZero)
{
    m_folder.AddResource("X", 1, "x");
    m_folder.SetNumberedTexts(3);
    m_folder.Write();
    std::vector<BYTE> aCountPast = m_folder.TalkTableBytes();
    // Four entries would end at 18 + 4 × 26 = 122, while the file has three, ending at 96, and a
    // few bytes of text.
    WriteUint32LE(aCountPast.data() + 10, 4);
    std::vector<BYTE> aHugeCount = m_folder.TalkTableBytes();
    // In 32 bits, 0xFFFFFFFF × 26 + 18 comes to 0xFFFFFFF8, or -8 as a signed number, which a
    // narrow comparison with the file size would let through.
    WriteUint32LE(aHugeCount.data() + 10, 0xFFFFFFFF);
    // Ten bytes stop right before the count field. The empty vector in the list below stands for
    // no file at all.
    const std::vector<BYTE> aTen(aCountPast.begin(), aCountPast.begin() + 10);
    const std::vector<BYTE> aCases[] = { {}, aTen, aCountPast, aHugeCount };
    m_folder.Dir().WriteFile(
        "LANGUAGE.TXT", "[Character Viewer]\r\nCloseTKII=Closing.\r\nCantOpenDialogTlk=No talk table.\r\n");
    for (const std::vector<BYTE>& aTlk : aCases) {
        SCOPED_TRACE(aTlk.size());
        if (aTlk.empty()) {
            remove((m_folder.Dir() / "dialog.tlk").c_str());
        } else {
            m_folder.WriteFile("dialog.tlk", aTlk);
        }
        try {
            CResRetrieve retrieve;
            ADD_FAILURE() << "constructed";
        } catch (const SProgramEnd& end) {
            EXPECT_EQ(end.nCode, 0);
        }
        // One box holds both language texts, the reason first and the closing notice after a line
        // feed, whatever their order in the language file.
        EXPECT_EQ(m_aBoxes, std::vector<std::string> { "error: No talk table.\nClosing." });
        m_aBoxes.clear();
    }
    // Without the language file the box holds the line feed alone.
    remove((m_folder.Dir() / "LANGUAGE.TXT").c_str());
    // The talk table on disk is still the last case's, so construction fails again, this time
    // without texts to show.
    EXPECT_THROW(CResRetrieve(), SProgramEnd);
    EXPECT_EQ(m_aBoxes, std::vector<std::string> { "error: \n" });
}

TEST_F(CResRetrieveTest, TextResourcesAreLinesAndAMissingOneIsAnEmptyListNamedAfterIt)
{
    // The literal has 10 characters, so a length of 11 takes in its closing zero byte. The text
    // ends there, and the "e" behind the second zero must not turn up as a line.
    m_folder.AddResource(
        "LINES", CResRetrieve::TYPE_2DA, std::string("a\r\nb\rc\n\nd\n", 11) + std::string("\0e", 2));
    m_folder.AddResource("EMPTY", CResRetrieve::TYPE_2DA, "");
    m_folder.SetNumberedTexts(1);
    m_folder.Write();
    CResRetrieve retrieve;
    std::unique_ptr<TStringList> pLines(retrieve.GetTextResource("LINES", CResRetrieve::TYPE_2DA));
    // A pair "\r\n", a lone "\r" and a lone "\n" each end one line, so "\n\n" yields an empty
    // line, and the last line feed opens no sixth.
    ASSERT_EQ(pLines->Count(), 5);
    const char* const aExpected[] = { "a", "b", "c", "", "d" };
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(pLines->Strings(i), aExpected[i]);
    }
    std::unique_ptr<TStringList> pEmpty(retrieve.GetTextResource("EMPTY", CResRetrieve::TYPE_2DA));
    EXPECT_EQ(pEmpty->Count(), 0);
    // Callers get a list object even for an absent resource, so they can search it without a null
    // check.
    std::unique_ptr<TStringList> pMissing(retrieve.GetTextResource("MISSING", CResRetrieve::TYPE_2DA));
    EXPECT_EQ(pMissing->Count(), 0);
    EXPECT_EQ(pMissing->IndexOf("x"), -1);
    try {
        // The list carries the resource's name into its index error, which tells the reader of the
        // message which table was lacking.
        pMissing->Strings(3);
        ADD_FAILURE() << "no index error";
    } catch (const EStringListError& e) {
        EXPECT_NE(std::string(e.Message).find("MISSING"), std::string::npos) << e.Message;
    }
}

} // namespace
