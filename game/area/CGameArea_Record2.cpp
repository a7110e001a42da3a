// CGameArea: writing the area record.
//
// The writer collects a sub-record from every saveable object of the lists, sizes the record
// exactly, and lays it out in its fixed order (the writer's layout of the record format). A count
// or size that does not fit its field refuses the write with one log line (no wrapped counts).
// Tiled objects are written from the area's objects of type 0x51 (m_lTiledObjects also holds the
// doors' tiled parts), after the trigger regions, their cell lists after the regions' vertex lists.
#include "CGameArea.h"

#include <algorithm>
#include <cstring>
#include <vector>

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
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

// A list that has objects splits this amount over them by integer division: 7 objects report 68571
// each, 479997 together. An empty list reports it in one step, apart from the save list, which
// then reports nothing.
constexpr DWORD PROGRESS_LIST = 480000;
// Reported by block() once per call, whether or not the block had anything in it, so this part of
// the progress does not depend on the area's contents.
constexpr DWORD PROGRESS_BLOCK = 120000;
// The whole of a write in one step, for the path that builds no record. It matches the sum of a
// normal write: three lists of 480000 and thirteen calls of block() at 120000 give 3000000. A
// change to either amount, or to the number of block() calls, has to be carried over here.
constexpr LONG PROGRESS_AREA_TRANSITION = 3000000;

// Fills bytes 0x08 to 0x53 of the fixed part. The signature before them and the offsets and counts
// after them are written by Marshal itself, the latter as each block gets its place.
void WriteHeader(BYTE* p, const CAreaFileHeader& h)
{
    h.m_areaWED.CopyToBytes(p + 0x08);
    WriteUint32LE(p + 0x10, h.m_lastSaved);
    WriteUint32LE(p + 0x14, h.m_flags);
    h.m_northArea.CopyToBytes(p + 0x18);
    WriteUint32LE(p + 0x20, h.m_northFlags);
    h.m_eastArea.CopyToBytes(p + 0x24);
    WriteUint32LE(p + 0x2C, h.m_eastFlags);
    h.m_southArea.CopyToBytes(p + 0x30);
    WriteUint32LE(p + 0x38, h.m_southFlags);
    h.m_westArea.CopyToBytes(p + 0x3C);
    WriteUint32LE(p + 0x44, h.m_westFlags);
    WriteUint16LE(p + 0x48, h.m_areaType);
    WriteUint16LE(p + 0x4A, h.m_rainProbability);
    WriteUint16LE(p + 0x4C, h.m_snowProbability);
    WriteUint16LE(p + 0x4E, h.m_fogProbability);
    WriteUint16LE(p + 0x50, h.m_lightningProbability);
    WriteUint16LE(p + 0x52, h.m_unused52);
}

void WriteMusic(BYTE* p, const CAreaFileMusic& m)
{
    // The songs take 4 bytes each from the start of the block and must end before the first
    // ambient name at 0x28, so there is room for 10 of them.
    for (INT i = 0; i < CAreaFileMusic::SONG_KINDS; i++) {
        WriteUint32LE(p + 4 * i, m.m_songs[i]);
    }
    m.m_dayAmbient.CopyToBytes(p + 0x28);
    m.m_dayAmbient2.CopyToBytes(p + 0x30);
    WriteUint32LE(p + 0x38, m.m_dayAmbientVolume);
    m.m_nightAmbient.CopyToBytes(p + 0x3C);
    m.m_nightAmbient2.CopyToBytes(p + 0x44);
    WriteUint32LE(p + 0x4C, m.m_nightAmbientVolume);
    // Carried through as raw bytes, so that a record that is read and written again keeps them.
    memcpy(p + 0x50, m.m_unused50, sizeof(m.m_unused50));
}

// Fills one variable at fixed offsets. The name and the string are copied as full 32-byte fields,
// and no terminator is added here.
void WriteVariable(BYTE* p, const CVariable& v)
{
    memcpy(p, v.m_name, 32);
    WriteUint16LE(p + 0x20, v.m_wData1);
    WriteUint16LE(p + 0x22, v.m_wData2);
    WriteUint32LE(p + 0x24, v.m_dwData);
    WriteUint32LE(p + 0x28, static_cast<DWORD>(v.m_nValue));
    // The floating-point value is moved as bits, not converted, and stored low half first. 1.0 has
    // the bits 0x3FF0000000000000, so 0x2C gets 0 and 0x30 gets 0x3FF00000.
    ULONGLONG bits = 0;
    memcpy(&bits, &v.m_dValue, sizeof(bits));
    WriteUint32LE(p + 0x2C, static_cast<DWORD>(bits));
    WriteUint32LE(p + 0x30, static_cast<DWORD>(bits >> 32));
    memcpy(p + 0x34, v.m_string, 32);
}

// What one object hands the writer.
struct SCarried {
    // Held in its written form but not final: the first indices, counts and offsets that depend on
    // other objects are patched in during the layout, before the record is copied to the buffer.
    std::vector<BYTE> record;
    // In the same order as pFields: list i is described by pFields[i].
    std::vector<std::vector<CPoint16>> lists;
    // Points to a constant table and is not owned, so the table must outlive this object.
    const SCarriedListField* pFields = nullptr;
    // Must not be larger than the number of lists, because SetLists indexes lists with it.
    INT nFields = 0;
    std::vector<BYTE> items; // containers
    std::vector<BYTE> data; // projectiles' effect data

    SCarried() = default;
    // Doors, tiled objects and region triggers: their written record and lists, with where the lists' first
    // indices and counts lie in the record.
    SCarried(std::vector<BYTE> aRecord, std::vector<std::vector<CPoint16>> aLists, const SCarriedListField* pListFields,
        INT n)
        : record(std::move(aRecord))
        , lists(std::move(aLists))
        , pFields(pListFields)
        , nFields(n)
    {
    }

    // Summed in 64 bits so that the limit check in Marshal sees the true number and not one
    // already cut to a 16-bit field.
    ULONGLONG VertexCount() const
    {
        ULONGLONG n = 0;
        for (const auto& l : lists) {
            n += l.size();
        }
        return n;
    }

    // Count fields from the lists, first indices of non-empty lists from the running index.
    void SetLists(DWORD& nIndex)
    {
        for (INT i = 0; i < nFields; i++) {
            const auto& l = lists[static_cast<size_t>(i)];
            // The count is written for an empty list too. The cast loses nothing, because Marshal
            // has by then refused any area with more than 65535 vertices in total.
            WriteUint16LE(record.data() + pFields[i].nCount, static_cast<WORD>(l.size()));
            // An empty list leaves its first index as the object's own record had it and does not
            // move the running index. Starting at 10, lists of 4, 0 and 6 points get 10, no change
            // and 14, and the index ends at 20.
            if (!l.empty()) {
                WriteUint32LE(record.data() + pFields[i].nFirst, nIndex);
                nIndex += static_cast<DWORD>(l.size());
            }
        }
    }
};

// containers: the record, outline and items of a container (its first indices set later).
const SCarriedListField CONTAINER_LIST_FIELDS[] = { { 0x50, 0x54 } };
// Turns a container into the carried form. The record keeps its place for the outline and item
// indices, which Marshal sets once the containers are sorted and their position in the shared
// tables is known.
SCarried ContainerToWrite(CGameContainer& container)
{
    CAreaFileContainer record;
    std::vector<CPoint16> vertices;
    std::vector<CCreatureFileItem> items;
    container.Marshal(record, vertices, items);
    SCarried c;
    c.record.resize(AREA_FILE_CONTAINER_SIZE);
    record.Write(c.record.data());
    // One list for the one entry of CONTAINER_LIST_FIELDS; nFields below must agree with both.
    c.lists = { vertices };
    c.pFields = CONTAINER_LIST_FIELDS;
    c.nFields = 1;
    // The items are packed end to end with no count of their own. Marshal gets the number back by
    // dividing the byte size by AREA_FILE_ITEM_SIZE, so nothing else may be appended here.
    c.items.resize(items.size() * AREA_FILE_ITEM_SIZE);
    for (size_t i = 0; i < items.size(); i++) {
        items[i].Write(c.items.data() + AREA_FILE_ITEM_SIZE * i);
    }
    return c;
}

// Region triggers: where a region record keeps its outline's first index and count.
const SCarriedListField TRIGGER_LIST_FIELDS[] = { { 0x2C, 0x2A } };

// An actor's record and its creature data are kept apart because the record holds the data's
// offset and size, and the offset is known only when the data is placed in the buffer.
struct SActor {
    CAreaFileCreature actor;
    std::vector<BYTE> data;
};

// Writes the reason to the error log when logging is on. The refusal itself does not depend on it:
// Marshal returns FALSE either way.
void LogRefusal(const CResRef& name, const char* szWhat)
{
    if (g_bLoggingOn) {
        g_logLine.Format("CGameArea: area %s not written: %s\n", name.GetTerminated().c_str(), szWhat);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

} // namespace

// Works in three passes: collect the sub-records under the objects' locks, check and add up the
// sizes, then fill one buffer. On success the caller owns *pArea, which was allocated with new[].
// FALSE means refused, with *pArea null and *nArea 0. TRUE can also come with a null record, when
// this machine is a client in a network session, so the caller has to look at the pointer as well.
BOOL CGameArea::Marshal(BYTE** pArea, DWORD* nArea, BOOL bProgress)
{
    TESSEL_ASSERT(pArea != NULL && nArea != NULL);
    // Starts empty, so that the save pass below sees only the ids put there for this write.
    m_lSaveCreatures.RemoveAll();
    // 1. A master area also writes the creatures that wait in the game's move lists: each gets a
    // move-to-area effect and its save mark, and its id goes on m_lSaveCreatures. The marks are
    // cleared again however the write ends (10), so that none stays set on a creature in play.
    COmnGame* pMoveGame = m_pGame != nullptr ? m_pGame
                                             : (g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr);
    // Any area but the master drops the pointer, which skips the move lists here and also turns
    // the clean-up guard below into a no-op.
    if (pMoveGame != nullptr && pMoveGame->m_pGameAreaMaster != this) {
        pMoveGame = nullptr;
    }
    if (pMoveGame != nullptr) {
        // Has to come before the walk over the lists, since that walk is what writes the creatures
        // whose ids are added here.
        pMoveGame->m_cMoveList.ToEffects(this);
        pMoveGame->m_cMoveListSaved.ToEffects(this);
    }
    // A local guard: its destructor runs at each return below, the client's and the refusal's
    // included, so none of them needs clean-up code of its own.
    struct SClearSaveMarks {
        COmnGame* pGame;
        ~SClearSaveMarks()
        {
            if (pGame != nullptr) {
                pGame->m_cMoveList.ClearSaveFlags();
                pGame->m_cMoveListSaved.ClearSaveFlags();
            }
        }
    } clearSaveMarks { pMoveGame };
    if (bProgress) {
        ProgressUpdate(0, TRUE);
    }
    *pArea = nullptr;
    *nArea = 0;
    // A client in an open session that it does not host builds no record. It reports the full
    // progress at once and returns TRUE with the null pointer and zero size set just above.
    if (g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen() && !g_pTessel->cNetwork.GetSessionHosting()) {
        ProgressUpdate(PROGRESS_AREA_TRANSITION, FALSE);
        return TRUE;
    }
    // Objects that joined since the last tick are written too.
    UpdateVertLists();

    // The area's own game is preferred, then the application's. With neither, no object can be
    // looked up, so the record holds only what the area itself owns, with a last-saved time of 0
    // and no area script.
    COmnGame* pGame = m_pGame != nullptr ? m_pGame
                                         : (g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr);
    std::vector<SCarried> aDoors, aRegions, aTiled, aContainers, aProjectiles;
    std::vector<std::vector<BYTE>> aStatics, aSounds, aSpawns;
    std::vector<SActor> aActors;
    // Runs parallel to aContainers: entry i is the sort key of container i.
    std::vector<ULONGLONG> aContainerOrder;

    // 4. The objects of the four lists, each from its tail.
    enum { TOP = 0, FRONT = 1, SAVE = 2, BACK = 3 };
    // The order must match the enum above. It also sets the order of the records within a block:
    // sounds of the top list come before those of the back list, statics of the front list before
    // those of the back list.
    CPtrList* apLists[4] = { &m_lVertSortTop, &m_lVertSort, &m_lSaveCreatures, &m_lVertSortBack };
    for (INT nList = 0; nList < 4; nList++) {
        CPtrList& list = *apLists[nList];
        const INT nCount = list.GetCount();
        // Leaving here also keeps a count of zero away from the division that shares out the
        // progress below.
        if (nCount == 0) {
            if (nList != SAVE && bProgress) {
                ProgressUpdate(PROGRESS_LIST, FALSE);
            }
            continue;
        }
        for (POSITION pos = list.GetTailPosition(); pos != nullptr;) {
            // The list slots hold object ids stored as pointer values, not addresses, so they must
            // be converted and never dereferenced. GetPrev moves pos on before the object is
            // touched.
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(list.GetPrev(pos)));
            CGameObject* pObject = nullptr;
            // Creatures of the save list are taken with a deny lock, the other objects with a
            // share lock. The release below repeats the same test on nList and must stay in step
            // with this one.
            const BYTE rc = pGame == nullptr ? CGameObjectArray::BAD_INDEX
                : nList == SAVE
                ? pGame->m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
                : pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE));
            // An id that cannot be locked is passed over without a log line or an assertion; its
            // share of the progress is still reported.
            if (rc == CGameObjectArray::SUCCESS) {
                const BYTE type = pObject->GetObjectType();
                // Set when an object's type does not belong in the list it was found in. Such an
                // object is left out or has no record anyway, and the write goes on.
                BOOL bBroken = FALSE;
                switch (type) {
                case CGameObject::TYPE_NONE:
                    break;
                // Tiled objects: the area's objects of type 0x51, with their current flags.
                case CGameObject::TYPE_TILED_OBJECT:
                    if (nList == FRONT) {
                        CAreaFileTiledObject tiled;
                        std::vector<std::vector<CPoint16>> lists;
                        static_cast<CGameTiledObject*>(pObject)->Marshal(&tiled, lists);
                        std::vector<BYTE> rec(AREA_FILE_TILED_SIZE);
                        tiled.Write(rec.data());
                        // The 2 is the number of entries used from LIST_FIELDS, and the object's
                        // Marshal must fill at least that many lists.
                        aTiled.emplace_back(std::move(rec), std::move(lists), CGameTiledObject::LIST_FIELDS, 2);
                    } else {
                        bBroken = TRUE;
                    }
                    break;
                // These types have no record in the area; the case only checks that none of them
                // sits in the top list.
                case CGameObject::TYPE_AIBASE:
                case CGameObject::TYPE_ANIMATION:
                case CGameObject::TYPE_AREA_AI:
                case CGameObject::TYPE_GLOBAL_AI:
                    bBroken = nList == TOP;
                    break;
                case CGameObject::TYPE_SOUND:
                    if (nList == TOP || nList == BACK) {
                        CAreaFileSound* pRecord = nullptr;
                        static_cast<CGameSound*>(pObject)->Marshal(&pRecord);
                        std::vector<BYTE> rec(AREA_FILE_SOUND_SIZE);
                        pRecord->Write(rec.data());
                        // The sound's Marshal hands over an allocated record, which is freed once
                        // its written form has been copied out.
                        delete pRecord;
                        aSounds.push_back(std::move(rec));
                    } else {
                        bBroken = TRUE;
                    }
                    break;
                // Spawn points.
                case CGameObject::TYPE_SPAWNING:
                    if (nList == TOP || nList == BACK) {
                        BYTE* pRecord = nullptr;
                        static_cast<CGameSpawning*>(pObject)->Marshal(&pRecord);
                        // Copies RECORD_SIZE bytes, while the layout later takes
                        // AREA_FILE_SPAWN_SIZE bytes from each entry, so RECORD_SIZE must not be
                        // the smaller of the two.
                        aSpawns.emplace_back(pRecord, pRecord + CGameSpawning::RECORD_SIZE);
                        delete[] pRecord;
                    } else {
                        bBroken = TRUE;
                    }
                    break;
                case CGameObject::TYPE_CONTAINER:
                    // containers
                    if (nList == BACK) {
                        CGameContainer* pContainer = static_cast<CGameContainer*>(pObject);
                        // Pushed together with the record in the next line, so that both vectors
                        // keep the same indices.
                        aContainerOrder.push_back(pContainer->m_nCreationOrder);
                        aContainers.push_back(ContainerToWrite(*pContainer));
                    } else {
                        bBroken = TRUE;
                    }
                    break;
                // Doors.
                case CGameObject::TYPE_DOOR:
                    if (nList == FRONT) {
                        CAreaFileDoor door;
                        std::vector<std::vector<CPoint16>> lists;
                        static_cast<CGameDoor*>(pObject)->Marshal(&door, lists);
                        std::vector<BYTE> rec(AREA_FILE_DOOR_SIZE);
                        door.Write(rec.data());
                        aDoors.emplace_back(std::move(rec), std::move(lists), CGameDoor::LIST_FIELDS, 4);
                    } else {
                        bBroken = TRUE;
                    }
                    break;
                case CGameObject::TYPE_STATIC:
                    if (nList == FRONT || nList == BACK) {
                        CAreaFileStatic* pRecord = nullptr;
                        static_cast<CGameStatic*>(pObject)->Marshal(&pRecord);
                        std::vector<BYTE> rec(AREA_FILE_STATIC_SIZE);
                        pRecord->Write(rec.data());
                        delete pRecord;
                        aStatics.push_back(std::move(rec));
                    } else {
                        bBroken = TRUE;
                    }
                    break;
                case CGameObject::TYPE_SPRITE: {
                    CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
                    // Global sprites are left out of the area record. A sprite is accepted from
                    // any of the four lists, so no case here counts as misplaced.
                    if (!pSprite->m_bGlobal) {
                        SActor a;
                        CAreaFileCreature* pRecord = nullptr;
                        BYTE* pData = nullptr;
                        DWORD nData = 0;
                        pSprite->MarshalAreaCreature(&pRecord, &pData, &nData);
                        if (pRecord != nullptr) {
                            a.actor = *pRecord;
                            delete pRecord;
                        }
                        if (pData != nullptr) {
                            // Copied because the creature's buffer is freed at once. A sprite
                            // without data keeps an empty vector and is later written with size 0.
                            a.data.assign(pData, pData + nData);
                            delete[] pData;
                        }
                        aActors.push_back(std::move(a));
                    }
                    break;
                }
                case CGameObject::TYPE_OBJECT_MARKER:
                    bBroken = nList != BACK;
                    break;
                case CGameObject::TYPE_TRIGGER:
                    if (nList == FRONT || nList == BACK) {
                        // Region triggers: the record the region builds, its outline the one list.
                        CAreaFileTrigger* pRecord = nullptr;
                        static_cast<CGameTrigger*>(pObject)->Marshal(&pRecord);
                        // A trigger that returns no record is simply not written, and this does
                        // not count as misplaced.
                        if (pRecord != nullptr) {
                            std::vector<BYTE> aRecord(AREA_FILE_TRIGGER_SIZE);
                            pRecord->Write(aRecord.data());
                            // The outline points are copied out of the record here, so the record
                            // can be deleted straight after.
                            aRegions.emplace_back(std::move(aRecord),
                                std::vector<std::vector<CPoint16>> { pRecord->m_points }, TRIGGER_LIST_FIELDS, 1);
                            delete pRecord;
                        }
                    } else {
                        bBroken = TRUE;
                    }
                    break;
                case CProjectile::TYPE_PROJECTILE:
                    if (nList == FRONT || nList == BACK) {
                        // Only the area projectiles that say so are written (the proximity traps).
                        auto* pProjectile = dynamic_cast<CProjectile*>(pObject);
                        if (pProjectile != nullptr && pProjectile->IsSavedWithArea()) {
                            CProjectileAreaRecord* pRecord = nullptr;
                            pProjectile->Marshal(&pRecord);
                            if (pRecord != nullptr) {
                                SCarried carried;
                                carried.record.resize(AREA_FILE_PROJECTILE_SIZE);
                                pRecord->Write(carried.record.data());
                                // The effect block is optional. It is a separate array that needs
                                // its own delete[] before the record that points to it goes.
                                if (pRecord->m_pEffects != nullptr) {
                                    carried.data.assign(pRecord->m_pEffects,
                                        pRecord->m_pEffects + pRecord->m_nEffectsBlockSize);
                                }
                                delete[] pRecord->m_pEffects;
                                delete pRecord;
                                aProjectiles.push_back(std::move(carried));
                            }
                        }
                    } else {
                        bBroken = TRUE;
                    }
                    break;
                default:
                    bBroken = TRUE;
                    break;
                }
                if (nList == SAVE) {
                    pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
                } else {
                    pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
                }
                // Raised only after the lock is released, so the object is not held while the
                // failed assertion is handled.
                if (bBroken) {
                    AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
                }
            }
            if (bProgress) {
                ProgressUpdate(PROGRESS_LIST / static_cast<DWORD>(nCount), FALSE);
            }
        }
    }
    // Emptied before the size checks, so a refused write leaves no ids behind either.
    m_lSaveCreatures.RemoveAll();
    // Containers in the order they were made: a read area keeps its record order through any
    // number of writes, and piles made in play follow.
    {
        std::vector<size_t> aOrder(aContainers.size());
        for (size_t i = 0; i < aOrder.size(); i++) {
            aOrder[i] = i;
        }
        // Indices are sorted instead of the records, since the keys live in a separate vector.
        // Keys 5, 2 and 9 give the order 1, 0, 2. The stable sort keeps containers with equal keys
        // in the order they were collected. aContainerOrder itself is not rearranged, so it no
        // longer matches aContainers after the swap.
        std::stable_sort(aOrder.begin(), aOrder.end(),
            [&](size_t a, size_t b) { return aContainerOrder[a] < aContainerOrder[b]; });
        std::vector<SCarried> aSorted;
        aSorted.reserve(aContainers.size());
        for (size_t i : aOrder) {
            aSorted.push_back(std::move(aContainers[i]));
        }
        aContainers.swap(aSorted);
    }

    // 5. The explored bitmap and the variables.
    BYTE* pExplored = nullptr;
    DWORD nExplored = 0;
    m_visibility.Marshal(&pExplored, &nExplored);
    CVariable* pVariables = nullptr;
    WORD nVariables = 0;
    m_variables.Marshal(&pVariables, &nVariables);
    // A null pointer gives an empty vector whatever size came with it, and an empty bitmap is left
    // out of the layout. The variables below follow the same rule.
    std::vector<BYTE> explored(pExplored, pExplored + (pExplored != nullptr ? nExplored : 0));
    delete[] pExplored;
    std::vector<CVariable> variables(pVariables, pVariables + (pVariables != nullptr ? nVariables : 0));
    delete[] pVariables;

    // Counts and sizes that must fit their fields.
    ULONGLONG nVertices = 0;
    ULONGLONG nItems = 0;
    // Only containers carry items; for the other three kinds the item sum adds 0. The vertices of
    // all four kinds share one table, so their total is what must fit the 16-bit count.
    for (const auto* pList : { &aContainers, &aDoors, &aRegions, &aTiled }) {
        for (const SCarried& c : *pList) {
            nVertices += c.VertexCount();
            nItems += c.items.size() / AREA_FILE_ITEM_SIZE;
        }
    }
    ULONGLONG nProjectileData = 0;
    const char* szRefused = nullptr;
    for (const SCarried& c : aProjectiles) {
        nProjectileData += c.data.size();
        if (c.data.size() > 0xFFFF) {
            szRefused = "a projectile's effect data does not fit its 16-bit size";
        }
    }
    ULONGLONG nCreatureData = 0;
    for (const SActor& a : aActors) {
        nCreatureData += a.data.size();
    }
    // Exactly the counts stored in 16 bits are listed. Doors, statics, spawn points, tiled
    // objects, projectiles, entry points and notes have 32-bit counts in the fixed part. A new
    // block with a 16-bit count needs a line here.
    const struct {
        ULONGLONG n;
        const char* szWhat;
    } aCounts[] = {
        { aActors.size(), "more than 65535 actors" },
        { aRegions.size(), "more than 65535 trigger regions" },
        { aContainers.size(), "more than 65535 containers" },
        { nItems, "more than 65535 items" },
        { aSounds.size(), "more than 65535 ambient sounds" },
        { variables.size(), "more than 65535 variables" },
        { nVertices, "more than 65535 vertices" },
    };
    for (const auto& c : aCounts) {
        // 65535 still passes and 65536 is refused. When several limits are broken, the last one
        // found is the one logged.
        if (c.n > 0xFFFF) {
            szRefused = c.szWhat;
        }
    }
    const ULONGLONG nNotes = m_notes.GetCount();
    // Must mirror every step of cnt in the layout below, term by term. The buffer is allocated
    // from this sum and the writes are not bounds-checked, so a block added below but not here
    // would run past the end.
    const ULONGLONG nTotal = AREA_FILE_FIXED_SIZE + CAreaFileMusic::SIZE + CAreaFileRestEncounter::SIZE
        + explored.size() + AREA_FILE_PROJECTILE_SIZE * aProjectiles.size() + nProjectileData
        + AREA_FILE_STATIC_SIZE * aStatics.size() + AREA_FILE_SOUND_SIZE * aSounds.size()
        + AREA_FILE_SPAWN_SIZE * aSpawns.size() + AREA_FILE_ACTOR_SIZE * aActors.size() + nCreatureData
        + AREA_FILE_VERTEX_SIZE * nVertices + AREA_FILE_DOOR_SIZE * aDoors.size()
        + AREA_FILE_TRIGGER_SIZE * aRegions.size() + AREA_FILE_TILED_SIZE * aTiled.size() + AREA_FILE_ITEM_SIZE * nItems
        + AREA_FILE_CONTAINER_SIZE * aContainers.size() + AREA_FILE_VARIABLE_SIZE * variables.size()
        + AREA_FILE_ENTRY_SIZE * static_cast<ULONGLONG>(m_lEntryPoints.GetCount()) + AREA_FILE_NOTE_SIZE * nNotes;
    if (szRefused == nullptr && nTotal > 0x7FFFFFFFull) {
        szRefused = "the record would be larger than 2 GB";
    }
    // Decided before the buffer is allocated, so there is nothing to free and the caller's pointer
    // is still null.
    if (szRefused != nullptr) {
        LogRefusal(m_resRef, szRefused);
        return FALSE;
    }

    // 6-7. One zero-filled buffer of the exact size, filled in the writer's order.
    const DWORD nSize = static_cast<DWORD>(nTotal);
    BYTE* p = new BYTE[nSize];
    // The layout relies on the zeros: a block with no entries is skipped, and its offset and count
    // in the fixed part then read as 0.
    memset(p, 0, nSize);
    // The write position, counted from the start of the buffer. It serves both as the offset
    // stored for the next block and as the running size compared with nSize at the end.
    DWORD cnt = 0;
    auto block = [&]() {
        if (bProgress) {
            ProgressUpdate(PROGRESS_BLOCK, FALSE);
        }
    };
    memcpy(p, "AREAV1.0", 8);
    // Changes the area's own header as well as the record. The division drops the remainder, so a
    // game time of 100 is stored as 6.
    m_header.m_lastSaved = pGame != nullptr ? pGame->m_worldTime.m_gameTime / 15 : 0;
    WriteHeader(p, m_header);
    m_restMovieDay.CopyToBytes(p + 0xD4);
    m_restMovieNight.CopyToBytes(p + 0xDC);
    cnt = AREA_FILE_FIXED_SIZE;
    // The music and rest blocks have a fixed size and are present in every record, so their
    // offsets are written without a test.
    WriteUint32LE(p + 0xBC, cnt);
    WriteMusic(p + cnt, m_songs);
    cnt += CAreaFileMusic::SIZE;
    WriteUint32LE(p + 0xC0, cnt);
    memcpy(p + cnt, m_restEncounter.m_data, CAreaFileRestEncounter::SIZE);
    cnt += CAreaFileRestEncounter::SIZE;
    block();
    if (!explored.empty()) {
        WriteUint32LE(p + 0x9C, static_cast<DWORD>(explored.size()));
        WriteUint32LE(p + 0xA0, cnt);
        memcpy(p + cnt, explored.data(), explored.size());
        cnt += static_cast<DWORD>(explored.size());
    }
    block();
    if (!aProjectiles.empty()) {
        std::vector<DWORD> aData;
        // The effect data of all projectiles goes first and the records after it, so each data
        // offset is noted on the way. From position 1000, data of 40 and 0 bytes gets offsets 1000
        // and 1040, and the records start at 1040.
        for (const SCarried& c : aProjectiles) {
            aData.push_back(cnt);
            if (!c.data.empty()) {
                memcpy(p + cnt, c.data.data(), c.data.size());
            }
            cnt += static_cast<DWORD>(c.data.size());
        }
        WriteUint32LE(p + 0xCC, cnt);
        WriteUint32LE(p + 0xD0, static_cast<DWORD>(aProjectiles.size()));
        for (size_t i = 0; i < aProjectiles.size(); i++) {
            std::vector<BYTE>& rec = aProjectiles[i].record;
            // The offset and size are patched into the record before it is copied; after the copy
            // a change to rec would no longer reach the buffer.
            WriteUint32LE(rec.data() + 0x08, aData[i]);
            WriteUint16LE(rec.data() + 0x0C, static_cast<WORD>(aProjectiles[i].data.size()));
            memcpy(p + cnt, rec.data(), AREA_FILE_PROJECTILE_SIZE);
            cnt += AREA_FILE_PROJECTILE_SIZE;
        }
    }
    // Writes a block of records that need no patching. nOffsetAt and nCountAt are places in the
    // fixed part, and bWordCount chooses a 2-byte or 4-byte count.
    auto plain = [&](const std::vector<std::vector<BYTE>>& a, DWORD nRecord, DWORD nOffsetAt, DWORD nCountAt,
                     BOOL bWordCount) {
        if (!a.empty()) {
            WriteUint32LE(p + nOffsetAt, cnt);
            if (bWordCount) {
                WriteUint16LE(p + nCountAt, static_cast<WORD>(a.size()));
            } else {
                WriteUint32LE(p + nCountAt, static_cast<DWORD>(a.size()));
            }
            for (const auto& rec : a) {
                memcpy(p + cnt, rec.data(), nRecord);
                cnt += nRecord;
            }
        }
        block();
    };
    plain(aStatics, AREA_FILE_STATIC_SIZE, 0xB0, 0xAC, FALSE);
    // The count at 0x82 lies directly before the offset at 0x84. A 4-byte count here would
    // overwrite the offset just stored, so the flag has to be TRUE.
    plain(aSounds, AREA_FILE_SOUND_SIZE, 0x84, 0x82, TRUE);
    plain(aSpawns, AREA_FILE_SPAWN_SIZE, 0x60, 0x64, FALSE);
    if (!aActors.empty()) {
        // As with the projectiles, the creature data comes first, so each actor's offset is known
        // before the table of actor records is written behind it.
        for (SActor& a : aActors) {
            a.actor.m_creatureOffset = cnt;
            a.actor.m_creatureSize = static_cast<DWORD>(a.data.size());
            if (!a.data.empty()) {
                memcpy(p + cnt, a.data.data(), a.data.size());
            }
            cnt += static_cast<DWORD>(a.data.size());
        }
        WriteUint32LE(p + 0x54, cnt);
        WriteUint16LE(p + 0x58, static_cast<WORD>(aActors.size()));
        for (const SActor& a : aActors) {
            a.actor.Write(p + cnt);
            cnt += AREA_FILE_ACTOR_SIZE;
        }
    }
    block();
    // The shared vertex table: containers, doors, regions, tiled objects.
    DWORD nVertexIndex = 0;
    // Gives each outline its place in the table before any point is written. The loop that writes
    // the points must visit the kinds and lists in this same order, or the first indices would
    // lead to other objects' points. If the first container has 4 points it takes 0 to 3, and the
    // next non-empty list starts at 4.
    for (auto* pList : { &aContainers, &aDoors, &aRegions, &aTiled }) {
        for (SCarried& c : *pList) {
            c.SetLists(nVertexIndex);
        }
    }
    if (nVertexIndex != 0) {
        WriteUint32LE(p + 0x7C, cnt);
        WriteUint16LE(p + 0x80, static_cast<WORD>(nVertexIndex));
        for (const auto* pList : { &aContainers, &aDoors, &aRegions, &aTiled }) {
            for (const SCarried& c : *pList) {
                for (const auto& l : c.lists) {
                    for (const CPoint16& pt : l) {
                        WriteUint16LE(p + cnt, pt.x);
                        WriteUint16LE(p + cnt + 2, pt.y);
                        cnt += AREA_FILE_VERTEX_SIZE;
                    }
                }
            }
        }
    }
    block();
    // Like plain, but for carried objects, and it must run after their indices are patched. It
    // does not report progress itself, because the tiled objects and the items share one step.
    auto records = [&](const std::vector<SCarried>& a, DWORD nRecord, DWORD nOffsetAt, DWORD nCountAt,
                       BOOL bWordCount) {
        if (!a.empty()) {
            WriteUint32LE(p + nOffsetAt, cnt);
            if (bWordCount) {
                WriteUint16LE(p + nCountAt, static_cast<WORD>(a.size()));
            } else {
                WriteUint32LE(p + nCountAt, static_cast<DWORD>(a.size()));
            }
            for (const SCarried& c : a) {
                memcpy(p + cnt, c.record.data(), nRecord);
                cnt += nRecord;
            }
        }
    };
    records(aDoors, AREA_FILE_DOOR_SIZE, 0xA8, 0xA4, FALSE);
    block();
    records(aRegions, AREA_FILE_TRIGGER_SIZE, 0x5C, 0x5A, TRUE);
    block();
    records(aTiled, AREA_FILE_TILED_SIZE, 0xB8, 0xB4, FALSE);
    // Stored before the loop below moves cnt, so the offset is that of the first item, right
    // behind the tiled objects.
    if (nItems != 0) {
        WriteUint32LE(p + 0x78, cnt);
        WriteUint16LE(p + 0x76, static_cast<WORD>(nItems));
    }
    DWORD nItemIndex = 0;
    // Hands out the item table in the sorted container order. Containers with 3, 0 and 2 items get
    // first indices 0, none and 3; the count at 0x44 is written even when it is 0.
    for (SCarried& c : aContainers) {
        const DWORD nCount = static_cast<DWORD>(c.items.size() / AREA_FILE_ITEM_SIZE);
        WriteUint32LE(c.record.data() + 0x44, nCount);
        if (nCount != 0) {
            WriteUint32LE(c.record.data() + 0x40, nItemIndex);
            memcpy(p + cnt, c.items.data(), c.items.size());
            cnt += static_cast<DWORD>(c.items.size());
            nItemIndex += nCount;
        }
    }
    block();
    // Has to follow the item loop, which puts each container's first item and item count into the
    // record copied here.
    records(aContainers, AREA_FILE_CONTAINER_SIZE, 0x70, 0x74, TRUE);
    block();
    if (!variables.empty()) {
        WriteUint32LE(p + 0x88, cnt);
        WriteUint16LE(p + 0x8C, static_cast<WORD>(variables.size()));
        for (const CVariable& v : variables) {
            WriteVariable(p + cnt, v);
            cnt += AREA_FILE_VARIABLE_SIZE;
        }
    }
    block();
    if (!m_lEntryPoints.IsEmpty()) {
        WriteUint32LE(p + 0x68, cnt);
        WriteUint32LE(p + 0x6C, static_cast<DWORD>(m_lEntryPoints.GetCount()));
        // Walked from the head, unlike the object lists, so the entry points are written in list
        // order.
        for (POSITION pos = m_lEntryPoints.GetHeadPosition(); pos != nullptr;) {
            static_cast<const CAreaFileEntryPoint*>(m_lEntryPoints.GetNext(pos))->Write(p + cnt);
            cnt += AREA_FILE_ENTRY_SIZE;
        }
    }
    if (nNotes != 0) {
        WriteUint32LE(p + 0xC4, cnt);
        WriteUint32LE(p + 0xC8, static_cast<DWORD>(nNotes));
        // Gets the buffer and the position by pointer. It must move cnt on by exactly
        // AREA_FILE_NOTE_SIZE for each note, the amount reserved in nTotal, or the size assertion
        // at the end fails.
        m_notes.Marshal(&p, &cnt);
    }
    block();

    // 8. The area script.
    CGameObject* pAreaAI = nullptr;
    // The script name belongs to the area, but it is written only if the area's AI object can be
    // locked. Otherwise the field at 0x94 stays zero.
    if (pGame != nullptr
        && pGame->m_cObjectArray.GetShare(m_iAreaAI, CGameObjectArray::THREAD_ASYNCH, &pAreaAI, static_cast<INT>(INFINITE))
            == CGameObjectArray::SUCCESS) {
        m_areaScript.CopyToBytes(p + 0x94);
        pGame->m_cObjectArray.ReleaseShare(m_iAreaAI, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    }

    // 9.
    TESSEL_ASSERT(cnt == (DWORD)nSize);
    *pArea = p;
    *nArea = nSize;
    return TRUE;
}
