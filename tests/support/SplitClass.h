// Dual-classed creatures for tests, made the way a creature file makes them: the combined class id,
// the creature flag that names the class given up, and the two class levels in the creature's
// statistics. The object type answers its classes from the creature (CAIObjectType::GetClasses,
// IsClass), so a type that is to be split carries the creature's id.
#pragma once

#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace SplitClass {

// The creature flags that mark a class given up (fighter, mage, cleric, thief, druid, ranger).
constexpr DWORD FORMER_CLASS_FLAGS[] = { 0x8, 0x10, 0x20, 0x40, 0x80, 0x100 };

// Makes the sprite (registered in the game's object table) of class nClass dual-classed from
// nFormer to nCurrent at the given levels: the first of the former-class flags with which the
// type's own split answers (nCurrent, nFormer) is set. FALSE (the sprite's flags unchanged) when
// no flag splits the class so.
inline BOOL Apply(CGameSprite& sprite, BYTE nClass, BYTE nCurrent, BYTE nFormer, BYTE nCurrentLevel, BYTE nFormerLevel)
{
    CAIObjectType& type = sprite.m_typeAI;
    type.m_class = nClass;
    type.m_instanceId = sprite.m_id;
    const DWORD dwBefore = sprite.m_baseStats.m_flags;
    BOOL bFound = FALSE;
    for (DWORD dwFlag : FORMER_CLASS_FLAGS) {
        sprite.m_baseStats.m_flags = dwBefore & ~(0x8u | 0x10u | 0x20u | 0x40u | 0x80u | 0x100u);
        sprite.m_baseStats.m_flags |= dwFlag;
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        type.GetClasses(nFirst, nSecond);
        if (nFirst == nCurrent && nSecond == nFormer) {
            bFound = TRUE;
            break;
        }
    }
    if (!bFound) {
        sprite.m_baseStats.m_flags = dwBefore;
        return FALSE;
    }
    for (CDerivedStats* pStats : { &sprite.m_derivedStats, sprite.GetActiveStats() }) {
        pStats->SetClassLevel(nClass, nCurrent, nCurrentLevel);
        pStats->SetClassLevel(nClass, nFormer, nFormerLevel);
    }
    // The saved copies too: each statistics rebuild puts the type back from them.
    sprite.m_typeAIPersistent = type;
    sprite.m_typeAIOriginal = type;
    return TRUE;
}

// A new creature of class nClass and race nRace in the application's game (the game's object
// table owns it), dual-classed as Apply says, and its object type (instance = its id). Without a
// game, or when the class cannot be split so, the plain type of the class (instance -1), which a
// test then sees unsplit.
inline CAIObjectType Type(BYTE nClass, BYTE nRace, BYTE nCurrent, BYTE nFormer, BYTE nCurrentLevel, BYTE nFormerLevel)
{
    CAIObjectType plain(0, 0, nRace, nClass, 0, 0, 0, -1);
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return plain;
    }
    auto* pSprite = new CGameSprite();
    pSprite->m_objectType = CGameObject::TYPE_SPRITE;
    if (pGame->m_cObjectArray.Add(&pSprite->m_id, pSprite, INFINITE) != CGameObjectArray::SUCCESS) {
        delete pSprite;
        return plain;
    }
    pSprite->m_typeAI.m_race = nRace;
    if (!Apply(*pSprite, nClass, nCurrent, nFormer, nCurrentLevel, nFormerLevel)) {
        return plain;
    }
    return pSprite->m_typeAI;
}

} // namespace SplitClass
