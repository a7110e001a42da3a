// CGameSprite: action 94, attacking one target for as long as it stays active, and action 17,
// signalling every object within the long visual range.
//
// Action 94 never runs for more than a pass: it queues one attack (action 98) and then itself
// again, its target named only by its type bytes, so that each round resolves the target afresh.
// Action 17 gives trigger 3 (signalled), naming the creature, to every object in range, walls or
// not, the creature itself among them.
//
// Threads: the game-loop thread, inside the creature's AI pass, the target shared by the dispatch.
#include "CGameSprite.h"

#include "CAITrigger.h"
#include "CGameArea.h"
#include "CMessageSetTrigger.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

constexpr SHORT ACTION_ATTACK_ONCE = 98;
constexpr SHORT TRIGGER_SIGNALLED = 3;

void SignalTraceLine(CGameSprite& sprite, SHORT nActionId, const CString& sTarget)
{
    if (g_bLoggingOn && sprite.m_actionCount == 0) {
        g_logLine.Format("TKMain: %s %d %s\n", static_cast<const char*>(sprite.GetScriptName()), nActionId,
            sTarget.IsEmpty() ? "-" : static_cast<const char*>(sTarget));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

} // namespace

SHORT CGameSprite::AttackUntilInactive(CGameSprite* pTarget)
{
    SignalTraceLine(*this, 94, pTarget != nullptr ? pTarget->GetScriptName() : CString());
    // 1.
    if (pTarget == nullptr || !pTarget->TakesPart()) {
        return ACTION_DONE;
    }
    // 2.
    if (m_bInterruptPending) {
        return ACTION_INTERRUPTABLE;
    }
    // 3. The target by its kind only; the attack goes ahead of this action's copy.
    m_curAction.m_target.SetName(CString());
    m_curAction.m_target.SetInstance(-1);
    InsertAction(m_curAction);
    CAIAction attack(ACTION_ATTACK_ONCE);
    attack.m_target = m_curAction.m_target;
    InsertAction(attack);
    return ACTION_DONE;
}

SHORT CGameSprite::SignalNearbyObjects()
{
    SignalTraceLine(*this, 17, CString());
    if (m_pArea == nullptr) {
        return ACTION_DONE;
    }
    CPtrList ids;
    m_pArea->GetAllInRange(m_pos, CAIObjectType::ANYONE, GetVisualRangeLong(), GetVisibleTerrainTable(), ids, FALSE,
        FALSE);
    const CAITrigger signal(TRIGGER_SIGNALLED, GetAIType(), 0);
    for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) {
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(pos)));
        SessionServices::SendGameMessage(new CMessageSetTrigger(signal, m_id, id));
    }
    return ACTION_DONE;
}
