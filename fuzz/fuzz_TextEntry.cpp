// Drives the text entry fields with any settings, clipboard text and stream of keys and clicks:
// the single-line field, and the multi-line note field with its simple scroll bar; and reads any
// text as the inventory's typed split amount. Byte 0 picks the case from the table at the end
// (its value modulo 3: 0 the single-line field, 1 the note field, 2 the split amount); the rest
// is that case's input.
//
// Single-line field. What must hold after every step:
//   - while it holds the keyboard, the cursor lies within 0 ... length and the first visible
//     index at most at the cursor; without it the cursor is -1;
//   - with double-byte text on, the cursor never stands inside a double-byte pair;
//   - the text never grows past the field's maximum (it starts within it) and never past the
//     longest text a field holds; it holds no control byte (pasted CR, LF and the like);
//   - every global block is given back.
// The field measures with no font, so every character is 0 pixels wide and the text area is 0
// pixels wide: the sideways scrolling advances on every character.
// Input: byte 0 the maximum length (x 4 with bit 0 of byte 1), byte 1 options (bit 0 the
// maximum's scale, bits 1-2 the case mode, bit 3 input mode 2, bit 4 double-byte text under code
// page 932, bit 5 restore on cancel, bit 6 history of 10, bit 7 the clipboard cannot be opened),
// bytes 2-3 the clipboard text's length L (UTF-8, little-endian), the L bytes, then steps of two
// bytes (key or click x, modifiers: bit 0 Shift, 1 Ctrl, 2 Alt, 3 Caps Lock, bit 4 a left click
// at (x, 20) instead of a key, bit 5 a right click, bit 6 SetText of the clipboard's bytes).
//
// Split amount: bytes 0-1 the stack's count (little-endian, 0 taken as 1), bytes 2-3 the amount
// before (reduced into 1 ... count), the rest the typed text (cut at a zero byte). What must hold:
// the amount after lies within 1 ... count, and it is the amount before unless the text starts,
// after blanks, with a sign or a digit.
//
// Note field: on a 640 x 480 16-bit back surface in system memory (a write past it is caught)
// with the monospaced font, the cursor and the scroll bar art present as loose files; the field's
// record links the simple scroll bar beside it. Each step is followed by a forced draw of both.
// Input: byte 0 case mode, byte 1 input mode, byte 2 bit 0 the double-byte flag (code page 932),
// byte 3 the clipboard text's length n, then n bytes of clipboard text, then steps of 4 bytes:
// operation, modifiers (bit 0 Shift, 1 Ctrl, 2 Alt, 3 Caps Lock), a and b:
//   0-3 key a (a key of the field's tables when b is even, the byte a as a virtual key otherwise)
//   4 left press at (a, b)   5 move to (a - 20, b * 2 - 40)   6 left release   7 right press at (a, b)
//   8 scroll line up / down (a odd)   9 page up / down by b   10 knob at a of b
//   11 SetText of the next b bytes of the input   12 ClearText
//   13 left press on the scroll bar at (BAR_X + a % 16, b)   14 mouse move over the bar to y = b
//   15 left release at (BAR_X + a % 16, b) (to the pressed arrow while one holds the capture)
//   16 a tick of the arrows' repeat (a odd: the down arrow)
// After every step: the cursor lies within the text, no double-byte pair is cut by it (with the
// flag set), GetText holds no carriage return, the line count equals the lines the text holds,
// the first visible line lies within 0 .. the line count, and the knob lies within its range.
// Nothing reads or writes outside memory (AddressSanitizer) and no arithmetic overflows
// (UndefinedBehaviourSanitizer) for either field.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CKeyFixture.h"
#include "CScreenInventoryControls.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CUIControlEdit.h"
#include "CUIControlEditMultiLine.h"
#include "CUIControlScrollBar.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidOmn.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "FuzzSurface.h"
#include "TempDir.h"
#include "TsUtil.h"
#include "UIControlInfo.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "dx/DDraw.h"
#include "win32/Clipboard.h"
#include "win32/Nls.h"
#include "win32/TestHooks.h"

namespace {

const int MAX_STEPS = 200;
const DWORD FX_SIZE = 256;
// The note field's place and its scroll bar's, beside it.
const int FIELD_ID = 1;
const int BAR_ID = 2;
const int BAR_X = 215;
const int BAR_Y = 10;
const int BAR_HEIGHT = 110;

// The 2D mode without a window.
class CFuzzMode : public CVidOmn {
public:
    BOOL Flip(BOOL /*bRenderPointer*/) override { return TRUE; }
};

// The screen answers the modifier keys from the input.
class CFuzzScreen : public CTavrelEngine {
public:
    BOOL GetShiftKey() override { return (m_nModifiers & 1) != 0; }
    BOOL GetCtrlKey() override { return (m_nModifiers & 2) != 0; }
    BOOL QueryReserved() override { return (m_nModifiers & 4) != 0; }
    BOOL GetCapsLockKey() override { return (m_nModifiers & 8) != 0; }
    void EnableEditKeys(SHORT /*nMode*/) override { }
    void DisableEditKeys() override { }
    BYTE m_nModifiers = 0;
};

struct SWorld {
    std::unique_ptr<TempDir> pFolder;
    CTavrelTessel* pApp = nullptr;
    CFuzzMode* pMode = nullptr;
    CFuzzScreen* pScreen = nullptr;
    LPDIRECTDRAW pDraw = nullptr;
    LPDIRECTDRAWSURFACE aSurfaces[CVIDOMN_SURFACE_FX + 1] = {};
};

void WriteFile(const std::string& sPath, const std::vector<BYTE>& aBytes)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    Check(pFile != nullptr);
    if (!aBytes.empty()) {
        Check(fwrite(aBytes.data(), 1, aBytes.size(), pFile) == aBytes.size());
    }
    fclose(pFile);
}

// Made once for the process: the application in a folder of its own with the font and cursor as
// loose files, a 2D mode on memory surfaces and the screen.
SWorld& World()
{
    static SWorld* pWorld = [] {
        SWorld* w = new SWorld();
        w->pFolder = std::make_unique<TempDir>();
        Check(chdir(w->pFolder->Path().c_str()) == 0);
        Check(mkdir("override", 0700) == 0);
        CKeyFixture key;
        key.AddArchive("data\\NONE.bif", 0, 0x001);
        WriteFile("Tessel.key", key.Build());
        WriteFile("override/UIMONO12.BAM", UiFonts::Mono12().Bam());
        WriteFile("override/UICURS.BAM", UiArt::Cursor().Bam());
        WriteFile("override/UISCRL.BAM", UiArt::ScrollBar().Bam());

        w->pApp = new CTavrelTessel();
        w->pApp->cDimm.AddDirectory(CString(".\\override\\"), FALSE);
        w->pApp->CTessel::Init();

        Check(DirectDrawCreate(nullptr, &w->pDraw, nullptr) == DD_OK);
        Check(w->pDraw->SetDisplayMode(640, 480, 16) == DD_OK);
        w->aSurfaces[CVIDOMN_SURFACE_BACK] = FuzzMakeSurface(w->pDraw, 640, 480);
        w->aSurfaces[CVIDOMN_SURFACE_FX] = FuzzMakeSurface(w->pDraw, FX_SIZE, FX_SIZE);
        w->pMode = new CFuzzMode();
        DDPIXELFORMAT format;
        memset(&format, 0, sizeof(format));
        format.dwSize = sizeof(format);
        format.dwRGBBitCount = 16;
        format.dwRBitMask = 0xF800;
        format.dwGBitMask = 0x07E0;
        format.dwBBitMask = 0x001F;
        w->pMode->SetPixelFormat(format);
        w->pMode->m_dwColorKey = w->pMode->m_dwGBitMask;
        w->pMode->pSurfaces = w->aSurfaces;
        w->pMode->m_nSurfaces = CVIDOMN_SURFACE_FX + 1;
        w->pApp->cVideo.m_nBitsPerPixel = 16;
        w->pScreen = new CFuzzScreen();
        w->pScreen->pVidMode = w->pMode;
        w->pScreen->m_cUIManager.m_pEngine = w->pScreen;
        w->pApp->m_pActiveEngine = w->pScreen;
        PlHookClipboard(TRUE, nullptr);
        return w;
    }();
    return *pWorld;
}

class CReader {
public:
    CReader(const uint8_t* pData, size_t nSize)
        : m_pData(pData)
        , m_nSize(nSize)
    {
    }
    bool More() const { return m_nPos < m_nSize; }
    BYTE Byte() { return m_nPos < m_nSize ? m_pData[m_nPos++] : 0; }
    std::string Bytes(size_t n)
    {
        std::string s;
        while (n-- > 0 && More()) {
            s += static_cast<char>(Byte());
        }
        return s;
    }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
};

// The keys the field knows, for the even-b form of the key steps.
const WORD KEYS[] = { 0x08, 0x0D, 0x1B, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2D, 0x2E, 0x72,
    0x73, 0xE5, 'A', 'B', 'C', 'V', 'X', 'Z', '0', '5', 0x65, 0x6A, 0x6E, 0xBA, 0xDE, 0xC0 };

// A failed check of the single-line field names its line before the abort.
#define ENTRY_CHECK(b)                                                                                       \
    ((b) ? (void)0 : (fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #b), Check(false)))

void CheckSingleLine(CUIControlEdit& edit, int nMax)
{
    const CString sText = edit.GetText();
    const int nLength = sText.GetLength();
    if (edit.m_bFocused) {
        ENTRY_CHECK(edit.m_nCursor >= 0 && edit.m_nCursor <= nLength);
        ENTRY_CHECK(edit.m_nFirstVisible >= 0 && edit.m_nFirstVisible <= edit.m_nCursor);
        if (g_pTessel->m_bDBCSEnabled) {
            ENTRY_CHECK(!DBCSIsSplitAt(sText, edit.m_nCursor));
        }
    } else {
        ENTRY_CHECK(edit.m_nCursor == -1);
    }
    ENTRY_CHECK(nLength <= nMax && nLength <= CUIControlEdit::MAX_TEXT_LENGTH);
    for (int i = 0; i < nLength; ++i) {
        const BYTE c = static_cast<BYTE>(sText[i]);
        ENTRY_CHECK(c >= 0x20 && c != 0x7F);
    }
}

// A broken promise of the note field names itself on the error stream before the run ends.
void Expect(bool b, const char* szWhat, const CUIControlEditMultiLine& field)
{
    if (!b) {
        fprintf(stderr, "broken: %s (cursor %d, lines %d, first %d, length %d)\n", szWhat, field.m_nCursor,
            field.m_nTotalLines, field.m_nFirstLine, field.m_sText.GetLength());
        Check(false);
    }
}

void CheckField(const CUIControlEditMultiLine& field, BOOL bDBCS)
{
    const CString& sText = field.m_sText;
    const int nLength = sText.GetLength();
    Expect(field.m_nCursor >= -1 && field.m_nCursor <= nLength, "cursor within the text", field);
    if (bDBCS && field.m_nCursor > 0) {
        // Pairs as the field takes them: a lead byte and a byte after it that is not a line break.
        int i = 0;
        while (i < field.m_nCursor) {
            const bool bPair = i + 1 < nLength && IsDBCSLeadByte(static_cast<BYTE>(sText[i])) && sText[i + 1] != '\r'
                && sText[i + 1] != '\n';
            i += bPair ? 2 : 1;
        }
        Expect(i == field.m_nCursor, "cursor between the bytes of a pair", field);
    }
    int nLines = nLength == 0 ? 0 : 1;
    for (int i = 0; i < nLength; i++) {
        nLines += (sText[i] == '\r' || sText[i] == '\n') ? 1 : 0;
    }
    Expect(field.m_nTotalLines == nLines, "line count", field);
    Expect(field.m_nFirstLine >= 0 && field.m_nFirstLine <= nLines, "first line within the lines", field);
    CString sPlain = const_cast<CUIControlEditMultiLine&>(field).GetText();
    Expect(sPlain.Find('\r') == -1, "no carriage return in GetText", field);
}

void CheckBar(const CUIControlScrollBar& bar, const CUIControlEditMultiLine& field)
{
    const int nKnob = bar.m_nKnobPos;
    Expect(bar.m_nKnobRange >= 1 && nKnob >= 0 && nKnob <= bar.m_nKnobRange, "knob within its range", field);
}

void AddSeeds(const std::string& sCorpus)
{
    // The single-line field: maximum 40, double-byte text off, a clipboard with a line break,
    // typing, pasting, clicks, SetText and a history walk.
    std::vector<BYTE> a = { 0, 40, 0x40, 6, 0, 'a', 'b', '\r', '\n', 'c', 'd' };
    const BYTE aSingle[][2] = { { 'H', 1 }, { 'I', 0 }, { 'V', 2 }, { 'V', 2 }, { 0x25, 0 }, { 0x25, 1 }, { 0x08, 0 },
        { 30, 0x10 }, { 'X', 2 }, { 0x24, 0 }, { 0x2E, 0 }, { 0, 0x40 }, { 0x0D, 0 }, { 0x26, 0 }, { 0x28, 0 },
        { 0x1B, 0 }, { 5, 0x20 }, { 'A', 8 }, { 0x23, 1 } };
    for (const auto& st : aSingle) {
        a.push_back(st[0]);
        a.push_back(st[1]);
    }
    WriteFuzzSeed(sCorpus, "line-typing", a);
    // Double-byte text under code page 932 ending in a lead byte, pasted and walked.
    a = { 0, 20, 0x11, 5, 0, 0x82, 0xA0, 'a', 0x82, 0x82 };
    for (int i = 0; i < 12; i++) {
        a.push_back(static_cast<BYTE>(i % 3 == 0 ? 'V' : (i % 3 == 1 ? 0x25 : 0x08)));
        a.push_back(static_cast<BYTE>(i % 3 == 0 ? 2 : 0));
    }
    WriteFuzzSeed(sCorpus, "line-doublebyte", a);

    // The note field.
    a = { 1, 0, 0, 0, 5, 'p', 'a', '\n', 's', 't' };
    auto step = [&a](BYTE op, BYTE mods, BYTE x, BYTE y) {
        a.push_back(op);
        a.push_back(mods);
        a.push_back(x);
        a.push_back(y);
    };
    step(4, 0, 30, 10); // click in the text area
    step(6, 0, 0, 0);
    for (int i = 0; i < 40; i++) {
        step(0, static_cast<BYTE>(i % 5 == 0 ? 1 : 0), static_cast<BYTE>(17 + i % 6), 0); // letters
    }
    step(0, 0, 1, 0); // Enter
    step(0, 2, 20, 0); // Ctrl+V
    step(0, 1, 8, 0); // Shift+Left
    step(0, 1, 8, 0);
    step(0, 2, 21, 0); // Ctrl+X
    step(4, 0, 30, 10);
    step(5, 0, 40, 200); // drag below
    step(5, 0, 40, 0); // drag above
    step(6, 0, 0, 0);
    step(9, 0, 1, 3);
    step(10, 0, 35, 70);
    for (int i = 0; i < 20; i++) {
        step(0, 0, 1, 0); // Enter: more lines than the field shows
    }
    step(13, 0, 5, BAR_Y + 2); // the up arrow, held past its repeat delay
    for (int i = 0; i < 25; i++) {
        step(16, 0, 0, 0);
    }
    step(15, 0, 5, BAR_Y + 2);
    step(13, 0, 5, BAR_Y + BAR_HEIGHT - 3); // the down arrow
    step(16, 0, 1, 0);
    step(15, 0, 5, BAR_Y + BAR_HEIGHT - 3);
    step(13, 0, 5, BAR_Y + 90); // a trough click below the knob
    step(15, 0, 5, BAR_Y + 90);
    step(13, 0, 5, BAR_Y + 93); // the knob (now at the bottom), dragged down, above the bar and back
    step(14, 0, 0, 200);
    step(14, 0, 0, 0);
    step(14, 0, 0, 50);
    step(15, 0, 5, 50);
    WriteFuzzSeed(sCorpus, "note-typing", a);
    // Double-byte text ending in a lead byte, pasted again and again, then walked with the keys.
    a = { 1, 0, 0, 1, 4, 0x82, 0xA0, 'a', 0x82 };
    for (int i = 0; i < 30; i++) {
        step(0, 2, 20, 0); // Ctrl+V
    }
    for (int i = 0; i < 10; i++) {
        step(0, static_cast<BYTE>(i & 1), static_cast<BYTE>(8 + i % 4), 0); // Left, Up, Right, Down
        step(0, 0, 0, 0); // Backspace
    }
    WriteFuzzSeed(sCorpus, "note-doublebyte", a);

    // The split amount: a stack of 20 with 3 chosen, typed " 12 more"; and a number past the
    // integer range.
    a = { 2, 20, 0, 2, 0, ' ', '1', '2', ' ', 'm', 'o', 'r', 'e' };
    WriteFuzzSeed(sCorpus, "amount-typed", a);
    a = { 2, 20, 0, 2, 0 };
    for (int i = 0; i < 30; i++) {
        a.push_back('9');
    }
    WriteFuzzSeed(sCorpus, "amount-huge", a);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    PlHookSleep(TRUE);
    World();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

namespace {

void RunSingleLine(const uint8_t* pData, size_t nSize)
{
    if (nSize < 4) {
        return;
    }
    SWorld& world = World();
    PlResetTestHooks();
    PlHookSleep(TRUE);
    const size_t nBlocksBefore = PlGetGlobalBlockCount();

    const BYTE nOptions = pData[1];
    const int nMax = pData[0] * ((nOptions & 1) ? 4 : 1);
    const BOOL bDBCS = (nOptions & 0x10) != 0;
    PlHookCodePage(bDBCS ? 932 : 1252);
    world.pApp->m_bDBCSEnabled = bDBCS;
    world.pApp->m_bIMEEnabled = FALSE;
    const size_t nClip = static_cast<size_t>(pData[2]) | static_cast<size_t>(pData[3]) << 8;
    size_t nPos = 4;
    const size_t nClipTaken = nClip < nSize - nPos ? nClip : nSize - nPos;
    const std::string sClip(reinterpret_cast<const char*>(pData + nPos), nClipTaken);
    nPos += nClipTaken;
    PlHookClipboard(TRUE, sClip.c_str());
    PlHookClipboardFailures((nOptions & 0x80) != 0, FALSE);

    {
        CFuzzScreen& screen = *world.pScreen;
        CUIManager& manager = screen.m_cUIManager;
        CHU_PANEL panelInfo;
        panelInfo.nWidth = 640;
        panelInfo.nHeight = 480;
        CUIPanel panel(&manager, &panelInfo);

        CHU_CONTROL_EDIT info;
        info.nId = 1;
        info.x = 10;
        info.y = 10;
        info.nWidth = 200;
        info.nHeight = 30;
        info.nTextX = 5;
        info.nTextY = 5;
        info.nMaxLength = static_cast<WORD>(nMax);
        info.nCase = static_cast<WORD>((nOptions >> 1) & 3);
        info.nInputKind = (nOptions & 0x08) ? 2 : 0;
        std::unique_ptr<CUIControlEdit> pEdit(new CUIControlEdit(&panel, &info, (nOptions & 0x20) != 0));
        if ((nOptions & 0x40) != 0) {
            pEdit->m_nHistoryCount = CUIControlEdit::HISTORY_SIZE;
        }
        manager.SetCapture(pEdit.get(), CUIManager::CAPTURE_KEYBOARD);
        CheckSingleLine(*pEdit, nMax);

        for (; nPos + 2 <= nSize; nPos += 2) {
            const BYTE nValue = pData[nPos];
            const BYTE nMods = pData[nPos + 1];
            screen.m_nModifiers = nMods;
            if (nMods & 0x40) {
                // A text set by a screen keeps within the maximum here, so that the length
                // check holds for everything typed and pasted after it.
                std::string s = sClip.substr(0, static_cast<size_t>(nMax));
                for (char& c : s) {
                    if (static_cast<BYTE>(c) < 0x20 || c == 0x7F) {
                        c = '.';
                    }
                }
                if (bDBCS && DBCSIsSplitAt(CString(s.c_str()), static_cast<int>(s.size()))) {
                    s.pop_back();
                }
                pEdit->SetText(CString(s.c_str()));
            } else if (nMods & 0x10) {
                pEdit->OnLButtonDown(nValue, 20);
            } else if (nMods & 0x20) {
                pEdit->OnRButtonDown(nValue, 20);
            } else if (manager.GetCapture() == pEdit.get()) {
                pEdit->OnKeyDown(nValue);
            } else {
                manager.SetCapture(pEdit.get(), CUIManager::CAPTURE_KEYBOARD);
            }
            CheckSingleLine(*pEdit, nMax);
        }
        screen.m_nModifiers = 0;
        manager.ClearCapture();
    }
    world.pApp->m_bDBCSEnabled = FALSE;
    PlResetTestHooks();
    Check(PlGetGlobalBlockCount() == nBlocksBefore);
    PlHookSleep(TRUE);
    PlHookClipboard(TRUE, nullptr);
}

void RunNote(const uint8_t* pData, size_t nSize)
{
    SWorld& world = World();
    CReader in(pData, nSize);
    const WORD nCaseMode = in.Byte();
    const WORD nInputMode = in.Byte();
    const BOOL bDBCS = (in.Byte() & 1) != 0;
    const std::string sClipboard = in.Bytes(in.Byte());
    PlHookCodePage(bDBCS ? 932 : 1252);
    world.pApp->m_bDBCSEnabled = bDBCS;
    PlHookClipboard(TRUE, sClipboard.c_str());

    CHU_PANEL panelInfo;
    panelInfo.nWidth = 640;
    panelInfo.nHeight = 480;
    CUIManager& manager = world.pScreen->m_cUIManager;
    std::unique_ptr<CUIPanel> pPanel = std::make_unique<CUIPanel>(&manager, &panelInfo);
    CHU_CONTROL_EDIT info;
    info.nId = FIELD_ID;
    info.x = 10;
    info.y = 10;
    info.nWidth = 200;
    info.nHeight = 110;
    info.refCursor = CResRef("UICURS");
    info.nCursorSequence = 0;
    info.nCursorFrame = 0;
    info.nTextX = 5;
    info.nTextY = 5;
    info.nSecondX = 0;
    info.nSecondY = 0;
    info.refFont = CResRef("UIMONO12");
    info.nMaxLength = nCaseMode;
    info.nCase = nInputMode;
    info.nInputKind = 0;
    info.nScrollBarId = BAR_ID;
    auto* pField = new CUIControlEditMultiLineNote(pPanel.get(), &info);
    pPanel->AddControl(pField);
    pField->m_rClip = RECT { 0, 0, 640, 480 };

    CHU_CONTROL_SCROLLBAR barInfo;
    barInfo.nId = BAR_ID;
    barInfo.x = BAR_X;
    barInfo.y = BAR_Y;
    barInfo.nWidth = 12;
    barInfo.nHeight = BAR_HEIGHT;
    barInfo.nType = 7;
    barInfo.refBam = CResRef("UISCRL");
    barInfo.nSequence = 0;
    barInfo.nFrameUp = 0;
    barInfo.nFrameUpPressed = 1;
    barInfo.nFrameDown = 2;
    barInfo.nFrameDownPressed = 3;
    barInfo.nFrameTrough = 4;
    barInfo.nFrameKnob = 5;
    barInfo.nTextDisplayId = FIELD_ID;
    auto* pBar = new CUIControlScrollBarSimple(pPanel.get(), &barInfo);
    pPanel->AddControl(pBar);
    pBar->m_rClip = RECT { 0, 0, 640, 480 };

    for (int nStep = 0; nStep < MAX_STEPS && in.More(); ++nStep) {
        const BYTE nOp = static_cast<BYTE>(in.Byte() % 17);
        world.pScreen->m_nModifiers = in.Byte();
        const BYTE a = in.Byte();
        const BYTE b = in.Byte();
        switch (nOp) {
        case 0:
        case 1:
        case 2:
        case 3:
            pField->OnKeyDown((b & 1) == 0 ? KEYS[a % (sizeof(KEYS) / sizeof(KEYS[0]))] : a);
            break;
        case 4:
            pField->OnLButtonDown(a, b);
            break;
        case 5:
            pField->OnMouseMove(a - 20, b * 2 - 40);
            break;
        case 6:
            pField->OnLButtonUp(a, b);
            break;
        case 7:
            pField->OnRButtonDown(a, b);
            break;
        case 8:
            if ((a & 1) != 0) {
                pField->ScrollLineDown();
            } else {
                pField->ScrollLineUp();
            }
            break;
        case 9:
            if ((a & 1) != 0) {
                pField->ScrollPageDown(b);
            } else {
                pField->ScrollPageUp(b);
            }
            break;
        case 10:
            pField->ScrollToPosition(a, b);
            break;
        case 11: {
            const std::string sText = in.Bytes(b);
            pField->SetText(CString(sText.c_str()));
            break;
        }
        case 12:
            pField->ClearText();
            break;
        case 13:
            pBar->OnLButtonDown(BAR_X + a % 16, b);
            break;
        case 14:
            pBar->OnMouseMove(BAR_X + a % 16, b);
            break;
        case 15: {
            // The manager sends the release to the control holding the mouse: a pressed arrow.
            CUIControlBase* pCapture = manager.GetCapture();
            if (pCapture == pBar->m_pUpButton || pCapture == pBar->m_pDownButton) {
                pCapture->OnLButtonUp(BAR_X + a % 16, b);
            } else {
                pBar->OnLButtonUp(BAR_X + a % 16, b);
            }
            break;
        }
        default:
            ((a & 1) != 0 ? pBar->m_pDownButton : pBar->m_pUpButton)->ActivateToolTip(TRUE);
            break;
        }
        world.pScreen->m_nModifiers = 0;
        if (getenv("FUZZ_TRACE") != nullptr) {
            fprintf(stderr, "step %d op %d a %d b %d: cursor %d lines %d knob %d text", nStep, nOp, a, b,
                pField->m_nCursor, pField->m_nTotalLines, pBar->m_nKnobPos.load());
            for (int i = 0; i < pField->m_sText.GetLength(); i++) {
                fprintf(stderr, " %02X", static_cast<BYTE>(pField->m_sText[i]));
            }
            fprintf(stderr, "\n");
        }
        CheckField(*pField, bDBCS);
        CheckBar(*pBar, *pField);
        pField->InvalidateRect();
        pField->Render(TRUE);
        pBar->InvalidateRect();
        pBar->Render(TRUE);
    }
    manager.ClearCapture();
    pPanel.reset();
    world.pApp->m_bDBCSEnabled = FALSE;
    world.pApp->m_cImeUI.m_bImeOpen = FALSE;
}

void RunSplitAmount(const uint8_t* pData, size_t nSize)
{
    if (nSize < 4) {
        return;
    }
    const INT nCount = std::max(1, pData[0] | (pData[1] << 8));
    const INT nBefore = 1 + (pData[2] | (pData[3] << 8)) % nCount;
    const std::string sText(reinterpret_cast<const char*>(pData + 4), nSize - 4);
    const CString sTyped(sText.c_str());
    const INT nAfter = CUIControlEditInventoryQuantity::ParseAmount(sTyped, nCount, nBefore);
    Check(nAfter >= 1 && nAfter <= nCount);
    const char* sz = static_cast<const char*>(sTyped);
    while (*sz == ' ' || (*sz >= '\t' && *sz <= '\r')) {
        sz++;
    }
    const bool bNumber = *sz == '-' || *sz == '+' || (*sz >= '0' && *sz <= '9');
    Check(bNumber || nAfter == nBefore);
}

// The cases by byte 0 (modulo their number).
void (*const CASES[])(const uint8_t*, size_t) = { RunSingleLine, RunNote, RunSplitAmount };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1) {
        return 0;
    }
    CASES[pData[0] % (sizeof(CASES) / sizeof(CASES[0]))](pData + 1, nSize - 1);
    return 0;
}
