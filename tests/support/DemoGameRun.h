// A game started headless on a copy of a built demo set: the application with its window in
// memory, a new demo game set up with the demo party, the world screen active on mode 0. The
// suites that play the demo game through its updates (the party's walk, the lamplighter's
// conversation) share it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "ShellFixture.h"

class CGameSprite;
class COmnGame;
class CTavrelTessel;

class DemoGameRun {
public:
    DemoGameRun() = default;
    DemoGameRun(const DemoGameRun&) = delete;
    DemoGameRun& operator=(const DemoGameRun&) = delete;
    ~DemoGameRun() { Stop(); }

    // A new shell folder holding the set's files (not its ini files), played from the folder
    // itself in a window; the caller may set more options and hooks before Launch.
    ShellFixture& Prepare(const std::filesystem::path& set);
    // Builds and starts the application (no sound), runs beforeNewGame, sets up a new demo game,
    // activates the world screen on mode 0 and waits until the path-search thread holds no search.
    // Records a test failure and answers NULL when a step fails.
    CTavrelTessel* Launch(const std::function<void()>& beforeNewGame = {});
    // Ends the game and the application and resets the platform's test hooks; nothing when
    // nothing was prepared.
    void Stop();

    // Runs f on a thread of its own that plays the main thread for the game's waits, while the
    // calling thread runs the calls the work hands to the main thread.
    static void OffMain(const std::function<void()>& f);
    // Waits until the path-search thread holds no search of the game: queued requests wait on the
    // game's two lists, a request the thread took is searching (one whose delay runs is not queued
    // yet: the updates queue it). Every creature of the game's object table is looked at, in any
    // area, on any list (the drawing list, the back and top lists, the lists of newcomers) or in
    // none, and so is every area's search flag: an update that began while one search still ran
    // would see its result a tick early or late, as the machine's speed decides. An event, bounded
    // only against a hang: FALSE when the thread served nothing for two minutes.
    static bool WaitForSearches(COmnGame& game);
    // The same, the walkers' own requests included (a walker the table no longer holds as well).
    static bool WaitForSearches(COmnGame& game, const std::vector<CGameSprite*>& aWalkers);

private:
    std::unique_ptr<ShellFixture> m_pShell;
    CTavrelTessel* m_pApp = nullptr;
};
