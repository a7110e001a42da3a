// SetupFormTest: the fixture of the main window's tests. Each test gets a fresh game folder
// (CSetupFolder, the current folder while the test runs), recorded message boxes answered with
// IDOK (or what the test sets), and makes the main window as the program does: the application
// creates it (the constructor, then FormCreate).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSetupFolder.h"
#include "TfrmMain.h"
#include "vcl/VclTestHooks.h"

class SetupFormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the main window with these command-line arguments (after the program's name).
    TfrmMain* MakeForm(const std::vector<std::string>& lArguments = {});
    // Deletes the main window (FormClose runs first when bClose).
    void DestroyForm(bool bClose = false);
    // Selects the tree node whose name (TreeIndexNames) is sName, as a user's click does.
    void SelectNode(const AnsiString& sName);
    // The boxes recorded since the last call.
    std::vector<VclRecordedBox> TakeBoxes() { return VclTakeRecordedBoxes(); }
    // The answer the next boxes get (IDOK, IDYES, IDNO ...).
    void AnswerBoxes(int nAnswer) { SetVclRecordBoxes(true, nAnswer); }

    // Writes "language.txt": the lines given, each ended by CR LF.
    void WriteLanguage(const std::vector<std::string>& lLines);
    // The main window's component of this name and class, or null.
    template <class T> T* FindControl(const char* pszName) const
    {
        return Form ? dynamic_cast<T*>(Form->FindComponent(pszName)) : nullptr;
    }

    CSetupFolder Folder;
    TfrmMain* Form = nullptr;
};
