// One-line edits: their text as set and as shown.
#include <gtest/gtest.h>

#include <QWidget>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/VclTestHooks.h"

namespace {

TEST(TEditTest, EditsKeepTheirTextsAsSet)
{
    TForm form(nullptr);
    auto* pEdit = new TEdit(&form);
    pEdit->SetParent(&form);
    pEdit->SetEnabled(false);
    pEdit->SetReadOnly(true);
    pEdit->SetText("#1096");
    EXPECT_EQ(pEdit->Text(), "#1096");
    EXPECT_EQ(VclShownText(pEdit), "#1096");
    EXPECT_FALSE(pEdit->Widget()->isEnabled());
    pEdit->Clear();
    EXPECT_EQ(VclShownText(pEdit), "");
}

} // namespace
