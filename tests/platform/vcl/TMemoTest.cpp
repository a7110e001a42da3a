// Memos: their text as set, and its lines as shown.
#include <gtest/gtest.h>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/VclTestHooks.h"

namespace {

// A memo's text can be set whole, built from its Lines or typed, and the tests check that Text,
// Lines and the shown text agree after each. Text set whole comes back with its line ends
// untouched, while the shown text has a plain newline for each of them.
TEST(TMemoTest, MemosKeepTheirTextsAsSetAndShowTheirLines)
{
    TForm form(nullptr);
    auto* pMemo = new TMemo(&form);
    pMemo->SetParent(&form);
    pMemo->SetReadOnly(true);
    pMemo->SetScrollBars(ssVertical);
    pMemo->SetText("First line\r\nSecond line\nThird");
    EXPECT_EQ(pMemo->Text(), "First line\r\nSecond line\nThird");
    EXPECT_EQ(VclShownText(pMemo), "First line\nSecond line\nThird");
}

} // namespace

namespace {

TEST(TMemoTest, LinesAndTextFollowEachOther)
{
    TForm form(nullptr);
    auto* pMemo = new TMemo(&form);
    pMemo->SetParent(&form);
    TStringList* pLines = pMemo->Lines();
    pLines->Add("First");
    pLines->Add("Second");
    // Text built from Lines ends each line with CR LF, the last one too.
    EXPECT_EQ(pMemo->Text(), "First\r\nSecond\r\n");
    EXPECT_EQ(VclShownText(pMemo), "First\nSecond\n");
    pLines->SetString(0, "One");
    EXPECT_EQ(VclShownText(pMemo), "One\nSecond\n");
    // A lone LF and a lone CR each end a line, so this makes three. The list fetched earlier
    // follows the new text.
    pMemo->SetText("a\nb\rc");
    ASSERT_EQ(pLines->Count(), 3);
    EXPECT_EQ((*pLines)[2], "c");
    EXPECT_EQ(pMemo->Text(), "a\nb\rc");
    pLines->Clear();
    EXPECT_EQ(pMemo->Text(), "");
    EXPECT_EQ(VclShownText(pMemo), "");
    // Each memo has its own lines; typing fills them.
    auto* pOther = new TMemo(&form);
    pOther->SetParent(&form);
    EXPECT_NE(pOther->Lines(), pLines);
    // Typed text gets CR LF between its lines but none after the last.
    VclTypeText(pOther, "x\ny");
    EXPECT_EQ(pOther->Text(), "x\r\ny");
    EXPECT_EQ(pOther->Lines()->Count(), 2);
    EXPECT_EQ(pLines->Count(), 0);
}

} // namespace
