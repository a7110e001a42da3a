// CGameMovingAnimation: destruction (TEMPORARY (a later issue: bouncing and moving animation
// objects); see the header).
#include "CGameMovingAnimation.h"

#include "CAnimationBase.h"

CGameMovingAnimation::~CGameMovingAnimation()
{
    delete m_pAnimation;
    m_pAnimation = nullptr;
}
