// The steps the state opcodes share: state bits in the live and base state words, portrait icons,
// and removal of every effect of an opcode from both of the creature's effect lists (the effect
// being processed kept).
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area.
#pragma once

#include <algorithm>

#include "CAIObjectType.h"
#include "CGameEffect.h"
#include "CGameEffectList.h"
#include "CGameSprite.h"
#include "STR_RES.h"

namespace EffectStates {

// Sets the bits in the live state word, and in the base record's too when bPermanent.
inline void SetState(CGameSprite& sprite, DWORD nBits, BOOL bPermanent)
{
    sprite.m_derivedStats.m_generalState |= nBits;
    if (bPermanent) {
        sprite.m_baseStats.m_generalState |= nBits;
    }
}

// Clears the bits in both state words.
inline void ClearState(CGameSprite& sprite, DWORD nBits)
{
    sprite.m_derivedStats.m_generalState &= ~nBits;
    sprite.m_baseStats.m_generalState &= ~nBits;
}

// The state pattern of a setting effect: the bits in the live word at every pass; a permanent
// effect also writes them into the base word and ends.
inline void SetStatePattern(CGameEffect& effect, CGameSprite& sprite, DWORD nBits)
{
    const BOOL bPermanent = effect.m_timing == CGameEffect::TIMING_PERMANENT;
    SetState(sprite, nBits, bPermanent);
    if (bPermanent) {
        effect.m_done = TRUE;
    }
}

// Appends the icon to the creature's portrait icons unless it is there already.
inline void AddPortraitIcon(CGameSprite& sprite, SHORT nIcon)
{
    std::vector<SHORT>& icons = sprite.m_lstPortraitIcons;
    if (std::find(icons.begin(), icons.end(), nIcon) == icons.end()) {
        icons.push_back(nIcon);
    }
}

// Takes the icon off the creature's portrait icons.
inline void RemovePortraitIcon(CGameSprite& sprite, SHORT nIcon)
{
    std::vector<SHORT>& icons = sprite.m_lstPortraitIcons;
    icons.erase(std::remove(icons.begin(), icons.end(), nIcon), icons.end());
}

// Removes every effect of the id (with that second parameter; -1: any) from both lists, keeping
// the effect each list is running.
inline void RemoveAllOfType(CGameSprite& sprite, WORD nEffectId, LONG nParam2 = -1)
{
    for (CGameEffectList* pList : { &sprite.m_equipedEffects, &sprite.m_timedEffects }) {
        pList->RemoveAllOfType(&sprite, nEffectId, pList->GetPosCurrent(), nParam2);
    }
}

// The portrait-icon effects (opcode 142) that show the icon leave both lists, so the icon is gone
// from the next pass on.
inline void RemoveIconEffects(CGameSprite& sprite, LONG nIcon)
{
    constexpr WORD EFFECT_PORTRAIT_ICON = 142;
    RemoveAllOfType(sprite, EFFECT_PORTRAIT_ICON, nIcon);
}

// The pattern of a cure: the bits leave both words, every effect of the opcode that sets them
// leaves both lists, and the cure ends.
inline void Cure(CGameEffect& effect, CGameSprite& sprite, DWORD nBits, WORD nSettingEffectId)
{
    ClearState(sprite, nBits);
    RemoveAllOfType(sprite, nSettingEffectId);
    effect.m_done = TRUE;
}

// A line of talk-table texts about the creature (its name, then the text, in the feedback colours)
// in this machine's message window, shown in every input mode (CGameEffect_MentalStates.cpp).
void SendFeedbackText(CGameSprite& sprite, STRREF strText);

// The object-type test of the hold, slay and death-by-type opcodes (CGameEffect_MentalStates.cpp):
// the field nField (2 EA through the EA groups, 3 GENERAL, 4 RACE, 5 CLASS, 6 SPECIFIC, 7 GENDER,
// 8 ALIGN with its nibble forms) of the type against nValue; a value of 0 matches any. A field
// outside 2-8 matches nothing.
BOOL MatchesObjectType(const CAIObjectType& type, LONG nValue, LONG nField);

} // namespace EffectStates
