// CCharacterAnimation: construction, the id table, binding of images and the simple slots (see
// the header).
#include "CCharacterAnimation.h"

BOOL CCharacterAnimation::IsSupportedId(WORD animationID)
{
    const WORD family = animationID & 0xF000;
    if (family != 0x5000 && family != 0x6000) {
        return FALSE;
    }
    const INT nClass = (animationID >> 8) & 0xF;
    const INT nRace = animationID & 0xF;
    switch (nClass) {
    case 0:
    case 1:
    case 3:
        return nRace <= 5;
    case 2:
        return nRace <= 5 && nRace != 3;
    case 5:
        return nRace == 0;
    default:
        return FALSE;
    }
}
