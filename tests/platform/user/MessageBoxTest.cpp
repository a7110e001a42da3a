// Message boxes: the test hook, and the headless answer.
#include <gtest/gtest.h>

#include <string>

#include "UserTestSupport.h"
#include "win32/MessageBox.h"

namespace {

// Takes MessageBox down two paths: through a hook that answers in place of a user, and, under a
// headless driver, through the box's default button. The hook copies what it is given into a
// record that the test owns and passes as the context pointer, and returns the answer stored
// there. The fixture removes the hook after each test, because the record lives on that test's
// stack.
struct BoxRecord {
    int nCalls = 0;
    std::string sCaption;
    std::string sText;
    UINT uType = 0;
    int nAnswer = IDNO;
};

int RecordBox(void* pContext, LPCSTR lpCaption, LPCSTR lpText, UINT uType)
{
    auto* pRecord = static_cast<BoxRecord*>(pContext);
    ++pRecord->nCalls;
    // Assigning to a std::string copies the text, so the record stays valid after the hook
    // returns. Neither pointer may be null here.
    pRecord->sCaption = lpCaption;
    pRecord->sText = lpText;
    pRecord->uType = uType;
    return pRecord->nAnswer;
}

class UserMessageBox : public UserTest {
protected:
    void TearDown() override
    {
        PlSetMessageBoxHook(nullptr, nullptr);
        UserTest::TearDown();
    }
};

TEST_F(UserMessageBox, TheHookSeesTheBoxAndAnswersForTheUser)
{
    BoxRecord record;
    PlSetMessageBoxHook(RecordBox, &record);
    EXPECT_EQ(IDNO, MessageBox(NULL, "Do you want to quit?", "Tavrel", MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(1, record.nCalls);
    EXPECT_EQ("Tavrel", record.sCaption);
    EXPECT_EQ("Do you want to quit?", record.sText);
    EXPECT_EQ(MB_YESNO | MB_ICONQUESTION, record.uType);
    // Bytes of the program's code page reach the hook as they are.
    record.nAnswer = IDOK;
    // A NULL caption must reach the hook as "Error".
    EXPECT_EQ(IDOK, MessageBox(NULL, "Caf\xE9", NULL, MB_OK));
    EXPECT_EQ("Error", record.sCaption);
    EXPECT_EQ("Caf\xE9", record.sText);
    EXPECT_EQ(NULL, PlGetLastMessageBoxOwner());
    // The owner window is kept for the test to check.
    HWND hWnd = MakeWindow();
    ASSERT_NE(nullptr, hWnd);
    MessageBox(hWnd, "Quit?", "Tavrel", MB_YESNO);
    EXPECT_EQ(hWnd, PlGetLastMessageBoxOwner());
}

TEST_F(UserMessageBox, HeadlessBoxesWriteToStderrAndAnswerTheDefaultButton)
{
    if (!IsHeadlessDriver()) {
        GTEST_SKIP() << "with a display the boxes would wait for a user";
    }
    struct Case {
        UINT uType;
        int nAnswer;
    };
    // MB_DEFBUTTONn picks the n-th button of the set: MB_YESNOCANCEL with MB_DEFBUTTON3 gives
    // Cancel. Without such a flag the first button answers, as in the MB_RETRYCANCEL row.
    const Case cases[] = {
        { MB_OK, IDOK }, { MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL }, { MB_YESNO, IDYES },
        { MB_YESNO | MB_DEFBUTTON2, IDNO }, { MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL },
        { MB_RETRYCANCEL | MB_SYSTEMMODAL | MB_ICONHAND, IDRETRY },
        { MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE },
        { MB_OK | MB_DEFBUTTON4, IDOK }, // no fourth button: the first
    };
    for (const Case& c : cases) {
        // Only one stderr capture can be open at a time, so each pass closes its own before the
        // next row.
        testing::internal::CaptureStderr();
        int nAnswer = MessageBox(NULL, "An Assertion failed in x.cpp at line number 3", "Assertion", c.uType);
        std::string sErr = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.nAnswer, nAnswer) << "type " << c.uType;
        EXPECT_NE(std::string::npos, sErr.find("Assertion: An Assertion failed in x.cpp at line number 3"));
    }
}

} // namespace
