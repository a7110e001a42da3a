/*
 * Builds an item file in memory from an SItmFile: header first, then the ability table, then one
 * feature table shared by the equipping effects and the effects of all abilities. Abilities refer
 * to their effects by index into that shared table, so the order in which effects are gathered
 * fixes the indexes. Padding, cutting and raw patches follow in that order, and Write sends the
 * result to a stream. TkPlaceBytes and TkResRefField do the bounded copying for tables and names.
 */
#include "CItmWriter.h"

#include <algorithm>
#include <cstring>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

// Overwrites what is already at nOffset and grows the file with zeros when needed: 4 bytes at
// offset 12 of a 10-byte file make it 16 bytes long, with bytes 10 and 11 zero. pBytes must not
// point into aFile, because growing can move its storage.
BOOL TkPlaceBytes(std::vector<BYTE>& aFile, DWORD nOffset, const BYTE* pBytes, size_t nSize, DWORD nMaxSize,
    std::string& sError)
{
    // Added in 64 bits so that an offset near 0xFFFFFFFF cannot wrap round and pass the check.
    if (static_cast<ULONGLONG>(nOffset) + nSize > nMaxSize) {
        sError = "a table placed past the largest file the writer makes";
        return FALSE;
    }
    if (aFile.size() < nOffset + nSize) {
        aFile.resize(nOffset + nSize, 0);
    }
    if (nSize > 0) {
        memcpy(aFile.data() + nOffset, pBytes, nSize);
    }
    return TRUE;
}

// Fills all 8 bytes of pField, or leaves them untouched on failure. A name of exactly 8 characters
// has no terminator.
BOOL TkResRefField(const std::string& sName, BYTE* pField, std::string& sError)
{
    if (sName.size() > 8) {
        sError = "the name \"" + sName + "\" is longer than 8 characters";
        return FALSE;
    }
    memset(pField, 0, 8);
    memcpy(pField, sName.data(), sName.size());
    return TRUE;
}

namespace {

BOOL WriteAbility(const SItmAbility& a, WORD nIndex, BYTE* p, std::string& sError)
{
    p[0x00] = a.nType;
    p[0x01] = a.nIdentifyFlags;
    p[0x02] = a.nLocation;
    p[0x03] = a.nByte03;
    if (!TkResRefField(a.sUseIcon, p + 0x04, sError)) {
        return FALSE;
    }
    WriteUint16LE(p + 0x0C, a.nWord0C);
    WriteUint16LE(p + 0x0E, a.nRange);
    memcpy(p + 0x10, a.aBytes10.data(), 6);
    p[0x16] = a.nDamageDiceSize;
    p[0x17] = a.nSchool;
    p[0x18] = a.nDamageDiceCount;
    p[0x19] = a.nSecondaryType;
    WriteUint16LE(p + 0x1A, static_cast<WORD>(a.nDamageBonus));
    WriteUint16LE(p + 0x1C, a.nWord1C);
    // The cast can shorten a huge count, but Build then refuses the item because its feature total
    // exceeds 0xFFFF.
    WriteUint16LE(p + 0x1E, a.nEffectCount.value_or(static_cast<WORD>(a.aEffects.size())));
    WriteUint16LE(p + 0x20, a.nEffectIndex.value_or(nIndex));
    WriteUint16LE(p + 0x22, a.nMaxCharges);
    WriteUint16LE(p + 0x24, a.nChargeBehaviour);
    WriteUint32LE(p + 0x26, a.nFlags);
    WriteUint16LE(p + 0x2A, a.nProjectileType);
    for (int i = 0; i < 3; i++) {
        WriteUint16LE(p + 0x2C + 2 * i, a.aAttackPercent[i]);
    }
    memcpy(p + 0x32, a.aBytes32.data(), 6);
    return TRUE;
}

} // namespace

BOOL CItmWriter::Build(const SItmFile& item, std::vector<BYTE>& aOut, std::string& sError)
{
    // Exact lengths are required because four bytes are copied from each string without padding.
    if (item.sSignature.size() != 4 || item.sVersion.size() != 4) {
        sError = "the signature and the version have 4 characters each";
        return FALSE;
    }
    if (item.sAnimation.size() > 2) {
        sError = "the animation code has at most 2 characters";
        return FALSE;
    }
    if (item.aAbilities.size() > 0xFFFF || item.aEquipping.size() > 0xFFFF) {
        sError = "too many abilities or feature blocks";
        return FALSE;
    }
    std::vector<BYTE> aFile(HEADER_SIZE, 0);
    // h is good only until aFile grows, so all header fields, the table offsets included, are
    // written before the first TkPlaceBytes call.
    BYTE* h = aFile.data();
    memcpy(h + 0x00, item.sSignature.data(), 4);
    memcpy(h + 0x04, item.sVersion.data(), 4);
    WriteUint32LE(h + 0x08, item.nGenericName);
    WriteUint32LE(h + 0x0C, item.nIdentifiedName);
    if (!TkResRefField(item.sReplacementItem, h + 0x10, sError)) {
        return FALSE;
    }
    WriteUint32LE(h + 0x18, item.nFlags);
    WriteUint16LE(h + 0x1C, item.nItemType);
    WriteUint32LE(h + 0x1E, item.nUsability);
    memcpy(h + 0x22, item.sAnimation.data(), item.sAnimation.size());
    h[0x24] = item.nMinLevel;
    h[0x25] = item.nUnread25;
    h[0x26] = item.nMinSTR;
    h[0x27] = item.nUnread27;
    h[0x28] = item.nMinSTRExtra;
    // The kit bytes lie between the minimum scores, at the odd offsets 0x29, 0x2B, 0x2D and 0x2F.
    h[0x29] = item.aKitUsability[0];
    h[0x2A] = item.nMinINT;
    h[0x2B] = item.aKitUsability[1];
    h[0x2C] = item.nMinDEX;
    h[0x2D] = item.aKitUsability[2];
    h[0x2E] = item.nMinWIS;
    h[0x2F] = item.aKitUsability[3];
    h[0x30] = item.nMinCON;
    h[0x31] = item.nProficiencyType;
    h[0x32] = item.nMinCHR;
    h[0x33] = item.nUnread33;
    WriteUint32LE(h + 0x34, item.nPrice);
    WriteUint16LE(h + 0x38, item.nMaxStackAmount);
    if (!TkResRefField(item.sInventoryIcon, h + 0x3A, sError)) {
        return FALSE;
    }
    WriteUint16LE(h + 0x42, item.nLore);
    if (!TkResRefField(item.sGroundIcon, h + 0x44, sError)) {
        return FALSE;
    }
    WriteUint32LE(h + 0x4C, item.nWeight);
    WriteUint32LE(h + 0x50, item.nGenericDescription);
    WriteUint32LE(h + 0x54, item.nIdentifiedDescription);
    if (!TkResRefField(item.sDescriptionPicture, h + 0x58, sError)) {
        return FALSE;
    }
    WriteUint32LE(h + 0x60, item.nEnchantment);
    WriteUint16LE(h + 0x6E, item.nUnread6E);

    // Abilities, with the first index of each run counted after the equipping blocks.
    std::vector<BYTE> aAbilities(item.aAbilities.size() * ABILITY_SIZE, 0);
    std::vector<BYTE> aFeatures;
    // Equipping effects go first, so they start at index 0 of the shared table.
    for (const ItemEffectBytes& e : item.aEquipping) {
        aFeatures.insert(aFeatures.end(), e.begin(), e.end());
    }
    for (size_t i = 0; i < item.aAbilities.size(); i++) {
        const SItmAbility& a = item.aAbilities[i];
        // Index of this ability's first effect. With 2 equipping effects and abilities holding 3
        // and 1 effects, the abilities get 2 and 5. A value cut by the cast does not get out,
        // since the total is checked after the loop.
        const WORD nIndex = static_cast<WORD>(aFeatures.size() / EFFECT_SIZE);
        if (!WriteAbility(a, nIndex, aAbilities.data() + i * ABILITY_SIZE, sError)) {
            return FALSE;
        }
        for (const ItemEffectBytes& e : a.aEffects) {
            aFeatures.insert(aFeatures.end(), e.begin(), e.end());
        }
    }
    if (aFeatures.size() / EFFECT_SIZE > 0xFFFF) {
        sError = "too many feature blocks";
        return FALSE;
    }
    const DWORD nAbilityOffset = item.nAbilityOffset.value_or(HEADER_SIZE);
    // By default the features follow the abilities. When the ability table has been moved, they
    // start at its end or at the end of the header, whichever is later, so a table moved into the
    // header does not pull the features in with it.
    const DWORD nFeatureOffset = item.nFeatureOffset.value_or(item.nAbilityOffset.has_value()
            ? static_cast<DWORD>(std::max<size_t>(aFile.size(), nAbilityOffset + aAbilities.size()))
            : static_cast<DWORD>(HEADER_SIZE + aAbilities.size()));
    WriteUint32LE(h + 0x64, nAbilityOffset);
    WriteUint16LE(h + 0x68, item.nAbilityCount.value_or(static_cast<WORD>(item.aAbilities.size())));
    WriteUint32LE(h + 0x6A, nFeatureOffset);
    WriteUint16LE(h + 0x70, item.nEquippingCount.value_or(static_cast<WORD>(item.aEquipping.size())));
    // An empty table is skipped because placing zero bytes would still grow the file up to the
    // offset.
    if (!aAbilities.empty()
        && !TkPlaceBytes(aFile, nAbilityOffset, aAbilities.data(), aAbilities.size(), MAX_SIZE, sError)) {
        return FALSE;
    }
    if (!aFeatures.empty()
        && !TkPlaceBytes(aFile, nFeatureOffset, aFeatures.data(), aFeatures.size(), MAX_SIZE, sError)) {
        return FALSE;
    }
    if (aFile.size() < item.nPadTo) {
        aFile.resize(item.nPadTo, 0);
    }
    // Cutting follows padding and so wins over it: nPadTo 200 with nCutTo 150 leaves at most 150
    // bytes.
    if (item.nCutTo.has_value() && aFile.size() > *item.nCutTo) {
        aFile.resize(*item.nCutTo);
    }
    // Patches may lengthen the file again, even after a cut: 4 bytes at 160 in a 150-byte file
    // make it 164 long. Later patches overwrite earlier ones.
    for (const auto& patch : item.aPatches) {
        if (!TkPlaceBytes(aFile, patch.first, patch.second.data(), patch.second.size(), MAX_SIZE, sError)) {
            return FALSE;
        }
    }
    // aOut is replaced only here, so a failed build leaves the caller's buffer as it was.
    aOut = std::move(aFile);
    return TRUE;
}

BOOL CItmWriter::Write(const SItmFile& item, CWriteStream& out, std::string& sError)
{
    std::vector<BYTE> aFile;
    if (!Build(item, aFile, sError)) {
        return FALSE;
    }
    out.WriteBytes(aFile.data(), static_cast<DWORD>(aFile.size()));
    if (out.Failed()) {
        sError = "the ITM could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
