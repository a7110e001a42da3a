// CGameEffectDamage: effect 12, damage. Where every hit ends: a weapon's damage roll, a spell, a
// trap or a projectile hands the creature a damage effect, and applying it lowers the creature's
// current hit points (those of its creature record, m_baseStats).
//
// m_param1 is the amount (the dice are added to it when the effect applies; resistance, the
// difficulty and the cap for weak party members rewrite it, so that afterwards it holds the amount
// dealt). The low word of m_param2 is the mode (0 damage, 1 set the hit points, 2 a percentage of
// the current hit points, 3 take a percentage of the maximum), the high word the damage type (one
// bit per type, 0 crushing; see DAMAGE_* below). The effect acts once and ends, except while the
// creature is still being loaded: it then waits in its list for the next pass. At 0 hit points it
// hands the creature a death effect (13) whose kind follows from the type and how far below 0 the
// hit points went; non-lethal damage puts the creature to sleep (39) instead.
//
// Before the effect takes hold, a mirror image may take the hit, and stoneskin-like protections
// absorb physical hits (CheckSave).
//
// Game-loop thread, with the creature under exclusive access; the source and the puppet master are
// reached through the object table and given back before the call returns. What other machines
// must see (sounds, texts, triggers, voices) leaves as messages.
#pragma once

#include "CGameEffect.h"

class CGameEffectDamage : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 12;

    // Damage types (m_param2 with its low word cleared).
    static constexpr DWORD DAMAGE_CRUSHING = 0x00000000;
    static constexpr DWORD DAMAGE_ACID = 0x00010000;
    static constexpr DWORD DAMAGE_COLD = 0x00020000;
    static constexpr DWORD DAMAGE_ELECTRICITY = 0x00040000;
    static constexpr DWORD DAMAGE_FIRE = 0x00080000;
    static constexpr DWORD DAMAGE_PIERCING = 0x00100000;
    static constexpr DWORD DAMAGE_POISON = 0x00200000;
    static constexpr DWORD DAMAGE_MAGIC = 0x00400000;
    static constexpr DWORD DAMAGE_MISSILE = 0x00800000;
    static constexpr DWORD DAMAGE_SLASHING = 0x01000000;
    static constexpr DWORD DAMAGE_MAGIC_FIRE = 0x02000000;
    static constexpr DWORD DAMAGE_MAGIC_COLD = 0x04000000;
    static constexpr DWORD DAMAGE_NON_LETHAL = 0x08000000;
    // Modes (the low word of m_param2).
    static constexpr DWORD MODE_DAMAGE = 0;
    static constexpr DWORD MODE_SET = 1;
    static constexpr DWORD MODE_PERCENT_CURRENT = 2;
    static constexpr DWORD MODE_PERCENT_MAXIMUM = 3;

    CGameEffectDamage() = default;
    // The class constructor.
    CGameEffectDamage(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Rolls the dice, takes off the resistance, applies the difficulty to party members, lowers
    // (or sets) the hit points, shows the damage text, plays the hit sound and the impact, and at
    // 0 hit points hands over the death (or sleep) effect. Always TRUE.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // The source's triggers on the creature: 32 (attacked, with the damage type) and 2 (hit), and
    // the interruption of a conversation when the source is of the party's side.
    void OnAddSpecific(CGameSprite* pSprite) override;
    // A mirror image or a skin takes the hit (FALSE); otherwise the base saving throw decides.
    BOOL CheckSave(CGameSprite* pSprite, BYTE* pSaveRolls, BYTE* pResistRoll) override;
    BOOL UsesDice() override;
    // The effect text of id 12, only while the options show effect texts but not the damage
    // texts with their amounts (those come from DisplayDamageText).
    void DisplayFeedback(CGameSprite* pSprite) override;
    // The damage text with the amount, or the "resisted" text naming the source (CGameEffectDamage_Text.cpp).
    void DisplayDamageText(CGameSprite* pSprite);

    // The hit sound of the damage type at the creature (crushing, piercing, missile and slashing
    // sounds end in the letter of the creature's armour); types without one play nothing.
    void PlayHitSound(DWORD damageType, CGameSprite* pSprite);

    // The death kind that damage of the type gives at nHitPoints (0 or below). A type outside the
    // table gives 4 (ordinary) with one line in the error log; non-lethal damage has none (-1).
    static LONG DeathKindOf(DWORD damageType, LONG nHitPoints);
};
