// The game messages of a conversation: what the dialog code sends to the owner, the talker and
// every machine.
//
// TEMPORARY stand-in (the scripts-and-dialogs issue: the game-message stand-ins of the scripted
// objects, built beside the dialogs): these run on the local queue as the dialog needs them
// (load a dialog, show a state, remove the listed replies, insert a response at the head of the
// queue, clear the queue); the others are only recorded.
#pragma once

#include "CAIAction.h"
#include "CMessage.h"
#include "CResRef.h"
#include "GameDialogRecordStandIns.h"
#include "PlTypes.h"
#include "afx/CString.h"

// Loads the named dialog into the owner's dialog object of that name, or the world screen's own,
// clears its reply selection and makes it the world screen's current dialog. Target and caller:
// the talker.
class CMessageLoadDialog : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 200;
    CMessageLoadDialog(const CResRef& dialog, LONG nOwnerId, LONG nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_dialog(dialog)
        , m_nOwnerId(nOwnerId)
        , m_nValue(nValue)
    {
    }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void Run(CGameObject* pTarget) override;
    CResRef m_dialog;
    LONG m_nOwnerId;
    LONG m_nValue;
};

// Shows a state of the world screen's current dialog (the target a creature: the owner).
class CMessageDialogReply : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 201;
    CMessageDialogReply(LONG nState, BOOL bStart, BOOL bItemSpeaker, BOOL bNoName, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nState(nState)
        , m_bStart(bStart)
        , m_bItemSpeaker(bItemSpeaker)
        , m_bNoName(bNoName)
    {
    }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void Run(CGameObject* pTarget) override;
    LONG m_nState;
    BOOL m_bStart;
    BOOL m_bItemSpeaker;
    BOOL m_bNoName;
};

// Removes the listed replies of a state of the current dialog and echoes the chosen one.
class CMessageDialogTransitionUpdate : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 202;
    CMessageDialogTransitionUpdate(
        const CString& sTalkerName, LONG nState, LONG nReply, COLORREF rgbTalker, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_sTalkerName(sTalkerName)
        , m_nState(nState)
        , m_nReply(nReply)
        , m_rgbTalker(rgbTalker)
    {
    }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void Run(CGameObject* pTarget) override;
    CString m_sTalkerName;
    LONG m_nState;
    LONG m_nReply;
    COLORREF m_rgbTalker;
};

// Puts the response's actions at the head of the target's queue, in order.
class CMessageInsertResponse : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 203;
    CMessageInsertResponse(const CAIResponse& response, BOOL bFlag1, BOOL bFlag2, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_response(response)
        , m_bFlag1(bFlag1)
        , m_bFlag2(bFlag2)
    {
    }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void Run(CGameObject* pTarget) override;
    CAIResponse m_response;
    BOOL m_bFlag1;
    BOOL m_bFlag2;
};

// Empties the target's queue.
class CMessageClearActions : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 204;
    CMessageClearActions(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void Run(CGameObject* pTarget) override;
};

// Recorded only.
class CMessageSetDialogState : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 205;
    CMessageSetDialogState(BYTE nState, SHORT nRole, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nState(nState)
        , m_nRole(nRole)
    {
    }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    BYTE m_nState;
    SHORT m_nRole;
};

class CMessageSetDialogTimer : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 206;
    CMessageSetDialogTimer(LONG nWait, LONG nTalker, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nWait(nWait)
        , m_nTalker(nTalker)
    {
    }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    LONG m_nWait;
    LONG m_nTalker;
};

class CMessageSetDialogWait : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 207;
    CMessageSetDialogWait(SHORT nWait, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nWait(nWait)
    {
    }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    SHORT m_nWait;
};

class CMessageStopAndAct : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 208;
    CMessageStopAndAct(LONG x, LONG y, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_x(x)
        , m_y(y)
    {
    }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    LONG m_x;
    LONG m_y;
};
