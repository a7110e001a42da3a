// CLUAConsole: the debugging console's commands, bound to Lua as the class CLUAConsole.
//
// A script makes an instance with CLUAConsole:new() and calls a command on it with the method
// syntax. Each command is a thin bridge to one operation of the game: it converts its arguments,
// looks a resource up where it needs one and calls the world screen, the game object, the object
// table or the message queue. The class has no members; `new` gives the one instance, which lives
// to the end of the process. The commands never raise Lua errors: the bindings check their
// arguments before they run (text arrives as a string, numbers already cut to their declared
// width), and every failure of a command is a message or nothing.
//
// Console lines run the commands on the game-loop thread; the start and end scripts run them on
// the main thread while the game-loop thread does not run. Either way they take game objects
// through the object table as THREAD_ASYNCH, one at a time.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class CResRef;

class CLUAConsole {
public:
    // The one instance (the bindings' `new`).
    static CLUAConsole* GetInstance();

    // The commands, in the order the bindings register them.
    void DisplayText(const char* szText);
    void MoveToArea(const char* szArea);
    void SetCurrentXP(long nXP);
    void CreateEngine(int nEngine);
    void StartStore(const char* szStore);
    void CreateCreature(const char* szCreature);
    void CreateItem(const char* szItem, short nUse1 = 1, short nUse2 = 0, short nUse3 = 0);
    void ExploreArea();
    void SetWeather(char nType);
    void PlaySound(const char* szSound, short nVolume = 100, long nFrequency = 22000);
    void AddGold(long nAmount);
    void SetGlobal(const char* szName, const char* szScope, long nValue);
    void GetGlobal(const char* szName, const char* szScope);
    void StrrefOn();
    void StrrefOff();
    void EnableCheatKeys(int bEnable = 1);
    void AddSpell(const char* szSpell);
    void SetWaterAlpha(long nAlpha);
    void CreateVEFVidCell(const char* szEffect);
    void AdvanceRealTime(long nTicks);
    void DisplayAllBAMFiles();
    void TestAllDialog();
    void PlayMovie(const char* szMovie);
    void LogSet(const char* szText);
    void LogMessages(int bEnable = 1);

    // The procedures the cheats share with the commands. Both return without a word when the
    // resource is missing, after the missing-resource message.
    static void CreateCreatureProcedure(const char* szCreature);
    static void CreateItemProcedure(const char* szItem, short nUse1, short nUse2, short nUse3);
    // "Error File " + the name as typed + " does not exist\n", in the message window.
    static void ShowMissingResource(const char* szName);
};
