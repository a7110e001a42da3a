// CMessageSetVariable: sets, or with mode 1 adds to, one game variable on every machine (message
// 'C', subtype 53). The scope is "GLOBAL" (the game's table), "LOCALS" (the target creature's
// own), "MYAREA" (the table of the target's area) or an area's resource name (that loaded area's
// table); the scope words are compared exactly. A missing variable is made with the value.
//
// Body: the target reference (8; a receiver that cannot map it goes on without a target), the
// name (2-byte length N and the characters), the scope (2-byte length M and the characters), the
// value (4) and the mode (1): 17 + N + M bytes. A name or a scope longer than a variable record's
// name field (32) is refused.
#pragma once

#include "CMessage.h"
#include "afx/CString.h"

class CMessageSetVariable : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 53;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;
    // Mode 1 adds the value; any other mode sets it.
    static constexpr BYTE MODE_ADD = 1;

    CMessageSetVariable()
        : CMessage()
    {
    }
    CMessageSetVariable(
        const CString& sScope, const CString& sName, LONG nValue, BYTE nMode, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_sScope(sScope)
        , m_sName(sName)
        , m_nValue(nValue)
        , m_nMode(nMode)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CString m_sScope;
    CString m_sName;
    LONG m_nValue = 0;
    BYTE m_nMode = 0;
};
