// CMessageInsertResponse (TEMPORARY (the messages-and-network issue); see the header).
#include "CMessageInsertResponse.h"

#include "CGameAIBase.h"

// Holds its own copy of a script response, with its numbers, until it runs, then passes it and the
// two flags to the target's InsertResponse.
CMessageInsertResponse::CMessageInsertResponse(
    const CAIResponse& response, BOOL bCheckSame, BOOL bClearFirst, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_bCheckSame(bCheckSame)
    , m_bClearFirst(bClearFirst)
{
    m_response.Set(response);
    m_response.m_responseNum = response.m_responseNum;
    m_response.m_responseSetNum = response.m_responseSetNum;
    m_response.m_scriptNum = response.m_scriptNum;
}

void CMessageInsertResponse::Run(CGameObject* pTarget)
{
    // A bit test, not equality: types that include the AI bit pass, others are ignored.
    if ((pTarget->GetObjectType() & CGameObject::TYPE_AIBASE) == 0) {
        return;
    }
    CGameAIBase* pObject = static_cast<CGameAIBase*>(pTarget);
    pObject->InsertResponse(m_response, m_bCheckSame, m_bClearFirst);
}
