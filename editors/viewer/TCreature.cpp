// TCreature: the creature model and its loader.
#include "TCreature.h"

#include <cstring>

#include "CResRetrieve.h"
#include "stream/ByteOrder.h"

// Builds and edits an in-memory creature from a raw image: the header stays as bytes, while the
// records it points to become owned objects in lists. LoadFromImage empties the model, copies the
// header, then uses the offsets and counts found there to fill the lists through the Add methods.
// Those methods and their Remove counterparts pass through AddToCount, so list changes also reach
// the header bytes. Memorised spells differ: they hang off a fixed grid of slots addressed by type
// and level, and loading them leaves the header's count alone.
TCreature::TCreature()
{
    memset(m_aHeader, 0, sizeof(m_aHeader));
    // CreateLists does not touch this block, so it is zeroed here.
    memset(m_aItemSlots, 0, sizeof(m_aItemSlots));
    CreateLists();
}

TCreature::~TCreature()
{
    Clear();
}

void TCreature::CreateLists()
{
    for (auto& list : m_aKnownSpells) {
        list.clear();
    }
    m_aEffects.clear();
    m_aItems.clear();
    memset(m_aHeader, 0, sizeof(m_aHeader));
    for (int t = 0; t < SPELL_TYPES; t++) {
        for (int l = 0; l < SPELL_LEVELS; l++) {
            // Slots are laid out type by type, nine levels each: type 1, level 8 is element 17 and
            // type 2, level 0 is element 18.
            SMemorizationSlot& slot = m_aSlots[t * SPELL_LEVELS + l];
            slot.aSpells.clear();
            slot.level = CCreatureFileMemorizedSpellLevel();
            slot.level.SetLevel(static_cast<WORD>(l));
            slot.level.SetType(static_cast<WORD>(t));
        }
    }
}

void TCreature::Clear()
{
    // Counting down keeps each erase at the end of its vector, so nothing shifts and the remaining
    // indices stay valid.
    for (int t = 0; t < SPELL_TYPES; t++) {
        for (int i = GetKnownSpellCount(t) - 1; i >= 0; i--) {
            RemoveKnownSpell(t, i);
        }
    }
    for (int i = GetEffectCount() - 1; i >= 0; i--) {
        RemoveEffect(i);
    }
    for (int i = GetItemCount() - 1; i >= 0; i--) {
        RemoveItem(i);
    }
    for (SMemorizationSlot& slot : m_aSlots) {
        slot.aSpells.clear();
    }
}

BYTE TCreature::GetByte(DWORD nOffset) const
{
    // Offsets count from the image start while the array begins at image byte 8, so offset 8 reads
    // element 0 and offset 723 reads element 715.
    return nOffset >= HEADER_FIRST && nOffset < HEADER_END ? m_aHeader[nOffset - HEADER_FIRST] : 0;
}

WORD TCreature::GetWord(DWORD nOffset) const
{
    // The whole value must lie inside the header: the last readable word is at 722, and offset 723
    // answers 0.
    return nOffset >= HEADER_FIRST && nOffset + 2 <= HEADER_END
        ? ReadUint16LE(m_aHeader + nOffset - HEADER_FIRST)
        : 0;
}

SHORT TCreature::GetShort(DWORD nOffset) const
{
    return static_cast<SHORT>(GetWord(nOffset));
}

DWORD TCreature::GetDword(DWORD nOffset) const
{
    return nOffset >= HEADER_FIRST && nOffset + 4 <= HEADER_END
        ? ReadUint32LE(m_aHeader + nOffset - HEADER_FIRST)
        : 0;
}

// Has no range test of its own, so the offset must leave four bytes inside the header. The callers
// here pass OFFSET_ constants, which do.
void TCreature::SetDword(DWORD nOffset, DWORD nValue)
{
    WriteUint32LE(m_aHeader + nOffset - HEADER_FIRST, nValue);
}

void TCreature::AddToCount(DWORD nOffset, int nDelta)
{
    // A delta of -1 becomes 0xFFFFFFFF, and unsigned addition wraps, so a count of 5 turns into 4.
    SetDword(nOffset, GetDword(nOffset) + static_cast<DWORD>(nDelta));
}

TCreature::SMemorizationSlot* TCreature::Slot(int nType, int nLevel)
{
    // This accepts the full grid of 27 slots, wider than IsValidSpellLevel: type 0, level 8 has a
    // slot although it is not a valid spell level.
    if (nType < 0 || nType >= SPELL_TYPES || nLevel < 0 || nLevel >= SPELL_LEVELS) {
        return nullptr;
    }
    return &m_aSlots[nType * SPELL_LEVELS + nLevel];
}

const TCreature::SMemorizationSlot* TCreature::GetSlot(int nType, int nLevel) const
{
    // The cast only lets both versions share one lookup; the result is const again and nothing is
    // modified.
    return const_cast<TCreature*>(this)->Slot(nType, nLevel);
}

void TCreature::AddItem()
{
    m_aItems.push_back(std::make_unique<CCreatureFileItem>());
    AddToCount(OFFSET_ITEM_COUNT, 1);
}

void TCreature::AddEffect()
{
    m_aEffects.push_back(std::make_unique<CGameEffectBase>());
    AddToCount(OFFSET_EFFECT_COUNT, 1);
}

int TCreature::AddKnownSpell(int nType)
{
    if (nType < 0 || nType >= SPELL_TYPES) {
        return -1;
    }
    auto pSpell = std::make_unique<CCreatureFileKnownSpell>();
    pSpell->SetType(static_cast<WORD>(nType));
    m_aKnownSpells[nType].push_back(std::move(pSpell));
    AddToCount(OFFSET_KNOWN_SPELL_COUNT, 1);
    // The index is relative to this type's list, not to the order of records in the file.
    return static_cast<int>(m_aKnownSpells[nType].size()) - 1;
}

bool TCreature::RemoveItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetItemCount()) {
        return false;
    }
    m_aItems.erase(m_aItems.begin() + nIndex);
    AddToCount(OFFSET_ITEM_COUNT, -1);
    return true;
}

bool TCreature::RemoveEffect(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetEffectCount()) {
        return false;
    }
    m_aEffects.erase(m_aEffects.begin() + nIndex);
    AddToCount(OFFSET_EFFECT_COUNT, -1);
    return true;
}

bool TCreature::RemoveKnownSpell(int nType, int nIndex)
{
    if (nIndex < 0 || nIndex >= GetKnownSpellCount(nType)) {
        return false;
    }
    m_aKnownSpells[nType].erase(m_aKnownSpells[nType].begin() + nIndex);
    AddToCount(OFFSET_KNOWN_SPELL_COUNT, -1);
    return true;
}

bool TCreature::IsValidSpellLevel(int nType, int nLevel)
{
    // Only 17 of the 27 slots pass: seven levels for type 0, nine for type 1 and one for type 2.
    switch (nType) {
    case 0:
        return nLevel >= 0 && nLevel <= 6;
    case 1:
        return nLevel >= 0 && nLevel <= 8;
    case 2:
        return nLevel == 0;
    default:
        return false;
    }
}

bool TCreature::RemoveMemorizedSpell(int nType, int nLevel, int nIndex)
{
    if (!IsValidSpellLevel(nType, nLevel)) {
        return false;
    }
    SMemorizationSlot* pSlot = Slot(nType, nLevel);
    // Both limits are needed: a slot whose spells were left out while loading keeps the count from
    // its record but has an empty list.
    if (pSlot == nullptr || nIndex < 0 || static_cast<DWORD>(nIndex) >= pSlot->level.GetCount()
        || nIndex >= static_cast<int>(pSlot->aSpells.size())) {
        return false;
    }
    pSlot->aSpells.erase(pSlot->aSpells.begin() + nIndex);
    pSlot->level.SetCount(pSlot->level.GetCount() - 1);
    AddToCount(OFFSET_MEMORIZED_SPELL_COUNT, -1);
    return true;
}

int TCreature::GetKnownSpellCount(int nType) const
{
    // An unknown type counts as empty, so the index tests in GetKnownSpell and RemoveKnownSpell
    // fail before the array is reached.
    return nType >= 0 && nType < SPELL_TYPES ? static_cast<int>(m_aKnownSpells[nType].size()) : 0;
}

const CCreatureFileKnownSpell* TCreature::GetKnownSpell(int nType, int nIndex) const
{
    return nIndex >= 0 && nIndex < GetKnownSpellCount(nType) ? m_aKnownSpells[nType][nIndex].get() : nullptr;
}

CCreatureFileKnownSpell* TCreature::GetKnownSpell(int nType, int nIndex)
{
    return nIndex >= 0 && nIndex < GetKnownSpellCount(nType) ? m_aKnownSpells[nType][nIndex].get() : nullptr;
}

const CGameEffectBase* TCreature::GetEffect(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetEffectCount() ? m_aEffects[nIndex].get() : nullptr;
}

const CCreatureFileItem* TCreature::GetItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetItemCount() ? m_aItems[nIndex].get() : nullptr;
}

CCreatureFileItem* TCreature::GetItem(int nIndex)
{
    return nIndex >= 0 && nIndex < GetItemCount() ? m_aItems[nIndex].get() : nullptr;
}

namespace {

// TRUE when nCount records of nRecordSize bytes from nOffset lie inside nSize bytes.
bool TableFits(DWORD nOffset, ULONGLONG nCount, DWORD nRecordSize, DWORD nSize)
{
    // The sum is made in 64 bits because it could wrap in 32: offset 0xFFFFFFF0 with two 20-byte
    // records ends at 0x100000018, which would shrink to 0x18 and seem to fit. An empty table
    // passes if its offset is no greater than nSize.
    return static_cast<ULONGLONG>(nOffset) + nCount * nRecordSize <= nSize;
}

} // namespace

// Tables whose failure refuses the image are checked before any record is added; the others are
// checked where they are read. A null image returns before the current model is touched, but later
// refusals come after it has been emptied.
bool TCreature::LoadFromImage(const BYTE* pImage, DWORD nSize, const char* szFile)
{
    if (pImage == nullptr) {
        return false;
    }
    // Clear lowers the old header's counts as it removes records, so it has to run before the new
    // header is copied in.
    Clear();
    CreateLists();
    if (nSize < HEADER_END) {
        // The reported position is where the file ends: the image length plus the 100 bytes before
        // it.
        FigviewLogBadData(szFile, "the creature image is shorter than its header", 100ull + nSize);
        return false;
    }
    memcpy(m_aHeader, pImage + HEADER_FIRST, HEADER_SIZE);

    // Line offsets below are file offsets: the creature image starts at byte 100.
    constexpr ULONGLONG IMAGE = 100;
    const DWORD nKnownOffset = GetDword(OFFSET_KNOWN_SPELLS);
    const DWORD nKnown = GetDword(OFFSET_KNOWN_SPELL_COUNT);
    const DWORD nItemOffset = GetDword(OFFSET_ITEMS);
    const DWORD nItems = GetDword(OFFSET_ITEM_COUNT);
    // The tables the sheet shows must be whole, or the file is refused.
    if (!TableFits(nKnownOffset, nKnown, CCreatureFileKnownSpell::SIZE, nSize)) {
        FigviewLogBadData(
            szFile, "the known-spell table runs past the end of the file", IMAGE + OFFSET_KNOWN_SPELLS);
        return false;
    }
    if (!TableFits(nItemOffset, nItems, CCreatureFileItem::SIZE, nSize)) {
        FigviewLogBadData(szFile, "the item table runs past the end of the file", IMAGE + OFFSET_ITEMS);
        return false;
    }
    // Types are checked in a pass of their own, so AddKnownSpell cannot answer -1 in the loop that
    // uses its result as an index.
    for (DWORD i = 0; i < nKnown; i++) {
        const BYTE* pRecord = pImage + nKnownOffset + i * CCreatureFileKnownSpell::SIZE;
        if (ReadUint16LE(pRecord + 10) > 2) {
            FigviewLogBadData(szFile, "a known spell of a type above 2",
                IMAGE + nKnownOffset + i * CCreatureFileKnownSpell::SIZE + 10);
            return false;
        }
    }

    // Known spells.
    SetDword(OFFSET_KNOWN_SPELL_COUNT, 0);
    for (DWORD i = 0; i < nKnown; i++) {
        const BYTE* pRecord = pImage + nKnownOffset + i * CCreatureFileKnownSpell::SIZE;
        const int nType = ReadUint16LE(pRecord + 10);
        const int nIndex = AddKnownSpell(nType);
        // Overwrites the whole new record with the file's bytes. Types 0, 1, 0 in the file give
        // type 0 two entries and type 1 one, each list in file order.
        memcpy(m_aKnownSpells[nType][nIndex]->aData, pRecord, CCreatureFileKnownSpell::SIZE);
    }

    // Memorisation records over their slots.
    const DWORD nLevelsOffset = GetDword(OFFSET_MEMORIZATION);
    const DWORD nLevels = GetDword(OFFSET_MEMORIZATION_COUNT);
    if (!TableFits(nLevelsOffset, nLevels, CCreatureFileMemorizedSpellLevel::SIZE, nSize)) {
        FigviewLogBadData(szFile, "the memorisation table runs past the end of the file; left out",
            IMAGE + OFFSET_MEMORIZATION);
    } else {
        for (DWORD i = 0; i < nLevels; i++) {
            const DWORD nAt = nLevelsOffset + i * CCreatureFileMemorizedSpellLevel::SIZE;
            CCreatureFileMemorizedSpellLevel record;
            memcpy(record.aData, pImage + nAt, CCreatureFileMemorizedSpellLevel::SIZE);
            SMemorizationSlot* pSlot = Slot(record.GetType(), record.GetLevel());
            if (pSlot == nullptr) {
                FigviewLogBadData(szFile,
                    "a memorisation record of a type above 2 or a level above 8; skipped", IMAGE + nAt);
                continue;
            }
            // Replaces the slot's whole record. If two records name the same type and level, the
            // later one wins; slots without a record keep what CreateLists gave them.
            pSlot->level = record;
        }
    }

    // Memorised spells of the valid slots.
    const DWORD nSpellsOffset = GetDword(OFFSET_MEMORIZED_SPELLS);
    for (int t = 0; t < SPELL_TYPES; t++) {
        for (int l = 0; l < SPELL_LEVELS; l++) {
            if (!IsValidSpellLevel(t, l)) {
                continue;
            }
            // Slot cannot answer null here, because both loop variables stay inside the grid.
            SMemorizationSlot& slot = *Slot(t, l);
            const DWORD nCount = slot.level.GetCount();
            if (nCount == 0) {
                continue;
            }
            // The end is measured in records from the start of the table, not from the slot's
            // first spell. First 10 and count 3 give 13, so 13 records must fit.
            const ULONGLONG nEnd = static_cast<ULONGLONG>(slot.level.GetFirst()) + nCount;
            if (!TableFits(nSpellsOffset, nEnd, CCreatureFileMemorizedSpell::SIZE, nSize)) {
                FigviewLogBadData(szFile, "a slot's memorised spells run past the end of the file; left out",
                    IMAGE + OFFSET_MEMORIZED_SPELLS);
                continue;
            }
            for (DWORD j = 0; j < nCount; j++) {
                auto pSpell = std::make_unique<CCreatureFileMemorizedSpell>();
                memcpy(pSpell->aData,
                    pImage + nSpellsOffset + (slot.level.GetFirst() + j) * CCreatureFileMemorizedSpell::SIZE,
                    CCreatureFileMemorizedSpell::SIZE);
                // Each slot gets its own copies, so slots whose ranges overlap in the file do not
                // share objects.
                slot.aSpells.push_back(std::move(pSpell));
            }
        }
    }

    // Effects.
    const DWORD nEffectOffset = GetDword(OFFSET_EFFECTS);
    const DWORD nEffects = GetDword(OFFSET_EFFECT_COUNT);
    // Zeroed before the fit test, so a table that is left out leaves a count of 0 that matches the
    // empty list.
    SetDword(OFFSET_EFFECT_COUNT, 0);
    if (!TableFits(nEffectOffset, nEffects, CGameEffectBase::SIZE, nSize)) {
        FigviewLogBadData(
            szFile, "the effect table runs past the end of the file; left out", IMAGE + OFFSET_EFFECTS);
    } else {
        for (DWORD i = 0; i < nEffects; i++) {
            AddEffect();
            memcpy(m_aEffects.back()->aData, pImage + nEffectOffset + i * CGameEffectBase::SIZE,
                CGameEffectBase::SIZE);
        }
    }

    // Items.
    SetDword(OFFSET_ITEM_COUNT, 0);
    for (DWORD i = 0; i < nItems; i++) {
        AddItem();
        memcpy(m_aItems.back()->aData, pImage + nItemOffset + i * CCreatureFileItem::SIZE,
            CCreatureFileItem::SIZE);
    }

    // The item-slot block.
    const DWORD nSlotsOffset = GetDword(OFFSET_ITEM_SLOTS);
    // The block is treated as a table with a single 80-byte record.
    if (!TableFits(nSlotsOffset, 1, ITEM_SLOTS_SIZE, nSize)) {
        FigviewLogBadData(szFile, "the item-slot block runs past the end of the file; read as zeros",
            IMAGE + OFFSET_ITEM_SLOTS);
        memset(m_aItemSlots, 0, sizeof(m_aItemSlots));
    } else {
        memcpy(m_aItemSlots, pImage + nSlotsOffset, ITEM_SLOTS_SIZE);
    }
    return true;
}
