// CContentTestTessel: the test application with the content kinds (see the header).
#include "CContentTestTessel.h"

#include "CResText.h"
#include "CResWFX.h"

CContentTestTessel::CContentTestTessel(const char* szFolder)
    : CTestTessel(szFolder)
{
}

CContentTestTessel::~CContentTestTessel() = default;

CRes* CContentTestTessel::AllocResObject(WORD nType)
{
    switch (nType) {
    case TYPE_2DA:
        return new CResText();
    case TYPE_VVC:
        return new CResWFX();
    default:
        return CTestTessel::AllocResObject(nType);
    }
}
