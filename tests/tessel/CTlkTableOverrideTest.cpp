// Tests of the talk-table override pair: numbers and block offsets, the free list, the entry
// table's sizes and growth, Commit, the transfer from a host to a client, hostile files and
// blobs, and stores and removals from one thread while another fetches.
#include "CTlkTableOverride.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CDimmFixture.h"
#include "COverrideHeaderFixture.h"
#include "CTlkTable.h"
#include "CTlkWriter.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

using Fixture = COverrideHeaderFixture;
// End mark of a block chain and of the free list. Offset 0 would not do for this, since a text
// file may hold a block there.
constexpr DWORD NONE = 0xFFFFFFFFu;
constexpr STRREF FIRST = CTlkTableOverride::FIRST_NEW_STRREF;

std::vector<BYTE> ReadBytes(const std::string& sPath)
{
    // A missing file gives an empty vector, so a size check tells it from real content. Tests also
    // read the text file of a pair that is still open, which works only because a store or removal
    // has reached the file by the time its call returns.
    std::ifstream in(sPath, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

BOOL WriteBytes(const std::string& sPath, const std::vector<BYTE>& aBytes)
{
    // Loops write the same name again, so the old content has to go: a longer file from the pass
    // before would leave its tail behind the new bytes.
    std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
    return out.good();
}

DWORD U32(const std::vector<BYTE>& a, size_t nOffset)
{
    // A field past the end gives a marker that differs from NONE, so a file that is too short
    // fails the comparison instead of passing for the end of a chain.
    return nOffset + 4 <= a.size() ? ReadUint32LE(a.data() + nOffset) : 0xDEADBEEFu;
}

} // namespace

// Runs each test inside the root folder of the base fixture, with "temp" for the pair under test
// and "host" for a second pair that plays the other machine. The pair starts closed; a test opens
// it with CreatePair, Open or OpenDefault. Header() reads what Commit wrote, while OffsetOf looks
// at the entry table in memory, so the two differ until a commit.
class CTlkTableOverrideTest : public CDimmFixture {
protected:
    void BeforeStart() override
    {
        // The length is passed because the literal contains null bytes: built from the pointer
        // alone, the string would stop after 5 of its 12 bytes.
        ASSERT_TRUE(WriteFile("hd0:\\override\\DMBEEP.WAV", std::string("RIFF\x04\0\0\0WAVE", 12)));
    }

    void SetUp() override
    {
        CDimmFixture::SetUp();
        // The default pair lives in "temp" under the working folder.
        char szCurrent[4096];
        ASSERT_NE(getcwd(szCurrent, sizeof(szCurrent)), nullptr);
        m_sPreviousFolder = szCurrent;
        // The pair's file names are relative, so the working folder must change before the two
        // folders are made and before a pair opens its files.
        ASSERT_EQ(chdir(Root().c_str()), 0);
        ASSERT_EQ(mkdir("temp", 0755), 0);
        ASSERT_EQ(mkdir("host", 0755), 0);
        m_pPair = std::make_unique<CTlkTableOverride>();
    }

    void TearDown() override
    {
        // The pair is destroyed while the working folder is still the one its relative names start
        // from, and before the base fixture takes down the rest.
        m_pPair.reset();
        Tessel().cNetwork.m_bSessionOpen = FALSE;
        Tessel().cNetwork.m_bSessionHosting = FALSE;
        if (g_bLoggingOn) {
            LogClose();
            g_bLoggingOn = 0;
        }
        // The working folder belongs to the whole process; left unchanged, the next test would
        // remember this test's root as the folder to return to.
        EXPECT_EQ(chdir(m_sPreviousFolder.c_str()), 0);
        CDimmFixture::TearDown();
    }

    CTlkTableOverride& Pair() { return *m_pPair; }
    void CreatePair() { Pair().Create("temp/t.toh", "temp/t.tot"); }
    std::vector<BYTE> Header() const { return ReadBytes(Root() + "/temp/t.toh"); }
    std::vector<BYTE> Text() const { return ReadBytes(Root() + "/temp/t.tot"); }

    STRREF AddNew(CTlkTableOverride& pair, const std::string& sText)
    {
        STR_RES str;
        str.szText = CString(sText.data(), static_cast<int>(sText.size()));
        return pair.AddNew(str);
    }
    STRREF AddNew(const std::string& sText) { return AddNew(Pair(), sText); }

    // The text under strref, "<none>" when the pair has no entry.
    static std::string FetchText(CTlkTableOverride& pair, STRREF strref)
    {
        STR_RES str;
        if (!pair.Fetch(strref, str)) {
            return "<none>";
        }
        return std::string(str.szText, static_cast<size_t>(str.szText.GetLength()));
    }
    std::string FetchText(STRREF strref) { return FetchText(Pair(), strref); }

    DWORD OffsetOf(STRREF strref)
    {
        const TLK_OVERRIDE_ENTRY* pEntry = Pair().m_cHeader.Find(strref);
        return pEntry != nullptr ? pEntry->offset : 0xDEADBEEFu;
    }

    // Logging into files of the root, for the checks of logged refusals.
    void StartLog()
    {
        // TearDown goes by this flag to decide whether the log has to be closed.
        g_bLoggingOn = 1;
        LogOpenFiles((Root() + "/talk.log").c_str(), (Root() + "/talk.err").c_str());
    }
    std::string Log() const
    {
        const std::vector<BYTE> a = ReadBytes(Root() + "/talk.log");
        return std::string(a.begin(), a.end());
    }

    std::string m_sPreviousFolder;
    std::unique_ptr<CTlkTableOverride> m_pPair;
};

// ---- numbers, blocks and the free list -------------------------------------------------------------

TEST_F(CTlkTableOverrideTest, NewNumbersAndTheirBlocks)
{
    CreatePair();
    // A new text file is only the 4-byte free-list head. A block takes 524 bytes, so the first
    // runs from 4 to 528 and the second starts there.
    EXPECT_EQ(Text().size(), 4u);
    EXPECT_EQ(AddNew("a note"), FIRST);
    EXPECT_EQ(OffsetOf(FIRST), 4u); // not 0: the head is written first
    EXPECT_EQ(Text().size(), 528u);
    EXPECT_EQ(AddNew("another"), FIRST + 1);
    EXPECT_EQ(OffsetOf(FIRST + 1), 528u);
    // Removal frees the number as well as the block. The head then names block 4, the next AddNew
    // gets FIRST and block 4 back, and the head returns to NONE because the list is empty again.
    Pair().Remove(FIRST);
    EXPECT_EQ(U32(Text(), 0), 4u);
    EXPECT_EQ(FetchText(FIRST), "<none>");
    EXPECT_EQ(AddNew("third"), FIRST);
    EXPECT_EQ(OffsetOf(FIRST), 4u);
    EXPECT_EQ(U32(Text(), 0), NONE);
    EXPECT_EQ(FetchText(FIRST), "third");
    EXPECT_EQ(FetchText(FIRST + 1), "another");
}

TEST_F(CTlkTableOverrideTest, TextLengthsAndBlocks)
{
    // A block holds 512 bytes of text, and a text that fills one goes on to another: 511
    // characters take one block, 512 take two, and 1100 take three (512 + 512 + 76), which is 3 *
    // 524 = 1572 bytes. The last row shows that white space at the end of a text does not come
    // back.
    const struct {
        std::string sText;
        DWORD nGrowth;
        std::string sBack;
    } cases[] = {
        { std::string(511, 'a'), 524, std::string(511, 'a') },
        { std::string(512, 'b'), 1048, std::string(512, 'b') }, // the second block stays empty
        { std::string(1100, 'c'), 1572, std::string(1100, 'c') },
        { "abc \t\n", 524, "abc" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sText.size());
        // Create on the same names starts both files afresh, so each length is measured from a
        // 4-byte text file.
        CreatePair();
        const STRREF strref = AddNew(c.sText);
        EXPECT_EQ(Text().size(), 4 + c.nGrowth);
        EXPECT_EQ(FetchText(strref), c.sBack);
    }
}

TEST_F(CTlkTableOverrideTest, FreedBlocksAreUsedBeforeTheFileGrows)
{
    CreatePair();
    const STRREF a = AddNew(std::string(1100, 'A'));
    std::vector<BYTE> aText = Text();
    ASSERT_EQ(aText.size(), 1576u);
    // A block keeps its previous link at byte 4 and its next link at byte 520, behind the text.
    // The three blocks lie at 4, 528 and 1052, and the file ends at 4 + 3 * 524 = 1576.
    EXPECT_EQ(U32(aText, 4 + 520), 528u);
    EXPECT_EQ(U32(aText, 528 + 520), 1052u);
    EXPECT_EQ(U32(aText, 1052 + 520), NONE);
    EXPECT_EQ(U32(aText, 528 + 4), 4u); // previous links
    EXPECT_EQ(U32(aText, 1052 + 4), 528u);

    // The chain is freed as a whole: the head names its first block, and the links lead on to 528
    // and 1052. Storing "B" then takes only block 4 and moves the head to 528.
    Pair().Remove(a);
    EXPECT_EQ(U32(Text(), 0), 4u);

    const STRREF b = AddNew("B");
    EXPECT_EQ(OffsetOf(b), 4u);
    EXPECT_EQ(U32(Text(), 0), 528u);

    const std::string sC = std::string(1100, 'C');
    // Three blocks are needed and two are free, so the text takes 528 and 1052 and the third block
    // is appended at 1576. That empties the free list and brings the file to 1576 + 524 = 2100
    // bytes.
    const STRREF c = AddNew(sC);
    aText = Text();
    EXPECT_EQ(OffsetOf(c), 528u);
    EXPECT_EQ(U32(aText, 528 + 520), 1052u);
    EXPECT_EQ(U32(aText, 1052 + 520), 1576u);
    EXPECT_EQ(U32(aText, 1576 + 520), NONE);
    EXPECT_EQ(U32(aText, 0), NONE);
    EXPECT_EQ(aText.size(), 2100u);
    EXPECT_EQ(FetchText(b), "B");
    EXPECT_EQ(FetchText(c), sC);
}

TEST_F(CTlkTableOverrideTest, SoundWithoutTextStoresNoBlock)
{
    CreatePair();
    STR_RES str;
    str.SetSound(CResRef("DMBEEP"));
    str.nPitchVariance = 5;
    str.nVolumeVariance = 6;
    // Checked before storing, so that a sound name the STR_RES did not keep is not mistaken for a
    // loss in the pair.
    ASSERT_TRUE(str.GetSoundName() == "DMBEEP");
    Pair().Add(42, str);
    const TLK_OVERRIDE_ENTRY* pEntry = Pair().m_cHeader.Find(42);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->flags, static_cast<DWORD>(CTlkTable::FLAG_SOUND));
    EXPECT_EQ(Text().size(), 4u);

    STR_RES out;
    // Fetch fills in only what the entry has. Without the text flag the caller's text stays, so a
    // caller that reuses one STR_RES will still see the old text after a successful fetch.
    out.szText = "caller's";
    EXPECT_TRUE(Pair().Fetch(42, out));
    EXPECT_STREQ(out.szText, "caller's");
    EXPECT_TRUE(out.GetSoundName() == "DMBEEP");
    EXPECT_EQ(out.nPitchVariance, 5u);
    EXPECT_EQ(out.nVolumeVariance, 6u);
}

TEST_F(CTlkTableOverrideTest, AddReplacesALiveEntry)
{
    CreatePair();
    STR_RES str;
    str.szText = "first";
    Pair().Add(7, str);
    str.szText = "second";
    Pair().Add(7, str);
    EXPECT_EQ(FetchText(7), "second");
    // The first text's block was freed and taken again.
    EXPECT_EQ(Text().size(), 528u);
}

TEST_F(CTlkTableOverrideTest, ClosedPairStoresNothingButStillNumbers)
{
    // The caller gets an ordinary number although nothing was stored, so the number returned is no
    // proof that the text was kept.
    EXPECT_EQ(AddNew("lost"), FIRST);
    EXPECT_EQ(FetchText(FIRST), "<none>");
    EXPECT_FALSE(Pair().IsOpen());
    CreatePair();
    AddNew("kept");
    // Close does not commit. The block of "kept" is in the text file, but the entry that leads to
    // it existed only in memory and is lost here.
    Pair().Close();
    EXPECT_EQ(FetchText(FIRST), "<none>");
    Pair().Remove(FIRST); // nothing
    Pair().Open("temp/t.toh", "temp/t.tot"); // never committed: the header file is empty
    EXPECT_EQ(FetchText(FIRST), "<none>");
}

// ---- the entry table and Commit ---------------------------------------------------------------------

TEST_F(CTlkTableOverrideTest, LoadedTablesGetOneAndAHalfTimesTheirCount)
{
    // A count of 100 gives 150 slots, which is also the size of a new table; 1000 gives 1500, so
    // it is the second pass that shows the size following the count.
    for (DWORD n : { 100u, 1000u }) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(WriteBytes("temp/n.toh", Fixture::MakeHeaderOfN(n)));
        std::vector<std::string> aTexts;
        for (DWORD i = 0; i < n; i++) {
            aTexts.push_back("text " + std::to_string(i));
        }
        ASSERT_TRUE(WriteBytes("temp/n.tot", Fixture::MakeTextFile(aTexts)));
        Pair().Open("temp/n.toh", "temp/n.tot");
        EXPECT_EQ(Pair().m_cHeader.m_nTableSize, n * 3 / 2);
        EXPECT_EQ(FetchText(FIRST), "text 0");
        EXPECT_EQ(FetchText(FIRST + n - 1), "text " + std::to_string(n - 1));
    }
}

TEST_F(CTlkTableOverrideTest, FullTableGrowsByOneSlot)
{
    CreatePair();
    EXPECT_EQ(Pair().m_cHeader.m_nTableSize, 150u);
    // The 150 new numbers run on without a gap and fill every slot, so the table must not grow
    // before the next one.
    for (int i = 0; i < 150; i++) {
        AddNew("n" + std::to_string(i));
    }
    EXPECT_EQ(Pair().m_cHeader.m_nTableSize, 150u);
    const STRREF last = AddNew("one more");
    EXPECT_EQ(last, FIRST + 150);
    EXPECT_EQ(Pair().m_cHeader.m_nTableSize, 151u);
    EXPECT_EQ(FetchText(last), "one more");
    // The slot of a number depends on the table size, so growing must keep the older entries
    // within reach of a lookup too.
    EXPECT_EQ(FetchText(FIRST + 17), "n17");
    Pair().Commit();
    EXPECT_EQ(Header().size(), 20u + 28u * 151u);
    EXPECT_EQ(Header().size(), 4248u);
}

TEST_F(CTlkTableOverrideTest, CommitWritesLiveEntriesInSlotOrder)
{
    CreatePair();
    EXPECT_EQ(Pair().m_cHeader.m_header.nField4, 1u);
    STR_RES str;
    str.szText = "x";
    // With 150 slots, 151 falls into slot 1 (151 - 150). Commit goes by slot and not by number or
    // order of adding, so 151 is written ahead of 149.
    Pair().Add(151, str); // slot 1
    Pair().Add(149, str); // slot 149
    Pair().Add(3, str); // slot 3
    Pair().Remove(3);
    Pair().Commit();
    const std::vector<BYTE> a = Header();
    // A 20-byte head and two entries of 28 bytes make 76. The entries start at 20 and 48, each
    // with its number first and its flags 4 bytes later; the count at 12 leaves out the removed
    // entry.
    ASSERT_EQ(a.size(), 76u);
    EXPECT_EQ(memcmp(a.data(), "TLK ", 4), 0);
    EXPECT_EQ(U32(a, 4), 1u);
    EXPECT_EQ(U32(a, 8), 0u);
    EXPECT_EQ(U32(a, 12), 2u);
    EXPECT_EQ(U32(a, 16), 0u);
    EXPECT_EQ(U32(a, 20), 151u);
    EXPECT_EQ(U32(a, 24), static_cast<DWORD>(CTlkTable::FLAG_TEXT)); // the removed mark is never written
    EXPECT_EQ(U32(a, 48), 149u);

    // Reopened, the two live entries read back and the removed one stays away.
    Pair().Close();
    Pair().Open("temp/t.toh", "temp/t.tot");
    EXPECT_EQ(FetchText(151), "x");
    EXPECT_EQ(FetchText(149), "x");
    EXPECT_EQ(FetchText(3), "<none>");
}

// ---- host and client -----------------------------------------------------------------------------------

TEST_F(CTlkTableOverrideTest, TransferFromHostToClient)
{
    CTlkTableOverride host;
    // The host works in a folder of its own, because Marshal writes the default pair in "temp" and
    // the two sides would otherwise share files.
    host.Create("host/h.toh", "host/h.tot");
    AddNew(host, "a note");
    host.Commit();
    Tessel().cNetwork.m_bSessionOpen = TRUE;
    Tessel().cNetwork.m_bSessionHosting = TRUE;
    // The header file is 20 + 28 bytes and the text file 4 + 524. GetDataSize counts only these;
    // the blob also carries a 4-byte length before each part, hence 576 + 8 = 584, with the second
    // length at 4 + 48 = 52.
    EXPECT_EQ(host.GetDataSize(), 48u + 528u);
    std::vector<BYTE> aBlob(584, 0xEE);
    EXPECT_EQ(host.GetData(aBlob.data(), 584), 584u);
    EXPECT_EQ(U32(aBlob, 0), 48u);
    EXPECT_EQ(U32(aBlob, 52), 528u);
    EXPECT_FALSE(Pair().Marshal("", aBlob.data(), 584)); // this machine hosts

    Tessel().cNetwork.m_bSessionHosting = FALSE;
    // The first argument has no effect on where the data goes: the parts land in the default
    // pair's files, byte for byte as the host committed them.
    ASSERT_TRUE(Pair().Marshal("ignored", aBlob.data(), 584));
    EXPECT_EQ(ReadBytes("temp/default.toh"), ReadBytes("host/h.toh"));
    EXPECT_EQ(ReadBytes("temp/default.tot"), ReadBytes("host/h.tot"));
    // The pair was closed before and is closed again; the entries show after the next opening.
    EXPECT_FALSE(Pair().IsOpen());
    EXPECT_EQ(FetchText(FIRST), "<none>");
    Pair().OpenDefault();
    EXPECT_EQ(FetchText(FIRST), "a note");

    // A client does not answer; the buffer stays as it was.
    std::vector<BYTE> aUntouched(584, 0x5A);
    // The host pair is still open and still has its entry; the cleared hosting flag alone makes it
    // answer with 0.
    EXPECT_EQ(host.GetData(aUntouched.data(), 584), 0u);
    EXPECT_EQ(aUntouched, std::vector<BYTE>(584, 0x5A));
    Tessel().cNetwork.m_bSessionOpen = FALSE;
    EXPECT_FALSE(Pair().Marshal("", aBlob.data(), 584)); // no game open
    EXPECT_EQ(FetchText(FIRST), "a note");
}

TEST_F(CTlkTableOverrideTest, ClosedHostSendsTheDefaultPair)
{
    Pair().Create(CTlkTableOverride::DEFAULT_HEADER_FILE, CTlkTableOverride::DEFAULT_TEXT_FILE);
    AddNew("from disk");
    // The commit is needed because the calls below find the pair closed and take the entries from
    // its files on disk.
    Pair().Commit();
    Pair().Close();
    Tessel().cNetwork.m_bSessionOpen = TRUE;
    Tessel().cNetwork.m_bSessionHosting = TRUE;
    const DWORD nSize = Pair().GetDataSize();
    EXPECT_EQ(nSize, 48u + 528u);
    EXPECT_FALSE(Pair().IsOpen()); // opened for the call only
    std::vector<BYTE> aBlob(nSize + 8);
    EXPECT_EQ(Pair().GetData(aBlob.data(), nSize + 8), nSize + 8);
    EXPECT_FALSE(Pair().IsOpen());
    // A buffer of another size than the pair takes is refused whole: nothing is written, the
    // pair is closed again, and the program goes on.
    for (DWORD nWrong : { 0u, 4u, 8u, nSize, nSize + 7, nSize + 9, nSize + 100 }) {
        SCOPED_TRACE(nWrong);
        std::vector<BYTE> aWrong(nSize + 100, 0x5A);
        EXPECT_EQ(Pair().GetData(aWrong.data(), nWrong), 0u);
        EXPECT_EQ(aWrong, std::vector<BYTE>(nSize + 100, 0x5A));
        EXPECT_FALSE(Pair().IsOpen());
    }
    EXPECT_EQ(Pair().GetData(nullptr, nSize + 8), 0u);
}

// A closed host that lacks the default pair (or one of its files) answers a demand empty and
// makes no file: a peer's demand only reads.
TEST_F(CTlkTableOverrideTest, ClosedHostWithoutThePairSendsNothingAndMakesNoFile)
{
    struct Row {
        const char* szCase;
        BOOL bHeader;
        BOOL bText;
    };
    const Row aRows[] = { { "neither file", FALSE, FALSE }, { "the header only", TRUE, FALSE },
        { "the text only", FALSE, TRUE } };
    Tessel().cNetwork.m_bSessionOpen = TRUE;
    Tessel().cNetwork.m_bSessionHosting = TRUE;
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        // Each row starts with neither file, whatever the row before has left. Removing a file
        // that is not there only fails, and the result is ignored.
        std::remove(CTlkTableOverride::DEFAULT_HEADER_FILE);
        std::remove(CTlkTableOverride::DEFAULT_TEXT_FILE);
        if (r.bHeader) {
            ASSERT_TRUE(WriteBytes(CTlkTableOverride::DEFAULT_HEADER_FILE, { 1, 2, 3 }));
        }
        if (r.bText) {
            ASSERT_TRUE(WriteBytes(CTlkTableOverride::DEFAULT_TEXT_FILE, { 4, 5 }));
        }
        // One file alone counts for nothing: the size is 0, not the 3 or 2 bytes that are present.
        EXPECT_EQ(Pair().GetDataSize(), 0u);
        std::vector<BYTE> aBlob(16, 0x5A);
        EXPECT_EQ(Pair().GetData(aBlob.data(), 16), 0u);
        EXPECT_EQ(aBlob, std::vector<BYTE>(16, 0x5A));
        EXPECT_FALSE(Pair().IsOpen());
        struct stat st;
        // Each file must exist exactly when the row put it there, so an opening that creates the
        // missing one would be caught here.
        EXPECT_EQ(stat(CTlkTableOverride::DEFAULT_HEADER_FILE, &st) == 0, r.bHeader != FALSE);
        EXPECT_EQ(stat(CTlkTableOverride::DEFAULT_TEXT_FILE, &st) == 0, r.bText != FALSE);
    }
}

TEST_F(CTlkTableOverrideTest, HostileBlobsLeaveThePairAlone)
{
    Pair().Create(CTlkTableOverride::DEFAULT_HEADER_FILE, CTlkTableOverride::DEFAULT_TEXT_FILE);
    const STRREF mine = AddNew("mine");
    Pair().Commit();
    const std::vector<BYTE> aHeaderBefore = ReadBytes("temp/default.toh");
    const std::vector<BYTE> aTextBefore = ReadBytes("temp/default.tot");
    // Without an open session Marshal refuses any blob, and the refusals below would say nothing
    // about the checks on its content.
    Tessel().cNetwork.m_bSessionOpen = TRUE;
    StartLog();

    // A good blob: h = 20, t = 4.
    std::vector<BYTE> aGood = { 20, 0, 0, 0 };
    const std::vector<BYTE> aHeader = Fixture::MakeHeader({});
    aGood.insert(aGood.end(), aHeader.begin(), aHeader.end());
    // The blob so far is the length h and 20 header bytes, 24 in all. These two calls extend it
    // with the length t at 24 and the text part at 28, which makes 32.
    Fixture::Patch32(aGood, 24, 4);
    Fixture::Patch32(aGood, 28, NONE);
    ASSERT_EQ(aGood.size(), 32u);

    std::vector<std::vector<BYTE>> aBlobs;
    // Seven bytes cannot hold even the two 4-byte lengths.
    aBlobs.push_back(std::vector<BYTE>(7, 0));
    std::vector<BYTE> aHuge = aGood;
    Fixture::Patch32(aHuge, 0, 0xFFFFFFF0u);
    aBlobs.push_back(aHuge);
    std::vector<BYTE> aLong = aGood;
    Fixture::Patch32(aLong, 24, 5); // t one byte more than present
    aBlobs.push_back(aLong);
    std::vector<BYTE> aShort = aGood;
    Fixture::Patch32(aShort, 24, 3); // one byte left over
    aBlobs.push_back(aShort);
    std::vector<BYTE> aText = aGood;
    Fixture::Patch32(aText, 24, 0xFFFFFFF8u); // 8 + h + t wraps to the size in 32 bits
    aBlobs.push_back(aText);
    // A refusal must leave the open pair, its entries in memory and both files untouched, so the
    // lengths have to be checked before anything is closed or written.
    for (size_t i = 0; i < aBlobs.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Pair().Marshal("", aBlobs[i].data(), static_cast<DWORD>(aBlobs[i].size())));
        EXPECT_TRUE(Pair().IsOpen());
        EXPECT_EQ(FetchText(mine), "mine");
        EXPECT_EQ(ReadBytes("temp/default.toh"), aHeaderBefore);
        EXPECT_EQ(ReadBytes("temp/default.tot"), aTextBefore);
    }
    EXPECT_NE(Log().find("talk-table override transfer refused"), std::string::npos) << Log();

    // The good blob is taken (the pair stays open, with the empty table of a new pair).
    EXPECT_TRUE(Pair().Marshal("", aGood.data(), static_cast<DWORD>(aGood.size())));
    EXPECT_TRUE(Pair().IsOpen());
    // A transfer replaces the pair and does not merge into it, so the client's own entry is gone.
    EXPECT_EQ(FetchText(mine), "<none>");
    EXPECT_EQ(ReadBytes("temp/default.tot"), std::vector<BYTE>(4, 0xFF));
}

// ---- hostile files --------------------------------------------------------------------------------------

TEST_F(CTlkTableOverrideTest, DamagedHeaderFilesGiveEmptyTables)
{
    const std::vector<BYTE> aThree = Fixture::MakeHeaderOfN(3);
    std::vector<BYTE> aTlx = aThree;
    memcpy(aTlx.data(), "TLX ", 4);
    std::vector<BYTE> aAllCount = Fixture::MakeHeader({});
    // The count lies at offset 12. Taken at its word, it would call for more than four billion
    // entries in a file that has none.
    Fixture::Patch32(aAllCount, 12, 0xFFFFFFFFu);
    const struct {
        const char* szName;
        std::vector<BYTE> aHeader;
        const char* szLogged;
    } cases[] = {
        { "ten bytes", std::vector<BYTE>(aThree.begin(), aThree.begin() + 10), "shorter than 20 bytes" },
        { "TLX", aTlx, "signature" },
        { "count 0xFFFFFFFF", aAllCount, "count" },
    };
    StartLog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        ASSERT_TRUE(WriteBytes("temp/d.toh", c.aHeader));
        ASSERT_TRUE(WriteBytes("temp/d.tot", Fixture::MakeTextFile({ "a", "b", "c" })));
        Pair().Open("temp/d.toh", "temp/d.tot");
        // This is the size a newly created pair gets, so a rejected header leaves the table as if
        // the pair were new.
        EXPECT_EQ(Pair().m_cHeader.m_nTableSize, 150u);
        EXPECT_TRUE(Pair().IsOpen()); // the text file still opens
        EXPECT_EQ(FetchText(FIRST), "<none>");
        // The log is not emptied between the passes, so each case looks for a different word.
        EXPECT_NE(Log().find(c.szLogged), std::string::npos) << Log();
        // The pair works.
        EXPECT_EQ(FetchText(AddNew("new")), "new");
    }
}

TEST_F(CTlkTableOverrideTest, CountIsCutToTheEntriesPresent)
{
    std::vector<BYTE> aHeader = Fixture::MakeHeaderOfN(3);
    // The file claims ten entries but has 20 + 3 * 28 + 1 = 105 bytes. The 85 bytes after the head
    // make three whole entries, and the odd byte must not be read as a fourth.
    Fixture::Patch32(aHeader, 12, 10);
    aHeader.push_back(0x55); // part of a fourth entry
    ASSERT_TRUE(WriteBytes("temp/c.toh", aHeader));
    ASSERT_TRUE(WriteBytes("temp/c.tot", Fixture::MakeTextFile({ "a", "b", "c" })));
    StartLog();
    Pair().Open("temp/c.toh", "temp/c.tot");
    // One and a half times such a small count would be far below 150, so this also shows that the
    // table does not start smaller than that.
    EXPECT_EQ(Pair().m_cHeader.m_nTableSize, 150u);
    EXPECT_EQ(FetchText(FIRST), "a");
    EXPECT_EQ(FetchText(FIRST + 1), "b");
    EXPECT_EQ(FetchText(FIRST + 2), "c");
    EXPECT_NE(Log().find("count"), std::string::npos) << Log();
}

TEST_F(CTlkTableOverrideTest, BadLinksEndEveryWalk)
{
    // Blocks: 4 links to itself; 528 and 1052 link to each other; 1576 links past the end.
    std::vector<BYTE> aText = Fixture::MakeTextFile({}, NONE);
    Fixture::AppendBlock(aText, NONE, "self", 4);
    Fixture::AppendBlock(aText, NONE, "ping", 1052);
    Fixture::AppendBlock(aText, 528, "pong", 528);
    Fixture::AppendBlock(aText, NONE, "lost", 0x10000);
    Fixture::AppendBlock(aText, NONE, "spare", NONE);
    ASSERT_TRUE(WriteBytes("temp/b.tot", aText));
    // Each row begins with the number and ends with the offset of its first block. The last two
    // offsets lie so near the signed and unsigned 32-bit limits that adding a block's 524 bytes
    // would overflow, so a range check must not rely on such a sum.
    ASSERT_TRUE(WriteBytes("temp/b.toh",
        Fixture::MakeHeader({ { 1, 1, "", 0, 0, 4 }, { 2, 1, "", 0, 0, 528 }, { 3, 1, "", 0, 0, 1576 },
            { 4, 1, "", 0, 0, 0x7FFFFFF0u }, { 5, 1, "", 0, 0, 0xFFFFFF00u } })));
    Pair().Open("temp/b.toh", "temp/b.tot");
    EXPECT_EQ(FetchText(1), "self");
    // The walk reads 528, then 1052, and ends when the link leads back to 528, so each text
    // appears once.
    EXPECT_EQ(FetchText(2), "pingpong");
    EXPECT_EQ(FetchText(3), "lost");
    EXPECT_EQ(FetchText(4), "");
    EXPECT_EQ(FetchText(5), "");

    // Removing them ends too, and what is freed can be used again without a hang.
    for (STRREF strref = 1; strref <= 5; strref++) {
        Pair().Remove(strref);
    }
    for (int i = 0; i < 6; i++) {
        // A text of 600 characters takes two blocks, so the six need twelve. The file has only
        // five, which carries the loop through the freed blocks and on into appending.
        const STRREF strref = AddNew(std::string(600, static_cast<char>('k' + i)));
        EXPECT_EQ(FetchText(strref), std::string(600, static_cast<char>('k' + i)));
    }
}

TEST_F(CTlkTableOverrideTest, FreeLinkPastTheEndEndsTheFreeList)
{
    ASSERT_TRUE(WriteBytes("temp/f.toh", Fixture::MakeHeader({})));
    ASSERT_TRUE(WriteBytes("temp/f.tot", Fixture::MakeTextFile({ "free" }, 0x40000)));
    Pair().Open("temp/f.toh", "temp/f.tot");
    // The head names 0x40000 in a file of 528 bytes. The list is treated as empty: the new block
    // is appended at 528 and the head is rewritten as NONE, while the block at 4 stays out of use.
    const STRREF strref = AddNew("appended");
    EXPECT_EQ(OffsetOf(strref), 528u);
    EXPECT_EQ(U32(ReadBytes("temp/f.tot"), 0), NONE);
    EXPECT_EQ(FetchText(strref), "appended");
}

TEST_F(CTlkTableOverrideTest, OldFilesWithABlockAtZeroStillRead)
{
    // A text file whose first block shares its first bytes with the free-list head.
    std::vector<BYTE> aText;
    Fixture::AppendBlock(aText, NONE, "at zero", NONE);
    ASSERT_TRUE(WriteBytes("temp/z.tot", aText));
    // Offset 0 is a valid place for a text and must not be read as "no text"; the entry's flags
    // say whether there is one.
    ASSERT_TRUE(WriteBytes("temp/z.toh", Fixture::MakeHeader({ { 9, 1, "", 0, 0, 0 } })));
    Pair().Open("temp/z.toh", "temp/z.tot");
    EXPECT_EQ(FetchText(9), "at zero");
}

// ---- threads -------------------------------------------------------------------------------------------

// One thread fetches through the talk table while another stores and removes 10,000 times; run
// under the thread checker. Afterwards every live entry reads back exactly as stored.
TEST_F(CTlkTableOverrideTest, ConcurrentFetchWhileStoringAndRemoving)
{
    CTlkWriter writer;
    std::string sError;
    // This text becomes number 0, which the storing thread never touches, so the fetching thread
    // can expect "Hello" at any moment.
    ASSERT_TRUE(writer.AddEntry(CTlkTable::FLAG_TEXT, "Hello", "", 0, 0, nullptr, sError));
    CWriteStream out;
    ASSERT_TRUE(writer.Write(out, sError));
    ASSERT_TRUE(WriteBytes("dialog.tlk", out.Buffer()));
    CTlkTable table;
    ASSERT_TRUE(table.AddTlkFile("dialog.tlk", 0, 0, TRUE));
    table.m_cOverride.Create("temp/x.toh", "temp/x.tot");

    std::atomic<BOOL> bStop { FALSE };
    std::atomic<int> nBad { 0 };
    std::thread fetcher([&]() {
        STRREF strref = FIRST;
        while (!bStop) {
            STR_RES str;
            if (!table.Fetch(0, str) || strcmp(str.szText, "Hello") != 0) {
                nBad++;
            }
            // The result is not checked, because the number may be stored or removed at this very
            // moment. The call is here to read the table and the chains while they change.
            table.Fetch(strref, str);
            strref = strref == FIRST + 40 ? FIRST : strref + 1;
        }
    });
    std::map<STRREF, std::string> live;
    for (int i = 0; i < 10000; i++) {
        // Two passes store for each one that removes: 6667 stores and 3333 removals leave 3334
        // live entries. That is far beyond the first 150 slots, so the table also grows while the
        // other thread reads it.
        if (i % 3 == 2 && !live.empty()) {
            auto it = live.begin();
            std::advance(it, i % live.size());
            table.m_cOverride.Remove(it->first);
            live.erase(it);
        } else {
            // The padding runs from 0 to 1200 characters in steps of 300, so the texts take one to
            // three blocks and freed chains of different lengths are used again.
            const std::string sText
                = "s" + std::to_string(i) + std::string(static_cast<size_t>(i % 5) * 300, '.');
            STR_RES str;
            str.szText = sText.c_str();
            live[table.m_cOverride.AddNew(str)] = sText;
        }
    }
    // The flag must be set before the join, or the fetching loop never ends. No ASSERT may stand
    // between the thread's start and the join: its early return would destroy a thread that is
    // still joinable, which ends the program.
    bStop = TRUE;
    fetcher.join();
    EXPECT_EQ(nBad.load(), 0);
    for (const auto& [strref, sText] : live) {
        STR_RES str;
        ASSERT_TRUE(table.Fetch(strref, str)) << strref;
        ASSERT_EQ(std::string(str.szText), sText) << strref;
    }
}
