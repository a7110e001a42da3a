/*
 * Turns an SSplFile into the bytes of a spell file. Build fills a zeroed header, collects the
 * abilities and all feature blocks in two separate tables, then places both tables in the file and
 * applies the padding, cut and patches. Values the caller set for offsets, counts and indexes
 * replace the derived ones, which allows files whose fields disagree with their contents. Write
 * runs Build and passes the result to the stream.
 */
#include "CSplWriter.h"

#include <algorithm>
#include <cstring>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

BOOL CSplWriter::Build(const SSplFile& spell, std::vector<BYTE>& aOut, std::string& sError)
{
    if (spell.sSignature.size() != 4 || spell.sVersion.size() != 4) {
        sError = "the signature and the version have 4 characters each";
        return FALSE;
    }
    if (spell.aAbilities.size() > 0xFFFF || spell.aCasting.size() > 0xFFFF) {
        sError = "too many abilities or feature blocks";
        return FALSE;
    }
    std::vector<BYTE> aFile(HEADER_SIZE, 0);
    // h points into aFile's storage, so header fields must be written through it before anything
    // resizes aFile. Bytes not set here stay zero.
    BYTE* h = aFile.data();
    memcpy(h + 0x00, spell.sSignature.data(), 4);
    memcpy(h + 0x04, spell.sVersion.data(), 4);
    WriteUint32LE(h + 0x08, spell.nName);
    if (!TkResRefField(spell.sCompletionSound, h + 0x10, sError)) {
        return FALSE;
    }
    WriteUint32LE(h + 0x18, spell.nFlags);
    WriteUint16LE(h + 0x1C, spell.nSpellType);
    WriteUint32LE(h + 0x1E, spell.nExclusionFlags);
    WriteUint16LE(h + 0x22, spell.nCastingGraphics);
    h[0x25] = spell.nSchool;
    h[0x27] = spell.nSecondaryType;
    WriteUint16LE(h + 0x34, spell.nLevel);
    if (!TkResRefField(spell.sIcon, h + 0x3A, sError)) {
        return FALSE;
    }
    WriteUint32LE(h + 0x50, spell.nDescription);
    WriteUint16LE(h + 0x6E, spell.nUnread6E);

    std::vector<BYTE> aAbilities(spell.aAbilities.size() * ABILITY_SIZE, 0);
    std::vector<BYTE> aFeatures;
    // The casting blocks go first, so they start at index 0 and the first ability's run begins
    // right after them.
    for (const ItemEffectBytes& e : spell.aCasting) {
        aFeatures.insert(aFeatures.end(), e.begin(), e.end());
    }
    for (size_t i = 0; i < spell.aAbilities.size(); i++) {
        const SSplAbility& a = spell.aAbilities[i];
        BYTE* p = aAbilities.data() + i * ABILITY_SIZE;
        // The index of this ability's first block is the number of blocks collected so far. With 2
        // casting blocks and abilities holding 3 and 1 blocks, the abilities get indexes 2 and 5.
        // The cast may drop high bits, but the total check after the loop then refuses the file.
        const WORD nIndex = static_cast<WORD>(aFeatures.size() / EFFECT_SIZE);
        WriteUint32LE(p + 0x00, a.nDword00);
        if (!TkResRefField(a.sIcon, p + 0x04, sError)) {
            return FALSE;
        }
        p[0x0C] = a.nTargetType;
        p[0x0D] = a.nByte0D;
        WriteUint16LE(p + 0x0E, a.nRange);
        WriteUint16LE(p + 0x10, a.nMinCasterLevel);
        WriteUint16LE(p + 0x12, a.nCastingSpeed);
        WriteUint16LE(p + 0x1E, a.nEffectCount.value_or(static_cast<WORD>(a.aEffects.size())));
        WriteUint16LE(p + 0x20, a.nEffectIndex.value_or(nIndex));
        WriteUint16LE(p + 0x26, a.nProjectileType);
        for (const ItemEffectBytes& e : a.aEffects) {
            aFeatures.insert(aFeatures.end(), e.begin(), e.end());
        }
    }
    if (aFeatures.size() / EFFECT_SIZE > 0xFFFF) {
        sError = "too many feature blocks";
        return FALSE;
    }
    const DWORD nAbilityOffset = spell.nAbilityOffset.value_or(HEADER_SIZE);
    // By default the blocks follow the abilities: two abilities give 0x72 + 80 = 0xC2. If the
    // ability offset was set, the blocks go after the moved table but never inside the header:
    // offset 0x200 with two abilities gives 0x250, while offset 0 gives 0x72.
    const DWORD nFeatureOffset = spell.nFeatureOffset.value_or(spell.nAbilityOffset.has_value()
            ? static_cast<DWORD>(std::max<size_t>(aFile.size(), nAbilityOffset + aAbilities.size()))
            : static_cast<DWORD>(HEADER_SIZE + aAbilities.size()));
    WriteUint32LE(h + 0x64, nAbilityOffset);
    WriteUint16LE(h + 0x68, spell.nAbilityCount.value_or(static_cast<WORD>(spell.aAbilities.size())));
    WriteUint32LE(h + 0x6A, nFeatureOffset);
    WriteUint16LE(h + 0x70, spell.nCastingCount.value_or(static_cast<WORD>(spell.aCasting.size())));
    // An empty table is not placed, so its offset is written in the header but does not make the
    // file grow.
    if (!aAbilities.empty()
        && !TkPlaceBytes(aFile, nAbilityOffset, aAbilities.data(), aAbilities.size(), MAX_SIZE, sError)) {
        return FALSE;
    }
    if (!aFeatures.empty()
        && !TkPlaceBytes(aFile, nFeatureOffset, aFeatures.data(), aFeatures.size(), MAX_SIZE, sError)) {
        return FALSE;
    }
    // Padding comes before cutting, so the cut wins: padding to 200 and cutting to 100 leaves 100
    // bytes.
    if (aFile.size() < spell.nPadTo) {
        aFile.resize(spell.nPadTo, 0);
    }
    if (spell.nCutTo.has_value() && aFile.size() > *spell.nCutTo) {
        aFile.resize(*spell.nCutTo);
    }
    // Patches come last, so they can replace derived header fields and are not shortened by the
    // cut. Where they overlap, the later one wins.
    for (const auto& patch : spell.aPatches) {
        if (!TkPlaceBytes(aFile, patch.first, patch.second.data(), patch.second.size(), MAX_SIZE, sError)) {
            return FALSE;
        }
    }
    // aOut is assigned only here, so a failed Build leaves the caller's bytes as they were.
    aOut = std::move(aFile);
    return TRUE;
}

BOOL CSplWriter::Write(const SSplFile& spell, CWriteStream& out, std::string& sError)
{
    std::vector<BYTE> aFile;
    if (!Build(spell, aFile, sError)) {
        return FALSE;
    }
    out.WriteBytes(aFile.data(), static_cast<DWORD>(aFile.size()));
    if (out.Failed()) {
        sError = "the SPL could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
