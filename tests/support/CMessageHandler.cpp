// CMessageHandler: the counting stand-in of the game's message queue (TEMPORARY, replaced by a
// later issue; see the header).
#include "CMessageHandler.h"

CMessageHandler::CMessageHandler()
    : m_nAsynchronousUpdates(0)
    , m_nSynchronousUpdates(0)
    , m_nPriorityQueries(0)
{
}

void CMessageHandler::AsynchronousUpdate()
{
    m_nAsynchronousUpdates++;
}

void CMessageHandler::SynchronousUpdate()
{
    m_nSynchronousUpdates++;
}

BOOL CMessageHandler::IsPriorityMessage(const BYTE* /*pData*/, DWORD /*nSize*/)
{
    m_nPriorityQueries++;
    return FALSE;
}
