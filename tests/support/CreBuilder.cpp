/*
 * Chained setters fill one writer description, and Bytes() has the writer turn it into file bytes.
 * Item and Memorization link records by index, taken from the current size of the target vector
 * before appending, so records added earlier must keep their places. Both effect sizes share one
 * list, and a pair of flags holds a description to the size used first. Header overwrites wait in
 * a list of their own until Bytes() merges them. Refused input is reported as a test failure and
 * the chain goes on.
 */
#include "CreBuilder.h"

#include <gtest/gtest.h>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

CreBuilder::CreBuilder()
    : m_bShortEffects(FALSE)
    , m_bLongEffects(FALSE)
{
    m_cre.nAnimationId = 0x6000;
    m_cre.nHitPoints = 10;
    m_cre.nMaxHitPoints = 10;
    // Ability scores of 10 (exceptional strength 0): a creature whose scores are 0 dies at its
    // first statistics pass.
    const BYTE aAbilities[7] = { 10, 0, 10, 10, 10, 10, 10 };
    for (int n = 0; n < 7; n++) {
        m_cre.aAbilities[n] = aAbilities[n];
    }
}

CreBuilder& CreBuilder::Animation(DWORD nId)
{
    m_cre.nAnimationId = nId;
    return *this;
}

// Takes at most seven colours and drops the rest. With fewer, the later entries keep their values:
// Colors({ 1, 2 }) changes entries 0 and 1 only.
CreBuilder& CreBuilder::Colors(std::initializer_list<BYTE> colors)
{
    int i = 0;
    for (BYTE c : colors) {
        if (i < 7) {
            m_cre.aColors[i++] = c;
        }
    }
    return *this;
}

CreBuilder& CreBuilder::HitPoints(SHORT nCurrent, SHORT nMaximum)
{
    m_cre.nHitPoints = nCurrent;
    m_cre.nMaxHitPoints = nMaximum;
    return *this;
}

CreBuilder& CreBuilder::State(DWORD nState)
{
    m_cre.nState = nState;
    return *this;
}

CreBuilder& CreBuilder::Flags(DWORD nFlags)
{
    m_cre.nFlags = nFlags;
    return *this;
}

CreBuilder& CreBuilder::Gold(DWORD nGold)
{
    m_cre.nGold = nGold;
    return *this;
}

CreBuilder& CreBuilder::Identity(
    BYTE nEA, BYTE nGeneral, BYTE nRace, BYTE nClass, BYTE nSpecific, BYTE nGender, BYTE nAlignment)
{
    m_cre.nEnemyAlly = nEA;
    m_cre.nGeneral = nGeneral;
    m_cre.nRace = nRace;
    m_cre.nClass = nClass;
    m_cre.nSpecific = nSpecific;
    m_cre.nGender = nGender;
    m_cre.nAlignment = nAlignment;
    return *this;
}

CreBuilder& CreBuilder::ScriptName(const std::string& sName)
{
    m_cre.sScriptName = sName;
    return *this;
}

CreBuilder& CreBuilder::Dialog(const std::string& sName)
{
    m_cre.sDialog = sName;
    return *this;
}

CreBuilder& CreBuilder::HeaderByte(DWORD nOffset, BYTE nValue)
{
    m_aHeaderPatches.push_back({ nOffset, { nValue } });
    return *this;
}

CreBuilder& CreBuilder::HeaderWord(DWORD nOffset, WORD nValue)
{
    // The word is queued as little-endian bytes, 0x1234 as 34 12, because there is no file to
    // write into until Bytes() runs.
    BYTE a[2];
    WriteUint16LE(a, nValue);
    m_aHeaderPatches.push_back({ nOffset, { a[0], a[1] } });
    return *this;
}

CreBuilder& CreBuilder::HeaderDword(DWORD nOffset, DWORD nValue)
{
    BYTE a[4];
    WriteUint32LE(a, nValue);
    m_aHeaderPatches.push_back({ nOffset, { a[0], a[1], a[2], a[3] } });
    return *this;
}

CreBuilder& CreBuilder::KnownSpell(const std::string& sName, WORD nLevel, WORD nKind)
{
    m_cre.aKnownSpells.push_back(CCreWriter::KnownSpell(sName, nLevel, nKind));
    return *this;
}

CreBuilder& CreBuilder::Memorization(
    WORD nKind, WORD nLevel, WORD nSlots, std::initializer_list<std::string> spells, WORD nSpellFlags)
{
    // The first index must be read before the names are appended. If two spells are already held,
    // a call with three names records first index 2 and count 3. The slot count is passed for both
    // of the writer's slot arguments.
    const DWORD nFirst = static_cast<DWORD>(m_cre.aMemorizedSpells.size());
    m_cre.aMemorizationLevels.push_back(
        CCreWriter::Memorization(nLevel, nSlots, nSlots, nKind, nFirst, static_cast<DWORD>(spells.size())));
    for (const std::string& s : spells) {
        m_cre.aMemorizedSpells.push_back(CCreWriter::MemorizedSpell(s, nSpellFlags));
    }
    return *this;
}

CreBuilder& CreBuilder::Item(
    int nSlot, const std::string& sName, WORD nWear, WORD nUse0, WORD nUse1, WORD nUse2, DWORD nFlags)
{
    const int nWord = FileWord(nSlot);
    if (nWord < 0) {
        ADD_FAILURE() << "CreBuilder: no file word for slot " << nSlot;
        return *this;
    }
    // The slot word holds the index of the item record, so it is set before the push: the first
    // item gets 0. A second item for the same slot repoints the word, while the earlier record
    // stays in the list.
    m_cre.aSlots[nWord] = static_cast<SHORT>(m_cre.aItems.size());
    SCreItem item;
    item.sName = sName;
    item.nWear = nWear;
    item.aUseCount[0] = nUse0;
    item.aUseCount[1] = nUse1;
    item.aUseCount[2] = nUse2;
    item.nFlags = nFlags;
    m_cre.aItems.push_back(item);
    return *this;
}

CreBuilder& CreBuilder::Wield(int nSlot, WORD nAbility)
{
    // The wielded slot is stored relative to the first weapon slot: 35 gives 0, 38 gives 3 and 34
    // gives -1. The fist has no such offset and is stored as 1000.
    m_cre.aSlots[38] = nSlot == SLOT_FIST ? 1000 : static_cast<SHORT>(nSlot - SLOT_WEAPON);
    m_cre.aSlots[39] = static_cast<SHORT>(nAbility);
    return *this;
}

CreBuilder& CreBuilder::Effect(const CItemEffectWriter::SItemEffect& effect)
{
    if (m_bLongEffects) {
        ADD_FAILURE() << "CreBuilder: a 48-byte effect beside 264-byte effects";
        return *this;
    }
    // From here on the 264-byte overload refuses its blocks, since one version value covers the
    // whole effect list.
    m_bShortEffects = TRUE;
    m_cre.nEffectVersion = 0;
    std::vector<BYTE> a(CItemEffectWriter::RECORD_SIZE);
    CItemEffectWriter::WriteTo(effect, a.data());
    m_cre.aEffects.push_back(a);
    return *this;
}

CreBuilder& CreBuilder::Effect(const CEffWriter::SEffectBlock& block)
{
    if (m_bShortEffects) {
        ADD_FAILURE() << "CreBuilder: a 264-byte effect beside 48-byte effects";
        return *this;
    }
    m_bLongEffects = TRUE;
    m_cre.nEffectVersion = 1;
    CWriteStream out;
    std::string sError;
    if (!CEffWriter::WriteBlock(block, out, sError)) {
        ADD_FAILURE() << "CreBuilder: " << sError;
        return *this;
    }
    // Reached only when the block was written in full, so a refused block leaves no partial record
    // in the list.
    m_cre.aEffects.emplace_back(out.Data(), out.Data() + out.Size());
    return *this;
}

int CreBuilder::FileWord(int nSlot)
{
    // File words 0-17 by slot: helmet, armour, shield, gauntlets, left ring, right ring, amulet,
    // belt, boots, weapons 1-4, quiver 1-4, cloak; then the twenty miscellaneous slots.
    static const int aWorn[10] = { 6, 1, 7, 8, 17, 3, 0, 4, 5, 2 }; // slots 0-9
    if (nSlot >= 0 && nSlot < 10) {
        return aWorn[nSlot];
    }
    // The remaining ranges map by offset: slots 11-14 to words 13-16, 15-34 to 18-37 and 35-38 to
    // 9-12. Slot 10 matches no range and gives -1.
    if (nSlot >= SLOT_AMMO && nSlot < SLOT_AMMO + 4) {
        return 13 + (nSlot - SLOT_AMMO);
    }
    if (nSlot >= SLOT_MISC && nSlot < SLOT_MISC + 20) {
        return 18 + (nSlot - SLOT_MISC);
    }
    if (nSlot >= SLOT_WEAPON && nSlot < SLOT_WEAPON + 4) {
        return 9 + (nSlot - SLOT_WEAPON);
    }
    return -1;
}

std::vector<BYTE> CreBuilder::Bytes() const
{
    // Working on a copy keeps the builder unchanged, so Bytes() can be called repeatedly and
    // between setters. The queued header values go in front of the patches set through Cre().
    CCreWriter::SCreature cre = m_cre;
    cre.aPatches.insert(cre.aPatches.begin(), m_aHeaderPatches.begin(), m_aHeaderPatches.end());
    std::vector<BYTE> a;
    std::string sError;
    if (!CCreWriter::WriteToBuffer(cre, a, sError)) {
        ADD_FAILURE() << "CreBuilder: " << sError;
        a.clear();
    }
    return a;
}
