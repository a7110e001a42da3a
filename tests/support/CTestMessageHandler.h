// CTestMessageHandler: the game's message queue, as far as the application's update hooks call it.
//
// TEMPORARY stand-in for the test application (the messages-and-network issue brings the real
// queue).
// It counts its calls; IsPriorityMessage answers FALSE.
#pragma once

#include <atomic>

#include "PlTypes.h"

class CTestMessageHandler {
public:
    CTestMessageHandler();

    void AsynchronousUpdate();
    void SynchronousUpdate();
    BOOL IsPriorityMessage(const BYTE* pData, DWORD nSize);

    std::atomic<DWORD> m_nAsynchronousUpdates;
    std::atomic<DWORD> m_nSynchronousUpdates;
    std::atomic<DWORD> m_nPriorityQueries;
};
