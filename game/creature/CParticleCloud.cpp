// CParticleCloud: a blood cloud (TEMPORARY (the effects-and-projectiles issue); see the header).
#include "CParticleCloud.h"

CParticleCloud::CParticleCloud(
    CGameArea* pArea, const CPoint& pos, LONG nHeight, WORD nAmount, WORD nBloodType, LONG nBoxHeight)
    : m_pArea(pArea)
    , m_pos(pos)
    , m_nHeight(nHeight)
    , m_nAmount(nAmount)
    , m_nBloodType(nBloodType)
    , m_nBoxHeight(nBoxHeight)
{
}

BOOL CParticleCloud::Update() { return FALSE; }

void CParticleCloud::Render(CVidMode* /*pVidMode*/, INT /*nSurface*/) { }
