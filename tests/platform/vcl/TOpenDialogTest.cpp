// File dialogs as tests answer them: the request, cancelling, and the default extension.
#include <gtest/gtest.h>

#include "vcl/Dialogs.h"
#include "vcl/VclTestHooks.h"

namespace {

// Runs the open and save dialogs without a user, in two ways. The first test installs a hook that
// receives each request and supplies a path or refuses, which shows what the dialog passes on and
// how it completes the name. The second lets Qt's real dialog appear and answers it from a timer
// callback queued before Execute() blocks. Both change settings shared by the whole process, so
// each puts them back before it ends.
TEST(TOpenDialogTest, HooksSeeTheRequestAndTheDefaultExtensionIsAdded)
{
    VclFileDialogCall seen;
    // The hook reads this variable by reference at each call: null means the user cancels, any
    // other value is the chosen path.
    const char* pszAnswer = nullptr;
    SetVclFileDialogHook([&](const VclFileDialogCall& call, AnsiString* psPath) {
        seen = call;
        if (pszAnswer == nullptr)
            return false;
        *psPath = pszAnswer;
        return true;
    });
    TOpenDialog open(nullptr);
    open.InitialDir = ".\\characters";
    open.Filter = "Character Files (*.CHR)|*.chr";
    open.DefaultExt = ".chr";
    open.FileName = "old";
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName, "old");
    EXPECT_FALSE(seen.bSave);
    EXPECT_EQ(seen.sInitialDir, ".\\characters");
    EXPECT_EQ(seen.sFilter, "Character Files (*.CHR)|*.chr");

    struct Case {
        const char* pszAnswer;
        const char* pszDefaultExt;
        const char* pszFileName;
    };
    // An extension already present is kept, whatever its case. A default extension works with or
    // without its dot, so "txt" turns /g/out into /g/out.txt, and an empty one adds nothing.
    const Case cases[] = {
        { "/g/characters/ARDEN.CHR", ".chr", "/g/characters/ARDEN.CHR" },
        { "/g/characters/ARDEN", ".chr", "/g/characters/ARDEN.chr" },
        { "/g/out", "txt", "/g/out.txt" },
        { "/g.d/out", "", "/g.d/out" },
    };
    for (const Case& c : cases) {
        pszAnswer = c.pszAnswer;
        open.DefaultExt = c.pszDefaultExt;
        EXPECT_TRUE(open.Execute());
        EXPECT_EQ(open.FileName, c.pszFileName);
    }

    TSaveDialog save(nullptr);
    pszAnswer = "/g/ARDEN";
    save.DefaultExt = ".txt";
    EXPECT_TRUE(save.Execute());
    EXPECT_TRUE(seen.bSave);
    EXPECT_EQ(save.FileName, "/g/ARDEN.txt");
    EXPECT_TRUE(save.Options & ofOverwritePrompt);

    // The hook refers to locals of this test, so it must be removed before they go out of scope.
    SetVclFileDialogHook(nullptr);
    EXPECT_FALSE(save.Execute()); // tests never show a dialog: without an answer it cancels
}

} // namespace

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <functional>

#include "TempDir.h"
#include "vcl/VclQt.h"

namespace {

// Runs fn on the modal file dialog once Qt shows it (each pass of the event loop looks again).
void OnModalDialog(std::function<void(QFileDialog*)> fn, int nTries = 1000)
{
    // A zero timer fires on the next pass of the event loop, which is the dialog's own loop once
    // Execute() has entered it. fn is captured by value because the caller's temporary is gone by
    // then.
    QTimer::singleShot(0, [fn, nTries] {
        if (auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            fn(pDialog);
        } else if (nTries > 0) {
            OnModalDialog(fn, nTries - 1);
        } else {
            ADD_FAILURE() << "no file dialog was shown";
        }
    });
}

TEST(TOpenDialogTest, QtsDialogStartsInTheFolderAsTheProgramNamesIt)
{
    TempDir dir;
    dir.WriteFile("Characters/ARDEN.CHR", "CHR V2.0");
    AnsiString sBefore = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(dir.Path().c_str()));
    VclHooks().bDialogsCancel = false; // Qt's own dialog, answered below

    TOpenDialog open(nullptr);
    open.InitialDir = ".\\characters";
    open.Filter = "Character Files (*.CHR)|*.chr";
    open.DefaultExt = ".chr";
    open.Options = ofHideReadOnly | ofFileMustExist | ofEnableSizing;
    QString sFolder;
    QStringList lFilters;
    OnModalDialog([&](QFileDialog* pDialog) {
        sFolder = pDialog->directory().absolutePath();
        lFilters = pDialog->nameFilters();
        pDialog->selectFile(QStringLiteral("ARDEN.CHR"));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(pDialog, "accept");
    });
    bool bChosen = open.Execute();

    OnModalDialog([](QFileDialog* pDialog) { pDialog->reject(); });
    bool bCancelled = !open.Execute();

    // The process-wide flag and folder are restored before the checks, while the temporary folder
    // still exists.
    VclHooks().bDialogsCancel = true;
    ASSERT_TRUE(SetCurrentDir(sBefore));
    EXPECT_EQ(sFolder, QString::fromStdString(dir / "Characters"));
    EXPECT_EQ(lFilters, QStringList { QStringLiteral("Character Files (*.chr *.CHR)") });
    EXPECT_TRUE(bChosen);
    EXPECT_EQ(open.FileName, (dir / "Characters/ARDEN.CHR").c_str());
    EXPECT_TRUE(bCancelled);
}

} // namespace
