// CGameMovingAnimation: destruction (TEMPORARY, see the header).
#include "CGameMovingAnimation.h"

#include "CAnimationBase.h"

CGameMovingAnimation::~CGameMovingAnimation()
{
    delete m_pAnimation;
    m_pAnimation = nullptr;
}
