/*
 * Converts a character between its in-memory form and a file made of a signature, a fixed-size
 * header and a creature image. WriteToBuffer has CCreWriter build the creature first, because the
 * header records its size, then fills the header and joins the two; Write sends that buffer to a
 * stream. ReadFromBuffer goes the other way and keeps the header both as raw bytes and as separate
 * fields. On writing, a non-empty raw header takes precedence over those fields.
 */
#include "CChrWriter.h"

#include <cstring>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// Header offsets, counted from the file's start.
constexpr DWORD OFFSET_NAME = 0x08;
constexpr DWORD OFFSET_CREATURE_OFFSET = 0x28;
constexpr DWORD OFFSET_CREATURE_SIZE = 0x2C;
// The quick-slot tables adjoin one another: four 16-bit weapon slots fill 0x30 to 0x37, their
// abilities 0x38 to 0x3F, three 8-byte spell names 0x40 to 0x57, then three item slots and three
// item abilities.
constexpr DWORD OFFSET_QUICK_WEAPON_SLOTS = 0x30;
constexpr DWORD OFFSET_QUICK_WEAPON_ABILITIES = 0x38;
constexpr DWORD OFFSET_QUICK_SPELLS = 0x40;
constexpr DWORD OFFSET_QUICK_ITEM_SLOTS = 0x58;
constexpr DWORD OFFSET_QUICK_ITEM_ABILITIES = 0x5E;

std::string GetText(const BYTE* p, DWORD nMax)
{
    DWORD n = 0;
    // Stops at a zero or at the field's end, so a name that fills its field without a terminator
    // is read whole.
    while (n < nMax && p[n] != 0) {
        n++;
    }
    return std::string(reinterpret_cast<const char*>(p), n);
}

BOOL FieldValue(LONGLONG nField, ULONGLONG nComputed, DWORD& nValue, std::string& sError)
{
    // A negative field asks for the computed value, any other is written as given: -1 with a
    // creature of 1000 bytes gives 1000, while 0 gives 0.
    const ULONGLONG n = nField >= 0 ? static_cast<ULONGLONG>(nField) : nComputed;
    if (n > 0xFFFFFFFFull) {
        sError = "a header field past 32 bits";
        return FALSE;
    }
    nValue = static_cast<DWORD>(n);
    return TRUE;
}

} // namespace

BOOL CChrWriter::WriteToBuffer(const SCharacter& chr, std::vector<BYTE>& aOut, std::string& sError)
{
    if (chr.sSignature.size() > SIGNATURE_SIZE) {
        sError = "a signature longer than 8 bytes";
        return FALSE;
    }
    std::vector<BYTE> aCreature;
    if (!CCreWriter::WriteToBuffer(chr.creature, aCreature, sError)) {
        sError = "creature image: " + sError;
        return FALSE;
    }
    // Keeps the whole file within 32 bits, which the cast to DWORD in Write relies on.
    if (aCreature.size() > 0xFFFFFFFFull - CREATURE_OFFSET) {
        sError = "a creature image too large for a file of 32-bit offsets";
        return FALSE;
    }
    // Zero-filled, so a short signature, name or spell is padded without further work. Building in
    // a local buffer leaves aOut untouched when a later check fails.
    std::vector<BYTE> aFile(CREATURE_OFFSET, 0);
    BYTE* p = aFile.data();
    memcpy(p, chr.sSignature.data(), chr.sSignature.size());
    // A raw header replaces the name, offset, size and quick-slot fields altogether; they are
    // neither checked nor written.
    if (!chr.aHeader.empty()) {
        if (chr.aHeader.size() != HEADER_SIZE) {
            sError = "a raw header of another size than 92 bytes";
            return FALSE;
        }
        memcpy(p + HEADER_OFFSET, chr.aHeader.data(), HEADER_SIZE);
    } else {
        // A name of exactly 32 characters is allowed and then has no terminating zero.
        if (chr.sName.size() > NAME_SIZE) {
            sError = "a name longer than 32 characters";
            return FALSE;
        }
        memcpy(p + OFFSET_NAME, chr.sName.data(), chr.sName.size());
        DWORD nOffset = 0;
        DWORD nSize = 0;
        if (!FieldValue(chr.nCreatureOffsetField, CREATURE_OFFSET, nOffset, sError)
            || !FieldValue(chr.nCreatureSizeField, aCreature.size(), nSize, sError)) {
            return FALSE;
        }
        WriteUint32LE(p + OFFSET_CREATURE_OFFSET, nOffset);
        WriteUint32LE(p + OFFSET_CREATURE_SIZE, nSize);
        for (DWORD i = 0; i < 4; i++) {
            WriteUint16LE(p + OFFSET_QUICK_WEAPON_SLOTS + 2 * i, chr.aQuickWeaponSlots[i]);
            WriteUint16LE(p + OFFSET_QUICK_WEAPON_ABILITIES + 2 * i, chr.aQuickWeaponAbilities[i]);
        }
        for (DWORD i = 0; i < 3; i++) {
            if (chr.aQuickSpells[i].size() > 8) {
                sError = "the quick spell \"" + chr.aQuickSpells[i] + "\" is longer than 8 characters";
                return FALSE;
            }
            memcpy(p + OFFSET_QUICK_SPELLS + 8 * i, chr.aQuickSpells[i].data(), chr.aQuickSpells[i].size());
            WriteUint16LE(p + OFFSET_QUICK_ITEM_SLOTS + 2 * i, chr.aQuickItemSlots[i]);
            WriteUint16LE(p + OFFSET_QUICK_ITEM_ABILITIES + 2 * i, chr.aQuickItemAbilities[i]);
        }
    }
    aFile.insert(aFile.end(), aCreature.begin(), aCreature.end());
    aOut.swap(aFile);
    return TRUE;
}

BOOL CChrWriter::Write(const SCharacter& chr, CWriteStream& out, std::string& sError)
{
    std::vector<BYTE> aFile;
    if (!WriteToBuffer(chr, aFile, sError)) {
        return FALSE;
    }
    out.WriteBytes(aFile.data(), static_cast<DWORD>(aFile.size()));
    if (!out.Good()) {
        sError = "the stream cannot hold the character file";
        return FALSE;
    }
    return TRUE;
}

BOOL CChrWriter::ReadFromBuffer(const BYTE* pData, DWORD nSize, SCharacter& chr, std::string& sError)
{
    // Clears whatever the caller's object held. After a failure further down, chr keeps the parts
    // read so far.
    chr = SCharacter();
    if (pData == nullptr || nSize < CREATURE_OFFSET) {
        sError = "a character file shorter than its header";
        return FALSE;
    }
    const BYTE* p = pData;
    // Takes all 8 bytes, zeros included, unlike the name and the spells, which end at the first
    // zero.
    chr.sSignature.assign(reinterpret_cast<const char*>(p), SIGNATURE_SIZE);
    // Because this fills aHeader, a character that was read and then edited must have aHeader
    // emptied before writing; otherwise the old header bytes go out and the edited fields are
    // ignored.
    chr.aHeader.assign(p + HEADER_OFFSET, p + HEADER_OFFSET + HEADER_SIZE);
    chr.sName = GetText(p + OFFSET_NAME, NAME_SIZE);
    chr.nCreatureOffsetField = ReadUint32LE(p + OFFSET_CREATURE_OFFSET);
    chr.nCreatureSizeField = ReadUint32LE(p + OFFSET_CREATURE_SIZE);
    for (DWORD i = 0; i < 4; i++) {
        chr.aQuickWeaponSlots[i] = ReadUint16LE(p + OFFSET_QUICK_WEAPON_SLOTS + 2 * i);
        chr.aQuickWeaponAbilities[i] = ReadUint16LE(p + OFFSET_QUICK_WEAPON_ABILITIES + 2 * i);
    }
    for (DWORD i = 0; i < 3; i++) {
        chr.aQuickSpells[i] = GetText(p + OFFSET_QUICK_SPELLS + 8 * i, 8);
        chr.aQuickItemSlots[i] = ReadUint16LE(p + OFFSET_QUICK_ITEM_SLOTS + 2 * i);
        chr.aQuickItemAbilities[i] = ReadUint16LE(p + OFFSET_QUICK_ITEM_ABILITIES + 2 * i);
    }
    // The creature is taken from the fixed CREATURE_OFFSET up to the end of the data; the offset
    // and size fields read above do not steer this.
    if (!CCreWriter::ReadFromBuffer(p + CREATURE_OFFSET, nSize - CREATURE_OFFSET, chr.creature, sError)) {
        sError = "creature image: " + sError;
        return FALSE;
    }
    return TRUE;
}
