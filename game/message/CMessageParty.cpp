// The party messages: a creature leaving the party on its controlling machine, and a change of
// the party's reputation carried to the other machines.
#include "CMessageAddReputation.h"
#include "CMessageLeaveParty.h"

#include "CGameObject.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "MessageFamilyWire.h"

using namespace MessageFamilyWire;

// ---- CMessageLeaveParty ----

void CMessageLeaveParty::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    WriteReference(out, m_targetId); // the null reference when the target is gone
    Emit(out, pData, dwSize);
}

BOOL CMessageLeaveParty::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageLeaveParty";
    CReadStream in(pData, dwSize);
    return ReadOptionalTarget(in, CLASS, m_targetId) && Finish(in, CLASS);
}

BOOL CMessageLeaveParty::Run()
{
    return RunOnCreature(m_targetId, [](CGameSprite* pSprite) { pSprite->LeaveParty(); });
}

// ---- CMessageAddReputation ----

void CMessageAddReputation::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    // The change's low 16 bits travel.
    MarshalNumber(m_targetId, static_cast<SHORT>(m_nChange & 0xFFFF), pData, dwSize);
}

BOOL CMessageAddReputation::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageAddReputation";
    CReadStream in(pData, dwSize);
    // The target matters only for sending: an unknown one leaves the dispatch's target as it is.
    LONG nTarget = m_targetId;
    if (!ReadOptionalTarget(in, CLASS, nTarget)) {
        return FALSE;
    }
    if (nTarget != CGameObjectArray::INVALID_INDEX) {
        m_targetId = nTarget;
    }
    m_nChange = static_cast<SHORT>(in.ReadUint16LE());
    return Finish(in, CLASS);
}

BOOL CMessageAddReputation::Run()
{
    COmnGame* pGame = Game();
    if (pGame == NULL || g_pTavrelTessel == NULL) {
        return FALSE;
    }
    // Raised while the change is applied, so the game object does not announce it back.
    CTavrelMessage& layer = g_pTavrelTessel->m_cTavrelMessage;
    layer.m_bInReputationMessage = 1;
    pGame->AddReputation(static_cast<SHORT>(m_nChange), FALSE);
    layer.m_bInReputationMessage = 0;
    return TRUE;
}
