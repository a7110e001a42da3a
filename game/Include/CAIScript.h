// CAIScript: a compiled script, built from the name of its script resource.
//
// TEMPORARY stand-in (replaced by a later issue: AI scripts and groups): it keeps the resource name
// and counts the live scripts, so that tests see each script deleted exactly once by the object
// that owns it.
#pragma once

#include <atomic>

#include "CResRef.h"
#include "PlTypes.h"

class CAIScript {
public:
    explicit CAIScript(const CResRef& resRef);
    ~CAIScript();

    CAIScript(const CAIScript&) = delete;
    CAIScript& operator=(const CAIScript&) = delete;

    const CResRef& GetResRef() const { return m_resRef; }
    // Scripts alive in the process.
    static LONG GetInstanceCount() { return s_nInstances.load(); }

    CResRef m_resRef;

private:
    static std::atomic<LONG> s_nInstances;
};
