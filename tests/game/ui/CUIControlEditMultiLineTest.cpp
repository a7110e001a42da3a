// The multi-line note field: wrapping with hard and soft breaks, the incremental re-wraps against
// the full one, keys, selection, scrolling, the mouse and emptying.
//
// The field is 200 x 110 with its text at (5, 5), so its text area is 195 x 105 and the width
// limit W is 185: with the 6-pixel monospaced font 30 bytes (180 px) fit and 31 (186 px) do not.
// It shows (105 - 5) / 12 = 8 lines.
#include "CUIControlEditMultiLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CTavrelEngine.h"
#include "CTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "../shell/ScreensFixture.h"
#include "TsUtil.h"
#include "win32/Rect.h"
#include "win32/TestHooks.h"

namespace {

// A screen with settable modifier keys that records the edit-key switches.
class CKeysScreen : public CTavrelEngine {
public:
    BOOL GetShiftKey() override { return m_bShift; }
    BOOL GetCtrlKey() override { return m_bCtrl; }
    BOOL QueryReserved() override { return m_bAlt; }
    BOOL GetCapsLockKey() override { return m_bCaps; }
    void EnableEditKeys(SHORT nMode) override { m_aCalls.push_back("enable " + std::to_string(nMode)); }
    void DisableEditKeys() override { m_aCalls.push_back("disable"); }

    BOOL m_bShift = FALSE;
    BOOL m_bCtrl = FALSE;
    BOOL m_bAlt = FALSE;
    BOOL m_bCaps = FALSE;
    std::vector<std::string> m_aCalls;
};

// One key press with the modifiers held for it.
struct SKey {
    WORD nKey;
    BOOL bShift = FALSE;
    BOOL bCtrl = FALSE;
    BOOL bAlt = FALSE;
};

constexpr WORD VK_BACK_ = 0x08;
constexpr WORD VK_RETURN_ = 0x0D;
constexpr WORD VK_ESCAPE_ = 0x1B;
constexpr WORD VK_LEFT_ = 0x25;
constexpr WORD VK_UP_ = 0x26;
constexpr WORD VK_RIGHT_ = 0x27;
constexpr WORD VK_DOWN_ = 0x28;
constexpr WORD VK_DELETE_ = 0x2E;
constexpr WORD VK_HOME_ = 0x24;
constexpr WORD VK_END_ = 0x23;
constexpr WORD VK_PRIOR_ = 0x21;
constexpr WORD VK_NEXT_ = 0x22;

// The text with soft breaks shown as '|' and hard breaks as '/'.
std::string Shown(const CString& s)
{
    std::string sOut(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
    for (char& c : sOut) {
        if (c == '\r') {
            c = '|';
        } else if (c == '\n') {
            c = '/';
        }
    }
    return sOut;
}

// The number of lines a text holds, counted from scratch.
int Lines(const CString& s)
{
    if (s.IsEmpty()) {
        return 0;
    }
    int n = 1;
    for (int i = 0; i < s.GetLength(); i++) {
        n += (s[i] == '\r' || s[i] == '\n') ? 1 : 0;
    }
    return n;
}

class CUIControlEditMultiLineTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        Override("UIMONO12.BAM", UiFonts::Mono12().Bam());
        Override("UICURS.BAM", UiArt::Cursor().Bam());
        Start();
        m_pScreen = std::make_unique<CKeysScreen>();
        m_pScreen->m_cUIManager.m_pEngine = m_pScreen.get();
        CHU_PANEL panel;
        panel.nId = 0;
        panel.nWidth = 640;
        panel.nHeight = 480;
        m_pPanel = std::make_unique<CUIPanel>(&m_pScreen->m_cUIManager, &panel);
    }

    void TearDown() override
    {
        m_pScreen->m_cUIManager.ClearCapture();
        m_pPanel.reset();
        m_pScreen.reset();
        ScreensFixture::TearDown();
    }

    static CHU_CONTROL_EDIT Record(DWORD nScrollBarId = 0xFFFFFFFF)
    {
        CHU_CONTROL_EDIT info;
        info.nId = 1;
        info.x = 0;
        info.y = 0;
        info.nWidth = 200;
        info.nHeight = 110;
        info.refCursor = CResRef("UICURS");
        info.nCursorSequence = 0;
        info.nCursorFrame = 0;
        info.nTextX = 5;
        info.nTextY = 5;
        info.nSecondX = 0;
        info.nSecondY = 0;
        info.refFont = CResRef(UiFonts::MONO12);
        info.nMaxLength = 0; // the case mode as the multi-line reader hands it
        info.nCase = 0; // the input mode
        info.nInputKind = 0;
        info.nScrollBarId = nScrollBarId;
        return info;
    }

    // A note field of the panel (the panel owns it).
    CUIControlEditMultiLineNote& Field()
    {
        if (m_pField == nullptr) {
            const CHU_CONTROL_EDIT info = Record();
            m_pField = new CUIControlEditMultiLineNote(m_pPanel.get(), &info);
            m_pPanel->AddControl(m_pField);
        }
        return *m_pField;
    }

    // The field holding the keyboard with the text and the cursor at nCursor.
    CUIControlEditMultiLineNote& Editing(const char* szText, int nCursor)
    {
        CUIControlEditMultiLineNote& field = Field();
        field.SetText(szText);
        m_pScreen->m_cUIManager.SetCapture(&field, CUIManager::CAPTURE_KEYBOARD);
        field.m_nCursor = nCursor;
        return field;
    }

    // Presses one key; TRUE when the field asked for a repaint.
    BOOL Press(const SKey& key)
    {
        m_pScreen->m_bShift = key.bShift;
        m_pScreen->m_bCtrl = key.bCtrl;
        m_pScreen->m_bAlt = key.bAlt;
        Field().m_nRenderCount = 0;
        Field().OnKeyDown(key.nKey);
        m_pScreen->m_bShift = FALSE;
        m_pScreen->m_bCtrl = FALSE;
        m_pScreen->m_bAlt = FALSE;
        return Field().m_nRenderCount > 0;
    }

    void Type(const char* szLetters)
    {
        for (const char* p = szLetters; *p != 0; p++) {
            Press({ static_cast<WORD>(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p) });
        }
    }

    // What a full re-wrap of the field's current text gives.
    std::string FullWrapOf(const CString& sText)
    {
        const CHU_CONTROL_EDIT info = Record();
        CUIControlEditMultiLine other(m_pPanel.get(), &info, FALSE);
        other.SetText(sText);
        return Shown(other.m_sText);
    }

    std::unique_ptr<CKeysScreen> m_pScreen;
    std::unique_ptr<CUIPanel> m_pPanel;
    CUIControlEditMultiLineNote* m_pField = nullptr;
};

TEST_F(CUIControlEditMultiLineTest, ConstructionShrinksToTheTextAreaAndCountsTheVisibleLinesOnce)
{
    CUIControlEditMultiLineNote& field = Field();
    EXPECT_EQ(field.m_nWidth, 195);
    EXPECT_EQ(field.m_nHeight, 105);
    EXPECT_EQ(field.m_ptTextOffset.x, 5);
    EXPECT_EQ(field.m_nCursor, -1);
    EXPECT_EQ(field.m_nControlFlags, 1u);
    EXPECT_EQ(field.m_bReceiveMouseMove, 1);
    EXPECT_EQ(m_pPanel->m_bReceiveMouseMove, 1);
    EXPECT_EQ(field.m_nScrollBarId, 0xFFFFFFFFu);
    EXPECT_EQ(field.m_rgbText, RGB(200, 200, 200));
    EXPECT_EQ(field.m_rgbBackground, RGB(60, 60, 60));
    EXPECT_EQ(field.m_nVisibleLines, 0);
    field.SetText("x");
    EXPECT_EQ(field.m_nVisibleLines, 8);
    // Computed once: a changed height is not looked at again.
    field.m_nHeight = 500;
    field.SetText("y");
    EXPECT_EQ(field.m_nVisibleLines, 8);
}

TEST_F(CUIControlEditMultiLineTest, FullWrapPutsSoftBreaksWhereLinesReachTheLimit)
{
    struct SCase {
        std::string sText;
        std::string sWrapped; // '|' soft break, '/' hard break
        int nLines;
    };
    const std::string s30(30, 'x');
    const SCase aCases[] = {
        { "", "", 0 },
        { "\n", "/", 2 },
        { "a\n\nb", "a//b", 3 },
        // A word longer than W breaks one byte after the last byte that fitted.
        { std::string(40, 'x'), std::string(31, 'x') + "|" + std::string(9, 'x'), 2 },
        // The breaking space stays at the end of its line.
        { "aaaaa bbbbb ccccc ddddd eeeee fffff", "aaaaa bbbbb ccccc ddddd eeeee |fffff", 2 },
        // 30 bytes fit; 31 without a space stay whole (the break would fall at the end).
        { s30, s30, 1 },
        { s30 + "y", s30 + "y", 1 },
        { s30 + "yz", s30 + "y|z", 2 },
        // The line after a soft break measures the break too.
        { std::string(62, 'q'), std::string(31, 'q') + "|" + std::string(30, 'q') + "|q", 3 },
        // Paragraphs wrap on their own; a final line feed begins an empty line.
        { "aaaaa bbbbb ccccc ddddd eeeee fffff\nshort\n", "aaaaa bbbbb ccccc ddddd eeeee |fffff/short/", 4 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.sText);
        const CHU_CONTROL_EDIT info = Record();
        CUIControlEditMultiLine field(m_pPanel.get(), &info, FALSE);
        field.SetText(c.sText.c_str());
        EXPECT_EQ(Shown(field.m_sText), c.sWrapped);
        EXPECT_EQ(field.m_nTotalLines, c.nLines);
        EXPECT_STREQ(static_cast<const char*>(field.GetText()), c.sText.c_str());
        // Wrapping what is already wrapped changes nothing.
        field.Rewrap();
        EXPECT_EQ(Shown(field.m_sText), c.sWrapped);
    }
}

TEST_F(CUIControlEditMultiLineTest, KeysEditTheTextAndMoveTheCursor)
{
    struct SStep {
        SKey key;
        int nCursor; // after the key
        BOOL bRepaint;
    };
    struct SCase {
        const char* szName;
        const char* szText;
        int nCursor;
        std::vector<SStep> aSteps;
        const char* szResult; // GetText at the end
    };
    const char* szLong = "aaaaa bbbbb ccccc ddddd eeeee fffff";
    const SCase aCases[] = {
        { "enter in an empty field", "", 0, { { { VK_RETURN_ }, 1, TRUE } }, "\n" },
        // The space and the soft break go; the re-wrap breaks before "eeeeefffff" (cursor + 1).
        { "backspace after a soft break", szLong, 31, { { { VK_BACK_ }, 30, TRUE } },
            "aaaaa bbbbb ccccc ddddd eeeeefffff" },
        { "delete at a soft break", szLong, 30, { { { VK_DELETE_ }, 30, TRUE } },
            "aaaaa bbbbb ccccc ddddd eeeee ffff" },
        { "shift+right selects, a letter replaces", "abcdef", 0,
            { { { VK_RIGHT_, TRUE }, 1, TRUE }, { { VK_RIGHT_, TRUE }, 2, TRUE }, { { VK_RIGHT_, TRUE }, 3, TRUE },
                { { 'A' }, 1, TRUE } },
            "adef" },
        { "the same leftwards", "abcdef", 3,
            { { { VK_LEFT_, TRUE }, 2, TRUE }, { { VK_LEFT_, TRUE }, 1, TRUE }, { { VK_LEFT_, TRUE }, 0, TRUE },
                { { 'A' }, 1, TRUE } },
            "adef" },
        { "up to a short line, down again", "bb\ncccccccccc", 13,
            { { { VK_UP_ }, 2, TRUE }, { { VK_DOWN_ }, 5, TRUE } }, "bb\ncccccccccc" },
        { "words by ctrl", "one two three", 0,
            { { { VK_RIGHT_, FALSE, TRUE }, 4, TRUE }, { { VK_RIGHT_, FALSE, TRUE }, 8, TRUE },
                { { VK_RIGHT_, FALSE, TRUE }, 13, TRUE }, { { VK_RIGHT_, FALSE, TRUE }, 13, FALSE },
                { { VK_LEFT_, FALSE, TRUE }, 8, TRUE }, { { VK_LEFT_, FALSE, TRUE }, 4, TRUE },
                { { VK_LEFT_, FALSE, TRUE }, 0, TRUE }, { { VK_LEFT_, FALSE, TRUE }, 0, FALSE } },
            "one two three" },
        { "up on the first line, down on the last", "ab\ncd", 1,
            { { { VK_UP_ }, 1, FALSE }, { { VK_DOWN_ }, 4, TRUE }, { { VK_DOWN_ }, 4, FALSE } }, "ab\ncd" },
        { "left and right step over soft breaks", szLong, 31,
            { { { VK_LEFT_ }, 29, TRUE }, { { VK_RIGHT_ }, 31, TRUE } }, szLong },
        { "home and end keep to the line", szLong, 33,
            { { { VK_HOME_ }, 31, TRUE }, { { VK_END_ }, 36, TRUE }, { { VK_HOME_, FALSE, TRUE }, 0, TRUE },
                { { VK_END_, FALSE, TRUE }, 36, TRUE } },
            szLong },
        { "refused at the ends", "ab", 0,
            { { { VK_BACK_ }, 0, FALSE }, { { VK_LEFT_ }, 0, FALSE }, { { VK_END_ }, 2, TRUE },
                { { VK_RIGHT_ }, 2, FALSE }, { { VK_DELETE_ }, 2, FALSE } },
            "ab" },
        { "alt held, or ctrl and shift together, change no text", "ab", 2,
            { { { 'C', FALSE, FALSE, TRUE }, 2, FALSE }, { { VK_BACK_, FALSE, FALSE, TRUE }, 2, FALSE },
                { { 'X', TRUE, TRUE }, 2, FALSE }, { { 'V', TRUE, TRUE }, 2, FALSE },
                { { 'A', FALSE, TRUE }, 2, FALSE } },
            "ab" },
        { "digits, shifted digits, the pad and punctuation", "", 0,
            { { { '1' }, 1, TRUE }, { { '1', TRUE }, 2, TRUE }, { { 0x65, TRUE }, 3, TRUE }, { { 0x6B }, 4, TRUE },
                { { 0xBA, TRUE }, 5, TRUE }, { { 0xDE }, 6, TRUE }, { { 0x20 }, 7, TRUE }, { { 0x70 }, 7, TRUE } },
            "1!%+:' " },
        { "ctrl+x without a selection empties the field", "abc\ndef", 2,
            { { { 'X', FALSE, TRUE }, 0, TRUE } }, "" },
        { "ctrl+c without a selection keeps the text", "abc", 2, { { { 'C', FALSE, TRUE }, 2, TRUE } }, "abc" },
        { "shift+delete cuts the selection", "abcdef", 1,
            { { { VK_RIGHT_, TRUE }, 2, TRUE }, { { VK_RIGHT_, TRUE }, 3, TRUE }, { { VK_DELETE_, TRUE }, 1, TRUE } },
            "adef" },
        { "backspace removes a selection", "abcdef", 5,
            { { { VK_LEFT_, TRUE }, 4, TRUE }, { { VK_LEFT_, TRUE }, 3, TRUE }, { { VK_BACK_ }, 3, TRUE } }, "abcf" },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CUIControlEditMultiLineNote& field = Editing(c.szText, c.nCursor);
        for (size_t i = 0; i < c.aSteps.size(); i++) {
            SCOPED_TRACE(i);
            const SStep& step = c.aSteps[i];
            EXPECT_EQ(Press(step.key), step.bRepaint);
            EXPECT_EQ(field.m_nCursor, step.nCursor);
            EXPECT_EQ(field.m_nTotalLines, Lines(field.m_sText));
        }
        EXPECT_STREQ(static_cast<const char*>(field.GetText()), c.szResult);
        field.m_nSelAnchor = -1;
        field.m_nSelEnd = -1;
    }
}

TEST_F(CUIControlEditMultiLineTest, LettersFollowTheCaseAndInputModes)
{
    struct SCase {
        WORD nCaseMode;
        WORD nInputMode;
        BOOL bShift;
        BOOL bCaps;
        const char* szResult;
    };
    const SCase aCases[] = {
        { 0, 0, FALSE, FALSE, "q" },
        { 0, 0, TRUE, FALSE, "Q" },
        { 0, 0, FALSE, TRUE, "Q" },
        { 0, 0, TRUE, TRUE, "q" },
        { 2, 0, TRUE, FALSE, "q" },
        { 1, 0, FALSE, FALSE, "Q" },
        // Input mode 2 refuses letters (a repaint only) and the space bar.
        { 0, 2, FALSE, FALSE, "" },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nCaseMode << " " << c.nInputMode << " " << c.bShift << c.bCaps);
        CUIControlEditMultiLineNote& field = Editing("", 0);
        field.m_nCaseMode = c.nCaseMode;
        field.m_nInputMode = c.nInputMode;
        m_pScreen->m_bCaps = c.bCaps;
        EXPECT_TRUE(Press({ 'Q', c.bShift }));
        EXPECT_EQ(Press({ 0x20 }), c.nInputMode != 2);
        m_pScreen->m_bCaps = FALSE;
        EXPECT_STREQ(static_cast<const char*>(field.GetText()), (std::string(c.szResult) + (c.nInputMode != 2 ? " " : "")).c_str());
    }
}

TEST_F(CUIControlEditMultiLineTest, TypingRewrapsOnlyTheLinesItChanges)
{
    // At the end of the last line nothing moves until the line reaches W.
    CUIControlEditMultiLineNote& field = Editing(std::string(29, 'x').c_str(), 29);
    Type("y");
    EXPECT_EQ(Shown(field.m_sText), std::string(29, 'x') + "y");
    Type("z");
    EXPECT_EQ(Shown(field.m_sText), std::string(29, 'x') + "yz");
    Type("w");
    EXPECT_EQ(Shown(field.m_sText), std::string(29, 'x') + "yz|w");
    EXPECT_EQ(field.m_nCursor, 33);
    EXPECT_EQ(field.m_nTotalLines, 2);

    // At the end of a paragraph's last line the last word moves onto a line of its own before the
    // line feed; the next paragraph keeps its text and its break.
    Editing("aaaaa bbbbb ccccc ddddd eeee\nzz", 28);
    ASSERT_EQ(field.m_nTotalLines, 2);
    Type("xx");
    EXPECT_EQ(Shown(field.m_sText), "aaaaa bbbbb ccccc ddddd eeeexx/zz");
    Type("x");
    EXPECT_EQ(Shown(field.m_sText), "aaaaa bbbbb ccccc ddddd |eeeexxx/zz");
    EXPECT_EQ(field.m_nTotalLines, 3);
    EXPECT_EQ(field.m_nCursor, 32);
    EXPECT_EQ(Shown(field.m_sText), FullWrapOf(field.GetText()));

    // In the middle of a wrapped paragraph the moved word joins the next line, which passes its
    // own last word on when it grows too wide.
    Editing("aaaaa bbbbb ccccc ddddd eeeee ffff ggggg hhhhh iiiii jjjjj kkkkk lll mmmm", 2);
    ASSERT_EQ(Shown(field.m_sText), "aaaaa bbbbb ccccc ddddd eeeee |ffff ggggg hhhhh iiiii jjjjj |kkkkk lll mmmm");
    Type("a");
    EXPECT_EQ(Shown(field.m_sText), "aaaaaa bbbbb ccccc ddddd |eeeee ffff ggggg hhhhh iiiii |jjjjj kkkkk lll mmmm");
    EXPECT_EQ(field.m_nCursor, 3);
    EXPECT_EQ(field.m_nTotalLines, 3);
}

TEST_F(CUIControlEditMultiLineTest, DeletingPullsTheNextWordUp)
{
    CUIControlEditMultiLineNote& field = Editing("aaaaa bbbbb ccccc ddddd eee ffff ggg", 0);
    ASSERT_EQ(Shown(field.m_sText), "aaaaa bbbbb ccccc ddddd eee |ffff ggg");
    field.m_nCursor = 31; // after "ff" of the second line
    EXPECT_TRUE(Press({ VK_BACK_ }));
    EXPECT_EQ(Shown(field.m_sText), "aaaaa bbbbb ccccc ddddd eee |fff ggg");
    EXPECT_TRUE(Press({ VK_BACK_ }));
    // "ff" now fits after "eee ": it moves up and the soft break follows its space.
    EXPECT_EQ(Shown(field.m_sText), "aaaaa bbbbb ccccc ddddd eee ff |ggg");
    EXPECT_EQ(field.m_nCursor, 28);
    EXPECT_EQ(field.m_nTotalLines, 2);
    EXPECT_EQ(Shown(field.m_sText), FullWrapOf(field.GetText()));
    // On the first line a deletion is a full re-wrap.
    field.m_nCursor = 1;
    EXPECT_TRUE(Press({ VK_DELETE_ }));
    EXPECT_EQ(Shown(field.m_sText), FullWrapOf(field.GetText()));
}

TEST_F(CUIControlEditMultiLineTest, TheLineCountMatchesTheTextAfterEveryEdit)
{
    // A fixed pseudo-random stream of keys over a text of several paragraphs.
    CUIControlEditMultiLineNote& field = Editing("the quick brown fox jumps over the lazy dog\nand runs away into the woods", 10);
    const WORD aKeys[] = { 'A', 'B', ' ', 'C', VK_BACK_, VK_DELETE_, VK_RETURN_, VK_LEFT_, VK_RIGHT_, VK_UP_, VK_DOWN_,
        VK_HOME_, VK_END_, ' ', 'D', 'E', VK_PRIOR_, VK_NEXT_ };
    DWORD nSeed = 12345;
    for (int i = 0; i < 3000; i++) {
        nSeed = nSeed * 1103515245 + 12345;
        const WORD nKey = aKeys[(nSeed >> 16) % (sizeof(aKeys) / sizeof(aKeys[0]))];
        const BOOL bShift = ((nSeed >> 8) & 7) == 0;
        Press({ nKey, bShift });
        ASSERT_EQ(field.m_nTotalLines, Lines(field.m_sText)) << i << " " << Shown(field.m_sText);
        ASSERT_GE(field.m_nCursor, 0) << i;
        ASSERT_LE(field.m_nCursor, field.m_sText.GetLength()) << i;
        ASSERT_EQ(field.GetText().Find('\r'), -1) << i;
        ASSERT_GE(field.m_nFirstLine, 0) << i;
        ASSERT_LE(field.m_nFirstLine, field.m_nTotalLines) << i;
    }
}

TEST_F(CUIControlEditMultiLineTest, SetTextEscapeAndEmptying)
{
    CUIControlEditMultiLineNote& field = Editing("hello", 3);
    // The same text only replaces the saved text.
    field.SetText("hello");
    EXPECT_EQ(field.m_nCursor, 3);
    // A new text puts the cursor at 0.
    field.SetText("world");
    EXPECT_EQ(field.m_nCursor, 0);
    // Escape puts back the text of the last SetText and ends the keyboard capture.
    field.m_nCursor = 5;
    Type("abc");
    Press({ VK_RETURN_ });
    EXPECT_STREQ(static_cast<const char*>(field.GetText()), "worldabc\n");
    EXPECT_TRUE(Press({ VK_ESCAPE_ }));
    EXPECT_STREQ(static_cast<const char*>(field.GetText()), "world");
    EXPECT_EQ(field.m_nTotalLines, 1);
    EXPECT_EQ(m_pScreen->m_cUIManager.GetCapture(), nullptr);
    EXPECT_FALSE(field.m_bFocused);
    ASSERT_FALSE(m_pScreen->m_aCalls.empty());
    EXPECT_EQ(m_pScreen->m_aCalls.back(), "disable");

    // Emptying leaves no lines and the view at the top.
    std::string sMany;
    for (int i = 0; i < 20; i++) {
        sMany += "line\n";
    }
    Editing(sMany.c_str(), 0);
    field.m_nCursor = field.m_sText.GetLength();
    field.EnsureCursorVisible();
    EXPECT_EQ(field.m_nTotalLines, 21);
    EXPECT_EQ(field.m_nFirstLine, 13);
    field.ClearText();
    EXPECT_EQ(field.m_nTotalLines, 0);
    EXPECT_EQ(field.m_nFirstLine, 0);
    EXPECT_EQ(field.m_nCursor, 0);
    Editing(sMany.c_str(), 0);
    field.ScrollToEnd();
    EXPECT_EQ(field.m_nFirstLine, 13);
    field.SetText("");
    EXPECT_EQ(field.m_nTotalLines, 0);
    EXPECT_EQ(field.m_nFirstLine, 0);
}

TEST_F(CUIControlEditMultiLineTest, ScrollingKeepsTheFirstLineInRange)
{
    std::string s20;
    for (int i = 0; i < 19; i++) {
        s20 += "l\n";
    }
    s20 += "l";
    struct SCase {
        const char* szName;
        int nStart;
        void (*fnScroll)(CUIControlEditMultiLine&);
        int nFirst;
    };
    const SCase aCases[] = {
        { "line down", 0, [](CUIControlEditMultiLine& f) { f.ScrollLineDown(); }, 1 },
        { "line down at the end", 12, [](CUIControlEditMultiLine& f) { f.ScrollLineDown(); }, 12 },
        { "line up at the top", 0, [](CUIControlEditMultiLine& f) { f.ScrollLineUp(); }, 0 },
        { "line up", 5, [](CUIControlEditMultiLine& f) { f.ScrollLineUp(); }, 4 },
        { "page down by 3", 0, [](CUIControlEditMultiLine& f) { f.ScrollPageDown(3); }, 3 },
        { "page down by more than a page", 0, [](CUIControlEditMultiLine& f) { f.ScrollPageDown(100); }, 8 },
        { "page down near the end", 10, [](CUIControlEditMultiLine& f) { f.ScrollPageDown(8); }, 12 },
        { "page up", 10, [](CUIControlEditMultiLine& f) { f.ScrollPageUp(100); }, 2 },
        { "page up past the top", 3, [](CUIControlEditMultiLine& f) { f.ScrollPageUp(5); }, 0 },
        { "knob at 35 of 70", 0, [](CUIControlEditMultiLine& f) { f.ScrollToPosition(35, 70); }, 6 },
        { "knob with no range", 4, [](CUIControlEditMultiLine& f) { f.ScrollToPosition(35, 0); }, 4 },
        { "knob past the range", 4, [](CUIControlEditMultiLine& f) { f.ScrollToPosition(80, 70); }, 4 },
        { "to the end", 0, [](CUIControlEditMultiLine& f) { f.ScrollToEnd(); }, 12 },
    };
    CUIControlEditMultiLineNote& field = Field();
    field.SetText(s20.c_str());
    ASSERT_EQ(field.m_nTotalLines, 20);
    ASSERT_EQ(field.m_nVisibleLines, 8);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        field.m_nFirstLine = c.nStart;
        field.m_nRenderCount = 0;
        c.fnScroll(field);
        EXPECT_EQ(field.m_nFirstLine, c.nFirst);
        EXPECT_GT(field.m_nRenderCount, 0);
    }
    // A text whose lines all fit never scrolls.
    field.SetText("a\nb");
    field.ScrollLineDown();
    EXPECT_EQ(field.m_nFirstLine, 0);
    field.ScrollPageDown(5);
    EXPECT_EQ(field.m_nFirstLine, 0);
    field.ScrollToEnd();
    EXPECT_EQ(field.m_nFirstLine, 0);
}

TEST_F(CUIControlEditMultiLineTest, PageKeysMoveAPageAndKeepTheColumn)
{
    std::string s30;
    for (int i = 0; i < 30; i++) {
        s30 += "abcdef\n";
    }
    CUIControlEditMultiLineNote& field = Editing(s30.c_str(), 0);
    // Refused on the first page.
    EXPECT_FALSE(Press({ VK_PRIOR_ }));
    // Line 2, column 3.
    field.m_nCursor = 2 * 7 + 3;
    EXPECT_TRUE(Press({ VK_NEXT_ }));
    EXPECT_EQ(field.m_nCursor, 10 * 7 + 3);
    EXPECT_TRUE(Press({ VK_NEXT_ }));
    EXPECT_EQ(field.m_nCursor, 18 * 7 + 3);
    EXPECT_TRUE(Press({ VK_PRIOR_ }));
    EXPECT_EQ(field.m_nCursor, 10 * 7 + 3);
    // Fewer than a page of lines below the cursor: refused.
    field.m_nCursor = 25 * 7;
    field.m_nFirstLine = 20;
    EXPECT_FALSE(Press({ VK_NEXT_ }));
    EXPECT_EQ(field.m_nCursor, 25 * 7);
}

TEST_F(CUIControlEditMultiLineTest, MouseClicksPlaceTheCursorAndDragsSelectAndScroll)
{
    std::string s20;
    for (int i = 0; i < 20; i++) {
        s20 += "abcdefgh\n";
    }
    CUIControlEditMultiLineNote& field = Field();
    field.SetText(s20.c_str());
    // A click inside takes the left-button capture; the text origin is (5, 5).
    EXPECT_TRUE(field.OnLButtonDown(5 + 13, 5 + 12 + 3)); // row 1, x 13: before the third byte
    EXPECT_EQ(m_pScreen->m_cUIManager.GetCapture(), &field);
    EXPECT_EQ(m_pScreen->m_cUIManager.m_nCaptureType, CUIManager::CAPTURE_LBUTTON);
    EXPECT_TRUE(field.m_bFocused);
    EXPECT_EQ(field.m_nCursor, 9 + 2);
    EXPECT_EQ(field.m_nSelAnchor, 11);
    EXPECT_EQ(field.m_nSelEnd, 11);
    // A release on the same place leaves no selection and gives the keyboard capture.
    field.OnLButtonUp(5 + 13, 5 + 15);
    EXPECT_EQ(m_pScreen->m_cUIManager.m_nCaptureType, CUIManager::CAPTURE_KEYBOARD);
    EXPECT_EQ(field.m_nSelEnd, -1);
    EXPECT_EQ(field.m_nCursor, 11);
    EXPECT_FALSE(field.m_bDragging);
    // A Shift click extends from the anchor to the click.
    m_pScreen->m_bShift = TRUE;
    field.OnLButtonDown(5 + 150, 5 + 3 * 12 + 1); // row 3, past the line's end
    m_pScreen->m_bShift = FALSE;
    EXPECT_EQ(field.m_nSelAnchor, 11);
    EXPECT_EQ(field.m_nSelEnd, 3 * 9 + 8);
    EXPECT_TRUE(field.HasSelection());
    field.OnLButtonUp(0, 0);
    EXPECT_TRUE(field.HasSelection());

    // Dragging below the field scrolls one line per move (the row under the bottom edge is row 8),
    // above it one line back per move once the cursor follows the top row.
    field.m_nFirstLine = 0;
    EXPECT_TRUE(field.OnLButtonDown(5 + 1, 5 + 7 * 12 + 1)); // row 7
    EXPECT_EQ(field.m_nSelAnchor, 7 * 9);
    for (int i = 1; i <= 3; i++) {
        field.OnMouseMove(5 + 1, 5 + 200);
        EXPECT_EQ(field.m_nFirstLine, i);
        EXPECT_EQ(field.m_nSelEnd, (i + 8) * 9);
    }
    EXPECT_EQ(field.m_nSelAnchor, 7 * 9);
    field.OnMouseMove(5 + 1, 5 - 20);
    const int nFirst = field.m_nFirstLine;
    for (int i = 1; i <= 2; i++) {
        field.OnMouseMove(5 + 1, 5 - 20);
        EXPECT_EQ(field.m_nFirstLine, nFirst - i);
        EXPECT_EQ(field.m_nSelEnd, (nFirst - i) * 9);
    }
    field.OnLButtonUp(0, 0);
    EXPECT_TRUE(field.HasSelection());
    // No drag without the button.
    field.OnMouseMove(5 + 1, 5 + 200);
    EXPECT_EQ(field.m_nFirstLine, nFirst - 2);

    // A click outside while focused ends the edit and clears the selection.
    EXPECT_TRUE(field.OnLButtonDown(300, 300));
    EXPECT_FALSE(field.HasSelection());
    EXPECT_EQ(m_pScreen->m_cUIManager.GetCapture(), nullptr);
    EXPECT_FALSE(field.m_bFocused);
    // Inactive: no click.
    field.SetActive(FALSE);
    EXPECT_FALSE(field.OnLButtonDown(10, 10));
    EXPECT_FALSE(field.OnRButtonDown(10, 10));
}

TEST_F(CUIControlEditMultiLineTest, EscapeAndCancelRestoreTheTextOfTheLastClick)
{
    const CHU_CONTROL_EDIT info = Record();
    auto* pField = new CUIControlEditMultiLine(m_pPanel.get(), &info, TRUE);
    m_pPanel->AddControl(pField);
    pField->SetText("first");
    pField->OnLButtonDown(5 + 100, 5 + 1);
    pField->OnLButtonUp(5 + 100, 5 + 1);
    EXPECT_EQ(pField->m_nCursor, 5);
    pField->OnKeyDown('X');
    EXPECT_STREQ(static_cast<const char*>(pField->GetText()), "firstx");
    // A second click takes the saved text again.
    pField->OnLButtonDown(5 + 100, 5 + 1);
    pField->OnLButtonUp(5 + 100, 5 + 1);
    pField->OnKeyDown('Y');
    EXPECT_STREQ(static_cast<const char*>(pField->GetText()), "firstxy");
    // A right click outside restores it (this field restores on cancel) and ends the edit.
    EXPECT_TRUE(pField->OnRButtonDown(400, 400));
    EXPECT_STREQ(static_cast<const char*>(pField->GetText()), "firstx");
    EXPECT_FALSE(pField->m_bFocused);
    EXPECT_EQ(m_pScreen->m_cUIManager.GetCapture(), nullptr);
}

TEST_F(CUIControlEditMultiLineTest, LongTextsWrapWithoutLimit)
{
    // A megabyte without a break and one of short paragraphs: typing never stops.
    std::string sLong(1 << 20, 'k');
    CUIControlEditMultiLineNote& field = Editing(sLong.c_str(), 0);
    EXPECT_EQ(field.m_nTotalLines, Lines(field.m_sText));
    EXPECT_GT(field.m_nTotalLines, (1 << 20) / 31);
    EXPECT_TRUE(Press({ VK_END_, FALSE, TRUE }));
    EXPECT_EQ(field.m_nCursor, field.m_sText.GetLength());
    Type("end");
    EXPECT_EQ(field.GetText().GetLength(), (1 << 20) + 3);
    EXPECT_EQ(field.m_nFirstLine, field.m_nTotalLines - field.m_nVisibleLines);
}

TEST_F(CUIControlEditMultiLineTest, CutCopyAndPasteKeepSoftBreaksOutAndLineFeedsIn)
{
    struct SCase {
        const char* szName;
        const char* szText;
        int nCursor;
        int nAnchor; // -1: no selection
        int nSelEnd;
        SKey key;
        const char* szClipboardBefore; // null: empty clipboard
        const char* szClipboardAfter;
        const char* szResult; // GetText
        int nCursorAfter;
    };
    const char* szLong = "aaaaa bbbbb ccccc ddddd eeeee fffff";
    const SCase aCases[] = {
        { "copy the selection", "hello", 3, 1, 3, { 'C', FALSE, TRUE }, nullptr, "el", "hello", 3 },
        { "ctrl+insert copies the whole text with its soft breaks", szLong, 0, -1, -1, { 0x2D, FALSE, TRUE }, nullptr,
            "aaaaa bbbbb ccccc ddddd eeeee \rfffff", szLong, 0 },
        { "cut the selection", "hello", 1, 4, 1, { 'X', FALSE, TRUE }, nullptr, "ell", "ho", 1 },
        { "shift+delete cuts the whole text", "a\nb", 1, -1, -1, { 0x2E, TRUE }, nullptr, "a\nb", "", 0 },
        { "paste keeps line feeds, drops other control bytes, cursor at its start", "ab", 1, -1, -1,
            { 'V', FALSE, TRUE }, "x\r\nyz\x01\x7F", "x\r\nyz\x01\x7F", "ax\nyzb", 1 },
        { "paste over a selection", "abcdef", 4, 1, 4, { 0x2D, TRUE }, "XY", "XY", "aXYef", 1 },
        { "soft breaks pasted back vanish", "", 0, -1, -1, { 'V', FALSE, TRUE }, "aaaaa bbbbb ccccc ddddd eeeee \rfffff",
            "aaaaa bbbbb ccccc ddddd eeeee \rfffff", szLong, 0 },
        { "an empty clipboard pastes nothing", "ab", 1, -1, -1, { 'V', FALSE, TRUE }, nullptr, nullptr, "ab", 1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        PlHookClipboard(TRUE, c.szClipboardBefore);
        CUIControlEditMultiLineNote& field = Editing(c.szText, c.nCursor);
        field.m_nSelAnchor = c.nAnchor;
        field.m_nSelEnd = c.nSelEnd;
        const size_t nBlocks = PlGetGlobalBlockCount();
        EXPECT_TRUE(Press(c.key));
        std::string sClipboard;
        const BOOL bHeld = PlGetHookedClipboard(&sClipboard);
        if (c.szClipboardAfter == nullptr) {
            EXPECT_FALSE(bHeld) << sClipboard;
        } else {
            EXPECT_TRUE(bHeld);
            EXPECT_EQ(sClipboard, c.szClipboardAfter);
        }
        EXPECT_STREQ(static_cast<const char*>(field.GetText()), c.szResult);
        EXPECT_EQ(field.m_nCursor, c.nCursorAfter);
        EXPECT_FALSE(field.HasSelection());
        EXPECT_EQ(field.m_nTotalLines, Lines(field.m_sText));
        // Nothing is left allocated but what the clipboard holds.
        EXPECT_LE(PlGetGlobalBlockCount(), nBlocks + 1);
    }

    // A clipboard that cannot be opened: a paste changes no text, a copy leaves no block behind.
    CUIControlEditMultiLineNote& field = Editing("keep", 2);
    PlHookClipboard(TRUE, "other");
    PlHookClipboardFailures(TRUE, FALSE);
    const size_t nBlocks = PlGetGlobalBlockCount();
    Press({ 'V', FALSE, TRUE });
    Press({ 'C', FALSE, TRUE });
    EXPECT_STREQ(static_cast<const char*>(field.GetText()), "keep");
    EXPECT_EQ(PlGetGlobalBlockCount(), nBlocks);
    // A block the clipboard refuses is freed.
    PlHookClipboardFailures(FALSE, TRUE);
    Press({ 'C', FALSE, TRUE });
    EXPECT_EQ(PlGetGlobalBlockCount(), nBlocks);
    std::string sClipboard;
    EXPECT_TRUE(PlGetHookedClipboard(&sClipboard) == FALSE || sClipboard != "keep");
    PlHookClipboardFailures(FALSE, FALSE);
    PlHookClipboard(FALSE, nullptr);
}

TEST_F(CUIControlEditMultiLineTest, TheInputMethodsResultGoesInAndF4ClosesItsWindow)
{
    PlHookImeContext(1);
    CImeUI& ime = g_pTessel->m_cImeUI;
    CUIControlEditMultiLineNote& field = Editing("ab", 1);
    ime.m_bImeOpen = TRUE;
    ime.m_strResult = "xyz";
    m_pPanel->m_rImeWindow = RECT { 10, 10, 50, 30 };
    m_pPanel->m_pImeFont = &field.m_vfFont;
    // While the window is open any key takes the result string, which is emptied.
    EXPECT_TRUE(Press({ 'Q' }));
    EXPECT_STREQ(static_cast<const char*>(field.GetText()), "axyzb");
    EXPECT_EQ(field.m_nCursor, 4);
    EXPECT_TRUE(ime.m_strResult.IsEmpty());
    EXPECT_TRUE(ime.m_bImeOpen);
    // Nothing to take: no change and no repaint of the field.
    EXPECT_FALSE(Press({ 'Q' }));
    EXPECT_STREQ(static_cast<const char*>(field.GetText()), "axyzb");
    // F4 closes the window and clears the panel's window place.
    ime.m_strResult = "w";
    EXPECT_TRUE(Press({ 0x73 }));
    EXPECT_STREQ(static_cast<const char*>(field.GetText()), "axyzwb");
    EXPECT_FALSE(ime.m_bImeOpen);
    EXPECT_TRUE(IsRectEmpty(&m_pPanel->m_rImeWindow));
    EXPECT_EQ(m_pPanel->m_pImeFont, nullptr);
    PlHookImeContext(-1);
}

TEST_F(CUIControlEditMultiLineTest, DoubleBytePairsAreNeverSplit)
{
    PlHookCodePage(932);
    g_pTessel->m_bDBCSEnabled = TRUE;
    struct SCase {
        const char* szName;
        std::string sText;
        int nCursor;
        std::vector<std::pair<WORD, int>> aSteps; // key, cursor after it
        std::string sResult;
    };
    const SCase aCases[] = {
        { "left across a pair", std::string("a\x82\xA0" "b"), 4, { { VK_LEFT_, 3 }, { VK_LEFT_, 1 }, { VK_LEFT_, 0 } },
            std::string("a\x82\xA0" "b") },
        { "right across a pair, backspace takes it whole", std::string("a\x82\xA0" "b"), 1,
            { { VK_RIGHT_, 3 }, { VK_BACK_, 1 } }, "ab" },
        { "delete takes a pair whole", std::string("a\x82\xA0" "b"), 1, { { VK_DELETE_, 1 } }, "ab" },
        { "a text ending in a lead byte", std::string("ab\x82"), 3,
            { { VK_LEFT_, 2 }, { VK_RIGHT_, 3 }, { VK_BACK_, 2 }, { VK_BACK_, 1 } }, "a" },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CUIControlEditMultiLineNote& field = Editing(c.sText.c_str(), c.nCursor);
        for (const auto& step : c.aSteps) {
            Press({ step.first });
            EXPECT_EQ(field.m_nCursor, step.second);
            EXPECT_EQ(field.m_nTotalLines, Lines(field.m_sText));
        }
        EXPECT_EQ(std::string(static_cast<const char*>(field.GetText())), c.sResult);
    }
    // Wrapping a long run of pairs never cuts inside one.
    std::string sPairs;
    for (int i = 0; i < 200; i++) {
        sPairs += "\x82\xA0";
    }
    CUIControlEditMultiLineNote& field = Editing(sPairs.c_str(), 0);
    const CString& sText = field.m_sText;
    for (int i = 0; i < sText.GetLength(); i++) {
        if (sText[i] == '\r') {
            EXPECT_FALSE(DBCSIsSplitAt(sText, i)) << i;
        }
    }
    g_pTessel->m_bDBCSEnabled = FALSE;
}

} // namespace
