// CTestMessageHandler: the test application's counting double of the game's message queue (see
// the header).
#include "CTestMessageHandler.h"

CTestMessageHandler::CTestMessageHandler()
    : m_nAsynchronousUpdates(0)
    , m_nSynchronousUpdates(0)
    , m_nPriorityQueries(0)
{
}

void CTestMessageHandler::AsynchronousUpdate()
{
    m_nAsynchronousUpdates++;
}

void CTestMessageHandler::SynchronousUpdate()
{
    m_nSynchronousUpdates++;
}

BOOL CTestMessageHandler::IsPriorityMessage(const BYTE* /*pData*/, DWORD /*nSize*/)
{
    m_nPriorityQueries++;
    return FALSE;
}
