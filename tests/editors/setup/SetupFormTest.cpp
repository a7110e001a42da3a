/*
 * Puts the VCL test hooks into a known state around each test and makes and deletes the main
 * window in between. TearDown deletes the window first, while the hooks and the current folder are
 * still those of the test. Form and the global frmMain name the same object, so DestroyForm clears
 * both, and MakeForm can be called again within one test.
 */
#include "SetupFormTest.h"

void SetupFormTest::SetUp()
{
    Folder.Enter();
    SetVclRecordBoxes(true, IDOK);
    // Discards boxes recorded earlier, so a test sees only its own.
    VclTakeRecordedBoxes();
    SetVclMonitorSize(1024, 768);
}

void SetupFormTest::TearDown()
{
    DestroyForm();
    SetVclMonitorSize(0, 0);
    SetVclDisplayModes({});
    SetVclFileDialogHook(nullptr);
    SetVclRecordBoxes(true, IDOK);
    VclTakeRecordedBoxes();
    Folder.Leave();
}

TfrmMain* SetupFormTest::MakeForm(const std::vector<std::string>& lArguments)
{
    DestroyForm();
    std::vector<const char*> lArgv { "TKSetup" };
    for (const std::string& s : lArguments)
        lArgv.push_back(s.c_str());
    VclSetArguments(static_cast<int>(lArgv.size()), lArgv.data());
    Application->CreateForm(frmMain);
    Form = frmMain;
    return Form;
}

void SetupFormTest::DestroyForm(bool bClose)
{
    if (Form == nullptr)
        return;
    if (bClose) {
        TCloseAction action = caFree;
        Form->FormClose(Form, action);
    }
    delete Form;
    Form = nullptr;
    frmMain = nullptr;
}

void SetupFormTest::SelectNode(const AnsiString& sName)
{
    ASSERT_NE(Form, nullptr);
    ASSERT_NE(Form->TreeIndexNames, nullptr);
    for (int i = 0; i < Form->TreeIndexNames->Count(); ++i) {
        if (Form->TreeIndexNames->ValueFromIndex(i) == sName) {
            // An entry reads "index=name"; the index is the node's position in the tree, or -1
            // when it is no number.
            const int nIndex = StrToIntDef(Form->TreeIndexNames->Names(i), -1);
            TTreeNode* pNode = Form->tvMain->Items()->Item(nIndex);
            ASSERT_NE(pNode, nullptr) << static_cast<const char*>(sName);
            Form->tvMain->SetSelected(pNode);
            return;
        }
    }
    FAIL() << "no tree node named " << static_cast<const char*>(sName);
}

void SetupFormTest::WriteLanguage(const std::vector<std::string>& lLines)
{
    std::string sText;
    for (const std::string& sLine : lLines)
        sText += sLine + "\r\n";
    Folder.WriteFile("language.txt", sText);
}
