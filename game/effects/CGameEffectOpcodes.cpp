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

// ---- CGameEffectAC (0) ----

CGameEffectAC::CGameEffectAC(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAC::Copy()
{
    return CopyAs<CGameEffectAC>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectAC::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectAttackNo (1) ----

CGameEffectAttackNo::CGameEffectAttackNo(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAttackNo::Copy()
{
    return CopyAs<CGameEffectAttackNo>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectAttackNo::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectCharm (5, 241) ----

CGameEffectCharm::CGameEffectCharm(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCharm::Copy()
{
    return CopyAs<CGameEffectCharm>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectCharm::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectCharm::OnAddSpecific(CGameSprite* pSprite)
{
    CGameEffect::OnAddSpecific(pSprite);
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectCharm::DisplayFeedback(CGameSprite* pSprite)
{
    CGameEffect::DisplayFeedback(pSprite);
}

// ---- CGameEffectCHR (6) ----

CGameEffectCHR::CGameEffectCHR(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCHR::Copy()
{
    return CopyAs<CGameEffectCHR>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectCHR::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectCON (10) ----

CGameEffectCON::CGameEffectCON(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCON::Copy()
{
    return CopyAs<CGameEffectCON>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectCON::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectCurePoison (11) ----

CGameEffectCurePoison::CGameEffectCurePoison(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCurePoison::Copy()
{
    return CopyAs<CGameEffectCurePoison>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectCurePoison::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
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

// ---- CGameEffectDefrost (14) ----

CGameEffectDefrost::CGameEffectDefrost(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDefrost::Copy()
{
    return CopyAs<CGameEffectDefrost>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDefrost::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectDEX (15) ----

CGameEffectDEX::CGameEffectDEX(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDEX::Copy()
{
    return CopyAs<CGameEffectDEX>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDEX::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectHeal (17) ----

CGameEffectHeal::CGameEffectHeal(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, TRUE, -1)
{
}

CGameEffect* CGameEffectHeal::Copy()
{
    return CopyAs<CGameEffectHeal>();
}

BOOL CGameEffectHeal::UsesDice()
{
    return TRUE;
}

// ---- CGameEffectHitPoints (18) ----

CGameEffectHitPoints::CGameEffectHitPoints(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, TRUE, -1)
{
}

CGameEffect* CGameEffectHitPoints::Copy()
{
    return CopyAs<CGameEffectHitPoints>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectHitPoints::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectHitPoints::OnAddSpecific(CGameSprite* pSprite)
{
    CGameEffect::OnAddSpecific(pSprite);
}

BOOL CGameEffectHitPoints::UsesDice()
{
    return TRUE;
}

// ---- CGameEffectINT (19) ----

CGameEffectINT::CGameEffectINT(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectINT::Copy()
{
    return CopyAs<CGameEffectINT>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectINT::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectInvisible (20) ----

CGameEffectInvisible::CGameEffectInvisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectInvisible::Copy()
{
    return CopyAs<CGameEffectInvisible>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectInvisible::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectInvisible::OnAddSpecific(CGameSprite* pSprite)
{
    CGameEffect::OnAddSpecific(pSprite);
}

// ---- CGameEffectLore (21) ----

CGameEffectLore::CGameEffectLore(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectLore::Copy()
{
    return CopyAs<CGameEffectLore>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectLore::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectLuck (22) ----

CGameEffectLuck::CGameEffectLuck(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectLuck::Copy()
{
    return CopyAs<CGameEffectLuck>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectLuck::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectPoison (25) ----

CGameEffectPoison::CGameEffectPoison(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPoison::Copy()
{
    return CopyAs<CGameEffectPoison>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectPoison::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectPoison::OnAddSpecific(CGameSprite* pSprite)
{
    CGameEffect::OnAddSpecific(pSprite);
}

// ---- CGameEffectRemoveCurse (26) ----

CGameEffectRemoveCurse::CGameEffectRemoveCurse(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveCurse::Copy()
{
    return CopyAs<CGameEffectRemoveCurse>();
}

// ---- CGameEffectResistAcid (27) ----

CGameEffectResistAcid::CGameEffectResistAcid(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectResistAcid::Copy()
{
    return CopyAs<CGameEffectResistAcid>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectResistAcid::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectResistCold (28) ----

CGameEffectResistCold::CGameEffectResistCold(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectResistCold::Copy()
{
    return CopyAs<CGameEffectResistCold>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectResistCold::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectResistElectricity (29) ----

CGameEffectResistElectricity::CGameEffectResistElectricity(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectResistElectricity::Copy()
{
    return CopyAs<CGameEffectResistElectricity>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectResistElectricity::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectResistFire (30) ----

CGameEffectResistFire::CGameEffectResistFire(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectResistFire::Copy()
{
    return CopyAs<CGameEffectResistFire>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectResistFire::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectResistMagic (31) ----

CGameEffectResistMagic::CGameEffectResistMagic(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectResistMagic::Copy()
{
    return CopyAs<CGameEffectResistMagic>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectResistMagic::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectResurrect (32) ----

CGameEffectResurrect::CGameEffectResurrect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectResurrect::Copy()
{
    return CopyAs<CGameEffectResurrect>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectResurrect::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSaveVsDeath (33) ----

CGameEffectSaveVsDeath::CGameEffectSaveVsDeath(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSaveVsDeath::Copy()
{
    return CopyAs<CGameEffectSaveVsDeath>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSaveVsDeath::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSaveVsWands (34) ----

CGameEffectSaveVsWands::CGameEffectSaveVsWands(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSaveVsWands::Copy()
{
    return CopyAs<CGameEffectSaveVsWands>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSaveVsWands::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSaveVsPoly (35) ----

CGameEffectSaveVsPoly::CGameEffectSaveVsPoly(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSaveVsPoly::Copy()
{
    return CopyAs<CGameEffectSaveVsPoly>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSaveVsPoly::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSaveVsBreath (36) ----

CGameEffectSaveVsBreath::CGameEffectSaveVsBreath(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSaveVsBreath::Copy()
{
    return CopyAs<CGameEffectSaveVsBreath>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSaveVsBreath::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSaveVsSpell (37) ----

CGameEffectSaveVsSpell::CGameEffectSaveVsSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSaveVsSpell::Copy()
{
    return CopyAs<CGameEffectSaveVsSpell>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSaveVsSpell::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSpellMemorizationMage::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStoneToFlesh (43) ----

CGameEffectStoneToFlesh::CGameEffectStoneToFlesh(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStoneToFlesh::Copy()
{
    return CopyAs<CGameEffectStoneToFlesh>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStoneToFlesh::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSTR (44) ----

CGameEffectSTR::CGameEffectSTR(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSTR::Copy()
{
    return CopyAs<CGameEffectSTR>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSTR::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectVisible (47) ----

CGameEffectVisible::CGameEffectVisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectVisible::Copy()
{
    return CopyAs<CGameEffectVisible>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectVisible::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectWIS (49) ----

CGameEffectWIS::CGameEffectWIS(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectWIS::Copy()
{
    return CopyAs<CGameEffectWIS>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectWIS::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectTHAC0 (54) ----

CGameEffectTHAC0::CGameEffectTHAC0(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectTHAC0::Copy()
{
    return CopyAs<CGameEffectTHAC0>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectTHAC0::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSlay (55) ----

CGameEffectSlay::CGameEffectSlay(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSlay::Copy()
{
    return CopyAs<CGameEffectSlay>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSlay::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectAlignmentReversal (56) ----

CGameEffectAlignmentReversal::CGameEffectAlignmentReversal(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAlignmentReversal::Copy()
{
    return CopyAs<CGameEffectAlignmentReversal>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectAlignmentReversal::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectAlignmentChange (57) ----

CGameEffectAlignmentChange::CGameEffectAlignmentChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAlignmentChange::Copy()
{
    return CopyAs<CGameEffectAlignmentChange>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectAlignmentChange::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectDispelEffects (58) ----

CGameEffectDispelEffects::CGameEffectDispelEffects(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDispelEffects::Copy()
{
    return CopyAs<CGameEffectDispelEffects>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDispelEffects::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSkillStealth (59) ----

CGameEffectSkillStealth::CGameEffectSkillStealth(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSkillStealth::Copy()
{
    return CopyAs<CGameEffectSkillStealth>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSkillStealth::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSpellMemorizationCleric::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectBlur (65) ----

CGameEffectBlur::CGameEffectBlur(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectBlur::Copy()
{
    return CopyAs<CGameEffectBlur>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectBlur::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectUnsummon::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSexChange::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectSexChange::OnRemove(CGameSprite* pSprite)
{
    CGameEffect::OnRemove(pSprite);
}

// ---- CGameEffectAIChange (72) ----

CGameEffectAIChange::CGameEffectAIChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAIChange::Copy()
{
    return CopyAs<CGameEffectAIChange>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectAIChange::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectDamageMod (73) ----

CGameEffectDamageMod::CGameEffectDamageMod(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDamageMod::Copy()
{
    return CopyAs<CGameEffectDamageMod>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDamageMod::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectDisease (78) ----

CGameEffectDisease::CGameEffectDisease(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDisease::Copy()
{
    return CopyAs<CGameEffectDisease>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDisease::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectDisease::OnAddSpecific(CGameSprite* pSprite)
{
    CGameEffect::OnAddSpecific(pSprite);
}

// ---- CGameEffectCureDisease (79) ----

CGameEffectCureDisease::CGameEffectCureDisease(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCureDisease::Copy()
{
    return CopyAs<CGameEffectCureDisease>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectCureDisease::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSetAIScript (82) ----

CGameEffectSetAIScript::CGameEffectSetAIScript(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSetAIScript::Copy()
{
    return CopyAs<CGameEffectSetAIScript>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSetAIScript::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectResistMagicFire (84) ----

CGameEffectResistMagicFire::CGameEffectResistMagicFire(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectResistMagicFire::Copy()
{
    return CopyAs<CGameEffectResistMagicFire>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectResistMagicFire::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectResistMagicCold (85) ----

CGameEffectResistMagicCold::CGameEffectResistMagicCold(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectResistMagicCold::Copy()
{
    return CopyAs<CGameEffectResistMagicCold>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectResistMagicCold::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectResistSlashing (86) ----

CGameEffectResistSlashing::CGameEffectResistSlashing(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectResistSlashing::Copy()
{
    return CopyAs<CGameEffectResistSlashing>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectResistSlashing::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectResistCrushing (87) ----

CGameEffectResistCrushing::CGameEffectResistCrushing(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectResistCrushing::Copy()
{
    return CopyAs<CGameEffectResistCrushing>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectResistCrushing::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectResistPiercing (88) ----

CGameEffectResistPiercing::CGameEffectResistPiercing(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectResistPiercing::Copy()
{
    return CopyAs<CGameEffectResistPiercing>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectResistPiercing::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectResistMissile (89) ----

CGameEffectResistMissile::CGameEffectResistMissile(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectResistMissile::Copy()
{
    return CopyAs<CGameEffectResistMissile>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectResistMissile::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSkillLockPicking (90) ----

CGameEffectSkillLockPicking::CGameEffectSkillLockPicking(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSkillLockPicking::Copy()
{
    return CopyAs<CGameEffectSkillLockPicking>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSkillLockPicking::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSkillTraps (91) ----

CGameEffectSkillTraps::CGameEffectSkillTraps(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSkillTraps::Copy()
{
    return CopyAs<CGameEffectSkillTraps>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSkillTraps::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSkillPickPocket (92) ----

CGameEffectSkillPickPocket::CGameEffectSkillPickPocket(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSkillPickPocket::Copy()
{
    return CopyAs<CGameEffectSkillPickPocket>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSkillPickPocket::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectFatigue (93) ----

CGameEffectFatigue::CGameEffectFatigue(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectFatigue::Copy()
{
    return CopyAs<CGameEffectFatigue>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectFatigue::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectIntoxication (94) ----

CGameEffectIntoxication::CGameEffectIntoxication(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectIntoxication::Copy()
{
    return CopyAs<CGameEffectIntoxication>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectIntoxication::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSkillTracking (95) ----

CGameEffectSkillTracking::CGameEffectSkillTracking(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSkillTracking::Copy()
{
    return CopyAs<CGameEffectSkillTracking>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSkillTracking::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectLevel (96) ----

CGameEffectLevel::CGameEffectLevel(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectLevel::Copy()
{
    return CopyAs<CGameEffectLevel>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectLevel::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSTRExtra (97) ----

CGameEffectSTRExtra::CGameEffectSTRExtra(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSTRExtra::Copy()
{
    return CopyAs<CGameEffectSTRExtra>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSTRExtra::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectRegeneration (98) ----

CGameEffectRegeneration::CGameEffectRegeneration(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRegeneration::Copy()
{
    return CopyAs<CGameEffectRegeneration>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectRegeneration::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectRegeneration::OnAddSpecific(CGameSprite* pSprite)
{
    CGameEffect::OnAddSpecific(pSprite);
}

// ---- CGameEffectDurationMod (99) ----

CGameEffectDurationMod::CGameEffectDurationMod(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDurationMod::Copy()
{
    return CopyAs<CGameEffectDurationMod>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDurationMod::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectName (103) ----

CGameEffectName::CGameEffectName(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectName::Copy()
{
    return CopyAs<CGameEffectName>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectName::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectXP (104) ----

CGameEffectXP::CGameEffectXP(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectXP::Copy()
{
    return CopyAs<CGameEffectXP>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectXP::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectGold (105) ----

CGameEffectGold::CGameEffectGold(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectGold::Copy()
{
    return CopyAs<CGameEffectGold>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectGold::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectPortrait (107) ----

CGameEffectPortrait::CGameEffectPortrait(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPortrait::Copy()
{
    return CopyAs<CGameEffectPortrait>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectPortrait::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectReputation (108) ----

CGameEffectReputation::CGameEffectReputation(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectReputation::Copy()
{
    return CopyAs<CGameEffectReputation>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectReputation::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDetectAlignment::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectDispelInvisible (116) ----

CGameEffectDispelInvisible::CGameEffectDispelInvisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDispelInvisible::Copy()
{
    return CopyAs<CGameEffectDispelInvisible>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDispelInvisible::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectShowArea::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectMirrorImage (119) ----

CGameEffectMirrorImage::CGameEffectMirrorImage(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectMirrorImage::Copy()
{
    return CopyAs<CGameEffectMirrorImage>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectMirrorImage::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectVisualAnimationEffect (121) ----

CGameEffectVisualAnimationEffect::CGameEffectVisualAnimationEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectVisualAnimationEffect::Copy()
{
    return CopyAs<CGameEffectVisualAnimationEffect>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectVisualAnimationEffect::ApplyEffect(CGameSprite* /*pSprite*/)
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

// ---- CGameEffectTeleport (124) ----

CGameEffectTeleport::CGameEffectTeleport(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectTeleport::Copy()
{
    return CopyAs<CGameEffectTeleport>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectTeleport::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectRandomSummon::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectNonCumulativeAid (129) ----

CGameEffectNonCumulativeAid::CGameEffectNonCumulativeAid(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectNonCumulativeAid::Copy()
{
    return CopyAs<CGameEffectNonCumulativeAid>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectNonCumulativeAid::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectNonCumulativeBless (130) ----

CGameEffectNonCumulativeBless::CGameEffectNonCumulativeBless(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectNonCumulativeBless::Copy()
{
    return CopyAs<CGameEffectNonCumulativeBless>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectNonCumulativeBless::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectNonCumulativeChant (131) ----

CGameEffectNonCumulativeChant::CGameEffectNonCumulativeChant(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectNonCumulativeChant::Copy()
{
    return CopyAs<CGameEffectNonCumulativeChant>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectNonCumulativeChant::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectNonCumulativeDrawUponHolyMight (132) ----

CGameEffectNonCumulativeDrawUponHolyMight::CGameEffectNonCumulativeDrawUponHolyMight(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectNonCumulativeDrawUponHolyMight::Copy()
{
    return CopyAs<CGameEffectNonCumulativeDrawUponHolyMight>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectNonCumulativeDrawUponHolyMight::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectNonCumulativeLuck (133) ----

CGameEffectNonCumulativeLuck::CGameEffectNonCumulativeLuck(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectNonCumulativeLuck::Copy()
{
    return CopyAs<CGameEffectNonCumulativeLuck>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectNonCumulativeLuck::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectPetrification (134) ----

CGameEffectPetrification::CGameEffectPetrification(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPetrification::Copy()
{
    return CopyAs<CGameEffectPetrification>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectPetrification::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectPolymorph::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectPolymorph::OnRemove(CGameSprite* pSprite)
{
    CGameEffect::OnRemove(pSprite);
}

// ---- CGameEffectForceVisible (136) ----

CGameEffectForceVisible::CGameEffectForceVisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectForceVisible::Copy()
{
    return CopyAs<CGameEffectForceVisible>();
}

// ---- CGameEffectNonCumulativeChantBad (137) ----

CGameEffectNonCumulativeChantBad::CGameEffectNonCumulativeChantBad(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectNonCumulativeChantBad::Copy()
{
    return CopyAs<CGameEffectNonCumulativeChantBad>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectNonCumulativeChantBad::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectDisplayString (139) ----

CGameEffectDisplayString::CGameEffectDisplayString(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDisplayString::Copy()
{
    return CopyAs<CGameEffectDisplayString>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDisplayString::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectCastingGlow (140) ----

CGameEffectCastingGlow::CGameEffectCastingGlow(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCastingGlow::Copy()
{
    return CopyAs<CGameEffectCastingGlow>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectCastingGlow::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectVisualSpellHit (141) ----

CGameEffectVisualSpellHit::CGameEffectVisualSpellHit(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectVisualSpellHit::Copy()
{
    return CopyAs<CGameEffectVisualSpellHit>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectVisualSpellHit::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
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

// ---- CGameEffectDisableButton (144) ----

CGameEffectDisableButton::CGameEffectDisableButton(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDisableButton::Copy()
{
    return CopyAs<CGameEffectDisableButton>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDisableButton::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectReplaceSelf::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectPlayMovie (152) ----

CGameEffectPlayMovie::CGameEffectPlayMovie(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPlayMovie::Copy()
{
    return CopyAs<CGameEffectPlayMovie>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectPlayMovie::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSanctuary (153) ----

CGameEffectSanctuary::CGameEffectSanctuary(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSanctuary::Copy()
{
    return CopyAs<CGameEffectSanctuary>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSanctuary::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp159 (159) ----

CGameEffectOp159::CGameEffectOp159(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp159::Copy()
{
    return CopyAs<CGameEffectOp159>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp159::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectRemoveSanctuary (160) ----

CGameEffectRemoveSanctuary::CGameEffectRemoveSanctuary(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveSanctuary::Copy()
{
    return CopyAs<CGameEffectRemoveSanctuary>();
}

// ---- CGameEffectStat70 (165) ----

CGameEffectStat70::CGameEffectStat70(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat70::Copy()
{
    return CopyAs<CGameEffectStat70>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat70::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat18 (166) ----

CGameEffectStat18::CGameEffectStat18(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat18::Copy()
{
    return CopyAs<CGameEffectStat18>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat18::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat72 (167) ----

CGameEffectStat72::CGameEffectStat72(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat72::Copy()
{
    return CopyAs<CGameEffectStat72>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat72::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDestroySelf::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStartSpriteEffect (170) ----

CGameEffectStartSpriteEffect::CGameEffectStartSpriteEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStartSpriteEffect::Copy()
{
    return CopyAs<CGameEffectStartSpriteEffect>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStartSpriteEffect::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectRemoveSpell::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat74 (173) ----

CGameEffectStat74::CGameEffectStat74(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat74::Copy()
{
    return CopyAs<CGameEffectStat74>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat74::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectPlaySound (174) ----

CGameEffectPlaySound::CGameEffectPlaySound(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPlaySound::Copy()
{
    return CopyAs<CGameEffectPlaySound>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectPlaySound::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectApplyEffectFile::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectApplyEffectFile::OnRemove(CGameSprite* pSprite)
{
    CGameEffect::OnRemove(pSprite);
}

// ---- CGameEffectStat75 (184) ----

CGameEffectStat75::CGameEffectStat75(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat75::Copy()
{
    return CopyAs<CGameEffectStat75>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat75::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectMoveToArea (186) ----

CGameEffectMoveToArea::CGameEffectMoveToArea(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectMoveToArea::Copy()
{
    return CopyAs<CGameEffectMoveToArea>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectMoveToArea::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSetLocalVariable::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat76 (188) ----

CGameEffectStat76::CGameEffectStat76(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat76::Copy()
{
    return CopyAs<CGameEffectStat76>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat76::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp189 (189) ----

CGameEffectOp189::CGameEffectOp189(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp189::Copy()
{
    return CopyAs<CGameEffectOp189>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp189::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat78 (190) ----

CGameEffectStat78::CGameEffectStat78(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat78::Copy()
{
    return CopyAs<CGameEffectStat78>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat78::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat79 (191) ----

CGameEffectStat79::CGameEffectStat79(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat79::Copy()
{
    return CopyAs<CGameEffectStat79>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat79::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp192::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSeeInvisible (193) ----

CGameEffectSeeInvisible::CGameEffectSeeInvisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSeeInvisible::Copy()
{
    return CopyAs<CGameEffectSeeInvisible>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSeeInvisible::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat82 (194) ----

CGameEffectStat82::CGameEffectStat82(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat82::Copy()
{
    return CopyAs<CGameEffectStat82>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat82::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp200::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp201::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectOp201::OnRemove(CGameSprite* pSprite)
{
    CGameEffect::OnRemove(pSprite);
}

// ---- CGameEffectStat83 (208) ----

CGameEffectStat83::CGameEffectStat83(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat83::Copy()
{
    return CopyAs<CGameEffectStat83>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat83::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectDeathBelow60 (209) ----

CGameEffectDeathBelow60::CGameEffectDeathBelow60(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDeathBelow60::Copy()
{
    return CopyAs<CGameEffectDeathBelow60>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDeathBelow60::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp213::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectOp213::OnAddSpecific(CGameSprite* pSprite)
{
    CGameEffect::OnAddSpecific(pSprite);
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSelectSpell::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectPlayVisualEffect (215) ----

CGameEffectPlayVisualEffect::CGameEffectPlayVisualEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPlayVisualEffect::Copy()
{
    return CopyAs<CGameEffectPlayVisualEffect>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectPlayVisualEffect::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectLevelDrain::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectLevelDrain::OnAddSpecific(CGameSprite* pSprite)
{
    CGameEffect::OnAddSpecific(pSprite);
}

// ---- CGameEffectOp222 (222) ----

CGameEffectOp222::CGameEffectOp222(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp222::Copy()
{
    return CopyAs<CGameEffectOp222>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp222::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectContingency::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectProficiency (233) ----

CGameEffectProficiency::CGameEffectProficiency(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectProficiency::Copy()
{
    return CopyAs<CGameEffectProficiency>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectProficiency::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp234 (234) ----

CGameEffectOp234::CGameEffectOp234(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp234::Copy()
{
    return CopyAs<CGameEffectOp234>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp234::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp235::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp237::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectDeathByType (238) ----

CGameEffectDeathByType::CGameEffectDeathByType(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDeathByType::Copy()
{
    return CopyAs<CGameEffectDeathByType>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDeathByType::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp239 (239) ----

CGameEffectOp239::CGameEffectOp239(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp239::Copy()
{
    return CopyAs<CGameEffectOp239>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp239::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectRemoveMemorizedSpells::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat142 (245) ----

CGameEffectStat142::CGameEffectStat142(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat142::Copy()
{
    return CopyAs<CGameEffectStat142>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat142::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat144 (247) ----

CGameEffectStat144::CGameEffectStat144(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat144::Copy()
{
    return CopyAs<CGameEffectStat144>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat144::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp250 (250) ----

CGameEffectOp250::CGameEffectOp250(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp250::Copy()
{
    return CopyAs<CGameEffectOp250>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp250::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp251 (251) ----

CGameEffectOp251::CGameEffectOp251(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp251::Copy()
{
    return CopyAs<CGameEffectOp251>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp251::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp256::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp257 (257) ----

CGameEffectOp257::CGameEffectOp257(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp257::Copy()
{
    return CopyAs<CGameEffectOp257>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp257::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp261::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat147 (262) ----

CGameEffectStat147::CGameEffectStat147(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat147::Copy()
{
    return CopyAs<CGameEffectStat147>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat147::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat56 (263) ----

CGameEffectStat56::CGameEffectStat56(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat56::Copy()
{
    return CopyAs<CGameEffectStat56>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat56::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSetGlobalVariable::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat148 (268) ----

CGameEffectStat148::CGameEffectStat148(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat148::Copy()
{
    return CopyAs<CGameEffectStat148>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat148::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp269 (269) ----

CGameEffectOp269::CGameEffectOp269(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp269::Copy()
{
    return CopyAs<CGameEffectOp269>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp269::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat150 (271) ----

CGameEffectStat150::CGameEffectStat150(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat150::Copy()
{
    return CopyAs<CGameEffectStat150>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat150::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp274::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat135 (275) ----

CGameEffectStat135::CGameEffectStat135(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat135::Copy()
{
    return CopyAs<CGameEffectStat135>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat135::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat136 (276) ----

CGameEffectStat136::CGameEffectStat136(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat136::Copy()
{
    return CopyAs<CGameEffectStat136>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat136::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat137 (277) ----

CGameEffectStat137::CGameEffectStat137(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat137::Copy()
{
    return CopyAs<CGameEffectStat137>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat137::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat151 (278) ----

CGameEffectStat151::CGameEffectStat151(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat151::Copy()
{
    return CopyAs<CGameEffectStat151>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat151::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat153 (280) ----

CGameEffectStat153::CGameEffectStat153(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat153::Copy()
{
    return CopyAs<CGameEffectStat153>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat153::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat154 (281) ----

CGameEffectStat154::CGameEffectStat154(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat154::Copy()
{
    return CopyAs<CGameEffectStat154>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat154::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat156 (282) ----

CGameEffectStat156::CGameEffectStat156(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat156::Copy()
{
    return CopyAs<CGameEffectStat156>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat156::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp283::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectOp283::OnRemove(CGameSprite* pSprite)
{
    CGameEffect::OnRemove(pSprite);
}

// ---- CGameEffectStat166 (284) ----

CGameEffectStat166::CGameEffectStat166(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat166::Copy()
{
    return CopyAs<CGameEffectStat166>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat166::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat167 (285) ----

CGameEffectStat167::CGameEffectStat167(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat167::Copy()
{
    return CopyAs<CGameEffectStat167>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat167::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat168 (286) ----

CGameEffectStat168::CGameEffectStat168(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat168::Copy()
{
    return CopyAs<CGameEffectStat168>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat168::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat169 (287) ----

CGameEffectStat169::CGameEffectStat169(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat169::Copy()
{
    return CopyAs<CGameEffectStat169>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat169::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat170 (288) ----

CGameEffectStat170::CGameEffectStat170(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat170::Copy()
{
    return CopyAs<CGameEffectStat170>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat170::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat171 (289) ----

CGameEffectStat171::CGameEffectStat171(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat171::Copy()
{
    return CopyAs<CGameEffectStat171>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat171::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat172 (290) ----

CGameEffectStat172::CGameEffectStat172(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat172::Copy()
{
    return CopyAs<CGameEffectStat172>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat172::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat174 (291) ----

CGameEffectStat174::CGameEffectStat174(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat174::Copy()
{
    return CopyAs<CGameEffectStat174>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat174::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat175 (292) ----

CGameEffectStat175::CGameEffectStat175(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat175::Copy()
{
    return CopyAs<CGameEffectStat175>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat175::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat183 (293) ----

CGameEffectStat183::CGameEffectStat183(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat183::Copy()
{
    return CopyAs<CGameEffectStat183>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat183::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat184 (294) ----

CGameEffectStat184::CGameEffectStat184(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat184::Copy()
{
    return CopyAs<CGameEffectStat184>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat184::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat186 (295) ----

CGameEffectStat186::CGameEffectStat186(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat186::Copy()
{
    return CopyAs<CGameEffectStat186>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat186::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp296 (296) ----

CGameEffectOp296::CGameEffectOp296(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp296::Copy()
{
    return CopyAs<CGameEffectOp296>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp296::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat187 (297) ----

CGameEffectStat187::CGameEffectStat187(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat187::Copy()
{
    return CopyAs<CGameEffectStat187>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat187::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp298::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat189 (299) ----

CGameEffectStat189::CGameEffectStat189(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat189::Copy()
{
    return CopyAs<CGameEffectStat189>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat189::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat190 (300) ----

CGameEffectStat190::CGameEffectStat190(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat190::Copy()
{
    return CopyAs<CGameEffectStat190>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat190::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat146 (301) ----

CGameEffectStat146::CGameEffectStat146(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat146::Copy()
{
    return CopyAs<CGameEffectStat146>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat146::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat191 (302) ----

CGameEffectStat191::CGameEffectStat191(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat191::Copy()
{
    return CopyAs<CGameEffectStat191>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat191::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat192 (303) ----

CGameEffectStat192::CGameEffectStat192(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat192::Copy()
{
    return CopyAs<CGameEffectStat192>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat192::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp304::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat85 (305) ----

CGameEffectStat85::CGameEffectStat85(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat85::Copy()
{
    return CopyAs<CGameEffectStat85>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat85::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat84 (306) ----

CGameEffectStat84::CGameEffectStat84(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat84::Copy()
{
    return CopyAs<CGameEffectStat84>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat84::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp307::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat195 (308) ----

CGameEffectStat195::CGameEffectStat195(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat195::Copy()
{
    return CopyAs<CGameEffectStat195>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat195::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp309::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat197 (310) ----

CGameEffectStat197::CGameEffectStat197(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat197::Copy()
{
    return CopyAs<CGameEffectStat197>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat197::ApplyEffect(CGameSprite* /*pSprite*/)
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectCastWishSpell::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectStat198 (312) ----

CGameEffectStat198::CGameEffectStat198(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat198::Copy()
{
    return CopyAs<CGameEffectStat198>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat198::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp314 (314) ----

CGameEffectOp314::CGameEffectOp314(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp314::Copy()
{
    return CopyAs<CGameEffectOp314>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp314::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectOp314::OnRemove(CGameSprite* pSprite)
{
    CGameEffect::OnRemove(pSprite);
}

// ---- CGameEffectStat201 (315) ----

CGameEffectStat201::CGameEffectStat201(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat201::Copy()
{
    return CopyAs<CGameEffectStat201>();
}

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectStat201::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// TEMPORARY (effect opcode classes I and II): the base behaviour until the opcode is built.
void CGameEffectStat201::OnRemove(CGameSprite* pSprite)
{
    CGameEffect::OnRemove(pSprite);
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

// TEMPORARY (effect opcode classes I and II): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp316::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}
