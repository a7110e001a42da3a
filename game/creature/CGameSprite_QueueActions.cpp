// CGameSprite: the actions that do their work by putting other actions at the head of the queue
// and ending themselves (107 walk by an offset, 24 start a random walk, 124 the berserk rampage),
// and the three empty actions (11, 14, 20), whose target the dispatch resolves and releases.
//
// Game-loop thread, under the creature's deny.
#include "CGameSprite.h"

#include <cstdlib>

#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

constexpr LONGLONG QUEUE_CELL_X = 16;
constexpr LONGLONG QUEUE_CELL_Y = 12;
constexpr SHORT QUEUE_ACTION_ATTACK = 3;
constexpr SHORT QUEUE_ACTION_WALK = 23;
constexpr SHORT QUEUE_ACTION_WAIT_SECONDS = 63;
constexpr SHORT QUEUE_ACTION_RANDOM_WALK = 200;
constexpr BYTE QUEUE_SEQUENCE_READY = 7;
// The berserk wait between searches, in seconds; the share of rolls (of 100) that take any object.
constexpr LONG QUEUE_BERSERK_WAIT = 6;
constexpr LONG QUEUE_BERSERK_ANY_ROLL = 25;
// Statistic 144: the berserk creature attacks whatever is nearest.
constexpr SHORT QUEUE_STAT_ATTACK_ANY = 144;

// v held to lo .. hi.
LONGLONG QueueHold(LONGLONG v, LONGLONG lo, LONGLONG hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

SHORT CGameSprite::WalkByOffset()
{
    // 1.
    if (m_bInterruptPending) {
        return ACTION_INTERRUPTABLE;
    }
    // 2. The offset in search cells, in 64 bits; the point is held inside the area (or, without
    // one, inside the coordinates a point can hold).
    const LONGLONG x = static_cast<LONGLONG>(m_pos.x) + static_cast<LONGLONG>(m_curAction.m_dest.x) * QUEUE_CELL_X;
    const LONGLONG y = static_cast<LONGLONG>(m_pos.y) + static_cast<LONGLONG>(m_curAction.m_dest.y) * QUEUE_CELL_Y;
    const LONGLONG nMaxX = m_pArea != nullptr ? static_cast<LONGLONG>(m_pArea->m_cOmnara.nAreaX) - 1 : 0x7FFFFFFF;
    const LONGLONG nMaxY = m_pArea != nullptr ? static_cast<LONGLONG>(m_pArea->m_cOmnara.nAreaY) - 1 : 0x7FFFFFFF;
    const CPoint dest(static_cast<LONG>(QueueHold(x, 0, nMaxX < 0 ? 0 : nMaxX)),
        static_cast<LONG>(QueueHold(y, 0, nMaxY < 0 ? 0 : nMaxY)));
    if ((dest.x != x || dest.y != y) && g_bLoggingOn) {
        g_logLine.Format("Tavrel: CGameSprite::WalkByOffset: %ld: the offset (%ld, %ld) leads outside the area; "
                         "the walk ends at (%ld, %ld)\n",
            static_cast<long>(m_id), static_cast<long>(m_curAction.m_dest.x), static_cast<long>(m_curAction.m_dest.y),
            static_cast<long>(dest.x), static_cast<long>(dest.y));
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
    // 3.-4.
    CAIAction walk(QUEUE_ACTION_WALK, dest, 0, -1);
    walk.m_internalFlags = 0;
    InsertAction(walk);
    return ACTION_DONE;
}

SHORT CGameSprite::StartRandomWalk()
{
    // 1. Not while the world is held: the party's death, or the world screen's hold.
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if ((pGame != nullptr && pGame->m_nDeathCountdown > 0)
        || (pWorld != nullptr && pWorld->m_bWorldFlagD != 0 && pWorld->m_nWorldFlagC <= 0)) {
        return ACTION_DONE;
    }
    // 2. The creature stands.
    if (m_actionCount == 0) {
        SessionServices::SendGameMessage(new CMessageStopMoving(m_id, m_id));
        SessionServices::SendGameMessage(new CMessageSetSequence(m_id, m_id, QUEUE_SEQUENCE_READY));
    }
    // 3.-4.
    CAIAction walk(QUEUE_ACTION_RANDOM_WALK, CPoint(-1, -1), 0, -1);
    walk.m_internalFlags = 0;
    InsertAction(walk);
    return ACTION_DONE;
}

SHORT CGameSprite::Berserk()
{
    // 1.-2. One pass of the count is spent.
    m_curAction.m_specificID--;
    if (!m_bBerserkActive || m_curAction.m_specificID <= 0) {
        return ACTION_DONE;
    }
    // 3.-4. One roll in four (or always, with statistic 144) attacks whatever is nearest.
    const LONG nRoll = (static_cast<LONG>(std::rand()) * 100) >> 15;
    const BOOL bAny = nRoll < QUEUE_BERSERK_ANY_ROLL || GetActiveStats()->GetAtOffset(QUEUE_STAT_ATTACK_ANY) != 0;
    const CAIObjectType filter = bAny ? CAIObjectType::ANYONE : m_typeAI.GetEnemyFilter();
    const LONG idFound = m_pArea != nullptr
        ? m_pArea->GetNearest(m_id, filter, GetVisualRange(), GetVisibleTerrainTable(), TRUE, GetCanSeeInvisible(), FALSE, 0)
        : -1;
    if (idFound != -1) {
        CAIObjectType target = CAIObjectType::ANYONE;
        target.m_instanceId = idFound;
        InsertAction(m_curAction);
        InsertAction(CAIAction(QUEUE_ACTION_ATTACK, target, 0, 0, 0));
    } else if (bAny) {
        // Nothing at all in sight: the rampage ends.
        InsertAction(CAIAction());
    } else {
        // 5. No enemy: wait, then search again.
        CAIAction wait(QUEUE_ACTION_WAIT_SECONDS);
        wait.m_specificID = QUEUE_BERSERK_WAIT;
        InsertAction(m_curAction);
        InsertAction(wait);
    }
    return ACTION_DONE;
}

SHORT CGameSprite::NoOp11(CGameObject* /*pTarget*/)
{
    return ACTION_DONE;
}

SHORT CGameSprite::NoOp14(CGameObject* /*pTarget*/)
{
    return ACTION_DONE;
}

SHORT CGameSprite::NoOp20(CGameObject* /*pTarget*/)
{
    return ACTION_DONE;
}
