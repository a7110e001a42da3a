// The compiled text form of scripts: the example block both ways, texts the readers must take
// apart exactly (tags, numbers, strings), and damaged texts that must end the read.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "CAIScript.h"
#include "afx/CFile.h"
#include "win32/Files.h"

namespace {

// One block: trigger 1 against an all-zero object; one response of weight 100 with action 3.
const std::string FORMAT_EXAMPLE
    = "SC\nCR\nCO\nTR\n1 0 0 0 0 \"\" \"\" OB\n0 0 0 0 0 0 0 0 0 0 0 0 \"\"OB\nTR\nCO\n"
      "RS\nRE\n100AC\n3OB\n0 0 0 0 0 0 0 0 0 0 0 0 \"\"OB\nOB\n0 0 0 0 0 0 0 0 0 0 0 0 \"\"OB\n"
      "OB\n0 0 0 0 0 0 0 0 0 0 0 0 \"\"OB\n0 0 0 0 0\"\" \"\" AC\nRE\nRS\nCR\nSC\n";

// The length travels with the pointer, so the reader gets the exact byte count and the empty text
// arrives as length 0. The string must outlive the call, because the pointer is to its own
// storage.
void FormatRead(CAIScript& script, const std::string& sText)
{
    script.ReadFromBuffer(reinterpret_cast<const BYTE*>(sText.data()), static_cast<INT>(sText.size()));
}

std::string FormatWrite(const CAIScript& script)
{
    // WriteToBuffer allocates the buffer and hands it to the caller, who frees it with delete[].
    // The string is built from the returned length, not from a terminating zero, and has to copy
    // the bytes before the buffer goes.
    BYTE* pBuffer = nullptr;
    const LONG nLength = script.WriteToBuffer(&pBuffer);
    std::string s(reinterpret_cast<const char*>(pBuffer), static_cast<size_t>(nLength));
    delete[] pBuffer;
    return s;
}

// The pointer leads to the script's own record, so it is good only while the script lives. Both
// lists must hold an element, since GetHead has nothing to give on an empty one.
CAITrigger* FormatFirstTrigger(CAIScript& script)
{
    return script.m_caList.GetHead()->m_condition.GetHead();
}
// Same terms as FormatFirstTrigger: at least one block with one response, and the script keeps the
// record.
CAIResponse* FormatFirstResponse(CAIScript& script)
{
    return script.m_caList.GetHead()->m_responseSet.GetHead();
}

// A script text of one block around the given response block contents.
std::string FormatWithResponse(const std::string& sResponse)
{
    // The two CO tags with nothing between them give an empty condition, so such a block has 0
    // triggers. The contents sit directly before the closing RE tag: "50" becomes "50RE", while
    // contents that end in a line feed put the tag on its own line.
    return "SC\nCR\nCO\nCO\nRS\nRE\n" + sResponse + "RE\nRS\nCR\nSC\n";
}

} // namespace

TEST(CAIScriptFormatTest, ExampleReadsAndWritesBothWays)
{
    CAIScript script;
    FormatRead(script, FORMAT_EXAMPLE);
    // The counts are asserted, not just expected, because the GetHead calls that follow need a
    // non-empty list.
    ASSERT_EQ(script.GetBlockCount(), 1);
    CAIConditionResponse* pBlock = script.m_caList.GetHead();
    ASSERT_EQ(pBlock->m_condition.GetCount(), 1);
    EXPECT_EQ(pBlock->m_condition.GetHead()->m_triggerID, 1);
    // The twelve numbers of an object line do not include the instance, so a trigger that was read
    // has -1 here.
    EXPECT_EQ(pBlock->m_condition.GetHead()->m_triggerCause.m_instanceId, -1);
    ASSERT_EQ(pBlock->m_responseSet.GetCount(), 1);
    EXPECT_EQ(pBlock->m_responseSet.m_weightTotal, 100);
    CAIResponse* pResponse = pBlock->m_responseSet.GetHead();
    EXPECT_EQ(pResponse->m_weight, 100);
    ASSERT_EQ(pResponse->m_actionList.GetCount(), 1);
    EXPECT_EQ(pResponse->m_actionList.GetHead()->m_actionID, 3);
    EXPECT_EQ(FormatWrite(script), FORMAT_EXAMPLE);

    // The records built by hand write the same text, to a buffer and to a file.
    CAIScript built;
    CAICondition condition;
    condition.AddTrigger(CAITrigger(1, 0));
    CAIResponse response;
    response.m_weight = 100;
    response.AddAction(CAIAction(3));
    CAIResponseSet set;
    set.Add(response);
    built.Add(condition, set);
    EXPECT_EQ(FormatWrite(built), FORMAT_EXAMPLE);

    char szDir[MAX_PATH];
    // GetTempPathA gives 0 on failure. The path it returns ends in a backslash, so the file name
    // can be appended as it is.
    ASSERT_NE(GetTempPathA(sizeof(szDir), szDir), 0u);
    const CString sFile = CString(szDir) + "aiscriptformattest.bcs";
    built.Write(sFile);
    CFile file;
    ASSERT_TRUE(file.Open(sFile, CFile::modeRead));
    // Eight spare bytes let a file that is too long show itself. With a buffer of the exact size,
    // extra bytes at the end would be cut off and the comparison would still pass.
    std::string sRead(FORMAT_EXAMPLE.size() + 8, '\0');
    // Shrinking to the number of bytes read makes a file that is too short fail the comparison as
    // well.
    sRead.resize(file.Read(sRead.data(), static_cast<UINT>(sRead.size())));
    // The file is closed first, as Windows does not delete a file that is still open without
    // delete sharing.
    file.Close();
    DeleteFileA(sFile);
    EXPECT_EQ(sRead, FORMAT_EXAMPLE);
}

TEST(CAIScriptFormatTest, FieldsReadAndWrittenExactly)
{
    // A trigger of id -1 with numbers, strings and a full object line.
    CAIScript script;
    CAICondition condition;
    // The last object argument, 42, is the instance; it is set so that its absence from the text
    // can be checked after the read. The -7 is the trigger's first number.
    CAITrigger trigger(-1, CAIObjectType(255, 2, 3, 4, 5, 6, 7, 42), -7);
    trigger.m_flags = 1;
    trigger.m_specificID2 = 8;
    trigger.m_specificID3 = 9;
    trigger.m_string1 = "GLOBALvar";
    trigger.m_string2 = "x y";
    // These five bytes follow the seven class bytes on the object line, which gives 255 2 3 4 5 6
    // 7 and then 1 2 3 4 255. The 255 at each end checks that bytes are written unsigned.
    const BYTE aFunctions[5] = { 1, 2, 3, 4, 255 };
    trigger.m_triggerCause.SetSpecialCase(aFunctions);
    trigger.m_triggerCause.m_name = "Bob";
    condition.AddTrigger(trigger);
    CAIResponse response;
    response.m_weight = 7;
    CAIAction action(23, CPoint(-5, 600), 11, 12);
    action.m_specificID3 = 13;
    action.m_string1 = "a";
    action.m_actor = CAIObjectType(1, 0, 0, 0, 0, 0, 0);
    response.AddAction(action);
    CAIResponseSet set;
    set.Add(response);
    script.Add(condition, set);
    const std::string sText = FormatWrite(script);
    // The flags stand between the first number and the other two: id -1, first number -7, flags 1,
    // then 8 and 9. No space separates the closing quote of the name from the OB tag.
    EXPECT_NE(
        sText.find("TR\n-1 -7 1 8 9 \"GLOBALvar\" \"x y\" OB\n255 2 3 4 5 6 7 1 2 3 4 255 \"Bob\"OB\nTR\n"),
        std::string::npos)
        << sText;
    // The point is written between the first and second numbers, so 11, (-5, 600), 12, 13 become
    // "11 -5 600 12 13". The first string follows without a space.
    EXPECT_NE(sText.find("11 -5 600 12 13\"a\" \"\" AC\n"), std::string::npos) << sText;

    CAIScript back;
    FormatRead(back, sText);
    // Writing again what was read shows a loss in any written field, including those not checked
    // one by one below. It cannot show a field that is never written, hence the separate check of
    // the instance.
    EXPECT_EQ(FormatWrite(back), sText);
    CAITrigger* pTrigger = FormatFirstTrigger(back);
    EXPECT_EQ(pTrigger->m_triggerID, -1);
    EXPECT_EQ(pTrigger->m_specificID, -7);
    EXPECT_EQ(pTrigger->m_string2, CString("x y"));
    EXPECT_EQ(pTrigger->m_triggerCause.m_ea, 255);
    EXPECT_EQ(pTrigger->m_triggerCause.m_specialCase[4], 255);
    EXPECT_EQ(pTrigger->m_triggerCause.m_instanceId, -1) << "the instance is not written";
    const CAIAction* pAction = FormatFirstResponse(back)->m_actionList.GetHead();
    EXPECT_EQ(pAction->m_dest, CPoint(-5, 600));
    EXPECT_EQ(pAction->m_specificID3, 13);
    EXPECT_EQ(pAction->m_actor.m_ea, 1);
}

TEST(CAIScriptFormatTest, ReadersTakeTextApartAsTheFormatSays)
{
    struct SCase {
        const char* pszName;
        std::string sText;
        INT nBlocks;
        INT nTriggers; // of the first block (-1: not looked at)
        // INT_MIN marks the missing response because 0 is a weight that one of the rows really
        // expects.
        INT nWeight; // of the first response (INT_MIN: none)
        INT nActions;
    };
    const std::string sObject = "OB\n0 0 0 0 0 0 0 0 0 0 0 0 \"\"OB\n";
    // An action is its id, three object blocks, five numbers and two strings. The object block
    // ends in a line feed, so the pieces join without further separators.
    const std::string sAction = "AC\n3" + sObject + sObject + sObject + "0 0 0 0 0\"\" \"\" AC\n";
    // A tag counts only when the line feed follows its two letters directly, so CR LF endings
    // yield no block at all. Among the damaged texts, what was read before the break is kept: an
    // unclosed AC still leaves a response of weight 5 with one action.
    const SCase CASES[] = {
        { "tags ending in CR LF", "SC\r\nCR\r\nCO\r\nCO\r\nRS\r\nRS\r\nCR\r\nSC\r\n", 0, -1, INT_MIN, 0 },
        { "no SC tag", "CR\nCO\nCO\nRS\nRS\nCR\n", 0, -1, INT_MIN, 0 },
        { "an empty CO block", "SC\nCR\nCO\nCO\nRS\nRS\nCR\nSC\n", 1, 0, INT_MIN, 0 },
        { "weight of three digits without actions", FormatWithResponse("100"), 1, 0, 0, 0 },
        { "weight of two digits without actions", FormatWithResponse("50"), 1, 0, 50, 0 },
        { "weight with an action", FormatWithResponse("100" + sAction), 1, 0, 100, 1 },
        { "numbers split by tabs and line feeds",
            "SC\nCR\nCO\nTR\n1\t2\n3 4 5 \"\" \"\" " + sObject + "TR\nCO\nRS\nRS\nCR\nSC\n", 1, 1, INT_MIN,
            0 },
        // Damaged texts: a missing closing tag ends the loop that read the block.
        { "unclosed SC", "SC\nCR\nCO\nCO\nRS\nRS\nCR\n", 1, 0, INT_MIN, 0 },
        { "unclosed CR", "SC\nCR\nCO\nCO\nRS\nRE\n5RE\nRS\n", 1, 0, 5, 0 },
        { "unclosed TR", "SC\nCR\nCO\nTR\n1 0 0 0 0 \"\" \"\" " + sObject + "CO\nRS\nRS\nCR\nSC\n", 1, 1,
            INT_MIN, 0 },
        { "unclosed RE", "SC\nCR\nCO\nCO\nRS\nRE\n5" + sAction + "RS\nCR\nSC\n", 1, 0, 5, 1 },
        { "unclosed AC", FormatWithResponse("5AC\n3" + sObject), 1, 0, 5, 1 },
        { "unclosed OB", FormatWithResponse("5AC\n3OB\n1 2 3AC\n"), 1, 0, 5, 1 },
        { "tags only", "SC\nSC\nSC\n", 0, -1, INT_MIN, 0 },
        { "empty text", "", 0, -1, INT_MIN, 0 },
    };
    for (const SCase& c : CASES) {
        CAIScript script;
        FormatRead(script, c.sText);
        ASSERT_EQ(script.GetBlockCount(), c.nBlocks) << c.pszName;
        // Without a block there is no head to look at.
        if (c.nBlocks == 0) {
            continue;
        }
        CAIConditionResponse* pBlock = script.m_caList.GetHead();
        if (c.nTriggers >= 0) {
            EXPECT_EQ(pBlock->m_condition.GetCount(), c.nTriggers) << c.pszName;
        }
        if (c.nWeight == INT_MIN) {
            EXPECT_EQ(pBlock->m_responseSet.GetCount(), 0) << c.pszName;
            continue;
        }
        ASSERT_EQ(pBlock->m_responseSet.GetCount(), 1) << c.pszName;
        EXPECT_EQ(pBlock->m_responseSet.GetHead()->m_weight, c.nWeight) << c.pszName;
        EXPECT_EQ(pBlock->m_responseSet.GetHead()->m_actionList.GetCount(), c.nActions) << c.pszName;
    }
}

TEST(CAIScriptFormatTest, ObjectAndActionLines)
{
    struct SCase {
        const char* pszName;
        const char* pszLine;
        // The order is that of the object line: seven class bytes, then the five special-case
        // bytes. Rows that list fewer values expect 0 for the rest.
        BYTE aBytes[12];
        const char* pszName2; // the name after the read
    };
    // Each number keeps only its low byte: 256 gives 0, 257 gives 1 and -1 gives 255. Numbers too
    // large for 32 bits stop at the limits first, so the positive one ends in 0xFF and the
    // negative one in 0x00. An empty or missing name leaves the old name in place.
    const SCase CASES[] = {
        { "256 reads as 0", "256 257 -1 0 0 0 0 0 0 0 0 0 \"\"", { 0, 1, 255 }, "OLD" },
        { "missing numbers read as 0", "5 6", { 5, 6 }, "OLD" },
        { "no numbers", "\"NEW\"", {}, "NEW" },
        { "overflow saturates to its low byte", "99999999999 -99999999999 0 0 0 0 0 0 0 0 0 0 \"\"",
            { 0xFF, 0x00 }, "OLD" },
        { "a name", "1 2 3 4 5 6 7 8 9 10 11 12 \"Guard One\"", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 },
            "Guard One" },
    };
    for (const SCase& c : CASES) {
        // Every field starts with a value the rows do not expect by default, so one that Read
        // leaves alone is noticed: a missing number must turn 9 into 0, and the instance must go
        // from 77 to -1.
        CAIObjectType type(9, 9, 9, 9, 9, 9, 9, 77);
        type.m_name = "OLD";
        type.Read(c.pszLine);
        const BYTE aGot[12] = { type.m_ea, type.m_general, type.m_race, type.m_class, type.m_specific,
            type.m_gender, type.m_align, type.m_specialCase[0], type.m_specialCase[1], type.m_specialCase[2],
            type.m_specialCase[3], type.m_specialCase[4] };
        for (int i = 0; i < 12; i++) {
            EXPECT_EQ(aGot[i], c.aBytes[i]) << c.pszName << " byte " << i;
        }
        EXPECT_EQ(type.m_name, CString(c.pszName2)) << c.pszName;
        EXPECT_EQ(type.m_instanceId, -1) << c.pszName;
    }

    // The first action of a response starts from the empty action; a later one does not take
    // anything from the one before it.
    const std::string sObject = "OB\n0 0 0 0 0 0 0 0 0 0 0 0 \"\"OB\n";
    CAIScript script;
    // The first action fills its numbers, point and strings; the second gives only the 9 after its
    // objects. Anything carried over would show as the point (10, 20), the number 5 or the string
    // "s" in the second action.
    FormatRead(script,
        FormatWithResponse("1AC\n7" + sObject + sObject + sObject + "4 10 20 5 6\"s\" \"t\" AC\nAC\n8"
            + sObject + sObject + sObject + "9AC\n"));
    ASSERT_EQ(script.GetBlockCount(), 1);
    CAIResponse* pResponse = FormatFirstResponse(script);
    ASSERT_EQ(pResponse->m_actionList.GetCount(), 2);
    const CAIAction* pFirst = pResponse->m_actionList.GetHead();
    EXPECT_EQ(pFirst->m_dest, CPoint(10, 20));
    EXPECT_EQ(pFirst->m_string2, CString("t"));
    const CAIAction* pSecond = pResponse->m_actionList.GetTail();
    EXPECT_EQ(pSecond->m_actionID, 8);
    EXPECT_EQ(pSecond->m_specificID, 9);
    EXPECT_EQ(pSecond->m_dest, CPoint(0, 0));
    EXPECT_EQ(pSecond->m_specificID2, 0);
    EXPECT_EQ(pSecond->m_string1, CString(""));
}
