// The statistic modifiers: the effect opcodes that change one numeric statistic of a creature (an
// ability score, a saving throw, a resistance, a skill, experience, reputation ...) by increment
// (m_param2 0), set (1) or percentage (2). A permanent effect (timing 1) rewrites the creature
// record's field once, asks for another statistics pass and ends; every other timing shapes the
// statistics of the current pass only: increments are collected in m_bonusStats (added after every
// effect ran), sets and percentages (of the record's value) are written into m_derivedStats. The
// classes differ only in their field, statistic, direction and clamps: one table
// (CGameEffect_StatModifiers.cpp) and one routine, ApplyStatModifier, serve them all. Armour class
// (CGameEffectAC.h), attacks per round (CGameEffectAttackNo.h) and gold (CGameEffectGold.h) have
// rules of their own.
//
// A mode outside 0-2 ends the effect with one line in the error log. Experience and gold are
// worked out in 64 bits and held within 0-0xFFFFFFFF.
//
// Game-loop thread, inside the creature's effect pass, with the creature under exclusive access.
#pragma once

#include "CGameEffect.h"

// The common algorithm for the effect's id (one of the table's); TRUE. An id outside the table
// ends the effect with one line in the error log.
BOOL ApplyStatModifier(CGameEffect& effect, CGameSprite* pSprite);

// Effect 6.
class CGameEffectCHR : public CGameEffect {
public:
    // Has to be asked for, since declaring the constructor below suppresses the implicit default
    // one. Being defaulted, it fills in nothing of its own, not even the number 6, so an object
    // made this way needs an id from the table before it is applied. The same goes for the other
    // classes here.
    CGameEffectCHR() = default;
    // The last three arguments are all LONG, so the compiler accepts the source id and the target
    // coordinates in any order. The source comes as one CPoint but the target as two separate
    // numbers, which makes a mix-up easy.
    CGameEffectCHR(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    // Each class overrides this so that the duplicate can have the same dynamic type and go on
    // dispatching to the same ApplyEffect. The class adds no data members, so all state to carry
    // over sits in CGameEffect. The return type is the base pointer, and a caller who wants the
    // concrete class has to cast.
    CGameEffect* Copy() override;
    // A timed effect runs again in every pass, so it must leave the record alone: with 12 in the
    // record, an increment of 2 gives 14 each time. Written to the record instead, it would give
    // 14, then 16, then 18. That is also why a permanent effect, which does write there, has to
    // end after one run.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 10.
class CGameEffectCON : public CGameEffect {
public:
    CGameEffectCON() = default;
    CGameEffectCON(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The order of a set and an increment in one pass does not matter. A set to 16 goes into
    // m_derivedStats and an increment of 2 waits in m_bonusStats, so the sum is 18 whichever ran
    // first, clamps aside.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 15.
class CGameEffectDEX : public CGameEffect {
public:
    CGameEffectDEX() = default;
    CGameEffectDEX(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Two sets in one pass do not combine: both write the same m_derivedStats entry, so the one
    // that runs later wins. Here, unlike with increments, the order of the effects decides the
    // result.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 19.
class CGameEffectINT : public CGameEffect {
public:
    CGameEffectINT() = default;
    CGameEffectINT(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Percentages do not compound, because each starts from the record and not from the value
    // derived so far. With 10 in the record, two effects of 150 percent each write 15, not 22. For
    // the same reason a percentage that runs after a set replaces what the set wrote.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 21.
class CGameEffectLore : public CGameEffect {
public:
    CGameEffectLore() = default;
    CGameEffectLore(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The result is no sign of whether the effect goes on: ApplyStatModifier answers TRUE for a
    // permanent effect that has just ended as well. Whoever needs to know must look at the effect
    // itself.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 22.
class CGameEffectLuck : public CGameEffect {
public:
    CGameEffectLuck() = default;
    CGameEffectLuck(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Timed increments add up: 1, 2 and -4 in the same pass leave a total of -1, in whatever order
    // they run.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 27.
class CGameEffectResistAcid : public CGameEffect {
public:
    CGameEffectResistAcid() = default;
    CGameEffectResistAcid(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // One effect object carries one id and so reaches one statistic. Something that should change
    // the resistances of ids 27 to 30 together needs four effects.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 28.
class CGameEffectResistCold : public CGameEffect {
public:
    CGameEffectResistCold() = default;
    CGameEffectResistCold(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 29.
class CGameEffectResistElectricity : public CGameEffect {
public:
    CGameEffectResistElectricity() = default;
    CGameEffectResistElectricity(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 30.
class CGameEffectResistFire : public CGameEffect {
public:
    CGameEffectResistFire() = default;
    CGameEffectResistFire(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 33.
class CGameEffectSaveVsDeath : public CGameEffect {
public:
    CGameEffectSaveVsDeath() = default;
    CGameEffectSaveVsDeath(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Whether a positive amount raises or lowers the number is settled by the direction in the
    // table row, not by this class. Check the row before relying on the sign, here and in the four
    // saving throw classes that follow.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 34.
class CGameEffectSaveVsWands : public CGameEffect {
public:
    CGameEffectSaveVsWands() = default;
    CGameEffectSaveVsWands(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 35.
class CGameEffectSaveVsPoly : public CGameEffect {
public:
    CGameEffectSaveVsPoly() = default;
    CGameEffectSaveVsPoly(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 36.
class CGameEffectSaveVsBreath : public CGameEffect {
public:
    CGameEffectSaveVsBreath() = default;
    CGameEffectSaveVsBreath(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 37.
class CGameEffectSaveVsSpell : public CGameEffect {
public:
    CGameEffectSaveVsSpell() = default;
    CGameEffectSaveVsSpell(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 44.
class CGameEffectSTR : public CGameEffect {
public:
    CGameEffectSTR() = default;
    CGameEffectSTR(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The permanent form asks for another pass because the current one was begun with the old
    // record value; without it the derived statistics would lag behind the rewritten field.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 49.
class CGameEffectWIS : public CGameEffect {
public:
    CGameEffectWIS() = default;
    CGameEffectWIS(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 54.
class CGameEffectTHAC0 : public CGameEffect {
public:
    CGameEffectTHAC0() = default;
    CGameEffectTHAC0(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 59.
class CGameEffectSkillStealth : public CGameEffect {
public:
    CGameEffectSkillStealth() = default;
    CGameEffectSkillStealth(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 84.
class CGameEffectResistMagicFire : public CGameEffect {
public:
    CGameEffectResistMagicFire() = default;
    CGameEffectResistMagicFire(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Id 84 is separate from id 30 and is looked up on its own, so a change meant for both kinds
    // of fire resistance has to be made for both ids.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 85.
class CGameEffectResistMagicCold : public CGameEffect {
public:
    CGameEffectResistMagicCold() = default;
    CGameEffectResistMagicCold(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 86.
class CGameEffectResistSlashing : public CGameEffect {
public:
    CGameEffectResistSlashing() = default;
    CGameEffectResistSlashing(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 87.
class CGameEffectResistCrushing : public CGameEffect {
public:
    CGameEffectResistCrushing() = default;
    CGameEffectResistCrushing(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 88.
class CGameEffectResistPiercing : public CGameEffect {
public:
    CGameEffectResistPiercing() = default;
    CGameEffectResistPiercing(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 89.
class CGameEffectResistMissile : public CGameEffect {
public:
    CGameEffectResistMissile() = default;
    CGameEffectResistMissile(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 90.
class CGameEffectSkillLockPicking : public CGameEffect {
public:
    CGameEffectSkillLockPicking() = default;
    CGameEffectSkillLockPicking(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The routine receives a plain CGameEffect reference and picks the statistic by id, not by C++
    // class. An object of this class whose id was altered to 91 would change the statistic of that
    // id instead.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 91.
class CGameEffectSkillTraps : public CGameEffect {
public:
    CGameEffectSkillTraps() = default;
    CGameEffectSkillTraps(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 92.
class CGameEffectSkillPickPocket : public CGameEffect {
public:
    CGameEffectSkillPickPocket() = default;
    CGameEffectSkillPickPocket(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 93.
class CGameEffectFatigue : public CGameEffect {
public:
    CGameEffectFatigue() = default;
    CGameEffectFatigue(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // A timed change vanishes by itself once the effect no longer takes part in a pass. A
    // permanent one stays after the effect has ended, and an opposite increment need not restore
    // the old number if a clamp cut the first one short.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 94.
class CGameEffectIntoxication : public CGameEffect {
public:
    CGameEffectIntoxication() = default;
    CGameEffectIntoxication(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 95.
class CGameEffectSkillTracking : public CGameEffect {
public:
    CGameEffectSkillTracking() = default;
    CGameEffectSkillTracking(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 96.
class CGameEffectLevel : public CGameEffect {
public:
    CGameEffectLevel() = default;
    CGameEffectLevel(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 97.
class CGameEffectSTRExtra : public CGameEffect {
public:
    CGameEffectSTRExtra() = default;
    CGameEffectSTRExtra(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Separate from effect 44: setting one of the two strength statistics takes no account of the
    // other, so changing both needs two effects.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 104.
class CGameEffectXP : public CGameEffect {
public:
    CGameEffectXP() = default;
    CGameEffectXP(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The wider arithmetic matters at both ends. 0xFFFFFFF0 plus 0x20 is held at 0xFFFFFFFF where
    // 32 bits would wrap to 0x10, and 100 minus 250 is held at 0 instead of becoming 4294967146. A
    // product such as 30000000 times 150 also exceeds 32 bits.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 108.
class CGameEffectReputation : public CGameEffect {
public:
    CGameEffectReputation() = default;
    CGameEffectReputation(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // A further statistic of this family needs a table row for its id besides a class like this
    // one. Without the row the class still compiles, but its effects end with a log line and
    // change nothing.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
