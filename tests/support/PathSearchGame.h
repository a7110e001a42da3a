// PathSearchGame: a game object with one area and creatures for the path-search protocol tests: the
// application object (ShellFixture, constructor only) holds the game object, so that creatures
// queue their requests with it; the area's search map is made in memory (PathSearchMaps).
//
//     PathSearchGame g(30, 10);                 // area of 30 x 10 cells of code 1
//     CGameSprite& me = g.AddCreature({2, 5});  // registered, in the area, marked on the map
//     CSearchRequest* p = g.NewRequest(me, {CPoint(328, 66)});
//     g.ServeQueued(p, ...);                    // or start the game's thread
#pragma once

#include <memory>
#include <vector>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CSearchRequest.h"
#include "ShellFixture.h"
#include "afx/CPoint.h"

class PathSearchGame {
public:
    // The game object and an area of nWidth x nHeight cells of code 1 (a second area, id 1, of
    // the same size, for creatures elsewhere).
    PathSearchGame(LONG nWidth, LONG nHeight);
    ~PathSearchGame();

    PathSearchGame(const PathSearchGame&) = delete;
    PathSearchGame& operator=(const PathSearchGame&) = delete;

    // A creature registered in the game's table, placed in the area (or pArea) at the centre of the
    // cell, EA 128, footprint nSize, marked on the search map (owned by the fixture).
    CGameSprite& AddCreature(const CPoint& cell, BYTE nSize = 1, BOOL bBumpable = FALSE, CGameArea* pArea = nullptr);
    // Removes a creature from the map and the table and deletes it.
    void DeleteCreature(CGameSprite& creature);
    // A request of the creature toward the pixel points: the area's map, the default walking table,
    // EA 128, smoothing on (owned by the caller until submitted).
    CSearchRequest* NewRequest(CGameSprite& requester, const std::vector<CPoint>& aPoints);
    // Serves what is queued on this thread, as one pass of the search thread would (quit flag as
    // given).
    void ServeQueued(BOOL bQuit = FALSE);
    // The cell's cost in the snapshot of the last search (bumpable creatures priced or not).
    BYTE SnapshotCost(LONG x, LONG y, BOOL bBumpableCost) const;

    ShellFixture m_shell;
    std::unique_ptr<COmnGame> m_pGame;
    std::unique_ptr<CGameArea> m_pArea;
    std::unique_ptr<CGameArea> m_pOtherArea;
    std::vector<std::unique_ptr<CGameSprite>> m_aCreatures;
    std::vector<BYTE> m_snapshot;
};
