// CGameSprite: the wielded weapon. SelectWeaponAbility is the one place where the wielded slot and
// ability change: the old weapon's equipping effects (and its launcher's) come off, the new ones go
// on, a launcher choice becomes the first ammunition it shoots, a cursed weapon in hand refuses
// the change, and a choice that cannot be equipped falls back to the previous one or to the fist.
// Action 92 (SelectWeaponAction) goes through it.
//
// The fallbacks form one bounded chain: no choice is tried twice within one call, the chain ends
// on the fist, and a fist that cannot be equipped stays wielded with nothing equipped. (Tried
// recursively, a backpack bow whose arrows need a bow in a weapon slot would hand the choice back
// and forth between bow and arrows until the stack ran out.) The sequence message and the
// statistics request are made once, at the end of the chain.
//
// Threads: whichever thread holds the creature exclusively (the game loop, or the main thread in
// the screens).
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageSetEquipment.h"
#include "CMessageSetSequence.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

// Attack types of an item ability.
constexpr BYTE ATTACK_TYPE_LAUNCHER = 4;
// The byte of an item ability that names the launcher it needs (0 none, 1 bow, 2 crossbow, 3 sling).
constexpr DWORD ABILITY_LAUNCHER_CODE = 0x10;
// The item type of each launcher code's launcher.
constexpr WORD LAUNCHER_TYPE_OF_CODE[4] = { 0, 15, 27, 18 };
// The ITM flag of a cursed item.
constexpr DWORD ITM_FLAG_CURSED = 0x10;
// The feedback of a cursed weapon that cannot be put away.
constexpr WORD FEEDBACK_CURSED = 12;
// The sequence a new weapon starts with.
constexpr BYTE SEQUENCE_READY = 7;
// The ammunition slots, and the abilities of an ammunition item looked at.
constexpr BYTE AMMO_FIRST = 11;
constexpr BYTE AMMO_LAST = 14;
constexpr int AMMO_ABILITIES = 3;

// A copy of one ability record, taken under a demand of the item.
struct SAbility {
    BOOL bPresent = FALSE;
    std::array<BYTE, CItemAbilityView::SIZE> aBytes {};
    BYTE Type() const { return aBytes[0]; }
    const BYTE* Bytes() const { return bPresent ? aBytes.data() : nullptr; }
};

SAbility ReadAbility(CItem* pItem, int nAbility)
{
    SAbility a;
    if (pItem == nullptr || !pItem->Demand()) {
        return a;
    }
    const CItemAbilityView view = pItem->GetAbility(nAbility);
    if (view) {
        a.bPresent = TRUE;
        std::memcpy(a.aBytes.data(), view.GetBytes(), CItemAbilityView::SIZE);
    }
    pItem->Release();
    return a;
}

BOOL IsAmmoSlot(BYTE nSlot) { return nSlot >= AMMO_FIRST && nSlot <= AMMO_LAST; }

void SelectWeaponLog(const char* szText, BYTE nSlot, BYTE nAbility)
{
    if (!g_bLoggingOn) {
        return;
    }
    g_logLine.Format("CGameSprite::SelectWeaponAbility: %s (slot %d, ability %d)\n", szText,
        static_cast<int>(nSlot), static_cast<int>(nAbility));
    LogWrite(&g_logFile, &g_logLine);
    LogFlush(&g_logFile);
}

} // namespace

BOOL CGameSprite::CheckLauncher(const BYTE* pAbility, CItem* pLauncher)
{
    if (pAbility == nullptr) {
        return FALSE;
    }
    const BYTE nCode = pAbility[ABILITY_LAUNCHER_CODE];
    if (nCode == 0) {
        return pLauncher == nullptr;
    }
    if (nCode >= sizeof(LAUNCHER_TYPE_OF_CODE) / sizeof(LAUNCHER_TYPE_OF_CODE[0])) {
        return FALSE;
    }
    const WORD nType = LAUNCHER_TYPE_OF_CODE[nCode];
    if (pLauncher != nullptr) {
        return pLauncher->GetItemType() == nType;
    }
    for (INT nSlot = SLOT_WEAPON; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
        CItem* pItem = m_equipment.m_items[nSlot];
        if (pItem != nullptr && pItem->GetItemType() == nType) {
            return TRUE;
        }
    }
    return FALSE;
}

void CGameSprite::SelectWeaponAbility(BYTE nSlot, BYTE nAbility, BOOL bCheckCursed, BOOL bRestoreOnFailure)
{
    // Choices from scripts and peers: a slot the equipment lacks, or an ability its item lacks,
    // changes nothing.
    if (nSlot >= CGameSpriteEquipment::NUM_SLOTS) {
        SelectWeaponLog("no such slot", nSlot, nAbility);
        return;
    }
    if (nSlot != SLOT_FIST && m_equipment.m_items[nSlot] != nullptr
        && !ReadAbility(m_equipment.m_items[nSlot], nAbility).bPresent) {
        SelectWeaponLog("the item has no such ability", nSlot, nAbility);
        return;
    }

    std::vector<std::pair<BYTE, BYTE>> aTried;
    auto tried = [&](BYTE s, BYTE a) {
        return std::find(aTried.begin(), aTried.end(), std::make_pair(s, a)) != aTried.end();
    };
    BYTE slot = nSlot;
    BYTE ability = nAbility;
    BOOL bRestore = bRestoreOnFailure;
    BOOL bFirst = TRUE;
    BOOL bTellPeers = FALSE;
    for (;;) {
        // 1. The old choice.
        const BYTE oldSlot = m_equipment.m_selectedWeapon;
        const BYTE oldAbility = static_cast<BYTE>(m_equipment.m_selectedWeaponAbility);
        CItem* pOld = oldSlot < CGameSpriteEquipment::NUM_SLOTS ? m_equipment.m_items[oldSlot] : nullptr;
        // 2. The old weapon comes off, unless it is cursed and may not.
        if (pOld != nullptr) {
            const SAbility old = ReadAbility(pOld, oldAbility);
            if ((pOld->GetFlagsFile() & ITM_FLAG_CURSED) != 0 && bCheckCursed) {
                const SAbility chosen = ReadAbility(m_equipment.m_items[slot], ability);
                if ((old.Type() != ATTACK_TYPE_LAUNCHER && !IsAmmoSlot(oldSlot))
                    || (!IsAmmoSlot(slot) && chosen.Type() != ATTACK_TYPE_LAUNCHER)) {
                    FeedBack(FEEDBACK_CURSED, 0, 0, 0, -1, 0, CString());
                    if (bFirst) {
                        return;
                    }
                    break;
                }
            }
            if (old.bPresent) {
                SHORT nLauncherSlot = 0;
                if (CItem* pLauncher = GetLauncher(old.Bytes(), &nLauncherSlot)) {
                    pLauncher->Unequip(this, nLauncherSlot, TRUE, FALSE);
                }
            }
            pOld->Unequip(this, oldSlot, TRUE, FALSE);
        }
        // 3. The new choice.
        m_equipment.m_selectedWeapon = slot;
        m_equipment.m_selectedWeaponAbility = ability;
        m_nLastSelectedWeapon = slot;
        m_nLastSelectedWeaponAbility = ability;
        aTried.emplace_back(slot, ability);
        bFirst = FALSE;
        // 4. Equip it: a launcher through the first ammunition it shoots.
        BOOL bEquipped = FALSE;
        BOOL bNext = FALSE;
        BYTE nextSlot = 0;
        BYTE nextAbility = 0;
        BOOL bNextRestore = TRUE;
        CItem* pItem = m_equipment.m_items[slot];
        const SAbility chosen = ReadAbility(pItem, ability);
        if (pItem != nullptr && chosen.bPresent) {
            if (chosen.Type() == ATTACK_TYPE_LAUNCHER) {
                for (BYTE s = AMMO_FIRST; s <= AMMO_LAST && !bNext; s++) {
                    CItem* pAmmo = m_equipment.m_items[s];
                    if (pAmmo == nullptr) {
                        continue;
                    }
                    for (int j = 0; j < AMMO_ABILITIES && !bNext; j++) {
                        const SAbility shot = ReadAbility(pAmmo, j);
                        if (!shot.bPresent || shot.Type() == ATTACK_TYPE_LAUNCHER
                            || !CheckLauncher(shot.Bytes(), pItem) || tried(s, static_cast<BYTE>(j))) {
                            continue;
                        }
                        bNext = TRUE;
                        nextSlot = s;
                        nextAbility = static_cast<BYTE>(j);
                        bNextRestore = TRUE;
                    }
                }
            } else if (CheckLauncher(chosen.Bytes(), nullptr)) {
                SHORT nLauncherSlot = 0;
                if (CItem* pLauncher = GetLauncher(chosen.Bytes(), &nLauncherSlot)) {
                    pLauncher->Equip(this, nLauncherSlot, FALSE);
                }
                pItem->Equip(this, slot, FALSE);
                bEquipped = TRUE;
            }
        }
        if (bEquipped) {
            // 6.
            bTellPeers = TRUE;
            break;
        }
        if (!bNext) {
            // 5. Back to the previous choice, or to the fist; never to a choice tried already.
            if (bRestore && oldSlot < CGameSpriteEquipment::NUM_SLOTS && !tried(oldSlot, oldAbility)) {
                nextSlot = oldSlot;
                nextAbility = oldAbility;
                bNextRestore = FALSE;
            } else {
                if (!bRestore) {
                    bTellPeers = TRUE;
                }
                if (tried(static_cast<BYTE>(SLOT_FIST), 0)) {
                    // Even the fist cannot be equipped: it stays wielded with nothing on.
                    SelectWeaponLog("the fist cannot be equipped", static_cast<BYTE>(SLOT_FIST), 0);
                    m_equipment.m_selectedWeapon = static_cast<BYTE>(SLOT_FIST);
                    m_equipment.m_selectedWeaponAbility = 0;
                    m_nLastSelectedWeapon = static_cast<BYTE>(SLOT_FIST);
                    m_nLastSelectedWeaponAbility = 0;
                    break;
                }
                nextSlot = static_cast<BYTE>(SLOT_FIST);
                nextAbility = 0;
                bNextRestore = TRUE;
            }
        }
        slot = nextSlot;
        ability = nextAbility;
        bRestore = bNextRestore;
    }
    if (bTellPeers && SessionServices::InSession() && IsControlledHere()) {
        SessionServices::SendGameMessage(new CMessageSetEquipment(this, m_id, m_id));
    }
    // 7, 8.
    if ((GetActiveStats()->m_generalState & CDerivedStats::STATE_DEAD) == 0) {
        SessionServices::SendGameMessage(new CMessageSetSequence(m_id, m_id, SEQUENCE_READY));
    }
    m_bRefreshStats = TRUE;
}

SHORT CGameSprite::SelectWeaponAction()
{
    const LONG nSlot = m_curAction.m_specificID;
    const LONG nAbility = m_curAction.m_specificID2;
    if (g_bLoggingOn && m_actionCount == 0) {
        g_logLine.Format("TKMain: %s %d -\n", static_cast<const char*>(GetScriptName()), 92);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    if (nSlot < 0 || nSlot >= CGameSpriteEquipment::NUM_SLOTS || nAbility < 0 || nAbility > 0xFF) {
        SelectWeaponLog("no such slot", static_cast<BYTE>(nSlot), static_cast<BYTE>(nAbility));
        return ACTION_DONE;
    }
    SelectWeaponAbility(static_cast<BYTE>(nSlot), static_cast<BYTE>(nAbility), TRUE, TRUE);
    return ACTION_DONE;
}
