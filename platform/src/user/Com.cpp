// The component object model's entry points (Com.h).
#include "win32/Com.h"

#include <cstring>

HRESULT CoInitialize(LPVOID)
{
    return S_OK;
}

HRESULT CoInitializeEx(LPVOID, DWORD)
{
    return S_OK;
}

void CoUninitialize() { }

HRESULT CoCreateInstance(REFCLSID, LPUNKNOWN pUnkOuter, DWORD, REFIID, LPVOID* ppv)
{
    if (ppv == nullptr) {
        return E_POINTER;
    }
    *ppv = nullptr;
    if (pUnkOuter != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    return REGDB_E_CLASSNOTREG;
}

BOOL IsEqualGUID(REFGUID rguid1, REFGUID rguid2)
{
    return rguid1.Data1 == rguid2.Data1 && rguid1.Data2 == rguid2.Data2 && rguid1.Data3 == rguid2.Data3
            && std::memcmp(rguid1.Data4, rguid2.Data4, sizeof(rguid1.Data4)) == 0
        ? TRUE
        : FALSE;
}
