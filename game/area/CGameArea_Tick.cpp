// CGameArea: the per-tick update, the render pass, the fade, the save check and time compression.
//
// The tick runs on the game-loop thread and reaches objects on THREAD_ASYNCH; the render pass runs
// on the main thread under m_critSect and reaches them on THREAD_SYNCH shares, so an object that
// the tick updates (denied) is never drawn at the same moment. The pointer, scrolling and music
// steps of the tick live in the pointer file; the tick calls them at their places.
#include "CGameArea.h"

#include <cmath>
#include <cstdint>

#include "CFrameWait.h"
#include "CGameAIBase.h"
// containers
#include "CGameContainer.h"
#include "CMessageContainerItems.h"
#include "SessionServices.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "COmnVRamPool.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

BOOL SessionOpen() { return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen(); }

DWORD UpdateCount() { return g_pTessel != nullptr ? g_pTessel->m_nUpdateCount : 0; }

// Exclusive access on the game-loop thread, waiting while another thread shares the object.
BYTE DenyAsynch(CGameObjectArray& objects, LONG id, CGameObject** ppObject)
{
    BYTE result;
    do {
        result = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, ppObject, INFINITE);
    } while (result == CGameObjectArray::SHARED);
    return result;
}

// A share on the game-loop thread, waiting while another thread denies the object.
BYTE ShareAsynch(CGameObjectArray& objects, LONG id, CGameObject** ppObject)
{
    BYTE result;
    do {
        result = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, ppObject, INFINITE);
    } while (result == CGameObjectArray::DENIED);
    return result;
}

CPtrList* VertList(CGameArea& area, BYTE listType)
{
    switch (listType) {
    case CGameObject::LIST_FRONT:
        return &area.m_lVertSort;
    case CGameObject::LIST_BACK:
        return &area.m_lVertSortBack;
    case CGameObject::LIST_TOP:
        return &area.m_lVertSortTop;
    default:
        return nullptr;
    }
}

} // namespace

void CGameArea::AIUpdate()
{
    if (!m_bAreaLoaded) {
        return;
    }
    COmnGame* pGame = GetGame();
    if (pGame == nullptr) {
        return;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    const BOOL bVisible = pGame->GetVisibleArea() == this;

    UpdateVertLists();

    // The visible area waits for its first render, which starts the clock; any other counts down.
    if (m_nStartDelay != 0) {
        if (m_nStartDelay == 1 && bVisible) {
            return;
        }
        m_nStartDelay--;
    }

    if (m_nClickTimer == 0) {
        m_iLastClicked = CGameObjectArray::INVALID_INDEX;
    } else {
        m_nClickTimer--;
    }

    AIUpdatePointer();

    const BOOL bClockRuns = pGame->m_worldTime.m_active;
    if (bClockRuns) {
        m_tickHistoryA[2] = m_tickHistoryA[1];
        m_tickHistoryA[1] = m_tickHistoryA[0];
        m_tickHistoryA[0] = 0;
        m_tickHistoryC[2] = m_tickHistoryC[1];
        m_tickHistoryC[1] = m_tickHistoryC[0];
        m_tickHistoryC[0] = 0;
        m_nTickCounterB = 0;
    }

    // The object passes: top, front, back, each from tail to head. The next node is read before
    // an object runs; whatever it adds or removes reaches the lists at the next list update.
    const DWORD nUpdateCount = UpdateCount();
    const BYTE aPasses[] = { CGameObject::LIST_TOP, CGameObject::LIST_FRONT, CGameObject::LIST_BACK };
    m_bObjectPasses = TRUE;
    for (BYTE listType : aPasses) {
        CPtrList& list = *VertList(*this, listType);
        POSITION pos = list.GetTailPosition();
        while (pos != nullptr) {
            POSITION posThis = pos;
            const LONG id = NodeId(list.GetPrev(pos));
            CGameObject* pObject = nullptr;
            if (ShareAsynch(objects, id, &pObject) != CGameObjectArray::SUCCESS) {
                continue;
            }
            // An object found on a list that is not its own: drop this node when its own list
            // holds it.
            const BOOL bSuspect = listType == CGameObject::LIST_TOP
                ? (pObject->m_pArea != nullptr && (pObject->m_listType != listType || pObject->m_pArea != this))
                : pObject->m_listType != listType;
            if (bSuspect) {
                TESSEL_WARNING_MSG(FALSE, "I'm on 2 lists attempting recovery");
                CGameArea* pOwnArea = pObject->m_pArea != nullptr ? pObject->m_pArea : this;
                CPtrList* pOwnList = VertList(*pOwnArea, pObject->m_listType);
                POSITION posFound = nullptr;
                if (pOwnList != nullptr) {
                    POSITION posSearch = pOwnList->GetTailPosition();
                    while (posSearch != nullptr) {
                        POSITION posCandidate = posSearch;
                        if (NodeId(pOwnList->GetPrev(posSearch)) == id && posCandidate != posThis) {
                            posFound = posCandidate;
                            break;
                        }
                    }
                }
                TESSEL_ASSERT_MSG(posFound != nullptr, "I'm on 2 lists and can't recover");
                {
                    CSingleLock lock(&m_critSectLists, TRUE);
                    list.RemoveAt(posThis);
                }
                if (pObject->m_posVertList != posFound) {
                    pObject->SetVertListPos(posFound);
                }
                objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
                continue;
            }
            // The pick reads the figure's current frame, which drawing on the main thread moves on:
            // it is taken under the exclusive access, as the update is.
            const BOOL bPick = listType != CGameObject::LIST_TOP;
            const BOOL bProcessed = pObject->IsProcessed(bClockRuns, nUpdateCount);
            if (bPick || bProcessed) {
                CGameObject* pDenied = nullptr;
                if (DenyAsynch(objects, id, &pDenied) == CGameObjectArray::SUCCESS) {
                    if (bPick) {
                        AIUpdatePick(pDenied);
                    }
                    if (bProcessed) {
                        pDenied->AIUpdate();
                    }
                    objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
                }
            }
            objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    m_bObjectPasses = FALSE;

    if (bVisible) {
        AIUpdatePickEnd();
        m_cOmnara.AIUpdate();
    }

    // Timed visibility every fifteenth tick; areas with different script objects take turns.
    if (static_cast<LONG>(nUpdateCount % 15) == ((m_iAreaAI % 15) + 15) % 15) {
        UpdateTimedVisibility();
    }

    // The area script every second tick.
    if ((nUpdateCount & 1) == 0) {
        if (g_pTessel != nullptr) {
            g_pTessel->cSoundMixer.UpdateSoundList();
        }
        CGameObject* pScriptObject = nullptr;
        if (DenyAsynch(objects, m_iAreaAI, &pScriptObject) == CGameObjectArray::SUCCESS) {
            if ((pScriptObject->GetObjectType() & CGameObject::TYPE_AIBASE) != 0) {
                static_cast<CGameAIBase*>(pScriptObject)->ProcessAI();
            }
            objects.ReleaseDeny(m_iAreaAI, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }

    AIUpdateMusic();

    // Container announcements: the contents of containers go to the other machines once the
    // area runs.
    while (!m_lstAnnounceContents.IsEmpty() && m_nStartDelay == 0) {
        const LONG id = NodeId(m_lstAnnounceContents.RemoveHead());
        CGameObject* pObject = nullptr;
        if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE) != CGameObjectArray::SUCCESS) {
            continue;
        }
        // The contents are read while the container is held.
        CMessage* pAnnounce = pObject->GetObjectType() == CGameObject::TYPE_CONTAINER
            ? new CMessageContainerItems(static_cast<CGameContainer*>(pObject), id, id)
            : nullptr;
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        if (pAnnounce != nullptr) {
            SessionServices::SendGameMessage(pAnnounce);
        }
    }
}

void CGameArea::SetViewportFlash(SHORT nCounter, SHORT nThreshold, DWORD rgbColor)
{
    CSingleLock lock(&m_critSect, TRUE);
    m_nViewportFlashCounter = nCounter;
    m_nViewportFlashThreshold = nThreshold;
    m_rgbViewportFlash = rgbColor;
}

void CGameArea::Render(CVidMode* pVidMode, INT nSurface)
{
    if (!m_bAreaLoaded) {
        return;
    }
    COmnGame* pGame = GetGame();
    if (pGame == nullptr) {
        return;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    CSingleLock lock(&m_critSect, TRUE);

    // The first frames of a newly visible area start from an empty tile pool; the viewport lays
    // its tiles out again, so that the tiles it holds get slots anew.
    if (m_nStartDelay != 0 && m_cOmnara.pVRamPool != nullptr) {
        m_cOmnara.pVRamPool->ClearSlots();
        m_cOmnara.bForceRedraw = TRUE;
    }

    const BOOL bFadeWaits = m_nFadeCounter >= 1 && m_nFadeCounter >= m_nFadeLength;
    if (bFadeWaits) {
        // The fade has not started: only its colour is drawn.
        m_nFadeCounter--;
        m_cOmnara.FillViewPort(pVidMode, nSurface, m_fadeColour, 0);
    } else {
        // Doors and tiled objects: their requested tile states reach the tiles before they are drawn.
        UpdateTiledObjects();
        LONG nScrollState = m_nScrollState;
        const INT nKeyScroll = m_nKeyScrollDirection.exchange(0);
        if (nKeyScroll >= 1 && nKeyScroll <= 8) {
            nScrollState = nKeyScroll;
        }
        const LONG nScrollOnce = m_nScrollStateOnce.exchange(0);
        if (nScrollOnce != 0) {
            nScrollState = nScrollOnce;
        }
        m_bScrollingByKey = (nKeyScroll >= 1 && nKeyScroll <= 8) || nScrollOnce != 0;
        const INT nRendered = m_cOmnara.Render(pVidMode, nSurface, nScrollState, &m_visibility);
        m_bScrollingByKey = FALSE;
        if (nRendered != 2) {
            {
                CSingleLock lockLists(&m_critSectLists, TRUE);
                CPtrList* aLists[] = { &m_lVertSortBack, &m_lVertSort, &m_lVertSortTop };
                for (CPtrList* pList : aLists) {
                    INT nVisited = 0;
                    POSITION pos = pList->GetHeadPosition();
                    while (pos != nullptr) {
                        const LONG id = NodeId(pList->GetNext(pos));
                        nVisited++;
                        CGameObject* pObject = nullptr;
                        // An object the game loop holds is waited for, unless the game loop waits
                        // for this frame: then it is left out of the frame.
                        BYTE result;
                        do {
                            result = objects.GetShare(id, CGameObjectArray::THREAD_SYNCH, &pObject, INFINITE);
                        } while (result == CGameObjectArray::DENIED && !CFrameWait::GameLoopWaits());
                        if (result != CGameObjectArray::SUCCESS) {
                            continue;
                        }
                        pObject->Render(this, pVidMode, nSurface);
                        objects.ReleaseShare(id, CGameObjectArray::THREAD_SYNCH, INFINITE);
                    }
                    if (pList == &m_lVertSort) {
                        TESSEL_ASSERT_MSG(nVisited == m_lVertSort.GetCount(), "cntDebug==m_lVertSort.GetCount()");
                    }
                }
            }
            m_cOmnara.RenderWeather(pVidMode, nSurface);
            RenderPointerFeedback(pGame->m_nState);
            RenderPartyMarkers(pVidMode, nSurface);
            if (m_nFadeCounter > 0) {
                m_nFadeCounter--;
                const LONG nIntensity = 255 - m_nFadeCounter * 255 / m_nFadeLength;
                m_cOmnara.FillViewPort(pVidMode, nSurface, m_fadeColour, static_cast<BYTE>(nIntensity));
            }
        }
    }
    // The viewport flash (a debug key): one render per count until the threshold.
    if (m_nViewportFlashCounter > 0 && m_nViewportFlashCounter >= m_nViewportFlashThreshold) {
        m_nViewportFlashCounter--;
        m_cOmnara.FillViewPort(pVidMode, nSurface, m_rgbViewportFlash, 0);
    }

    // The first render starts the clock, unless a dialog pauses the game.
    if (m_nStartDelay > 0) {
        CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
        if (pWorld == nullptr || !pWorld->m_bPaused) {
            pGame->m_worldTime.StartTime();
        }
        m_nStartDelay = 0;
    }
}

void CGameArea::RenderPointerFeedback(SHORT nTargetMode)
{
    // One reading of the box, which the game loop changes meanwhile.
    const CRect rSelection = m_rSelectionBox.Get();
    const LONG dx = rSelection.right - rSelection.left;
    const LONG dy = rSelection.bottom - rSelection.top;
    if (std::labs(dx) <= 8 && std::labs(dy) <= 8) {
        return;
    }
    if (nTargetMode == 3) {
        // A circle in area distance (y counts 4/3), drawn flattened by 3/4.
        const LONG e = 4 * dy / 3;
        const LONG r = static_cast<LONG>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(e) * e) + 0.5);
        m_cOmnara.DrawEllipse(m_ptFormationStart, CSize(r, (3 * r) >> 2), 0x00FF00);
    } else if (nTargetMode == 0) {
        LONG viewX = 0;
        LONG viewY = 0;
        m_cOmnara.GetViewPosition(viewX, viewY);
        const LONG maxX = viewX + m_cOmnara.rViewPort.Width() - 1;
        const LONG maxY = viewY + m_cOmnara.rViewPort.Height() - 1;
        CPoint pt2(rSelection.right, rSelection.bottom);
        pt2.x = pt2.x < viewX ? viewX : (pt2.x > maxX ? maxX : pt2.x);
        pt2.y = pt2.y < viewY ? viewY : (pt2.y > maxY ? maxY : pt2.y);
        // The outline runs between the two corners whichever way the box was dragged.
        const CPoint pt1(rSelection.left, rSelection.top);
        const CRect rBox(pt1.x < pt2.x ? pt1.x : pt2.x, pt1.y < pt2.y ? pt1.y : pt2.y, pt1.x < pt2.x ? pt2.x : pt1.x,
            pt1.y < pt2.y ? pt2.y : pt1.y);
        m_cOmnara.DrawRect(rBox, 0x00FF00);
    }
}

void CGameArea::RenderPartyMarkers(CVidMode* pVidMode, INT nSurface)
{
    COmnGame* pGame = GetGame();
    CGameObjectArray& objects = pGame->m_cObjectArray;
    // The party order as it stands now: the game loop changes it when a creature joins or leaves.
    LONG aIds[COmnGame::MAX_CHARACTERS];
    INT nIds = 0;
    {
        CSingleLock lock(&pGame->m_partyOrderLock, TRUE);
        for (INT i = 0; i < m_nCharacters && i < pGame->m_nCharacters && i < COmnGame::MAX_CHARACTERS; i++) {
            aIds[nIds++] = pGame->m_characterPortraits[i];
        }
    }
    for (INT i = 0; i < nIds; i++) {
        const LONG id = aIds[i];
        CGameObject* pObject = nullptr;
        // A member the game loop holds is waited for, unless the game loop waits for this frame.
        BYTE result;
        do {
            result = objects.GetShare(id, CGameObjectArray::THREAD_SYNCH, &pObject, INFINITE);
        } while ((result == CGameObjectArray::SHARED || result == CGameObjectArray::DENIED)
            && !CFrameWait::GameLoopWaits());
        if (result != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            static_cast<CGameSprite*>(pObject)->DrawPartyArrow(this, pVidMode, nSurface);
        }
        objects.ReleaseShare(id, CGameObjectArray::THREAD_SYNCH, INFINITE);
    }
}

void CGameArea::SetFade(SHORT counter, SHORT length, DWORD colour)
{
    CSingleLock lock(&m_critSect, TRUE);
    m_nFadeCounter = counter;
    m_nFadeLength = length;
    m_fadeColour = colour;
}

BOOL CGameArea::CanSaveGame(STRREF* pStrError, BOOL bArg)
{
    if ((m_header.m_flags & 1) != 0) {
        *pStrError = 16502;
        return FALSE;
    }
    if (m_nBattleCountdown >= 1 || m_nCombatCountdown >= 1) {
        *pStrError = 3041;
        return FALSE;
    }
    COmnGame* pGame = GetGame();
    if (pGame != nullptr) {
        CPtrList* aLists[] = { &m_lVertSortTop, &m_lVertSort, &m_lVertSortBack };
        for (CPtrList* pList : aLists) {
            POSITION pos = pList->GetTailPosition();
            while (pos != nullptr) {
                const LONG id = NodeId(pList->GetPrev(pos));
                CGameObject* pObject = nullptr;
                if (ShareAsynch(pGame->m_cObjectArray, id, &pObject) != CGameObjectArray::SUCCESS) {
                    continue;
                }
                const BOOL bAgrees = pObject->CanSaveGame(pStrError, bArg);
                pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
                if (!bAgrees) {
                    return FALSE;
                }
            }
        }
    }
    *pStrError = static_cast<STRREF>(-1);
    return TRUE;
}

void CGameArea::CompressTime(DWORD deltaTime)
{
    m_nCombatCountdown = 0;
    COmnGame* pGame = GetGame();
    if (pGame == nullptr) {
        return;
    }
    const BOOL bSession = SessionOpen();
    const LONG idLocal = g_pTessel != nullptr ? static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) : 0;
    CPtrList* aLists[] = { &m_lVertSortTop, &m_lVertSort, &m_lVertSortBack };
    for (CPtrList* pList : aLists) {
        POSITION pos = pList->GetTailPosition();
        while (pos != nullptr) {
            const LONG id = NodeId(pList->GetPrev(pos));
            CGameObject* pObject = nullptr;
            if (DenyAsynch(pGame->m_cObjectArray, id, &pObject) != CGameObjectArray::SUCCESS) {
                continue;
            }
            if (!bSession || pObject->m_remotePlayerId == idLocal) {
                pObject->CompressTime(deltaTime);
            }
            pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
}
