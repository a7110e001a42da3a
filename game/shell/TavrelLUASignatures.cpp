// The signature table of the package TavrelLUA (TavrelLUA.pkg): every bound method with its
// declared argument types and trailing defaults, every member with its width, every constant.
// The seal builds the argument and member rules from it and checks it against what tolua
// generated from the package file, so the two must list the same entries.
#include "LuaConsole.h"

#include <cstddef>

#include "CLUACheats.h"
#include "CLUAConsole.h"
#include "lua/PlToLua.h"

namespace {

// Describes to the Lua binding layer what scripts may reach: two constant tables, one of classes
// and one of their entries, joined in a single package record. A class row pairs a name with a
// function that supplies a shared object, or with NULL, and the entry rows refer to their class by
// that same name as text. OpenLuaConsolePackage gets the record from GetTavrelLUAPackage and hands
// it to PlToLuaSeal, after the generated open function has run on the same Lua state. Nothing here
// calls Lua or changes after initialisation; the two small functions run only when the binding
// layer calls them.
void* ConsoleInstance()
{
    // The instance is asked for at call time, not when the table is initialised, so the table
    // holds just a function address and does not need the console object to exist at start-up. The
    // pointer becomes void* here and loses its type: the row that names this function must
    // therefore carry the class name "CLUAConsole", since nothing at compile time would catch a
    // mismatch.
    return CLUAConsole::GetInstance();
}
// The same service for the cheat class. Each class needs a function of its own because the
// callback takes no argument and so cannot tell which class it is being asked about; a new class
// whose methods may run on a nil object needs another such function and its name in the class row.
void* CheatsInstance()
{
    // The result goes out as an untyped pointer, so pointing the "CLUACheats" row at
    // ConsoleInstance, or the reverse, would compile and hand methods an object of the wrong
    // class.
    return CLUACheats::GetInstance();
}

// The classes in the order their types are created. The command classes do not use their object,
// so a nil or null object stands for the one instance; the game classes need a real object.
const PL_TOLUA_CLASS s_aClasses[] = {
    { "CLUAConsole", ConsoleInstance },
    { "CLUACheats", CheatsInstance },
    { "CTimerWorld", NULL },
    { "COmnGame", NULL },
    { "CGameOptions", NULL },
    { "CTavrelTessel", NULL },
};

// In the order the package registers them. The numeric globals of the package are plain numbers
// and need no entry.
const PL_TOLUA_SIGNATURE s_aSignatures[] = {
    // CLUAConsole
    { "CLUAConsole", "new", PL_TOLUA_NEW, 0, {}, 0 },
    { "CLUAConsole", "DisplayText", PL_TOLUA_METHOD, 1, { PL_TOLUA_TEXT }, 0 },
    { "CLUAConsole", "MoveToArea", PL_TOLUA_METHOD, 1, { PL_TOLUA_TEXT }, 0 },
    { "CLUAConsole", "SetCurrentXP", PL_TOLUA_METHOD, 1, { PL_TOLUA_LONG }, 0 },
    { "CLUAConsole", "CreateEngine", PL_TOLUA_METHOD, 1, { PL_TOLUA_INT }, 0 },
    { "CLUAConsole", "StartStore", PL_TOLUA_METHOD, 1, { PL_TOLUA_TEXT }, 0 },
    { "CLUAConsole", "CreateCreature", PL_TOLUA_METHOD, 1, { PL_TOLUA_TEXT }, 0 },
    { "CLUAConsole", "CreateItem", PL_TOLUA_METHOD, 4,
        { PL_TOLUA_TEXT, PL_TOLUA_SHORT, PL_TOLUA_SHORT, PL_TOLUA_SHORT }, 3 },
    { "CLUAConsole", "ExploreArea", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CLUAConsole", "SetWeather", PL_TOLUA_METHOD, 1, { PL_TOLUA_CHAR }, 0 },
    { "CLUAConsole", "PlaySound", PL_TOLUA_METHOD, 3, { PL_TOLUA_TEXT, PL_TOLUA_SHORT, PL_TOLUA_LONG }, 2 },
    { "CLUAConsole", "AddGold", PL_TOLUA_METHOD, 1, { PL_TOLUA_LONG }, 0 },
    { "CLUAConsole", "SetGlobal", PL_TOLUA_METHOD, 3, { PL_TOLUA_TEXT, PL_TOLUA_TEXT, PL_TOLUA_LONG }, 0 },
    { "CLUAConsole", "GetGlobal", PL_TOLUA_METHOD, 2, { PL_TOLUA_TEXT, PL_TOLUA_TEXT }, 0 },
    { "CLUAConsole", "StrrefOn", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CLUAConsole", "StrrefOff", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CLUAConsole", "EnableCheatKeys", PL_TOLUA_METHOD, 1, { PL_TOLUA_INT }, 1 },
    { "CLUAConsole", "AddSpell", PL_TOLUA_METHOD, 1, { PL_TOLUA_TEXT }, 0 },
    { "CLUAConsole", "SetWaterAlpha", PL_TOLUA_METHOD, 1, { PL_TOLUA_LONG }, 0 },
    { "CLUAConsole", "CreateVEFVidCell", PL_TOLUA_METHOD, 1, { PL_TOLUA_TEXT }, 0 },
    { "CLUAConsole", "AdvanceRealTime", PL_TOLUA_METHOD, 1, { PL_TOLUA_LONG }, 0 },
    { "CLUAConsole", "DisplayAllBAMFiles", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CLUAConsole", "TestAllDialog", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CLUAConsole", "PlayMovie", PL_TOLUA_METHOD, 1, { PL_TOLUA_TEXT }, 0 },
    { "CLUAConsole", "LogSet", PL_TOLUA_METHOD, 1, { PL_TOLUA_TEXT }, 0 },
    { "CLUAConsole", "LogMessages", PL_TOLUA_METHOD, 1, { PL_TOLUA_INT }, 1 },
    // CLUACheats
    { "CLUACheats", "new", PL_TOLUA_NEW, 0, {}, 0 },
    { "CLUACheats", "VorlanAttacks", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CLUACheats", "VorlanDefends", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CLUACheats", "Midas", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CLUACheats", "CowKill", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CLUACheats", "CriticalItems", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CLUACheats", "FirstAid", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CLUACheats", "Vorm", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CLUACheats", "ExploreArea", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CLUACheats", "TheGreatZambo", PL_TOLUA_METHOD, 0, {}, 0 },
    // CTimerWorld
    { "CTimerWorld", "TIME_DAWN", PL_TOLUA_CONSTANT, 0, {}, 0 },
    { "CTimerWorld", "TIME_DAY", PL_TOLUA_CONSTANT, 0, {}, 0 },
    { "CTimerWorld", "TIME_DUSK", PL_TOLUA_CONSTANT, 0, {}, 0 },
    { "CTimerWorld", "TIME_NIGHT", PL_TOLUA_CONSTANT, 0, {}, 0 },
    { "CTimerWorld", "AdvanceCurrentTime", PL_TOLUA_METHOD, 1, { PL_TOLUA_LONG }, 0 },
    // COmnGame
    { "COmnGame", "GetWorldTimer", PL_TOLUA_METHOD, 0, {}, 0 },
    { "COmnGame", "GetOptions", PL_TOLUA_METHOD, 0, {}, 0 },
    // CTavrelTessel
    { "CTavrelTessel", "SetDisableBrightest", PL_TOLUA_METHOD, 1, { PL_TOLUA_LONG }, 0 },
    { "CTavrelTessel", "SetLimitTransparency", PL_TOLUA_METHOD, 1, { PL_TOLUA_LONG }, 0 },
    { "CTavrelTessel", "GetObjectGame", PL_TOLUA_METHOD, 0, {}, 0 },
    // CGameOptions: every member 32 bits but the two 16-bit ones.
    { "CGameOptions", "m_gore", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_scrollSpeed", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_displayVerbalText", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_guiFeedBackLevel", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_soundMusicVolume", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_soundFXVolume", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_soundDialogVolume", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_soundMovieVolume", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_soundFootStepsOn", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_soundVoicesNo", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_graphicsTranslucentShadows", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_graphicsForceMirroringOff", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_graphicsTranslucentEffects", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_toolTips", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_nBoredTime", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_nCommandSoundsFrequency", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bAlwaysDither", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_nKeyBoardScrollAmount", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_nEffectTextLevel", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_nTutorialState", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_nAttackSounds", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_nAutoPauseState", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bAutoPauseCenter", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_nDifficultyLevel", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_nDifficultyMultiplier", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_nMPDifficultyMultiplier", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bInfravision", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bStupidQuickItemStuff", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bWeatherEnabled", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bCheatsEnabled", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bEnvironmentalAudio", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bRestHealParty", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bTerrainHugging", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bHPOverHead", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bDebugMode", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bForceDialogPause", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bUse3dAnimations", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bCriticalHitScreenShake", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bLowPerformance", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bHotkeysOnToolTips", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bVeryLowPerformance", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bDisplayExtraCombatInfo", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_nAreaEffectsDensity", PL_TOLUA_MEMBER, 0, { PL_TOLUA_SHORT }, 0 },
    { "CGameOptions", "m_bDuplicateFloatingText", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bDisableCastingGlows", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bLowMemSounds1", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bLowMemSounds2", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bDisableVEFVidCells", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_bDisableDisplayText", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CGameOptions", "m_nAreaEffectsRefreshProb", PL_TOLUA_MEMBER, 0, { PL_TOLUA_SHORT }, 0 },
};

// The counts come from sizeof, so a row added to either table is counted by itself: six class rows
// give six row sizes divided by one, which is 6. This works only while both names are arrays
// visible here, not pointers. In the entry rows the number after the kind is the argument count
// and the last number says how many trailing arguments have defaults: CreateItem has 4 and 3, so
// one argument is required, while EnableCheatKeys has 1 and 1 and can be called with none. A
// member row has count 0, yet its first type slot gives the member's width.
const PL_TOLUA_PACKAGE s_package = {
    "TavrelLUA",
    s_aClasses,
    static_cast<int>(sizeof(s_aClasses) / sizeof(s_aClasses[0])),
    s_aSignatures,
    static_cast<int>(sizeof(s_aSignatures) / sizeof(s_aSignatures[0])),
};

} // namespace

// The one way to the tables from outside, as they sit in an unnamed namespace.
// OpenLuaConsolePackage calls it while it holds the CPlLua lock; the function itself takes no lock
// and needs none, because it touches only constant data.
const PL_TOLUA_PACKAGE& GetTavrelLUAPackage()
{
    // The reference is to an object with static storage, as are the tables it points at, so a
    // caller may keep it for the life of the program and must not free anything reached through
    // it.
    return s_package;
}
