// The data-set builder's script step: script sources compile into compiled scripts with the game's
// compiler over the set's own IDS sources, every dialog text is compiled, and any compile error
// (or a dialog whose tables do not fit its bytes) stops the build with the place and the line.
#include "CScriptPack.h"
#include "CDataSetBuilder.h"
#include "CDlgWriter.h"
#include "TempDir.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks CScriptPack on its own and through BuildDataSet, comparing compiled bytes and complete
// error texts exactly. Three tiny IDS lists feed the tests: each pack must load them before it
// compiles a script, checks a dialog or prints source, since names are turned into numbers and
// back through them. Dialogs are built in memory as real DLG bytes, so a test can damage them or
// write them to disk. The builder test puts the same lists and dialogs into a temporary source
// folder, first intact, then with one fault at a time.
std::vector<BYTE> ScriptPackBytes(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

// The failing cases rely on names missing from these lists: Never() here, Nine() among the actions
// and Nobody among the objects. Adding one of them would make its error case compile.
const char* const SCRIPTPACK_TRIGGERS = "IDS V1.0\n1 One()\n0x4023 Always()\n2 Hurt(O:Who)\n";
const char* const SCRIPTPACK_ACTIONS = "IDS V1.0\n3 Three()\n30 Store(S:Name,S:Scope,I:Value)\n";
const char* const SCRIPTPACK_OBJECTS = "IDS V1.0\n1 Self\n";

CScriptPack ScriptPackWithLists()
{
    // The list names are passed in mixed case on purpose: each must be recognised whatever its
    // case, or the scripts below would find no triggers, actions or objects.
    CScriptPack pack;
    pack.AddIdsSource("trigger", ScriptPackBytes(SCRIPTPACK_TRIGGERS));
    pack.AddIdsSource("ACTION", ScriptPackBytes(SCRIPTPACK_ACTIONS));
    pack.AddIdsSource("Object", ScriptPackBytes(SCRIPTPACK_OBJECTS));
    return pack;
}

// Builds a dialog of one state and one reply. The state uses condition 0 and the reply action 0,
// or 0xFFFFFFFF for none when the list is empty; further texts sit in their tables without being
// referred to.
std::string ScriptPackDialog(
    const std::vector<std::string>& aConditions, const std::vector<std::string>& aActions)
{
    DLG_DESC desc;
    desc.aStates = { { 1, 0, 1, aConditions.empty() ? 0xFFFFFFFF : 0 } };
    DLG_REPLY_DESC reply;
    reply.nFlags = 0x1F;
    reply.nActionIndex = aActions.empty() ? 0xFFFFFFFF : 0;
    desc.aReplies = { reply };
    desc.aStateConditions = aConditions;
    desc.aActions = aActions;
    CWriteStream out;
    std::string sError;
    // EXPECT, not ASSERT: gtest's fatal assertions return without a value, which a function
    // returning a string cannot do.
    EXPECT_TRUE(CDlgWriter::Write(desc, out, sError)) << sError;
    return std::string(out.Buffer().begin(), out.Buffer().end());
}

} // namespace

TEST(CScriptPackTest, ASourceCompilesIntoTheCompiledTextForm)
{
    const CScriptPack pack = ScriptPackWithLists();
    std::vector<BYTE> aCompiled;
    std::string sError;
    ASSERT_TRUE(pack.CompileScript(
        "s", ScriptPackBytes("IF\n  One()\nTHEN\n  RESPONSE #100\n    Three()\nEND\n"), aCompiled, sError))
        << sError;
    // One() appears as the 1 that opens the trigger line, and the response as its weight 100
    // followed by Three()'s number 3.
    EXPECT_EQ(std::string(aCompiled.begin(), aCompiled.end()),
        "SC\nCR\nCO\nTR\n1 0 0 0 0 \"\" \"\" OB\n0 0 0 0 0 0 0 0 0 0 0 0 \"\"OB\nTR\nCO\nRS\nRE\n100AC\n3OB\n"
        "0 0 0 0 0 0 0 0 0 0 0 0 \"\"OB\nOB\n0 0 0 0 0 0 0 0 0 0 0 0 \"\"OB\nOB\n0 0 0 0 0 0 0 0 0 0 0 0 "
        "\"\"OB\n"
        "0 0 0 0 0\"\" \"\" AC\nRE\nRS\nCR\nSC\n");

    EXPECT_FALSE(pack.CompileScript(
        "here", ScriptPackBytes("IF\nOne()\nTHEN\nRESPONSE #1\nNine()\nEND\n"), aCompiled, sError));
    EXPECT_EQ(sError, "here: Action:Nine Not found.  Check for proper brackets. Line Number:5");
}

TEST(CScriptPackTest, DialogTextsAreCompiledAndBadOnesRefused)
{
    const CScriptPack pack = ScriptPackWithLists();
    struct SCase {
        std::string sDialog;
        bool bGood;
        const char* szError;
    };
    // Forty bytes are too few for the header itself, so this must be refused before any table is
    // looked at.
    std::string sCut = ScriptPackDialog({ "Always()" }, {});
    sCut.resize(40);
    std::string sOutside = ScriptPackDialog({ "Always()" }, {});
    sOutside[24] = '\x70'; // the state-condition table now starts past the end
    // Indices in the messages count from 0 and lines restart in each text. Never() is condition 1,
    // which no state uses, so the whole table has to be compiled, not just the texts in use. A
    // call with too few parameters is worded as a warning but still refuses the dialog.
    const SCase aCases[] = {
        { ScriptPackDialog({ "Always()", "Hurt(Self)\n!One()" }, { "Store(\"A\",\"GLOBAL\",1)\nThree()" }),
            true, "" },
        { ScriptPackDialog({}, {}), true, "" },
        { ScriptPackDialog({ "Always()", "Never()" }, {}), false,
            "D state condition 1: Trigger:Never Not found.  Check for proper brackets. Line Number:1" },
        { ScriptPackDialog({}, { "Three()\nStore(\"A\",\"GLOBAL\")" }), false,
            "D action 0: Warning: Too few parameters:Store(\"A\",\"GLOBAL\") Line Number:2" },
        { sCut, false, "D: the dialog header is cut short" },
        { sOutside, false, "D: the state condition table lies outside the file" },
    };
    for (const SCase& c : aCases) {
        std::string sError;
        EXPECT_EQ(pack.CheckDialog("D", ScriptPackBytes(c.sDialog), sError), c.bGood ? TRUE : FALSE)
            << c.szError;
        if (!c.bGood) {
            EXPECT_EQ(sError, c.szError);
        }
    }
}

TEST(CScriptPackTest, TheBuilderCompilesAScriptFolderAndStopsOnAnError)
{
    // Shared by the good set and all the broken ones; the RULES lists serve both the scripts in
    // CODE and the override dialog.
    const char* pszManifest = R"({
  "archives": [ { "name": "RULES", "tableFolder": "rules" }, { "name": "CODE", "scriptFolder": "src" } ],
  "override": [ "o/talk.dlg" ],
  "talkTables": []
})";
    TempDir src;
    src.WriteFile("dataset.json", pszManifest);
    src.WriteFile("rules/trigger.ids", SCRIPTPACK_TRIGGERS);
    src.WriteFile("rules/action.ids", SCRIPTPACK_ACTIONS);
    src.WriteFile("rules/object.ids", SCRIPTPACK_OBJECTS);
    src.WriteFile("src/first.ais", "IF\nOne()\nTHEN\nRESPONSE #100\nThree()\nEND\n");
    src.WriteFile("src/notes.txt", "not a script: left alone\n");
    src.WriteFile("o/talk.dlg", ScriptPackDialog({ "Hurt(Self)" }, { "Three()" }));
    {
        TempDir out;
        std::string sError;
        ASSERT_TRUE(BuildDataSet(src.Path(), out.Path(), sError)) << sError;
        // The compiled script can be searched for as plain text inside the archive; the 1 after TR
        // is One().
        EXPECT_NE(out.ReadFile("data/CODE.bif").find("SC\nCR\nCO\nTR\n1 0 0 0 0 "), std::string::npos);
    }
    struct SBroken {
        const char* szFile;
        std::string sContent;
        const char* szError;
    };
    // Each entry adds or replaces one file. The eleven-letter name comes with empty content, so
    // only the name can be at fault.
    const SBroken aBroken[] = {
        { "src/second.ais", "IF\nHurt()\nTHEN\nEND\n",
            "script source \"src/second.ais\": Missing First Parameter Line Number:2" },
        { "src/toolongname.ais", "",
            "script source \"src/toolongname.ais\": the name must have 1 to 8 letters, digits, '_' or '-'" },
        { "o/talk.dlg", ScriptPackDialog({ "Hurt(Nobody)" }, {}),
            "override dialog talk.dlg state condition 0: Special Case:Nobody Not found.  Check for proper "
            "brackets. Line Number:1" },
    };
    for (const SBroken& b : aBroken) {
        TempDir broken, out;
        broken.WriteFile("dataset.json", pszManifest);
        for (const char* szCopy :
            { "rules/trigger.ids", "rules/action.ids", "rules/object.ids", "src/first.ais", "o/talk.dlg" }) {
            broken.WriteFile(szCopy, src.ReadFile(szCopy));
        }
        // Written after the copies, because the broken talk.dlg has to replace the good one just
        // copied.
        broken.WriteFile(b.szFile, b.sContent);
        std::string sError;
        EXPECT_FALSE(BuildDataSet(broken.Path(), out.Path(), sError)) << b.szFile;
        EXPECT_EQ(sError, b.szError);
    }
}

TEST(CScriptPackTest, ACompiledScriptPrintsAsSourceThatCompilesToTheSameBytes)
{
    TempDir ids;
    // File names in different cases must all be picked up as lists, while notes.txt must not be,
    // although its content looks like one.
    ids.WriteFile("TRIGGER.IDS", SCRIPTPACK_TRIGGERS);
    ids.WriteFile("action.ids", SCRIPTPACK_ACTIONS);
    ids.WriteFile("Object.Ids", SCRIPTPACK_OBJECTS);
    ids.WriteFile("notes.txt", "IDS V1.0\n1 Ignored()\n");
    CScriptPack pack;
    std::string sError;
    ASSERT_TRUE(pack.AddIdsFolder(ids.Path(), sError)) << sError;

    std::vector<BYTE> aCompiled;
    // The two blocks cover negation, an object, string and integer parameters, and more than one
    // block in a script.
    ASSERT_TRUE(pack.CompileScript("s",
        ScriptPackBytes("IF\n!Hurt(Self)\nTHEN\nRESPONSE #70\nStore(\"Gate\",\"GLOBAL\",4)\nEND\n"
                        "IF\nAlways()\nTHEN\nRESPONSE #100\nThree()\nEND\n"),
        aCompiled, sError))
        << sError;
    const std::string sSource = pack.ScriptSource(aCompiled);
    // The printed layout is the printer's own, with tabs and a blank line after each block, so it
    // differs from the text compiled above. Numbers go back to names by kind: 1 is Self as an
    // object but One() as a trigger.
    EXPECT_EQ(sSource,
        "IF\n\t!Hurt(Self)\nTHEN\n\tRESPONSE #70\n\t\tStore(\"Gate\",\"GLOBAL\",4)\nEND\n\n"
        "IF\n\tAlways()\nTHEN\n\tRESPONSE #100\n\t\tThree()\nEND\n\n");
    std::vector<BYTE> aAgain;
    ASSERT_TRUE(pack.CompileScript("again", ScriptPackBytes(sSource), aAgain, sError)) << sError;
    // Bytes are compared rather than text, since layout may change on the way but meaning may not;
    // the differing script names must leave no trace either.
    EXPECT_EQ(aAgain, aCompiled);

    // Not a compiled script: nothing to print. A folder that is not there: refused.
    EXPECT_EQ(pack.ScriptSource(ScriptPackBytes("no blocks here")), "");
    EXPECT_FALSE(pack.AddIdsFolder(ids / "missing", sError));
    EXPECT_NE(sError.find("cannot be read"), std::string::npos);
}
