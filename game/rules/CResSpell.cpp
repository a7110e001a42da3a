// CResSpell: the spell kind: its signature and names on the shared parse of CResAbilityRecord.
#include "CResSpell.h"

CResSpell::CResSpell()
    : CResSpell(0)
{
}

CResSpell::CResSpell(DWORD nID)
    : CResAbilityRecord(nID, "SPL V1  ", "SPL", "casting", ABILITY_SIZE)
{
}

CResSpell::~CResSpell() = default;
