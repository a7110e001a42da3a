// CGameArea, rest encounters: whether, and after how long, a rest of the party is interrupted,
// and the ambushing creatures placed just out of the party's sight.
//
// The rest-encounter block of the area record (228 bytes, m_restEncounter) holds the settings;
// only its chances change, when above 100 and they fire. The creatures are made by the group
// procedure the spawn points use (CGameSpawning::SpawnGroup).
#include "CGameArea.h"

#include "CGameObjectArray.h"
#include "CGameSpawning.h"
#include "CMessageDisplayTextRef.h"
#include "COmnGame.h"
#include "CSearchBitmap.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "stream/ByteOrder.h"

namespace {

// Rest-encounter record offsets.
constexpr DWORD REST_TEXTS = 0x20;
constexpr DWORD REST_CREATURES = 0x48;
constexpr DWORD REST_CREATURE_COUNT = 0x98;
constexpr DWORD REST_DIFFICULTY = 0x9A;
constexpr DWORD REST_LIFETIME = 0x9C;
constexpr DWORD REST_WALK_RANGE = 0xA0;
constexpr DWORD REST_VALUE2 = 0xA2;
constexpr DWORD REST_MAXIMUM = 0xA4;
constexpr DWORD REST_ENABLED = 0xA6;
constexpr DWORD REST_DAY_CHANCE = 0xA8;
constexpr DWORD REST_NIGHT_CHANCE = 0xAA;
// The hours of a rest (eight hours of 4500 ticks) and the cells a sight walk visits.
constexpr INT REST_HOURS = 8;
constexpr INT WALK_CELLS = 14;
// The colour of the announcement.
constexpr COLORREF REST_TEXT_COLOUR = 0x0590A5;

} // namespace

WORD CGameArea::GetRestEncounterChance(BOOL bDay) const
{
    return ReadUint16LE(m_restEncounter.m_data + (bDay ? REST_DAY_CHANCE : REST_NIGHT_CHANCE));
}

void CGameArea::SetRestEncounterChance(BOOL bDay, WORD nChance)
{
    WriteUint16LE(m_restEncounter.m_data + (bDay ? REST_DAY_CHANCE : REST_NIGHT_CHANCE), nChance);
}

BOOL CGameArea::CheckRestEncounter(LONG* pnTicks)
{
    // 1.
    *pnTicks = 0;
    BYTE* r = m_restEncounter.m_data;
    COmnGame* pGame = GetGame();
    if (pGame == nullptr || ReadUint16LE(r + REST_ENABLED) == 0) {
        return FALSE;
    }
    // 2. One roll per hour of the rest; a chance above 100 that fires is lowered by 100.
    const DWORD nNow = pGame->m_worldTime.m_gameTime;
    INT nHour = -1;
    for (INT k = 0; k < REST_HOURS; k++) {
        const DWORD nMoment
            = nNow + static_cast<DWORD>(CTimerWorld::TIMESCALE_HOUR_SIZE) * static_cast<DWORD>(k);
        const DWORD nOffset = CGameSpawning::IsDay(nMoment) ? REST_DAY_CHANCE : REST_NIGHT_CHANCE;
        const WORD nChance = ReadUint16LE(r + nOffset);
        if (CGameSpawning::Roll(100) < nChance) {
            if (nChance > 100) {
                WriteUint16LE(r + nOffset, static_cast<WORD>(nChance - 100));
            }
            nHour = k;
            break;
        }
    }
    if (nHour < 0) {
        return FALSE;
    }
    // 3.
    WORD nCount = ReadUint16LE(r + REST_CREATURE_COUNT);
    if (nCount > CGameSpawning::MAX_ENTRIES) {
        nCount = CGameSpawning::MAX_ENTRIES;
    }
    if (nCount == 0) {
        const CString s = m_resRef.GetResRefStr() + " has 0 types of creatures in a rest encounter";
        WarningFailed(__LINE__, __FILE__, "FALSE", static_cast<const char*>(s));
        return FALSE;
    }
    const WORD nMaximum = ReadUint16LE(r + REST_MAXIMUM);
    if (nMaximum == 0) {
        const CString s = m_resRef.GetResRefStr() + " has a maximum of 0 creatures in a rest encounter";
        WarningFailed(__LINE__, __FILE__, "FALSE", static_cast<const char*>(s));
        return FALSE;
    }
    // 4.
    *pnTicks = static_cast<LONG>(CTimerWorld::TIMESCALE_HOUR_SIZE) * nHour
        + CGameSpawning::Roll(static_cast<INT>(CTimerWorld::TIMESCALE_HOUR_SIZE));
    // 5. The level sum and the first party member's place.
    LONG idLast = CGameObjectArray::INVALID_INDEX;
    const BYTE nLevel = CGameSpawning::GetPartyLevelSum(pGame, &idLast);
    CPoint m(0, 0);
    {
        const LONG idFirst = pGame->GetCharacterId(0);
        CGameObject* pFirst = nullptr;
        BYTE rc;
        do {
            rc = pGame->m_cObjectArray.GetShare(idFirst, CGameObjectArray::THREAD_ASYNCH, &pFirst, INFINITE);
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc == CGameObjectArray::SUCCESS) {
            m = pFirst->GetPos();
            pGame->m_cObjectArray.ReleaseShare(idFirst, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    // 6. The origin: where sight reaches furthest from the party, on the first unseen cell.
    const CPoint cellParty(m.x / 16, m.y / 12);
    CPoint cellOrigin = cellParty;
    CPoint direction(0, 0);
    INT nBestCredit = 0;
    const LONG nCellsX = m_search.m_gridSquareDimensions.cx;
    const LONG nCellsY = m_search.m_gridSquareDimensions.cy;
    for (INT d = 0; d < 9; d++) {
        if (d == 4) {
            continue;
        }
        const CPoint step(d % 3 - 1, d / 3 - 1);
        INT nCredit = WALK_CELLS;
        CPoint cellEnd(cellParty.x + step.x * WALK_CELLS, cellParty.y + step.y * WALK_CELLS);
        for (INT n = 1; n <= WALK_CELLS; n++) {
            const CPoint cell(cellParty.x + step.x * n, cellParty.y + step.y * n);
            if (cell.x < 0 || cell.y < 0 || cell.x >= nCellsX || cell.y >= nCellsY) {
                nCredit = n - 2 < 0 ? 0 : n - 2;
                cellEnd = CPoint(cell.x - step.x, cell.y - step.y);
                break;
            }
            SHORT nCode = 0;
            const BOOL bOpaque
                = m_search.GetCost(cell, CSearchBitmap::DEFAULT_VISIBLE_TERRAIN_TABLE, nCode, FALSE) == 255;
            const BOOL bUnseen = !m_visibility.IsTileSeen(
                (cell.x * 16 + 8) / CVisibilityMap::TILE_SIZE, (cell.y * 12 + 6) / CVisibilityMap::TILE_SIZE);
            if (bOpaque || bUnseen) {
                nCredit = n - 1;
                cellEnd = cell;
                break;
            }
        }
        if (nCredit > nBestCredit || (nCredit == nBestCredit && CGameSpawning::Roll(7) == 0)) {
            nBestCredit = nCredit;
            cellOrigin = cellEnd;
            direction = step;
        }
    }
    // 7. The creatures: in a line now and then, otherwise in formation toward the party.
    CGameSpawning::SGroup group;
    group.pArea = this;
    group.pNames = r + REST_CREATURES;
    group.nCount = nCount;
    group.nEntry = static_cast<WORD>(CGameSpawning::Roll(nCount));
    group.nBudget = static_cast<LONGLONG>(ReadUint16LE(r + REST_DIFFICULTY)) * nLevel;
    group.nMaximum = nMaximum;
    group.ptFacing = m;
    group.ptHome = m;
    group.cellOrigin = cellOrigin;
    group.nEndOfLife = CGameSpawning::EndOfLife(nNow, ReadUint32LE(r + REST_LIFETIME));
    group.nWalkRange = ReadUint16LE(r + REST_WALK_RANGE);
    group.nValue2 = ReadUint16LE(r + REST_VALUE2);
    group.bSpawnPoint = FALSE;
    group.bLine = CGameSpawning::Roll(10) == 0;
    group.ptLineDirection = direction;
    CGameSpawning::SpawnGroup(group);
    // 8. The announcement.
    const STRREF strText = static_cast<STRREF>(ReadUint32LE(r + REST_TEXTS + 4u * group.nEntry));
    CMessageDisplayTextRef* pMessage = new CMessageDisplayTextRef(
        static_cast<STRREF>(-1), strText, 0, REST_TEXT_COLOUR, -1, idLast, idLast);
    pMessage->m_bFloatingText = 0;
    pMessage->m_bPlaySound = 1;
    SessionServices::SendGameMessage(pMessage);
    return TRUE;
}
