/*
 * Takes the parent's or the child's role by whether the environment variable is already set at
 * construction; only the process that made the folder reads logs and clears the variable.
 */
#include "CDeathLogFolder.h"

#include <cstdlib>

#include "TsLog.h"

CDeathLogFolder::CDeathLogFolder(const char* szVariable)
    : m_sVariable(szVariable)
{
    const char* szPath = getenv(m_sVariable.c_str());
    if (szPath != nullptr) {
        m_sPath = szPath;
    } else {
        m_pDir = std::make_unique<TempDir>();
        m_sPath = m_pDir->Path();
        // Must happen before the child starts, since it inherits the environment.
        setenv(m_sVariable.c_str(), m_sPath.c_str(), 1);
    }
}

CDeathLogFolder::~CDeathLogFolder()
{
    if (m_pDir != nullptr) {
        unsetenv(m_sVariable.c_str());
    }
}

void CDeathLogFolder::OpenLogs() const
{
    g_bLoggingOn = 1;
    LogOpenFiles((m_sPath + "/Tessel.log").c_str(), (m_sPath + "/Tessel.err").c_str());
}

std::string CDeathLogFolder::ErrorLog() const
{
    return m_pDir != nullptr ? m_pDir->ReadFile("Tessel.err") : std::string();
}
