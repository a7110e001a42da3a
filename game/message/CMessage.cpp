// CMessage: the defaults of the message base (see the header).
#include "CMessage.h"


#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

CMessage::CMessage()
    : m_targetId(CGameObjectArray::INVALID_INDEX)
    , m_callerId(CGameObjectArray::INVALID_INDEX)
{
}

CMessage::CMessage(LONG caller, LONG target)
    : m_targetId(target)
    , m_callerId(caller)
{
}

CMessage::~CMessage() = default;

SHORT CMessage::GetCommType() const
{
    AssertionFailed(__LINE__, "CMessage", "FALSE", nullptr);
}

void CMessage::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    if (pData != NULL) {
        *pData = NULL;
    }
    if (dwSize != NULL) {
        *dwSize = 0;
    }
}

BOOL CMessage::UnmarshalMessage(BYTE* /*pData*/, DWORD /*dwSize*/)
{
    return FALSE;
}

BOOL CMessage::Run()
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL) {
        return FALSE;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    CGameObject* pTarget = NULL;
    // The frame being drawn or the path search holds the target for a moment: ask again while it
    // is held. The tries are bounded (CGameObjectArray::GetDenyWhileBusy), so a hold that never
    // ends drops this message as if its target were gone, where waiting would stop the game loop.
    const BYTE result = objects.GetDenyWhileBusy(m_targetId, CGameObjectArray::THREAD_ASYNCH, &pTarget);
    if (result != CGameObjectArray::SUCCESS) {
        if (RunsWithoutTarget()) {
            Run(static_cast<CGameObject*>(NULL));
        }
        return FALSE;
    }
    Run(pTarget);
    objects.ReleaseDeny(m_targetId, CGameObjectArray::THREAD_ASYNCH, -1);
    return TRUE;
}

void CMessage::Run(CGameObject* /*pTarget*/)
{
    // A message class without a change of its own is only recorded.
}
