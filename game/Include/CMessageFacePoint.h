// CMessageFacePoint: turns a creature toward a point of its area (message 'C', subtype 41); the
// creature then turns one step per update the shorter way. The creature's own position keeps its
// facing.
//
// TEMPORARY stand-in (the messages-and-network issue): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"

class CMessageFacePoint : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 41;

    CMessageFacePoint(LONG caller, LONG target, const CPoint& point)
        : CMessage(caller, target)
        , m_point(point)
    {
    }

    SHORT GetCommType() const override { return 2; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A creature target turns toward m_point (CGameSprite::SetDirection).
    void Run(CGameObject* pTarget) override;

    CPoint m_point;
};
