#include "win32/KernelObject.h"

#include "win32/Errors.h"

#include <mutex>
#include <unordered_set>

namespace {

// The live objects. Created on first use and never destroyed, so that objects that outlive
// static destruction (a thread's handle, a pseudo-handle) can still leave it safely.
struct CLiveObjects {
    std::mutex m_lock;
    std::unordered_set<const PlKernelObject*> m_set;
};

CLiveObjects& LiveObjects()
{
    static CLiveObjects* s_pLive = new CLiveObjects;
    return *s_pLive;
}

} // namespace

PlKernelObject::PlKernelObject()
{
    CLiveObjects& live = LiveObjects();
    std::lock_guard<std::mutex> guard(live.m_lock);
    live.m_set.insert(this);
}

PlKernelObject::~PlKernelObject()
{
    CLiveObjects& live = LiveObjects();
    std::lock_guard<std::mutex> guard(live.m_lock);
    live.m_set.erase(this);
}

DWORD PlKernelObject::Wait(DWORD)
{
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

PlKernelObject* PlKernelObject::Duplicate()
{
    return nullptr;
}

BOOL PlKernelObject::IsPseudoHandle() const
{
    return FALSE;
}

PlKernelObject* PlFromHandle(HANDLE hObject)
{
    if (hObject != nullptr && hObject != INVALID_HANDLE_VALUE) {
        PlKernelObject* pObject = static_cast<PlKernelObject*>(hObject);
        CLiveObjects& live = LiveObjects();
        std::lock_guard<std::mutex> guard(live.m_lock);
        if (live.m_set.count(pObject) != 0) {
            return pObject;
        }
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

BOOL CloseHandle(HANDLE hObject)
{
    PlKernelObject* pObject = nullptr;
    if (hObject != nullptr && hObject != INVALID_HANDLE_VALUE) {
        CLiveObjects& live = LiveObjects();
        std::lock_guard<std::mutex> guard(live.m_lock);
        auto it = live.m_set.find(static_cast<PlKernelObject*>(hObject));
        if (it != live.m_set.end()) {
            pObject = const_cast<PlKernelObject*>(*it);
            if (pObject->IsPseudoHandle()) {
                return TRUE;
            }
            // Taken out here, under the lock, so that two threads closing the same handle
            // cannot both delete it.
            live.m_set.erase(it);
        }
    }
    if (pObject == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete pObject;
    return TRUE;
}
