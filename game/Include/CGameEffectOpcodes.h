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
#include "CGameEffectAnimationChange.h"
#include "CGameEffectSparkle.h"
#include "CGameEffectDamage.h"
#include "CGameEffectDeath.h"
#include "CGameEffectForceVisible.h"
#include "CGameEffectHeal.h"
#include "CGameEffectMorale.h"
#include "CGameEffectRemoveSanctuary.h"
#include "CGameEffectStat143.h"
#include "CGameEffect_Colors.h"
#include "CGameEffect_Overlays.h"
#include "CGameEffect_Protections.h"
#include "CGameEffect_Removal.h"
#include "CGameEffect_MentalStates.h"
#include "CGameEffect_Portrait.h"
#include "CGameEffect_Senses.h"

// The class of an effect id: the id's class, or NULL for an id without one.
const char* CGameEffectClassName(DWORD effectId);

// Effect 0.
class CGameEffectAC : public CGameEffect {
public:
    CGameEffectAC() = default;
    CGameEffectAC(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 1.
class CGameEffectAttackNo : public CGameEffect {
public:
    CGameEffectAttackNo() = default;
    CGameEffectAttackNo(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 5, 241.
class CGameEffectCharm : public CGameEffect {
public:
    CGameEffectCharm() = default;
    CGameEffectCharm(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnAddSpecific(CGameSprite* pSprite) override;
    void DisplayFeedback(CGameSprite* pSprite) override;
};

// Effect 6.
class CGameEffectCHR : public CGameEffect {
public:
    CGameEffectCHR() = default;
    CGameEffectCHR(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 10.
class CGameEffectCON : public CGameEffect {
public:
    CGameEffectCON() = default;
    CGameEffectCON(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 11.
class CGameEffectCurePoison : public CGameEffect {
public:
    CGameEffectCurePoison() = default;
    CGameEffectCurePoison(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 14.
class CGameEffectDefrost : public CGameEffect {
public:
    CGameEffectDefrost() = default;
    CGameEffectDefrost(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 15.
class CGameEffectDEX : public CGameEffect {
public:
    CGameEffectDEX() = default;
    CGameEffectDEX(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 18.
class CGameEffectHitPoints : public CGameEffect {
public:
    CGameEffectHitPoints() = default;
    CGameEffectHitPoints(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnAddSpecific(CGameSprite* pSprite) override;
    BOOL UsesDice() override;
};

// Effect 19.
class CGameEffectINT : public CGameEffect {
public:
    CGameEffectINT() = default;
    CGameEffectINT(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 20.
class CGameEffectInvisible : public CGameEffect {
public:
    CGameEffectInvisible() = default;
    CGameEffectInvisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnAddSpecific(CGameSprite* pSprite) override;
};

// Effect 21.
class CGameEffectLore : public CGameEffect {
public:
    CGameEffectLore() = default;
    CGameEffectLore(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 22.
class CGameEffectLuck : public CGameEffect {
public:
    CGameEffectLuck() = default;
    CGameEffectLuck(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 25.
class CGameEffectPoison : public CGameEffect {
public:
    CGameEffectPoison() = default;
    CGameEffectPoison(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnAddSpecific(CGameSprite* pSprite) override;
};

// Effect 26.
class CGameEffectRemoveCurse : public CGameEffect {
public:
    CGameEffectRemoveCurse() = default;
    CGameEffectRemoveCurse(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 27.
class CGameEffectResistAcid : public CGameEffect {
public:
    CGameEffectResistAcid() = default;
    CGameEffectResistAcid(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 28.
class CGameEffectResistCold : public CGameEffect {
public:
    CGameEffectResistCold() = default;
    CGameEffectResistCold(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 29.
class CGameEffectResistElectricity : public CGameEffect {
public:
    CGameEffectResistElectricity() = default;
    CGameEffectResistElectricity(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 30.
class CGameEffectResistFire : public CGameEffect {
public:
    CGameEffectResistFire() = default;
    CGameEffectResistFire(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 31.
class CGameEffectResistMagic : public CGameEffect {
public:
    CGameEffectResistMagic() = default;
    CGameEffectResistMagic(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 32.
class CGameEffectResurrect : public CGameEffect {
public:
    CGameEffectResurrect() = default;
    CGameEffectResurrect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 33.
class CGameEffectSaveVsDeath : public CGameEffect {
public:
    CGameEffectSaveVsDeath() = default;
    CGameEffectSaveVsDeath(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 34.
class CGameEffectSaveVsWands : public CGameEffect {
public:
    CGameEffectSaveVsWands() = default;
    CGameEffectSaveVsWands(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 35.
class CGameEffectSaveVsPoly : public CGameEffect {
public:
    CGameEffectSaveVsPoly() = default;
    CGameEffectSaveVsPoly(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 36.
class CGameEffectSaveVsBreath : public CGameEffect {
public:
    CGameEffectSaveVsBreath() = default;
    CGameEffectSaveVsBreath(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 37.
class CGameEffectSaveVsSpell : public CGameEffect {
public:
    CGameEffectSaveVsSpell() = default;
    CGameEffectSaveVsSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 43.
class CGameEffectStoneToFlesh : public CGameEffect {
public:
    CGameEffectStoneToFlesh() = default;
    CGameEffectStoneToFlesh(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 44.
class CGameEffectSTR : public CGameEffect {
public:
    CGameEffectSTR() = default;
    CGameEffectSTR(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 47.
class CGameEffectVisible : public CGameEffect {
public:
    CGameEffectVisible() = default;
    CGameEffectVisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 49.
class CGameEffectWIS : public CGameEffect {
public:
    CGameEffectWIS() = default;
    CGameEffectWIS(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 54.
class CGameEffectTHAC0 : public CGameEffect {
public:
    CGameEffectTHAC0() = default;
    CGameEffectTHAC0(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 55.
class CGameEffectSlay : public CGameEffect {
public:
    CGameEffectSlay() = default;
    CGameEffectSlay(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 56.
class CGameEffectAlignmentReversal : public CGameEffect {
public:
    CGameEffectAlignmentReversal() = default;
    CGameEffectAlignmentReversal(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 57.
class CGameEffectAlignmentChange : public CGameEffect {
public:
    CGameEffectAlignmentChange() = default;
    CGameEffectAlignmentChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 58.
class CGameEffectDispelEffects : public CGameEffect {
public:
    CGameEffectDispelEffects() = default;
    CGameEffectDispelEffects(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 59.
class CGameEffectSkillStealth : public CGameEffect {
public:
    CGameEffectSkillStealth() = default;
    CGameEffectSkillStealth(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 65.
class CGameEffectBlur : public CGameEffect {
public:
    CGameEffectBlur() = default;
    CGameEffectBlur(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 72.
class CGameEffectAIChange : public CGameEffect {
public:
    CGameEffectAIChange() = default;
    CGameEffectAIChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 73.
class CGameEffectDamageMod : public CGameEffect {
public:
    CGameEffectDamageMod() = default;
    CGameEffectDamageMod(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 78.
class CGameEffectDisease : public CGameEffect {
public:
    CGameEffectDisease() = default;
    CGameEffectDisease(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnAddSpecific(CGameSprite* pSprite) override;
};

// Effect 79.
class CGameEffectCureDisease : public CGameEffect {
public:
    CGameEffectCureDisease() = default;
    CGameEffectCureDisease(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 82.
class CGameEffectSetAIScript : public CGameEffect {
public:
    CGameEffectSetAIScript() = default;
    CGameEffectSetAIScript(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 84.
class CGameEffectResistMagicFire : public CGameEffect {
public:
    CGameEffectResistMagicFire() = default;
    CGameEffectResistMagicFire(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 85.
class CGameEffectResistMagicCold : public CGameEffect {
public:
    CGameEffectResistMagicCold() = default;
    CGameEffectResistMagicCold(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 86.
class CGameEffectResistSlashing : public CGameEffect {
public:
    CGameEffectResistSlashing() = default;
    CGameEffectResistSlashing(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 87.
class CGameEffectResistCrushing : public CGameEffect {
public:
    CGameEffectResistCrushing() = default;
    CGameEffectResistCrushing(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 88.
class CGameEffectResistPiercing : public CGameEffect {
public:
    CGameEffectResistPiercing() = default;
    CGameEffectResistPiercing(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 89.
class CGameEffectResistMissile : public CGameEffect {
public:
    CGameEffectResistMissile() = default;
    CGameEffectResistMissile(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 90.
class CGameEffectSkillLockPicking : public CGameEffect {
public:
    CGameEffectSkillLockPicking() = default;
    CGameEffectSkillLockPicking(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 91.
class CGameEffectSkillTraps : public CGameEffect {
public:
    CGameEffectSkillTraps() = default;
    CGameEffectSkillTraps(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 92.
class CGameEffectSkillPickPocket : public CGameEffect {
public:
    CGameEffectSkillPickPocket() = default;
    CGameEffectSkillPickPocket(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 93.
class CGameEffectFatigue : public CGameEffect {
public:
    CGameEffectFatigue() = default;
    CGameEffectFatigue(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 94.
class CGameEffectIntoxication : public CGameEffect {
public:
    CGameEffectIntoxication() = default;
    CGameEffectIntoxication(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 95.
class CGameEffectSkillTracking : public CGameEffect {
public:
    CGameEffectSkillTracking() = default;
    CGameEffectSkillTracking(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 96.
class CGameEffectLevel : public CGameEffect {
public:
    CGameEffectLevel() = default;
    CGameEffectLevel(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 97.
class CGameEffectSTRExtra : public CGameEffect {
public:
    CGameEffectSTRExtra() = default;
    CGameEffectSTRExtra(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 98.
class CGameEffectRegeneration : public CGameEffect {
public:
    CGameEffectRegeneration() = default;
    CGameEffectRegeneration(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnAddSpecific(CGameSprite* pSprite) override;
};

// Effect 99.
class CGameEffectDurationMod : public CGameEffect {
public:
    CGameEffectDurationMod() = default;
    CGameEffectDurationMod(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 103.
class CGameEffectName : public CGameEffect {
public:
    CGameEffectName() = default;
    CGameEffectName(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 104.
class CGameEffectXP : public CGameEffect {
public:
    CGameEffectXP() = default;
    CGameEffectXP(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 105.
class CGameEffectGold : public CGameEffect {
public:
    CGameEffectGold() = default;
    CGameEffectGold(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 107.
class CGameEffectPortrait : public CGameEffect {
public:
    CGameEffectPortrait() = default;
    CGameEffectPortrait(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 108.
class CGameEffectReputation : public CGameEffect {
public:
    CGameEffectReputation() = default;
    CGameEffectReputation(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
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

// Effect 116.
class CGameEffectDispelInvisible : public CGameEffect {
public:
    CGameEffectDispelInvisible() = default;
    CGameEffectDispelInvisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 119.
class CGameEffectMirrorImage : public CGameEffect {
public:
    CGameEffectMirrorImage() = default;
    CGameEffectMirrorImage(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 121.
class CGameEffectVisualAnimationEffect : public CGameEffect {
public:
    CGameEffectVisualAnimationEffect() = default;
    CGameEffectVisualAnimationEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 124.
class CGameEffectTeleport : public CGameEffect {
public:
    CGameEffectTeleport() = default;
    CGameEffectTeleport(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 129.
class CGameEffectNonCumulativeAid : public CGameEffect {
public:
    CGameEffectNonCumulativeAid() = default;
    CGameEffectNonCumulativeAid(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 130.
class CGameEffectNonCumulativeBless : public CGameEffect {
public:
    CGameEffectNonCumulativeBless() = default;
    CGameEffectNonCumulativeBless(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 131.
class CGameEffectNonCumulativeChant : public CGameEffect {
public:
    CGameEffectNonCumulativeChant() = default;
    CGameEffectNonCumulativeChant(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 132.
class CGameEffectNonCumulativeDrawUponHolyMight : public CGameEffect {
public:
    CGameEffectNonCumulativeDrawUponHolyMight() = default;
    CGameEffectNonCumulativeDrawUponHolyMight(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 133.
class CGameEffectNonCumulativeLuck : public CGameEffect {
public:
    CGameEffectNonCumulativeLuck() = default;
    CGameEffectNonCumulativeLuck(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 134.
class CGameEffectPetrification : public CGameEffect {
public:
    CGameEffectPetrification() = default;
    CGameEffectPetrification(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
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

// Effect 137.
class CGameEffectNonCumulativeChantBad : public CGameEffect {
public:
    CGameEffectNonCumulativeChantBad() = default;
    CGameEffectNonCumulativeChantBad(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 139.
class CGameEffectDisplayString : public CGameEffect {
public:
    CGameEffectDisplayString() = default;
    CGameEffectDisplayString(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 140.
class CGameEffectCastingGlow : public CGameEffect {
public:
    CGameEffectCastingGlow() = default;
    CGameEffectCastingGlow(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 141.
class CGameEffectVisualSpellHit : public CGameEffect {
public:
    CGameEffectVisualSpellHit() = default;
    CGameEffectVisualSpellHit(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 143.
class CGameEffectReplaceItem : public CGameEffect {
public:
    CGameEffectReplaceItem() = default;
    CGameEffectReplaceItem(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 144.
class CGameEffectDisableButton : public CGameEffect {
public:
    CGameEffectDisableButton() = default;
    CGameEffectDisableButton(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 152.
class CGameEffectPlayMovie : public CGameEffect {
public:
    CGameEffectPlayMovie() = default;
    CGameEffectPlayMovie(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 153.
class CGameEffectSanctuary : public CGameEffect {
public:
    CGameEffectSanctuary() = default;
    CGameEffectSanctuary(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 159.
class CGameEffectOp159 : public CGameEffect {
public:
    CGameEffectOp159() = default;
    CGameEffectOp159(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 165.
class CGameEffectStat70 : public CGameEffect {
public:
    CGameEffectStat70() = default;
    CGameEffectStat70(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 166.
class CGameEffectStat18 : public CGameEffect {
public:
    CGameEffectStat18() = default;
    CGameEffectStat18(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 167.
class CGameEffectStat72 : public CGameEffect {
public:
    CGameEffectStat72() = default;
    CGameEffectStat72(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 170.
class CGameEffectStartSpriteEffect : public CGameEffect {
public:
    CGameEffectStartSpriteEffect() = default;
    CGameEffectStartSpriteEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 173.
class CGameEffectStat74 : public CGameEffect {
public:
    CGameEffectStat74() = default;
    CGameEffectStat74(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 174.
class CGameEffectPlaySound : public CGameEffect {
public:
    CGameEffectPlaySound() = default;
    CGameEffectPlaySound(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 184.
class CGameEffectStat75 : public CGameEffect {
public:
    CGameEffectStat75() = default;
    CGameEffectStat75(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 186.
class CGameEffectMoveToArea : public CGameEffect {
public:
    CGameEffectMoveToArea() = default;
    CGameEffectMoveToArea(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 187.
class CGameEffectSetLocalVariable : public CGameEffect {
public:
    CGameEffectSetLocalVariable() = default;
    CGameEffectSetLocalVariable(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 188.
class CGameEffectStat76 : public CGameEffect {
public:
    CGameEffectStat76() = default;
    CGameEffectStat76(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 189.
class CGameEffectOp189 : public CGameEffect {
public:
    CGameEffectOp189() = default;
    CGameEffectOp189(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 190.
class CGameEffectStat78 : public CGameEffect {
public:
    CGameEffectStat78() = default;
    CGameEffectStat78(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 191.
class CGameEffectStat79 : public CGameEffect {
public:
    CGameEffectStat79() = default;
    CGameEffectStat79(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 193.
class CGameEffectSeeInvisible : public CGameEffect {
public:
    CGameEffectSeeInvisible() = default;
    CGameEffectSeeInvisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 194.
class CGameEffectStat82 : public CGameEffect {
public:
    CGameEffectStat82() = default;
    CGameEffectStat82(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 208.
class CGameEffectStat83 : public CGameEffect {
public:
    CGameEffectStat83() = default;
    CGameEffectStat83(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 209.
class CGameEffectDeathBelow60 : public CGameEffect {
public:
    CGameEffectDeathBelow60() = default;
    CGameEffectDeathBelow60(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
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

// Effect 215.
class CGameEffectPlayVisualEffect : public CGameEffect {
public:
    CGameEffectPlayVisualEffect() = default;
    CGameEffectPlayVisualEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 222.
class CGameEffectOp222 : public CGameEffect {
public:
    CGameEffectOp222() = default;
    CGameEffectOp222(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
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

// Effect 233.
class CGameEffectProficiency : public CGameEffect {
public:
    CGameEffectProficiency() = default;
    CGameEffectProficiency(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 234.
class CGameEffectOp234 : public CGameEffect {
public:
    CGameEffectOp234() = default;
    CGameEffectOp234(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 238.
class CGameEffectDeathByType : public CGameEffect {
public:
    CGameEffectDeathByType() = default;
    CGameEffectDeathByType(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 239.
class CGameEffectOp239 : public CGameEffect {
public:
    CGameEffectOp239() = default;
    CGameEffectOp239(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 245.
class CGameEffectStat142 : public CGameEffect {
public:
    CGameEffectStat142() = default;
    CGameEffectStat142(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 247.
class CGameEffectStat144 : public CGameEffect {
public:
    CGameEffectStat144() = default;
    CGameEffectStat144(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 250.
class CGameEffectOp250 : public CGameEffect {
public:
    CGameEffectOp250() = default;
    CGameEffectOp250(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 251.
class CGameEffectOp251 : public CGameEffect {
public:
    CGameEffectOp251() = default;
    CGameEffectOp251(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 257.
class CGameEffectOp257 : public CGameEffect {
public:
    CGameEffectOp257() = default;
    CGameEffectOp257(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 262.
class CGameEffectStat147 : public CGameEffect {
public:
    CGameEffectStat147() = default;
    CGameEffectStat147(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 263.
class CGameEffectStat56 : public CGameEffect {
public:
    CGameEffectStat56() = default;
    CGameEffectStat56(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 268.
class CGameEffectStat148 : public CGameEffect {
public:
    CGameEffectStat148() = default;
    CGameEffectStat148(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 269.
class CGameEffectOp269 : public CGameEffect {
public:
    CGameEffectOp269() = default;
    CGameEffectOp269(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 271.
class CGameEffectStat150 : public CGameEffect {
public:
    CGameEffectStat150() = default;
    CGameEffectStat150(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 275.
class CGameEffectStat135 : public CGameEffect {
public:
    CGameEffectStat135() = default;
    CGameEffectStat135(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 276.
class CGameEffectStat136 : public CGameEffect {
public:
    CGameEffectStat136() = default;
    CGameEffectStat136(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 277.
class CGameEffectStat137 : public CGameEffect {
public:
    CGameEffectStat137() = default;
    CGameEffectStat137(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 278.
class CGameEffectStat151 : public CGameEffect {
public:
    CGameEffectStat151() = default;
    CGameEffectStat151(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 280.
class CGameEffectStat153 : public CGameEffect {
public:
    CGameEffectStat153() = default;
    CGameEffectStat153(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 281.
class CGameEffectStat154 : public CGameEffect {
public:
    CGameEffectStat154() = default;
    CGameEffectStat154(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 282.
class CGameEffectStat156 : public CGameEffect {
public:
    CGameEffectStat156() = default;
    CGameEffectStat156(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 284.
class CGameEffectStat166 : public CGameEffect {
public:
    CGameEffectStat166() = default;
    CGameEffectStat166(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 285.
class CGameEffectStat167 : public CGameEffect {
public:
    CGameEffectStat167() = default;
    CGameEffectStat167(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 286.
class CGameEffectStat168 : public CGameEffect {
public:
    CGameEffectStat168() = default;
    CGameEffectStat168(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 287.
class CGameEffectStat169 : public CGameEffect {
public:
    CGameEffectStat169() = default;
    CGameEffectStat169(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 288.
class CGameEffectStat170 : public CGameEffect {
public:
    CGameEffectStat170() = default;
    CGameEffectStat170(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 289.
class CGameEffectStat171 : public CGameEffect {
public:
    CGameEffectStat171() = default;
    CGameEffectStat171(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 290.
class CGameEffectStat172 : public CGameEffect {
public:
    CGameEffectStat172() = default;
    CGameEffectStat172(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 291.
class CGameEffectStat174 : public CGameEffect {
public:
    CGameEffectStat174() = default;
    CGameEffectStat174(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 292.
class CGameEffectStat175 : public CGameEffect {
public:
    CGameEffectStat175() = default;
    CGameEffectStat175(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 293.
class CGameEffectStat183 : public CGameEffect {
public:
    CGameEffectStat183() = default;
    CGameEffectStat183(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 294.
class CGameEffectStat184 : public CGameEffect {
public:
    CGameEffectStat184() = default;
    CGameEffectStat184(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 295.
class CGameEffectStat186 : public CGameEffect {
public:
    CGameEffectStat186() = default;
    CGameEffectStat186(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 296.
class CGameEffectOp296 : public CGameEffect {
public:
    CGameEffectOp296() = default;
    CGameEffectOp296(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 297.
class CGameEffectStat187 : public CGameEffect {
public:
    CGameEffectStat187() = default;
    CGameEffectStat187(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 298.
class CGameEffectOp298 : public CGameEffect {
public:
    CGameEffectOp298() = default;
    CGameEffectOp298(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 299.
class CGameEffectStat189 : public CGameEffect {
public:
    CGameEffectStat189() = default;
    CGameEffectStat189(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 300.
class CGameEffectStat190 : public CGameEffect {
public:
    CGameEffectStat190() = default;
    CGameEffectStat190(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 301.
class CGameEffectStat146 : public CGameEffect {
public:
    CGameEffectStat146() = default;
    CGameEffectStat146(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 302.
class CGameEffectStat191 : public CGameEffect {
public:
    CGameEffectStat191() = default;
    CGameEffectStat191(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 303.
class CGameEffectStat192 : public CGameEffect {
public:
    CGameEffectStat192() = default;
    CGameEffectStat192(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 305.
class CGameEffectStat85 : public CGameEffect {
public:
    CGameEffectStat85() = default;
    CGameEffectStat85(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 306.
class CGameEffectStat84 : public CGameEffect {
public:
    CGameEffectStat84() = default;
    CGameEffectStat84(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 308.
class CGameEffectStat195 : public CGameEffect {
public:
    CGameEffectStat195() = default;
    CGameEffectStat195(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 310.
class CGameEffectStat197 : public CGameEffect {
public:
    CGameEffectStat197() = default;
    CGameEffectStat197(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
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

// Effect 312.
class CGameEffectStat198 : public CGameEffect {
public:
    CGameEffectStat198() = default;
    CGameEffectStat198(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 314.
class CGameEffectOp314 : public CGameEffect {
public:
    CGameEffectOp314() = default;
    CGameEffectOp314(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 315.
class CGameEffectStat201 : public CGameEffect {
public:
    CGameEffectStat201() = default;
    CGameEffectStat201(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 316.
class CGameEffectOp316 : public CGameEffect {
public:
    CGameEffectOp316() = default;
    CGameEffectOp316(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
