/*
 * Lays an area record out in one zero-filled buffer whose size is computed before any byte is
 * written. Build checks the counts, sums the section sizes, then walks the sections in file order
 * with one cursor that serves both as write position and as the offset stored in the fixed part.
 * Records that refer to shared tables (vertices, items) are prepared as separate copies, because
 * their index fields must be set before they are placed. Patches run on the finished bytes, and
 * Write sends the result to a stream.
 */
#include "CAreaWriter.h"

#include <cstring>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// Where a kind's vertex lists keep their first index (DWORD) and count (WORD).
struct SListField {
    // Both members are byte positions inside a sub-record, not values: nFirst is where the DWORD
    // index goes, nCount where the WORD count goes.
    DWORD nFirst;
    DWORD nCount;
};

// The position pairs follow the order of aVertexLists, not ascending offsets: the second list's
// count (0x32) lies before its index (0x34), next to the first list's count (0x30).
const SListField kDoorLists[4] = { { 0x2C, 0x30 }, { 0x34, 0x32 }, { 0x48, 0x4C }, { 0x50, 0x4E } };
const SListField kRegionLists[1] = { { 0x2C, 0x2A } };
const SListField kTiledLists[2] = { { 0x2C, 0x30 }, { 0x34, 0x32 } };
const SListField kContainerLists[1] = { { 0x50, 0x54 } };

// Fills a fixed-width field: "abc" in an 8-byte field becomes three characters and five zeros.
// Text as long as the field or longer is cut and leaves no terminating zero, so a reader must stop
// at the field width.
void PutText(BYTE* p, const std::string& s, size_t nField)
{
    memset(p, 0, nField);
    memcpy(p, s.data(), s.size() < nField ? s.size() : nField);
}

void PutResRef(BYTE* p, const std::string& s) { PutText(p, s, 8); }

// A raw record padded with zeros (or cut) to nSize bytes.
std::vector<BYTE> RawRecord(const ARE_RAW& raw, DWORD nSize)
{
    // Works on a copy, so the index and count fields can be rewritten while the caller's
    // description stays const.
    std::vector<BYTE> a(raw.aRecord);
    a.resize(nSize, 0);
    return a;
}

// Sets the count fields of a record's vertex lists from their lengths and each non-empty list's
// first index to the running index of the shared vertex table.
void SetLists(std::vector<BYTE>& rec, const ARE_RAW& raw, const SListField* pFields, size_t nFields,
    DWORD& nVertexIndex)
{
    // The loop runs over the kind's fields, not over the lists given: a list that is not supplied
    // counts as length 0, and its count field is still overwritten with 0.
    for (size_t i = 0; i < nFields; i++) {
        const size_t nCount = i < raw.aVertexLists.size() ? raw.aVertexLists[i].size() : 0;
        WriteUint16LE(rec.data() + pFields[i].nCount, static_cast<WORD>(nCount));
        // Only a non-empty list claims indices. With the running index at 4, lists of 4, 0 and 8
        // points get first index 4, the raw record's own value, and 8, and the index ends at 16.
        if (nCount != 0) {
            WriteUint32LE(rec.data() + pFields[i].nFirst, nVertexIndex);
            nVertexIndex += static_cast<DWORD>(nCount);
        }
    }
}

} // namespace

BOOL CAreaWriter::Build(const ARE_DESC& d, std::vector<BYTE>& aOut, std::string& sError, ARE_LAYOUT* pLayout)
{
    // Filled locally and copied to pLayout only at the end, so a failed Build leaves the caller's
    // layout untouched.
    ARE_LAYOUT lay;
    // Counts that must fit their fields.
    struct SCheck {
        size_t n;
        DWORD nMax;
        const char* szWhat;
    };
    // Summed in 64 bits over the lists of all four kinds, since they share one table with a single
    // 16-bit count in the fixed part.
    unsigned long long nVertices = 0;
    for (const ARE_RAW& r : d.aContainers) {
        for (const auto& l : r.aVertexLists) {
            nVertices += l.size();
        }
    }
    for (const auto* pList : { &d.aDoors, &d.aRegions, &d.aTiledObjects }) {
        for (const ARE_RAW& r : *pList) {
            for (const auto& l : r.aVertexLists) {
                nVertices += l.size();
                if (l.size() > 0xFFFF) {
                    sError = "a vertex list has more than 65535 points";
                    return FALSE;
                }
            }
        }
    }
    unsigned long long nItems = 0;
    for (const ARE_RAW& r : d.aContainers) {
        nItems += r.aItems.size();
    }
    // These are the counts stored as WORDs. The limits must hold before anything is written,
    // because the later casts to WORD would silently drop the high bits: 65536 would be stored as
    // 0.
    const SCheck aChecks[] = {
        { d.aActors.size(), 0xFFFF, "actors" },
        { d.aRegions.size(), 0xFFFF, "trigger regions" },
        { d.aContainers.size(), 0xFFFF, "containers" },
        { static_cast<size_t>(nItems), 0xFFFF, "items" },
        { static_cast<size_t>(nVertices), 0xFFFF, "vertices" },
        { d.aSounds.size(), 0xFFFF, "ambient sounds" },
        { d.aVariables.size(), 0xFFFF, "variables" },
    };
    for (const SCheck& c : aChecks) {
        if (c.n > c.nMax) {
            sError = std::string("too many ") + c.szWhat + " for the record's 16-bit count";
            return FALSE;
        }
    }
    for (const ARE_RAW& r : d.aProjectiles) {
        if (r.aEffectData.size() > 0xFFFF) {
            sError = "a projectile's effect data is larger than 65535 bytes";
            return FALSE;
        }
    }

    // This sum has to cover every advance of cnt below, since the sections are written through a
    // raw pointer without bounds checks. A new section needs its size added here as well as its
    // writing code. An empty description gives 284 + 144 + 228 = 656 bytes.
    unsigned long long nTotal = FIXED_SIZE + MUSIC_SIZE + REST_SIZE + d.aExplored.size();
    for (const ARE_RAW& r : d.aProjectiles) {
        nTotal += PROJECTILE_SIZE + r.aEffectData.size();
    }
    for (const ARE_ACTOR& a : d.aActors) {
        nTotal += ACTOR_SIZE + a.aCreature.size();
    }
    nTotal += STATIC_SIZE * d.aStatics.size() + SOUND_SIZE * d.aSounds.size() + SPAWN_SIZE * d.aSpawnPoints.size()
        + VERTEX_SIZE * nVertices + DOOR_SIZE * d.aDoors.size() + REGION_SIZE * d.aRegions.size()
        + TILED_SIZE * d.aTiledObjects.size() + ITEM_SIZE * nItems + CONTAINER_SIZE * d.aContainers.size()
        + VARIABLE_SIZE * d.aVariables.size() + ENTRY_SIZE * d.aEntryPoints.size() + NOTE_SIZE * d.aNotes.size();
    // Keeps the total within 31 bits, so the DWORD cursor and the stored offsets cannot wrap.
    if (nTotal > 0x7FFFFFFFull) {
        sError = "the area record is too large";
        return FALSE;
    }
    // The zero fill does real work: reserved bytes, short raw blocks and the offset and count of
    // an absent section are never written and rely on it. The buffer must not be resized while p
    // is in use.
    aOut.assign(static_cast<size_t>(nTotal), 0);
    BYTE* p = aOut.data();
    DWORD cnt = 0;

    // Fixed part.
    memcpy(p, "AREAV1.0", 8);
    const ARE_HEADER& h = d.header;
    PutResRef(p + 0x08, h.sWED);
    WriteUint32LE(p + 0x10, h.nLastSaved);
    WriteUint32LE(p + 0x14, h.nFlags);
    // The four edges are interleaved with a stride of 12 bytes, an 8-byte name and then its 4-byte
    // flags. For i = 2 the name lands at 0x30 and the flags at 0x38.
    for (int i = 0; i < 4; i++) {
        PutResRef(p + 0x18 + 12 * i, h.asEdgeArea[i]);
        WriteUint32LE(p + 0x20 + 12 * i, h.anEdgeFlags[i]);
    }
    WriteUint16LE(p + 0x48, h.nAreaType);
    WriteUint16LE(p + 0x4A, h.nRain);
    WriteUint16LE(p + 0x4C, h.nSnow);
    WriteUint16LE(p + 0x4E, h.nFog);
    WriteUint16LE(p + 0x50, h.nLightning);
    WriteUint16LE(p + 0x52, h.nUnused52);
    PutResRef(p + 0x94, d.sScript);
    PutResRef(p + 0xD4, d.sRestMovieDay);
    PutResRef(p + 0xDC, d.sRestMovieNight);
    cnt = FIXED_SIZE;

    // Music and rest blocks: the game always writes both.
    lay.nMusic = cnt;
    // The flag governs only the offset in the fixed part. With bMusic false the block still takes
    // its 144 bytes and lay.nMusic still reports its position, so the later sections do not move;
    // bRest works the same way.
    if (d.bMusic) {
        WriteUint32LE(p + 0xBC, cnt);
    }
    for (int i = 0; i < 10; i++) {
        WriteUint32LE(p + cnt + 4 * i, d.music.anSongs[i]);
    }
    PutResRef(p + cnt + 0x28, d.music.sDayAmbient);
    PutResRef(p + cnt + 0x30, d.music.sDayAmbient2);
    WriteUint32LE(p + cnt + 0x38, d.music.nDayVolume);
    PutResRef(p + cnt + 0x3C, d.music.sNightAmbient);
    PutResRef(p + cnt + 0x44, d.music.sNightAmbient2);
    WriteUint32LE(p + cnt + 0x4C, d.music.nNightVolume);
    memcpy(p + cnt + 0x50, d.music.aUnused, 64);
    cnt += MUSIC_SIZE;
    lay.nRest = cnt;
    if (d.bRest) {
        WriteUint32LE(p + 0xC0, cnt);
    }
    if (!d.aRest.empty()) {
        memcpy(p + cnt, d.aRest.data(), d.aRest.size() < REST_SIZE ? d.aRest.size() : REST_SIZE);
    }
    cnt += REST_SIZE;

    if (!d.aExplored.empty()) {
        lay.nExplored = cnt;
        WriteUint32LE(p + 0x9C, static_cast<DWORD>(d.aExplored.size()));
        WriteUint32LE(p + 0xA0, cnt);
        memcpy(p + cnt, d.aExplored.data(), d.aExplored.size());
        cnt += static_cast<DWORD>(d.aExplored.size());
    }

    // Projectiles: their effect data first.
    if (!d.aProjectiles.empty()) {
        lay.nProjectileData = cnt;
        std::vector<DWORD> aData;
        for (const ARE_RAW& r : d.aProjectiles) {
            // Recorded before the size is looked at, so a projectile without effect data gets the
            // current position and size 0. With data starting at 1000 and sizes 48 and 0, the
            // offsets are 1000 and 1048, and the records start at 1048.
            aData.push_back(cnt);
            if (!r.aEffectData.empty()) {
                memcpy(p + cnt, r.aEffectData.data(), r.aEffectData.size());
            }
            cnt += static_cast<DWORD>(r.aEffectData.size());
        }
        lay.nProjectiles = cnt;
        WriteUint32LE(p + 0xCC, cnt);
        WriteUint32LE(p + 0xD0, static_cast<DWORD>(d.aProjectiles.size()));
        for (size_t i = 0; i < d.aProjectiles.size(); i++) {
            std::vector<BYTE> rec = RawRecord(d.aProjectiles[i], PROJECTILE_SIZE);
            // Offset and size replace whatever the raw record held at 0x08 and 0x0C; the other
            // bytes pass through.
            WriteUint32LE(rec.data() + 0x08, aData[i]);
            WriteUint16LE(rec.data() + 0x0C, static_cast<WORD>(d.aProjectiles[i].aEffectData.size()));
            memcpy(p + cnt, rec.data(), PROJECTILE_SIZE);
            cnt += PROJECTILE_SIZE;
        }
    }

    // Places a section whose records need no index fields set. It advances the shared cursor, so
    // the order of the calls is the order of the sections in the file. An empty list writes
    // nothing and leaves its offset, count and layout entry at 0.
    auto plain = [&](const std::vector<ARE_RAW>& a, DWORD nSize, DWORD nOffsetAt, DWORD nCountAt, bool bWordCount,
                     DWORD& nWhere) {
        if (a.empty()) {
            return;
        }
        nWhere = cnt;
        WriteUint32LE(p + nOffsetAt, cnt);
        if (bWordCount) {
            WriteUint16LE(p + nCountAt, static_cast<WORD>(a.size()));
        } else {
            WriteUint32LE(p + nCountAt, static_cast<DWORD>(a.size()));
        }
        for (const ARE_RAW& r : a) {
            std::vector<BYTE> rec = RawRecord(r, nSize);
            memcpy(p + cnt, rec.data(), nSize);
            cnt += nSize;
        }
    };
    plain(d.aStatics, STATIC_SIZE, 0xB0, 0xAC, false, lay.nStatics);
    // The count has to be a WORD here: it sits at 0x82, directly before the offset at 0x84, and a
    // DWORD written after the offset would overwrite its low half.
    plain(d.aSounds, SOUND_SIZE, 0x84, 0x82, true, lay.nSounds);
    plain(d.aSpawnPoints, SPAWN_SIZE, 0x60, 0x64, false, lay.nSpawnPoints);

    // Actors: the embedded creature data first.
    if (!d.aActors.empty()) {
        lay.nCreatureData = cnt;
        for (const ARE_ACTOR& a : d.aActors) {
            // The 0 keeps aCreatureData parallel to aActors, which the record loop below depends
            // on when it reads entry i as the actor's data offset.
            if (a.aCreature.empty()) {
                lay.aCreatureData.push_back(0);
                continue;
            }
            lay.aCreatureData.push_back(cnt);
            memcpy(p + cnt, a.aCreature.data(), a.aCreature.size());
            cnt += static_cast<DWORD>(a.aCreature.size());
        }
        lay.nActors = cnt;
        WriteUint32LE(p + 0x54, cnt);
        WriteUint16LE(p + 0x58, static_cast<WORD>(d.aActors.size()));
        for (size_t i = 0; i < d.aActors.size(); i++) {
            const ARE_ACTOR& a = d.aActors[i];
            // Bytes not set here, 0x2F to 0x33 and 0x90 to the end of the record, stay zero from
            // the initial fill.
            BYTE* r = p + cnt;
            PutText(r, a.sName, 32);
            WriteUint16LE(r + 0x20, a.x);
            WriteUint16LE(r + 0x22, a.y);
            WriteUint16LE(r + 0x24, a.x2);
            WriteUint16LE(r + 0x26, a.y2);
            WriteUint32LE(r + 0x28, a.nFlags);
            WriteUint16LE(r + 0x2C, a.nValue2C);
            r[0x2E] = a.nFirstChar;
            WriteUint16LE(r + 0x34, a.nFacing);
            WriteUint32LE(r + 0x38, a.nExpiry);
            WriteUint16LE(r + 0x3C, a.nWalkRange);
            WriteUint16LE(r + 0x3E, a.nValue3E);
            WriteUint32LE(r + 0x40, a.nSchedule);
            WriteUint32LE(r + 0x44, a.nValue44);
            PutResRef(r + 0x48, a.sDialog);
            for (int s = 0; s < 6; s++) {
                PutResRef(r + 0x50 + 8 * s, a.asScripts[s]);
            }
            PutResRef(r + 0x80, a.sCreature);
            WriteUint32LE(r + 0x88, lay.aCreatureData[i]);
            // Embedded data determines its own size; nCreatureSize is used only when there is
            // none, which lets a by-reference actor carry a non-zero size with offset 0.
            WriteUint32LE(r + 0x8C, a.aCreature.empty() ? a.nCreatureSize : static_cast<DWORD>(a.aCreature.size()));
            cnt += ACTOR_SIZE;
        }
    }

    // The shared vertex table: containers, doors, regions, tiled objects, each object's lists in
    // field order; the records follow with their first indices set.
    DWORD nVertexIndex = 0;
    std::vector<std::vector<BYTE>> aContainerRecs, aDoorRecs, aRegionRecs, aTiledRecs;
    for (const ARE_RAW& r : d.aContainers) {
        aContainerRecs.push_back(RawRecord(r, CONTAINER_SIZE));
        SetLists(aContainerRecs.back(), r, kContainerLists, 1, nVertexIndex);
    }
    for (const ARE_RAW& r : d.aDoors) {
        aDoorRecs.push_back(RawRecord(r, DOOR_SIZE));
        SetLists(aDoorRecs.back(), r, kDoorLists, 4, nVertexIndex);
    }
    for (const ARE_RAW& r : d.aRegions) {
        aRegionRecs.push_back(RawRecord(r, REGION_SIZE));
        SetLists(aRegionRecs.back(), r, kRegionLists, 1, nVertexIndex);
    }
    for (const ARE_RAW& r : d.aTiledObjects) {
        aTiledRecs.push_back(RawRecord(r, TILED_SIZE));
        SetLists(aTiledRecs.back(), r, kTiledLists, 2, nVertexIndex);
    }
    // After the loops the running index equals the number of points handed out, so it doubles as
    // the table's count.
    if (nVertexIndex != 0) {
        lay.nVertices = cnt;
        lay.nVertexCount = nVertexIndex;
        WriteUint32LE(p + 0x7C, cnt);
        WriteUint16LE(p + 0x80, static_cast<WORD>(nVertexIndex));
        auto putLists = [&](const std::vector<ARE_RAW>& a, size_t nLists) {
            for (const ARE_RAW& r : a) {
                // The two bounds match those in SetLists: lists beyond the kind's fields have no
                // index and are not put in the table.
                for (size_t l = 0; l < nLists && l < r.aVertexLists.size(); l++) {
                    for (const ARE_POINT& pt : r.aVertexLists[l]) {
                        WriteUint16LE(p + cnt, pt.x);
                        WriteUint16LE(p + cnt + 2, pt.y);
                        cnt += VERTEX_SIZE;
                    }
                }
            }
        };
        putLists(d.aContainers, 1);
        putLists(d.aDoors, 4);
        putLists(d.aRegions, 1);
        putLists(d.aTiledObjects, 2);
    }
    // Differs from plain in taking records that are already padded and have their index fields
    // set; it copies them as they are.
    auto records = [&](const std::vector<std::vector<BYTE>>& a, DWORD nOffsetAt, DWORD nCountAt, bool bWordCount,
                       DWORD& nWhere) {
        if (a.empty()) {
            return;
        }
        nWhere = cnt;
        WriteUint32LE(p + nOffsetAt, cnt);
        if (bWordCount) {
            WriteUint16LE(p + nCountAt, static_cast<WORD>(a.size()));
        } else {
            WriteUint32LE(p + nCountAt, static_cast<DWORD>(a.size()));
        }
        for (const auto& rec : a) {
            memcpy(p + cnt, rec.data(), rec.size());
            cnt += static_cast<DWORD>(rec.size());
        }
    };
    records(aDoorRecs, 0xA8, 0xA4, false, lay.nDoors);
    records(aRegionRecs, 0x5C, 0x5A, true, lay.nRegions);
    records(aTiledRecs, 0xB8, 0xB4, false, lay.nTiledObjects);

    // Items, then the containers with their item ranges.
    if (nItems != 0) {
        lay.nItems = cnt;
        lay.nItemCount = static_cast<DWORD>(nItems);
        WriteUint32LE(p + 0x78, cnt);
        WriteUint16LE(p + 0x76, static_cast<WORD>(nItems));
    }
    DWORD nItemIndex = 0;
    for (size_t i = 0; i < d.aContainers.size(); i++) {
        const ARE_RAW& r = d.aContainers[i];
        // The count is rewritten even when it is 0, but the first index only for a container that
        // has items. Containers with 2, 0 and 3 items get first indices 0, the raw value, and 2.
        WriteUint32LE(aContainerRecs[i].data() + 0x44, static_cast<DWORD>(r.aItems.size()));
        if (!r.aItems.empty()) {
            WriteUint32LE(aContainerRecs[i].data() + 0x40, nItemIndex);
        }
        for (const auto& item : r.aItems) {
            if (!item.empty()) {
                memcpy(p + cnt, item.data(), item.size() < ITEM_SIZE ? item.size() : ITEM_SIZE);
            }
            // Advances by a full record whatever the item's length, so a short or empty item still
            // occupies 20 bytes, zero-padded, and the indices stay aligned.
            cnt += ITEM_SIZE;
            nItemIndex++;
        }
    }
    // Must come after the loop above: it sets the item fields in these copies, and its items have
    // to precede the containers in the file.
    records(aContainerRecs, 0x70, 0x74, true, lay.nContainers);

    if (!d.aVariables.empty()) {
        lay.nVariables = cnt;
        WriteUint32LE(p + 0x88, cnt);
        WriteUint16LE(p + 0x8C, static_cast<WORD>(d.aVariables.size()));
        for (const ARE_VARIABLE& v : d.aVariables) {
            BYTE* r = p + cnt;
            PutText(r, v.sName, 32);
            WriteUint16LE(r + 0x20, v.wData1);
            WriteUint16LE(r + 0x22, v.wData2);
            WriteUint32LE(r + 0x24, v.dwData);
            WriteUint32LE(r + 0x28, static_cast<DWORD>(v.nValue));
            // The double's bit pattern is stored, not a converted number, low half first. For 1.0
            // the bits are 0x3FF0000000000000, so 0x2C receives 0 and 0x30 receives 0x3FF00000.
            ULONGLONG bits = 0;
            memcpy(&bits, &v.dValue, 8);
            WriteUint32LE(r + 0x2C, static_cast<DWORD>(bits));
            WriteUint32LE(r + 0x30, static_cast<DWORD>(bits >> 32));
            PutText(r + 0x34, v.sString, 32);
            cnt += VARIABLE_SIZE;
        }
    }
    if (!d.aEntryPoints.empty()) {
        lay.nEntryPoints = cnt;
        WriteUint32LE(p + 0x68, cnt);
        WriteUint32LE(p + 0x6C, static_cast<DWORD>(d.aEntryPoints.size()));
        for (const ARE_ENTRY_POINT& e : d.aEntryPoints) {
            BYTE* r = p + cnt;
            PutText(r, e.sName, 32);
            WriteUint16LE(r + 0x20, e.x);
            WriteUint16LE(r + 0x22, e.y);
            WriteUint16LE(r + 0x24, e.nOrientation);
            // The 66 carried bytes fill the record exactly: 0x26 + 66 = 104.
            memcpy(r + 0x26, e.aCarried, 66);
            cnt += ENTRY_SIZE;
        }
    }
    plain(d.aNotes, NOTE_SIZE, 0xC4, 0xC8, false, lay.nNotes);

    lay.nSize = cnt;
    // Runs once all offsets and counts are in place, so a patch can override any of them. A
    // failure here returns FALSE with aOut already filled, whereas the earlier checks fail before
    // aOut is touched.
    if (!ApplyRecordPatches(aOut, d.aPatches, sError)) {
        return FALSE;
    }
    if (pLayout != nullptr) {
        *pLayout = lay;
    }
    return TRUE;
}

// Builds the whole record in memory first, so a description that is refused writes nothing to the
// stream. The layout's offsets count from the record's start, not the stream's, and pLayout is
// already filled if the stream then fails.
BOOL CAreaWriter::Write(const ARE_DESC& desc, CWriteStream& out, std::string& sError, ARE_LAYOUT* pLayout)
{
    std::vector<BYTE> a;
    if (!Build(desc, a, sError, pLayout)) {
        return FALSE;
    }
    out.WriteBytes(a.data(), static_cast<DWORD>(a.size()));
    if (!out.Good()) {
        sError = "the area record could not be written";
        return FALSE;
    }
    return TRUE;
}
