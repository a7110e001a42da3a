// Labels, edits, memos, panels and images: sizes, shown texts and pictures.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/VclTestHooks.h"

namespace {

int PixelWidth(const char* pszText, int nPixels, bool bBold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(nPixels);
    font.setBold(bBold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return QFontMetrics(font).horizontalAdvance(QString::fromLatin1(pszText));
}

TEST(TLabelTest, AutoSizeTakesTheTextsWidthInTheLabelsFont)
{
    TForm form(nullptr);
    auto* pPanel = new TPanel(&form);
    pPanel->SetParent(&form);
    pPanel->SetBounds(16, 8, 177, 241);
    pPanel->Font()->SetHeight(-12);
    auto* pLabel = new TLabel(&form);
    pLabel->SetParent(pPanel);
    pLabel->SetBounds(40, 8, 10, 10);
    pLabel->SetCaption("Ability Scores");
    EXPECT_EQ(pLabel->Width(), PixelWidth("Ability Scores", 12, false));

    pLabel->Font()->SetStyle(fsBold);
    EXPECT_EQ(pLabel->Font()->Height(), -12); // from its parent until changed
    EXPECT_EQ(pLabel->Width(), PixelWidth("Ability Scores", 12, true));
    EXPECT_FALSE(pLabel->ParentFont());

    // Centring in the panel, as the window does at start.
    pLabel->SetLeft(pPanel->Width() / 2 - pLabel->Width() / 2);
    EXPECT_EQ(pLabel->Left(), 88 - pLabel->Width() / 2);

    pLabel->SetCaption("Two\nlines");
    EXPECT_EQ(pLabel->Height(), 2 * QFontMetrics(pLabel->Widget()->font()).height());
}

TEST(TLabelTest, RightJustifiedLabelsKeepTheirRightEdgeAndAccelsAreHidden)
{
    TForm form(nullptr);
    auto* pLabel = new TLabel(&form);
    pLabel->SetParent(&form);
    pLabel->SetAlignment(taRightJustify);
    pLabel->SetCaption("AC");
    pLabel->SetBounds(100 - pLabel->Width(), 283, pLabel->Width(), pLabel->Height());
    int nRight = pLabel->Left() + pLabel->Width();
    pLabel->SetCaption("Armour Class");
    EXPECT_EQ(pLabel->Left() + pLabel->Width(), nRight);

    struct Case {
        const char* pszCaption;
        const char* pszShown;
    };
    const Case cases[] = {
        { "&Open", "Open" },
        { "Saving Throws && Statistics", "Saving Throws & Statistics" },
        { "a&&&b", "a&b" },
        { "&", "" },
        { "plain", "plain" },
    };
    for (const Case& c : cases) {
        pLabel->SetCaption(c.pszCaption);
        EXPECT_EQ(pLabel->Caption(), c.pszCaption);
        EXPECT_EQ(VclShownText(pLabel), c.pszShown);
    }
}

TEST(TLabelTest, EditsAndMemosKeepTheirTextsAsSet)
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

    auto* pMemo = new TMemo(&form);
    pMemo->SetParent(&form);
    pMemo->SetReadOnly(true);
    pMemo->SetScrollBars(ssVertical);
    pMemo->SetText("First line\r\nSecond line\nThird");
    EXPECT_EQ(pMemo->Text(), "First line\r\nSecond line\nThird");
    EXPECT_EQ(VclShownText(pMemo), "First line\nSecond line\nThird");
}

TEST(TLabelTest, ImagesTakeThePicturesSizeAndStretchIt)
{
    TForm form(nullptr);
    auto* pBorder = new TPanel(&form);
    pBorder->SetParent(&form);
    pBorder->SetBevelOuter(bvLowered);
    pBorder->SetBounds(488, 8, 126, 186);
    auto* pImage = new TImage(&form);
    pImage->SetParent(pBorder);
    pImage->SetBounds(8, 8, 110, 170);
    pImage->SetAutoSize(true);
    pImage->SetStretch(true);
    EXPECT_EQ(pImage->Picture()->Graphic(), nullptr);

    TBitmap bitmap;
    bitmap.SetSize(60, 90);
    bitmap.SetPixel(0, 0, clRed);
    pImage->Picture()->Assign(&bitmap);
    ASSERT_NE(pImage->Picture()->Graphic(), nullptr);
    EXPECT_EQ(pImage->Width(), 60);
    EXPECT_EQ(pImage->Height(), 90);
    EXPECT_EQ(pImage->Picture()->Graphic()->GetPixel(0, 0), clRed);
    pImage->Picture()->Assign(nullptr);
    EXPECT_EQ(pImage->Picture()->Graphic(), nullptr);
}

TEST(TLabelTest, ImagesWithoutParentAreBitmapsToDrawOn)
{
    // An icon as the sprite reader makes one: a 32 x 32 image, a frame stretched into it, its
    // bitmap added to an image list.
    TBitmap frame;
    frame.SetSize(2, 1);
    frame.SetPixel(0, 0, clRed);
    frame.SetPixel(1, 0, clBtnFace);
    TImage icon(nullptr);
    icon.SetWidth(32);
    icon.SetHeight(32);
    EXPECT_EQ(icon.Widget(), nullptr);
    icon.Canvas()->StretchDraw(Rect(0, 0, 32, 32), &frame);
    ASSERT_NE(icon.Picture()->Graphic(), nullptr);
    EXPECT_EQ(icon.Picture()->Width(), 32);
    EXPECT_EQ(icon.Picture()->Bitmap()->GetPixel(15, 31), clRed);
    EXPECT_EQ(icon.Picture()->Bitmap()->GetPixel(16, 0), clBtnFace);
    TImageList list(nullptr);
    list.SetSize(32, 32);
    EXPECT_EQ(list.Add(icon.Picture()->Bitmap()), 0);
    EXPECT_EQ(list.Get(0)->GetPixel(0, 0), clRed);

    TForm form(nullptr);
    icon.SetParent(&form);
    EXPECT_NE(icon.Widget(), nullptr);
    icon.SetParent(nullptr);
}

} // namespace
