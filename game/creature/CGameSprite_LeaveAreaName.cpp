// CGameSprite: action 93, the walk through a travel region into the area it names.
//
// TEMPORARY (the creature-action-handlers issue: travel through area exits): outside a session
// only, without the traveller checks (dialog modes, the gather line), the permission test or the
// autosave. The region must be usable and near; the destination area is loaded and every
// traveller (the whole party for a party-wide exit, else those the group sent through this region)
// is placed around the entry point in the party's formation.
//
// Threads: the game-loop thread, with the creature held under a THREAD_ASYNCH deny by its area.
#include <cstring>
#include <vector>

#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

// A traveller stands at most 256 pixels from the region (the vertical distance scaled by 4/3).
constexpr LONGLONG LEAVE_NAME_EXIT_REACH = 65536;

LONGLONG ScaledDistanceSquared(const CPoint& a, const CPoint& b)
{
    const LONGLONG dx = static_cast<LONGLONG>(a.x) - b.x;
    const LONGLONG dy = static_cast<LONGLONG>(a.y) - b.y;
    return dx * dx + dy * dy * 16 / 9;
}

BOOL LeaveNameIsFamiliar(COmnGame* pGame, LONG id)
{
    for (POSITION pos = pGame->m_lstFamiliars.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos))) == id) {
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

SHORT CGameSprite::LeaveAreaName()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return ACTION_ERROR;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    // 1. The region.
    const LONG regionId = m_curAction.m_specificID;
    CGameObject* pObject = nullptr;
    if (objects.GetShare(regionId, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
        != CGameObjectArray::SUCCESS) {
        return ACTION_ERROR;
    }
    auto release = [&]() {
        objects.ReleaseShare(regionId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    };
    if (pObject->GetObjectType() != TYPE_TRIGGER) {
        release();
        return ACTION_ERROR;
    }
    CGameTrigger* pRegion = static_cast<CGameTrigger*>(pObject);
    if (g_bLoggingOn) {
        g_logLine.Format("TKMain: %s %d %s\n", static_cast<const char*>(GetScriptName()), 93,
            static_cast<const char*>(pRegion->GetScriptName()));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    if ((pRegion->m_dwFlags & CGameTrigger::FLAG_DEACTIVATED) != 0) {
        release();
        return ACTION_ERROR;
    }
    const BOOL bPartyWide = (pRegion->m_dwFlags & CGameTrigger::FLAG_PARTY_REQUIRED) != 0;
    const CPoint ptRegion = pRegion->m_pos;
    // 2.
    const BOOL bTraveller = pGame->GetCharacterPortraitNum(m_id) != -1 || LeaveNameIsFamiliar(pGame, m_id);
    if (!bTraveller || !IsControllable(FALSE) || m_pArea != pRegion->m_pArea
        || ScaledDistanceSquared(m_pos, ptRegion) > LEAVE_NAME_EXIT_REACH) {
        release();
        return ACTION_DONE;
    }
    // 4. Gathered: this creature stands close to the region.
    if (ScaledDistanceSquared(m_pos, ptRegion) > CGameTrigger::TRAVEL_RANGE_SQUARED_NEAR) {
        release();
        return ACTION_ERROR;
    }
    // 7.
    const CString sArea = pRegion->m_destArea.GetResRefStr();
    const CString sEntry(pRegion->m_destEntryPoint,
        static_cast<int>(strnlen(pRegion->m_destEntryPoint, sizeof(pRegion->m_destEntryPoint))));
    release();
    if (sArea.IsEmpty() || SessionServices::InSession()) {
        return ACTION_ERROR;
    }
    // 13-15. The destination and its entry point.
    CGameArea* pNew = pGame->LoadArea(sArea, 255, FALSE, FALSE);
    if (pNew == nullptr) {
        return ACTION_ERROR;
    }
    CPoint ptEntry;
    SHORT nOrientation = 0;
    if (!pNew->GetEntryPoint(sEntry, &ptEntry, &nOrientation)) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", static_cast<const char*>(sArea + " missing " + sEntry));
        return ACTION_ERROR;
    }
    // 16. The formation around the entry point.
    const CPoint cell0(ptEntry.x / 16, ptEntry.y / 12);
    const SHORT nAngle = static_cast<SHORT>(((nOrientation + 8) * 360 / 16) % 360);
    CPoint* pOffsets = pGame->GetGroup()->GetOffsets(pGame->m_gameSave.m_curFormation, nAngle, TRUE);
    INT k = 0;
    // 17. The travellers: the party in portrait order, then the familiars.
    std::vector<LONG> aIds;
    for (SHORT i = 0; i < pGame->m_nCharacters && i < COMNGAME_MAXCHARACTERS; i++) {
        aIds.push_back(pGame->m_characterPortraits[i]);
    }
    for (POSITION pos = pGame->m_lstFamiliars.GetHeadPosition(); pos != nullptr;) {
        aIds.push_back(static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos))));
    }
    for (LONG id : aIds) {
        CGameSprite* pTraveller = this;
        BOOL bDenied = FALSE;
        if (id != m_id) {
            CGameObject* pOther = nullptr;
            BYTE rc;
            do {
                rc = objects.GetDeny(
                    id, CGameObjectArray::THREAD_ASYNCH, &pOther, static_cast<INT>(INFINITE));
            } while (rc == CGameObjectArray::SHARED);
            if (rc != CGameObjectArray::SUCCESS || pOther->GetObjectType() != TYPE_SPRITE) {
                if (rc == CGameObjectArray::SUCCESS) {
                    objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
                }
                continue;
            }
            pTraveller = static_cast<CGameSprite*>(pOther);
            bDenied = TRUE;
        }
        if ((bPartyWide || pTraveller->m_lTravelRegionId == regionId) && pTraveller->m_pArea != nullptr) {
            pTraveller->m_lTravelRegionId = CGameObjectArray::INVALID_INDEX;
            const BOOL bFamiliar = LeaveNameIsFamiliar(pGame, id);
            const CPoint offset = pOffsets != nullptr ? pOffsets[bFamiliar ? 0 : k] : CPoint(0, 0);
            if (!bFamiliar) {
                k++;
            }
            const CPoint cell(cell0.x + offset.x / 1000, cell0.y + offset.y / 1000);
            pTraveller->JumpToArea(
                sArea, CPoint(cell.x * 16 + 8, cell.y * 12 + 6), static_cast<BYTE>(nOrientation), 0, FALSE);
        }
        if (bDenied) {
            objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        }
    }
    // 18-19.
    delete[] pOffsets;
    pGame->UpdateActionBar();
    return ACTION_DONE;
}
