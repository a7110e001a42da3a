// COmnCursor and its tooltip scroll on a 32-bit display: picture cursors, scroll arrows, item
// icons, grey, the tooltip's key text and lines, its owner, its unrolling with the paper sound and
// its drawing as the pointer.
#include "COmnCursor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BamBuilder.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CVidMode.h"
#include "CWaveWriter.h"
#include "FakeDirectSound.h"
#include "FontBamBuilder.h"
#include "UIControlInfo.h"
#include "UiTestBed.h"
#include "stream/CWriteStream.h"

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
// frames 12 x 24 (the wide scroll's ends are both 16 x 24).
const LONG LEFT_END = 10;
const LONG RIGHT_END = 12;
const LONG WIDE_END = 16;
const LONG SCROLL_HEIGHT = 24;
const LONG HALF_ENDS = LEFT_END / 2 + RIGHT_END / 2;

// Talk-table entries of the tests.
const STRREF STRREF_GO = 5;
const STRREF STRREF_EMPTY = 6;
const STRREF STRREF_OPEN = 7;
const STRREF STRREF_ABSENT = 8;

// The key-map entries of the tests: 10 'q', 11 a space, 12 'w' with Ctrl, 13 nothing, 14 'P'
// with Ctrl, 15 'Q'.
void SetKeys(COmnGame& game)
{
    game.m_pKeymap[10] = 'q';
    game.m_pKeymap[11] = ' ';
    game.m_pKeymap[12] = 'w';
    game.m_pKeymapFlags[12] = 1;
    game.m_pKeymap[13] = 0;
    game.m_pKeymap[14] = 'P';
    game.m_pKeymapFlags[14] = 1;
    game.m_pKeymap[15] = 'Q';
}

// What a bed is made with.
struct BedOptions {
    // The talk-table text of the Ctrl strref (none when NULL).
    const char* szCtrlText = "C-";
    // "NOICON" exists.
    BOOL bNoIcon = FALSE;
    // Widths of the scroll's left and right ends.
    LONG nLeftEnd = LEFT_END;
    LONG nRightEnd = RIGHT_END;
    // Sound on a fake device, with the sound "PAPER".
    BOOL bSound = FALSE;
};

// A control whose tooltip the cursor shows; it counts the ends of its tooltip.
class COmnCursorToolTipOwner : public CUIControlBase {
public:
    explicit COmnCursorToolTipOwner(DWORD nId)
        : CUIControlBase(nullptr, &Info(nId), 0)
    {
    }
    void InvalidateRect() override { }
    BOOL Render(BOOL) override { return FALSE; }
    void ResetToolTip() override
    {
        m_nResets++;
        CUIControlBase::ResetToolTip();
    }
    int m_nResets = 0;

private:
    static const CHU_CONTROL& Info(DWORD nId)
    {
        static CHU_CONTROL info {};
        info.nId = nId;
        return info;
    }
};

// A bed with a cursor of its own: it holds resources of the application, so it goes before the
// application does.
struct CursorBed {
    ~CursorBed()
    {
        if (pBed != nullptr) {
            pBed->App().m_pObjectCursor = &pBed->Cursor();
        }
        pCursor.reset();
        if (pBed != nullptr && bSound) {
            pBed->App().cSoundMixer.CleanUp();
        }
        pBed.reset();
        pFake.reset();
    }
    COmnCursor& Cursor() { return *pCursor; }

    std::unique_ptr<UiTestBed> pBed;
    std::unique_ptr<COmnCursor> pCursor;
    std::unique_ptr<FakeDirectSound> pFake;
    BOOL bSound = FALSE;
};

// A bed with the cursor art, the tooltip font, talk-table texts and the item icon "DMICON"
// ("NOICON" too when asked).
std::unique_ptr<CursorBed> StartBed(const BedOptions& options = BedOptions())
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
        Bam({ { 1, CSize(128, 20) }, { 3, CSize(options.nLeftEnd, SCROLL_HEIGHT) },
            { 3, CSize(options.nRightEnd, SCROLL_HEIGHT) } }));
    pBed->Override("TOOLFONT.BAM", FontBamBuilder::Fixed().Bam());
    pBed->Override("DMICON.BAM", Bam({ { 2, CSize(16, 16) } }));
    if (options.bNoIcon) {
        pBed->Override("NOICON.BAM", Bam({ { 1, CSize(16, 16) } }));
    }
    if (options.bSound) {
        // 0.1 s of 16-bit mono.
        const std::vector<BYTE> abSamples(4410, 0x10);
        CWriteStream out;
        std::string sError;
        EXPECT_TRUE(CWaveWriter::WritePcm(
            1, 22050, 16, abSamples.data(), static_cast<DWORD>(abSamples.size()), out, sError))
            << sError;
        pBed->Override("PAPER.WAV", std::vector<BYTE>(out.Data(), out.Data() + out.Size()));
        pHolder->pFake = std::make_unique<FakeDirectSound>();
        pHolder->pFake->Install();
    }
    pBed->Text(STRREF_GO, "Go");
    pBed->Text(STRREF_EMPTY, "");
    pBed->Text(STRREF_OPEN, "Open");
    if (options.szCtrlText != nullptr) {
        pBed->Text(COmnCursor::STRREF_CTRL, options.szCtrlText);
    }
    pBed->Start();
    if (options.bSound) {
        EXPECT_TRUE(pBed->App().cSoundMixer.Initialize(pBed->App().GetWnd(), 8, 21));
        pHolder->bSound = TRUE;
    }
    pHolder->pCursor = std::make_unique<COmnCursor>();
    pBed->App().m_pObjectCursor = pHolder->pCursor.get();
    pHolder->Cursor().LoadCursors();
    SetKeys(pBed->Game());
    return pHolder;
}

std::vector<std::string> OmnCursorLines(COmnCursor& cursor)
{
    return { static_cast<const char*>(cursor.m_vcToolTip.m_sLines[0]),
        static_cast<const char*>(cursor.m_vcToolTip.m_sLines[1]) };
}

// Draws the pointer as a present does, for a pointer at pt; the rectangle it covered.
RECT DrawPointerAt(UiTestBed& bed, POINT pt)
{
    CVidMode* pMode = bed.Mode();
    bed.Fill(UiTestBed::SENTINEL);
    CTessel& app = bed.App();
    app.m_csPointer.Lock();
    app.m_ptPointer = pt;
    app.m_bPointerDrawn = FALSE;
    app.m_csPointer.Unlock();
    pMode->m_bPointerInWindow = TRUE;
    pMode->m_bPointerSaved = FALSE;
    EXPECT_TRUE(pMode->RenderPointer(0));
    return pMode->m_rPointer;
}

} // namespace

// Picture cursors take their sequence (the next one while pressed) at each update; a repeated
// call changes nothing but switches grey off; the arrows follow the scroll direction, animated and
// without a number; an odd or unknown number and an invisible cursor give the mode no pointer.
TEST(COmnCursorTest, PictureCursorsArrowsGreyAndVisibility)
{
    auto pHolder = StartBed();
    UiTestBed* pBed = pHolder->pBed.get();
    COmnCursor& cursor = pHolder->Cursor();
    CVidMode* pMode = pBed->Mode();
    EXPECT_TRUE(cursor.m_bVisible);

    struct Case {
        INT nCursor;
        BOOL bPressed;
        WORD nSequence;
    };
    for (const Case& c : { Case { 0, FALSE, 0 }, Case { 6, FALSE, 6 }, Case { 6, TRUE, 7 }, Case { 12, TRUE, 13 },
             Case { 12, FALSE, 12 }, Case { 46, TRUE, 47 } }) {
        SCOPED_TRACE(testing::Message() << c.nCursor << (c.bPressed ? " pressed" : ""));
        cursor.SetCursor(c.nCursor, FALSE, -1);
        cursor.m_bPressed = c.bPressed;
        pMode->m_bPointerVisible = FALSE;
        cursor.ApplyToVidMode(pMode);
        EXPECT_EQ(pMode->GetPointer(), &cursor.m_vcCursors);
        EXPECT_EQ(cursor.m_vcCursors.m_nCurrentSequence, c.nSequence);
        EXPECT_FALSE(pMode->m_bPointerFlipOnly);
    }
    cursor.m_bPressed = FALSE;

    // SetCursor(0, FALSE, -1) twice: the second only switches grey off (the frame stays).
    cursor.SetCursor(0, FALSE, -1);
    EXPECT_TRUE(pMode->m_bPointerVisible);
    cursor.m_vcCursors.SetFrame(3);
    pMode->m_bPointerVisible = FALSE;
    cursor.SetGreyScale(TRUE);
    EXPECT_EQ(cursor.m_vcCursors.GetTintColor(), COmnCursor::GREY_TINT);
    EXPECT_EQ(pMode->m_dwPointerFlags & COmnCursor::GREY_FLAGS, COmnCursor::GREY_FLAGS);
    pBed->App().m_bPointerDrawn = TRUE;
    cursor.SetCursor(0, FALSE, -1);
    EXPECT_EQ(cursor.m_vcCursors.m_nCurrentFrame, 3);
    EXPECT_EQ(cursor.m_vcCursors.GetTintColor(), 0xFFFFFFu);
    EXPECT_EQ(pMode->m_dwPointerFlags & COmnCursor::GREY_FLAGS, 0u);
    EXPECT_FALSE(pMode->m_bPointerVisible);
    EXPECT_TRUE(pBed->App().m_bPointerDrawn) << "no pointer change, no redraw";
    // Another number beside it, or force: frame 0 again, the pointer to be drawn again.
    cursor.SetCursor(0, FALSE, 3);
    EXPECT_EQ(pMode->GetPointerNumber(), 3);
    EXPECT_EQ(cursor.m_vcCursors.m_nCurrentFrame, 0);
    EXPECT_FALSE(pBed->App().m_bPointerDrawn);
    // Force re-applies a pointer the mode lost.
    pMode->SetPointer(NULL, FALSE, 3);
    cursor.SetCursor(0, FALSE, 3);
    EXPECT_EQ(pMode->GetPointer(), nullptr);
    cursor.SetCursor(0, TRUE, 3);
    EXPECT_EQ(pMode->GetPointer(), &cursor.m_vcCursors);

    // Scroll arrows: direction to sequence, animated, number -1, one frame per update.
    const std::pair<INT, WORD> aArrows[]
        = { { 0, 2 }, { 1, 1 }, { 2, 0 }, { 3, 7 }, { 4, 6 }, { 5, 5 }, { 6, 4 }, { 7, 3 }, { 9, 3 } };
    cursor.SetCursor(0, FALSE, 5);
    for (const auto& arrow : aArrows) {
        SCOPED_TRACE(arrow.first);
        cursor.m_nScrollDirection = arrow.first;
        pMode->m_bPointerVisible = FALSE;
        cursor.SetCursor(100, TRUE, 5);
        EXPECT_EQ(pMode->GetPointer(), &cursor.m_vcArrows);
        EXPECT_EQ(pMode->GetPointerNumber(), -1);
        EXPECT_TRUE(pMode->m_bPointerFlipOnly);
        EXPECT_TRUE(pMode->m_bPointerVisible);
        EXPECT_EQ(cursor.m_vcArrows.m_nCurrentSequence, arrow.second);
        const SHORT nFrame = cursor.m_vcArrows.m_nCurrentFrame;
        cursor.ApplyToVidMode(pMode);
        EXPECT_EQ(cursor.m_vcArrows.m_nCurrentFrame, nFrame + 1);
        EXPECT_EQ(cursor.GetCurrentCell(), &cursor.m_vcArrows);
    }

    // An odd number shows nothing; so does an invisible cursor, which also clears the flag.
    cursor.SetCursor(7, FALSE, -1);
    cursor.ApplyToVidMode(pMode);
    EXPECT_EQ(pMode->GetPointer(), nullptr);
    cursor.SetCursor(0, FALSE, -1);
    cursor.m_bVisible = FALSE;
    cursor.ApplyToVidMode(pMode);
    EXPECT_EQ(pMode->GetPointer(), nullptr);
    EXPECT_FALSE(pMode->m_bPointerVisible);
    // Without a mode nothing happens.
    cursor.ApplyToVidMode(nullptr);
}

// The pointer is shown and hidden on the game-loop thread (loading screen, screen activation)
// while the main thread applies it to the display mode every frame: the flag is handed over under
// the cursor's lock, and the last word holds.
TEST(COmnCursorTest, VisibilitySetOnTheGameLoopThreadWhileTheMainThreadApplies)
{
    auto pHolder = StartBed();
    COmnCursor& cursor = pHolder->Cursor();
    CVidMode* pMode = pHolder->pBed->Mode();
    cursor.SetCursor(0, TRUE, -1);
    constexpr int CHANGES = 200;
    std::atomic<int> nChanges(0);
    std::thread gameLoop([&] {
        for (int i = 0; i < CHANGES; i++) {
            cursor.SetVisible(i % 2 == 0 ? FALSE : TRUE);
            nChanges++;
        }
    });
    while (nChanges < CHANGES) {
        cursor.ApplyToVidMode(pMode);
    }
    gameLoop.join();
    // The game loop's last word: visible. A hidden pointer comes back with the next choice.
    EXPECT_TRUE(cursor.m_bVisible);
    cursor.SetCursor(0, TRUE, -1);
    cursor.ApplyToVidMode(pMode);
    EXPECT_TRUE(pMode->m_bPointerVisible);
    EXPECT_EQ(pMode->GetPointer(), &cursor.m_vcCursors);
    cursor.SetVisible(FALSE);
    cursor.ApplyToVidMode(pMode);
    EXPECT_FALSE(pMode->m_bPointerVisible);
    EXPECT_EQ(pMode->GetPointer(), nullptr);
}

// An item icon goes onto the pointer (animated when asked) and the previous number comes back; a
// missing icon falls back to "NOICON", and without that to cursor 0.
TEST(COmnCursorTest, ItemIconsFallBackToNoIconThenToTheNormalCursor)
{
    for (BOOL bNoIcon : { TRUE, FALSE }) {
        SCOPED_TRACE(bNoIcon ? "with NOICON" : "without NOICON");
        BedOptions options;
        options.bNoIcon = bNoIcon;
        auto pHolder = StartBed(options);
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

        EXPECT_EQ(cursor.SetItemPointer(CResRef("NOSUCH"), 1, 3), 102);
        if (bNoIcon) {
            EXPECT_EQ(cursor.m_nCurrentCursor, 102);
            EXPECT_EQ(cursor.m_vcItem.m_cResCell.GetResRef(), CResRef("NOICON"));
            EXPECT_EQ(pMode->GetPointer(), &cursor.m_vcItem);
            EXPECT_EQ(pMode->GetPointerNumber(), 3);
        } else {
            EXPECT_EQ(cursor.m_nCurrentCursor, 0);
            EXPECT_EQ(pMode->GetPointer(), &cursor.m_vcCursors);
            EXPECT_EQ(pMode->GetPointerNumber(), -1);
        }
    }
}

// The tooltip of a control: the key bound to it (with the Ctrl text or "CTRL-") and " : " before
// the text when the game shows keys; free text alone, after the strref's text, or split at its
// line break; each makes the scroll the pointer with its owner. A strref of -1 (with no text)
// changes nothing; a strref without text keeps the lines.
TEST(COmnCursorTest, TooltipTextWithKeysAndFreeText)
{
    for (const char* szCtrlText : { "Ctrl+", static_cast<const char*>(nullptr) }) {
        SCOPED_TRACE(szCtrlText != nullptr ? szCtrlText : "no Ctrl text");
        BedOptions options;
        options.szCtrlText = szCtrlText;
        auto pHolder = StartBed(options);
        UiTestBed* pBed = pHolder->pBed.get();
        COmnCursor& cursor = pHolder->Cursor();
        COmnGame& game = pBed->Game();
        COmnCursorToolTipOwner owner(17);
        // Room for every line of the cases.
        cursor.m_vcToolTip.m_nMaxWidth = 400;
        const std::string sCtrl = szCtrlText != nullptr ? szCtrlText : "CTRL-";

        struct Case {
            const char* szName;
            BOOL bKeys;
            STRREF strref;
            SHORT nKey1, nKey2;
            const char* szPrefix;
            std::string sLine;
        };
        const Case cases[] = {
            { "Ctrl+P", TRUE, STRREF_OPEN, 14, 15, "", sCtrl + "P : Open" },
            { "keys off", FALSE, STRREF_OPEN, 14, -1, "F3", "Open" },
            { "key 1", TRUE, STRREF_GO, 10, 12, "P", "q : Go" },
            { "key 1 entry 0: key 2", TRUE, STRREF_OPEN, 13, 15, "", "Q : Open" },
            { "key 1 a space: key 2", TRUE, STRREF_OPEN, 11, 15, "", "Q : Open" },
            { "space: key 2 with Ctrl", TRUE, STRREF_GO, 11, 12, "P", sCtrl + "w : Go" },
            { "no keys: the prefix", TRUE, STRREF_OPEN, -1, -1, "F3", "F3 : Open" },
            { "no key, no prefix", TRUE, STRREF_GO, 13, -1, "", "Go" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.szName);
            game.m_cOptions.m_bHotkeysOnToolTips = c.bKeys;
            game.m_nIconIndex.store(4, std::memory_order_relaxed);
            cursor.SetCursor(0, FALSE, -1);
            STRREF strref = c.strref;
            cursor.SetToolTip(&strref, &owner, c.nKey1, c.nKey2, CString(c.szPrefix));
            EXPECT_EQ(OmnCursorLines(cursor), (std::vector<std::string> { c.sLine, "" }));
            EXPECT_EQ(cursor.m_vcToolTip.m_nTextWidth, static_cast<SHORT>(10 * c.sLine.size() + 8));
            EXPECT_EQ(cursor.m_nCurrentCursor, 101);
            EXPECT_EQ(cursor.m_pToolTipOwner, &owner);
            EXPECT_EQ(game.m_nIconIndex.load(std::memory_order_relaxed), 101);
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
            { "text with a break", static_cast<STRREF>(-1), "a\nbb cc", { "a", "bb cc" } },
            { "a break after CR", static_cast<STRREF>(-1), "Line one\r\nthe rest", { "Line one", "the rest" } },
            { "an empty strref's text", STRREF_EMPTY, "free", { "free", "" } },
            { "both", STRREF_GO, "more", { "Go", "more" } },
            { "a strref without text: kept", STRREF_EMPTY, "", { "Go", "more" } },
            { "an absent strref: kept", STRREF_ABSENT, "", { "Go", "more" } },
        };
        for (const FreeCase& c : frees) {
            SCOPED_TRACE(c.szName);
            STRREF strref = c.strref;
            CString sText(c.szText);
            cursor.SetCursor(0, FALSE, -1);
            game.m_nIconIndex.store(4, std::memory_order_relaxed);
            cursor.ShowToolTipText(&strref, &owner, &sText);
            EXPECT_EQ(OmnCursorLines(cursor), c.aLines);
            EXPECT_EQ(cursor.m_nCurrentCursor, 101);
            EXPECT_EQ(cursor.m_pToolTipOwner, &owner);
            EXPECT_EQ(game.m_nIconIndex.load(std::memory_order_relaxed), 101);
        }
        // A strref of -1 with no text, and SetToolTip with -1: nothing at all.
        cursor.SetCursor(0, FALSE, -1);
        game.m_nIconIndex.store(4, std::memory_order_relaxed);
        STRREF none = static_cast<STRREF>(-1);
        CString sEmpty;
        cursor.ShowToolTipText(&none, &owner, &sEmpty);
        cursor.SetToolTip(&none, &owner, 10, -1, CString("P"));
        EXPECT_EQ(OmnCursorLines(cursor), (std::vector<std::string> { "Go", "more" }));
        EXPECT_EQ(cursor.m_nCurrentCursor, 0);
        EXPECT_EQ(cursor.m_pToolTipOwner, nullptr);
        EXPECT_EQ(game.m_nIconIndex.load(std::memory_order_relaxed), 4);
        // A strref without text in SetToolTip keeps the lines too.
        STRREF empty = STRREF_EMPTY;
        cursor.SetToolTip(&empty, &owner, -1, -1, CString());
        EXPECT_EQ(OmnCursorLines(cursor), (std::vector<std::string> { "Go", "more" }));
    }
}

// While a tooltip shows, any other cursor (or an item icon) ends it: its owner hears of it once
// and is forgotten; showing the tooltip again keeps the owner.
TEST(COmnCursorTest, LeavingTheTooltipResetsItsOwner)
{
    auto pHolder = StartBed();
    COmnCursor& cursor = pHolder->Cursor();
    COmnCursorToolTipOwner owner(3);
    STRREF strref = STRREF_GO;

    struct Case {
        const char* szName;
        std::function<void()> leave;
        int nResets;
    };
    const Case cases[] = {
        { "the tooltip again", [&] { cursor.SetCursor(101, FALSE, -1); }, 0 },
        { "cursor 0", [&] { cursor.SetCursor(0, FALSE, -1); }, 1 },
        { "forced arrows", [&] { cursor.SetCursor(100, TRUE, -1); }, 1 },
        { "an item icon", [&] { cursor.SetItemPointer(CResRef("DMICON"), 0, -1); }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        cursor.SetCursor(0, FALSE, -1);
        owner.m_nResets = 0;
        cursor.SetToolTip(&strref, &owner, -1, -1, CString());
        ASSERT_EQ(cursor.m_pToolTipOwner, &owner);
        c.leave();
        EXPECT_EQ(owner.m_nResets, c.nResets);
        EXPECT_EQ(cursor.m_pToolTipOwner, c.nResets == 0 ? &owner : nullptr);
        // Nothing more once the owner is forgotten.
        cursor.SetCursor(2, FALSE, -1);
        EXPECT_EQ(owner.m_nResets, 1);
    }
}

// The scroll opens closed (ends touching) with the paper sound on channel 5; it unrolls 8
// pixels per update with both ends animating until it fits the text, and is drawn as the
// pointer: the background save covers the whole scroll, which stands under the pointer and is
// moved inside the screen at its edges.
TEST(COmnCursorTest, TheTooltipUnrollsAndIsDrawnAsThePointer)
{
    BedOptions options;
    options.nLeftEnd = WIDE_END;
    options.nRightEnd = WIDE_END;
    auto pHolder = StartBed(options);
    UiTestBed* pBed = pHolder->pBed.get();
    COmnCursor& cursor = pHolder->Cursor();
    CVidMode* pMode = pBed->Mode();
    CVidCellToolTip& tip = cursor.m_vcToolTip;
    EXPECT_EQ(tip.m_nState, CVidCellToolTip::STATE_CLOSED);
    EXPECT_EQ(tip.m_nLeftFrames, 3);
    EXPECT_EQ(tip.m_nRightFrames, 3);
    EXPECT_EQ(tip.m_nWidth, 16);
    EXPECT_EQ(tip.GetInnerWidth(), 128 - 2 * WIDE_END);

    // A widest line of 60 pixels: text width 68, open at 68 + 16.
    pBed->Game().m_cOptions.m_bHotkeysOnToolTips = FALSE;
    STRREF strref = static_cast<STRREF>(-1);
    CString sText("Unroll");
    cursor.ShowToolTipText(&strref, nullptr, &sText);
    EXPECT_EQ(tip.m_nTextWidth, 68);
    EXPECT_EQ(tip.m_nState, CVidCellToolTip::STATE_OPENING);
    EXPECT_EQ(tip.m_nWidth, 16);
    EXPECT_EQ(tip.m_sndPaper.m_nChannel, CVidCellToolTip::PAPER_CHANNEL);
    std::vector<SHORT> aWidths;
    std::vector<SHORT> aFrames;
    for (int i = 0; i < 10; i++) {
        cursor.ApplyToVidMode(pMode);
        aWidths.push_back(tip.m_nWidth);
        aFrames.push_back(tip.m_nLeftFrame);
        if (i < 8) {
            EXPECT_EQ(tip.m_nState, CVidCellToolTip::STATE_OPENING) << i;
        }
    }
    EXPECT_EQ(aWidths, (std::vector<SHORT> { 24, 32, 40, 48, 56, 64, 72, 80, 84, 84 }));
    EXPECT_EQ(aFrames, (std::vector<SHORT> { 1, 2, 0, 1, 2, 0, 1, 2, 0, 0 }));
    EXPECT_EQ(tip.m_nState, CVidCellToolTip::STATE_OPEN);
    // Showing it again while it is the pointer keeps it open.
    cursor.SetCursor(101, FALSE, -1);
    cursor.ShowToolTipText(&strref, nullptr, &sText);
    EXPECT_EQ(tip.m_nState, CVidCellToolTip::STATE_OPEN);

    // The whole scroll: the span of 84 between the ends' centres and their outer halves.
    const LONG nExtent = WIDE_END / 2 + 84 + WIDE_END / 2;
    struct Case {
        POINT pt;
        RECT expected;
    };
    const LONG w = pBed->Width();
    const LONG h = pBed->Height();
    const Case cases[] = {
        { { 300, 200 }, { 300 - nExtent / 2, 200, 300 - nExtent / 2 + nExtent, 200 + SCROLL_HEIGHT } },
        { { 5, 100 }, { 0, 100, nExtent, 100 + SCROLL_HEIGHT } },
        { { w - 3, h - 2 }, { w - nExtent, h - SCROLL_HEIGHT, w, h } },
        { { 1, 0 }, { 0, 0, nExtent, SCROLL_HEIGHT } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << ", " << c.pt.y);
        const RECT r = DrawPointerAt(*pBed, c.pt);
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
    EXPECT_EQ(tip.m_nWidth, 16);
}
