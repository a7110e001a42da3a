// CMessageSetImmunities: replaces a creature's weapon-immunity list on the other machines (message
// 'C', subtype 114). Body: the target reference, the list's byte size s (4 bytes, 14 per entry), then
// the 14-byte weapon identifications: 12 + 14 k bytes.
#pragma once

#include "CImmunitiesWeapon.h"
#include "CMessage.h"

class CGameSprite;

class CMessageSetImmunities : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 114;
    static constexpr SHORT COMM_TYPE = 3;

    CMessageSetImmunities()
        : CMessage()
    {
    }
    // Copies the creature's current weapon-immunity list; a null creature leaves it empty.
    CMessageSetImmunities(CGameSprite* pSprite, LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CImmunitiesWeapon m_weaponImmunities;
};
