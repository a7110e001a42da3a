// CGameSprite: the spell-list and level-ability services the character generation screen uses.
#include "CGameSprite.h"

#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"

namespace {

void ClearKind(CPtrList* aKnown, CPtrList* aMemorized, DWORD nLevels)
{
    for (DWORD l = 0; l < nLevels; l++) {
        while (!aKnown[l].IsEmpty()) {
            delete static_cast<CCreatureFileKnownSpell*>(aKnown[l].RemoveHead());
        }
        while (!aMemorized[l].IsEmpty()) {
            delete static_cast<CCreatureFileMemorizedSpell*>(aMemorized[l].RemoveHead());
        }
    }
}

void ReadyKind(CPtrList* aMemorized, DWORD nLevels)
{
    for (DWORD l = 0; l < nLevels; l++) {
        POSITION pos = aMemorized[l].GetHeadPosition();
        while (pos != nullptr) {
            static_cast<CCreatureFileMemorizedSpell*>(aMemorized[l].GetNext(pos))->m_flags
                |= CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
        }
    }
}

} // namespace

void CGameSprite::ClearSpellsMage()
{
    ClearKind(m_knownSpellsMage, m_memorizedSpellsMage, MAGE_LEVELS);
}

void CGameSprite::ClearSpellsPriest()
{
    ClearKind(m_knownSpellsPriest, m_memorizedSpellsPriest, PRIEST_LEVELS);
}

void CGameSprite::ClearSpellsInnate()
{
    ClearKind(m_knownSpellsInnate, m_memorizedSpellsInnate, INNATE_LEVELS);
}

void CGameSprite::ReadySpellsMage()
{
    ReadyKind(m_memorizedSpellsMage, MAGE_LEVELS);
}

void CGameSprite::ReadySpellsPriest()
{
    ReadyKind(m_memorizedSpellsPriest, PRIEST_LEVELS);
}

void CGameSprite::ReadySpellsInnate()
{
    ReadyKind(m_memorizedSpellsInnate, INNATE_LEVELS);
}

// The special innate abilities (the three groups of paired abilities) are rebuilt; a non-zero
// argument asks for the second set.
void CGameSprite::UpdateSpecialAbilities(DWORD nFlags)
{
    RebuildInnateAbilities(nFlags != 0);
}
