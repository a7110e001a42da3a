// CVisualEffect (TEMPORARY (the message-families-II issue); see the header).
#include "CVisualEffect.h"

#include <map>
#include <mutex>
#include <string>

#include "CDimm.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CKeyTable.h"
#include "CResVVC.h"
#include "CScreenWorld.h"
#include "CVEFVidCell.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "afx/CPtrList.h"

namespace {
constexpr WORD RESTYPE_BAM = 1000;

// While the game is frozen only the exempt object updates.
BOOL FrozenForOthers(LONG id)
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    return pWorld != nullptr && pWorld->m_tickState.nFreezeTicks.load() != 0
        && pWorld->m_tickState.nFreezeExemptId.load() != id;
}

std::mutex s_resultsLock;
std::map<std::string, BOOL>& Results()
{
    static std::map<std::string, BOOL> s_results;
    return s_results;
}

std::string Key(const CString& sResRef)
{
    return CResRef(sResRef).GetTerminated().c_str();
}
}

CVisualEffect::CVisualEffect()
    : m_targetId(CGameObjectArray::INVALID_INDEX)
    , m_ptTarget(-1, -1)
    , m_bFollow(FALSE)
    , m_nSpeed(-1)
    , m_dwFlags(0)
    , m_pBAMList(NULL)
    , m_cellId(CGameObjectArray::INVALID_INDEX)
    , m_nUpdateCount(0)
    , m_posPrevious(-1, -1)
{
    m_objectType = TYPE_NONE;
}

CVisualEffect::~CVisualEffect()
{
    delete m_pBAMList;
}

LONG CVisualEffect::CreateVisualEffect(CString sResRef, CGameArea* pArea, const CPoint& pos, LONG nTargetId,
    const CPoint& ptTarget, LONG nArgument, BOOL bFollow, LONG nSpeed)
{
    const LONG id = MakeEffect(sResRef, pArea, pos, nTargetId, ptTarget, bFollow, nSpeed);
    CStandInLog::Add("CVisualEffect::CreateVisualEffect %s %s %ld %ld %ld %ld %ld %ld %d %ld = %ld",
        static_cast<const char*>(sResRef), pArea != NULL ? pArea->m_resRef.GetTerminated().c_str() : "",
        static_cast<long>(pos.x), static_cast<long>(pos.y), static_cast<long>(nTargetId),
        static_cast<long>(ptTarget.x), static_cast<long>(ptTarget.y), static_cast<long>(nArgument),
        bFollow ? 1 : 0, static_cast<long>(nSpeed), static_cast<long>(id));
    return id;
}

LONG CVisualEffect::MakeEffect(const CString& sResRef, CGameArea* pArea, const CPoint& pos, LONG nTargetId,
    const CPoint& ptTarget, BOOL bFollow, LONG nSpeed)
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL || pArea == NULL) {
        return CGameObjectArray::INVALID_INDEX;
    }
    BOOL bMakes;
    {
        std::lock_guard<std::mutex> lock(s_resultsLock);
        auto it = Results().find(Key(sResRef));
        if (it != Results().end()) {
            bMakes = it->second;
        } else {
            CKeyTable* pKeys = g_pTessel->cDimm.GetKeyTable();
            bMakes = pKeys->FindKey(CResRef(sResRef), RESTYPE_BAM) != NULL
                || pKeys->FindKey(CResRef(sResRef), CResVVC::RES_TYPE) != NULL;
        }
    }
    if (!bMakes) {
        return CGameObjectArray::INVALID_INDEX;
    }
    CVisualEffect* pEffect = new CVisualEffect();
    pEffect->m_resRef = CResRef(sResRef);
    pEffect->m_pos = pos;
    pEffect->m_targetId = nTargetId;
    pEffect->m_ptTarget = ptTarget;
    pEffect->m_bFollow = bFollow;
    pEffect->m_nSpeed = nSpeed;
    LONG id = CGameObjectArray::INVALID_INDEX;
    if (pGame->GetObjectArray().Add(&id, pEffect, INFINITE) != CGameObjectArray::SUCCESS) {
        delete pEffect;
        return CGameObjectArray::INVALID_INDEX;
    }
    if (pEffect->PlaceCell(CResRef(sResRef), pArea, pos)) {
        pEffect->CGameObject::AddToArea(pArea, pos, 0, CGameObject::LIST_FRONT);
    }
    return id;
}

BOOL CVisualEffect::PlaceCell(const CResRef& name, CGameArea* pArea, const CPoint& pos)
{
    CKeyTable* pKeys = g_pTessel != nullptr ? g_pTessel->cDimm.GetKeyTable() : nullptr;
    if (pKeys == nullptr || name.IsEmpty()) {
        return FALSE;
    }
    CVEFVidCell* pCell = nullptr;
    if (pKeys->FindKey(name, CResVVC::RES_TYPE) != NULL) {
        CResHelper<CResVVC, CResVVC::RES_TYPE> vvc(name);
        pCell = vvc.CreateVidCell();
    } else if (pKeys->FindKey(name, RESTYPE_BAM) != NULL) {
        pCell = new CVEFVidCell();
        pCell->SetBareAnimation(name);
    }
    if (pCell == nullptr) {
        return FALSE;
    }
    pCell->UpdateOrientation(pos, pos, m_ptTarget, 0);
    pCell->SetPosition(pos);
    if (!pCell->AddToArea(pArea, pCell->m_pos, 0, CGameObject::LIST_FRONT, m_nUpdateCount)) {
        return FALSE; // the cell deleted itself
    }
    m_cellId = pCell->m_id;
    m_posPrevious = pos;
    return TRUE;
}

void CVisualEffect::AIUpdate()
{
    if (m_cellId == CGameObjectArray::INVALID_INDEX || FrozenForOthers(m_id)) {
        return;
    }
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL) {
        return;
    }
    m_nUpdateCount++;
    CGameObjectArray& table = pGame->GetObjectArray();
    CGameObject* pObject = nullptr;
    if (table.GetDeny(m_cellId, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
        != CGameObjectArray::SUCCESS) {
        return;
    }
    auto* pCell = static_cast<CVEFVidCell*>(pObject);
    pCell->UpdateOrientation(m_pos, m_posPrevious, m_ptTarget, 0);
    pCell->SetPosition(m_pos);
    pCell->Update(m_nUpdateCount);
    m_posPrevious = m_pos;
    const BOOL bDone = pCell->IsDone();
    table.ReleaseDeny(m_cellId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    if (!bDone) {
        return;
    }
    delete pCell; // leaves its area and the table
    m_cellId = CGameObjectArray::INVALID_INDEX;
    RemoveFromArea();
    if (table.Delete(m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
        == CGameObjectArray::SUCCESS) {
        delete this;
    }
}

void CVisualEffect::SetStandInResult(const CString& sResRef, BOOL bMakesEffect)
{
    std::lock_guard<std::mutex> lock(s_resultsLock);
    Results()[Key(sResRef)] = bMakesEffect;
}

void CVisualEffect::ResetStandInResults()
{
    std::lock_guard<std::mutex> lock(s_resultsLock);
    Results().clear();
}

void CVisualEffect::UpdateComponents()
{
    CStandInLog::Add("CVisualEffect::UpdateComponents %ld", static_cast<long>(m_id));
}

// TEMPORARY (VEF visual effects, the falling projectile, and the door, world-state, screen, dialog,
// sound, appearance and global-list messages): the object holds one cell.
void CVisualEffect::RemoveVidCell(const CResRef& name, BYTE nMatch)
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL || m_cellId == CGameObjectArray::INVALID_INDEX || (nMatch != 1 && nMatch != 2)) {
        return;
    }
    CGameObjectArray& table = pGame->GetObjectArray();
    CGameObject* pObject = nullptr;
    if (table.GetDeny(m_cellId, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
        != CGameObjectArray::SUCCESS) {
        return;
    }
    auto* pCell = static_cast<CVEFVidCell*>(pObject);
    const BOOL bMatches = (nMatch == 1 ? pCell->m_body.m_name : pCell->m_body.m_animation) == name;
    table.ReleaseDeny(m_cellId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    if (bMatches) {
        delete pCell; // leaves its area and the table
        m_cellId = CGameObjectArray::INVALID_INDEX;
    }
}
