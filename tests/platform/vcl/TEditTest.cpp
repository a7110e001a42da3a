// One-line edits: their text as set and as shown.
#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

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

namespace {

// OnChange runs after every change of the text, typed or by code, never for the same text.
TEST(TEditTest, OnChangeRunsForEveryChangeTypedOrByCode)
{
    TForm form(nullptr);
    auto* pEdit = new TEdit(&form);
    pEdit->SetParent(&form);
    pEdit->SetBounds(10, 10, 100, 21);
    std::vector<std::string> lSeen;
    int nExits = 0;
    pEdit->OnChange = [&](TObject* pSender) {
        EXPECT_EQ(pSender, pEdit);
        lSeen.emplace_back(static_cast<const char*>(pEdit->Text()));
    };
    pEdit->OnExit = [&](TObject*) { ++nExits; };
    pEdit->SetText("40");
    pEdit->SetText("40");
    VclTypeText(pEdit, "123");
    EXPECT_EQ(nExits, 1);
    VclTypeText(pEdit, "", false);
    EXPECT_EQ(nExits, 1);
    pEdit->Clear();
    EXPECT_EQ(lSeen, (std::vector<std::string> { "40", "1", "12", "123", "" }));
    EXPECT_EQ(VclShownText(pEdit), "");
    // A read-only edit takes no typing.
    pEdit->SetReadOnly(true);
    VclTypeText(pEdit, "9");
    EXPECT_EQ(pEdit->Text(), "");
}

} // namespace
