// Tests of the clipboard: global memory blocks, the open/close protocol and who owns which block,
// and the conversion between the active code page and the clipboard's UTF-8 text (on the hooked
// clipboard, so no display is needed).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "win32/Clipboard.h"
#include "win32/Nls.h"
#include "win32/TestHooks.h"

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlResetTestHooks();
        m_nBlocksBefore = PlGetGlobalBlockCount();
    }
    void TearDown() override
    {
        PlResetTestHooks();
        EXPECT_EQ(PlGetGlobalBlockCount(), m_nBlocksBefore) << "a global block was leaked";
    }

    static HGLOBAL MakeTextBlock(const std::string& sText)
    {
        HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sText.size() + 1);
        char* p = static_cast<char*>(GlobalLock(hMem));
        std::memcpy(p, sText.c_str(), sText.size() + 1);
        GlobalUnlock(hMem);
        return hMem;
    }

    // Copies the code-page text to the clipboard as the edit fields do; TRUE when it took it.
    static BOOL Copy(const std::string& sText)
    {
        if (!OpenClipboard(NULL)) {
            return FALSE;
        }
        EmptyClipboard();
        HGLOBAL hMem = MakeTextBlock(sText);
        const BOOL bTaken = SetClipboardData(CF_TEXT, hMem) != NULL;
        if (!bTaken) {
            GlobalFree(hMem);
        }
        CloseClipboard();
        return bTaken;
    }

    // The clipboard's text in the code page; "<none>" when it has none or cannot be opened.
    static std::string Paste()
    {
        if (!OpenClipboard(NULL)) {
            return "<none>";
        }
        std::string s = "<none>";
        HANDLE hMem = GetClipboardData(CF_TEXT);
        if (hMem != NULL) {
            const char* p = static_cast<const char*>(GlobalLock(hMem));
            s = p;
            GlobalUnlock(hMem);
        }
        CloseClipboard();
        return s;
    }

    size_t m_nBlocksBefore = 0;
};

TEST_F(ClipboardTest, GlobalBlocksCountLocksAndRefuseWhatIsNoLiveBlock)
{
    HGLOBAL hMem = GlobalAlloc(GHND, 5);
    ASSERT_NE(hMem, nullptr);
    EXPECT_EQ(GlobalSize(hMem), 5u);
    const char* p = static_cast<const char*>(GlobalLock(hMem));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, 5), std::string(5, '\0')) << "GMEM_ZEROINIT clears the block";
    EXPECT_EQ(GlobalLock(hMem), p) << "the address stays while the block lives";
    EXPECT_TRUE(GlobalUnlock(hMem)) << "still locked once";
    EXPECT_FALSE(GlobalUnlock(hMem));
    EXPECT_FALSE(GlobalUnlock(hMem)) << "not locked at all";

    HGLOBAL hEmpty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(hEmpty, nullptr);
    EXPECT_NE(GlobalLock(hEmpty), nullptr);
    EXPECT_EQ(GlobalFree(hEmpty), nullptr);

    EXPECT_EQ(GlobalFree(hMem), nullptr);
    EXPECT_EQ(GlobalFree(hMem), hMem) << "a second free is refused";
    EXPECT_EQ(GlobalLock(hMem), nullptr);
    EXPECT_EQ(GlobalSize(hMem), 0u);
}

TEST_F(ClipboardTest, TextGoesOutAsUtf8AndComesBackInTheCodePage)
{
    struct Case {
        UINT nCodePage;
        const char* pszOut; // code-page bytes copied
        const char* pszUtf8; // the clipboard's text after the copy
        const char* pszBack; // pasted back
    };
    const Case cases[] = {
        { 1252, "\xE9", "\xC3\xA9", "\xE9" },
        { 1252, "plain text", "plain text", "plain text" },
        // A byte the code page leaves undefined is dropped on the way out.
        { 1252,
            "a\x81"
            "b",
            "ab", "ab" },
        // A double-byte character (hiragana ka) goes out and back unchanged.
        { 932, "x\x82\xA9y", "x\xE3\x81\x8By", "x\x82\xA9y" },
        // A lead byte without its trail byte at the end does not convert.
        { 932, "z\x82", "z", "z" },
        { 949, "\xB0\xA1", "\xEA\xB0\x80", "\xB0\xA1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszOut);
        PlHookCodePage(c.nCodePage);
        PlHookClipboard(TRUE, nullptr);
        ASSERT_TRUE(Copy(c.pszOut));
        std::string sUtf8;
        ASSERT_TRUE(PlGetHookedClipboard(&sUtf8));
        EXPECT_EQ(sUtf8, c.pszUtf8);
        EXPECT_EQ(Paste(), c.pszBack);
    }
}

TEST_F(ClipboardTest, CharactersTheCodePageLacksAreDroppedOnTheWayIn)
{
    struct Case {
        UINT nCodePage;
        const char* pszUtf8;
        const char* pszPasted;
    };
    const Case cases[] = {
        { 1252,
            "a\xE3\x81\x8B"
            "b",
            "ab" }, // hiragana in a Western code page
        { 1252, "\xE2\x82\xAC", "\x80" }, // the euro sign is in it
        { 1252,
            "a\xFF"
            "b",
            "ab" }, // malformed UTF-8
        { 932, "\xE3\x81\x8B\xC3\xA9", "\x82\xA9" }, // e acute is not in the Japanese code page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszUtf8);
        PlHookCodePage(c.nCodePage);
        PlHookClipboard(TRUE, c.pszUtf8);
        EXPECT_EQ(Paste(), c.pszPasted);
    }
    PlHookClipboard(TRUE, nullptr);
    EXPECT_EQ(Paste(), "<none>") << "no text: no block";
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    PlHookClipboard(TRUE, "t");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(ClipboardTest, ARefusedBlockStaysTheCallersAndATakenOneIsTheClipboards)
{
    PlHookClipboard(TRUE, "old");
    PlHookClipboardFailures(FALSE, TRUE);
    ASSERT_TRUE(OpenClipboard(NULL));
    HGLOBAL hMem = MakeTextBlock("new");
    EXPECT_EQ(SetClipboardData(CF_TEXT, hMem), nullptr);
    EXPECT_EQ(GlobalFree(hMem), nullptr) << "the caller frees the refused block";
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(Paste(), "old");

    PlHookClipboardFailures(FALSE, FALSE);
    ASSERT_TRUE(OpenClipboard(NULL));
    hMem = MakeTextBlock("new");
    EXPECT_EQ(SetClipboardData(2, hMem), nullptr) << "only plain text";
    EXPECT_EQ(SetClipboardData(CF_TEXT, hMem), hMem);
    EXPECT_EQ(GlobalFree(hMem), hMem) << "no longer the caller's";
    HANDLE hRead = GetClipboardData(CF_TEXT);
    ASSERT_NE(hRead, nullptr);
    EXPECT_EQ(GlobalFree(hRead), hRead) << "the clipboard's block is not the caller's to free";
    EXPECT_EQ(GetClipboardData(2), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GlobalLock(hRead), nullptr) << "freed when the clipboard closed";
    EXPECT_EQ(Paste(), "new");
}

TEST_F(ClipboardTest, NothingWorksWithoutAnOpenClipboardOfThisThread)
{
    PlHookClipboard(TRUE, "keep");
    HGLOBAL hMem = MakeTextBlock("x");
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(SetClipboardData(CF_TEXT, hMem), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());

    PlHookClipboardFailures(TRUE, FALSE);
    EXPECT_FALSE(OpenClipboard(NULL));
    EXPECT_EQ(Paste(), "<none>");
    EXPECT_FALSE(Copy("lost"));
    PlHookClipboardFailures(FALSE, FALSE);

    ASSERT_TRUE(OpenClipboard(NULL));
    BOOL bOtherOpened = TRUE;
    HANDLE hOtherRead = hMem;
    std::thread other([&]() {
        bOtherOpened = OpenClipboard(NULL);
        hOtherRead = GetClipboardData(CF_TEXT);
    });
    other.join();
    EXPECT_FALSE(bOtherOpened) << "held open by another thread";
    EXPECT_EQ(hOtherRead, nullptr);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(PlGetHookedClipboard(nullptr)) << "emptied";
    EXPECT_EQ(GlobalFree(hMem), nullptr);
}

} // namespace
