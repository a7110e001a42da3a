// CCharacterStatistics: the in-party clock (see the header).
#include "CCharacterStatistics.h"

#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace {

// The world clock of the application's game object (0 without one).
DWORD CurrentGameTime()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr ? static_cast<DWORD>(pGame->m_worldTime.m_gameTime) : 0;
}

} // namespace

void CCharacterStatistics::StartPartyTime() { StartPartyTime(CurrentGameTime()); }

void CCharacterStatistics::StopPartyTime() { StopPartyTime(CurrentGameTime()); }

void CCharacterStatistics::StartPartyTime(DWORD nGameTime)
{
    if ((m_bWithParty & 0xFF) != 0) {
        return;
    }
    m_nJoinPartyTime = nGameTime;
    m_bWithParty = 1;
}

void CCharacterStatistics::StopPartyTime(DWORD nGameTime)
{
    if ((m_bWithParty & 0xFF) == 0) {
        return;
    }
    // Game time runs unsigned and wraps; the difference does too.
    m_nPreviousTimeWithParty += nGameTime - m_nJoinPartyTime;
    m_bWithParty = 0;
}

void CCharacterStatistics::AddFavouriteSpell(const CResRef& spell)
{
    INT nLeast = -1;
    for (INT i = 0; i < NUM_SPELLS; i++) {
        if (m_spellStats[i] == spell) {
            m_spellStatsCount[i]++;
            return;
        }
        if (m_spellStatsCount[i] < 32767
            && (nLeast < 0 || m_spellStatsCount[i] < m_spellStatsCount[nLeast])) {
            nLeast = i;
        }
    }
    if (nLeast >= 0) {
        m_spellStats[nLeast] = spell;
        m_spellStatsCount[nLeast] = 1;
    }
}
