// ItemHandlersBed: the creature test bed with the items the weapon-choice, charge and hand-over
// tests share (all invented, made with the ITM writer), and small helpers to put items in slots.
//
//   ZZSWORD  type 20, one melee ability 1d8+2 (10)        ZZTWIN   type 20, melee 2d4+2 and 1d10 (10, 10)
//   ZZWEAK   type 20, melee 1d4 - 6 (negative)            ZZBOW    type 15, launcher ability
//   ZZARROW  type 5, ranged for a bow, stack 40, 1 charge vanishing (a shot spends one)
//   ZZSLING  type 18, launcher ability                    ZZBULLT  type 5, ranged for a sling
//   ZZDART   type 24, ranged needing no launcher          ZZSHLD   type 12 (a shield)
//   ZZWAND   3 charges that stay                          ZZPOTN   1 charge vanishing, not stackable
//   ZZMORPH  1 charge used up into ZZEMPTY                ZZBLANK  1 charge used up into nothing
//   ZZEMPTY  the used-up item                             ZZROD    an ability without charges
//   ZZMOVE   ITM flag 0x4 (may leave its owner)           ZZMOVE1  ITM flags 0x4 | 0x1
//   ZZSTAY   ITM flags 0                                  ZZBAG    a bag (type 36) holding one ZZMOVE
//   ZZRING   type 10, a ring (movable)                    MISC07   gold, stack 65,535
//   ZZARRW2  arrows for a bow with two ranged abilities
#pragma once

#include <string>
#include <vector>

#include "CAIAction.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CStoWriter.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"

namespace ItemHandlersBed {

constexpr WORD ANIMATION = 0x7F01;

inline SItmAbility Ability(
    BYTE nType, BYTE nLauncherCode = 0, BYTE nCount = 0, BYTE nSides = 0, SHORT nBonus = 0)
{
    SItmAbility ability;
    ability.nType = nType;
    ability.nLocation = 1;
    ability.aBytes10[0] = nLauncherCode;
    ability.nDamageDiceCount = nCount;
    ability.nDamageDiceSize = nSides;
    ability.nDamageBonus = nBonus;
    return ability;
}

inline SItmFile Item(WORD nType, std::vector<SItmAbility> aAbilities, DWORD nFlags = 0x4, WORD nStack = 1)
{
    SItmFile item;
    item.nItemType = nType;
    item.nFlags = nFlags;
    item.nMaxStackAmount = nStack;
    item.aAbilities = std::move(aAbilities);
    return item;
}

inline SItmFile Charged(WORD nCharges, WORD nMode, const char* szReplacement = "", WORD nStack = 1)
{
    SItmAbility ability = Ability(3);
    ability.nLocation = 3;
    ability.nMaxCharges = nCharges;
    ability.nChargeBehaviour = nMode;
    SItmFile item = Item(0, { ability }, 0x4, nStack);
    item.sReplacementItem = szReplacement;
    return item;
}

inline std::vector<BYTE> Bag(const char* szItem)
{
    CStoWriter::SStore sto;
    sto.nType = 5;
    CStoWriter::SItem item;
    item.sName = szItem;
    item.nCount = 1;
    item.nFlags = CItem::FLAG_IDENTIFIED;
    sto.aItems.push_back(item);
    std::vector<BYTE> aBytes;
    std::string sError;
    CStoWriter::Build(sto, aBytes, sError);
    return aBytes;
}

// Records every item of the list into the bed's set (before Build).
inline void RecordItems(CreatureTestBed& bed)
{
    RecordSetBuilder& set = bed.Set();
    auto put = [&](const char* szName, const SItmFile& item) {
        set.Record(szName, "ITM", ItemPresets::Bytes(item));
    };
    put("ZZSWORD", Item(20, { Ability(1, 0, 1, 8, 2) }));
    put("ZZTWIN", Item(20, { Ability(1, 0, 2, 4, 2), Ability(1, 0, 1, 10, 0) }));
    put("ZZWEAK", Item(20, { Ability(1, 0, 1, 4, -6) }));
    put("ZZBOW", Item(15, { Ability(4) }));
    SItmAbility shot = Ability(2, 1);
    shot.nMaxCharges = 1;
    shot.nChargeBehaviour = 1;
    put("ZZARROW", Item(5, { shot }, 0x4, 40));
    put("ZZARRW2", Item(5, { Ability(2, 1), Ability(2, 1) }, 0x4, 40));
    put("ZZSLING", Item(18, { Ability(4) }));
    put("ZZBULLT", Item(5, { Ability(2, 3) }, 0x4, 40));
    put("ZZDART", Item(24, { Ability(2, 0) }, 0x4, 20));
    put("ZZSHLD", Item(12, {}));
    put("ZZWAND", Charged(3, 0));
    put("ZZPOTN", Charged(1, 1));
    put("ZZMORPH", Charged(1, 2, "ZZEMPTY"));
    put("ZZBLANK", Charged(1, 2));
    put("ZZEMPTY", Item(0, {}));
    put("ZZROD", Charged(0, 1));
    put("ZZMOVE", Item(0, {}, 0x4));
    put("ZZMOVE1", Item(0, {}, 0x4 | 0x1));
    put("ZZSTAY", Item(0, {}, 0));
    put("ZZBAG", Item(36, {}, 0x4));
    set.Record("ZZBAG", "STO", Bag("ZZMOVE"));
    put("ZZRING", Item(10, {}));
    SItmFile gold = Item(0, {}, 0x4, 65535);
    put("MISC07", gold);
}

// A new item of the name in the slot (the one there deleted); nullptr empties it.
inline CItem* Put(CGameSprite& sprite, int nSlot, const char* szItem, WORD nCount = 1, DWORD dwOwnFlags = 0)
{
    delete sprite.m_equipment.m_items[nSlot];
    CItem* pItem = szItem != nullptr ? new CItem(CResRef(szItem), nCount, 0, 0, 0, dwOwnFlags) : nullptr;
    sprite.m_equipment.m_items[nSlot] = pItem;
    return pItem;
}

// The slot's item name ("" for none).
inline std::string At(CGameSprite& sprite, int nSlot)
{
    const CItem* pItem = sprite.m_equipment.m_items[nSlot];
    return pItem != nullptr ? std::string(pItem->GetResRef().GetTerminated().c_str()) : std::string();
}

// Runs one pass of the action through the creature's dispatch.
inline SHORT Run(CGameSprite& sprite, SHORT nAction, LONG nFirst = 0, const char* szString1 = "")
{
    CAIAction action(nAction);
    action.m_specificID = nFirst;
    action.m_string1 = szString1;
    sprite.SetCurrAction(action);
    return sprite.ExecuteAction();
}

} // namespace ItemHandlersBed
