// CMessageAreaUpdate: clears the air of a named area on every machine (message 'C', subtype 119):
// the lingering spell clouds of the area go (CGameArea::ClearAir). Caller and target are -1.
//
// TEMPORARY stand-in (a later message-family issue): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageAreaUpdate : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 119;

    CMessageAreaUpdate(LONG caller, LONG target, const CResRef& area)
        : CMessage(caller, target)
        , m_area(area)
    {
    }

    SHORT GetCommType() const override { return COMM_ALL_RUN; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // Clears the air of the named area when it is loaded here; nothing otherwise. It needs no
    // target.
    void Run(CGameObject* pTarget) override;
    BOOL RunsWithoutTarget() const override { return TRUE; }

    CResRef m_area;
};
