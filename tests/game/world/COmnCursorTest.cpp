// COmnCursor and its tooltip scroll on a 32-bit display: picture cursors, scroll arrows, item
// icons, grey, the tooltip's key text and lines, its unrolling and its drawing as the pointer.
#include "COmnCursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "FontBamBuilder.h"
#include "UiTestBed.h"

namespace {

// A BAM whose sequences hold the given frame counts, frame f of sequence s w x h in index
// (s * 5 + f) % 200 + 20, centre (0, 0).
std::vector<BYTE> Bam(const std::vector<std::pair<int, CSize>>& aSequences)
{
    BamBuilder bam;
    for (size_t s = 0; s < aSequences.size(); s++) {
        std::vector<WORD> aFrames;
        for (int f = 0; f < aSequences[s].first; f++) {
            BamFrameSpec frame;
            frame.nWidth = static_cast<WORD>(aSequences[s].second.cx);
            frame.nHeight = static_cast<WORD>(aSequences[s].second.cy);
            frame.aPixels.assign(
                size_t(frame.nWidth) * frame.nHeight, static_cast<BYTE>((s * 5 + f) % 200 + 20));
            frame.eStore = BamFrameSpec::PLAIN;
            aFrames.push_back(bam.AddFrame(frame));
        }
        bam.AddSequence(aFrames);
    }
    return bam.Bam();
}

// The scroll's pieces: a 128 x 20 middle, a left end of 3 frames 10 x 24, a right end of 3
// frames 12 x 24.
const LONG LEFT_END = 10;
const LONG RIGHT_END = 12;
const LONG SCROLL_HEIGHT = 24;
const LONG HALF_ENDS = LEFT_END / 2 + RIGHT_END / 2;

// Talk-table entries of the tests.
const STRREF STRREF_GO = 5;
const STRREF STRREF_EMPTY = 6;

// The key-map entries of the tests: 10 'q', 11 a space, 12 'w' with Ctrl, 13 nothing.
void SetKeys(COmnGame& game)
{
    game.m_pKeymap[10] = 'q';
    game.m_pKeymap[11] = ' ';
    game.m_pKeymap[12] = 'w';
    game.m_pKeymapFlags[12] = 1;
    game.m_pKeymap[13] = 0;
}

// A bed with a cursor of its own: it holds resources of the application, so it goes before the
// application does.
struct CursorBed {
    ~CursorBed()
    {
        if (pBed != nullptr) {
            pBed->App().m_pObjectCursor = &pBed->Cursor();
        }
        pCursor.reset();
        pBed.reset();
    }
    COmnCursor& Cursor() { return *pCursor; }

    std::unique_ptr<UiTestBed> pBed;
    std::unique_ptr<COmnCursor> pCursor;
};

// A bed with the cursor art, the tooltip font, talk-table texts (3587 only when bCtrlText) and the
// item icon "DMICON" ("NOICON" too when bNoIcon).
std::unique_ptr<CursorBed> StartBed(BOOL bCtrlText, BOOL bNoIcon)
{
    auto pHolder = std::make_unique<CursorBed>();
    pHolder->pBed = std::make_unique<UiTestBed>();
    UiTestBed* pBed = pHolder->pBed.get();
    std::vector<std::pair<int, CSize>> aCursors;
    for (int s = 0; s < 48; s++) {
        aCursors.push_back({ 1, CSize(8, 8) });
    }
    pBed->Override("CURSORS.BAM", Bam(aCursors));
    std::vector<std::pair<int, CSize>> aArrows;
    for (int s = 0; s < 8; s++) {
        aArrows.push_back({ 2, CSize(6, 6) });
    }
    pBed->Override("CURSARW.BAM", Bam(aArrows));
    pBed->Override("TOOLSCRL.BAM",
        Bam({ { 1, CSize(128, 20) }, { 3, CSize(LEFT_END, SCROLL_HEIGHT) },
            { 3, CSize(RIGHT_END, SCROLL_HEIGHT) } }));
    pBed->Override("TOOLFONT.BAM", FontBamBuilder::Fixed().Bam());
    pBed->Override("DMICON.BAM", Bam({ { 2, CSize(16, 16) } }));
    if (bNoIcon) {
        pBed->Override("NOICON.BAM", Bam({ { 1, CSize(16, 16) } }));
    }
    pBed->Text(STRREF_GO, "Go");
    if (bCtrlText) {
        pBed->Text(COmnCursor::STRREF_CTRL, "C-");
    }
    pBed->Start();
    pHolder->pCursor = std::make_unique<COmnCursor>();
    pBed->App().m_pObjectCursor = pHolder->pCursor.get();
    pHolder->Cursor().LoadCursors();
    SetKeys(pBed->Game());
    return pHolder;
}

std::vector<std::string> Lines(COmnCursor& cursor)
{
    return { static_cast<const char*>(cursor.m_vcToolTip.m_sLines[0]),
        static_cast<const char*>(cursor.m_vcToolTip.m_sLines[1]) };
}

} // namespace

// Picture cursors take their sequence (the next one while pressed) at each update; a repeated
// call changes nothing but switches grey off; the arrows follow the scroll direction; an odd or
// unknown number and an invisible cursor give the mode no pointer.
TEST(COmnCursorTest, PictureCursorsArrowsGreyAndVisibility)
{
    auto pHolder = StartBed(TRUE, FALSE);
    UiTestBed* pBed = pHolder->pBed.get();
    COmnCursor& cursor = pHolder->Cursor();
    CVidMode* pMode = pBed->Mode();
    EXPECT_TRUE(cursor.m_bVisible);

    struct Case {
        INT nCursor;
        BOOL bPressed;
        WORD nSequence;
    };
    for (const Case& c :
        { Case { 0, FALSE, 0 }, Case { 6, FALSE, 6 }, Case { 6, TRUE, 7 }, Case { 46, TRUE, 47 } }) {
        SCOPED_TRACE(testing::Message() << c.nCursor << (c.bPressed ? " pressed" : ""));
        cursor.SetCursor(c.nCursor, FALSE, -1);
        cursor.m_bPressed = c.bPressed;
        cursor.ApplyToVidMode(pMode);
        EXPECT_EQ(pMode->GetPointer(), &cursor.m_vcCursors);
        EXPECT_EQ(cursor.m_vcCursors.m_nCurrentSequence, c.nSequence);
        EXPECT_TRUE(pMode->m_bPointerVisible);
    }
    cursor.m_bPressed = FALSE;

    // The same cursor again: the frame stays, grey goes off.
    cursor.m_vcCursors.SetFrame(3);
    cursor.SetGreyScale(TRUE);
    EXPECT_EQ(cursor.m_vcCursors.GetTintColor(), COmnCursor::GREY_TINT);
    EXPECT_EQ(pMode->m_dwPointerFlags & COmnCursor::GREY_FLAGS, COmnCursor::GREY_FLAGS);
    cursor.SetCursor(46, FALSE, -1);
    EXPECT_EQ(cursor.m_vcCursors.m_nCurrentFrame, 3);
    EXPECT_EQ(cursor.m_vcCursors.GetTintColor(), 0xFFFFFFu);
    EXPECT_EQ(pMode->m_dwPointerFlags & COmnCursor::GREY_FLAGS, 0u);
    // Another number beside it, or force: frame 0 again.
    cursor.SetCursor(46, FALSE, 3);
    EXPECT_EQ(pMode->GetPointerNumber(), 3);
    EXPECT_EQ(cursor.m_vcCursors.m_nCurrentFrame, 0);
    // Force re-applies a pointer the mode lost.
    pMode->SetPointer(NULL, FALSE, 3);
    cursor.SetCursor(46, FALSE, 3);
    EXPECT_EQ(pMode->GetPointer(), nullptr);
    cursor.SetCursor(46, TRUE, 3);
    EXPECT_EQ(pMode->GetPointer(), &cursor.m_vcCursors);

    // Scroll arrows: direction to sequence, one frame per update.
    const WORD aArrow[9] = { 2, 1, 0, 7, 6, 5, 4, 3, 3 };
    for (INT d = 0; d < 9; d++) {
        SCOPED_TRACE(d);
        cursor.m_nScrollDirection = d;
        cursor.SetCursor(100, TRUE, -1);
        EXPECT_EQ(pMode->GetPointer(), &cursor.m_vcArrows);
        EXPECT_EQ(cursor.m_vcArrows.m_nCurrentSequence, aArrow[d]);
        const SHORT nFrame = cursor.m_vcArrows.m_nCurrentFrame;
        cursor.ApplyToVidMode(pMode);
        EXPECT_EQ(cursor.m_vcArrows.m_nCurrentFrame, nFrame + 1);
        EXPECT_EQ(cursor.GetCurrentCell(), &cursor.m_vcArrows);
    }

    // An odd number shows nothing; so does an invisible cursor.
    cursor.SetCursor(7, FALSE, -1);
    cursor.ApplyToVidMode(pMode);
    EXPECT_EQ(pMode->GetPointer(), nullptr);
    cursor.SetCursor(0, FALSE, -1);
    cursor.m_bVisible = FALSE;
    cursor.ApplyToVidMode(pMode);
    EXPECT_EQ(pMode->GetPointer(), nullptr);
    EXPECT_FALSE(pMode->m_bPointerVisible);
}

// An item icon goes onto the pointer (animated when asked); a missing icon falls back to
// "NOICON", and without that to cursor 0.
TEST(COmnCursorTest, ItemIconsFallBackToNoIconThenToTheNormalCursor)
{
    for (BOOL bNoIcon : { TRUE, FALSE }) {
        SCOPED_TRACE(bNoIcon ? "with NOICON" : "without NOICON");
        auto pHolder = StartBed(TRUE, bNoIcon);
        UiTestBed* pBed = pHolder->pBed.get();
        COmnCursor& cursor = pHolder->Cursor();
        CVidMode* pMode = pBed->Mode();
        cursor.SetCursor(4, FALSE, -1);
        EXPECT_EQ(cursor.SetItemPointer(CResRef("DMICON"), TRUE, 2), 4);
        EXPECT_EQ(pMode->GetPointer(), &cursor.m_vcItem);
        EXPECT_EQ(pMode->GetPointerNumber(), 2);
        EXPECT_EQ(cursor.m_vcItem.m_cResCell.GetResRef(), CResRef("DMICON"));
        cursor.ApplyToVidMode(pMode);
        EXPECT_EQ(cursor.m_vcItem.m_nCurrentFrame, 1);
        EXPECT_EQ(cursor.GetCurrentCell(), &cursor.m_vcItem);

        EXPECT_EQ(cursor.SetItemPointer(CResRef("GONE"), FALSE, -1), 102);
        if (bNoIcon) {
            EXPECT_EQ(cursor.m_nCurrentCursor, 102);
            EXPECT_EQ(cursor.m_vcItem.m_cResCell.GetResRef(), CResRef("NOICON"));
            EXPECT_EQ(pMode->GetPointer(), &cursor.m_vcItem);
        } else {
            EXPECT_EQ(cursor.m_nCurrentCursor, 0);
            EXPECT_EQ(pMode->GetPointer(), &cursor.m_vcCursors);
        }
    }
}

// The tooltip of a control: the key bound to it (with the Ctrl text or "CTRL-") and " : " before
// the text when the game shows keys; free text alone, after the strref's text, or split at its
// line break. A strref of -1 (with no text) changes nothing.
TEST(COmnCursorTest, TooltipTextWithKeysAndFreeText)
{
    for (BOOL bCtrlText : { TRUE, FALSE }) {
        SCOPED_TRACE(bCtrlText ? "Ctrl text" : "no Ctrl text");
        auto pHolder = StartBed(bCtrlText, FALSE);
        UiTestBed* pBed = pHolder->pBed.get();
        COmnCursor& cursor = pHolder->Cursor();
        COmnGame& game = pBed->Game();
        // Room for every line of the cases.
        cursor.m_vcToolTip.m_nMaxWidth = 400;
        const std::string sCtrl = bCtrlText ? "C-" : "CTRL-";

        struct Case {
            const char* szName;
            BOOL bKeys;
            STRREF strref;
            SHORT nKey1, nKey2;
            const char* szPrefix;
            std::string sLine;
        };
        const Case cases[] = {
            { "keys off", FALSE, STRREF_GO, 10, -1, "P", "Go" },
            { "key 1", TRUE, STRREF_GO, 10, 12, "P", "q : Go" },
            { "space: key 2 with Ctrl", TRUE, STRREF_GO, 11, 12, "P", sCtrl + "w : Go" },
            { "no key: the prefix", TRUE, STRREF_GO, -1, -1, "P", "P : Go" },
            { "no key, no prefix", TRUE, STRREF_GO, 13, -1, "", "Go" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.szName);
            game.m_cOptions.m_bHotkeysOnToolTips = c.bKeys;
            game.m_nIconIndex = 4;
            cursor.SetCursor(0, FALSE, -1);
            STRREF strref = c.strref;
            cursor.SetToolTip(&strref, nullptr, c.nKey1, c.nKey2, CString(c.szPrefix));
            EXPECT_EQ(Lines(cursor), (std::vector<std::string> { c.sLine, "" }));
            EXPECT_EQ(cursor.m_vcToolTip.m_nTextWidth, static_cast<SHORT>(10 * c.sLine.size() + 8));
            EXPECT_EQ(cursor.m_nCurrentCursor, 101);
            EXPECT_EQ(game.m_nIconIndex, 101);
            EXPECT_EQ(pBed->Mode()->GetPointer(), &cursor.m_vcToolTip);
        }

        struct FreeCase {
            const char* szName;
            STRREF strref;
            const char* szText;
            std::vector<std::string> aLines;
        };
        const FreeCase frees[] = {
            { "strref alone", STRREF_GO, "", { "Go", "" } },
            { "text alone", static_cast<STRREF>(-1), "plain text", { "plain text", "" } },
            { "text with a break", static_cast<STRREF>(-1), "Line one\r\nthe rest",
                { "Line one", "the rest" } },
            { "an empty strref's text", STRREF_EMPTY, "free", { "free", "" } },
            { "both", STRREF_GO, "more", { "Go", "more" } },
            { "neither: unchanged", static_cast<STRREF>(-1), "", { "Go", "more" } },
        };
        for (const FreeCase& c : frees) {
            SCOPED_TRACE(c.szName);
            STRREF strref = c.strref;
            CString sText(c.szText);
            cursor.ShowToolTipText(&strref, nullptr, &sText);
            EXPECT_EQ(Lines(cursor), c.aLines);
        }
        // A strref of -1 leaves the lines and the pointer alone.
        cursor.SetCursor(0, FALSE, -1);
        STRREF none = static_cast<STRREF>(-1);
        cursor.SetToolTip(&none, nullptr, 10, -1, CString("P"));
        EXPECT_EQ(Lines(cursor), (std::vector<std::string> { "Go", "more" }));
        EXPECT_EQ(cursor.m_nCurrentCursor, 0);
    }
}

// The scroll opens closed (ends touching), unrolls 8 pixels per update with both ends animating
// until it fits the text, and is drawn as the pointer: the background save covers the whole
// scroll, which stands under the pointer and is moved inside the screen at its edges.
TEST(COmnCursorTest, TheTooltipUnrollsAndIsDrawnAsThePointer)
{
    auto pHolder = StartBed(TRUE, FALSE);
    UiTestBed* pBed = pHolder->pBed.get();
    COmnCursor& cursor = pHolder->Cursor();
    CVidMode* pMode = pBed->Mode();
    CVidCellToolTip& tip = cursor.m_vcToolTip;
    EXPECT_EQ(tip.m_nState, CVidCellToolTip::STATE_CLOSED);
    EXPECT_EQ(tip.m_nLeftFrames, 3);
    EXPECT_EQ(tip.m_nRightFrames, 3);
    EXPECT_EQ(tip.m_nWidth, HALF_ENDS);
    EXPECT_EQ(tip.GetInnerWidth(), 128 - LEFT_END - RIGHT_END);

    pBed->Game().m_cOptions.m_bHotkeysOnToolTips = FALSE;
    STRREF strref = STRREF_GO;
    cursor.SetToolTip(&strref, nullptr, -1, -1, CString());
    const SHORT nOpen = static_cast<SHORT>(2 * 10 + 8 + HALF_ENDS);
    EXPECT_EQ(tip.m_nState, CVidCellToolTip::STATE_OPENING);
    EXPECT_EQ(tip.m_nWidth, HALF_ENDS);
    std::vector<SHORT> aWidths;
    std::vector<SHORT> aFrames;
    for (int i = 0; i < 6; i++) {
        cursor.ApplyToVidMode(pMode);
        aWidths.push_back(tip.m_nWidth);
        aFrames.push_back(tip.m_nLeftFrame);
    }
    EXPECT_EQ(
        aWidths, (std::vector<SHORT> { HALF_ENDS + 8, HALF_ENDS + 16, HALF_ENDS + 24, nOpen, nOpen, nOpen }));
    EXPECT_EQ(aFrames, (std::vector<SHORT> { 1, 2, 0, 1, 1, 1 }));
    EXPECT_EQ(tip.m_nState, CVidCellToolTip::STATE_OPEN);
    // Showing it again while it is the pointer keeps it open.
    cursor.SetCursor(101, FALSE, -1);
    EXPECT_EQ(tip.m_nState, CVidCellToolTip::STATE_OPEN);

    const LONG nExtent = LEFT_END / 2 + nOpen + RIGHT_END / 2;
    struct Case {
        POINT pt;
        RECT expected;
    };
    const LONG w = pBed->Width();
    const LONG h = pBed->Height();
    const Case cases[] = {
        { { 300, 200 }, { 300 - nExtent / 2, 200, 300 - nExtent / 2 + nExtent, 200 + SCROLL_HEIGHT } },
        { { w - 3, h - 2 }, { w - nExtent, h - SCROLL_HEIGHT, w, h } },
        { { 1, 0 }, { 0, 0, nExtent, SCROLL_HEIGHT } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << ", " << c.pt.y);
        pBed->Fill(UiTestBed::SENTINEL);
        CTessel& app = pBed->App();
        app.m_csPointer.Lock();
        app.m_ptPointer = c.pt;
        app.m_bPointerDrawn = FALSE;
        app.m_csPointer.Unlock();
        pMode->m_bPointerInWindow = TRUE;
        pMode->m_bPointerSaved = FALSE;
        EXPECT_TRUE(pMode->RenderPointer(0));
        const RECT r = pMode->m_rPointer;
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        // The scroll covers its rectangle (the middle is 20 high between the 24-high ends) and
        // nothing outside it.
        for (LONG y = r.top + 2; y < r.top + 22; y += 5) {
            EXPECT_NE(pBed->Pixel(r.left + nExtent / 2, y), UiTestBed::SENTINEL) << y;
        }
        EXPECT_NE(pBed->Pixel(r.left, r.top + SCROLL_HEIGHT / 2), UiTestBed::SENTINEL);
        EXPECT_NE(pBed->Pixel(r.right - 1, r.top + SCROLL_HEIGHT / 2), UiTestBed::SENTINEL);
        if (r.left > 0) {
            EXPECT_EQ(pBed->Pixel(r.left - 1, r.top + SCROLL_HEIGHT / 2), UiTestBed::SENTINEL);
        }
        if (r.bottom < h) {
            EXPECT_EQ(pBed->Pixel(r.left + nExtent / 2, r.bottom), UiTestBed::SENTINEL);
        }
    }

    // Another cursor replaces the scroll; the next tooltip starts closed again.
    cursor.SetCursor(0, FALSE, -1);
    cursor.SetCursor(101, FALSE, -1);
    EXPECT_EQ(tip.m_nState, CVidCellToolTip::STATE_OPENING);
    EXPECT_EQ(tip.m_nWidth, HALF_ENDS);
}
