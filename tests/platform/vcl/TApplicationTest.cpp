// The application object: the exception wrapper and its box, form creation, hints, the pointer,
// the program's path.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <stdexcept>
#include <string>

#include "vcl/ActnList.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/VclTestHooks.h"

namespace {

// Exercises the application object: turning exceptions into message boxes, creating and owning
// forms, hints, the pointer, the program's path and the run loop. Boxes are recorded, and
// VclTakeRecordedBoxes hands them over and empties the record, so each take covers what happened
// since the last one. SetUp empties that record and sets the title that boxes show as their
// caption. Application and Screen outlive a test, so TearDown removes the hint handler, which may
// refer to a test's locals, and resets the pointer.
class TApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VclTakeRecordedBoxes();
        Application->SetTitle("Test Viewer");
    }
    void TearDown() override
    {
        Application->OnHint = nullptr;
        Screen->SetCursor(crDefault);
    }
};

TEST_F(TApplicationTest, AThrowingHandlerGivesOneBoxAndTheNextHandlerRuns)
{
    TForm form(nullptr);
    TAction first(&form);
    TAction second(&form);
    int nSecondRuns = 0;
    first.OnExecute = [](TObject*) { throw EConvertError("\"12a\" is not a whole number"); };
    second.OnExecute = [&](TObject* pSender) {
        EXPECT_EQ(pSender, &second);
        ++nSecondRuns;
    };
    // Execute answers true although the handler threw: the error ends in a box and does not reach
    // this caller, so the second action can still run.
    EXPECT_TRUE(first.Execute());
    EXPECT_TRUE(second.Execute());
    EXPECT_EQ(nSecondRuns, 1);

    std::vector<VclRecordedBox> lBoxes = VclTakeRecordedBoxes();
    ASSERT_EQ(lBoxes.size(), 1u);
    EXPECT_EQ(lBoxes[0].sText, "\"12a\" is not a whole number");
    EXPECT_EQ(lBoxes[0].sCaption, "Test Viewer");
    // The mask keeps only the icon bits of the flags, so the choice of buttons does not matter
    // here.
    EXPECT_EQ(lBoxes[0].nFlags & 0xF0u, MB_ICONERROR);
}

TEST_F(TApplicationTest, TheWrapperShowsLibraryAndStandardErrorsAndLetsOthersThrough)
{
    struct Case {
        std::function<void()> fn;
        bool bResult;
        const char* pszBox;
    };
    // A null box text means that no box is expected. Library errors show their message, and
    // standard exceptions show their what() text.
    const Case cases[] = {
        { [] {}, true, nullptr },
        { [] { throw EStringListError("Line 30 of \"DEXMOD\" does not exist"); }, false,
            "Line 30 of \"DEXMOD\" does not exist" },
        { [] { throw EFOpenError("Cannot open the file \"x\""); }, false, "Cannot open the file \"x\"" },
        { [] { throw std::runtime_error("out of range"); }, false, "out of range" },
    };
    for (const Case& c : cases) {
        // The guard answers true when the function ran to its end and false when it had to show an
        // error.
        EXPECT_EQ(VclGuard(c.fn), c.bResult);
        std::vector<VclRecordedBox> lBoxes = VclTakeRecordedBoxes();
        if (c.pszBox == nullptr) {
            EXPECT_TRUE(lBoxes.empty());
        } else {
            ASSERT_EQ(lBoxes.size(), 1u);
            EXPECT_EQ(lBoxes[0].sText, c.pszBox);
        }
    }
    // The program's end, as a test hooks it, is not an error to report.
    struct Ended { };
    // Ended derives from neither the library's exceptions nor std::exception, so the guard does
    // not catch it.
    EXPECT_THROW(VclGuard([] { throw Ended(); }), Ended);
    EXPECT_TRUE(VclTakeRecordedBoxes().empty());
}

// A form whose create event fails, or whose constructor does.
class TFailingForm : public TForm {
public:
    explicit TFailingForm(TComponent* pOwner)
        : TForm(pOwner)
    {
        // The base class is already complete at this point, so the throw runs its destructor,
        // which has to take the form off its owner's list again.
        if (s_bFailConstruction)
            throw EFOpenError("Cannot open the file \"tessel.key\"");
        // The constructor only stores the handler. It runs later, from CreateForm, when the form
        // is complete.
        OnCreate = [this](TObject*) {
            Screen->SetCursor(crHourGlass);
            // Set before the throw, so the test can tell that the handler really ran.
            m_nCreated = 1;
            throw EStringListError("Line 10000 of \"dialog.tlk\" does not exist");
        };
    }
    // Static because CreateForm builds the form itself and gives a test no way to pass the
    // constructor a setting.
    static bool s_bFailConstruction;
    int m_nCreated = 0;
};
bool TFailingForm::s_bFailConstruction = false;

TEST_F(TApplicationTest, CreateFormReportsCreateErrorsAndPassesConstructionErrorsOn)
{
    // An application of its own starts without components, so the count at the end covers just the
    // forms made here.
    TApplication application;
    TFailingForm* pForm = nullptr;
    // An error in the create event is shown as a box, but the form stays: the pointer is set, the
    // application owns it and it becomes the main form.
    application.CreateForm(pForm);
    ASSERT_NE(pForm, nullptr);
    EXPECT_EQ(pForm->m_nCreated, 1);
    EXPECT_EQ(application.MainForm(), pForm);
    std::vector<VclRecordedBox> lBoxes = VclTakeRecordedBoxes();
    ASSERT_EQ(lBoxes.size(), 1u);
    EXPECT_EQ(lBoxes[0].sText, "Line 10000 of \"dialog.tlk\" does not exist");
    EXPECT_EQ(pForm->Owner(), &application);

    TFailingForm::s_bFailConstruction = true;
    TFailingForm* pSecond = nullptr;
    EXPECT_THROW(application.CreateForm(pSecond), EFOpenError);
    // The flag is shared by all forms of this class, so it is reset before anything else creates
    // one.
    TFailingForm::s_bFailConstruction = false;
    // Still 1: the form whose constructor threw must leave no entry behind.
    EXPECT_EQ(application.ComponentCount(), 1);
}

TEST_F(TApplicationTest, HintsRunOnHintAndTheScreenPointerShows)
{
    int nHints = 0;
    Application->OnHint = [&](TObject* pSender) {
        EXPECT_EQ(pSender, Application);
        ++nHints;
    };
    Application->SetHint("Open|Opens a file");
    EXPECT_EQ(nHints, 1);
    EXPECT_EQ(Application->Hint(), "Open|Opens a file");

    // The hourglass comes twice with an arrow between, so each setting has to replace the last
    // one, and the default must show again at the end.
    const TCursor cursors[] = { crHourGlass, crArrow, crHourGlass, crDefault };
    for (TCursor nCursor : cursors) {
        Screen->SetCursor(nCursor);
        EXPECT_EQ(Screen->Cursor(), nCursor);
        // The first check reads the property back, this one the pointer actually shown; the two
        // must not drift apart.
        EXPECT_EQ(VclShownCursor(), nCursor);
    }
}

TEST_F(TApplicationTest, ExeNameCanBeSet)
{
    EXPECT_FALSE(Application->ExeName().IsEmpty());
    SetVclExeName("/tmp/game/Figview");
    EXPECT_EQ(Application->ExeName(), "/tmp/game/Figview");
    SetVclExeName("");
}

TEST_F(TApplicationTest, MessageBoxesAreRecordedWithTheirAnswer)
{
    // The second argument is the answer a recorded box gives, so the call returns without waiting
    // for a user.
    SetVclRecordBoxes(true, IDCANCEL);
    EXPECT_EQ(Application->MessageBox("Unable to create memory stream.", "", MB_ICONERROR), IDCANCEL);
    SetVclRecordBoxes(true, IDOK);
    ShowMessage("Done");
    std::vector<VclRecordedBox> lBoxes = VclTakeRecordedBoxes();
    ASSERT_EQ(lBoxes.size(), 2u);
    // A caption passed as empty stays empty, while ShowMessage, which takes none, uses the
    // application's title.
    EXPECT_EQ(lBoxes[0].sCaption, "");
    EXPECT_EQ(lBoxes[0].nFlags, MB_ICONERROR);
    EXPECT_EQ(lBoxes[1].sText, "Done");
    EXPECT_EQ(lBoxes[1].sCaption, "Test Viewer");
}

// A box or form shown with an empty caption has an empty title. A window system that is given an
// empty title shows the application's name in its place, so that name is empty too (it was the
// form library's own name, which then stood over every box without a caption).
TEST_F(TApplicationTest, AnEmptyCaptionShowsNoName)
{
    EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), "");
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "");
}

} // namespace

namespace {

// A main form that counts its destruction.
class TCountedForm : public TForm {
public:
    explicit TCountedForm(TComponent* pOwner)
        : TForm(pOwner)
    {
    }
    ~TCountedForm() override { ++s_nDestroyed; }
    // Static, since the count is read after the form itself is gone.
    static int s_nDestroyed;
};
int TCountedForm::s_nDestroyed = 0;

TEST(TApplicationRunTest, RunShowsTheMainFormUntilItClosesThenDeletesTheForms)
{
    TCountedForm* pForm = nullptr;
    Application->CreateForm(pForm);
    ASSERT_EQ(Application->MainForm(), pForm);
    int nQueries = 0;
    pForm->OnCloseQuery = [&](TObject*, bool& bCanClose) {
        ++nQueries;
        bCanClose = true;
    };
    bool bShown = false;
    // Queued before Run, the timer fires once the event loop turns, when the form should already
    // be visible. Its Close is what lets Run return.
    QTimer::singleShot(0, [&] {
        bShown = pForm->Widget()->isVisible();
        pForm->Close();
    });
    Application->Run();
    EXPECT_TRUE(bShown);
    EXPECT_EQ(nQueries, 1);
    // Run has deleted the form by now, so pForm dangles and only the static count may be read.
    EXPECT_EQ(TCountedForm::s_nDestroyed, 1);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

} // namespace
