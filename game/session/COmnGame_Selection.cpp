// COmnGame: the selection group, the portraits and the action bar, the familiar draw and the
// world screen's activation hooks.
//
// Everything runs on the game-loop thread (creatures taken for THREAD_ASYNCH) except
// RenderPortrait, which runs on the render path with a THREAD_SYNCH share.
#include "COmnGame.h"

#include "afx/CSingleLock.h"

#include <cstring>
#include <utility>
#include <vector>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessagePlaySoundSet.h"
#include "CMessageRemoveGameListEntry.h"
#include "COmnara.h"
#include "CScreenCharacter.h"
#include "CScreenInventory.h"
#include "CScreenJournal.h"
#include "CScreenMap.h"
#include "CScreenMultiPlayer.h"
#include "CScreenOptions.h"
#include "CScreenPriestSpell.h"
#include "CScreenSave.h"
#include "CScreenStore.h"
#include "CScreenWizSpell.h"
#include "CScreenWorld.h"
#include "CScreenWorldMap.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIManager.h"
#include "CUIPanel.h"

namespace {

// The line a creature says when it is selected, and the one a new party leader says.
constexpr BYTE SOUND_SELECT = 20;
constexpr BYTE SOUND_LEADER = 7;
// The portrait panel of a screen.
constexpr DWORD PANEL_PORTRAITS = 1;
// Action-bar states: no selection, several members, a member whose class has no bar of its own.
constexpr INT BAR_NONE = 0;
constexpr INT BAR_GROUP = 109;
constexpr INT BAR_DEFAULT = 112;
// No action-bar button pressed.
constexpr INT BUTTON_NONE = 100;
// The world screen's container panel.
constexpr DWORD POPUP_CONTAINER = 8;
// The familiar lists: nine alignments by nine caster levels.
constexpr INT FAMILIAR_LISTS = 9;

// Both modes wait without a time limit and hand back the table's result code unchanged, so the
// caller decides what to do about SHARED, DENIED or a missing object. A SUCCESS must later be
// matched by the release of the same mode, id and thread.
BYTE Take(COmnGame& game, LONG id, BOOL bDeny, BYTE nThread, CGameObject** ppObject)
{
    return bDeny ? game.m_cObjectArray.GetDeny(id, nThread, ppObject, INFINITE)
                 : game.m_cObjectArray.GetShare(id, nThread, ppObject, INFINITE);
}

// A creature taken for THREAD_ASYNCH (or nThread), repeated while the table answers SHARED or
// DENIED when bRetry is set; an object of another kind is given back (null).
CGameSprite* TakeSprite(COmnGame& game, LONG id, BOOL bDeny, BOOL bRetry,
    BYTE nThread = CGameObjectArray::THREAD_ASYNCH)
{
    // There is no pause between attempts, so with bRetry set the calling thread spins until the
    // holder lets go. A result other than SUCCESS, SHARED or DENIED ends the loop at once, which
    // keeps an id that can't be taken for another reason from spinning here.
    for (;;) {
        CGameObject* pObject = nullptr;
        const BYTE nResult = Take(game, id, bDeny, nThread, &pObject);
        if (nResult == CGameObjectArray::SUCCESS) {
            // The kind can be read only once the object is held, so a wrong kind has to be given
            // back in the mode it was taken in. A null return therefore leaves the caller nothing
            // to release, and a non-null one leaves exactly one claim.
            if (pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
                bDeny ? game.m_cObjectArray.ReleaseDeny(id, nThread, INFINITE)
                      : game.m_cObjectArray.ReleaseShare(id, nThread, INFINITE);
                return nullptr;
            }
            return static_cast<CGameSprite*>(pObject);
        }
        if (!bRetry || (nResult != CGameObjectArray::SHARED && nResult != CGameObjectArray::DENIED)) {
            return nullptr;
        }
    }
}

// Any object taken once (shared) for THREAD_ASYNCH.
CGameObject* ShareOnce(COmnGame& game, LONG id)
{
    // Unlike TakeSprite this accepts objects of any kind and gives up on the first refusal, so a
    // caller must check the type before casting. A non-null result is released with ReleaseShare.
    CGameObject* pObject = nullptr;
    return Take(game, id, FALSE, CGameObjectArray::THREAD_ASYNCH, &pObject) == CGameObjectArray::SUCCESS ? pObject
                                                                                                      : nullptr;
}

void ReleaseShare(COmnGame& game, LONG id, BYTE nThread = CGameObjectArray::THREAD_ASYNCH)
{
    game.m_cObjectArray.ReleaseShare(id, nThread, INFINITE);
}

void ReleaseDeny(COmnGame& game, LONG id) { game.m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE); }

// The world screen's Ctrl and Shift states as polled this frame.
BOOL CtrlDown()
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    return pWorld != nullptr && pWorld->GetCtrlKey();
}

BOOL ShiftDown()
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    return pWorld != nullptr && pWorld->GetShiftKey();
}

// No session, or the creature's controlling player is the local player.
BOOL ControlledHere(CGameSprite* pSprite)
{
    if (g_pTessel == nullptr || !g_pTessel->cNetwork.GetSessionOpen()) {
        return TRUE;
    }
    return static_cast<DWORD>(pSprite->m_remotePlayerId) == g_pTessel->cNetwork.GetLocalPlayerID();
}

// The nine in-game screens with a portrait panel, in the order they are updated.
std::vector<CTavrelEngine*> PortraitScreens()
{
    // Screens that don't exist are left out, so callers can use each pointer without a null test;
    // with no application object the list is empty and their loops do nothing.
    std::vector<CTavrelEngine*> aScreens;
    if (g_pTavrelTessel == nullptr) {
        return aScreens;
    }
    CTavrelTessel& app = *g_pTavrelTessel;
    CTavrelEngine* apAll[] = { app.m_pEngineCharacter, app.m_pEngineInventory, app.m_pEngineJournal, app.m_pEngineMap,
        app.m_pEngineOptions, app.m_pEnginePriestSpell, app.m_pEngineWizSpell, app.m_pEngineStore,
        app.m_pEngineWorld };
    for (CTavrelEngine* pScreen : apAll) {
        if (pScreen != nullptr) {
            aScreens.push_back(pScreen);
        }
    }
    return aScreens;
}

// The action-bar state of a single selected member by its class value.
INT BarStateOfClass(BYTE nClass)
{
    // Values 1 to 18 are their own bar state and 20 also maps to itself, while 19 borrows bar 1.
    // Class 210 gets the same bar as an empty selection, and whatever is left, such as 0 or 21,
    // gets 112.
    if (nClass >= 1 && nClass <= 18) {
        return nClass;
    }
    switch (nClass) {
    case 19:
        return 1;
    case 20:
        return 20;
    case 210:
        return BAR_NONE;
    default:
        return BAR_DEFAULT;
    }
}

// The lists store ids in the form of node pointers, so an id has to go through IdNode before it
// can be searched for; NodeId is the way back when a list is walked.
BOOL ListHolds(const CPtrList& list, LONG id) { return list.Find(CGameArea::IdNode(id)) != nullptr; }

// Centres the view of the creature's own area on it, ending any scroll.
void CenterViewOn(CGameSprite* pSprite)
{
    CGameArea* pArea = pSprite->m_pArea;
    if (pArea == nullptr) {
        return;
    }
    // SetViewPosition takes the top left corner, so half the view's size is subtracted from the
    // creature's position. With a view of 640 by 480 and a creature at (1000, 700) the corner
    // becomes (680, 460).
    const RECT& r = pArea->m_cOmnara.rViewPort;
    const LONG nWidth = r.right - r.left;
    const LONG nHeight = r.bottom - r.top;
    pArea->m_cOmnara.SetViewPosition(pSprite->m_pos.x - nWidth / 2, pSprite->m_pos.y - nHeight / 2, TRUE);
}

} // namespace

// Makes the creature's area the visible one: the old visible area forgets its pick and hover
// state and is deactivated, the new one is activated.
static void SwitchVisibleAreaTo(COmnGame& game, CGameSprite* pSprite)
{
    // A creature without an area leaves the current view and its pick state untouched.
    if (pSprite->m_pArea == nullptr) {
        return;
    }
    // The old area must be cleaned up before SetVisibleArea, because afterwards GetVisibleArea no
    // longer leads to it. The pointer is fetched again below for the same reason.
    if (CGameArea* pVisible = game.GetVisibleArea()) {
        pVisible->m_iPicked = CGameObjectArray::INVALID_INDEX;
        pVisible->m_iPickedTarget = CGameObjectArray::INVALID_INDEX;
        pVisible->m_nPickedTime = 0;
        pVisible->OnDeactivate();
    }
    game.SetVisibleArea(pSprite->m_pArea->m_nAreaId);
    if (CGameArea* pNew = game.GetVisibleArea()) {
        pNew->OnActivate();
    }
}

// Works through party, familiars and allies, holding a share on each creature for its whole turn
// and adding a deny only around Select or Unselect. The result tells that some creature was taken
// for a change; for familiars and allies, and with Ctrl, that can be TRUE even if its selection
// stayed as it was.
BOOL COmnGame::SelectAllCharacters(BOOL bPlaySound)
{
    LONG idSpeaker = CGameObjectArray::INVALID_INDEX;
    BOOL bResult = FALSE;
    // The keys are read once, so one call treats all creatures by the same rule.
    const BOOL bCtrl = CtrlDown();
    const BOOL bShift = ShiftDown();
    CGameArea* pVisible = GetVisibleArea();

    // Party members in portrait order.
    for (SHORT n = 0; n < m_nCharacters && n < MAX_CHARACTERS; n++) {
        const LONG id = m_characterPortraits[n];
        CGameSprite* pSprite = TakeSprite(*this, id, FALSE, TRUE);
        if (pSprite == nullptr) {
            continue;
        }
        const BOOL bInView = pSprite->m_pArea != nullptr && pSprite->m_pArea == pVisible;
        // Without Ctrl, a controllable member in the visible area is selected if it isn't yet. The
        // other branch serves Ctrl and members out of view: a selected member is unselected, and
        // an unselected one in view is selected unless Shift is held. So Ctrl alone inverts the
        // members in view, and Ctrl with Shift only unselects.
        if (bInView && !bCtrl) {
            if (pSprite->IsControllable(FALSE) && !pSprite->m_bSelected && TakeSprite(*this, id, TRUE, TRUE) != nullptr) {
                bResult = TRUE;
                pSprite->Select();
                ReleaseDeny(*this, id);
                UpdatePortrait(n, PANEL_PORTRAITS);
            }
            // Clearing bPlaySound makes the first suitable creature the only speaker, here and in
            // the lists below. The selected flag is read after the Select above, and the line
            // itself waits until the loops are done.
            if (bPlaySound && pSprite->IsControllable(FALSE) && pSprite->m_bSelected) {
                idSpeaker = id;
                bPlaySound = FALSE;
            }
        } else if (TakeSprite(*this, id, TRUE, TRUE) != nullptr) {
            bResult = TRUE;
            if (pSprite->m_bSelected) {
                pSprite->Unselect();
            } else if (bInView && !bShift) {
                pSprite->Select();
            }
            ReleaseDeny(*this, id);
            UpdatePortrait(n, PANEL_PORTRAITS);
        }
        ReleaseShare(*this, id);
    }

    // Familiars, then allies.
    const CPtrList* apLists[] = { &m_lstFamiliars, &m_lstAllies };
    for (const CPtrList* pList : apLists) {
        const BOOL bAllies = pList == &m_lstAllies;
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            const LONG id = CGameArea::NodeId(pList->GetNext(pos));
            // No retry here: a familiar or ally that is busy is passed over for this call, whereas
            // party members are waited for.
            CGameSprite* pSprite = TakeSprite(*this, id, FALSE, FALSE);
            if (pSprite == nullptr) {
                continue;
            }
            const BOOL bInView = pSprite->m_pArea != nullptr && pSprite->m_pArea == pVisible;
            if (bInView && !bCtrl) {
                if (pSprite->IsControllable(FALSE) && TakeSprite(*this, id, TRUE, TRUE) != nullptr) {
                    bResult = TRUE;
                    // Shift reverses the plain case for the lists: without it unselected creatures
                    // are selected, with it selected ones are unselected. Creatures already in the
                    // wanted state are taken but not changed.
                    if (!pSprite->m_bSelected && !bShift) {
                        pSprite->Select();
                    } else if (pSprite->m_bSelected && bShift) {
                        pSprite->Unselect();
                    }
                    ReleaseDeny(*this, id);
                }
                // An ally may speak without being selected, but a familiar must be selected. Since
                // familiars come first, an ally speaks only when no party member or familiar has
                // claimed the line.
                if (bPlaySound && pSprite->IsControllable(FALSE) && (bAllies || pSprite->m_bSelected)) {
                    idSpeaker = id;
                    bPlaySound = FALSE;
                }
            } else if (TakeSprite(*this, id, TRUE, TRUE) != nullptr) {
                bResult = TRUE;
                // The rule differs from the party's: with Shift held a selected creature stays
                // selected even when it is out of view, and an unselected one in view is selected
                // whether or not Shift is down.
                if (!bShift && pSprite->m_bSelected) {
                    pSprite->Unselect();
                } else if (bInView && !pSprite->m_bSelected) {
                    pSprite->Select();
                }
                ReleaseDeny(*this, id);
            }
            ReleaseShare(*this, id);
        }
    }

    // Speaking needs both a speaker and a change. If the whole party is already selected and there
    // are no familiars or allies, a speaker is found but bResult is still FALSE, and the call
    // stays silent.
    if (bResult && idSpeaker != CGameObjectArray::INVALID_INDEX) {
        if (CGameSprite* pSpeaker = TakeSprite(*this, idSpeaker, FALSE, FALSE)) {
            pSpeaker->PlaySoundSet(SOUND_SELECT, TRUE, 0, 0);
            ReleaseShare(*this, idSpeaker);
        }
    }
    UpdateActionBar();
    return bResult;
}

void COmnGame::UnselectAll()
{
    // The count is fixed before the loop because the group may shrink while its members are
    // handled. The ids are read from an array that this method owns and frees at the end, not from
    // the group itself.
    const INT nCount = static_cast<BYTE>(m_group.GetCount());
    LONG* pIds = m_group.GetGroupList();
    if (pIds == nullptr) {
        return;
    }
    for (INT i = 0; i < nCount; i++) {
        const LONG id = pIds[i];
        if (CGameSprite* pSprite = TakeSprite(*this, id, TRUE, TRUE)) {
            pSprite->Unselect();
            ReleaseDeny(*this, id);
            // Familiars and allies have no portrait; for them the lookup gives -1, which
            // UpdatePortrait ignores.
            UpdatePortrait(GetCharacterPortraitNum(id), PANEL_PORTRAITS);
        } else {
            // With no creature to call Unselect on, the id is taken out of the group directly, so
            // that it doesn't linger there.
            m_group.RemoveId(id);
        }
    }
    delete[] pIds;
}

// Only party members, allies and familiars qualify; others, and a creature that can't be taken,
// give FALSE. TRUE means the request was handled, not that the creature is now selected, since a
// second plain call unselects it. The action bar is left to the caller, as OnPortraitLClick shows.
BOOL COmnGame::SelectCharacter(LONG id, BOOL bPlaySound)
{
    const SHORT nPortrait = GetCharacterPortraitNum(id);
    if (nPortrait == -1 && !ListHolds(m_lstAllies, id) && !ListHolds(m_lstFamiliars, id)) {
        return FALSE;
    }
    CGameSprite* pSprite = TakeSprite(*this, id, FALSE, TRUE);
    if (pSprite == nullptr) {
        return FALSE;
    }
    const BOOL bShift = ShiftDown();
    const BOOL bInView = pSprite->m_pArea != nullptr && pSprite->m_pArea == GetVisibleArea();
    // Shift turns the toggle off: a creature that is already selected goes through the selecting
    // branch again instead of being unselected.
    if (!pSprite->m_bSelected || bShift) {
        // A creature outside the visible area is accepted only while nobody is selected, and then
        // the view moves to its area before it is selected. With others selected it is not added,
        // and the view stays where it is.
        if ((bInView || m_group.GetCount() == 0) && pSprite->IsControllable(FALSE) && pSprite->m_pArea != nullptr) {
            if (!bInView) {
                SwitchVisibleAreaTo(*this, pSprite);
            }
            if (TakeSprite(*this, id, TRUE, TRUE) != nullptr) {
                pSprite->Select();
                ReleaseDeny(*this, id);
            }
        }
    } else if (TakeSprite(*this, id, TRUE, TRUE) != nullptr) {
        pSprite->Unselect();
        ReleaseDeny(*this, id);
    }
    if (bPlaySound && pSprite->IsControllable(FALSE)) {
        pSprite->PlaySoundSet(SOUND_SELECT, TRUE, 0, 0);
    }
    ReleaseShare(*this, id);
    if (nPortrait != -1) {
        UpdatePortrait(nPortrait, PANEL_PORTRAITS);
    }
    return TRUE;
}

// A full update also closes an open container panel; with bRefresh set only the bar and its
// pending button state are renewed. It reads the group as it stands, so it has to run after
// selection changes.
void COmnGame::UpdateActionBar(BOOL bRefresh)
{
    m_nState = 0;
    m_cButtonArray.m_nSelectedType = BUTTON_NONE;

    INT nState = BAR_NONE;
    const INT nCount = static_cast<BYTE>(m_group.GetCount());
    if (nCount > 1) {
        nState = BAR_GROUP;
    } else if (nCount == 1) {
        LONG* pIds = m_group.GetGroupList();
        if (pIds != nullptr) {
            // The id is copied out first because the array, owned by this caller, is freed before
            // the creature is taken. If the creature can't be taken, the bar stays at the
            // empty-selection state.
            const LONG id = pIds[0];
            delete[] pIds;
            if (CGameSprite* pSprite = TakeSprite(*this, id, FALSE, TRUE)) {
                // The class comes from the creature's live specifier: a class pair whose second
                // class the creature no longer counts as uses the first.
                const CAIObjectType& type = pSprite->GetAIType();
                BYTE nFirst = 0;
                BYTE nSecond = 0;
                type.GetClasses(nFirst, nSecond);
                // If GetClasses gives 2 and 5 and the creature no longer counts as 5, bar 2 is
                // used. If it does count as 5, or both values are equal, the combined value from
                // GetClass decides.
                const BYTE nClass = nFirst != nSecond && !type.IsClass(nSecond, TRUE) ? nFirst : type.GetClass();
                nState = BarStateOfClass(nClass);
                ReleaseShare(*this, id);
            }
        }
    }
    // The second argument is FALSE only for a refresh that finds the bar already in the wanted
    // state. The comparison must use the old m_nState of the button array, so it is made in the
    // call itself.
    m_cButtonArray.SetState(static_cast<BYTE>(nState), !bRefresh || nState != m_cButtonArray.m_nState);
    if (bRefresh) {
        return;
    }

    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld != nullptr && pWorld->GetTopPopupId() == POPUP_CONTAINER) {
        pWorld->StopContainer();
    }
}

void COmnGame::CenterViewOnGroup()
{
    const LONG id = m_group.GetGroupLeader();
    if (id == CGameObjectArray::INVALID_INDEX) {
        return;
    }
    // The leader is tried once; if it is busy the view simply doesn't move.
    if (CGameSprite* pLeader = TakeSprite(*this, id, FALSE, FALSE)) {
        CenterViewOn(pLeader);
        ReleaseShare(*this, id);
    }
}

void COmnGame::CenterOnPortrait(SHORT nPortrait)
{
    // The party size limits which positions are in use and MAX_CHARACTERS keeps the index inside
    // the array, so both are tested.
    if (nPortrait < 0 || nPortrait >= m_nCharacters || nPortrait >= MAX_CHARACTERS) {
        return;
    }
    const LONG id = m_characterPortraits[nPortrait];
    if (CGameSprite* pSprite = TakeSprite(*this, id, FALSE, TRUE)) {
        // A member the visible count rules out doesn't move the view, so the click doesn't give
        // away where it is.
        if (pSprite->m_pArea != nullptr && pSprite->m_nVisibleCount > 0) {
            CenterViewOn(pSprite);
        }
        ReleaseShare(*this, id);
    }
}

void COmnGame::OnPortraitLClick(SHORT nPortrait)
{
    CGameArea* pVisible = GetVisibleArea();
    // The pick is read once, so the rest of the click works on one id even if the area's pick
    // changes meanwhile. A valid id can only have come from pVisible, which is why that pointer is
    // used below without another test.
    const LONG idPicked = pVisible != nullptr ? pVisible->m_iPicked.load() : CGameObjectArray::INVALID_INDEX;
    if (idPicked == CGameObjectArray::INVALID_INDEX) {
        if (nPortrait < 0 || nPortrait >= m_nCharacters || nPortrait >= MAX_CHARACTERS) {
            return;
        }
        const LONG id = m_characterPortraits[nPortrait];
        CGameSprite* pSprite = TakeSprite(*this, id, FALSE, FALSE);
        if (pSprite == nullptr) {
            return;
        }
        if (pSprite->m_pArea != nullptr && pSprite->m_nVisibleCount > 0) {
            if (ControlledHere(pSprite)) {
                // A plain click empties the group first. The clicked member is then selected
                // rather than toggled off, and because the group is empty SelectCharacter may also
                // switch to that member's area. With Ctrl or Shift the group is kept and the click
                // adds to it or takes from it.
                if (!CtrlDown() && !ShiftDown()) {
                    UnselectAll();
                }
                SelectCharacter(id, TRUE);
                UpdateActionBar();
            } else {
                // A member controlled by another player can't be selected from here; the click
                // only shows that member's area.
                UnselectAll();
                SwitchVisibleAreaTo(*this, pSprite);
            }
        }
        ReleaseShare(*this, id);
        return;
    }

    CGameObject* pObject = ShareOnce(*this, idPicked);
    if (pObject == nullptr) {
        return;
    }
    // In state 1 the click is handed to the visible area as a click on the ground at the picked
    // object's position, provided the object is in an area and, if a creature, visible. In other
    // states the object receives the click itself.
    if (m_nState == 1) {
        const BOOL bVisible = pObject->GetObjectType() != CGameObject::TYPE_SPRITE
            || static_cast<CGameSprite*>(pObject)->m_nVisibleCount > 0;
        if (pObject->m_pArea != nullptr && bVisible) {
            pVisible->OnActionButtonClickGround(pObject->m_pos);
        }
    } else {
        pObject->OnLeftClick(pObject->m_pos);
    }
    ReleaseShare(*this, idPicked);
}

void COmnGame::SwapCharacterPortraits(DWORD nPos1, DWORD nPos2)
{
    // The portrait control offers only positions below the party size.
    if (nPos1 >= static_cast<DWORD>(m_nCharacters) || nPos2 >= static_cast<DWORD>(m_nCharacters)
        || nPos1 >= MAX_CHARACTERS || nPos2 >= MAX_CHARACTERS) {
        return;
    }
    // Only the portrait order changes; m_characters keeps its slots. That is why the portrait and
    // slot lookups can give different numbers for one creature.
    std::swap(m_characterPortraits[nPos1], m_characterPortraits[nPos2]);

    // After the swap both positions hold a new member, so sound texts and tooltips are renewed for
    // each. A member that can't be taken ends this step, but the swap stands.
    const DWORD aPositions[2] = { nPos2, nPos1 };
    for (DWORD nPos : aPositions) {
        const LONG id = m_characterPortraits[nPos];
        CGameSprite* pSprite = TakeSprite(*this, id, TRUE, TRUE);
        if (pSprite == nullptr) {
            break;
        }
        pSprite->CacheSoundSetTexts();
        SetPortraitToolTips(static_cast<SHORT>(nPos), pSprite->m_baseStats.m_name);
        ReleaseDeny(*this, id);
    }

    // The leader is whoever holds position 0 after the swap: exchanging 0 and 3 makes the member
    // from 3 speak. A swap that leaves position 0 alone queues no line.
    if ((nPos1 == 0 || nPos2 == 0) && g_pTavrelTessel != nullptr) {
        const LONG idLeader = m_characterPortraits[0];
        g_pTavrelTessel->m_cMessageHandler.AddMessage(
            new CMessagePlaySoundSet(SOUND_LEADER, 1, 0, idLeader, idLeader), FALSE);
    }
}

void COmnGame::UpdatePortrait(SHORT nPortrait, DWORD nPanel)
{
    // A creature outside the party (-1) has no portrait to draw again.
    if (nPortrait < 0 || g_pTavrelTessel == nullptr || g_pTessel->m_pActiveEngine == nullptr) {
        return;
    }
    CTavrelTessel& app = *g_pTavrelTessel;
    CEngine* pActive = app.m_pActiveEngine;
    // These four screens are skipped; the pointers are compared by address only and not used
    // through the cast type.
    if (pActive == reinterpret_cast<CEngine*>(app.m_pEngineProjector)
        || pActive == reinterpret_cast<CEngine*>(app.m_pEngineMultiPlayer)
        || pActive == reinterpret_cast<CEngine*>(app.m_pEngineWorldMap)
        || pActive == reinterpret_cast<CEngine*>(app.m_pEngineSave)) {
        return;
    }
    // The cast gives null for an active screen of another kind, and a missing manager, panel or
    // control likewise ends the update quietly. Only the active screen is invalidated.
    CTavrelEngine* pScreen = dynamic_cast<CTavrelEngine*>(pActive);
    CUIManager* pManager = pScreen != nullptr ? pScreen->GetManager() : nullptr;
    CUIPanel* pPanel = pManager != nullptr ? pManager->GetPanel(nPanel) : nullptr;
    CUIControlBase* pControl = pPanel != nullptr && nPortrait >= 0 ? pPanel->GetControl(static_cast<DWORD>(nPortrait))
                                                                   : nullptr;
    if (pControl != nullptr) {
        pControl->InvalidateRect();
    }
}

SHORT COmnGame::GetCharacterPortraitNum(LONG id)
{
    // Entries may hold INVALID_INDEX themselves, so without this test that id could match one of
    // them and be reported as a real position.
    if (id == CGameObjectArray::INVALID_INDEX) {
        return -1;
    }
    for (SHORT n = 0; n < MAX_CHARACTERS; n++) {
        if (m_characterPortraits[n] == id) {
            return n;
        }
    }
    return -1;
}

// Searches the fixed character slots, which SwapCharacterPortraits does not reorder, so the result
// must not be used as a portrait position.
SHORT COmnGame::GetCharacterSlotFromId(LONG id)
{
    if (id == CGameObjectArray::INVALID_INDEX) {
        return -1;
    }
    for (SHORT n = 0; n < MAX_CHARACTERS; n++) {
        if (m_characters[n] == id) {
            return n;
        }
    }
    return -1;
}

void COmnGame::UpdateCharacterOnScreens(BYTE nPortrait, BOOL bEnable)
{
    for (CTavrelEngine* pScreen : PortraitScreens()) {
        pScreen->EnablePortrait(PANEL_PORTRAITS, nPortrait, bEnable);
    }
}

void COmnGame::SetPortraitToolTips(SHORT nPortrait, STRREF strName)
{
    // The test must come before the cast below, where -1 would turn into 4294967295.
    if (nPortrait < 0) {
        return;
    }
    for (CTavrelEngine* pScreen : PortraitScreens()) {
        CUIManager* pManager = pScreen->GetManager();
        CUIPanel* pPanel = pManager != nullptr ? pManager->GetPanel(PANEL_PORTRAITS) : nullptr;
        CUIControlBase* pControl = pPanel != nullptr ? pPanel->GetControl(static_cast<DWORD>(nPortrait)) : nullptr;
        if (pControl != nullptr) {
            pControl->SetToolTipStrRef(strName);
        }
    }
}

// FALSE means only that the member was denied and the portrait should be tried again. TRUE covers
// both a drawn portrait and nothing to draw, such as an empty position or an id that no longer
// leads to an object.
BOOL COmnGame::RenderPortrait(SHORT nPortrait, const POINT& ptPos, const SIZE& size, BOOL bPressed,
    BOOL bDragging, BOOL bWorldScreen, const RECT& rClip, BOOL bDoubleSize)
{
    LONG id;
    {
        // The lock covers just the reading of the count and the id. It is released before the
        // object is asked for, so the render path doesn't hold up the party order while it waits.
        CSingleLock lock(&m_partyOrderLock, TRUE);
        if (nPortrait < 0 || nPortrait >= m_nCharacters || nPortrait >= MAX_CHARACTERS) {
            return TRUE;
        }
        id = m_characterPortraits[nPortrait];
    }
    // Retried while shared; a member the game loop holds is left for a later frame (see the header).
    CGameObject* pObject = nullptr;
    BYTE nResult;
    do {
        nResult = Take(*this, id, FALSE, CGameObjectArray::THREAD_SYNCH, &pObject);
    } while (nResult == CGameObjectArray::SHARED);
    if (nResult == CGameObjectArray::DENIED) {
        return FALSE;
    }
    if (nResult != CGameObjectArray::SUCCESS) {
        return TRUE;
    }
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pObject)->RenderPortrait(CPoint(ptPos.x, ptPos.y), CSize(size.cx, size.cy),
            bPressed, bDragging, bWorldScreen, CRect(rClip), bDoubleSize);
    }
    ReleaseShare(*this, id, CGameObjectArray::THREAD_SYNCH);
    return TRUE;
}

// An entry drawn from a list is used up, so it can't be drawn again, while the fallback for an
// empty list stays available. The level is forced into 1 to 9 and an unusable alignment gives an
// empty name.
void COmnGame::DrawFamiliarResRef(BYTE nLevel, BYTE nAlignment, CString& sResRef)
{
    if (nLevel == 0) {
        nLevel = 1;
    } else if (nLevel > 9) {
        nLevel = 9;
    }
    // Each nibble 1 to 3 gives the indexes 0 to 8 (computed in a byte: 0x10 gives 255).
    const BYTE nIndex = static_cast<BYTE>(((nAlignment >> 4) - 1) * 3 + ((nAlignment & 0x0F) - 1));
    // Alignment 0x23 gives (2 - 1) * 3 + (3 - 1) = 5 and passes. Negative results wrap to large
    // byte values, so the single upper limit rejects them too.
    if (nAlignment == 0 || nIndex >= FAMILIAR_LISTS) {
        sResRef.Empty();
        return;
    }
    CPtrList& list = m_lstFamiliarResRefs[nIndex][nLevel - 1];
    if (list.IsEmpty()) {
        sResRef = m_familiarResRefs[nIndex].GetResRefStr();
        return;
    }
    const INT nCount = list.GetCount();
    // Scales the random number to an index from 0 to nCount - 1: with 5 entries, 20000 * 5 / 32768
    // gives 3. This relies on rand() returning at most 32767.
    const INT nPick = rand() * nCount / 32768;
    const POSITION pos = list.FindIndex(nPick);
    CResRef* pEntry = static_cast<CResRef*>(list.GetAt(pos));
    // Removing the node doesn't free the entry, which now belongs to this method. It is still
    // needed for the name and the message, so it is deleted last.
    list.RemoveAt(pos);
    sResRef = pEntry->GetResRefStr();
    if (g_pTavrelTessel != nullptr) {
        // The message carries the zero-based list indexes, the form RemoveFamiliarResRef takes, so
        // level 1 is sent as 0.
        g_pTavrelTessel->m_cMessageHandler.AddMessage(
            new CMessageRemoveGameListEntry(*pEntry, nIndex, static_cast<BYTE>(nLevel - 1),
                CGameObjectArray::INVALID_INDEX, CGameObjectArray::INVALID_INDEX),
            FALSE);
    }
    delete pEntry;
}

void COmnGame::RemoveFamiliarResRef(const CResRef& resRef, BYTE nAlignmentIndex, BYTE nLevelIndex)
{
    if (nAlignmentIndex >= FAMILIAR_LISTS || nLevelIndex >= FAMILIAR_LISTS) {
        return;
    }
    CPtrList& list = m_lstFamiliarResRefs[nAlignmentIndex][nLevelIndex];
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on, so the position of the current entry is kept for RemoveAt.
        const POSITION posThis = pos;
        CResRef* pEntry = static_cast<CResRef*>(list.GetNext(pos));
        // All eight bytes of the name are compared, with case. Only the first match is removed, so
        // a name listed twice keeps its other entry.
        if (memcmp(pEntry->GetBuffer(), resRef.GetBuffer(), 8) == 0) {
            list.RemoveAt(posThis);
            delete pEntry;
            return;
        }
    }
}

void COmnGame::OnWorldScreenActivated(CVidMode* pVidMode)
{
    m_nState = 0;
    m_cButtonArray.m_nSelectedType = BUTTON_NONE;
    // The tile memory follows the world screen's video mode.
    m_cVRamPool.Destroy();
    m_cVRamPool.Init(pVidMode);
    if (CGameArea* pVisible = GetVisibleArea()) {
        pVisible->OnActivate();
    }
    m_cButtonArray.ResetState();
}

void COmnGame::OnWorldScreenDeactivated()
{
    if (CGameArea* pVisible = GetVisibleArea()) {
        pVisible->OnDeactivate();
    }
}

BOOL COmnGame::IsExtendedNightAreaLoaded()
{
    for (CGameArea* pArea : m_gameAreas) {
        // Areas that aren't loaded are null entries and are skipped; the first area with bit 0x40
        // in its type settles the answer.
        if (pArea != nullptr && (pArea->m_header.m_areaType & 0x40) != 0) {
            return TRUE;
        }
    }
    return FALSE;
}

void COmnGame::ResetPendingTarget(LONG state)
{
    // The point is put back to (-1, -1) whatever state is passed, so a new pending state doesn't
    // start with the previous target's position.
    m_ptPendingTarget = CPoint(-1, -1);
    m_nPendingTargetState = state;
}
