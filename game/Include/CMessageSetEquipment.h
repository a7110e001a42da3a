// CMessageSetEquipment: a creature's whole equipment, from the machine that controls it to every
// other machine (message 'C', subtype 55): the 39 slots' items, the wielded slot and ability.
// Body: the target reference, the number c of occupied slots (2), the wielded slot (1), the ability
// (2), then c entries in rising slot order, each the slot (2) and the item layout: 13 + the sum of
// (15 + n) bytes.
//
// Ownership: on the sending machine the block points at the creature's own items and the message
// never deletes them. A received message owns the items it built until its run hands each to the
// creature or to the game's disposable items; those left over (the target unmapped or gone) are
// deleted with the message.
#pragma once

#include "CGameSpriteEquipment.h"
#include "CMessage.h"

class CGameSprite;

class CMessageSetEquipment : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 55;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS_IF_CONTROLLER;

    CMessageSetEquipment()
        : CMessage()
    {
    }
    // The creature's 39 item pointers, wielded slot and ability (null: no items, the fist).
    CMessageSetEquipment(CGameSprite* pSprite, LONG caller, LONG target);
    ~CMessageSetEquipment() override;

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CGameSpriteEquipment m_equipment;
    // The items of m_equipment were built here from a body (and are this message's until run).
    BOOL m_bOwnsItems = FALSE;
};
