// CGameSave::SetInputMode: the input-mode word and what changes with it.
#include <atomic>

#include "CGameArea.h"
#include "CGameSave.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "CTessel.h"

namespace {

BOOL IsDialogMode(DWORD mode)
{
    return mode == CGameSave::INPUT_MODE_DIALOG || mode == CGameSave::INPUT_MODE_DIALOG_WATCH;
}

// Entering a cut-scene word: the panels hidden (counted, unless they already were for another
// reason) and the pointer hidden.
void EnterCutScene(CScreenWorld* pWorld, COmnCursor* pCursor)
{
    if (pWorld != nullptr && !pWorld->m_cUIManager.m_bHidden) {
        pWorld->m_nHideInterfaceCount++;
        pWorld->HideInterface();
    }
    if (pCursor != nullptr) {
        pCursor->SetVisible(FALSE);
        CEngine* pActive = g_pTessel != nullptr ? g_pTessel->m_pActiveEngine : nullptr;
        pCursor->ApplyToVidMode(pActive != nullptr ? pActive->pVidMode : nullptr);
    }
}

// Leaving one: only a counted hide is undone; the pointer comes back unless a movie plays.
void LeaveCutScene(CScreenWorld* pWorld, COmnCursor* pCursor)
{
    if (pWorld != nullptr && pWorld->m_nHideInterfaceCount > 0) {
        pWorld->m_nHideInterfaceCount--;
        pWorld->UnhideInterface();
    }
    CEngine* pActive = g_pTessel != nullptr ? g_pTessel->m_pActiveEngine : nullptr;
    const BOOL bMovie = pActive != nullptr && g_pTavrelTessel != nullptr
        && pActive == static_cast<CEngine*>(g_pTavrelTessel->m_pEngineProjector);
    if (pCursor != nullptr && !bMovie) {
        pCursor->SetVisible(TRUE);
        pCursor->SetCursor(0, TRUE, -1);
    }
}

} // namespace

void CGameSave::SetInputMode(DWORD mode)
{
    const DWORD old = m_mode;
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    COmnCursor* pCursor = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pObjectCursor : nullptr;

    // The steps test old and new in this order, so one call may leave one mode and enter another:
    // from the cut scene to the special mode the panels are shown and hidden again.
    if (mode == INPUT_MODE_CUTSCENE) {
        EnterCutScene(pWorld, pCursor);
    }
    if (old == INPUT_MODE_CUTSCENE && mode != INPUT_MODE_CUTSCENE) {
        LeaveCutScene(pWorld, pCursor);
    }
    if (mode == INPUT_MODE_SPECIAL) {
        EnterCutScene(pWorld, pCursor);
    }
    if (old == INPUT_MODE_SPECIAL && mode != INPUT_MODE_SPECIAL && mode != INPUT_MODE_CUTSCENE) {
        LeaveCutScene(pWorld, pCursor);
    }
    // Dialogs give the numpad digits the system's repeat; leaving them makes them scroll again.
    if (pWorld != nullptr) {
        if (IsDialogMode(mode)) {
            pWorld->DisableNumpadRepeat();
        } else if (IsDialogMode(old)) {
            pWorld->EnableNumpadRepeat();
        }
    }
    // Without bit 0x4000 the pointer did not act in the area: the object under it and the cursor
    // are worked out afresh.
    if ((old & 0x4000) == 0 && g_pTavrelTessel != nullptr && g_pTavrelTessel->GetObjectGame() != nullptr) {
        if (CGameArea* pArea = g_pTavrelTessel->GetObjectGame()->GetVisibleArea()) {
            POINT pt { -1, -1 };
            g_pTessel->GetPointerPosition(pt);
            pArea->OnMouseMove(CPoint(pt.x, pt.y));
        }
    }
    // The main thread reads the input mode while it draws: written as one relaxed atomic word.
    std::atomic_ref<DWORD>(m_mode).store(mode, std::memory_order_relaxed);
}
