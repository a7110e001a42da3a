// File dialogs as tests answer them: the request, cancelling, and the default extension.
#include <gtest/gtest.h>

#include "vcl/Dialogs.h"
#include "vcl/VclTestHooks.h"

namespace {

TEST(TOpenDialogTest, HooksSeeTheRequestAndTheDefaultExtensionIsAdded)
{
    VclFileDialogCall seen;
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

    SetVclFileDialogHook(nullptr);
    EXPECT_FALSE(save.Execute()); // tests never show a dialog: without an answer it cancels
}

} // namespace
