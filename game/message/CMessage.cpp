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
    // A class without a change of its own.
    return FALSE;
}
