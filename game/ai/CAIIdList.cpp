// CAIIdList: an identifier list (TEMPORARY (the scripts-and-dialogs issue):
// holds the resource, no parsing yet).
#include "CAIIdList.h"

CAIIdList::CAIIdList()
    : m_bDirectArray(FALSE)
{
}

CAIIdList::~CAIIdList() { }

void CAIIdList::LoadList(const CResRef& name, BOOL bDirectArray)
{
    m_bDirectArray = bDirectArray;
    m_resText.SetResRef(name, TRUE, FALSE);
}
