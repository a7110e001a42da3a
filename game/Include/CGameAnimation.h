// CGameAnimation: a short-lived moving animation the creature code puts into an area (object type
// CGameObject::TYPE_ANIMATION).
//
// TEMPORARY stand-in (a later issue: bouncing and moving animation objects): it keeps only its
// animation id, which the area's ClearAir reads.
#pragma once

#include "CGameObject.h"

class CGameAnimation : public CGameObject {
public:
    explicit CGameAnimation(WORD animationId)
        : m_animationId(animationId)
    {
        m_objectType = TYPE_ANIMATION;
    }

    WORD m_animationId;
};
