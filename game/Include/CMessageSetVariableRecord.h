// CMessageSetVariableRecord: stores a whole game variable record (message 'C', subtype 101) in
// the table of a scope: "GLOBAL" (the game's), "LOCALS" (the target creature's own), "MYAREA"
// (the target's area) or an area's name (that loaded area's). An existing record of the same
// name takes every field; a missing one is added.
//
// TEMPORARY stand-in (message families II and VEF visual effects): it runs on the local queue only,
// without a wire form.
#pragma once

#include "CMessage.h"
#include "CVariable.h"
#include "afx/CString.h"

class CMessageSetVariableRecord : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 101;

    CMessageSetVariableRecord(LONG caller, LONG target, const CString& sScope, const CVariable& record)
        : CMessage(caller, target)
        , m_sScope(sScope)
        , m_record(record)
    {
    }

    SHORT GetCommType() const override { return COMM_ALL_RUN; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void Run(CGameObject* pTarget) override;
    // The game's and a named area's variables need no target; "LOCALS" and "MYAREA" do.
    BOOL RunsWithoutTarget() const override;

    CString m_sScope;
    CVariable m_record;
};
