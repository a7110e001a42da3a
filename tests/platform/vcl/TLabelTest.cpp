// Labels: their size from their text and font, what they show.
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

// The expected widths are measured here with Qt itself, apart from the label's own sizing. Family,
// pixel size, weight and hinting have to match the font the label uses, or the widths differ. The
// tests set captions and fonts and then compare the label's size, place and shown text.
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
    // A negative height gives the size of the characters in pixels, so -12 matches the 12 passed
    // to PixelWidth. The label takes it from the panel.
    pPanel->Font()->SetHeight(-12);
    auto* pLabel = new TLabel(&form);
    pLabel->SetParent(pPanel);
    pLabel->SetBounds(40, 8, 10, 10);
    pLabel->SetCaption("Ability Scores");
    EXPECT_EQ(pLabel->Width(), PixelWidth("Ability Scores", 12, false));

    // Changing the style gives the label a font of its own, which starts from the parent's, so the
    // height stays -12.
    pLabel->Font()->SetStyle(fsBold);
    EXPECT_EQ(pLabel->Font()->Height(), -12); // from its parent until changed
    EXPECT_EQ(pLabel->Width(), PixelWidth("Ability Scores", 12, true));
    EXPECT_FALSE(pLabel->ParentFont());

    // Centring in the panel, as the window does at start.
    pLabel->SetLeft(pPanel->Width() / 2 - pLabel->Width() / 2);
    // Integer division makes 177 / 2 = 88.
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
    // The longer caption must widen the label to the left, so the sum of Left and Width stays the
    // same.
    int nRight = pLabel->Left() + pLabel->Width();
    pLabel->SetCaption("Armour Class");
    EXPECT_EQ(pLabel->Left() + pLabel->Width(), nRight);

    struct Case {
        const char* pszCaption;
        const char* pszShown;
    };
    // Read from the left, a pair of ampersands gives one and a single one is dropped: in "a&&&b"
    // the first two give "&" and the third vanishes before the b. Caption still returns the text
    // as set.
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

} // namespace
