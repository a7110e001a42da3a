// Cursor and icon stand-ins, and the pointer's visibility (User.h).
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "CPlEventPump.h"
#include "CPlPointer.h"
#include "win32/User.h"

// The objects behind the stand-in handles: one per name, never freed.
struct PlCursor {
    std::string m_sName;
};
struct PlIcon {
    std::string m_sName;
};

namespace {

template <typename T> T* Named(LPCSTR lpName)
{
    static std::mutex s_mutex;
    static auto* s_pObjects = new std::map<std::string, T*>;
    std::string sName = lpName == nullptr ? std::string("#0")
        : IS_INTRESOURCE(lpName)          ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(lpName))
                                          : std::string(lpName);
    std::lock_guard<std::mutex> lock(s_mutex);
    T*& pObject = (*s_pObjects)[sName];
    if (pObject == nullptr) {
        pObject = new T { sName };
    }
    return pObject;
}

void ApplyIfMainThread()
{
    if (CPlEventPump::IsMainThread() && CPlEventPump::IsVideoReady()) {
        CPlPointer::Get().Apply();
    }
}

} // namespace

HCURSOR LoadCursor(HINSTANCE, LPCSTR lpCursorName)
{
    return Named<PlCursor>(lpCursorName);
}

HICON LoadIcon(HINSTANCE, LPCSTR lpIconName)
{
    return Named<PlIcon>(lpIconName);
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR hOld = CPlPointer::Get().SetCursor(hCursor);
    ApplyIfMainThread();
    return hOld;
}

HCURSOR GetCursor()
{
    return CPlPointer::Get().GetCursor();
}

int ShowCursor(BOOL bShow)
{
    int nCount = CPlPointer::Get().ChangeShowCount(bShow ? 1 : -1);
    ApplyIfMainThread();
    return nCount;
}
