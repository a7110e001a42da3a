/*
 * Lays out a game record in memory: header, party table, creature data, global variables, then
 * optional zero padding. All positions are computed up front from the real sizes, and the buffer
 * is allocated once and filled in place. Overrides alter only the numbers stored in the offset,
 * count and size fields, never where the data goes, so a record can misdescribe its own contents.
 * Raw patches come last and can overwrite anything.
 */
#include "CGamWriter.h"

#include <cstring>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// nSize bytes of s, zero-padded (or space-padded for the signature fields).
void PutText(BYTE* p, const std::string& s, size_t nSize, BYTE nPad)
{
    // Writes exactly nSize bytes: a longer text is cut without an error, a shorter one is filled
    // with nPad.
    for (size_t i = 0; i < nSize; i++) {
        p[i] = i < s.size() ? static_cast<BYTE>(s[i]) : nPad;
    }
}

void PutDouble(BYTE* p, double d)
{
    // Takes the double's bit pattern as an integer so it can be stored low half first. For 1.0,
    // 0x3FF0000000000000, the first word is 0 and the second 0x3FF00000.
    ULONGLONG n = 0;
    static_assert(sizeof(n) == sizeof(d), "a double is 8 bytes");
    std::memcpy(&n, &d, sizeof(n));
    WriteUint32LE(p, static_cast<DWORD>(n));
    WriteUint32LE(p + 4, static_cast<DWORD>(n >> 32));
}

} // namespace

BOOL CGamWriter::Write(const SGame& game, CWriteStream& out, std::string& sError)
{
    // A separate buffer keeps out untouched when the layout or a patch is refused.
    std::vector<BYTE> aBytes;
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

BOOL CGamWriter::WriteToBuffer(const SGame& game, std::vector<BYTE>& aOut, std::string& sError)
{
    const size_t nParty = game.aParty.size();
    const DWORD nPartyOffset = HEADER_SIZE;
    size_t nCreatureBytes = 0;
    for (const SPartyMember& m : game.aParty) {
        nCreatureBytes += m.aCreature.size();
    }
    // Two members with 100 and 50 creature bytes put the creature data at 180 + 2 * 352 = 884 and
    // the globals at 884 + 150 = 1034; one global and no trailing bytes end the record at 1118.
    const size_t nCreatureOffset = nPartyOffset + nParty * PARTY_RECORD_SIZE;
    const size_t nGlobalOffset = nCreatureOffset + nCreatureBytes;
    const size_t nTotal = nGlobalOffset + game.aGlobals.size() * GLOBAL_SIZE + game.nTrailing;
    // Tested before the allocation; a total within this limit also lets the offsets below be cast
    // to 32 bits without loss.
    if (nTotal > 0x7FFFFFFFu) {
        sError = "a GAM of more than 2 GB";
        return FALSE;
    }
    // Discards earlier contents and zeroes the whole record, which supplies the fields not written
    // below and the trailing bytes.
    aOut.assign(nTotal, 0);
    BYTE* p = aOut.data();

    PutText(p, game.sSignature, 4, ' ');
    PutText(p + 4, game.sVersion, 4, ' ');
    WriteUint32LE(p + OFFSET_PARTY_OFFSET, game.nPartyOffset.value_or(nPartyOffset));
    WriteUint32LE(p + OFFSET_PARTY_COUNT, game.nPartyCount.value_or(static_cast<DWORD>(nParty)));
    WriteUint32LE(p + OFFSET_GLOBAL_OFFSET, game.nGlobalOffset.value_or(static_cast<DWORD>(nGlobalOffset)));
    WriteUint32LE(
        p + OFFSET_GLOBAL_COUNT, game.nGlobalCount.value_or(static_cast<DWORD>(game.aGlobals.size())));

    // Where the next member's creature data really goes. It advances by the real size even when
    // the record is given another offset or size.
    size_t nCreature = nCreatureOffset;
    for (size_t i = 0; i < nParty; i++) {
        const SPartyMember& m = game.aParty[i];
        BYTE* r = p + nPartyOffset + i * PARTY_RECORD_SIZE;
        WriteUint16LE(r + MEMBER_FLAGS, m.nFlags);
        WriteUint32LE(r + MEMBER_CREATURE_OFFSET, m.nCreatureOffset.value_or(static_cast<DWORD>(nCreature)));
        WriteUint32LE(
            r + MEMBER_CREATURE_SIZE, m.nCreatureSize.value_or(static_cast<DWORD>(m.aCreature.size())));
        PutText(r + MEMBER_RESREF, m.sResRef, 8, 0);
        // Slots and abilities are two parallel arrays, not pairs: for k = 2 the slot is at 140 + 4
        // = 144 and its ability at 148 + 4 = 152.
        for (int k = 0; k < 4; k++) {
            WriteUint16LE(r + MEMBER_QUICK_WEAPON_SLOTS + 2 * k, m.aQuickWeaponSlots[k]);
            WriteUint16LE(r + MEMBER_QUICK_WEAPON_ABILITIES + 2 * k, m.aQuickWeaponAbilities[k]);
        }
        for (int k = 0; k < 3; k++) {
            PutText(r + MEMBER_QUICK_SPELLS + 8 * k, m.aQuickSpells[k], 8, 0);
            WriteUint16LE(r + MEMBER_QUICK_ITEM_SLOTS + 2 * k, m.aQuickItemSlots[k]);
            WriteUint16LE(r + MEMBER_QUICK_ITEM_ABILITIES + 2 * k, m.aQuickItemAbilities[k]);
        }
        PutText(r + MEMBER_NAME, m.sName, NAME_SIZE, 0);
        // An empty creature copies nothing and does not advance the position, so the next member
        // gets the same offset.
        if (!m.aCreature.empty()) {
            std::memcpy(p + nCreature, m.aCreature.data(), m.aCreature.size());
        }
        nCreature += m.aCreature.size();
    }

    for (size_t i = 0; i < game.aGlobals.size(); i++) {
        const SVariable& v = game.aGlobals[i];
        BYTE* r = p + nGlobalOffset + i * GLOBAL_SIZE;
        PutText(r, v.sName, 32, 0);
        WriteUint16LE(r + 32, v.wData1);
        WriteUint16LE(r + 34, v.wData2);
        WriteUint32LE(r + 36, v.dwData);
        // The cast keeps the bits of a negative value: -1 is stored as FF FF FF FF.
        WriteUint32LE(r + 40, static_cast<DWORD>(v.nValue));
        PutDouble(r + 44, v.dValue);
        PutText(r + 52, v.sString, 32, 0);
    }

    // Runs after the layout so that patches override it, in list order. When one is refused, aOut
    // already holds the record with the earlier patches applied, so a caller must not use it after
    // FALSE.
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
