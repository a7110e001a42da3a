// CGameTestTessel: the game's application object over a test's data folder (see the header).
#include "CGameTestTessel.h"

#include <utility>

CGameTestTessel::CGameTestTessel(const char* szFolder, std::function<CRes*(WORD)> fnAlloc)
    : m_fnAlloc(std::move(fnAlloc))
{
    // A null or empty folder means the current directory: the names become "./Tessel.ini" and
    // "./Tessel.key".
    const std::string sFolder = (szFolder != NULL && *szFolder != '\0') ? szFolder : ".";
    m_sIniFile = (sFolder + "/Tessel.ini").c_str();
    m_sKeyFile = sFolder + "/Tessel.key";
}

CGameTestTessel::~CGameTestTessel() = default;

CRes* CGameTestTessel::AllocResObject(WORD nType)
{
    // A missing hook, or one that answers null, leaves the type to the game's factory, so a hook
    // handles just the types it replaces.
    if (m_fnAlloc) {
        if (CRes* pRes = m_fnAlloc(nType)) {
            return pRes;
        }
    }
    return CTavrelTessel::AllocResObject(nType);
}

const char* CGameTestTessel::GetKeyFileName()
{
    return m_sKeyFile.c_str();
}
