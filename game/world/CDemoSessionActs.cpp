// CDemoSessionActs: the session acts of the demo's end-to-end runs (see the header).
#include "CDemoSessionActs.h"
#include "CDemoDirector.h"
#include "CDemoDirectorWatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "CMessageSetVariable.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSearchBitmap.h"
#include "CSearchRequest.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "SessionServices.h"
#include "win32/Ini.h"

using namespace DemoDirectorWatch;

namespace {

const char* const ACT_VARIABLE = "DM_ACT";
const char* const CHAPTER_SWITCH = "DM_CHAPTER";
const char* const FIRST_AREA = "DMAR01";
const char* const SECOND_AREA = "DMAR02";
const char* const DOOR_NAME = "DMDoor1";
const char* const CHEST_NAME = "DMChest1";
const char* const EXIT_NAME = "DMExit1";
const char* const ITEM = "DMPOTN";
// The chapter DMAR01's script raises to (it sets the chapter below it first).
constexpr LONG RAISED_CHAPTER = 2;
// The meeting places in DMAR01 (north-east of the room, far from the bandit): the host's
// characters gather at the first, every client's at the second; their places in DMAR02 after
// the exit, and the walk of act 7 there.
const CPoint HOST_PLACE(700, 100);
const CPoint CLIENT_PLACE(780, 140);
const CPoint HOST_PLACE_2(400, 520);
const CPoint CLIENT_PLACE_2(660, 560);
// Every further client's places: two machines that send their characters to one place see each
// other's stop on other cells than they do.
const CPoint OTHER_CLIENT_PLACE(620, 150);
const CPoint OTHER_CLIENT_PLACE_2(500, 600);
const CPoint LAST_WALK(780, 640);
// How far from its place a character still stands there (a group's formation spreads it).
constexpr LONG PLACE_RADIUS = 112;
// The ticks (3 s of game time) the host waits in DMAR01 before the first act: every client has
// reported its load before the host's game starts, and its world screen is up by then.
constexpr int FIRST_ACT_DELAY_TICKS = 90;
// The ticks between two tries of an order that did not take (a door click, the rest button).
constexpr int RETRY_TICKS = 150;
// The ticks the host waits after an act's screen has closed before the next act, so that every
// machine is back on its world screen.
constexpr int SETTLE_TICKS = 30;
// The ticks between two unpauses of a paused world on the host.
constexpr int UNPAUSE_TICKS = 15;
// The backpack's slots of a creature's equipment.
constexpr SHORT BACKPACK_FIRST = 18;
constexpr SHORT BACKPACK_LAST = 33;

struct SActs {
    BOOL bRead = FALSE;
    BOOL bEnabled = FALSE;
    // The host's acts, in order ("Demo Session Act List"; all of them without the key), and the
    // player it removes once they are done ("Demo Session Kick"; nobody without it).
    std::vector<LONG> aActs;
    CString sKick;
    BOOL bKicked = FALSE;
    // The act this machine took up (0: none yet) and how far its orders have come.
    LONG nAct = 0;
    int nStep = 0;
    int nTicks = 0;
    // Act 6: the ticks since this machine's characters last took the exit.
    int nExitTicks = 0;
    // The host: the act it announced, the ticks waited before the first, and the values the
    // act's end is measured against.
    LONG nAnnounced = 0;
    int nHostTicks = 0;
    BOOL bFinished = FALSE;
    LONG nChapterBefore = 0;
    LONG nDreamBefore = 0;
    int nSettleTicks = 0;
    int nPauseTicks = 0;
    DWORD nDoorSwitches = 0;
    // The client's first character, as the host saw it in act 1 (act 7 walks it).
    LONG nClientWalkerId = -1;
    // Ticks of act 6 in the second area before this machine's characters all stand still there.
    LONG nWaitTicks = 0;
    // This machine has sent its characters to its place in DMAR02 (act 6's walk there).
    BOOL bSecondAreaWalkOrdered = FALSE;
};
SActs s_acts;

LONG Global(COmnGame* pGame, const char* szName)
{
    CVariable* pVariable = pGame->GetVariables().FindKey(CString(szName));
    return pVariable != nullptr ? pVariable->m_nValue : 0;
}

void ActLine(const char* szFormat, LONG nAct)
{
    CString sLine;
    sLine.Format(szFormat, static_cast<int>(nAct));
    LogLine(sLine);
}

// The ids of the party members, by character slot, that this machine controls (bHere) or that
// another machine controls.
std::vector<LONG> Characters(COmnGame* pGame, BOOL bHere)
{
    std::vector<LONG> aIds;
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    const INT nLocal = g_pTessel->cNetwork.GetLocalPlayerLocation();
    for (SHORT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
        const LONG id = pGame->GetCharacterId(n);
        if (id != -1 && (settings.GetCharacterControlledByPlayer(n) == nLocal) == (bHere != FALSE)) {
            aIds.push_back(id);
        }
    }
    return aIds;
}

// The client that works the acts of "a client" (2, 3 and 5) when more than one has joined: the one
// that controls the party's lowest character slot outside the host's. TRUE on that client.
INT FirstClientSlot(COmnGame* pGame)
{
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    const INT nHost = g_pTessel->cNetwork.GetHostPlayerLocation();
    for (SHORT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
        const INT nController = settings.GetCharacterControlledByPlayer(n);
        if (pGame->GetCharacterId(n) != -1 && nController != nHost) {
            return nController;
        }
    }
    return -1;
}

BOOL IsFirstClient(COmnGame* pGame)
{
    const INT nFirst = FirstClientSlot(pGame);
    return nFirst != -1 && nFirst == g_pTessel->cNetwork.GetLocalPlayerLocation();
}

// The meeting place of player slot nPlayer's characters in DMAR01 (or, with bSecond, in DMAR02):
// the host's, the first client's, or every other client's.
CPoint PlaceOf(COmnGame* pGame, INT nPlayer, BOOL bSecond)
{
    if (nPlayer == g_pTessel->cNetwork.GetHostPlayerLocation()) {
        return bSecond ? HOST_PLACE_2 : HOST_PLACE;
    }
    if (nPlayer == FirstClientSlot(pGame)) {
        return bSecond ? CLIENT_PLACE_2 : CLIENT_PLACE;
    }
    return bSecond ? OTHER_CLIENT_PLACE_2 : OTHER_CLIENT_PLACE;
}

// The acts of the key's value ("1,2,6,7": each 1 to LAST_ACT, in rising order; anything else left
// out with one line); all of them for an empty value or none left.
std::vector<LONG> ActList(const char* szValue)
{
    std::vector<LONG> aActs;
    const CString sValue(szValue);
    INT nStart = 0;
    while (nStart <= sValue.GetLength()) {
        INT nEnd = sValue.Find(',', nStart);
        if (nEnd < 0) {
            nEnd = sValue.GetLength();
        }
        CString sEntry = sValue.Mid(nStart, nEnd - nStart);
        sEntry.TrimLeft();
        sEntry.TrimRight();
        nStart = nEnd + 1;
        if (sEntry.IsEmpty()) {
            continue;
        }
        char* pEnd = nullptr;
        const long nAct = strtol(static_cast<const char*>(sEntry), &pEnd, 10);
        if (*pEnd != '\0' || nAct < 1 || nAct > CDemoSessionActs::LAST_ACT
            || (!aActs.empty() && nAct <= aActs.back())) {
            CString sLine;
            sLine.Format("TKMain: session acts: entry \"%s\" of the act list left out\n",
                static_cast<const char*>(sEntry));
            LogLine(sLine);
            continue;
        }
        aActs.push_back(static_cast<LONG>(nAct));
    }
    if (aActs.empty()) {
        for (LONG n = 1; n <= CDemoSessionActs::LAST_ACT; n++) {
            aActs.push_back(n);
        }
    }
    return aActs;
}

// A player's selection: these characters alone.
void Select(COmnGame* pGame, const std::vector<LONG>& aIds)
{
    pGame->UnselectAll();
    for (size_t n = 0; n < aIds.size(); n++) {
        pGame->SelectCharacter(aIds[n], FALSE);
    }
    pGame->UpdateActionBar();
}

// The selected characters walk to the point, as a click on the ground sends them.
void ClickGround(COmnGame* pGame, const std::vector<LONG>& aIds, const CPoint& pt)
{
    CGameArea* pArea = pGame->GetVisibleArea();
    if (pArea == nullptr || aIds.empty()) {
        return;
    }
    Select(pGame, aIds);
    pArea->OnActionButtonClickGround(pt);
}

// A left click on the object with the characters selected, as the area gives it.
void ClickObject(COmnGame* pGame, const std::vector<LONG>& aIds, LONG id)
{
    Select(pGame, aIds);
    CGameObject* pObject = id == -1 ? nullptr : Share(pGame, id);
    if (pObject == nullptr) {
        return;
    }
    pObject->OnLeftClick(pObject->GetPos());
    Unshare(pGame, id);
}

// The first object of the type on the area's lists whose script name is szName; -1 when none.
LONG FindNamed(COmnGame* pGame, CGameArea* pArea, BYTE nType, const char* szName)
{
    for (LONG id : AreaObjects(pArea)) {
        CGameObject* pObject = Share(pGame, id);
        if (pObject == nullptr) {
            continue;
        }
        BOOL bNamed = FALSE;
        if (pObject->GetObjectType() == nType) {
            switch (nType) {
            case CGameObject::TYPE_DOOR:
                bNamed = static_cast<CGameDoor*>(pObject)->m_scriptName.CompareNoCase(szName) == 0;
                break;
            case CGameObject::TYPE_CONTAINER:
                bNamed = static_cast<CGameContainer*>(pObject)->m_scriptName.CompareNoCase(szName) == 0;
                break;
            case CGameObject::TYPE_TRIGGER: {
                const char* szOwn = static_cast<CGameTrigger*>(pObject)->m_scriptName;
                bNamed = CString(szOwn, static_cast<int>(strnlen(szOwn, sizeof(CGameTrigger::m_scriptName))))
                             .CompareNoCase(szName)
                    == 0;
                break;
            }
            default:
                break;
            }
        }
        Unshare(pGame, id);
        if (bNamed) {
            return id;
        }
    }
    return -1;
}

// The door: whether it stands open, and how often it has changed shape.
BOOL ReadDoor(COmnGame* pGame, LONG id, BOOL& bOpen, DWORD& nSwitches)
{
    CGameObject* pObject = id == -1 ? nullptr : Share(pGame, id);
    if (pObject == nullptr) {
        return FALSE;
    }
    const CGameDoor* pDoor = static_cast<CGameDoor*>(pObject);
    bOpen = pDoor->IsOpen();
    nSwitches = pDoor->m_nShapeSwitches;
    Unshare(pGame, id);
    return TRUE;
}

// TRUE when the creature neither walks nor waits for a path.
BOOL IsStill(const CGameSprite& sprite)
{
    return sprite.m_pPath == nullptr && sprite.m_currentSearchRequest == nullptr
        && sprite.m_nSequence != CGameSprite::SEQ_WALK;
}

// TRUE when the creature stands still with no action: an order given to it is over. The door
// is a toggle, so a click is given again only to an idle walker (a slow machine is still on its
// way).
BOOL IsIdle(COmnGame* pGame, LONG id)
{
    CGameObject* pObject = Share(pGame, id);
    if (pObject == nullptr) {
        return FALSE;
    }
    const CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
    const BOOL bIdle = IsStill(*pSprite) && pSprite->m_curAction.m_actionID == CAIACTION_NO_ACTION;
    Unshare(pGame, id);
    return bIdle;
}

BOOL StandsStill(COmnGame* pGame, LONG id)
{
    CGameObject* pObject = Share(pGame, id);
    if (pObject == nullptr) {
        return FALSE;
    }
    const BOOL bStill = IsStill(*static_cast<CGameSprite*>(pObject));
    Unshare(pGame, id);
    return bStill;
}

// TRUE when the creature stands still within PLACE_RADIUS of the place, in the area named.
BOOL StandsAt(COmnGame* pGame, LONG id, const CPoint& place, const char* szArea)
{
    CGameObject* pObject = Share(pGame, id);
    if (pObject == nullptr) {
        return FALSE;
    }
    const CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
    const CGameArea* pArea = pSprite->GetArea();
    const LONG dx = pSprite->m_pos.x - place.x;
    const LONG dy = pSprite->m_pos.y - place.y;
    const BOOL bThere = IsStill(*pSprite) && pArea != nullptr && pArea->m_resRef == CResRef(szArea)
        && dx * dx + dy * dy <= PLACE_RADIUS * PLACE_RADIUS;
    Unshare(pGame, id);
    return bThere;
}

// Every party member stands at its controller's meeting place in szArea (bSecond: DMAR02's).
BOOL AllAtPlaces(COmnGame* pGame, BOOL bSecond, const char* szArea)
{
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    BOOL bAll = TRUE;
    for (SHORT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
        const LONG id = pGame->GetCharacterId(n);
        if (id != -1) {
            bAll = bAll
                && StandsAt(
                    pGame, id, PlaceOf(pGame, settings.GetCharacterControlledByPlayer(n), bSecond), szArea);
        }
    }
    return bAll;
}

BOOL InArea(COmnGame* pGame, LONG id, const char* szArea)
{
    CGameObject* pObject = Share(pGame, id);
    if (pObject == nullptr) {
        return FALSE;
    }
    const CGameArea* pArea = pObject->GetArea();
    const BOOL bIn = pArea != nullptr && pArea->m_resRef == CResRef(szArea);
    Unshare(pGame, id);
    return bIn;
}

// The first empty backpack slot of the creature; -1 when none.
SHORT EmptyBackpackSlot(COmnGame* pGame, LONG id)
{
    CGameObject* pObject = Share(pGame, id);
    if (pObject == nullptr) {
        return -1;
    }
    SHORT nFree = -1;
    const CGameSpriteEquipment& equipment = static_cast<CGameSprite*>(pObject)->m_equipment;
    for (SHORT n = BACKPACK_FIRST; n <= BACKPACK_LAST && nFree == -1; n++) {
        nFree = equipment.m_items[n] == nullptr ? n : -1;
    }
    Unshare(pGame, id);
    return nFree;
}

BOOL HoldsItem(COmnGame* pGame, LONG id, const char* szItem)
{
    CGameObject* pObject = Share(pGame, id);
    if (pObject == nullptr) {
        return FALSE;
    }
    BOOL bHolds = FALSE;
    const CGameSpriteEquipment& equipment = static_cast<CGameSprite*>(pObject)->m_equipment;
    for (INT n = 0; n < CGameSpriteEquipment::NUM_SLOTS && !bHolds; n++) {
        bHolds = equipment.m_items[n] != nullptr && equipment.m_items[n]->GetResRef() == CResRef(szItem);
    }
    Unshare(pGame, id);
    return bHolds;
}

BOOL ContainerHolds(COmnGame* pGame, LONG id, const char* szItem)
{
    CGameObject* pObject = id == -1 ? nullptr : Share(pGame, id);
    if (pObject == nullptr) {
        return FALSE;
    }
    BOOL bHolds = FALSE;
    auto* pContainer = static_cast<CGameContainer*>(pObject);
    for (SHORT n = 0; n < pContainer->GetSlotCount() && !bHolds; n++) {
        const CItem* pItem = pContainer->GetItem(n);
        bHolds = pItem != nullptr && pItem->GetResRef() == CResRef(szItem);
    }
    Unshare(pGame, id);
    return bHolds;
}

// The portrait (party position) of a member; -1 when none.
SHORT Portrait(COmnGame* pGame, LONG id)
{
    for (SHORT n = 0; n < pGame->m_nCharacters && n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
        if (pGame->m_characterPortraits[n] == id) {
            return n;
        }
    }
    return -1;
}

void TakeUp(LONG nAct)
{
    s_acts.nAct = nAct;
    s_acts.nStep = 0;
    s_acts.nTicks = 0;
    s_acts.nExitTicks = 0;
    ActLine("TKMain: session act %d\n", nAct);
}

void Announce(COmnGame* pGame, LONG nAct)
{
    const LONG id = pGame->GetCharacterId(0);
    g_pTavrelTessel->m_cMessageHandler.AddMessage(
        new CMessageSetVariable(CString("GLOBAL"), CString(ACT_VARIABLE), nAct, 0, id, id), FALSE);
    s_acts.nAnnounced = nAct;
    s_acts.nSettleTicks = 0;
    // The host takes the act up at once (its own variable changes when the message runs).
    TakeUp(nAct);
}

// ---- the orders of each act on this machine -------------------------------------------------------

void WalkHere(COmnGame* pGame)
{
    ClickGround(
        pGame, Characters(pGame, TRUE), PlaceOf(pGame, g_pTessel->cNetwork.GetLocalPlayerLocation(), FALSE));
}

// Act 2: the client's first character uses the door until it has been shut and opened again.
void DoorOrders(COmnGame* pGame, CGameArea* pArea)
{
    const std::vector<LONG> aMine = Characters(pGame, TRUE);
    const LONG idDoor = FindNamed(pGame, pArea, CGameObject::TYPE_DOOR, DOOR_NAME);
    BOOL bOpen = FALSE;
    DWORD nSwitches = 0;
    if (aMine.empty() || !ReadDoor(pGame, idDoor, bOpen, nSwitches)) {
        return;
    }
    const std::vector<LONG> aWalker(1, aMine[0]);
    switch (s_acts.nStep) {
    case 0:
        // Shut first when it stands open, so that the opening is seen.
        s_acts.nDoorSwitches = nSwitches;
        ClickObject(pGame, aWalker, idDoor);
        s_acts.nStep = bOpen ? 1 : 2;
        s_acts.nTicks = 0;
        break;
    case 1:
        if (!bOpen && nSwitches != s_acts.nDoorSwitches) {
            s_acts.nDoorSwitches = nSwitches;
            ClickObject(pGame, aWalker, idDoor);
            s_acts.nStep = 2;
            s_acts.nTicks = 0;
        } else if (IsIdle(pGame, aMine[0]) && ++s_acts.nTicks >= RETRY_TICKS) {
            // The click did not take (the walker stands idle and the door has not moved).
            s_acts.nStep = 0;
        }
        break;
    case 2:
        if (bOpen && nSwitches != s_acts.nDoorSwitches) {
            WalkHere(pGame);
            s_acts.nStep = 3;
        } else if (!bOpen && IsIdle(pGame, aMine[0]) && ++s_acts.nTicks >= RETRY_TICKS) {
            s_acts.nTicks = 0;
            ClickObject(pGame, aWalker, idDoor);
        }
        break;
    default:
        break;
    }
}

// Act 3: the chest's potion taken, then dropped into the backpack of the host's first character
// (the controlling machine carries out each exchange).
void ItemOrders(COmnGame* pGame, CGameArea* pArea)
{
    const LONG idChest = FindNamed(pGame, pArea, CGameObject::TYPE_CONTAINER, CHEST_NAME);
    const std::vector<LONG> aOthers = Characters(pGame, FALSE);
    const std::vector<LONG> aMine = Characters(pGame, TRUE);
    if (idChest == -1 || aOthers.empty() || aMine.empty()) {
        return;
    }
    s_acts.nStep = 1;
    CItem* pCursor = nullptr;
    STRREF nError = -1;
    if (!pGame->SwapItemContainer(idChest, 0, &pCursor, &nError, 1, FALSE) || pCursor == nullptr) {
        LogLine("TKMain: session act 3: the chest gave nothing\n");
        return;
    }
    const SHORT nTarget = Portrait(pGame, aOthers[0]);
    const SHORT nSlot = EmptyBackpackSlot(pGame, aOthers[0]);
    if (nTarget != -1 && nSlot != -1) {
        pGame->SwapItemBackpack(nTarget, &pCursor, nSlot, &nError, 1, FALSE, FALSE);
    }
    if (pCursor != nullptr) {
        // Refused: the potion goes into this machine's own first character's backpack.
        LogLine("TKMain: session act 3: the drop was refused\n");
        const SHORT nOwn = Portrait(pGame, aMine[0]);
        const SHORT nOwnSlot = EmptyBackpackSlot(pGame, aMine[0]);
        if (nOwn == -1 || nOwnSlot == -1
            || !pGame->SwapItemBackpack(nOwn, &pCursor, nOwnSlot, &nError, 1, FALSE, FALSE)) {
            delete pCursor;
        }
    }
}

void RestOrders(COmnGame* pGame)
{
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (pWorld == nullptr || (s_acts.nStep == 1 && ++s_acts.nTicks < RETRY_TICKS)) {
        return;
    }
    s_acts.nStep = 1;
    s_acts.nTicks = 0;
    STRREF nReason = -1;
    if (!pGame->CanRest(&nReason, FALSE)) {
        CString sLine;
        sLine.Format("TKMain: session act 5: no rest (%ld)\n", static_cast<long>(nReason));
        LogLine(sLine);
        return;
    }
    s_acts.nStep = 2;
    pWorld->OnRestButtonClick();
}

// One line per character of what it is doing, for a run that stalls.
void LogStates(COmnGame* pGame, const std::vector<LONG>& aIds)
{
    for (LONG id : aIds) {
        CGameObject* pObject = Share(pGame, id);
        if (pObject == nullptr) {
            continue;
        }
        const CGameSprite& sprite = *static_cast<CGameSprite*>(pObject);
        const CSearchRequest* pRequest = sprite.m_currentSearchRequest;
        CString sLine;
        sLine.Format("TKMain: session act %ld step %ld: %s at %ld.%ld in %s, sequence %d, path %s, search %d, action %d\n",
            static_cast<long>(s_acts.nAct), static_cast<long>(s_acts.nStep), static_cast<const char*>(sprite.GetScriptName()),
            static_cast<long>(sprite.m_pos.x / CSearchBitmap::GRID_SQUARE_SIZEX),
            static_cast<long>(sprite.m_pos.y / CSearchBitmap::GRID_SQUARE_SIZEY),
            sprite.GetArea() != nullptr ? static_cast<const char*>(sprite.GetArea()->m_resRef.GetResRefStr()) : "-",
            static_cast<int>(sprite.m_nSequence), sprite.m_pPath != nullptr ? "yes" : "no",
            pRequest != nullptr ? static_cast<int>(pRequest->m_serviceState) : -1,
            static_cast<int>(sprite.m_curAction.m_actionID));
        Unshare(pGame, id);
        LogLine(sLine);
    }
}

// Act 6: the exit taken; once this machine's characters stand in DMAR02 they walk on to this
// machine's place there.
void ExitOrders(COmnGame* pGame, CGameArea* pArea)
{
    const std::vector<LONG> aMine = Characters(pGame, TRUE);
    if (s_acts.nStep == 0) {
        // Taken again while the party moved on: the walk in DMAR02 follows.
        if (pArea->m_resRef == CResRef(SECOND_AREA)) {
            s_acts.nStep = 1;
            return;
        }
        const LONG idExit = FindNamed(pGame, pArea, CGameObject::TYPE_TRIGGER, EXIT_NAME);
        if (idExit != -1) {
            ClickObject(pGame, aMine, idExit);
            s_acts.nStep = 1;
        }
        return;
    }
    BOOL bArrived = pArea->m_resRef == CResRef(SECOND_AREA) && !aMine.empty();
    for (LONG id : aMine) {
        bArrived = bArrived && InArea(pGame, id, SECOND_AREA) && StandsStill(pGame, id);
    }
    if (!(pArea->m_resRef == CResRef(SECOND_AREA)) && ++s_acts.nExitTicks >= RETRY_TICKS) {
        // Still in DMAR01: the exit told this machine's characters to gather while the others had
        // not come yet (as this machine saw them); they take the exit again, as a player would.
        s_acts.nExitTicks = 0;
        s_acts.nStep = 0;
        return;
    }
    if (s_acts.nStep == 2) {
        // An order given while the area was still coming up (the world paused, the characters
        // placed again) can be lost: characters that stand still away from their places are
        // ordered again.
        const CPoint place = PlaceOf(pGame, g_pTessel->cNetwork.GetLocalPlayerLocation(), TRUE);
        BOOL bThere = TRUE;
        for (LONG id : aMine) {
            bThere = bThere && StandsAt(pGame, id, place, SECOND_AREA);
        }
        if (bArrived && !bThere && ++s_acts.nTicks >= RETRY_TICKS) {
            LogLine("TKMain: session act 6: ordered again\n");
            s_acts.nTicks = 0;
            s_acts.nStep = 1;
        }
        if (!bThere && ++s_acts.nWaitTicks % (4 * RETRY_TICKS) == 0) {
            LogStates(pGame, aMine);
        }
        return;
    }
    if (bArrived && ++s_acts.nTicks >= SETTLE_TICKS) {
        ClickGround(pGame, aMine, PlaceOf(pGame, g_pTessel->cNetwork.GetLocalPlayerLocation(), TRUE));
        s_acts.nStep = 2;
        s_acts.nTicks = 0;
        s_acts.bSecondAreaWalkOrdered = TRUE;
    }
    if (!bArrived && pArea->m_resRef == CResRef(SECOND_AREA) && ++s_acts.nWaitTicks % (4 * RETRY_TICKS) == 0) {
        // A run that stalls here tells what this machine's characters are doing.
        LogStates(pGame, aMine);
    }
}

void LastWalkOrders(COmnGame* pGame)
{
    const LONG id = s_acts.nClientWalkerId;
    const std::vector<LONG> aMine = Characters(pGame, TRUE);
    BOOL bMine = FALSE;
    for (LONG idMine : aMine) {
        bMine = bMine || idMine == id;
    }
    if (!bMine) {
        return;
    }
    if (s_acts.nStep == 1) {
        // Taking the character over places it again (its actions cleared), which can swallow an
        // order given just before: one that stands still elsewhere is sent again.
        if (StandsStill(pGame, id) && !StandsAt(pGame, id, LAST_WALK, SECOND_AREA) && ++s_acts.nTicks >= RETRY_TICKS) {
            s_acts.nTicks = 0;
            s_acts.nStep = 0;
        }
        return;
    }
    ClickGround(pGame, std::vector<LONG>(1, id), LAST_WALK);
    s_acts.nStep = 1;
    s_acts.nTicks = 0;
}

void GiveOrders(COmnGame* pGame, CGameArea* pArea)
{
    const BOOL bHost = SessionServices::IsHost();
    switch (s_acts.nAct) {
    case 1:
        if (s_acts.nStep == 0) {
            WalkHere(pGame);
            s_acts.nStep = 1;
        }
        break;
    case 2:
        if (!bHost && IsFirstClient(pGame)) {
            DoorOrders(pGame, pArea);
        }
        break;
    case 3:
        if (!bHost && s_acts.nStep == 0 && IsFirstClient(pGame)) {
            ItemOrders(pGame, pArea);
        }
        break;
    case 4:
        if (bHost && s_acts.nStep == 0) {
            s_acts.nStep = 1;
            CDemoDirector::ThrowSwitch(pGame->GetVariables(), CHAPTER_SWITCH);
        }
        break;
    case 5:
        if (!bHost && s_acts.nStep < 2 && IsFirstClient(pGame)) {
            RestOrders(pGame);
        }
        break;
    case 6:
        ExitOrders(pGame, pArea);
        break;
    case 7:
        if (bHost) {
            LastWalkOrders(pGame);
        } else if (!s_acts.bSecondAreaWalkOrdered) {
            // The host ends act 6 once its copies stand within reach of their places, and the
            // entry point of DMAR02 may already be within reach of a client's place: a client
            // whose walk there had not been ordered yet gives it now.
            ExitOrders(pGame, pArea);
        }
        break;
    default:
        break;
    }
}

// ---- the host's measure of each act -------------------------------------------------------------

// The chapter and dream screens are selected and left on this thread, and the acts are looked at
// only while the world screen is active: a change seen here means the screen has come and gone.
// Then a while for every machine to be back.
BOOL Settled()
{
    return ++s_acts.nSettleTicks >= SETTLE_TICKS;
}

BOOL ActDone(COmnGame* pGame, CGameArea* pArea)
{
    switch (s_acts.nAnnounced) {
    case 1: {
        const BOOL bAll = AllAtPlaces(pGame, FALSE, FIRST_AREA);
        const std::vector<LONG> aOthers = Characters(pGame, FALSE);
        if (bAll && !aOthers.empty()) {
            s_acts.nClientWalkerId = aOthers[0];
        }
        return bAll && !aOthers.empty();
    }
    case 2: {
        BOOL bOpen = FALSE;
        DWORD nSwitches = 0;
        const BOOL bDoor
            = ReadDoor(pGame, FindNamed(pGame, pArea, CGameObject::TYPE_DOOR, DOOR_NAME), bOpen, nSwitches);
        if (s_acts.nStep == 0) {
            // The first look (the host gives no order of its own in this act).
            s_acts.nStep = 1;
            s_acts.nDoorSwitches = nSwitches;
            return FALSE;
        }
        // Opened after a change (two when it was open), and the walker back at the meeting place.
        return bDoor && bOpen && nSwitches >= s_acts.nDoorSwitches + 2 && s_acts.nClientWalkerId != -1
            && StandsAt(pGame, s_acts.nClientWalkerId, CLIENT_PLACE, FIRST_AREA);
    }
    case 3: {
        const std::vector<LONG> aMine = Characters(pGame, TRUE);
        const LONG idChest = FindNamed(pGame, pArea, CGameObject::TYPE_CONTAINER, CHEST_NAME);
        return !aMine.empty() && HoldsItem(pGame, aMine[0], ITEM) && !ContainerHolds(pGame, idChest, ITEM);
    }
    case 4:
        return Global(pGame, "CHAPTER") >= RAISED_CHAPTER && Global(pGame, "CHAPTER") > s_acts.nChapterBefore
            && Settled();
    case 5:
        return Global(pGame, "DREAM") != s_acts.nDreamBefore && Settled();
    case 6: {
        return !Characters(pGame, FALSE).empty() && pArea->m_resRef == CResRef(SECOND_AREA)
            && AllAtPlaces(pGame, TRUE, SECOND_AREA);
    }
    case 7:
        return s_acts.nAct == 7 && s_acts.nStep == 1
            && StandsAt(pGame, s_acts.nClientWalkerId, LAST_WALK, SECOND_AREA);
    default:
        return FALSE;
    }
}

void HostStep(COmnGame* pGame, CGameArea* pArea)
{
    if (s_acts.bFinished) {
        // The player the run names is removed once, as the lobby's kick button does.
        if (!s_acts.sKick.IsEmpty() && !s_acts.bKicked) {
            s_acts.bKicked = TRUE;
            if (!g_pTavrelTessel->m_cTavrelMessage.KickPlayer(s_acts.sKick)) {
                LogLine("TKMain: session acts: " + s_acts.sKick + " could not be removed\n");
            }
        }
        return;
    }
    if (s_acts.nAnnounced == 0) {
        if (!(pArea->m_resRef == CResRef(FIRST_AREA)) || ++s_acts.nHostTicks < FIRST_ACT_DELAY_TICKS) {
            return;
        }
        Announce(pGame, s_acts.aActs.front());
        return;
    }
    // The act counts only once this machine has taken it up itself.
    if (s_acts.nAct != s_acts.nAnnounced || !ActDone(pGame, pArea)) {
        return;
    }
    ActLine("TKMain: session act %d done\n", s_acts.nAnnounced);
    const auto next = std::upper_bound(s_acts.aActs.begin(), s_acts.aActs.end(), s_acts.nAnnounced);
    if (next == s_acts.aActs.end()) {
        s_acts.bFinished = TRUE;
        LogLine("TKMain: session acts done\n");
        return;
    }
    s_acts.nChapterBefore = Global(pGame, "CHAPTER");
    s_acts.nDreamBefore = Global(pGame, "DREAM");
    Announce(pGame, *next);
}

} // namespace

void CDemoSessionActs::VariableSet(COmnGame* pGame, const char* szScope, const char* szName)
{
    if (!s_acts.bEnabled || pGame == nullptr || strcmp(szScope, "GLOBAL") != 0 || strcmp(szName, ACT_VARIABLE) != 0) {
        return;
    }
    // Only while the world screen is up: a number that comes while another screen (the chapter
    // an act raised) is still closing is taken up by the world's next tick, after it closed.
    if (g_pTavrelTessel == nullptr || g_pTavrelTessel->GetScreenWorld() == nullptr
        || g_pTavrelTessel->m_pActiveEngine != g_pTavrelTessel->GetScreenWorld()) {
        return;
    }
    const LONG nAct = Global(pGame, ACT_VARIABLE);
    if (nAct > s_acts.nAct && nAct <= LAST_ACT) {
        TakeUp(nAct);
    }
}

void CDemoSessionActs::Tick(COmnGame* pGame)
{
    if (!s_acts.bRead) {
        s_acts.bRead = TRUE;
        s_acts.bEnabled = GetPrivateProfileInt(
                              "Program Options", "Demo Session Acts", 0, g_pTavrelTessel->GetIniFileName())
            == 1;
        char szValue[256];
        GetPrivateProfileString("Program Options", "Demo Session Act List", "", szValue, sizeof(szValue),
            g_pTavrelTessel->GetIniFileName());
        s_acts.aActs = ActList(szValue);
        GetPrivateProfileString("Program Options", "Demo Session Kick", "", szValue, sizeof(szValue),
            g_pTavrelTessel->GetIniFileName());
        s_acts.sKick = szValue;
    }
    if (!s_acts.bEnabled || pGame == nullptr || !pGame->m_bGameLoaded || !SessionServices::InSession()
        || g_pTessel == nullptr) {
        return;
    }
    // Acts only go forward (the host's own variable follows its announcement a little later). An
    // act is taken up on any screen (a client may be on the chapter screen the act raised when
    // its number comes); its orders wait for the world screen.
    const LONG nAct = Global(pGame, ACT_VARIABLE);
    if (nAct > s_acts.nAct && nAct <= LAST_ACT) {
        TakeUp(nAct);
    }
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    CGameArea* pArea = pGame->GetVisibleArea();
    if (pWorld == nullptr || pArea == nullptr || g_pTavrelTessel->m_pActiveEngine != pWorld) {
        return;
    }
    if (SessionServices::IsHost()) {
        // A paused world would hold every order: the host lets it run again, as its pause key
        // does (every half second, past the pause guard of a fresh pause).
        if (pWorld->m_bPaused && !pWorld->m_bHardPaused && ++s_acts.nPauseTicks % UNPAUSE_TICKS == 0) {
            LogLine("TKMain: session acts: the host lets the paused world run\n");
            pWorld->TogglePauseGame(TRUE, TRUE, 0);
        }
        HostStep(pGame, pArea);
    }
    if (s_acts.nAct >= 1) {
        GiveOrders(pGame, pArea);
    }
}
