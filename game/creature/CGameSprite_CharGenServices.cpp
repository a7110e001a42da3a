// CGameSprite: the level-ability services the character generation screen uses.
#include "CGameSprite.h"

// The special innate abilities (the three groups of paired abilities) are rebuilt; a non-zero
// argument asks for the second set.
void CGameSprite::UpdateSpecialAbilities(DWORD nFlags)
{
    RebuildInnateAbilities(nFlags != 0);
}
