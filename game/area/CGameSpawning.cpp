// CGameSpawning: spawn points and the group procedure they share with rest encounters.
#include "CGameSpawning.h"

#include <cstdlib>
#include <cstring>

#include "CAIGroup.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CRuleTables.h"
#include "CSearchBitmap.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CVisibilityMap.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

constexpr WORD RES_CRE = 1009; // creature files

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void LogLine(const CString& sLine)
{
    LogLineWhenOn(&g_errFile, sLine);
}

// Entries are 8 bytes apart and a full one has no terminator, so entry 2 is read from byte 16 and
// ends at byte 24 at the latest.
CString EntryName(const BYTE* pNames, WORD nEntry)
{
    const char* p = reinterpret_cast<const char*>(pNames + static_cast<size_t>(nEntry) * 8);
    return CString(p, static_cast<int>(strnlen(p, 8)));
}

// The fog tile of an area point is seen now by a tracked character.
BOOL PointSeen(CGameArea* pArea, const CPoint& pt)
{
    return pArea->m_visibility.IsTileSeen(pt.x / CVisibilityMap::TILE_SIZE, pt.y / CVisibilityMap::TILE_SIZE);
}

// Squared area distance, the vertical counting 4/3, in 64 bits (coordinates reach 65,535).
LONGLONG DistanceSquared(const CPoint& a, const CPoint& b)
{
    const LONGLONG dx = static_cast<LONGLONG>(a.x) - b.x;
    const LONGLONG dy = static_cast<LONGLONG>(a.y) - b.y;
    // Makes a search cell, 16 wide and 12 high, count the same both ways: a dy of 12 gives 144 *
    // 16 / 9 = 256, which is 16 squared.
    return dx * dx + (dy * dy * 16) / 9;
}

// Tries again for as long as another holder keeps the object. Each SUCCESS must be paired with
// ReleaseShareAsynch; any other result leaves nothing to release.
BYTE ShareAsynch(COmnGame* pGame, LONG id, CGameObject** ppObject)
{
    BYTE rc;
    do {
        rc = pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, ppObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    return rc;
}

void ReleaseShareAsynch(COmnGame* pGame, LONG id)
{
    pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

} // namespace

// Keeps the record as raw bytes, which the accessors read by offset. The object has no id and no
// area until CreateSpawning gives it both, and CreateSpawning also turns null arguments away
// before the copy.
CGameSpawning::CGameSpawning(CGameArea* pArea, const BYTE* pSpawningObject)
{
    TESSEL_ASSERT_MSG(
        pArea != nullptr && pSpawningObject != nullptr, "pArea != NULL && pSpawningObject != NULL");
    m_objectType = TYPE_SPAWNING;
    memcpy(m_spawningObject, pSpawningObject, RECORD_SIZE);
    // The chances of 0 are read as 100 where they are used (GetChance), so that the record is
    // written back as it came.
    memcpy(m_terrainTable, CSearchBitmap::DEFAULT_TERRAIN_TABLE, sizeof(m_terrainTable));
    memcpy(
        m_visibleTerrainTable, CSearchBitmap::DEFAULT_VISIBLE_TERRAIN_TABLE, sizeof(m_visibleTerrainTable));
}

// Returns nullptr, with nothing left behind, when an argument is null or the object table takes no
// entry. The id must exist before the area's name entry is made, since that entry stores it. The
// object later frees itself in RemoveFromArea.
CGameSpawning* CGameSpawning::CreateSpawning(CGameArea* pArea, const BYTE* pSpawningObject)
{
    if (pArea == nullptr || pSpawningObject == nullptr) {
        TESSEL_ASSERT_MSG(FALSE, "pArea != NULL && pSpawningObject != NULL");
        return nullptr;
    }
    COmnGame* pGame = Game();
    CGameSpawning* pSpawn = new CGameSpawning(pArea, pSpawningObject);
    if (pGame == nullptr
        || pGame->m_cObjectArray.Add(&pSpawn->m_id, pSpawn, static_cast<INT>(INFINITE))
            != CGameObjectArray::SUCCESS) {
        delete pSpawn;
        return nullptr;
    }
    // The record's name is the script name and names the object in the area.
    const char* szName = reinterpret_cast<const char*>(pSpawn->m_spawningObject);
    pSpawn->m_typeAI.m_name = CString(szName, static_cast<int>(strnlen(szName, 32)));
    CVariable named;
    memcpy(named.m_name, pSpawn->m_spawningObject, 32);
    named.m_nValue = pSpawn->m_id;
    pArea->m_namedObjects.AddKey(named);
    pSpawn->AddToArea(
        pArea, CPoint(pSpawn->GetWord(OFFSET_X), pSpawn->GetWord(OFFSET_Y)), 0, CGameObject::LIST_BACK);
    return pSpawn;
}

CGameSpawning::~CGameSpawning() = default;

// Reads little-endian whatever the host's order. The offset is not checked, so it must leave two
// bytes inside the record.
WORD CGameSpawning::GetWord(DWORD nOffset) const
{
    return ReadUint16LE(m_spawningObject + nOffset);
}

DWORD CGameSpawning::GetDword(DWORD nOffset) const
{
    return ReadUint32LE(m_spawningObject + nOffset);
}

void CGameSpawning::SetWord(DWORD nOffset, WORD nValue)
{
    WriteUint16LE(m_spawningObject + nOffset, nValue);
}

void CGameSpawning::SetEnabled(WORD nEnabled)
{
    SetWord(OFFSET_ENABLED, nEnabled);
}

// The cap keeps a rolled entry inside the record's list of names, whatever count the record holds.
WORD CGameSpawning::GetCreatureCount() const
{
    const WORD n = GetWord(OFFSET_CREATURE_COUNT);
    return n > MAX_ENTRIES ? MAX_ENTRIES : n;
}

WORD CGameSpawning::GetChance(DWORD nGameTime) const
{
    const WORD n = GetWord(IsDay(nGameTime) ? OFFSET_DAY_CHANCE : OFFSET_NIGHT_CHANCE);
    // Roll(100) gives 0 to 99, so a chance of 100 or more passes every time.
    return n == 0 ? 100 : n;
}

BOOL CGameSpawning::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    if (pStrError != nullptr) {
        *pStrError = static_cast<STRREF>(-1);
    }
    return TRUE;
}

BOOL CGameSpawning::CompressTime(DWORD deltaTime)
{
    // For a point that waits for a rest, this is what ends the wait: IsProcessed keeps returning
    // early until the flag is cleared here. A jump of exactly twice EIGHT_HOURS is not enough.
    if (deltaTime > static_cast<DWORD>(2 * CRuleTables::EIGHT_HOURS)) {
        SetWord(OFFSET_FLAGS, static_cast<WORD>(GetWord(OFFSET_FLAGS) & ~FLAG_SPAWNED));
    }
    return TRUE;
}

// Ends the object's life: it leaves the area, then the object table, then is freed, even when the
// table refuses and the assertion fires. The caller must not touch the pointer afterwards.
void CGameSpawning::RemoveFromArea()
{
    CGameObject::RemoveFromArea();
    COmnGame* pGame = Game();
    const BYTE rc = pGame != nullptr ? pGame->m_cObjectArray.Delete(
                        m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, static_cast<INT>(INFINITE))
                                     : CGameObjectArray::BAD_INDEX;
    TESSEL_ASSERT_MSG(rc == CGameObjectArray::SUCCESS, "FALSE");
    delete this;
}

void CGameSpawning::Render(CGameArea* /*pArea*/, CVidMode* /*pVidMode*/, INT /*nSurface*/) { }

// The caller owns the new array and frees it with delete[]. The copy is of the live record, so a
// lengthened interval, a spawned flag or a disabled state goes with it.
void CGameSpawning::Marshal(BYTE** pSpawningObject)
{
    TESSEL_ASSERT_MSG(pSpawningObject != nullptr, "pSpawningObject != NULL");
    if (pSpawningObject == nullptr) {
        return;
    }
    *pSpawningObject = new BYTE[RECORD_SIZE]();
    memcpy(*pSpawningObject, m_spawningObject, RECORD_SIZE);
}

BOOL CGameSpawning::IsDay(DWORD nGameTime)
{
    const DWORD t = nGameTime % CTimerWorld::TIMESCALE_DAY_SIZE;
    // Dawn itself belongs to the day and the first tick of night does not.
    return t >= CTimerWorld::TIME_DAWN && t < CTimerWorld::TIME_NIGHT;
}

// Rounds to the nearest hour as CGameSound::HourIndex does, but shifts the index instead of the
// mask: hour 0 reads bit 23 and hour 1 reads bit 0. Tick 2249 therefore tests bit 23 and tick 2250
// tests bit 0.
BOOL CGameSpawning::ScheduleAdmits(DWORD nSchedule, DWORD nGameTime)
{
    const DWORD h
        = ((nGameTime % CTimerWorld::TIMESCALE_DAY_SIZE + 2250) % CTimerWorld::TIMESCALE_DAY_SIZE) / 4500;
    return (nSchedule & (1u << ((h + 23) % 24))) != 0;
}

// The lifetime is in seconds, at 15 ticks each: from tick 100, a lifetime of 20 ends at 400. A sum
// too large for 32 bits stops at the value that SpawnCreatures gives to creatures of a spawn-once
// point, instead of wrapping to a moment already past.
DWORD CGameSpawning::EndOfLife(DWORD nGameTime, DWORD nLifetime)
{
    const ULONGLONG n = static_cast<ULONGLONG>(nGameTime) + static_cast<ULONGLONG>(nLifetime) * 15;
    return n > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(n);
}

// Gives 0 to n - 1 from a rand() of 0 to 32767: a draw of 16384 with n = 100 gives 50. The product
// is taken in 64 bits so that a large n cannot overflow it.
INT CGameSpawning::Roll(INT n)
{
    return static_cast<INT>(static_cast<LONGLONG>(rand()) * n / 32768);
}

// Members that cannot be shared or are not sprites are left out of the sum. pLastId, when given,
// receives the last member counted and is left as it was when there is none.
BYTE CGameSpawning::GetPartyLevelSum(COmnGame* pGame, LONG* pLastId)
{
    // Saturated rather than wrapped: six members of level 50 would otherwise count as 44.
    INT nSum = 0;
    for (SHORT n = 0; n < pGame->m_nCharacters && n < COMNGAME_MAXCHARACTERS; n++) {
        const LONG id = pGame->GetCharacterId(n);
        CGameObject* pObject = nullptr;
        if (ShareAsynch(pGame, id, &pObject) != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == TYPE_SPRITE) {
            CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
            nSum += pSprite->GetActiveStats()->GetAverageLevel(pSprite->m_typeAI.m_class);
            if (pLastId != nullptr) {
                *pLastId = id;
            }
        }
        ReleaseShareAsynch(pGame, id);
    }
    return static_cast<BYTE>(nSum > 255 ? 255 : nSum);
}

// Needs m_pArea; IsProcessed and SpawnCreatures both test it before they call.
BOOL CGameSpawning::IsSeen() const
{
    return PointSeen(m_pArea, m_pos);
}

// Besides the answer, pFacing receives the position of the last one looked at in this area, near
// or not, and stays unchanged if nobody is here. Familiars are looked at only while no one near
// has been found.
BOOL CGameSpawning::IsPartyNear(COmnGame* pGame, CPoint* pFacing) const
{
    BOOL bNear = FALSE;
    auto look = [&](LONG id) {
        CGameObject* pObject = nullptr;
        if (ShareAsynch(pGame, id, &pObject) != CGameObjectArray::SUCCESS) {
            return;
        }
        if (pObject->GetArea() == m_pArea) {
            *pFacing = pObject->GetPos();
            if (DistanceSquared(pObject->GetPos(), m_pos) < NEAR_DISTANCE_SQUARED) {
                bNear = TRUE;
            }
        }
        ReleaseShareAsynch(pGame, id);
    };
    for (SHORT n = 0; n < pGame->m_nCharacters && n < COMNGAME_MAXCHARACTERS; n++) {
        look(pGame->GetCharacterId(n));
    }
    for (POSITION pos = pGame->m_lstFamiliars.GetHeadPosition(); pos != nullptr && !bNear;) {
        // The list holds object ids stored as pointers, so the value is turned back into a number
        // and never dereferenced.
        look(static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos))));
    }
    return bNear;
}

BOOL CGameSpawning::IsProcessed(BOOL bActive, DWORD nFrameCount)
{
    // 1. The spawn point's moment of the tick; in a session only its controller goes on.
    if (!CGameObject::IsProcessed(bActive, nFrameCount) || m_pArea == nullptr) {
        return FALSE;
    }
    if (SessionServices::InSession()
        && m_remotePlayerId != static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID())) {
        return FALSE;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    // 2. After a spawn: wait for the long rest, or for the creatures to be gone.
    WORD nFlags = GetWord(OFFSET_FLAGS);
    if ((nFlags & FLAG_SPAWNED) != 0) {
        // A point that waits for a rest stays closed until CompressTime clears the flag. Any other
        // opens again once the area's count is 0, and goes on with the checks in this same tick.
        if ((nFlags & FLAG_WAIT_FOR_REST) != 0 || m_pArea->m_nCreatureCount3 != 0) {
            return FALSE;
        }
        nFlags = static_cast<WORD>(nFlags & ~FLAG_SPAWNED);
        SetWord(OFFSET_FLAGS, nFlags);
    }
    // 3.
    const DWORD nTime = pGame->m_worldTime.m_gameTime;
    if (!ScheduleAdmits(GetDword(OFFSET_SCHEDULE), nTime) || IsSeen()) {
        return FALSE;
    }
    // 4. Once per interval, at a moment set by the id; an interval of 0 never checks.
    const DWORD nPeriod = static_cast<DWORD>(GetWord(OFFSET_INTERVAL)) * 15;
    // The id spreads the points over different ticks. With an interval of 10 the period is 150, so
    // id 1234 checks when the time modulo 150 is 34. The zero test must stay ahead of the
    // remainders, which would otherwise divide by zero.
    if (GetWord(OFFSET_ENABLED) == 0 || nPeriod == 0
        || nTime % nPeriod != static_cast<DWORD>(m_id) % nPeriod) {
        return FALSE;
    }
    // 5.
    if (Roll(100) >= GetChance(nTime)) {
        return FALSE;
    }
    // 6.
    const BYTE nLevel = GetPartyLevelSum(pGame, nullptr);
    // Only a starting value: when IsPartyNear returns TRUE it has replaced it with a position in
    // this area.
    CPoint ptFacing = m_pos;
    if (!IsPartyNear(pGame, &ptFacing)) {
        return FALSE;
    }
    // 7.
    const WORD nInterval = GetWord(OFFSET_INTERVAL);
    // Each attempt that gets this far makes the next one rarer, even if the spawn then backs out:
    // 10 becomes 16, then 25. The limit is tested before the growth, so the last step may pass it.
    if (nInterval < INTERVAL_LIMIT) {
        SetWord(OFFSET_INTERVAL, static_cast<WORD>(nInterval * 15 / 10 + 1));
    }
    // 8.
    SpawnCreatures(ptFacing, nLevel);
    return FALSE;
}

// Repeats the enabled, schedule and sight tests, so it does not depend on IsProcessed having made
// them. TRUE means the group was not backed out, not that a creature was created.
BOOL CGameSpawning::SpawnCreatures(const CPoint& ptFacing, BYTE nPartyLevel)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr || m_pArea == nullptr) {
        return FALSE;
    }
    // 1.
    const WORD nFlags = GetWord(OFFSET_FLAGS);
    // The spawned flag blocks only together with the wait for a rest; on its own it does not stop
    // a direct call.
    if (GetWord(OFFSET_ENABLED) == 0
        || (nFlags & (FLAG_WAIT_FOR_REST | FLAG_SPAWNED)) == (FLAG_WAIT_FOR_REST | FLAG_SPAWNED)) {
        return FALSE;
    }
    // 2.
    const WORD nCount = GetCreatureCount();
    if (nCount == 0) {
        const CString sText = "In " + m_pArea->m_resRef.GetResRefStr() + " spawning point " + m_typeAI.m_name
            + " has 0 creatures set in it.";
        WarningFailed(__LINE__, __FILE__, "FALSE", static_cast<const char*>(sText));
        return FALSE;
    }
    // 3.
    const DWORD nTime = pGame->m_worldTime.m_gameTime;
    if (!ScheduleAdmits(GetDword(OFFSET_SCHEDULE), nTime) || IsSeen()) {
        return FALSE;
    }
    // A level of 0 stands for "not known" and is worked out here.
    if (nPartyLevel == 0) {
        nPartyLevel = GetPartyLevelSum(pGame, nullptr);
    }
    // 4.
    SGroup group;
    group.pArea = m_pArea;
    group.pNames = m_spawningObject + OFFSET_CREATURES;
    group.nCount = nCount;
    group.nEntry = static_cast<WORD>(Roll(nCount));
    // The difficulty is a percentage of the party's level sum: a sum of 30 at 150 gives a budget
    // of 45.
    group.nBudget = static_cast<LONGLONG>(nPartyLevel) * GetWord(OFFSET_DIFFICULTY) / 100;
    group.nMaximum = GetWord(OFFSET_MAXIMUM);
    group.ptFacing = ptFacing;
    group.ptHome = m_pos;
    // Search cells are 16 by 12 area units, so a point at (100, 50) starts from cell (6, 4).
    group.cellOrigin = CPoint(m_pos.x / 16, m_pos.y / 12);
    group.nEndOfLife
        = (nFlags & FLAG_SPAWN_ONCE) != 0 ? 0xFFFFFFFFu : EndOfLife(nTime, GetDword(OFFSET_LIFETIME));
    group.nWalkRange = GetWord(OFFSET_WALK_RANGE);
    group.nValue2 = GetWord(OFFSET_VALUE2);
    group.bSpawnPoint = TRUE;
    group.pTerrainTable = m_terrainTable;
    // 5-6.
    if (SpawnGroup(group)) {
        return FALSE;
    }
    if ((nFlags & FLAG_SPAWN_ONCE) != 0) {
        SetEnabled(0);
    }
    // Reads the flags afresh and adds one bit, so anything changed in the record meanwhile is
    // kept.
    SetWord(OFFSET_FLAGS, static_cast<WORD>(GetWord(OFFSET_FLAGS) | FLAG_SPAWNED));
    return TRUE;
}

// Returns a registered creature that is not yet in any area, or nullptr after a log line. The
// caller must then place it or pass it to DiscardCreature. pnStat is of use only when a creature
// is returned, since it may be filled before the creature is refused.
CGameSprite* CGameSpawning::BuildCreature(const SGroup& group, const CResRef& resRef, DWORD* pnStat)
{
    *pnStat = 0;
    CGameSprite* pSprite = nullptr;
    {
        CResHelper<CResCreature, RES_CRE> res;
        res.SetResRef(resRef, TRUE, TRUE);
        const BYTE* pData = static_cast<const BYTE*>(res.GetData());
        const LONG nSize = pData != nullptr ? static_cast<LONG>(res.GetDataSize()) : 0;
        // The value read at 0x10 ends at 0x14, so shorter data is treated as unusable.
        if (pData != nullptr && nSize >= 0x14) {
            *pnStat = ReadUint32LE(pData + 0x10);
            pSprite = new CGameSprite(pData, nSize, 1, group.nEndOfLife, group.nWalkRange, group.nValue2,
                CGameSprite::SCHEDULE_ALWAYS, group.ptHome.x, group.ptHome.y, 0);
        }
        if (pData != nullptr) {
            res.ReleaseData();
        }
    }
    if (pSprite != nullptr && !pSprite->IsValid()) {
        // Refused: it left the object table already.
        delete pSprite;
        pSprite = nullptr;
    }
    if (pSprite == nullptr) {
        LogLine("CGameSpawning: area " + group.pArea->m_resRef.GetResRefStr() + ": creature "
            + resRef.GetResRefStr() + " cannot be built; skipped\n");
        return nullptr;
    }
    pSprite->SetResRef(resRef);
    return pSprite;
}

// For a creature that was built but not placed. Its id leaves the object table before the memory
// is freed, so no later lookup can hand out a dead pointer.
void CGameSpawning::DiscardCreature(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    if (pGame != nullptr) {
        pGame->m_cObjectArray.Delete(
            pSprite->GetId(), CGameObjectArray::THREAD_ASYNCH, nullptr, static_cast<INT>(INFINITE));
    }
    delete pSprite;
}

// Finds an open cell near the wanted place and puts the creature there. FALSE comes only from a
// spawn point whose cell is in sight while bForce is off; the creature is then still outside the
// area and still the caller's to deal with.
BOOL CGameSpawning::PlaceCreature(
    SGroup& group, CGameSprite* pSprite, CPoint*& pOffsets, INT nPlace, BOOL bForce)
{
    CGameArea* pArea = group.pArea;
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    const BYTE* pTable = group.bSpawnPoint ? group.pTerrainTable : pSprite->GetTerrainTable();
    CPoint cell;
    if (group.bLine) {
        cell = pArea->m_search.GetNearestOpenSquare(group.cellOrigin, pTable, pAnimation->GetSize(), -1);
        // On half of the rolls the origin steps back for the creatures that follow, which gives
        // the line an uneven depth.
        if (Roll(2) == 0 && (group.ptLineDirection.x != 0 || group.ptLineDirection.y != 0)) {
            group.cellOrigin -= group.ptLineDirection;
        }
    } else {
        COmnGame* pGame = Game();
        // Formation and angle are chosen once, by the first creature, and the others share them
        // through pOffsets; a fresh roll for each would scatter the group. SpawnGroup frees the
        // array.
        if (pOffsets == nullptr && pGame != nullptr) {
            const SHORT nFormation = static_cast<SHORT>(Roll(9) + 1);
            // Turns one of 16 directions into degrees: direction 4 gives 90.
            const SHORT nAngle
                = static_cast<SHORT>((pSprite->GetDirectionTo(group.ptFacing) * 360 / 16) % 360);
            pOffsets = pGame->GetGroup()->GetOffsets(nFormation, nAngle, TRUE);
        }
        const INT nSlot = nPlace % FORMATION_PLACES;
        const CPoint offset = pOffsets != nullptr ? pOffsets[nSlot] : CPoint(0, 0);
        // Offsets are in thousandths of a cell and are cut toward zero, so 1500 moves one cell and
        // -1500 moves one cell back.
        const CPoint target(group.cellOrigin.x + offset.x / 1000, group.cellOrigin.y + offset.y / 1000);
        cell = pArea->m_search.GetNearestOpenSquare(target, pTable, pAnimation->GetSize(), -1);
    }
    // Back to area units, at the middle of the cell: cell (6, 4) gives (104, 54).
    const CPoint pos(cell.x * 16 + 8, cell.y * 12 + 6);
    if (group.bSpawnPoint && !bForce && PointSeen(pArea, pos)) {
        return FALSE;
    }
    BYTE nList = pAnimation->GetListType();
    if ((pSprite->m_baseStats.m_generalState & CGameSprite::STATE_DEAD) != 0 && pAnimation->CanLieDown()) {
        nList = CGameObject::LIST_BACK;
    }
    pSprite->AddToArea(pArea, pos, 0, nList);
    pSprite->SetFacing(pSprite->GetDirectionTo(group.ptFacing));
    group.nCreated++;
    return TRUE;
}

// Spends the budget on the chosen entry again and again; the entry changes only when its first use
// is too dear, and then to entry 0. With a budget of 45 and creatures of 20 the totals run 20, 40,
// 60, so two are placed. Returns TRUE only when a creature's place was in sight.
BOOL CGameSpawning::SpawnGroup(SGroup& group)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr || group.pArea == nullptr || group.nCount == 0) {
        return FALSE;
    }
    const C2DArray& tSpawnGrp = pGame->GetRuleTables().m_tSpawnGrp;
    CPoint* pOffsets = nullptr;
    BOOL bBackedOut = FALSE;
    LONGLONG nTotal = 0;
    INT i = 0;
    // i counts attempts, not creatures, and is tested only between entries: a group of four
    // members begun at 4 under a maximum of 6 ends at 8.
    while (i < group.nMaximum) {
        const CString sName = EntryName(group.pNames, group.nEntry);
        // False only for entry 0 on the first attempt, which is accepted whatever it costs. This
        // also ends the fallback below, as entry 0 cannot send the loop back to itself.
        const BOOL bRetryAllowed = i > 0 || group.nEntry > 0;
        CString sUpper = sName;
        sUpper.MakeUpper();
        // A name counts as a group only if it starts with RD and has a nonzero Difficulty; a
        // creature whose name merely starts that way is built as a creature.
        LONGLONG nGroupValue = 0;
        if (sUpper.GetLength() >= 2 && sUpper.Left(2) == "RD") {
            nGroupValue = atol(static_cast<const char*>(tSpawnGrp.GetAt(sUpper, "Difficulty")));
        }
        if (nGroupValue != 0) {
            // 1. A spawn group: its members, rows "1", "2", ... of its column.
            nTotal += nGroupValue;
            if (bRetryAllowed && nTotal > group.nBudget) {
                if (i == 0) {
                    group.nEntry = 0;
                    nTotal = 0;
                    continue;
                }
                break;
            }
            const INT iFirst = i;
            for (INT nRow = 1; nRow <= tSpawnGrp.GetHeight(); nRow++) {
                CString sRow;
                sRow.Format("%d", nRow);
                BOOL bRowFound = FALSE;
                // The row is looked up by name first, so the members end at the first number the
                // table lacks.
                for (const CString& s : tSpawnGrp.m_aRowNames) {
                    if (s == sRow) {
                        bRowFound = TRUE;
                        break;
                    }
                }
                if (!bRowFound) {
                    break;
                }
                const CString sMember = tSpawnGrp.GetAt(sUpper, sRow);
                if (sMember == "*") {
                    break;
                }
                DWORD nStat = 0;
                // The member's own value goes unused, because the group was charged as a whole by
                // its Difficulty.
                CGameSprite* pSprite = BuildCreature(group, CResRef(sMember), &nStat);
                if (pSprite != nullptr) {
                    // A place in sight is tried at the next formation places; the seventh
                    // attempt places it even in sight.
                    for (INT nAttempt = 0; nAttempt < FORMATION_PLACES; nAttempt++) {
                        // The last attempt is forced and cannot fail, so every member that was
                        // built ends up in the area and none has to be discarded.
                        if (PlaceCreature(
                                group, pSprite, pOffsets, i + nAttempt, nAttempt == FORMATION_PLACES - 1)) {
                            break;
                        }
                    }
                }
                i++;
            }
            if (i == iFirst) {
                i++; // a group without members still uses one attempt
            }
            // With the budget spent exactly, another round could only exceed it or add entries of
            // no cost.
            if (nTotal == group.nBudget) {
                break;
            }
            continue;
        }
        // 2-3. A creature.
        DWORD nStat = 0;
        CGameSprite* pSprite = BuildCreature(group, CResRef(sName), &nStat);
        if (pSprite == nullptr) {
            i++; // one attempt, so that a group cannot loop for ever
            continue;
        }
        // 4.
        nTotal += nStat;
        // The cost is known only after the creature is built, so one that is too dear has to be
        // discarded again.
        if (bRetryAllowed && nTotal > group.nBudget) {
            DiscardCreature(pSprite);
            if (i > 0) {
                break;
            }
            group.nEntry = 0;
            nTotal = 0;
            continue;
        }
        // 5-6.
        if (!PlaceCreature(group, pSprite, pOffsets, i, FALSE)) {
            DiscardCreature(pSprite);
            bBackedOut = TRUE;
            break;
        }
        i++;
        if (nTotal == group.nBudget) {
            break;
        }
    }
    // Still null when no creature needed a formation, which delete[] accepts.
    delete[] pOffsets;
    return bBackedOut;
}
