// The item opcodes: they create, wield, destroy, replace, uncurse and drop the items of a creature,
// and the shared routine that takes an item out of a slot for good.
//
// An item that leaves a creature goes to the game's disposable items (deleted on the render path),
// never deleted at once, except the old item that a replacement (143) overwrites. The created
// items of 111, 122 and 143 outlive their effect; a timed one is taken away again by a prepared
// destroy effect (112 or 123) that waits, delayed, for the rest of this effect's duration.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area.
#include "CGameEffect.h"
#include "CGameEffectOpcodes.h"

#include <algorithm>

#include "CGameSprite.h"
#include "CItem.h"
#include "CKeyTable.h"
#include "CMessageSetEquipment.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace {

// Effect ids of the prepared destroy effects.
constexpr WORD EFFECT_DESTROY_WEAPON = 112;
constexpr WORD EFFECT_DESTROY_ITEM = 123;
// Effect id of the create-item form that wears out instead of being destroyed.
constexpr DWORD EFFECT_CREATE_ITEM_WEARING = 255;
// Effect id that remove curse also ends on the creature.
constexpr WORD EFFECT_CURSE_LINKED = 283;
// The slot that holds a created weapon, the weapon slots, the pack.
constexpr SHORT SLOT_CREATED_WEAPON = 34;
constexpr SHORT SLOT_WEAPON_FIRST = 35;
constexpr SHORT SLOT_WEAPON_LAST = 38;
constexpr SHORT SLOT_WORN_LAST = 9;
constexpr SHORT SLOT_MISC_FIRST = 15;
constexpr SHORT SLOT_INVENTORY_FIRST = 18;
constexpr SHORT SLOT_INVENTORY_LAST = 33;
// ITM header flags and the instance flag of an item that must stay.
constexpr DWORD ITM_FLAG_FIXED = 0x01;
constexpr DWORD ITM_FLAG_DROPPABLE = 0x04;
constexpr DWORD ITM_FLAG_CURSED = 0x10;
constexpr DWORD ITEM_FLAG_UNDROPPABLE = 0x08;
// Action-bar states refreshed after a weapon change.
constexpr BYTE BUTTONS_WEAPONS = 101;
constexpr BYTE BUTTONS_ANY = 255;
// The ability reference kind of an item's ability.
constexpr BYTE ABILITY_TYPE_ITEM = 2;
// The ITM resource type.
constexpr WORD RES_TYPE_ITM = 1005;
// The sound of a destroyed created weapon.
constexpr const char* SOUND_WEAPON_GONE = "EFF_M02";

COmnGame* Game() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

DWORD GameTime()
{
    COmnGame* pGame = Game();
    return pGame != nullptr ? pGame->GetWorldTimer().m_gameTime.load() : 0;
}

void ItemsLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// The item goes to the game's disposable items (deleted on the render path).
void Dispose(CItem* pItem)
{
    COmnGame* pGame = Game();
    if (pGame != nullptr) {
        pGame->AddDisposableItem(pItem);
    } else {
        delete pItem;
    }
}

// The creature's new equipment to the other machines; the handler sends it only in a session and
// only from the machine that controls the creature.
void SendEquipment(CGameSprite* pSprite)
{
    CMessage* pMessage = new CMessageSetEquipment(pSprite, pSprite->m_id, pSprite->m_id);
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// Whether the item was built: a name that names an existing ITM resource.
BOOL ItemBuilt(CItem* pItem) { return pItem != nullptr && pItem->GetRes() != nullptr && !(pItem->GetResRef() == CResRef()); }

// The effect that takes a created item away when the creating effect's time is up: effect id
// nEffectId, delayed-permanent (timing 4) for the seconds the creating effect has left, no source,
// no target; m_resource names the item.
CGameEffect* PrepareDestroyEffect(const CGameEffect& creator, WORD nEffectId, const CResRef& item)
{
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, nEffectId);
    record.timing = static_cast<WORD>(CGameEffect::TIMING_DELAY_PERMANENT);
    // The seconds that remain, as an unsigned division of the ticks left.
    record.duration = (creator.m_duration - GameTime()) / 15;
    CGameEffect* pEffect = CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
    if (pEffect != nullptr) {
        pEffect->m_resource = item;
    }
    return pEffect;
}

// Hands the prepared effect to the creature unless the creating effect is permanent, in which case
// the created item stays for good and the prepared effect is deleted.
void HandOverDestroyEffect(const CGameEffect& creator, CGameEffect* pPrepared, CGameSprite* pSprite)
{
    if (pPrepared == nullptr) {
        return;
    }
    if (creator.m_timing == CGameEffect::TIMING_PERMANENT) {
        delete pPrepared;
        return;
    }
    pSprite->AddEffect(pPrepared, 1, TRUE, TRUE);
}

} // namespace

void CGameEffect::DestroyItemInSlot(CGameSprite* pSprite, SHORT nSlot)
{
    if (pSprite == nullptr || nSlot < 0 || nSlot >= CGameSpriteEquipment::NUM_SLOTS) {
        return;
    }
    CItem*& rSlot = pSprite->m_equipment.m_items[nSlot];
    CItem* pItem = rSlot;
    if (pItem == nullptr) {
        return;
    }
    rSlot = nullptr;
    pItem->Unequip(pSprite, nSlot, TRUE, FALSE);
    Dispose(pItem);
    SendEquipment(pSprite);

    if (nSlot == pSprite->m_equipment.m_selectedWeapon) {
        pSprite->EquipBestMeleeWeapon();
    }
}

// ---- 26: remove curse ----

BOOL CGameEffectRemoveCurse::ApplyEffect(CGameSprite* pSprite)
{
    CGameSpriteEquipment& equipment = pSprite->m_equipment;
    const SHORT nLauncher = pSprite->GetLauncherSlot(equipment.m_selectedWeapon, equipment.m_selectedWeaponAbility);
    COmnGame* pGame = Game();
    const BOOL bParty = pGame != nullptr && pGame->GetCharacterPortraitNum(pSprite->m_id) != -1;
    BOOL bRechoose = FALSE;
    for (SHORT nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
        CItem* pItem = equipment.m_items[nSlot];
        if (pItem == nullptr || (pItem->GetFlagsFile() & ITM_FLAG_CURSED) == 0) {
            continue;
        }
        // Off the body first.
        if (nSlot <= SLOT_WORN_LAST) {
            pSprite->UnequipSlot(nSlot);
        } else if (nSlot == equipment.m_selectedWeapon) {
            pSprite->UnequipSlot(nSlot);
            pSprite->RefreshQuickSlots(
                ABILITY_TYPE_ITEM, nSlot, static_cast<SHORT>(equipment.m_selectedWeaponAbility), 0, TRUE);
            pSprite->UpdateButtonArray(BUTTONS_ANY);
            bRechoose = TRUE;
        } else if (nSlot == nLauncher) {
            pSprite->UnequipSlot(nSlot);
            bRechoose = TRUE;
        }
        // Then into the pack: a party member's from the front, any other creature's from the back
        // (the created-weapon slot first); the ground pile when the pack is full.
        SHORT nFree = -1;
        if (bParty) {
            for (SHORT n = SLOT_INVENTORY_FIRST; n <= SLOT_INVENTORY_LAST && nFree == -1; n++) {
                if (equipment.m_items[n] == nullptr) {
                    nFree = n;
                }
            }
        } else {
            for (SHORT n = SLOT_CREATED_WEAPON; n >= SLOT_MISC_FIRST && nFree == -1; n--) {
                if (equipment.m_items[n] == nullptr) {
                    nFree = n;
                }
            }
        }
        equipment.m_items[nSlot] = nullptr;
        if (nFree != -1) {
            equipment.m_items[nFree] = pItem;
        } else {
            pSprite->GiveItemToContainer(pItem);
        }
    }
    if (bRechoose) {
        pSprite->EquipBestMeleeWeapon();
    }
    pSprite->m_timedEffects.RemoveAllOfType(
        pSprite, EFFECT_CURSE_LINKED, pSprite->m_timedEffects.GetPosCurrent(), -1, CResRef());
    pSprite->m_equipedEffects.RemoveAllOfType(
        pSprite, EFFECT_CURSE_LINKED, pSprite->m_equipedEffects.GetPosCurrent(), -1, CResRef());
    SendEquipment(pSprite);
    m_done = TRUE;
    return TRUE;
}

// ---- 111: create weapon ----

BOOL CGameEffectCreateWeapon::ApplyEffect(CGameSprite* pSprite)
{
    CGameEffect* pPrepared = PrepareDestroyEffect(*this, EFFECT_DESTROY_WEAPON, m_resource);
    m_param1 = std::max<LONG>(m_param1, 1);
    const WORD nUses = static_cast<WORD>(m_param1);
    CItem* pItem = new CItem(m_resource, nUses, nUses, nUses, 0, 0);
    if (!ItemBuilt(pItem)) {
        // No such item: nothing changes, and the effect is over.
        delete pItem;
        delete pPrepared;
        m_done = TRUE;
        return TRUE;
    }
    if (pPrepared != nullptr) {
        pPrepared->m_resource = pItem->GetResRef();
    }
    if (pSprite->m_equipment.m_items[SLOT_CREATED_WEAPON] != nullptr) {
        CGameEffect::DestroyItemInSlot(pSprite, SLOT_CREATED_WEAPON);
    }
    pSprite->m_equipment.m_items[SLOT_CREATED_WEAPON] = pItem;
    pSprite->SelectWeaponAbility(SLOT_CREATED_WEAPON, 0, TRUE, TRUE);
    HandOverDestroyEffect(*this, pPrepared, pSprite);
    pSprite->UpdateButtonArray(BUTTONS_WEAPONS);
    pSprite->UpdateButtonArray(BUTTONS_ANY);
    m_done = TRUE;
    return TRUE;
}

// ---- 112: destroy weapon ----

BOOL CGameEffectDestroyWeapon::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->m_bColorEffectsDirty = TRUE;
    pSprite->m_bColorRangesDirty = TRUE;
    pSprite->m_bAppearanceDirty = TRUE;
    CGameSpriteEquipment& equipment = pSprite->m_equipment;
    for (SHORT nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
        CItem* pItem = equipment.m_items[nSlot];
        if (pItem == nullptr || !(pItem->GetResRef() == m_resource)) {
            continue;
        }
        // Only the first match goes.
        pItem->Unequip(pSprite, nSlot, TRUE, FALSE);
        equipment.m_items[nSlot] = nullptr;
        Dispose(pItem);
        SendEquipment(pSprite);
        if (nSlot == equipment.m_selectedWeapon) {
            pSprite->EquipBestMeleeWeapon();
        }
        if (nSlot >= SLOT_WEAPON_FIRST && nSlot <= SLOT_WEAPON_LAST) {
            pSprite->m_quickWeapons[nSlot - SLOT_WEAPON_FIRST] = CButtonData();
        }
        pSprite->UpdateButtonArray(BUTTONS_WEAPONS);
        pSprite->UpdateButtonArray(BUTTONS_ANY);
        pSprite->m_bRefreshStats = TRUE;
        PlaySound(CResRef(SOUND_WEAPON_GONE), pSprite);
        m_done = TRUE;
        return TRUE;
    }
    pSprite->m_bRefreshStats = TRUE;
    m_done = TRUE;
    return TRUE;
}

// ---- 113: equip weapon ----

// Does nothing; the effect lasts until its timing ends it.
BOOL CGameEffectEquipWeapon::ApplyEffect(CGameSprite* /*pSprite*/) { return TRUE; }

// ---- 122 and 255: create item ----

BOOL CGameEffectCreateItem::ApplyEffect(CGameSprite* pSprite)
{
    const BOOL bWearing = m_effectId == EFFECT_CREATE_ITEM_WEARING;
    CGameEffect* pPrepared = nullptr;
    WORD nWear = 0;
    if (bWearing) {
        // The item wears out when the effect's time is up.
        const LONG nLeft = static_cast<LONG>((m_duration - GameTime()) & 0xFFFF);
        nWear = static_cast<WORD>(std::max<LONG>(nLeft / 15, 1));
    } else {
        pPrepared = PrepareDestroyEffect(*this, EFFECT_DESTROY_ITEM, m_resource);
    }
    CKeyTable* pKeys = g_pTessel != nullptr ? g_pTessel->cDimm.GetKeyTable() : nullptr;
    if (pKeys == nullptr || pKeys->FindKey(m_resource, RES_TYPE_ITM, TRUE) == nullptr) {
        delete pPrepared;
        m_done = TRUE;
        return TRUE;
    }
    CItem* pItem = new CItem(m_resource, static_cast<WORD>(m_param1), static_cast<WORD>(m_param3),
        static_cast<WORD>(m_param4), nWear, 0);
    if (pPrepared != nullptr) {
        pPrepared->m_resource = pItem->GetResRef();
    }
    pSprite->AddItemToInventory(pItem, 1, TRUE, TRUE, 0);
    if (bWearing) {
        delete pPrepared;
    } else {
        HandOverDestroyEffect(*this, pPrepared, pSprite);
    }
    SendEquipment(pSprite);
    m_done = TRUE;
    return TRUE;
}

// ---- 123: destroy item ----

BOOL CGameEffectDestroyItem::ApplyEffect(CGameSprite* pSprite)
{
    CGameSpriteEquipment& equipment = pSprite->m_equipment;
    for (SHORT nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
        CItem* pItem = equipment.m_items[nSlot];
        if (pItem == nullptr || !(pItem->GetResRef() == m_resource)) {
            continue;
        }
        // Only the first match goes; the wielded weapon is not chosen again.
        equipment.m_items[nSlot] = nullptr;
        pItem->Unequip(pSprite, nSlot, TRUE, FALSE);
        Dispose(pItem);
        pSprite->m_bRefreshStats = TRUE;
        for (SHORT nAbility = 0; nAbility < 3; nAbility++) {
            pSprite->RefreshQuickSlots(ABILITY_TYPE_ITEM, nSlot, nAbility, 0, TRUE);
        }
        pSprite->UpdateButtonArray(BUTTONS_ANY);
        m_done = TRUE;
        return TRUE;
    }
    pSprite->m_bRefreshStats = TRUE;
    m_done = TRUE;
    return TRUE;
}

// ---- 143: replace item ----

BOOL CGameEffectReplaceItem::ApplyEffect(CGameSprite* pSprite)
{
    // A slot outside the equipment is refused.
    if (m_param1 < 0 || m_param1 >= CGameSpriteEquipment::NUM_SLOTS) {
        CString sLine;
        sLine.Format("CGameEffectReplaceItem: slot %ld is not an equipment slot", static_cast<long>(m_param1));
        ItemsLogLine(sLine);
        m_done = TRUE;
        return TRUE;
    }
    const SHORT nSlot = static_cast<SHORT>(m_param1);
    CGameEffect* pPrepared = PrepareDestroyEffect(*this, EFFECT_DESTROY_ITEM, m_resource);
    CItem* pItem = new CItem(m_resource, 0, 0, 0, 0, 0);
    if (!ItemBuilt(pItem)) {
        // Tried again at the next pass.
        delete pItem;
        delete pPrepared;
        return TRUE;
    }
    if (pPrepared != nullptr) {
        pPrepared->m_resource = pItem->GetResRef();
    }
    if (CItem* pOld = pSprite->m_equipment.m_items[nSlot]) {
        pSprite->UnequipSlot(nSlot);
        pSprite->m_equipment.m_items[nSlot] = nullptr;
        delete pOld;
    }
    pSprite->m_equipment.m_items[nSlot] = pItem;
    pSprite->EquipSlot(nSlot);
    HandOverDestroyEffect(*this, pPrepared, pSprite);
    m_done = TRUE;
    return TRUE;
}

// ---- 149, 150: identify, detect traps ----

BOOL CGameEffectIdentify::ApplyEffect(CGameSprite* /*pSprite*/)
{
    m_done = TRUE;
    return TRUE;
}

BOOL CGameEffectDetectTraps::ApplyEffect(CGameSprite* /*pSprite*/)
{
    m_done = TRUE;
    return TRUE;
}

// ---- 264: drop an item ----

BOOL CGameEffectOp264::ApplyEffect(CGameSprite* pSprite)
{
    m_done = TRUE;
    const SHORT nFirst = m_param2 == 1 ? SLOT_WEAPON_FIRST : 0;
    for (SHORT nSlot = nFirst; nSlot <= SLOT_WEAPON_LAST; nSlot++) {
        CItem* pItem = pSprite->m_equipment.m_items[nSlot];
        if (nSlot == CGameSprite::SLOT_FIST || pItem == nullptr) {
            continue;
        }
        const DWORD dwFlags = pItem->GetFlagsFile();
        if ((dwFlags & ITM_FLAG_DROPPABLE) != 0 && (dwFlags & ITM_FLAG_FIXED) == 0
            && (pItem->GetFlags() & ITEM_FLAG_UNDROPPABLE) == 0) {
            pSprite->DropItem(nSlot);
            break;
        }
    }
    return TRUE;
}

// ---- construction and copy ----

// ---- CGameEffectRemoveCurse (26) ----

CGameEffectRemoveCurse::CGameEffectRemoveCurse(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveCurse::Copy()
{
    return CopyAs<CGameEffectRemoveCurse>();
}

// ---- CGameEffectCreateWeapon (111) ----

CGameEffectCreateWeapon::CGameEffectCreateWeapon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCreateWeapon::Copy()
{
    return CopyAs<CGameEffectCreateWeapon>();
}

// ---- CGameEffectDestroyWeapon (112) ----

CGameEffectDestroyWeapon::CGameEffectDestroyWeapon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDestroyWeapon::Copy()
{
    return CopyAs<CGameEffectDestroyWeapon>();
}

// ---- CGameEffectEquipWeapon (113) ----

CGameEffectEquipWeapon::CGameEffectEquipWeapon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectEquipWeapon::Copy()
{
    return CopyAs<CGameEffectEquipWeapon>();
}

// ---- CGameEffectCreateItem (122, 255) ----

CGameEffectCreateItem::CGameEffectCreateItem(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCreateItem::Copy()
{
    return CopyAs<CGameEffectCreateItem>();
}

// ---- CGameEffectDestroyItem (123) ----

CGameEffectDestroyItem::CGameEffectDestroyItem(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDestroyItem::Copy()
{
    return CopyAs<CGameEffectDestroyItem>();
}

// ---- CGameEffectReplaceItem (143) ----

CGameEffectReplaceItem::CGameEffectReplaceItem(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectReplaceItem::Copy()
{
    return CopyAs<CGameEffectReplaceItem>();
}

// ---- CGameEffectIdentify (149) ----

CGameEffectIdentify::CGameEffectIdentify(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectIdentify::Copy()
{
    return CopyAs<CGameEffectIdentify>();
}

// ---- CGameEffectDetectTraps (150) ----

CGameEffectDetectTraps::CGameEffectDetectTraps(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDetectTraps::Copy()
{
    return CopyAs<CGameEffectDetectTraps>();
}

// ---- CGameEffectOp264 (264) ----

CGameEffectOp264::CGameEffectOp264(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp264::Copy()
{
    return CopyAs<CGameEffectOp264>();
}
