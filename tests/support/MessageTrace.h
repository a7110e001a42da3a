// MessageTrace: the message handler's test hooks writing what the handler is handed into the
// stand-in log, for tests that read a producer's messages in order with the stand-ins' calls:
//   "CMessageHandler::AddMessage <subtype> <caller> <target> <local only 0/1>" for each message
//   handed to AddMessage (before it is sent or queued), and
//   "CMessageHandler::AsynchronousUpdate frame <n>" / "CMessageHandler::SynchronousUpdate frame <n>"
//   at the start of each per-frame step.
// A Scope installs them for its lifetime (made after the application exists).
#pragma once

#include "CMessage.h"
#include "CMessageHandler.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"

namespace MessageTrace {

inline void Install(CMessageHandler& handler)
{
    handler.m_fnAddedForTest = [](const CMessage& message, BOOL bLocalOnly) {
        CTestCallLog::Add("CMessageHandler::AddMessage %d %ld %ld %d", message.GetMsgSubType(),
            static_cast<long>(message.m_callerId), static_cast<long>(message.m_targetId), bLocalOnly ? 1 : 0);
    };
    handler.m_fnUpdateForTest = [](BOOL bSynchronous, DWORD nFrame) {
        CTestCallLog::Add(bSynchronous ? "CMessageHandler::SynchronousUpdate frame %lu"
                                       : "CMessageHandler::AsynchronousUpdate frame %lu",
            static_cast<unsigned long>(nFrame));
    };
}

inline void Remove(CMessageHandler& handler)
{
    handler.m_fnAddedForTest = nullptr;
    handler.m_fnUpdateForTest = nullptr;
}

class Scope {
public:
    explicit Scope(CMessageHandler& handler)
        : m_handler(handler)
    {
        Install(m_handler);
    }
    ~Scope() { Remove(m_handler); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    CMessageHandler& m_handler;
};

} // namespace MessageTrace
