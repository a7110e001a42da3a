// CGameObjectArray: the object handle table. Game code reaches an object by id through it and
// holds it shared or exclusively while it works on it.
//
// TEMPORARY stand-in: issue 20 (game objects and areas) replaces it with the real table (locks per
// logical thread, time-outs). This one maps ids to registered objects. GetShare answers SUCCESS
// with the object, or one of the answers a test scripted beforehand (SHARED or DENIED, then
// SUCCESS), and BAD_INDEX for an id it does not know (a stale id).
#pragma once

#include <deque>
#include <map>
#include <mutex>

#include "PlTypes.h"

class CGameObject;

class CGameObjectArray {
public:
    // Results.
    static constexpr BYTE SUCCESS = 0;
    static constexpr BYTE SHARED = 1;
    static constexpr BYTE DENIED = 2;
    static constexpr BYTE BAD_INDEX = 3;

    // The id of no object.
    static constexpr LONG INVALID_INDEX = -1;

    // Logical threads.
    static constexpr BYTE THREAD_ASYNCH = 0;
    static constexpr BYTE THREAD_1 = 1;
    static constexpr BYTE THREAD_2 = 2;

    CGameObjectArray();
    ~CGameObjectArray();

    // (object id, logical thread, out object, time-out) -> result; the object only with SUCCESS.
    BYTE GetShare(LONG id, BYTE nThread, CGameObject** ppObject, INT nTimeOut);
    // Gives back what GetShare took (nothing for THREAD_ASYNCH); SUCCESS, BAD_INDEX for a stale id.
    BYTE ReleaseShare(LONG id, BYTE nThread, INT nTimeOut);

    // Stand-in controls: adds the object under a new id (stored in its m_id) / removes it.
    LONG Add(CGameObject* pObject);
    void Remove(LONG id);
    // The next GetShare calls answer these results, in order, before answering normally.
    void ScriptAnswers(std::initializer_list<BYTE> answers);
    // GetShare calls so far.
    INT m_nGetShareCalls;

private:
    std::mutex m_mutex;
    std::map<LONG, CGameObject*> m_mapObjects;
    std::deque<BYTE> m_aScripted;
    LONG m_nNextId;
};
