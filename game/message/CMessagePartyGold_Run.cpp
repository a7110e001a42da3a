// CMessagePartyGold (TEMPORARY (a later issue: message families); see the header).
#include "CMessagePartyGold.h"

#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"

void CMessagePartyGold::Run(CGameObject* /*pTarget*/)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    // In a session AddPartyGold sends a message of its own: the stand-in does not run there.
    if (pGame == nullptr || SessionServices::InSession()) {
        return;
    }
    if (m_nMode == 1) {
        // Outside a session this machine shows the gold feedback line.
        if (m_bFeedback != 0) {
            pGame->FeedBack(1, m_nAmount);
        }
        pGame->AddPartyGold(m_nAmount);
        return;
    }
    // Set: the difference to the present gold, in 64 bits and kept within a LONG (a negative
    // amount sets 0).
    const LONGLONG nTarget = m_nAmount < 0 ? 0 : static_cast<LONGLONG>(m_nAmount);
    LONGLONG nDelta = nTarget - static_cast<LONGLONG>(pGame->m_gameSave.m_nPartyGold);
    while (nDelta != 0) {
        const LONGLONG nStep
            = nDelta > 0x7FFFFFFF ? 0x7FFFFFFF : (nDelta < -0x7FFFFFFF ? -0x7FFFFFFF : nDelta);
        pGame->AddPartyGold(static_cast<LONG>(nStep));
        nDelta -= nStep;
    }
}
