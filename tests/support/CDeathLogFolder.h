// CDeathLogFolder: a folder for the logs of a death test's child, shared with its parent.
//
// The child of a death test runs the test again from its start in a new process; the parent
// makes the folder and names it in an environment variable, and the child, finding the variable
// set, writes its logs there. The parent then reads the child's error log.
//
//     CDeathLogFolder logs("TAVREL_MYTEST_DEATH_DIR");
//     EXPECT_DEATH({ logs.OpenLogs(); ...; }, "...");
//     EXPECT_NE(logs.ErrorLog().find("..."), std::string::npos);
#pragma once

#include <memory>
#include <string>

#include "PlTypes.h"
#include "TempDir.h"

class CDeathLogFolder {
public:
    // szVariable names the environment variable that carries the folder to the child.
    explicit CDeathLogFolder(const char* szVariable);
    // In the parent: removes the variable (the folder goes with its TempDir).
    ~CDeathLogFolder();

    // In the child: turns logging on and opens the main and error logs in the folder.
    void OpenLogs() const;
    BOOL IsParent() const { return m_pDir != nullptr; }
    // In the parent: the child's error log.
    std::string ErrorLog() const;

private:
    std::string m_sVariable;
    std::unique_ptr<TempDir> m_pDir;
    std::string m_sPath;
};
