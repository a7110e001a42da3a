// CGameSprite: animation sequence changes (see the header's Walk block).
#include <cstdlib>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMonsterAnimation7000A.h"
#include "COmnGame.h"
#include "CSearchBitmap.h"
#include "CTavrelTessel.h"
#include "SessionStandLog.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

// The animation id whose family resolves attacks by fixed shares of the draw.
constexpr WORD ANIMATION_ID_FIXED_ATTACKS = 0x7F3D;

} // namespace

// In a session every machine tells where a walk ended (the walk sequence left with no path left;
// a walk that goes on after a new search tells its next end too), for its own creatures and for
// the copies of the others' alike (SessionStandLog.h).
void LogSessionStand(CGameSprite& sprite)
{
    CGameArea* pArea = sprite.GetArea();
    if (g_pTessel == nullptr || !g_pTessel->cNetwork.GetSessionOpen() || !g_bLoggingOn || pArea == nullptr) {
        return;
    }
    CString sLine;
    sLine.Format("TKMain: session: %s stands at %ld.%ld in %s",
        static_cast<const char*>(sprite.GetScriptName()),
        static_cast<long>(sprite.m_pos.x / CSearchBitmap::GRID_SQUARE_SIZEX),
        static_cast<long>(sprite.m_pos.y / CSearchBitmap::GRID_SQUARE_SIZEY),
        static_cast<const char*>(pArea->m_resRef.GetResRefStr()));
    LogLineEndedWhenOn(&g_logFile, sLine);
}

void CGameSprite::SetSequence(SHORT nSequence)
{
    // Messages carry the sequence as a byte: anything outside the creature's numbers is logged and
    // changes nothing.
    if (nSequence < 0 || nSequence > SEQ_SLEEP) {
        if (g_bLoggingOn) {
            g_logLine.Format("CGameSprite::SetSequence: id %ld refuses sequence %d\n", static_cast<long>(m_id),
                static_cast<int>(nSequence));
            LogWrite(&g_logFile, &g_logLine);
            LogFlush(&g_logFile);
        }
        return;
    }
    // 1. The same sequence again changes nothing, except standing ready, which always runs again.
    if (nSequence == m_nSequence && nSequence != SEQ_READY) {
        return;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    const BOOL bChanged = nSequence != m_nSequence;
    if (m_nSequence == SEQ_WALK && m_pPath == nullptr) {
        LogSessionStand(*this);
        // A walk that ends short of its path's end (blocked and planning again, a search that
        // found nothing, the end of a push) sends nothing by itself: the copies on the other
        // machines would walk on to the old end. The next update tells them where it stopped.
        if (g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen() && IsControlledHere()) {
            m_bSpriteUpdatePending = 1;
        }
    }
    const BOOL bSilenced = IsSilenced();
    const BOOL bVisibleArea = m_pArea != nullptr && pGame != nullptr && m_pArea == pGame->GetVisibleArea();
    const BOOL bHasAnimation = m_animation.m_animation != NULL;

    // 2. The sound conditions of footsteps, armour and the looping sound.
    const BOOL bSounds = FootstepsAllowed();

    // 3. The armour rustles when the sequence changes.
    if (bSounds && bChanged && bVisibleArea && bHasAnimation) {
        m_nCurrentAnimationSound = 0;
        m_sndAnimation[0].Stop();
        const CString sArmor = TakeSoundName(m_animation.GetArmorSound());
        if (!sArmor.IsEmpty()) {
            PlayCreatureSound(m_sndAnimation[0], sArmor);
        }
    }

    // 4. The falling sound of dying and falling asleep, not restarted while it plays.
    if (!bSilenced && bChanged && (nSequence == SEQ_DIE || nSequence == SEQ_SLEEP) && bVisibleArea && bHasAnimation
        && !m_sndDeath.IsSoundPlaying(FALSE)) {
        // The falling sound is the animation's constant: never freed.
        const char* szFall = m_animation.GetFallingSound();
        if (szFall != nullptr && szFall[0] != '\0') {
            PlayCreatureSound(m_sndDeath, CString(szFall));
        }
    }

    // 5. The animation's looping sound.
    if (!bSounds) {
        m_sndAmbient.Stop();
    } else if (bChanged && m_pArea != nullptr) {
        switch (nSequence) {
        case SEQ_AWAKE:
        case SEQ_DIE:
        case SEQ_TWITCH:
        case SEQ_WALK:
        case SEQ_SLEEP:
            m_sndAmbient.Stop();
            break;
        default: {
            const CString sAmbient = bHasAnimation ? TakeSoundName(m_animation.GetMovingSound()) : CString();
            const BOOL bPlaying = m_sndAmbient.IsSoundPlaying(FALSE);
            if (!bPlaying && !sAmbient.IsEmpty()) {
                SetSoundResource(m_sndAmbient, sAmbient);
                m_sndAmbient.SetLoopingFlag(TRUE);
                m_sndAmbient.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
            } else if (bPlaying && sAmbient.IsEmpty()) {
                m_sndAmbient.Stop();
            }
            break;
        }
        }
    }

    // 6. What each sequence brings with it.
    switch (nSequence) {
    case SEQ_ATTACK:
        nSequence = ResolveAttackSequence();
        break;
    case SEQ_DAMAGE:
        m_bDamageFlash = TRUE;
        m_nDamageFlash = 128;
        m_nDamageFlashTicks = 128;
        if (pGame != nullptr) {
            const SHORT nPortrait = pGame->GetCharacterPortraitNum(m_id);
            if (nPortrait != -1) {
                pGame->UpdatePortrait(nPortrait, 1);
            }
        }
        break;
    case SEQ_TWITCH:
        m_nTwitchRepeats = 0;
        break;
    default:
        break;
    }

    // 7. The animation shows it and answers the sequence it accepted; its sound list of that
    // sequence picks the entry to play.
    if (bHasAnimation) {
        m_animation.m_nValue = static_cast<WORD>(nSequence);
        const WORD nShown = m_animation.SetSequence(static_cast<WORD>(nSequence));
        m_nSequence = static_cast<SHORT>(nShown);
        m_animation.PickSequenceSound(m_nSequence);
        if (nShown == 0) {
            m_animation.PickSequenceSound(nSequence);
        }
    } else {
        m_nSequence = nSequence;
    }

    // 8. Every sequence but walking shows one of eight directions. The animation is given the
    // rounded facing, so that the picture matches it when no turn follows.
    if (nSequence != SEQ_WALK) {
        const SHORT nRounded = static_cast<SHORT>(m_nDirection & ~1);
        if (m_nTargetDirection == m_nDirection) {
            m_nTargetDirection = nRounded;
        }
        m_nDirection = nRounded;
        if (bHasAnimation) {
            m_animation.ChangeDirection(nRounded);
        }
    }
}

SHORT CGameSprite::ResolveAttackSequence()
{
    // The three attack shares of the wielded weapon's selected ability; none for an empty slot,
    // which wields the fist instead.
    WORD aShares[3] = { 0, 0, 0 };
    const INT nSlot = m_equipment.m_selectedWeapon;
    CItem* pWeapon = nSlot >= 0 && nSlot < SLOT_COUNT ? m_equipment.m_items[nSlot] : nullptr;
    if (pWeapon == nullptr) {
        SelectWeaponAbility(SLOT_FIST, 0, FALSE, TRUE);
    } else {
        pWeapon->Demand();
        const CItemAbilityView ability = pWeapon->GetAbility(m_equipment.m_selectedWeaponAbility);
        for (int n = 0; n < 3; n++) {
            aShares[n] = ability.GetAttackPercent(n);
        }
        pWeapon->Release();
    }
    const LONG r = (static_cast<LONG>(rand()) * 100) >> 15;
    if (m_animation.m_animation != NULL && m_animation.m_animation->m_animationID == ANIMATION_ID_FIXED_ATTACKS) {
        if (r < 25) {
            return SEQ_SLASH;
        }
        if (r < 50) {
            return SEQ_BACKSLASH;
        }
        if (r < 75) {
            return SEQ_JAB;
        }
        // The shot comes from one of two blocks of the figure's second group by the same draw.
        CMonsterAnimation7000A* pFigure = dynamic_cast<CMonsterAnimation7000A*>(m_animation.m_animation);
        if (pFigure != NULL) {
            if (r < 88) {
                pFigure->SetAttackBamSequence(3);
                pFigure->SetAttackFileDigit('3');
            } else {
                pFigure->SetAttackBamSequence(4);
                pFigure->SetAttackFileDigit('4');
            }
        }
        return SEQ_SHOOT;
    }
    // The first share whose running sum passes the draw; only the first three count, so an item
    // whose later values are set never stops the game.
    LONG nSum = 0;
    for (int n = 0; n < 3; n++) {
        nSum += aShares[n];
        if (nSum > r) {
            return static_cast<SHORT>(SEQ_SLASH + n);
        }
    }
    WarningFailed(__LINE__, __FILE__, "an attack share passes the draw", NULL);
    return SEQ_READY;
}
