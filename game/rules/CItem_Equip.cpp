// CItem: the effects of an item's abilities and equipping on creatures (animation parts and the
// effects of the equipping feature blocks).
#include "CItem.h"

#include "CAnimationBase.h"
#include "CGameAIBase.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CPoint.h"

namespace {

// The game object of the application (none without one).
COmnGame* ObjectGame()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace


namespace {

// The effect of one feature block, from the factory (null for an effect id without a class).
CGameEffect* EffectFromBlock(const CItemEffectView& block, LONG sourceId, LONG sourceTarget)
{
    // An empty view has no bytes to parse, so it gives null just like an effect id without a
    // class; callers need only one test.
    if (!block) {
        return nullptr;
    }
    ITEM_EFFECT record;
    ReadItemEffect(block.GetBytes(), CItemEffectView::SIZE, record);
    return CGameEffect::CreateEffect(&record, CPoint(-1, -1), sourceId, CPoint(-1, -1), sourceTarget);
}

void LogItem(const CResRef& name, const char* szWhat)
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tavrel: CItem: %s.ITM: %s\n", name.GetTerminated().c_str(), szWhat);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// The animation part of an item type for a creature (the header is demanded by the caller).
int AnimationPart(const CItemHeaderView& h, const CGameSprite* pSprite, CString& sName, const CResRef& name)
{
    const char aCode[3]
        = { static_cast<char>(h.GetAnimationChar(0)), static_cast<char>(h.GetAnimationChar(1)), 0 };
    const CString sCode(aCode);
    sName.Empty();
    const WORD nType = h.GetItemType();
    switch (nType) {
    case 2: {
        // Armour: the first character, or "1" when the second character ("W" or not) and the
        // creature's animation family (bits 8 to 11 of its animation id, 2 or not) disagree.
        const BOOL bFamily2 = pSprite != nullptr && ((pSprite->GetAnimationId() >> 8) & 0xF) == 2;
        // With the code "2W", a creature with animation id 0x6200 is of family 2 and gets "2",
        // while one with 0x6100 gets "1". A null creature counts as not of family 2.
        const BOOL bW = aCode[0] != 0 && aCode[1] == 'W';
        if (bW != bFamily2) {
            sName = "1";
        } else {
            sName = sCode.Left(1);
        }
        return CItem::PART_ARMOR;
    }
    case 7:
        sName = sCode;
        return CItem::PART_HELMET;
    case 12:
        sName = sCode;
        return CItem::PART_SHIELD;
    // Types 24 and 28 are weapons too, but sName stays empty for them. Together with the ranges
    // under default, types 15 to 30 all give PART_WEAPON.
    case 24:
    case 28:
        return CItem::PART_WEAPON;
    default:
        if ((nType >= 15 && nType <= 23) || (nType >= 25 && nType <= 27) || nType == 29 || nType == 30) {
            sName = sCode;
            return CItem::PART_WEAPON;
        }
        if (nType > 38) {
            LogItem(name, "item type above 38 has no animation part");
        }
        return CItem::PART_NONE;
    }
}

} // namespace

int CItem::GetAnimationPart(const CGameSprite* pSprite, CString& sName)
{
    sName.Empty();
    CResItem* pRes = DemandHeader();
    if (pRes == nullptr) {
        return PART_NONE;
    }
    const int nKind = AnimationPart(pRes->GetHeader(), pSprite, sName, GetResRef());
    pRes->Release();
    return nKind;
}

// The caller receives a new effect and has to dispose of it; null means an unreadable item, an
// empty block or an effect id without a class. The source fields are filled in here because the
// block alone does not name the item or the ability it came from.
CGameEffect* CItem::GetAbilityEffect(int n, int m, CGameAIBase* pUser)
{
    CResItem* pRes = DemandHeader();
    if (pRes == nullptr) {
        return nullptr;
    }
    const CItemAbilityView ability = pRes->GetAbility(n);
    CGameEffect* pEffect = EffectFromBlock(pRes->GetAbilityEffect(n, m), -1, -1);
    if (pEffect != nullptr) {
        pEffect->m_school = ability.GetSchool();
        pEffect->m_secondaryType = ability.GetSecondaryType();
        pEffect->m_sourceType = 2;
        pEffect->m_sourceResource = GetResRef();
        pEffect->m_sourceFlags = ability.GetFlags();
        pEffect->m_casterLevel = 10;
        if (pUser != nullptr && pUser->GetObjectType() == CGameObject::TYPE_SPRITE
            && ObjectGame() != nullptr) {
            const CGameSprite* pSprite = static_cast<const CGameSprite*>(pUser);
            // When the user's kit belongs to the school of the effect, the save bonus drops by 2,
            // for example from 0 to -2.
            if (ObjectGame()->GetRuleTables().GetKitSchool(static_cast<WORD>(pSprite->GetKit()))
                == pEffect->m_school) {
                pEffect->m_saveBonus -= 2;
            }
        }
    }
    // Released only now because the ability view was still being read above.
    pRes->Release();
    return pEffect;
}

// Shows the item on the creature's animation and then, unless bAnimationOnly is set, applies the
// equipping effects. An unreadable item returns before the guard flags are touched, so
// m_bEquipping cannot stay set because of it.
void CItem::Equip(CGameSprite* pSprite, int nSlot, BOOL bAnimationOnly)
{
    if (GetResRef().IsEmpty()) {
        return;
    }
    if (pSprite == nullptr) {
        AssertionFailed(__LINE__, "CItem", "pSprite != NULL", nullptr);
    }
    CResItem* pRes = DemandHeader();
    if (pRes == nullptr) {
        return;
    }
    // A nested Equip (from an effect applied below) only asks for the animation to run again.
    BOOL bOwnGuard = FALSE;
    // Only the outermost call resets m_bEquipAgain and takes the guard; a call made while
    // m_bEquipping is set leaves both flags to it.
    if (!pSprite->m_bEquipping) {
        pSprite->m_bEquipAgain = FALSE;
        pSprite->m_bEquipping = TRUE;
        bOwnGuard = TRUE;
    }
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    if (pAnimation != nullptr) {
        const CItemHeaderView h = pRes->GetHeader();
        CString sName;
        const BYTE* pColors = pSprite->GetColorRangeValues();
        switch (AnimationPart(h, pSprite, sName, GetResRef())) {
        case PART_ARMOR:
            pAnimation->EquipArmor(sName.IsEmpty() ? '1' : sName[0], pColors);
            break;
        case PART_HELMET:
            pAnimation->EquipHelmet(sName, pColors);
            break;
        case PART_SHIELD:
            pAnimation->EquipShield(sName, pColors);
            break;
        case PART_WEAPON: {
            int nAbility = pSprite->m_equipment.m_selectedWeaponAbility;
            DWORD dwFlags = h.GetFlags();
            // In the shield slot the name gets an "O" at its end, so "S1" becomes "S1O", and flag
            // 0x400 is added. The selected ability may be out of range for this item, in which
            // case ability 0 is used.
            if (nSlot == CGameSprite::SLOT_SHIELD) {
                sName += "O";
                if (nAbility >= pRes->GetAbilityCount()) {
                    nAbility = 0;
                }
                dwFlags |= 0x400;
            }
            // GetAbility asserts that the resource is demanded, which DemandHeader above has seen
            // to.
            const CItemAbilityView ability = GetAbility(nAbility);
            // These percentages add up to 100 and remain in use when the item has no usable
            // ability.
            WORD aPercents[CItemAbilityView::ATTACK_RECORD_SIZE] = { 34, 33, 33, 0, 0, 0 };
            if (ability) {
                for (int i = 0; i < CItemAbilityView::ATTACK_RECORD_SIZE; i++) {
                    aPercents[i] = ability.GetAttackPercent(i);
                }
            } else {
                LogItem(GetResRef(), "the weapon has no ability to equip");
            }
            pAnimation->EquipWeapon(sName, pColors, dwFlags, aPercents);
            break;
        }
        default:
            break;
        }
    }
    if (!bAnimationOnly) {
        const int nCount = pRes->GetEffectCount();
        for (int n = 0; n < nCount; n++) {
            CGameEffect* pEffect = EffectFromBlock(pRes->GetEffect(n), -1, -1);
            if (pEffect == nullptr) {
                continue;
            }
            pEffect->m_sourceId = pSprite->m_id;
            pEffect->m_sourceTarget = pSprite->m_id;
            pEffect->m_effectFlags |= 0x2;
            pEffect->m_casterLevel = 10;
            pEffect->m_sourceSlot = nSlot;
            // Effects with timing 2 go to list 2 and the rest to list 1. Unequip takes back only
            // those with timing 2, so the others are not undone when the item comes off.
            const BYTE list = pEffect->m_timing == 2 ? 2 : 1;
            pSprite->AddEffect(pEffect, list, 0, TRUE);
        }
    }
    pRes->Release();
    if (bOwnGuard) {
        // The animation is run again while m_bEquipping is still set, so the inner call does not
        // own the guard and cannot start another round. Passing TRUE keeps the effects from being
        // applied twice.
        if (pSprite->m_bEquipAgain) {
            Equip(pSprite, nSlot, TRUE);
        }
        pSprite->m_bEquipping = FALSE;
    }
}

void CItem::Unequip(CGameSprite* pSprite, int nSlot, BOOL bUpdateNow, BOOL bAnimationOnly)
{
    if (GetResRef().IsEmpty() || GetRes() == nullptr) {
        return;
    }
    if (pSprite == nullptr) {
        AssertionFailed(__LINE__, "CItem", "pSprite != NULL", nullptr);
    }
    CResItem* pRes = DemandHeader();
    if (pRes == nullptr) {
        return;
    }
    if (!bAnimationOnly) {
        const int nCount = pRes->GetEffectCount();
        for (int n = 0; n < nCount; n++) {
            // Rebuilt from the same block that Equip used, with the creature as source and target,
            // only as a pattern for RemoveEffect. It never joins a list here and is deleted below.
            CGameEffect* pEffect = EffectFromBlock(pRes->GetEffect(n), pSprite->m_id, pSprite->m_id);
            if (pEffect == nullptr) {
                continue;
            }
            if (pEffect->m_timing == 2) {
                pSprite->m_equipedEffects.RemoveEffect(pEffect, pSprite, TRUE);
            }
            delete pEffect;
        }
        if (nCount > 0) {
            pSprite->m_bRefreshStats = TRUE;
            // Recomputes at once only on request and while the world clock is stopped or there is
            // no game; otherwise the flag set above is left to bring the refresh about later.
            if (bUpdateNow && (ObjectGame() == nullptr || !ObjectGame()->m_worldTime.m_active)) {
                pSprite->UpdateEffectsAndStats();
            }
        }
    }
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    if (pAnimation != nullptr) {
        CString sName;
        const BYTE* pColors = pSprite->GetColorRangeValues();
        // Only the kind of part matters here; sName is filled but not used. The part goes back to
        // its bare state: armour '1', or an empty name for helmet, shield and weapon.
        switch (AnimationPart(pRes->GetHeader(), pSprite, sName, GetResRef())) {
        case PART_ARMOR:
            pAnimation->EquipArmor('1', pColors);
            break;
        case PART_HELMET:
            pAnimation->EquipHelmet(CString(), pColors);
            break;
        case PART_SHIELD:
            pAnimation->EquipShield(CString(), pColors);
            break;
        case PART_WEAPON: {
            const WORD aPercents[CItemAbilityView::ATTACK_RECORD_SIZE] = { 34, 33, 33, 0, 0, 0 };
            pAnimation->EquipWeapon(
                CString(), pColors, nSlot == CGameSprite::SLOT_SHIELD ? 0x400 : 0, aPercents);
            break;
        }
        default:
            break;
        }
    }
    pRes->Release();
}
