// CMessageInsertResponse: a response for the target's queue, as a script pass would queue it
// (message 'C', subtype 28). The dialog sends the chosen reply's actions this way, so that they
// run through the talker's own queue.
//
// TEMPORARY stand-in (the messages-and-network issue): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CAIResponse.h"
#include "CMessage.h"

class CMessageInsertResponse : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 28;

    // Copies the response: its weight, actions and the three numbers that InsertResponse compares.
    CMessageInsertResponse(
        const CAIResponse& response, BOOL bCheckSame, BOOL bClearFirst, LONG caller, LONG target);

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A scripted target runs InsertResponse with the response and the two flags.
    void Run(CGameObject* pTarget) override;

    CAIResponse m_response;
    BOOL m_bCheckSame;
    BOOL m_bClearFirst;
};
