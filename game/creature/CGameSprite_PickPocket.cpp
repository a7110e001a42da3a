// CGameSprite: action 25, a thief walks up to a creature and tries to steal one item from it. The
// roll, the slot walk and the gold outcome draw rand() in that order. A failed attempt makes the
// target treat the thief as its attacker; a success copies the item into the thief's first free
// slot here and asks the target's machine to take it out of the target's.
//
// Threads: the game-loop thread, with the thief held under a THREAD_ASYNCH deny by its area and
// the target by the dispatcher's share. The target is only read; its changes go out as messages.
#include "CGameSprite.h"

#include <cstdlib>

#include "AIStrings.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CItem.h"
#include "CMessageDialogInterrupt.h"
#include "CMessageHandler.h"
#include "CMessagePartyGold.h"
#include "CMessageRemoveItem.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"

namespace {

using Equipment = CGameSpriteEquipment;

// Thieving is the action bar's button 1 among the disabled buttons.
constexpr INT POCKET_THIEVING_BUTTON = 1;
// The target is attacked: it remembers the thief as its attacker.
constexpr SHORT POCKET_TRIGGER_ATTACKED = 2;
// A target of this skill cannot be robbed.
constexpr LONG POCKET_UNROBBABLE = 255;
// Within this box distance in cells, and in sight, the thief makes its attempt.
constexpr LONG POCKET_REACH_CELLS = 2;
constexpr BYTE POCKET_EA_DIALOG_LIMIT = 30;
// Item flags: the instance's "not stealable" and "undroppable", the ITM header's "droppable".
constexpr DWORD POCKET_ITEM_UNSTEALABLE = 0x2;
constexpr DWORD POCKET_ITEM_UNDROPPABLE = 0x8;
constexpr DWORD POCKET_FILE_DROPPABLE = 0x4;
constexpr WORD POCKET_ITEM_TYPE_BAG = 36;
// Where a stolen item goes: a party thief's inventory, or any other thief's miscellaneous slots.
constexpr SHORT POCKET_PARTY_FIRST = 18;
constexpr SHORT POCKET_PARTY_LAST = 33;
constexpr SHORT POCKET_OTHER_FIRST = 15;
constexpr SHORT POCKET_OTHER_LAST = 34;
// The gold mode of CMessagePartyGold that adds.
constexpr BYTE POCKET_GOLD_ADD = 1;

enum EPocketFeedBack : WORD {
    POCKET_DISABLED = 30,
    POCKET_ENEMY = 31,
    POCKET_FAILED = 32,
    POCKET_NOTHING = 33,
    POCKET_NO_ROOM = 34,
    POCKET_STOLEN = 35,
};

// Items bound to named companions: never stolen from them.
const struct {
    const char* szName;
    const char* szItem;
} POCKET_BOUND_ITEMS[] = {
    { "TORVE", "MISC84" },
    { "PELSA", "MISC88" },
    { "HASKO", "MISC89" },
};

void PocketFeedBack(CGameSprite& sprite, WORD nCode)
{
    sprite.FeedBack(nCode, 0, 0, 0, -1, 0, CString());
}

// A slot that is never robbed: the fist, the worn armour pieces and shield, the wielded weapon
// and the launcher it fires from.
BOOL PocketSlotExcluded(SHORT nSlot, SHORT nWielded, SHORT nLauncher)
{
    switch (nSlot) {
    case Equipment::SLOT_FIST:
    case Equipment::SLOT_ARMOR:
    case Equipment::SLOT_BELT:
    case Equipment::SLOT_BOOTS:
    case Equipment::SLOT_CLOAK:
    case Equipment::SLOT_GAUNTLETS:
    case Equipment::SLOT_HELMET:
    case Equipment::SLOT_SHIELD:
        return TRUE;
    default:
        return nSlot == nWielded || nSlot == nLauncher;
    }
}

BOOL PocketItemStealable(CItem& item, const CString& sOwner)
{
    if ((item.GetFlags() & (POCKET_ITEM_UNSTEALABLE | POCKET_ITEM_UNDROPPABLE)) != 0
        || (item.GetFlagsFile() & POCKET_FILE_DROPPABLE) == 0 || item.GetItemType() == POCKET_ITEM_TYPE_BAG) {
        return FALSE;
    }
    for (const auto& bound : POCKET_BOUND_ITEMS) {
        if (sOwner.CompareNoCase(bound.szName) == 0 && item.GetResRef() == CResRef(bound.szItem)) {
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

SHORT CGameSprite::PickPocket(CGameSprite* pTarget)
{
    // 1.
    if (pTarget == nullptr || !pTarget->m_bScheduled || !pTarget->m_bEnabled || !pTarget->m_bActive) {
        return ACTION_FAILED;
    }
    // 2.
    CDerivedStats* pStats = GetActiveStats();
    if (pStats->m_disabledButtons[POCKET_THIEVING_BUTTON] != 0) {
        PocketFeedBack(*this, POCKET_DISABLED);
        return ACTION_FAILED;
    }
    // 3.
    if (pTarget->GetAIType().OfType(m_typeAI.GetEnemyFilter(), FALSE, FALSE, FALSE)) {
        PocketFeedBack(*this, POCKET_ENEMY);
        return ACTION_FAILED;
    }
    // 4. A target held in a conversation.
    if (pTarget->m_nDialogStateA != 0) {
        return ACTION_FAILED;
    }
    // 5. Close enough and in sight, else walk on.
    const CPoint cellThief(m_pos.x / 16, m_pos.y / 12);
    const CPoint cellTarget(pTarget->m_pos.x / 16, pTarget->m_pos.y / 12);
    const BOOL bInSight = m_pArea != nullptr
        && m_pArea->CheckLOS(pTarget->m_pos, m_pos, GetTerrainTable(), FALSE, GetVisualRange());
    if (GetBoxDistance(cellThief, cellTarget) > POCKET_REACH_CELLS || !bInSight) {
        const SHORT nWalk = MoveToObject(pTarget);
        return nWalk == ACTION_DONE ? ACTION_INTERRUPTABLE : nWalk;
    }
    // 6. Every attempt reveals the thief.
    RevealIfInvisible();
    // 7., 8.
    const LONG nRoll = (static_cast<LONG>(std::rand()) * 100 >> 15) + 1;
    CDerivedStats* pTargetStats = pTarget->GetActiveStats();
    const LONG nResistance = pTargetStats->m_nPickPocket;
    if (nRoll == 100 || nRoll >= static_cast<LONG>(pStats->m_nPickPocket) - nResistance
        || nResistance == POCKET_UNROBBABLE) {
        PocketFeedBack(*this, POCKET_FAILED);
        SessionServices::SendGameMessage(
            new CMessageSetTrigger(CAITrigger(POCKET_TRIGGER_ATTACKED, m_typeAI, 0), m_id, pTarget->m_id));
        if (m_typeAI.GetEA() <= POCKET_EA_DIALOG_LIMIT
            && (pTarget->InDialog() || pTarget->m_nDialogStateB != 0)) {
            SessionServices::SendGameMessage(new CMessageDialogInterrupt(0, m_id, pTarget->m_id));
        }
        return ACTION_DONE;
    }
    // 9. The slot walk: up from an even start, down from an odd one, once round.
    const SHORT nStart = static_cast<SHORT>(static_cast<LONG>(std::rand()) * Equipment::NUM_SLOTS >> 15);
    const SHORT nStep = nStart % 2 == 0 ? 1 : Equipment::NUM_SLOTS - 1;
    const SHORT nWielded = pTarget->m_equipment.m_selectedWeapon;
    const SHORT nLauncher = pTarget->GetLauncherSlot(nWielded, pTarget->m_equipment.m_selectedWeaponAbility);
    const CString sOwner = pTarget->GetName();
    SHORT nSlot = nStart;
    CItem* pItem = nullptr;
    do {
        CItem* pCandidate = pTarget->m_equipment.m_items[nSlot];
        if (!PocketSlotExcluded(nSlot, nWielded, nLauncher) && pCandidate != nullptr
            && PocketItemStealable(*pCandidate, sOwner)) {
            pItem = pCandidate;
            break;
        }
        nSlot = static_cast<SHORT>((nSlot + nStep) % Equipment::NUM_SLOTS);
    } while (nSlot != nStart);
    if (pItem == nullptr) {
        PocketFeedBack(*this, POCKET_NOTHING);
        return ACTION_DONE;
    }
    // 10. One attempt in three of a thief outside the party ends with 1 to 5 gold instead of the
    // item, counted into the party's gold; the target keeps its item. A party thief takes no gold.
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    const BOOL bPartyThief = pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1;
    const LONG nGoldDraw = static_cast<LONG>(std::rand()) * 3 >> 15;
    if (nGoldDraw == 0 && !bPartyThief) {
        const LONG nGold = (static_cast<LONG>(std::rand()) * 5 >> 15) + 1;
        SessionServices::SendGameMessage(new CMessagePartyGold(TRUE, POCKET_GOLD_ADD, nGold, m_id, m_id));
        PocketFeedBack(*this, POCKET_STOLEN);
        return ACTION_DONE;
    }
    // 11.
    const SHORT nFirst = bPartyThief ? POCKET_PARTY_FIRST : POCKET_OTHER_FIRST;
    const SHORT nLast = bPartyThief ? POCKET_PARTY_LAST : POCKET_OTHER_LAST;
    SHORT nFree = -1;
    for (SHORT n = nFirst; n <= nLast; n++) {
        if (m_equipment.m_items[n] == nullptr) {
            nFree = n;
            break;
        }
    }
    if (nFree == -1) {
        PocketFeedBack(*this, POCKET_NO_ROOM);
        return ACTION_FAILED;
    }
    m_equipment.m_items[nFree] = new CItem(*pItem);
    SessionServices::SendGameMessage(new CMessageRemoveItem(nSlot, m_id, pTarget->m_id));
    PocketFeedBack(*this, POCKET_STOLEN);
    return ACTION_DONE;
}
