// The component object model's entry points.
#include <gtest/gtest.h>

#include "win32/Com.h"

namespace {

// Checks that COM start-up calls succeed while creating an object reports its class as
// unregistered, and that GUID comparison reaches the last byte.
TEST(UserCom, InitialisesAndReportsEveryClassAsNotRegistered)
{
    EXPECT_EQ(S_OK, CoInitialize(NULL));
    EXPECT_EQ(S_OK, CoInitializeEx(NULL, COINIT_MULTITHREADED));
    const GUID clsid = { 0x12345678, 0x1234, 0x5678, { 1, 2, 3, 4, 5, 6, 7, 8 } };
    // Starts non-null, so the nullptr check below shows that the failed call cleared it.
    void* pObject = &pObject;
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(clsid, NULL, CLSCTX_ALL, clsid, &pObject));
    EXPECT_EQ(nullptr, pObject);
    EXPECT_EQ(E_POINTER, CoCreateInstance(clsid, NULL, CLSCTX_ALL, clsid, NULL));
    EXPECT_TRUE(FAILED(REGDB_E_CLASSNOTREG));
    CoUninitialize();
    CoUninitialize();

    GUID other = clsid;
    EXPECT_TRUE(IsEqualGUID(clsid, other));
    other.Data4[7] = 9;
    EXPECT_FALSE(IsEqualGUID(clsid, other));
}

} // namespace
