// Tests of the dialog wrapper: records and texts read back from the writer's files, the rules of
// the reply flags and starting conditions, and the bounds of every index and text.
#include "CResDLG.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CDlgWriter.h"
#include "PlacedRecord.h"

namespace {

using CPlacedDLG = CPlacedRecord<CResDLG>;

// Builds a DLG file in memory from the description. EXPECT is used because ASSERT needs a function
// returning void, so a failed write is reported but the caller still gets whatever bytes were
// written. A caller that wants to patch the file passes pLayout to learn where its tables lie.
std::vector<BYTE> ResDLGBytes(const DLG_DESC& desc, DLG_LAYOUT* pLayout = nullptr)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CDlgWriter::Write(desc, out, sError, pLayout)) << sError;
    return out.Buffer();
}

// States: 0 condition -1; 1 condition 0 ("True()", length 6, no line break); 2 condition 1
// (blank); 3 condition 2 (empty); 4 condition 3 (outside the table). Replies from the rule table.
DLG_DESC Dialog(const std::vector<DWORD>& aReplyFlags)
{
    DLG_DESC desc;
    desc.nFlags = 0x55;
    // Each state holds its text, first reply, reply count and condition index. State 0 owns the
    // whole reply run, and state 2 starts at reply 1. Given a single flag value that run lies
    // outside the table, yet the file still parses, so runs are checked at lookup.
    desc.aStates = { { 100, 0, static_cast<DWORD>(aReplyFlags.size()), 0xFFFFFFFF }, { 101, 0, 1, 0 },
        { 102, 1, 1, 1 }, { 103, 0, 0, 2 }, { 104, 0, 0, 3 } };
    for (DWORD dwFlags : aReplyFlags) {
        DLG_REPLY_DESC reply;
        reply.nFlags = dwFlags;
        reply.nText = 500;
        reply.nJournalText = 600;
        // Index -1 does not make a read fail: with flag 0x02 set the condition reads as "False()",
        // and with 0x04 set the action reads as empty text. Tests that want real texts must set
        // the indices themselves.
        reply.nConditionIndex = 0xFFFFFFFF;
        reply.nActionIndex = 0xFFFFFFFF;
        reply.sNextDialog = "DMNEXT";
        reply.nNextState = 3;
        desc.aReplies.push_back(reply);
    }
    desc.aStateConditions = { "True()", " \t\r\n ", "" };
    desc.aReplyConditions = { "Global(\"DMVAR\",\"GLOBAL\",1)\n" };
    desc.aActions = { "SetGlobal(\"DMVAR\",\"GLOBAL\",2)" };
    return desc;
}

} // namespace

TEST(CResDLGTest, RecordsAndTextsReadBack)
{
    // Reply 0 needs both flags, 0x02 for its condition and 0x04 for its action; without them the
    // texts would read as absent whatever the indices say.
    DLG_DESC desc = Dialog({ 0x02 | 0x04, 0x01 });
    desc.aReplies[0].nConditionIndex = 0;
    desc.aReplies[0].nActionIndex = 0;
    CPlacedDLG dlg(ResDLGBytes(desc));
    ASSERT_TRUE(dlg.ParseLoaded());
    EXPECT_EQ(dlg.GetHeader().GetFlags(), 0x55u);
    EXPECT_EQ(dlg.GetStateCount(), 5u);
    EXPECT_EQ(dlg.GetReplyCount(), 2u);
    EXPECT_EQ(dlg.GetHeader().GetStateConditionCount(), 3u);
    const CDlgState state = dlg.GetState(2);
    EXPECT_EQ(state.GetText(), 102);
    EXPECT_EQ(state.GetFirstReply(), 1u);
    EXPECT_EQ(state.GetReplyCount(), 1u);
    EXPECT_EQ(state.GetConditionIndex(), 1u);
    // State 2 starts at reply 1, so its offset 0 must lead to reply 1 of the whole table.
    EXPECT_EQ(dlg.GetStateReply(2, 0).GetData(), dlg.GetReply(1).GetData());
    const CDlgReply reply = dlg.GetReply(0);
    EXPECT_EQ(reply.GetFlags(), 0x06u);
    EXPECT_EQ(reply.GetText(), 500);
    EXPECT_EQ(reply.GetJournalText(), 600);
    EXPECT_TRUE(reply.GetNextDialog() == "DMNEXT");
    EXPECT_EQ(reply.GetNextState(), 3u);
    BOOL bHas = FALSE;
    CString s;
    ASSERT_TRUE(dlg.GetReplyCondition(0, bHas, s));
    EXPECT_TRUE(bHas);
    EXPECT_STREQ(static_cast<const char*>(s), "Global(\"DMVAR\",\"GLOBAL\",1)\n");
    ASSERT_TRUE(dlg.GetReplyAction(0, bHas, s));
    EXPECT_TRUE(bHas);
    EXPECT_STREQ(static_cast<const char*>(s), "SetGlobal(\"DMVAR\",\"GLOBAL\",2)");
}

TEST(CResDLGTest, ReplyFlagRules)
{
    // Bit 0x01 gives the player text, 0x02 a condition, 0x04 an action, 0x08 the end of the dialog
    // and 0x10 a journal entry. The higher bits choose the entry's kind in a fixed order: 0x40
    // gives 1 even beside 0x80 (0xD0), 0x80 gives 4 even beside 0x100 (0x190), 0x100 alone gives
    // 2, and none of them gives 4. Without 0x10 the kind is 0, as the row for 0x40 shows.
    struct Case {
        DWORD dwFlags;
        LONG nPlayerText;
        BOOL bJournal;
        int nKind;
        BOOL bHasCondition; // "False()" when set
        BOOL bHasAction; // empty when set
        BOOL bEnds;
    } const aCases[] = {
        { 0x00, -1, FALSE, 0, FALSE, FALSE, FALSE },
        { 0x01 | 0x02 | 0x04, 500, FALSE, 0, TRUE, TRUE, FALSE },
        { 0x08, -1, FALSE, 0, FALSE, FALSE, TRUE },
        { 0x10, -1, TRUE, 4, FALSE, FALSE, FALSE },
        { 0x50, -1, TRUE, 1, FALSE, FALSE, FALSE },
        { 0xD0, -1, TRUE, 1, FALSE, FALSE, FALSE },
        { 0x90, -1, TRUE, 4, FALSE, FALSE, FALSE },
        { 0x110, -1, TRUE, 2, FALSE, FALSE, FALSE },
        { 0x190, -1, TRUE, 4, FALSE, FALSE, FALSE },
        { 0x40, -1, FALSE, 0, FALSE, FALSE, FALSE },
    };
    std::vector<DWORD> aFlags;
    for (const Case& c : aCases) {
        aFlags.push_back(c.dwFlags);
    }
    CPlacedDLG dlg(ResDLGBytes(Dialog(aFlags)));
    ASSERT_TRUE(dlg.ParseLoaded());
    // Dialog adds one reply per flag value in order, so n is both the row and the reply index.
    for (LONG n = 0; n < static_cast<LONG>(std::size(aCases)); n++) {
        const Case& c = aCases[n];
        const CDlgReply reply = dlg.GetReply(n);
        ASSERT_TRUE(reply);
        EXPECT_EQ(GetDlgReplyPlayerText(reply), c.nPlayerText) << std::hex << c.dwFlags;
        // Neither start value is an expected result, so the checks also prove that both outputs
        // are written when there is no journal entry.
        LONG nJournal = 0;
        int nKind = -1;
        EXPECT_EQ(GetDlgReplyJournal(reply, nJournal, nKind), c.bJournal) << std::hex << c.dwFlags;
        EXPECT_EQ(nJournal, c.bJournal ? 600 : -1) << std::hex << c.dwFlags;
        EXPECT_EQ(nKind, c.nKind) << std::hex << c.dwFlags;
        // The flag starts as the opposite of the expected value and the text as "x". A reply
        // without a condition must therefore still succeed, clear the flag and empty the text.
        BOOL bHas = !c.bHasCondition;
        CString s("x");
        ASSERT_TRUE(dlg.GetReplyCondition(n, bHas, s));
        EXPECT_EQ(bHas, c.bHasCondition) << std::hex << c.dwFlags;
        EXPECT_STREQ(static_cast<const char*>(s), c.bHasCondition ? "False()" : "") << std::hex << c.dwFlags;
        bHas = !c.bHasAction;
        s = "x";
        ASSERT_TRUE(dlg.GetReplyAction(n, bHas, s));
        EXPECT_EQ(bHas, c.bHasAction) << std::hex << c.dwFlags;
        EXPECT_STREQ(static_cast<const char*>(s), "") << std::hex << c.dwFlags;
        EXPECT_EQ(DlgReplyEndsDialog(reply), c.bEnds) << std::hex << c.dwFlags;
    }
    // An empty reply is accepted and answers -1, the same as a reply without the text flag.
    EXPECT_EQ(GetDlgReplyPlayerText(CDlgReply()), -1);
}

TEST(CResDLGTest, StateConditions)
{
    CPlacedDLG dlg(ResDLGBytes(Dialog({ 0 })));
    ASSERT_TRUE(dlg.ParseLoaded());
    // A condition index of -1 and a blank or empty text all succeed with "False()", while index 3
    // in a table of three fails. The -1 in the last row is a state number, not a condition index,
    // so it fails too.
    struct Case {
        LONG nState;
        BOOL bResult;
        const char* szCondition;
    } const aCases[] = {
        { 0, TRUE, "False()" }, // index -1
        { 1, TRUE, "True()" }, // length 6, no line break
        { 2, TRUE, "False()" }, // blank
        { 3, TRUE, "False()" }, // empty
        { 4, FALSE, "unchanged" }, // index outside the table
        { 5, FALSE, "unchanged" }, // no such state
        { -1, FALSE, "unchanged" },
    };
    for (const Case& c : aCases) {
        // A failed read must leave the caller's text as it was.
        CString s("unchanged");
        EXPECT_EQ(dlg.GetStateCondition(c.nState, s), c.bResult) << c.nState;
        EXPECT_STREQ(static_cast<const char*>(s), c.szCondition) << c.nState;
    }
    EXPECT_TRUE(IsDlgTextBlank(" \t\r\n"));
    EXPECT_FALSE(IsDlgTextBlank(" x "));
}

TEST(CResDLGTest, IndicesAndTextsOutsideTheirTablesReadNothing)
{
    // Replies 0 and 2 carry the condition flag and reply 1 the action flag, so each bad index or
    // text below is really looked up instead of being skipped as absent.
    DLG_DESC desc = Dialog({ 0x02, 0x04, 0x02, 0x01 });
    desc.aReplies[0].nConditionIndex = 1; // one reply condition only
    desc.aReplies[1].nActionIndex = 7;
    desc.aReplies[2].nConditionIndex = 0;
    // The run covers replies 3 and 4 in a table of four. Offset 0 is readable, offset 1 is inside
    // the run but past the table, and offset 2 is past the run itself.
    desc.aStates[0].nFirstReply = 3;
    desc.aStates[0].nReplyCount = 2; // the run leaves the reply table
    DLG_LAYOUT layout;
    std::vector<BYTE> a = ResDLGBytes(desc, &layout);
    // The only reply condition's text runs one byte past the end.
    const DWORD nLength = static_cast<DWORD>(desc.aReplyConditions[0].size());
    std::string sError;
    // The patch moves the text's offset. With a length of 27 it starts at size - 26 and ends at
    // size + 1.
    ASSERT_TRUE(ApplyRecordPatches(
        a, { PatchUint32(layout.nReplyConditions, static_cast<DWORD>(a.size()) - nLength + 1) }, sError));
    CPlacedDLG dlg(a);
    // Parsing still succeeds: text bounds and record indices are checked when they are read, not
    // here.
    ASSERT_TRUE(dlg.ParseLoaded());
    // 7 is neither TRUE nor FALSE, so any write to the flag by the five failing calls would show.
    BOOL bHas = 7;
    CString s("unchanged");
    EXPECT_FALSE(dlg.GetReplyCondition(0, bHas, s));
    EXPECT_FALSE(dlg.GetReplyAction(1, bHas, s));
    EXPECT_FALSE(dlg.GetReplyCondition(2, bHas, s));
    EXPECT_FALSE(dlg.GetReplyCondition(4, bHas, s));
    EXPECT_FALSE(dlg.GetReplyAction(-1, bHas, s));
    EXPECT_EQ(bHas, 7);
    EXPECT_STREQ(static_cast<const char*>(s), "unchanged");
    // The direct text readers apply the same bounds: entry 0 has the moved text, and action 1 does
    // not exist.
    EXPECT_FALSE(dlg.GetReplyConditionText(0, s));
    EXPECT_FALSE(dlg.GetActionText(1, s));
    EXPECT_TRUE(dlg.GetStateReply(0, 0));
    EXPECT_FALSE(dlg.GetStateReply(0, 1));
    EXPECT_FALSE(dlg.GetStateReply(0, 2));
    EXPECT_FALSE(dlg.GetReply(4));
    EXPECT_FALSE(dlg.GetState(-1));
}

TEST(CResDLGTest, ParseRefusesTablesPastTheEnd)
{
    const std::vector<BYTE> good = ResDLGBytes(Dialog({ 0, 1 }));
    // Some values are chosen to overflow 32-bit arithmetic: 0x10000000 states of 16 bytes take
    // 2^32 bytes, which wraps to 0. The reply conditions start 7 bytes before the end, one too few
    // for an 8-byte entry. A wrong version is refused without a log line, and an empty table may
    // have any offset.
    struct Case {
        const char* szCase;
        std::vector<RECORD_PATCH> aPatches;
        // Size to cut the file to after patching; 0 keeps it whole.
        size_t nSize;
        BOOL bParsed;
        int nLogLines;
    } const aCases[] = {
        { "as written", {}, 0, TRUE, 0 },
        { "version V1.1", { { 4, { 'V', '1', '.', '1' } } }, 0, FALSE, 0 },
        { "51 bytes", {}, 51, FALSE, 1 },
        { "states", { PatchUint32(0x08, 0x10000000) }, 0, FALSE, 1 },
        { "replies", { PatchUint32(0x14, 0xFFFFFFF0) }, 0, FALSE, 1 },
        { "state conditions", { PatchUint32(0x1C, 1000) }, 0, FALSE, 1 },
        { "reply conditions", { PatchUint32(0x20, static_cast<DWORD>(good.size()) - 7) }, 0, FALSE, 1 },
        { "actions", { PatchUint32(0x2C, 0xFFFFFFFF) }, 0, FALSE, 1 },
        { "no actions, offset 0xFFFFFFFF", { PatchUint32(0x2C, 0), PatchUint32(0x28, 0xFFFFFFFF) }, 0, TRUE,
            0 },
    };
    for (const Case& c : aCases) {
        // Patches go to a copy, so one case cannot spoil the next.
        std::vector<BYTE> a = good;
        std::string sError;
        ASSERT_TRUE(ApplyRecordPatches(a, c.aPatches, sError));
        if (c.nSize != 0) {
            a.resize(c.nSize);
        }
        CErrorLogCapture log;
        CPlacedDLG dlg(a);
        EXPECT_EQ(dlg.ParseLoaded(), c.bParsed) << c.szCase;
        EXPECT_EQ(log.BadDataLines(), c.nLogLines) << c.szCase;
        // After a refusal the object must read as empty, even where the header itself was intact.
        if (!c.bParsed) {
            EXPECT_EQ(dlg.GetStateCount(), 0u);
            EXPECT_FALSE(dlg.GetReply(0));
            CString s;
            EXPECT_FALSE(dlg.GetStateCondition(0, s));
        }
    }
}

TEST(CResDLGTest, DemandCycleThroughTheFactory)
{
    std::vector<BYTE> bad = ResDLGBytes(Dialog({ 0 }));
    bad.resize(40); // shorter than the header
    // The callback is true when the dialog gives out nothing: no states, no record 0 of either
    // kind and no condition text.
    CheckDemandCycle<CResDLG>("DLG", ResDLGBytes(Dialog({ 0 })), bad, [](const CResDLG& dlg) {
        CString s;
        return dlg.GetStateCount() == 0 && !dlg.GetState(0) && !dlg.GetReply(0)
            && !dlg.GetStateConditionText(0, s);
    });
}
