// CMessageInsertResponse: a script response for a scripted object's response insertion (message
// 'C', subtype 28); the dialog sends a chosen transition's actions this way. Body: the target
// reference, the two flags (4 bytes each), the weight, response, script-list and block numbers
// (2 bytes each), the action count (2 bytes) and the actions in the action layout: 26 bytes and
// 92 + the lengths of each action's names and strings.
#pragma once

#include "CAIResponse.h"
#include "CMessage.h"

class CMessageInsertResponse : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 28;
    static constexpr SHORT COMM_TYPE = 1;

    CMessageInsertResponse()
        : CMessage()
    {
    }
    // Copies the response with its actions and its four numbers.
    CMessageInsertResponse(
        const CAIResponse& response, BOOL bSkipIfRunning, BOOL bClearActions, LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CAIResponse m_response;
    // The second and third arguments of CGameAIBase::InsertResponse.
    BOOL m_bSkipIfRunning = FALSE;
    BOOL m_bClearActions = FALSE;
};
