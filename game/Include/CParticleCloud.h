// CParticleCloud: a cloud of blood particles that a creature starts when it is hurt.
//
// TEMPORARY (the effects-and-projectiles issue): keeps its arguments; Update answers
// FALSE and Render draws nothing.
//
// Threads: its creature's.
#pragma once

#include "PlTypes.h"
#include "afx/CPoint.h"

class CGameArea;
class CVidMode;

class CParticleCloud {
public:
    // A cloud in the area at the position, at a height, with an amount of particles, a blood type
    // and the height of the creature's box.
    CParticleCloud(CGameArea* pArea, const CPoint& pos, LONG nHeight, WORD nAmount, WORD nBloodType, LONG nBoxHeight);
    ~CParticleCloud() = default;
    CParticleCloud(const CParticleCloud&) = delete;
    CParticleCloud& operator=(const CParticleCloud&) = delete;

    // One update; FALSE (the cloud has ended).
    BOOL Update();
    // Draws nothing.
    void Render(CVidMode* pVidMode, INT nSurface);

    CGameArea* m_pArea;
    CPoint m_pos;
    LONG m_nHeight;
    WORD m_nAmount;
    WORD m_nBloodType;
    LONG m_nBoxHeight;
};
