// CVisualEffect (TEMPORARY (a later issue: the projectile family and visual effects); see the
// header).
#include "CVisualEffect.h"

#include <map>
#include <mutex>
#include <string>

#include "CDimm.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CKeyTable.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "afx/CPtrList.h"

namespace {
constexpr WORD RESTYPE_BAM = 1000;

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
            bMakes = g_pTessel->cDimm.GetKeyTable()->FindKey(CResRef(sResRef), RESTYPE_BAM) != NULL;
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
    return id;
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
