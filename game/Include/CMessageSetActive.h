// CMessageSetActive: makes a creature active or inactive on every machine (message 'C', subtype
// 108): an inactive creature is off the search map and out of path search.
//
// TEMPORARY stand-in (the message-families-II issue): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"

class CMessageSetActive : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 108;

    CMessageSetActive(BOOL bActive, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bActive(bActive)
    {
    }

    SHORT GetCommType() const override { return COMM_ALL_RUN_IF_CONTROLLER; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A creature takes the flag (CGameSprite::SetActive); other objects are left alone.
    void Run(CGameObject* pTarget) override;

    BOOL m_bActive;
};
