#include "afx/CSingleLock.h"

#include "afx/CCriticalSection.h"
#include "afx/CEvent.h"
#include "afx/CSemaphore.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Whether another thread could lock the object within dwTimeout ms (and it unlocks it again).
BOOL OtherThreadCanLock(CSyncObject* pObject, DWORD dwTimeout)
{
    BOOL bLocked = FALSE;
    std::thread other([&] {
        CSingleLock lock(pObject);
        bLocked = lock.Lock(dwTimeout);
    });
    other.join();
    return bLocked;
}

TEST(KernelSingleLock, CriticalSectionIsHeldForTheScope)
{
    CCriticalSection cs;
    {
        CSingleLock lock(&cs, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        // Recursive for the holding thread.
        EXPECT_TRUE(cs.Lock());
        EXPECT_TRUE(cs.Unlock());
        // Locking again through the same CSingleLock changes nothing.
        EXPECT_TRUE(lock.Lock());
        EXPECT_FALSE(OtherThreadCanLock(&cs, 20));
        EXPECT_TRUE(lock.Unlock());
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(OtherThreadCanLock(&cs, 0));
        EXPECT_TRUE(lock.Lock(100));
    }
    // The destructor unlocked it.
    EXPECT_TRUE(OtherThreadCanLock(&cs, 0));
}

TEST(KernelSingleLock, EventLocksOnceSignalled)
{
    CEvent event(FALSE, TRUE);
    CSingleLock lock(&event);
    EXPECT_FALSE(lock.Lock(10));
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(event.SetEvent());
    EXPECT_TRUE(lock.Lock(0));
    EXPECT_TRUE(lock.Unlock());
    EXPECT_TRUE(event.ResetEvent());
    EXPECT_FALSE(OtherThreadCanLock(&event, 0));
    EXPECT_NE(static_cast<HANDLE>(event), nullptr);
}

TEST(KernelSingleLock, SemaphoreCountIsGivenBackOnUnlock)
{
    CSemaphore semaphore(1, 2);
    {
        CSingleLock first(&semaphore, TRUE);
        EXPECT_TRUE(first.IsLocked());
        CSingleLock second(&semaphore);
        EXPECT_FALSE(second.Lock(10));
        EXPECT_TRUE(first.Unlock());
        EXPECT_TRUE(second.Lock(0));
    }
    // Both given back: count 1 again.
    LONG lPrevious = -1;
    EXPECT_TRUE(semaphore.Unlock(1, &lPrevious));
    EXPECT_EQ(lPrevious, 1);
    EXPECT_FALSE(semaphore.Unlock(1, &lPrevious)); // past the maximum of 2
}

} // namespace
