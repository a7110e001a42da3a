// CMessage: a game message, queued by CMessageHandler::AddMessage, which owns it from then on.
//
// TEMPORARY stand-in (the messages-and-network issue): a message holds its caller and
// target ids, its message type ('C' for game messages) and subtype; subclasses hold their own
// arguments. Outside a session the queue runs each message once, at the start of the next update,
// on its target taken with exclusive access (Run); a message class without a Run of its own is
// only recorded.
#pragma once

#include "PlTypes.h"

class CGameObject;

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
    // Carries the message out on its target, which the queue holds under a THREAD_ASYNCH deny.
    // Nothing in the base.
    virtual void Run(CGameObject* /*pTarget*/) { }
    // Whether the message can be carried out once its target is gone (Run then gets NULL): a
    // message whose work lies outside the target, such as a change to a named area's variables
    // sent by a creature that has just left and deleted itself.
    virtual BOOL RunsWithoutTarget() const { return FALSE; }

    LONG m_sourceId;
    LONG m_targetId;
    // Set by the queue once the message has had its turn (run, or found no target).
    BOOL m_bDone = FALSE;
};
