// CMessage: a game message, queued by CMessageHandler::AddMessage, which owns it from then on.
//
// TEMPORARY stand-in (replaced by a later issue: game messages): a message holds its caller and
// target ids, its message type ('C' for game messages) and subtype; subclasses hold their own
// arguments. Nothing runs: tests read the queue.
#pragma once

#include "PlTypes.h"

class CMessage {
public:
    static constexpr BYTE MSG_TYPE_GAME = 'C';

    CMessage(LONG caller, LONG target)
        : m_sourceId(caller)
        , m_targetId(target)
    {
    }
    virtual ~CMessage() = default;

    CMessage(const CMessage&) = delete;
    CMessage& operator=(const CMessage&) = delete;

    virtual BYTE GetMsgType() const { return MSG_TYPE_GAME; }
    virtual BYTE GetMsgSubType() const = 0;

    LONG m_sourceId;
    LONG m_targetId;
};
