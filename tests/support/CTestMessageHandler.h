// CTestMessageHandler: the game's message queue, as far as the application's update hooks call it.
//
// A double for the test application, which has no game and so no real queue: it counts its
// calls; IsPriorityMessage answers FALSE.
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
