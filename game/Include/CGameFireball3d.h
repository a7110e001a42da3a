// CGameFireball3d: the visible explosion of an area-effect projectile: a ring of flame spreading
// from the point of impact to the radius.
//
// TEMPORARY (the 3D fireball: replaced at merge): the object keeps what it is built with, enters
// the area and leaves it again at its first update; it shows nothing.
#pragma once

#include "CGameObject.h"
#include "PlTypes.h"

class CGameArea;

class CGameFireball3d : public CGameObject {
public:
    CGameFireball3d(BYTE type, const BYTE colours[7], CGameArea* pArea, const CPoint& pos, SHORT radius,
        BYTE speed, BYTE stopAtWalls, LONG flameDuration, LONG coneOnly, WORD coneAngle,
        const CPoint& coneTarget);
    ~CGameFireball3d() override;

    void AIUpdate() override;

    BYTE m_colorRanges[7];
    SHORT m_nFlameDuration;
    BYTE m_bStopAtWalls;
    LONG m_bConeOnly;
    WORD m_nConeAngle;
    CPoint m_ptConeTarget;
};
