// CGameSprite: services the game object, the area and the weather call for events outside the
// creature's own update: the healing its memorised spells give at rest and their renewal, the
// storm's lightning strike, and the return of a global creature to its area.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "CAIAction.h"
#include "CCharacterStatistics.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameEffectHeal.h"
#include "CGameObjectArray.h"
#include "CItem.h"
#include "CMessageAddAction.h"
#include "COmnGame.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "SessionServices.h"

namespace {

// The action the storm's lightning gives a struck creature, and the spell it casts.
constexpr SHORT ACTION_LIGHTNING_SPELL = 181;
const char* const REST_LIGHTNING_SPELL = "SpWi938";

constexpr int64_t REST_LONG_LIMIT = std::numeric_limits<LONG>::max();

// A memorised or known spell list of one kind and level, visited in the rest order: the innate
// list, the mage levels 9 to 1, the priest levels 7 to 1.
struct SRestLevel {
    CPtrList* pMemorized;
    CPtrList* pKnown; // null for the innate list: each entry is examined under its own name
};

std::vector<SRestLevel> RestOrder(CGameSprite& sprite)
{
    std::vector<SRestLevel> aLevels;
    aLevels.push_back({ &sprite.m_memorizedSpellsInnate[0], nullptr });
    for (INT n = CGameSprite::MAGE_LEVELS - 1; n >= 0; n--) {
        aLevels.push_back({ &sprite.m_memorizedSpellsMage[n], &sprite.m_knownSpellsMage[n] });
    }
    for (INT n = CGameSprite::PRIEST_LEVELS - 1; n >= 0; n--) {
        aLevels.push_back({ &sprite.m_memorizedSpellsPriest[n], &sprite.m_knownSpellsPriest[n] });
    }
    return aLevels;
}

template <class F> void RestForEachEntry(CPtrList& list, F f)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        void* p = list.GetNext(pos);
        if (p != nullptr) {
            f(*static_cast<CCreatureFileMemorizedSpell*>(p));
        }
    }
}

// A healing effect: id 17, a timing mode other than 0, and a target type the rest accepts.
BOOL IsRestHeal(const CGameEffect& effect, BOOL bSelf)
{
    return effect.m_effectId == CGameEffectHeal::EFFECT_ID && effect.GetTimingMode() != 0
        && (effect.m_targetType == 2 || (bSelf && effect.m_targetType == 1));
}

// The healing effects of the spell's ability at the caster's level (none when the resource cannot
// be demanded or no ability fits). The caller owns the effects.
std::vector<std::unique_ptr<CGameEffect>> RestHealEffects(CGameSprite& caster, const CResRef& name, BOOL bSelf)
{
    std::vector<std::unique_ptr<CGameEffect>> aEffects;
    CSpell spell(name);
    if (!spell.Demand()) {
        return aEffects;
    }
    const INT nAbility = spell.GetAbilityForCasterLevel(caster.GetCasterLevel(&spell, FALSE));
    if (nAbility >= 0) {
        const INT nBlocks = spell.GetAbility(nAbility).GetEffectCount();
        for (INT m = 0; m < nBlocks; m++) {
            std::unique_ptr<CGameEffect> pEffect(spell.GetAbilityEffect(nAbility, m, &caster));
            if (pEffect != nullptr && IsRestHeal(*pEffect, bSelf)) {
                aEffects.push_back(std::move(pEffect));
            }
        }
    }
    spell.Release();
    return aEffects;
}

// The first known spell of the level whose ability at the caster's level heals; empty when none.
CResRef RestKnownHealSpell(CGameSprite& caster, CPtrList& known, BOOL bSelf)
{
    for (POSITION pos = known.GetHeadPosition(); pos != nullptr;) {
        const auto* pKnown = static_cast<const CCreatureFileKnownSpell*>(known.GetNext(pos));
        if (pKnown != nullptr && !RestHealEffects(caster, pKnown->m_knownSpellId, bSelf).empty()) {
            return pKnown->m_knownSpellId;
        }
    }
    return CResRef();
}

// The expected healing of the effects with base nBase: wide, a negative dice count adding
// nothing (the dice come from data), the sum held within 32 bits.
int64_t RestExpectedHealing(std::vector<std::unique_ptr<CGameEffect>>& aEffects, LONG nBase)
{
    int64_t nSum = 0;
    for (auto& pEffect : aEffects) {
        pEffect->m_diceCount = std::max<LONG>(pEffect->m_diceCount, 0);
        nSum = std::min<int64_t>(nSum + std::max<LONG>(pEffect->EstimateHeal(nBase), 0), REST_LONG_LIMIT);
    }
    return nSum;
}

} // namespace

INT CGameSprite::GetRestHealing(INT nBase)
{
    int64_t nSum = 0;
    for (const SRestLevel& level : RestOrder(*this)) {
        if (level.pKnown == nullptr) {
            RestForEachEntry(*level.pMemorized, [&](CCreatureFileMemorizedSpell& entry) {
                auto aEffects = RestHealEffects(*this, entry.m_spellId, TRUE);
                nSum = std::min<int64_t>(nSum + RestExpectedHealing(aEffects, nBase), REST_LONG_LIMIT);
            });
            continue;
        }
        if (level.pMemorized->IsEmpty()) {
            continue;
        }
        const CResRef heal = RestKnownHealSpell(*this, *level.pKnown, TRUE);
        if (heal == CResRef()) {
            continue;
        }
        auto aEffects = RestHealEffects(*this, heal, TRUE);
        const int64_t nOne = RestExpectedHealing(aEffects, nBase);
        nSum = std::min<int64_t>(nSum + nOne * level.pMemorized->GetCount(), REST_LONG_LIMIT);
    }
    return static_cast<INT>(nSum);
}

BOOL CGameSprite::CastRestHealing(LONG idHealer, INT nGranted, BOOL bOwnSpellsOnly)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return FALSE;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameObject* pObject = nullptr;
    if (objects.GetDenyWhileBusy(idHealer, CGameObjectArray::THREAD_ASYNCH, &pObject) != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    if (pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        objects.ReleaseDeny(idHealer, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        return FALSE;
    }
    CGameSprite& healer = *static_cast<CGameSprite*>(pObject);
    if (!healer.IsControllable()) {
        objects.ReleaseDeny(idHealer, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        return FALSE;
    }
    const BOOL bSelf = idHealer == m_id;
    BOOL bFound = FALSE;
    BOOL bAdded = FALSE;
    BOOL bSpent = FALSE;
    BOOL bDone = FALSE;

    // Adds the healing effects of one spell to this creature; spends the entry when any was added.
    auto examine = [&](CCreatureFileMemorizedSpell& entry, const CResRef& name) {
        auto aEffects = RestHealEffects(healer, name, bSelf);
        if (aEffects.empty()) {
            return FALSE;
        }
        for (auto& pEffect : aEffects) {
            pEffect->m_sourceId = healer.m_id;
            pEffect->m_sourceX = healer.m_pos.x;
            pEffect->m_sourceY = healer.m_pos.y;
            pEffect->m_targetX = m_pos.x;
            pEffect->m_targetY = m_pos.y;
            AddEffect(pEffect.release(), 1, FALSE, TRUE);
        }
        entry.m_flags &= ~CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
        healer.GetCharacterStats()->AddFavouriteSpell(entry.m_spellId);
        healer.RefreshQuickSlots(entry.m_spellId, -1, FALSE, FALSE);
        bAdded = TRUE;
        bSpent = TRUE;
        return TRUE;
    };
    auto reached = [&]() {
        return static_cast<int64_t>(nGranted) + m_baseStats.m_hitPoints >= m_baseStats.m_maxHitPoints;
    };

    for (const SRestLevel& level : RestOrder(healer)) {
        if (bDone) {
            break;
        }
        if (level.pKnown == nullptr) {
            RestForEachEntry(*level.pMemorized, [&](CCreatureFileMemorizedSpell& entry) {
                if (bDone) {
                    return;
                }
                if (!RestHealEffects(healer, entry.m_spellId, bSelf).empty()) {
                    bFound = TRUE;
                    if (entry.m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) {
                        examine(entry, entry.m_spellId);
                    }
                }
                bDone = reached();
            });
            continue;
        }
        if (level.pMemorized->IsEmpty()) {
            continue;
        }
        const CResRef heal = RestKnownHealSpell(healer, *level.pKnown, bSelf);
        if (heal == CResRef()) {
            continue;
        }
        bFound = TRUE;
        RestForEachEntry(*level.pMemorized, [&](CCreatureFileMemorizedSpell& entry) {
            if (bDone || (entry.m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) == 0) {
                return;
            }
            examine(entry, bOwnSpellsOnly ? entry.m_spellId : heal);
            bDone = reached();
        });
    }
    if (bSpent) {
        healer.UpdateButtonArray(255);
    }
    objects.ReleaseDeny(idHealer, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    return bDone ? bFound : (bFound && bAdded);
}

void CGameSprite::RenewMemorizedSpells()
{
    for (const SRestLevel& level : RestOrder(*this)) {
        RestForEachEntry(*level.pMemorized, [](CCreatureFileMemorizedSpell& entry) {
            entry.m_flags |= CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
        });
    }
}

void CGameSprite::CheckLightningStrike()
{
    CGameArea* pArea = m_pArea;
    if (pArea == nullptr) {
        return;
    }
    LONG viewX = 0;
    LONG viewY = 0;
    pArea->m_cOmnara.GetViewPosition(viewX, viewY);
    const RECT& r = pArea->m_cOmnara.rViewPort;
    if (m_pos.x < viewX || m_pos.y < viewY || m_pos.x >= viewX + (r.right - r.left)
        || m_pos.y >= viewY + (r.bottom - r.top)) {
        return;
    }
    INT nChance = 30;
    if (CItem* pArmour = m_equipment.m_items[SLOT_ARMOR]) {
        const WORD nCode = pArmour->GetAnimationType();
        const char cFirst = static_cast<char>(nCode >> 8);
        const char cSecond = static_cast<char>(nCode & 0xFF);
        if (cFirst != 'W') {
            nChance += cSecond == '3' ? 35 : cSecond == '4' ? 70 : 0;
        }
    }
    if (((rand() * 100) >> 15) < nChance) {
        CAIAction action(ACTION_LIGHTNING_SPELL, m_typeAI, 0, 0, 0);
        action.SetString1(CString(REST_LIGHTNING_SPELL));
        SessionServices::SendGameMessage(new CMessageAddAction(action, pArea->m_iAreaAI, m_id));
    }
}

void CGameSprite::MakeLocal()
{
    if (!m_bGlobal || m_pArea == nullptr) {
        return;
    }
    m_bGlobal = FALSE;
    if (COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr) {
        if (POSITION pos = pGame->m_lstGlobalCreatures.Find(reinterpret_cast<void*>(static_cast<intptr_t>(m_id)))) {
            pGame->m_lstGlobalCreatures.RemoveAt(pos);
        }
    }
    CVariable named;
    named.SetName(GetScriptName());
    named.m_nValue = m_id;
    m_pArea->m_namedObjects.AddKey(named);
}
