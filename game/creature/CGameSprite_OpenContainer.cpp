// CGameSprite: action 112, a party member opens a container it stands beside; an invisible opener
// becomes visible.
//
// Threads: the game-loop thread, with the creature held under a THREAD_ASYNCH deny by its area.
#include "CGameSprite.h"

#include "CGameContainer.h"
#include "CGameObjectArray.h"
#include "CMessageSetAIFlag.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

// A container is within reach at 64 pixels (the vertical distance scaled by 4/3).
constexpr LONGLONG CONTAINER_REACH = 4096;
constexpr DWORD INPUT_MODE_CUT_SCENE = 0x1016E;
constexpr STRREF TEXT_LOCKED = 19862;
// The invisible state bit, and the permanent force-visible effect that ends it.
constexpr DWORD STATE_INVISIBLE = 0x10;
constexpr WORD EFFECT_FORCE_VISIBLE = 136;
constexpr DWORD TIMING_PERMANENT = 1;

} // namespace

// Acts only when the active stats carry the invisible bit, so a visible creature sends no effect.
// OpenContainer calls this after the reach test but before the lock test: an opener too far away
// stays hidden, while one stopped by a lock is still revealed.
void CGameSprite::RevealIfInvisible()
{
    if ((GetActiveStats()->m_generalState & STATE_INVISIBLE) != 0) {
        SendModalEffect(m_id,
            MakeModalEffect(EFFECT_FORCE_VISIBLE, 0, 0, TIMING_PERMANENT, 0, CPoint(-1, -1), nullptr, 100));
    }
}

// Once GetShare succeeds, each way out must release the share exactly once.
SHORT CGameSprite::OpenContainer()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    // 1.
    if (m_actionCount > 0) {
        return ACTION_INTERRUPTABLE;
    }
    // 2.
    if (pGame == nullptr || pGame->GetCharacterPortraitNum(m_id) == -1 || !IsControllable(FALSE)
        || !m_bSelected || pGame->m_gameSave.m_mode == INPUT_MODE_CUT_SCENE) {
        // No share is held yet, so this exit has nothing to release.
        return ACTION_DONE;
    }
    const LONG idContainer = m_curAction.m_specificID;
    // 3.
    CGameObject* pObject = nullptr;
    if (pGame->m_cObjectArray.GetShare(idContainer, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
        != CGameObjectArray::SUCCESS) {
        return ACTION_FAILED;
    }
    if (g_bLoggingOn) {
        g_logLine.Format("TKMain: %s %d %s\n", static_cast<const char*>(GetScriptName()), 112,
            static_cast<const char*>(pObject->GetAIType().GetName()));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    // 4.
    SessionServices::SendGameMessage(new CMessageSetAIFlag(1, m_id, idContainer));
    // 5.
    const CPoint pt = pObject->GetPos();
    // Widening before the subtraction keeps the squares below from overflowing 32 bits.
    const LONGLONG dx = static_cast<LONGLONG>(m_pos.x) - pt.x;
    const LONGLONG dy = static_cast<LONGLONG>(m_pos.y) - pt.y;
    // The scale is squared, hence 16/9. Straight up or down, 48 pixels give 2304 * 16 / 9 = 4096
    // and still reach; 49 give 4268 and end the action quietly.
    if (dx * dx + dy * dy * 16 / 9 > CONTAINER_REACH) {
        pGame->m_cObjectArray.ReleaseShare(idContainer, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return ACTION_DONE;
    }
    // 6.
    RevealIfInvisible();
    // 7.
    if (pObject->GetObjectType() == CGameObject::TYPE_CONTAINER) {
        CGameContainer* pContainer = static_cast<CGameContainer*>(pObject);
        // An empty key type means no item opens the lock, so the party is not searched.
        if ((pContainer->m_dwFlags & CGameContainer::FLAG_LOCKED) != 0
            && (pContainer->m_keyType.IsEmpty() || !PartyHasItem(pContainer->m_keyType))) {
            DisplayTextRef(-1, TEXT_LOCKED, 0, RGB(215, 215, 190));
            pGame->m_cObjectArray.ReleaseShare(idContainer, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            return ACTION_DONE;
        }
        // Runs only past the lock test, and before the release because it still uses the object.
        pContainer->SpringTrap(m_typeAI);
    }
    // 8.
    pGame->m_cObjectArray.ReleaseShare(idContainer, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    // 9.
    pGame->m_iContainer = idContainer;
    // Both ids are stored before StartContainer, which takes no arguments. From here on only the
    // id is used, since the share is gone.
    pGame->m_iContainerSprite = m_id;
    // The global needs no second null test: pGame came through it.
    if (CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld()) {
        pWorld->StartContainer();
    }
    // 10.
    ClearActions(FALSE);
    return ACTION_DONE;
}
