// CAIScript (TEMPORARY stand-in, replaced by a later issue; see the header).
#include "CAIScript.h"

std::atomic<LONG> CAIScript::s_nInstances { 0 };

CAIScript::CAIScript(const CResRef& resRef)
    : m_resRef(resRef)
{
    s_nInstances++;
}

CAIScript::~CAIScript() { s_nInstances--; }
