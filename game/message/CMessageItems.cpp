// The item messages: CMessageGiveItem, CMessageRemoveItem, CMessageUseItemCharge,
// CMessageReplaceItem, CMessageSetEquipment and CMessagePartyGold. The four that change a creature
// run on the machine that controls it and then send the creature's whole equipment to the others
// (CMessageSetEquipment); the gold runs on every machine.
#include "CMessageGiveItem.h"
#include "CMessagePartyGold.h"
#include "CMessageRemoveItem.h"
#include "CMessageReplaceItem.h"
#include "CMessageSetEquipment.h"
#include "CMessageUseItemCharge.h"

#include <algorithm>

#include "CButtonData.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameSpriteEquipment.h"
#include "CMessageHandler.h"
#include "CMessagePlaySoundSet.h"
#include "CMessageWire.h"
#include "COmnGame.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "MessageFamilyWire.h"
#include "TsLog.h"

using namespace MessageFamilyWire;

namespace {

constexpr INT NUM_SLOTS = CGameSpriteEquipment::NUM_SLOTS;
// The inventory slots a given item may take.
constexpr SHORT INVENTORY_FIRST = 18;
constexpr SHORT INVENTORY_LAST = 33;
constexpr INT QUIVER_FIRST = 11;
constexpr INT QUIVER_LAST = 14;
constexpr INT WEAPON_FIRST = CGameSpriteEquipment::SLOT_WEAPON;
constexpr INT WEAPON_LAST = NUM_SLOTS - 1;
// ITM flag bit 0: an item the inventory keeps before others when it is full.
constexpr DWORD ITM_FLAG_KEPT = 0x1;
// The creature's feedback and the game's line for an item dropped from a full inventory, and the
// sound-set line the party member says.
constexpr WORD FEEDBACK_INVENTORY_FULL = 48;
constexpr WORD GAME_FEEDBACK_INVENTORY_FULL = 8;
constexpr BYTE SOUND_INVENTORY_FULL = 40;
// The game's line that shows the gold gained or lost.
constexpr WORD GAME_FEEDBACK_GOLD = 1;
// Every unit of an item taken out of a bag.
constexpr INT ALL_UNITS = 0x7FFFFFFF;
// The most gold the party holds.
constexpr LONGLONG MAX_GOLD = 0xFFFFFFFFLL;

void Send(CMessage* pMessage)
{
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

CTavrelEngine* ActiveScreen()
{
    return g_pTavrelTessel != NULL ? dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine) : NULL;
}

void UpdateCharacterStatus(LONG id)
{
    if (CTavrelEngine* pScreen = ActiveScreen()) {
        pScreen->UpdateCharacterStatus(id);
    }
}

// The creature's whole equipment to the other machines (caller and target its own id).
void SendEquipment(CGameSprite* pSprite)
{
    Send(new CMessageSetEquipment(pSprite, pSprite->m_id, pSprite->m_id));
}

void Dispose(CItem* pItem)
{
    COmnGame* pGame = Game();
    if (pItem == NULL) {
        return;
    }
    if (pGame != NULL) {
        pGame->AddDisposableItem(pItem);
    } else {
        delete pItem;
    }
}

// A new item holding the item's name, use counts, wear and flags as they stand.
CItem* NewCopy(const CItem& item)
{
    CItem* pItem = new CItem();
    pItem->Set(item);
    return pItem;
}

// The item a received layout gives, copied into the member item; a refusal is logged.
BOOL ReadItemInto(CReadStream& in, const char* szClass, CItem& item)
{
    const char* szReason = NULL;
    return CMessageWire::ReadItemInto(in, item, &szReason) || Refuse(szClass, szReason);
}

// The first empty inventory slot, or -1.
SHORT FirstFreeInventorySlot(const CGameSprite& sprite)
{
    for (SHORT n = INVENTORY_FIRST; n <= INVENTORY_LAST; n++) {
        if (sprite.m_equipment.m_items[n] == NULL) {
            return n;
        }
    }
    return -1;
}

// A full inventory: the new item takes a slot and the item it pushes out goes to the ground pile
// at the creature's cell, with the feedback (and, when bSpeak, the party member's line).
void PlaceInFullInventory(CGameSprite* pSprite, const CItem& item, BOOL bSpeak)
{
    CItem* pNew = NewCopy(item);
    SHORT nSlot = INVENTORY_FIRST;
    if ((pNew->GetFlagsFile() & ITM_FLAG_KEPT) != 0) {
        for (SHORT n = INVENTORY_FIRST; n <= INVENTORY_LAST; n++) {
            CItem* pHeld = pSprite->m_equipment.m_items[n];
            if (pHeld != NULL && (pHeld->GetFlagsFile() & ITM_FLAG_KEPT) == 0) {
                nSlot = n;
                break;
            }
        }
    }
    CItem* pOld = pSprite->m_equipment.m_items[nSlot];
    pSprite->m_equipment.m_items[nSlot] = pNew;
    pSprite->EquipSlot(nSlot);
    pSprite->FeedBack(FEEDBACK_INVENTORY_FULL, 0, 0, 0, -1, 0, CString());
    if (pOld != NULL) {
        pSprite->GiveItemToContainer(pOld);
    }
    COmnGame* pGame = Game();
    if (pGame != NULL && pGame->GetCharacterPortraitNum(pSprite->m_id) != -1) {
        pGame->FeedBack(GAME_FEEDBACK_INVENTORY_FULL, 0);
        if (bSpeak) {
            Send(new CMessagePlaySoundSet(SOUND_INVENTORY_FULL, 1, 0, pSprite->m_id, pSprite->m_id));
        }
    }
}

BOOL IsFamiliar(LONG id)
{
    COmnGame* pGame = Game();
    return pGame != NULL
        && pGame->m_lstFamiliars.Find(reinterpret_cast<void*>(static_cast<intptr_t>(id))) != NULL;
}

// The received item and the creature's differ in presence, name, a use count, wear or flags.
BOOL SlotChanged(const CItem* pNew, const CItem* pOld)
{
    if ((pNew == NULL) != (pOld == NULL)) {
        return TRUE;
    }
    if (pNew == NULL) {
        return FALSE;
    }
    return pNew->GetResRef() != pOld->GetResRef() || pNew->m_useCount1 != pOld->m_useCount1
        || pNew->m_useCount2 != pOld->m_useCount2 || pNew->m_useCount3 != pOld->m_useCount3
        || pNew->m_wear != pOld->m_wear || pNew->m_flags != pOld->m_flags;
}

BOOL IsHost()
{
    return IsSessionOpen() && g_pTavrelTessel->m_cMessageHandler.Network().GetSessionHosting();
}

} // namespace

// ---- CMessageGiveItem ----

CMessageGiveItem::CMessageGiveItem(const CItem& item, LONG caller, LONG target)
    : CMessage(caller, target)
{
    m_item.Set(item);
}

void CMessageGiveItem::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        CMessageWire::WriteItem(out, m_item);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageGiveItem::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageGiveItem";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId) || !ReadItemInto(in, CLASS, m_item)) {
        return FALSE;
    }
    return Finish(in, CLASS);
}

BOOL CMessageGiveItem::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) {
        COmnGame* pGame = Game();
        if (IsFamiliar(pSprite->m_id) && pGame != NULL) {
            // The party's first character gets a copy of what its familiar is given.
            Send(new CMessageGiveItem(m_item, pSprite->m_id, pGame->m_characterPortraits[0]));
        }
        const SHORT nSlot = FirstFreeInventorySlot(*pSprite);
        if (nSlot >= 0) {
            pSprite->m_equipment.m_items[nSlot] = NewCopy(m_item);
            pSprite->EquipSlot(nSlot);
            SendEquipment(pSprite);
        } else {
            PlaceInFullInventory(pSprite, m_item, TRUE);
        }
        UpdateCharacterStatus(pSprite->m_id);
    });
}

// ---- CMessageRemoveItem ----

void CMessageRemoveItem::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        out.WriteInt16LE(m_nSlot);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageRemoveItem::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageRemoveItem";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_nSlot = in.ReadInt16LE();
    if (in.Good() && (m_nSlot < 0 || m_nSlot >= NUM_SLOTS)) {
        return Refuse(CLASS, "slot outside 0-38");
    }
    return Finish(in, CLASS);
}

BOOL CMessageRemoveItem::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) {
        // A slot from this machine's own callers is checked as a received one is.
        if (m_nSlot >= 0 && m_nSlot < NUM_SLOTS && pSprite->m_equipment.m_items[m_nSlot] != NULL) {
            CItem* pItem = pSprite->m_equipment.m_items[m_nSlot];
            pSprite->UnequipSlot(m_nSlot);
            pSprite->m_equipment.m_items[m_nSlot] = NULL;
            Dispose(pItem);
            if (m_nSlot == pSprite->m_equipment.m_selectedWeapon) {
                pSprite->EquipBestMeleeWeapon();
            }
        }
        SendEquipment(pSprite);
        UpdateCharacterStatus(pSprite->m_id);
    });
}

// ---- CMessageUseItemCharge ----

void CMessageUseItemCharge::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        out.WriteInt16LE(m_nSlot);
        out.WriteInt16LE(m_nAmount);
        out.WriteInt16LE(m_nAbility);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageUseItemCharge::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageUseItemCharge";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_nSlot = in.ReadInt16LE();
    m_nAmount = in.ReadInt16LE();
    m_nAbility = in.ReadInt16LE();
    if (in.Good() && (m_nAbility < 0 || m_nAbility > 2)) {
        return Refuse(CLASS, "ability outside 0-2");
    }
    return Finish(in, CLASS);
}

BOOL CMessageUseItemCharge::Run()
{
    if (m_nSlot < 0 || m_nSlot >= NUM_SLOTS) {
        return FALSE;
    }
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) {
        if (CItem* pItem = pSprite->m_equipment.m_items[m_nSlot]) {
            // In 16 bits; a count that went below 0 stays at 0.
            WORD nLeft = static_cast<WORD>(pItem->GetUsageCount(m_nAbility) - m_nAmount);
            if ((nLeft & 0x8000) != 0) {
                nLeft = 0;
            }
            pItem->SetUsageCount(m_nAbility, nLeft);
            pSprite->UseItemCharge(m_nSlot, m_nAbility);
        }
        SendEquipment(pSprite);
        UpdateCharacterStatus(pSprite->m_id);
    });
}

// ---- CMessageReplaceItem ----

CMessageReplaceItem::CMessageReplaceItem(const CItem& item, const CResRef& replaced, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_resRef(replaced)
{
    m_item.Set(item);
}

void CMessageReplaceItem::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        CMessageWire::WriteItem(out, m_item);
        CMessageWire::WriteResRefRaw(out, m_resRef);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageReplaceItem::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageReplaceItem";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId) || !ReadItemInto(in, CLASS, m_item)) {
        return FALSE;
    }
    CMessageWire::ReadResRefRaw(in, m_resRef);
    return Finish(in, CLASS);
}

BOOL CMessageReplaceItem::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) {
        CItem** aItems = pSprite->m_equipment.m_items;
        const SHORT nSlot = pSprite->FindItem(m_resRef, 0, FALSE, FALSE);
        if (nSlot >= 0 && nSlot < NUM_SLOTS) {
            CItem* pOld = aItems[nSlot];
            pSprite->UnequipSlot(nSlot);
            aItems[nSlot] = NULL;
            Dispose(pOld);
            if (nSlot >= WEAPON_FIRST && nSlot <= WEAPON_LAST) {
                pSprite->m_quickWeapons[nSlot - WEAPON_FIRST] = CButtonData();
            }
            aItems[nSlot] = NewCopy(m_item);
            pSprite->EquipSlot(nSlot);
            SendEquipment(pSprite);
        } else {
            const SHORT nBag = pSprite->FindItemInBags(m_resRef);
            if (nBag >= 0) {
                pSprite->TakeItemFromBags(m_resRef, ALL_UNITS, nBag);
                pSprite->AddItemToBags(&m_item, nBag);
                SendEquipment(pSprite);
            } else {
                const SHORT nFree = FirstFreeInventorySlot(*pSprite);
                if (nFree >= 0) {
                    aItems[nFree] = NewCopy(m_item);
                    pSprite->EquipSlot(nFree);
                    SendEquipment(pSprite);
                } else {
                    PlaceInFullInventory(pSprite, m_item, FALSE);
                }
            }
        }
        UpdateCharacterStatus(pSprite->m_id);
    });
}

// ---- CMessageSetEquipment ----

CMessageSetEquipment::CMessageSetEquipment(CGameSprite* pSprite, LONG caller, LONG target)
    : CMessage(caller, target)
{
    m_equipment.m_selectedWeapon = CGameSpriteEquipment::SLOT_FIST;
    m_equipment.m_selectedWeaponAbility = 0;
    if (pSprite != NULL) {
        std::copy(
            pSprite->m_equipment.m_items, pSprite->m_equipment.m_items + NUM_SLOTS, m_equipment.m_items);
        m_equipment.m_selectedWeapon = pSprite->m_equipment.m_selectedWeapon;
        m_equipment.m_selectedWeaponAbility = pSprite->m_equipment.m_selectedWeaponAbility;
    }
}

CMessageSetEquipment::~CMessageSetEquipment()
{
    // The block deletes what it still points at: only items this message built.
    if (!m_bOwnsItems) {
        std::fill(m_equipment.m_items, m_equipment.m_items + NUM_SLOTS, nullptr);
    }
}

void CMessageSetEquipment::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    const SHORT nCount = static_cast<SHORT>(std::count_if(
        m_equipment.m_items, m_equipment.m_items + NUM_SLOTS, [](const CItem* p) { return p != NULL; }));
    out.WriteInt16LE(nCount);
    out.WriteUint8(m_equipment.m_selectedWeapon);
    out.WriteUint16LE(m_equipment.m_selectedWeaponAbility);
    for (SHORT n = 0; n < NUM_SLOTS; n++) {
        if (m_equipment.m_items[n] != NULL) {
            out.WriteInt16LE(n);
            CMessageWire::WriteItem(out, *m_equipment.m_items[n]);
        }
    }
    Emit(out, pData, dwSize);
}

BOOL CMessageSetEquipment::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetEquipment";
    // From here on the block holds only items built below.
    std::fill(m_equipment.m_items, m_equipment.m_items + NUM_SLOTS, nullptr);
    m_bOwnsItems = TRUE;
    CReadStream in;
    if (!CMessageWire::BeginBody(in, pData, dwSize) || !CMessageWire::ReadTarget(in, m_targetId, FALSE)) {
        return Refuse(CLASS, "read past the end");
    }
    const SHORT nCount = in.ReadInt16LE();
    const BYTE nWeapon = in.ReadUint8();
    const WORD nAbility = in.ReadUint16LE();
    if (!in.Good()) {
        return Refuse(CLASS, "read past the end");
    }
    if (nCount < 0 || nCount > NUM_SLOTS) {
        return Refuse(CLASS, "item count outside 0-39");
    }
    if (nWeapon >= NUM_SLOTS) {
        return Refuse(CLASS, "weapon slot outside 0-38");
    }
    m_equipment.m_selectedWeapon = nWeapon;
    m_equipment.m_selectedWeaponAbility = nAbility;
    SHORT nLast = -1;
    for (SHORT n = 0; n < nCount; n++) {
        const SHORT nSlot = in.ReadInt16LE();
        if (!in.Good()) {
            return Refuse(CLASS, "read past the end");
        }
        if (nSlot < 0 || nSlot >= NUM_SLOTS) {
            return Refuse(CLASS, "slot outside 0-38");
        }
        if (nSlot <= nLast) {
            // Rising order also rules out a slot given twice.
            return Refuse(CLASS, "slots given twice or out of rising order");
        }
        nLast = nSlot;
        const char* szReason = NULL;
        m_equipment.m_items[nSlot] = CMessageWire::ReadNewItem(in, &szReason);
        if (m_equipment.m_items[nSlot] == NULL) {
            return Refuse(CLASS, szReason);
        }
    }
    return Finish(in, CLASS);
}

BOOL CMessageSetEquipment::Run()
{
    // A message made from this machine's creature points at that creature's own items: it never
    // runs here (its comm type sends it to the others only).
    if (!m_bOwnsItems) {
        return FALSE;
    }
    CGameObject* pObject = NULL;
    if (!GetDeny(m_targetId, &pObject)) {
        return FALSE;
    }
    // A peer's reference may name any object: only a creature has equipment.
    if (pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        ReleaseDeny(m_targetId);
        return FALSE;
    }
    CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
    CGameSpriteEquipment& own = pSprite->m_equipment;
    CItem* pLauncher = NULL;
    if (own.m_selectedWeapon >= NUM_SLOTS || own.m_items[own.m_selectedWeapon] == NULL) {
        pSprite->SelectWeaponAbility(CGameSpriteEquipment::SLOT_FIST, 0, FALSE, FALSE);
    } else {
        SHORT nLauncherSlot = -1;
        pLauncher = pSprite->GetWieldedLauncher(&nLauncherSlot);
    }
    for (INT n = 0; n < NUM_SLOTS; n++) {
        CItem* pNew = m_equipment.m_items[n];
        CItem* pOld = own.m_items[n];
        m_equipment.m_items[n] = NULL;
        if (!SlotChanged(pNew, pOld)) {
            Dispose(pNew);
            continue;
        }
        if (pOld != NULL) {
            const BOOL bWorn = n < CGameSpriteEquipment::NUM_WORN_SLOTS;
            const BOOL bArmed
                = (n >= QUIVER_FIRST && n <= QUIVER_LAST) || (n >= WEAPON_FIRST && n <= WEAPON_LAST);
            if (bWorn || (bArmed && (n == own.m_selectedWeapon || pOld == pLauncher))) {
                pSprite->UnequipSlot(static_cast<SHORT>(n));
            }
            Dispose(pOld);
        }
        own.m_items[n] = pNew;
        if (n < CGameSpriteEquipment::NUM_WORN_SLOTS) {
            pSprite->EquipSlot(static_cast<SHORT>(n));
        }
        if (pNew != NULL && n == own.m_selectedWeapon && own.m_selectedWeaponAbility <= 0xFF) {
            pSprite->SelectWeaponAbility(
                static_cast<BYTE>(n), static_cast<BYTE>(own.m_selectedWeaponAbility), FALSE, TRUE);
        }
    }
    // An ability above 255 names none the weapon choice can take (as the scripts' choice).
    if ((m_equipment.m_selectedWeapon != own.m_selectedWeapon
            || m_equipment.m_selectedWeaponAbility != own.m_selectedWeaponAbility)
        && m_equipment.m_selectedWeaponAbility <= 0xFF) {
        pSprite->SelectWeaponAbility(m_equipment.m_selectedWeapon,
            static_cast<BYTE>(m_equipment.m_selectedWeaponAbility), FALSE, TRUE);
    }
    UpdateCharacterStatus(m_targetId);
    ReleaseDeny(m_targetId);
    return TRUE;
}

// ---- CMessagePartyGold ----

SHORT CMessagePartyGold::GetCommType() const
{
    COmnGame* pGame = Game();
    return pGame != NULL && pGame->m_gameSave.m_bArenaMode != 0 ? COMM_LOCAL : COMM_ALL_RUN;
}

void CMessagePartyGold::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    CWriteStream out;
    out.WriteInt32LE(m_nAmount);
    out.WriteUint8(m_nMode);
    out.WriteUint8(m_bFeedback);
    Emit(out, pData, dwSize);
}

BOOL CMessagePartyGold::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessagePartyGold";
    CReadStream in;
    if (!CMessageWire::BeginBody(in, pData, dwSize)) {
        return Refuse(CLASS, "read past the end");
    }
    m_callerId = CGameObjectArray::INVALID_INDEX;
    m_targetId = CGameObjectArray::INVALID_INDEX;
    m_nAmount = in.ReadInt32LE();
    m_nMode = in.ReadUint8();
    m_bFeedback = in.ReadUint8();
    return Finish(in, CLASS);
}

BOOL CMessagePartyGold::Run()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    // In 64 bits, kept within what the party's 32-bit gold holds.
    LONGLONG nGold = m_nAmount;
    if (m_nMode == 1) {
        if (m_bFeedback != 0 && (!IsSessionOpen() || IsHost())) {
            pGame->FeedBack(GAME_FEEDBACK_GOLD, m_nAmount);
        }
        nGold += static_cast<LONGLONG>(pGame->m_gameSave.m_nPartyGold);
    }
    const DWORD nBefore = pGame->m_gameSave.m_nPartyGold;
    pGame->m_gameSave.m_nPartyGold = static_cast<DWORD>(std::clamp<LONGLONG>(nGold, 0, MAX_GOLD));
    // Every machine tells its party gold's change in its log, as each applies the message.
    if (g_bLoggingOn && nBefore != pGame->m_gameSave.m_nPartyGold) {
        g_logLine.Format("TKMain: party gold %u -> %u\n", static_cast<unsigned>(nBefore),
            static_cast<unsigned>(pGame->m_gameSave.m_nPartyGold));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    if (CTavrelEngine* pScreen = ActiveScreen()) {
        pScreen->UpdatePartyGoldStatus();
    }
    return TRUE;
}
