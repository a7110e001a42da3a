// CGameFireball3d: TEMPORARY (the 3D fireball: replaced at merge); see the header.
#include "CGameFireball3d.h"

#include <cstring>

#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "ProjectileAccess.h"

CGameFireball3d::CGameFireball3d(BYTE /*type*/, const BYTE colours[7], CGameArea* pArea, const CPoint& pos,
    SHORT /*radius*/, BYTE /*speed*/, BYTE stopAtWalls, LONG flameDuration, LONG coneOnly, WORD coneAngle,
    const CPoint& coneTarget)
    : m_nFlameDuration(static_cast<SHORT>(flameDuration))
    , m_bStopAtWalls(stopAtWalls)
    , m_bConeOnly(coneOnly)
    , m_nConeAngle(coneAngle)
    , m_ptConeTarget(coneTarget)
{
    memcpy(m_colorRanges, colours, sizeof(m_colorRanges));
    COmnGame* pGame = ProjectileAccess::Game();
    if (pGame != nullptr
        && pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) == CGameObjectArray::SUCCESS) {
        AddToArea(pArea, pos, 0, LIST_FRONT);
    }
}

CGameFireball3d::~CGameFireball3d() = default;

void CGameFireball3d::AIUpdate()
{
    RemoveFromArea();
    CGameObject* pObject = nullptr;
    if (ProjectileAccess::Game()->m_cObjectArray.Delete(
            m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
        == CGameObjectArray::SUCCESS) {
        delete this;
    }
}
