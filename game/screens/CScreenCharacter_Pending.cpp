// CScreenCharacter: TEMPORARY (the character record screen issue): least bodies of the record
// screen's operations whose aspect files are still being written, grouped by those files. Each
// group goes as its file defines the operations.
#include "CScreenCharacter.h"

#include "CGameSprite.h"
#include "CLevelUpAbilityList.h"
#include "CUIPanel.h"
#include "afx/CStringList.h"

