// CGameArea: reading the area record, tearing the area down, progress, the debug dump and the
// entry points. The writer is in CGameArea_Record2.cpp.
//
// The reader checks the whole record before it builds anything (ValidateRecord): every section,
// block and embedded creature or effect block must lie inside the record's bytes, counted in
// 64 bits, and the running budget of the build must not fall below 0. A record that fails is
// refused with one log line and nothing is built; the maps and the WED the area names are still
// broken invariants of the data set (assertions with their messages).
#include "CGameArea.h"
#include "CGameAreaAIObject.h"
#include "CAIScript.h"
#include "CAnimationBase.h"
#include "CObjectMarker.h"

#include <cstring>

#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameObjectArray.h"
#include "CGameSound.h"
#include "CGameSpawning.h"
#include "CGameSprite.h"
#include "CGameStatic.h"
#include "CGameTiledObject.h"
#include "CGameTrigger.h"
#include "COmnGame.h"
#include "CProjectileArea.h"
#include "CResArea.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CResWED.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CWeather.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

namespace {

// The program's area-transition trace switch (off).
constexpr BOOL AREA_TRANSITION_TRACE = FALSE;

constexpr DWORD PROGRESS_STEP = 125000; // 1/24 of an area transition
// Worth eight steps of PROGRESS_STEP. Unmarshal shares it out among the actors, or reports it in
// one go when the record has none.
constexpr DWORD PROGRESS_ACTORS = 1000000;
// Times of day are counted in ticks, 15 to a game second, so a day is 7200 game seconds. One
// twenty-fourth of it is 4500 ticks, which puts dawn at 6, full day at 7 and dusk at 21.
constexpr DWORD TIME_DAY_LENGTH = 108000;
constexpr DWORD TIME_DAWN = 27000;
constexpr DWORD TIME_DAY = 31500;
constexpr DWORD TIME_DUSK = 94500;
constexpr SHORT AREA_SCRIPT_LEVEL = 7; // the level the area's script runs at

// Gives null as long as the program object does not exist. Unmarshal keeps the result in m_pGame
// and tests it before each use, so an area can be read without a game; the steps that need one are
// then skipped.
COmnGame* Game() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

CString Name(const CResRef& r) { return r.GetResRefStr(); }

// The line goes out as given, so the caller supplies the closing newline.
void ErrLine(const CString& sLine)
{
    LogLineWhenOn(&g_errFile, sLine);
}

void Trace(const char* szOperation, const CResRef& name)
{
    if (AREA_TRANSITION_TRACE && g_bLoggingOn) {
        g_logLine.Format("AREA-TRANSITION: CGameArea::%s : AreaName = %s\n", szOperation, name.GetTerminated().c_str());
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// Takes the start of the record, not of a section. Every field is read at its fixed byte offset in
// little-endian order, so neither the layout of the structure nor the alignment of the record
// matters. The caller must already know that the fixed part is there, because nothing is checked
// here.
void ReadHeader(const BYTE* p, CAreaFileHeader& h)
{
    h.m_areaWED = CResRef(p + 0x08);
    h.m_lastSaved = ReadUint32LE(p + 0x10);
    h.m_flags = ReadUint32LE(p + 0x14);
    h.m_northArea = CResRef(p + 0x18);
    h.m_northFlags = ReadUint32LE(p + 0x20);
    h.m_eastArea = CResRef(p + 0x24);
    h.m_eastFlags = ReadUint32LE(p + 0x2C);
    h.m_southArea = CResRef(p + 0x30);
    h.m_southFlags = ReadUint32LE(p + 0x38);
    h.m_westArea = CResRef(p + 0x3C);
    h.m_westFlags = ReadUint32LE(p + 0x44);
    h.m_areaType = ReadUint16LE(p + 0x48);
    h.m_rainProbability = ReadUint16LE(p + 0x4A);
    h.m_snowProbability = ReadUint16LE(p + 0x4C);
    h.m_fogProbability = ReadUint16LE(p + 0x4E);
    h.m_lightningProbability = ReadUint16LE(p + 0x50);
    h.m_unused52 = ReadUint16LE(p + 0x52);
}

// Also takes the start of the record, so the offsets below are absolute. The width of a count
// differs from section to section: actors, regions, containers, items, vertices, sounds and
// variables have 16-bit counts, the others 32-bit ones. Reading a count with the wrong width would
// mix in the field next to it.
void ReadOffsets(const BYTE* p, CAreaFileOffsets& o)
{
    o.m_creatureOffset = ReadUint32LE(p + 0x54);
    o.m_creatureCount = ReadUint16LE(p + 0x58);
    o.m_triggerCount = ReadUint16LE(p + 0x5A);
    o.m_triggerOffset = ReadUint32LE(p + 0x5C);
    o.m_spawnOffset = ReadUint32LE(p + 0x60);
    o.m_spawnCount = ReadUint32LE(p + 0x64);
    o.m_entryOffset = ReadUint32LE(p + 0x68);
    o.m_entryCount = ReadUint32LE(p + 0x6C);
    o.m_containerOffset = ReadUint32LE(p + 0x70);
    o.m_containerCount = ReadUint16LE(p + 0x74);
    o.m_itemCount = ReadUint16LE(p + 0x76);
    o.m_itemOffset = ReadUint32LE(p + 0x78);
    o.m_vertexOffset = ReadUint32LE(p + 0x7C);
    o.m_vertexCount = ReadUint16LE(p + 0x80);
    o.m_soundCount = ReadUint16LE(p + 0x82);
    o.m_soundOffset = ReadUint32LE(p + 0x84);
    o.m_variableOffset = ReadUint32LE(p + 0x88);
    o.m_variableCount = ReadUint16LE(p + 0x8C);
    o.m_script = CResRef(p + 0x94);
    o.m_exploredSize = ReadUint32LE(p + 0x9C);
    o.m_exploredOffset = ReadUint32LE(p + 0xA0);
    o.m_doorCount = ReadUint32LE(p + 0xA4);
    o.m_doorOffset = ReadUint32LE(p + 0xA8);
    o.m_staticCount = ReadUint32LE(p + 0xAC);
    o.m_staticOffset = ReadUint32LE(p + 0xB0);
    o.m_tiledCount = ReadUint32LE(p + 0xB4);
    o.m_tiledOffset = ReadUint32LE(p + 0xB8);
    o.m_musicOffset = ReadUint32LE(p + 0xBC);
    o.m_restOffset = ReadUint32LE(p + 0xC0);
    o.m_noteOffset = ReadUint32LE(p + 0xC4);
    o.m_noteCount = ReadUint32LE(p + 0xC8);
    o.m_projectileOffset = ReadUint32LE(p + 0xCC);
    o.m_projectileCount = ReadUint32LE(p + 0xD0);
    o.m_restMovieDay = CResRef(p + 0xD4);
    o.m_restMovieNight = CResRef(p + 0xDC);
}

// Here p is the start of the music block, not of the record. The volumes are taken as stored;
// Unmarshal limits them afterwards.
void ReadMusic(const BYTE* p, CAreaFileMusic& m)
{
    for (INT i = 0; i < CAreaFileMusic::SONG_KINDS; i++) {
        m.m_songs[i] = ReadUint32LE(p + 4 * i);
    }
    m.m_dayAmbient = CResRef(p + 0x28);
    m.m_dayAmbient2 = CResRef(p + 0x30);
    m.m_dayAmbientVolume = ReadUint32LE(p + 0x38);
    m.m_nightAmbient = CResRef(p + 0x3C);
    m.m_nightAmbient2 = CResRef(p + 0x44);
    m.m_nightAmbientVolume = ReadUint32LE(p + 0x4C);
    memcpy(m.m_unused50, p + 0x50, sizeof(m.m_unused50));
}

void ReadVariable(const BYTE* p, CVariable& v)
{
    // The name and the string are fixed fields of 32 bytes copied whole, so text that fills its
    // field carries no terminator.
    memcpy(v.m_name, p, 32);
    v.m_wData1 = ReadUint16LE(p + 0x20);
    v.m_wData2 = ReadUint16LE(p + 0x22);
    v.m_dwData = ReadUint32LE(p + 0x24);
    v.m_nValue = ReadInt32LE(p + 0x28);
    // The floating-point value is stored as two 32-bit halves, the low one first. They are joined
    // as an integer and the bits are then copied over, since a numeric conversion would change the
    // value.
    const ULONGLONG bits = ReadUint32LE(p + 0x2C) | (static_cast<ULONGLONG>(ReadUint32LE(p + 0x30)) << 32);
    memcpy(&v.m_dValue, &bits, sizeof(bits));
    memcpy(v.m_string, p + 0x34, 32);
}

// The validation's cursor: refuses with the byte offset of the first fault.
class CRecordCheck {
public:
    // A negative size would turn into a huge unsigned one here. ValidateRecord therefore refuses
    // sizes of 0 or less before it calls Inside; Refuse does not look at the size.
    CRecordCheck(LONG areaSize, const CResRef& name)
        : m_nSize(static_cast<ULONGLONG>(areaSize))
        , m_name(name)
    {
    }

    // [nOffset, nOffset + nCount × nRecord) inside the record.
    BOOL Inside(ULONGLONG nOffset, ULONGLONG nCount, ULONGLONG nRecord, const char* szWhat, DWORD nFieldAt)
    {
        // An empty section passes whatever its offset says, so code that uses an offset must first
        // test that its count or size is not 0.
        if (nCount == 0) {
            return TRUE;
        }
        // The offset is tested first, so the subtraction cannot wrap. In a record of 1000 bytes, 3
        // entries of 40 bytes at offset 900 need 120 bytes where 100 are left, and are refused.
        if (nOffset > m_nSize || nCount * nRecord > m_nSize - nOffset) {
            return Refuse(nFieldAt, szWhat);
        }
        return TRUE;
    }

    // Returns FALSE in every case, so a caller can log and fail in one statement. For a bad
    // section the offset in the message is that of the header field that names it, which is the
    // place to look at in the record.
    BOOL Refuse(ULONGLONG nAt, const char* szWhat)
    {
        CString s;
        s.Format("CGameArea: area record %s (type 1010) refused at byte offset %llu: %s\n",
            m_name.GetTerminated().c_str(), static_cast<unsigned long long>(nAt), szWhat);
        ErrLine(s);
        return FALSE;
    }

    ULONGLONG m_nSize;
    CResRef m_name;
};

} // namespace

// The tile map changes half an hour after dawn and dusk: h is 4500 * 128 / 256 = 2250, so day runs
// from 29250 up to but not including 96750. The choice of song in Unmarshal uses the unshifted
// limits.
BOOL CGameArea::IsDayForWED(DWORD gameTime)
{
    const DWORD d = gameTime % TIME_DAY_LENGTH;
    const DWORD h = (TIME_DAY - TIME_DAWN) * 128 / 256;
    return d >= TIME_DAWN + h && d < TIME_DUSK + h;
}

// Only reads the bytes, so it can serve both a full load and GetEntryPointFromRecord. The checks
// build on each other: the fixed part first, then the sections, then the blocks and counts found
// inside section entries, which may be read only once their section is known to lie inside the
// record.
BOOL CGameArea::ValidateRecord(const BYTE* pArea, LONG areaSize, const CResRef& name)
{
    CRecordCheck check(areaSize, name);
    if (pArea == nullptr || areaSize <= 0) {
        return check.Refuse(0, "no record");
    }
    // Has to come before ReadHeader and ReadOffsets, which read the fixed part without any check
    // of their own.
    if (static_cast<ULONGLONG>(areaSize) < AREA_FILE_FIXED_SIZE) {
        return check.Refuse(static_cast<ULONGLONG>(areaSize), "the fixed part (284 bytes) is cut short");
    }
    CAreaFileHeader header;
    ReadHeader(pArea, header);
    CAreaFileOffsets o;
    ReadOffsets(pArea, o);
    // The reader's running budget (the record less everything it consumes), in 64 bits.
    LONGLONG budget = static_cast<LONGLONG>(areaSize) - AREA_FILE_BEFORE_TABLE - AREA_FILE_TABLE_SIZE;

    if (o.m_exploredSize != 0
        && !check.Inside(o.m_exploredOffset, o.m_exploredSize, 1, "explored bitmap past the end", 0xA0)) {
        return FALSE;
    }
    // For the music and rest blocks an offset of 0 means that the block is absent. Unmarshal
    // applies the same test and fills in defaults.
    if (o.m_musicOffset != 0) {
        if (!check.Inside(o.m_musicOffset, 1, CAreaFileMusic::SIZE, "music block past the end", 0xBC)) {
            return FALSE;
        }
        budget -= CAreaFileMusic::SIZE;
    }
    if (o.m_restOffset != 0) {
        if (!check.Inside(o.m_restOffset, 1, CAreaFileRestEncounter::SIZE, "rest-encounter block past the end", 0xC0)) {
            return FALSE;
        }
        budget -= CAreaFileRestEncounter::SIZE;
    }
    struct SSection {
        DWORD nOffset;
        DWORD nCount;
        DWORD nSize;
        DWORD nFieldAt;
        const char* szWhat;
    };
    const SSection aSections[] = {
        { o.m_creatureOffset, o.m_creatureCount, AREA_FILE_ACTOR_SIZE, 0x54, "actors leave the record" },
        { o.m_variableOffset, o.m_variableCount, AREA_FILE_VARIABLE_SIZE, 0x88, "variables leave the record" },
        { o.m_entryOffset, o.m_entryCount, AREA_FILE_ENTRY_SIZE, 0x68, "entry points leave the record" },
        { o.m_doorOffset, o.m_doorCount, AREA_FILE_DOOR_SIZE, 0xA8, "doors leave the record" },
        { o.m_triggerOffset, o.m_triggerCount, AREA_FILE_TRIGGER_SIZE, 0x5C, "trigger regions leave the record" },
        { o.m_tiledOffset, o.m_tiledCount, AREA_FILE_TILED_SIZE, 0xB8, "tiled objects leave the record" },
        { o.m_spawnOffset, o.m_spawnCount, AREA_FILE_SPAWN_SIZE, 0x60, "spawn points leave the record" },
        { o.m_soundOffset, o.m_soundCount, AREA_FILE_SOUND_SIZE, 0x84, "ambient sounds leave the record" },
        { o.m_staticOffset, o.m_staticCount, AREA_FILE_STATIC_SIZE, 0xB0, "static animations leave the record" },
        { o.m_projectileOffset, o.m_projectileCount, AREA_FILE_PROJECTILE_SIZE, 0xCC, "projectiles leave the record" },
        { o.m_containerOffset, o.m_containerCount, AREA_FILE_CONTAINER_SIZE, 0x70, "containers leave the record" },
        { o.m_itemOffset, o.m_itemCount, AREA_FILE_ITEM_SIZE, 0x78, "items leave the record" },
        { o.m_vertexOffset, o.m_vertexCount, AREA_FILE_VERTEX_SIZE, 0x7C, "vertices leave the record" },
        { o.m_noteOffset, o.m_noteCount, AREA_FILE_NOTE_SIZE, 0xC4, "map notes leave the record" },
    };
    for (const SSection& s : aSections) {
        if (!check.Inside(s.nOffset, s.nCount, s.nSize, s.szWhat, s.nFieldAt)) {
            return FALSE;
        }
        // Items (0x78) and vertices (0x7C) are not charged as sections. They are charged below
        // through the doors, regions, tiled objects and containers that use them, and charging
        // them here as well would count them twice.
        if (s.nFieldAt != 0x78 && s.nFieldAt != 0x7C) {
            budget -= static_cast<LONGLONG>(s.nCount) * s.nSize;
        }
    }
    // Embedded creature blocks.
    for (DWORD i = 0; i < o.m_creatureCount; i++) {
        // The 32-bit sum cannot wrap, because the loop above has shown that the whole actor
        // section lies inside the record.
        const DWORD at = o.m_creatureOffset + i * AREA_FILE_ACTOR_SIZE;
        const BYTE* r = pArea + at;
        const BYTE first = r[0x80];
        const DWORD nData = ReadUint32LE(r + 0x8C);
        // An empty creature name, or one that starts with '*', marks a creature whose data is
        // embedded in the record. Unmarshal makes the same test before it uses the offset and
        // size; the two tests must stay alike, or a block could be used without its range having
        // been checked.
        if (first == 0 || first == '*') {
            if (!check.Inside(ReadUint32LE(r + 0x88), nData, 1, "embedded creature data past the end", at + 0x88)) {
                return FALSE;
            }
            budget -= nData;
        }
    }
    // Vertex lists of doors, regions, tiled objects and containers, and the containers' items, count
    // against the budget; their ranges are checked by the objects.
    auto wordAt = [&](DWORD nBase, DWORD i, DWORD nSize, DWORD nField) {
        // Reads a 16-bit field of entry i of a section. It relies on the section having passed the
        // range check above. The result is widened to 64 bits so that the sums and products below
        // cannot overflow.
        return static_cast<LONGLONG>(ReadUint16LE(pArea + nBase + i * nSize + nField));
    };
    for (DWORD i = 0; i < o.m_doorCount; i++) {
        // A door has four vertex lists, each with its own count, and a vertex takes 4 bytes.
        // Counts of 4, 4, 6 and 0 cost 4 * 14 = 56 bytes.
        budget -= 4
            * (wordAt(o.m_doorOffset, i, AREA_FILE_DOOR_SIZE, 0x30) + wordAt(o.m_doorOffset, i, AREA_FILE_DOOR_SIZE, 0x32)
                + wordAt(o.m_doorOffset, i, AREA_FILE_DOOR_SIZE, 0x4C)
                + wordAt(o.m_doorOffset, i, AREA_FILE_DOOR_SIZE, 0x4E));
    }
    for (DWORD i = 0; i < o.m_triggerCount; i++) {
        budget -= 4 * wordAt(o.m_triggerOffset, i, AREA_FILE_TRIGGER_SIZE, 0x2A);
    }
    for (DWORD i = 0; i < o.m_tiledCount; i++) {
        budget -= 4
            * (wordAt(o.m_tiledOffset, i, AREA_FILE_TILED_SIZE, 0x30)
                + wordAt(o.m_tiledOffset, i, AREA_FILE_TILED_SIZE, 0x32));
    }
    for (DWORD i = 0; i < o.m_containerCount; i++) {
        const BYTE* r = pArea + o.m_containerOffset + i * AREA_FILE_CONTAINER_SIZE;
        // Vertices cost 4 bytes and items 20, so a container with 4 vertices and 3 items costs 16
        // + 60 = 76. The item count has 32 bits, and its product with 20 would not fit in 32 bits
        // for large values, hence the cast before the multiplication.
        budget -= 4 * static_cast<LONGLONG>(ReadUint16LE(r + 0x54)) + 20 * static_cast<LONGLONG>(ReadUint32LE(r + 0x44));
    }
    // Projectile effect blocks.
    for (DWORD i = 0; i < o.m_projectileCount; i++) {
        const DWORD at = o.m_projectileOffset + i * AREA_FILE_PROJECTILE_SIZE;
        const BYTE* r = pArea + at;
        const WORD nData = ReadUint16LE(r + 0x0C);
        if (!check.Inside(ReadUint32LE(r + 0x08), nData, 1, "projectile effect data past the end", at + 0x08)) {
            return FALSE;
        }
        budget -= nData;
    }
    // Overlapping sections can each lie inside the record and still ask for more than it holds.
    // With 1000 bytes of budget, two sections of 600 bytes that share bytes pass the range checks
    // but leave -200 here.
    if (budget < 0) {
        return check.Refuse(static_cast<ULONGLONG>(areaSize), "the sections need more bytes than the record holds");
    }
    (void)header;
    return TRUE;
}

// The music is serviced at every step, while ProgressUpdate itself limits how often it draws and
// sleeps. Without bProgress the load runs straight through and does neither.
void CGameArea::ReportStep(BOOL bProgress, DWORD n)
{
    if (bProgress) {
        if (g_pTessel != nullptr) {
            g_pTessel->cSoundMixer.UpdateMusic();
        }
        ProgressUpdate(n, FALSE);
    }
}

// Returns FALSE when the record, a map, the WED or the area's size is refused; single actors and
// objects that fail are left out and the load goes on. The order matters: the search map gives the
// size of the cell table, the tile map the size of the area, and objects are created only when
// both are in place. After a refusal halfway, what was already attached stays until ClearMarshal
// releases it.
BOOL CGameArea::Unmarshal(const BYTE* pArea, LONG areaSize, BOOL bProgress)
{
    // 1-2.
    if (!ValidateRecord(pArea, areaSize, m_resRef)) {
        // This comes before ClearMarshal, so a bad record leaves an area that is already loaded as
        // it was.
        return FALSE;
    }
    Trace("Unmarshal", m_resRef);
    if (bProgress) {
        ProgressUpdate(0, TRUE);
    }
    // Loading over a loaded area would add a second set of entry points, notes and objects to the
    // lists, so the old contents go first.
    if (m_bAreaLoaded) {
        ClearMarshal();
    }
    // 3.
    m_pGame = Game();
    ReportStep(bProgress, PROGRESS_STEP);
    const CString name = Name(m_resRef);
    // Read once and used for the whole load, so the elapsed time, the expiry of actors, the tile
    // set and the song all agree even if the clock moves on meanwhile.
    const DWORD gameTime = m_pGame != nullptr ? m_pGame->m_worldTime.m_gameTime.load() : 0;

    // 4.
    ReadHeader(pArea, m_header);
    CAreaFileOffsets o;
    ReadOffsets(pArea, o);

    // 5. Elapsed time since the record was written (64-bit; negative counts as 0).
    LONGLONG elapsed64 = 0;
    if (m_header.m_lastSaved != 0) {
        // The saved time is in game seconds, the game time in ticks. Saved at 1000 and loaded at
        // tick 15100, the area has 15100 + 1 - 15000 = 101 ticks to catch up on. A saved time of 0
        // marks a record that was not written by a saved game, and nothing has elapsed for it.
        elapsed64 = static_cast<LONGLONG>(gameTime) + 1 - static_cast<LONGLONG>(m_header.m_lastSaved) * 15;
    }
    // Held between 0 and the largest 32-bit value, so a save from the future does not turn into a
    // huge elapsed time.
    const DWORD elapsed = elapsed64 <= 0 ? 0 : (elapsed64 > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<DWORD>(elapsed64));

    // 6-9. The per-area bitmaps: name + suffix, cut to 8 characters by the resource name.
    auto mapName = [&](const char* szSuffix) {
        CResRef r(m_resRef);
        r.Append(szSuffix);
        return r;
    };
    // A name of 6 characters just fits with its suffix; one of 7 makes 9 and loses the last
    // character of the suffix, so different maps can end up under the same name. This is logged
    // and the load goes on with the shortened names.
    if (name.GetLength() + 2 > CResRef::SIZE) {
        ErrLine("CGameArea: area name " + name + " leaves no room for the map suffixes; the maps are named "
            + Name(mapName("LM")) + "\n");
    }
    // The maps, the tile map and its size belong to the data the record names (a saved game can
    // name any area): without them the area cannot be used, so the record is refused, leaving the
    // area unread, and whoever loads it decides what follows.
    auto refuse = [&](const CString& sWhat) {
        ErrLine("CGameArea: area record " + name + " (type 1010) refused: " + sWhat + "\n");
        return FALSE;
    };
    // The resource name being empty after SetResRef is how a missing map shows. The same test
    // serves for each of the maps below, and ClearMarshal uses it to tell whether there is data to
    // give back.
    m_bmLum.m_resBitmap.SetResRef(mapName("LM"), TRUE, FALSE);
    if (m_bmLum.m_resBitmap.GetResRef().IsEmpty()) {
        return refuse("Luminosity map missing: " + name + "LM");
    }
    m_bmLum.m_resBitmap.GetData();
    ReportStep(bProgress, PROGRESS_STEP);
    // The night luminosity map is needed only by areas with an extended night; the same flag lets
    // the night tile map be chosen further down.
    if ((m_header.m_areaType & AREA_TYPE_EXTENDED_NIGHT) != 0) {
        if (m_pbmLumNight != nullptr) {
            m_pbmLumNight->m_resBitmap.ReleaseData();
            delete m_pbmLumNight;
        }
        m_pbmLumNight = new CVidBitmap();
        m_pbmLumNight->m_resBitmap.SetResRef(mapName("LN"), TRUE, FALSE);
        if (m_pbmLumNight->m_resBitmap.GetResRef().IsEmpty()) {
            return refuse("Luminosity map missing: " + name + "LN");
        }
        m_pbmLumNight->m_resBitmap.GetData();
    }
    m_bmHeight.m_resBitmap.SetResRef(mapName("HT"), TRUE, FALSE);
    if (m_bmHeight.m_resBitmap.GetResRef().IsEmpty()) {
        return refuse("Height map missing: " + name + "HT");
    }
    m_bmHeight.m_resBitmap.GetData();
    // Has to come before the cell table is made, which takes its dimensions from the search map.
    m_search.Init(this, Name(mapName("SR")));
    if (m_search.m_bmSearch.m_resBitmap.GetResRef().IsEmpty()) {
        return refuse("Search map missing: " + name + "SR");
    }

    // 10. The master area.
    if (m_pGame != nullptr) {
        CPoint pt;
        // An area listed in the master area table becomes the game's master area. The weather step
        // near the end depends on this having been set.
        if (m_pGame->GetRuleTables().m_tMastArea.Find(name, pt, TRUE)) {
            m_pGame->m_pGameAreaMaster = this;
        }
    }
    ReportStep(bProgress, PROGRESS_STEP);

    // 11.
    const LONG nCells = m_search.m_gridSquareDimensions.cx * m_search.m_gridSquareDimensions.cy;
    delete[] m_pCellOccupancy;
    m_pCellOccupancy = new BYTE[nCells > 0 ? nCells : 1];
    memset(m_pCellOccupancy, 0, static_cast<size_t>(nCells > 0 ? nCells : 1));

    // 12-14. The tile map of the time of day.
    CResRef wed(m_resRef);
    BYTE nTileSet = 1;
    DWORD dwLight = 0x6E6E6E;
    // Both conditions are needed for the night set: an area without the extended night keeps the
    // day tiles and the day light at any hour. At tick 98000 an area with the flag loads the WED
    // whose name ends in N, with tile set 2.
    if (!IsDayForWED(gameTime) && (m_header.m_areaType & AREA_TYPE_EXTENDED_NIGHT) != 0) {
        wed.Append("N");
        nTileSet = 2;
        dwLight = 0x5A4646;
    }
    m_cOmnara.nDayNight = nTileSet;
    m_cOmnara.nLoadedDayNight = nTileSet;
    m_cOmnara.rgbRain = dwLight;
    m_pResWED = g_pTessel != nullptr ? static_cast<CResWED*>(g_pTessel->cDimm.GetResObject(wed, CResWED::RES_TYPE))
                                     : nullptr;
    if (m_pResWED == nullptr) {
        return refuse("Missing WED file: " + name);
    }
    // ClearMarshal undoes these steps in reverse: it frees the tile map, cancels the request and
    // then releases the resource object.
    m_pResWED->Request();
    m_cOmnara.AttachWED(m_pResWED, m_header.m_areaType, nTileSet);
    m_cOmnara.SetVRamPool(m_pGame != nullptr ? &m_pGame->m_cVRamPool : nullptr);
    m_cOmnara.SetViewPort(COmnara::VIEWPORT_RECT_1);
    m_cOmnara.SetViewPosition(0, 0, TRUE);
    m_lastViewPos = CPoint(0, 0);

    // 15.
    if (m_cOmnara.nAreaX < COmnara::AREA_SIZE_MIN.cx || m_cOmnara.nAreaX > COmnara::AREA_SIZE_MAX.cx) {
        return refuse("Area width is invalid: " + name);
    }
    if (m_cOmnara.nAreaY < COmnara::AREA_SIZE_MIN.cy || m_cOmnara.nAreaY > COmnara::AREA_SIZE_MAX.cy) {
        return refuse("Area height is invalid: " + name);
    }
    ReportStep(bProgress, PROGRESS_STEP);

    // 17. Visibility.
    m_visibility.Init(this);
    // A size of 0 means that no explored bitmap is stored, and the visibility map stays as Init
    // left it. The offset must not be used then, since validation skipped it.
    if (o.m_exploredSize != 0) {
        m_visibility.Unmarshal(pArea + o.m_exploredOffset, o.m_exploredSize);
    }

    // 18-21. Music, rest encounters, rest movies.
    if (o.m_musicOffset != 0) {
        ReadMusic(pArea + o.m_musicOffset, m_songs);
        // Too loud a volume is a fault of the data that can be mended: it is reported and lowered
        // to 100 instead of refusing the area.
        if (m_songs.m_dayAmbientVolume > 100) {
            const CString sMsg = name + " day ambient volume > 100";
            WarningFailed(__LINE__, __FILE__, "m_songs.m_dayAmbientVolume <= 100", sMsg);
            m_songs.m_dayAmbientVolume = 100;
        }
        if (m_songs.m_nightAmbientVolume > 100) {
            const CString sMsg = name + " night ambient volume > 100";
            WarningFailed(__LINE__, __FILE__, "m_songs.m_nightAmbientVolume <= 100", sMsg);
            m_songs.m_nightAmbientVolume = 100;
        }
    } else {
        // Clearing the structure alone would leave song number 0 in each slot, so the slots are
        // set to 0xFFFFFFFF. The ambient sounds and volumes stay cleared.
        m_songs = CAreaFileMusic {};
        for (DWORD& nSong : m_songs.m_songs) {
            nSong = 0xFFFFFFFFu;
        }
    }
    m_nSongDelay = 80;
    const DWORD d = gameTime % TIME_DAY_LENGTH;
    // Uses dawn and dusk themselves, not the limits of IsDayForWED. At tick 28000 the day song is
    // chosen although the tile map is still that of the night.
    m_nSongType = (d >= TIME_DAWN && d < TIME_DUSK) ? 0 : 1;
    if (o.m_restOffset != 0) {
        memcpy(m_restEncounter.m_data, pArea + o.m_restOffset, CAreaFileRestEncounter::SIZE);
    } else {
        memset(m_restEncounter.m_data, 0, CAreaFileRestEncounter::SIZE);
    }
    m_restMovieDay = o.m_restMovieDay;
    m_restMovieNight = o.m_restMovieNight;
    m_areaScript = o.m_script;

    // 22. The object marker, registered in this area's game object.
    {
        // The marker is made without a place in an object table and then added to the table of
        // m_pGame. If that fails nothing else refers to it, so it is deleted here and the load
        // goes on without a marker.
        CObjectMarker* pMarker = new CObjectMarker(CObjectMarker::SUnregistered {});
        if (m_pGame != nullptr
            && m_pGame->m_cObjectArray.Add(&pMarker->m_id, pMarker, static_cast<INT>(INFINITE))
                == CGameObjectArray::SUCCESS) {
            m_iObjectMarker = pMarker->m_id;
            pMarker->AddToArea(this, CPoint(-1, -1), 0, CGameObject::LIST_BACK);
        } else {
            delete pMarker;
        }
    }
    ReportStep(bProgress, PROGRESS_STEP);

    // 23. Actors.
    {
        // One helper serves all actors that name a creature file. Data demanded for one actor has
        // to be given back before the next one sets a new name, which is what bHeld keeps track
        // of.
        CResHelper<CResCreature, CResCreature::RES_TYPE> creatureData;
        const DWORD nActors = o.m_creatureCount;
        if (nActors == 0) {
            ReportStep(bProgress, PROGRESS_ACTORS);
        }
        for (DWORD i = 0; i < nActors; i++) {
            // The division drops the remainder: 7 actors report 142857 each, 999999 in all. An
            // empty section is handled above, so nActors is not 0 here.
            ReportStep(bProgress, PROGRESS_ACTORS / nActors);
            const DWORD at = o.m_creatureOffset + i * AREA_FILE_ACTOR_SIZE;
            CAreaFileCreature actor;
            actor.Read(pArea + at);
            const BYTE first = actor.m_creatureResRef.GetBuffer()[0];
            const BOOL bEmbedded = first == 0 || first == '*';
            // Expiry is stored in game seconds. An actor with expiry 100 is left out from tick
            // 1500 on. The value for no expiry is tested first, as it would otherwise be taken for
            // a time.
            if (actor.m_expiry != CAreaFileCreature::EXPIRY_NEVER
                && static_cast<ULONGLONG>(actor.m_expiry) * 15 <= gameTime) {
                continue; // expired
            }
            const BYTE* pData = nullptr;
            DWORD nData = 0;
            BOOL bHeld = FALSE;
            if (bEmbedded) {
                // ValidateRecord has checked this range for embedded creatures only, so the offset
                // may not be used in the other branch.
                pData = pArea + actor.m_creatureOffset;
                nData = actor.m_creatureSize;
            } else {
                CString sWhy;
                // Creatures by reference are accepted only from a record without a saved time and
                // without an embedded size. In any other case the actor is left out with a line in
                // the error log, and the rest of the area still loads.
                if (m_header.m_lastSaved != 0) {
                    sWhy = "a creature by reference in a saved record";
                } else if (actor.m_creatureSize != 0) {
                    sWhy = "a creature by reference with an embedded size";
                } else {
                    creatureData.SetResRef(actor.m_creatureResRef, TRUE, FALSE);
                    // The size is asked for first, and data is demanded only if there is some.
                    // From then on the demand counts as held even if no pointer came back.
                    nData = creatureData.GetDataSize();
                    if (nData != 0) {
                        pData = static_cast<const BYTE*>(creatureData.GetData());
                        bHeld = TRUE; // a refused demand is given back too
                    }
                    if (pData == nullptr) {
                        sWhy = "Creature file not found " + Name(actor.m_creatureResRef);
                    }
                }
                if (!sWhy.IsEmpty()) {
                    if (bHeld) {
                        creatureData.ReleaseData();
                    }
                    CString s;
                    s.Format("CGameArea: area %s: actor %lu left out: %s\n", static_cast<const char*>(name),
                        static_cast<unsigned long>(i), static_cast<const char*>(sWhy));
                    ErrLine(s);
                    continue;
                }
            }
            const DWORD s = actor.m_schedule & 0x00FFFFFF;
            // Turns the 24-bit schedule left by one, with the top bit coming round to the bottom:
            // 0x000001 becomes 0x000002 and 0x800000 becomes 0x000001. The mask above drops the
            // upper byte, which would otherwise get into the bits that come round.
            const DWORD schedule = ((s << 1) | (s >> 23)) & 0x00FFFFFF;
            // Game seconds to ticks; an expiry past the 32-bit tick range never comes.
            const ULONGLONG expiryTicks = static_cast<ULONGLONG>(actor.m_expiry) * 15;
            const DWORD expiry
                = actor.m_expiry == CAreaFileCreature::EXPIRY_NEVER || expiryTicks >= CGameSprite::EXPIRY_NEVER
                ? CGameSprite::EXPIRY_NEVER
                : static_cast<DWORD>(expiryTicks);
            CGameSprite* pSprite = new CGameSprite(pData, static_cast<LONG>(nData), actor.m_bSpawned, expiry,
                actor.m_nMoveRestrictDistance, actor.m_nMoveRestrictDistanceToObject, schedule, actor.m_posStartX,
                actor.m_posStartY, actor.m_facing);
            // Given back before the sprite is examined, so the accepted and the refused creature
            // both take this path.
            if (bHeld) {
                creatureData.ReleaseData();
            }
            if (!pSprite->IsValid()) {
                // The creature refused its data or found no room in the object table.
                delete pSprite;
                CString s;
                s.Format("CGameArea: area %s: actor %lu left out: creature refused\n", static_cast<const char*>(name),
                    static_cast<unsigned long>(i));
                ErrLine(s);
                continue;
            }
            pSprite->SetResRef(actor.m_creatureResRef);
            // The flag holds for one load: the creature is created but not put into the area, and
            // the flag is cleared so that it does not carry over.
            if ((pSprite->m_baseStats.m_flags & CGameSprite::CREATURE_FLAG_NOT_PLACED) != 0) {
                pSprite->m_baseStats.m_flags &= ~CGameSprite::CREATURE_FLAG_NOT_PLACED;
            } else {
                CAnimationBase* pAnimation = pSprite->GetAnimation();
                const BOOL bDead = (pSprite->m_baseStats.m_generalState & CGameSprite::STATE_DEAD) != 0;
                // A dead creature goes to the back list if its animation can lie down; otherwise
                // the animation decides on the list.
                const BYTE list = bDead && pAnimation->CanLieDown() ? CGameObject::LIST_BACK : pAnimation->GetListType();
                pSprite->AddToArea(this, CPoint(actor.m_posX, actor.m_posY), 0, list);
            }
            pSprite->UnmarshalAreaCreature(&actor);
            const BYTE ea = pSprite->GetAIType().m_ea;
            if (m_pGame != nullptr && ea <= 15 && ea != 3) {
                m_pGame->AddCharacterToAllies(pSprite->GetId());
            }
            // A creature is entered among the named objects only if CompressTime returns TRUE.
            // With FALSE it is not touched again here; keep it that way when adding code after
            // this call.
            if (pSprite->CompressTime(elapsed)) {
                CVariable named;
                const CString& sScript = pSprite->GetAIType().m_name;
                // Copies no more than the field holds. A script name that fills the field is
                // stored without a terminator.
                memcpy(named.m_name, static_cast<const char*>(sScript),
                    strnlen(static_cast<const char*>(sScript), sizeof(named.m_name)));
                named.m_nValue = pSprite->GetId();
                m_namedObjects.AddKey(named);
            }
        }
    }

    // 24. Variables.
    for (DWORD i = 0; i < o.m_variableCount; i++) {
        CVariable v;
        ReadVariable(pArea + o.m_variableOffset + i * AREA_FILE_VARIABLE_SIZE, v);
        m_variables.AddKey(v);
    }
    ReportStep(bProgress, PROGRESS_STEP);

    // 25. Entry points.
    for (DWORD i = 0; i < o.m_entryCount; i++) {
        // The list owns the entry points; ClearMarshal deletes them. GetEntryPoint searches them
        // in the order of the record.
        CAreaFileEntryPoint* pEntry = new CAreaFileEntryPoint();
        pEntry->Read(pArea + o.m_entryOffset + i * AREA_FILE_ENTRY_SIZE);
        m_lEntryPoints.AddTail(pEntry);
    }
    ReportStep(bProgress, PROGRESS_STEP);

    // With a count of 0 the offset has not been checked, so the pointer is null instead of an
    // address that may lie outside the record. The same goes for the items.
    const BYTE* pVertices = o.m_vertexCount != 0 ? pArea + o.m_vertexOffset : nullptr;
    const BYTE* pItems = o.m_itemCount != 0 ? pArea + o.m_itemOffset : nullptr;
    // One section of objects: each made by make(record), handed elapsed, progress per object.
    auto section = [&](DWORD nOffset, DWORD nCount, DWORD nSize, auto make) {
        if (nCount == 0) {
            ReportStep(bProgress, PROGRESS_STEP);
        }
        for (DWORD i = 0; i < nCount; i++) {
            const BYTE* r = pArea + nOffset + i * nSize;
            CGameObject* pObject = make(r);
            if (pObject != nullptr && pObject->CompressTime(elapsed)) {
                // Of the objects made here only sounds are named at this point, by the first 32
                // bytes of their record. Creatures were named in the actor loop.
                if (pObject->GetObjectType() == CGameObject::TYPE_SOUND) {
                    CVariable named;
                    memcpy(named.m_name, r, 32);
                    named.m_nValue = pObject->GetId();
                    m_namedObjects.AddKey(named);
                }
            }
            ReportStep(bProgress, PROGRESS_STEP / nCount);
        }
    };
    // 26-33.
    // Doors: built from their record, NULL when the object table refused one.
    section(o.m_doorOffset, o.m_doorCount, AREA_FILE_DOOR_SIZE, [&](const BYTE* r) -> CGameObject* {
        CAreaFileDoor door;
        door.Read(r);
        return CGameDoor::CreateDoor(this, &door, pVertices, o.m_vertexCount);
    });
    // Region triggers (a region the object table refused is skipped).
    section(o.m_triggerOffset, o.m_triggerCount, AREA_FILE_TRIGGER_SIZE, [&](const BYTE* r) -> CGameObject* {
        CAreaFileTrigger record;
        record.Read(r);
        return CGameTrigger::CreateTrigger(this, record, pVertices, o.m_vertexCount);
    });
    // Tiled objects: built from their record, NULL when the object table refused one.
    section(o.m_tiledOffset, o.m_tiledCount, AREA_FILE_TILED_SIZE, [&](const BYTE* r) -> CGameObject* {
        CAreaFileTiledObject tiled;
        tiled.Read(r);
        return CGameTiledObject::CreateTiledObject(this, &tiled, pVertices, o.m_vertexCount);
    });
    // Spawn points (named by their own construction).
    section(o.m_spawnOffset, o.m_spawnCount, AREA_FILE_SPAWN_SIZE,
        [&](const BYTE* r) -> CGameObject* { return CGameSpawning::CreateSpawning(this, r); });
    // Sounds, statics and projectiles: one the object table refused is in no table and no list,
    // so nothing else would ever delete it; it is dropped here.
    auto registered = [](CGameObject* pObject) -> CGameObject* {
        if (pObject != nullptr && pObject->GetId() == CGameObjectArray::INVALID_INDEX) {
            delete pObject;
            return nullptr;
        }
        return pObject;
    };
    section(o.m_soundOffset, o.m_soundCount, AREA_FILE_SOUND_SIZE, [&](const BYTE* r) -> CGameObject* {
        CAreaFileSound record;
        record.Read(r);
        return registered(new CGameSound(this, &record));
    });
    section(o.m_staticOffset, o.m_staticCount, AREA_FILE_STATIC_SIZE, [&](const BYTE* r) -> CGameObject* {
        CAreaFileStatic record;
        record.Read(r);
        return registered(new CGameStatic(this, &record));
    });
    // Area projectiles: ValidateRecord saw every effect block lie inside the record.
    section(o.m_projectileOffset, o.m_projectileCount, AREA_FILE_PROJECTILE_SIZE,
        [&](const BYTE* r) -> CGameObject* {
            CProjectileAreaRecord record;
            record.Read(r);
            // A size of 0 gives null, because validation accepts an empty block with any offset.
            const BYTE* pEffects = record.m_nEffectsSize != 0 ? pArea + record.m_nEffectsOffset : nullptr;
            return CProjectileArea::Unmarshal(this, &record, pEffects, record.m_nEffectsSize, elapsed);
        });
    section(o.m_containerOffset, o.m_containerCount, AREA_FILE_CONTAINER_SIZE, [&](const BYTE* r) -> CGameObject* {
        // containers
        CAreaFileContainer record;
        record.Read(r);
        return CGameContainer::Create(this, record, pVertices, o.m_vertexCount, pItems, o.m_itemCount);
    });

    // 34. The area script object, registered in this area's game object, with the area's script
    // put straight into level 7 (no announcement: every machine loads the area itself).
    {
        // Added to the object table like the marker above. Only once it has a place there is the
        // script in the slot for level 7 replaced, the one that was there being deleted first.
        // Without a place the area runs without its script.
        CGameAreaAIObject* pAreaAI = new CGameAreaAIObject(CGameAreaAIObject::SUnregistered {});
        if (m_pGame != nullptr
            && m_pGame->m_cObjectArray.Add(&pAreaAI->m_id, pAreaAI, static_cast<INT>(INFINITE))
                == CGameObjectArray::SUCCESS) {
            const INT nEntry = CGameAIBase::ScriptEntry(AREA_SCRIPT_LEVEL);
            delete pAreaAI->m_scripts[nEntry];
            pAreaAI->m_scripts[nEntry] = new CAIScript(o.m_script);
            m_iAreaAI = pAreaAI->m_id;
            pAreaAI->AddToArea(this, CPoint(0, 0), 0, CGameObject::LIST_BACK);
        } else {
            delete pAreaAI;
        }
    }

    // 35.
    m_nStartDelay = 8;
    // Set only when the objects exist. This is what makes the next Unmarshal clear the area first;
    // a load refused earlier does not reach it.
    m_bAreaLoaded = 1;
    m_nCharacters = 255;
    ReportStep(bProgress, PROGRESS_STEP);

    // 36-38.
    if (m_pGame != nullptr && m_pGame->m_pGameAreaMaster == this && g_pTavrelTessel != nullptr
        && g_pTavrelTessel->GetScreenWorld() != nullptr) {
        g_pTavrelTessel->GetScreenWorld()->m_weather.RestoreWeather(this);
    }
    m_cOmnara.PrecacheTiles();
    // The creatures waiting for this area enter it.
    if (m_pGame != nullptr) {
        // Comes after the maps, the object lists and the loaded flag are in place, since the
        // creatures now join a finished area.
        m_pGame->m_cMoveList.MoveObjectsToArea(this);
    }

    // 39. Map notes, which send changes in a session under the area's name.
    m_notes.m_areaResRef = m_resRef.GetResRefStr();
    for (DWORD i = 0; i < o.m_noteCount; i++) {
        m_notes.AddRecord(pArea + o.m_noteOffset + i * AREA_FILE_NOTE_SIZE);
    }
    return TRUE;
}

// Works on a loaded area and also on one whose load was refused halfway: the pieces that may be
// missing are tested before they are released. Pointers are set to null and map names emptied
// afterwards, so a second call does not release them again. The area's lock is held from start to
// end.
void CGameArea::ClearMarshal()
{
    Trace("ClearMarshal", m_resRef);
    m_critSect.Lock();
    // The objects leave the area whether or not its tile map was attached: an area whose record
    // could not be read still takes objects (a saved party placed into it), and one that went on
    // naming the area would reach it once it is deleted.
    m_nCharacters = 255;
    ClearObjectLists();
    m_nCharacters = 0;
    if (m_pResWED != nullptr) {
        // The tile map lets go of the WED before the resource is given back, because it must not
        // be left holding a released object.
        m_cOmnara.FreeWED();
        m_pResWED->CancelRequest();
        if (g_pTessel != nullptr) {
            g_pTessel->cDimm.ReleaseResObject(m_pResWED);
        }
        m_pResWED = nullptr;
    }
    // A search still running uses the search map and the cells, so both have to stay until the
    // flag drops. The lock is held during the wait: whatever clears the flag must not need
    // m_critSect to get there, or neither side would go on.
    while (m_bSearchInProgress.load() != 0) {
        SleepEx(1, FALSE);
    }
    m_sndAmbientDay.Stop();
    m_sndAmbientNight.Stop();
    m_visibility.Uninit();
    m_search.Uninit();
    // Data is given back only if a map was bound, which keeps each release matched with a demand
    // made in Unmarshal. Emptying the name afterwards marks the map as gone.
    if (!m_bmHeight.m_resBitmap.GetResRef().IsEmpty()) {
        m_bmHeight.m_resBitmap.ReleaseData();
    }
    m_bmHeight.m_resBitmap.SetResRef(CResRef(), FALSE, FALSE);
    if (!m_bmLum.m_resBitmap.GetResRef().IsEmpty()) {
        m_bmLum.m_resBitmap.ReleaseData();
    }
    m_bmLum.m_resBitmap.SetResRef(CResRef(), FALSE, FALSE);
    if (m_pbmLumNight != nullptr) {
        if (!m_pbmLumNight->m_resBitmap.GetResRef().IsEmpty()) {
            m_pbmLumNight->m_resBitmap.ReleaseData();
        }
        delete m_pbmLumNight;
        m_pbmLumNight = nullptr;
    }
    delete[] m_pCellOccupancy;
    m_pCellOccupancy = nullptr;
    while (!m_lEntryPoints.IsEmpty()) {
        delete static_cast<CAreaFileEntryPoint*>(m_lEntryPoints.RemoveHead());
    }
    // Doors and tiled objects: their tiled parts leave the list (the objects forget their nodes).
    while (!m_lTiledObjects.IsEmpty()) {
        static_cast<CTiledObject*>(m_lTiledObjects.RemoveHead())->m_posList = nullptr;
    }
    m_notes.ClearAll();
    m_bAreaLoaded = 0;
    m_critSect.Unlock();
}

// The progress itself is added on every call; only the costly part, drawing and sleeping, is
// limited to once in 250 ms. The differences are unsigned, so they stay right when the tick
// counter wraps: from 0xFFFFFF00 to 0x00000100 is 512 ms.
void CGameArea::ProgressUpdate(DWORD nProgress, BOOL bReset)
{
    const DWORD now = GetTickCount();
    if (bReset) {
        // Setting both times back makes the first update after a reset count as due, so the
        // progress shows at once instead of after a quarter of a second.
        m_nLastProgressYield = now - 250;
        m_nLastProgressReport = now - 5000;
    }
    if (g_pTessel == nullptr) {
        return;
    }
    g_pTessel->m_cProgressBar.m_nActionProgress += static_cast<LONG>(nProgress);
    if (now - m_nLastProgressReport >= 1000) {
        m_nLastProgressReport = now;
        // In a session the progress goes to every machine (the network issue's message).
    }
    if (now - m_nLastProgressYield >= 250) {
        g_pTessel->cSoundMixer.UpdateMusic();
        g_pTessel->RequestFrame();
        m_nLastProgressYield = now;
        // Keeps the resource thread from starting a background pass until the next demand clears
        // the flag. The stop flag is left alone: only a demand that meets a resource being read
        // clears it again, so setting it here would end background loading for good.
        g_pTessel->cDimm.m_bServiceBusy = TRUE;
        // Gives the other threads time to run while the load keeps this one busy.
        SleepEx(25, FALSE);
    }
}

// The lines are collected first, so that the log and the screen get the same text. The log is
// written only while logging is on, the screen only if bShow is set and there is a world screen.
void CGameArea::DebugDump(const CString& sHeading, BOOL bShow)
{
    auto yesNo = [&](WORD bit) { return (m_header.m_areaType & bit) != 0 ? "TRUE" : "FALSE"; };
    // The first flag that is set decides: an area marked both city and dungeon is shown as CITY,
    // and one with none of the three as NORMAL.
    const char* szType = (m_header.m_areaType & AREA_TYPE_CITY) != 0 ? "CITY"
        : (m_header.m_areaType & AREA_TYPE_FOREST) != 0              ? "FOREST"
        : (m_header.m_areaType & AREA_TYPE_DUNGEON) != 0             ? "DUNGEON"
                                                                      : "NORMAL";
    std::vector<CString> aLines;
    CString s;
    aLines.push_back("\nDEBUG DUMP: CGameArea\n");
    aLines.push_back(sHeading);
    // The name is limited to 8 characters because a full resource name has no terminator. The
    // entry-point names below are limited to 32 for the same reason.
    s.Format("\nName: %.*s\n", 8, reinterpret_cast<const char*>(m_resRef.GetBuffer()));
    aLines.push_back(s);
    s.Format("Outdoor: %s\n", yesNo(AREA_TYPE_OUTDOOR));
    aLines.push_back(s);
    s.Format("Day/Night: %s\n", yesNo(AREA_TYPE_DAYNIGHT));
    aLines.push_back(s);
    s.Format("Extended Night: %s\n", yesNo(AREA_TYPE_EXTENDED_NIGHT));
    aLines.push_back(s);
    s.Format("Weather: %s\n", yesNo(AREA_TYPE_WEATHER));
    aLines.push_back(s);
    s.Format("Area Type: %s\n", szType);
    aLines.push_back(s);
    s.Format("Rain Probability: %d%%\n", static_cast<int>(m_header.m_rainProbability));
    aLines.push_back(s);
    s.Format("Snow Probability: %d%%\n", static_cast<int>(m_header.m_snowProbability));
    aLines.push_back(s);
    s.Format("Fog Probability: %d%%\n", static_cast<int>(m_header.m_fogProbability));
    aLines.push_back(s);
    s.Format("Lightning Probability: %d%%\n", static_cast<int>(m_header.m_lightningProbability));
    aLines.push_back(s);
    for (POSITION pos = m_lEntryPoints.GetHeadPosition(); pos != nullptr;) {
        const CAreaFileEntryPoint* pEntry = static_cast<const CAreaFileEntryPoint*>(m_lEntryPoints.GetNext(pos));
        s.Format("    Entry Point: x=%d, y=%d, Scriptname=%.*s\n", static_cast<int>(pEntry->m_posX),
            static_cast<int>(pEntry->m_posY), static_cast<int>(strnlen(pEntry->m_name, 32)), pEntry->m_name);
        aLines.push_back(s);
    }
    aLines.push_back("\n");
    if (g_bLoggingOn) {
        for (const CString& sLine : aLines) {
            g_logLine = sLine;
            LogWrite(&g_logFile, &g_logLine);
        }
        LogFlush(&g_logFile);
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (bShow && pWorld != nullptr) {
        // Stops one short of the end to leave out the closing blank line, which is meant for the
        // log only.
        for (size_t i = 0; i + 1 < aLines.size(); i++) {
            CString sText = aLines[i];
            sText.Remove('\n');
            pWorld->DisplayText(CString(), sText, -1, FALSE);
        }
    }
}

namespace {

// An entry-point name matches over at most 32 characters, without regard to case.
BOOL EntryNameMatches(const char* szRecord, const CString& name)
{
    const char* szName = static_cast<const char*>(name);
    for (int i = 0; i < 32; i++) {
        const unsigned char a = static_cast<unsigned char>(szRecord[i]);
        const unsigned char b = static_cast<unsigned char>(szName[i]);
        const unsigned char la = (a >= 'a' && a <= 'z') ? static_cast<unsigned char>(a - 32) : a;
        const unsigned char lb = (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 32) : b;
        if (la != lb) {
            return FALSE;
        }
        if (a == 0) {
            return TRUE;
        }
    }
    // All 32 characters agree. A longer name therefore matches a record that holds its first 32
    // characters.
    return TRUE;
}

} // namespace

// The first match in the order of the record wins. Without a match both outputs are left as they
// were, so the caller has to look at the result.
BOOL CGameArea::GetEntryPoint(const CString& name, CPoint* pos, SHORT* orientation)
{
    for (POSITION p = m_lEntryPoints.GetHeadPosition(); p != nullptr;) {
        const CAreaFileEntryPoint* pEntry = static_cast<const CAreaFileEntryPoint*>(m_lEntryPoints.GetNext(p));
        if (EntryNameMatches(pEntry->m_name, name)) {
            *pos = CPoint(pEntry->m_posX, pEntry->m_posY);
            *orientation = static_cast<SHORT>(pEntry->m_orientation);
            return TRUE;
        }
    }
    return FALSE;
}

// Finds an entry point of an area without building it, straight from the area's resource. The
// rules are those of GetEntryPoint: same comparison, first match wins, outputs untouched on
// failure. The whole record has to pass validation, so a fault in some other section also makes
// this return FALSE.
BOOL CGameArea::GetEntryPointFromRecord(const CResRef& area, const CString& name, CPoint* pos, SHORT* orientation)
{
    CResHelper<CResArea, CResArea::RES_TYPE> res(area);
    const DWORD nSize = res.GetDataSize();
    const BYTE* p = static_cast<const BYTE*>(res.GetData());
    BOOL bFound = FALSE;
    // The size is compared with the largest LONG before the cast, which would otherwise make it
    // negative.
    if (p != nullptr && nSize <= 0x7FFFFFFFu && ValidateRecord(p, static_cast<LONG>(nSize), area)) {
        // The same fields as the entry-point offset and count in ReadOffsets; a change of the
        // layout has to be made in both places.
        const DWORD nOffset = ReadUint32LE(p + 0x68);
        const DWORD nCount = ReadUint32LE(p + 0x6C);
        for (DWORD i = 0; i < nCount && !bFound; i++) {
            CAreaFileEntryPoint entry;
            entry.Read(p + nOffset + i * AREA_FILE_ENTRY_SIZE);
            if (EntryNameMatches(entry.m_name, name)) {
                *pos = CPoint(entry.m_posX, entry.m_posY);
                *orientation = static_cast<SHORT>(entry.m_orientation);
                bFound = TRUE;
            }
        }
    }
    if (res.GetRes() != nullptr) {
        res.ReleaseData(); // a refused demand is given back too
    }
    return bFound;
}
