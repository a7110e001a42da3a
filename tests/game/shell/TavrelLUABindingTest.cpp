// The package TavrelLUA as scripts see it: the argument rules with their texts, number and text
// conversions, the object rule, `new`, the game classes reached from GetTavrelTessel, the 50
// options members, the constants and globals, and what the seal hides.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CItem.h"
#include "LuaConsoleFixture.h"
#include "LuaTestWorld.h"
#include "lua/PlToLua.h"

namespace {

using TavrelLUABindingEntries_t = std::vector<std::string>;

// The tests' chunks lean on the script globals c, k, app, g and o that SetUp leaves in the Lua
// state. They are globals, not locals, so they live on from one DoString call to the next.
class TavrelLUABindingTest : public LuaConsoleFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the lines below already write through m_pGame.
        LuaConsoleFixture::SetUp();
        // Gold and clock get known starting values. The clock expectations of NewAndTheGameObjects
        // are worked out from 4500.
        m_pGame->m_gameSave.m_nPartyGold = 200;
        m_pGame->m_worldTime.m_gameTime = 4500;
        // A fatal failure here keeps the test body from running, so no test meets a missing
        // handle.
        ASSERT_EQ(Run("c = CLUAConsole:new() k = CLUACheats:new() app = GetTavrelTessel()"
                      " g = app:GetObjectGame() o = g:GetOptions()"),
            CPlLua::LUA_RESULT_OK);
    }

    void TearDown() override
    {
        // NewAndTheGameObjects leaves 1 and 3 in these two settings. They go back to 0 through
        // m_pApp before the base fixture is torn down.
        m_pApp->SetDisableBrightest(0);
        m_pApp->SetLimitTransparency(0);
        LuaConsoleFixture::TearDown();
    }

    // Runs a chunk with a fresh record of the message window.
    static int Run(const char* szChunk)
    {
        // Clearing before the chunk means that Entries() afterwards tells only of this run, so
        // tests can compare the whole list and not search in it.
        CTestCallLog::Clear();
        return CPlLua::DoString(szChunk);
    }

    // The error text a chunk fails with (as the error method shows it, without "lua: " and the
    // line break); "" when it does not fail.
    static std::string ErrorOf(const char* szChunk)
    {
        // The captured stderr text is thrown away, because the error is read from the message
        // window's entries. The capture is ended before the first return, as Google Test allows
        // only one stderr capture at a time.
        testing::internal::CaptureStderr();
        const int nResult = Run(szChunk);
        testing::internal::GetCapturedStderr();
        const TavrelLUABindingEntries_t aEntries = Entries();
        // A chunk that succeeds against expectation yields "", which differs from each expected
        // error text and so fails the comparison.
        if (nResult == CPlLua::LUA_RESULT_OK) {
            return "";
        }
        // The emptiness test must come first, as it guards aEntries[0]. An entry shorter than five
        // characters is no problem: compare clips the range and reports a difference.
        if (aEntries.empty() || aEntries[0].compare(0, 5, "lua: ") != 0) {
            return "<no error text shown>";
        }
        // Five characters of prefix and one of line break go: "lua: abc" plus its break is 9 long,
        // so 3 characters from position 5 give "abc".
        return aEntries[0].substr(5, aEntries[0].size() - 6);
    }
};

std::string ArgumentError(int nArgument, const char* szFunction, const char* szType)
{
    // nArgument counts from 1 and leaves out self: in c:CreateItem("item1",nil) the nil is
    // argument 2. szType is the type the function declares, not the type of the value the script
    // passed.
    return "toLua - argument " + std::to_string(nArgument) + " of function '" + szFunction
        + "' should be of type '" + szType + "'.";
}
std::string TooMany(const char* szFunction)
{
    // For a constructor the name shown is that of the class, so CLUAConsole:new(1) complains about
    // 'CLUAConsole' and not about 'new'.
    return std::string("toLua - too many arguments to function '") + szFunction + "'.";
}
std::string BadSelf(const char* szFunction)
{
    // Reading or assigning an options member on the class instead of an object gives this text
    // too, with the member's name in the function's place.
    return std::string("toLua - 'self' is not appropriate to function '") + szFunction + "'.";
}
// Unlike the texts above, this one names neither member nor type, and it begins with "tolua" in
// lower case.
const std::string INCOMPATIBLE = "tolua: incompatible variable type.";

// Misuse of a bound function fails with the exact texts and runs nothing.
TEST_F(TavrelLUABindingTest, ArgumentObjectAndAssignmentErrors)
{
    // Some rows differ only slightly from valid calls. An explicit nil counts as an argument, so
    // StrrefOn(nil) has one too many. A dot call makes its first argument self, so
    // CLUAConsole.DisplayText("x") fails on self. A numeric string is refused for an options
    // member, though number arguments accept one. The class global may stand for the console's
    // instance, but COmnGame and CTavrelTessel may not stand for theirs.
    const struct {
        const char* szChunk;
        std::string sError;
    } aCases[] = {
        { "c:CreateItem(\"item1\",1,2,3,4)", TooMany("CreateItem") },
        { "c:CreateItem(\"item1\",nil)", ArgumentError(2, "CreateItem", "short") },
        { "c:CreateItem(\"item1\",\"y\")", ArgumentError(2, "CreateItem", "short") },
        { "c:CreateItem()", ArgumentError(1, "CreateItem", "char*") },
        { "c:CreateItem(true)", ArgumentError(1, "CreateItem", "char*") },
        { "c:SetCurrentXP(\"a\")", ArgumentError(1, "SetCurrentXP", "long") },
        { "c:CreateEngine(\"a\")", ArgumentError(1, "CreateEngine", "int") },
        { "c:SetWeather(\"a\")", ArgumentError(1, "SetWeather", "char") },
        { "c:DisplayText({})", ArgumentError(1, "DisplayText", "char*") },
        { "c:EnableCheatKeys(1 == 1)", ArgumentError(1, "EnableCheatKeys", "int") },
        { "c:PlaySound(\"snd1\", 100, {})", ArgumentError(3, "PlaySound", "long") },
        { "c:SetGlobal(\"a\", \"b\")", ArgumentError(3, "SetGlobal", "long") },
        { "k:Midas(1)", TooMany("Midas") },
        { "c:StrrefOn(nil)", TooMany("StrrefOn") },
        { "CLUAConsole.DisplayText(\"x\")", BadSelf("DisplayText") },
        { "CLUAConsole.DisplayText(k, \"x\")", BadSelf("DisplayText") },
        { "k.Midas(c)", BadSelf("Midas") },
        { "CLUAConsole:new(1)", TooMany("CLUAConsole") },
        { "CLUACheats:new(1)", TooMany("CLUACheats") },
        { "CTimerWorld:AdvanceCurrentTime(5)", BadSelf("AdvanceCurrentTime") },
        { "g.GetOptions(nil)", BadSelf("GetOptions") },
        { "g.GetWorldTimer(o)", BadSelf("GetWorldTimer") },
        { "COmnGame:GetWorldTimer()", BadSelf("GetWorldTimer") },
        { "CTavrelTessel:SetLimitTransparency(1)", BadSelf("SetLimitTransparency") },
        { "x = CGameOptions.m_gore", BadSelf("m_gore") },
        { "CGameOptions.m_gore = 1", BadSelf("m_gore") },
        { "o.m_gore = \"a\"", INCOMPATIBLE },
        { "o.m_gore = \"3\"", INCOMPATIBLE },
        { "o.m_gore = nil", INCOMPATIBLE },
        { "CTimerWorld.TIME_DAWN = 5", "toLua - cannot assign 'TIME_DAWN'." },
        { "c.foo = 1", "toLua - cannot assign 'foo'." },
        { "c.DisplayText = 1", "toLua - cannot assign 'DisplayText'." },
    };
    // Both values are read before the loop and compared after it, so a row that reports its error
    // but still runs its command would show up.
    const LONG nGold = static_cast<LONG>(m_pGame->m_gameSave.m_nPartyGold);
    const DWORD nGore = m_pGame->GetOptions().m_gore;
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szChunk);
        EXPECT_EQ(ErrorOf(c.szChunk), c.sError);
    }
    EXPECT_EQ(static_cast<LONG>(m_pGame->m_gameSave.m_nPartyGold), nGold);
    EXPECT_EQ(m_pGame->GetOptions().m_gore, nGore);
    // Zero is the setting's starting value, so it proves that the refused SetLimitTransparency(1)
    // stored nothing.
    EXPECT_EQ(m_pApp->m_nLimitTransparency.load(), 0);
}

// Number arguments accept numeric strings and are cut to their declared width; text arguments
// take numbers in Lua's text form and nil as empty text; the class global and nil stand for the
// console's instance.
TEST_F(TavrelLUABindingTest, ArgumentConversions)
{
    // Rows give differences, not totals, because the gold adds up from row to row: the six rows
    // together take it from 200 to 235.
    const struct {
        const char* szChunk;
        int64_t nGoldDelta;
    } aGold[] = {
        { "c:AddGold(\"3\")", 3 },
        { "c:AddGold(\" 12 \")", 12 },
        { "c:AddGold(\"0x10\")", 16 },
        { "c:AddGold(2.9)", 2 },
        { "CLUAConsole:AddGold(1)", 1 },
        { "CLUAConsole.AddGold(nil, 1)", 1 },
    };
    for (const auto& c : aGold) {
        SCOPED_TRACE(c.szChunk);
        // Widening to 64 bits before subtracting keeps the difference signed, so a loss of gold
        // would appear as a negative number.
        const int64_t nBefore = m_pGame->m_gameSave.m_nPartyGold;
        EXPECT_EQ(Run(c.szChunk), CPlLua::LUA_RESULT_OK);
        EXPECT_EQ(static_cast<int64_t>(m_pGame->m_gameSave.m_nPartyGold) - nBefore, c.nGoldDelta);
    }

    // A long argument: truncated toward zero, NaN 0, then the low 32 bits.
    const struct {
        // 2^31 keeps the bit pattern 0x80000000, which read as signed is INT32_MIN. 2^32 + 5
        // leaves 5. In Lua the power binds tighter than the minus, so -2^70 is -(2^70), whose low
        // 32 bits are all zero. 16777217 is 2^24 + 1, the first whole number a single-precision
        // float cannot hold, so a detour through float would show.
        const char* szChunk;
        int32_t nDelta;
    } aLong[] = {
        { "c:AdvanceRealTime(-1.9)", -1 },
        { "c:AdvanceRealTime(16777217)", 16777217 },
        { "c:AdvanceRealTime(2^31)", INT32_MIN },
        { "c:AdvanceRealTime(0/0)", 0 },
        { "c:AdvanceRealTime(2^32 + 5)", 5 },
        { "c:AdvanceRealTime(-2^70)", 0 },
    };
    for (const auto& c : aLong) {
        SCOPED_TRACE(c.szChunk);
        const DWORD nBefore = m_pGame->m_nRealTime;
        EXPECT_EQ(Run(c.szChunk), CPlLua::LUA_RESULT_OK);
        // Unsigned subtraction wraps modulo 2^32, so the cast gives the right signed step even
        // when the clock passes zero: a step back by one is 0xFFFFFFFF, read as -1.
        EXPECT_EQ(static_cast<int32_t>(m_pGame->m_nRealTime - nBefore), c.nDelta);
    }

    // Numbers appear with up to 14 significant digits, hence fourteen 3s for 1/3 and no exponent
    // for 2^31. The "hi %s" row shows that the text is not used as a format string.
    const struct {
        const char* szChunk;
        const char* szShown;
    } aText[] = {
        { "c:DisplayText(12.5)", "12.5" },
        { "c:DisplayText(1/3)", "0.33333333333333" },
        { "c:DisplayText(2^31)", "2147483648" },
        { "c:DisplayText(\"hi %s\")", "hi %s" },
        { "CLUAConsole:DisplayText(\"x\")", "x" },
        { "CLUAConsole.DisplayText(nil, \"x\")", "x" },
        { "CLUAConsole.new():DisplayText(\"y\")", "y" },
    };
    for (const auto& c : aText) {
        SCOPED_TRACE(c.szChunk);
        EXPECT_EQ(Run(c.szChunk), CPlLua::LUA_RESULT_OK);
        // Comparing the whole list also proves that the call showed one entry and no more.
        EXPECT_EQ(Entries(), (TavrelLUABindingEntries_t { c.szShown }));
    }
}

// new gives the one instance of each command class; the game classes reached from the
// application object are the live objects.
TEST_F(TavrelLUABindingTest, NewAndTheGameObjects)
{
    // With the colon, new receives the class as its first argument, and with the dot it receives
    // nothing. Both forms must give a handle equal to the one SetUp stored.
    ASSERT_EQ(Run("same = CLUAConsole:new() == c and CLUAConsole.new() == c and CLUACheats:new() == k"
                  " tc = type(c) tk = type(k)"),
        CPlLua::LUA_RESULT_OK);
    EXPECT_EQ(Global("same"), "true");
    EXPECT_EQ(Global("tc"), "userdata");

    ASSERT_EQ(Run("g:GetWorldTimer():AdvanceCurrentTime(CTimerWorld.TIME_DUSK)"), CPlLua::LUA_RESULT_OK);
    // AdvanceCurrentTime moves the clock on to the given time of day and does not add it: from
    // 4500 it reaches 94500, where adding would give 99000.
    EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load(), 94500u);

    // The game object, its clock and its options: three handles held at once, each keeping its
    // type.
    testing::internal::CaptureStdout();
    // Stdout is captured because print writes there, with a tab between its values and a line
    // break at the end.
    ASSERT_EQ(Run("t = g:GetWorldTimer(); p = g:GetOptions(); p.m_gore = 2;"
                  " print(t == g:GetWorldTimer(), g:GetOptions().m_gore)"),
        CPlLua::LUA_RESULT_OK);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "true\t2\n");
    EXPECT_EQ(m_pGame->GetOptions().m_gore, 2u);
    ASSERT_EQ(Run("t:AdvanceCurrentTime(CTimerWorld.TIME_DAWN) p.m_nBoredTime = 9 g2 = g:GetOptions() == p"),
        CPlLua::LUA_RESULT_OK);
    // Dawn (27000) has already passed when the clock stands at 94500, so it moves on to the next
    // day's dawn: one day of 108000 plus 27000. The handles t and p come from the previous chunk
    // and must still work.
    EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load(), 108000u + 27000u);
    EXPECT_EQ(m_pGame->GetOptions().m_nBoredTime, 9u);
    EXPECT_EQ(Global("g2"), "true");

    ASSERT_EQ(Run("app:SetDisableBrightest(1); app:SetLimitTransparency(2)"), CPlLua::LUA_RESULT_OK);
    EXPECT_EQ(m_pApp->m_nDisableBrightest.load(), 1);
    EXPECT_EQ(m_pApp->m_nLimitTransparency.load(), 2);
    ASSERT_EQ(Run("app:SetLimitTransparency(2^32 + 3)"), CPlLua::LUA_RESULT_OK);
    // Only the low 32 bits of 2^32 + 3 are stored, which leaves 3.
    EXPECT_EQ(m_pApp->m_nLimitTransparency.load(), 3);

    // This global function ignores surplus arguments, while the bound methods fail on them.
    ASSERT_EQ(Run("same = GetTavrelTessel(1, {}, nil) == app"), CPlLua::LUA_RESULT_OK);
    EXPECT_EQ(Global("same"), "true");

    // Only the application's pointer is cleared. m_pGame still owns the game, so the same object
    // can be put back right after the chunk, and a null pointer reaches the script as nil.
    m_pApp->m_pObjectGame = NULL;
    ASSERT_EQ(Run("none = app:GetObjectGame()"), CPlLua::LUA_RESULT_OK);
    m_pApp->m_pObjectGame = m_pGame.get();
    EXPECT_EQ(Global("none"), "nil");
}

// The options members by name, in their order, with their widths.
TEST_F(TavrelLUABindingTest, OptionsMembers)
{
// The text and the lambda come from one token, so the name used by the script and the C++ member
// read for comparison cannot drift apart.
#define MEMBER(name)                                                                                         \
    {                                                                                                        \
#name, [](CGameOptions & options) { return static_cast<int64_t>(options.name); }                     \
    }
    const struct {
        // The order of the rows matters, since row i is compared with the i-th member the package
        // lists.
        const char* szName;
        std::function<int64_t(CGameOptions&)> pfnRead;
    } aMembers[] = { MEMBER(m_gore), MEMBER(m_scrollSpeed), MEMBER(m_displayVerbalText),
        MEMBER(m_guiFeedBackLevel), MEMBER(m_soundMusicVolume), MEMBER(m_soundFXVolume),
        MEMBER(m_soundDialogVolume), MEMBER(m_soundMovieVolume), MEMBER(m_soundFootStepsOn),
        MEMBER(m_soundVoicesNo), MEMBER(m_graphicsTranslucentShadows), MEMBER(m_graphicsForceMirroringOff),
        MEMBER(m_graphicsTranslucentEffects), MEMBER(m_toolTips), MEMBER(m_nBoredTime),
        MEMBER(m_nCommandSoundsFrequency), MEMBER(m_bAlwaysDither), MEMBER(m_nKeyBoardScrollAmount),
        MEMBER(m_nEffectTextLevel), MEMBER(m_nTutorialState), MEMBER(m_nAttackSounds),
        MEMBER(m_nAutoPauseState), MEMBER(m_bAutoPauseCenter), MEMBER(m_nDifficultyLevel),
        MEMBER(m_nDifficultyMultiplier), MEMBER(m_nMPDifficultyMultiplier), MEMBER(m_bInfravision),
        MEMBER(m_bStupidQuickItemStuff), MEMBER(m_bWeatherEnabled), MEMBER(m_bCheatsEnabled),
        MEMBER(m_bEnvironmentalAudio), MEMBER(m_bRestHealParty), MEMBER(m_bTerrainHugging),
        MEMBER(m_bHPOverHead), MEMBER(m_bDebugMode), MEMBER(m_bForceDialogPause), MEMBER(m_bUse3dAnimations),
        MEMBER(m_bCriticalHitScreenShake), MEMBER(m_bLowPerformance), MEMBER(m_bHotkeysOnToolTips),
        MEMBER(m_bVeryLowPerformance), MEMBER(m_bDisplayExtraCombatInfo), MEMBER(m_nAreaEffectsDensity),
        MEMBER(m_bDuplicateFloatingText), MEMBER(m_bDisableCastingGlows), MEMBER(m_bLowMemSounds1),
        MEMBER(m_bLowMemSounds2), MEMBER(m_bDisableVEFVidCells), MEMBER(m_bDisableDisplayText),
        MEMBER(m_nAreaEffectsRefreshProb) };
#undef MEMBER
    // The loops below run to a fixed 50, so this check keeps them inside the table.
    ASSERT_EQ(sizeof(aMembers) / sizeof(aMembers[0]), 50u);

    // The package lists the same members in the same order.
    const PL_TOLUA_PACKAGE& package = GetTavrelLUAPackage();
    std::vector<std::string> aListed;
    for (int n = 0; n < package.nSignatures; n++) {
        const PL_TOLUA_SIGNATURE& s = package.pSignatures[n];
        // The signature list also holds other kinds of entries, which are skipped. The members
        // keep their relative order.
        if (s.nKind == PL_TOLUA_MEMBER) {
            EXPECT_STREQ(s.szClass, "CGameOptions");
            aListed.push_back(s.szName);
        }
    }
    // Must hold before aListed[i] is indexed below.
    ASSERT_EQ(aListed.size(), 50u);

    CGameOptions& options = m_pGame->GetOptions();
    for (size_t i = 0; i < 50; i++) {
        const auto& m = aMembers[i];
        SCOPED_TRACE(m.szName);
        EXPECT_EQ(aListed[i], m.szName);
        // Each member gets its own non-zero value, 1, 4, 7 and so on up to 148. All of them fit in
        // 16 bits, so the two narrow members need no exception.
        const std::string sWrite = std::string("o.") + m.szName + " = " + std::to_string(3 * i + 1);
        ASSERT_EQ(Run(sWrite.c_str()), CPlLua::LUA_RESULT_OK);
    }
    // Every member read back, through o and in the game's record: no write reached another member.
    for (size_t i = 0; i < 50; i++) {
        // Reading starts only after all 50 writes, since a check straight after each write would
        // miss a later write that spills into an earlier member.
        const auto& m = aMembers[i];
        SCOPED_TRACE(m.szName);
        const std::string sRead = std::string("v = o.") + m.szName;
        ASSERT_EQ(Run(sRead.c_str()), CPlLua::LUA_RESULT_OK);
        EXPECT_EQ(Global("v"), std::to_string(3 * i + 1));
        EXPECT_EQ(m.pfnRead(options), static_cast<int64_t>(3 * i + 1));
    }

    // Widths: 32 bits signed, the two 16-bit members signed 16 bits.
    const struct {
        // For the 16-bit members 70000 - 65536 gives 4464, -70000 + 65536 gives -4464, and 32768
        // turns into -32768. For m_gore, fractions are cut toward zero.
        const char* szChunk;
        const char* szRead;
    } aWidths[] = {
        { "o.m_gore = -1", "-1" },
        { "o.m_gore = 1.9", "1" },
        { "o.m_gore = -1.9", "-1" },
        { "o.m_gore = 2^31", "-2147483648" },
        { "o.m_gore = 0/0", "0" },
        { "o.m_nAreaEffectsDensity = 70000", "4464" },
        { "o.m_nAreaEffectsDensity = -70000", "-4464" },
        { "o.m_nAreaEffectsRefreshProb = 32768", "-32768" },
    };
    for (const auto& c : aWidths) {
        SCOPED_TRACE(c.szChunk);
        ASSERT_EQ(Run(c.szChunk), CPlLua::LUA_RESULT_OK);
        // Takes the member's name out of the chunk: it skips "o." and stops at the first space. In
        // "o.m_gore = -1" the space is at index 8, so 6 characters remain. Rows must keep this
        // form.
        const std::string sName = std::string(c.szChunk + 2, strchr(c.szChunk, ' ') - c.szChunk - 2);
        ASSERT_EQ(Run(("v = o." + sName).c_str()), CPlLua::LUA_RESULT_OK);
        EXPECT_EQ(Global("v"), c.szRead);
    }
    // These are the values of the last row for each member; for m_gore that is 0/0, stored as 0.
    // The casts read the stored bits as signed, whatever the member's declared type.
    EXPECT_EQ(static_cast<int16_t>(options.m_nAreaEffectsDensity), -4464);
    EXPECT_EQ(static_cast<int16_t>(options.m_nAreaEffectsRefreshProb), -32768);
    EXPECT_EQ(static_cast<int32_t>(options.m_gore), 0);
}

// Class constants, numeric globals, and what scripts cannot reach.
TEST_F(TavrelLUABindingTest, ConstantsGlobalsAndHiddenFacilities)
{
    // The concatenation also shows that the constants are whole numbers, as their text has no
    // decimal point.
    ASSERT_EQ(Run("r = CTimerWorld.TIME_DAWN .. ' ' .. CTimerWorld.TIME_DAY .. ' ' .. CTimerWorld.TIME_DUSK"
                  " .. ' ' .. CTimerWorld.TIME_NIGHT"),
        CPlLua::LUA_RESULT_OK);
    EXPECT_EQ(Global("r"), "27000 31500 94500 99000");
    ASSERT_EQ(
        Run("r = COMNARA_WEATHER_TYPE_NOWEATHER .. COMNARA_WEATHER_TYPE_RAIN .. COMNARA_WEATHER_TYPE_SNOW"
            " .. CGAMEOPTIONS_GUIFEEDBACK_LOWEST .. CGAMEOPTIONS_GUIFEEDBACK_LOW"
            " .. CGAMEOPTIONS_GUIFEEDBACK_MEDIUM .. CGAMEOPTIONS_GUIFEEDBACK_HIGH"
            " .. CGAMEOPTIONS_GUIFEEDBACK_HIGHEST"),
        CPlLua::LUA_RESULT_OK);
    // One digit for each constant, in the order of the chunk: weather 0, 1, 2, then feedback 1, 2,
    // 3, 4 and 6, with no 5.
    EXPECT_EQ(Global("r"), "01212346");

    ASSERT_EQ(Run("r = type(CLUAConsole) .. ' ' .. type(TavrelLUA) .. ' ' .. type(CGameOptions)"
                  " .. ' ' .. tostring(getmetatable(c)) .. ' ' .. tostring(getmetatable(o))"),
        CPlLua::LUA_RESULT_OK);
    // The classes are userdata too, not tables a script could walk through. Lua's getmetatable
    // returns the __metatable field when there is one, so a script gets false in place of the real
    // metatable.
    EXPECT_EQ(Global("r"), "userdata userdata userdata false false");
    // Reading an unknown name gives nil, while assigning to one is an error. A method is found
    // only through its own class: o has no GetOptions, as that belongs to the game object.
    ASSERT_EQ(Run("r = c.__index == nil and o['.get'] == nil and o.__gc == nil and tolua == nil"
                  " and c.foo == nil and o.GetOptions == nil and CTimerWorld.AdvanceCurrentTime ~= nil"),
        CPlLua::LUA_RESULT_OK);
    EXPECT_EQ(Global("r"), "true");
    // Any failure will do here, so the exact wording is left open.
    EXPECT_NE(ErrorOf("setmetatable(c, {})"), "");

    // A class global overwritten: objects already handed out keep working.
    ASSERT_EQ(Run("CLUAConsole = nil c:DisplayText(\"x\")"), CPlLua::LUA_RESULT_OK);
    // The variable c refers to the instance itself, so it does not need the class global to find
    // its methods.
    EXPECT_EQ(Entries(), (TavrelLUABindingEntries_t { "x" }));
    // Indexing nil fails inside Lua, so only the failure is checked. This stays at the end of the
    // test, as the class global is gone for later chunks.
    EXPECT_NE(ErrorOf("CLUAConsole:new()"), "");
}

// The rows that need the console's test world: numbers reaching the commands, as the commands
// store them.
class TavrelLUAWorldTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_world.Build();
        LuaStartUp();
        // Nothing is shared with the other fixture, so c has to be made again here.
        ASSERT_EQ(CPlLua::DoString("c = CLUAConsole:new()"), CPlLua::LUA_RESULT_OK);
    }
    void TearDown() override
    {
        // CPlLua is used through static calls, so its state would outlive the fixture. It is
        // dropped while m_world still exists, since members are destroyed only after TearDown.
        CPlLua::SetErrorMethod(NULL);
        CPlLua::ResetForTests();
    }

    LuaTestWorld m_world;
};

// Numeric strings and truncation in the short arguments of CreateItem (the item goes to P1's
// first free slot) and the long argument of SetCurrentXP (P1 and P2 are selected).
TEST_F(TavrelLUAWorldTest, NumbersReachTheCommands)
{
    // The last row shows the cut to 16 bits: 65536 + 7 keeps only 7.
    const struct {
        const char* szChunk;
        WORD nUses;
    } aItems[] = {
        { "c:CreateItem(\"item1\",\"3\")", 3 },
        { "c:CreateItem(\"item1\",\" 12 \")", 12 },
        { "c:CreateItem(\"item1\",\"0x10\")", 16 },
        { "c:CreateItem(\"item1\",65536 + 7)", 7 },
    };
    const LONG idP1 = m_world.Party(0);
    for (const auto& c : aItems) {
        SCOPED_TRACE(c.szChunk);
        // Without this the item of the previous row would still hold the first slot, and the check
        // below would read the wrong one.
        m_world.EmptyInventory(idP1);
        ASSERT_EQ(CPlLua::DoString(c.szChunk), CPlLua::LUA_RESULT_OK);
        CItem* pItem = m_world.Slot(idP1, LuaTestWorld::FIRST_INVENTORY_SLOT);
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(pItem->m_useCount1, c.nUses);
    }

    const struct {
        // The experience is stored unsigned, so -1.9 is cut to -1 and appears as 0xFFFFFFFF. The
        // command sets the value and does not add to it, so each row expects an absolute number
        // and does not depend on the row before.
        const char* szChunk;
        DWORD nXP;
    } aXP[] = {
        { "c:SetCurrentXP(-1.9)", 0xFFFFFFFFu },
        { "c:SetCurrentXP(16777217)", 16777217u },
        { "c:SetCurrentXP(2^31)", 0x80000000u },
        { "c:SetCurrentXP(0/0)", 0u },
        { "c:SetCurrentXP(\"1500\")", 1500u },
    };
    for (const auto& c : aXP) {
        SCOPED_TRACE(c.szChunk);
        ASSERT_EQ(CPlLua::DoString(c.szChunk), CPlLua::LUA_RESULT_OK);
        CGameSprite* pP1 = m_world.Sprite(idP1);
        ASSERT_NE(pP1, nullptr);
        EXPECT_EQ(pP1->m_baseStats.m_xp, c.nXP);
    }
}

} // namespace
