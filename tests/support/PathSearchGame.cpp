// PathSearchGame: a game object, an area and creatures for the path-search protocol tests.
#include "PathSearchGame.h"

#include <algorithm>
#include <cstring>

#include "CAnimationBase.h"
#include "CPathSearch.h"
#include "CSearchBitmap.h"
#include "CTavrelTessel.h"
#include "PathSearchMaps.h"
#include "PathSearchThread.h"

// The snapshot buffer has one byte for each of the search's MAX_NODES nodes, whatever the size of
// the area.
PathSearchGame::PathSearchGame(LONG nWidth, LONG nHeight)
    : m_snapshot(CPathSearch::MAX_NODES)
{
    CTavrelTessel& app = m_shell.Construct();
    // The application is constructed first, since it has to hold the game object before the areas
    // and any creatures are made.
    m_pGame = std::make_unique<COmnGame>();
    app.m_pObjectGame = m_pGame.get();
    m_pArea = std::make_unique<CGameArea>(0);
    m_pOtherArea = std::make_unique<CGameArea>(1);
    // The back pointer is set before the map is made, because MakeSearchMap passes on the m_pArea
    // it finds in the map.
    m_pArea->m_search.m_pArea = m_pArea.get();
    m_pOtherArea->m_search.m_pArea = m_pOtherArea.get();
    MakeSearchMap(m_pArea->m_search, nWidth, nHeight, 1);
    MakeSearchMap(m_pOtherArea->m_search, nWidth, nHeight, 1);
}

PathSearchGame::~PathSearchGame()
{
    // The thread (when a test started it) ends before the creatures and areas go.
    m_pGame->EndSearchThread();
    // DeleteCreature erases the entry it is given, which ends the loop. It needs the object table
    // and the creature's area, so this runs while both still exist.
    while (!m_aCreatures.empty()) {
        DeleteCreature(*m_aCreatures.back());
    }
    // The application keeps its pointer to the game object until the object's destructor has
    // finished, and only then is it cleared.
    m_pGame.reset();
    m_shell.App().m_pObjectGame = nullptr;
}

CGameSprite& PathSearchGame::AddCreature(const CPoint& cell, BYTE nSize, BOOL bBumpable, CGameArea* pArea)
{
    auto pCreature = std::make_unique<CGameSprite>();
    CGameSprite& creature = *pCreature;
    creature.m_pArea = pArea != nullptr ? pArea : m_pArea.get();
    // The offsets move the point from the cell's corner to its centre: cell (0, 0) gives pixel (8,
    // 6).
    creature.m_pos = CPoint(cell.x * CPathSearch::GRID_SQUARE_SIZEX + 8, cell.y * CPathSearch::GRID_SQUARE_SIZEY + 6);
    creature.m_typeAI.m_ea = 128;
    creature.SetAnimation(new CAnimationBase());
    creature.GetAnimation()->m_size = nSize;
    // A walking rate: a creature that cannot walk gets no path request.
    creature.GetAnimation()->m_defaultPersonalSpace = 9;
    creature.GetAnimation()->m_personalSpace = 9;
    creature.m_bStationary = bBumpable;
    m_pGame->m_cObjectArray.Add(&creature.m_id, &creature, INFINITE);
    // Area, position and footprint size are set by now; changing them later without removing the
    // mark first would leave the map out of step with the creature.
    creature.AddToSearchMap();
    // Moving the pointer does not move the creature, so the returned reference stays good as the
    // vector grows, until DeleteCreature.
    m_aCreatures.push_back(std::move(pCreature));
    return creature;
}

void PathSearchGame::DeleteCreature(CGameSprite& creature)
{
    // The request and the map mark go while the creature is still in the table, then the table
    // entry, and the object itself last. The caller's reference is dead afterwards.
    creature.DropSearchRequest();
    creature.RemoveFromSearchMap();
    m_pGame->m_cObjectArray.Delete(creature.m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
    auto it = std::find_if(m_aCreatures.begin(), m_aCreatures.end(),
        [&creature](const std::unique_ptr<CGameSprite>& p) { return p.get() == &creature; });
    if (it != m_aCreatures.end()) {
        m_aCreatures.erase(it);
    }
}

CSearchRequest* PathSearchGame::NewRequest(CGameSprite& requester, const std::vector<CPoint>& aPoints)
{
    CSearchRequest* pRequest = new CSearchRequest();
    pRequest->m_pSearchBitmap = &requester.m_pArea->m_search;
    // The request gets its own 16 costs, so a test can change them without touching the default
    // table.
    std::memcpy(pRequest->m_terrainTable, CSearchBitmap::DEFAULT_TERRAIN_TABLE, 16);
    pRequest->m_nEA = 128;
    pRequest->m_bSmooth = TRUE;
    pRequest->m_sourceId = requester.m_id;
    // The count is cut to a byte, so at most 255 points can be given; 256 would become 0.
    pRequest->SetTargetPoints(aPoints.data(), static_cast<BYTE>(aPoints.size()));
    return pRequest;
}

void PathSearchGame::ServeQueued(BOOL bQuit)
{
    // The lock is held for the whole pass, so code that takes it on another thread waits until the
    // lists are served.
    m_pGame->m_searchLock.Lock();
    PathSearchServeLists(m_pGame.get(), bQuit, m_snapshot.data());
    m_pGame->m_searchLock.Unlock();
}

BYTE PathSearchGame::SnapshotCost(LONG x, LONG y, BOOL bBumpableCost) const
{
    // Asks the first area's map only; a search in the second area is read through m_pOtherArea.
    return m_pArea->m_search.GetSnapshotCost(x, y, bBumpableCost);
}
