// CMessageSpawnNow: makes a spawn point spawn its creatures now, on the machine that controls it
// (message 'C', subtype 76). Body: the target reference and the point (x 4, y 4) of the object
// that asked: 16 bytes.
//
// Its run spawns toward the point with strength 0 (the group sized from the party's members); an
// inactive spawn point spawns nothing.
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"

class CMessageSpawnNow : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 76;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    // The received form (the dispatch fills it).
    CMessageSpawnNow()
        : CMessage()
    {
    }
    CMessageSpawnNow(const CPoint& pt, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_pt(pt)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CPoint m_pt;
};
