// The source writer: compiled records written back as source text, over IDS lists of the test's
// own. Text compiles, is written back, and compiles again to the same compiled bytes; records
// built by hand show the writer's rules where the compiler would not produce them.
#include "CAIScriptFile.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CAICondition.h"
#include "CAIConditionResponse.h"
#include "CAIIdList.h"
#include "CAIObjectType.h"
#include "CAIResponse.h"
#include "CAIResponseSet.h"
#include "CAIScript.h"
#include "CAITrigger.h"

namespace {

// Declarations of every layout the writer takes, and a few it does not.
const std::map<std::string, std::string> SOURCE_IDS = {
    { "TRIGGER",
        "IDS V1.0\n"
        "0x0002 StruckBy(O:Who)\n"
        "0x4023 Always()\n"
        "0x401E TimeIs(I:H*HOURS)\n"
        "0x0007 SeenBy(O:Who,I:Kind*EA)\n"
        "0x4051 IsNamed(S:N)\n"
        "0x40C6 Count(S:N,I:V)\n"
        "0x400F Gvar(S:N,S:Scope,I:V)\n"
        "0x4047 Dice(I:R,I:V*HOURS)\n"
        "0x0010 Carries(S:Item,O:Who)\n"
        "0x4098 Both(S:A,S:B)\n"
        "0x0011 StatOf(O:Who,I:S,I:V)\n"
        "0x0012 Holding(S:Item,O:Who,I:N)\n"
        "0x0013 AtSpot(P:Where)\n" },
    { "ACTION",
        "IDS V1.0\n"
        "1 Override(O:Actor,A:Action)\n"
        "2 MoveTo(P:Where)\n"
        "3 MoveFor(P:Where,I:T)\n"
        "4 Trade(O:A,I:N,O:B)\n"
        "5 Turn(O:Who)\n"
        "6 Idle()\n"
        "7 Pause(I:T*HOURS)\n"
        "8 Leap(O:Who,P:Where)\n"
        "9 Link(O:A,O:B)\n"
        "10 Nod(O:Who,I:N)\n"
        "11 Shout(S:Text)\n"
        "12 Open(S:File,I:N)\n"
        "13 Store(S:N,S:Scope,I:V)\n"
        "14 Pairs(I:A,I:B)\n"
        "15 Hand(S:Item,O:Who)\n"
        "16 Drop(S:Item,P:Where)\n"
        "17 DropMany(S:Item,P:Where,I:N)\n"
        "18 Rename(S:A,S:B)\n"
        "19 Raise(O:Who,I:S,I:V)\n"
        "20 Spawn(S:F,I:A,I:B)\n"
        "21 Spawn3(S:F,I:A,I:B,I:C)\n"
        "22 Tag(S:A,S:B,O:Who)\n"
        "23 Give(S:Item,O:Who,I:N)\n"
        "24 Give2(S:Item,O:Who,I:N,I:M)\n"
        "25 Give3(S:Item,O:Who,I:N,I:M,I:K)\n"
        "26 Place(S:A,S:B,P:Where,I:N)\n"
        "27 Put(S:A,S:B,P:Where)\n"
        "28 Throw(S:Item,O:Who,P:Where)\n" },
    { "OBJECT", "IDS V1.0\n1 Myself\n2 Leader\n10 LastHitter\n12 NearestFoe\n21 Player1\n" },
    { "EA", "IDS V1.0\n2 PC\n255 ENEMY\n" },
    { "CLASS", "IDS V1.0\n2 FIGHTER\n" },
    { "HOURS", "IDS V1.0\n6 DAWN\n" },
};

// Passed to each CAIScriptFile here as its list loader. The map keys are upper case, so the name
// is folded first and "hours" and "HOURS" reach the same text.
void SourceLoad(CAIIdList& list, const CString& sName, void* /*pContext*/)
{
    CString sUpper = sName;
    sUpper.MakeUpper();
    auto it = SOURCE_IDS.find(std::string(static_cast<const char*>(sUpper)));
    // A name with no entry leaves the list as it came in. The NOSUCHLIST row further down rests on
    // this: with nothing to look the value up in, 6 is written as the number 6.
    if (it != SOURCE_IDS.end()) {
        list.ParseText(CString(it->second.c_str()), FALSE);
    }
}

// The length goes along with the pointer, so the copy takes exactly GetLength() characters and
// does not stop early at a zero byte.
std::string SourceStr(const CString& s)
{
    return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

// Gives the compiled form of a script as a byte vector, so that two compilations can be compared
// by value in one EXPECT_EQ.
std::vector<BYTE> SourceCompiled(const CAIScript& script)
{
    // WriteToBuffer sets the pointer and returns the length. The buffer belongs to the caller, so
    // it is freed here with delete[], after its bytes have been copied into the vector.
    BYTE* pBuffer = nullptr;
    const LONG nLength = script.WriteToBuffer(&pBuffer);
    // A zero or negative length becomes an empty range, so the end pointer can't fall before the
    // start.
    std::vector<BYTE> a(pBuffer, pBuffer + (nLength > 0 ? nLength : 0));
    delete[] pBuffer;
    return a;
}

TEST(CAIScriptFileSourceTest, CompiledTextWrittenBackCompilesToTheSameBytes)
{
    // szWritten is kept apart from szSource because the writer does not repeat the source letter
    // for letter: it indents with tabs, fills type lists up to seven fields and puts an empty line
    // after END.
    struct Case {
        const char* szName;
        const char* szSource;
        const char* szWritten;
    };
    // SeenBy([PC],ENEMY) comes back as SeenBy([PC.0.0.0.0.0.0],ENEMY). Dice(6,6) comes back as
    // Dice(6,DAWN), because only its second parameter names the HOURS list, where 6 is DAWN;
    // TimeIs(-3) has no name there and stays a number. Tag is declared but used in no row: the
    // writer leaves its parameters out, so its strings and object could not survive the round
    // trip.
    const Case cases[] = {
        { "empty script", "", "" },
        { "every trigger layout",
            "IF\n"
            "!StruckBy(NearestFoe(LastHitter(Myself)))\n"
            "Always()\n"
            "TimeIs(DAWN)\n"
            "TimeIs(-3)\n"
            "SeenBy([PC],ENEMY)\n"
            "SeenBy(Myself,7)\n"
            "IsNamed(\"Bob\")\n"
            "Count(\"Coins\",5)\n"
            "Gvar(\"Door\",\"GLOBAL\",1)\n"
            "Dice(6,6)\n"
            "Carries(\"Key\",\"Guard\")\n"
            "Both(\"A\",\"B\")\n"
            "StatOf(Player1,3,7)\n"
            "Holding(\"Gem\",[ENEMY.0.0.FIGHTER],2)\n"
            "THEN\n"
            "RESPONSE #40\n"
            "END\n",
            "IF\n"
            "\t!StruckBy(NearestFoe(LastHitter(Myself)))\n"
            "\tAlways()\n"
            "\tTimeIs(DAWN)\n"
            "\tTimeIs(-3)\n"
            "\tSeenBy([PC.0.0.0.0.0.0],ENEMY)\n"
            "\tSeenBy(Myself,7)\n"
            "\tIsNamed(\"Bob\")\n"
            "\tCount(\"Coins\",5)\n"
            "\tGvar(\"Door\",\"GLOBAL\",1)\n"
            "\tDice(6,DAWN)\n"
            "\tCarries(\"Key\",\"Guard\")\n"
            "\tBoth(\"A\",\"B\")\n"
            "\tStatOf(Player1,3,7)\n"
            "\tHolding(\"Gem\",[ENEMY.0.0.FIGHTER.0.0.0],2)\n"
            "THEN\n"
            "\tRESPONSE #40\n"
            "END\n\n" },
        { "every action layout, an actor, two blocks",
            "IF\n"
            "Always()\n"
            "THEN\n"
            "RESPONSE #100\n"
            "MoveTo([10.20])\n"
            "MoveFor([1.2],3)\n"
            "Trade(Myself,4,Leader)\n"
            "Turn(LastHitter(Player1))\n"
            "Idle()\n"
            "Pause(DAWN)\n"
            "Leap(\"Guard\",[5.6])\n"
            "Link([0.0.0.0.0.0.0],Myself)\n"
            "Nod(Myself,-1)\n"
            "Shout(\"hello\")\n"
            "Open(\"DMFILE\",2)\n"
            "Store(\"Door\",\"LOCALS\",9)\n"
            "Pairs(1,2)\n"
            "Hand(\"Key\",Leader)\n"
            "Drop(\"Key\",[7.8])\n"
            "DropMany(\"Gem\",[9.10],11)\n"
            "Rename(\"A\",\"B\")\n"
            "Raise(Myself,1,2)\n"
            "Spawn(\"F\",1,2)\n"
            "Spawn3(\"F\",1,2,3)\n"
            "Give(\"Key\",Leader,1)\n"
            "Give2(\"Key\",[PC],1,2)\n"
            "Give3(\"Key\",Myself,1,2,3)\n"
            "Place(\"A\",\"B\",[3.4],5)\n"
            "Put(\"A\",\"B\",[6.7])\n"
            "Throw(\"Gem\",\"Guard\",[8.9])\n"
            "Override(Player1,Shout(\"hi\"))\n"
            "RESPONSE #0\n"
            "Idle()\n"
            "END\n"
            "IF\n"
            "StruckBy([PC])\n"
            "THEN\n"
            "RESPONSE #1\n"
            "Turn(\"Guard\")\n"
            "END\n",
            "IF\n"
            "\tAlways()\n"
            "THEN\n"
            "\tRESPONSE #100\n"
            "\t\tMoveTo([10.20])\n"
            "\t\tMoveFor([1.2],3)\n"
            "\t\tTrade(Myself,4,Leader)\n"
            "\t\tTurn(LastHitter(Player1))\n"
            "\t\tIdle()\n"
            "\t\tPause(DAWN)\n"
            "\t\tLeap(\"Guard\",[5.6])\n"
            "\t\tLink([0.0.0.0.0.0.0],Myself)\n"
            "\t\tNod(Myself,-1)\n"
            "\t\tShout(\"hello\")\n"
            "\t\tOpen(\"DMFILE\",2)\n"
            "\t\tStore(\"Door\",\"LOCALS\",9)\n"
            "\t\tPairs(1,2)\n"
            "\t\tHand(\"Key\",Leader)\n"
            "\t\tDrop(\"Key\",[7.8])\n"
            "\t\tDropMany(\"Gem\",[9.10],11)\n"
            "\t\tRename(\"A\",\"B\")\n"
            "\t\tRaise(Myself,1,2)\n"
            "\t\tSpawn(\"F\",1,2)\n"
            "\t\tSpawn3(\"F\",1,2,3)\n"
            "\t\tGive(\"Key\",Leader,1)\n"
            "\t\tGive2(\"Key\",[PC.0.0.0.0.0.0],1,2)\n"
            "\t\tGive3(\"Key\",Myself,1,2,3)\n"
            "\t\tPlace(\"A\",\"B\",[3.4],5)\n"
            "\t\tPut(\"A\",\"B\",[6.7])\n"
            "\t\tThrow(\"Gem\",\"Guard\",[8.9])\n"
            "\t\tOverride(Player1,Shout(\"hi\"))\n"
            "\tRESPONSE #0\n"
            "\t\tIdle()\n"
            "END\n\n"
            "IF\n"
            "\tStruckBy([PC.0.0.0.0.0.0])\n"
            "THEN\n"
            "\tRESPONSE #1\n"
            "\t\tTurn(\"Guard\")\n"
            "END\n\n" },
    };
    // Each stage gets its own CAIScriptFile, so source and error text left by one stage or row
    // can't reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CAIScriptFile compiler(&SourceLoad, nullptr);
        compiler.ParseScriptString(c.szSource);
        // A failed ASSERT leaves the whole test function, so the rows after it do not run. The
        // later checks would mean nothing for a source that did not compile.
        ASSERT_EQ(SourceStr(compiler.GetErrorText()), "");
        // Taken once and used twice: as the input of fromText and as the result that the second
        // compilation must reach.
        const std::vector<BYTE> aFirst = SourceCompiled(*compiler.GetScript());

        CAIScriptFile writer(&SourceLoad, nullptr);
        writer.ScriptToSource(*compiler.GetScript());
        EXPECT_EQ(SourceStr(writer.GetSourceText()), c.szWritten);
        EXPECT_EQ(SourceStr(writer.GetErrorText()), "");

        // The compiled text itself written through its records gives the same source.
        CAIScriptFile fromText(&SourceLoad, nullptr);
        // The compiled form is itself text. The vector has no closing zero, so the size must be
        // passed with the pointer.
        fromText.CompiledTextToSource(
            CString(reinterpret_cast<const char*>(aFirst.data()), static_cast<int>(aFirst.size())));
        EXPECT_EQ(SourceStr(fromText.GetSourceText()), c.szWritten);

        // Closes the circle by compiling the writer's own text, not szWritten, so this step still
        // says something when the text comparison above has failed.
        CAIScriptFile again(&SourceLoad, nullptr);
        again.ParseScriptString(writer.GetSourceText());
        EXPECT_EQ(SourceStr(again.GetErrorText()), "");
        // The text may change on the way but the records may not: 6 and DAWN are different source
        // and the same compiled number.
        EXPECT_EQ(SourceCompiled(*again.GetScript()), aFirst);
    }
}

// One specifier with its five function bytes (innermost first).
CAIObjectType SourceObject(BYTE nEA, BYTE nClass, std::vector<BYTE> aFunctions, const char* szName)
{
    // Places not given stay zero, and codes past the fifth are ignored. The list 1, 10, 12 becomes
    // 1, 10, 12, 0, 0.
    BYTE aCodes[5] = {};
    for (size_t i = 0; i < aFunctions.size() && i < 5; i++) {
        aCodes[i] = aFunctions[i];
    }
    // Only the first and fourth of the seven type bytes vary, which is why the expected type lists
    // have values in just those two fields, as in [9.0.0.250.0.0.0].
    return CAIObjectType(nEA, 0, 0, nClass, 0, 0, 0, -1, aCodes, szName);
}

// Calls the single writer methods directly on records built by hand, so each rule shows without a
// whole script around it.
TEST(CAIScriptFileSourceTest, SpecifiersValuesAndLinesTheCompilerWouldNotWrite)
{
    struct ObjectCase {
        const char* szName;
        CAIObjectType type;
        const char* szWritten;
    };
    // Codes run from the inside out: 1, 10, 12 is Myself, wrapped in LastHitter, wrapped in
    // NearestFoe. Code 99 has no name in OBJECT, yet its brackets are still written, giving
    // (Myself). The codes 1, 2, 2, 2, 2 fill all five places: one Myself inside four Leader calls.
    const ObjectCase objects[] = {
        { "a name hides the type bytes", SourceObject(2, 2, {}, " Guard "), "\"Guard\"" },
        { "EA alone shows all seven fields", SourceObject(255, 0, {}, ""), "[ENEMY.0.0.0.0.0.0]" },
        { "values not in their lists in decimal", SourceObject(9, 250, {}, ""), "[9.0.0.250.0.0.0]" },
        { "two functions over an identifier", SourceObject(0, 0, { 1, 10, 12 }, ""),
            "NearestFoe(LastHitter(Myself))" },
        { "a function over a type list", SourceObject(2, 0, { 10 }, ""), "LastHitter([PC.0.0.0.0.0.0])" },
        { "a function over a name", SourceObject(0, 0, { 2 }, "Guard"), "Leader(\"Guard\")" },
        { "a code not in the list", SourceObject(0, 0, { 1, 99 }, ""), "(Myself)" },
        { "five functions at most", SourceObject(0, 0, { 1, 2, 2, 2, 2 }, ""),
            "Leader(Leader(Leader(Leader(Myself))))" },
    };
    // A fresh writer for each row is needed because the writer methods add to the source text
    // instead of replacing it.
    for (const ObjectCase& c : objects) {
        SCOPED_TRACE(c.szName);
        CAIScriptFile writer(&SourceLoad, nullptr);
        writer.ObjectTypeToSource(c.type);
        EXPECT_EQ(SourceStr(writer.GetSourceText()), c.szWritten);
    }

    struct ValueCase {
        LONG nValue;
        const char* szIds;
        const char* szWritten;
    };
    // The list decides, not the value: 6 turns into DAWN only when looked up in HOURS. There 7 and
    // -12 have no name, so they are written in decimal, with the sign kept.
    const ValueCase values[] = {
        { 6, "HOURS", "DAWN" },
        { 7, "HOURS", "7" },
        { -12, "HOURS", "-12" },
        { 6, "", "6" },
        { 6, "NOSUCHLIST", "6" },
    };
    for (const ValueCase& c : values) {
        SCOPED_TRACE(c.szWritten);
        CAIScriptFile writer(&SourceLoad, nullptr);
        writer.ValueToSource(c.nValue, c.szIds);
        EXPECT_EQ(SourceStr(writer.GetSourceText()), c.szWritten);
    }

    // Trigger lines: an unknown id, a layout the writer does not take, a short split string.
    struct TriggerCase {
        const char* szName;
        CAITrigger trigger;
        const char* szWritten;
        // Separates two outcomes that look alike in the text. An unknown id gives empty brackets
        // and no error; a known id whose layout is not written gives its name, empty brackets and
        // an error.
        bool bError;
    };
    CAITrigger unknown(0x0777, 0);
    // The lowest flag bit is the negation. It is written as "!" even when no name follows it.
    unknown.m_flags = 1;
    CAITrigger spot(0x0013, 0);
    // Gvar is declared with two strings, but the record keeps them joined in m_string1, the first
    // six characters being the second parameter. "AB" is used up by those six places, so the first
    // parameter comes out empty; 4 is the number at the end.
    CAITrigger shortSplit(0x400F, 4);
    shortSplit.m_string1 = "AB";
    const TriggerCase triggers[] = {
        { "an id not in the list", unknown, "\t!()\n", false },
        { "a layout not written", spot, "\tAtSpot()\n", true },
        { "a split string shorter than six", shortSplit, "\tGvar(\"\",\"AB\",4)\n", false },
    };
    for (const TriggerCase& c : triggers) {
        SCOPED_TRACE(c.szName);
        CAIScriptFile writer(&SourceLoad, nullptr);
        writer.TriggerToSource(c.trigger);
        EXPECT_EQ(SourceStr(writer.GetSourceText()), c.szWritten);
        // Only the start of the message is searched for, and the outcome is compared with bError,
        // so a row that expects no error also fails if one turns up.
        EXPECT_EQ(
            SourceStr(writer.GetErrorText()).find("Parser Error: Unknown statement") != std::string::npos,
            c.bError);
    }

    // Action lines: an unknown id and a layout the writer leaves empty, both without an error.
    CAIScriptFile writer(&SourceLoad, nullptr);
    // Id 22 is Tag(S:A,S:B,O:Who). The string is set so that the expected Tag() shows it being
    // left out, not merely missing from the record.
    CAIAction tag(22);
    tag.m_string1 = "A";
    // Both lines go to the same writer, so the expected text holds them one after the other, each
    // indented by two tabs.
    writer.ActionToSource(CAIAction(0x0777));
    writer.ActionToSource(tag);
    EXPECT_EQ(SourceStr(writer.GetSourceText()), "\t\t()\n\t\tTag()\n");
    EXPECT_EQ(SourceStr(writer.GetErrorText()), "");
}

// Shows that the writer keeps no notion of an open block: each call simply adds its text at the
// end.
TEST(CAIScriptFileSourceTest, BlocksAppendUntilTheSourceIsCleared)
{
    CAIScriptFile writer(&SourceLoad, nullptr);
    CAIConditionResponse bare;
    writer.ConditionResponseToSource(bare);
    EXPECT_EQ(SourceStr(writer.GetSourceText()), "IF\nTHEN\nEND\n\n");

    // A response written on its own lands after the finished END, without an IF of its own.
    // Callers must therefore make the calls in source order.
    CAIResponse response;
    response.m_weight = 40;
    writer.ResponseToSource(response);
    EXPECT_EQ(SourceStr(writer.GetSourceText()), "IF\nTHEN\nEND\n\n\tRESPONSE #40\n");

    // Cleared first, so that the last check sees only what ScriptToSource adds for a script
    // without blocks, which is nothing.
    writer.ClearSource();
    EXPECT_EQ(SourceStr(writer.GetSourceText()), "");
    CAIScript empty;
    writer.ScriptToSource(empty);
    EXPECT_EQ(SourceStr(writer.GetSourceText()), "");
}

} // namespace
