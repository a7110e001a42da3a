// CGameSprite: what the party code uses of a creature: its display name, its sound channels, the
// reputation check (TEMPORARY (creature action handlers I: the fall check)) and the caster
// level (TEMPORARY (creature action handlers II: caster level)).
#include "CGameSprite.h"

#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"

CString CGameSprite::GetName()
{
    if (!m_sName.IsEmpty() || g_pTavrelTessel == nullptr) {
        return m_sName;
    }
    STR_RES str;
    g_pTavrelTessel->m_cTlkTable.Fetch(m_baseStats.m_name, str);
    return str.szText;
}

void CGameSprite::UpdateSoundChannels()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    m_nPartyPosition = pGame != nullptr ? pGame->GetCharacterPortraitNum(m_id) : -1;
    // The creature's other sounds follow the same membership.
    SetSoundChannels();
}

void CGameSprite::CheckReputationFall(SHORT nReputation)
{
    CStandInLog::Add("CGameSprite::CheckReputationFall %ld %d", static_cast<long>(m_id), static_cast<int>(nReputation));
}

INT CGameSprite::GetCasterLevel(CSpell* pSpell, BOOL /*bIncludeWildMage*/)
{
    return pSpell != nullptr ? m_nCasterLevel : 1;
}
