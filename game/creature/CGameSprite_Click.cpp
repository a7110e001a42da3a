// CGameSprite: the pointer over a creature and a left click on it.
//
// TEMPORARY (the creature-completion issue): the least of the creature's click handling that
// conversations need: the figure's box as the pointer test; in targeting mode 0 a click selects a
// party member, sends the group against a hostile creature, or has the group's leader talk to
// another creature that has a dialog. Every other click acts as a click on an object.
#include "CGameSprite.h"

#include "CAIAction.h"
#include "CAIGroup.h"
#include "CGameArea.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CMessageSetDialogTimer.h"

namespace {

constexpr BYTE SPRITE_CLICK_EA_HOSTILE = 200;
constexpr BYTE SPRITE_CLICK_EA_ATTACKABLE = 28;
constexpr LONG SPRITE_CLICK_DIALOG_WAIT = 150;

BOOL SpriteClickModifierHeld()
{
    CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
    return pWorld != NULL && (pWorld->GetCtrlKey() || pWorld->GetShiftKey());
}

} // namespace

BOOL CGameSprite::IsOver(const CPoint& pt)
{
    if (m_pArea == NULL || GetAnimation() == NULL) {
        return FALSE;
    }
    RECT rFrame = { 0, 0, 0, 0 };
    POINT ptReference = { 0, 0 };
    m_animation.GetCurrentCenter(rFrame, ptReference, m_posZ);
    const POINT ptDraw = { m_pos.x, m_pos.y + m_pArea->GetHeightOffset(m_pos, m_listType) };
    RECT rBounds = { 0, 0, 0, 0 };
    m_animation.CalculateBoundsRect(
        rBounds, ptDraw, ptReference, m_posZ, rFrame.right - rFrame.left, rFrame.bottom - rFrame.top);
    return pt.x >= rBounds.left && pt.x < rBounds.right && pt.y >= rBounds.top && pt.y < rBounds.bottom;
}

void CGameSprite::OnLeftClick(const CPoint& pt)
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL || pGame->m_nState != 0) {
        CGameObject::OnLeftClick(pt);
        return;
    }
    // A party member: selected.
    if (pGame->GetCharacterPortraitNum(m_id) != -1) {
        if (!SpriteClickModifierHeld()) {
            pGame->UnselectAll();
        }
        pGame->SelectCharacter(m_id, TRUE);
        pGame->UpdateActionBar();
        return;
    }
    CAIGroup* pGroup = pGame->GetGroup();
    if (pGroup->GetCount() <= 0) {
        pGame->m_ptLastOrder = CPoint(-1, -1);
        pGame->m_iLastOrderTarget = -1;
        return;
    }
    const BYTE nEA = GetAIType().GetEA();
    if (nEA >= SPRITE_CLICK_EA_HOSTILE || nEA == SPRITE_CLICK_EA_ATTACKABLE) {
        // The same attack order is not given twice in a row.
        if (!pGroup->m_bChanged && pGame->m_iLastOrderTarget == m_id && nEA >= SPRITE_CLICK_EA_HOSTILE) {
            return;
        }
        pGroup->m_bChanged = FALSE;
        pGame->m_ptLastOrder = CPoint(-1, -1);
        pGame->m_iLastOrderTarget = m_id;
        pGroup->GroupAttack(m_id);
        return;
    }
    if (m_dialog.IsEmpty()) {
        CGameObject::OnLeftClick(pt);
        return;
    }
    const LONG nLeader = pGroup->GetGroupLeader();
    g_pTavrelTessel->m_cMessageHandler.AddMessage(
        new CMessageSetDialogTimer(SPRITE_CLICK_DIALOG_WAIT, nLeader, m_id, m_id), FALSE);
    CAIAction main;
    main.m_dest = CPoint(-1, -1);
    main.m_specificID2 = -1;
    // The leader talks to this creature: every type byte 0, the instance its id.
    CAIAction talk(CGameDialog::ACTION_TALK);
    talk.m_target = CAIObjectType(0, 0, 0, 0, 0, 0, 0, m_id);
    pGroup->GroupAction(main, TRUE, &talk);
}
