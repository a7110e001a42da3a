// The effect opcode classes: construction, copy, and the operations whose opcodes are built later.
#include "CGameEffectOpcodes.h"

#include "CGameSprite.h"

namespace {

// Maps effect opcodes to class names, and builds and copies twelve of the effect classes. The
// lookup is purely positional: an entry's place in the array is its opcode, 0 to 317, so inserting
// or dropping one shifts the names of all later opcodes. The nullptr entries at 61 and 260 hold
// the places of opcodes with no class name. Four names stand at two opcodes each, so a name does
// not lead back to a single opcode. The classes below do not read the table: their constructors
// pass the item's effect data to CGameEffect, and Copy starts from an existing object.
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

// Returns nullptr in two cases a caller cannot tell apart: an opcode past the end of the table,
// and an opcode inside it whose entry is empty (61 and 260). A caller that prints the name must
// test for it first. The names are string literals, so the pointer stays valid for the whole run
// and must not be freed.
const char* CGameEffectClassName(DWORD effectId)
{
    // The limit comes from the array itself, so it follows when entries are added at the end. With
    // 318 entries, 317 gives "CGameEffectOp317" and 318 gives nullptr. The opcode is unsigned, so
    // a negative number converted to DWORD becomes a very large one and fails the same single
    // test; the index is used only after that test.
    return effectId < sizeof(EFFECT_CLASS_NAMES) / sizeof(EFFECT_CLASS_NAMES[0]) ? EFFECT_CLASS_NAMES[effectId]
                                                                                  : nullptr;
}

// ---- CGameEffectDamage (12) ----

CGameEffectDamage::CGameEffectDamage(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, TRUE, -1)
{
}

// Takes none of the constructor's arguments: no item data, source or target is passed in again, so
// what the copy holds has to come from this object through CopyAs. The result is a plain base
// pointer, and a caller holding only a CGameEffect can copy it without knowing which class it has.
CGameEffect* CGameEffectDamage::Copy()
{
    // The template argument has to be the class this method belongs to. The return type is only
    // CGameEffect, so naming a sibling class here would not show in the signature, and the copy
    // would be asked for as the wrong effect.
    return CopyAs<CGameEffectDamage>();
}

// The answer is fixed for the class and does not look at the item's effect data, so an effect
// whose data holds no dice still reports TRUE. This is also the one class here whose constructor
// passes TRUE as the sixth argument of CGameEffect; the other eleven pass FALSE.
BOOL CGameEffectDamage::UsesDice()
{
    // No member is read, so the answer is the same before and after the effect is applied, and for
    // a copy as well as for its source.
    return TRUE;
}

// ---- CGameEffectDeath (13) ----

CGameEffectDeath::CGameEffectDeath(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

// Copying does not apply the effect or mark anything on a creature; it only asks CopyAs for
// another object of this class. The source object is not changed by the code here.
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

// Like its siblings, this class adds no arguments of its own: the constructor forwards its five
// and fixes the last two as FALSE and -1. A change to the CGameEffect constructor's parameters
// therefore has to be made in all twelve constructors of this group.
CGameEffect* CGameEffectRemoveCurse::Copy()
{
    return CopyAs<CGameEffectRemoveCurse>();
}

// ---- CGameEffectCreateWeapon (111) ----

CGameEffectCreateWeapon::CGameEffectCreateWeapon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

// Opcodes 111, 112 and 113 are three separate classes with near-identical bodies, and their table
// entries stand side by side in the same order. When one is edited, check that the constructor,
// the Copy body and the table entry still name the same class.
CGameEffect* CGameEffectCreateWeapon::Copy()
{
    return CopyAs<CGameEffectCreateWeapon>();
}

// ---- CGameEffectDestroyWeapon (112) ----

CGameEffectDestroyWeapon::CGameEffectDestroyWeapon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

// Differs from the copy of opcode 111 only in the class named, and that difference is what keeps a
// copied 112 from becoming a 111.
CGameEffect* CGameEffectDestroyWeapon::Copy()
{
    return CopyAs<CGameEffectDestroyWeapon>();
}

// ---- CGameEffectEquipWeapon (113) ----

CGameEffectEquipWeapon::CGameEffectEquipWeapon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

// The copy stays a separate class from 111 even though the construction is the same, so behaviour
// added to one of the weapon classes does not reach the others.
CGameEffect* CGameEffectEquipWeapon::Copy()
{
    return CopyAs<CGameEffectEquipWeapon>();
}

// ---- CGameEffectCreateItem (122, 255) ----

CGameEffectCreateItem::CGameEffectCreateItem(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

// One class serves two opcodes: CGameEffectClassName gives this name for 122 and for 255. The
// class alone therefore does not tell which opcode an object was made for, and a change here
// touches both. Code that must treat them differently has to take the opcode from the effect's
// data.
CGameEffect* CGameEffectCreateItem::Copy()
{
    return CopyAs<CGameEffectCreateItem>();
}

// ---- CGameEffectDestroyItem (123) ----

CGameEffectDestroyItem::CGameEffectDestroyItem(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

// Belongs to opcode 123 only. The second opcode of the creating class, 255, has no destroying
// partner beside it: the entry after it, 256, is "CGameEffectOp256".
CGameEffect* CGameEffectDestroyItem::Copy()
{
    return CopyAs<CGameEffectDestroyItem>();
}

// ---- CGameEffectReplaceItem (143) ----

CGameEffectReplaceItem::CGameEffectReplaceItem(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

// Replacing is a class of its own at 143 and is not built from the creating and destroying
// classes, so a change to the copying of 122 or 123 has no effect here.
CGameEffect* CGameEffectReplaceItem::Copy()
{
    return CopyAs<CGameEffectReplaceItem>();
}

// ---- CGameEffectIdentify (149) ----

CGameEffectIdentify::CGameEffectIdentify(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

// CopyAs is reached through this override, so calling Copy through a CGameEffect pointer to an
// object of this class still names CGameEffectIdentify.
CGameEffect* CGameEffectIdentify::Copy()
{
    return CopyAs<CGameEffectIdentify>();
}

// ---- CGameEffectDetectTraps (150) ----

CGameEffectDetectTraps::CGameEffectDetectTraps(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

// The table position, 150, directly follows that of CGameEffectIdentify; swapping the two entries
// would still compile and would only show as wrong names from the lookup.
CGameEffect* CGameEffectDetectTraps::Copy()
{
    return CopyAs<CGameEffectDetectTraps>();
}

// ---- CGameEffectOp264 (264) ----

CGameEffectOp264::CGameEffectOp264(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

// The number in this name is the opcode, but that does not hold across the table. The entry just
// before it, at 263, is "CGameEffectStat56"; "CGameEffectRemoveEffect206" stands at 266, and
// "CGameEffectOp175" serves 185 as well as 175. Find an opcode by its position, not by the digits
// in a name.
CGameEffect* CGameEffectOp264::Copy()
{
    return CopyAs<CGameEffectOp264>();
}

