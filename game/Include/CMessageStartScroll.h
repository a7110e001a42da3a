// CMessageStartScroll: shows an area and scrolls its view toward a point (message 'C', subtype
// 59): the sender's visible area's name (empty for none), the view centre where the sender's view
// is centred, the destination the view is to be centred on, and the speed. Each machine takes half
// of its own viewport's size off both points, so that every machine centres the same point.
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled; its run handles an area that is already the visible one (another area is recorded
// in CStandInLog and left alone).
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class CMessageStartScroll : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 59;

    CMessageStartScroll(const CString& sArea, const CPoint& ptCentre, const CPoint& ptDest, SHORT nSpeed,
        LONG caller, LONG target)
        : CMessage(caller, target)
        , m_sArea(sArea)
        , m_ptCentre(ptCentre)
        , m_ptDest(ptDest)
        , m_nSpeed(nSpeed)
    {
    }

    SHORT GetCommType() const override { return COMM_ALL_RUN_IF_CONTROLLER; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // The view is placed on the centre (a named area that is the visible one) and the world
    // screen's scroll toward the destination starts.
    BOOL Run() override;
    BOOL RunsWithoutTarget() const override { return TRUE; }

    CString m_sArea;
    CPoint m_ptCentre;
    CPoint m_ptDest;
    SHORT m_nSpeed;
};
