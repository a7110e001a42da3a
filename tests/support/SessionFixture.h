// SessionFixture: a game folder for the game session's tests and the test application over it.
//
// The folder is CAreaFixture's data set (rule tables, one area, the "#n" talk table); the fixture
// makes it the working directory before the application object exists (the game's ".\temp\",
// ".\save\" ... strings are resolved against it) and goes back when it is destroyed. Build starts
// the application object without Init, with a stand-in world screen and two recording engines in
// its engine list, and builds the real COmnGame into it; the search thread is not started
// (StartSearchThread is the test's to call).
//
//     SessionFixture fx;
//     fx.Area().Record().AddEntryPoint("Gate", 100, 100);
//     COmnGame& game = fx.Build();
//     fx.ServeFrames(TRUE); // this thread's sleeps return at once, each drawing a pending frame
//     game.InitGame();
//
// Every file the game writes stays under Folder().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CAreaFixture.h"
#include "PlTypes.h"

class CGameTestTessel;
class COmnGame;
class CScreenWorld;
class CTestEngine;

class SessionFixture {
public:
    explicit SessionFixture(const std::string& sArea = "DMAR01");
    ~SessionFixture();
    SessionFixture(const SessionFixture&) = delete;
    SessionFixture& operator=(const SessionFixture&) = delete;

    // The data set; fill it before Build.
    CAreaFixture& Area() { return m_area; }
    RecordSetBuilder& Set() { return m_area.Set(); }

    // Writes the set, builds the application object with its world screen and test engines, and
    // the game object.
    COmnGame& Build();
    COmnGame& Game();
    CGameTestTessel& App();
    CScreenWorld& World() { return *m_pWorld; }
    // The recording engines, in engine-list order after the world screen ("first", "second").
    CTestEngine& Engine(int n) { return *m_apEngines[n]; }

    // The game folder (absolute, no trailing slash), the working directory while the fixture lives.
    std::string Folder() const;
    // The host path of a game path relative to the folder ("temp/X.ARE").
    std::string Path(const std::string& sRelative) const;
    // Writes a file under the folder, creating its folders.
    void WriteFile(const std::string& sRelative, const std::string& sBytes) const;
    BOOL Exists(const std::string& sRelative) const;

    // With bOn, the calling thread plays the main thread for the game's waits: each of its sleeps
    // returns at once and takes a pending frame request as drawn. Off: sleeps are real again.
    void ServeFrames(BOOL bOn);
    // The milliseconds of the sleeps made while serving frames, oldest first.
    std::vector<DWORD> Sleeps() const;

private:
    std::string m_sPreviousFolder;
    CAreaFixture m_area;
    std::string m_sFolder;
    COmnGame* m_pGame = nullptr;
    CScreenWorld* m_pWorld = nullptr;
    std::vector<std::unique_ptr<CTestEngine>> m_apEngines;
};
