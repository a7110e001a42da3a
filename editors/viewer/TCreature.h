// TCreature: the viewer's model of the creature image of a character file.
//
// The creature image (offsets from its own start, little-endian) as the model reads it:
//   8 to 723  the header, held unchanged and read by image offset (GetByte and the like)
//   0x2A0 u32 known-spell table offset     0x2A4 u32 count (12-byte records)
//   0x2A8 u32 memorisation table offset    0x2AC u32 count (16-byte records)
//   0x2B0 u32 memorised-spell table offset 0x2B4 u32 count (12-byte records)
//   0x2B8 u32 item-slot block offset (80 bytes)
//   0x2BC u32 item table offset            0x2C0 u32 count (20-byte records)
//   0x2C4 u32 effect table offset          0x2C8 u32 count (264-byte records)
//
// LoadFromImage reads every table only where it lies wholly inside the image (64-bit
// arithmetic). It refuses the image (false) when the known-spell or item table does not fit or
// a known spell's type is above 2. Tables the sheet never shows are left out instead, with one
// line on standard error each: a memorisation record of a type above 2 or a level above 8 is
// skipped, a slot whose memorised spells do not fit keeps none, an effect table that does not fit
// gives no effects, and an item-slot block that does not fit reads as zeros.
//
// The known-spell, item and effect counts of the header follow the records as they are added and
// removed; the memorised-spell count keeps the file's value and is only lowered by removals.
#pragma once

#include <memory>
#include <vector>

#include "CCreatureFileItem.h"
#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CCreatureFileMemorizedSpellLevel.h"
#include "CGameEffectBase.h"
#include "PlTypes.h"

class TCreature {
public:
    // The header: image bytes 8 to 723.
    static constexpr DWORD HEADER_FIRST = 8;
    static constexpr DWORD HEADER_END = 724;
    static constexpr DWORD HEADER_SIZE = HEADER_END - HEADER_FIRST;
    static constexpr DWORD ITEM_SLOTS_SIZE = 80;
    static constexpr int SPELL_TYPES = 3;
    static constexpr int SPELL_LEVELS = 9;

    // Header fields the loader uses (image offsets).
    static constexpr DWORD OFFSET_KNOWN_SPELLS = 0x2A0;
    static constexpr DWORD OFFSET_KNOWN_SPELL_COUNT = 0x2A4;
    static constexpr DWORD OFFSET_MEMORIZATION = 0x2A8;
    static constexpr DWORD OFFSET_MEMORIZATION_COUNT = 0x2AC;
    static constexpr DWORD OFFSET_MEMORIZED_SPELLS = 0x2B0;
    static constexpr DWORD OFFSET_MEMORIZED_SPELL_COUNT = 0x2B4;
    static constexpr DWORD OFFSET_ITEM_SLOTS = 0x2B8;
    static constexpr DWORD OFFSET_ITEMS = 0x2BC;
    static constexpr DWORD OFFSET_ITEM_COUNT = 0x2C0;
    static constexpr DWORD OFFSET_EFFECTS = 0x2C4;
    static constexpr DWORD OFFSET_EFFECT_COUNT = 0x2C8;

    // One memorisation slot: its record and its memorised spells.
    struct SMemorizationSlot {
        CCreatureFileMemorizedSpellLevel level;
        std::vector<std::unique_ptr<CCreatureFileMemorizedSpell>> aSpells;
    };

    // An empty model: zero header, 27 zeroed slots, zero item-slot block, empty lists.
    TCreature();
    ~TCreature();
    TCreature(const TCreature&) = delete;
    TCreature& operator=(const TCreature&) = delete;

    // New empty lists; header and slots zeroed; slot (type t, level l) gets level l and type t.
    void CreateLists();
    // Frees every record, last to first, through the Remove operations.
    void Clear();

    // Appends a zeroed record; the header's count + 1. AddKnownSpell answers the record's index in
    // its type's list (-1 for a type above 2).
    void AddItem();
    void AddEffect();
    int AddKnownSpell(int nType);
    // Takes a record out of its list and frees it; count - 1. false for an index outside it.
    bool RemoveItem(int nIndex);
    bool RemoveEffect(int nIndex);
    bool RemoveKnownSpell(int nType, int nIndex);
    // Type 0: levels 0 to 6; type 1: 0 to 8; type 2: level 0; any other type: none.
    static bool IsValidSpellLevel(int nType, int nLevel);
    // For a valid type and level and an index below the slot's count: frees that memorised
    // spell, slot count - 1, memorised-spell count - 1, true. Otherwise false, nothing changes.
    bool RemoveMemorizedSpell(int nType, int nLevel, int nIndex);

    // Rebuilds the model from nSize bytes of creature image (see the header comment). szFile
    // names the file in the lines on standard error.
    bool LoadFromImage(const BYTE* pImage, DWORD nSize, const char* szFile = "");

    // Header fields by image offset (8 to 723; others answer 0).
    BYTE GetByte(DWORD nOffset) const;
    WORD GetWord(DWORD nOffset) const;
    SHORT GetShort(DWORD nOffset) const;
    DWORD GetDword(DWORD nOffset) const;
    const BYTE* HeaderData() const { return m_aHeader; }

    int GetKnownSpellCount(int nType) const;
    const CCreatureFileKnownSpell* GetKnownSpell(int nType, int nIndex) const;
    CCreatureFileKnownSpell* GetKnownSpell(int nType, int nIndex);
    const SMemorizationSlot* GetSlot(int nType, int nLevel) const;
    int GetEffectCount() const { return static_cast<int>(m_aEffects.size()); }
    const CGameEffectBase* GetEffect(int nIndex) const;
    int GetItemCount() const { return static_cast<int>(m_aItems.size()); }
    const CCreatureFileItem* GetItem(int nIndex) const;
    CCreatureFileItem* GetItem(int nIndex);
    const BYTE* GetItemSlots() const { return m_aItemSlots; }

private:
    void SetDword(DWORD nOffset, DWORD nValue);
    void AddToCount(DWORD nOffset, int nDelta);
    SMemorizationSlot* Slot(int nType, int nLevel);

    BYTE m_aHeader[HEADER_SIZE];
    std::vector<std::unique_ptr<CCreatureFileKnownSpell>> m_aKnownSpells[SPELL_TYPES];
    SMemorizationSlot m_aSlots[SPELL_TYPES * SPELL_LEVELS];
    std::vector<std::unique_ptr<CGameEffectBase>> m_aEffects;
    std::vector<std::unique_ptr<CCreatureFileItem>> m_aItems;
    BYTE m_aItemSlots[ITEM_SLOTS_SIZE];
};
