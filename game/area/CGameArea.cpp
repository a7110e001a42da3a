// CGameArea: construction and destruction.
#include "CGameArea.h"

#include <cstring>

#include "CGameObjectArray.h"

namespace {

// Sets up an area in its empty, not yet loaded state and tears it down again. The constructor
// gives indexes and positions values that mean none, then copies two default tables into the area,
// so each area has its own pair. The destructor empties the area before it frees the one array it
// deletes itself.
const BYTE kTerrainTable[16] = { 0xFF, 5, 5, 5, 5, 5, 5, 5, 0xFF, 5, 0xFF, 5, 0xFF, 0xFF, 0xFF, 5 };
// Differs from the table above at indexes 8, 12 and 14, which hold 5 here and 0xFF there.
const BYTE kVisibleTerrainTable[16] = { 0xFF, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0xFF, 5, 5, 0xFF, 5, 5 };

} // namespace

CGameArea::CGameArea(BYTE nAreaId)
    : m_header {}
    , m_songs {}
    , m_restEncounter {}
    , m_nAreaId(nAreaId)
    , m_nCharacters(0)
    , m_nCreatureCount1(0)
    , m_bAreaLoaded(0)
    , m_pResWED(nullptr)
    , m_pGame(nullptr)
    , m_nScrollState(0)
    , m_nScrollStateOnce(0)
    , m_bTravelCursor(0)
    , m_nClickTimer(0)
    , m_iLastClicked(CGameObjectArray::INVALID_INDEX)
    , m_iPicked(CGameObjectArray::INVALID_INDEX)
    , m_iPickedTarget(CGameObjectArray::INVALID_INDEX)
    , m_bPickDone(0)
    , m_nPickedTime(0)
    , m_ptMousePos(0, 0)
    , m_pbmLumNight(nullptr)
    , m_nCreatureCount2(0)
    , m_nStartDelay(0)
    , m_bObjectPasses(FALSE)
    , m_rSelectionBox(-1, -1, -1, -1)
    , m_ptFormationStart(-1, -1)
    , m_bFormationDrag(0)
    , m_iAreaAI(CGameObjectArray::INVALID_INDEX)
    , m_bSearchInProgress(0)
    , m_nLoadPlayerId(0)
    , m_nLoadFirstCheckId(-1)
    , m_nLastProgressYield(0)
    , m_nLastProgressReport(0)
    , m_nCreatureCount3(0)
    , m_nCreatureCount4(0)
    , m_bLeaveSaved(0)
    , m_nLeaveSavedTime(0)
    , m_pCellOccupancy(nullptr)
    , m_bSongStarted(0)
    , m_nSongDelay(80)
    , m_lastViewPos(-1, -1)
    , m_bKeepLoaded(1)
    , m_nSongType(-1)
    , m_nBattleCountdown(-45)
    , m_nCombatCountdown(0)
    , m_variables(512)
    , m_namedObjects(512)
    , m_nFadeCounter(0)
    , m_nFadeLength(0)
    , m_fadeColour(0)
    , m_tickHistoryA {}
    , m_nTickCounterB(0)
    , m_tickHistoryC {}
    , m_nAmbientVolume(100)
    , m_nDayAmbientVolume(0)
    , m_nNightAmbientVolume(0)
{
    // The member needs its owner's address, which is fixed only for this object: a bytewise copy
    // of an area would still point back here.
    m_cOmnara.pArea = this;
    // The size is the member's, so the member must not be larger than the 16-byte source.
    memcpy(m_terrainTable, kTerrainTable, sizeof(m_terrainTable));
    memcpy(m_visibleTerrainTable, kVisibleTerrainTable, sizeof(m_visibleTerrainTable));
}

CGameArea::~CGameArea()
{
    // The area deletes no object: its objects leave it through ClearMarshal.
    ClearTimedVisibility();
    ClearMarshal();
    // The array may never have been allocated; delete[] on null does nothing.
    delete[] m_pCellOccupancy;
    m_pCellOccupancy = nullptr;
}
