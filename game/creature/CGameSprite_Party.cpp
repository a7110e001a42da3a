// CGameSprite: what the party code uses of a creature: its display name and its sound channels.
#include "CGameSprite.h"

#include "COmnGame.h"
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
