// CMessageStartScroll: shows an area and scrolls its view toward a point (message 'C', subtype
// 59, comm type 2): the sender's visible area's name (empty for none), the view centre where the
// sender's view is centred, the destination the view is to be centred on, and the speed. Each
// machine takes half of its own viewport's size off both points, so that every machine centres
// the same point whatever its viewport's size.
// Body: the target reference (required), the area name (BYTE length, at most 8 characters), the
// centre and the destination (LONG x, LONG y each) and the speed (BYTE): 26 + N bytes.
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class CMessageStartScroll : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 59;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;
    static constexpr DWORD BODY_FIXED_SIZE = 26;
    // The area file's resource type: an area the key table knows is loaded for the scroll.
    static constexpr WORD RESTYPE_AREA = 1010;

    CMessageStartScroll()
        : CMessage()
    {
    }
    CMessageStartScroll(const CString& sArea, const CPoint& ptCentre, const CPoint& ptDest, SHORT nSpeed,
        LONG caller, LONG target)
        : CMessage(caller, target)
        , m_sArea(sArea)
        , m_ptCentre(ptCentre)
        , m_ptDest(ptDest)
        , m_nSpeed(static_cast<BYTE>(nSpeed))
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // An unknown target drops the body silently; an area name of 9 or more characters, a short
    // body or trailing bytes refuse it.
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A named area other than the visible one is loaded when needed and shown, its view placed on
    // the centre; then the world screen's scroll toward the destination starts on the visible
    // area. An area neither loaded nor known: "Null area in Start Scroll." and the scroll only.
    BOOL Run() override;

    CString m_sArea;
    CPoint m_ptCentre;
    CPoint m_ptDest;
    BYTE m_nSpeed = 0;
};
