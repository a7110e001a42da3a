// ShellFixture: a game folder for the tests of the game's application object and its screens.
//
// The fixture makes a temporary folder the current directory (the application reads ".\Tavrel.ini"
// and the key file from there), writes Tavrel.ini from the keys set through Ini() when the
// application is built, and builds the application object without Init (tests that need the
// engines, the game object or the talk tables call Init themselves after writing a data set).
// Process-wide state is reset first (CTestTessel::ResetProcessState); the destructor deletes the
// application and returns to the previous folder.
//
//     ShellFixture shell;
//     shell.Ini().Set("Program Options", "Resolution", 1024);
//     CTavrelTessel& app = shell.Construct();
#pragma once

#include <memory>
#include <string>

#include "CTestIni.h"
#include "TempDir.h"

class CTavrelTessel;

class ShellFixture {
public:
    ShellFixture();
    virtual ~ShellFixture();

    ShellFixture(const ShellFixture&) = delete;
    ShellFixture& operator=(const ShellFixture&) = delete;

    // The keys Tavrel.ini gets when the application is built (an empty file when none is set).
    CTestIni& Ini() { return m_ini; }
    // The game folder (the current directory while the fixture lives).
    const TempDir& Folder() const { return m_folder; }

    // Writes Tavrel.ini and builds the application object (constructor only); a second call
    // deletes the first object first.
    CTavrelTessel& Construct();
    // The object Construct built (the test fails when there is none).
    CTavrelTessel& App();
    // Deletes the application object (its destructor writes the ini file).
    void Destroy();

protected:
    // Makes the application object; a test subclass may return its own subclass.
    virtual CTavrelTessel* MakeApp();

private:
    TempDir m_folder;
    std::string m_sPreviousFolder;
    CTestIni m_ini;
    std::unique_ptr<CTavrelTessel> m_pApp;
};
