// CMessage: a game message, a change of the game world that every machine of a session must see.
//
// The producer builds the message with its constructor and hands it to CMessageHandler::AddMessage,
// which owns it from then on: it runs it here (Run, at the start of the next update), sends it to the
// other machines (MarshalMessage), or both, by the message's comm type. A receiving machine builds an
// empty object of the same class (CMessageHandler's factory by subtype), fills it with
// UnmarshalMessage and runs it.
//
// On the wire a game message is the packet [0xFF]['C'][subtype][body]; MarshalMessage writes the body
// alone, UnmarshalMessage reads the whole packet from offset HEADER_LENGTH. The encodings of a body
// (object references, texts, resource names, actions) are in CMessageWire.
#pragma once

#include "PlTypes.h"

class CGameObject;

class CMessage {
public:
    // The type letter of every game message and the mark of a framed packet.
    static constexpr BYTE MSG_TYPE_GAME = 'C';
    static constexpr BYTE PACKET_MARK = 0xFF;
    // [mark][type][subtype] before the body.
    static constexpr DWORD HEADER_LENGTH = 3;
    // Subtypes 0 to SUBTYPE_COUNT - 1 name the game message classes.
    static constexpr INT SUBTYPE_COUNT = 129;

    // Comm types: where a message runs and to whom it is sent (CMessageHandler::AddMessage).
    // 1: runs where the target is controlled, sent to that machine from elsewhere.
    static constexpr SHORT COMM_CONTROLLER = 1;
    // 2: runs here; sent to every other player when this machine controls the target.
    static constexpr SHORT COMM_ALL_RUN_IF_CONTROLLER = 2;
    // 3: never runs here; sent to every other player when this machine controls the target.
    static constexpr SHORT COMM_OTHERS_IF_CONTROLLER = 3;
    // 4: runs here and is sent to every other player.
    static constexpr SHORT COMM_ALL_RUN = 4;
    // 5: never runs here; sent to every other player.
    static constexpr SHORT COMM_OTHERS = 5;
    // 6: runs here only.
    static constexpr SHORT COMM_LOCAL = 6;

    // Both ids INVALID_INDEX: the object UnmarshalMessage fills (the receiver sets the ids first).
    CMessage();
    CMessage(LONG caller, LONG target);
    virtual ~CMessage();

    CMessage(const CMessage&) = delete;
    CMessage& operator=(const CMessage&) = delete;

    // 1 to 6 (the COMM_ values). The base has none: an assertion failure, then -1.
    virtual SHORT GetCommType() const;
    // 'C' for every game message.
    virtual BYTE GetMsgType() const { return MSG_TYPE_GAME; }
    // The class's subtype, 0 to 128.
    virtual BYTE GetMsgSubType() const = 0;
    // Allocates (new[]) and writes the body; the caller owns *pData and deletes it after the send.
    // *dwSize 0: nothing to send. The base sends nothing.
    virtual void MarshalMessage(BYTE** pData, DWORD* dwSize);
    // Reads the whole packet (header included); TRUE when the message is to run. The base answers
    // FALSE: the message is dropped.
    virtual BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize);
    // Applies the change on this machine. No caller uses the result. The base changes nothing.
    virtual BOOL Run();

    // The object the message acts on; INVALID_INDEX (-1) when there is none.
    LONG m_targetId;
    // The object on whose behalf the message was made (informational).
    LONG m_callerId;
    // The caller id under its older name, kept for the code written before the wire existed.
    LONG& m_sourceId = m_callerId;

    // Set by the handler once the message has run; run messages stay inspectable for a while
    // (CMessageHandler::RECORD_LIMIT).
    BOOL m_bDone = FALSE;
};
