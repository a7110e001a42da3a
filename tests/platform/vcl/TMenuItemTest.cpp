// Menus and actions: items bound to actions, hidden items that keep their positions, inserted
// and deleted entries, clicks, hints and shortcuts.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "vcl/ActnList.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/VclTestHooks.h"

namespace {

// A File menu like the viewer's: thirteen fixed entries, some hidden.
class TMenuItemTest : public ::testing::Test {
protected:
    // Builds the menu in the order the tests index it. The form is passed as owner to the actions,
    // the menu and the items, so TearDown needs to delete only the form.
    void SetUp() override
    {
        m_pForm = new TForm(nullptr);
        m_pActions = new TActionList(m_pForm);
        // In a hint the text before the bar is the short part and the text after it the long one.
        // The hint test expects the long part, "Open an existing file.", as the status text.
        m_pOpen = MakeAction("actOpen", "&Open", "Open|Open an existing file.", ShortCut('O', scCtrl));
        m_pNew = MakeAction("actNew", "&New", "New|Create a new file.", ShortCut('N', scCtrl));
        // Disabled before any item is bound to it, so miFileNew must take the disabled state from
        // the action. The first test reads that back through Items(0)->Enabled().
        m_pNew->SetEnabled(false);
        m_pExit = MakeAction(
            "actExit", "E&xit", "Exit|Close any open files and exit the application.", ShortCut('X', scAlt));
        m_pMenu = new TMainMenu(m_pForm);
        m_pFile = new TMenuItem(m_pForm);
        m_pFile->SetName("miFile");
        m_pFile->SetCaption("&File");
        m_pFile->SetShortCut(ShortCut('X', scAlt)); // also actExit's: bound once only
        m_pMenu->Items()->Add(m_pFile);
        // The order here fixes the positions used as bare numbers below: miFileOpen is 1,
        // miFileClose is 8 and miFileExit is 12. A name added or moved shifts those indexes in
        // every test.
        const char* names[] = { "miFileNew", "miFileOpen", "miFileSeparator1", "miFileSave", "miFileSaveAs",
            "miFileSeparator2", "miFilePrint", "miFileSeparator3", "miFileClose", "miFileSeparator4",
            "miFileOptions", "miFileSeparator5", "miFileExit" };
        for (const char* pszName : names) {
            auto* pItem = new TMenuItem(m_pForm);
            pItem->SetName(pszName);
            // Separators are recognised by their name, and three items get caption, hint and
            // shortcut through an action. The remaining ones use their own name as caption, which
            // is why Shown() lists texts such as "miFileSaveAs".
            std::string sName(pszName);
            if (sName.find("Separator") != std::string::npos)
                pItem->SetCaption("-");
            else if (sName == "miFileNew")
                pItem->SetAction(m_pNew);
            else if (sName == "miFileOpen")
                pItem->SetAction(m_pOpen);
            else if (sName == "miFileExit")
                pItem->SetAction(m_pExit);
            else
                pItem->SetCaption(pszName);
            m_pFile->Add(pItem);
        }
        // Hides New, Save, the fourth separator and Options. They stay in the list, so Exit is
        // still at 12.
        m_pFile->Items(0)->SetVisible(false);
        m_pFile->Items(3)->SetVisible(false);
        m_pFile->Items(9)->SetVisible(false);
        m_pFile->Items(10)->SetVisible(false);
        m_pForm->SetMenu(m_pMenu);
        // Empties the list of recorded message boxes, so that a test counting them sees only its
        // own.
        VclTakeRecordedBoxes();
    }
    void TearDown() override
    {
        // The hint handler captures a local variable of its test by reference. It has to go before
        // the form is deleted, since a hint arriving later would write to a variable that no
        // longer exists.
        Application->OnHint = nullptr;
        delete m_pForm;
    }

    TAction* MakeAction(const char* pszName, const char* pszCaption, const char* pszHint, TShortCut nShortCut)
    {
        auto* pAction = new TAction(m_pForm);
        pAction->SetName(pszName);
        pAction->SetActionList(m_pActions);
        pAction->SetCaption(pszCaption);
        pAction->SetHint(pszHint);
        pAction->SetShortCut(nShortCut);
        return pAction;
    }

    // The texts of the File menu's entries as Qt shows them, hidden ones in brackets: a separator
    // is "-" followed by any text the style would draw beside its line.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> lShown;
        for (QAction* pAction : m_pFile->Menu()->actions()) {
            // The text is read for separators too, so one that carries a caption would appear as
            // "-" plus that text and fail the comparison.
            const std::string sText = pAction->text().toStdString();
            std::string s = pAction->isSeparator() ? "-" + sText : sText;
            lShown.push_back(pAction->isVisible() ? s : "[" + s + "]");
        }
        return lShown;
    }

    TForm* m_pForm = nullptr;
    TActionList* m_pActions = nullptr;
    TAction* m_pOpen = nullptr;
    TAction* m_pNew = nullptr;
    TAction* m_pExit = nullptr;
    TMainMenu* m_pMenu = nullptr;
    TMenuItem* m_pFile = nullptr;
};

TEST_F(TMenuItemTest, HiddenItemsKeepTheirPositionsAndRecentFilesGoBeforeExit)
{
    ASSERT_EQ(m_pFile->Count(), 13);
    EXPECT_EQ(m_pFile->Items(12)->Name(), "miFileExit");
    EXPECT_EQ(m_pFile->Items(1)->Caption(), "&Open");
    EXPECT_FALSE(m_pFile->Items(0)->Visible());
    EXPECT_FALSE(m_pFile->Items(0)->Enabled()); // from its action
    EXPECT_EQ(static_cast<QMenuBar*>(m_pForm->MenuBar())->actions().size(), 1);

    // Two recent files and their separator at positions 12 and on, owned by the File menu.
    const char* files[] = { "&1 /g/characters/A.CHR", "&2 /g/characters/B.CHR", "-" };
    for (int i = 0; i < 3; ++i) {
        auto* pItem = new TMenuItem(m_pFile);
        // The temporary string built here lives until the end of the whole statement, so its
        // c_str() is valid for the duration of the call.
        pItem->SetName(i < 2 ? ("MRU" + std::to_string(i)).c_str() : "MRUSeparator");
        pItem->SetCaption(files[i]);
        // Each insertion goes directly before Exit, which moves from 12 to 13, 14 and finally 15.
        m_pFile->Insert(12 + i, pItem);
    }
    EXPECT_EQ(Shown(),
        (std::vector<std::string> { "[&New]", "&Open", "-", "[miFileSave]", "miFileSaveAs", "-",
            "miFilePrint", "-", "miFileClose", "[-]", "[miFileOptions]", "-", "&1 /g/characters/A.CHR",
            "&2 /g/characters/B.CHR", "-", "E&xit" }));
    EXPECT_EQ(m_pFile->Items(15)->Name(), "miFileExit");
    // The menu now has 16 entries, so 17 lies beyond even the place after the last one. The
    // rejected item still has m_pFile as its owner.
    EXPECT_THROW(m_pFile->Insert(17, new TMenuItem(m_pFile)), EStringListError);

    // Deleting from the item before Exit down to position 12 takes the recent files away again.
    for (int i = m_pFile->Count() - 2; i >= 12; --i)
        delete m_pFile->Items(i);
    // The loop deleted positions 14, 13 and 12. Going down means a removal never shifts an entry
    // still to be deleted, and Exit at 15 is not touched.
    EXPECT_EQ(m_pFile->Count(), 13);
    EXPECT_EQ(Shown().size(), 13u);
    EXPECT_EQ(Shown().back(), "E&xit");
}

TEST_F(TMenuItemTest, ClicksRunActionsOrOnClickAndErrorsAreReported)
{
    int nOpened = 0;
    // Clicking the item and triggering the Qt action both end in this handler, and in both cases
    // the sender is the action, not the menu item.
    m_pOpen->OnExecute = [&](TObject* pSender) {
        EXPECT_EQ(pSender, m_pOpen);
        ++nOpened;
    };
    m_pFile->Items(1)->Click();
    m_pOpen->Action()->trigger();
    EXPECT_EQ(nOpened, 2);

    int nNew = 0;
    m_pNew->OnExecute = [&](TObject*) { ++nNew; };
    // With the action disabled, neither the click on its item nor Execute() may reach the handler,
    // and Execute() reports that by returning false.
    m_pFile->Items(0)->Click();
    EXPECT_FALSE(m_pNew->Execute());
    EXPECT_EQ(nNew, 0);

    auto* pRecent = new TMenuItem(m_pFile);
    pRecent->SetCaption("&1 /g/characters/A.CHR");
    std::string sClicked;
    pRecent->OnClick = [&](TObject* pSender) {
        sClicked = static_cast<const char*>(static_cast<TMenuItem*>(pSender)->Caption());
        // Thrown inside a handler that Qt's trigger() calls. The exception must not come out of
        // trigger(): it is expected as exactly one recorded box with the same message.
        throw EFOpenError("Cannot open the file \"/g/characters/A.CHR\"");
    };
    m_pFile->Insert(12, pRecent);
    pRecent->QtAction()->trigger();
    EXPECT_EQ(sClicked, "&1 /g/characters/A.CHR");
    std::vector<VclRecordedBox> lBoxes = VclTakeRecordedBoxes();
    ASSERT_EQ(lBoxes.size(), 1u);
    EXPECT_EQ(lBoxes[0].sText, "Cannot open the file \"/g/characters/A.CHR\"");
}

TEST_F(TMenuItemTest, HintsGoToTheApplicationAndTheLongPartIsTheStatusTip)
{
    std::string sStatus;
    // GetLongHint gives the part after the bar, or the whole hint when there is no bar, as with
    // "Application Options" below.
    Application->OnHint
        = [&](TObject*) { sStatus = static_cast<const char*>(GetLongHint(Application->Hint())); };
    VclHoverAction(m_pOpen);
    EXPECT_EQ(sStatus, "Open an existing file.");
    EXPECT_EQ(VclActionStatusTip(m_pOpen), "Open an existing file.");

    // A new hint with a short and a long part changes the status text, not the caption.
    m_pOpen->SetHint("O|Opens");
    VclHoverAction(m_pOpen);
    EXPECT_EQ(sStatus, "Opens");
    EXPECT_EQ(m_pFile->Items(1)->Caption(), "&Open");
    m_pOpen->SetHint("Application Options");
    VclHoverAction(m_pOpen);
    EXPECT_EQ(sStatus, "Application Options");

    // Leaving the entry clears the hint.
    QStatusTipEvent leave((QString()));
    // Qt announces that the pointer has left a menu entry with an empty status tip, so sending one
    // to the form's widget stands for leaving.
    QCoreApplication::sendEvent(m_pForm->Widget(), &leave);
    EXPECT_EQ(sStatus, "");
    EXPECT_EQ(Application->Hint(), "");

    // A caption set on the item shows in the menu.
    m_pFile->Items(1)->SetCaption("&Open a character");
    EXPECT_EQ(Shown()[1], "&Open a character");
}

TEST_F(TMenuItemTest, ShortcutsAreBoundOnceOnTheirActions)
{
    EXPECT_EQ(m_pOpen->Action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(m_pExit->Action()->shortcut(), QKeySequence(QStringLiteral("Alt+X")));
    // The File item keeps Alt+X as its own property but must not set it on its Qt action. Qt
    // treats a sequence held by two active actions as ambiguous and triggers neither, so Exit
    // would stop answering to it.
    EXPECT_TRUE(m_pFile->Menu()->menuAction()->shortcut().isEmpty());
    EXPECT_EQ(m_pFile->ShortCut(), ShortCut('X', scAlt));
    // A Qt action's shortcut works only once the action is added to a widget, here the form's.
    EXPECT_TRUE(m_pForm->Widget()->actions().contains(m_pOpen->Action()));
}

} // namespace
