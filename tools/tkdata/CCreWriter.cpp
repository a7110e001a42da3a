/*
 * Builds a creature file from a description and reads one back into the same form. WriteToBuffer
 * fills the header, gathers each section's bytes, gives each section an offset, enters offsets and
 * counts in the header, copies everything out and applies raw patches last. ReadFromBuffer records
 * the offsets and the file size it finds as explicit placements, so a later write puts the
 * sections back where they were. The record builders at the end make entries for the raw section
 * lists.
 */
#include "CCreWriter.h"

#include <algorithm>
#include <cstring>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// Both tables are indexed by section number and must keep that order: known spells, memorization,
// memorized spells, slot table, items, effects. A 0 in the count table means that no count is
// written and that the reader takes the count as 1.
constexpr DWORD OFFSET_FIELDS[CCreWriter::SECTION_COUNT] = { 0x2A0, 0x2A8, 0x2B0, 0x2B8, 0x2BC, 0x2C4 };
// The slot table has no count field.
constexpr DWORD COUNT_FIELDS[CCreWriter::SECTION_COUNT] = { 0x2A4, 0x2AC, 0x2B4, 0, 0x2C0, 0x2C8 };
// Offsets are summed in 64 bits and compared with this limit, so a sum past 32 bits is refused
// instead of wrapping.
constexpr ULONGLONG MAX_FILE = 0xFFFFFFFFull;

// Fills all 8 bytes at p. A name of exactly 8 characters has no terminating zero, which is why
// GetName takes a maximum length.
BOOL PutName(BYTE* p, const std::string& s, std::string& sError)
{
    if (s.size() > 8) {
        sError = "the name \"" + s + "\" is longer than 8 characters";
        return FALSE;
    }
    memset(p, 0, 8);
    memcpy(p, s.data(), s.size());
    return TRUE;
}

// Stops at the first zero byte or after nMax bytes. Whatever follows the zero is dropped, so a
// field with leftover bytes behind its terminator does not survive in the string.
std::string GetName(const BYTE* p, DWORD nMax)
{
    DWORD n = 0;
    while (n < nMax && p[n] != 0) {
        n++;
    }
    return std::string(reinterpret_cast<const char*>(p), n);
}

// The header's first part from the named fields.
BOOL WriteBaseFields(const CCreWriter::SCreature& cre, BYTE* p, std::string& sError)
{
    // Bytes without a named field, such as 0x014 to 0x017 and 0x044 to 0x233, keep the zeros of
    // the caller's header. Only a raw base record can set them.
    WriteUint32LE(p + 0x008, cre.nName);
    WriteUint32LE(p + 0x00C, cre.nTooltip);
    WriteUint32LE(p + 0x010, cre.nFlags);
    WriteUint32LE(p + 0x018, cre.nXP);
    WriteUint32LE(p + 0x01C, cre.nGold);
    WriteUint32LE(p + 0x020, cre.nState);
    // The cast keeps the bit pattern of a negative value: -1 is stored as FF FF, and ReadInt16LE
    // turns it back into -1.
    WriteUint16LE(p + 0x024, static_cast<WORD>(cre.nHitPoints));
    WriteUint16LE(p + 0x026, static_cast<WORD>(cre.nMaxHitPoints));
    WriteUint32LE(p + 0x028, cre.nAnimationId);
    memcpy(p + 0x02C, cre.aColors, 7);
    p[0x033] = cre.nEffectVersion;
    if (!PutName(p + 0x034, cre.sSmallPortrait, sError) || !PutName(p + 0x03C, cre.sLargePortrait, sError)) {
        return FALSE;
    }
    memcpy(p + 0x234, cre.aLevels, 3);
    memcpy(p + 0x238, cre.aAbilities, 7);
    // The high word goes first, each word little-endian, so this is not a plain 32-bit field:
    // 0x12345678 is stored as 34 12 78 56.
    WriteUint16LE(p + 0x244, static_cast<WORD>(cre.nKit >> 16));
    WriteUint16LE(p + 0x246, static_cast<WORD>(cre.nKit));
    for (DWORD i = 0; i < 5; i++) {
        if (!PutName(p + 0x248 + 8 * i, cre.aScripts[i], sError)) {
            return FALSE;
        }
    }
    return TRUE;
}

// The named fields of the first part from a header.
void ReadBaseFields(const BYTE* p, CCreWriter::SCreature& cre)
{
    cre.nName = ReadUint32LE(p + 0x008);
    cre.nTooltip = ReadUint32LE(p + 0x00C);
    cre.nFlags = ReadUint32LE(p + 0x010);
    cre.nXP = ReadUint32LE(p + 0x018);
    cre.nGold = ReadUint32LE(p + 0x01C);
    cre.nState = ReadUint32LE(p + 0x020);
    cre.nHitPoints = ReadInt16LE(p + 0x024);
    cre.nMaxHitPoints = ReadInt16LE(p + 0x026);
    cre.nAnimationId = ReadUint32LE(p + 0x028);
    memcpy(cre.aColors, p + 0x02C, 7);
    cre.nEffectVersion = p[0x033];
    cre.sSmallPortrait = GetName(p + 0x034, 8);
    cre.sLargePortrait = GetName(p + 0x03C, 8);
    memcpy(cre.aLevels, p + 0x234, 3);
    memcpy(cre.aAbilities, p + 0x238, 7);
    // Joins the two words in the order WriteBaseFields splits them; a 32-bit read here would swap
    // the halves.
    cre.nKit = (static_cast<DWORD>(ReadUint16LE(p + 0x244)) << 16) | ReadUint16LE(p + 0x246);
    for (DWORD i = 0; i < 5; i++) {
        cre.aScripts[i] = GetName(p + 0x248 + 8 * i, 8);
    }
}

} // namespace

// A new description has -1 in its slot words except 38 and 39, which are set after the loop
// because the loop covers them too.
CCreWriter::SCreature::SCreature()
{
    for (DWORD i = 0; i < SLOT_WORDS; i++) {
        aSlots[i] = -1;
    }
    aSlots[38] = 1000; // unarmed
    aSlots[39] = 0;
}

// aOut is left alone until the sections and sizes have passed their checks. A refused patch comes
// later, so it leaves aOut filled and possibly partly patched.
BOOL CCreWriter::WriteToBuffer(const SCreature& cre, std::vector<BYTE>& aOut, std::string& sError)
{
    std::vector<BYTE> aHeader(HEADER_SIZE, 0);
    BYTE* p = aHeader.data();
    memcpy(p, "CRE V1.0", 8);
    // A raw base record replaces the named base fields entirely. The dialog and the fields from
    // 0x270 on are written in both modes.
    if (!cre.aBaseRecord.empty()) {
        if (cre.aBaseRecord.size() != BASE_RECORD_SIZE) {
            sError = "a raw base record of another size than 616 bytes";
            return FALSE;
        }
        memcpy(p + BASE_RECORD_OFFSET, cre.aBaseRecord.data(), BASE_RECORD_SIZE);
    } else if (!WriteBaseFields(cre, p, sError)) {
        return FALSE;
    }
    if (!PutName(p + 0x2CC, cre.sDialog, sError)) {
        return FALSE;
    }
    const BYTE identity[6] = { cre.nEnemyAlly, cre.nGeneral, cre.nRace, cre.nClass, cre.nSpecific, cre.nGender };
    memcpy(p + 0x270, identity, 6);
    memcpy(p + 0x276, cre.aSpecifiers, 5);
    p[0x27B] = cre.nAlignment;
    WriteUint32LE(p + 0x27C, cre.nInstance);
    // A script name longer than 32 characters is cut, not refused as the 8-character names are. A
    // shorter one is padded by the header's zeros.
    memcpy(p + 0x280, cre.sScriptName.data(), std::min<size_t>(cre.sScriptName.size(), 32));

    // Each section's bytes.
    std::vector<BYTE> aSection[SECTION_COUNT];
    DWORD aCount[SECTION_COUNT] = {};
    // Taken from the header byte and not from cre.nEffectVersion, since a raw base record may have
    // set another value. It must therefore come after the base record is in place.
    const DWORD nEffectSize = EffectRecordSize(p[0x033]);
    struct SRecords {
        const std::vector<std::vector<BYTE>>* pRecords;
        DWORD nSize;
        ESection section;
    };
    const SRecords raw[] = { { &cre.aKnownSpells, KNOWN_SPELL_SIZE, SECTION_KNOWN_SPELLS },
        { &cre.aMemorizationLevels, MEMORIZATION_SIZE, SECTION_MEMORIZATION },
        { &cre.aMemorizedSpells, MEMORIZED_SPELL_SIZE, SECTION_MEMORIZED_SPELLS },
        { &cre.aEffects, nEffectSize, SECTION_EFFECTS } };
    for (const SRecords& r : raw) {
        for (const std::vector<BYTE>& record : *r.pRecords) {
            // A section is just its records end to end, and the reader finds record i at i times
            // the record size. One record of another length would shift those after it.
            if (record.size() != r.nSize) {
                sError = r.section == SECTION_EFFECTS ? "an effect record of the wrong size"
                                                      : "a section record of the wrong size";
                return FALSE;
            }
            aSection[r.section].insert(aSection[r.section].end(), record.begin(), record.end());
        }
        aCount[r.section] = static_cast<DWORD>(r.pRecords->size());
    }
    for (DWORD i = 0; i < SLOT_WORDS; i++) {
        BYTE w[2];
        WriteUint16LE(w, static_cast<WORD>(cre.aSlots[i]));
        aSection[SECTION_SLOT_TABLE].insert(aSection[SECTION_SLOT_TABLE].end(), w, w + 2);
    }
    // Counted as one record so that the slot table is not taken for empty below, which would write
    // 0 as its offset.
    aCount[SECTION_SLOT_TABLE] = 1;
    for (const SCreItem& item : cre.aItems) {
        CWriteStream out;
        if (!CCreItemWriter::Write(item, out, sError)) {
            return FALSE;
        }
        aSection[SECTION_ITEMS].insert(aSection[SECTION_ITEMS].end(), out.Data(), out.Data() + out.Size());
    }
    aCount[SECTION_ITEMS] = static_cast<DWORD>(cre.aItems.size());

    // Where each goes: a chosen offset, or the next free offset of the writer's order.
    ULONGLONG nNext = HEADER_SIZE;
    ULONGLONG nEnd = HEADER_SIZE;
    ULONGLONG aOffset[SECTION_COUNT] = {};
    for (DWORD s = 0; s < SECTION_COUNT; s++) {
        const SPlacement& place = cre.aPlacement[s];
        // A chosen offset does not move nNext, so automatic sections follow each other as if the
        // placed one were absent: two of 24 and 32 bytes go to HEADER_SIZE and HEADER_SIZE + 24.
        // Nothing here stops a chosen offset from overlapping another section or the header.
        if (place.nOffset >= 0) {
            aOffset[s] = static_cast<ULONGLONG>(place.nOffset);
        } else {
            aOffset[s] = nNext;
            nNext += aSection[s].size();
        }
        if (aOffset[s] + aSection[s].size() > MAX_FILE) {
            sError = "a section does not fit in a file of 32-bit offsets";
            return FALSE;
        }
        // Tracks the furthest end, which need not belong to the last section when offsets are
        // chosen.
        nEnd = std::max<ULONGLONG>(nEnd, aOffset[s] + aSection[s].size());
    }
    // A given size may be smaller or larger than the content; the resize below then cuts the file
    // or pads it with zeros.
    ULONGLONG nSize = cre.nFileSize >= 0 ? static_cast<ULONGLONG>(cre.nFileSize) : nEnd;
    if (nSize > MAX_FILE) {
        sError = "a file size past 32 bits";
        return FALSE;
    }

    // Header fields: as computed unless the placement says otherwise.
    for (DWORD s = 0; s < SECTION_COUNT; s++) {
        const SPlacement& place = cre.aPlacement[s];
        const BOOL bEmpty = aCount[s] == 0;
        // An explicit field value wins, then 0 for an empty section, then the real offset. The
        // override changes only the header field; the section's bytes stay at aOffset.
        const DWORD nOffsetField = place.nOffsetField >= 0 ? static_cast<DWORD>(place.nOffsetField)
            : bEmpty                                       ? 0
                                                           : static_cast<DWORD>(aOffset[s]);
        WriteUint32LE(p + OFFSET_FIELDS[s], nOffsetField);
        if (COUNT_FIELDS[s] != 0) {
            WriteUint32LE(p + COUNT_FIELDS[s], place.nCountField >= 0 ? static_cast<DWORD>(place.nCountField) : aCount[s]);
        }
    }

    // The buffer first spans the furthest section end, so the copies fit even when the final size
    // is smaller. Where ranges overlap, the section with the higher number overwrites the earlier
    // bytes.
    aOut.assign(std::max<ULONGLONG>(nEnd, HEADER_SIZE), 0);
    memcpy(aOut.data(), aHeader.data(), HEADER_SIZE);
    for (DWORD s = 0; s < SECTION_COUNT; s++) {
        if (!aSection[s].empty()) {
            memcpy(aOut.data() + aOffset[s], aSection[s].data(), aSection[s].size());
        }
    }
    // With content ending at 1000 and a file size of 900, the last 100 bytes go here, while the
    // header still names the full sections.
    aOut.resize(nSize, 0);
    for (const SRawPatch& patch : cre.aPatches) {
        // Checked against the final size, so a patch cannot reach bytes that were cut off and
        // cannot lengthen the file.
        if (!IsRangeInside(patch.nOffset, static_cast<DWORD>(patch.aBytes.size()), static_cast<DWORD>(aOut.size()))) {
            sError = "a raw patch leaves the creature file";
            return FALSE;
        }
        memcpy(aOut.data() + patch.nOffset, patch.aBytes.data(), patch.aBytes.size());
    }
    return TRUE;
}

// Resets cre before any check, so after a FALSE return it holds defaults or a partly read
// creature. The bytes are copied, so pData is not needed afterwards.
BOOL CCreWriter::ReadFromBuffer(const BYTE* pData, DWORD nSize, SCreature& cre, std::string& sError)
{
    cre = SCreature();
    if (pData == nullptr || nSize < HEADER_SIZE) {
        sError = "a creature file shorter than its header";
        return FALSE;
    }
    if (memcmp(pData, "CRE V1.0", 8) != 0) {
        sError = "not a creature file (signature)";
        return FALSE;
    }
    const BYTE* p = pData;
    // Kept raw next to the named fields so that unnamed bytes survive a rewrite. WriteToBuffer
    // prefers it, so a changed base field, such as nXP, takes effect only once aBaseRecord is
    // emptied.
    cre.aBaseRecord.assign(p + BASE_RECORD_OFFSET, p + BASE_RECORD_OFFSET + BASE_RECORD_SIZE);
    ReadBaseFields(p, cre);
    cre.nEnemyAlly = p[0x270];
    cre.nGeneral = p[0x271];
    cre.nRace = p[0x272];
    cre.nClass = p[0x273];
    cre.nSpecific = p[0x274];
    cre.nGender = p[0x275];
    memcpy(cre.aSpecifiers, p + 0x276, 5);
    cre.nAlignment = p[0x27B];
    cre.nInstance = ReadUint32LE(p + 0x27C);
    cre.sScriptName = GetName(p + 0x280, 32);
    cre.sDialog = GetName(p + 0x2CC, 8);
    // Restores the length of a file that runs on past its last section; the contents of bytes
    // outside the header and the sections are not kept, and come back as zeros.
    cre.nFileSize = nSize;

    const DWORD aRecordSize[SECTION_COUNT] = { KNOWN_SPELL_SIZE, MEMORIZATION_SIZE, MEMORIZED_SPELL_SIZE,
        SLOT_TABLE_SIZE, ITEM_SIZE, EffectRecordSize(p[0x033]) };
    std::vector<std::vector<BYTE>>* aRaw[SECTION_COUNT] = { &cre.aKnownSpells, &cre.aMemorizationLevels,
        &cre.aMemorizedSpells, nullptr, nullptr, &cre.aEffects };
    for (DWORD s = 0; s < SECTION_COUNT; s++) {
        const DWORD nOffset = ReadUint32LE(p + OFFSET_FIELDS[s]);
        const DWORD nCount = COUNT_FIELDS[s] != 0 ? ReadUint32LE(p + COUNT_FIELDS[s]) : 1;
        SPlacement& place = cre.aPlacement[s];
        if (nCount == 0) {
            // The writer gives an empty section the offset 0, so another value has to be kept as
            // an override to come back the same.
            if (nOffset != 0) {
                place.nOffsetField = nOffset;
            }
            continue;
        }
        DWORD nBytes = 0;
        // The product is checked before the range: 0x10000000 items of 20 bytes would wrap to
        // 0x40000000 in 32 bits and could pass for a smaller section.
        if (!CheckedMul(nCount, aRecordSize[s], nBytes) || !IsRangeInside(nOffset, nBytes, nSize)) {
            sError = "a section lies outside the creature file";
            return FALSE;
        }
        place.nOffset = nOffset;
        const BYTE* pSection = p + nOffset;
        for (DWORD i = 0; i < nCount; i++) {
            const BYTE* r = pSection + i * aRecordSize[s];
            // Sections with a raw list keep their records as bytes; of the two without one, the
            // slot table is decoded into words and the items into SCreItem.
            if (aRaw[s] != nullptr) {
                aRaw[s]->emplace_back(r, r + aRecordSize[s]);
            } else if (s == SECTION_SLOT_TABLE) {
                for (DWORD w = 0; w < SLOT_WORDS; w++) {
                    cre.aSlots[w] = ReadInt16LE(r + 2 * w);
                }
            } else {
                SCreItem item;
                item.sName = GetName(r, 8);
                item.nWear = ReadUint16LE(r + 0x08);
                item.aUseCount[0] = ReadUint16LE(r + 0x0A);
                item.aUseCount[1] = ReadUint16LE(r + 0x0C);
                item.aUseCount[2] = ReadUint16LE(r + 0x0E);
                item.nFlags = ReadUint32LE(r + 0x10);
                cre.aItems.push_back(item);
            }
        }
    }
    return TRUE;
}

// Cuts a name after 8 characters without an error, unlike PutName, and leaves zeros behind a
// shorter one. The result has the size WriteToBuffer demands of a known-spell record.
std::vector<BYTE> CCreWriter::KnownSpell(const std::string& sName, WORD nLevel, WORD nKind)
{
    std::vector<BYTE> a(KNOWN_SPELL_SIZE, 0);
    memcpy(a.data(), sName.data(), std::min<size_t>(sName.size(), 8));
    WriteUint16LE(a.data() + 8, nLevel);
    WriteUint16LE(a.data() + 10, nKind);
    return a;
}

// nFirst and nCount are stored as given and not compared with the creature's memorized spells, so
// keeping them in step is up to the caller.
std::vector<BYTE> CCreWriter::Memorization(
    WORD nLevel, WORD nSlots, WORD nSlotsAfterEffects, WORD nKind, DWORD nFirst, DWORD nCount)
{
    std::vector<BYTE> a(MEMORIZATION_SIZE, 0);
    WriteUint16LE(a.data() + 0, nLevel);
    WriteUint16LE(a.data() + 2, nSlots);
    WriteUint16LE(a.data() + 4, nSlotsAfterEffects);
    WriteUint16LE(a.data() + 6, nKind);
    WriteUint32LE(a.data() + 8, nFirst);
    WriteUint32LE(a.data() + 12, nCount);
    return a;
}

// The name is cut at 8 characters as in KnownSpell, and the flags follow at byte 8.
std::vector<BYTE> CCreWriter::MemorizedSpell(const std::string& sName, WORD nFlags)
{
    std::vector<BYTE> a(MEMORIZED_SPELL_SIZE, 0);
    memcpy(a.data(), sName.data(), std::min<size_t>(sName.size(), 8));
    WriteUint16LE(a.data() + 8, nFlags);
    return a;
}
