// Tests of the single-line edit field: the US key tables with the case and input modes, refused
// keys, double-byte moves, the clipboard, the history, sideways scrolling, the input method's
// result and where the field draws.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../shell/ScreensFixture.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CUIControlEdit.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "dx/DDraw.h"
#include "win32/Clipboard.h"
#include "win32/TestHooks.h"
#include "win32/VirtualKeys.h"

namespace {

// A screen whose modifier keys the test sets, recording the edit-key switches.
class CEditTestScreen : public CTavrelEngine {
public:
    // The four key queries answer from the fields below, so a test chooses the modifiers without a
    // keyboard. QueryReserved is the one that carries Alt: Press sets m_bAlt for the modifier
    // letter "A".
    BOOL GetShiftKey() override { return m_bShift; }
    BOOL GetCtrlKey() override { return m_bCtrl; }
    BOOL QueryReserved() override { return m_bAlt; }
    BOOL GetCapsLockKey() override { return m_bCaps; }
    // The switch and its argument go into one string, so a test can compare the whole sequence of
    // calls, as in "EnableEditKeys(0)" followed by "DisableEditKeys".
    void EnableEditKeys(SHORT nMode) override
    {
        m_calls.push_back("EnableEditKeys(" + std::to_string(nMode) + ")");
    }
    void DisableEditKeys() override { m_calls.push_back("DisableEditKeys"); }

    BOOL m_bShift = FALSE;
    BOOL m_bCtrl = FALSE;
    BOOL m_bAlt = FALSE;
    BOOL m_bCaps = FALSE;
    std::vector<std::string> m_calls;
};

// A field that records what Enter hands over.
class CRecordingEdit : public CUIControlEdit {
public:
    using CUIControlEdit::CUIControlEdit;
    // The text is copied into a std::string, so the record doesn't depend on sText, which ends
    // with the call.
    void OnEditReturn(CString sText) override { m_returns.push_back(static_cast<const char*>(sText)); }
    std::vector<std::string> m_returns;
};

constexpr WORD KEY_SEMICOLON = 0xBA;
constexpr WORD KEY_SLASH = 0xBF;
constexpr WORD KEY_BACKSLASH = 0xDC;
constexpr WORD KEY_APOSTROPHE = 0xDE;

// One key with its modifiers: "S" Shift, "C" Ctrl, "A" Alt, "L" Caps Lock.
struct Stroke {
    // A virtual-key code, not a character: letters and digits have the codes of 'A' to 'Z' and '0'
    // to '9', and the case of the typed letter comes from pszMods and the field's case mode.
    WORD nKey;
    const char* pszMods;
};

class CUIControlEditTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        // The art is registered before Start(), and the names match the CResRefs that MakeEdit
        // uses. Both text-area mosaics are 150 x 20, so the coordinates in the tests hold with and
        // without the focus.
        Override("UIMONO12.BAM", UiFonts::Mono12().Bam());
        Override("EDBACK.MOS", UiArt::Mos(200, 30, 3).Bytes());
        Override("EDFOCUS.MOS", UiArt::Mos(150, 20, 4).Bytes());
        Override("EDUNFOC.MOS", UiArt::Mos(150, 20, 5).Bytes());
        Override("EDCURS.BAM", UiArt::Cursor().Bam());
        Start();
        m_pScreen = std::make_unique<CEditTestScreen>();
        Activate(m_pScreen.get());
        // The manager is a member of the screen. It gets its pointer back to the screen before the
        // panel and the fields are built on top of it.
        Manager().m_pEngine = m_pScreen.get();
        CHU_PANEL panel;
        panel.nWidth = 640;
        panel.nHeight = 480;
        m_pPanel = std::make_unique<CUIPanel>(&Manager(), &panel);
    }
    void TearDown() override
    {
        // The capture goes first, while the field it may point to still exists. The check covers a
        // SetUp that ended before the screen was made.
        if (m_pScreen) {
            Manager().ClearCapture();
        }
        // Destruction runs against the order of building: the field holds a pointer to the panel,
        // and the panel one to the manager inside the screen. The engine is deselected before the
        // screen goes, so the application isn't left with a pointer to a deleted screen.
        m_pEdit.reset();
        m_pPanel.reset();
        if (HasApp()) {
            App().SelectEngine(nullptr);
        }
        m_pScreen.reset();
        ScreensFixture::TearDown();
    }
    bool HasApp() { return g_pTavrelTessel != nullptr; }
    CUIManager& Manager() { return m_pScreen->m_cUIManager; }

    // The field of the tests: (10, 10), 200 x 30, text offset (5, 5), text-area mosaics 150 x 20.
    CRecordingEdit& MakeEdit(WORD nMax = 8, WORD nCase = 0, WORD nInput = 0, const char* pszText = "",
        BOOL bRestoreOnCancel = FALSE)
    {
        CHU_CONTROL_EDIT info;
        info.nId = 1;
        info.x = 10;
        info.y = 10;
        info.nWidth = 200;
        info.nHeight = 30;
        info.refMosaic[0] = CResRef("EDBACK");
        info.refMosaic[1] = CResRef("EDFOCUS");
        info.refMosaic[2] = CResRef("EDUNFOC");
        info.refCursor = CResRef("EDCURS");
        info.nCursorSequence = 0;
        info.nCursorFrame = 0;
        info.nTextX = 5;
        info.nTextY = 5;
        info.nSecondX = 0xFFFF;
        info.nSecondY = 0xFFFF;
        info.refFont = CResRef(UiFonts::MONO12);
        info.sText = pszText;
        info.nMaxLength = nMax;
        info.nCase = nCase;
        info.nInputKind = nInput;
        // The previous field may still hold the keyboard, and the assignment below deletes it;
        // clearing first keeps the manager from pointing at a dead field.
        Manager().ClearCapture();
        m_pEdit = std::make_unique<CRecordingEdit>(m_pPanel.get(), &info, bRestoreOnCancel);
        // The reference is good until the next MakeEdit, which replaces the field and leaves older
        // references dangling.
        return *m_pEdit;
    }
    // A click in the text area: the field takes the keyboard.
    void Focus()
    {
        // The point (20, 20) lies inside the text area, which starts at (15, 15). This first click
        // puts the cursor at the end of the text, not under the point; the key sequences in the
        // tests count from there. A failed assertion here leaves Focus but not the calling test.
        ASSERT_TRUE(m_pEdit->OnLButtonDown(20, 20));
        ASSERT_EQ(Manager().GetCapture(), m_pEdit.get());
    }
    void Press(const Stroke& stroke)
    {
        const std::string sMods = stroke.pszMods;
        // The flags are set before OnKeyDown because the field asks the screen for them while it
        // handles the key.
        m_pScreen->m_bShift = sMods.find('S') != std::string::npos;
        m_pScreen->m_bCtrl = sMods.find('C') != std::string::npos;
        m_pScreen->m_bAlt = sMods.find('A') != std::string::npos;
        m_pScreen->m_bCaps = sMods.find('L') != std::string::npos;
        m_pEdit->OnKeyDown(stroke.nKey);
        // Released again, so a modifier lasts for one stroke and can't leak into the next one or
        // into a click.
        m_pScreen->m_bShift = m_pScreen->m_bCtrl = m_pScreen->m_bAlt = m_pScreen->m_bCaps = FALSE;
    }
    void Press(std::initializer_list<Stroke> strokes)
    {
        for (const Stroke& s : strokes) {
            Press(s);
        }
    }
    std::string Text() { return static_cast<const char*>(m_pEdit->GetText()); }

    // The back surface's bytes.
    std::vector<BYTE> Surface()
    {
        // DirectDraw wants dwSize filled in before the lock; the other members start at zero and
        // the lock fills them.
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        std::vector<BYTE> aBytes;
        // On failure the result is empty, and two empty results would compare equal, so the
        // failure is recorded here as well.
        if (!Mode()->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
            ADD_FAILURE() << "cannot lock the back surface";
            return aBytes;
        }
        // Rows are lPitch bytes apart, but dwWidth * 2 bytes of each are copied, two per pixel.
        // Padding at the end of a row therefore can't make two equal pictures differ.
        for (DWORD y = 0; y < desc.dwHeight; ++y) {
            const BYTE* pRow
                = static_cast<const BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
            aBytes.insert(aBytes.end(), pRow, pRow + desc.dwWidth * 2);
        }
        Mode()->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        return aBytes;
    }

    std::unique_ptr<CEditTestScreen> m_pScreen;
    std::unique_ptr<CUIPanel> m_pPanel;
    std::unique_ptr<CRecordingEdit> m_pEdit;
};

TEST_F(CUIControlEditTest, KeysTypeTheUsLayoutWithCaseAndInputModes)
{
    struct Case {
        const char* pszName;
        WORD nCase;
        WORD nInput;
        const char* pszStart;
        std::vector<Stroke> strokes;
        const char* pszText;
        // The cursor as a byte index into the text, or -1 once the field no longer has the
        // keyboard, as after Escape.
        int nCursor;
    };
    // Caps Lock and Shift cancel out: 'C' with "L" gives "C", 'D' with "SL" gives "d". Shift acts
    // on the numeric pad as on the digit row, so numeric pad 5 gives "%". The editing moves start
    // at 5 in "hello": two Lefts reach 3, Backspace leaves "helo" at 2, Delete "heo", Home and
    // Delete "eo", and End goes to 2. Escape stays last, because the checks after the loop look at
    // the last field.
    const Case cases[] = {
        { "case from Shift and Caps Lock", 0, 0, "",
            { { 'A', "" }, { 'B', "S" }, { 'C', "L" }, { 'D', "SL" } }, "aBCd", 4 },
        { "digits, shifted digits, numeric pad", 0, 0, "",
            { { '1', "" }, { '1', "S" }, { '0', "S" }, { VK_NUMPAD5, "S" }, { VK_MULTIPLY, "" } }, "1!)%*",
            5 },
        { "numeric pad signs", 0, 0, "",
            { { VK_ADD, "" }, { VK_SUBTRACT, "" }, { VK_DECIMAL, "" }, { VK_DIVIDE, "" } }, "+-./", 4 },
        { "punctuation", 0, 0, "",
            { { KEY_SEMICOLON, "" }, { KEY_SEMICOLON, "S" }, { KEY_BACKSLASH, "" }, { KEY_APOSTROPHE, "S" } },
            ";:\\\"", 4 },
        { "every punctuation key shifted", 0, 0, "",
            { { 0xBB, "S" }, { 0xBC, "S" }, { 0xBD, "S" }, { 0xBE, "S" }, { 0xC0, "S" }, { 0xDB, "S" },
                { 0xDD, "S" } },
            "+<_>~{}", 7 },
        { "lower-case mode", 2, 0, "", { { 'A', "S" } }, "a", 1 },
        { "upper-case mode", 1, 0, "", { { 'A', "" } }, "A", 1 },
        { "input mode 2 refuses letters and spaces", 0, 2, "",
            { { 'A', "" }, { VK_SPACE, "" }, { '5', "" }, { KEY_SLASH, "S" } }, "5?", 2 },
        { "editing moves", 0, 0, "hello",
            { { VK_LEFT, "" }, { VK_LEFT, "" }, { VK_BACK, "" }, { VK_DELETE, "" }, { VK_HOME, "" },
                { VK_DELETE, "" }, { VK_END, "" } },
            "eo", 2 },
        { "insertion in the middle", 0, 0, "ac", { { VK_LEFT, "" }, { 'B', "S" } }, "aBc", 2 },
        { "Escape puts back the text of the click", 0, 0, "old",
            { { 'X', "" }, { VK_BACK, "" }, { VK_ESCAPE, "" } }, "old", -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        MakeEdit(8, c.nCase, c.nInput, c.pszStart);
        Focus();
        for (const Stroke& s : c.strokes) {
            Press(s);
        }
        EXPECT_EQ(Text(), c.pszText);
        EXPECT_EQ(m_pEdit->m_nCursor, c.nCursor);
        Manager().ClearCapture();
    }
    // Escape ended the capture and gave the screen its keys back.
    EXPECT_EQ(m_pScreen->m_calls.back(), "DisableEditKeys");
    EXPECT_FALSE(m_pEdit->m_bFocused);
}

TEST_F(CUIControlEditTest, RefusedKeysChangeNothingAndRepaintNothing)
{
    struct Case {
        const char* pszName;
        WORD nInput;
        const char* pszText;
        Stroke stroke;
        // Tells apart keys that the field drops at once from keys that run through to the repaint
        // without changing anything.
        BOOL bRepaint;
    };
    // The full-field cases use eight characters because the fields here are made with a maximum of
    // 8. The last three rows show that a repaint doesn't imply a change of text or cursor.
    const Case cases[] = {
        { "letter into a full field", 0, "abcdefgh", { 'A', "" }, FALSE },
        { "space into a full field", 0, "abcdefgh", { VK_SPACE, "" }, FALSE },
        { "digit into a full field", 0, "abcdefgh", { '1', "" }, FALSE },
        { "punctuation into a full field", 0, "abcdefgh", { KEY_SEMICOLON, "" }, FALSE },
        { "Ctrl+Shift+C", 0, "abc", { 'C', "CS" }, FALSE },
        { "Alt held", 0, "abc", { 'A', "A" }, FALSE },
        { "Alt held, Backspace", 0, "abc", { VK_BACK, "A" }, FALSE },
        { "Ctrl+A", 0, "abc", { 'A', "C" }, FALSE },
        { "Right at the end", 0, "abc", { VK_RIGHT, "" }, FALSE },
        { "Delete at the end", 0, "abc", { VK_DELETE, "" }, FALSE },
        { "Up without history", 0, "abc", { VK_UP, "" }, FALSE },
        { "Down without history", 0, "abc", { VK_DOWN, "" }, FALSE },
        { "Backspace in an empty field", 0, "", { VK_BACK, "" }, FALSE },
        { "Left in an empty field", 0, "", { VK_LEFT, "" }, FALSE },
        { "Home in an empty field repaints", 0, "", { VK_HOME, "" }, TRUE },
        { "a letter in input mode 2 repaints only", 2, "", { 'A', "" }, TRUE },
        { "an unknown key repaints only", 0, "abc", { VK_F12, "" }, TRUE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        MakeEdit(8, 0, c.nInput, c.pszText);
        Focus();
        // Taking the focus may ask for a repaint too, so the count restarts here and what is read
        // later belongs to the key alone.
        m_pEdit->m_nRenderCount = 0;
        const int nCursor = m_pEdit->m_nCursor;
        Press(c.stroke);
        EXPECT_EQ(Text(), c.pszText);
        EXPECT_EQ(m_pEdit->m_nCursor, nCursor);
        EXPECT_EQ(m_pEdit->m_nRenderCount > 0, c.bRepaint != FALSE);
        Manager().ClearCapture();
    }
}

TEST_F(CUIControlEditTest, DoubleByteMovesNeverSplitAPair)
{
    // In code page 932 the byte 0x82 is a lead byte, so 0x82 0xA0 is one character of two bytes.
    // The code page and the flag are both set before the field is made.
    PlHookCodePage(932);
    App().m_bDBCSEnabled = TRUE;
    // The literal is split because a hex escape takes every hex digit that follows: "\xA0b" would
    // be read as one escape. The bytes are "a" at 0, the pair at 1 and 2, and "b" at 3, which
    // makes the end 4.
    MakeEdit(8, 0, 0,
        "a\x82\xA0"
        "b");
    Focus();
    ASSERT_EQ(m_pEdit->m_nCursor, 4);
    std::vector<int> aCursors;
    for (int i = 0; i < 3; ++i) {
        Press({ VK_LEFT, "" });
        aCursors.push_back(m_pEdit->m_nCursor);
    }
    // From 4 the moves go to 3, then over the pair to 1, then to 0. Index 2, between the two
    // bytes, is not a valid place for the cursor.
    EXPECT_EQ(aCursors, (std::vector<int> { 3, 1, 0 }));
    Press({ VK_RIGHT, "" });
    Press({ VK_RIGHT, "" });
    EXPECT_EQ(m_pEdit->m_nCursor, 3) << "Right from 1 steps over the pair";
    // From 3 Backspace takes bytes 1 and 2 together, so the cursor drops by two to 1.
    Press({ VK_BACK, "" });
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(m_pEdit->m_nCursor, 1);

    m_pEdit->SetText("\x82\xA0"
                     "c");
    Press({ VK_HOME, "" });
    Press({ VK_DELETE, "" });
    EXPECT_EQ(Text(), "c") << "Delete removes the whole pair";

    // A text ending in a lead byte: what is inserted after it pairs up with it, and the cursor
    // does not stay between the two.
    PlHookClipboard(TRUE, "V");
    // SetText puts the cursor at the end, 2, and a paste doesn't move it. The byte 'V' (0x56) is a
    // valid trail byte, so 0x82 and 'V' now form a pair at 1 and 2, and the cursor falls back to
    // its start, 1.
    m_pEdit->SetText("x\x82");
    Press({ 'V', "C" });
    EXPECT_EQ(Text(), "x\x82V");
    EXPECT_EQ(m_pEdit->m_nCursor, 1);
    App().m_bDBCSEnabled = FALSE;
}

TEST_F(CUIControlEditTest, PasteIsBoundedAndCleanedAndCopyPutsTheWholeText)
{
    struct Case {
        const char* pszName;
        BOOL bDBCS;
        const char* pszStart;
        int nLefts;
        const char* pszClip; // UTF-8
        const char* pszText;
        int nCursor;
    };
    // In the first case "abc" leaves room for 5 of 8 bytes. CR and LF are dropped without using up
    // room, so "x", "y" and three "z" go in. In the pair case "x" leaves 7 bytes: three pairs take
    // 6, and the last byte stays unused. The cursor keeps its place before the pasted text in all
    // of them.
    const Case cases[] = {
        { "held to the room left, control bytes dropped", FALSE, "abc", 0, "x\r\nyzzzzzzzzz", "abcxyzzz", 3 },
        { "inserted at the cursor, which stays", FALSE, "ad", 1, "bc", "abcd", 1 },
        { "a full field takes nothing", FALSE, "abcdefgh", 0, "x", "abcdefgh", 8 },
        { "DEL and tabs dropped", FALSE, "", 0, "a\x7F\tb", "ab", 0 },
        // Hiragana ka is two bytes in the Japanese code page: three fit in 7 bytes, not a fourth half.
        { "never half a pair", TRUE, "x", 0, "\xE3\x81\x8B\xE3\x81\x8B\xE3\x81\x8B\xE3\x81\x8B",
            "x\x82\xA9\x82\xA9\x82\xA9", 1 },
        { "no text on the clipboard", FALSE, "abc", 0, nullptr, "abc", 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The clipboard text is given as UTF-8 and reaches the field in this code page, so the
        // page must be in place before the paste.
        PlHookCodePage(c.bDBCS ? 932 : 1252);
        App().m_bDBCSEnabled = c.bDBCS;
        PlHookClipboard(TRUE, c.pszClip);
        MakeEdit(8, 0, 0, c.pszStart);
        Focus();
        for (int i = 0; i < c.nLefts; ++i) {
            Press({ VK_LEFT, "" });
        }
        Press({ 'V', "C" });
        EXPECT_EQ(Text(), c.pszText);
        EXPECT_EQ(m_pEdit->m_nCursor, c.nCursor);
        // Shift+Insert pastes the same way.
        if (c.pszClip != nullptr && !c.bDBCS) {
            // Home and End put the cursor at the end whatever SetText did with it, so this paste
            // starts from the same place as the first one.
            m_pEdit->SetText(c.pszStart);
            Press({ VK_HOME, "" });
            Press({ VK_END, "" });
            for (int i = 0; i < c.nLefts; ++i) {
                Press({ VK_LEFT, "" });
            }
            Press({ VK_INSERT, "S" });
            EXPECT_EQ(Text(), c.pszText);
        }
        Manager().ClearCapture();
    }
    App().m_bDBCSEnabled = FALSE;

    // Copy puts the whole text, wherever the cursor is, with Ctrl+C and Ctrl+Insert.
    PlHookCodePage(1252);
    for (WORD nKey : { static_cast<WORD>('C'), static_cast<WORD>(VK_INSERT) }) {
        // The clipboard starts without text, so whatever is read back was put there by this copy.
        PlHookClipboard(TRUE, nullptr);
        MakeEdit(8, 0, 0, "caf\xE9");
        Focus();
        Press({ VK_HOME, "" });
        Press({ nKey, "C" });
        std::string sClip;
        ASSERT_TRUE(PlGetHookedClipboard(&sClip));
        // The byte 0xE9 of code page 1252 becomes the two bytes 0xC3 0xA9 in UTF-8, which shows
        // that the copy converts the text and doesn't hand over raw bytes.
        EXPECT_EQ(sClip, "caf\xC3\xA9");
        Manager().ClearCapture();
    }

    // Without a clipboard a paste and a copy change nothing.
    PlHookClipboard(TRUE, "keep");
    // The first argument takes the clipboard away, the second makes it refuse the block. That
    // "keep" survives shows that a failed copy doesn't empty the clipboard first.
    PlHookClipboardFailures(TRUE, FALSE);
    MakeEdit(8, 0, 0, "abc");
    Focus();
    Press({ 'V', "C" });
    Press({ 'C', "C" });
    EXPECT_EQ(Text(), "abc");
    std::string sClip;
    ASSERT_TRUE(PlGetHookedClipboard(&sClip));
    EXPECT_EQ(sClip, "keep");

    // A block the clipboard refuses is freed.
    PlHookClipboardFailures(FALSE, TRUE);
    // Windows takes over a global block only when the clipboard accepts it; after a refusal it
    // still belongs to the caller. An unchanged count means that the field released it.
    const size_t nBlocks = PlGetGlobalBlockCount();
    Press({ 'C', "C" });
    EXPECT_EQ(PlGetGlobalBlockCount(), nBlocks);
}

TEST_F(CUIControlEditTest, EnterStoresHistoryThatUpAndDownBrowse)
{
    CRecordingEdit& edit = MakeEdit(8);
    // Both members are changed before the focus is taken: ten history entries, and a field that
    // keeps the keyboard on Enter so the lines can follow each other without another click.
    edit.m_nHistoryCount = 10;
    edit.m_bDropFocusOnEnter = 0;
    Focus();
    for (const char* psz : { "a", "b", "b" }) {
        edit.SetText(psz);
        Press({ VK_RETURN, "" });
        EXPECT_EQ(Text(), psz) << "Enter keeps the text";
    }
    // OnEditReturn runs for the repeated "b" too; dropping the duplicate concerns the history, not
    // what is handed over.
    EXPECT_EQ(edit.m_returns, (std::vector<std::string> { "a", "b", "b" }));
    EXPECT_EQ(std::string(edit.m_aHistory[0]), "b");
    EXPECT_EQ(std::string(edit.m_aHistory[1]), "a");
    EXPECT_TRUE(edit.m_aHistory[2].IsEmpty()) << "the same line twice is stored once";

    // Entry 0 is the line just entered, "b", so the first Up goes on to entry 1, "a". SetText and
    // Enter leave the browsing at the newest entry.
    Press({ VK_UP, "" });
    EXPECT_EQ(Text(), "a");
    EXPECT_EQ(edit.m_nCursor, 1);
    // Restarted after the successful Up, so the zero below proves that the refused one asks for no
    // repaint.
    edit.m_nRenderCount = 0;
    Press({ VK_UP, "" });
    EXPECT_EQ(Text(), "a") << "no older entry";
    EXPECT_EQ(edit.m_nRenderCount, 0);
    Press({ VK_DOWN, "" });
    EXPECT_EQ(Text(), "b");
    EXPECT_EQ(Manager().GetCapture(), &edit) << "this field keeps the keyboard on Enter";

    // Eleven lines keep the ten newest.
    for (int i = 0; i < 11; ++i) {
        // The lines run from "c" to "m", newest at index 0. With ten places the last holds "d",
        // and "c" has dropped out along with the older "a" and "b".
        edit.SetText(CString(static_cast<char>('c' + i)));
        Press({ VK_RETURN, "" });
    }
    EXPECT_EQ(std::string(edit.m_aHistory[0]), "m");
    EXPECT_EQ(std::string(edit.m_aHistory[9]), "d");

    // A plain field (history 1) ignores Up; Enter ends its capture.
    CRecordingEdit& plain = MakeEdit(8, 0, 0, "x");
    Focus();
    Press({ VK_RETURN, "" });
    EXPECT_EQ(plain.m_returns, (std::vector<std::string> { "x" }));
    EXPECT_EQ(Manager().GetCapture(), nullptr);
    EXPECT_FALSE(plain.m_bFocused);
    // Enter took the keyboard away, so the field needs a new click before Up can reach it. The
    // text is "y" while "x" was entered, so a recall would show.
    Focus();
    plain.SetText("y");
    Press({ VK_UP, "" });
    EXPECT_EQ(Text(), "y");
}

TEST_F(CUIControlEditTest, TheCursorStaysInViewAndClicksPlaceIt)
{
    // The maximum of 40 leaves room for the 30 characters below, so the view is limited by the
    // width and not by the length.
    CRecordingEdit& edit = MakeEdit(40);
    Focus();
    EXPECT_EQ(m_pScreen->m_calls, (std::vector<std::string> { "EnableEditKeys(0)" }));
    edit.SetText("abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(edit.m_nCursor, 30);
    // 148 px of room hold 24 characters of 6 px.
    EXPECT_EQ(edit.m_nFirstVisible, 6);
    // The view follows the cursor no further than needed: Home brings the first visible index down
    // to 0, and End brings it back to 30 - 24 = 6.
    Press({ VK_HOME, "" });
    EXPECT_EQ(edit.m_nFirstVisible, 0);
    Press({ VK_END, "" });
    EXPECT_EQ(edit.m_nFirstVisible, 6);
    for (int i = 0; i < 7; ++i) {
        Press({ VK_LEFT, "" });
    }
    EXPECT_EQ(edit.m_nCursor, 23);
    EXPECT_EQ(edit.m_nFirstVisible, 6) << "moving left inside the view scrolls nothing";

    // A click in the focused text area: before the character under the point, from the first
    // visible one; the text area starts at x 15.
    struct Click {
        int x;
        int nCursor;
    };
    // The index is 6 + (x - 15) / 6, rounded down: x 20 gives 6 + 0, x 21 gives 6 + 1, x 27 gives
    // 6 + 2. At x 164, the last column of the text area, 149 / 6 is 24, which gives 30, the end of
    // the text.
    for (const Click& c :
        { Click { 15, 6 }, Click { 20, 6 }, Click { 21, 7 }, Click { 27, 8 }, Click { 164, 30 } }) {
        SCOPED_TRACE(c.x);
        EXPECT_TRUE(edit.OnLButtonDown(c.x, 20));
        EXPECT_EQ(edit.m_nCursor, c.nCursor);
    }

    // A click outside ends the editing; the text stays without restore-on-cancel.
    EXPECT_TRUE(edit.OnLButtonDown(300, 300));
    EXPECT_EQ(Manager().GetCapture(), nullptr);
    EXPECT_EQ(edit.m_nCursor, -1);
    EXPECT_EQ(Text(), "abcdefghijklmnopqrstuvwxyz0123");
    // Tested after the capture is gone, so the refusal comes from the inactive state alone.
    edit.SetActive(FALSE);
    EXPECT_FALSE(edit.OnLButtonDown(20, 20)) << "an inactive field takes no click";
}

TEST_F(CUIControlEditTest, AClickOutsideEndsTheEditingAndMayPutTheTextBack)
{
    struct Case {
        const char* pszName;
        BOOL bRestore;
        BOOL bRight;
        const char* pszText;
    };
    const Case cases[] = {
        { "left, kept", FALSE, FALSE, "oldx" },
        { "left, restored", TRUE, FALSE, "old" },
        { "right, kept", FALSE, TRUE, "oldx" },
        { "right, restored", TRUE, TRUE, "old" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The screen serves all four cases, and the whole list is compared below, so calls of the
        // case before must not remain.
        m_pScreen->m_calls.clear();
        CRecordingEdit& edit = MakeEdit(8, 0, 0, "old", c.bRestore);
        Focus();
        // Typed at the end of "old" this gives "oldx", so a kept text and a restored one can be
        // told apart.
        Press({ 'X', "" });
        // A right click inside the text area changes nothing.
        EXPECT_TRUE(edit.OnRButtonDown(20, 20));
        EXPECT_EQ(Manager().GetCapture(), &edit);
        // The point (5, 5) is outside the control as well, whose corner is at (10, 10). The click
        // still counts as handled, because the field has the keyboard.
        EXPECT_TRUE(c.bRight ? edit.OnRButtonDown(5, 5) : edit.OnLButtonDown(5, 5));
        EXPECT_EQ(Text(), c.pszText);
        EXPECT_EQ(Manager().GetCapture(), nullptr);
        EXPECT_FALSE(edit.m_bFocused);
        EXPECT_EQ(m_pScreen->m_calls, (std::vector<std::string> { "EnableEditKeys(0)", "DisableEditKeys" }));
        // Without the keyboard a click outside does nothing.
        EXPECT_TRUE(edit.OnLButtonDown(5, 5));
        EXPECT_EQ(m_pScreen->m_calls.size(), 2u);
    }
}

TEST_F(CUIControlEditTest, TheInputMethodsResultIsInsertedAndF4AtTheMaximumCloses)
{
    PlHookCodePage(932);
    PlHookLanguageId(0x411);
    PlHookImeContext(1);
    App().m_bDBCSEnabled = TRUE;
    App().m_bIMEEnabled = TRUE;
    CRecordingEdit& edit = MakeEdit(6, 0, 0, "ab");
    Focus();
    // The cursor goes to 1, between "a" and "b", so the result has to be inserted and not
    // appended.
    Press({ VK_LEFT, "" });
    Press({ VK_F3, "" });
    ASSERT_TRUE(App().m_cImeUI.m_bImeOpen);
    EXPECT_EQ(m_pPanel->m_pImeFont, &edit.m_vfFont);

    // The result is planted directly in the input method's object; the next key pressed makes the
    // field fetch it.
    App().m_cImeUI.m_strResult = "\x82\xA9";
    Press({ VK_PROCESSKEY, "" });
    EXPECT_EQ(Text(),
        "a\x82\xA9"
        "b");
    // The cursor moves past the inserted pair, from 1 to 3, where a paste would have left it at 1.
    EXPECT_EQ(edit.m_nCursor, 3);
    EXPECT_TRUE(App().m_cImeUI.GetResultText().IsEmpty()) << "taken once";

    // The text is cut to the maximum, without half a pair; the cursor stops at the end.
    App().m_cImeUI.m_strResult = "\x82\xA9\x82\xA9";
    // Inserting at 3 would give 8 bytes: "a", three pairs and "b". The maximum is 6, but byte 6
    // would be the first half of the third pair, so the cut falls at 5 and "b" is lost. The cursor
    // would land on 7 and is held to 5.
    Press({ VK_PROCESSKEY, "" });
    EXPECT_EQ(Text(), "a\x82\xA9\x82\xA9");
    EXPECT_EQ(edit.m_nCursor, 5);
    App().m_cImeUI.m_strResult = "z";
    // A waiting result takes the place of the key: "z" is inserted and no letter is typed for 'A'.
    // The text now has 6 bytes, the maximum.
    Press({ 'A', "" });
    EXPECT_EQ(Text(), "a\x82\xA9\x82\xA9z");

    // At the maximum: keys are swallowed, the result waits, and F4 closes the window and
    // forgets its rectangle.
    App().m_cImeUI.m_strResult = "y";
    Press({ 'A', "" });
    EXPECT_EQ(Text(), "a\x82\xA9\x82\xA9z");
    EXPECT_EQ(std::string(App().m_cImeUI.GetResultText()), "y");
    // A rectangle that isn't empty, so that its clearing by F4 can be seen.
    m_pPanel->m_rImeWindow = RECT { 1, 2, 3, 4 };
    Press({ VK_F4, "" });
    EXPECT_FALSE(App().m_cImeUI.m_bImeOpen);
    EXPECT_EQ(m_pPanel->m_rImeWindow.right, 0);
    EXPECT_EQ(m_pPanel->m_pImeFont, nullptr);

    // Losing the keyboard closes an open window.
    Press({ VK_F3, "" });
    ASSERT_TRUE(App().m_cImeUI.m_bImeOpen);
    // The capture is taken away through the manager, without a key or a click, so the closing must
    // come from the field's own handling of the loss.
    Manager().SetCapture(nullptr, CUIManager::CAPTURE_KEYBOARD);
    EXPECT_FALSE(App().m_cImeUI.m_bImeOpen);
    App().m_bDBCSEnabled = FALSE;
    App().m_bIMEEnabled = FALSE;
}

TEST_F(CUIControlEditTest, DrawsTheBackgroundTheFieldTheTextAndTheCursorWhereExpected)
{
    CRecordingEdit& edit = MakeEdit(8, 0, 0, "abc");
    // A clip rectangle of the whole screen, so no part of the field is cut off.
    edit.m_rClip = RECT { 0, 0, 640, 480 };
    Focus();
    ASSERT_EQ(edit.m_nCursor, 3);
    EXPECT_TRUE(edit.NeedRender());
    // The same fill precedes the reference drawing, so pixels that neither drawing touches are
    // equal.
    Fill(0x1234);
    ASSERT_TRUE(edit.Render(FALSE));
    const std::vector<BYTE> aDrawn = Surface();

    // The reference: the background at the control's corner (10, 10), the focused field at
    // (15, 15), the text rectangle (16, 16) 147 x 17 with the line's top at 18 and its baseline at
    // 27, and the cursor at (34, 18) after three 6-px characters.
    Fill(0x1234);
    CVidMosaic background(CResRef("EDBACK"), FALSE);
    CVidMosaic field(CResRef("EDFOCUS"), FALSE);
    const RECT rAll = { 0, 0, 640, 480 };
    ASSERT_TRUE(background.Render(0, 10, 10, RECT { 0, 0, 200, 30 }, rAll, 0, FALSE));
    ASSERT_TRUE(field.Render(0, 15, 15, RECT { 0, 0, 150, 20 }, rAll, 0, FALSE));
    CVidFont font;
    font.SetResRef(CResRef(UiFonts::MONO12), FALSE, TRUE);
    // The font has to match the field's own in resource and colors, since the pictures are
    // compared byte for byte.
    font.SetColor(RGB(200, 200, 200), RGB(60, 60, 60), TRUE);
    CVidCell cursor(CResRef("EDCURS"), FALSE);
    const RECT rText = { 16, 16, 163, 33 };
    // Within the lock, coordinates count from the rectangle's corner (16, 16). The baseline 27
    // becomes 11, the cursor at (34, 18) becomes (18, 2), and the clip is the rectangle's own
    // size, 163 - 16 by 33 - 16.
    ASSERT_TRUE(Mode()->BKLock(rText));
    const RECT rLocal = { 0, 0, 147, 17 };
    Mode()->TextOut(&font, CString("abc"), 0, 27 - 16, rLocal, 0, FALSE);
    cursor.RealizePalette(1);
    Mode()->BKRender(&cursor, 34 - 16, 18 - 16, rLocal, FALSE, 0);
    // The lock is released before Surface() locks the same back surface to read it.
    Mode()->BKUnlock();
    EXPECT_TRUE(Surface() == aDrawn) << "the field differs from the reference";

    // Twice drawn, then clean; unfocused, no cursor and the other field image.
    EXPECT_TRUE(edit.Render(FALSE));
    EXPECT_FALSE(edit.Render(FALSE));
    // Giving up the capture and the focus makes the clean field dirty again, which is why
    // Render(FALSE) succeeds below without being forced.
    Manager().ClearCapture();
    edit.KillFocus();
    Fill(0x1234);
    ASSERT_TRUE(edit.Render(FALSE));
    EXPECT_FALSE(Surface() == aDrawn);
    Fill(0x1234);
    // TRUE forces the drawing of a clean field, so the refusal below can't be put down to there
    // being nothing to repaint.
    edit.SetActive(FALSE);
    EXPECT_FALSE(edit.Render(TRUE)) << "an inactive field draws nothing";
}

} // namespace
