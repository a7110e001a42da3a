// Tests of the input-method manager: the system's text-editing events as input-method messages
// and texts in the active code page, the candidate window's rectangle, the hooks that stand for
// what the system cannot report, and the locale's code page and language.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "UserTestSupport.h"
#include "user/PlWindow.h"
#include "win32/Imm.h"
#include "win32/Nls.h"
#include "win32/TestHooks.h"

namespace {

// Feeds SDL text-editing and text-input events to a window under code page 932 and checks the
// input-method messages, texts and characters that come out. Events are only queued when pushed;
// PumpAll delivers them, and the fixture's handler then reads the composition text while its
// message is being handled and keeps it in m_seen. Whether that handler takes WM_IME_COMPOSITION
// decides if a result also arrives as WM_CHAR. Other tests cover the candidate rectangle and the
// hooked answers, and the last converts UTF-8 without a window.
const char KA_UTF8[] = "\xE3\x81\x8B"; // hiragana ka
const char KAN_UTF8[] = "\xE6\xBC\xA2"; // the kanji kan
const std::string KA_932 = "\x82\xA9";
const std::string KAN_932 = "\x8A\xBF";

// Calls twice: a null buffer asks for the length in bytes, then a string of that size is filled
// and the same length must come back. Errors are reported as negative lengths, so these give an
// empty string just as zero does. A missing context gives a marker text instead, so it cannot pass
// for an empty composition.
std::string CompositionString(HWND hWnd, DWORD dwIndex)
{
    HIMC hIMC = ImmGetContext(hWnd);
    if (hIMC == NULL) {
        return "<no context>";
    }
    LONG nLength = ImmGetCompositionStringA(hIMC, dwIndex, NULL, 0);
    std::string s(static_cast<size_t>(nLength > 0 ? nLength : 0), '\0');
    if (nLength > 0) {
        EXPECT_EQ(nLength, ImmGetCompositionStringA(hIMC, dwIndex, &s[0], static_cast<DWORD>(nLength)));
    }
    ImmReleaseContext(hWnd, hIMC);
    return s;
}

// One IME message as the window procedure saw it, with the texts read while it was handled.
struct ImeSeen {
    UINT uMsg;
    // For WM_IME_COMPOSITION, the GCS_ flags that say which texts the message brings.
    LPARAM lParam;
    // Left empty for the start and end messages, for which no text is read.
    std::string sText;
};

class ImmTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        // The expected bytes are those of code page 932, so the result must not depend on the
        // machine's locale.
        PlHookCodePage(932);
        m_hWnd = MakeWindow();
        m_seen.clear();
        // Returning 0 takes the message; nullopt leaves it to the default handling, where a result
        // not taken turns into characters. The lambda captures this, so it must not be called once
        // the fixture is gone.
        s_handler = [this](HWND hWnd, UINT uMsg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (uMsg == WM_IME_STARTCOMPOSITION || uMsg == WM_IME_ENDCOMPOSITION) {
                m_seen.push_back({ uMsg, lParam, "" });
                return 0;
            }
            if (uMsg == WM_IME_COMPOSITION && m_bTakeComposition) {
                // Reads one text per message: the result if the flags name it, otherwise the
                // composition in progress.
                const DWORD dwIndex = (lParam & GCS_RESULTSTR) != 0 ? GCS_RESULTSTR : GCS_COMPSTR;
                m_seen.push_back({ uMsg, lParam, CompositionString(hWnd, dwIndex) });
                return 0;
            }
            return std::nullopt;
        };
    }

    // The extended event carries a pointer, so the text is duplicated with SDL's allocator and the
    // copy goes with the event to whoever takes it from the queue. The plain event has a fixed
    // array: at most 31 bytes are copied and the zeroed event supplies the terminator, so longer
    // texts need bExtended.
    void PushEditing(const char* pszUtf8, bool bExtended)
    {
        SDL_Event event = {};
        if (bExtended) {
            event.type = SDL_TEXTEDITING_EXT;
            event.editExt.windowID = m_hWnd->m_nSdlId;
            event.editExt.text = SDL_strdup(pszUtf8);
            event.editExt.length = static_cast<Sint32>(std::strlen(pszUtf8));
        } else {
            event.type = SDL_TEXTEDITING;
            event.edit.windowID = m_hWnd->m_nSdlId;
            std::strncpy(event.edit.text, pszUtf8, sizeof(event.edit.text) - 1);
        }
        // 1 means queued; 0 would mean that an event filter dropped the event.
        ASSERT_EQ(1, SDL_PushEvent(&event)) << SDL_GetError();
    }

    // Each WM_CHAR holds one byte of the code page's text, so a two-byte character gives two
    // entries: the kanji gives 0x8A, then 0xBF.
    std::vector<WPARAM> Chars() const
    {
        std::vector<WPARAM> chars;
        for (const RecordedMessage& m : Recorded(WM_CHAR)) {
            chars.push_back(m.wParam);
        }
        return chars;
    }

    std::vector<ImeSeen> m_seen;
    // When false, WM_IME_COMPOSITION is neither recorded nor taken; the start and end messages
    // still are.
    bool m_bTakeComposition = true;
};

TEST_F(ImmTest, ACompositionAndItsResultBecomeInputMethodMessages)
{
    // The second pass also shows that the first closed its composition, since a new start message
    // comes only when none is open.
    for (bool bExtended : { false, true }) {
        SCOPED_TRACE(bExtended ? "extended editing event" : "plain editing event");
        m_seen.clear();
        ClearRecorded();
        PushEditing(KA_UTF8, bExtended);
        PumpAll();
        ASSERT_EQ(m_seen.size(), 2u);
        EXPECT_EQ(m_seen[0].uMsg, static_cast<UINT>(WM_IME_STARTCOMPOSITION));
        EXPECT_EQ(m_seen[1].uMsg, static_cast<UINT>(WM_IME_COMPOSITION));
        EXPECT_EQ(m_seen[1].lParam, GCS_COMPSTR);
        EXPECT_EQ(m_seen[1].sText, KA_932);

        // Text input during a composition is its commit: the result comes first, then the end.
        PushText(KAN_UTF8);
        PumpAll();
        ASSERT_EQ(m_seen.size(), 4u);
        EXPECT_EQ(m_seen[2].uMsg, static_cast<UINT>(WM_IME_COMPOSITION));
        EXPECT_EQ(m_seen[2].lParam, GCS_RESULTSTR | GCS_RESULTCLAUSE);
        EXPECT_EQ(m_seen[2].sText, KAN_932);
        EXPECT_EQ(m_seen[3].uMsg, static_cast<UINT>(WM_IME_ENDCOMPOSITION));
        // One clause over the whole result; no composition left.
        HIMC hIMC = ImmGetContext(m_hWnd);
        // The nines show that both entries get written. The clause is a pair of byte offsets,
        // start and end: two DWORDs make 8 bytes, and the kanji's two bytes in 932 give 0 and 2.
        DWORD adwClause[2] = { 9, 9 };
        EXPECT_EQ(ImmGetCompositionStringA(hIMC, GCS_RESULTCLAUSE, adwClause, sizeof(adwClause)), 8);
        EXPECT_EQ(adwClause[0], 0u);
        EXPECT_EQ(adwClause[1], 2u);
        EXPECT_EQ(CompositionString(m_hWnd, GCS_COMPSTR), "");
        ImmReleaseContext(m_hWnd, hIMC);
        // The window took the result: no characters.
        EXPECT_TRUE(Chars().empty());
    }
}

TEST_F(ImmTest, OrdinaryTextLongTextsAndCancelledCompositions)
{
    // Text input without a composition is character input, in the active code page.
    PushText("a");
    PushText(KAN_UTF8);
    PumpAll();
    EXPECT_TRUE(m_seen.empty());
    EXPECT_EQ(Chars(), (std::vector<WPARAM> { 'a', 0x8A, 0xBF }));

    // An editing text past the plain event's 32 bytes arrives whole.
    std::string sLong;
    for (int i = 0; i < 20; ++i) {
        sLong += KA_UTF8; // 60 bytes of UTF-8, 40 in code page 932
    }
    PushEditing(sLong.c_str(), true);
    PumpAll();
    // One start and one composition: the long text is not split over several messages.
    ASSERT_EQ(m_seen.size(), 2u);
    std::string sExpected;
    for (int i = 0; i < 20; ++i) {
        sExpected += KA_932;
    }
    EXPECT_EQ(m_seen[1].sText, sExpected);

    // An empty editing text cancels: an empty composition, then the end.
    m_seen.clear();
    // The long composition is still open and is what this cancels, which is why no start message
    // comes first.
    PushEditing("", true);
    PumpAll();
    ASSERT_EQ(m_seen.size(), 2u);
    EXPECT_EQ(m_seen[0].uMsg, static_cast<UINT>(WM_IME_COMPOSITION));
    EXPECT_EQ(m_seen[0].lParam, GCS_COMPSTR);
    EXPECT_EQ(m_seen[0].sText, "");
    EXPECT_EQ(m_seen[1].uMsg, static_cast<UINT>(WM_IME_ENDCOMPOSITION));
    // Nothing is composed any more: the next text is ordinary input.
    ClearRecorded();
    PushText("b");
    PumpAll();
    EXPECT_EQ(Chars(), (std::vector<WPARAM> { 'b' }));
    EXPECT_EQ(m_seen.size(), 2u);
}

TEST_F(ImmTest, AResultTheWindowDoesNotTakeArrivesAsCharacters)
{
    m_bTakeComposition = false;
    PushEditing(KA_UTF8, true);
    PushText(KAN_UTF8);
    PumpAll();
    // The first text was only composed and gives no characters; the committed one arrives as its
    // two bytes.
    EXPECT_EQ(Chars(), (std::vector<WPARAM> { 0x8A, 0xBF }));
}

TEST_F(ImmTest, AnEmptyEditingTextFollowedByTheCommitInOnePassIsOneResult)
{
    // Some input methods clear the editing text just before they commit.
    PushEditing(KA_UTF8, true);
    PumpAll();
    m_seen.clear();
    // Both events must wait for the same PumpAll. Pumped alone, the empty text would end the
    // composition and the commit would arrive as ordinary characters. Taken together, the end is
    // held back until after the result, which makes three messages.
    PushEditing("", true);
    PushText(KAN_UTF8);
    PumpAll();
    ASSERT_EQ(m_seen.size(), 3u);
    EXPECT_EQ(m_seen[0].lParam, GCS_COMPSTR);
    EXPECT_EQ(m_seen[1].lParam, GCS_RESULTSTR | GCS_RESULTCLAUSE);
    EXPECT_EQ(m_seen[1].sText, KAN_932);
    EXPECT_EQ(m_seen[2].uMsg, static_cast<UINT>(WM_IME_ENDCOMPOSITION));
}

TEST_F(ImmTest, TheCandidateWindowBecomesTheTextInputRectangle)
{
    RECT r;
    EXPECT_FALSE(PlGetImeTextInputRect(&r));
    HIMC hIMC = ImmGetContext(m_hWnd);
    ASSERT_NE(hIMC, nullptr);
    CANDIDATEFORM form = {};
    // With CFS_EXCLUDE, rcArea is the area the candidate window must keep clear of, and it comes
    // back unchanged as the text input rectangle.
    form.dwStyle = CFS_EXCLUDE;
    form.rcArea = { 50, 120, 250, 168 };
    EXPECT_TRUE(ImmSetCandidateWindow(hIMC, &form));
    ASSERT_TRUE(PlGetImeTextInputRect(&r));
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(r.right, 250);
    EXPECT_EQ(r.bottom, 168);
    ImmReleaseContext(m_hWnd, hIMC);
    EXPECT_EQ(ImmGetContext(NULL), nullptr);
}

TEST_F(ImmTest, WhatTheSystemCannotTellAndTheHooksThatTellIt)
{
    HIMC hIMC = ImmGetContext(m_hWnd);
    ASSERT_NE(hIMC, nullptr);
    DWORD dwConversion = 7;
    DWORD dwSentence = 7;
    EXPECT_FALSE(ImmGetConversionStatus(hIMC, &dwConversion, &dwSentence));
    // Setting reports success, yet the next read still fails: only the hook makes the status
    // readable.
    EXPECT_TRUE(ImmSetConversionStatus(hIMC, IME_CMODE_NATIVE, 0));
    EXPECT_FALSE(ImmGetConversionStatus(hIMC, &dwConversion, &dwSentence));
    EXPECT_EQ(ImmGetCandidateListA(hIMC, 0, NULL, 0), 0u);
    EXPECT_EQ(ImmGetDescriptionA(GetKeyboardLayout(0), NULL, 0), 0u);
    HKL hLayout = GetKeyboardLayout(0);
    // The call returns the layout that was active before. With a single layout, the next one is
    // the same again.
    EXPECT_EQ(ActivateKeyboardLayout(HKL_NEXT, 0), hLayout);
    EXPECT_EQ(GetKeyboardLayout(0), hLayout);

    PlHookImeConversionStatus(IME_CMODE_NATIVE, 4);
    EXPECT_TRUE(ImmGetConversionStatus(hIMC, &dwConversion, &dwSentence));
    EXPECT_EQ(dwConversion, static_cast<DWORD>(IME_CMODE_NATIVE));
    EXPECT_EQ(dwSentence, 4u);
    PlHookImeDescription("ABCDEFG");
    char szDescription[16];
    EXPECT_EQ(ImmGetDescriptionA(hLayout, szDescription, sizeof(szDescription)), 7u);
    EXPECT_STREQ(szDescription, "ABCDEFG");
    // The size counts the terminator and the returned length does not: 4 bytes hold "ABC" and give
    // 3.
    EXPECT_EQ(ImmGetDescriptionA(hLayout, szDescription, 4), 3u);
    EXPECT_STREQ(szDescription, "ABC");
    PlHookKeyboardLayouts(3);
    HKL hFirst = GetKeyboardLayout(0);
    EXPECT_EQ(ActivateKeyboardLayout(HKL_NEXT, KLF_REORDER), hFirst);
    EXPECT_NE(GetKeyboardLayout(0), hFirst);
    EXPECT_NE(ActivateKeyboardLayout(hFirst, 0), nullptr);
    EXPECT_EQ(GetKeyboardLayout(0), hFirst);
    UINT nFlags = 0;
    // The count includes the call made before the layouts were hooked. The flags are those of the
    // latest call, so KLF_REORDER from the second is gone.
    EXPECT_EQ(PlGetActivateKeyboardLayoutCalls(&nFlags), 3);
    EXPECT_EQ(nFlags, 0u);

    const char* apszCandidates[] = { "a", "bc" };
    PlHookImeCandidateList(2, apszCandidates, 2, 0, 5);
    const DWORD dwSize = ImmGetCandidateListA(hIMC, 2, NULL, 0);
    // A header of six DWORDs (24), a 4-byte offset for each of two candidates (8), then the
    // strings with their terminators (2 and 3): 37 bytes.
    ASSERT_EQ(dwSize, 24u + 2 * 4 + 2 + 3);
    std::vector<BYTE> block(dwSize);
    // A buffer one byte short gives 0, not a partial list.
    EXPECT_EQ(ImmGetCandidateListA(hIMC, 2, reinterpret_cast<LPCANDIDATELIST>(block.data()), dwSize - 1), 0u);
    ASSERT_EQ(ImmGetCandidateListA(hIMC, 2, reinterpret_cast<LPCANDIDATELIST>(block.data()), dwSize), dwSize);
    CANDIDATELIST header;
    std::memcpy(&header, block.data(), sizeof(header));
    EXPECT_EQ(header.dwCount, 2u);
    EXPECT_EQ(header.dwPageSize, 5u);
    // Offsets count from the start of the block, not from the end of the header.
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + header.dwOffset[0]), "a");
    ImmReleaseContext(m_hWnd, hIMC);
}

TEST(ImmCodePage, TextsAreConvertedFromUtf8DroppingWhatTheCodePageLacks)
{
    struct Case {
        const char* pszUtf8;
        UINT nCodePage;
        std::string sExpected;
    };
    // The same kanji is converted under 936 and 950 to show that the argument picks the code page.
    // Dropping takes only the bad bytes: after a cut sequence, the "b" standing where the third
    // byte was due is kept.
    const Case cases[] = {
        { "\xE3\x81\x8B", 932, "\x82\xA9" },
        { "\xE6\xBC\xA2", 936, "\x9D\x68" },
        { "\xE6\xBC\xA2", 950, "\xBA\x7E" },
        { "a\xC3\xA9", 1252, "a\xE9" },
        { "a\xE3\x81\x8B" "b", 1252, "ab" }, // ka is not in 1252
        { "a\xFF" "b", 932, "ab" }, // a malformed byte
        { "a\xE3\x81", 932, "a" }, // a cut sequence at the end
        { "a\xE3\x81" "b", 932, "ab" }, // a cut sequence in the middle
        { "", 932, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszUtf8);
        EXPECT_EQ(PlConvertFromUtf8(c.pszUtf8, std::strlen(c.pszUtf8), c.nCodePage), c.sExpected);
    }
}

} // namespace
