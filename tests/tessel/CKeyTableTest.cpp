// Tests of the key table: the hash, sizing, collisions and probing, removal, growth with held
// objects, the shared objects, the key file (accepted and refused forms, the archive block),
// directory scans and re-reading the key file, and lookups while another thread changes the table.
#include "ForkDeathTests.h"
#include "CKeyTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CKeyFixture.h"
#include "CKeyTableEntry.h"
#include "CRes.h"
#include "CTestTessel.h"
#include "TempDir.h"
#include "TsLog.h"
#include "WaitUntil.h"
#include "afx/CPtrList.h"
#include "afx/CStringList.h"
#include "stream/ByteOrder.h"
#include "win32/TestHooks.h"

namespace {

// Locators of loose files count down by 0x00100000 for each folder index: folder 0 has 0xFFF00000,
// folder 1 has 0xFFE00000, and folder 5 has 0xFFF00000 - 5 * 0x00100000 = 0xFFA00000. Packed
// resources in these tests have small locators, so the value alone tells where an entry came from.
const WORD TYPE_BAM = 1000;
const WORD TYPE_ITM = 1005;
const WORD TYPE_2DA = 1012;
const DWORD LOOSE_DIR0 = 0xFFF00000;
const DWORD LOOSE_DIR1 = 0xFFE00000;

// A resource kind that counts its destructions.
class CCountingRes : public CRes {
public:
    // The counter is shared by all objects of this class, so SetUp puts it back to 0 for each
    // test. Objects a test puts on its own stack count too, when the test's scope ends.
    ~CCountingRes() override { s_nDestroyed++; }
    static int s_nDestroyed;
};
int CCountingRes::s_nDestroyed = 0;

// The test application with the game's types the tests use and a counting factory.
class CKeyTestTessel : public CTestTessel {
public:
    explicit CKeyTestTessel(const char* szFolder)
        : CTestTessel(szFolder)
    {
    }
    CRes* AllocResObject(WORD /*nType*/) override
    {
        // Counted before the failure switch is looked at, so a call that answers null counts as
        // well. Tests use the count to tell a new object from a shared one, and to show that the
        // factory was not asked at all.
        m_nAllocCalls++;
        return m_bFactoryFails ? nullptr : new CCountingRes();
    }
    WORD ExtensionToResType(const CString& sExtension) override
    {
        // The two extensions are compared without regard to case, so FOO.2DA and foo.2da give the
        // same type. Others, such as bam, go to CTessel's own mapping, which is called by name and
        // so passes over the direct base class.
        if (sExtension.CompareNoCase("ITM") == 0) {
            return TYPE_ITM;
        }
        if (sExtension.CompareNoCase("2DA") == 0) {
            return TYPE_2DA;
        }
        return CTessel::ExtensionToResType(sExtension);
    }

    BOOL m_bFactoryFails = FALSE;
    int m_nAllocCalls = 0;
};

class CKeyTableTest : public ::testing::Test {
protected:
    // Logging is off while the application object is built and is switched off again after it,
    // whatever the constructor leaves in the flag. Tests that look at the logs turn it on
    // themselves and open their own files.
    void SetUp() override
    {
        PlResetTestHooks();
        CTessel::FRAME_RATE = 30;
        g_bLoggingOn = 0;
        m_pApp = std::make_unique<CKeyTestTessel>(m_dir.Path().c_str());
        g_bLoggingOn = 0;
        CCountingRes::s_nDestroyed = 0;
    }
    // The table is a member of the fixture and lives on after this call, so it has to be released
    // here, while the application still exists. The global pointer is cleared after the reset so
    // that it does not point to a destroyed application.
    void TearDown() override
    {
        m_table.Release();
        m_pApp.reset();
        g_pTessel = nullptr;
        LogClose();
        g_bLoggingOn = 0;
    }

    BOOL Load(const std::vector<BYTE>& aKey, const CStringList* pDirectories = nullptr)
    {
        // The name is the one that shows up in the error log lines; the bytes come from memory and
        // no file of that name is opened.
        return m_table.LoadKeyFileFromBytes(
            aKey.data(), static_cast<DWORD>(aKey.size()), "Tessel.key", pDirectories);
    }
    // The slot number is the distance of the found entry from slot 0, which works because the
    // slots lie in one array. 0xFFFFFFFF stands for a missing key. The tests use it to see where
    // probing put an entry, which the lookup itself does not tell.
    DWORD SlotOf(const char* szName, WORD nType)
    {
        const CKeyTableEntry* pEntry = m_table.FindKey(szName, nType);
        return pEntry == nullptr ? 0xFFFFFFFF : static_cast<DWORD>(pEntry - m_table.GetSlot(0));
    }
    std::vector<std::string> NamesOfType(WORD nType)
    {
        std::vector<std::string> names;
        // The list belongs to the caller and is freed here, while the entries it points to stay in
        // the table. The names come in slot order, not in the order they were added, and the
        // collision tests rely on that.
        std::unique_ptr<CPtrList> pList(m_table.GetEntriesOfType(nType));
        POSITION pos = pList->GetHeadPosition();
        while (pos != nullptr) {
            const CKeyTableEntry* pEntry = static_cast<const CKeyTableEntry*>(pList->GetNext(pos));
            names.push_back(static_cast<const char*>(pEntry->m_resRef.GetResRefStr()));
        }
        return names;
    }
    DWORD CountEntries()
    {
        DWORD n = 0;
        for (DWORD i = 0; i < m_table.GetTableSize(); i++) {
            n += m_table.GetSlot(i)->IsEmpty() ? 0 : 1;
        }
        return n;
    }
    // The lines written to the error log since the logs were opened (the banner left out).
    std::vector<std::string> ErrorLines()
    {
        // The whole file is read from disk and cut at line ends, so a message of several lines
        // would count as several. A last line without a line end is still taken, and empty lines
        // are left out.
        std::string sText = m_dir.ReadFile("Test.err");
        std::vector<std::string> lines;
        size_t nStart = 0;
        while (nStart < sText.size()) {
            size_t nEnd = sText.find('\n', nStart);
            std::string sLine
                = sText.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
            if (!sLine.empty() && sLine.find("Start Logging Session") == std::string::npos) {
                lines.push_back(sLine);
            }
            if (nEnd == std::string::npos) {
                break;
            }
            nStart = nEnd + 1;
        }
        return lines;
    }

    // Members are destroyed in reverse order, so the folder goes last, after the table and the
    // application that were using it.
    TempDir m_dir;
    std::unique_ptr<CKeyTestTessel> m_pApp;
    CKeyTable m_table;
};

TEST(CKeyTableHashTest, SlotsOfTheHash)
{
    // The last four rows are the ground for the collision tests. In a table of 1027 slots C0007,
    // C4945 and C5779 all hash to 1026, the last slot, while C1177 hashes to 1, the slot where the
    // third of them ends up after wrapping.
    const struct {
        const char* szName;
        WORD nType;
        DWORD nSize;
        DWORD nSlot;
    } cases[] = {
        { "ABC", 1, 2200, 1157 },
        { "AR0602", 1010, 2200, 1560 }, // 376 if the sums were not kept to 32 bits
        { "\xE9", 1, 2200, 117 }, // 1877 if the byte were taken as signed
        { "SWORD01", 1005, 2200, 1931 },
        { "ABCDEFGH", 1, 2200, 261 },
        { "C0007", 1012, 1027, 1026 },
        { "C4945", 1012, 1027, 1026 },
        { "C5779", 1012, 1027, 1026 },
        { "C1177", 1012, 1027, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(CKeyTable::Hash(CResRef(c.szName), c.nType, c.nSize), c.nSlot);
    }
}

TEST(CKeyTableHashTest, TableSizes)
{
    // The sizes up to 100000 match 1024 + count * 20 / 17 with the fraction dropped. For 1000 this
    // is 1024 + 1176 = 2200, for 3 it is 1024 + 3 = 1027, and for 17 it is 1024 + 20 = 1044. The
    // largest count would need more than 32 bits, and 0xFFFFFFFF reports that.
    EXPECT_EQ(CKeyTable::GetTableSizeFor(1000), 2200u);
    EXPECT_EQ(CKeyTable::GetTableSizeFor(3), 1027u);
    EXPECT_EQ(CKeyTable::GetTableSizeFor(0), 1024u);
    EXPECT_EQ(CKeyTable::GetTableSizeFor(17), 1044u); // exactly 20, not 19.999...
    EXPECT_EQ(CKeyTable::GetTableSizeFor(100000), 118671u);
    EXPECT_EQ(CKeyTable::GetTableSizeFor(0xFFFFFFFF), 0xFFFFFFFFu); // does not fit
}

TEST_F(CKeyTableTest, KeyFilesAreSizedByTheirResourceCount)
{
    // Three keys of falling size go into the same table one after the other. The exact entry
    // counts show that a load replaces the old contents and does not add to them.
    CKeyFixture big;
    big.AddArchive("data\\ARCHIVE1.bif", 1, 0x001);
    for (int i = 0; i < 1000; i++) {
        char szName[16];
        snprintf(szName, sizeof(szName), "R%04d", i);
        ASSERT_TRUE(big.AddResource(szName, TYPE_2DA, static_cast<DWORD>(i)));
    }
    ASSERT_TRUE(Load(big.Build()));
    EXPECT_EQ(m_table.GetTableSize(), 2200u);
    EXPECT_EQ(CountEntries(), 1000u);
    EXPECT_TRUE(m_table.IsLoaded());

    ASSERT_TRUE(Load(CKeyFixture::CollisionKey()));
    EXPECT_EQ(m_table.GetTableSize(), 1027u);
    EXPECT_EQ(CountEntries(), 3u);

    // A key with an archive but no resources is accepted and gives an empty table of the smallest
    // size. Refusal needs both counts to be 0, as the NO_ENTRIES case shows.
    ASSERT_TRUE(Load(CKeyFixture::OneArchiveKey()));
    EXPECT_EQ(m_table.GetTableSize(), 1024u);
    EXPECT_EQ(CountEntries(), 0u);
    EXPECT_EQ(m_table.GetBiffCount(), 1u);
}

TEST_F(CKeyTableTest, CollisionsProbeForwardAndWrapToSlotZero)
{
    ASSERT_TRUE(Load(CKeyFixture::CollisionKey()));
    // All three names want slot 1026. The first gets it, the second wraps to 0 and the third goes
    // on to 1, so a probe that stopped at the end of the table would lose two of them.
    EXPECT_EQ(SlotOf("C0007", TYPE_2DA), 1026u);
    EXPECT_EQ(SlotOf("C4945", TYPE_2DA), 0u);
    EXPECT_EQ(SlotOf("C5779", TYPE_2DA), 1u);
    // The list follows the slots 0, 1 and 1026, so the name that was added first comes last.
    EXPECT_EQ(NamesOfType(TYPE_2DA), (std::vector<std::string> { "C4945", "C5779", "C0007" }));
    // The collision key gives its names the locators 0, 1 and 2 in the order C0007, C4945, C5779.
    // The answer 2 shows that the lookup went past the two other names in the run.
    EXPECT_EQ(m_table.GetResID("C5779", TYPE_2DA), 2u);
    // The same name with another type is another resource.
    EXPECT_EQ(m_table.FindKey("C0007", TYPE_ITM), nullptr);
    EXPECT_EQ(m_table.GetResID("C0007", TYPE_ITM), 0xFFFFFFFFu);
    EXPECT_TRUE(NamesOfType(TYPE_ITM).empty());
}

// A lookup ends at the first empty slot. If removing C0007 just emptied slot 1026, C4945 and
// C5779, which start their search there, could no longer be found. The entries after the gap are
// therefore placed again: C4945 moves from 0 to 1026, C5779 from 1 to 0, and slot 1 becomes free.
TEST_F(CKeyTableTest, RemoveKeyPlacesTheFollowingRunAgainAndKeepsHeldObjectsBound)
{
    ASSERT_TRUE(Load(CKeyFixture::CollisionKey()));
    // The object is taken before the removal so that its entry moves while in use. The object
    // points to the entry and the entry to the object, and both links must survive the move.
    CRes* pRes = m_table.GetResObject("C4945", TYPE_2DA);
    ASSERT_NE(pRes, nullptr);

    m_table.RemoveKey("C0007", TYPE_2DA);
    EXPECT_EQ(m_table.FindKey("C0007", TYPE_2DA), nullptr);
    EXPECT_EQ(SlotOf("C4945", TYPE_2DA), 1026u);
    EXPECT_EQ(SlotOf("C5779", TYPE_2DA), 0u);
    EXPECT_TRUE(m_table.GetSlot(1)->IsEmpty());
    EXPECT_EQ(NamesOfType(TYPE_2DA), (std::vector<std::string> { "C5779", "C4945" }));

    // The held object followed its entry.
    EXPECT_EQ(pRes->m_pKey.load(), m_table.FindKey("C4945", TYPE_2DA));
    EXPECT_TRUE(pRes->GetResRef() == "C4945");
    EXPECT_EQ(pRes->GetType(), TYPE_2DA);
    m_table.ReleaseResObject(pRes);
    EXPECT_EQ(CCountingRes::s_nDestroyed, 1);
    // The release has to find the entry at its new slot. Had the object kept the old address, it
    // would have touched slot 0, where C5779 now lies.
    EXPECT_EQ(m_table.FindKey("C4945", TYPE_2DA)->m_pRes, nullptr);

    // Slot 1 is where C1177 belongs by its hash, so landing there shows that the slot freed by the
    // move can be used again. Had it still been taken, the key would have gone on to slot 2.
    ASSERT_TRUE(m_table.AddKey("C1177", TYPE_2DA, 7));
    EXPECT_EQ(SlotOf("C1177", TYPE_2DA), 1u);
}

TEST_F(CKeyTableTest, RemovingAnEntryWhoseObjectIsHeldKeepsTheObjectUntilItsLastRelease)
{
    ASSERT_TRUE(Load(CKeyFixture::CollisionKey()));
    CRes* pRes = m_table.GetResObject("C0007", TYPE_2DA);
    // The second call adds a user to the same object, so two releases are due. This lets the test
    // tell the first release after the removal from the last one.
    ASSERT_EQ(m_table.GetResObject("C0007", TYPE_2DA), pRes);
    m_table.RemoveKey("C0007", TYPE_2DA);
    EXPECT_EQ(m_table.FindKey("C0007", TYPE_2DA), nullptr);
    // With its entry gone from the table, the object still answers its name and locator, so
    // holders can go on using it until they release it.
    EXPECT_TRUE(pRes->GetResRef() == "C0007");
    EXPECT_EQ(pRes->GetID(), 0u);

    m_table.ReleaseResObject(pRes);
    EXPECT_EQ(CCountingRes::s_nDestroyed, 0);
    m_table.ReleaseResObject(pRes);
    EXPECT_EQ(CCountingRes::s_nDestroyed, 1);

    // Added again, the name gets a new object; one still held when the table is cleared goes too.
    ASSERT_TRUE(m_table.AddKey("C0007", TYPE_2DA, 9));
    CRes* pAgain = m_table.GetResObject("C0007", TYPE_2DA);
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(pAgain->GetID(), 9u);
    // The object is removed with one user left and is not released. Clear destroys it all the
    // same, so pAgain must not be used after that call. The count of 2 is this object and the one
    // released above.
    m_table.RemoveKey("C0007", TYPE_2DA);
    m_table.Clear();
    EXPECT_EQ(CCountingRes::s_nDestroyed, 2);
    EXPECT_EQ(m_table.GetTableSize(), 0u);
}

TEST_F(CKeyTableTest, GrowthByOneBlockKeepsEveryEntryAndHeldObjectsBound)
{
    // A table made for 0 resources has 1024 slots. The loop fills all of them without growth, so
    // the table grows when no slot is free and not at some lower fill level.
    ASSERT_TRUE(m_table.CreateTable(0));
    ASSERT_EQ(m_table.GetTableSize(), 1024u);
    char szName[16];
    for (int i = 0; i < 1024; i++) {
        snprintf(szName, sizeof(szName), "K%04d", i);
        ASSERT_TRUE(m_table.AddKey(szName, TYPE_2DA, static_cast<DWORD>(i)));
    }
    EXPECT_EQ(m_table.GetTableSize(), 1024u);
    CRes* pRes = m_table.GetResObject("K0000", TYPE_2DA);
    ASSERT_NE(pRes, nullptr);

    // The 1025th key finds no free slot and adds one block of 128: 1024 + 128 = 1152.
    ASSERT_TRUE(m_table.AddKey("K1024", TYPE_2DA, 1024));
    EXPECT_EQ(m_table.GetTableSize(), 1152u);
    // The slot of a name depends on the table size, so growth has to place every entry again. That
    // is why all 1025 keys are looked up and not just the new one.
    for (int i = 0; i <= 1024; i++) {
        snprintf(szName, sizeof(szName), "K%04d", i);
        ASSERT_EQ(m_table.GetResID(szName, TYPE_2DA), static_cast<DWORD>(i)) << szName;
    }
    // The entry is looked up again after the growth, since entry addresses from before it no
    // longer count. The user count must have come along too, or the single release below would not
    // destroy the object.
    CKeyTableEntry* pEntry = m_table.FindKey("K0000", TYPE_2DA);
    EXPECT_EQ(pRes->m_pKey.load(), pEntry);
    EXPECT_EQ(pEntry->m_pRes, pRes);
    EXPECT_EQ(pEntry->m_nUsers, 1);
    EXPECT_TRUE(pRes->GetResRef() == "K0000");
    m_table.ReleaseResObject(pRes);
    EXPECT_EQ(CCountingRes::s_nDestroyed, 1);
}

TEST_F(CKeyTableTest, AnEmptyTableGrowsOnItsFirstKey)
{
    // The lookup comes before the first key on purpose: the table has no slots yet, so there is no
    // size to hash with, and the answer must still be null.
    EXPECT_EQ(m_table.FindKey("A", 1), nullptr);
    ASSERT_TRUE(m_table.AddKey("A", 1, 5));
    EXPECT_EQ(m_table.GetTableSize(), CKeyTable::GROW_SLOTS);
    EXPECT_EQ(m_table.GetResID("A", 1), 5u);
}

TEST_F(CKeyTableTest, TheEmptyNameIsNeverAKey)
{
    ASSERT_TRUE(m_table.CreateTable(0));
    // An empty name marks a free slot, so an entry stored under it could not be told from one. It
    // is refused when adding, and lookups with it must not answer a free slot as if it were a
    // match.
    EXPECT_FALSE(m_table.AddKey(CResRef(), TYPE_2DA, 1));
    EXPECT_EQ(m_table.FindKey(CResRef(), TYPE_2DA), nullptr);
    EXPECT_EQ(m_table.FindKey(CResRef(), 0xFFFF), nullptr); // not an empty slot either
    EXPECT_EQ(m_table.GetResObject(CResRef(), TYPE_2DA), nullptr);
    EXPECT_EQ(m_table.GetResID(CResRef(), TYPE_2DA), 0xFFFFFFFFu);
    // The list of type 0xFFFF must be empty although the table has 1024 free slots. Unbound
    // objects carry the same type value, so it means no type and is not one to search for.
    EXPECT_TRUE(NamesOfType(0xFFFF).empty());
    // The request for an object with the empty name was turned down before the factory was called.
    EXPECT_EQ(m_pApp->m_nAllocCalls, 0);
}

TEST_F(CKeyTableTest, SharedObjects)
{
    ASSERT_TRUE(Load(CKeyFixture::CollisionKey()));
    // SetUp leaves logging off, so it is turned on and real files are opened here. Without this
    // the later check that nothing was logged would pass for the wrong reason.
    g_bLoggingOn = 1;
    LogOpenFiles((m_dir / "Test.log").c_str(), (m_dir / "Test.err").c_str());

    CRes* pFirst = m_table.GetResObject("C4945", TYPE_2DA);
    // Passing TRUE as the third argument changes nothing about the sharing: the same object comes
    // back, the factory is not called again and a second user is counted.
    CRes* pSecond = m_table.GetResObject("C4945", TYPE_2DA, TRUE);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pSecond, pFirst);
    EXPECT_EQ(m_pApp->m_nAllocCalls, 1);
    EXPECT_EQ(m_table.FindKey("C4945", TYPE_2DA)->m_nUsers, 2);
    EXPECT_EQ(pFirst->GetID(), 1u);
    EXPECT_TRUE(pFirst->GetResRef() == "C4945");
    EXPECT_EQ(pFirst->GetType(), TYPE_2DA);

    m_table.ReleaseResObject(pFirst);
    EXPECT_EQ(CCountingRes::s_nDestroyed, 0);
    EXPECT_EQ(m_table.FindKey("C4945", TYPE_2DA)->m_nUsers, 1);
    // Each successful GetResObject needs one release. The same pointer is released twice here
    // because pFirst and pSecond are equal, and the second call takes the users from 1 to 0 and
    // destroys the object.
    m_table.ReleaseResObject(pFirst);
    EXPECT_EQ(CCountingRes::s_nDestroyed, 1);
    EXPECT_EQ(m_table.FindKey("C4945", TYPE_2DA)->m_pRes, nullptr);
    EXPECT_EQ(m_table.FindKey("C4945", TYPE_2DA)->m_nUsers, 0);

    CRes* pNew = m_table.GetResObject("C4945", TYPE_2DA);
    // A new object is recognised by the number of factory calls. Comparing pointers would prove
    // nothing, because the new object may lie at the address of the destroyed one.
    EXPECT_EQ(m_pApp->m_nAllocCalls, 2);
    m_table.ReleaseResObject(pNew);

    // Unknown names give null; nothing is logged.
    EXPECT_EQ(m_table.GetResObject("NOSUCH", TYPE_2DA), nullptr);
    EXPECT_EQ(m_table.GetResObject("C4945", TYPE_ITM), nullptr);
    EXPECT_EQ(m_table.GetResID("NOSUCH", TYPE_2DA), 0xFFFFFFFFu);
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_EQ(m_dir.ReadFile("Test.log").find("NOSUCH"), std::string::npos);

    // A factory that answers null: null, and the entry stays without object or user.
    m_pApp->m_bFactoryFails = TRUE;
    EXPECT_EQ(m_table.GetResObject("C5779", TYPE_2DA), nullptr);
    EXPECT_EQ(m_table.FindKey("C5779", TYPE_2DA)->m_pRes, nullptr);
    // The user count must stay 0 after the failed call. The caller got null and has nothing to
    // release, so a user counted here would never go away.
    EXPECT_EQ(m_table.FindKey("C5779", TYPE_2DA)->m_nUsers, 0);

    // Null and unbound objects are ignored.
    m_table.ReleaseResObject(nullptr);
    CCountingRes loose;
    m_table.ReleaseResObject(&loose);
    EXPECT_EQ(loose.GetType(), 0xFFFF);
    EXPECT_TRUE(loose.GetResRef().IsEmpty());
}

TEST_F(CKeyTableTest, ChangedLocatorsReachTheirObjects)
{
    ASSERT_TRUE(Load(CKeyFixture::CollisionKey()));
    CRes* pIdle = m_table.GetResObject("C0007", TYPE_2DA);
    CRes* pDemanded = m_table.GetResObject("C4945", TYPE_2DA);
    ASSERT_NE(pIdle, nullptr);
    ASSERT_NE(pDemanded, nullptr);
    // The demand count is set by hand, which makes the object count as demanded without any data
    // being loaded. An object in this state must not have its locator changed under its user.
    pDemanded->m_nDemands = 1;

    // AddKey with the same locator changes nothing; another locator reaches the object.
    ASSERT_TRUE(m_table.AddKey("C0007", TYPE_2DA, 0));
    EXPECT_EQ(pIdle->m_dwFlags.load(), 0u);
    // Adding a name and type that exist already changes the locator of the entry. The idle object
    // takes the new one at once and needs no reload mark.
    ASSERT_TRUE(m_table.AddKey("C0007", TYPE_2DA, LOOSE_DIR0));
    EXPECT_EQ(pIdle->GetID(), LOOSE_DIR0);
    EXPECT_EQ(pIdle->m_dwFlags.load() & CRES_RELOAD_ON_RELEASE, 0u);
    // A demanded object keeps its locator until its last release.
    ASSERT_TRUE(m_table.AddKey("C4945", TYPE_2DA, LOOSE_DIR0));
    EXPECT_EQ(m_table.GetResID("C4945", TYPE_2DA), LOOSE_DIR0);
    // Entry and object now differ on purpose: the table answers the new locator, the object keeps
    // 1 and is marked to reload on release.
    EXPECT_EQ(pDemanded->GetID(), 1u);
    EXPECT_EQ(pDemanded->m_dwFlags.load(), CRES_RELOAD_ON_RELEASE);

    // SetResID: the same rules; an unchanged locator and unbound objects are left alone.
    pDemanded->m_dwFlags = 0;
    // The new locator is compared with that of the entry, which already is LOOSE_DIR0, and not
    // with the object's, which still is 1. So nothing changes and the cleared mark stays clear.
    m_table.SetResID(pDemanded, LOOSE_DIR0);
    EXPECT_EQ(pDemanded->m_dwFlags.load(), 0u);
    m_table.SetResID(pDemanded, 0xFFD00005);
    EXPECT_EQ(m_table.GetResID("C4945", TYPE_2DA), 0xFFD00005u);
    EXPECT_EQ(pDemanded->GetID(), 1u);
    EXPECT_EQ(pDemanded->m_dwFlags.load(), CRES_RELOAD_ON_RELEASE);
    m_table.SetResID(pIdle, 0xFFD00007);
    EXPECT_EQ(pIdle->GetID(), 0xFFD00007u);
    m_table.SetResID(nullptr, 1);
    CCountingRes loose;
    // An object without an entry has nothing whose locator could be set, so even its own stays 0.
    m_table.SetResID(&loose, 5);
    EXPECT_EQ(loose.GetID(), 0u);

    // The demand is taken back by hand as it was set, so that the object is idle again when its
    // last user releases it.
    pDemanded->m_nDemands = 0;
    m_table.ReleaseResObject(pIdle);
    m_table.ReleaseResObject(pDemanded);
    EXPECT_EQ(CCountingRes::s_nDestroyed, 2);
}

TEST_F(CKeyTableTest, AnUnloadedTableLeavesObjectsAloneWhenALocatorChanges)
{
    // The table is made directly and no key file is loaded. In this state a changed locator
    // reaches the entry, here 1 becoming 2, but is not passed on to the object, in contrast to the
    // test above with a loaded key.
    ASSERT_TRUE(m_table.CreateTable(0));
    ASSERT_TRUE(m_table.AddKey("A", TYPE_2DA, 1));
    CRes* pRes = m_table.GetResObject("A", TYPE_2DA);
    ASSERT_TRUE(m_table.AddKey("A", TYPE_2DA, 2));
    EXPECT_EQ(m_table.GetResID("A", TYPE_2DA), 2u);
    EXPECT_EQ(pRes->GetID(), 1u);
    m_table.ReleaseResObject(pRes);
}

TEST_F(CKeyTableTest, TheKeyFileGivesResourcesAndTheArchiveBlock)
{
    CKeyFixture key;
    ASSERT_EQ(key.AddArchive("data\\ARCHIVE1.bif", 123456, 0x001), 0u);
    // The two location bits add up to 0x014, the value expected further down. AddArchive answers
    // the index of the archive, which the later calls use.
    ASSERT_EQ(key.AddArchive("data\\DISC13.bif", 77, 0x004 | 0x010), 1u);
    ASSERT_TRUE(key.AddRawResource("sword01\0", TYPE_ITM, 0x00000004));
    // Names take 8 bytes and end at their first zero, so the xyz after it must be ignored and the
    // key is ABC. The entry above has its zero in the last byte.
    ASSERT_TRUE(key.AddRawResource("abc\0xyz\0", TYPE_2DA, 0x00100003));
    ASSERT_TRUE(key.AddResource("TILESET1", 1003, 0x00004000));
    const std::vector<BYTE> aKey = key.Build();
    ASSERT_FALSE(aKey.empty()) << key.GetError();
    // Through a real file, named as the application names it.
    m_dir.WriteFile("Tessel.key", std::string(aKey.begin(), aKey.end()));
    ASSERT_TRUE(m_table.LoadKeyFile((m_dir / "Tessel.key").c_str(), nullptr));

    EXPECT_EQ(m_table.GetResID("SWORD01", TYPE_ITM), 0x00000004u);
    EXPECT_EQ(m_table.GetResID("ABC", TYPE_2DA), 0x00100003u);
    EXPECT_EQ(m_table.GetResID("TILESET1", 1003), 0x00004000u);
    EXPECT_EQ(CountEntries(), 3u);
    const CKeyTableEntry* pEntry = m_table.FindKey("SWORD01", TYPE_ITM);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_TRUE(pEntry->m_bFound);
    EXPECT_EQ(pEntry->m_nUsers, 0);
    EXPECT_EQ(pEntry->m_pRes, nullptr);

    ASSERT_EQ(m_table.GetBiffCount(), 2u);
    CString sName;
    ASSERT_TRUE(m_table.GetBiffName(0, sName));
    EXPECT_STREQ(sName, "data\\ARCHIVE1.bif");
    ASSERT_TRUE(m_table.GetBiffName(1, sName));
    EXPECT_STREQ(sName, "data\\DISC13.bif");
    EXPECT_EQ(m_table.GetBiffLength(0), 123456u);
    EXPECT_EQ(m_table.GetBiffLocation(1), 0x014);
    // Changing the location to 0x214 must leave the rest of the entry alone, which is why the
    // length is read again after it.
    m_table.SetBiffLocation(1, 0x214);
    EXPECT_EQ(m_table.GetBiffLocation(1), 0x214);
    EXPECT_EQ(m_table.GetBiffLength(1), 77u);
    // The block holds the entries and the names, with offsets from its own start.
    EXPECT_EQ(m_table.m_nBiffBlockSize, 2 * 12u + 18u + 16u);
    // The name offset lies 4 bytes into an entry. Two entries of 12 bytes come before the names,
    // so the first name starts at 24 in the block. The sizes add up the same way: 24 for the
    // entries, then 17 + 1 and 15 + 1 for the names with their zeros, 58 in all.
    EXPECT_EQ(ReadUint32LE(m_table.m_pBiffEntries + 4), 24u);

    // Index 2 is one past the last archive. The name must stay as the caller left it, while length
    // and location answer 0.
    sName = "unchanged";
    EXPECT_FALSE(m_table.GetBiffName(2, sName));
    EXPECT_STREQ(sName, "unchanged");
    EXPECT_EQ(m_table.GetBiffLength(2), 0u);
    EXPECT_EQ(m_table.GetBiffLocation(2), 0);
    m_table.SetBiffLocation(2, 1);

    m_table.Release();
    EXPECT_FALSE(m_table.IsLoaded());
    EXPECT_EQ(m_table.GetBiffCount(), 0u);
    EXPECT_FALSE(m_table.GetBiffName(0, sName));
}

TEST_F(CKeyTableTest, AMissingKeyFileIsRefused)
{
    // A good key is loaded first, so the empty table afterwards shows that a failed LoadKeyFile
    // throws the old contents away. ReadKeyFile differs here: when it fails, the table stays as it
    // was.
    ASSERT_TRUE(Load(CKeyFixture::CollisionKey()));
    EXPECT_FALSE(m_table.LoadKeyFile((m_dir / "NoSuch.key").c_str(), nullptr));
    EXPECT_EQ(m_table.GetTableSize(), 0u);
    EXPECT_FALSE(m_table.IsLoaded());
}

TEST_F(CKeyTableTest, RefusedKeyFilesLeaveAnEmptyTableAndOneLogLine)
{
    const struct {
        CKeyFixture::KeyDamage eDamage;
        const char* szWhat;
        const char* szOffset;
    } cases[] = {
        { CKeyFixture::BAD_SIGNATURE, "signature KEX", "byte 0:" },
        { CKeyFixture::BAD_VERSION, "version V2", "byte 4:" },
        { CKeyFixture::NO_ENTRIES, "both counts 0", "byte 8:" },
        { CKeyFixture::HUGE_RESOURCE_COUNT, "1,000,000 resources in 200 bytes", "byte 12:" },
        { CKeyFixture::OFFSETS_REVERSED, "resource offset below archive offset", "byte 20:" },
        { CKeyFixture::NAME_OFFSET_OUTSIDE, "name offset past the block", "byte 28:" },
        { CKeyFixture::UNTERMINATED_NAME, "name without zero in the block", "byte 36:" },
    };
    // The key claims a million resource entries in at most 200 bytes, so the reader has to compare
    // the count with the size of the file before it relies on it.
    EXPECT_LE(CKeyFixture::DamagedKey(CKeyFixture::HUGE_RESOURCE_COUNT).size(), 200u);
    g_bLoggingOn = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        // A good table first: the refused file must leave nothing of it.
        ASSERT_TRUE(Load(CKeyFixture::CollisionKey()));
        // The error file is emptied for each case, so the count of one line below covers this
        // refusal and not those before it.
        m_dir.WriteFile("Test.err", "");
        LogOpenFiles((m_dir / "Test.log").c_str(), (m_dir / "Test.err").c_str());

        EXPECT_FALSE(Load(CKeyFixture::DamagedKey(c.eDamage)));
        EXPECT_FALSE(m_table.IsLoaded());
        EXPECT_EQ(m_table.GetTableSize(), 0u);
        EXPECT_EQ(m_table.GetBiffCount(), 0u);
        EXPECT_EQ(m_table.m_pBiffEntries, nullptr);
        EXPECT_EQ(m_table.FindKey("C0007", TYPE_2DA), nullptr);
        // The log is closed before it is read back, so that the refusal has reached the file.
        LogClose();
        const std::vector<std::string> lines = ErrorLines();
        ASSERT_EQ(lines.size(), 1u);
        // A position of 0 means that the line starts with this text, with nothing in front of the
        // application and key names.
        EXPECT_EQ(lines[0].find("Tessel: Tessel.key: bad key file at "), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.szOffset), std::string::npos) << lines[0];
    }
    // The undamaged key loads.
    EXPECT_TRUE(Load(CKeyFixture::DamagedKey(CKeyFixture::NO_DAMAGE)));
    // A file shorter than its header.
    const std::vector<BYTE> aShort = { 'K', 'E', 'Y', ' ' };
    EXPECT_FALSE(Load(aShort));
    // No data at all is refused by the length as well, so the null pointer must not be read.
    EXPECT_FALSE(m_table.LoadKeyFileFromBytes(nullptr, 0, "Tessel.key", nullptr));
}

class CKeyTableScanTest : public CKeyTableTest {
protected:
    void SetUp() override
    {
        // The base class makes the application first, because loading and scanning need its
        // mapping from extensions to types. The key made here is only kept as bytes; each test
        // loads it after it has set up its folders.
        CKeyTableTest::SetUp();
        CKeyFixture key;
        key.AddArchive("data\\ARCHIVE1.bif", 5000, 0x001);
        key.AddResource("RULES", TYPE_2DA, 0x00000003);
        key.AddResource("SWORD01", TYPE_ITM, 0x00000004);
        m_aKey = key.Build();
        ASSERT_FALSE(m_aKey.empty()) << key.GetError();
    }
    // Adds a folder of the given files (empty contents) to the directory list.
    void AddFolder(const std::string& sFolder, const std::vector<std::string>& files)
    {
        for (const std::string& sFile : files) {
            m_dir.WriteFile(sFolder + "/" + sFile, "");
        }
        // The extra file makes the folder exist even when the list of files is empty. It is
        // scanned like the others but adds no key: by the rule for .2da its name splits into a dot
        // and the extension eep, which is not one of the known types.
        m_dir.WriteFile(sFolder + "/.keep", "");
        // The order of the calls sets the folder index, and with it the locator of the files: the
        // first folder added is 0. Paths are given here with a slash at the end, while the direct
        // ScanDirectory calls further down go without one.
        m_directories.AddTail(CString((m_dir / sFolder).c_str()) + "/");
    }

    std::vector<BYTE> m_aKey;
    CStringList m_directories;
};

TEST_F(CKeyTableScanTest, DirectoryFilesFollowTheNameRule)
{
    // The two long names test the limit from both sides. 26 letters and 6 digits put the dot at
    // position 32, which still counts; with 7 digits it is at 33 and the file gives no key.
    AddFolder("override",
        { "sword01.itm", "averylongname.bam", "a.bam", "ab.2da", "a.b.2da", "notes.txt", "x", ".2da",
            "readme", "abcdefghijklmnopqrstuvwxyz012345.bam", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456.bam",
            "back\\slash.2da", "ab.", "sub.2da/inner.2da" });
    ASSERT_TRUE(Load(m_aKey, &m_directories));

    const struct {
        const char* szName;
        WORD nType;
        DWORD nID;
    } expected[] = {
        { "SWORD01", TYPE_ITM, LOOSE_DIR0 }, // the folder wins over the key file
        { "RULES", TYPE_2DA, 0x00000003 }, // only in the key file
        { "AVERYLON", TYPE_BAM, LOOSE_DIR0 }, // cut to 8 characters
        { "A", TYPE_BAM, LOOSE_DIR0 }, // dot at position 1
        { "AB", TYPE_2DA, LOOSE_DIR0 }, // dot at position 2
        { "A.B", TYPE_2DA, LOOSE_DIR0 }, // the last dot
        { "ABCDEFGH", TYPE_BAM, LOOSE_DIR0 }, // dot at position 32
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.szName);
        EXPECT_EQ(m_table.GetResID(e.szName, e.nType), e.nID);
    }
    // Nothing else: not notes.txt, x, .2da, readme, the dot past position 32, the backslash, the
    // empty extension or the subfolder.
    EXPECT_EQ(CountEntries(), sizeof(expected) / sizeof(expected[0]));
    // The name sub.2da would make a good key, but it belongs to a folder. It must be passed over,
    // and the file inside it is not looked for.
    EXPECT_EQ(m_table.FindKey("SUB", TYPE_2DA), nullptr);
}

TEST_F(CKeyTableScanTest, LaterFoldersWin)
{
    AddFolder("d0", { "foo.2da", "only0.2da" });
    AddFolder("d1", { "FOO.2DA", "only1.2da" });
    ASSERT_TRUE(Load(m_aKey, &m_directories));
    // Both folders have the file, once in lower and once in upper case, and both spellings are the
    // same key. Folder 1 is scanned after folder 0 and replaces its locator.
    EXPECT_EQ(m_table.GetResID("FOO", TYPE_2DA), LOOSE_DIR1);
    EXPECT_EQ(m_table.GetResID("ONLY0", TYPE_2DA), LOOSE_DIR0);
    EXPECT_EQ(m_table.GetResID("ONLY1", TYPE_2DA), LOOSE_DIR1);

    // ScanDirectory adds one folder under the index given; out-of-range indexes do nothing.
    m_dir.WriteFile("d5/new.2da", "");
    m_table.ScanDirectory(5, (m_dir / "d5").c_str());
    EXPECT_EQ(m_table.GetResID("NEW", TYPE_2DA), 0xFFA00000u);
    m_dir.WriteFile("d9/newer.2da", "");
    // The same folder is offered with an index above the range and one below it, so a single
    // lookup of NEWER covers both. A folder that does not exist and a null path are passed over as
    // well.
    m_table.ScanDirectory(32, (m_dir / "d9").c_str());
    m_table.ScanDirectory(-1, (m_dir / "d9").c_str());
    m_table.ScanDirectory(3, (m_dir / "missing").c_str());
    m_table.ScanDirectory(3, nullptr);
    EXPECT_EQ(m_table.FindKey("NEWER", TYPE_2DA), nullptr);
}

TEST_F(CKeyTableScanTest, ReadKeyFileAfterOverrideFilesWereDeleted)
{
    AddFolder("override", { "sword01.itm", "foo.2da", "bar.2da", "baz.2da" });
    ASSERT_TRUE(Load(m_aKey, &m_directories));
    ASSERT_EQ(m_table.GetResID("SWORD01", TYPE_ITM), LOOSE_DIR0);
    CRes* pSword = m_table.GetResObject("SWORD01", TYPE_ITM);
    CRes* pFoo = m_table.GetResObject("FOO", TYPE_2DA);
    CRes* pBar = m_table.GetResObject("BAR", TYPE_2DA);
    ASSERT_TRUE(pSword != nullptr && pFoo != nullptr && pBar != nullptr);
    // Of the two objects whose files exist only in the folder, one is demanded and one is idle, so
    // the reading below has to treat them differently.
    pBar->m_nDemands = 1;

    // The files go but the folder stays in the list. Reading the key again scans it and finds none
    // of the four names.
    for (const char* szFile : { "sword01.itm", "foo.2da", "bar.2da", "baz.2da" }) {
        ASSERT_EQ(remove((m_dir / ("override/" + std::string(szFile))).c_str()), 0);
    }
    // Unlike a load, this reads into the existing table: entries and held objects stay and are
    // brought up to date. Starting from an empty table would leave the three objects without their
    // entries.
    ASSERT_TRUE(m_table.ReadKeyFileFromBytes(
        m_aKey.data(), static_cast<DWORD>(m_aKey.size()), "Tessel.key", &m_directories));

    // Listed in the key: the packed locator again, and its object follows.
    EXPECT_EQ(m_table.GetResID("SWORD01", TYPE_ITM), 0x00000004u);
    EXPECT_EQ(pSword->GetID(), 0x00000004u);
    // Only in the folder, with an object: no location; a demanded object reloads at its release.
    EXPECT_EQ(m_table.GetResID("FOO", TYPE_2DA), 0xFFFFFFFFu);
    EXPECT_EQ(pFoo->GetID(), 0xFFFFFFFFu);
    EXPECT_EQ(m_table.GetResID("BAR", TYPE_2DA), 0xFFFFFFFFu);
    // The demanded object keeps its old locator although its entry has none any more. The mark
    // makes it reload at its last release.
    EXPECT_EQ(pBar->GetID(), LOOSE_DIR0);
    EXPECT_EQ(pBar->m_dwFlags.load() & CRES_RELOAD_ON_RELEASE, CRES_RELOAD_ON_RELEASE);
    // Without an object the entry keeps its locator.
    EXPECT_EQ(m_table.GetResID("BAZ", TYPE_2DA), LOOSE_DIR0);
    // The flag tells whether the latest reading came across the entry. BAZ is in neither the key
    // nor the folder now, so it is cleared, while RULES is still listed in the key.
    EXPECT_FALSE(m_table.FindKey("BAZ", TYPE_2DA)->m_bFound);
    EXPECT_TRUE(m_table.FindKey("RULES", TYPE_2DA)->m_bFound);
    EXPECT_TRUE(m_table.IsLoaded());

    // A refused key file leaves the table as it was.
    const DWORD nSize = m_table.GetTableSize();
    // The damaged version is found before any entry is touched. The flag of RULES is checked
    // afterwards because a reading that had begun would show there first.
    const std::vector<BYTE> aBad = CKeyFixture::Damage(m_aKey, CKeyFixture::BAD_VERSION);
    EXPECT_FALSE(
        m_table.ReadKeyFileFromBytes(aBad.data(), static_cast<DWORD>(aBad.size()), "Tessel.key", nullptr));
    EXPECT_FALSE(m_table.ReadKeyFile((m_dir / "NoSuch.key").c_str(), nullptr));
    EXPECT_EQ(m_table.GetTableSize(), nSize);
    EXPECT_EQ(m_table.GetResID("BAZ", TYPE_2DA), LOOSE_DIR0);
    EXPECT_TRUE(m_table.FindKey("RULES", TYPE_2DA)->m_bFound);

    pBar->m_nDemands = 0;
    m_table.ReleaseResObject(pSword);
    m_table.ReleaseResObject(pFoo);
    m_table.ReleaseResObject(pBar);
    EXPECT_EQ(CCountingRes::s_nDestroyed, 3);
}

TEST(CKeyTableNameTest, SplitScanName)
{
    // The last dot at positions 1 to 32 splits the name, and without one position 1 is used
    // whatever stands there. So readme gives R and adme and loses its e, and xy is refused because
    // nothing is left for the extension. The name is then cut to 8 characters, while the extension
    // keeps its case and length.
    const struct {
        const char* szFile;
        BOOL bSplit;
        const char* szName;
        const char* szExtension;
    } cases[] = {
        { "sword01.itm", TRUE, "SWORD01", "itm" },
        { "averylongname.bam", TRUE, "AVERYLON", "bam" },
        { "a.bam", TRUE, "A", "bam" },
        { "ab.2da", TRUE, "AB", "2da" },
        { "a.b.2da", TRUE, "A.B", "2da" },
        { "readme", TRUE, "R", "adme" }, // position 1 counts as the dot
        { ".2da", TRUE, ".", "da" },
        { "abcdefghijklmnopqrstuvwxyz012345.bam", TRUE, "ABCDEFGH", "bam" },
        { "abcdefghijklmnopqrstuvwxyz0123456.bam", TRUE, "A", "cdefghijklmnopqrstuvwxyz0123456.bam" },
        { "x", FALSE, "", "" },
        { "xy", FALSE, "", "" },
        { "ab.", FALSE, "", "" },
        { "", FALSE, "", "" },
        { "a\\b.bam", FALSE, "", "" },
        { "a/b.bam", FALSE, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szFile);
        // Both outputs start with junk, so the rows that are refused also show that they are
        // emptied and not left as they were.
        CResRef name("junk");
        CString sExtension = "junk";
        EXPECT_EQ(CKeyTable::SplitScanName(c.szFile, name, sExtension), c.bSplit);
        EXPECT_TRUE(name == c.szName);
        EXPECT_STREQ(sExtension, c.szExtension);
    }
    CResRef name;
    CString sExtension;
    EXPECT_FALSE(CKeyTable::SplitScanName(nullptr, name, sExtension));
}

TEST_F(CKeyTableTest, LookupsWhileAnotherThreadAddsAndGrows)
{
    ASSERT_TRUE(m_table.CreateTable(0));
    char szName[16];
    // These 500 keys fit the 1024 slots without growth and keep their locators to the end, so a
    // reader knows the right answer for each of them at any moment.
    for (int i = 0; i < 500; i++) {
        snprintf(szName, sizeof(szName), "OLD%04d", i);
        ASSERT_TRUE(m_table.AddKey(szName, TYPE_2DA, static_cast<DWORD>(i)));
    }
    std::atomic<bool> bDone(false);
    std::atomic<int> nBad(0);
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; t++) {
        // The loop counter is captured by value because it changes while the threads run. Wrong
        // answers are added up in an atomic and checked by the main thread after the join.
        readers.emplace_back([&, t] {
            char szKey[16];
            int i = t;
            do {
                snprintf(szKey, sizeof(szKey), "OLD%04d", i % 500);
                if (m_table.GetResID(szKey, TYPE_2DA) != static_cast<DWORD>(i % 500)) {
                    nBad++;
                }
                // Now and then a reader also lists a type that has no entries. This goes through
                // the whole table, so it overlaps with adding and growth for longer than a single
                // lookup does.
                if (i % 64 == t) {
                    std::unique_ptr<CPtrList> pList(m_table.GetEntriesOfType(TYPE_ITM));
                }
                // 7 and 500 have no common factor, so the steps reach all 500 names before one
                // repeats. The loop tests its end last, so each reader makes at least one lookup
                // even if the writer is done before it starts.
                i += 7;
            } while (!bDone);
        });
    }
    // 500 + 3000 keys do not fit 1024 slots. With blocks of 128 the table has to grow 20 times, to
    // 1024 + 20 * 128 = 3584, so readers meet many moves of the entries they look up.
    for (int i = 0; i < 3000; i++) {
        snprintf(szName, sizeof(szName), "NEW%04d", i);
        ASSERT_TRUE(m_table.AddKey(szName, TYPE_2DA, static_cast<DWORD>(i)));
        if (i % 100 == 0) {
            // Taking and releasing an object now and then sets and clears the object of an entry
            // while readers look at the table.
            CRes* pRes = m_table.GetResObject("OLD0000", TYPE_2DA);
            m_table.ReleaseResObject(pRes);
        }
    }
    // The readers run until they see this flag, so it has to be set before the join, which would
    // otherwise wait for ever.
    bDone = true;
    for (std::thread& t : readers) {
        t.join();
    }
    EXPECT_EQ(nBad.load(), 0);
    EXPECT_GT(m_table.GetTableSize(), 3500u);
}

// The table's lock: once a writer waits, a new reader waits behind it (the standard shared mutex
// would let it in, and readers in turn could keep the writer out without bound); while no writer
// waits readers share it.
TEST(CWriterFirstMutexTest, AWaitingWriterGoesBeforeNewReaders)
{
    CWriterFirstMutex lock;
    lock.lock_shared();
    ASSERT_TRUE(lock.try_lock_shared()); // readers share
    lock.unlock_shared();
    // The main thread still holds its first shared lock, and a writer needs the lock for itself.
    EXPECT_FALSE(lock.try_lock());

    std::atomic<bool> bWriting(false);
    std::thread writer([&] {
        lock.lock();
        bWriting = true;
        lock.unlock();
    });
    // The writer waits behind the first reader; a new reader is then refused.
    const bool bRefused = WaitUntil([&] {
        // Getting the lock means that the writer has not begun to wait yet. The shared lock is
        // given back at once and the attempt repeated, so the test does not depend on how soon the
        // thread starts.
        if (lock.try_lock_shared()) {
            lock.unlock_shared();
            return false;
        }
        return true;
    });
    EXPECT_TRUE(bRefused);
    // The refusal came from a writer that waits, not from one that holds the lock: the first
    // shared lock is still held, so the writer cannot have got in.
    EXPECT_FALSE(bWriting.load());
    // The shared lock has to go before the join, or the writer would wait for the lock and this
    // thread for the writer.
    lock.unlock_shared();
    writer.join();
    EXPECT_TRUE(bWriting.load());
    // Once the writer has gone, readers are let in again.
    ASSERT_TRUE(lock.try_lock_shared());
    lock.unlock_shared();
}

TEST(CKeyTableDeathTest, RemovingAMissingKeyIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    // The child runs the test again from its start: it finds the parent's folder here.
    const char* szVariable = "TAVREL_KEYTABLE_DEATH_DIR";
    // Stays null in the child, which takes the path from the environment. The folder thus belongs
    // to the parent alone and is still there to be read when the child has ended.
    std::unique_ptr<TempDir> pDir;
    std::string sDir;
    if (getenv(szVariable) != nullptr) {
        sDir = getenv(szVariable);
    } else {
        pDir = std::make_unique<TempDir>();
        sDir = pDir->Path();
        setenv(szVariable, sDir.c_str(), 1);
    }
    EXPECT_EXIT(
        {
            g_bLoggingOn = 1;
            LogOpenFiles((sDir + "/Tessel.log").c_str(), (sDir + "/Tessel.err").c_str());
            CKeyTable table;
            table.CreateTable(0);
            table.AddKey("THERE", TYPE_2DA, 1);
            table.RemoveKey("NOSUCH", TYPE_2DA);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // The variable is removed so that another run of this test in the same process makes a folder
    // of its own.
    unsetenv(szVariable);
    ASSERT_NE(pDir, nullptr);
    // The child writes the log and then dies by SIGABRT, so the message can be checked only from
    // here, through the file. It must hold the failed expression as well as the source file name.
    const std::string sErr = pDir->ReadFile("Tessel.err");
    EXPECT_NE(sErr.find("ASSERTION FAILED!\nFile: CKeyTable.cpp\nLine: "), std::string::npos) << sErr;
    EXPECT_NE(sErr.find("\n\nExp: pKey != NULL\n\nMsg: no msg.\n"), std::string::npos) << sErr;
}

} // namespace
