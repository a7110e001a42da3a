// CProjectileSpecial: the built-in projectile classes (TEMPORARY stand-ins, see the header).
#include "CProjectileSpecial.h"

CProjectileSpecial::CProjectileSpecial(WORD nClass)
    : m_nClass(nClass)
    , m_values {}
{
}
