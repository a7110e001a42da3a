// Tests of the input-method window: where it goes, the texts it keeps from the input method's
// messages, switching the input method on and off, the mode name, and what it draws. The input
// method's answers come from the platform's test hooks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CImeUI.h"
#include "CSpriteFixture.h"
#include "CTessel.h"
#include "CVidFont.h"
#include "CVidMosaic.h"
#include "FontBamBuilder.h"
#include "MosBuilder.h"
#include "TsUtil.h"
#include "VidRef.h"
#include "win32/Imm.h"
#include "win32/Messages.h"
#include "win32/User.h"
#include "win32/TestHooks.h"
#include "win32/VirtualKeys.h"

namespace {

const char KA_UTF8[] = "\xE3\x81\x8B";
const char KAN_UTF8[] = "\xE6\xBC\xA2";
const CString KA_932("\x82\xA9");
const CString KAN_932("\x8A\xBF");

std::string Str(const CString& s)
{
    return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

std::vector<uint8_t> Text(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

class CImeUITest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        // The window's background (200 x 60) and a box font for its lines.
        ServeFile("IMEUI.MOS", MosBuilder::ImeUI().Bytes());
        ServeBam("BOXFONT", FontBamBuilder::Box(), FALSE);
    }
    void SetUp() override
    {
        CSpriteFixture::SetUp();
        PlHookImeContext(1);
        m_background = std::make_unique<CVidMosaic>(CResRef("IMEUI"), FALSE);
        m_ime.m_pImeUI = m_background.get();
    }
    void TearDown() override
    {
        m_ime.m_pImeUI = NULL;
        m_background.reset();
        CSpriteFixture::TearDown();
        PlResetTestHooks();
    }

    // The candidate list that the hook gives as list 0.
    static void HookCandidates(const std::vector<std::string>& candidates, DWORD dwPageStart, DWORD dwPageSize)
    {
        std::vector<const char*> pointers;
        for (const std::string& s : candidates) {
            pointers.push_back(s.c_str());
        }
        PlHookImeCandidateList(0, pointers.data(), static_cast<DWORD>(pointers.size()), dwPageStart, dwPageSize);
    }

    // Made once the fixture serves its files: the mosaic binds its resource when made.
    std::unique_ptr<CVidMosaic> m_background;
    CImeUI m_ime;
};

// A candidate block as the input-method manager lays it out.
std::vector<BYTE> CandidateBlock(const std::vector<std::string>& candidates, DWORD dwPageStart, DWORD dwPageSize)
{
    std::vector<BYTE> block(24 + 4 * candidates.size(), 0);
    auto put = [&block](size_t nAt, DWORD dw) {
        for (int i = 0; i < 4; ++i) {
            block[nAt + static_cast<size_t>(i)] = static_cast<BYTE>(dw >> (8 * i));
        }
    };
    put(8, static_cast<DWORD>(candidates.size()));
    put(16, dwPageStart);
    put(20, dwPageSize);
    for (size_t i = 0; i < candidates.size(); ++i) {
        put(24 + 4 * i, static_cast<DWORD>(block.size()));
        block.insert(block.end(), candidates[i].begin(), candidates[i].end());
        block.push_back(0);
    }
    put(0, static_cast<DWORD>(block.size()));
    return block;
}

const std::vector<std::string> A_TO_G = { "a", "b", "c", "d", "e", "f", "g" };

TEST_F(CImeUITest, TheWindowGoesBesideTheFieldInsideTheArea)
{
    struct Case {
        const char* pszName;
        CPoint ptOrigin;
        CSize sizeArea;
        CPoint ptAnchor;
        CSize sizeAnchor;
        CRect rExpected;
    };
    const CSize FIELD(150, 20);
    const CSize AREA(640, 480);
    const Case cases[] = {
        { "below, right-aligned", CPoint(0, 0), AREA, CPoint(100, 100), FIELD, CRect(50, 120, 250, 168) },
        { "above", CPoint(0, 0), AREA, CPoint(100, 450), FIELD, CRect(50, 402, 250, 450) },
        { "fits below exactly", CPoint(0, 0), AREA, CPoint(100, 412), FIELD, CRect(50, 432, 250, 480) },
        { "centred vertically", CPoint(0, 0), CSize(640, 100), CPoint(100, 40), FIELD, CRect(50, 26, 250, 74) },
        { "left-aligned", CPoint(0, 0), AREA, CPoint(20, 100), FIELD, CRect(20, 120, 220, 168) },
        { "centred horizontally", CPoint(0, 0), CSize(300, 480), CPoint(150, 100), CSize(20, 20),
            CRect(50, 120, 250, 168) },
        { "wider than the area", CPoint(0, 0), CSize(150, 480), CPoint(100, 100), FIELD, CRect(0, 120, 200, 168) },
        { "taller than the area", CPoint(0, 0), CSize(640, 40), CPoint(100, 10), FIELD, CRect(50, 0, 250, 48) },
        { "moved by the origin", CPoint(10, 20), AREA, CPoint(100, 100), FIELD, CRect(60, 140, 260, 188) },
        { "above, moved", CPoint(10, 20), AREA, CPoint(100, 450), FIELD, CRect(60, 422, 260, 470) },
        { "centred, moved", CPoint(10, 20), CSize(300, 480), CPoint(150, 100), CSize(20, 20),
            CRect(60, 140, 260, 188) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CRect r = m_ime.CalculateWindowRect(c.ptOrigin, c.sizeArea, c.ptAnchor, c.sizeAnchor, 14);
        EXPECT_EQ(r, c.rExpected);
    }
    // A background lower than three lines keeps its own height.
    EXPECT_EQ(m_ime.CalculateWindowRect(CPoint(0, 0), AREA, CPoint(100, 100), FIELD, 30), CRect(50, 120, 250, 180));
    // A background whose name names no mosaic is no image either.
    CVidMosaic* pImage = m_ime.m_pImeUI;
    CVidMosaic missing;
    missing.m_cResMosaic.SetResRef(CResRef("NOSUCH"), FALSE, FALSE);
    m_ime.m_pImeUI = &missing;
    EXPECT_TRUE(m_ime.CalculateWindowRect(CPoint(0, 0), AREA, CPoint(100, 100), FIELD, 14).IsRectEmpty());
    m_ime.m_pImeUI = NULL;
    EXPECT_TRUE(m_ime.CalculateWindowRect(CPoint(0, 0), AREA, CPoint(100, 100), FIELD, 14).IsRectEmpty());
    m_ime.m_pImeUI = pImage;
}

TEST_F(CImeUITest, ACandidatePageIsOneLineOfNumberedCandidates)
{
    struct Case {
        std::vector<std::string> candidates;
        DWORD dwPageStart;
        DWORD dwPageSize;
        std::string sExpected;
    };
    const std::string sLong(100, 'x');
    const Case cases[] = {
        { A_TO_G, 0, 0, "1:a  2:b  3:c  4:d  5:e  " },
        { A_TO_G, 5, 0, "1:f  2:g  " },
        { A_TO_G, 0, 3, "1:a  2:b  3:c  " },
        { A_TO_G, 7, 0, "" },
        { A_TO_G, 0xFFFFFFFF, 0xFFFFFFFF, "" },
        { { sLong }, 0, 0, "1:" + sLong + "  " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sExpected);
        std::vector<BYTE> block = CandidateBlock(c.candidates, c.dwPageStart, c.dwPageSize);
        EXPECT_EQ(Str(CImeUI::FormatCandidateList(block.data(), static_cast<DWORD>(block.size()))), c.sExpected);
    }
    // A block cut anywhere, or with offsets past its end, reads nothing outside it.
    std::vector<BYTE> block = CandidateBlock(A_TO_G, 0, 0);
    for (size_t nCut = 0; nCut <= block.size(); ++nCut) {
        std::vector<BYTE> cut(block.begin(), block.begin() + static_cast<long>(nCut));
        CImeUI::FormatCandidateList(cut.data(), static_cast<DWORD>(cut.size()));
    }
    std::vector<BYTE> bad = CandidateBlock({ "a", "b" }, 0, 0);
    bad[24] = 0xFF; // the first offset far past the end
    bad[8] = 0x40; // more candidates than offsets: the string bytes are read as a third offset
    EXPECT_EQ(Str(CImeUI::FormatCandidateList(bad.data(), static_cast<DWORD>(bad.size()))), "1:  2:b  3:  ");
}

TEST_F(CImeUITest, NotificationsKeepTheCandidatePage)
{
    HookCandidates(A_TO_G, 0, 0);
    PlHookImeOpenStatus(TRUE);
    struct Step {
        WPARAM wParam;
        LPARAM lParam;
        BOOL bHookOpen;
        std::string sCandidates;
        DWORD dwFlags;
        BOOL bAnswer;
    };
    const Step steps[] = {
        { IMN_OPENCANDIDATE, 1, TRUE, "1:a  2:b  3:c  4:d  5:e  ", 3, TRUE },
        { IMN_CLOSECANDIDATE, 0, TRUE, "", 1, TRUE },
        { IMN_CHANGECANDIDATE, 1, TRUE, "1:a  2:b  3:c  4:d  5:e  ", 3, TRUE },
        { IMN_SETOPENSTATUS, 0, TRUE, "1:a  2:b  3:c  4:d  5:e  ", 3, TRUE },
        { IMN_SETCONVERSIONMODE + 1, 0, TRUE, "1:a  2:b  3:c  4:d  5:e  ", 3, FALSE },
        { IMN_SETOPENSTATUS, 0, FALSE, "", 0, TRUE },
        { IMN_OPENCANDIDATE, 2, FALSE, "", 0, TRUE }, // list 1 does not exist
        { IMN_OPENCANDIDATE, 0, FALSE, "", 0, TRUE }, // no list named
    };
    m_ime.m_dwImeFlags = 1; // composing
    int nStep = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(nStep++);
        PlHookImeOpenStatus(s.bHookOpen);
        EXPECT_EQ(m_ime.OnImeNotify(NULL, s.wParam, s.lParam), s.bAnswer);
        EXPECT_EQ(Str(m_ime.GetCandidateText()), s.sCandidates);
        EXPECT_EQ(m_ime.m_dwImeFlags, s.dwFlags);
    }
}

TEST_F(CImeUITest, CompositionAndResultTextsInTheCodePage)
{
    Activate(EVidFormat::RGB565);
    PlHookCodePage(932);
    PlHookImeText(GCS_COMPSTR, KA_UTF8);
    m_ime.OnImeComposition(NULL, 0, GCS_COMPSTR);
    EXPECT_EQ(m_ime.GetCompositionText(), KA_932);
    // Deleting the last composed character empties the composition.
    PlHookImeText(GCS_COMPSTR, "");
    m_ime.OnImeComposition(NULL, 0, GCS_COMPSTR);
    EXPECT_EQ(m_ime.GetCompositionText(), CString());

    struct Case {
        const char* pszName;
        const char* pszResult;
        LPARAM lParam;
        CString sResult;
        BOOL bTaken; // composition and candidates emptied, the engine told
    };
    const Case cases[] = {
        { "with a clause", KAN_UTF8, GCS_RESULTSTR | GCS_RESULTCLAUSE, KAN_932, TRUE },
        { "without a clause", KAN_UTF8, GCS_RESULTSTR, KAN_932, FALSE },
        { "empty", "", GCS_RESULTSTR | GCS_RESULTCLAUSE, CString(), FALSE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_ime.m_strComposition = KA_932;
        m_ime.m_strCandidates = "1:x  ";
        m_ime.m_strResult = "old";
        m_pEngine->ClearCalls();
        PlHookImeText(GCS_RESULTSTR, c.pszResult);
        m_ime.OnImeComposition(NULL, 0, c.lParam);
        EXPECT_EQ(m_ime.GetResultText(), c.sResult);
        EXPECT_EQ(m_ime.GetCompositionText(), c.bTaken ? CString() : KA_932);
        EXPECT_EQ(m_ime.GetCandidateText(), c.bTaken ? CString() : CString("1:x  "));
        EXPECT_EQ(m_pEngine->CountCalls("OnKeyDown(1,"), c.bTaken ? 1 : 0);
        // A text field takes the result once.
        EXPECT_EQ(m_ime.TakeResultString(), c.sResult);
        EXPECT_EQ(m_ime.TakeResultString(), CString());
        EXPECT_EQ(m_ime.GetResultText(), CString());
    }
    // Other kinds of composition message change nothing.
    m_ime.OnImeComposition(NULL, VK_PROCESSKEY, GCS_CURSORPOS);
    EXPECT_EQ(m_ime.GetCompositionText(), KA_932);
    Deactivate();
}

TEST_F(CImeUITest, OpenAndCloseSwitchTheInputMethodAndLayouts)
{
    // Japanese, two layouts.
    PlHookLanguageId(0x411);
    PlHookKeyboardLayouts(2);
    PlHookImeConversionStatus(0, 0);
    HKL hKeyboard = GetKeyboardLayout(0);
    m_ime.m_strComposition = "x";
    m_ime.m_strResult = "y";
    m_ime.m_strCandidates = "z";
    m_ime.OpenIme(NULL);
    DWORD dwConversion = 0;
    DWORD dwSentence = 0;
    ASSERT_TRUE(PlGetImeConversionStatus(&dwConversion, &dwSentence));
    EXPECT_EQ(dwConversion, static_cast<DWORD>(IME_CMODE_NATIVE | IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE));
    HIMC hIMC = ImmGetContext(NULL);
    EXPECT_TRUE(ImmGetOpenStatus(hIMC));
    UINT nFlags = 0;
    EXPECT_EQ(PlGetActivateKeyboardLayoutCalls(&nFlags), 1);
    EXPECT_EQ(nFlags, static_cast<UINT>(KLF_REORDER));
    EXPECT_NE(GetKeyboardLayout(0), hKeyboard);
    EXPECT_EQ(m_ime.m_hSavedLayout, hKeyboard);
    EXPECT_TRUE(m_ime.m_bImeOpen);
    EXPECT_TRUE(m_ime.GetCompositionText().IsEmpty());
    EXPECT_TRUE(m_ime.GetResultText().IsEmpty());
    EXPECT_TRUE(m_ime.GetCandidateText().IsEmpty());

    m_ime.m_strComposition = "x";
    m_ime.CloseIme(NULL);
    ASSERT_TRUE(PlGetImeConversionStatus(&dwConversion, &dwSentence));
    EXPECT_EQ(dwConversion, static_cast<DWORD>(IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE));
    EXPECT_FALSE(ImmGetOpenStatus(hIMC));
    EXPECT_EQ(GetKeyboardLayout(0), hKeyboard);
    EXPECT_FALSE(m_ime.m_bImeOpen);
    EXPECT_TRUE(m_ime.GetCompositionText().IsEmpty());

    // Chinese, one layout: the step lands on the saved layout, so a second step is taken.
    PlResetTestHooks();
    PlHookImeContext(1);
    PlHookLanguageId(0x804);
    CImeUI chinese;
    chinese.OpenIme(NULL);
    EXPECT_EQ(PlGetActivateKeyboardLayoutCalls(&nFlags), 2);
    EXPECT_EQ(nFlags, 0u);
    EXPECT_TRUE(chinese.m_bImeOpen);

    // Without an input context nothing happens.
    PlHookImeContext(0);
    CImeUI none;
    none.OpenIme(NULL);
    EXPECT_FALSE(none.m_bImeOpen);
    EXPECT_EQ(PlGetActivateKeyboardLayoutCalls(&nFlags), 2);
}

TEST_F(CImeUITest, TheModeNameFollowsTheLanguageAndTheConversionMode)
{
    struct Case {
        const char* pszName;
        WORD nLangId;
        BOOL bStatusKnown;
        DWORD dwConversion;
        const char* pszDescription;
        std::string sExpected;
    };
    const Case cases[] = {
        { "Japanese katakana", 0x411, TRUE, IME_CMODE_NATIVE | IME_CMODE_KATAKANA, nullptr,
            "\x91\x53\x8A\x70\x83\x4A\x83\x5E\x83\x4A\x83\x69" },
        { "Japanese hiragana", 0x411, TRUE, IME_CMODE_NATIVE, nullptr,
            "\x91\x53\x8A\x70\x82\xD0\x82\xE7\x82\xAA\x82\xC8" },
        { "Chinese with a description", 0x804, TRUE, 0, "ABCDEFG", "ABCD" },
        { "Chinese with an empty description", 0x804, TRUE, 0, "", "En" },
        { "Chinese without a description", 0x804, TRUE, 0, nullptr, "En" },
        { "English", 0x409, TRUE, IME_CMODE_NATIVE, "ABCDEFG", "" },
        { "Japanese, status unknown", 0x411, FALSE, 0, nullptr, "" },
        { "Chinese, status unknown", 0x804, FALSE, 0, "ABCDEFG", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        PlResetTestHooks();
        PlHookImeContext(1);
        PlHookLanguageId(c.nLangId);
        if (c.bStatusKnown) {
            PlHookImeConversionStatus(c.dwConversion, 0);
        }
        PlHookImeDescription(c.pszDescription);
        EXPECT_EQ(Str(m_ime.GetImeModeName(NULL)), c.sExpected);
    }
    PlHookImeContext(0);
    PlHookImeConversionStatus(IME_CMODE_NATIVE, 0);
    EXPECT_TRUE(m_ime.GetImeModeName(NULL).IsEmpty());
}

// Render with the real background and a box font: the background fills the window, the lines
// draw inside the margins only, the font's colours and demands are as before, and the system's
// candidate list is told the window. (The glyph positions of each line are left to a pixel
// comparison with a reference of the window, not yet written.)
// The window: the IMEUI mosaic at rWindow's top-left, then, inside the margins, the first line
// ("abc", or "En :  abc" with a mode) with its glyph tops on row 123 from x 53, and the candidate
// lines (at most two) with theirs on rows 133 and 143, in white over black; compared with the
// reference's glyph walk over the background the window alone leaves.
TEST_F(CImeUITest, RenderDrawsTheBackgroundAndTheLinesInsideTheMargins)
{
    const CRect rWindow(50, 120, 250, 168);
    const CRect rText(53, 123, 247, 165);
    const VidRef::Rect rTextRef { rText.left, rText.top, rText.right, rText.bottom };
    VidRef::Font ref = VidRef::MakeFont(FontBamBuilder::Box());
    ref.palette = VidRef::FontGradient(0xFFFFFF, 0x000000);
    const int nBase = 8; // the box font's base height; its lines are 10 apart
    const int nLine = 10;
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat, FALSE);
        struct Case {
            const char* pszName;
            WORD nLangId;
            BOOL bMode;
            CString sCandidates;
            const char* pszFirstLine;
            int nCandidateLines;
        };
        const Case cases[] = {
            { "no mode", 0x409, FALSE, CString(), "abc", 0 },
            { "mode En", 0x804, TRUE, CString(), "En :  abc", 0 },
            { "candidates", 0x409, FALSE, CString("1:de  2:fg  "), "abc", 1 },
            { "many candidates", 0x409, FALSE,
                CString("1:aaa  2:bbb  3:ccc  4:ddd  5:eee  6:fff  7:ggg  8:hhh  9:iii  1:jjj  2:kkk  3:lll  "),
                "abc", 2 },
        };
        const int nWidth = static_cast<int>(SurfaceWidth(0));
        const int nHeight = static_cast<int>(SurfaceHeight(0));
        const int nBytes = BytesPerPixel();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pszName);
            PlResetTestHooks();
            PlHookImeContext(1);
            PlHookLanguageId(c.nLangId);
            if (c.bMode) {
                PlHookImeConversionStatus(0, 0);
                PlHookImeDescription("");
            }
            m_ime.m_strComposition = "abc";
            m_ime.m_strCandidates = c.sCandidates;

            // The background alone, then the same with the text.
            const SurfaceImage before = ReadSurface(0);
            CVidFont none;
            m_ime.Render(rWindow, rWindow, &none, FALSE);
            const SurfaceImage background = ReadSurface(0);
            EXPECT_NE(std::vector<BYTE>(before.begin(), before.end()),
                std::vector<BYTE>(background.begin(), background.end()));
            WriteSurface(0, before);
            CVidFont font;
            font.SetResRef(CResRef("BOXFONT"), FALSE, FALSE);
            font.SetColor(RGB(10, 20, 30), RGB(40, 50, 60), FALSE);
            m_ime.Render(rWindow, rWindow, &font, FALSE);

            // Outside the window nothing changed; the background is the mosaic's (its own tests
            // compare it); the lines are the reference's glyphs.
            VidRef::Image expected(std::vector<uint8_t>(background.begin(), background.end()), nWidth, nHeight, nBytes);
            VidRef::FontText(expected, rText.left, rText.top + nBase, rTextRef, ref, Text(c.pszFirstLine), nullptr,
                VidRef::Display(eFormat), 0);
            // The candidate page as the window wraps it to the text width (the wrap's rule has its
            // own tests); each line one line height further down.
            CString asLines[2];
            const int nLines = DBCSWordWrap(font, c.sCandidates, static_cast<WORD>(rText.Width()), 2, asLines);
            EXPECT_EQ(nLines, c.nCandidateLines);
            for (int n = 0; n < nLines; ++n) {
                EXPECT_FALSE(asLines[n].IsEmpty());
                VidRef::FontText(expected, rText.left, rText.top + (n + 1) * nLine + nBase, rTextRef, ref,
                    Text(Str(asLines[n])), nullptr, VidRef::Display(eFormat), 0);
            }
            EXPECT_EQ(VidRef::CompareImages(expected, Surface(0), VidRef::Display(eFormat), "ime-render"), "");
            // The first glyph's top-left pixel is its border (index 255 of the white-over-black
            // gradient, 252 in each channel) at (53, 123), and the row above it is the background.
            EXPECT_EQ(expected.Get(rText.left, rText.top), VidRef::Display(eFormat).Convert(0xFCFCFC));
            const VidRef::Image ground(std::vector<uint8_t>(background.begin(), background.end()), nWidth, nHeight, nBytes);
            EXPECT_EQ(expected.Get(rText.left, rText.top - 1), ground.Get(rText.left, rText.top - 1));

            EXPECT_EQ(font.m_rgbForeground, RGB(10, 20, 30));
            EXPECT_EQ(font.m_rgbBackground, RGB(40, 50, 60));
            ASSERT_NE(font.m_cResCell.GetRes(), nullptr);
            EXPECT_EQ(font.m_cResCell.GetRes()->GetDemands(), 0);
            // The system's candidate list opens beside the window.
            RECT rInput;
            ASSERT_TRUE(PlGetImeTextInputRect(&rInput));
            EXPECT_EQ(CRect(rInput), rWindow);
            // The surface is unlocked afterwards.
            ASSERT_TRUE(Mode().BKLock(rWindow));
            Mode().BKUnlock();
        }
        Deactivate();
    }
}

// The whole way: the system's editing and text events, the event pump, the window procedure
// and the window's texts, then the rectangle the system is told after a draw.
TEST_F(CImeUITest, TheSystemsEventsReachTheWindowThroughThePumpAndTheWindowProcedure)
{
    Activate(EVidFormat::RGB565, FALSE);
    PlHookImeContext(-1);
    PlHookCodePage(932);
    CTessel& app = Tessel();
    CImeUI& ime = app.m_cImeUI;
    app.m_bIMEEnabled = TRUE;
    auto pump = [] {
        MSG msg;
        while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    };
    auto push = [](Uint32 nType, const char* pszUtf8) {
        SDL_Event event = {};
        event.type = nType;
        if (nType == SDL_TEXTINPUT) {
            std::strncpy(event.text.text, pszUtf8, sizeof(event.text.text) - 1);
        } else {
            std::strncpy(event.edit.text, pszUtf8, sizeof(event.edit.text) - 1);
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    };
    pump();
    m_pEngine->ClearCalls();
    push(SDL_TEXTEDITING, KA_UTF8);
    pump();
    EXPECT_EQ(ime.m_dwImeFlags & 1u, 1u);
    EXPECT_EQ(ime.GetCompositionText(), KA_932);
    push(SDL_TEXTINPUT, KAN_UTF8);
    pump();
    EXPECT_EQ(ime.GetResultText(), KAN_932);
    EXPECT_TRUE(ime.GetCompositionText().IsEmpty());
    EXPECT_EQ(ime.m_dwImeFlags & 1u, 0u);
    EXPECT_EQ(m_pEngine->CountCalls("OnKeyDown(1,"), 1);

    const CRect rWindow(50, 120, 250, 168);
    CVidFont font;
    CVidMosaic* pBackground = ime.m_pImeUI;
    ime.m_pImeUI = m_background.get();
    ime.Render(rWindow, rWindow, &font, FALSE);
    ime.m_pImeUI = pBackground;
    RECT rInput;
    ASSERT_TRUE(PlGetImeTextInputRect(&rInput));
    EXPECT_EQ(CRect(rInput), rWindow);
    app.m_bIMEEnabled = FALSE;
    Deactivate();
}

// The window procedure writes the texts on the main thread while an edit control opens, closes
// and reads them on another.
TEST_F(CImeUITest, MessagesOnTheMainThreadAgainstAnEditControlOnAnotherThread)
{
    PlHookCodePage(932);
    PlHookImeText(GCS_COMPSTR, KA_UTF8);
    PlHookImeText(GCS_RESULTSTR, KAN_UTF8);
    HookCandidates(A_TO_G, 0, 0);
    std::atomic<bool> bStop { false };
    std::thread editControl([this, &bStop] {
        int n = 0;
        while (!bStop.load() || n < 100) {
            m_ime.OpenIme(NULL);
            CString s = m_ime.GetCompositionText();
            EXPECT_TRUE(s.IsEmpty() || s == KA_932);
            m_ime.CloseIme(NULL);
            ++n;
        }
    });
    for (int i = 0; i < 500; ++i) {
        m_ime.OnImeComposition(NULL, 0, GCS_COMPSTR);
        m_ime.OnImeNotify(NULL, IMN_OPENCANDIDATE, 1);
        m_ime.OnImeComposition(NULL, 0, GCS_RESULTSTR);
        m_ime.OnImeNotify(NULL, IMN_CLOSECANDIDATE, 0);
    }
    bStop.store(true);
    editControl.join();
}

} // namespace
