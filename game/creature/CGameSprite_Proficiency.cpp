// CGameSprite: the proficiency fields. Each proficiency is a byte of two 3-bit levels: the current
// level (bits 0-2) and the level of the first class before the creature changed class (bits 3-5);
// bits 6-7 are left alone. Statistics 89 to 134 live in the derived statistics, written through
// opcode-233 effects of timing 9 on the timed effect list; the others (0 to 7 in use) are bytes of
// the creature record's header (its proficiency bytes from 0x6E).
//
// Game-loop thread, under the creature's deny.
#include "CGameSprite.h"

#include <algorithm>

#include "CGameEffect.h"
#include "CGameEffectOpcodes.h"
#include "CItem.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

constexpr LONG PROF_FIRST_STAT = 89;
constexpr LONG PROF_LAST_STAT = 134;
constexpr WORD PROF_EFFECT = 233;
constexpr LONG PROF_CURRENT_MASK = 0x07;
constexpr LONG PROF_FIRST_CLASS_MASK = 0x38;
constexpr INT PROF_FIRST_CLASS_SHIFT = 3;
// The fighting styles: two-handed, weapon and shield, single weapon, two weapons.
constexpr LONG PROF_STYLE_TWO_HANDED = 111;
constexpr LONG PROF_STYLE_SHIELD = 112;
constexpr LONG PROF_STYLE_SINGLE = 113;
constexpr LONG PROF_STYLE_TWO_WEAPONS = 114;
constexpr WORD PROF_ITEM_SHIELD = 12;
constexpr DWORD PROF_ITEM_TWO_HANDED = 0x2;
constexpr BYTE PROF_ABILITY_RANGED = 2;
// The header proficiencies swapped and merged, in this order, before statistics 89 to 134.
const LONG PROF_HEADER_ORDER[] = { 2, 5, 1, 0, 6, 4, 7, 3 };

BOOL ProfInStats(LONG nStat)
{
    return nStat >= PROF_FIRST_STAT && nStat <= PROF_LAST_STAT;
}

// The header byte of a proficiency outside the derived statistics; NULL (with one log line) for an
// id past the record's proficiency bytes.
BYTE* ProfHeaderByte(CGameSprite& sprite, LONG nStat, const char* szWhere)
{
    if (nStat >= 0 && nStat < CCreatureFileHeader::PROFICIENCY_COUNT) {
        return &sprite.m_baseStats.m_proficiencies[nStat];
    }
    if (g_bLoggingOn) {
        g_logLine.Format("Tavrel: CGameSprite::%s: %ld: proficiency %ld is not kept; read as 0, not written\n",
            szWhere, static_cast<long>(sprite.m_id), static_cast<long>(nStat));
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
    return nullptr;
}

LONG ProfRead(CGameSprite& sprite, LONG nStat, const char* szWhere)
{
    if (ProfInStats(nStat)) {
        return sprite.GetActiveStats()->GetAtOffset(static_cast<SHORT>(nStat));
    }
    const BYTE* pByte = ProfHeaderByte(sprite, nStat, szWhere);
    return pByte != nullptr ? *pByte : 0;
}

// Writes one field (mask, shifted by nShift) of the proficiency. In the derived statistics the
// matching effects take the new byte; without one a new effect carries it (bAlwaysMessage: through
// a message even when bNow asks for the effect at once).
void ProfWrite(CGameSprite& sprite, LONG nStat, LONG nValue, BOOL bNow, LONG nMask, INT nShift,
    BOOL bAlwaysMessage, const char* szWhere)
{
    const LONG nField = (nValue << nShift) & nMask;
    if (!ProfInStats(nStat)) {
        if (BYTE* pByte = ProfHeaderByte(sprite, nStat, szWhere)) {
            *pByte = static_cast<BYTE>((*pByte & ~nMask) | nField);
        }
        return;
    }
    const LONG nNew = (sprite.GetActiveStats()->GetAtOffset(static_cast<SHORT>(nStat)) & ~nMask) | nField;
    if (sprite.m_timedEffects.ModifyEffects(PROF_EFFECT, nNew, FALSE, nStat, TRUE, TRUE)) {
        if (bNow) {
            sprite.m_bRefreshStats = TRUE;
            sprite.UpdateEffectsAndStats();
        }
        return;
    }
    if (nValue == 0) {
        return;
    }
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, PROF_EFFECT);
    record.param1 = nNew;
    record.param2 = nStat;
    record.timing = CGameEffect::TIMING_PERMANENT_SAVED;
    CGameEffect* pEffect = new CGameEffectProficiency(&record, sprite.m_pos, sprite.m_id, -1, -1);
    if (bNow && !bAlwaysMessage) {
        sprite.AddEffect(pEffect, 1, FALSE, TRUE);
    } else {
        SessionServices::SendGameMessage(new CMessageAddEffect(sprite.m_id, sprite.m_id, pEffect, 0));
    }
}

template <typename F>
void ProfForEach(F each)
{
    for (LONG nStat : PROF_HEADER_ORDER) {
        each(nStat);
    }
    for (LONG nStat = PROF_FIRST_STAT; nStat <= PROF_LAST_STAT; nStat++) {
        each(nStat);
    }
}

} // namespace

LONG CGameSprite::GetProficiency(LONG statId)
{
    return ProfRead(*this, statId, "GetProficiency") & PROF_CURRENT_MASK;
}

LONG CGameSprite::GetOriginalClassProficiency(LONG statId)
{
    return (ProfRead(*this, statId, "GetOriginalClassProficiency") & PROF_FIRST_CLASS_MASK) >> PROF_FIRST_CLASS_SHIFT;
}

void CGameSprite::SetProficiency(LONG statId, LONG value, BOOL bNow)
{
    ProfWrite(*this, statId, value, bNow, PROF_CURRENT_MASK, 0, FALSE, "SetProficiency");
}

void CGameSprite::SetOriginalClassProficiency(LONG statId, LONG value, BOOL bNow)
{
    ProfWrite(*this, statId, value, bNow, PROF_FIRST_CLASS_MASK, PROF_FIRST_CLASS_SHIFT, TRUE,
        "SetOriginalClassProficiency");
}

void CGameSprite::SwapProficiency(LONG statId)
{
    const LONG nCurrent = GetProficiency(statId);
    SetProficiency(statId, GetOriginalClassProficiency(statId), TRUE);
    SetOriginalClassProficiency(statId, nCurrent, TRUE);
}

void CGameSprite::SwapAllProficiencies()
{
    ProfForEach([this](LONG nStat) { SwapProficiency(nStat); });
}

// A statistic's two fields are written in one go: two writes would both start from the statistic
// as last computed, and the second would carry back the first-class level the first one cleared.
void CGameSprite::MergeProficiency(LONG statId)
{
    const LONG nMerged = std::max(GetProficiency(statId), GetOriginalClassProficiency(statId));
    if (ProfInStats(statId)) {
        ProfWrite(*this, statId, nMerged, FALSE, PROF_CURRENT_MASK | PROF_FIRST_CLASS_MASK, 0, TRUE, "MergeProficiency");
        return;
    }
    SetOriginalClassProficiency(statId, 0, FALSE);
    SetProficiency(statId, nMerged, FALSE);
}

void CGameSprite::MergeAllProficiencies()
{
    ProfForEach([this](LONG nStat) { MergeProficiency(nStat); });
}

LONG CGameSprite::GetFightingStyleProficiency(LONG* pValue)
{
    // 1. The wielded item; the fist when the wielded slot is empty.
    auto wielded = [this]() -> CItem* {
        const BYTE nSlot = m_equipment.m_selectedWeapon;
        return nSlot < CGameSpriteEquipment::NUM_SLOTS ? m_equipment.m_items[nSlot] : nullptr;
    };
    CItem* pItem = wielded();
    if (pItem == nullptr) {
        SelectWeaponAbility(SLOT_FIST, 0, FALSE, TRUE);
        pItem = wielded();
    }
    if (pItem == nullptr) {
        return -1;
    }
    // 2. A shield is no off-hand item, but its slot counts as occupied.
    CItem* pShieldSlot = m_equipment.m_items[SLOT_SHIELD];
    const BOOL bOffHand = pShieldSlot != nullptr && pShieldSlot->GetItemType() != PROF_ITEM_SHIELD;
    // 3.-5.
    pItem->Demand();
    const CItemAbilityView ability = pItem->GetAbility(m_equipment.m_selectedWeaponAbility);
    LONG nStyle = -1;
    if (ability && pItem != m_equipment.m_items[SLOT_FIST] && ability.GetType() != PROF_ABILITY_RANGED) {
        if ((pItem->GetFlagsFile() & PROF_ITEM_TWO_HANDED) != 0) {
            nStyle = PROF_STYLE_TWO_HANDED;
        } else if (bOffHand) {
            nStyle = PROF_STYLE_TWO_WEAPONS;
        } else if (pShieldSlot != nullptr) {
            nStyle = PROF_STYLE_SHIELD;
        } else {
            nStyle = PROF_STYLE_SINGLE;
        }
        *pValue = GetProficiency(nStyle);
    }
    pItem->Release();
    return nStyle;
}
