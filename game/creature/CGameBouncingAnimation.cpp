// CGameBouncingAnimation: destruction (TEMPORARY (a later issue: bouncing and moving animation
// objects); see the header).
#include "CGameBouncingAnimation.h"

#include "CAnimationBase.h"

CGameBouncingAnimation::~CGameBouncingAnimation()
{
    delete m_pAnimation;
    m_pAnimation = nullptr;
}
