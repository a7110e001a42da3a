// The animation factory.
//
// TEMPORARY (replaced by issue 23's character figures, and then by the issue of the monster
// families): every id gets a base animation with the id stored and its sound table loaded.
#include "CAnimationBase.h"

#include "TsAssert.h"

CAnimationBase* CAnimationBase::Create(WORD animationID, const BYTE* colorRangeValues, WORD facing)
{
    TESSEL_ASSERT(colorRangeValues != NULL);
    (void)facing;
    CAnimationBase* pAnimation = new CAnimationBase();
    pAnimation->m_animationID = animationID;
    pAnimation->LoadSoundTable();
    return pAnimation;
}
