// CMessageSetDialogState: a creature's in-dialog flag and its role in the conversation (1 the
// speaker, 2 the listener) on every machine (message 'C', subtype 91). Body: the target reference,
// the flag (1), the role (2): 11 bytes. The target is needed both ways.
#pragma once

#include "CMessage.h"

class CMessageSetDialogState : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 91;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageSetDialogState()
        : CMessage()
    {
    }
    CMessageSetDialogState(BYTE nValue, SHORT nWhich, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
        , m_nWhich(nWhich)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature target stores both (CGameSprite::SetDialogState); entering a conversation checks
    // at once whether the party sees it.
    BOOL Run() override;

    // The in-dialog flag (1 in a conversation, 0 no longer) and the role.
    BYTE m_nValue = 0;
    SHORT m_nWhich = 0;
};
