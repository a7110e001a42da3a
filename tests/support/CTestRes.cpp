// CTestRes: the counting stand-in resource kind (see the header).
#include "CTestRes.h"

std::atomic<int> CTestRes::s_nDestroyed(0);
std::atomic<int> CTestRes::s_nOnLoaded(0);

CTestRes::CTestRes() = default;

CTestRes::~CTestRes()
{
    s_nDestroyed++;
}

void CTestRes::OnLoaded()
{
    s_nOnLoaded++;
    CRes::OnLoaded();
}

void CTestRes::ResetCounters()
{
    s_nDestroyed = 0;
    s_nOnLoaded = 0;
}
