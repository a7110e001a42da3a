// CVisualEffect: one update, the movement, the cells' upkeep and the components (see the header).
#include "CVisualEffect.h"

#include <cmath>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CKeyTableEntry.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageHandler.h"
#include "CMessageUpdateVisualEffect.h"
#include "COmnGame.h"
#include "CResVVC.h"
#include "CScreenWorld.h"
#include "CSound.h"
#include "CTavrelTessel.h"
#include "CVEFVidCell.h"
#include "TsLog.h"
#include "afx/CPtrList.h"

namespace {

// Runs one update of an effect: find the target point, move towards it, bring the cells along,
// then start the components that are due. The order matters, because cells take the position just
// moved to and compare it with m_posPrevious, which is renewed only after them. Distances are
// reckoned with y stretched by 4/3, in 128 bits so that squares and products of extreme positions
// do not overflow. Several steps can end in Destroy, after which the object may no longer exist
// and the update must return at once.
__extension__ typedef __int128 EffectInt128;

constexpr LONGLONG EFFECT_LONG_HIGHEST = 0x7FFFFFFF;
constexpr LONGLONG EFFECT_LONG_LOWEST = -EFFECT_LONG_HIGHEST - 1;
// The precise position stays where its area position is a LONG.
constexpr LONGLONG EFFECT_PRECISE_HIGHEST = EFFECT_LONG_HIGHEST * 1024;
constexpr LONGLONG EFFECT_PRECISE_LOWEST = EFFECT_LONG_LOWEST * 1024;
constexpr INT EFFECT_SOUND_CHANNEL = 15;

// Takes the wide type so that callers can add or multiply first and cut to the range afterwards.
LONGLONG ClampEffect(EffectInt128 v, LONGLONG lo, LONGLONG hi)
{
    return static_cast<LONGLONG>(v > hi ? hi : (v < lo ? lo : v));
}

COmnGame* UpdatingEffectGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// While the game is frozen only the exempt object updates.
BOOL EffectFrozenForOthers(LONG id)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr && pGame->IsTimeStoppedFor(id);
}

// A busy object still exists, so FollowTarget must not take this result for a vanished target.
BOOL EffectTargetBusy(BYTE nResult)
{
    return nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED;
}

// The message is given away in either case: to the handler, or deleted here when there is none.
// Callers must not use it again.
void SendFromEffect(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// One curve offset moves towards 0 by the decay, and is 0 once closer to it than the decay.
LONG DecayCurve(LONG nOffset, LONG nDecay)
{
    // With offset 10 and decay 3 the calls give 7, 4, 1 and then 0; -10 goes through -7 in the
    // same way. The wider type allows the lowest LONG to be negated.
    const LONGLONG v = nOffset;
    const LONGLONG d = nDecay;
    if ((v < 0 ? -v : v) < d) {
        return 0;
    }
    return static_cast<LONG>(
        ClampEffect(v > 0 ? v - d : (v < 0 ? v + d : 0), EFFECT_LONG_LOWEST, EFFECT_LONG_HIGHEST));
}

} // namespace

void CVisualEffect::AIUpdate()
{
    // 1.
    if (EffectFrozenForOthers(m_id) || UpdatingEffectGame() == nullptr) {
        // Returning before the count is raised makes the duration and the component starts stand
        // still during a freeze.
        return;
    }
    // 2, 3.
    CPoint ptTarget = m_ptTarget;
    SHORT nFacing = 0;
    // FALSE means the effect has called Destroy on itself.
    if (!FollowTarget(ptTarget, nFacing)) {
        return;
    }
    // 4, 5, 6.
    Move(ptTarget);
    UpdateCells(ptTarget, nFacing);
    RunComponents();
    // 7.
    if (m_nUpdateCount < EFFECT_LONG_HIGHEST) {
        // Held at the highest value, since a count wrapped to negative would never pass
        // m_nDuration and would hold back components already due.
        m_nUpdateCount++;
    }
    m_posPrevious = m_pos;
    // 8, 9.
    if (m_nDuration > 0 && m_nDuration < m_nUpdateCount) {
        // A duration of 5 ends the effect in its sixth counted update, when the count becomes 6.
        // Zero and negative durations set no limit.
        Destroy();
        return;
    }
    // An effect with nothing left to show or start ends by itself, unless FLAG_PERSISTENT keeps
    // it, so that AddVidCell can still give it cells.
    if (m_lstCells.empty() && m_lstPending.empty() && m_lstKept.empty()
        && (m_dwFlags & FLAG_PERSISTENT) == 0) {
        Destroy();
    }
}

// ptTarget comes in as the fixed target point and is replaced only when the effect follows an
// object that could be locked. nFacing is filled from a sprite target even without following.
BOOL CVisualEffect::FollowTarget(CPoint& ptTarget, SHORT& nFacing)
{
    CGameObjectArray& table = UpdatingEffectGame()->m_cObjectArray;
    CGameObject* pObject = nullptr;
    // The effect is held by the area's update: it never waits on itself.
    if (m_targetId != m_id
        && table.GetShareWhileBusy(m_targetId, CGameObjectArray::THREAD_ASYNCH, &pObject)
            == CGameObjectArray::SUCCESS) {
        const BOOL bSprite = pObject->GetObjectType() == TYPE_SPRITE;
        if (m_bFollow == ATTACH_FOLLOW) {
            if (bSprite) {
                auto* pSprite = static_cast<CGameSprite*>(pObject);
                // A sprite carries one following effect: the first to find the field free enters
                // its id, and another that finds a foreign id there ends itself.
                if (pSprite->m_nVisualEffectId == CGameObjectArray::INVALID_INDEX) {
                    pSprite->m_nVisualEffectId = m_id;
                } else if (pSprite->m_nVisualEffectId != m_id) {
                    // This path leaves the function early, so the share must be given back here as
                    // well.
                    table.ReleaseShare(
                        m_targetId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
                    Destroy();
                    return FALSE;
                }
            }
            ptTarget = pObject->GetPos();
        }
        if (bSprite) {
            nFacing = static_cast<CGameSprite*>(pObject)->m_nDirection;
        }
        table.ReleaseShare(m_targetId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    }
    if ((m_dwFlags & FLAG_DIES_WITH_TARGET) != 0) {
        // A target that is the effect itself counts as present without a lock, as the effect would
        // otherwise wait on itself.
        const BYTE nResult = m_targetId == m_id
            ? CGameObjectArray::SUCCESS
            : table.GetShareWhileBusy(m_targetId, CGameObjectArray::THREAD_ASYNCH, &pObject);
        if (nResult == CGameObjectArray::SUCCESS) {
            if (m_targetId != m_id) {
                table.ReleaseShare(m_targetId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
            }
        } else if (!EffectTargetBusy(nResult)) {
            // Neither had nor busy means that the target is gone. A busy target gets the benefit
            // of the doubt until the next update.
            Destroy();
            return FALSE;
        }
    }
    return TRUE;
}

void CVisualEffect::Move(const CPoint& ptTarget)
{
    m_nFacing = GetOrientationTo(m_pos, ptTarget, m_nFacing);
    // In the space where y is scaled by 4/3.
    const EffectInt128 dx = static_cast<EffectInt128>(ptTarget.x) - m_pos.x;
    const EffectInt128 dy
        = static_cast<EffectInt128>(ptTarget.y) * 4 / 3 - static_cast<EffectInt128>(m_pos.y) * 4 / 3;
    // For speed 4 the reach is 5: an offset of dx 3, dy 2 gives 9 + 64 / 9 = 16, within 25, so the
    // effect stays put. For speed -1 the reach is 0 and any offset leads to the jump below.
    const EffectInt128 nStep = static_cast<EffectInt128>(m_nSpeed) + 1;
    if (nStep * nStep >= dx * dx + dy * dy * 16 / 9) {
        return; // within one step of the target
    }
    if (m_nSpeed == -1) {
        m_nPreciseX = static_cast<LONGLONG>(ptTarget.x) * 1024;
        m_nPreciseY = static_cast<LONGLONG>(ptTarget.y) * 4 / 3 * 1024;
        m_nVelocityX = 0;
        m_nVelocityY = 0;
    } else {
        const EffectInt128 nDistance
            = static_cast<EffectInt128>(std::sqrt(static_cast<long double>(dx * dx + dy * dy)) + 0.5L);
        if (nDistance == 0) {
            m_nVelocityX = 1;
            m_nVelocityY = 1;
        } else {
            LONGLONG ox = m_nCurveX;
            LONGLONG oy = m_nCurveY;
            // Only copies are turned to the facing; the stored offsets stay unturned, so that they
            // can decay towards 0 independently of direction.
            TurnByDirection(ox, oy, m_nFacing);
            // With speed 10, dx 30 and dy 40 the distance is 50, which gives 6144 and 8192 before
            // the curve is added: 6 units in x and 8 stretched units, or 6 area units, in y.
            m_nVelocityX = ClampEffect(
                dx * 1024 * m_nSpeed / nDistance + ox, EFFECT_PRECISE_LOWEST, EFFECT_PRECISE_HIGHEST);
            m_nVelocityY = ClampEffect(
                dy * 1024 * m_nSpeed / nDistance + oy, EFFECT_PRECISE_LOWEST, EFFECT_PRECISE_HIGHEST);
        }
        // Added to the precise position rather than m_pos, so fractions are not lost: a velocity
        // of 512 moves the effect one unit every second update.
        m_nPreciseX = ClampEffect(static_cast<EffectInt128>(m_nPreciseX) + m_nVelocityX,
            EFFECT_PRECISE_LOWEST, EFFECT_PRECISE_HIGHEST);
        m_nPreciseY = ClampEffect(static_cast<EffectInt128>(m_nPreciseY) + m_nVelocityY,
            EFFECT_PRECISE_LOWEST, EFFECT_PRECISE_HIGHEST);
    }
    // Decayed after use, so the first step gets the full curve.
    m_nCurveX = DecayCurve(m_nCurveX, m_nCurveDecay);
    m_nCurveY = DecayCurve(m_nCurveY, m_nCurveDecay);
    m_pos.x = static_cast<LONG>(ClampEffect(m_nPreciseX >> 10, EFFECT_LONG_LOWEST, EFFECT_LONG_HIGHEST));
    // Dividing by 4096 joins the 1024 scale with the 3/4 that undoes the stretch of y: 40960
    // becomes 30.
    m_pos.y = static_cast<LONG>(ClampEffect(
        static_cast<EffectInt128>(m_nPreciseY) * 3 / 4096, EFFECT_LONG_LOWEST, EFFECT_LONG_HIGHEST));
}

// Each cell is held under its deny lock while it is worked on; then it is either released or
// erased from the list and deleted. Erasing gives the next iterator, so the loop header does not
// advance.
void CVisualEffect::UpdateCells(const CPoint& ptTarget, SHORT nFacing)
{
    CGameObjectArray& table = UpdatingEffectGame()->m_cObjectArray;
    for (auto it = m_lstCells.begin(); it != m_lstCells.end();) {
        const LONG cellId = *it;
        CGameObject* pObject = nullptr;
        if (table.GetDenyWhileBusy(cellId, CGameObjectArray::THREAD_ASYNCH, &pObject)
            != CGameObjectArray::SUCCESS) {
            ++it; // skipped this update; it stays on the list
            continue;
        }
        auto* pCell = static_cast<CVEFVidCell*>(pObject);
        BOOL bGone;
        if ((pCell->m_body.m_dwSequenceFlags & CVEFVidCell::SEQ_ENDING) != 0) {
            // The creature carrying the effect hears of each animation that ended.
            if (pCell->m_nSourceKind == CVEFVidCell::SOURCE_VVC) {
                SendFromEffect(
                    new CMessageUpdateVisualEffect(pCell->m_body.m_name, MATCH_VVC, cellId, m_targetId));
            } else if (pCell->m_nSourceKind == CVEFVidCell::SOURCE_BAM) {
                SendFromEffect(
                    new CMessageUpdateVisualEffect(pCell->m_body.m_animation, MATCH_BAM, cellId, m_targetId));
            }
            bGone = TRUE;
        } else {
            pCell->UpdateOrientation(m_pos, m_posPrevious, ptTarget, nFacing);
            pCell->SetPosition(m_pos);
            if ((m_dwFlags & FLAG_ADD_HEIGHT) != 0
                && (pCell->m_body.m_dwSequenceFlags & CVEFVidCell::SEQ_AREA_ADJUST) != 0) {
                // Computed afresh from the effect's height, so it does not build up: 10 and a cell
                // height of 25 give 35 in each update.
                pCell->m_posZ = static_cast<LONG>(
                    ClampEffect(static_cast<EffectInt128>(m_posZ) + pCell->m_body.m_nHeight,
                        EFFECT_LONG_LOWEST, EFFECT_LONG_HIGHEST));
            }
            pCell->Update(m_nUpdateCount);
            bGone = pCell->IsDone();
        }
        if (!bGone) {
            table.ReleaseDeny(cellId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
            ++it;
            continue;
        }
        it = m_lstCells.erase(it);
        // Must be read before DeleteHeldCell frees the cell.
        const BOOL bEnded = (pCell->m_body.m_dwSequenceFlags & CVEFVidCell::SEQ_ENDING) != 0;
        DeleteHeldCell(cellId, pCell);
        // The chain goes on only after a cell that finished by itself; one marked as ending starts
        // no successor.
        if (!bEnded && m_pBAMList != NULL) {
            StartNextChainCell();
        }
    }
}

void CVisualEffect::StartNextChainCell()
{
    // A NULL m_posChain can mean both not begun and run out. The flag tells these apart, so the
    // chain is not begun again from its head.
    if (!m_bChainStarted) {
        m_bChainStarted = TRUE;
        m_posChain = m_pBAMList->GetHeadPosition();
    }
    if (m_posChain == NULL || m_pArea == nullptr) {
        return;
    }
    const auto* pEntry = static_cast<const CKeyTableEntry*>(m_pBAMList->GetNext(m_posChain));
    if (pEntry == nullptr) {
        return;
    }
    auto* pCell = new CVEFVidCell();
    pCell->SetBareAnimation(pEntry->m_resRef);
    pCell->m_nSourceKind = 0;
    pCell->m_body.m_dwContinuous |= SVEFComponent::FLAG_CONTINUOUS;
    PlaceCell(pCell, m_pArea, m_pos, m_nUpdateCount);
}

void CVisualEffect::RunComponents()
{
    for (auto it = m_lstPending.begin(); it != m_lstPending.end();) {
        SVEFComponent& component = **it;
        // A component with start 10 and period 5 runs at counts 10, 15 and 20, because the period
        // is added to the planned start and not to the current count.
        if (component.m_nStart > m_nUpdateCount) {
            ++it;
            continue;
        }
        // A nested effect makes its own nested effects once: repeating them at every depth would
        // multiply the objects with each period.
        const BOOL bOnce = component.m_nRepeatPeriod < 1
            || (component.m_nKind == SVEFComponent::KIND_EFFECT && m_nDepth > 0);
        if (!RunComponent(component) || bOnce) {
            it = m_lstPending.erase(it);
            continue;
        }
        // A start that would pass the highest count waits for ever instead of wrapping round.
        component.m_nStart = static_cast<LONG>(
            ClampEffect(static_cast<EffectInt128>(component.m_nStart) + component.m_nRepeatPeriod,
                EFFECT_LONG_LOWEST, EFFECT_LONG_HIGHEST));
        // The count can itself reach this value and stay there, so a component left in the list
        // would then run in each update.
        if (component.m_nStart == EFFECT_LONG_HIGHEST) {
            it = m_lstPending.erase(it);
            continue;
        }
        ++it;
    }
}

// FALSE makes RunComponents drop the component even if it repeats, and is given only when nesting
// is too deep. Other failures return TRUE, so a repeating component tries again after its period.
BOOL CVisualEffect::RunComponent(const SVEFComponent& component)
{
    if (m_pArea == nullptr) {
        return TRUE;
    }
    if (component.m_nKind == SVEFComponent::KIND_CELL) {
        CVEFVidCell* pCell = BuildCell(component.m_name);
        if (pCell != nullptr) {
            if ((component.m_dwFlags & SVEFComponent::FLAG_CONTINUOUS) != 0) {
                pCell->m_body.m_dwContinuous |= SVEFComponent::FLAG_CONTINUOUS;
            }
            PlaceCell(pCell, m_pArea, m_pos, m_nUpdateCount);
        }
    } else if (component.m_nKind == SVEFComponent::KIND_EFFECT) {
        if (m_nDepth >= MAX_NESTING) {
            if (!m_bNestingLogged) {
                // Logged once per effect, however many of its components are refused.
                m_bNestingLogged = TRUE;
                CString sLine;
                sLine.Format("Tavrel: VEF %s: nested effect %s not made: nesting deeper than %d",
                    m_resRef.GetTerminated().c_str(), component.m_name.GetTerminated().c_str(),
                    static_cast<int>(MAX_NESTING));
                LogLineEndedWhenOn(&g_logFile, sLine);
            }
            return FALSE;
        }
        // The nested effect is not attached and its id is not kept, so it lives and ends
        // independently of this one.
        CreateAtDepth(component.m_name.GetResRefStr(), m_pArea, m_pos, m_targetId, m_ptTarget, m_posZ, FALSE,
            -1, static_cast<BYTE>(m_nDepth + 1));
        SendFromEffect(new CMessageCreateVisualEffect(component.m_name, m_pArea->m_resRef, m_pos, m_ptTarget,
            static_cast<WORD>(m_posZ), m_id, m_targetId));
    } else {
        // A temporary sound played fire-and-forget: its buffer plays on after the object goes.
        CSound sound;
        // Any kind other than a cell or an effect is played as a sound.
        sound.m_cResRef.SetResRef(component.m_name, TRUE, FALSE);
        if (sound.m_cResRef.GetRes() == nullptr) {
            return TRUE;
        }
        sound.SetFireForget(TRUE);
        sound.SetChannel(EFFECT_SOUND_CHANNEL, m_pArea);
        sound.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
    }
    return TRUE;
}
