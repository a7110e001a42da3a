// The effect opcode classes: construction, copy, and the operations whose opcodes are built later.
#include "CGameEffectOpcodes.h"

#include "CGameSprite.h"

namespace {

const char* const EFFECT_CLASS_NAMES[] = {
    "CGameEffectAC",
    "CGameEffectAttackNo",
    "CGameEffectAwaken",
    "CGameEffectBerserk",
    "CGameEffectCalm",
    "CGameEffectCharm",
    "CGameEffectCHR",
    "CGameEffectColorChange",
    "CGameEffectColorGlowSolid",
    "CGameEffectColorGlowPulse",
    "CGameEffectCON",
    "CGameEffectCurePoison",
    "CGameEffectDamage",
    "CGameEffectDeath",
    "CGameEffectDefrost",
    "CGameEffectDEX",
    "CGameEffectHaste",
    "CGameEffectHeal",
    "CGameEffectHitPoints",
    "CGameEffectINT",
    "CGameEffectInvisible",
    "CGameEffectLore",
    "CGameEffectLuck",
    "CGameEffectMorale",
    "CGameEffectPanic",
    "CGameEffectPoison",
    "CGameEffectRemoveCurse",
    "CGameEffectResistAcid",
    "CGameEffectResistCold",
    "CGameEffectResistElectricity",
    "CGameEffectResistFire",
    "CGameEffectResistMagic",
    "CGameEffectResurrect",
    "CGameEffectSaveVsDeath",
    "CGameEffectSaveVsWands",
    "CGameEffectSaveVsPoly",
    "CGameEffectSaveVsBreath",
    "CGameEffectSaveVsSpell",
    "CGameEffectSilence",
    "CGameEffectSleep",
    "CGameEffectSlow",
    "CGameEffectSparkle",
    "CGameEffectSpellMemorizationMage",
    "CGameEffectStoneToFlesh",
    "CGameEffectSTR",
    "CGameEffectStun",
    "CGameEffectUnstun",
    "CGameEffectVisible",
    "CGameEffectVocalize",
    "CGameEffectWIS",
    "CGameEffectSingleColorPulseAll",
    "CGameEffectColorTintSolid",
    "CGameEffectColorLightSolid",
    "CGameEffectAnimationChange",
    "CGameEffectTHAC0",
    "CGameEffectSlay",
    "CGameEffectAlignmentReversal",
    "CGameEffectAlignmentChange",
    "CGameEffectDispelEffects",
    "CGameEffectSkillStealth",
    "CGameEffectCastingFailure",
    nullptr,
    "CGameEffectSpellMemorizationCleric",
    "CGameEffectInfravision",
    "CGameEffectInfravisionOff",
    "CGameEffectBlur",
    "CGameEffectTranslucent",
    "CGameEffectSummon",
    "CGameEffectUnsummon",
    "CGameEffectNonDetection",
    "CGameEffectEndNonDetection",
    "CGameEffectSexChange",
    "CGameEffectAIChange",
    "CGameEffectDamageMod",
    "CGameEffectBlindness",
    "CGameEffectCureBlindness",
    "CGameEffectFeeblemindedness",
    "CGameEffectCureFeeblemindedness",
    "CGameEffectDisease",
    "CGameEffectCureDisease",
    "CGameEffectDeafness",
    "CGameEffectCureDeafness",
    "CGameEffectSetAIScript",
    "CGameEffectImmunityToProjectile",
    "CGameEffectResistMagicFire",
    "CGameEffectResistMagicCold",
    "CGameEffectResistSlashing",
    "CGameEffectResistCrushing",
    "CGameEffectResistPiercing",
    "CGameEffectResistMissile",
    "CGameEffectSkillLockPicking",
    "CGameEffectSkillTraps",
    "CGameEffectSkillPickPocket",
    "CGameEffectFatigue",
    "CGameEffectIntoxication",
    "CGameEffectSkillTracking",
    "CGameEffectLevel",
    "CGameEffectSTRExtra",
    "CGameEffectRegeneration",
    "CGameEffectDurationMod",
    "CGameEffectProtectionFromCreature",
    "CGameEffectImmunityToEffect",
    "CGameEffectImmunityToSpellLevel",
    "CGameEffectName",
    "CGameEffectXP",
    "CGameEffectGold",
    "CGameEffectMoraleBreak",
    "CGameEffectPortrait",
    "CGameEffectReputation",
    "CGameEffectHoldCreature",
    "CGameEffectRetreatFrom",
    "CGameEffectCreateWeapon",
    "CGameEffectDestroyWeapon",
    "CGameEffectEquipWeapon",
    "CGameEffectDither",
    "CGameEffectDetectAlignment",
    "CGameEffectDispelInvisible",
    "CGameEffectShowArea",
    "CGameEffectShowCreatures",
    "CGameEffectMirrorImage",
    "CGameEffectImmunityToWeapon",
    "CGameEffectVisualAnimationEffect",
    "CGameEffectCreateItem",
    "CGameEffectDestroyItem",
    "CGameEffectTeleport",
    "CGameEffectKnock",
    "CGameEffectMovementRate",
    "CGameEffectRandomSummon",
    "CGameEffectConfusion",
    "CGameEffectNonCumulativeAid",
    "CGameEffectNonCumulativeBless",
    "CGameEffectNonCumulativeChant",
    "CGameEffectNonCumulativeDrawUponHolyMight",
    "CGameEffectNonCumulativeLuck",
    "CGameEffectPetrification",
    "CGameEffectPolymorph",
    "CGameEffectForceVisible",
    "CGameEffectNonCumulativeChantBad",
    "CGameEffectSetSequence",
    "CGameEffectDisplayString",
    "CGameEffectCastingGlow",
    "CGameEffectVisualSpellHit",
    "CGameEffectPortraitIcon",
    "CGameEffectReplaceItem",
    "CGameEffectDisableButton",
    "CGameEffectDisableSpellType",
    "CGameEffectCastSpell",
    "CGameEffectLearnSpell",
    "CGameEffectCastSpellPoint",
    "CGameEffectIdentify",
    "CGameEffectDetectTraps",
    "CGameEffectReplaceSelf",
    "CGameEffectPlayMovie",
    "CGameEffectSanctuary",
    "CGameEffectStat62",
    "CGameEffectStat64",
    "CGameEffectStat65",
    "CGameEffectStat67",
    "CGameEffectStat66",
    "CGameEffectOp159",
    "CGameEffectRemoveSanctuary",
    "CGameEffectRemovePanic",
    "CGameEffectRemoveHold",
    "CGameEffectRemoveMovementRate",
    "CGameEffectClearStat31",
    "CGameEffectStat70",
    "CGameEffectStat18",
    "CGameEffectStat72",
    "CGameEffectDestroySelf",
    "CGameEffectOp169",
    "CGameEffectStartSpriteEffect",
    "CGameEffectAddSpell",
    "CGameEffectRemoveSpell",
    "CGameEffectStat74",
    "CGameEffectPlaySound",
    "CGameEffectOp175",
    "CGameEffectMovementRate",
    "CGameEffectApplyEffectFile",
    "CGameEffectOp178",
    "CGameEffectOp179",
    "CGameEffectOp180",
    "CGameEffectOp181",
    "CGameEffectOp182",
    "CGameEffectOp183",
    "CGameEffectStat75",
    "CGameEffectOp175",
    "CGameEffectMoveToArea",
    "CGameEffectSetLocalVariable",
    "CGameEffectStat76",
    "CGameEffectOp189",
    "CGameEffectStat78",
    "CGameEffectStat79",
    "CGameEffectOp192",
    "CGameEffectSeeInvisible",
    "CGameEffectStat82",
    "CGameEffectOp195",
    "CGameEffectOp196",
    "CGameEffectOp197",
    "CGameEffectOp198",
    "CGameEffectOp199",
    "CGameEffectOp200",
    "CGameEffectOp201",
    "CGameEffectOp202",
    "CGameEffectOp203",
    "CGameEffectOp204",
    "CGameEffectOp205",
    "CGameEffectOp206",
    "CGameEffectOp207",
    "CGameEffectStat83",
    "CGameEffectDeathBelow60",
    "CGameEffectStunByHitPoints",
    "CGameEffectOp211",
    "CGameEffectOp212",
    "CGameEffectOp213",
    "CGameEffectSelectSpell",
    "CGameEffectPlayVisualEffect",
    "CGameEffectLevelDrain",
    "CGameEffectSleepBelow20",
    "CGameEffectStat88",
    "CGameEffectOp219",
    "CGameEffectOp220",
    "CGameEffectOp221",
    "CGameEffectOp222",
    "CGameEffectOp223",
    "CGameEffectRemoveLevelDrain",
    "CGameEffectOp225",
    "CGameEffectOp226",
    "CGameEffectOp227",
    "CGameEffectOp228",
    "CGameEffectOp229",
    "CGameEffectOp230",
    "CGameEffectOp231",
    "CGameEffectContingency",
    "CGameEffectProficiency",
    "CGameEffectOp234",
    "CGameEffectOp235",
    "CGameEffectCreateImage",
    "CGameEffectOp237",
    "CGameEffectDeathByType",
    "CGameEffectOp239",
    "CGameEffectOp240",
    "CGameEffectCharm",
    "CGameEffectRemoveConfusion",
    "CGameEffectOp243",
    "CGameEffectRemoveMemorizedSpells",
    "CGameEffectStat142",
    "CGameEffectStat143",
    "CGameEffectStat144",
    "CGameEffectOp248",
    "CGameEffectOp249",
    "CGameEffectOp250",
    "CGameEffectOp251",
    "CGameEffectOp252",
    "CGameEffectAddAreaNote",
    "CGameEffectRemoveAreaNote",
    "CGameEffectCreateItem",
    "CGameEffectOp256",
    "CGameEffectOp257",
    "CGameEffectOp258",
    "CGameEffectOp259",
    nullptr,
    "CGameEffectOp261",
    "CGameEffectStat147",
    "CGameEffectStat56",
    "CGameEffectOp264",
    "CGameEffectSetGlobalVariable",
    "CGameEffectRemoveEffect206",
    "CGameEffectOp267",
    "CGameEffectStat148",
    "CGameEffectOp269",
    "CGameEffectOp270",
    "CGameEffectStat150",
    "CGameEffectOp272",
    "CGameEffectOp273",
    "CGameEffectOp274",
    "CGameEffectStat135",
    "CGameEffectStat136",
    "CGameEffectStat137",
    "CGameEffectStat151",
    "CGameEffectOp279",
    "CGameEffectStat153",
    "CGameEffectStat154",
    "CGameEffectStat156",
    "CGameEffectOp283",
    "CGameEffectStat166",
    "CGameEffectStat167",
    "CGameEffectStat168",
    "CGameEffectStat169",
    "CGameEffectStat170",
    "CGameEffectStat171",
    "CGameEffectStat172",
    "CGameEffectStat174",
    "CGameEffectStat175",
    "CGameEffectStat183",
    "CGameEffectStat184",
    "CGameEffectStat186",
    "CGameEffectOp296",
    "CGameEffectStat187",
    "CGameEffectOp298",
    "CGameEffectStat189",
    "CGameEffectStat190",
    "CGameEffectStat146",
    "CGameEffectStat191",
    "CGameEffectStat192",
    "CGameEffectOp304",
    "CGameEffectStat85",
    "CGameEffectStat84",
    "CGameEffectOp307",
    "CGameEffectStat195",
    "CGameEffectOp309",
    "CGameEffectStat197",
    "CGameEffectCastWishSpell",
    "CGameEffectStat198",
    "CGameEffectOp313",
    "CGameEffectOp314",
    "CGameEffectStat201",
    "CGameEffectOp316",
    "CGameEffectOp317",
};

} // namespace

const char* CGameEffectClassName(DWORD effectId)
{
    return effectId < sizeof(EFFECT_CLASS_NAMES) / sizeof(EFFECT_CLASS_NAMES[0]) ? EFFECT_CLASS_NAMES[effectId]
                                                                                  : nullptr;
}

// ---- CGameEffectDamage (12) ----

CGameEffectDamage::CGameEffectDamage(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, TRUE, -1)
{
}

CGameEffect* CGameEffectDamage::Copy()
{
    return CopyAs<CGameEffectDamage>();
}

BOOL CGameEffectDamage::UsesDice()
{
    return TRUE;
}

// ---- CGameEffectDeath (13) ----

CGameEffectDeath::CGameEffectDeath(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDeath::Copy()
{
    return CopyAs<CGameEffectDeath>();
}

// ApplyEffect, OnAddSpecific and DisplayFeedback: CGameEffectDeath.cpp.

// ---- CGameEffectRemoveCurse (26) ----

CGameEffectRemoveCurse::CGameEffectRemoveCurse(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveCurse::Copy()
{
    return CopyAs<CGameEffectRemoveCurse>();
}

// ---- CGameEffectSpellMemorizationMage (42) ----

CGameEffectSpellMemorizationMage::CGameEffectSpellMemorizationMage(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSpellMemorizationMage::Copy()
{
    return CopyAs<CGameEffectSpellMemorizationMage>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSpellMemorizationMage::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSpellMemorizationCleric (62) ----

CGameEffectSpellMemorizationCleric::CGameEffectSpellMemorizationCleric(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSpellMemorizationCleric::Copy()
{
    return CopyAs<CGameEffectSpellMemorizationCleric>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSpellMemorizationCleric::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSummon (67) ----

CGameEffectSummon::CGameEffectSummon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSummon::Copy()
{
    return CopyAs<CGameEffectSummon>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSummon::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectUnsummon (68) ----

CGameEffectUnsummon::CGameEffectUnsummon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectUnsummon::Copy()
{
    return CopyAs<CGameEffectUnsummon>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectUnsummon::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes II): the base behaviour until the opcode is built.
void CGameEffectUnsummon::DisplayFeedback(CGameSprite* pSprite)
{
    CGameEffect::DisplayFeedback(pSprite);
}

// ---- CGameEffectSexChange (71) ----

CGameEffectSexChange::CGameEffectSexChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSexChange::Copy()
{
    return CopyAs<CGameEffectSexChange>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSexChange::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes II): the base behaviour until the opcode is built.
void CGameEffectSexChange::OnRemove(CGameSprite* pSprite)
{
    CGameEffect::OnRemove(pSprite);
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

// ---- CGameEffectDetectAlignment (115) ----

CGameEffectDetectAlignment::CGameEffectDetectAlignment(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDetectAlignment::Copy()
{
    return CopyAs<CGameEffectDetectAlignment>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDetectAlignment::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectShowArea (117) ----

CGameEffectShowArea::CGameEffectShowArea(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectShowArea::Copy()
{
    return CopyAs<CGameEffectShowArea>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectShowArea::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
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

// ---- CGameEffectRandomSummon (127) ----

CGameEffectRandomSummon::CGameEffectRandomSummon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRandomSummon::Copy()
{
    return CopyAs<CGameEffectRandomSummon>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectRandomSummon::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectPolymorph (135) ----

CGameEffectPolymorph::CGameEffectPolymorph(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPolymorph::Copy()
{
    return CopyAs<CGameEffectPolymorph>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectPolymorph::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes II): the base behaviour until the opcode is built.
void CGameEffectPolymorph::OnRemove(CGameSprite* pSprite)
{
    CGameEffect::OnRemove(pSprite);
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

// ---- CGameEffectDisableSpellType (145) ----

CGameEffectDisableSpellType::CGameEffectDisableSpellType(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDisableSpellType::Copy()
{
    return CopyAs<CGameEffectDisableSpellType>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDisableSpellType::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectCastSpell (146) ----

CGameEffectCastSpell::CGameEffectCastSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCastSpell::Copy()
{
    return CopyAs<CGameEffectCastSpell>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectCastSpell::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectLearnSpell (147) ----

CGameEffectLearnSpell::CGameEffectLearnSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectLearnSpell::Copy()
{
    return CopyAs<CGameEffectLearnSpell>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectLearnSpell::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectCastSpellPoint (148) ----

CGameEffectCastSpellPoint::CGameEffectCastSpellPoint(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCastSpellPoint::Copy()
{
    return CopyAs<CGameEffectCastSpellPoint>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectCastSpellPoint::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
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

// ---- CGameEffectReplaceSelf (151) ----

CGameEffectReplaceSelf::CGameEffectReplaceSelf(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectReplaceSelf::Copy()
{
    return CopyAs<CGameEffectReplaceSelf>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectReplaceSelf::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectDestroySelf (168) ----

CGameEffectDestroySelf::CGameEffectDestroySelf(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDestroySelf::Copy()
{
    return CopyAs<CGameEffectDestroySelf>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDestroySelf::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectAddSpell (171) ----

CGameEffectAddSpell::CGameEffectAddSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAddSpell::Copy()
{
    return CopyAs<CGameEffectAddSpell>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectAddSpell::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectRemoveSpell (172) ----

CGameEffectRemoveSpell::CGameEffectRemoveSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveSpell::Copy()
{
    return CopyAs<CGameEffectRemoveSpell>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectRemoveSpell::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectApplyEffectFile (177) ----

CGameEffectApplyEffectFile::CGameEffectApplyEffectFile(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectApplyEffectFile::Copy()
{
    return CopyAs<CGameEffectApplyEffectFile>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectApplyEffectFile::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes II): the base behaviour until the opcode is built.
void CGameEffectApplyEffectFile::OnRemove(CGameSprite* pSprite)
{
    CGameEffect::OnRemove(pSprite);
}

// ---- CGameEffectSetLocalVariable (187) ----

CGameEffectSetLocalVariable::CGameEffectSetLocalVariable(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSetLocalVariable::Copy()
{
    return CopyAs<CGameEffectSetLocalVariable>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSetLocalVariable::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp192 (192) ----

CGameEffectOp192::CGameEffectOp192(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp192::Copy()
{
    return CopyAs<CGameEffectOp192>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp192::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp195 (195) ----

CGameEffectOp195::CGameEffectOp195(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp195::Copy()
{
    return CopyAs<CGameEffectOp195>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp195::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp196 (196) ----

CGameEffectOp196::CGameEffectOp196(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp196::Copy()
{
    return CopyAs<CGameEffectOp196>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp196::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// Applied to the creature at once when read from a creature's list of item-effect records.
BOOL CGameEffectOp196::OnLoad(CGameSprite* pSprite)
{
    return ApplyEffect(pSprite);
}

// ---- CGameEffectOp199 (199) ----

CGameEffectOp199::CGameEffectOp199(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp199::Copy()
{
    return CopyAs<CGameEffectOp199>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp199::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp200 (200) ----

CGameEffectOp200::CGameEffectOp200(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp200::Copy()
{
    return CopyAs<CGameEffectOp200>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp200::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes II): the base behaviour until the opcode is built.
void CGameEffectOp200::OnRemove(CGameSprite* pSprite)
{
    CGameEffect::OnRemove(pSprite);
}

// ---- CGameEffectOp201 (201) ----

CGameEffectOp201::CGameEffectOp201(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp201::Copy()
{
    return CopyAs<CGameEffectOp201>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp201::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes II): the base behaviour until the opcode is built.
void CGameEffectOp201::OnRemove(CGameSprite* pSprite)
{
    CGameEffect::OnRemove(pSprite);
}

// ---- CGameEffectOp211 (211) ----

CGameEffectOp211::CGameEffectOp211(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp211::Copy()
{
    return CopyAs<CGameEffectOp211>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp211::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp212 (212) ----

CGameEffectOp212::CGameEffectOp212(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp212::Copy()
{
    return CopyAs<CGameEffectOp212>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp212::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp213 (213) ----

CGameEffectOp213::CGameEffectOp213(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp213::Copy()
{
    return CopyAs<CGameEffectOp213>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp213::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes II): the base behaviour until the opcode is built.
void CGameEffectOp213::OnAddSpecific(CGameSprite* pSprite)
{
    CGameEffect::OnAddSpecific(pSprite);
}

// TEMPORARY (effect opcode classes II): the base behaviour until the opcode is built.
void CGameEffectOp213::OnRemove(CGameSprite* pSprite)
{
    CGameEffect::OnRemove(pSprite);
}

// ---- CGameEffectSelectSpell (214) ----

CGameEffectSelectSpell::CGameEffectSelectSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSelectSpell::Copy()
{
    return CopyAs<CGameEffectSelectSpell>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSelectSpell::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectLevelDrain (216) ----

CGameEffectLevelDrain::CGameEffectLevelDrain(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectLevelDrain::Copy()
{
    return CopyAs<CGameEffectLevelDrain>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectLevelDrain::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes II): the base behaviour until the opcode is built.
void CGameEffectLevelDrain::OnAddSpecific(CGameSprite* pSprite)
{
    CGameEffect::OnAddSpecific(pSprite);
}

// ---- CGameEffectRemoveLevelDrain (224) ----

CGameEffectRemoveLevelDrain::CGameEffectRemoveLevelDrain(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveLevelDrain::Copy()
{
    return CopyAs<CGameEffectRemoveLevelDrain>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectRemoveLevelDrain::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp225 (225) ----

CGameEffectOp225::CGameEffectOp225(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp225::Copy()
{
    return CopyAs<CGameEffectOp225>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp225::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp231 (231) ----

CGameEffectOp231::CGameEffectOp231(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp231::Copy()
{
    return CopyAs<CGameEffectOp231>();
}

// TEMPORARY (periphery II: time stop and the tracking effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp231::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectContingency (232) ----

CGameEffectContingency::CGameEffectContingency(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectContingency::Copy()
{
    return CopyAs<CGameEffectContingency>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectContingency::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp235 (235) ----

CGameEffectOp235::CGameEffectOp235(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp235::Copy()
{
    return CopyAs<CGameEffectOp235>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp235::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes II): the base behaviour until the opcode is built.
BOOL CGameEffectOp235::CheckSave(CGameSprite* pSprite, BYTE* pSaveRolls, BYTE* pResistRoll)
{
    return CGameEffect::CheckSave(pSprite, pSaveRolls, pResistRoll);
}

// ---- CGameEffectCreateImage (236) ----

CGameEffectCreateImage::CGameEffectCreateImage(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCreateImage::Copy()
{
    return CopyAs<CGameEffectCreateImage>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectCreateImage::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp237 (237) ----

CGameEffectOp237::CGameEffectOp237(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp237::Copy()
{
    return CopyAs<CGameEffectOp237>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp237::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectRemoveMemorizedSpells (244) ----

CGameEffectRemoveMemorizedSpells::CGameEffectRemoveMemorizedSpells(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveMemorizedSpells::Copy()
{
    return CopyAs<CGameEffectRemoveMemorizedSpells>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectRemoveMemorizedSpells::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp252 (252) ----

CGameEffectOp252::CGameEffectOp252(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp252::Copy()
{
    return CopyAs<CGameEffectOp252>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp252::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectAddAreaNote (253) ----

CGameEffectAddAreaNote::CGameEffectAddAreaNote(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAddAreaNote::Copy()
{
    return CopyAs<CGameEffectAddAreaNote>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectAddAreaNote::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectRemoveAreaNote (254) ----

CGameEffectRemoveAreaNote::CGameEffectRemoveAreaNote(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveAreaNote::Copy()
{
    return CopyAs<CGameEffectRemoveAreaNote>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectRemoveAreaNote::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp256 (256) ----

CGameEffectOp256::CGameEffectOp256(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp256::Copy()
{
    return CopyAs<CGameEffectOp256>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp256::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp258 (258) ----

CGameEffectOp258::CGameEffectOp258(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp258::Copy()
{
    return CopyAs<CGameEffectOp258>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp258::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp259 (259) ----

CGameEffectOp259::CGameEffectOp259(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp259::Copy()
{
    return CopyAs<CGameEffectOp259>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp259::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp261 (261) ----

CGameEffectOp261::CGameEffectOp261(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp261::Copy()
{
    return CopyAs<CGameEffectOp261>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp261::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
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

// ---- CGameEffectSetGlobalVariable (265) ----

CGameEffectSetGlobalVariable::CGameEffectSetGlobalVariable(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSetGlobalVariable::Copy()
{
    return CopyAs<CGameEffectSetGlobalVariable>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSetGlobalVariable::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp272 (272) ----

CGameEffectOp272::CGameEffectOp272(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp272::Copy()
{
    return CopyAs<CGameEffectOp272>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp272::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp273 (273) ----

CGameEffectOp273::CGameEffectOp273(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp273::Copy()
{
    return CopyAs<CGameEffectOp273>();
}

// TEMPORARY (periphery II: time stop and the tracking effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp273::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp274 (274) ----

CGameEffectOp274::CGameEffectOp274(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp274::Copy()
{
    return CopyAs<CGameEffectOp274>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp274::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp283 (283) ----

CGameEffectOp283::CGameEffectOp283(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp283::Copy()
{
    return CopyAs<CGameEffectOp283>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp283::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes II): the base behaviour until the opcode is built.
void CGameEffectOp283::OnRemove(CGameSprite* pSprite)
{
    CGameEffect::OnRemove(pSprite);
}

// ---- CGameEffectOp298 (298) ----

CGameEffectOp298::CGameEffectOp298(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp298::Copy()
{
    return CopyAs<CGameEffectOp298>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp298::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp304 (304) ----

CGameEffectOp304::CGameEffectOp304(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp304::Copy()
{
    return CopyAs<CGameEffectOp304>();
}

// TEMPORARY (periphery II: time stop and the tracking effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp304::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp307 (307) ----

CGameEffectOp307::CGameEffectOp307(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp307::Copy()
{
    return CopyAs<CGameEffectOp307>();
}

// TEMPORARY (periphery II: time stop and the tracking effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp307::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp309 (309) ----

CGameEffectOp309::CGameEffectOp309(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp309::Copy()
{
    return CopyAs<CGameEffectOp309>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp309::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectCastWishSpell (311) ----

CGameEffectCastWishSpell::CGameEffectCastWishSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCastWishSpell::Copy()
{
    return CopyAs<CGameEffectCastWishSpell>();
}

// TEMPORARY (effect opcode classes II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectCastWishSpell::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp316 (316) ----

CGameEffectOp316::CGameEffectOp316(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp316::Copy()
{
    return CopyAs<CGameEffectOp316>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp316::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}
