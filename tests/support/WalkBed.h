// WalkBed: the creature test bed for the walking, facing and sequence tests: creatures whose
// animation is a WalkTestAnimation, placed with their marks on the search map, the messages they
// send, and the path-search thread's side of a request played by the test.
//
//     WalkBed bed({ "1111", ... });            // search rows (empty: all code 1), then Build
//     CGameSprite& c = bed.Add(CPoint(8, 6));  // rate 9, EA 128
//     c.StartWalking(CPoint(56, 6), FALSE);
//     c.WalkPath();
#pragma once

#include <string>
#include <vector>

#include "CGameSprite.h"
#include "CMessage.h"
#include "CreatureTestBed.h"
#include "PlTypes.h"
#include "WalkTestAnimation.h"
#include "afx/CPoint.h"

class CSearchRequest;

class WalkBed {
public:
    // The test bed with the search rows (see CreatureTestBed), built; every record given to
    // pfnRecords is added first.
    explicit WalkBed(const std::vector<std::string>& aSearchRows = {},
        void (*pfnRecords)(RecordSetBuilder& set) = nullptr);
    ~WalkBed();

    // A creature of the area at pos: a WalkTestAnimation of the rate, the EA, the facing; its
    // exact position and its marks (under the occupancy kind IsStationary answers) in place.
    CGameSprite& Add(const CPoint& pos, BYTE nRate = 9, BYTE nEA = 128, SHORT nFacing = 0);
    static WalkTestAnimation& Anim(CGameSprite& c) { return *static_cast<WalkTestAnimation*>(c.GetAnimation()); }
    // Moves a creature to pos with its exact position and marks, under the kind IsStationary
    // answers now.
    static void Place(CGameSprite& c, const CPoint& pos);

    // The messages of the type queued for the target since the last ClearMessages.
    template <class T> std::vector<T*> Messages(LONG target)
    {
        std::vector<T*> a;
        for (auto& p : Queue()) {
            T* pMessage = dynamic_cast<T*>(p.get());
            if (pMessage != nullptr && pMessage->m_targetId == target) {
                a.push_back(pMessage);
            }
        }
        return a;
    }
    void ClearMessages();
    // Gives the creature the path of the last CMessageSetPath queued for it, as the message
    // does when it runs: a copy through SetPath, the index, the terrain sound. FALSE when none.
    BOOL DeliverPath(CGameSprite& c);

    // The search thread's answer to the creature's queued request: taken off its list and ended
    // with the state, the nodes (cells) and the result.
    void Serve(CGameSprite& c, BYTE nState, const std::vector<CPoint>& aNodes = {}, SHORT nResult = 1);
    // Whether the request waits on the first (front) or second list.
    BOOL OnFirstList(CSearchRequest* p);
    BOOL OnSecondList(CSearchRequest* p);
    // Serves and empties both lists as an ending game would (stale requests are deleted, the
    // others end as failed and stay their creatures').
    void EndSearches();

    // The cell code of a path node.
    static DWORD Code(const CPoint& cell) { return static_cast<DWORD>((319 - cell.y) * 320 + cell.x); }
    // A new path array of the cells (the caller hands it to SetPath).
    static DWORD* NewPath(const std::vector<CPoint>& aCells);

    CreatureTestBed m_bed;

private:
    std::vector<std::unique_ptr<CMessage>>& Queue();
};
