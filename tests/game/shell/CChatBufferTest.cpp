// The chat history: the last 30 lines, what a screen that has shown some of them gets, clearing,
// and the history shared by the game loop and the network thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CChatBuffer.h"
#include "CDeathLogFolder.h"
#include "win32/MessageBox.h"

namespace {

// A text display that records the paragraphs it is given.
struct SRecordingDisplay {
    // The arguments of one DisplayString call, with both strings copied so that they outlive the
    // caller's CStrings.
    struct SParagraph {
        std::string sName;
        std::string sText;
        DWORD rgbName;
        DWORD rgbText;
        LONG nItemData;
        BOOL bScroll;
    };
    // This struct has no base class, so UpdateTextDisplay reaches this method only by its name and
    // arguments; keep the signature in step with that call.
    void DisplayString(const CString& sName, const CString& sText, DWORD rgbName, DWORD rgbText, LONG nItemData,
        BOOL bScroll)
    {
        aParagraphs.push_back({ static_cast<const char*>(sName), static_cast<const char*>(sText), rgbName, rgbText, nItemData, bScroll });
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> aTexts;
        for (const SParagraph& p : aParagraphs) {
            aTexts.push_back(p.sName + ":" + p.sText);
        }
        return aTexts;
    }
    std::vector<SParagraph> aParagraphs;
};

std::string Line(int n)
{
    return "P" + std::to_string(n) + ":line " + std::to_string(n);
}

// Adds lines nFirst to nLast, both included.
void AddLines(CChatBuffer& chat, int nFirst, int nLast)
{
    for (int n = nFirst; n <= nLast; n++) {
        chat.AddMessage(CString(("P" + std::to_string(n)).c_str()), CString(("line " + std::to_string(n)).c_str()));
    }
}

TEST(CChatBufferTest, KeepsTheLastThirtyLines)
{
    CChatBuffer chat;
    AddLines(chat, 1, 31);
    // GetMessageCount still counts the dropped line, while GetCount gives only the lines held.
    EXPECT_EQ(chat.GetMessageCount(), 31);
    EXPECT_EQ(chat.GetCount(), 30);
    EXPECT_EQ(chat.m_lMessages.GetCount(), 30);

    SRecordingDisplay display;
    EXPECT_EQ(chat.UpdateTextDisplay(&display, 0), 31);
    std::vector<std::string> aExpected;
    for (int n = 2; n <= 31; n++) {
        aExpected.push_back(Line(n));
    }
    EXPECT_EQ(display.Texts(), aExpected);
    for (const auto& p : display.aParagraphs) {
        EXPECT_EQ(p.rgbName, 0xDCA06Eu);
        EXPECT_EQ(p.rgbText, 0xDCA06Eu);
        EXPECT_EQ(p.nItemData, -1);
        EXPECT_FALSE(p.bScroll);
    }
}

TEST(CChatBufferTest, AScreenGetsOnlyTheLinesItHasNotShown)
{
    struct {
        int nLines;
        LONG nShown;
        std::vector<int> aExpected;
    } const aCases[] = {
        { 3, 1, { 2, 3 } },
        { 3, 3, {} },
        { 3, 0, { 1, 2, 3 } },
        { 3, 31, {} }, // a count from before a clear
        { 3, -5, { 1, 2, 3 } },
        { 3, static_cast<LONG>(0x80000000), { 1, 2, 3 } },
        { 40, 5, {} }, // not used below: 35 new lines, 30 kept
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nLines << " lines, shown " << c.nShown);
        CChatBuffer chat;
        AddLines(chat, 1, c.nLines);
        SRecordingDisplay display;
        // The result is the total added, whatever the screen had shown; the screen passes it back
        // as its next nShown.
        EXPECT_EQ(chat.UpdateTextDisplay(&display, c.nShown), c.nLines);
        if (c.nLines == 40) {
            EXPECT_EQ(display.aParagraphs.size(), 30u);
            // Of 40 lines the last 30 are held, so the oldest one left is 40 - 30 + 1 = 11.
            EXPECT_EQ(display.Texts().front(), Line(11));
            continue;
        }
        std::vector<std::string> aExpected;
        for (int n : c.aExpected) {
            aExpected.push_back(Line(n));
        }
        EXPECT_EQ(display.Texts(), aExpected);
    }
}

TEST(CChatBufferTest, AClearEmptiesTheHistory)
{
    CChatBuffer chat;
    AddLines(chat, 1, 31);
    chat.ClearMessages();
    EXPECT_EQ(chat.GetMessageCount(), 0);
    EXPECT_EQ(chat.GetCount(), 0);
    EXPECT_EQ(chat.m_lMessages.GetCount(), 0);
    SRecordingDisplay display;
    // The count restarts with the clear, so a screen still at 31 gets no lines and takes 0 as its
    // new count.
    EXPECT_EQ(chat.UpdateTextDisplay(&display, 31), 0);
    EXPECT_TRUE(display.aParagraphs.empty());

    // Long lines are kept whole.
    std::string sLong(10000, 'x');
    chat.AddMessage(CString("P"), CString(sLong.c_str()));
    EXPECT_EQ(chat.UpdateTextDisplay(&display, 0), 1);
    ASSERT_EQ(display.aParagraphs.size(), 1u);
    EXPECT_EQ(display.aParagraphs[0].sText, sLong);
}

// Answers at once, so the assertion's message box can't hold up the dying process.
int ChatBufferQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

TEST(CChatBufferDeathTest, ANullDisplayIsAnAssertion)
{
    CDeathLogFolder logs("TAVREL_CHAT_DEATH_DIR");
    CChatBuffer chat;
    // The block runs in a child process, so the hook set there doesn't reach the other tests. The
    // empty pattern accepts any error output; the assertion's text is looked for in the log
    // instead.
    EXPECT_DEATH(
        {
            logs.OpenLogs();
            PlSetMessageBoxHook(ChatBufferQuietBox, nullptr);
            chat.UpdateTextDisplay(static_cast<SRecordingDisplay*>(nullptr), 0);
        },
        "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("pText != NULL"), std::string::npos) << logs.ErrorLog();
    }
}

// Lines are added and copied on the game loop while the network thread clears the history.
TEST(CChatBufferConcurrentTest, AddClearAndCopyOnThreeThreads)
{
    CChatBuffer chat;
    const int nRounds = 2000;
    std::thread adder([&] { AddLines(chat, 1, nRounds); });
    std::thread clearer([&] {
        for (int i = 0; i < nRounds / 10; i++) {
            chat.ClearMessages();
        }
    });
    std::thread copier([&] {
        // Carried from round to round as a screen would do; after a clear it may be larger than
        // the new total.
        LONG nShown = 0;
        for (int i = 0; i < nRounds; i++) {
            SRecordingDisplay display;
            nShown = chat.UpdateTextDisplay(&display, nShown);
            EXPECT_LE(display.aParagraphs.size(), 30u);
        }
    });
    // All three threads must end before the list is read directly below and before chat goes out
    // of scope.
    adder.join();
    clearer.join();
    copier.join();
    EXPECT_LE(chat.GetCount(), 30);
    // How many lines remain depends on when the last clear ran, so only the limit and the
    // agreement of the two counts can be checked.
    EXPECT_EQ(chat.GetCount(), chat.m_lMessages.GetCount());
}

} // namespace
