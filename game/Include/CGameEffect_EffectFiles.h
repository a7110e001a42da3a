// The effect-file opcodes (CGameEffect_EffectFiles.cpp). Effects 177 and 283 wrap the effect
// stored in an EFF resource and apply it to the creature when its object type passes a test
// (177 also checks the creature's immunity to it once); the stored effect is built afresh at every
// application and never enters a list. Effects 235 and 272 put a periodic object into the live
// statistics at every pass while they last: 235 pushes the creature from or pulls it toward a
// point, 272 applies an EFF resource on a schedule.
//
// Wrappers inside wrappers nest at most MAX_NESTING deep; a deeper one (an EFF resource that names
// itself) ends with one log line.
//
// Threads: the game-loop thread, inside the creature's effect pass.
#pragma once

#include "CGameEffect.h"

// Effect 177: the EFF resource m_resource, for creatures whose m_param2 field matches m_param1;
// m_param3 is set once the immunity check has passed.
class CGameEffectApplyEffectFile : public CGameEffect {
public:
    static constexpr int MAX_NESTING = 4;

    CGameEffectApplyEffectFile() = default;
    CGameEffectApplyEffectFile(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 235: pushes the creature from (m_param2 1, 2) or pulls it toward (3, 4) the target point
// (1, 3) or its source (2, 4) by m_param1 pixels a step.
class CGameEffectOp235 : public CGameEffect {
public:
    CGameEffectOp235() = default;
    CGameEffectOp235(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // Creatures of a few heavy or rooted animations resist unless they are party members.
    BOOL CheckSave(CGameSprite* pSprite, BYTE* pSaveRolls, BYTE* pResistRoll) override;
};

// Effect 272: applies the EFF resource m_resource by the schedule of the low word of m_param2 (0
// m_param1 times, once a second; 2 m_param1 times a second; 3 once every m_param1 seconds; 4
// m_param3 times every m_param1 seconds). Other schedules are logged once and end the effect.
class CGameEffectOp272 : public CGameEffect {
public:
    CGameEffectOp272() = default;
    CGameEffectOp272(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 283: as 177 without the immunity check.
class CGameEffectOp283 : public CGameEffect {
public:
    CGameEffectOp283() = default;
    CGameEffectOp283(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};
