// The sleep hook: the hooking thread's sleeps are recorded and return at once; other threads
// sleep as usual and are not recorded.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "win32/Kernel.h"
#include "win32/TestHooks.h"

namespace {

class KernelSleepHook : public ::testing::Test {
protected:
    void TearDown() override { PlResetTestHooks(); }
};

TEST_F(KernelSleepHook, RecordsTheHookingThreadsSleeps)
{
    PlHookSleep(TRUE);
    auto start = std::chrono::steady_clock::now();
    Sleep(100000);
    SleepEx(1000, FALSE);
    Sleep(0);
    // A day's sleeps, returned at once: well under the first of them.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(100));
    EXPECT_EQ(PlGetHookedSleeps(), std::vector<DWORD>({ 100000, 1000, 0 }));
    PlClearHookedSleeps();
    EXPECT_TRUE(PlGetHookedSleeps().empty());

    // Another thread is neither hooked nor recorded here.
    std::vector<DWORD> aOther;
    std::thread other([&] {
        Sleep(1);
        aOther = PlGetHookedSleeps();
    });
    other.join();
    EXPECT_TRUE(aOther.empty());
    EXPECT_TRUE(PlGetHookedSleeps().empty());

    PlHookSleep(FALSE);
    EXPECT_TRUE(PlGetHookedSleeps().empty());
    Sleep(1);
    EXPECT_TRUE(PlGetHookedSleeps().empty());
}

TEST_F(KernelSleepHook, TheCallbackSeesEachSleepAndMayEndTheHook)
{
    std::vector<DWORD> aSeen;
    PlHookSleep(TRUE, [&](DWORD n) {
        aSeen.push_back(n);
        if (n == 3) {
            PlHookSleep(FALSE);
        }
    });
    Sleep(5);
    Sleep(3);
    Sleep(1); // the hook is off: a real sleep, not seen
    EXPECT_EQ(aSeen, std::vector<DWORD>({ 5, 3 }));

    // PlResetTestHooks takes the hook off as well.
    PlHookSleep(TRUE);
    PlResetTestHooks();
    Sleep(1);
    EXPECT_TRUE(PlGetHookedSleeps().empty());
}

} // namespace
