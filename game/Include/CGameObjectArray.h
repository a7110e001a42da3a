// CGameObjectArray: the object handle table, the one registry of every object in the game world.
//
// Code keeps an object's id and asks the table for the pointer each time, naming the logical
// thread it asks for and whether it wants a share (reading) or a deny (changing). An id holds the
// entry index in bits 16-30 and the entry's check id in bits 0-14; the check id makes an id stale
// once its object is deleted, even after the entry is reused.
//
// Threads: Add, Delete, Replace and Clean run on the game-loop thread only (THREAD_ASYNCH); that
// is what makes the unlocked THREAD_ASYNCH fast paths sound (an object the game loop reads cannot
// vanish under it). The main thread (THREAD_SYNCH) and the path-search thread (THREAD_SEARCH)
// share and release only, under the table's own lock. The lock waits without limit whatever
// time-out is passed, so TIMED_OUT never arises. Share and deny counts may reach 255; one more
// without a release is a broken invariant, as are a thread number of 3 or more and a deny,
// delete or replace asked for another thread than THREAD_ASYNCH.
//
// Ownership: the table never deletes an object that Delete hands back (the caller does); Clean,
// Replace and the destructor delete the objects they take out, after the entry has let go of
// them (so an object's destructor that looks itself up finds itself gone).
#pragma once

#include <atomic>

#include "PlTypes.h"
#include "afx/CCriticalSection.h"

class CGameObject;
struct SGameObjectArrayTestHooks;

// One entry of the table.
struct CGameObjectArrayEntry {
    static constexpr INT MAXTHREADS = 3;

    CGameObjectArrayEntry();

    // Share and deny counts per logical thread (atomics: ReleaseDeny changes the game loop's
    // deny count without the lock while another thread's GetShare reads it under it; that pair
    // is a release and an acquire, the other accesses are relaxed).
    std::atomic<BYTE> m_shareCounts[MAXTHREADS];
    std::atomic<BYTE> m_denyCounts[MAXTHREADS];
    // The check id of the object in the entry; -1 while the entry is free. Written under the
    // table's lock, read by the unlocked THREAD_ASYNCH share as well (relaxed atomics, like the
    // object and the table's highest index and next check id).
    std::atomic<SHORT> m_nCheckId;
    // The object of a live entry.
    std::atomic<CGameObject*> m_pObject;
    // In a free entry the index of the next free entry (-1 at the end).
    LONG m_nNextFree;
};

class CGameObjectArray : public CCriticalSection {
public:
    // Results.
    static constexpr BYTE SUCCESS = 0;
    static constexpr BYTE TIMED_OUT = 1;
    static constexpr BYTE DELETED = 2;
    static constexpr BYTE BAD_INDEX = 3;
    static constexpr BYTE SHARED = 4;
    static constexpr BYTE DENIED = 5;
    static constexpr BYTE NO_ROOM = 6;

    // The id of no object.
    static constexpr LONG INVALID_INDEX = -1;

    // Logical threads.
    static constexpr BYTE THREAD_ASYNCH = 0;
    static constexpr BYTE THREAD_SYNCH = 1;
    static constexpr BYTE THREAD_SEARCH = 2;

    CGameObjectArray(SHORT arrayStartSize, SHORT arrayGrowSize);
    ~CGameObjectArray() override;

    CGameObjectArray(const CGameObjectArray&) = delete;
    CGameObjectArray& operator=(const CGameObjectArray&) = delete;

    BYTE GetShare(LONG id, BYTE threadNum, CGameObject** ptr, INT timeout);
    BYTE GetDeny(LONG id, BYTE threadNum, CGameObject** ptr, INT timeout);
    // GetShare / GetDeny asked again while another logical thread holds the object (SHARED or
    // DENIED), pausing 1 ms between tries, at most m_nBusyTries times in all: a hold that never
    // ends (a thread stopped while it holds the object, or waiting on the asker) then answers the
    // last busy result instead of stalling the asking thread for ever. The callers treat that
    // like a vanished object.
    BYTE GetShareWhileBusy(LONG id, BYTE threadNum, CGameObject** ptr);
    BYTE GetDenyWhileBusy(LONG id, BYTE threadNum, CGameObject** ptr);
    BYTE ReleaseShare(LONG id, BYTE threadNum, INT timeout);
    BYTE ReleaseDeny(LONG id, BYTE threadNum, INT timeout);
    BYTE Add(LONG* id, CGameObject* ptr, INT timeout);
    BYTE Delete(LONG id, BYTE threadNum, CGameObject** ptr, INT timeout);
    BYTE Replace(LONG id, BYTE threadNum, CGameObject* newPtr, INT timeout);
    void Clean();
    LONG FindByCheckId(LONG key);

    // How many tries GetShareWhileBusy and GetDenyWhileBusy make: about two seconds of holds,
    // far longer than any frame or path search keeps an object.
    static constexpr INT BUSY_TRIES = 2000;
    INT m_nBusyTries = BUSY_TRIES;

    // Test hooks (CGameObjectArrayTestHooks.h); NULL unless a test installs them.
    SGameObjectArrayTestHooks* m_pTestHooks;

    CGameObjectArrayEntry* m_pArray;
    SHORT m_nArraySize;
    SHORT m_nArrayGrowSize;
    std::atomic<SHORT> m_nArrayLast;
    std::atomic<SHORT> m_nNextCheckId;
    SHORT m_nFreeListHead;

private:
    // Validation steps 2-4; bRelease accepts an entry freed after it was taken.
    BYTE Validate(LONG id, BOOL bRelease) const;
    // An answer a test injected, consumed by GetShare and GetDeny (SUCCESS: none or go on).
    BYTE TakeInjectedAnswer(BOOL bShare);
    // Writes the id into the object and its script specifier.
    static void StampId(CGameObject* pObject, LONG id);
    // Deletes the object of every live entry and resets every used entry.
    void DeleteAllObjects();
};
