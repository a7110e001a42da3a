// CLevelUpAbilityList: the level-up abilities of a creature, one CLevelUpAbilityEntry pointer per
// element, in the order of the table's rows (CRuleTables::GetLevelUpAbilities).
//
// Ownership: the list does NOT delete its entries on destruction (it is a plain pointer array).
// Whoever receives the list deletes every entry and then the list; DeleteAll does the first
// step.
#pragma once

#include "CLevelUpAbilityEntry.h"
#include "afx/CPtrArray.h"

class CLevelUpAbilityList : public CPtrArray {
public:
    CLevelUpAbilityList() = default;
    ~CLevelUpAbilityList() override = default;

    // The entry at nIndex (0 to GetSize() - 1).
    CLevelUpAbilityEntry* GetEntry(int nIndex) const
    {
        return static_cast<CLevelUpAbilityEntry*>(GetAt(nIndex));
    }

    // Deletes every entry and empties the list.
    void DeleteAll()
    {
        for (int i = 0; i < GetSize(); i++) {
            delete GetEntry(i);
        }
        RemoveAll();
    }
};
