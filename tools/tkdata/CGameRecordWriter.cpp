/*
 * Turns a filled-in SGame into one contiguous byte image in two passes: the first adds up the size
 * of each block, the second fills a zeroed buffer of exactly that size. The cursor nPos runs
 * through the second pass: a block is written where it stands and moves it on by the block's size,
 * and the header's offsets are taken from it. The size sum and the cursor steps must therefore be
 * changed together. Write wraps WriteToBuffer and hands the finished image to the stream in one
 * call.
 */
#include "CGameRecordWriter.h"

#include <cstring>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// nSize bytes of s, zero-padded (or space-padded for the signature fields).
void PutText(BYTE* p, const std::string& s, size_t nSize, BYTE nPad)
{
    // Longer text is cut at nSize, and text that fills the field gets no terminator. "GAM" in a
    // 4-byte field padded with ' ' becomes "GAM ".
    for (size_t i = 0; i < nSize; i++) {
        p[i] = i < s.size() ? static_cast<BYTE>(s[i]) : nPad;
    }
}

void PutDouble(BYTE* p, double d)
{
    ULONGLONG n = 0;
    static_assert(sizeof(n) == sizeof(d), "a double is 8 bytes");
    // Copying the bits gives the integer form of the double without a conversion; 1.0 becomes
    // 0x3FF0000000000000, stored as a low half of 0 followed by 0x3FF00000.
    std::memcpy(&n, &d, sizeof(n));
    WriteUint32LE(p, static_cast<DWORD>(n));
    WriteUint32LE(p + 4, static_cast<DWORD>(n >> 32));
}

using SMember = CGameRecordWriter::SPartyMember;

// r must point at PARTY_RECORD_SIZE zeroed bytes, since the gaps between the fields are not
// written here. nDataOffset counts from the start of the file and is used only when the member has
// no offset of its own.
void PutMember(BYTE* r, const SMember& m, DWORD nDataOffset)
{
    WriteUint16LE(r + CGameRecordWriter::MEMBER_FLAGS, m.nFlags);
    WriteUint16LE(r + 2, m.nPartyPosition);
    WriteUint32LE(r + CGameRecordWriter::MEMBER_CREATURE_OFFSET, m.nCreatureOffset.value_or(nDataOffset));
    WriteUint32LE(
        r + CGameRecordWriter::MEMBER_CREATURE_SIZE, m.nCreatureSize.value_or(static_cast<DWORD>(m.aCreature.size())));
    PutText(r + CGameRecordWriter::MEMBER_RESREF, m.sResRef, 8, 0);
    WriteUint32LE(r + 20, m.nFacing);
    PutText(r + 24, m.sArea, 8, 0);
    WriteUint16LE(r + 32, m.nX);
    WriteUint16LE(r + 34, m.nY);
    WriteUint16LE(r + 36, m.nViewX);
    WriteUint16LE(r + 38, m.nViewY);
    for (int k = 0; k < 4; k++) {
        WriteUint16LE(r + CGameRecordWriter::MEMBER_QUICK_WEAPON_SLOTS + 2 * k, m.aQuickWeaponSlots[k]);
        WriteUint16LE(r + CGameRecordWriter::MEMBER_QUICK_WEAPON_ABILITIES + 2 * k, m.aQuickWeaponAbilities[k]);
    }
    // The arrays adjoin: the three names fill 156 to 179, the slots 180 to 185 and the abilities
    // 186 to 191, so a fourth element would run into the custom name at 192.
    for (int k = 0; k < 3; k++) {
        PutText(r + CGameRecordWriter::MEMBER_QUICK_SPELLS + 8 * k, m.aQuickSpells[k], 8, 0);
        WriteUint16LE(r + CGameRecordWriter::MEMBER_QUICK_ITEM_SLOTS + 2 * k, m.aQuickItemSlots[k]);
        WriteUint16LE(r + CGameRecordWriter::MEMBER_QUICK_ITEM_ABILITIES + 2 * k, m.aQuickItemAbilities[k]);
    }
    PutText(r + CGameRecordWriter::MEMBER_NAME, m.sName, CGameRecordWriter::NAME_SIZE, 0);
    WriteUint32LE(r + 228, m.nStrongestKill);
    r[244] = m.bWithParty;
    r[247] = m.nFirstChar;
}

} // namespace

BOOL CGameRecordWriter::Write(const SGame& game, CWriteStream& out, std::string& sError)
{
    std::vector<BYTE> aBytes;
    // The layout goes to a local buffer first, so a record that fails there leaves the stream
    // untouched.
    if (!WriteToBuffer(game, aBytes, sError)) {
        return FALSE;
    }
    out.WriteBytes(aBytes.data(), static_cast<DWORD>(aBytes.size()));
    if (out.Failed()) {
        sError = "the GAM could not be written to memory";
        return FALSE;
    }
    return TRUE;
}

BOOL CGameRecordWriter::WriteToBuffer(const SGame& game, std::vector<BYTE>& aOut, std::string& sError)
{
    // Sizes first, in 64 bits.
    ULONGLONG nTotal = HEADER_SIZE;
    // Must count the same bytes that the creatures lambda below consumes, or the later blocks
    // would run past the buffer.
    auto members = [&](const std::vector<SMember>& a) {
        nTotal += static_cast<ULONGLONG>(PARTY_RECORD_SIZE) * a.size();
        for (const SMember& m : a) {
            nTotal += m.aCreature.size();
        }
    };
    members(game.aParty);
    members(game.aGlobalCreatures);
    nTotal += static_cast<ULONGLONG>(GLOBAL_SIZE) * game.aGlobals.size();
    nTotal += static_cast<ULONGLONG>(JOURNAL_SIZE) * game.aJournal.size();
    nTotal += FAMILIARS_SIZE;
    for (const auto& alignment : game.aFamiliarNames) {
        for (const std::vector<std::string>& list : alignment) {
            nTotal += 8 * static_cast<ULONGLONG>(list.size());
        }
    }
    nTotal += static_cast<ULONGLONG>(LOCATION_SIZE) * (game.aPartyLocations.size() + game.aCutSceneLocations.size());
    nTotal += game.nTrailing;
    // Staying below 2 GB keeps nPos and the DWORD casts below from wrapping. aOut is still
    // unchanged when this fails.
    if (nTotal > 0x7FFFFFFFu) {
        sError = "a GAM of more than 2 GB";
        return FALSE;
    }
    // The zero fill supplies the reserved fields, the record gaps and the trailing bytes, none of
    // which get a write of their own. The buffer is not resized after this, so p stays valid to
    // the end.
    aOut.assign(static_cast<size_t>(nTotal), 0);
    BYTE* p = aOut.data();
    DWORD nPos = HEADER_SIZE;

    PutText(p, game.sSignature, 4, ' ');
    PutText(p + 4, game.sVersion, 4, ' ');
    WriteUint32LE(p + 0x08, game.nWorldTimeSeconds);
    WriteUint16LE(p + 0x0C, game.nCurFormationIndex);
    for (int i = 0; i < 5; i++) {
        WriteUint16LE(p + 0x0E + 2 * i, game.aQuickFormations[i]);
    }
    WriteUint32LE(p + 0x18, game.nPartyGold);
    WriteUint16LE(p + 0x1C, game.nVisibleCharacterSlot);
    WriteUint16LE(p + 0x1E, game.nWeatherState);
    PutText(p + 0x40, game.sSaveStateArea, 8, 0);
    WriteUint32LE(p + 0x48, game.nSaveStateValue);
    // The cast keeps the bit pattern of a negative value: -10 is stored as 0xFFFFFFF6.
    WriteUint32LE(p + 0x54, static_cast<DWORD>(game.nReputation));
    PutText(p + 0x58, game.sMasterArea, 8, 0);
    WriteUint32LE(p + 0x60, game.nInterfaceFlags);
    WriteUint32LE(p + 0x64, game.nGamePhase);
    WriteUint32LE(p + 0x74, game.nRealTime);
    // Only the count of the 20-byte table can be set; its offset at 0x28 stays 0 unless a patch
    // changes it.
    WriteUint32LE(p + 0x2C, game.nUnusedCount.value_or(0));

    // Creature records, each block followed by its creature data.
    auto creatures = [&](const std::vector<SMember>& a, DWORD nOffsetField, DWORD nCountField,
                         std::optional<DWORD> nOffset, std::optional<DWORD> nCount) {
        // Kept because nPos moves on to the creature data while the records are still being
        // filled. The replacement offset and count change only the header fields, not where the
        // records go.
        const DWORD nRecords = nPos;
        WriteUint32LE(p + nOffsetField, nOffset.value_or(nRecords));
        WriteUint32LE(p + nCountField, nCount.value_or(static_cast<DWORD>(a.size())));
        nPos += PARTY_RECORD_SIZE * static_cast<DWORD>(a.size());
        for (size_t i = 0; i < a.size(); i++) {
            const SMember& m = a[i];
            // nPos is the start of this member's data and advances only afterwards. With two party
            // members holding 10 and 0 bytes, the records start at 180 and the data at 180 + 704 =
            // 884; the first member gets offset 884, the second, having no data, offset 0.
            PutMember(p + nRecords + PARTY_RECORD_SIZE * i, m, m.aCreature.empty() ? 0 : nPos);
            if (!m.aCreature.empty()) {
                std::memcpy(p + nPos, m.aCreature.data(), m.aCreature.size());
            }
            nPos += static_cast<DWORD>(m.aCreature.size());
        }
    };
    creatures(game.aParty, OFFSET_PARTY_OFFSET, OFFSET_PARTY_COUNT, game.nPartyOffset, game.nPartyCount);
    creatures(game.aGlobalCreatures, 0x30, 0x34, game.nGlobalCreaturesOffset, game.nGlobalCreaturesCount);

    // Variables (offset and count stay 0 without them).
    WriteUint32LE(p + OFFSET_GLOBAL_OFFSET, game.nGlobalOffset.value_or(game.aGlobals.empty() ? 0 : nPos));
    WriteUint32LE(
        p + OFFSET_GLOBAL_COUNT, game.nGlobalCount.value_or(static_cast<DWORD>(game.aGlobals.size())));
    for (const SVariable& v : game.aGlobals) {
        BYTE* r = p + nPos;
        PutText(r, v.sName, 32, 0);
        WriteUint16LE(r + 32, v.wData1);
        WriteUint16LE(r + 34, v.wData2);
        WriteUint32LE(r + 36, v.dwData);
        WriteUint32LE(r + 40, static_cast<DWORD>(v.nValue));
        // Byte 44 follows from the fields before it (32 + 2 + 2 + 4 + 4); the double's 8 bytes and
        // the 32-byte string then end the record at 84.
        PutDouble(r + 44, v.dValue);
        PutText(r + 52, v.sString, 32, 0);
        nPos += GLOBAL_SIZE;
    }

    // Journal.
    WriteUint32LE(p + 0x4C, game.nJournalCount.value_or(static_cast<DWORD>(game.aJournal.size())));
    WriteUint32LE(p + 0x50, nPos);
    for (const SJournalEntry& e : game.aJournal) {
        BYTE* r = p + nPos;
        WriteUint32LE(r, e.nText);
        WriteUint32LE(r + 4, e.nTime);
        r[8] = e.nChapter;
        r[9] = e.nUnreadMask;
        r[10] = e.nType;
        r[11] = e.nCharacterMask;
        nPos += JOURNAL_SIZE;
    }

    // Familiars.
    WriteUint32LE(p + 0x68, game.nFamiliarsOffset.value_or(nPos));
    BYTE* f = p + nPos;
    for (int a = 0; a < 9; a++) {
        PutText(f + 8 * a, game.aDefaultFamiliars[a], 8, 0);
        for (int l = 0; l < 9; l++) {
            // The counts form a 9 x 9 table by alignment, then level: a = 2, l = 3 is element 21,
            // at 0x4C + 84 = 160. The 81 counts end at byte 400, the end of the block.
            WriteUint32LE(f + 0x4C + 4 * (9 * a + l), static_cast<DWORD>(game.aFamiliarNames[a][l].size()));
        }
    }
    // nPos still marks the start of the block here, so its size is added to reach the names.
    WriteUint32LE(f + 0x48, game.nFamiliarNamesOffset.value_or(nPos + FAMILIARS_SIZE));
    nPos += FAMILIARS_SIZE;
    // Must walk the lists in the order of the counts above, as the names carry no mark of the list
    // they belong to.
    for (const auto& alignment : game.aFamiliarNames) {
        for (const std::vector<std::string>& list : alignment) {
            for (const std::string& s : list) {
                PutText(p + nPos, s, 8, 0);
                nPos += 8;
            }
        }
    }

    // Party locations.
    auto locations = [&](const std::vector<SLocation>& a, DWORD nOffsetField, std::optional<DWORD> nCount) {
        WriteUint32LE(p + nOffsetField, nPos);
        WriteUint32LE(p + nOffsetField + 4, nCount.value_or(static_cast<DWORD>(a.size())));
        for (const SLocation& loc : a) {
            PutText(p + nPos, loc.sArea, 8, 0);
            WriteUint16LE(p + nPos + 8, static_cast<WORD>(loc.nX));
            WriteUint16LE(p + nPos + 10, static_cast<WORD>(loc.nY));
            nPos += LOCATION_SIZE;
        }
    };
    locations(game.aPartyLocations, 0x6C, game.nPartyLocationsCount);
    locations(game.aCutSceneLocations, 0x78, std::nullopt);

    // Patches come last so that they can overwrite anything laid out above, header included; where
    // two overlap, the later one wins. They cannot lengthen the file, and a failure here leaves
    // aOut already filled.
    for (const SRawPatch& patch : game.aPatches) {
        if (!IsRangeInside(
                patch.nOffset, static_cast<DWORD>(patch.aBytes.size()), static_cast<DWORD>(nTotal))) {
            sError = "a raw patch leaves the GAM";
            return FALSE;
        }
        std::memcpy(p + patch.nOffset, patch.aBytes.data(), patch.aBytes.size());
    }
    return TRUE;
}
