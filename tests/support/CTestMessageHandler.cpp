// CTestMessageHandler: the counting stand-in of the game's message queue
// (TEMPORARY (the messages-and-network issue); see the header).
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
