// CGameSprite: animation actions. Scripts and dialogs stage scenes with them: a creature swings
// its weapon in the rhythm of its attack round, flinches as if hit, or lies on the ground for a
// while, with no game effect. The sequence changes only through CMessageSetSequence from the
// creature to itself, so that every machine of a session shows the same one.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdlib>

#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "CTavrelTessel.h"

namespace {

constexpr SHORT ANIMATION_ACTION_ONE_SWING = 339;
constexpr SHORT ANIMATION_ACTION_LIE_INTERRUPTIBLE = 290;
// Phases of the attack round (GetRandomBaseValue): ready, the three swing phases, the round's end.
constexpr BYTE ANIMATION_PHASE_READY = 0;
constexpr BYTE ANIMATION_PHASE_SWING = 6;
constexpr BYTE ANIMATION_PHASE_STRIKE = 7;
constexpr BYTE ANIMATION_PHASE_FOLLOW = 9;
constexpr BYTE ANIMATION_PHASE_END = 15;
// Sequences: attack, getting up, hit, falling, ready, lying dead.
constexpr SHORT ANIMATION_SEQ_ATTACK = 0;
constexpr SHORT ANIMATION_SEQ_GET_UP = 1;
constexpr SHORT ANIMATION_SEQ_HIT = 4;
constexpr SHORT ANIMATION_SEQ_FALL = 5;
constexpr SHORT ANIMATION_SEQ_READY = 7;
constexpr SHORT ANIMATION_SEQ_LYING = 9;
// The sound-set type spoken when the creature falls.
constexpr BYTE ANIMATION_SOUND_DYING = 13;

void AnimationSend(CGameSprite& sprite, SHORT nSequence)
{
    CMessage* pMessage = new CMessageSetSequence(sprite.m_id, sprite.m_id, static_cast<BYTE>(nSequence));
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// Sequence n unless it is already the current one.
void AnimationSendIfNew(CGameSprite& sprite, SHORT nSequence)
{
    if (sprite.m_nSequence != nSequence) {
        AnimationSend(sprite, nSequence);
    }
}

} // namespace

SHORT CGameSprite::PlayAttackAnimation()
{
    const BOOL bOneSwing = m_curAction.m_actionID == ANIMATION_ACTION_ONE_SWING;
    if (m_nSwingCounter == 0) {
        // A new round: the swing delay of 2 to 7.
        const LONG nDelay = static_cast<LONG>(std::rand()) * 6 / 32768 + 2;
        m_nSwingDelay = static_cast<SHORT>(std::clamp<LONG>(nDelay, 0, 10));
    }
    const LONG nAttacks = GetActiveStats()->m_nNumberOfAttacks;
    BYTE nPhase = ANIMATION_PHASE_READY;
    if (nAttacks < 1) {
        if (bOneSwing) {
            return ACTION_DONE;
        }
    } else if (GetAnimation() != nullptr) {
        // Values 6 and above are 1 to 5 attacks with an extra half attack.
        const BYTE nTable = static_cast<BYTE>(nAttacks < 6 ? nAttacks : nAttacks - 5);
        nPhase = GetAnimation()->GetRandomBaseValue(
            nTable, static_cast<BYTE>(m_nSwingDelay), static_cast<BYTE>(std::max<SHORT>(m_nSwingCounter, 0)));
    }
    switch (nPhase) {
    case ANIMATION_PHASE_READY:
        if (bOneSwing && m_curAction.m_specificID != 0) {
            // The swing was made: the next ready phase ends the action.
            return ACTION_DONE;
        }
        AnimationSendIfNew(*this, ANIMATION_SEQ_READY);
        return ACTION_INTERRUPTABLE;
    case ANIMATION_PHASE_SWING:
        if (!bOneSwing) {
            AnimationSendIfNew(*this, ANIMATION_SEQ_ATTACK);
        }
        return ACTION_NORMAL;
    case ANIMATION_PHASE_STRIKE:
        AnimationSendIfNew(*this, ANIMATION_SEQ_ATTACK);
        if (bOneSwing) {
            m_curAction.m_specificID = 1;
        }
        return ACTION_NORMAL;
    case ANIMATION_PHASE_FOLLOW:
        AnimationSendIfNew(*this, ANIMATION_SEQ_ATTACK);
        return ACTION_NORMAL;
    case ANIMATION_PHASE_END:
        return ACTION_DONE;
    default:
        return ACTION_NORMAL;
    }
}

SHORT CGameSprite::PlayDamageAnimation()
{
    if (m_nAnimationPasses == 0 && m_baseStats.m_hitPoints == 0) {
        m_bHitSequenceDone = FALSE;
        m_nAnimationPasses = 0;
        return ACTION_DONE;
    }
    AnimationSendIfNew(*this, ANIMATION_SEQ_HIT);
    m_nAnimationPasses++;
    if (m_bHitSequenceDone) {
        m_bHitSequenceDone = FALSE;
        m_nAnimationPasses = 0;
        AnimationSend(*this, ANIMATION_SEQ_READY);
        return ACTION_DONE;
    }
    return ACTION_NORMAL;
}

SHORT CGameSprite::PlayDeadSequence()
{
    if (m_nSequence != ANIMATION_SEQ_FALL && m_nSequence != ANIMATION_SEQ_LYING) {
        AnimationSend(*this, ANIMATION_SEQ_FALL);
    }
    if (m_actionCount == 0) {
        PlaySoundSet(ANIMATION_SOUND_DYING, TRUE, FALSE, FALSE);
    }
    if (m_curAction.m_specificID < 1) {
        AnimationSend(*this, ANIMATION_SEQ_GET_UP);
        return ACTION_DONE;
    }
    // The specific id counts the passes left lying down.
    m_curAction.m_specificID--;
    return m_curAction.m_actionID == ANIMATION_ACTION_LIE_INTERRUPTIBLE ? ACTION_INTERRUPTABLE : ACTION_NORMAL;
}
