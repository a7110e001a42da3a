// CMoveList: creatures waiting to enter an area, one CMoveListEntry each. The game object keeps
// two: m_cMoveList waits for each entry's area to be loaded (the area loader empties it with
// MoveObjectsToArea), m_cMoveListSaved counts each entry's delay down at every world tick while
// the clock runs (Update) and hands an entry whose area is not loaded to the waiting list.
//
// Ownership: a list owns its entries; Add takes the entry over. A creature has at most one entry
// per list (Add replaces an older one). The creature itself stays in the object table while it
// waits; an entry only names it by id.
//
// Threads: the game-loop thread only; creatures are reached through the object table with
// THREAD_ASYNCH exclusive access.
//
// An entry whose creature is gone (the object table answers neither SUCCESS nor a busy code) is
// deleted at the next Update of its list or the next MoveObjectsToArea, since the table may give
// its id to another object later.
//
// Saving: ToEffects turns every waiting creature into a move-to-area effect (effect 186 with the
// entry's area, point, facing and remaining delay) on the creature, marks it (creature flag
// 0x4000: not placed when its area is read) and puts it on the area's list of creatures saved
// with it; the entries stay. ClearSaveFlags takes the marks off again after the write.
#pragma once

#include <vector>

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CPoint.h"

class CGameArea;
class CGameObject;
class COmnGame;

// One waiting creature: where it goes, how it faces there and how many ticks it still waits.
class CMoveListEntry {
public:
    CMoveListEntry() = default;
    CMoveListEntry(LONG objectId, const CResRef& area, const CPoint& position, BYTE facing, LONG delay)
        : m_objectId(objectId)
        , m_areaResRef(area)
        , m_position(position)
        , m_facing(facing)
        , m_delay(delay)
    {
    }

    LONG m_objectId = -1;
    CResRef m_areaResRef;
    CPoint m_position = CPoint(0, 0);
    BYTE m_facing = 0;
    LONG m_delay = 0;
};

class CMoveList {
public:
    CMoveList() = default;
    ~CMoveList() { Clear(); }
    CMoveList(const CMoveList&) = delete;
    CMoveList& operator=(const CMoveList&) = delete;

    // Deletes every entry of the same creature, then appends pEntry (the list takes it over).
    void Add(CMoveListEntry* pEntry);
    // Deletes every entry.
    void Clear();
    void ClearAll() { Clear(); }
    INT GetCount() const { return static_cast<INT>(m_aEntries.size()); }
    // The entry of the creature, or NULL.
    const CMoveListEntry* Find(LONG objectId) const;

    // The effect that carries a pending move in saved data.
    static constexpr WORD MOVE_TO_AREA_EFFECT = 186;

    // One world tick of the delayed list: an entry whose creature is gone is deleted; each delay
    // above 0 drops by one; an entry whose delay is below 1 leaves the list and its creature enters
    // the area when that area is loaded, else the entry goes to pGame's waiting list.
    void Update(COmnGame* pGame);
    // The area has been loaded: every entry for it enters it and leaves the list; every entry
    // whose creature is gone is deleted; the others stay.
    void MoveObjectsToArea(CGameArea* pArea);

    // Before pArea is written: every waiting creature gets its move-to-area effect and its mark,
    // and its id goes on pArea's m_lSaveCreatures once (see the header comment).
    void ToEffects(CGameArea* pArea);
    // After the write: the waiting creatures' marks are cleared.
    void ClearSaveFlags();

private:
    // Exclusive access to the object, retried while it is busy; the table's answer.
    static BYTE DenyCreature(COmnGame* pGame, LONG objectId, CGameObject** ppObject);
    static void ReleaseCreature(COmnGame* pGame, LONG objectId);
    // TRUE when the object table no longer holds the object.
    static BOOL IsGone(COmnGame* pGame, LONG objectId);
    // Exclusive access to the entry's creature and, while it stands in no area, its entry into
    // pArea at the entry's point and facing; FALSE (nothing moved) when the creature cannot be
    // reached.
    static BOOL PlaceEntry(COmnGame* pGame, CGameArea* pArea, const CMoveListEntry& entry);

    std::vector<CMoveListEntry*> m_aEntries;
};
