// CProjectile: a projectile; those of object type 0x50 linger in an area.
//
// TEMPORARY (replaced by a later issue: projectiles). Only what the area queries read: the
// projectile type number. The record owner's stand-in, which carries the area record of a stored
// projectile, takes this file's place.
#pragma once

#include "CGameObject.h"

class CProjectile : public CGameObject {
public:
    static constexpr BYTE TYPE_AREA_PROJECTILE = 0x50;

    CProjectile() { m_objectType = TYPE_AREA_PROJECTILE; }

    WORD m_projectileType = 0;
};
