// CGameSprite: action 89, following the path the party's group queued on the member.
//
// The member walks to the join point where the shared path begins, takes the path over and walks
// it to a stopping point 3 x d search cells before its end, so that the members arrive in a file
// along it. Where that makes no sense (far from the join point, already nearer the stop, or a path
// too short to stop on) it moves straight to the stopping point with action 90 instead.
//
// Threads: the game-loop thread, inside the creature's AI pass; the queued paths are the
// creature's own.
#include "CGameSprite.h"

#include "CAIAction.h"
#include "TsLog.h"

namespace {

constexpr SHORT ACTION_MOVE_TO_POINT = 90;
// The action has taken its path over (the action's internal flags).
constexpr LONG FLAG_PATH_TAKEN = 0x10000000;
// The member walks the shared path only from within 512 pixels of its join point.
constexpr LONGLONG JOIN_RANGE = 262144;

LONGLONG DistanceSquared(const CPoint& a, const CPoint& b)
{
    const LONGLONG dx = static_cast<LONGLONG>(a.x) - b.x;
    const LONGLONG dy = static_cast<LONGLONG>(a.y) - b.y;
    return dx * dx + dy * dy;
}

} // namespace

SHORT CGameSprite::FollowGroupPath()
{
    if (g_bLoggingOn && m_actionCount == 0) {
        g_logLine.Format("TKMain: %s %d -\n", static_cast<const char*>(GetScriptName()), 89);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    const CPoint ptJoin(m_curAction.m_specificID2, m_curAction.m_specificID3);
    DWORD* pPath = nullptr;
    INT nNodes = 0;
    auto takeQueued = [&]() {
        if (m_pathQueue.m_paths.IsEmpty() || m_pathQueue.m_lengths.IsEmpty()) {
            return FALSE;
        }
        pPath = static_cast<DWORD*>(m_pathQueue.m_paths.RemoveHead());
        nNodes = static_cast<INT>(reinterpret_cast<intptr_t>(m_pathQueue.m_lengths.RemoveHead()));
        return TRUE;
    };
    auto moveStraight = [&]() {
        delete[] pPath;
        CAIAction move(ACTION_MOVE_TO_POINT, m_curAction.m_dest, 0, -1);
        InsertAction(move);
        return ACTION_DONE;
    };
    auto arrival = [&]() -> SHORT {
        const CPoint stop = m_curAction.m_dest;
        if (m_pos.x / 16 == stop.x / 16 && m_pos.y / 12 == stop.y / 12) {
            return ACTION_DONE;
        }
        if (m_pPath != nullptr) {
            return ACTION_INTERRUPTABLE;
        }
        if (m_actionCount > 0) {
            CAIAction move(ACTION_MOVE_TO_POINT, stop, 0, -1);
            InsertAction(move);
            return ACTION_DONE;
        }
        return ACTION_INTERRUPTABLE;
    };
    auto walkToJoin = [&]() -> SHORT {
        const SHORT r = WalkToPoint(ptJoin);
        if (r == ACTION_DONE) {
            m_curAction.m_internalFlags |= FLAG_PATH_TAKEN;
            SetPath(pPath, static_cast<SHORT>(nNodes));
            return arrival();
        }
        if (r == ACTION_ERROR) {
            return moveStraight();
        }
        m_pathQueue.m_paths.AddHead(pPath);
        m_pathQueue.m_lengths.AddHead(reinterpret_cast<void*>(static_cast<intptr_t>(nNodes)));
        return ACTION_INTERRUPTABLE;
    };
    if (m_actionCount == 0) {
        // First pass: the stopping point, and whether the shared path is worth walking.
        if (!takeQueued()) {
            return ACTION_ERROR;
        }
        CPoint stop = ptJoin;
        BYTE bTooShort = 0;
        LONG* pNodes = reinterpret_cast<LONG*>(pPath);
        FindPointBackAlongPath(&stop, &pNodes, &nNodes, static_cast<SHORT>(m_curAction.m_specificID), &bTooShort);
        m_curAction.m_dest = stop;
        const LONGLONG dJoin = DistanceSquared(m_pos, ptJoin);
        const LONGLONG dStop = DistanceSquared(m_pos, stop);
        if (dJoin > JOIN_RANGE || dStop < dJoin || bTooShort != 0) {
            return moveStraight();
        }
        return walkToJoin();
    }
    if ((m_curAction.m_internalFlags & FLAG_PATH_TAKEN) != 0) {
        return arrival();
    }
    if (!takeQueued()) {
        return ACTION_ERROR;
    }
    return walkToJoin();
}
