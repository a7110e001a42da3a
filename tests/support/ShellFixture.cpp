#include "ShellFixture.h"

#include <unistd.h>

#include <climits>

#include <gtest/gtest.h>

#include "CTavrelTessel.h"
#include "CTestTessel.h"

ShellFixture::ShellFixture()
{
    char szFolder[PATH_MAX];
    if (getcwd(szFolder, sizeof(szFolder)) != nullptr) {
        m_sPreviousFolder = szFolder;
    }
    CTestTessel::ResetProcessState();
    if (chdir(m_folder.Path().c_str()) != 0) {
        ADD_FAILURE() << "cannot enter " << m_folder.Path();
    }
}

ShellFixture::~ShellFixture()
{
    Destroy();
    if (!m_sPreviousFolder.empty() && chdir(m_sPreviousFolder.c_str()) != 0) {
        ADD_FAILURE() << "cannot return to " << m_sPreviousFolder;
    }
}

CTavrelTessel& ShellFixture::Construct()
{
    Destroy();
    if (!m_ini.Write(m_folder / "Tavrel.ini")) {
        ADD_FAILURE() << "cannot write Tavrel.ini";
    }
    m_pApp.reset(MakeApp());
    return *m_pApp;
}

CTavrelTessel& ShellFixture::App()
{
    if (!m_pApp) {
        ADD_FAILURE() << "the application object was not built";
        m_pApp.reset(MakeApp());
    }
    return *m_pApp;
}

void ShellFixture::Destroy()
{
    m_pApp.reset();
}

CTavrelTessel* ShellFixture::MakeApp()
{
    return new CTavrelTessel();
}
