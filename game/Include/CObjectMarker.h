// CObjectMarker: the object of an area that draws the markers of its creatures beneath them all.
//
// The area builds one when it reads its record and adds it at (-1, -1), height 0, to its back
// list, which the area draws first. Living creatures that enter the area's front list (and
// sleeping ones in its back list) put their ids on m_lstMarkedIds; Render draws the markers of
// every listed creature that is in the area and seen. An id whose object is gone is skipped and
// stays listed.
//
// Threads: the list changes on the game-loop thread while the main thread draws; it has a lock of
// its own (m_lockMarkedIds), under which Render only copies the ids: the creatures are then shared
// from the copy, so the render never waits for a creature while it holds the list.
#pragma once

#include <vector>

#include "CGameObject.h"
#include "afx/CCriticalSection.h"
#include "afx/CPtrList.h"

class CObjectMarker : public CGameObject {
public:
    // A marker outside the object table with an empty list; AddToArea registers it.
    CObjectMarker();
    // The same (the area's reader enters the marker into its game's table itself).
    struct SUnregistered { };
    explicit CObjectMarker(SUnregistered);
    // Empties the list.
    ~CObjectMarker() override;

    // Registers the marker in the game's object table (unless it has an id already); only when it
    // has one, the base's entry into the area. A full table leaves it out of the area.
    void AddToArea(CGameArea* pNewArea, const CPoint& pos, LONG posZ, BYTE listType) override;
    // The base's removal, then the marker's entry in the object table is deleted; when that
    // succeeds the marker deletes itself (the caller must not use it afterwards).
    void RemoveFromArea() override;
    // The markers of every listed creature that takes part in pArea and is seen (each under a
    // THREAD_SYNCH share, retried while the table answers SHARED or DENIED, unless the game loop
    // waits for a frame (CFrameWait): then a held creature is left out of this frame).
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;
    // The marker never blocks saving: -1 and TRUE.
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    // Nothing to catch up: TRUE.
    BOOL CompressTime(DWORD deltaTime) override;

    // ---- the list of marked creatures (any thread, under m_lockMarkedIds) ----
    // Appends an id.
    void AddMarkedId(LONG id);
    // Takes the first entry of the id out; FALSE when it was not listed.
    BOOL RemoveMarkedId(LONG id);
    BOOL IsMarked(LONG id);
    // The listed ids, in order.
    std::vector<LONG> GetMarkedIds();

    CCriticalSection m_lockMarkedIds;
    // Creature ids as values (block size 10).
    CPtrList m_lstMarkedIds;
};
