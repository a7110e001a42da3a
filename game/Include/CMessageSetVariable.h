// CMessageSetVariable: sets, or with the add flag raises, a game variable (message 'C', subtype
// 53). The scope is an area's name (that loaded area's variables), "GLOBAL" (the game's),
// "LOCALS" (the target creature's own) or "MYAREA" (the variables of the target's area).
//
// TEMPORARY stand-in (a later issue: message families): it runs on the local queue only.
// A scope that names nothing loaded changes nothing; a missing variable is created with the value
// (added to 0).
#pragma once

#include "CMessage.h"
#include "afx/CString.h"

class CMessageSetVariable : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 53;

    CMessageSetVariable(LONG caller, LONG target, const CString& sScope, const CString& sName, LONG nValue, BYTE bAdd)
        : CMessage(caller, target)
        , m_sScope(sScope)
        , m_sName(sName)
        , m_nValue(nValue)
        , m_bAdd(bAdd)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void Run(CGameObject* pTarget) override;
    // The game's and a named area's variables need no target; "LOCALS" and "MYAREA" do.
    BOOL RunsWithoutTarget() const override;

    CString m_sScope;
    CString m_sName;
    LONG m_nValue;
    BYTE m_bAdd;
};
