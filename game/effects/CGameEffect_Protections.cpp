// The immunity, bounce, protection and restriction opcodes (see CGameEffect_Protections.h).
//
// The statistics pass reloads the live statistics, which empties every list, before the effects
// run; each effect here adds its entry again at every pass. Effect templates are built from a
// record that is zero but for the effect id and the one parameter they match, with one match flag.
#include "CGameEffect_Protections.h"

#include "CAIObjectType.h"
#include "CGameSprite.h"
#include "CResEffect.h"
#include "CWeaponIdentification.h"
#include "EffectOpcodeSupport.h"

using namespace EffectOpcodeSupport;

namespace {

// The effects whose templates 169 and 267 build.
constexpr DWORD PROTECTIONS_EFFECT_PORTRAIT_ICON = 142;
// Matched through param1 by 267, whereas the icon template of 169 is matched through param2.
constexpr DWORD PROTECTIONS_EFFECT_DISPLAY_STRING = 139;
// Portrait icons of the turning and the absorbing protections.
constexpr SHORT PROTECTIONS_ICON_TURNING = 67;
// Goes with the two counted immunities, 223 and 226. The turning icon goes with the bounces 198,
// 202, 203, 227 and 228.
constexpr SHORT PROTECTIONS_ICON_ABSORBING = 73;
// The protection bonus of 219 against the creature type.
constexpr LONG PROTECTIONS_TYPE_BONUS = 2;

// The weapon descriptions of opcode 120 by m_param2 (any item type); mode 0 takes the
// enchantment from m_param1.
struct SWeaponPattern {
    // Read together with nMask: the mask names the item flag a row is about, and this field holds
    // the value wanted for it. Flags 0x40 with mask 0x40 ask for the bit set, flags 0 with mask
    // 0x40 ask for it clear.
    DWORD nFlags;
    DWORD nMask;
    DWORD nEnchantment;
    // TRUE only in row 0, where nEnchantment is ignored and m_param1 of the effect takes its
    // place.
    BOOL bEnchantmentFromParam1;
};
constexpr DWORD ANY_ENCHANTMENT = 0xFFFFFFFF;
// The row index is m_param2 itself, so the order is part of the data format: a row inserted in the
// middle would change what existing effects protect from. The twelve rows answer to 0 through 11.
// After row 0 they mostly come in pairs, flag set and then flag clear. Row 5 stands apart: it
// repeats the clear 0x100 of row 4 but wants enchantment 0 instead of any.
constexpr SWeaponPattern WEAPON_PATTERNS[] = {
    { 0, 0, 0, TRUE },
    { 0x40, 0x40, ANY_ENCHANTMENT, FALSE },
    { 0, 0x40, ANY_ENCHANTMENT, FALSE },
    { 0x100, 0x100, ANY_ENCHANTMENT, FALSE },
    { 0, 0x100, ANY_ENCHANTMENT, FALSE },
    { 0, 0x100, 0, FALSE },
    { 2, 2, ANY_ENCHANTMENT, FALSE },
    { 0, 2, ANY_ENCHANTMENT, FALSE },
    { 0x10, 0x10, ANY_ENCHANTMENT, FALSE },
    { 0, 0x10, ANY_ENCHANTMENT, FALSE },
    { 0x200, 0x200, ANY_ENCHANTMENT, FALSE },
    { 0, 0x200, ANY_ENCHANTMENT, FALSE },
};

// The creature-type specifier of 100, 178, 179 and 219: the any-object specifier with one byte,
// picked by m_param2, set to the low byte of m_param1; any other m_param2 leaves it matching every
// creature.
CAIObjectType TypeSpecifier(const CGameEffect& effect)
{
    // The default-built object is the any-object specifier, and at most one of its bytes is
    // narrowed below. With m_param2 4 and m_param1 3 only m_race changes, to 3, and the other
    // bytes go on matching everything.
    CAIObjectType type;
    // The specifier fields are bytes, so the higher bits are dropped on purpose: 0x103 gives 3.
    const BYTE nValue = static_cast<BYTE>(effect.m_param1 & 0xFF);
    switch (effect.m_param2) {
    case 2:
        type.m_ea = nValue;
        break;
    case 3:
        type.m_general = nValue;
        break;
    case 4:
        type.m_race = nValue;
        break;
    case 5:
        type.m_class = nValue;
        break;
    case 6:
        type.m_specific = nValue;
        break;
    case 7:
        type.m_gender = nValue;
        break;
    case 8:
        type.m_align = nValue;
        break;
    default:
        break;
    }
    return type;
}

// Appends a template of the effect id with the parameters and the match flag. An id without a
// class has no effect to match: nothing is added (and the factory is not asked, which would log
// at every pass).
void AddTemplate(
    CImmunitiesEffect& list, LONG nEffectId, LONG nParam1, LONG nParam2, BOOL CGameEffect::*pFlag)
{
    // The sign is tested before the cast, because -1 would otherwise reach HasClass as 0xFFFFFFFF.
    // The id comes straight from effect data in 101 and 198, so a number without a class is an
    // expected input here and not an error.
    if (nEffectId < 0 || !CGameEffect::HasClass(static_cast<DWORD>(nEffectId))) {
        return;
    }
    // The zero initialiser matters: fields not set below must not carry stray stack values into
    // the template. The record lives only until this function returns, so the created effect must
    // not hold on to its address.
    ITEM_EFFECT record = {};
    record.effectId = static_cast<WORD>(nEffectId);
    record.param1 = nParam1;
    record.param2 = nParam2;
    // The template never acts on a creature; it exists to be compared with. Its positions and ids
    // are therefore all -1, naming no source and no target.
    CGameEffect* pTemplate = CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
    if (pTemplate != nullptr) {
        // The member pointer selects which comparison flag is raised, so one helper serves three
        // kinds of match. The flag has to agree with the parameter the caller filled in: an
        // id-and-param2 match with the number placed in param1 would compare against 0.
        pTemplate->*pFlag = TRUE;
        // The pointer is handed to the list and is not freed here.
        list.AddEffect(pTemplate);
    }
}

// A new effect from the EFF resource (the caller owns it), or null when there is none.
CGameEffect* EffectOfResource(const CResRef& resource)
{
    // The helper is local and is destroyed on return, so the effect it gives must stand on its
    // own. Each call goes through the resource again and yields an effect for one caller.
    CResHelper<CResEffect, CResEffect::RES_TYPE> helper;
    helper.SetResRef(resource, TRUE, FALSE);
    return helper.GetEffect();
}

void AddResourceEffect(CDerivedEffectList& list, const CResRef& resource)
{
    // The effect from the resource becomes the list's entry. A resource that gives no effect
    // leaves the list as it was, so no null pointer is stored in it.
    CGameEffect* pEffect = EffectOfResource(resource);
    if (pEffect != nullptr) {
        list.AddEffect(pEffect);
    }
}

// The counted protections: the entry carries this pass's count; a count used up ends the effect.
void AddCount(CGameEffect& effect, CGameSprite& sprite, CIdPairList& list, SHORT nIcon)
{
    // The test comes first, so a spent protection leaves neither a pair nor an icon in the pass
    // that ends it. Zero and negative counts are treated alike.
    if (effect.m_param1 <= 0) {
        effect.m_done = TRUE;
        return;
    }
    // The pair is the key from m_param2 and the count from m_param1: m_param2 5 with m_param1 3
    // adds (5, 3). The count is only read here, never lowered.
    list.AddPair(static_cast<DWORD>(effect.m_param2), effect.m_param1);
    AddPortraitIcon(sprite, nIcon);
}

} // namespace

// ---- CGameEffectImmunityToProjectile (83) ----

CGameEffectImmunityToProjectile::CGameEffectImmunityToProjectile(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectImmunityToProjectile::Copy()
{
    return CopyAs<CGameEffectImmunityToProjectile>();
}

BOOL CGameEffectImmunityToProjectile::ApplyEffect(CGameSprite* pSprite)
{
    // The number is appended as it is, with no range check and no search for an equal entry, so
    // two effects with the same m_param2 add it twice. Opcode 197 takes the same key but fills the
    // bounce list.
    pSprite->m_derivedStats.m_projectileImmunities.AddTail(static_cast<DWORD>(m_param2));
    return TRUE;
}

// ---- CGameEffectProtectionFromCreature (100) ----

CGameEffectProtectionFromCreature::CGameEffectProtectionFromCreature(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectProtectionFromCreature::Copy()
{
    return CopyAs<CGameEffectProtectionFromCreature>();
}

BOOL CGameEffectProtectionFromCreature::ApplyEffect(CGameSprite* pSprite)
{
    // An m_param2 outside 2 to 8 gives a specifier that matches every creature, so such an effect
    // protects from all of them and not from none.
    pSprite->m_derivedStats.m_creatureTypeProtections.AddType(TypeSpecifier(*this));
    return TRUE;
}

// ---- CGameEffectImmunityToEffect (101) ----

CGameEffectImmunityToEffect::CGameEffectImmunityToEffect(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectImmunityToEffect::Copy()
{
    return CopyAs<CGameEffectImmunityToEffect>();
}

BOOL CGameEffectImmunityToEffect::ApplyEffect(CGameSprite* pSprite)
{
    // Only the id counts in this match, hence the two zero parameters: with m_param2 142 the
    // template stands for every portrait icon effect, whatever icon it carries. Opcode 169 is the
    // narrower form for a single icon.
    AddTemplate(pSprite->m_derivedStats.m_effectImmunities, m_param2, 0, 0, &CGameEffect::m_compareIdOnly);
    return TRUE;
}

// ---- CGameEffectImmunityToSpellLevel (102) ----

CGameEffectImmunityToSpellLevel::CGameEffectImmunityToSpellLevel(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectImmunityToSpellLevel::Copy()
{
    return CopyAs<CGameEffectImmunityToSpellLevel>();
}

BOOL CGameEffectImmunityToSpellLevel::ApplyEffect(CGameSprite* pSprite)
{
    // Only the ten spell levels have a flag.
    if (m_param1 >= 0 && m_param1 < CDerivedStats::SPELL_LEVELS) {
        // The level is the array index itself, taken from m_param1 and not m_param2. With ten
        // levels 0 to 9 set a flag, while -1 or 10 does nothing. Setting a flag twice is harmless,
        // so several effects may name one level.
        pSprite->m_derivedStats.m_levelImmunities[m_param1] = TRUE;
    }
    return TRUE;
}

// ---- CGameEffectImmunityToWeapon (120) ----

CGameEffectImmunityToWeapon::CGameEffectImmunityToWeapon(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectImmunityToWeapon::Copy()
{
    return CopyAs<CGameEffectImmunityToWeapon>();
}

BOOL CGameEffectImmunityToWeapon::ApplyEffect(CGameSprite* pSprite)
{
    // Only the modes of the table describe a weapon.
    if (m_param2 < 0 || m_param2 >= static_cast<LONG>(sizeof(WEAPON_PATTERNS) / sizeof(WEAPON_PATTERNS[0]))) {
        // An unknown mode adds no entry but leaves the effect unfinished. The upper limit is
        // computed from the table, so a row appended at its end is accepted without a change here.
        return TRUE;
    }
    // Indexing is valid only after the check above. As an example, m_param2 4 picks flags 0, mask
    // 0x100 and any enchantment, while m_param2 0 with m_param1 3 picks flags 0, mask 0 and
    // enchantment 3.
    const SWeaponPattern& pattern = WEAPON_PATTERNS[m_param2];
    CWeaponIdentification weapon;
    // Zero stands for any item type, so the entry tells weapons apart by flags and enchantment
    // alone.
    weapon.m_itemType = 0;
    weapon.m_itemFlags = pattern.nFlags;
    weapon.m_itemFlagMask = pattern.nMask;
    weapon.m_enchantment
        = pattern.bEnchantmentFromParam1 ? static_cast<DWORD>(m_param1) : pattern.nEnchantment;
    pSprite->m_derivedStats.m_weaponImmunities.AddWeapon(weapon);
    return TRUE;
}

// ---- CGameEffectOp169 (169) ----

CGameEffectOp169::CGameEffectOp169(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp169::Copy()
{
    return CopyAs<CGameEffectOp169>();
}

BOOL CGameEffectOp169::ApplyEffect(CGameSprite* pSprite)
{
    // The icon number travels in param2 because that is where opcode 142 keeps it, and the flag
    // compares id and param2. With m_param2 20 the template matches effect 142 with icon 20 and
    // leaves other icons alone.
    AddTemplate(pSprite->m_derivedStats.m_effectImmunities, PROTECTIONS_EFFECT_PORTRAIT_ICON, 0, m_param2,
        &CGameEffect::m_compareIdAndParam2);
    return TRUE;
}

// ---- CGameEffectOp178 (178) ----

CGameEffectOp178::CGameEffectOp178(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp178::Copy()
{
    return CopyAs<CGameEffectOp178>();
}

BOOL CGameEffectOp178::ApplyEffect(CGameSprite* pSprite)
{
    // The specifier uses m_param1 and m_param2, so the size of the bonus has to come from
    // m_param3. For example 4, 3 and 2 in m_param2, m_param1 and m_param3 give a bonus of 2
    // against race 3.
    pSprite->m_derivedStats.m_typeToHitBonuses.AddBonus(TypeSpecifier(*this), m_param3);
    return TRUE;
}

// ---- CGameEffectOp179 (179) ----

CGameEffectOp179::CGameEffectOp179(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp179::Copy()
{
    return CopyAs<CGameEffectOp179>();
}

BOOL CGameEffectOp179::ApplyEffect(CGameSprite* pSprite)
{
    // Reads its parameters exactly as 178 does; only the list differs, so a change to the meaning
    // of TypeSpecifier reaches both.
    pSprite->m_derivedStats.m_typeDamageBonuses.AddBonus(TypeSpecifier(*this), m_param3);
    return TRUE;
}

// ---- CGameEffectOp180 (180) ----

CGameEffectOp180::CGameEffectOp180(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp180::Copy()
{
    return CopyAs<CGameEffectOp180>();
}

BOOL CGameEffectOp180::ApplyEffect(CGameSprite* pSprite)
{
    // A reference, so the entry lands in the creature's live statistics and not in a copy. Any
    // m_param2 other than 0, negative ones included, selects the second list. The null last
    // argument means that no effect is attached to the restriction, unlike in 182 and 183.
    CDerivedStats& stats = pSprite->m_derivedStats;
    (m_param2 == 0 ? stats.m_itemRestrictions : stats.m_itemRestrictions2)
        .AddRestriction(m_resource, m_param1, nullptr);
    return TRUE;
}

// ---- CGameEffectOp181 (181) ----

CGameEffectOp181::CGameEffectOp181(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp181::Copy()
{
    return CopyAs<CGameEffectOp181>();
}

BOOL CGameEffectOp181::ApplyEffect(CGameSprite* pSprite)
{
    CDerivedStats& stats = pSprite->m_derivedStats;
    (m_param2 == 0 ? stats.m_itemTypeRestrictions : stats.m_itemTypeRestrictions2)
        .AddRestriction(static_cast<DWORD>(m_param2), m_param1, nullptr);
    return TRUE;
}

// ---- CGameEffectOp182 (182) ----

CGameEffectOp182::CGameEffectOp182(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp182::Copy()
{
    return CopyAs<CGameEffectOp182>();
}

BOOL CGameEffectOp182::ApplyEffect(CGameSprite* pSprite)
{
    // The two resources have different parts: m_resource is the key of the entry and m_resource2
    // names the EFF that supplies the effect attached to it. The -1 fills the place where 180 and
    // 183 pass m_param1. A null effect is passed on as it is, so the entry is added even when the
    // resource yields none.
    pSprite->m_derivedStats.m_itemEffects.AddRestriction(m_resource, -1, EffectOfResource(m_resource2));
    return TRUE;
}

// ---- CGameEffectOp183 (183) ----

CGameEffectOp183::CGameEffectOp183(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp183::Copy()
{
    return CopyAs<CGameEffectOp183>();
}

BOOL CGameEffectOp183::ApplyEffect(CGameSprite* pSprite)
{
    // The key here is a number from m_param2, which leaves m_resource free to name the EFF. In 182
    // the key takes m_resource and the EFF comes from m_resource2, so the two must not be mixed
    // up. As there, a null effect is passed on with the entry.
    pSprite->m_derivedStats.m_itemTypeEffects.AddRestriction(
        static_cast<DWORD>(m_param2), m_param1, EffectOfResource(m_resource));
    return TRUE;
}

// ---- CGameEffectOp197 (197) ----

CGameEffectOp197::CGameEffectOp197(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp197::Copy()
{
    return CopyAs<CGameEffectOp197>();
}

BOOL CGameEffectOp197::ApplyEffect(CGameSprite* pSprite)
{
    // Same key as the projectile immunity of 83, but no portrait icon goes with it, unlike the
    // bounces of 198, 202 and 203.
    pSprite->m_derivedStats.m_projectileBounces.AddTail(static_cast<DWORD>(m_param2));
    return TRUE;
}

// ---- CGameEffectOp198 (198) ----

CGameEffectOp198::CGameEffectOp198(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp198::Copy()
{
    return CopyAs<CGameEffectOp198>();
}

BOOL CGameEffectOp198::ApplyEffect(CGameSprite* pSprite)
{
    // Builds the same id-only template as 101 and puts it in the bounce list instead of the
    // immunity list.
    AddTemplate(pSprite->m_derivedStats.m_effectBounces, m_param2, 0, 0, &CGameEffect::m_compareIdOnly);
    // The icon does not depend on the template: it is added even when the id has no class and
    // AddTemplate leaves the list alone.
    AddPortraitIcon(*pSprite, PROTECTIONS_ICON_TURNING);
    return TRUE;
}

// ---- CGameEffectOp202 (202) ----

CGameEffectOp202::CGameEffectOp202(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp202::Copy()
{
    return CopyAs<CGameEffectOp202>();
}

BOOL CGameEffectOp202::ApplyEffect(CGameSprite* pSprite)
{
    // Not counted: the entry is the bare school number and the effect never ends itself here. The
    // counted form is 227, which stores a pair with what is left in m_param1.
    pSprite->m_derivedStats.m_schoolBounces.AddTail(static_cast<DWORD>(m_param2));
    AddPortraitIcon(*pSprite, PROTECTIONS_ICON_TURNING);
    return TRUE;
}

// ---- CGameEffectOp203 (203) ----

CGameEffectOp203::CGameEffectOp203(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp203::Copy()
{
    return CopyAs<CGameEffectOp203>();
}

BOOL CGameEffectOp203::ApplyEffect(CGameSprite* pSprite)
{
    // Works like 202 with secondary types in place of schools. The two number sets are kept in
    // separate lists, so an equal number in both does not clash.
    pSprite->m_derivedStats.m_secondaryTypeBounces.AddTail(static_cast<DWORD>(m_param2));
    AddPortraitIcon(*pSprite, PROTECTIONS_ICON_TURNING);
    return TRUE;
}

// ---- CGameEffectOp204 (204) ----

CGameEffectOp204::CGameEffectOp204(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp204::Copy()
{
    return CopyAs<CGameEffectOp204>();
}

BOOL CGameEffectOp204::ApplyEffect(CGameSprite* pSprite)
{
    // Uncounted, and shown by no icon. Its counted relative 223 adds the absorbing icon and ends
    // when its count is used up.
    pSprite->m_derivedStats.m_schoolImmunities.AddTail(static_cast<DWORD>(m_param2));
    return TRUE;
}

// ---- CGameEffectOp205 (205) ----

CGameEffectOp205::CGameEffectOp205(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp205::Copy()
{
    return CopyAs<CGameEffectOp205>();
}

BOOL CGameEffectOp205::ApplyEffect(CGameSprite* pSprite)
{
    // The uncounted partner of 226; m_param1 plays no part here.
    pSprite->m_derivedStats.m_secondaryTypeImmunities.AddTail(static_cast<DWORD>(m_param2));
    return TRUE;
}

// ---- CGameEffectOp206 (206) ----

CGameEffectOp206::CGameEffectOp206(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp206::Copy()
{
    return CopyAs<CGameEffectOp206>();
}

BOOL CGameEffectOp206::ApplyEffect(CGameSprite* pSprite)
{
    // A zero m_param1 is replaced by -1, the value 207 always passes, so -1 stands for no number
    // given. An m_param1 of 500 is passed on as 500.
    pSprite->m_derivedStats.m_spellEntries.AddEntry(m_resource, m_param1 != 0 ? m_param1 : -1);
    return TRUE;
}

// ---- CGameEffectOp207 (207) ----

CGameEffectOp207::CGameEffectOp207(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp207::Copy()
{
    return CopyAs<CGameEffectOp207>();
}

BOOL CGameEffectOp207::ApplyEffect(CGameSprite* pSprite)
{
    // The spell is known by its resource alone, and m_param1 is not consulted as it is in 206.
    pSprite->m_derivedStats.m_spellBounces.AddEntry(m_resource, -1);
    return TRUE;
}

// ---- CGameEffectOp219 (219) ----

CGameEffectOp219::CGameEffectOp219(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp219::Copy()
{
    return CopyAs<CGameEffectOp219>();
}

BOOL CGameEffectOp219::ApplyEffect(CGameSprite* pSprite)
{
    // The amount is the fixed 2 and not m_param3, which is what sets 219 apart from 178 and 179.
    // The specifier is still built from m_param1 and m_param2.
    pSprite->m_derivedStats.m_typeProtections.AddBonus(TypeSpecifier(*this), PROTECTIONS_TYPE_BONUS);
    return TRUE;
}

// ---- CGameEffectOp223 (223) ----

CGameEffectOp223::CGameEffectOp223(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp223::Copy()
{
    return CopyAs<CGameEffectOp223>();
}

BOOL CGameEffectOp223::ApplyEffect(CGameSprite* pSprite)
{
    // AddCount may set m_done on this effect, so a spent count ends it although this method never
    // sets the flag itself.
    AddCount(*this, *pSprite, pSprite->m_derivedStats.m_schoolImmunityCounts, PROTECTIONS_ICON_ABSORBING);
    return TRUE;
}

// ---- CGameEffectOp226 (226) ----

CGameEffectOp226::CGameEffectOp226(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp226::Copy()
{
    return CopyAs<CGameEffectOp226>();
}

BOOL CGameEffectOp226::ApplyEffect(CGameSprite* pSprite)
{
    // The list and the icon must be changed together: the immunity counts go with the absorbing
    // icon, the bounce counts of 227 and 228 with the turning one.
    AddCount(
        *this, *pSprite, pSprite->m_derivedStats.m_secondaryTypeImmunityCounts, PROTECTIONS_ICON_ABSORBING);
    return TRUE;
}

// ---- CGameEffectOp227 (227) ----

CGameEffectOp227::CGameEffectOp227(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp227::Copy()
{
    return CopyAs<CGameEffectOp227>();
}

BOOL CGameEffectOp227::ApplyEffect(CGameSprite* pSprite)
{
    // Keyed by school like 223, but it fills the bounce counts. Both may be active for one school,
    // since each list keeps its own pair.
    AddCount(*this, *pSprite, pSprite->m_derivedStats.m_schoolBounceCounts, PROTECTIONS_ICON_TURNING);
    return TRUE;
}

// ---- CGameEffectOp228 (228) ----

CGameEffectOp228::CGameEffectOp228(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp228::Copy()
{
    return CopyAs<CGameEffectOp228>();
}

BOOL CGameEffectOp228::ApplyEffect(CGameSprite* pSprite)
{
    // With m_param1 1 this adds one pair and the turning icon; with m_param1 0 it adds neither and
    // the effect ends.
    AddCount(*this, *pSprite, pSprite->m_derivedStats.m_secondaryTypeBounceCounts, PROTECTIONS_ICON_TURNING);
    return TRUE;
}

// ---- CGameEffectOp248 (248) ----

CGameEffectOp248::CGameEffectOp248(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp248::Copy()
{
    return CopyAs<CGameEffectOp248>();
}

BOOL CGameEffectOp248::ApplyEffect(CGameSprite* pSprite)
{
    // The resource is fetched anew at each pass, because the list was emptied before it. A missing
    // EFF does not end the effect, so the lookup is made again next time.
    AddResourceEffect(pSprite->m_derivedStats.m_resourceEffects1, m_resource);
    return TRUE;
}

// ---- CGameEffectOp249 (249) ----

CGameEffectOp249::CGameEffectOp249(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp249::Copy()
{
    return CopyAs<CGameEffectOp249>();
}

BOOL CGameEffectOp249::ApplyEffect(CGameSprite* pSprite)
{
    // Differs from 248 only in the list it fills, so the two lists must stay distinct for the
    // opcodes to keep separate meanings.
    AddResourceEffect(pSprite->m_derivedStats.m_resourceEffects2, m_resource);
    return TRUE;
}

// ---- CGameEffectOp267 (267) ----

CGameEffectOp267::CGameEffectOp267(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp267::Copy()
{
    return CopyAs<CGameEffectOp267>();
}

BOOL CGameEffectOp267::ApplyEffect(CGameSprite* pSprite)
{
    // The number to match goes into param1 and the flag compares id and param1, the mirror image
    // of 169. With m_param1 1000 only effect 139 with param1 1000 matches, whatever its param2.
    AddTemplate(pSprite->m_derivedStats.m_effectImmunities, PROTECTIONS_EFFECT_DISPLAY_STRING, m_param1, 0,
        &CGameEffect::m_compareIdAndParam1);
    return TRUE;
}
