// CMessageSpawnNow: makes the target spawn point spawn at once toward a point (message 'C',
// subtype 76).
//
// TEMPORARY stand-in (message families: the wire forms of the spawn points' messages): it runs on
// the local queue only and is not marshalled.
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"

class CMessageSpawnNow : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 76;

    CMessageSpawnNow(const CPoint& pt, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_pt(pt)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A spawn point target spawns toward the point with the party's level sum computed.
    void Run(CGameObject* pTarget) override;

    CPoint m_pt;
};
