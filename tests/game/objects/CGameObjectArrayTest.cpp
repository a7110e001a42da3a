// CGameObjectArray: ids, reuse, growth, exhaustion, shares and denies between the logical
// threads, replacement, clean-up, the check-id lookup, the test hooks and the broken invariants.
#include "CGameObjectArray.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CDeathLogFolder.h"
#include "CGameObject.h"
#include "CGameObjectArrayTestHooks.h"
#include "ForkDeathTests.h"
#include "win32/MessageBox.h"
#include "win32/TestHooks.h"

namespace {

// An object that counts its destructions.
class CCountedObject : public CGameObject {
public:
    explicit CCountedObject(INT* pnDestroyed = nullptr)
        : m_pnDestroyed(pnDestroyed)
    {
    }
    ~CCountedObject() override
    {
        if (m_pnDestroyed != nullptr) {
            (*m_pnDestroyed)++;
        }
    }
    INT* m_pnDestroyed;
};

constexpr BYTE ASYNCH = CGameObjectArray::THREAD_ASYNCH;
constexpr BYTE SYNCH = CGameObjectArray::THREAD_SYNCH;
constexpr BYTE SEARCH = CGameObjectArray::THREAD_SEARCH;

// Adds a new counted object; its id.
LONG AddObject(CGameObjectArray& objects, INT* pnDestroyed = nullptr)
{
    LONG id = CGameObjectArray::INVALID_INDEX;
    EXPECT_EQ(objects.Add(&id, new CCountedObject(pnDestroyed), INFINITE), CGameObjectArray::SUCCESS);
    return id;
}

// Deletes the object of id from the table and frees it.
void DeleteObject(CGameObjectArray& objects, LONG id)
{
    CGameObject* pObject = nullptr;
    ASSERT_EQ(objects.Delete(id, ASYNCH, &pObject, INFINITE), CGameObjectArray::SUCCESS);
    delete pObject;
}

BYTE Share(CGameObjectArray& objects, LONG id, BYTE thread, CGameObject** ppObject = nullptr)
{
    CGameObject* pObject = nullptr;
    const BYTE result = objects.GetShare(id, thread, &pObject, INFINITE);
    if (ppObject != nullptr) {
        *ppObject = pObject;
    }
    return result;
}

BYTE Deny(CGameObjectArray& objects, LONG id)
{
    CGameObject* pObject = nullptr;
    return objects.GetDeny(id, ASYNCH, &pObject, INFINITE);
}

TEST(CGameObjectArrayTest, IdsAreIndexAndCheckIdAndGoStaleWhenTheEntryIsReused)
{
    CGameObjectArray objects(100, 10);
    const LONG id0 = AddObject(objects);
    const LONG id1 = AddObject(objects);
    EXPECT_EQ(id0, 0x00000000);
    EXPECT_EQ(id1, 0x00010001);
    CGameObject* pObject = nullptr;
    ASSERT_EQ(Share(objects, id1, ASYNCH, &pObject), CGameObjectArray::SUCCESS);
    // The id lands in the object and in its script specifier.
    EXPECT_EQ(pObject->m_id, id1);
    EXPECT_EQ(pObject->GetAIType().m_instanceId, id1);

    DeleteObject(objects, id1);
    EXPECT_EQ(Share(objects, id1, ASYNCH), CGameObjectArray::DELETED);
    const LONG id2 = AddObject(objects);
    EXPECT_EQ(id2, 0x00010002); // entry 1 again, check id 2
    EXPECT_EQ(Share(objects, id1, ASYNCH), CGameObjectArray::DELETED);
    EXPECT_EQ(Share(objects, id1, SYNCH), CGameObjectArray::DELETED);
    EXPECT_EQ(Share(objects, id2, ASYNCH), CGameObjectArray::SUCCESS);

    // Never issued: no id, bit 15 set, an index above the last used one, a check id not yet given.
    for (LONG id : { -1L, 0x00008000L, 0x00050000L, 0x00000005L }) {
        SCOPED_TRACE(id);
        for (BYTE thread : { ASYNCH, SYNCH, SEARCH }) {
            EXPECT_EQ(Share(objects, id, thread), CGameObjectArray::BAD_INDEX);
        }
        EXPECT_EQ(Deny(objects, id), CGameObjectArray::BAD_INDEX);
        EXPECT_EQ(objects.ReleaseShare(id, SYNCH, INFINITE), CGameObjectArray::BAD_INDEX);
        EXPECT_EQ(objects.ReleaseDeny(id, ASYNCH, INFINITE), CGameObjectArray::BAD_INDEX);
        EXPECT_EQ(objects.Delete(id, ASYNCH, nullptr, INFINITE), CGameObjectArray::BAD_INDEX);
    }
}

TEST(CGameObjectArrayTest, GrowsByItsStepAndRunsOutOfRoomWithoutChangingAnything)
{
    {
        CGameObjectArray objects(100, 10);
        for (INT i = 0; i < 100; i++) {
            AddObject(objects);
        }
        EXPECT_EQ(objects.m_nArraySize, 100);
        const LONG id = AddObject(objects);
        EXPECT_EQ(objects.m_nArraySize, 110);
        EXPECT_EQ(id, (100 << 16) | 100);
        // Everything added before the growth is still reached.
        CGameObject* pObject = nullptr;
        EXPECT_EQ(Share(objects, (42 << 16) | 42, ASYNCH, &pObject), CGameObjectArray::SUCCESS);
        EXPECT_EQ(pObject->m_id, (42 << 16) | 42);
    }
    {
        // Growth past 32,766 entries: no room; the caller keeps the object.
        CGameObjectArray objects(32760, 10);
        for (INT i = 0; i < 32760; i++) {
            AddObject(objects);
        }
        CCountedObject extra;
        LONG id = 12345;
        EXPECT_EQ(objects.Add(&id, &extra, INFINITE), CGameObjectArray::NO_ROOM);
        EXPECT_EQ(id, 12345);
        EXPECT_EQ(extra.m_id, CGameObjectArray::INVALID_INDEX);
        EXPECT_EQ(objects.m_nArraySize, 32760);
        EXPECT_EQ(objects.m_nArrayLast, 32759);
        EXPECT_EQ(objects.m_nNextCheckId, 32760);
    }
}

TEST(CGameObjectArrayTest, CheckIdsNeverWrapBetweenTwoCleans)
{
    CGameObjectArray objects(10, 10);
    LONG id = CGameObjectArray::INVALID_INDEX;
    for (INT i = 0; i < 32767; i++) {
        id = AddObject(objects);
        if (i < 32766) {
            DeleteObject(objects, id);
        }
    }
    EXPECT_EQ(id & 0xFFFF, 32766);
    EXPECT_EQ(objects.m_nArraySize, 10); // entry 0 was reused every time
    CCountedObject extra;
    LONG idExtra = CGameObjectArray::INVALID_INDEX;
    EXPECT_EQ(objects.Add(&idExtra, &extra, INFINITE), CGameObjectArray::NO_ROOM);

    // Clean deletes the live objects and starts the ids again.
    INT nDestroyed = 0;
    CGameObjectArray other(10, 10);
    for (INT i = 0; i < 5; i++) {
        AddObject(other, &nDestroyed);
    }
    DeleteObject(other, 0x00020002);
    nDestroyed = 0;
    other.Clean();
    EXPECT_EQ(nDestroyed, 4);
    EXPECT_EQ(other.m_nArrayLast, -1);
    EXPECT_EQ(AddObject(other), 0x00000000);
    objects.Clean();
    EXPECT_EQ(AddObject(objects), 0x00000000);
}

// The other threads' shares hold off denies, deletes and replaces (after a 1 ms back-off); the
// game loop's deny holds off the other threads' shares at once, never its own.
TEST(CGameObjectArrayTest, SharesAndDeniesOfTheLogicalThreads)
{
    CGameObjectArray objects(100, 10);
    INT nDestroyed = 0;
    const LONG id = AddObject(objects, &nDestroyed);
    PlHookSleep(TRUE);
    PlClearHookedSleeps();

    ASSERT_EQ(Share(objects, id, SYNCH), CGameObjectArray::SUCCESS);
    EXPECT_EQ(Deny(objects, id), CGameObjectArray::SHARED);
    EXPECT_EQ(objects.Delete(id, ASYNCH, nullptr, INFINITE), CGameObjectArray::SHARED);
    CCountedObject* pNew = new CCountedObject(&nDestroyed);
    EXPECT_EQ(objects.Replace(id, ASYNCH, pNew, INFINITE), CGameObjectArray::SHARED);
    EXPECT_EQ(PlGetHookedSleeps(), (std::vector<DWORD> { 1, 1, 1 }));
    EXPECT_EQ(objects.ReleaseShare(id, SYNCH, INFINITE), CGameObjectArray::SUCCESS);
    PlClearHookedSleeps();

    ASSERT_EQ(Deny(objects, id), CGameObjectArray::SUCCESS);
    ASSERT_EQ(Deny(objects, id), CGameObjectArray::SUCCESS); // re-entrant
    EXPECT_EQ(Share(objects, id, SYNCH), CGameObjectArray::DENIED);
    EXPECT_EQ(Share(objects, id, SEARCH), CGameObjectArray::DENIED);
    EXPECT_EQ(Share(objects, id, ASYNCH), CGameObjectArray::SUCCESS);
    EXPECT_TRUE(PlGetHookedSleeps().empty()); // DENIED comes at once
    EXPECT_EQ(objects.ReleaseDeny(id, ASYNCH, INFINITE), CGameObjectArray::SUCCESS);
    EXPECT_EQ(objects.ReleaseDeny(id, ASYNCH, INFINITE), CGameObjectArray::SUCCESS);
    EXPECT_EQ(Share(objects, id, SEARCH), CGameObjectArray::SUCCESS);
    EXPECT_EQ(objects.ReleaseShare(id, SEARCH, INFINITE), CGameObjectArray::SUCCESS);

    // Replace keeps the id, deletes the old object and stamps the new one.
    EXPECT_EQ(objects.Replace(id, ASYNCH, pNew, INFINITE), CGameObjectArray::SUCCESS);
    EXPECT_EQ(nDestroyed, 1);
    EXPECT_EQ(pNew->m_id, id);
    EXPECT_EQ(pNew->GetAIType().m_instanceId, id);
    CGameObject* pObject = nullptr;
    EXPECT_EQ(Share(objects, id, ASYNCH, &pObject), CGameObjectArray::SUCCESS);
    EXPECT_EQ(pObject, pNew);

    // A deny taken before the object was deleted is released against the freed entry.
    ASSERT_EQ(Deny(objects, id), CGameObjectArray::SUCCESS);
    ASSERT_EQ(Share(objects, id, ASYNCH), CGameObjectArray::SUCCESS);
    DeleteObject(objects, id);
    EXPECT_EQ(objects.ReleaseDeny(id, ASYNCH, INFINITE), CGameObjectArray::SUCCESS);
    EXPECT_EQ(objects.m_pArray[0].m_denyCounts[ASYNCH].load(), 0);
    EXPECT_EQ(objects.ReleaseShare(id, ASYNCH, INFINITE), CGameObjectArray::SUCCESS);
    PlHookSleep(FALSE);
}

TEST(CGameObjectArrayTest, FindByCheckIdGivesTheFullIdWhileTheObjectLives)
{
    CGameObjectArray objects(100, 10);
    const LONG ids[] = { AddObject(objects), AddObject(objects), AddObject(objects), AddObject(objects) };
    DeleteObject(objects, ids[3]);
    AddObject(objects); // check 4 at index 3
    const LONG id5 = AddObject(objects); // check 5 at index 4
    DeleteObject(objects, id5);
    const LONG id = AddObject(objects); // check 6 at index 4
    DeleteObject(objects, ids[0]);
    DeleteObject(objects, ids[1]);
    DeleteObject(objects, ids[2]);
    EXPECT_EQ(AddObject(objects), 0x00020007); // last freed, first reused
    EXPECT_EQ(AddObject(objects), 0x00010008);
    EXPECT_EQ(AddObject(objects), 0x00000009);
    DeleteObject(objects, 0x00030004);
    const LONG id10 = AddObject(objects);
    EXPECT_EQ(id10, 0x0003000A);
    EXPECT_EQ(objects.FindByCheckId(10), 0x0003000A);
    EXPECT_EQ(objects.FindByCheckId(0x1234000A), 0x0003000A); // only the low 16 bits count
    EXPECT_EQ(objects.FindByCheckId(6), id);
    DeleteObject(objects, id10);
    EXPECT_EQ(objects.FindByCheckId(10), CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ(objects.FindByCheckId(5), CGameObjectArray::INVALID_INDEX);
}

// Injected answers come before the table's own, for GetShare and GetDeny alike, and the calls
// are counted; without hooks the table answers for itself.
TEST(CGameObjectArrayTest, TestHooksAnswerFirstAndCountCalls)
{
    CGameObjectArray objects(100, 10);
    const LONG id = AddObject(objects);
    GameObjectArrayInjectAnswers(objects, { CGameObjectArray::SHARED, CGameObjectArray::SUCCESS, CGameObjectArray::DENIED });
    GameObjectArrayCountCalls(objects);
    EXPECT_EQ(Share(objects, id, ASYNCH), CGameObjectArray::SHARED);
    EXPECT_EQ(Share(objects, id, SYNCH), CGameObjectArray::SUCCESS); // goes on to the table
    EXPECT_EQ(Deny(objects, id), CGameObjectArray::DENIED);
    EXPECT_EQ(Deny(objects, id), CGameObjectArray::SHARED); // the table: SYNCH holds a share
    EXPECT_EQ(GameObjectArrayGetShareCalls(objects), 2);
    EXPECT_EQ(GameObjectArrayGetDenyCalls(objects), 2);
    EXPECT_EQ(objects.ReleaseShare(id, SYNCH, INFINITE), CGameObjectArray::SUCCESS);
    GameObjectArrayResetTestHooks(objects);
    EXPECT_EQ(GameObjectArrayGetShareCalls(objects), 0);
    EXPECT_EQ(Deny(objects, id), CGameObjectArray::SUCCESS);
    EXPECT_EQ(objects.ReleaseDeny(id, ASYNCH, INFINITE), CGameObjectArray::SUCCESS);
}

int QuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

class CGameObjectArrayDeathTest : public testing::Test {
protected:
    CForkDeathTests m_forkDeathTests;
};

// Broken invariants stop the program with their condition in the error log.
TEST_F(CGameObjectArrayDeathTest, BrokenInvariantsStopTheProgram)
{
    const struct {
        const char* szName;
        const char* szExpression;
        void (*pfnRun)(CGameObjectArray& objects, LONG id);
    } cases[] = {
        { "256th share", "< 255",
            [](CGameObjectArray& objects, LONG id) {
                for (INT i = 0; i < 256; i++) {
                    Share(objects, id, SYNCH);
                }
            } },
        { "thread 3", "threadNum < CGameObjectArrayEntry::MAXTHREADS",
            [](CGameObjectArray& objects, LONG id) { Share(objects, id, 3); } },
        { "deny on THREAD_SYNCH", "threadNum == THREAD_ASYNCH",
            [](CGameObjectArray& objects, LONG id) {
                CGameObject* pObject = nullptr;
                objects.GetDeny(id, SYNCH, &pObject, INFINITE);
            } },
        { "share released against a reused entry", "entry.m_nCheckId == check",
            [](CGameObjectArray& objects, LONG id) {
                Share(objects, id, SYNCH);
                objects.m_pArray[0].m_shareCounts[SYNCH].store(0); // let the delete through
                DeleteObject(objects, id);
                AddObject(objects);
                objects.ReleaseShare(id, SYNCH, INFINITE);
            } },
        { "replace with the own deny", "t != threadNum",
            [](CGameObjectArray& objects, LONG id) {
                Deny(objects, id);
                objects.Replace(id, ASYNCH, new CCountedObject, INFINITE);
            } },
        { "release without a share", "> 0",
            [](CGameObjectArray& objects, LONG id) { objects.ReleaseShare(id, SEARCH, INFINITE); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CGameObjectArray objects(10, 10);
        const LONG id = AddObject(objects);
        CDeathLogFolder logs("TAVREL_OBJECTARRAY_DEATH_DIR");
        EXPECT_DEATH(
            {
                logs.OpenLogs();
                PlSetMessageBoxHook(QuietBox, nullptr);
                c.pfnRun(objects, id);
            },
            "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find(c.szExpression), std::string::npos) << logs.ErrorLog();
        }
    }
}

} // namespace
