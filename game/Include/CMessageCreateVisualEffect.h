// CMessageCreateVisualEffect: the other machines create a visual effect in a named area (message
// 'C', subtype 86): the visual's name, the area's name, the start and target points and a height.
//
// TEMPORARY stand-in (message families I and II): it is handed to the message handler, whose
// communication type sends it to the other machines only; it is not marshalled yet.
#pragma once

#include "CMessage.h"
#include "CResRef.h"
#include "afx/CPoint.h"

class CMessageCreateVisualEffect : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 86;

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

    SHORT GetCommType() const override { return COMM_OTHERS_IF_CONTROLLER; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    CResRef m_visual;
    CResRef m_area;
    CPoint m_pos;
    CPoint m_ptTarget;
    WORD m_nHeight;
};
