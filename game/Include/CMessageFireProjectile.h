// CMessageFireProjectile: has every other machine create and fire the projectile that the machine
// controlling the shooter has just fired, from the shooter at an object or a point (message 'C',
// subtype 26; the target is the shooter). The copies carry no effects: those reach the target
// through the controlling machine's own projectile. Body: the shooter's reference, the projectile
// type (2), the reference of the object aimed at (the null reference for a point or an object the
// sender cannot access), the point (x, y) and the height aimed at (4 each): 30 bytes.
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"

class CMessageFireProjectile : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 26;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    CMessageFireProjectile()
        : CMessage()
    {
    }
    // nProjectileType is the type as CProjectile::CreateProjectile takes it: a fired projectile's
    // m_nProjectileType + 1 (the factory keeps its argument minus one).
    CMessageFireProjectile(WORD nProjectileType, LONG projectileTargetId, const CPoint& ptTarget,
        LONG nTargetHeight, LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // An unknown shooter goes on as no target (nothing is fired); an aimed-at object that is
    // neither the null reference nor known here refuses the body.
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // On a machine that does not control the shooter: fires the copy from the shooter's area, at
    // a point brought into that area.
    BOOL Run() override;

    WORD m_nProjectileType = 0;
    // The object aimed at, -1 for none.
    LONG m_projectileTargetId = -1;
    CPoint m_ptTarget;
    LONG m_nTargetHeight = 0;
};
