// CAIScript: a compiled script, built from the name of its script resource.
//
// TEMPORARY stand-in (the scripts-and-dialogs issue): it keeps the resource name
// and counts the live scripts, so that tests see each script deleted exactly once by the object
// that owns it. A script counts as present when the resource index holds its compiled script
// (type 1007); it is never read.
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
    // The resource index holds the compiled script of the name (an empty name: FALSE).
    BOOL IsPresent() const;
    static constexpr WORD RESOURCE_TYPE = 1007;
    // Scripts alive in the process.
    static LONG GetInstanceCount() { return s_nInstances.load(); }

    CResRef m_resRef;

private:
    static std::atomic<LONG> s_nInstances;
};
