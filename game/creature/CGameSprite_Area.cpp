// CGameSprite: entering and leaving an area, and the area tallies a creature keeps.
//
// A creature lives in at most one area. While it is there and takes part (scheduled, enabled and
// active) it is registered by its list type: in the front list its footprint is on the search map
// and (alive) its id on the area's object marker; in the back list a sleeping creature is
// registered the same way and any other only marks its cell in the creature-cell map. Entry and
// exit also keep the area's counters (party sight, spawned creatures, enemies seen, infravision),
// the visibility map of party members, the extra-creature variables and the game's lists.
//
// The area's counters are kept in the area's members of the same roles: m_nCharacters (party
// sight, 255 until counted), m_nCreatureCount3 (living spawned creatures), m_nCreatureCount4
// (hostile creatures seen), m_nCreatureCount1 (creatures seeing by infravision).
//
// Threads: the game-loop thread, with the caller holding the creature under a THREAD_ASYNCH deny.
#include "CGameSprite.h"

#include "CGameArea.h"
#include "CGameEffectDeath.h"
#include "CGameObjectArray.h"
#include "CPathSearch.h"
#include "CMessageHandler.h"
#include "CMessageSetPortraitState.h"
#include "CMessageSetVariable.h"
#include "CMessageSpriteUpdate.h"
#include "CObjectMarker.h"
#include "COmnGame.h"
#include "CParticleCloud.h"
#include "CScreenWorld.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CVisibilityMap.h"
#include "CVisualEffect.h"
#include "CWorldMap.h"
#include "TsAssert.h"

namespace {

// A puppet of this kind hides its master; the portrait state that shows it.
constexpr LONG PUPPET_HIDES_MASTER = 1;
constexpr BYTE PORTRAIT_SHIMMER = 2;

COmnGame* Game() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

BOOL SessionOpen() { return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen(); }

void Send(CMessage* pMessage)
{
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// The area's object marker, or NULL (the area's reader makes one per area).
CObjectMarker* AreaMarker(CGameArea* pArea, COmnGame* pGame)
{
    if (pArea == NULL || pGame == NULL || pArea->m_iObjectMarker == CGameObjectArray::INVALID_INDEX) {
        return NULL;
    }
    CGameObject* pObject = NULL;
    if (pGame->m_cObjectArray.GetShare(pArea->m_iObjectMarker, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
        != CGameObjectArray::SUCCESS) {
        return NULL;
    }
    pGame->m_cObjectArray.ReleaseShare(pArea->m_iObjectMarker, CGameObjectArray::THREAD_ASYNCH, -1);
    if (pObject == NULL || pObject->GetObjectType() != CGameObject::TYPE_OBJECT_MARKER) {
        return NULL;
    }
    return static_cast<CObjectMarker*>(pObject);
}

// State bits and sequences read here.
constexpr DWORD STATE_SILENCED = 0x1000;
constexpr SHORT SEQ_READY = 7;
constexpr SHORT SEQ_WALK = 10;

// Frees the queued path copies (owned DWORD arrays) and their lengths.
void EmptyPathQueue(CGameSprite::SPathQueue& queue)
{
    while (!queue.m_paths.IsEmpty()) {
        delete[] static_cast<DWORD*>(queue.m_paths.RemoveHead());
    }
    queue.m_lengths.RemoveAll();
}

BOOL ListContains(const CPtrList& list, LONG id)
{
    return list.Find(reinterpret_cast<void*>(static_cast<intptr_t>(id))) != NULL;
}

} // namespace

BOOL CGameSprite::TakesPart() const { return m_bScheduled && m_bEnabled && m_bActive; }

CPoint CGameSprite::GetSearchCell() const
{
    return CPoint(m_pos.x / CPathSearch::GRID_SQUARE_SIZEX, m_pos.y / CPathSearch::GRID_SQUARE_SIZEY);
}

void CGameSprite::RegisterInArea(BOOL bForce)
{
    if (m_pArea == NULL || (!bForce && !TakesPart())) {
        return;
    }
    CObjectMarker* pMarker = AreaMarker(m_pArea, Game());
    const DWORD dwState = GetActiveStats()->m_generalState;
    switch (m_listType) {
    case LIST_FRONT:
        if ((dwState & STATE_DEAD) == 0 && pMarker != NULL) {
            pMarker->AddMarkedId(m_id);
        }
        AddToSearchMap(GetSearchCell(), m_typeAI.m_ea, GetFootprintSize(), m_bStationary, FALSE);
        break;
    case LIST_BACK:
        if ((dwState & STATE_SLEEPING) != 0) {
            AddToSearchMap(GetSearchCell(), m_typeAI.m_ea, GetFootprintSize(), m_bStationary, FALSE);
            if (pMarker != NULL) {
                pMarker->AddMarkedId(m_id);
            }
        } else {
            m_pArea->MarkCreatureCell(m_pos);
        }
        break;
    case LIST_TOP:
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
}

void CGameSprite::UnregisterFromArea(BOOL bForce)
{
    if (m_pArea == NULL || (!bForce && !TakesPart())) {
        return;
    }
    CObjectMarker* pMarker = AreaMarker(m_pArea, Game());
    const DWORD dwState = GetActiveStats()->m_generalState;
    switch (m_listType) {
    case LIST_FRONT:
        if ((dwState & STATE_DEAD) == 0 && pMarker != NULL) {
            pMarker->RemoveMarkedId(m_id);
        }
        RemoveFromSearchMap(GetSearchCell(), m_typeAI.m_ea, GetFootprintSize(), m_bStationary);
        break;
    case LIST_BACK:
        if ((dwState & STATE_SLEEPING) != 0) {
            if (pMarker != NULL) {
                pMarker->RemoveMarkedId(m_id);
            }
            RemoveFromSearchMap(GetSearchCell(), m_typeAI.m_ea, GetFootprintSize(), m_bStationary);
        } else {
            m_pArea->UnmarkCreatureCell(m_pos);
        }
        break;
    case LIST_TOP:
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
}

void CGameSprite::UpdateAmbientSound()
{
    COmnGame* pGame = Game();
    const DWORD dwState = GetActiveStats()->m_generalState;
    BOOL bStop = (dwState & STATE_SILENCED) != 0;
    if (!bStop && pGame != NULL && pGame->m_cOptions.m_bDisableFootStepsDuringCombat && m_pArea != NULL
        && m_pArea->m_nBattleCountdown > 0) {
        bStop = TRUE;
    }
    if (!bStop && pGame != NULL
        && !(pGame->m_cOptions.m_soundFootStepsOn && pGame->m_cOptions.m_aAutomatedState[FOOTSTEPS_ALLOWED])) {
        // The footstep option (or the frame-rate governor) silences party members only.
        if (pGame->GetCharacterPortraitNum(m_id) != -1) {
            m_sndAmbient.Stop();
            return;
        }
    }
    if (bStop) {
        m_sndAmbient.Stop();
        return;
    }
    if (m_animation.m_animation == NULL) {
        return;
    }
    char* szName = m_animation.GetMovingSound();
    const CResRef name(szName != NULL ? szName : "");
    if (szName != NULL && szName[0] != '\0') {
        delete[] szName;
    }
    if (name == CResRef()) {
        m_sndAmbient.Stop();
        return;
    }
    if (!(m_sndAmbient.m_cResRef.GetResRef() == name)) {
        m_sndAmbient.m_cResRef.SetResRef(name, TRUE, FALSE);
    }
    m_sndAmbient.SetLoopingFlag(TRUE);
    m_sndAmbient.PlayAt(m_pos.x, m_pos.y, m_posZ, FALSE);
}

void CGameSprite::AddToArea(CGameArea* pNewArea, const CPoint& pos, LONG posZ, BYTE listType)
{
    COmnGame* pGame = Game();
    // 1. A familiar arriving from no area forgets what it was doing.
    if (m_pArea == NULL && pGame != NULL && ListContains(pGame->m_lstFamiliars, m_id)) {
        ClearActions(FALSE);
    }
    // 2. A stale list position makes the base refuse once; it is cleared and the entry repeated.
    CGameObject::AddToArea(pNewArea, pos, posZ, listType);
    if (m_pArea == NULL) {
        m_posVertList = NULL;
        CGameObject::AddToArea(pNewArea, pos, posZ, listType);
        if (m_pArea == NULL) {
            AssertionFailed(__LINE__, __FILE__, "m_pArea != NULL", NULL);
            return;
        }
    }
    JoinArea(pos, FALSE);
}

void CGameSprite::JoinArea(const CPoint& pos, BOOL bPlaced)
{
    // 4.
    m_posExact = CPoint(pos.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(pos.y) * 4096 / 3));
    m_posOld = pos;
    m_posLastStep = pos;
    // Region triggers: the first position in the area.
    m_posLastTriggerCheck = pos;
    // 5, 6.
    if (TakesPart()) {
        CheckSeenByParty();
    }
    RegisterInArea(FALSE);
    // 7, 8.
    SetSoundChannels();
    UpdateAmbientSound();
    // 9. A creature placed by another machine keeps the area name it had.
    if (!bPlaced) {
        m_resRefArea = m_pArea->m_resRef;
    }
    // 10, 11. A placed party member counts in the party's sight only where this machine
    // controls it.
    EnterAreaTallies(pos, bPlaced && SessionOpen());
    // 12, 13.
    AnnounceEntry();
    m_bRefreshStats = TRUE;
}

void CGameSprite::EnterAreaTallies(const CPoint& pos, BOOL bOnlyWhenControlled)
{
    COmnGame* pGame = Game();
    if (m_bGlobal) {
        if (pGame == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
            return;
        }
        if (pGame->GetCharacterPortraitNum(m_id) != -1 && (!bOnlyWhenControlled || IsControlledHere())) {
            if (IsAlive()) {
                m_posLastSight = pos;
                m_pArea->m_visibility.AddCharacter(m_posLastSight, m_id, m_sightTerrainTable, m_nVisualRange);
            }
            m_pArea->m_nCharacters = m_pArea->m_nCharacters == 255 ? 1 : static_cast<BYTE>(m_pArea->m_nCharacters + 1);
            if (pGame->m_cWorldMap.MarkAreaVisited(0, m_pArea->m_resRef)) {
                pGame->m_gameSave.m_saveStateArea = m_pArea->m_resRef;
                pGame->m_gameSave.m_nSaveStateValue = 0xFFFFFFFFu;
            }
        }
    } else if (m_bSpawned == 1 && IsAlive()) {
        m_pArea->m_nCreatureCount3++;
    }
}

void CGameSprite::AnnounceEntry()
{
    COmnGame* pGame = Game();
    if (pGame == NULL || g_pTavrelTessel == NULL) {
        return;
    }
    if (pGame->m_bInLoadGame || pGame->m_bInLoadArea || pGame->m_bInAreaTransition
        || g_pTavrelTessel->m_cTavrelMessage.m_bCreatingRemoteObject) {
        return;
    }
    // The creature's part of the object-add record names it, its area, position and allegiance; an
    // area without a name (one no area file made) gives the peers nothing to place it by.
    BYTE* pData = NULL;
    DWORD nData = 0;
    if (m_pArea != NULL && !m_pArea->m_resRef.IsEmpty()) {
        MarshalObjectAdd(&pData, &nData);
    }
    g_pTavrelTessel->m_cTavrelMessage.SendObjectAdd(m_id, TYPE_SPRITE, pData, nData);
    delete[] pData;
    if (SessionOpen() && IsControlledHere()) {
        Send(new CMessageSpriteUpdate(this, m_id, m_id));
    }
}

void CGameSprite::RemoveFromArea()
{
    // 1.
    if (m_pArea == NULL) {
        return;
    }
    COmnGame* pGame = Game();
    CGameArea* pArea = m_pArea;
    // 3. A puppet tells its master that it is gone: the master's record of its puppet's kind is
    // cleared and its statistics rebuilt; a puppet that hid its master shows it again.
    const LONG idMaster = GetActiveStats()->m_nStat138;
    if (idMaster != CGameObjectArray::INVALID_INDEX && pGame != NULL) {
        CGameObject* pObject = NULL;
        if (pGame->GetObjectArray().GetDeny(idMaster, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            == CGameObjectArray::SUCCESS) {
            if (pObject->GetObjectType() == TYPE_SPRITE) {
                CGameSprite* pMaster = static_cast<CGameSprite*>(pObject);
                pMaster->m_derivedStats.m_nStat140 = 0;
                pMaster->m_bRefreshStats = TRUE;
                if (GetActiveStats()->m_nStat139 == PUPPET_HIDES_MASTER) {
                    Send(new CMessageSetPortraitState(pMaster->m_id, pMaster->m_id, PORTRAIT_SHIMMER, 0));
                    pMaster->m_bInvisibleShimmer = 0;
                }
            }
            pGame->GetObjectArray().ReleaseDeny(idMaster, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    // 4. The attached visual effect leaves the area and the object table and is deleted (with
    // its cells).
    if (m_nVisualEffectId != CGameObjectArray::INVALID_INDEX) {
        if (CVisualEffect* pEffect = TakeAttachedEffect()) {
            // Destroyed while held, so that no frame takes it meanwhile; the entry takes the
            // release.
            pEffect->Destroy();
            GiveBackAttachedEffect();
        }
        m_bRefreshStats = TRUE;
        m_nVisualEffectId = CGameObjectArray::INVALID_INDEX;
    }
    // 5, 6.
    pArea->RemoveTimedVisibility(this);
    ReleaseDialogRecords();
    // 7. An "extra" creature lowers its area's count.
    const char* szVariable = CGameEffectDeath::ExtraCountName(m_typeAI.m_gender);
    if (IsAlive() && szVariable != NULL && pGame != NULL && IsControlledHere()) {
        CGameArea* pNamed = pGame->GetArea(m_resRefArea.GetResRefStr());
        if (pNamed != NULL && pNamed->m_variables.FindKey(CString(szVariable)) != NULL) {
            Send(new CMessageSetVariable(
                pNamed->m_resRef.GetResRefStr(), CString(szVariable), -1, 1, m_id, m_id));
        }
    }
    // 8, 9.
    ClearParticleClouds();
    m_sndAmbient.Stop();
    DropSearchRequest();
    // 10.
    if (m_nSequence == SEQ_WALK) {
        SetSequence(SEQ_READY);
    }
    if (m_nPushedCountdown != 0) {
        SetSequence(SEQ_READY);
        m_nPushedCountdown = 0;
        m_cellPushedFrom = CPoint(-1, -1);
    }
    // 11, 12.
    ReleaseSightTallies(TRUE);
    // 13, 14.
    EmptyPathQueue(m_pathQueue);
    ClearPath();
    m_nTargetDirection = m_nDirection;
    if (pGame != NULL) {
        pGame->RemoveCharacterFromAllies(m_id);
    }
    // 15.
    UnregisterFromArea(FALSE);
    if (m_bGlobal) {
        // 16. A global creature keeps its position while it stands in no area.
        const CPoint pos = m_pos;
        CGameObject::RemoveFromArea();
        if (SessionOpen() && IsControlledHere() && pGame != NULL && !pGame->m_bInDestroyGame
            && !pGame->m_bInLoadArea && !pGame->m_bInAreaTransition) {
            Send(new CMessageSpriteUpdate(this, m_id, m_id));
        }
        m_pos = pos;
    } else {
        // 17.
        if (m_bSpawned == 1 && IsAlive()) {
            pArea->m_nCreatureCount3--;
        }
        CGameObject::RemoveFromArea();
        if (m_bDeleteOnRemove) {
            DeleteSelf();
            return;
        }
    }
    // 18.
    if (m_bClearActionsOnRemove) {
        ClearAllActions();
    }
}

void CGameSprite::ReleaseSightTallies(BOOL bSeenCount)
{
    if (bSeenCount && m_bSeenCounted) {
        m_bSeenCounted = FALSE;
        m_pArea->m_nCreatureCount4--;
    }
    if (m_bInfravisionCounted) {
        m_bInfravisionCounted = 0;
        m_pArea->m_nCreatureCount1--;
    }
    if (m_pArea->m_visibility.IsCharacterIdOnMap(m_id)) {
        if (IsAlive()) {
            m_pArea->m_visibility.RemoveCharacter(m_pos, m_id, m_nVisualRange, TRUE);
        }
        COmnGame* pGame = Game();
        if (pGame != NULL && pGame->GetCharacterPortraitNum(m_id) != -1 && m_pArea->m_nCharacters != 255
            && m_pArea->m_nCharacters != 0) {
            m_pArea->m_nCharacters--;
        }
    }
}

void CGameSprite::ReleaseDialogRecords()
{
    CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
    if (pWorld != NULL
        && (pWorld->m_pGameDialog == &m_dialogRecords[0] || pWorld->m_pGameDialog == &m_dialogRecords[1])) {
        pWorld->m_pGameDialog = &pWorld->m_cGameDialog;
    }
}

void CGameSprite::ClearParticleClouds()
{
    while (!m_lstParticleClouds.IsEmpty()) {
        delete static_cast<CParticleCloud*>(m_lstParticleClouds.RemoveHead());
    }
}

void CGameSprite::DeleteSelf()
{
    COmnGame* pGame = Game();
    BYTE result = CGameObjectArray::BAD_INDEX;
    if (pGame != NULL) {
        // A frame that still draws the creature gives it back at once.
        do {
            result = pGame->m_cObjectArray.Delete(m_id, CGameObjectArray::THREAD_ASYNCH, NULL, -1);
        } while (result == CGameObjectArray::SHARED);
    }
    if (result != CGameObjectArray::SUCCESS) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    delete this;
}

void CGameSprite::RemoveReplacementFromArea()
{
    if (m_pArea == NULL) {
        TESSEL_WARNING(FALSE);
        return;
    }
    COmnGame* pGame = Game();
    m_sndAmbient.Stop();
    DropSearchRequest();
    ReleaseSightTallies(FALSE);
    EmptyPathQueue(m_pathQueue);
    ClearPath();
    if (m_bClearActionsOnRemove) {
        ClearAllActions();
    }
    m_nTargetDirection = m_nDirection;
    if (pGame != NULL) {
        pGame->RemoveCharacterFromAllies(m_id);
    }
    UnregisterFromArea(FALSE);
    if (!m_bGlobal) {
        if (m_bSpawned == 1 && IsAlive()) {
            m_pArea->m_nCreatureCount3--;
        }
        CGameObject::RemoveFromArea();
        DeleteSelf();
        return;
    }
    // The replacing code takes the creature's place on the list and in the table.
    m_pArea = NULL;
    m_pos = CPoint(-1, -1);
    m_posZ = 0;
}

void CGameSprite::ReleaseAreaCounters(BOOL bKeepAllegiance)
{
    if (m_nPushedCountdown != 0) {
        m_nPushedCountdown = 0;
        m_cellPushedFrom = CPoint(-1, -1);
    }
    if (m_bSpawned == 1 && m_pArea != NULL) {
        m_pArea->m_nCreatureCount3--;
    }
    if (m_bSeenCounted) {
        m_bSeenCounted = FALSE;
        if (m_pArea != NULL) {
            m_pArea->m_nCreatureCount4--;
        }
    }
    if (m_bInfravisionCounted) {
        m_bInfravisionCounted = 0;
        if (m_pArea != NULL) {
            m_pArea->m_nCreatureCount1--;
        }
    }
    if (bKeepAllegiance) {
        return;
    }
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    if (pGame->RemoveCharacterFromAllies(m_id)) {
        m_typeAI.m_ea = 128;
        m_typeAIOriginal.m_ea = 128;
        m_typeAIPersistent.m_ea = 128;
    } else if (pGame->RemoveCharacterFromFamiliars(m_id)) {
        m_typeAI.m_ea = 128;
        m_typeAIOriginal.m_ea = 128;
        m_typeAIPersistent.m_ea = 128;
        MakeLocal();
    }
}
