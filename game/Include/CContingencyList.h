// CContingencyList: a creature's stored contingencies (CContingency records, owned), one of the
// typed lists of its statistics (CDerivedStats): copied, cleared and destroyed with them.
//
// A contingency fires when a trigger that happens to the creature matches its condition
// (ProcessTrigger), when its status condition holds (ProcessStatusTriggers, every 101 running
// updates), or, for records without a condition, when an effect asks for the records stored from
// a given source (FireAtObject, FireAtPoint). Firing casts the up to three spells without casting
// time; a one-shot record is then used up, taking the effect that stored it off the creature.
// Nothing fires while a cut-scene holds the input.
//
// Threads: the game-loop thread, while the creature is held.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CPtrList.h"

class CAITrigger;
class CContingency;
class CGameAIBase;
class CGameSprite;

class CContingencyList : public CPtrList {
public:
    // The countdown ProcessStatusTriggers restarts: status conditions are tested every 101 updates.
    static constexpr LONG STATUS_CHECK_PERIOD = 100;
    // The world-clock input modes of a cut-scene.
    static constexpr DWORD INPUT_MODE_CUTSCENE_A = 0x1016E;
    static constexpr DWORD INPUT_MODE_CUTSCENE_B = 0x3016E;

    CContingencyList()
        : CPtrList(10)
    {
    }
    ~CContingencyList() override;
    CContingencyList(const CContingencyList&) = delete;
    // Copy.
    CContingencyList& operator=(const CContingencyList& other)
    {
        Copy(other);
        return *this;
    }

    // Empties this list, then appends a deep copy of every record of other, in order.
    void Copy(const CContingencyList& other);
    // Destroys every record and empties the list.
    void ClearAll();
    // The creature's trigger: every record whose condition it matches fires (a persistent record
    // at most once per world-clock tick); a persistent record on trigger 32 that the creature
    // caused itself ends the walk.
    void ProcessTrigger(CGameSprite* pSprite, const CAITrigger& trigger);
    // When the creature's countdown (m_nContingencyTimer) has run out: restarts it and fires every
    // record whose status condition the creature answers TRUE.
    void ProcessStatusTriggers(CGameSprite* pSprite);
    // Every record stored from the named source casts its spells at the object (nothing without
    // one) or at the point; one-shot records are then removed without feedback.
    void FireAtObject(CGameSprite* pSprite, const CResRef& source, CGameAIBase* pTarget);
    void FireAtPoint(CGameSprite* pSprite, const CResRef& source, const CPoint& point);
    // The first record whose condition the trigger matches, or NULL.
    CContingency* Find(const CAITrigger& trigger) const;

private:
    // Casts the record's spells at its target, resolved against the creature.
    static void Fire(CGameSprite* pSprite, CContingency* pRecord);
    // The record at pos leaves the list and is destroyed, its effect taken off the creature; with
    // bFeedback the creature shows that a contingency went off.
    void UseUp(CGameSprite* pSprite, POSITION pos, BOOL bFeedback);
    // Nothing fires in a cut-scene.
    static BOOL InCutScene();
};
