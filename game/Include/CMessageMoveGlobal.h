// CMessageMoveGlobal: moves a global creature (one that follows the party between areas) into
// another area at a point (message 'C', subtype 72, to the machine that controls it). Body: the
// target reference, the area name's length k (1) and its k bytes, the destination x and y (4 each):
// 17 + k bytes. A received name longer than 8 characters refuses the body.
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class CMessageMoveGlobal : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 72;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;
    // The rule-table column that names a replacement for a portrait, and the creature-record flag
    // that keeps the portraits as they are.
    static constexpr const char* REPLACEMENT_COLUMN = "REPLACEMENT";
    static constexpr DWORD FLAG_KEEP_PORTRAITS = 0x8000;

    CMessageMoveGlobal()
        : CMessage()
    {
    }
    CMessageMoveGlobal(const CString& sArea, const CPoint& ptDestination, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_sArea(sArea)
        , m_ptDestination(ptDestination)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A familiar goes where the creature of character slot 0 is; outside a session a creature that
    // is alive, not in the party and not flagged 0x8000 takes the replacements of the portraits it
    // shares with that creature; then it leaves for the area, never to be removed.
    BOOL Run() override;

    CString m_sArea;
    CPoint m_ptDestination = CPoint(0, 0);
};
