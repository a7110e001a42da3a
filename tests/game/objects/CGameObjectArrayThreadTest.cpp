// CGameObjectArray across the logical threads: the game loop adds, denies, changes, deletes and
// frees objects while the main thread and the path-search thread take and release shares.
#include "CGameObjectArray.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CGameObject.h"

namespace {

constexpr INT SLOTS = 8;

TEST(CGameObjectArrayThreadTest, SharesNeverSeeAnObjectDeletedOrChangingUnderThem)
{
    CGameObjectArray objects(16, 10);
    std::atomic<LONG> aIds[SLOTS];
    for (auto& id : aIds) {
        id.store(CGameObjectArray::INVALID_INDEX);
    }
    std::atomic<BOOL> bStop { FALSE };
    std::atomic<INT> nSharedReads { 0 };
    std::atomic<INT> nMismatches { 0 };

    // A sharing thread: every object it holds is live, carries the id asked for, and its two
    // fields (changed together under the game loop's deny) agree.
    auto reader = [&](BYTE thread) {
        INT n = 0;
        while (!bStop.load()) {
            const LONG id = aIds[n++ % SLOTS].load();
            CGameObject* pObject = nullptr;
            if (objects.GetShare(id, thread, &pObject, INFINITE) != CGameObjectArray::SUCCESS) {
                continue;
            }
            if (pObject->m_id != id || pObject->m_posZ != pObject->m_pos.x) {
                nMismatches++;
            }
            nSharedReads++;
            EXPECT_EQ(objects.ReleaseShare(id, thread, INFINITE), CGameObjectArray::SUCCESS);
        }
    };
    std::thread main(reader, CGameObjectArray::THREAD_SYNCH);
    std::thread search(reader, CGameObjectArray::THREAD_SEARCH);

    for (INT round = 0; round < 3000; round++) {
        const INT nSlot = round % SLOTS;
        // Take the slot's old object out of the world.
        const LONG idOld = aIds[nSlot].exchange(CGameObjectArray::INVALID_INDEX);
        if (idOld != CGameObjectArray::INVALID_INDEX) {
            CGameObject* pOld = nullptr;
            BYTE result;
            while ((result = objects.Delete(idOld, CGameObjectArray::THREAD_ASYNCH, &pOld, INFINITE))
                == CGameObjectArray::SHARED) {
            }
            ASSERT_EQ(result, CGameObjectArray::SUCCESS);
            delete pOld;
        }
        CGameObject* pNew = new CGameObject;
        pNew->m_pos.x = 0; // the two fields agree from the start
        LONG id = CGameObjectArray::INVALID_INDEX;
        ASSERT_EQ(objects.Add(&id, pNew, INFINITE), CGameObjectArray::SUCCESS);
        aIds[nSlot].store(id);
        // Change another slot's object under a deny.
        const LONG idOther = aIds[(round * 3) % SLOTS].load();
        CGameObject* pOther = nullptr;
        BYTE result;
        while ((result = objects.GetDeny(idOther, CGameObjectArray::THREAD_ASYNCH, &pOther, INFINITE))
            == CGameObjectArray::SHARED) {
        }
        if (result == CGameObjectArray::SUCCESS) {
            pOther->m_pos.x = round;
            pOther->m_posZ = round;
            ASSERT_EQ(objects.ReleaseDeny(idOther, CGameObjectArray::THREAD_ASYNCH, INFINITE), CGameObjectArray::SUCCESS);
        }
        if (round % 1000 == 999) {
            // Clean between games, with the readers still asking (their ids go stale).
            for (auto& slot : aIds) {
                slot.store(CGameObjectArray::INVALID_INDEX);
            }
            // Clean is for a game that is over: it runs, under the table's lock, once no share
            // of the other threads is held.
            BOOL bCleaned = FALSE;
            while (!bCleaned) {
                objects.Lock();
                BOOL bHeld = FALSE;
                for (LONG i = 0; i <= objects.m_nArrayLast; i++) {
                    bHeld = bHeld || objects.m_pArray[i].m_shareCounts[1].load() != 0
                        || objects.m_pArray[i].m_shareCounts[2].load() != 0;
                }
                if (!bHeld) {
                    objects.Clean();
                    bCleaned = TRUE;
                }
                objects.Unlock();
                std::this_thread::yield();
            }
        }
    }
    bStop.store(TRUE);
    main.join();
    search.join();
    EXPECT_EQ(nMismatches.load(), 0);
}

} // namespace
