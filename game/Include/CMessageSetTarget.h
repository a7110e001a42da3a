// CMessageSetTarget: hands a creature a path-search request, or a point to walk to (message 'C',
// subtype 51). Body: the target reference, the front flag (1), whether a request follows (1), then
// the point (18 bytes in all), or the request: its settings, the name of its area (1-byte length,
// at most 8), the searching creature, its party objects, target objects and goal points, and its
// node limits: 85 + a + 8 (p + t + g) bytes.
//
// The message owns its request until Run hands it to the creature (CGameSprite::SubmitSearchRequest,
// which queues it for the path-search thread under the game's search lock); a request that never
// reaches a creature is deleted with the message.
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"

class CSearchRequest;

class CMessageSetTarget : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 51;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;
    // The longest area name that travels (a resource name).
    static constexpr INT MAX_AREA_NAME = 8;

    CMessageSetTarget();
    // The message takes pRequest (null: walk to the point).
    CMessageSetTarget(const CPoint& point, CSearchRequest* pRequest, BYTE bFront, LONG caller, LONG target);
    ~CMessageSetTarget() override;

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // Refused: counts that do not give the body's size, an area name of 9 or more characters, an
    // area that is not loaded.
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CPoint m_point;
    CSearchRequest* m_request = nullptr;
    BYTE m_bFront = 0;
};
