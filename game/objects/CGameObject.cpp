// CGameObject: an object of the game world (TEMPORARY stand-in, replaced by issue 20).
#include "CGameObject.h"

CGameObject::CGameObject()
    : m_id(-1)
    , m_objectType(TYPE_NONE)
{
}

CGameObject::~CGameObject() { }
