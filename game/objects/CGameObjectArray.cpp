// CGameObjectArray: the object handle table (TEMPORARY stand-in, replaced by issue 20).
#include "CGameObjectArray.h"

#include "CGameObject.h"

CGameObjectArray::CGameObjectArray()
    : m_nGetShareCalls(0)
    , m_nNextId(1)
{
}

CGameObjectArray::~CGameObjectArray() { }

BYTE CGameObjectArray::GetShare(LONG id, BYTE nThread, CGameObject** ppObject, INT nTimeOut)
{
    (void)nThread;
    (void)nTimeOut;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nGetShareCalls++;
    if (!m_aScripted.empty()) {
        const BYTE nAnswer = m_aScripted.front();
        m_aScripted.pop_front();
        if (nAnswer != SUCCESS) {
            return nAnswer;
        }
    }
    auto it = m_mapObjects.find(id);
    if (it == m_mapObjects.end()) {
        return BAD_INDEX;
    }
    if (ppObject != nullptr) {
        *ppObject = it->second;
    }
    return SUCCESS;
}

BYTE CGameObjectArray::ReleaseShare(LONG id, BYTE nThread, INT nTimeOut)
{
    (void)nThread;
    (void)nTimeOut;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mapObjects.count(id) != 0 ? SUCCESS : BAD_INDEX;
}

LONG CGameObjectArray::Add(CGameObject* pObject)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const LONG id = m_nNextId++;
    m_mapObjects[id] = pObject;
    pObject->m_id = id;
    return id;
}

void CGameObjectArray::Remove(LONG id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mapObjects.erase(id);
}

void CGameObjectArray::ScriptAnswers(std::initializer_list<BYTE> answers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aScripted.insert(m_aScripted.end(), answers.begin(), answers.end());
}
