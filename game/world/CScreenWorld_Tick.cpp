// CScreenWorld: the game tick. It runs once per update of the game-loop thread and advances
// everything that moves on its own: the world clock, every loaded area, the global AI object,
// dialogs, the party's talk, the death check and the host's session duties.
#include "CScreenWorld.h"

#include "CAnimationBase.h"
#include "CDemoDirector.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "CMessagePlaySoundSet.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "COmnVRamPool.h"
#include "CScreenChapter.h"
#include "CScreenMap.h"
#include "CScreenStart.h"
#include "CTavrelMessage.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CUIControlBase.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/Time.h"

namespace {

// Input modes (the game's save-state block).
constexpr DWORD MODE_DIALOG = 0x182;
// The modes are compared as whole values, not bit by bit, so a mode that merely contains these
// bits is neither a dialog nor a cut-scene.
constexpr DWORD MODE_DIALOG_SESSION = 0x502;
constexpr DWORD MODE_HOLD_CHECKS = 0x1000;
constexpr DWORD MODE_CUTSCENE = 0x1016E;
constexpr DWORD MODE_CUTSCENE_NOTALK = 0x3016E;

// Ticks between two pause notices of the host; m_nHeartbeatTicks counts down from here.
constexpr INT HEARTBEAT_TICKS = 450;
constexpr DWORD TIME_SYNC_TICKS = 450;
// An area must stay unused this long before it may go. Each tick of use refills the count; after
// that 15 unused ticks bring it to 0 and the next one reaches the release branch.
constexpr INT AREA_RELEASE_COUNTDOWN = 15;
// Running-clock ticks that a dark screen is tolerated before the fade-in at the end of the tick.
// The fade then makes 20 steps with a sleep of 60 after each, 1200 in total.
constexpr INT FADE_IN_DELAY = 300;
constexpr INT FADE_IN_STEPS = 20;
constexpr DWORD FADE_IN_SLEEP = 60;
// The idle count is raised first and then compared with "greater than", so 29 idle ticks pass and
// the 30th takes the lock back.
constexpr INT DIALOG_WAIT_LIMIT = 29;
constexpr STRREF STR_AUTOPAUSE_REFUSED = 17122;
constexpr COLORREF AUTOPAUSE_TEXT_COLOR = 0xBED7D7;
constexpr DWORD STATE_DEAD = 0x800;
constexpr DWORD STATE_DISABLED = 0x2000;
constexpr INT PARTY_DEATH_PANEL = 17;

BOOL IsDialogMode(DWORD nMode) { return nMode == MODE_DIALOG || nMode == MODE_DIALOG_SESSION; }
BOOL IsCutSceneMode(DWORD nMode) { return nMode == MODE_CUTSCENE || nMode == MODE_CUTSCENE_NOTALK; }

BOOL SessionOpen() { return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen(); }
BOOL SessionHost() { return SessionOpen() && g_pTessel->cNetwork.GetSessionHosting(); }

// Shared access, retried while the table answers SHARED or DENIED.
BOOL TakeShared(CGameObjectArray& objects, LONG id, CGameObject** ppObject, BOOL bRetry = TRUE)
{
    BYTE rc;
    // At least one attempt is made. With bRetry FALSE it is the only one, so a busy object is
    // skipped for this tick instead of holding up the loop.
    do {
        rc = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, ppObject, INFINITE);
    } while (bRetry && (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED));
    // TRUE obliges the caller to call ReleaseShared; after FALSE there is nothing to release and
    // the pointer must not be used.
    return rc == CGameObjectArray::SUCCESS;
}

// Exclusive access, retried while the table answers SHARED.
BOOL TakeExclusive(CGameObjectArray& objects, LONG id, CGameObject** ppObject)
{
    BYTE rc;
    // Unlike TakeShared, a DENIED answer ends the loop here and the caller gets FALSE.
    do {
        rc = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, ppObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED);
    return rc == CGameObjectArray::SUCCESS;
}

void ReleaseShared(CGameObjectArray& objects, LONG id)
{
    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

void ReleaseExclusive(CGameObjectArray& objects, LONG id)
{
    objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

// Zero for a null pointer or anything that is not a sprite, so such an object shows neither the
// dead nor the disabled flag. A caller that needs a living creature must test the type as well.
DWORD CreatureState(CGameObject* pObject)
{
    if (pObject == NULL || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return 0;
    }
    return static_cast<CGameSprite*>(pObject)->GetActiveStats()->m_generalState;
}

// The height of the creature's animation above its position.
SHORT CreatureHeight(CGameSprite* pSprite)
{
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    TESSEL_ASSERT(pAnimation != NULL && "m_animation != NULL");
    return pAnimation != NULL ? pAnimation->GetCreatureHeight() : 0;
}

void InvalidatePoolUnderLock(COmnGame* pGame)
{
    CGameArea* pVisible = pGame->GetVisibleArea();
    if (pVisible != NULL) {
        // The visible area's lock is held while the pool is invalidated. With no visible area
        // there is no such lock to take, and the pool is invalidated directly.
        CSingleLock lock(&pVisible->m_critSect, TRUE);
        pGame->m_cVRamPool.InvalidateAll();
    } else {
        pGame->m_cVRamPool.InvalidateAll();
    }
}

BOOL AreaNameIs(CGameArea* pArea, const char* szName)
{
    return pArea != NULL && pArea->m_resRef == CResRef(szName);
}

// The area's party-member count (0xFF until the first member enters).
BYTE PartyInArea(CGameArea* pArea)
{
    const BYTE nCharacters = pArea->m_nCharacters;
    // Taken as a number, 0xFF would read as 255 members, and the release check below would treat a
    // never-entered area as occupied and keep refilling its countdown.
    return nCharacters == 0xFF ? 0 : nCharacters;
}

} // namespace

// TRUE marks the world screen as the one in front. AsynchronousUpdateUnderOtherScreen passes
// FALSE, which leaves out panels, portrait hover, pointer and bored lines, while the clock, areas
// and AI still advance.
void CScreenWorld::TimerAsynchronousUpdate() { AsynchronousUpdate(TRUE); }

void CScreenWorld::AsynchronousUpdateUnderOtherScreen()
{
    if (g_pTavrelTessel == NULL || g_pTavrelTessel->GetObjectGame() == NULL) {
        return;
    }
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (pWorld != NULL) {
        pWorld->AsynchronousUpdate(FALSE);
    }
}

// The order matters: timed effects come first, then the ending and not-loaded checks that may
// leave early, then the clock, the areas and the dialog, and last the host's requests, movies and
// the death check. Code placed below the early returns does not run while a game is ending or none
// is loaded.
void CScreenWorld::AsynchronousUpdate(BOOL bActive)
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    TESSEL_ASSERT(pGame != NULL && "pGame != NULL");
    if (pGame == NULL) {
        return;
    }
    CTimerWorld& clock = pGame->m_worldTime;
    CGameObjectArray& objects = pGame->m_cObjectArray;
    CGameSave& save = pGame->m_gameSave;

    // The flag is worked out afresh in every tick. The counter beside it changes only with a
    // running clock in a session, so a pause leaves it where it was.
    m_bPartyInAR4000 = FALSE;

    // A search folder marked for removal leaves the resource manager.
    if (pGame->m_bRemoveSearchDir) {
        if (g_pTessel != NULL) {
            g_pTessel->cDimm.RemoveDirectory(pGame->m_sRemoveSearchDir, TRUE);
        }
        pGame->m_sRemoveSearchDir = "";
        pGame->m_bRemoveSearchDir = FALSE;
    }

    // The host's periodic pause notice keeps the clients in its pause state.
    m_nHeartbeatTicks--;
    // The count goes on falling below 1 on a machine that is not the host. If such a machine
    // becomes host after its count has run out, it sends its first notice in that same tick.
    if (m_nHeartbeatTicks < 1 && SessionHost()) {
        m_nHeartbeatTicks = HEARTBEAT_TICKS;
        g_pTavrelTessel->m_cTavrelMessage.SendPauseStatus(
            m_bHardPaused, m_bPaused, static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()), 0, 0);
    }

    // A cut-scene cancels a running time stop. The counters are the game object's; only this
    // tick and CMessageSetGameAreaValue (both on the game loop) write them, the drawing reads.
    if (IsCutSceneMode(save.m_mode)) {
        pGame->m_nTimeStopTicks = 0;
        pGame->m_idTimeStopCaster = -1;
        // Testing the grey count first means the pool is invalidated once when the cut-scene cuts
        // the effect short, not in each of its ticks.
        if (pGame->m_nTimeStopGreyTicks.load() > 0) {
            pGame->m_nTimeStopGreyTicks = 0;
            InvalidatePoolUnderLock(pGame);
        }
    }

    if (clock.m_active) {
        // The test before the decrement keeps the counter from going below 0, and the caster is
        // forgotten in the very tick that reaches 0. The grey counter below works the same way,
        // but is independent of this one.
        if (pGame->m_nTimeStopTicks.load() > 0 && --pGame->m_nTimeStopTicks == 0) {
            pGame->m_idTimeStopCaster = -1;
        }
        if (pGame->m_nTimeStopGreyTicks.load() > 0 && --pGame->m_nTimeStopGreyTicks == 0) {
            InvalidatePoolUnderLock(pGame);
        }
        // A dream area keeps the world warm-toned while it is the one seen.
        CGameArea* pVisible = pGame->GetVisibleArea();
        if (pVisible != NULL && (pVisible->m_header.m_flags & 0x8) != 0) {
            // Only a change of tone invalidates the pool. On entry the count is 0, so the pool is
            // invalidated, then 2 is set and lowered to 1 below. Further ticks repeat 1, 2, 1
            // without invalidating. After leaving, 1 falls to 0 and the pool is invalidated once
            // more.
            if (pGame->m_nSepiaTicks.load() == 0) {
                InvalidatePoolUnderLock(pGame);
            }
            pGame->m_nSepiaTicks = 2;
        }
        if (pGame->m_nSepiaTicks.load() > 0 && --pGame->m_nSepiaTicks == 0) {
            InvalidatePoolUnderLock(pGame);
        }
        // MODE_CUTSCENE holds this countdown still, but MODE_CUTSCENE_NOTALK does not.
        if (save.m_nCutSceneCountdown > 0 && save.m_mode != MODE_CUTSCENE) {
            save.m_nCutSceneCountdown--;
        }
        UpdateSpeedAdjustment();
        if (SessionOpen()) {
            const LONG idFirst = pGame->GetCharacterId(0);
            CGameObject* pObject = NULL;
            // The first character stands for the whole party here. If it can't be shared, the flag
            // stays FALSE and the tick counter is left alone.
            if (idFirst != -1 && TakeShared(objects, idFirst, &pObject)) {
                if (AreaNameIs(pObject->GetArea(), "AR4000")) {
                    m_bPartyInAR4000 = TRUE;
                    m_nTicksInAR4000++;
                } else {
                    m_bPartyInAR4000 = FALSE;
                    m_nTicksInAR4000 = 0;
                }
                ReleaseShared(objects, idFirst);
            }
        }
    }

    // The game ends once every player has signalled it (after a character export).
    if (m_bGameEnding) {
        // Until the signal has come from everyone, each tick stops at the return below, so neither
        // the clock nor the areas move. Once it has, the start screen is selected first, then an
        // open session is closed, and the game is destroyed last.
        if (g_pTavrelTessel->m_cTavrelMessage.CheckSignal(
                CTavrelMessage::SIGNAL_SERVER, CTavrelMessage::SIGNAL_VALUE_6)) {
            CScreenStart* pStart = g_pTavrelTessel->m_pEngineStart;
            if (pStart != NULL) {
                pStart->SetGameEnding();
                pStart->m_nEngineState = 0;
                g_pTavrelTessel->SelectEngine(pStart);
            }
            if (SessionOpen()) {
                if (pStart != NULL) {
                    pStart->ShowDisconnectMessage();
                }
                g_pTessel->cNetwork.CloseSession(TRUE);
            }
            pGame->DestroyGame(TRUE, FALSE);
            m_bGameEnding = 0;
        }
        return;
    }
    if (!pGame->m_bGameLoaded) {
        return;
    }

    // Party choice.
    if (clock.m_active && static_cast<DWORD>(m_nTopPopupId) != GetPartyChoicePanelId() && m_nDialogStartDelay < 1
        && pGame->m_nPartyChoicesPending > 0) {
        // Single player remembers the pause state and opens the choice at once. In a session the
        // host only marks a request, and a client does nothing.
        if (!SessionOpen()) {
            m_nPausedBeforeDialog = m_bPaused;
            StartPartyChoice();
        } else if (SessionHost()) {
            SetReturnToWorldPending();
        }
    }
    // This runs down even while the clock is stopped; as long as it is above 0, no party choice
    // opens.
    if (m_nDialogStartDelay > 0) {
        m_nDialogStartDelay--;
    }

    clock.UpdateTime(FALSE);
    // The time is tested after UpdateTime, so the clients receive the value this tick goes on
    // with. A game time of 900 is sent, 901 is not.
    if (SessionHost() && clock.m_gameTime % TIME_SYNC_TICKS == 0) {
        g_pTavrelTessel->m_cTavrelMessage.TimeSynchronize(clock.m_gameTime, FALSE);
    }

    if (bActive) {
        // Each row gives the panel used in single player, its counterpart in a session, and the
        // input-mode mask that goes with both. The row { 7, 18, 0x40 } handles panel 7 alone and
        // panel 18 in a session. Several rows may share a mask.
        static const struct {
            DWORD nPanel;
            DWORD nPanelSession;
            DWORD nMask;
        } PANELS[] = {
            { 0, 0, 0x4 }, { 1, 1, 0x8 }, { 3, 3, 0x20 }, { 4, 4, 0x40 }, { 6, 6, 0x80 }, { 7, 18, 0x40 },
            { 29, 18, 0x100 }, { 12, 22, 0x40 }, { 13, 30, 0x100 }, { 14, 31, 0x100 }, { 8, 8, 0x200 },
            { 24, 16, 0x800 }, { 17, 17, 0x1000 }, { 25, 26, 0x8000 },
        };
        const BOOL bSession = SessionOpen();
        for (const auto& entry : PANELS) {
            SetPanelByInputMode(bSession ? entry.nPanelSession : entry.nPanel, entry.nMask);
        }
        EnablePortraits(TRUE);
        // The side bar (panel 0) exists once the screen's interface is loaded.
        if (m_cUIManager.GetPanel(0) != NULL) {
            UpdateSideBarButtons();
        }
        m_cUIManager.TimerUpdate();
        if (pGame->m_nState == 0 && pGame->m_cButtonArray.m_nState == 109) {
            pGame->UpdateActionBar(TRUE);
        }
    }

    // Time compression: every loaded area catches up.
    if (m_nPendingCompressTime != 0) {
        for (INT nArea = 0; nArea < COMNGAME_MAX_AREAS; nArea++) {
            TESSEL_ASSERT(nArea < COMNGAME_MAX_AREAS);
            CGameArea* pArea = pGame->m_gameAreas[nArea];
            if (pArea != NULL) {
                // Every loaded area gets the same amount, which is why the pending value is
                // cleared only after the loop. The vertical lists are refreshed just for the
                // visible area, and only when this screen is in front.
                pArea->CompressTime(static_cast<DWORD>(m_nPendingCompressTime));
            }
        }
        CGameArea* pVisible = pGame->GetVisibleArea();
        if (bActive && pVisible != NULL) {
            pVisible->UpdateVertLists();
        }
        m_nPendingCompressTime = 0;
        m_weather.CompressTime();
    }

    // Party members that stand in no area still think.
    for (SHORT n = 0; n < pGame->m_nCharacters; n++) {
        const LONG id = pGame->m_characters[n];
        CGameObject* pObject = NULL;
        if (id == -1 || !TakeShared(objects, id, &pObject, FALSE)) {
            continue;
        }
        // This pass is limited to members that have the dead flag and belong to no area, and whose
        // turn it is according to IsProcessed.
        if (pObject->GetArea() == NULL && (CreatureState(pObject) & STATE_DEAD) != 0
            && pObject->IsProcessed(clock.m_active, g_pTessel != NULL ? g_pTessel->m_nFrameCount.load() : 0)) {
            CGameObject* pDeny = NULL;
            if (TakeExclusive(objects, id, &pDeny)) {
                static_cast<CGameAIBase*>(pDeny)->ProcessAI();
                ReleaseExclusive(objects, id);
            }
        }
        ReleaseShared(objects, id);
    }

    // The global AI object joins the visible area when it stands nowhere, then thinks.
    {
        const LONG id = pGame->m_iGameAIObject;
        CGameObject* pObject = NULL;
        // Access is exclusive because both joining an area and thinking change the object. It is
        // put into an area before ProcessAI, so that its thinking can already refer to one; with
        // no visible area it thinks without.
        if (id != -1 && TakeExclusive(objects, id, &pObject)) {
            CGameArea* pVisible = pGame->GetVisibleArea();
            if (pObject->GetArea() == NULL && pVisible != NULL) {
                pObject->AddToArea(pVisible, CPoint(0, 0), 0, CGameObject::LIST_FRONT);
            }
            static_cast<CGameAIBase*>(pObject)->ProcessAI();
            ReleaseExclusive(objects, id);
        }
    }

    // The areas.
    for (INT nArea = 0; nArea < COMNGAME_MAX_AREAS; nArea++) {
        TESSEL_ASSERT(nArea < COMNGAME_MAX_AREAS);
        CGameArea* pArea = pGame->m_gameAreas[nArea];
        if (pArea == NULL) {
            continue;
        }
        // Asked anew for each area, because releasing the visible area further down makes another
        // one visible in the middle of this loop.
        const BOOL bVisible = (pArea == pGame->GetVisibleArea());

        // Portrait hover: the party member whose portrait the pointer is over.
        if (bActive && bVisible && pArea->m_nStartDelay == 0) {
            // The hover data is cleared first and set again only on a hit, so nothing stale
            // remains once the pointer leaves the portraits.
            pArea->m_bPortraitHoverSet = FALSE;
            pArea->m_nPortraitHoverId = -1;
            pArea->m_nPortraitHoverTarget = -1;
            CUIPanel* pPortraits = m_cUIManager.GetPanel(1);
            POINT ptPointer { -1, -1 };
            if (g_pTessel != NULL) {
                g_pTessel->GetPointerPosition(ptPointer);
            }
            if (!m_cUIManager.m_bHidden && pPortraits != NULL && pPortraits->IsActive()
                && pPortraits->IsOver(ptPointer)) {
                // The buttons are tested in panel coordinates: a pointer at (110, 50) over a panel
                // with its origin at (100, 40) becomes (10, 10).
                const POINT ptPanel { ptPointer.x - pPortraits->m_ptOrigin.x, ptPointer.y - pPortraits->m_ptOrigin.y };
                for (SHORT n = 0; n < pGame->m_nCharacters; n++) {
                    CUIControlBase* pButton = pPortraits->GetControl(static_cast<DWORD>(n));
                    // The portrait's control number is also the index into m_characters, so the
                    // two must stay in the same order.
                    if (pButton == NULL || !pButton->IsOver(&ptPanel)) {
                        continue;
                    }
                    const LONG id = pGame->m_characters[n];
                    CGameObject* pObject = NULL;
                    if (id != -1 && TakeShared(objects, id, &pObject)) {
                        // A member in another area counts only when it has the dead flag. Its
                        // target is passed on only if it is a controllable sprite; otherwise it
                        // stays -1.
                        if (pObject->GetArea() == pArea || (CreatureState(pObject) & STATE_DEAD) != 0) {
                            pArea->m_nPortraitHoverId = id;
                            if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE
                                && static_cast<CGameSprite*>(pObject)->IsControllable()) {
                                pArea->m_nPortraitHoverTarget = pObject->GetTargetId();
                            }
                            pArea->m_bPortraitHoverSet = TRUE;
                        }
                        ReleaseShared(objects, id);
                    }
                    // The first button under the pointer ends the search, even when its member
                    // could not be used.
                    break;
                }
            }
        }

        // A conversation's jump of the view is announced on the visible area.
        if (bVisible && m_bDialogViewJumped.exchange(0) != 0) {
            // bVisible is tested before the exchange, so a hidden area that comes earlier in the
            // loop doesn't use up the flag. The exchange reads and clears it in one step, which
            // gives one notice per jump.
            pArea->m_cOmnara.SetTextScreenText(STRREF_VIEW_JUMPED, VIEW_JUMPED_NOTICE_MS);
        }
        pArea->AIUpdate();
        // The visible area's creatures whose actions lead into another area.
        if (bVisible && pGame->m_nDeathCountdown == 0 && save.m_cutScene == 0 && !IsDialogMode(save.m_mode)) {
            pArea->UpdateCrossAreaActions();
        }

        const BYTE nParty = PartyInArea(pArea);
        // A populated AR4500 takes over as master area. The last test leaves the master alone once
        // it carries that name.
        if (nParty > 0 && nParty <= pGame->m_nCharacters && AreaNameIs(pArea, "AR4500")
            && !AreaNameIs(pGame->m_pGameAreaMaster, "AR4500")) {
            pGame->m_pGameAreaMaster = pArea;
        }

        // Release of an area the party has left.
        const BOOL bMaster = (pArea == pGame->m_pGameAreaMaster);
        // The empty test comes first, so a destination that isn't set never matches an area's
        // name.
        const BOOL bDestination = !pGame->m_sDestinationArea.IsEmpty()
            && pArea->m_resRef == CResRef(static_cast<const char*>(pGame->m_sDestinationArea));
        INT& nCountdown = pArea->m_nReleaseCountdown;
        if (nParty > 0 || bMaster || bDestination) {
            nCountdown = AREA_RELEASE_COUNTDOWN;
        } else if (nCountdown > 0) {
            // Counting down goes on during a death countdown, a cut-scene or an area change; those
            // only hold back the release itself in the next branch.
            nCountdown--;
        } else if (pGame->m_nDeathCountdown == 0 && save.m_cutScene == 0 && m_nAreaChangeDelay == 0
            && m_nPauseNoticeDelay == 0) {
            // The creatures that travel with the party leave for the party's area.
            pArea->UpdateCrossAreaActions();
            // Only single player deletes the area here. In a session the code falls through to the
            // viewport step, and the host calls CheckUnusedAreas after the loop.
            if (!SessionOpen()) {
                BOOL bOtherLoaded = FALSE;
                for (INT nOther = 0; nOther < COMNGAME_MAX_AREAS; nOther++) {
                    bOtherLoaded = bOtherLoaded || (nOther != nArea && pGame->m_gameAreas[nOther] != NULL);
                }
                if (bVisible && !bOtherLoaded) {
                    // The only loaded area stays: a visible area always remains.
                    continue;
                }
                if (bVisible) {
                    // The view must move on before the area is deleted, or the game would still
                    // point at a deleted area as the visible one. The selection and hover data are
                    // dropped first, the old area is deactivated, and then the new one is made
                    // visible and activated.
                    pGame->UnselectAll();
                    pArea->m_bPortraitHoverSet = FALSE;
                    pArea->m_nPortraitHoverId = -1;
                    pArea->OnDeactivate();
                    for (INT nOther = 0; nOther < COMNGAME_MAX_AREAS; nOther++) {
                        if (nOther != nArea && pGame->m_gameAreas[nOther] != NULL) {
                            pGame->SetVisibleArea(static_cast<BYTE>(nOther));
                            pGame->m_gameAreas[nOther]->OnActivate();
                            // The loaded area with the lowest index takes over; with slots 0, 2
                            // and 5 loaded and 0 being released, that is 2.
                            break;
                        }
                    }
                    // The area map shows the visible area: selected again, it shows the new one.
                    CEngine* pMap = g_pTavrelTessel->m_pEngineMap;
                    if (pMap != NULL && g_pTavrelTessel->m_pActiveEngine == pMap) {
                        g_pTavrelTessel->SelectEngine(pMap);
                    }
                }
                // pArea must not be used after this, so the continue also skips the viewport step,
                // which would lock the area.
                DeleteArea(pArea);
                continue;
            }
        }

        // A pending viewport rectangle.
        if (m_nPendingViewportTicks > 0) {
            // The area's lock is taken first and the pending lock second; keep that order. The
            // request is copied and its lock released at once, so that a writer isn't held up
            // while the viewport is moved.
            CSingleLock areaLock(&pArea->m_critSect, TRUE);
            CSingleLock pendingLock(&m_csPendingViewport, TRUE);
            const RECT rPending = m_rPendingViewport;
            const BOOL bRecenter = m_bPendingViewportRecenter;
            pendingLock.Unlock();
            const CRect rCurrent(pArea->m_cOmnara.rViewPort);
            // An unchanged rectangle costs nothing unless a recentre was asked for. The view
            // position is read before the move and set again after it, so the new rectangle starts
            // from the same position.
            if (rCurrent != CRect(rPending) || bRecenter) {
                INT x = 0;
                INT y = 0;
                pArea->m_cOmnara.GetViewPosition(x, y);
                pArea->m_cOmnara.MoveViewPort(rPending);
                pArea->m_cOmnara.SetViewPosition(x, y, TRUE);
                m_cUIManager.InvalidateRect(NULL);
            }
        }
    }
    {
        CSingleLock pendingLock(&m_csPendingViewport, TRUE);
        // Lowered once per tick after the loop, not once per area, so that all loaded areas see
        // the same request. The recentre wish expires together with it.
        if (m_nPendingViewportTicks > 0) {
            m_nPendingViewportTicks--;
        }
        if (m_nPendingViewportTicks == 0) {
            m_bPendingViewportRecenter = FALSE;
        }
    }

    if (SessionHost()) {
        CheckUnusedAreas();
    }

    // Test support for the demo's end-to-end runs: the scenes of a "+newgame" game and the
    // menagerie round, and the multiplayer act of a session.
    CDemoDirector::Tick(pGame);

    // The pointer and the bored lines.
    if (bActive) {
        if (g_pTavrelTessel->m_pObjectCursor != NULL) {
            g_pTavrelTessel->m_pObjectCursor->ApplyToVidMode(pVidMode);
        }
        // The first tick in front starts the count from 0. After that it grows only with a running
        // clock outside dialogs and cut-scenes.
        if (!m_bBoredTimerStarted) {
            m_nBoredTicks = 0;
            m_bBoredTimerStarted = TRUE;
        } else if (clock.m_active && save.m_mode != MODE_DIALOG && save.m_mode != MODE_DIALOG_SESSION
            && !IsCutSceneMode(save.m_mode)) {
            m_nBoredTicks++;
        }
        const INT nBoredTime = static_cast<INT>(pGame->GetOptions().m_nBoredTime);
        const INT nParty = pGame->m_nCharacters;
        // A random pick can hit a member that can't speak, so up to twice the party size is tried,
        // 12 times for six members. If nobody is found the count stays high and the next tick
        // tries again.
        for (INT nTries = 0; m_nBoredTicks > nBoredTime && nParty > 0 && nTries < 2 * nParty; nTries++) {
            // Scales a random value of 0 to 32767 to an index: with six members, 16384 gives 3 and
            // 32767 gives 5, so the index stays below the party size.
            const LONG id = pGame->m_characters[(rand() * nParty) / 32768];
            CGameObject* pObject = NULL;
            if (id == -1 || !TakeShared(objects, id, &pObject)) {
                break;
            }
            if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE
                && static_cast<CGameSprite*>(pObject)->IsControllable()) {
                g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessagePlaySoundSet(9, TRUE, TRUE, id, id), FALSE);
                // Falling back to three quarters ends the loop and makes the next line come sooner
                // than the first. With a bored time of 1000 the count returns to 750 and passes
                // the limit again after 251 more ticks.
                m_nBoredTicks = nBoredTime - nBoredTime / 4;
            }
            ReleaseShared(objects, id);
        }
    }

    // The view follows an object in the visible area.
    if (m_nScrollFollowId != -1) {
        CGameObject* pObject = NULL;
        if (TakeShared(objects, m_nScrollFollowId, &pObject)) {
            CGameArea* pVisible = pGame->GetVisibleArea();
            if (pVisible != NULL && pObject->GetArea() == pVisible
                && pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
                const CRect rView = CRect(pVisible->m_cOmnara.rViewPort);
                const CPoint pt = pObject->GetPos();
                // Computes the view's top left corner so that the creature's upper end is centred.
                // With the creature at (500, 400), a view of 640 by 480 and a height of 60, the
                // scroll goes to (180, 100), whose centre lies 60 above the creature's position.
                StartScroll(pt.x - rView.Width() / 2,
                    pt.y - (rView.Height() / 2 + CreatureHeight(static_cast<CGameSprite*>(pObject))), 0);
            }
            ReleaseShared(objects, m_nScrollFollowId);
        }
    }

    // Creatures on their way to another area arrive when their delay has run out.
    if (clock.m_active) {
        pGame->m_cMoveListSaved.Update(pGame);
    }
    if (m_pGameDialog != NULL && save.m_mode != MODE_HOLD_CHECKS) {
        m_pGameDialog->Execute();
    }

    // Chat lines into the display that shows them.
    {
        CUIControlTextDisplay* pText = NULL;
        // Panel 16 on top takes precedence over the active text display. Without either, no
        // display is updated and m_nChatLinesShown keeps its value.
        if (m_nTopPopupId == 16) {
            CUIPanel* pPanel = m_cUIManager.GetPanel(16);
            pText = pPanel != NULL ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(10)) : NULL;
        } else if (m_pActiveTextDisplay != NULL) {
            CUIPanel* pOwner = static_cast<CUIControlBase*>(m_pActiveTextDisplay)->GetPanel();
            const DWORD nPanel = pOwner != NULL ? pOwner->m_nID : 0xFFFFFFFFu;
            switch (nPanel) {
            case 4: case 7: case 12: case 18: case 22: case 29:
                pText = m_pActiveTextDisplay;
                break;
            // On these panels the display is looked up as control 3 and must be the active chat
            // display. A panel id that is in neither group sets off the assertion and gets no
            // text.
            case 13: case 30: case 14: case 31: {
                CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
                pText = pPanel != NULL ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(3)) : NULL;
                TESSEL_ASSERT(pText == m_pActiveChatDisplay && "pText == m_pActiveChatDisplay");
                break;
            }
            default:
                TESSEL_ASSERT(FALSE && "the chat display lies on an unknown panel");
                break;
            }
        }
        if (pText != NULL) {
            // The returned count is kept and handed back in the next tick, so the buffer can tell
            // how far this display has got.
            m_nChatLinesShown = g_pTavrelTessel->m_cTavrelMessage.m_cChatBuffer.UpdateTextDisplay(pText, m_nChatLinesShown);
        }
    }

    // The party's talk.
    if (save.m_cutScene == 0 && clock.m_active && g_pTavrelTessel->m_pActiveEngine == this && m_nAreaChangeDelay < 1
        && m_nPauseNoticeDelay < 1 && save.m_mode != MODE_CUTSCENE_NOTALK) {
        UpdateBanter();
        UpdatePartyComments();
        UpdatePartySounds();
    } else {
        ResetBanterPair();
    }

    // The party-death countdown.
    BOOL bDeathMovieStarted = FALSE;
    if (pGame->m_nDeathCountdown > 0) {
        // Every machine counts down, but only single player or the host ends the sequence.
        pGame->m_nDeathCountdown--;
        if (pGame->m_nDeathCountdown < 1 && (!SessionOpen() || SessionHost())) {
            // Normal input, the world screen active, "DEATHAND" played at once.
            pGame->EndDeathSequence();
            // The countdown is back at 0 now, so without this flag the check for standing members
            // further down could start a second death sequence in the same tick.
            bDeathMovieStarted = TRUE;
        }
    }

    // The auto-pause notice.
    if (m_nAutoPauseObjectId != -1 && save.m_cutScene == 0 && !IsCutSceneMode(save.m_mode)) {
        const LONG id = m_nAutoPauseObjectId;
        CMessageHandler& handler = g_pTavrelTessel->m_cMessageHandler;
        // A text reference of -1 means that there is no reason to show; the pause below is still
        // attempted.
        if (m_nAutoPauseTextRef != static_cast<STRREF>(-1)) {
            handler.AddMessage(new CMessageDisplayTextRef(m_nAutoPauseNameRef, m_nAutoPauseTextRef,
                                   m_nAutoPauseNameColor, AUTOPAUSE_TEXT_COLOR, -1, id, id),
                FALSE);
        }
        // A game that is already paused is not toggled, so the refusal text appears only when a
        // real attempt has failed.
        if (!m_bPaused && !TogglePauseGame(TRUE, TRUE, 0)) {
            handler.AddMessage(new CMessageDisplayTextRef(m_nAutoPauseNameRef, STR_AUTOPAUSE_REFUSED,
                                   m_nAutoPauseNameColor, AUTOPAUSE_TEXT_COLOR, -1, id, id),
                FALSE);
        }
        if (pGame->GetOptions().m_bAutoPauseCenter) {
            const SHORT nPortrait = pGame->GetCharacterPortraitNum(id);
            if (nPortrait != -1) {
                pGame->CenterOnPortrait(nPortrait);
            }
        }
        // Cleared after use, so one event gives one notice. While a cut-scene holds the block
        // back, the id stays set and the notice comes later.
        m_nAutoPauseObjectId = -1;
    }

    // The party death panel's buttons follow the hard pause.
    if (m_nTopPopupId == PARTY_DEATH_PANEL) {
        CUIPanel* pPanel = m_cUIManager.GetPanel(PARTY_DEATH_PANEL);
        if (pPanel != NULL) {
            for (DWORD nControl = 1; nControl <= 2; nControl++) {
                CUIControlButton* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(nControl));
                if (pButton != NULL) {
                    // A hard pause disables both buttons. Button 1 is also disabled on a client,
                    // so in a session only the host can use it.
                    pButton->SetEnabled(!m_bHardPaused && !(nControl == 1 && SessionOpen() && !SessionHost()));
                }
            }
        }
    }

    // The host's duties.
    if (SessionHost()) {
        // The time is compared with "at least", so a clock that jumps past the exact moment still
        // triggers the call. Flag and time are reset before it.
        if (m_bLeaveAreaLuaPanicPending && clock.m_gameTime >= m_nLeaveAreaLuaPanicTime) {
            m_bLeaveAreaLuaPanicPending = 0;
            m_nLeaveAreaLuaPanicTime = 0xFFFFFFFFu;
            LeaveAreaLuaPanic(m_sLeaveAreaLuaPanicArea, m_sLeaveAreaLuaPanicParam, CPoint(m_ptLeaveAreaLuaPanic),
                m_nLeaveAreaLuaPanicFace);
        }
        CMultiplayerSettings& settings = pGame->m_multiplayerSettings;
        // Requests are kept, not dropped, while a dialog runs, its lock is taken or the game is
        // hard paused. Each flag is cleared before its action, so a request raised by that action
        // survives for a later tick. Several may be served in one tick, in the order written, with
        // the return to the world last.
        if (!IsDialogMode(save.m_mode) && !settings.m_bDialogLockTaken && !m_bHardPaused) {
            if (m_bChapterPending) {
                m_bChapterPending = 0;
                if (CScreenChapter* pChapter = g_pTavrelTessel->m_pEngineChapter) {
                    pChapter->StartChapterMultiplayerHost(static_cast<BYTE>(m_nPendingChapter), m_pendingChapterResRef);
                }
                m_nPendingChapter = 255;
            }
            if (m_bChapterTextPending) {
                m_bChapterTextPending = 0;
                if (CScreenChapter* pChapter = g_pTavrelTessel->m_pEngineChapter) {
                    pChapter->StartTextMultiplayerHost(m_pendingTextResRef);
                }
            }
            if (m_bMoviePending) {
                m_bMoviePending = 0;
                PlayMovieForAll(m_pendingHostMovieResRef);
            }
            if (m_bWorldMapPending) {
                m_bWorldMapPending = 0;
                StartWorldMapForAll(m_nWorldMapPlayerId, m_nWorldMapParam);
            }
            if (m_bRestPending) {
                m_bRestPending = 0;
                StartRest(m_nRestParam1, m_bRestParam2, m_bRestParam3, m_nRestParam4);
            }
            if (m_bReturnToWorldPending) {
                m_bReturnToWorldPending = 0;
                ReturnToWorld();
            }
        }
        // The lock watch: a lock held outside a dialog for more than 29 ticks is taken back.
        if (settings.m_bDialogLockTaken) {
            if (IsDialogMode(save.m_mode)) {
                // Any tick in a dialog mode starts the idle count again, so only an unbroken wait
                // makes the owner lose the lock.
                settings.m_nDialogLockIdleTicks = 0;
            } else if (++settings.m_nDialogLockIdleTicks > DIALOG_WAIT_LIMIT) {
                g_pTavrelTessel->m_cTavrelMessage.KickDialogOwner();
                settings.m_nDialogLockIdleTicks = 0;
            }
        }
        if (m_bHardPaused) {
            CheckSequenceEnd();
        }
        CheckSyncSignals();
    }

    m_weather.AIUpdate();

    // Movies.
    if (!m_pendingMovieResRef.IsEmpty()) {
        // The name is copied and the member cleared before playing, so a movie requested during
        // playback isn't wiped out afterwards.
        const CResRef movie = m_pendingMovieResRef;
        m_pendingMovieResRef = CResRef();
        PlayMovie(movie, FALSE, FALSE);
    }
    if (m_bIntroRequested) {
        m_bIntroRequested = FALSE;
        // This is set after the playback step above, so the intro starts in the next tick.
        m_pendingMovieResRef = CResRef("INTRO");
    }
    // The death panel waits until no movie is current; until then the queued flag also keeps a new
    // death sequence from starting.
    if (m_bDeathMovieQueued && m_movieResRef.IsEmpty()) {
        m_bDeathMovieQueued = FALSE;
        ShowDeathPanel();
    }
    if (m_nSoundSetDelay > 0) {
        m_nSoundSetDelay--;
    }

    // The cut-scene flag falls in the tick in which the delay reaches 0, unless MODE_CUTSCENE is
    // on at that moment.
    if (m_nPauseNoticeDelay > 0 && --m_nPauseNoticeDelay == 0 && save.m_mode != MODE_CUTSCENE) {
        save.m_cutScene = 0;
    }

    // Nobody of the party still stands: the death sequence starts.
    if (pGame->m_nDeathCountdown == 0 && !bDeathMovieStarted && !m_bDeathMovieQueued && save.m_mode != MODE_HOLD_CHECKS) {
        BOOL bStanding = FALSE;
        for (SHORT n = 0; n < pGame->m_nCharacters && !bStanding; n++) {
            const LONG id = pGame->m_characters[n];
            CGameObject* pObject = NULL;
            if (id == -1 || !TakeShared(objects, id, &pObject, FALSE)) {
                continue;
            }
            // The type test is needed next to the state test: CreatureState gives 0 for an object
            // that isn't a sprite, which would otherwise pass as standing. It also guards the cast
            // that follows it. The loop ends at the first member found standing.
            bStanding = (CreatureState(pObject) & (STATE_DEAD | STATE_DISABLED)) == 0
                && pObject->GetObjectType() == CGameObject::TYPE_SPRITE && static_cast<CGameSprite*>(pObject)->m_bActive;
            ReleaseShared(objects, id);
        }
        if (!bStanding) {
            pGame->StartDeathSequence();
        }
    }

    if (m_nBanterDelay > 0) {
        m_nBanterDelay--;
    }
    if (m_nWorldFlagC > 0) {
        m_nWorldFlagC--;
    }

    // A screen left dark (a fade that never came back) is faded in again.
    CVidMode* pMode = g_pTavrelTessel->m_pActiveEngine != NULL ? g_pTavrelTessel->m_pActiveEngine->pVidMode : NULL;
    if (pMode != NULL) {
        const BOOL bDark = (pMode->m_nFade == 0);
        // Light at any moment resets the wait, so only an unbroken dark spell leads to the
        // fade-in.
        if (!bDark) {
            m_nFadeInDelay = 0;
        } else if (m_nFadeInDelay == 0) {
            m_nFadeInDelay = FADE_IN_DELAY;
        }
        const BOOL bDialogDark = bDark && IsDialogMode(save.m_mode);
        // A dark dialog is lit at once, even with the clock stopped. Otherwise the wait is set to
        // 300 and lowered in the same tick, so the 300th dark tick with a running clock brings it
        // to 0 and starts the fade.
        if ((clock.m_active && m_nFadeInDelay > 0) || bDialogDark) {
            m_nFadeInDelay--;
            if ((m_nFadeInDelay == 0 || bDialogDark) && bDark) {
                CVidMode::FADE_MAXIMUM = 1;
                pMode->m_nFadeDirection = 0;
                pMode->m_nFade = 0;
                // The loop sleeps inside the tick, so the rest of the tick waits until all the
                // steps are done. Each step asks for a redraw before its sleep, so that the screen
                // can show the change.
                for (INT n = 0; n < FADE_IN_STEPS; n++) {
                    if (pMode->m_nFade < CVidMode::FADE_MAXIMUM) {
                        pMode->m_nFade++;
                    }
                    g_nRedrawCount = 1;
                    s_pfnTickSleep(FADE_IN_SLEEP);
                }
            }
        }
    }

    // This delay stands still while the clock does, unlike the highlight delay below. As long as
    // it is above 0 it holds back the release of areas and the party's talk.
    if (clock.m_active && m_nAreaChangeDelay > 0) {
        m_nAreaChangeDelay--;
    }
    if (m_nContainerHighlightDelay > 0) {
        m_nContainerHighlightDelay--;
    }
    if (g_pTessel != NULL) {
        g_pTessel->cSoundMixer.UpdateChannelTimers();
    }
}
