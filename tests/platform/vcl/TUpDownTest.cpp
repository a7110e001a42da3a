// Up-downs with and without an associated edit.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <string>

#include "QtInput.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// Checks how an up-down and its edit keep each other current, and what is left when the tie ends.
// Text put into the edit sets the position, while arrows, the Down key and code set the position
// and rewrite the text. Shown reads the line edit itself, so the tests compare what the user would
// see and not a copy kept by the control.
std::string Shown(TEdit* pEdit)
{
    return static_cast<QLineEdit*>(pEdit->Widget())->text().toStdString();
}

TEST(TUpDownTest, TheAssociateShowsAndSetsThePosition)
{
    struct Case {
        const char* pszName;
        const char* pszTyped; // nullptr: nothing typed
        const char* pszArrow; // "up", "down" or nullptr
        int nPosition;
        const char* pszShown;
        int nClicks;
    };
    // Typing moves the position but never rewrites the text: "123456" is held at 4000 and still
    // shown as typed. Text that is not wholly a number leaves the position at 500. An arrow click
    // at the top, from 4000, still counts as a click although the position stays.
    const Case cases[] = {
        { "typed number", "123", nullptr, 123, "123", 0 },
        { "typed past the top is held, the text stays", "123456", nullptr, 4000, "123456", 0 },
        { "typed below the bottom", "-5", nullptr, 40, "-5", 0 },
        { "not a number leaves the position", "abc", nullptr, 500, "abc", 0 },
        { "a number with letters", "12ab", nullptr, 500, "12ab", 0 },
        { "empty", "", nullptr, 500, "", 0 },
        { "up arrow", nullptr, "up", 501, "501", 1 },
        { "down arrow", nullptr, "down", 499, "499", 1 },
        { "typed, then the arrow counts from it", "4000", "up", 4000, "4000", 1 },
        { "the Down key in the edit", "300", "key down", 299, "299", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TForm form(nullptr);
        auto* pEdit = new TEdit(&form);
        pEdit->SetParent(&form);
        pEdit->SetBounds(10, 20, 100, 21);
        auto* pUpDown = new TUpDown(&form);
        pUpDown->SetParent(&form);
        pUpDown->SetRange(40, 4000);
        // Set before the edit is tied, so the edit has to pick up "500" from SetAssociate.
        pUpDown->SetPosition(500);
        int nClicks = 0;
        pUpDown->OnClick = [&](TObject*, TUDBtnType) { ++nClicks; };
        pUpDown->SetAssociate(pEdit);
        form.Show();
        // Placed at the edit's right edge, inside its former width.
        EXPECT_EQ(pUpDown->Left(), pEdit->Left() + pEdit->Width());
        // The edit began at 10 and was 100 wide. It gives up the width of the arrows, so both
        // together still end at 110.
        EXPECT_EQ(pUpDown->Left() + pUpDown->Width(), 110);
        EXPECT_EQ(pUpDown->Top(), 20);
        EXPECT_EQ(pUpDown->Height(), 21);
        EXPECT_EQ(Shown(pEdit), "500");
        if (c.pszTyped) {
            auto* pLine = static_cast<QLineEdit*>(pEdit->Widget());
            pLine->selectAll();
            // The old text goes first, so for a moment the edit is empty. That leaves the position
            // alone, as the "empty" case shows.
            pLine->del();
            pLine->insert(QString::fromLatin1(c.pszTyped)); // as typed: textEdited
        }
        if (c.pszArrow && std::string(c.pszArrow) == "key down") {
            // The key goes to the edit, not to the arrows, and still counts as a click of the
            // up-down.
            QtKey(pEdit->Widget(), Qt::Key_Down);
        } else if (c.pszArrow) {
            QWidget* pArrows = pUpDown->Widget();
            // Two pixels from the top hits the up arrow, and three short of the height hits the
            // down arrow.
            QtClick(pArrows,
                QPoint(pArrows->width() / 2, std::string(c.pszArrow) == "up" ? 2 : pArrows->height() - 3));
        }
        EXPECT_EQ(pUpDown->Position(), c.nPosition);
        EXPECT_EQ(Shown(pEdit), c.pszShown);
        EXPECT_EQ(nClicks, c.nClicks);
        // By code: the edit follows, no click.
        pUpDown->SetPosition(77);
        EXPECT_EQ(Shown(pEdit), "77");
        EXPECT_EQ(nClicks, c.nClicks);
    }
}

TEST(TUpDownTest, TheTieSurvivesEitherSideGoingFirst)
{
    TForm form(nullptr);
    {
        // The edit goes first: the up-down forgets it.
        auto* pEdit = new TEdit(&form);
        pEdit->SetParent(&form);
        auto* pUpDown = new TUpDown(&form);
        pUpDown->SetParent(&form);
        pUpDown->SetAssociate(pEdit);
        EXPECT_EQ(pUpDown->Associate(), pEdit);
        delete pEdit;
        EXPECT_EQ(pUpDown->Associate(), nullptr);
        pUpDown->SetPosition(7);
        // Without an edit the up-down still steps its own position, from 7 to 8.
        pUpDown->Click(btNext);
        EXPECT_EQ(pUpDown->Position(), 8);
        delete pUpDown;
    }
    {
        // The up-down goes first: the edit's later text reaches nothing.
        auto* pEdit = new TEdit(&form);
        pEdit->SetParent(&form);
        auto* pUpDown = new TUpDown(&form);
        pUpDown->SetParent(&form);
        pUpDown->SetAssociate(pEdit);
        delete pUpDown;
        pEdit->SetText("12");
        // Puts the cursor at the end with nothing selected, so the "3" is added after "12" and
        // replaces nothing.
        static_cast<QLineEdit*>(pEdit->Widget())->end(false);
        static_cast<QLineEdit*>(pEdit->Widget())->insert("3");
        EXPECT_EQ(Shown(pEdit), "123");
    }
    {
        // Untied: the old edit no longer moves the position.
        auto* pEdit = new TEdit(&form);
        pEdit->SetParent(&form);
        auto* pUpDown = new TUpDown(&form);
        pUpDown->SetParent(&form);
        pUpDown->SetAssociate(pEdit);
        pUpDown->SetAssociate(nullptr);
        pEdit->SetText("42");
        // Still the starting position and not 42, since the edit was let go before its text
        // changed.
        EXPECT_EQ(pUpDown->Position(), 0);
    }
}

} // namespace
