// CMessageAddAction: an order for a scripted object (message 'C', subtype 0): a copy of the action
// goes to the head of its queue and its action-added flag is raised, so that its next action step
// gives up a current action that may be interrupted. Body: the target reference, then the action in
// the action layout (100 + the lengths of its names and strings).
#pragma once

#include "CAIAction.h"
#include "CMessage.h"

class CMessageAddAction : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 0;
    static constexpr SHORT COMM_TYPE = 1;

    CMessageAddAction()
        : CMessage()
    {
    }
    CMessageAddAction(const CAIAction& action, LONG caller, LONG target)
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

    // A full copy, its internal flags included (they do not travel).
    CAIAction m_action;
};
