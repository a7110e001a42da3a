// CGameSpawning: a spawn point (object type 0x20), an invisible area object that, while the party
// is near and unseen by it, now and then creates a group of creatures at its place, sized to the
// party's levels.
//
// It keeps its 200-byte record of the area record and writes it back unchanged except for the
// check interval (grows after each attempt), the flags and the enabled WORD. Its check runs from
// IsProcessed on the area's object pass; the object never takes an update of its own.
//
// The group procedure (SpawnGroup) is shared with the area's rest encounters
// (CGameArea::CheckRestEncounter, CGameArea_Rest.cpp).
//
// Threads: everything runs on the game-loop thread (the area's tick, the rest, the messages).
#pragma once

#include "CGameObject.h"
#include "CResRef.h"
#include "PlTypes.h"

class CGameArea;
class CGameSprite;
class COmnGame;

class CGameSpawning : public CGameObject {
public:
    static constexpr DWORD RECORD_SIZE = 200;
    // Record offsets.
    static constexpr DWORD OFFSET_X = 0x20;
    static constexpr DWORD OFFSET_Y = 0x22;
    static constexpr DWORD OFFSET_CREATURES = 0x24;
    static constexpr DWORD OFFSET_CREATURE_COUNT = 0x74;
    static constexpr DWORD OFFSET_DIFFICULTY = 0x76;
    static constexpr DWORD OFFSET_INTERVAL = 0x78;
    static constexpr DWORD OFFSET_FLAGS = 0x7A;
    static constexpr DWORD OFFSET_LIFETIME = 0x7C;
    static constexpr DWORD OFFSET_WALK_RANGE = 0x80;
    static constexpr DWORD OFFSET_VALUE2 = 0x82;
    static constexpr DWORD OFFSET_MAXIMUM = 0x84;
    static constexpr DWORD OFFSET_ENABLED = 0x86;
    static constexpr DWORD OFFSET_SCHEDULE = 0x88;
    static constexpr DWORD OFFSET_DAY_CHANCE = 0x8C;
    static constexpr DWORD OFFSET_NIGHT_CHANCE = 0x8E;
    // Flag bits: after a spawn wait for a long rest; spawn once; has spawned.
    static constexpr WORD FLAG_WAIT_FOR_REST = 0x0001;
    static constexpr WORD FLAG_SPAWN_ONCE = 0x0002;
    static constexpr WORD FLAG_SPAWNED = 0x0004;
    // Creature entries a record holds.
    static constexpr WORD MAX_ENTRIES = 10;
    // The interval (seconds) from which it no longer grows.
    static constexpr WORD INTERVAL_LIMIT = 4369;
    // Squared reach of the party (800 pixels).
    static constexpr LONGLONG NEAR_DISTANCE_SQUARED = 640000;
    // Formation places a group takes turns over.
    static constexpr INT FORMATION_PLACES = 7;

    // A spawn point from its record, registered in the object table, named in the area and placed
    // on the area's back list; NULL (nothing left behind) when the object table refused it.
    static CGameSpawning* CreateSpawning(CGameArea* pArea, const BYTE* pSpawningObject);
    ~CGameSpawning() override;

    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    // A skip of more than two times eight hours clears the has-spawned flag; TRUE.
    BOOL CompressTime(DWORD deltaTime) override;
    // Leaves the area, the object table and the world: the object deletes itself.
    void RemoveFromArea() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;
    // Runs the spawn check; FALSE (no update of its own).
    BOOL IsProcessed(BOOL bActive, DWORD nFrameCount) override;

    // A new zeroed record of RECORD_SIZE bytes (the caller frees it with delete[]) holding this
    // spawn point's record.
    void Marshal(BYTE** pSpawningObject);
    // The spawn itself toward ptFacing; nPartyLevel 0 computes the party's level sum. TRUE when a
    // group was created (the procedure did not back out).
    BOOL SpawnCreatures(const CPoint& ptFacing, BYTE nPartyLevel);
    // The enabled WORD (CMessageSetSpawnActive).
    void SetEnabled(WORD nEnabled);

    // Record fields.
    WORD GetWord(DWORD nOffset) const;
    DWORD GetDword(DWORD nOffset) const;
    void SetWord(DWORD nOffset, WORD nValue);
    // The entry count, at most MAX_ENTRIES.
    WORD GetCreatureCount() const;
    // The day or night chance of the current time (0 read as 100).
    WORD GetChance(DWORD nGameTime) const;
    // The ticks for which tracking (effect 307) marks the spawn point; game loop only.
    DWORD m_nTrackedTicks = 0;

    // ---- shared with the rest encounters ----
    // The party's level sum, kept in a byte (saturating at 255); *pLastId (when given) receives
    // the last member looked at.
    static BYTE GetPartyLevelSum(COmnGame* pGame, LONG* pLastId);
    // The schedule admits the hour of nGameTime.
    static BOOL ScheduleAdmits(DWORD nSchedule, DWORD nGameTime);
    // By day (dawn to night) at nGameTime.
    static BOOL IsDay(DWORD nGameTime);
    // The end of life of a creature made now: game time + lifetime × 15, limited to 32 bits.
    static DWORD EndOfLife(DWORD nGameTime, DWORD nLifetime);
    // A roll below n: rand() × n / 32768.
    static INT Roll(INT n);

    // The group procedure's input. Names are the record's entries (count of them in use).
    struct SGroup {
        CGameArea* pArea = nullptr;
        const BYTE* pNames = nullptr; // count × 8 bytes
        WORD nCount = 0;
        WORD nEntry = 0; // v, the chosen entry (set back to 0 by a retry)
        LONGLONG nBudget = 0; // the total a group may reach
        WORD nMaximum = 0; // creatures at most
        CPoint ptFacing; // what the creatures turn to
        CPoint ptHome; // their home position
        CPoint cellOrigin; // where the formation stands (search cells)
        DWORD nEndOfLife = 0;
        WORD nWalkRange = 0;
        WORD nValue2 = 0;
        // Spawn points: their own walking table and the sight test; rest encounters: the
        // creature's walking table, no sight test.
        BOOL bSpawnPoint = TRUE;
        const BYTE* pTerrainTable = nullptr;
        // Rest encounters: the creatures in a line from the origin, which steps back along
        // ptLineDirection (0, 0: it never moves).
        BOOL bLine = FALSE;
        CPoint ptLineDirection;
        // Out: the creatures created.
        INT nCreated = 0;
    };
    // Runs the group procedure; TRUE when it backed out (a spawn point's single creature would
    // stand in sight).
    static BOOL SpawnGroup(SGroup& group);

    BYTE m_spawningObject[RECORD_SIZE];
    BYTE m_terrainTable[16];
    BYTE m_visibleTerrainTable[16];

private:
    CGameSpawning(CGameArea* pArea, const BYTE* pSpawningObject);
    // The fog tile of the spawn point's place is seen now.
    BOOL IsSeen() const;
    // A party member, or else a familiar, in this area within 800 pixels; *pFacing receives the
    // position of the last one looked at.
    BOOL IsPartyNear(COmnGame* pGame, CPoint* pFacing) const;
    // One creature of a resource; NULL (one log line) when it cannot be built. *pnStat receives
    // its creature file's header DWORD at 0x10.
    static CGameSprite* BuildCreature(const SGroup& group, const CResRef& resRef, DWORD* pnStat);
    // Places a built creature at formation place nPlace (or the line's origin); FALSE when a
    // spawn point's place lies in sight.
    static BOOL PlaceCreature(
        SGroup& group, CGameSprite* pSprite, CPoint*& pOffsets, INT nPlace, BOOL bForce);
    // Takes a built creature out of the object table and deletes it.
    static void DiscardCreature(CGameSprite* pSprite);
};
