// CMessageSetVariableRecord: stores a whole game variable record on every machine (message 'C',
// subtype 101) in the table of a scope, resolved as CMessageSetVariable resolves it. The stored
// record of the same name takes every field; a missing one is added.
//
// Body: the target reference (8; a receiver that cannot map it goes on without a target), the
// scope (2-byte length M and the characters) and the 84 bytes of the record (CVariable::Write):
// 94 + M bytes. A scope longer than a record's name field (32) is refused.
#pragma once

#include "CMessage.h"
#include "CVariable.h"
#include "afx/CString.h"

class CMessageSetVariableRecord : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 101;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageSetVariableRecord()
        : CMessage()
    {
    }
    CMessageSetVariableRecord(const CString& sScope, const CVariable& record, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_sScope(sScope)
        , m_record(record)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CString m_sScope;
    CVariable m_record;
};
