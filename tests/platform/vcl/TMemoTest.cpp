// Memos: their text as set, and its lines as shown.
#include <gtest/gtest.h>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/VclTestHooks.h"

namespace {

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
