/*
 * Checks the rules that handles obey: which values are refused, what closing and duplicating do to
 * the object behind a handle, and who sees the last error. The tests pass events, a semaphore, a
 * thread and one bare object to the handle calls, then look at the result and often at
 * GetLastError too. Several failing calls are preceded by SetLastError(ERROR_SUCCESS), so the code
 * read afterwards cannot be left over from an earlier failure.
 */
#include "win32/KernelObject.h"

#include "WaitUntil.h"
#include "win32/Kernel.h"
#include "win32/Process.h"
#include "win32/Thread.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to the base class, so it stands for a valid object that can be closed but not
// waited on, duplicated or set.
class CPlainObject : public PlKernelObject { };

TEST(KernelObject, ClosedAndMadeUpHandlesAreRefused)
{
    HANDLE hEvent = CreateEvent(NULL, TRUE, FALSE, NULL);
    ASSERT_NE(hEvent, nullptr);
    // The handle value is the object's own address, which is why a plain stack address can pose as
    // a handle further down.
    EXPECT_EQ(PlFromHandle(hEvent), static_cast<PlKernelObject*>(hEvent));
    EXPECT_TRUE(CloseHandle(hEvent));

    // Closed once: every further use is refused instead of touching freed memory.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(CloseHandle(hEvent));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObject(hEvent, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(hEvent));

    int nNotAnObject = 0;
    HANDLE rgBad[] = { NULL, INVALID_HANDLE_VALUE, &nNotAnObject };
    for (HANDLE hBad : rgBad) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(PlFromHandle(hBad), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(CloseHandle(hBad));
        EXPECT_EQ(WaitForSingleObject(hBad, 0), WAIT_FAILED);
    }
}

TEST(KernelObject, ObjectsThatCannotBeWaitedOnFailTheWait)
{
    CPlainObject* pObject = new CPlainObject;
    HANDLE hObject = PlMakeHandle(pObject);
    // An object that was merely unsignalled would give WAIT_TIMEOUT after 10 ms; WAIT_FAILED shows
    // that the wait itself was refused.
    EXPECT_EQ(WaitForSingleObject(hObject, 10), WAIT_FAILED);
    HANDLE hCopy = NULL;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(DuplicateHandle(GetCurrentProcess(), hObject, GetCurrentProcess(), &hCopy, 0, FALSE, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    // A kind of object the event calls do not know.
    EXPECT_FALSE(SetEvent(hObject));
    EXPECT_TRUE(CloseHandle(hObject));
}

TEST(KernelObject, PseudoHandlesSurviveCloseHandle)
{
    EXPECT_TRUE(CloseHandle(GetCurrentThread()));
    EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
    EXPECT_EQ(GetThreadId(GetCurrentThread()), GetCurrentThreadId());
    // A running process or thread is unsignalled, so a zero timeout must answer WAIT_TIMEOUT at
    // once; WAIT_FAILED here would mean that the closes above had spoiled the pseudo handles.
    EXPECT_EQ(WaitForSingleObject(GetCurrentProcess(), 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(GetCurrentThread(), 0), WAIT_TIMEOUT);
}

TEST(KernelObject, DuplicatedHandleNamesTheSameObject)
{
    HANDLE hEvent = CreateEvent(NULL, TRUE, FALSE, NULL);
    HANDLE hCopy = NULL;
    ASSERT_TRUE(DuplicateHandle(
        GetCurrentProcess(), hEvent, GetCurrentProcess(), &hCopy, 0, FALSE, DUPLICATE_SAME_ACCESS));
    ASSERT_NE(hCopy, hEvent);
    EXPECT_TRUE(SetEvent(hEvent));
    EXPECT_TRUE(CloseHandle(hEvent));
    // The object lives on behind the second handle.
    EXPECT_EQ(WaitForSingleObject(hCopy, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(hCopy));

    // DUPLICATE_CLOSE_SOURCE closes the original.
    HANDLE hSemaphore = CreateSemaphore(NULL, 1, 1, NULL);
    // The semaphore starts with a count of 1, so the wait on the copy below succeeds at once by
    // taking that count.
    ASSERT_TRUE(DuplicateHandle(
        GetCurrentProcess(), hSemaphore, GetCurrentProcess(), &hCopy, 0, FALSE, DUPLICATE_CLOSE_SOURCE));
    EXPECT_EQ(PlFromHandle(hSemaphore), nullptr);
    EXPECT_EQ(WaitForSingleObject(hCopy, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(hCopy));
}

TEST(KernelObject, LastErrorBelongsToEachThread)
{
    SetLastError(ERROR_ACCESS_DENIED);
    DWORD dwSeenByThread = 12345;
    HANDLE hThread = CreateThread(
        NULL, 0,
        [](LPVOID pParam) -> DWORD {
            *static_cast<DWORD*>(pParam) = GetLastError();
            // Written after the thread has read its own value; if the error were shared, the
            // creator would later find this code instead of ERROR_ACCESS_DENIED.
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        },
        &dwSeenByThread, 0, NULL);
    ASSERT_NE(hThread, nullptr);
    ASSERT_EQ(WaitForSingleObject(hThread, TEST_PATIENCE_MS), WAIT_OBJECT_0);
    EXPECT_EQ(dwSeenByThread, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(hThread);
}

} // namespace
