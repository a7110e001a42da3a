// CGameSprite: a creature (TEMPORARY stand-in, replaced by issue 23).
#include "CGameSprite.h"

CGameSprite::CGameSprite()
    : m_bAllowEffectListCall(TRUE)
    , m_nKit(0x4000)
    , m_nPartyPosition(-1)
    , m_pArea(nullptr)
    , m_pos(0, 0)
{
    m_objectType = TYPE_SPRITE;
}

CGameSprite::~CGameSprite() { }
