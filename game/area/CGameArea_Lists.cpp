// CGameArea: the add lists, removal queues and vertical lists.
#include "CGameArea.h"

void CGameArea::AddObject(LONG id, BYTE listType)
{
    // Skeleton: the lists owner builds the add lists.
    (void)id;
    (void)listType;
}

void CGameArea::RemoveFromVertList(POSITION pos, BYTE listType, LONG id)
{
    (void)pos;
    (void)listType;
    (void)id;
}

void CGameArea::UpdateVertLists() { }
