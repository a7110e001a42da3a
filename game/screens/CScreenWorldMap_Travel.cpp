// CScreenWorldMap: the journey: its route and time, encounters on the road, the auto-save and the
// hand-over to the area transition.
#include "CScreenWorldMap.h"

#include <cstring>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSound.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CWorldMap.h"
#include "SessionServices.h"
#include "TsAssert.h"

namespace {

COmnGame* Game()
{
    // Yields null while there is no application object, so code that can run without a game has to
    // test the result.
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The bounty variant of an encounter area replaces the last two characters of its name.
const char* const BOUNTY_SUFFIX = "10";

BOOL IsTravellable(const CWorldMapArea* pArea)
{
    // A null area counts as not travellable, which lets a failed lookup be passed straight in.
    return pArea != nullptr && (pArea->m_dwFlags & CWORLDMAPAREA_FLAGS_VISIBLE) != 0
        && (pArea->m_dwFlags & CWORLDMAPAREA_FLAGS_REACHABLE) != 0;
}

// The ticks of nUnits travel units, saturating instead of wrapping.
DWORD UnitTicks(DWORD nUnits)
{
    // The product is formed in 64 bits; a 32-bit product would wrap before the comparison could
    // notice it.
    const ULONGLONG n = static_cast<ULONGLONG>(nUnits) * CScreenWorldMap::TRAVEL_UNIT_TICKS;
    // The cap is 0xFFFFFFFE because GetTravelTime returns 0xFFFFFFFF for "no route"; a very long
    // journey must stay distinct from that.
    return n > 0xFFFFFFFEull ? 0xFFFFFFFEu : static_cast<DWORD>(n);
}

DWORD AddTicks(DWORD a, DWORD b)
{
    // Either operand may already be capped. 0xFFFFFFFE plus 1 comes back as 0xFFFFFFFE, so a
    // running total stays at the cap.
    const ULONGLONG n = static_cast<ULONGLONG>(a) + b;
    return n > 0xFFFFFFFEull ? 0xFFFFFFFEu : static_cast<DWORD>(n);
}

} // namespace

// The bits are tested in the order 1, 4, 8, 2 and the first one set wins: flags 6 (4 and 2) give
// 8, not 4. With none of them set the heading still gets a usable value, and FALSE lets the caller
// warn.
BOOL CScreenWorldMap::GetHeadingFromEntryFlags(DWORD dwFlags, WORD& nHeading)
{
    if ((dwFlags & 1) != 0) {
        nHeading = 0;
    } else if ((dwFlags & 4) != 0) {
        nHeading = 8;
    } else if ((dwFlags & 8) != 0) {
        nHeading = 12;
    } else if ((dwFlags & 2) != 0) {
        nHeading = 4;
    } else {
        nHeading = HEADING_ENCOUNTER;
        return FALSE;
    }
    return TRUE;
}

// Finds the area a route begins in. nTime receives what is left of a link the party stands on, and
// nReturnLink the link that leads back to its source. Callers leave both that link and the current
// one out of their totals, because nTime already covers them.
BOOL CScreenWorldMap::GetTravelStart(DWORD nTarget, DWORD& nStart, LONG& nReturnLink, DWORD& nTime)
{
    COmnGame* pGame = Game();
    CWorldMap& map = pGame->GetWorldMap();
    nReturnLink = -1;
    nTime = 0;
    if (m_nCurrentLink >= 0) {
        const LONG nSource = map.GetAreaOfLink(0, static_cast<DWORD>(m_nCurrentLink));
        // Both conditions must hold before the link itself is fetched below.
        if (nSource < 0 || static_cast<DWORD>(m_nCurrentLink) >= map.GetMap(0)->m_nLinks) {
            return FALSE;
        }
        CWorldMapLinks* pLink = map.GetLink(0, static_cast<DWORD>(m_nCurrentLink));
        nStart = static_cast<DWORD>(nSource);
        if (nTarget == nStart) {
            // Turning back: the route is taken from the far end, so that start and target differ
            // and the callers do not treat the journey as one that goes nowhere.
            nStart = pLink->m_nArea;
            nReturnLink = map.GetLinkBetween(0, nStart, nTarget);
        }
        // TravelTo charged the first half of the link when the encounter stopped the party, so the
        // other half remains. With a distance of 4, that is 2 units in either direction.
        nTime = UnitTicks(pLink->m_nDistance) / 2;
        return TRUE;
    }
    if (!map.FindArea(0, m_cCurrentArea, &nStart)) {
        TESSEL_ASSERT(FALSE);
        return FALSE;
    }
    return TRUE;
}

// Adds up the route without rolling for encounters. It borrows m_pPath, the member TravelTo also
// uses, and leaves it null on return from a completed sum. 0xFFFFFFFF means that no time can be
// given.
DWORD CScreenWorldMap::GetTravelTime(DWORD nArea)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr || pGame->GetWorldMap().GetNumMaps() == 0) {
        return 0xFFFFFFFF;
    }
    CWorldMap& map = pGame->GetWorldMap();
    DWORD nStart = 0;
    LONG nReturnLink = -1;
    DWORD nTime = 0;
    if (!GetTravelStart(nArea, nStart, nReturnLink, nTime)) {
        return 0xFFFFFFFF;
    }
    // A party standing in the target area gets 0 ticks here, before visibility is looked at.
    if (nArea == nStart) {
        return nTime;
    }
    // Routes join visible areas only.
    if (nArea >= map.GetNumAreas(0) || (map.GetArea(0, nArea)->m_dwFlags & CWORLDMAPAREA_FLAGS_VISIBLE) == 0
        || (map.GetArea(0, nStart)->m_dwFlags & CWORLDMAPAREA_FLAGS_VISIBLE) == 0) {
        return 0xFFFFFFFF;
    }
    // A list left from an earlier call is released before the pointer is overwritten; deleting
    // null does nothing.
    delete m_pPath;
    m_pPath = map.FindPath(0, nStart, nArea);
    if (m_pPath == nullptr) {
        return 0xFFFFFFFF;
    }
    for (int n = 0; n < m_pPath->GetCount(); n++) {
        const LONG nLink = static_cast<LONG>(m_pPath->GetAt(n));
        // Half of this link is in nTime already. Halted on a link of distance 4 with one of
        // distance 3 to follow, the party needs 2 + 3 = 5 units.
        if (nLink == m_nCurrentLink || nLink == nReturnLink) {
            continue;
        }
        nTime = AddTicks(nTime, UnitTicks(map.GetLink(0, static_cast<DWORD>(nLink))->m_nDistance));
    }
    delete m_pPath;
    m_pPath = nullptr;
    return nTime;
}

// TravelTo calls this before it writes the destination into the save state. Nothing is saved
// without a visible area, on a client, or when bit 0 of the area's header flags is set.
void CScreenWorldMap::AutoSave()
{
    COmnGame* pGame = Game();
    CGameArea* pVisible = pGame->GetVisibleArea();
    if (pVisible == nullptr || (pVisible->m_header.m_flags & 1) != 0 || SessionServices::IsClient()) {
        return;
    }
    // SaveGame is given no name, so the reserved one has to be in place first.
    pGame->m_sSaveGame = pGame->GetReservedSaveName(pGame->m_bExpansionCampaign ? 3 : 0);
    pGame->SaveGame(TRUE, FALSE, TRUE);
}

// Checks the journey, walks its links and then carries it out. Until a route is found, a refused
// call returns without touching sound, save state or encounter chances. Past that point the order
// counts: auto-save, encounter chance, save state, and then either the request to the host or the
// local arrival.
void CScreenWorldMap::TravelTo(DWORD nArea)
{
    // 1.
    CResRef destination;
    BOOL bEncounter = FALSE;
    LONG nGameLink = -1;
    DWORD nTime = 0;
    CString sEntry;
    WORD nHeading = HEADING_ENCOUNTER;
    // 2. The party's reputation, read under the first member's exclusive access.
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame->m_nCharacters <= 0) {
        return;
    }
    const LONG idFirst = pGame->m_characterPortraits[0];
    CGameObject* pFirst = nullptr;
    BYTE rc;
    // SHARED and DENIED are taken as passing states and retried; another failure gives up the
    // journey.
    do {
        rc = pGame->GetObjectArray().GetDeny(idFirst, CGameObjectArray::THREAD_ASYNCH, &pFirst, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        return;
    }
    // The value is copied and the object released at once, so the lock is not held during the
    // walk. A stored 125 becomes 12.
    const SHORT nReputation = static_cast<SHORT>(pGame->m_nReputation / 10);
    pGame->GetObjectArray().ReleaseDeny(idFirst, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    // 3.
    if (!IsTravelPossible()) {
        return;
    }
    CWorldMap& map = pGame->GetWorldMap();
    // nArea has to be in range before GetArea is called with it below.
    if (map.GetNumMaps() == 0 || nArea >= map.GetNumAreas(0)) {
        return;
    }
    // 4.
    DWORD nStart = 0;
    LONG nReturnLink = -1;
    if (!GetTravelStart(nArea, nStart, nReturnLink, nTime)) {
        return;
    }
    if (!IsTravellable(map.GetArea(0, nArea))) {
        return;
    }
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    // 5. The area the party stands in: the map closes, nothing else happens.
    if (nArea == nStart) {
        StopWorldMap(FALSE);
        TESSEL_ASSERT(pWorld != NULL);
        SelectEngine(pWorld);
        return;
    }
    // 6. Routes join visible areas only.
    if ((map.GetArea(0, nStart)->m_dwFlags & CWORLDMAPAREA_FLAGS_VISIBLE) == 0) {
        return;
    }
    delete m_pPath;
    m_pPath = map.FindPath(0, nStart, nArea);
    if (m_pPath == nullptr) {
        return;
    }
    // 7. The walk along the route.
    LONG nLastLink = -1;
    // An encounter ends the walk, so later links are neither charged nor rolled for.
    for (int n = 0; n < m_pPath->GetCount() && !bEncounter; n++) {
        const LONG nLink = static_cast<LONG>(m_pPath->GetAt(n));
        CWorldMapLinks* pLink = map.GetLink(0, static_cast<DWORD>(nLink));
        // Recorded before the skip below, so a route made up of just the skipped link still
        // supplies an entry point and a heading.
        nLastLink = nLink;
        // The link the party was stopped on costs no further time and gets no second encounter
        // roll.
        if (nLink == m_nCurrentLink || nLink == nReturnLink) {
            continue;
        }
        CResRef aCandidates[CWorldMapLinks::ENCOUNTERS];
        INT nCandidates = 0;
        for (INT e = 0; e < CWorldMapLinks::ENCOUNTERS; e++) {
            const CResRef candidate(pLink->m_resEncounter[e]);
            // Names for which the game already returns an area are left out of the draw.
            if (!candidate.IsEmpty() && pGame->GetArea(candidate.GetResRefStr()) == nullptr) {
                aCandidates[nCandidates++] = candidate;
            }
        }
        // The count is tested first, which also keeps the modulo below from dividing by zero. The
        // roll ends at 100, so a chance of 101 or more is certain, while 100 can still miss.
        if (nCandidates > 0 && static_cast<DWORD>(Roll() % 101) < pLink->m_nEncounterChance) {
            CString sName = aCandidates[Roll() % nCandidates].GetResRefStr();
            // A second roll against the reputation's table entry picks the bounty variant: AB1200
            // turns into AB1210. The length test keeps the count given to Left from going
            // negative.
            if (Roll() % 100 < pGame->GetRuleTables().GetBountyChance(static_cast<WORD>(nReputation))
                && sName.GetLength() >= 2) {
                sName = sName.Left(sName.GetLength() - 2) + BOUNTY_SUFFIX;
            }
            destination = CResRef(sName);
            // The party stops halfway. With links of 4 and 6 and an encounter on the second, the
            // total is 4 + 3 = 7 units.
            nTime = AddTicks(nTime, UnitTicks(pLink->m_nDistance) / 2);
            nHeading = HEADING_ENCOUNTER;
            sEntry = CString();
            bEncounter = TRUE;
            nGameLink = nLink;
        } else {
            nTime = AddTicks(nTime, UnitTicks(pLink->m_nDistance));
        }
    }
    // 8.
    if (!bEncounter) {
        // On an empty route nLastLink is still -1; the entry name then stays empty and the heading
        // keeps its initial value.
        if (nLastLink >= 0) {
            CWorldMapLinks* pLink = map.GetLink(0, static_cast<DWORD>(nLastLink));
            if (!GetHeadingFromEntryFlags(pLink->m_dwEntryFlags, nHeading)) {
                WarningFailed(__LINE__, "CScreenWorldMap_Travel.cpp", "FALSE", "a link without entry flags");
            }
            // The length is bounded by the array, since a name that fills it has no terminating
            // zero.
            sEntry = CString(pLink->m_szEntryPoint,
                static_cast<int>(strnlen(pLink->m_szEntryPoint, sizeof(pLink->m_szEntryPoint))));
        }
        destination = CResRef(map.GetArea(0, nArea)->m_resArea);
        nGameLink = -1;
    }
    // 9.
    delete m_pPath;
    m_pPath = nullptr;
    // 10. Weather and sound of the area being left stop.
    if (pWorld != nullptr) {
        pWorld->m_weather.ResetWeather(TRUE);
    }
    if (g_pTessel != nullptr) {
        g_pTessel->cSoundMixer.SetCurrentArea(CSoundMixer::NO_AREA_SHOWN);
        g_pTessel->cSoundMixer.UpdateSoundList();
        g_pTessel->StopSound();
        g_pTessel->StartSound();
    }
    // 11.
    AutoSave();
    // 12. After an encounter the rest of a certain chance stays.
    if (bEncounter) {
        CWorldMapLinks* pLink = map.GetLink(0, static_cast<DWORD>(nGameLink));
        // A chance of 130 drops to 30, so the next walk over this link depends on the roll; 100
        // and below stay as they are.
        if (pLink->m_nEncounterChance > 100) {
            pLink->m_nEncounterChance -= 100;
        }
    }
    // 13.
    CGameSave& save = pGame->GetGameSave();
    save.m_saveStateArea = destination;
    // Without an encounter the link is -1 and is stored as 0xFFFFFFFF.
    save.m_nSaveStateValue = static_cast<DWORD>(nGameLink);
    // 14. A client asks the host and waits for its transition.
    if (SessionServices::IsClient() && g_pTavrelTessel != nullptr) {
        CTavrelMessage::SWorldMapTravel travel;
        travel.sArea = destination.GetResRefStr();
        travel.nLink = nGameLink;
        travel.sEntry = sEntry;
        travel.nHeading = nHeading;
        travel.bInterrupted = bEncounter ? 1 : 0;
        travel.nTravelTime = nTime;
        g_pTavrelTessel->m_cTavrelMessage.SendWorldMapTravelRequest(travel);
        // Marks the request as pending; the client returns without entering the area itself.
        m_bTravelRequested = 1;
        return;
    }
    // 15-17.
    ArriveFromTravel(destination, sEntry, nHeading, bEncounter, nTime);
}

// Completes a journey from its parameters alone, without the route or the world map data. The area
// is entered first, then the map closes and the world screen takes over.
void CScreenWorldMap::ArriveFromTravel(
    const CResRef& destination, const CString& sEntry, WORD nHeading, BOOL bEncounter, DWORD nTime)
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    // 15.
    EnterArea(destination, sEntry, nHeading, bEncounter, nTime);
    StopWorldMap(TRUE);
    // 16.
    TESSEL_ASSERT(pWorld != NULL);
    // The area has been entered by now; without a world screen just the switch and the ambush
    // message are dropped.
    if (pWorld == NULL) {
        return;
    }
    SelectEngine(pWorld);
    // 17.
    if (bEncounter && g_pTavrelTessel != nullptr) {
        // The text goes out after the world screen has been selected. Its sound is optional and is
        // skipped when the string names none.
        STR_RES str;
        g_pTavrelTessel->m_cTlkTable.Fetch(STRREF_AMBUSH, str);
        pWorld->DisplayText(CString(), str.szText, -1, FALSE);
        if (!str.GetSoundName().IsEmpty()) {
            str.cSound.SetChannel(5, nullptr);
            str.cSound.SetFireForget(TRUE);
            str.cSound.Play(FALSE);
        }
    }
}
