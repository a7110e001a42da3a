// The effect opcode classes: one class per effect opcode 0-317 (61 and 260 have none), each a
// CGameEffect with its own table of virtual operations and no data of its own. Four classes serve
// two ids each and keep their id in m_effectId: CGameEffectCharm (5, 241), CGameEffectCreateItem
// (122, 255), CGameEffectMovementRate (126, 176) and CGameEffectOp175 (175, 185). The factory
// (CGameEffect::CreateEffect) picks the class by id; CGameEffectStat198 (312) is only built
// directly or copied. The classes that other code names by type have their own headers
// (CGameEffectDamage.h ...), included here.
//
// Every class has the two constructors of the family: the default one (direct construction: the
// builder sets m_effectId and what else it needs) and the one from an item-effect record (the base
// conversion, dice in the dice fields for ids 12, 17 and 18 only, m_sourceTarget -1).
#pragma once

#include "CGameEffect.h"
#include "CGameEffectAC.h"
#include "CGameEffectAnimationChange.h"
#include "CGameEffectSparkle.h"
#include "CGameEffect_Colors.h"
#include "CGameEffectAttackNo.h"
#include "CGameEffectDamage.h"
#include "CGameEffectDeath.h"
#include "CGameEffectDispelEffects.h"
#include "CGameEffectForceVisible.h"
#include "CGameEffectGold.h"
#include "CGameEffectHeal.h"
#include "CGameEffectHitPoints.h"
#include "CGameEffectMorale.h"
#include "CGameEffectRemoveSanctuary.h"
#include "CGameEffectStat143.h"
#include "CGameEffect_Overlays.h"
#include "CGameEffect_Petrification.h"
#include "CGameEffect_Slay.h"
#include "CGameEffect_SpellHits.h"
#include "CGameEffectResurrect.h"
#include "CGameEffect_Protections.h"
#include "CGameEffect_Removal.h"
#include "CGameEffect_Screen.h"
#include "CGameEffectCharm.h"
#include "CGameEffect_Alignment.h"
#include "CGameEffect_Invisibility.h"
#include "CGameEffect_MentalStates.h"
#include "CGameEffect_NonCumulative.h"
#include "CGameEffect_Poison.h"
#include "CGameEffect_Portrait.h"
#include "CGameEffect_Senses.h"
#include "CGameEffect_LiveStats.h"
#include "CGameEffect_ObjectType.h"
#include "CGameEffect_StatModifiers.h"

// The class of an effect id: the id's class, or NULL for an id without one.
const char* CGameEffectClassName(DWORD effectId);

// Effect 26.
class CGameEffectRemoveCurse : public CGameEffect {
public:
    CGameEffectRemoveCurse() = default;
    CGameEffectRemoveCurse(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 42.
class CGameEffectSpellMemorizationMage : public CGameEffect {
public:
    CGameEffectSpellMemorizationMage() = default;
    CGameEffectSpellMemorizationMage(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 62.
class CGameEffectSpellMemorizationCleric : public CGameEffect {
public:
    CGameEffectSpellMemorizationCleric() = default;
    CGameEffectSpellMemorizationCleric(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 67.
class CGameEffectSummon : public CGameEffect {
public:
    CGameEffectSummon() = default;
    CGameEffectSummon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // Shows the summoning visual at the creature. TEMPORARY (effect opcode classes): recorded
    // (s_nVisualCalls, s_lastVisual, s_lastVisualTarget).
    static void PlaySummonVisual(const CResRef& visual, CGameSprite* pSprite);
    static INT s_nVisualCalls;
    static CResRef s_lastVisual;
    static LONG s_lastVisualTarget;
};

// Effect 68.
class CGameEffectUnsummon : public CGameEffect {
public:
    CGameEffectUnsummon() = default;
    CGameEffectUnsummon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void DisplayFeedback(CGameSprite* pSprite) override;
};

// Effect 71.
class CGameEffectSexChange : public CGameEffect {
public:
    CGameEffectSexChange() = default;
    CGameEffectSexChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 111.
class CGameEffectCreateWeapon : public CGameEffect {
public:
    CGameEffectCreateWeapon() = default;
    CGameEffectCreateWeapon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 112.
class CGameEffectDestroyWeapon : public CGameEffect {
public:
    CGameEffectDestroyWeapon() = default;
    CGameEffectDestroyWeapon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 113.
class CGameEffectEquipWeapon : public CGameEffect {
public:
    CGameEffectEquipWeapon() = default;
    CGameEffectEquipWeapon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 115.
class CGameEffectDetectAlignment : public CGameEffect {
public:
    CGameEffectDetectAlignment() = default;
    CGameEffectDetectAlignment(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 117.
class CGameEffectShowArea : public CGameEffect {
public:
    CGameEffectShowArea() = default;
    CGameEffectShowArea(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 122, 255.
class CGameEffectCreateItem : public CGameEffect {
public:
    CGameEffectCreateItem() = default;
    CGameEffectCreateItem(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 123.
class CGameEffectDestroyItem : public CGameEffect {
public:
    CGameEffectDestroyItem() = default;
    CGameEffectDestroyItem(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 127.
class CGameEffectRandomSummon : public CGameEffect {
public:
    CGameEffectRandomSummon() = default;
    CGameEffectRandomSummon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // Summons one of the effect's creatures for an object that is not a creature (a region, a
    // door, a container). TEMPORARY (effect opcode classes): recorded (s_nCalls, s_lastTarget).
    static void RandomSummon(CGameEffect* pEffect, class CGameObject* pTarget);
    static INT s_nCalls;
    static LONG s_lastTarget;
};

// Effect 135.
class CGameEffectPolymorph : public CGameEffect {
public:
    CGameEffectPolymorph() = default;
    CGameEffectPolymorph(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 143.
class CGameEffectReplaceItem : public CGameEffect {
public:
    CGameEffectReplaceItem() = default;
    CGameEffectReplaceItem(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 145.
class CGameEffectDisableSpellType : public CGameEffect {
public:
    CGameEffectDisableSpellType() = default;
    CGameEffectDisableSpellType(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 146.
class CGameEffectCastSpell : public CGameEffect {
public:
    CGameEffectCastSpell() = default;
    CGameEffectCastSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 147.
class CGameEffectLearnSpell : public CGameEffect {
public:
    CGameEffectLearnSpell() = default;
    CGameEffectLearnSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 148.
class CGameEffectCastSpellPoint : public CGameEffect {
public:
    CGameEffectCastSpellPoint() = default;
    CGameEffectCastSpellPoint(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 149.
class CGameEffectIdentify : public CGameEffect {
public:
    CGameEffectIdentify() = default;
    CGameEffectIdentify(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 150.
class CGameEffectDetectTraps : public CGameEffect {
public:
    CGameEffectDetectTraps() = default;
    CGameEffectDetectTraps(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 151.
class CGameEffectReplaceSelf : public CGameEffect {
public:
    CGameEffectReplaceSelf() = default;
    CGameEffectReplaceSelf(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 168.
class CGameEffectDestroySelf : public CGameEffect {
public:
    CGameEffectDestroySelf() = default;
    CGameEffectDestroySelf(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 171.
class CGameEffectAddSpell : public CGameEffect {
public:
    CGameEffectAddSpell() = default;
    CGameEffectAddSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 172.
class CGameEffectRemoveSpell : public CGameEffect {
public:
    CGameEffectRemoveSpell() = default;
    CGameEffectRemoveSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 177.
class CGameEffectApplyEffectFile : public CGameEffect {
public:
    CGameEffectApplyEffectFile() = default;
    CGameEffectApplyEffectFile(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 187.
class CGameEffectSetLocalVariable : public CGameEffect {
public:
    CGameEffectSetLocalVariable() = default;
    CGameEffectSetLocalVariable(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 192.
class CGameEffectOp192 : public CGameEffect {
public:
    CGameEffectOp192() = default;
    CGameEffectOp192(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 195.
class CGameEffectOp195 : public CGameEffect {
public:
    CGameEffectOp195() = default;
    CGameEffectOp195(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 196.
class CGameEffectOp196 : public CGameEffect {
public:
    CGameEffectOp196() = default;
    CGameEffectOp196(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    BOOL OnLoad(CGameSprite* pSprite) override;
};

// Effect 199.
class CGameEffectOp199 : public CGameEffect {
public:
    CGameEffectOp199() = default;
    CGameEffectOp199(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 200.
class CGameEffectOp200 : public CGameEffect {
public:
    CGameEffectOp200() = default;
    CGameEffectOp200(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 201.
class CGameEffectOp201 : public CGameEffect {
public:
    CGameEffectOp201() = default;
    CGameEffectOp201(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 211.
class CGameEffectOp211 : public CGameEffect {
public:
    CGameEffectOp211() = default;
    CGameEffectOp211(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 212.
class CGameEffectOp212 : public CGameEffect {
public:
    CGameEffectOp212() = default;
    CGameEffectOp212(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 213.
class CGameEffectOp213 : public CGameEffect {
public:
    CGameEffectOp213() = default;
    CGameEffectOp213(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnAddSpecific(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 214.
class CGameEffectSelectSpell : public CGameEffect {
public:
    CGameEffectSelectSpell() = default;
    CGameEffectSelectSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 216.
class CGameEffectLevelDrain : public CGameEffect {
public:
    CGameEffectLevelDrain() = default;
    CGameEffectLevelDrain(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnAddSpecific(CGameSprite* pSprite) override;
};

// Effect 224.
class CGameEffectRemoveLevelDrain : public CGameEffect {
public:
    CGameEffectRemoveLevelDrain() = default;
    CGameEffectRemoveLevelDrain(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 225.
class CGameEffectOp225 : public CGameEffect {
public:
    CGameEffectOp225() = default;
    CGameEffectOp225(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 231.
class CGameEffectOp231 : public CGameEffect {
public:
    CGameEffectOp231() = default;
    CGameEffectOp231(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 232.
class CGameEffectContingency : public CGameEffect {
public:
    CGameEffectContingency() = default;
    CGameEffectContingency(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 235.
class CGameEffectOp235 : public CGameEffect {
public:
    CGameEffectOp235() = default;
    CGameEffectOp235(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    BOOL CheckSave(CGameSprite* pSprite, BYTE* pSaveRolls, BYTE* pResistRoll) override;
};

// Effect 236.
class CGameEffectCreateImage : public CGameEffect {
public:
    CGameEffectCreateImage() = default;
    CGameEffectCreateImage(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 237.
class CGameEffectOp237 : public CGameEffect {
public:
    CGameEffectOp237() = default;
    CGameEffectOp237(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 244.
class CGameEffectRemoveMemorizedSpells : public CGameEffect {
public:
    CGameEffectRemoveMemorizedSpells() = default;
    CGameEffectRemoveMemorizedSpells(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 252.
class CGameEffectOp252 : public CGameEffect {
public:
    CGameEffectOp252() = default;
    CGameEffectOp252(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 253.
class CGameEffectAddAreaNote : public CGameEffect {
public:
    CGameEffectAddAreaNote() = default;
    CGameEffectAddAreaNote(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 254.
class CGameEffectRemoveAreaNote : public CGameEffect {
public:
    CGameEffectRemoveAreaNote() = default;
    CGameEffectRemoveAreaNote(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 256.
class CGameEffectOp256 : public CGameEffect {
public:
    CGameEffectOp256() = default;
    CGameEffectOp256(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 258.
class CGameEffectOp258 : public CGameEffect {
public:
    CGameEffectOp258() = default;
    CGameEffectOp258(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 259.
class CGameEffectOp259 : public CGameEffect {
public:
    CGameEffectOp259() = default;
    CGameEffectOp259(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 261.
class CGameEffectOp261 : public CGameEffect {
public:
    CGameEffectOp261() = default;
    CGameEffectOp261(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 264.
class CGameEffectOp264 : public CGameEffect {
public:
    CGameEffectOp264() = default;
    CGameEffectOp264(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 265.
class CGameEffectSetGlobalVariable : public CGameEffect {
public:
    CGameEffectSetGlobalVariable() = default;
    CGameEffectSetGlobalVariable(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 272.
class CGameEffectOp272 : public CGameEffect {
public:
    CGameEffectOp272() = default;
    CGameEffectOp272(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 273.
class CGameEffectOp273 : public CGameEffect {
public:
    CGameEffectOp273() = default;
    CGameEffectOp273(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 274.
class CGameEffectOp274 : public CGameEffect {
public:
    CGameEffectOp274() = default;
    CGameEffectOp274(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 283.
class CGameEffectOp283 : public CGameEffect {
public:
    CGameEffectOp283() = default;
    CGameEffectOp283(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 298.
class CGameEffectOp298 : public CGameEffect {
public:
    CGameEffectOp298() = default;
    CGameEffectOp298(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 304.
class CGameEffectOp304 : public CGameEffect {
public:
    CGameEffectOp304() = default;
    CGameEffectOp304(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 307.
class CGameEffectOp307 : public CGameEffect {
public:
    CGameEffectOp307() = default;
    CGameEffectOp307(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 309.
class CGameEffectOp309 : public CGameEffect {
public:
    CGameEffectOp309() = default;
    CGameEffectOp309(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 311.
class CGameEffectCastWishSpell : public CGameEffect {
public:
    CGameEffectCastWishSpell() = default;
    CGameEffectCastWishSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 316.
class CGameEffectOp316 : public CGameEffect {
public:
    CGameEffectOp316() = default;
    CGameEffectOp316(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
