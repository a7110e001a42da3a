// CMessageAppendAction: an action for the tail of a scripted object's queue (message 'C', subtype
// 27), as handed over by another object's queue. When its internal flag bit 0 is set (only on the
// machine that made it: the flags do not travel) the object first drops its own queued actions.
// Body: as CMessageAddAction.
#pragma once

#include "CAIAction.h"
#include "CMessage.h"

class CMessageAppendAction : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 27;
    static constexpr SHORT COMM_TYPE = 1;

    CMessageAppendAction()
        : CMessage()
    {
    }
    CMessageAppendAction(const CAIAction& action, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_action(action)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CAIAction m_action;
};
