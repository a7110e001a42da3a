// CGameSprite: the wholesale resets of a spell kind's lists that the character screens use when a
// character is made, re-rolled or changes class, and when the innate abilities are rebuilt. Every
// removal goes through the one-entry primitives, so each level's memorised count follows its list.
#include "CGameSprite.h"

#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CCreatureFileMemorizedSpellLevel.h"

namespace {

// One spell kind: its levels, its memorisation records and its primitives.
struct SSpellResetKind {
    INT nLevels;
    CCreatureFileMemorizedSpellLevel** apLevels;
    BOOL (CGameSprite::*pfnUnmemorize)(INT nLevel, INT nIndex);
    CCreatureFileKnownSpell* (CGameSprite::*pfnGetKnown)(INT nLevel, INT nIndex);
    BOOL (CGameSprite::*pfnRemoveKnown)(const CResRef& name, INT nLevel);
    CCreatureFileMemorizedSpell* (CGameSprite::*pfnGetMemorized)(INT nLevel, INT nIndex);
};

SSpellResetKind SpellResetMage(CGameSprite& sprite)
{
    return { CGameSprite::MAGE_LEVELS, sprite.m_memorizedSpellsLevelMage, &CGameSprite::UnmemorizeSpellMage,
        &CGameSprite::GetKnownSpellMage, &CGameSprite::RemoveKnownSpellMage,
        &CGameSprite::GetMemorizedSpellMage };
}

SSpellResetKind SpellResetPriest(CGameSprite& sprite)
{
    return { CGameSprite::PRIEST_LEVELS, sprite.m_memorizedSpellsLevelPriest,
        &CGameSprite::UnmemorizeSpellPriest, &CGameSprite::GetKnownSpellPriest,
        &CGameSprite::RemoveKnownSpellPriest, &CGameSprite::GetMemorizedSpellPriest };
}

SSpellResetKind SpellResetInnate(CGameSprite& sprite)
{
    return { CGameSprite::INNATE_LEVELS, sprite.m_memorizedSpellsLevelInnate,
        &CGameSprite::UnmemorizeSpellInnate, &CGameSprite::GetKnownSpellInnate,
        &CGameSprite::RemoveKnownSpellInnate, &CGameSprite::GetMemorizedSpellInnate };
}

// Entry 0 of the level is unmemorised while the level's record counts any. A count above the
// entries the list holds stops when the list is empty (the primitive removes nothing).
void SpellResetUnmemorizeLevel(CGameSprite& sprite, const SSpellResetKind& kind, INT nLevel)
{
    const CCreatureFileMemorizedSpellLevel* pLevel = kind.apLevels[nLevel];
    while (pLevel != nullptr && pLevel->m_nSpellCount > 0 && (sprite.*kind.pfnUnmemorize)(nLevel, 0)) { }
}

void SpellResetClear(CGameSprite& sprite, const SSpellResetKind& kind)
{
    for (INT nLevel = 0; nLevel < kind.nLevels; nLevel++) {
        SpellResetUnmemorizeLevel(sprite, kind, nLevel);
        while (const CCreatureFileKnownSpell* pKnown = (sprite.*kind.pfnGetKnown)(nLevel, 0)) {
            if (!(sprite.*kind.pfnRemoveKnown)(CResRef(pKnown->m_knownSpellId), nLevel)) {
                break;
            }
        }
    }
}

void SpellResetUnmemorizeAll(CGameSprite& sprite, const SSpellResetKind& kind)
{
    for (INT nLevel = 0; nLevel < kind.nLevels; nLevel++) {
        SpellResetUnmemorizeLevel(sprite, kind, nLevel);
    }
}

// Bit 0 (castable) of every memorised spell within each level's count. A record missing within
// the count cuts the count there (bCutAtHole) or is skipped.
void SpellResetRefresh(CGameSprite& sprite, const SSpellResetKind& kind, BOOL bCutAtHole)
{
    for (INT nLevel = 0; nLevel < kind.nLevels; nLevel++) {
        CCreatureFileMemorizedSpellLevel* pLevel = kind.apLevels[nLevel];
        if (pLevel == nullptr) {
            continue;
        }
        for (DWORD nIndex = 0; nIndex < pLevel->m_nSpellCount; nIndex++) {
            CCreatureFileMemorizedSpell* pSpell
                = (sprite.*kind.pfnGetMemorized)(nLevel, static_cast<INT>(nIndex));
            if (pSpell != nullptr) {
                pSpell->m_flags |= CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
            } else if (bCutAtHole) {
                pLevel->m_nSpellCount = nIndex;
                break;
            }
        }
    }
}

} // namespace

void CGameSprite::ClearSpellsMage()
{
    SpellResetClear(*this, SpellResetMage(*this));
}

void CGameSprite::ClearSpellsPriest()
{
    SpellResetClear(*this, SpellResetPriest(*this));
}

void CGameSprite::ClearSpellsInnate()
{
    SpellResetClear(*this, SpellResetInnate(*this));
}

void CGameSprite::RefreshSpellsMage()
{
    SpellResetRefresh(*this, SpellResetMage(*this), TRUE);
}

void CGameSprite::RefreshSpellsPriest()
{
    SpellResetRefresh(*this, SpellResetPriest(*this), TRUE);
}

void CGameSprite::RefreshSpellsInnate()
{
    SpellResetRefresh(*this, SpellResetInnate(*this), FALSE);
}

void CGameSprite::UnmemorizeAllMage()
{
    SpellResetUnmemorizeAll(*this, SpellResetMage(*this));
}

void CGameSprite::UnmemorizeAllPriest()
{
    SpellResetUnmemorizeAll(*this, SpellResetPriest(*this));
}

void CGameSprite::UnmemorizeAllInnate()
{
    SpellResetUnmemorizeAll(*this, SpellResetInnate(*this));
}
