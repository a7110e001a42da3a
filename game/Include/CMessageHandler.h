// CMessageHandler: the queue of pending game messages.
//
// TEMPORARY stand-in (the messages-and-network issue): it counts and records its two
// per-update steps (with the application's frame counter at the call), answers the priority test
// of arriving packets, and in its second step acts on the session layer's close request. Outside a
// multiplayer session its first step runs, in order, the messages queued before it began, each on
// its target under a THREAD_ASYNCH deny (CMessage::Run); a message whose target is gone is skipped.
// Run messages stay in the record until it holds more than RECORD_LIMIT of them.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "PlTypes.h"

class CMessage;

class CMessageHandler {
public:
    // The packet type byte and letter of a game message.
    static constexpr BYTE PACKET_HEADER = 0xFF;
    static constexpr BYTE PACKET_TYPE_GAME = 'C';

    CMessageHandler();
    ~CMessageHandler();

    // First step of every asynchronous update: runs the queued messages and receives those of the
    // other machines while a session is open. Counted and recorded.
    void AsynchronousUpdate();
    // Second step: heartbeats, host checks and the session layer's flags. A close request is
    // cleared and the session closed at once; a session end is cleared. Counted and recorded.
    void SynchronousUpdate();
    // TRUE for a game message (0xFF 'C') whose subtype, the third byte, is one that the receive
    // code queues ahead of the others. Packets shorter than 3 bytes are never priority messages.
    BOOL IsPriorityMessage(const BYTE* pData, DWORD nSize);

    // ---- queued messages (area queries and music) ----
    // Queues (or sends) the message; the handler owns it from then on. The stand-in keeps every
    // message in m_lMessages, in order, and records "CMessageHandler::AddMessage <subtype>
    // <caller> <target> <local only>" in CStandInLog.
    void AddMessage(CMessage* pMessage, BOOL bLocalOnly);
    std::vector<std::unique_ptr<CMessage>> m_lMessages;
    // ---- running messages ----
    // Run messages kept in m_lMessages at most (the oldest run ones go first).
    static constexpr size_t RECORD_LIMIT = 512;
    // Runs the messages that have not had their turn yet (the first step calls it).
    void RunQueuedMessages();
    // ---- end running messages ----
    // ---- end queued messages ----

    // ---- game session ----
    // Deletes every queued message (recorded: "CMessageHandler::ClearMessages <count>").
    void ClearMessages();
    // ---- end game session ----

    // The trace switch (LogMessages writes it): while it is 1 and the program log is enabled, the
    // first step writes a trace of the messages it runs and sends.
    // TEMPORARY (the messages-and-network issue): the stand-in keeps the switch and writes no trace.
    std::atomic<LONG> m_nTraceMessages { 0 };

    std::atomic<DWORD> m_nAsynchronousUpdates;
    std::atomic<DWORD> m_nSynchronousUpdates;
};
