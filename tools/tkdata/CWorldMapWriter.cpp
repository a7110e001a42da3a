/*
 * Turns a tree of maps, areas and links into the bytes of a world-map file. Build works in passes:
 * it checks the text lengths, places the blocks, measures how far the farthest one reaches, and
 * only then sizes a zeroed buffer and copies the records into it. Write passes the result on to a
 * stream. Links are numbered by walking the areas in order and their groups by EGroup; LinkIndex
 * and Build both depend on that walk, so a change to one must be matched in the other.
 */
#include "CWorldMapWriter.h"

#include <cstring>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// Clears the whole field before copying, so no old bytes remain behind a short text. A text that
// fills the field has no terminator.
void PutText(BYTE* p, const std::string& s, size_t nField)
{
    memset(p, 0, nField);
    memcpy(p, s.data(), s.size() < nField ? s.size() : nField);
}

// nNext is passed by reference, so the sequence runs on from one field to the next instead of
// restarting. From 1 it goes 1, 8, 43, 218, 69, and it takes all 256 byte values before repeating.
void Fill(BYTE* p, size_t n, BYTE& nNext)
{
    for (size_t i = 0; i < n; i++) {
        p[i] = nNext;
        nNext = static_cast<BYTE>(nNext * 5 + 3);
    }
}

size_t LinkCount(const CWorldMapWriter::SMap& map)
{
    size_t n = 0;
    for (const auto& area : map.aAreas) {
        for (const auto& group : area.aLinks) {
            n += group.size();
        }
    }
    return n;
}

} // namespace

void CWorldMapWriter::SWorldMap::FillCarriedPattern(BYTE nSeed)
{
    // Setting the low bit makes neighbouring seeds such as 4 and 5 give the same pattern.
    BYTE nNext = static_cast<BYTE>(nSeed | 1);
    for (SMap& map : aMaps) {
        Fill(map.aCarried16, sizeof(map.aCarried16), nNext);
        Fill(map.aCarried56, sizeof(map.aCarried56), nNext);
        for (SArea& area : map.aAreas) {
            Fill(area.aCarried8, sizeof(area.aCarried8), nNext);
            Fill(area.aCarried72, sizeof(area.aCarried72), nNext);
            Fill(area.aCarried112, sizeof(area.aCarried112), nNext);
            for (auto& group : area.aLinks) {
                for (SLink& link : group) {
                    Fill(link.aCarried, sizeof(link.aCarried), nNext);
                }
            }
        }
    }
}

// Adds up the links of earlier areas, then the earlier groups of this area. If area 0 has 3 links
// and area 1 has 2 to the north, the first east link of area 1 is 3 + 2 + 0 = 5. nIndex is not
// compared with the group's size.
DWORD CWorldMapWriter::LinkIndex(const SMap& map, size_t nArea, EGroup eGroup, size_t nIndex)
{
    size_t n = 0;
    for (size_t a = 0; a < nArea && a < map.aAreas.size(); a++) {
        for (const auto& group : map.aAreas[a].aLinks) {
            n += group.size();
        }
    }
    if (nArea < map.aAreas.size()) {
        for (int g = 0; g < eGroup; g++) {
            n += map.aAreas[nArea].aLinks[g].size();
        }
    }
    return static_cast<DWORD>(n + nIndex);
}

BOOL CWorldMapWriter::Build(const SWorldMap& wmap, std::vector<BYTE>& aOut, std::string& sError)
{
    // All texts are checked before aOut is touched, so a failure here leaves the caller's vector
    // as it was.
    for (const SMap& map : wmap.aMaps) {
        if (map.sMosaic.size() > 8 || map.sIcons.size() > 8) {
            sError = "a map's picture and icon names have at most 8 characters";
            return FALSE;
        }
        for (const SArea& area : map.aAreas) {
            if (area.sArea.size() > 8 || area.sName.size() > 32) {
                sError = "an area name has at most 8 characters, its text at most 32";
                return FALSE;
            }
            for (const auto& group : area.aLinks) {
                for (const SLink& link : group) {
                    if (link.sEntryPoint.size() > 32) {
                        sError = "an entry point has at most 32 characters";
                        return FALSE;
                    }
                    for (const std::string& s : link.aEncounters) {
                        if (s.size() > 8) {
                            sError = "an encounter area name has at most 8 characters";
                            return FALSE;
                        }
                    }
                }
            }
        }
    }

    // The game's layout, then the caller's offsets in its place where given.
    const unsigned long long nMaps = wmap.aMaps.size();
    const unsigned long long nMapsOffset = wmap.nMapsOffset == AUTO ? HEADER_SIZE : wmap.nMapsOffset;
    // The default places assume the map entries follow the header, even if nMapsOffset moves them.
    // One map with 2 areas and 3 links has its areas at 200, its links at 680 and its end at 1328.
    // The sums are 64-bit, so they cannot wrap before the size check.
    unsigned long long nAt = HEADER_SIZE + nMaps * MAP_SIZE;
    std::vector<unsigned long long> aAreasAt(wmap.aMaps.size());
    std::vector<unsigned long long> aLinksAt(wmap.aMaps.size());
    for (size_t i = 0; i < wmap.aMaps.size(); i++) {
        aAreasAt[i] = nAt;
        nAt += wmap.aMaps[i].aAreas.size() * static_cast<unsigned long long>(AREA_SIZE);
    }
    for (size_t i = 0; i < wmap.aMaps.size(); i++) {
        aLinksAt[i] = nAt;
        nAt += LinkCount(wmap.aMaps[i]) * static_cast<unsigned long long>(LINK_SIZE);
    }
    unsigned long long nEnd = nMapsOffset + nMaps * MAP_SIZE;
    // Map entries may be placed at offset 0, and without any maps the file would then be shorter
    // than its own header.
    if (nEnd < HEADER_SIZE) {
        nEnd = HEADER_SIZE;
    }
    for (size_t i = 0; i < wmap.aMaps.size(); i++) {
        const SMap& map = wmap.aMaps[i];
        // An offset given by the caller moves only this block; the others keep their default
        // places. It counts towards the file's end even if the block is empty.
        if (map.nAreasOffset != AUTO) {
            aAreasAt[i] = map.nAreasOffset;
        }
        if (map.nLinksOffset != AUTO) {
            aLinksAt[i] = map.nLinksOffset;
        }
        const unsigned long long nAreasEnd = aAreasAt[i] + map.aAreas.size() * static_cast<unsigned long long>(AREA_SIZE);
        const unsigned long long nLinksEnd = aLinksAt[i] + LinkCount(map) * static_cast<unsigned long long>(LINK_SIZE);
        nEnd = nAreasEnd > nEnd ? nAreasEnd : nEnd;
        nEnd = nLinksEnd > nEnd ? nLinksEnd : nEnd;
    }
    for (const auto& patch : wmap.aPatches) {
        const unsigned long long nPatchEnd = static_cast<unsigned long long>(patch.first) + patch.second.size();
        nEnd = nPatchEnd > nEnd ? nPatchEnd : nEnd;
    }
    // This limit also means that AUTO can never be needed as a real offset.
    if (nEnd > 0x7FFFFFFFull) {
        sError = "the world map is too large";
        return FALSE;
    }

    // Starting from zeros gives gaps between blocks a defined content.
    aOut.assign(static_cast<size_t>(nEnd), 0);
    BYTE* p = aOut.data();
    memcpy(p, "WMAPV1.0", 8);
    WriteUint32LE(p + 8, static_cast<DWORD>(nMaps));
    WriteUint32LE(p + 12, static_cast<DWORD>(nMapsOffset));
    for (size_t i = 0; i < wmap.aMaps.size(); i++) {
        const SMap& map = wmap.aMaps[i];
        BYTE* q = p + nMapsOffset + i * MAP_SIZE;
        const size_t nLinks = LinkCount(map);
        PutText(q, map.sMosaic, 8);
        WriteUint32LE(q + 8, static_cast<DWORD>(map.nWidth));
        WriteUint32LE(q + 12, static_cast<DWORD>(map.nHeight));
        memcpy(q + 16, map.aCarried16, 16);
        WriteUint32LE(q + 32, static_cast<DWORD>(map.aAreas.size()));
        WriteUint32LE(q + 36, static_cast<DWORD>(aAreasAt[i]));
        WriteUint32LE(q + 40, static_cast<DWORD>(aLinksAt[i]));
        WriteUint32LE(q + 44, static_cast<DWORD>(nLinks));
        PutText(q + 48, map.sIcons, 8);
        memcpy(q + 56, map.aCarried56, 128);

        // Link numbers start again at 0 for each map, since they are relative to that map's own
        // link block.
        DWORD nLink = 0;
        BYTE* pLink = p + aLinksAt[i];
        for (size_t a = 0; a < map.aAreas.size(); a++) {
            const SArea& area = map.aAreas[a];
            BYTE* r = p + aAreasAt[i] + a * AREA_SIZE;
            PutText(r, area.sArea, 8);
            memcpy(r + 8, area.aCarried8, 8);
            PutText(r + 16, area.sName, 32);
            WriteUint32LE(r + 48, area.nFlags);
            WriteUint32LE(r + 52, area.nIconSequence);
            WriteUint32LE(r + 56, static_cast<DWORD>(area.nX));
            WriteUint32LE(r + 60, static_cast<DWORD>(area.nY));
            WriteUint32LE(r + 64, area.nCaption);
            WriteUint32LE(r + 68, area.nExtra);
            memcpy(r + 72, area.aCarried72, 8);
            // The groups' (offset, count) fields lie north, west, south, east.
            static const DWORD aFieldAt[4] = { 80, 104, 96, 88 }; // by EGroup
            for (int g = 0; g < 4; g++) {
                const auto& group = area.aLinks[g];
                // The field holds a link index, not a byte offset. An empty group gets the current
                // index with count 0. EGroup's order differs from the field order, hence the
                // lookup in aFieldAt.
                WriteUint32LE(r + aFieldAt[g], nLink);
                WriteUint32LE(r + aFieldAt[g] + 4, static_cast<DWORD>(group.size()));
                for (const SLink& link : group) {
                    WriteUint32LE(pLink, link.nArea);
                    PutText(pLink + 4, link.sEntryPoint, 32);
                    WriteUint32LE(pLink + 36, link.nDistance);
                    WriteUint32LE(pLink + 40, link.nEntryFlags);
                    for (int e = 0; e < 5; e++) {
                        PutText(pLink + 44 + 8 * e, link.aEncounters[e], 8);
                    }
                    WriteUint32LE(pLink + 84, link.nEncounterChance);
                    memcpy(pLink + 88, link.aCarried, 128);
                    pLink += LINK_SIZE;
                    nLink++;
                }
            }
            memcpy(r + 112, area.aCarried112, 128);
        }
    }
    // Patches come last so that they win over every record; where two overlap, the later one
    // stays. The buffer already has room, because their ends were counted in nEnd.
    for (const auto& patch : wmap.aPatches) {
        if (!patch.second.empty()) {
            memcpy(p + patch.first, patch.second.data(), patch.second.size());
        }
    }
    return TRUE;
}

BOOL CWorldMapWriter::Write(const SWorldMap& map, CWriteStream& out, std::string& sError)
{
    // Building in a separate vector first means that a description which fails the checks adds
    // nothing to the stream.
    std::vector<BYTE> aBytes;
    if (!Build(map, aBytes, sError)) {
        return FALSE;
    }
    out.WriteBytes(aBytes.data(), static_cast<DWORD>(aBytes.size()));
    return out.Good();
}
