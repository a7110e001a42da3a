// CMessagePartyGold: adds to (mode 1) or sets the party gold on every machine (message 'C',
// subtype 31); with the feedback flag the gold feedback line is shown where it runs outside a
// session or on the host.
//
// TEMPORARY stand-in (a later issue: message families): outside a session it runs where it is
// queued, with the least of its work (mode 1 shows the gold feedback line when asked and adds the
// amount to the party gold, any other mode sets the party gold to it, both through
// COmnGame::AddPartyGold); in a session it holds its arguments and does not run.
#pragma once

#include "CMessage.h"

class CMessagePartyGold : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 31;

    CMessagePartyGold(BYTE bFeedback, BYTE nMode, LONG nAmount, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nAmount(nAmount)
        , m_nMode(nMode)
        , m_bFeedback(bFeedback)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // The party gold is the game's, not the target's.
    void Run(CGameObject* pTarget) override;
    BOOL RunsWithoutTarget() const override { return TRUE; }

    LONG m_nAmount;
    BYTE m_nMode;
    BYTE m_bFeedback;
};
