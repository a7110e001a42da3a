// The source-script compiler: the block grammar, trigger and action lines of every declaration
// layout, object specifiers and points, and the error lines with their line numbers, over IDS
// lists of the test's own handed in through the compiler's IDS seam. Also the layout tree, the
// file entry points and nesting far deeper than any script needs.
#include "CAIScriptFile.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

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

// The test's IDS lists: one of each layout a trigger or an action takes.
const std::map<std::string, std::string> SCRIPTFILE_IDS = {
    { "TRIGGER",
        "IDS V1.0\n"
        "0x0002 Hit(O:Who)\n"
        "0x4023 Yes()\n"
        "0x401E Hour(I:H*HOURS)\n"
        "0x0007 Seen(O:Who,I:Kind*EA)\n"
        "0x4051 Named(S:N)\n"
        "0x40C6 Gvar(S:N,I:V)\n"
        "0x400F Var(S:N,S:Scope,I:V)\n"
        "0x4047 Roll(I:R,I:V)\n"
        "0x0010 Owns(S:Item,O:Who)\n"
        "0x4098 Pair(S:A,S:B)\n"
        "0x0011 Stat(O:Who,I:S,I:V)\n"
        "0x0012 Holds(S:Item,O:Who,I:N)\n"
        "0x0013 Spot(P:Where)\n" },
    { "ACTION",
        "IDS V1.0\n"
        "1 Act(O:Actor,A:Action)\n"
        "2 Go(P:Where)\n"
        "3 GoFor(P:Where,I:T)\n"
        "4 Swap(O:A,I:N,O:B)\n"
        "5 Face(O:Who)\n"
        "6 Rest()\n"
        "7 Wait(I:T*HOURS)\n"
        "8 Jump(O:Who,P:Where)\n"
        "9 Pair(O:A,O:B)\n"
        "10 Signal(O:Who,I:N)\n"
        "11 Say(S:Text)\n"
        "12 Load(S:File,I:N)\n"
        "13 Set(S:N,S:Scope,I:V)\n"
        "14 Two(I:A,I:B)\n"
        "15 Give(S:Item,O:Who)\n"
        "16 Drop(S:Item,P:Where)\n"
        "17 DropN(S:Item,P:Where,I:N)\n"
        "18 Names(S:A,S:B)\n"
        "19 Stat(O:Who,I:S,I:V)\n"
        "20 Make(S:F,I:A,I:B)\n"
        "21 Make3(S:F,I:A,I:B,I:C)\n"
        "22 Hand(S:F,O:Who,I:N)\n"
        "23 Hand2(S:F,O:Who,I:A,I:B)\n"
        "24 Hand3(S:F,O:Who,I:A,I:B,I:C)\n"
        "25 Place(S:A,S:B,P:Where,I:N)\n"
        "26 Put(S:A,S:B,P:Where)\n"
        "27 Send(S:F,O:Who,P:Where)\n"
        "28 Tag(S:A,S:B,O:Who)\n"
        "29 Tag3(S:A,S:B,S:C,O:Who)\n"
        "30 Three(S:A,S:B,S:C)\n"
        "31 Odd(P:Where,O:Who)\n" },
    { "OBJECT", "IDS V1.0\n1 Myself\n2 Leader\n10 LastHitter\n12 NearestFoe\n" },
    { "EA", "IDS V1.0\n2 PC\n255 ENEMY\n" },
    { "CLASS", "IDS V1.0\n2 FIGHTER\n" },
    { "HOURS", "IDS V1.0\n6 DAWN\n" },
};

// The compiler asks for its lists by name through this function. Folding to upper case matches the
// map keys; a name without an entry leaves the list untouched.
void ScriptFileLoad(CAIIdList& list, const CString& sName, void* /*pContext*/)
{
    CString sUpper = sName;
    sUpper.MakeUpper();
    auto it = SCRIPTFILE_IDS.find(std::string(static_cast<const char*>(sUpper)));
    if (it != SCRIPTFILE_IDS.end()) {
        list.ParseText(CString(it->second.c_str()), FALSE);
    }
}

// Copies by length, so the whole CString is compared even if it holds a zero byte.
std::string ScriptFileStr(const CString& s)
{
    return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

// "*" for the any-object specifier; otherwise its name, type bytes, instance and functions.
std::string ScriptFileObject(const CAIObjectType& o)
{
    std::string s;
    if (!o.m_name.IsEmpty()) {
        s += "\"" + ScriptFileStr(o.m_name) + "\"";
    }
    // The order is that of the fields in a written type list: [PC.0.0.FIGHTER] fills the first and
    // fourth and reads back as [2.0.0.2.0.0.0].
    const int aBytes[7] = { o.m_ea, o.m_general, o.m_race, o.m_class, o.m_specific, o.m_gender, o.m_align };
    bool bAny = false;
    for (int n : aBytes) {
        bAny = bAny || n != 0;
    }
    // Type bytes appear only when at least one is set. A type list of seven zeros therefore looks
    // the same as no type list at all.
    if (bAny) {
        s += "[";
        for (int i = 0; i < 7; i++) {
            s += (i > 0 ? "." : "") + std::to_string(aBytes[i]);
        }
        s += "]";
    }
    // -1 means that no instance is set; any other number, 0 included, is shown.
    if (o.m_instanceId != -1) {
        s += "#" + std::to_string(o.m_instanceId);
    }
    // A zero code ends the function chain, so a zero in the first place means no functions. Codes
    // print innermost first: NearestFoe(Myself) gives f(1,12).
    if (o.m_specialCase[0] != 0) {
        s += "f(";
        // The bound is tested before the array is read, because a full chain of five has no
        // closing zero.
        for (int i = 0; i < 5 && o.m_specialCase[i] != 0; i++) {
            s += (i > 0 ? "," : "") + std::to_string(o.m_specialCase[i]);
        }
        s += ")";
    }
    // The star also serves as a signal: the trigger and action texts compare with it to leave out
    // an unset object.
    return s.empty() ? "*" : s;
}

// Prints the id in decimal, then only the fields that are set, so Yes() with id 0x4023 is just
// T16419. A field holding 0 can't be told from one left alone: the unknown name in Hour(dusk)
// shows as plain T16414.
std::string ScriptFileTrigger(const CAITrigger& t)
{
    std::string s = "T" + std::to_string(t.m_triggerID);
    // Bit 0 of the flags is the negation from a leading "!"; other bits are not shown.
    if (t.m_flags & 1) {
        s += "!";
    }
    if (t.m_specificID != 0) {
        s += " n=" + std::to_string(t.m_specificID);
    }
    if (t.m_specificID2 != 0) {
        s += " n2=" + std::to_string(t.m_specificID2);
    }
    if (!t.m_string1.IsEmpty()) {
        s += " s1=" + ScriptFileStr(t.m_string1);
    }
    if (!t.m_string2.IsEmpty()) {
        s += " s2=" + ScriptFileStr(t.m_string2);
    }
    if (ScriptFileObject(t.m_triggerCause) != "*") {
        s += " o=" + ScriptFileObject(t.m_triggerCause);
    }
    return s;
}

// Follows the same rule as the trigger text: unset fields are left out, so an unexpected value in
// a field shows up as extra text and fails the comparison.
std::string ScriptFileAction(const CAIAction& a)
{
    std::string s = "A" + std::to_string(a.m_actionID);
    // The three objects share one loop and differ only in their label. Act(Leader,Wait(3)) shows
    // here as A7 actor=f(2) n=3: the inner action's id with the outer object as actor.
    for (const auto& [szName, pObject] :
        { std::pair<const char*, const CAIObjectType*> { " actor=", &a.m_actor }, { " t=", &a.m_target },
            { " t2=", &a.m_target2 } }) {
        if (ScriptFileObject(*pObject) != "*") {
            s += szName + ScriptFileObject(*pObject);
        }
    }
    if (a.m_specificID != 0) {
        s += " n=" + std::to_string(a.m_specificID);
    }
    if (a.m_specificID2 != 0) {
        s += " n2=" + std::to_string(a.m_specificID2);
    }
    if (a.m_specificID3 != 0) {
        s += " n3=" + std::to_string(a.m_specificID3);
    }
    // Both coordinates are printed when either is set, so a point such as (0,5) stays readable;
    // (0,0) looks like no point.
    if (a.m_dest.x != 0 || a.m_dest.y != 0) {
        s += " d=(" + std::to_string(a.m_dest.x) + "," + std::to_string(a.m_dest.y) + ")";
    }
    if (!a.m_string1.IsEmpty()) {
        s += " s1=" + ScriptFileStr(a.m_string1);
    }
    if (!a.m_string2.IsEmpty()) {
        s += " s2=" + ScriptFileStr(a.m_string2);
    }
    return s;
}

// Joins the triggers with ";" in list order, which is the order of the source lines.
std::string ScriptFileCondition(const CAICondition& c)
{
    std::string s;
    POSITION pos = c.GetHeadPosition();
    // GetNext returns the element at pos and moves pos on, so the loop ends when pos turns null;
    // an empty list starts out null and gives empty text.
    while (pos != nullptr) {
        const CAITrigger* p = static_cast<const CAITrigger*>(c.GetNext(pos));
        s += (s.empty() ? "" : ";") + ScriptFileTrigger(*p);
    }
    return s;
}

// The weight stands before the braces, so a response without actions still shows: RESPONSE #0 with
// no lines after it gives R0{}.
std::string ScriptFileResponse(const CAIResponse& r)
{
    std::string s;
    POSITION pos = r.m_actionList.GetHeadPosition();
    while (pos != nullptr) {
        const CAIAction* p = static_cast<const CAIAction*>(r.m_actionList.GetNext(pos));
        s += (s.empty() ? "" : ";") + ScriptFileAction(*p);
    }
    return "R" + std::to_string(r.m_weight) + "{" + s + "}";
}

// Each level has its own separator: a space between blocks, "|" between responses and ";" between
// triggers or actions. The expected texts depend on these, so changing one here means changing the
// table too.
std::string ScriptFileScript(const CAIScript& script)
{
    std::string s;
    POSITION pos = script.m_caList.GetHeadPosition();
    while (pos != nullptr) {
        const CAIConditionResponse* pBlock
            = static_cast<const CAIConditionResponse*>(script.m_caList.GetNext(pos));
        // Started afresh for each block; kept outside the loop, it would repeat the earlier
        // blocks' responses.
        std::string sSet;
        POSITION posR = pBlock->m_responseSet.GetHeadPosition();
        while (posR != nullptr) {
            const CAIResponse* p = static_cast<const CAIResponse*>(pBlock->m_responseSet.GetNext(posR));
            sSet += (sSet.empty() ? "" : "|") + ScriptFileResponse(*p);
        }
        s += (s.empty() ? "" : " ")
            + ("IF{" + ScriptFileCondition(pBlock->m_condition) + "}THEN{" + sSet + "}");
    }
    return s;
}

// The error lines as "message@line".
std::vector<std::string> ScriptFileErrors(const CString& sErrors)
{
    // Turns each "message Line Number:7" line into "message@7", keeping the order in which the
    // errors were reported.
    std::vector<std::string> a;
    std::string s = ScriptFileStr(sErrors);
    size_t nStart = 0;
    while (nStart < s.size()) {
        size_t nEnd = s.find('\n', nStart);
        // EXPECT_NE only records the failure and carries on, so the missing line feed still has to
        // be dealt with below.
        EXPECT_NE(nEnd, std::string::npos) << "every error line ends in a line feed";
        // Without this the loop would not end: npos + 1 wraps to 0, and the next round would begin
        // at the start of the text again.
        if (nEnd == std::string::npos) {
            nEnd = s.size();
        }
        std::string sLine = s.substr(nStart, nEnd - nStart);
        // Searched from the end, so that a message which quotes source text holding the same words
        // is still cut at the real number.
        const size_t nMark = sLine.rfind(" Line Number:");
        if (nMark != std::string::npos) {
            // 13 is the length of the marker, counting its leading space and its colon. A line
            // without the marker is kept whole.
            sLine = sLine.substr(0, nMark) + "@" + sLine.substr(nMark + 13);
        }
        a.push_back(sLine);
        nStart = nEnd + 1;
    }
    return a;
}

// What a source compiles to, read the way its entry point's caller reads it.
enum EScriptFileKind { SCRIPT, CONDITION, RESPONSE };

// Parses through the entry point for the kind, then reads the records from the compiler itself.
// The same compiler may be passed again, but the records must be turned into text before the next
// parse, as is done here.
std::string ScriptFileCompile(CAIScriptFile& compiler, EScriptFileKind kind, const std::string& sSource)
{
    // Built with an explicit length; the deep cases run to many thousands of characters.
    const CString sText(sSource.data(), static_cast<int>(sSource.size()));
    switch (kind) {
    case SCRIPT:
        compiler.ParseScriptString(sText);
        return ScriptFileScript(*compiler.GetScript());
    case CONDITION:
        compiler.ParseConditionalString(sText);
        return ScriptFileCondition(*compiler.GetCondition());
    default:
        compiler.ParseResponseString(sText);
        return ScriptFileResponse(*compiler.GetResponse());
    }
}

struct SScriptFileCase {
    EScriptFileKind kind;
    std::string sSource;
    // What the compiler holds afterwards, in the text form built by the helpers above. A line with
    // an error may still leave a record, so many rows give both records and errors.
    std::string sRecords;
    // The complete list of expected errors. An empty one means that the source must compile
    // without a message, warnings included.
    std::vector<std::string> aErrors;
};

// Builds the deeply nested sources; a count of zero gives empty text.
std::string ScriptFileRepeat(const std::string& s, int n)
{
    std::string sResult;
    for (int i = 0; i < n; i++) {
        sResult += s;
    }
    return sResult;
}

// The tables are static locals, built on the first call and kept to the end of the program, so the
// returned reference stays valid.
const std::vector<SScriptFileCase>& ScriptFileCases()
{
    // 10000 bracket pairs with no function names. The row expects a single error and a trigger
    // with no object, so neither the depth nor the unknown names may add lines of their own.
    static const std::string sDeep
        = "Hit(" + ScriptFileRepeat("(", 10000) + ScriptFileRepeat(")", 10000) + ")";
    // Twenty-one functions, counting Myself, lose the whole object: the record is plain T2. The
    // row with six functions gives the same error but keeps the innermost five, f(1,10,10,10,10).
    static const std::string sDeepNamed
        = "Hit(" + ScriptFileRepeat("LastHitter(", 20) + "Myself" + ScriptFileRepeat(")", 20) + ")";
    // Actions nested 10000 deep give one error and an action with id 0. Two levels are fine:
    // Act(Leader,Act(Myself,Rest())) becomes Rest with the outer object, Leader, as actor.
    static const std::string sDeepActions
        = ScriptFileRepeat("Act(Myself,", 10000) + "Rest()" + ScriptFileRepeat(")", 10000);
    // Numbers are cut to 16 bits: weight 70000 and coordinate 70000 both become 70000 - 65536 =
    // 4464. Spaces are dropped even inside quotes, so "Hi there" is stored as Hithere. A scope
    // string is set to six characters and put before the name: "AB" with "X" gives "AB    X", and
    // "AREA1234" with "X" gives "AREA12X". A comma inside quotes still separates parameters, as
    // the Pair("a,b","c") row shows.
    static const std::vector<SScriptFileCase> aCases = {
        // ---- the block grammar ----
        { SCRIPT, "", "", {} },
        { SCRIPT, "// a comment only\n\n   \n", "", {} },
        { SCRIPT, "IF\nYes()\nTHEN\nRESPONSE #30\nRest()\nRESPONSE #0\nRESPONSE #70\nWait(1)\nEND\n",
            "IF{T16419}THEN{R30{A6}|R0{}|R70{A7 n=1}}", {} },
        { SCRIPT, "IF\r\n  Yes() // why\r\nTHEN\r\n  RESPONSE # 5\r\n    Rest()\r\nEND",
            "IF{T16419}THEN{R5{A6}}", {} },
        { SCRIPT, "IF // comment\nTHEN\nEND\nIF\nYes()\nTHEN\nEND", "IF{}THEN{} IF{T16419}THEN{}", {} },
        { SCRIPT, "IF\nIF\nYes()\nTHEN\nEND", "IF{T16419}THEN{}",
            { "Can not nest IF statements. Check for missing END.@2" } },
        { SCRIPT, "THEN\nYes()\nIF\nEND\n\nRESPONSE #1", "",
            { "Misplaced THEN.@1", "Unknown Mode@2", "Can not nest IF statements. Check for missing END.@3",
                "Misplaced END.@4", "Misplaced RESPONSE.@6" } },
        { SCRIPT, "\n\n\n\n\n\nEND", "", { "Misplaced END.@7" } },
        { SCRIPT, "Yes()\nif", "", { "Statement out side of IF END.@1", "Statement out side of IF END.@2" } },
        { SCRIPT, "IF\nTHEN\nRESPONSE #70000\nEND", "IF{}THEN{R4464{}}", {} },
        { SCRIPT, "IF\nTHEN\nRESPONSE #many\nEND", "IF{}THEN{R0{}}", {} },
        { SCRIPT, "IF\nTHEN\nRest()\nRESPONSE #1\nRest()\nEND", "IF{}THEN{R1{A6}}",
            { "Action before RESPONSE dropped.@3" } },
        { CONDITION, "Yes()\n\nHit(Leader)\n", "T16419;T2 o=f(2)", {} },
        { CONDITION, "Yes()\nTHEN\nRest()", "T16419", { "Action before RESPONSE dropped.@3" } },
        { RESPONSE, "Rest()\nRESPONSE #50\nWait(1)", "R50{A7 n=1}", {} },
        { RESPONSE, "Rest()\nEND\nRest()", "R100{A6}", { "Statement out side of IF END.@3" } },

        // ---- trigger lines ----
        { CONDITION, "!Yes()", "T16419!", {} },
        { CONDITION, "!!Yes()", "", { "Trigger:!Yes Not found.  Check for proper brackets.@1" } },
        { CONDITION, "yES", "", { "Invalid trigger: Nothing after opening bracket '('@1" } },
        { CONDITION, "No pe()", "", { "Trigger:Nope Not found.  Check for proper brackets.@1" } },
        { CONDITION, "(Leader)", "", { "Invlaid trigger: No Opening bracket '('@1" } },
        { CONDITION, "Yes(1)", "T16419", {} },
        { CONDITION, "Yes(1,2)", "T16419", { "Warning: Too many parameters:Yes(1,2)@1" } },
        { CONDITION, "Hit(Leader)", "T2 o=f(2)", {} },
        { CONDITION, "Hit()", "", { "Missing First Parameter@1" } },
        { CONDITION, "Hour(DAWN)\nHour(7)\nHour(dusk)", "T16414 n=6;T16414 n=7;T16414", {} },
        { CONDITION, "Hour()", "", { "Missing First Parameter@1" } },
        { CONDITION, "Seen(NearestFoe(Myself),ENEMY)", "T7 n=255 o=f(1,12)", {} },
        { CONDITION, "Seen(Leader)", "",
            { "Warning: Too few parameters:Seen(Leader)@1",
                "Special Case:Leader) Not found.  Check for proper brackets.@1",
                "Missing Second Parameter@1" } },
        { CONDITION, "Seen(,1)", "", { "Missing First Parameter@1" } },
        { CONDITION, "Named(\"Bob Stone\")", "T16465 s1=BobStone", {} },
        { CONDITION, "Gvar(\"Count\",3)\nGvar(,4)", "T16582 n=3 s1=Count;T16582 n=4",
            { "Must specify first name@2" } },
        { CONDITION, "Var(\"abc\",\"GLOBAL\",1)", "T16399 n=1 s1=GLOBALabc", {} },
        { CONDITION, "Var(,,1)", "T16399 n=1",
            { "Must specify first name@1", "Must specify second name@1" } },
        { CONDITION, "Roll(6,2)", "T16455 n=6 n2=2", {} },
        { CONDITION, "Roll(6)", "",
            { "Warning: Too few parameters:Roll(6)@1", "Missing First Parameter@1" } },
        { CONDITION, "Owns(\"Gem\",Leader)", "T16 s1=Gem o=f(2)", {} },
        { CONDITION, "Owns(\"Gem\")", "",
            { "Warning: Too few parameters:Owns(\"Gem\")@1", "Missing First Parameter@1" } },
        { CONDITION, "Pair(\"x\",\"y\")\nPair(\"a,b\",\"c\")", "T16536 s1=x s2=y;T16536 s1=a",
            { "Warning: Too many parameters:Pair(\"a,b\",\"c\")@2" } },
        { CONDITION, "Stat(Myself,5,7)", "T17 n=5 n2=7 o=f(1)", {} },
        { CONDITION, "Stat(Myself,5,)", "", { "Missing First Parameter@1" } },
        { CONDITION, "Holds(\"Gem\",Leader,2)", "T18 n=2 s1=Gem o=f(2)", {} },
        { CONDITION, "Holds(\"Gem\",,2)", "", { "Missing First Parameter@1" } },
        { CONDITION, "Spot([1.2])", "T19", { "Parser Error: Unknown statement@1" } },

        // ---- object specifiers ----
        { CONDITION, "Hit(\"Bob\")\nHit(\"Bob)", "T2 o=\"Bob\";T2 o=\"Bob\"", {} },
        { CONDITION, "Hit([PC])\nHit([PC.0.0.FIGHTER])\nHit([-1.x.2])",
            "T2 o=[2.0.0.0.0.0.0];T2 o=[2.0.0.2.0.0.0];T2 o=[255.0.2.0.0.0.0]", {} },
        { CONDITION, "Hit([1.2.3.4.5.6.7.8])", "T2 o=[1.2.3.4.5.6.7]",
            { "Too many fields in object type: [1.2.3.4.5.6.7.8]@1" } },
        { CONDITION, "Hit(lastHITTER)\nHit(NearestFoe())\nHit(LastHitter(NearestFoe(\"Bob\")))",
            "T2 o=f(10);T2 o=f(1,12);T2 o=\"Bob\"f(12,10)", {} },
        { CONDITION, "Hit(Nobody)", "T2 o=f(255)",
            { "Special Case:Nobody Not found.  Check for proper brackets.@1" } },
        { CONDITION, "Hit(LastHitter(LastHitter(LastHitter(LastHitter(LastHitter(Myself))))))",
            "T2 o=f(1,10,10,10,10)", { "Too many nested functions.@1" } },
        { CONDITION, sDeep, "T2", { "Too many nested functions.@1" } },
        { CONDITION, sDeepNamed, "T2", { "Too many nested functions.@1" } },

        // ---- action lines ----
        { RESPONSE, "Rest()", "R100{A6}", {} },
        { RESPONSE, "Rest", "R100{A6}", { "Invalid action: Nothing after opening bracket '('@1" } },
        { RESPONSE, "Nope()", "R100{A0}", { "Action:Nope Not found.  Check for proper brackets.@1" } },
        { RESPONSE, "(Rest)", "R100{A0}", { "Invalid action: No Opening bracket '('@1" } },
        { RESPONSE, "Rest(1)", "R100{A6}", {} },
        { RESPONSE, "Go([10.20])\nGo([70000.-5])", "R100{A2 d=(10,20);A2 d=(4464,-5)}", {} },
        { RESPONSE, "Go([10,20])", "R100{A2}",
            { "Warning: Too many parameters:Go([10,20])@1", "Illegal Point.  Proper format: [X.Y]@1" } },
        { RESPONSE, "GoFor([1.2],5)", "R100{A3 n=5 d=(1,2)}", {} },
        { RESPONSE, "GoFor()", "R100{A3}",
            { "Warning: Too few parameters:GoFor()@1", "Too few Parameters@1" } },
        { RESPONSE, "Swap(Leader,3,Myself)", "R100{A4 t=f(2) t2=f(1) n=3}", {} },
        { RESPONSE, "Swap(Leader,3,)", "R100{A4}", { "Too few Parameters@1" } },
        { RESPONSE, "Face(Leader)\nFace()", "R100{A5 t=f(2);A5 t=f(1)}", {} },
        { RESPONSE, "Wait(DAWN)\nWait(12)", "R100{A7 n=6;A7 n=12}", {} },
        { RESPONSE, "Jump(Leader,[5.6])", "R100{A8 t=f(2) d=(5,6)}", {} },
        { RESPONSE, "Pair(Leader,Myself)", "R100{A9 t=f(2) t2=f(1)}", {} },
        { RESPONSE, "Signal(Leader,9)", "R100{A10 t=f(2) n=9}", {} },
        { RESPONSE, "Act(Leader,Wait(3))", "R100{A7 actor=f(2) n=3}", {} },
        { RESPONSE, "Act(Leader,Act(Myself,Rest()))", "R100{A6 actor=f(2)}", {} },
        { RESPONSE, "Act(Leader,)", "R100{A1}", { "Too few Parameters@1" } },
        { RESPONSE, sDeepActions, "R100{A0}", { "Too many nested functions.@1" } },
        { RESPONSE, "Say(\"Hi there\")", "R100{A11 s1=Hithere}", {} },
        { RESPONSE, "Load(\"File\",4)\nLoad(,4)", "R100{A12 n=4 s1=File;A12 n=4}",
            { "Must specify file name@2" } },
        { RESPONSE, "Set(\"X\",\"AREA\",5)", "R100{A13 n=5 s1=AREAX}", {} },
        { RESPONSE, "Two(1,2)", "R100{A14 n=1 n2=2}", {} },
        { RESPONSE, "Two(1)", "R100{A14}",
            { "Warning: Too few parameters:Two(1)@1", "Too few Parameters@1" } },
        { RESPONSE, "Give(\"Gem\",Leader)", "R100{A15 t=f(2) s1=Gem}", {} },
        { RESPONSE, "Drop(\"Gem\",[3.4])", "R100{A16 d=(3,4) s1=Gem}", {} },
        { RESPONSE, "DropN(\"Gem\",[3.4],2)", "R100{A17 n=2 d=(3,4) s1=Gem}", {} },
        { RESPONSE, "Names(\"a\",\"b\")\nNames(,)", "R100{A18 s1=a s2=b;A18}",
            { "Must specify first name@2", "Must specify second name@2" } },
        { RESPONSE, "Stat(Leader,1,2)", "R100{A19 t=f(2) n=1 n2=2}", {} },
        { RESPONSE, "Make(\"F\",1,2)", "R100{A20 n=1 n2=2 s1=F}", {} },
        { RESPONSE, "Make3(\"F\",1,2,3)", "R100{A21 n=1 n2=2 n3=3 s1=F}", {} },
        { RESPONSE, "Hand(\"F\",Leader,1)", "R100{A22 t=f(2) n=1 s1=F}", {} },
        { RESPONSE, "Hand2(\"F\",Leader,1,2)", "R100{A23 t=f(2) n=1 n2=2 s1=F}", {} },
        { RESPONSE, "Hand3(\"F\",Leader,1,2,3)", "R100{A24 t=f(2) n=1 n2=2 n3=3 s1=F}", {} },
        { RESPONSE, "Hand(\"F\",,1)", "R100{A22}", { "Too few Parameters@1" } },
        { RESPONSE, "Place(\"A\",\"B\",[1.2],3)", "R100{A25 n=3 d=(1,2) s1=A s2=B}", {} },
        { RESPONSE, "Put(\"A\",\"B\",[1.2])", "R100{A26 d=(1,2) s1=A s2=B}", {} },
        { RESPONSE, "Send(\"F\",Leader,[1.2])", "R100{A27 t=f(2) d=(1,2) s1=F}", {} },
        { RESPONSE, "Tag(\"A\",\"B\",Leader)", "R100{A28 t=f(2) s1=A s2=B}", {} },
        { RESPONSE, "Tag(\"A\",\"B\")", "R100{A-1 n2=-1 d=(-1,-1)}",
            { "Warning: Too few parameters:Tag(\"A\",\"B\")@1", "Missing First Parameter@1" } },
        { RESPONSE, "Tag3(\"X\",\"AREA1234\",\"Y\",Leader)", "R100{A29 t=f(2) s1=AREA12X s2=Y}", {} },
        { RESPONSE, "Three(\"X\",\"AB\",\"Y\")", "R100{A30 s1=AB    X s2=Y}", {} },
        { RESPONSE, "Odd([1.2],Leader)", "R100{A31}",
            { "Warning: Too many parameters:Odd([1.2],Leader)@1", "Unknown Action:Odd@1" } },
    };
    // Of the rows above, those with a RESPONSE source show where weights come from: actions
    // without a RESPONSE line get 100, while a later RESPONSE #50 starts afresh and drops the
    // actions before it without a message.
    return aCases;
}

TEST(CAIScriptFileTest, SourceLinesGiveTheirRecordsAndErrorLines)
{
    // One compiler runs all the rows in turn, so each row also checks that records, errors and
    // line count of the row before are gone.
    CAIScriptFile compiler(&ScriptFileLoad, nullptr);
    for (const SScriptFileCase& c : ScriptFileCases()) {
        // The longest source is 11 * 10000 + 6 + 10000 = 120006 characters, so the failure message
        // shows no more than the first 80.
        const std::string sShown = c.sSource.size() > 80 ? c.sSource.substr(0, 80) + "..." : c.sSource;
        EXPECT_EQ(ScriptFileCompile(compiler, c.kind, c.sSource), c.sRecords) << sShown;
        // The whole list is compared, so a missing, extra or reordered error fails as surely as a
        // wrong text or line number.
        EXPECT_EQ(ScriptFileErrors(compiler.GetErrorText()), c.aErrors) << sShown;
    }
}

// Checks the raw error line that ScriptFileErrors rewrites for the table, and how the compiler's
// mode lives on within one compilation and ends with it.
TEST(CAIScriptFileTest, ErrorLineFormatAndModeAfterAnError)
{
    CAIScriptFile compiler(&ScriptFileLoad, nullptr);
    compiler.ParseScriptString("\n\n\n\n\n\nEND\n");
    EXPECT_EQ(ScriptFileStr(compiler.GetErrorText()), "Misplaced END. Line Number:7\n");
    EXPECT_EQ(compiler.GetLineNumber(), 7);

    compiler.ParseScriptString("THEN\nIF\n");
    // THEN outside a block sets the error mode, and the IF after it does not lead out again.
    EXPECT_EQ(compiler.GetMode(), CAISCRIPTFILE_MODE_ERROR);
    // The next compilation starts afresh.
    compiler.ParseScriptString("IF\n");
    // The IF is still open when the text ends, so the mode is the one for reading triggers. Ending
    // there is not reported as an error, as the next check shows.
    EXPECT_EQ(compiler.GetMode(), CAISCRIPTFILE_MODE_CONDITION);
    EXPECT_TRUE(compiler.GetErrorText().IsEmpty());
}

TEST(CAIScriptFileTest, DeclarationLayouts)
{
    struct SLayout {
        const char* szDeclaration;
        // The number that picks how a line's parameters are read, -1 when the types fit no layout.
        SHORT nLayout;
        // Normally how many parameters the layout takes. It is -1 for layout 10, whose second
        // parameter is an action with parameters of its own.
        LONG nCount;
    };
    // Only the type letters matter, and they must be single capitals: i and Int are refused, while
    // spaces around a parameter are ignored. Not every surplus parameter is refused: P,I,O still
    // counts as layout 2 with two parameters, but P,P and S,S,S,S fit nothing. A declaration
    // without brackets is treated like one with empty brackets.
    const SLayout aCases[] = {
        { "A()", 5, 0 },
        { "A", 5, 0 },
        { "A(P:x)", 1, 1 },
        { "A(P:x,I:y)", 2, 2 },
        { "A(P:x,I:y,O:z)", 2, 2 },
        { "A(O:x,I:y,O:z)", 3, 3 },
        { "A(O:x)", 4, 1 },
        { "A(I:x*EA)", 6, 1 },
        { "A(O:x,P:y)", 7, 2 },
        { "A(O:x,O:y)", 8, 2 },
        { "A(O:x,I:y)", 9, 2 },
        { "A(O:x,A:y,I:z)", 10, -1 },
        { "A(S:x)", 11, 1 },
        { "A(S:x,I:y)", 12, 2 },
        { "A(S:x,S:y,I:z)", 13, 3 },
        { "A(I:x,I:y)", 14, 2 },
        { "A(S:x,O:y)", 15, 2 },
        { "A(S:x,P:y)", 16, 2 },
        { "A(S:x,P:y,I:z)", 17, 3 },
        { "A(S:x,S:y)", 18, 2 },
        { "A(O:x,I:y,I:z)", 19, 3 },
        { "A(S:x,I:y,I:z)", 20, 3 },
        { "A(S:x,I:y,I:z,I:w)", 21, 4 },
        { "A(S:x,O:y,I:z)", 22, 3 },
        { "A(S:x,O:y,I:z,I:w)", 23, 4 },
        { "A(S:x,O:y,I:z,I:w,I:v)", 24, 5 },
        { "A(S:a,S:b,P:c,I:d)", 25, 4 },
        { "A(S:a,S:b,P:c)", 26, 3 },
        { "A(S:a,O:b,P:c)", 27, 3 },
        { "A(S:a,S:b,O:c)", 28, 3 },
        { "A(S:a,S:b,S:c,O:d)", 29, 4 },
        { "A(S:a,S:b,S:c)", 30, 3 },
        { "A( O:x , I:y )", 9, 2 },
        { "A(i:x)", -1, 0 },
        { "A(Int:x)", -1, 0 },
        { "A(A:x)", -1, 0 },
        { "A(X:x)", -1, 0 },
        { "A(:x)", -1, 0 },
        { "A(P:x,P:y)", -1, 0 },
        { "A(S:a,I:b,O:c)", -1, 0 },
        { "A(S:a,S:b,S:c,S:d)", -1, 0 },
    };
    for (const SLayout& c : aCases) {
        // 99 is a count that no row expects, so a call that fails to set nCount is caught, also
        // for the refused declarations, where it must be 0.
        LONG nCount = 99;
        EXPECT_EQ(CAIScriptFile::GetDeclarationLayout(c.szDeclaration, nCount), c.nLayout) << c.szDeclaration;
        EXPECT_EQ(nCount, c.nCount) << c.szDeclaration;
    }

    // The space after the comma is deliberate: the second parameter must come back as O:Who
    // without it.
    const CString sDeclaration = "Seen(I:Kind*EA, O:Who)";
    EXPECT_EQ(ScriptFileStr(CAIScriptFile::GetDeclarationName(sDeclaration)), "Seen");
    // Parameters are counted from 1, and the text comes back whole, with its type letter, its name
    // and the list name after the star.
    EXPECT_EQ(ScriptFileStr(CAIScriptFile::GetDeclarationParameter(sDeclaration, 1)), "I:Kind*EA");
    EXPECT_EQ(ScriptFileStr(CAIScriptFile::GetDeclarationParameter(sDeclaration, 2)), "O:Who");
    EXPECT_EQ(ScriptFileStr(CAIScriptFile::GetDeclarationParameter(sDeclaration, 3)), "");
    EXPECT_EQ(ScriptFileStr(CAIScriptFile::GetParameterType("I:Kind*EA")), "I");
    // The list name is what follows the star, so Kind plays no part in finding the list.
    EXPECT_EQ(ScriptFileStr(CAIScriptFile::GetParameterIdsName("I:Kind*EA")), "EA");
    EXPECT_EQ(ScriptFileStr(CAIScriptFile::GetParameterIdsName("O:Who")), "");
}

// A temporary file holding the text; removed with the object.
class CScriptFileTemp {
public:
    // A file that can't be made or fully written counts as a test failure but does not stop the
    // test.
    explicit CScriptFileTemp(const std::string& sText)
    {
        // Must be a writable array, not a pointer to a literal, because mkstemp puts the file's
        // real name in place of the six X characters.
        char szPath[] = "/tmp/aiscriptfileXXXXXX";
        const int nFile = mkstemp(szPath);
        EXPECT_GE(nFile, 0);
        // On failure the path stays empty, which is how the destructor knows that there is nothing
        // to remove.
        if (nFile >= 0) {
            EXPECT_EQ(write(nFile, sText.data(), sText.size()), static_cast<ssize_t>(sText.size()));
            // Closed before the path is handed out, so the compiler opens a finished file.
            close(nFile);
            m_sPath = szPath;
        }
    }
    // Runs also when a failed ASSERT leaves the test early. The object must outlive each use of
    // its path, so the tests keep it in a named local.
    ~CScriptFileTemp()
    {
        if (!m_sPath.empty()) {
            unlink(m_sPath.c_str());
        }
    }
    CString Path() const { return CString(m_sPath.c_str()); }

private:
    std::string m_sPath;
};

// Each file goes through a different entry point of one compiler, and the results are read at
// once, before the next parse.
TEST(CAIScriptFileTest, FileEntryPointsReadTheLastLineAndReportAFileThatDoesNotOpen)
{
    CAIScriptFile compiler(&ScriptFileLoad, nullptr);
    // Has no line feed after END and mixes both line endings, so it checks that the last line is
    // read and that a carriage return does no harm.
    const CScriptFileTemp script("IF\r\nYes()\nTHEN\nRESPONSE #1\nRest()\nEND");
    compiler.ParseScriptFile(script.Path());
    EXPECT_EQ(ScriptFileScript(*compiler.GetScript()), "IF{T16419}THEN{R1{A6}}");
    EXPECT_TRUE(compiler.GetErrorText().IsEmpty());
    // Six lines without a closing line feed count as six; compare the actions file below, where
    // the closing line feed makes two lines count as three.
    EXPECT_EQ(compiler.GetLineNumber(), 6);

    const CScriptFileTemp actions("Rest()\nWait(1)\n");
    compiler.ParseResponseFile(actions.Path());
    // Weight 0 here, where the same kind of text given as a string gets 100: the file entry point
    // leaves the weight alone when there is no RESPONSE line.
    EXPECT_EQ(ScriptFileResponse(*compiler.GetResponse()), "R0{A6;A7 n=1}");
    EXPECT_EQ(compiler.GetLineNumber(), 3) << "the empty text after the last line feed is a line too";

    const CScriptFileTemp responses("RESPONSE #40\nRest()\nRESPONSE #60\nWait(1)");
    compiler.ParseResponseSetFile(responses.Path());
    // ASSERT and not EXPECT, since the pointer is followed on the next lines.
    ASSERT_NE(compiler.GetResponseSet(), nullptr);
    // Only the first response has reached the set, with its weight of 40 as the total. The second
    // is still the current response when the file ends and is read through GetResponse(), so a
    // caller that wants both must look in both places.
    EXPECT_EQ(compiler.GetResponseSet()->GetCount(), 1);
    EXPECT_EQ(compiler.GetResponseSet()->m_weightTotal, 40);
    EXPECT_EQ(ScriptFileResponse(*compiler.GetResponse()), "R60{A7 n=1}");

    // Adds to the name of a file that this test holds, so the missing path is very unlikely to
    // exist.
    const CString sMissing = script.Path() + "-missing";
    compiler.ParseConditionalFile(sMissing);
    EXPECT_EQ(ScriptFileErrors(compiler.GetErrorText()),
        std::vector<std::string> { "Can't open file " + ScriptFileStr(sMissing) + "@0" });
    // A file that does not open leaves a condition that can still be read and holds no triggers.
    EXPECT_EQ(ScriptFileCondition(*compiler.GetCondition()), "");
}

} // namespace
