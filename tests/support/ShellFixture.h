// ShellFixture: a game folder for the tests of the game's application object and its screens.
//
// The fixture makes a temporary folder the current directory (the application reads ".\Tavrel.ini"
// and the key file from there), writes Tavrel.ini from the keys set through Ini() when the
// application is built, and builds the application object without Init (tests that need the
// engines, the game object or the talk tables call Init themselves after writing a data set).
// Process-wide state is reset first (CTestTessel::ResetProcessState, and the talk-table variants,
// the redraw count and the strref switch the application writes); the destructor deletes the
// application, resets that state again and returns to the previous folder.
//
//     ShellFixture shell;
//     shell.Ini().Set("Program Options", "Resolution", 1024);
//     CTavrelTessel& app = shell.Construct();
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PlTypes.h"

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
    // Construct, then Init (the folder needs a key file: WriteKeyFile).
    CTavrelTessel& Start();

    // Writes a file of the game folder (name relative to it).
    void WriteFile(const std::string& sName, const std::vector<BYTE>& aBytes) const;
    // Reads a file of the game folder (empty when it is missing).
    std::vector<BYTE> ReadFile(const std::string& sName) const;
    // Writes Tessel.key: one archive, no resources.
    void WriteKeyFile() const;
    // Sets [Alias] HD0: to the game folder, so that "hd0:\..." paths name its files.
    void SetHd0Alias();
    // For the programs that compose what the game draws: SDL with no window and no sound device.
    static void UseDummyDevices();
    // Copies the data set folder SET into the game folder (its Tavrel.ini left out, the fixture's
    // ini takes its place), sets the aliases and a windowed game of that depth and width, lets
    // a full-screen window of any size fit, hooks the sleeps and caps the video memory at what
    // drawing at that depth needs.
    void UseDataSet(const std::filesystem::path& set, int nBits, int nResolution);
    // A talk table holding the given texts at their entries and empty texts at every other entry
    // up to the highest one.
    static std::vector<BYTE> TalkTable(const std::map<DWORD, std::string>& mapTexts);

protected:
    // Makes the application object; a test subclass may return its own subclass.
    virtual CTavrelTessel* MakeApp();

private:
    TempDir m_folder;
    std::string m_sPreviousFolder;
    CTestIni m_ini;
    std::unique_ptr<CTavrelTessel> m_pApp;
};
