// CGameEffectGold: the party's shared gold for a party member, a creature's own gold otherwise.
#include "CGameEffectGold.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "CGameEffect_StatModifiers.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessagePartyGold.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace {

// The message's mode that adds its amount to the party gold.
constexpr BYTE GOLD_MESSAGE_ADD = 1;

LONG HoldLong(LONGLONG n)
{
    return static_cast<LONG>(std::clamp<LONGLONG>(n, INT32_MIN, INT32_MAX));
}

} // namespace

CGameEffectGold::CGameEffectGold(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectGold::Copy()
{
    return CopyAs<CGameEffectGold>();
}

BOOL CGameEffectGold::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr || pGame->GetCharacterPortraitNum(pSprite->m_id) == -1) {
        return ApplyStatModifier(*this, pSprite);
    }
    // A party member: the party's gold, once.
    m_done = TRUE;
    const LONGLONG nGold = pGame->GetGameSave().m_nPartyGold;
    switch (m_param2) {
    case 0: {
        // The party gives what it has, at most the amount (compared unsigned).
        const LONGLONG nTaken = std::min<LONGLONG>(nGold, static_cast<DWORD>(m_param1));
        CMessage* pMessage
            = new CMessagePartyGold(TRUE, GOLD_MESSAGE_ADD, HoldLong(-nTaken), pSprite->m_id, pSprite->m_id);
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
        break;
    }
    case 1:
        pGame->AddPartyGold(HoldLong(static_cast<LONGLONG>(m_param1) - nGold));
        break;
    case 2:
        pGame->AddPartyGold(
            HoldLong(nGold * static_cast<int16_t>(static_cast<WORD>(m_param1)) / 100 - nGold));
        break;
    default:
        EndOnUnhandledValue(m_param2);
        break;
    }
    return TRUE;
}
