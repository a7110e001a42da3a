// TEMPORARY: filled by the work on the settings record.
#include "CSetupFolder.h"

#include <unistd.h>

#include <climits>

CSetupFolder::CSetupFolder() = default;
CSetupFolder::~CSetupFolder() { Leave(); }
void CSetupFolder::WriteFile(const std::string& relative, const std::string& bytes) const
{
    m_dir.WriteFile(relative, bytes);
}
std::string CSetupFolder::ReadFile(const std::string& relative) const { return m_dir.ReadFile(relative); }
bool CSetupFolder::Exists(const std::string& relative) const { return m_dir.Exists(relative); }
void CSetupFolder::Enter()
{
    char sz[PATH_MAX];
    if (m_sPreviousDir.empty() && getcwd(sz, sizeof(sz)))
        m_sPreviousDir = sz;
    if (chdir(Path().c_str()) != 0)
        return;
}
void CSetupFolder::Leave()
{
    if (!m_sPreviousDir.empty() && chdir(m_sPreviousDir.c_str()) == 0)
        m_sPreviousDir.clear();
}
std::string CSetupFolder::DefaultKeymap() { return ""; }
std::string CSetupFolder::DefaultLanguage() { return ""; }
std::string CSetupFolder::DefaultImport() { return ""; }
const std::vector<std::string>& CSetupFolder::KeyboardNames()
{
    static const std::vector<std::string> l;
    return l;
}
const std::vector<std::string>& CSetupFolder::KeyNames()
{
    static const std::vector<std::string> l;
    return l;
}
void CSetupFolder::AddStubs(bool, bool, bool) { }
void CSetupFolder::ReleaseStub(const std::string& sName) const { WriteFile(sName + ".release", ""); }
