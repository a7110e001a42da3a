// CResItem: the item kind: its signature and names on the shared parse of CResAbilityRecord.
#include "CResItem.h"

CResItem::CResItem()
    : CResItem(0)
{
}

CResItem::CResItem(DWORD nID)
    : CResAbilityRecord(nID, "ITM V1  ", "ITM", "equipping", ABILITY_SIZE)
{
}

CResItem::~CResItem() = default;
