// CGameSprite: a conversation broken off, by an attack on one of its creatures or by a new
// conversation that leaves them out. The world screen's current conversation says in its flags
// what its speaker does then: turn hostile (bit 0), escape the area (bit 1) or neither (bit 2).
//
// Game-loop thread, under the creature's deny (the message that calls it holds it).
#include "CGameSprite.h"

#include <atomic>

#include "CGameSave.h"
#include "CMessageSetDialogState.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "DialogActions.h"

namespace {

constexpr DWORD DIALOG_FLAG_HOSTILE = 0x1;
constexpr DWORD DIALOG_FLAG_ESCAPE = 0x2;
constexpr DWORD DIALOG_FLAGS_INTERRUPT = 0x7;
constexpr SHORT ACTION_ESCAPE_AREA = 108;
constexpr SHORT ACTION_END_DIALOG = 83;

// The conversation the world screen runs; NULL when none is up.
CGameDialog* CurrentDialog(CScreenWorld** ppWorld)
{
    *ppWorld = nullptr;
    if (g_pTavrelTessel == nullptr) {
        return nullptr;
    }
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (pGame == nullptr || pWorld == nullptr || pWorld->m_pGameDialog == nullptr) {
        return nullptr;
    }
    const DWORD nMode = std::atomic_ref<DWORD>(pGame->GetGameSave().m_mode).load(std::memory_order_relaxed);
    if (nMode != CGameSave::INPUT_MODE_DIALOG && nMode != CGameSave::INPUT_MODE_DIALOG_WATCH) {
        return nullptr;
    }
    *ppWorld = pWorld;
    return pWorld->m_pGameDialog;
}

} // namespace

void CGameSprite::OnDialogInterrupt(BOOL bQuiet)
{
    CScreenWorld* pWorld = nullptr;
    CGameDialog* pDialog = CurrentDialog(&pWorld);
    if (pDialog == nullptr || (pDialog->m_dwFlags & DIALOG_FLAGS_INTERRUPT) == 0) {
        return;
    }
    const DWORD dwFlags = pDialog->m_dwFlags;
    if (pDialog->m_ownerId == m_id) {
        // 1. The speaker acts as the dialog says, unless quietly; the conversation ends.
        if (!bQuiet) {
            if ((dwFlags & DIALOG_FLAG_HOSTILE) != 0) {
                MakeEnemy();
            } else if ((dwFlags & DIALOG_FLAG_ESCAPE) != 0) {
                ClearActions(FALSE);
                InsertAction(CAIAction(ACTION_ESCAPE_AREA));
            }
        }
        pWorld->UpdateDialog(FALSE, TRUE);
    } else {
        // 2. Another creature of the conversation is told to end its part (its value b cleared).
        const LONG nValue = m_nDialogStateB != 0 ? m_nDialogStateC : -1;
        if (nValue == 1 || nValue == 2) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(
                new CMessageSetDialogState(0, static_cast<SHORT>(nValue), m_id, m_id), FALSE);
        }
    }
    // 3. A creature still at a talking action stops it.
    if (!DialogActions::IsTalking(GetCurrentActionId()) || m_nLastActionResult != 0) {
        return;
    }
    ClearActions(FALSE);
    CAIAction end(ACTION_END_DIALOG);
    end.m_specificID = 1;
    if (!bQuiet && (dwFlags & DIALOG_FLAG_HOSTILE) != 0) {
        MakeEnemy();
        InsertAction(end);
    } else if (!bQuiet && (dwFlags & DIALOG_FLAG_ESCAPE) != 0) {
        InsertAction(CAIAction(ACTION_ESCAPE_AREA));
    } else {
        InsertAction(end);
    }
}
