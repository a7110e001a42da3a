// CGameSprite: one rest (actions 96 and 243, the rest effect and the wild surge). The creature's
// fatigue is cleared by an effect, its fatigue clock restarts, its memorised spells come back
// (with bRestoreSpells), the item abilities that recharge on rest are full again, and the quick
// buttons count what is there now. Hit points are not touched.
#include "CGameSprite.h"

#include <algorithm>

#include "CButtonData.h"
#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameEffect.h"
#include "CItem.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "CMessageSpriteUpdate.h"
#include "COmnGame.h"
#include "CResItem.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace {

// The fatigue effect, and what it is given: parameter 1 = 0, parameter 2 = 1, timing mode 1.
constexpr WORD REST_EFFECT_FATIGUE = 93;
// The fatigue icon of the portrait.
constexpr SHORT REST_ICON_FATIGUE = 39;
// The class whose mage levels are filled from the known spells on every rest.
constexpr BYTE REST_CLASS_REFILLS_FROM_KNOWN = 19;
// An item ability that recharges on rest.
constexpr DWORD REST_ABILITY_RECHARGES = 0x800;
// The quick-item slots and the location of the item buttons.
constexpr SHORT REST_FIRST_QUICK_ITEM_SLOT = 15;
constexpr SHORT REST_LOCATION_ITEM = 3;
// UpdateButtonArray: the bar is refreshed when it shows a choice of spells, abilities or items.
constexpr BYTE REST_BUTTONS_REFRESH = 255;

void RestSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

void RestLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// Every entry of the lists: available again with bRestore; each available copy counts once on
// the quick buttons of its spell.
void RestRestoreList(CGameSprite& sprite, CPtrList& list, BOOL bRestore, CAbilityId& ref)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        CCreatureFileMemorizedSpell* pSpell = static_cast<CCreatureFileMemorizedSpell*>(list.GetNext(pos));
        if (bRestore) {
            pSpell->m_flags |= CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
        }
        if ((pSpell->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0) {
            ref.m_spellResRef = pSpell->m_spellId;
            sprite.RefreshQuickSlots(&ref, 1, FALSE, FALSE);
        }
    }
}

} // namespace

SHORT CGameSprite::Rest(BOOL bRestoreSpells)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (g_bLoggingOn && (m_curAction.m_actionID == 96 || m_curAction.m_actionID == 243)) {
        CString sLine;
        sLine.Format("TKMain: %s %d -", static_cast<const char*>(GetScriptName()),
            static_cast<int>(m_curAction.m_actionID));
        RestLogLine(sLine);
    }

    // 1. The rest effect, applied when its message runs.
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, REST_EFFECT_FATIGUE);
    record.param1 = 0;
    record.param2 = 1;
    record.timing = 1;
    CGameEffect* pEffect = CGameEffect::CreateEffect(&record, m_pos, m_id, CPoint(-1, -1), -1);
    if (pEffect != nullptr) {
        RestSend(new CMessageAddEffect(m_id, m_id, pEffect, 0));
    }
    // 2, 3.
    m_lstPortraitIcons.erase(
        std::remove(m_lstPortraitIcons.begin(), m_lstPortraitIcons.end(), REST_ICON_FATIGUE), m_lstPortraitIcons.end());
    if (pGame != nullptr) {
        m_lastRestTime = static_cast<DWORD>(pGame->m_worldTime.m_gameTime);
    }
    // 4, 5.
    for (CButtonData& button : m_quickSpells) {
        button.m_count = 0;
    }
    CAbilityId ref;
    ref.m_kind = CAbilityId::KIND_SPELL;
    // 6.
    for (INT nLevel = 0; nLevel < PRIEST_LEVELS; nLevel++) {
        RestRestoreList(*this, m_memorizedSpellsPriest[nLevel], bRestoreSpells, ref);
    }
    // 7. Every known mage spell as many times as its level has slots.
    if (bRestoreSpells && m_typeAI.m_class == REST_CLASS_REFILLS_FROM_KNOWN) {
        for (INT nLevel = 0; nLevel < MAGE_LEVELS; nLevel++) {
            CPtrList& list = m_memorizedSpellsMage[nLevel];
            while (!list.IsEmpty()) {
                CCreatureFileMemorizedSpell* pSpell = static_cast<CCreatureFileMemorizedSpell*>(list.RemoveHead());
                ref.m_spellResRef = pSpell->m_spellId;
                RefreshQuickSlots(&ref, -1, FALSE, FALSE);
                delete pSpell;
            }
            const INT nSlots = GetActiveStats()->m_memorizationMage[nLevel].m_nMemorizable;
            for (INT nKnown = 0;; nKnown++) {
                CCreatureFileKnownSpell* pKnown = GetKnownSpellMage(nLevel, nKnown);
                if (pKnown == nullptr) {
                    break;
                }
                for (INT n = 0; n < nSlots; n++) {
                    CCreatureFileMemorizedSpell* pNew = new CCreatureFileMemorizedSpell;
                    pNew->m_spellId = pKnown->m_knownSpellId;
                    pNew->m_flags = 0;
                    list.AddTail(pNew);
                }
            }
        }
    }
    // 8, 9.
    for (INT nLevel = 0; nLevel < MAGE_LEVELS; nLevel++) {
        RestRestoreList(*this, m_memorizedSpellsMage[nLevel], bRestoreSpells, ref);
    }
    for (INT nLevel = 0; nLevel < INNATE_LEVELS; nLevel++) {
        RestRestoreList(*this, m_memorizedSpellsInnate[nLevel], bRestoreSpells, ref);
    }

    // 10. Items whose abilities recharge on rest.
    ref = CAbilityId();
    ref.m_kind = CAbilityId::KIND_ITEM;
    for (SHORT nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
        CItem* pItem = m_equipment.m_items[nSlot];
        if (nSlot == CGameSpriteEquipment::SLOT_FIST || pItem == nullptr || !pItem->Demand()) {
            continue;
        }
        const INT nAbilities = pItem->GetAbilityCount();
        for (INT nAbility = 0; nAbility < nAbilities; nAbility++) {
            const CItemAbilityView ability = pItem->GetAbility(nAbility);
            if (!ability || (ability.GetFlags() & REST_ABILITY_RECHARGES) == 0) {
                continue;
            }
            const WORD nMax = ability.GetMaxCharges();
            const SHORT nButton = static_cast<SHORT>(nSlot - REST_FIRST_QUICK_ITEM_SLOT);
            if (nButton < 0 || nButton >= NUM_QUICK_ITEMS) {
                pItem->SetUsageCount(nAbility, nMax);
                continue;
            }
            ref.m_slot = nSlot;
            ref.m_ability = static_cast<SHORT>(nAbility);
            RefreshQuickSlots(&ref, static_cast<SHORT>(nMax - pItem->GetUsageCount(nAbility)), FALSE, FALSE);
            pItem->SetUsageCount(nAbility, nMax);
            // The button shows the ability as its list gives it. A list that does not hold exactly
            // one entry (an ability the creature cannot use lists none) leaves the button as it is.
            CButtonDataList* pList = GetItemAbilityList(nSlot, REST_LOCATION_ITEM, static_cast<SHORT>(nAbility));
            const INT nEntries = pList != nullptr ? static_cast<INT>(pList->GetCount()) : 0;
            if (nEntries == 1) {
                m_quickItems[nButton] = *pList->GetRecord(0);
            } else {
                CString sLine;
                sLine.Format("CGameSprite::Rest: quick item slot %d ability %d lists %d entries; its button stays",
                    static_cast<int>(nSlot), nAbility, nEntries);
                RestLogLine(sLine);
            }
            delete pList;
        }
        pItem->Release();
    }

    // 11, 12.
    UpdateButtonArray(REST_BUTTONS_REFRESH);
    if (IsControlledHere()) {
        RestSend(new CMessageSpriteUpdate(this, m_id, m_id));
    }
    return ACTION_DONE;
}
