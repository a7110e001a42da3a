// CMessageCreateVisualEffect: the other machines create a visual effect in a named area (message
// 'C', subtype 86, comm type 3): the effect's name (a VEF, VVC or BAM), the area's name, the
// position, the target point and the height; the target is the object the effect follows, or -1.
// Every producer first creates the effect on its own machine.
// Body: the target reference (optional), the effect's name and the area's name (BYTE length, at
// most 8 characters each), position and target point (LONG x, LONG y each) and the height (2
// bytes): 28 + N + M bytes.
#pragma once

#include "CMessage.h"
#include "CResRef.h"
#include "afx/CPoint.h"

class CMessageCreateVisualEffect : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 86;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS_IF_CONTROLLER;
    static constexpr DWORD BODY_FIXED_SIZE = 28;

    CMessageCreateVisualEffect()
        : CMessage()
    {
    }
    CMessageCreateVisualEffect(const CResRef& visual, const CResRef& area, const CPoint& pos,
        const CPoint& ptTarget, WORD nHeight, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_visual(visual)
        , m_area(area)
        , m_pos(pos)
        , m_ptTarget(ptTarget)
        , m_nHeight(nHeight)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // An unknown target goes on as -1; a name or area name of 9 or more characters, a short body
    // or trailing bytes refuse the body.
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // In the loaded area of that name CVisualEffect::CreateVisualEffect (no attachment, speed
    // -1); nothing when the area is not loaded here.
    BOOL Run() override;

    CResRef m_visual;
    CResRef m_area;
    CPoint m_pos;
    CPoint m_ptTarget;
    WORD m_nHeight = 0;
};
