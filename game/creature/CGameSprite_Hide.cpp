// CGameSprite: the actions that switch the creature's modal state (296, 13 and 33 select states 1,
// 2 and 4; 18 hides in shadows and selects state 3). The per-update re-check of a hiding creature
// is ModalHide (CGameSprite_Modal.cpp), on the same members.
//
// Threads: the game-loop thread, with the creature held under a THREAD_ASYNCH deny by its area.
#include "CGameSprite.h"

#include "CAIGroup.h"
#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsUtil.h"

namespace {

constexpr BYTE HIDE_MODAL_STATE = 3;
constexpr BYTE HIDE_CLASS_THIEF = 4;
// The stealth button's entry among the disabled buttons, and its lockout after a failure.
constexpr INT HIDE_STEALTH_BUTTON = 0;
constexpr SHORT HIDE_LOCKOUT = 90;
// The invisibility of a hiding creature: opcode 20 for 300 ticks from now (absolute timing).
constexpr WORD HIDE_EFFECT_INVISIBLE = 20;
constexpr DWORD HIDE_TIMING_ABSOLUTE = 0x1000;
constexpr DWORD HIDE_TICKS = 300;
constexpr WORD HIDE_FEEDBACK_SEARCHING = 52;
constexpr WORD HIDE_FEEDBACK_HIDDEN = 17;
constexpr WORD HIDE_FEEDBACK_FAILED = 13;

COmnGame* HideGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The selection this creature leads is picking a target for an action-bar button.
BOOL HideLeaderIsTargeting(const CGameSprite& sprite)
{
    COmnGame* pGame = HideGame();
    return pGame != nullptr && pGame->GetGroup()->GetGroupLeader() == sprite.m_id && pGame->m_nState != 0;
}

// Actions 296, 13 and 33.
SHORT HideSetModal(CGameSprite& sprite, BYTE nState)
{
    if (HideLeaderIsTargeting(sprite)) {
        return CGameAIBase::ACTION_FAILED;
    }
    if (nState == 2) {
        sprite.FeedBack(HIDE_FEEDBACK_SEARCHING, 0, 0, 0, -1, 0, CString());
    }
    sprite.SetModalState(nState, TRUE);
    return CGameAIBase::ACTION_DONE;
}

} // namespace

SHORT CGameSprite::SetModalState1Action()
{
    return HideSetModal(*this, 1);
}

SHORT CGameSprite::SetModalState2Action()
{
    return HideSetModal(*this, 2);
}

SHORT CGameSprite::SetModalState4Action()
{
    return HideSetModal(*this, 4);
}

SHORT CGameSprite::Hide()
{
    CDerivedStats* pStats = GetActiveStats();
    // 1. A d100 that luck lowers.
    const LONG nRoll = RandomWithBias(100, -static_cast<LONG>(pStats->m_nLuck)) + 1;
    auto fail = [&]() {
        SetModalState(0, TRUE);
        m_nStealthWaitTicks = HIDE_LOCKOUT;
        UpdateButtonArray(255);
        FeedBack(HIDE_FEEDBACK_FAILED, 0, 0, 0, -1, 0, CString());
        m_bModalHidden = FALSE;
        return ACTION_DONE;
    };
    // 2.
    if (nRoll == 100) {
        return fail();
    }
    // 3.
    if (HideLeaderIsTargeting(*this)) {
        return ACTION_DONE;
    }
    // 4. A dual-classed creature whose second class is thief hides only while that class is
    // active.
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    m_typeAI.GetClasses(nFirst, nSecond);
    if (nFirst != nSecond && nSecond == HIDE_CLASS_THIEF && !m_typeAI.IsClass(HIDE_CLASS_THIEF, TRUE)) {
        return fail();
    }
    // 5. An effect has disabled the stealth button: the same failure, feedback first.
    if (pStats->m_disabledButtons[HIDE_STEALTH_BUTTON] != 0) {
        m_bModalHidden = FALSE;
        FeedBack(HIDE_FEEDBACK_FAILED, 0, 0, 0, -1, 0, CString());
        SetModalState(0, TRUE);
        m_nStealthWaitTicks = HIDE_LOCKOUT;
        UpdateButtonArray(255);
        return ACTION_DONE;
    }
    // 6. An enemy in sight.
    CGameArea* pArea = GetArea();
    const LONG idEnemy = pArea != nullptr ? pArea->GetNearest(m_id, m_typeAI.GetEnemyFilter(),
                             GetVisualRange(), GetTerrainTable(), TRUE, TRUE, FALSE, 0)
                                          : CGameObjectArray::INVALID_INDEX;
    // 7.-9. The skill, scaled down by the light at the creature.
    const LONG nSkill = (static_cast<LONG>(pStats->m_nMoveSilently) + pStats->m_nHideInShadows) / 2;
    const LONG nChance = (100 - static_cast<LONG>(GetLightLevel())) * nSkill / 100;
    if (nRoll > nChance || idEnemy != CGameObjectArray::INVALID_INDEX) {
        return fail();
    }
    // 10.
    SetModalState(HIDE_MODAL_STATE, TRUE);
    COmnGame* pGame = HideGame();
    if (pGame != nullptr) {
        pGame->GetButtonArray()->m_nSelectedType = COmnButtonArray::TYPE_STEALTH;
    }
    if (!m_bModalHidden) {
        PlaySoundResRef(CResRef("ACT_07"));
    }
    FeedBack(HIDE_FEEDBACK_HIDDEN, 0, 0, 0, -1, 0, CString());
    const DWORD nNow
        = pGame != nullptr ? pGame->GetWorldTimer().m_gameTime.load(std::memory_order_relaxed) : 0;
    SendModalEffect(m_id,
        MakeModalEffect(HIDE_EFFECT_INVISIBLE, 1, 0, HIDE_TIMING_ABSOLUTE, nNow + HIDE_TICKS, CPoint(-1, -1),
            nullptr, 100));
    m_nModalTicks = 0;
    m_bModalHidden = TRUE;
    return ACTION_DONE;
}
