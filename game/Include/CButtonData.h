// CAbilityId, CButtonData and CButtonDataList: the action bar's records of one usable thing of a
// creature (a quick weapon, quick spell or quick item, an entry of a spell, item or ability
// choice), and the list the creature's builders return.
//
// The action bar never looks into a creature's items or spell lists itself: it asks the leader of
// the selection for these records and hands them back when the player picks one. The creature
// keeps its quick slots as records of this kind (cleared records for empty slots).
#pragma once

#include <cstring>

#include "CResRef.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CPtrList.h"

// What a button uses: a memorised spell (kind 1), an item ability (kind 2) or a record of the
// select-spell list (kinds 3 to 5).
struct CAbilityId {
    static constexpr SHORT KIND_NONE = -1;
    static constexpr SHORT KIND_SPELL = 1;
    static constexpr SHORT KIND_ITEM = 2;

    SHORT m_kind = -1;
    SHORT m_slot = -1; // equipment slot of the item
    SHORT m_ability = -1; // ability index within the item
    CResRef m_spellResRef; // the spell (kinds 1, 3, 4, 5)
    BYTE m_targetType = 0;
    BYTE m_targetCount = 0;
    STRREF m_tooltip = static_cast<STRREF>(-1);

    // Copies the kind, slot and ability index, the spell's eight bytes as they stand, the two
    // bytes and the text reference; returns this record.
    CAbilityId& Set(const CAbilityId& other);

    // The same ability: kind, slot and ability equal and the eight bytes of the spell equal.
    BOOL IsSameAbility(const CAbilityId& other) const
    {
        return m_kind == other.m_kind && m_slot == other.m_slot && m_ability == other.m_ability
            && std::memcmp(m_spellResRef.GetBuffer(), other.m_spellResRef.GetBuffer(), 8) == 0;
    }
};

// One action-bar button; a default-built record is the cleared record of an empty quick slot.
struct CButtonData {
    // Both icons and the ability's spell empty, every text reference and index -1, count 0, the
    // ability's two bytes 0, the flag bytes 0 and 1.
    CButtonData();

    CResRef m_icon; // icon of the ability
    STRREF m_name = static_cast<STRREF>(-1); // name of the item or spell
    CResRef m_launcherIcon; // inventory icon of the launcher that fires this ammunition
    STRREF m_launcherName = static_cast<STRREF>(-1);
    WORD m_count = 0; // charges, stack amount or memorised copies
    CAbilityId m_abilityId;
    BYTE m_bDisabled = 0; // shown but not usable (spell type disabled)
    BYTE m_bUsableWithoutCount = 1; // accepted even when m_count is 0 (the count is not shown)
};

// A list of new CButtonData records that owns them: deleting the list deletes its records.
// m_nPriestSpells: for the spell lists, the number of records after the priest levels (where the
// second group of spells begins).
class CButtonDataList : public CPtrList {
public:
    CButtonDataList()
        : CPtrList(10)
    {
    }
    ~CButtonDataList() override { DeleteRecords(); }
    CButtonDataList(const CButtonDataList&) = delete;
    CButtonDataList& operator=(const CButtonDataList&) = delete;

    // Record n (0-based) or NULL past the end.
    CButtonData* GetRecord(INT n) const
    {
        if (n < 0) {
            return nullptr;
        }
        POSITION pos = GetHeadPosition();
        for (INT i = 0; pos != nullptr; i++) {
            void* p = GetNext(pos);
            if (i == n) {
                return static_cast<CButtonData*>(p);
            }
        }
        return nullptr;
    }
    // Deletes every record and empties the list.
    void DeleteRecords()
    {
        while (!IsEmpty()) {
            delete static_cast<CButtonData*>(RemoveHead());
        }
    }

    LONG m_nPriestSpells = 0;
};
