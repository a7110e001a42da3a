// Drives the text entry fields with any settings, clipboard text and stream of keys and clicks.
// What must hold after every step, for the single-line field:
//   - while it holds the keyboard, the cursor lies within 0 ... length and the first visible
//     index at most at the cursor; without it the cursor is -1;
//   - with double-byte text on, the cursor never stands inside a double-byte pair;
//   - the text never grows past the field's maximum (it starts within it) and never past the
//     longest text a field holds; it holds no control byte (pasted CR, LF and the like);
//   - nothing reads or writes outside memory (AddressSanitizer), no arithmetic overflows
//     (UndefinedBehaviourSanitizer), and every global block is given back.
// The fields measure with no font here, so every character is 0 pixels wide and the text area
// is 0 pixels wide: the sideways scrolling advances on every character.
//
// Input: byte 0 the maximum length (x 4 with bit 0 of byte 1), byte 1 options (bit 0 the
// maximum's scale, bits 1-2 the case mode, bit 3 input mode 2, bit 4 double-byte text under code
// page 932, bit 5 restore on cancel, bit 6 history of 10, bit 7 the clipboard cannot be opened),
// bytes 2-3 the clipboard text's length L (UTF-8, little-endian), the L bytes, then steps of two
// bytes (key or click x, modifiers: bit 0 Shift, 1 Ctrl, 2 Alt, 3 Caps Lock, bit 4 a left click
// at (x, 20) instead of a key, bit 5 a right click, bit 6 SetText of the clipboard's bytes).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "CTavrelEngine.h"
#include "CUIControlEdit.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "FuzzCheck.h"
#include "FuzzTessel.h"
#include "TsUtil.h"
#include "UIControlInfo.h"
#include "win32/Clipboard.h"
#include "win32/TestHooks.h"

// A failed check names its line before the abort.
#define ENTRY_CHECK(b)                                                                                       \
    ((b) ? (void)0 : (fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #b), Check(false)))

namespace {

// A screen whose modifier keys the input sets.
class CFuzzScreen : public CTavrelEngine {
public:
    BOOL GetShiftKey() override { return (m_nMods & 1) != 0; }
    BOOL GetCtrlKey() override { return (m_nMods & 2) != 0; }
    BOOL QueryReserved() override { return (m_nMods & 4) != 0; }
    BOOL GetCapsLockKey() override { return (m_nMods & 8) != 0; }
    void EnableEditKeys(SHORT) override { }
    void DisableEditKeys() override { }
    BYTE m_nMods = 0;
};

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 4) {
        return 0;
    }
    static CFuzzTessel* s_pTessel = new CFuzzTessel;
    PlResetTestHooks();
    const size_t nBlocksBefore = PlGetGlobalBlockCount();

    const BYTE nOptions = pData[1];
    const int nMax = pData[0] * ((nOptions & 1) ? 4 : 1);
    const BOOL bDBCS = (nOptions & 0x10) != 0;
    PlHookCodePage(bDBCS ? 932 : 1252);
    s_pTessel->m_bDBCSEnabled = bDBCS;
    s_pTessel->m_bIMEEnabled = FALSE;
    const size_t nClip = static_cast<size_t>(pData[2]) | static_cast<size_t>(pData[3]) << 8;
    size_t nPos = 4;
    const size_t nClipTaken = nClip < nSize - nPos ? nClip : nSize - nPos;
    const std::string sClip(reinterpret_cast<const char*>(pData + nPos), nClipTaken);
    nPos += nClipTaken;
    PlHookClipboard(TRUE, sClip.c_str());
    PlHookClipboardFailures((nOptions & 0x80) != 0, FALSE);

    {
        CFuzzScreen screen;
        CUIManager& manager = screen.m_cUIManager;
        manager.m_pEngine = &screen;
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
            screen.m_nMods = nMods;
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
        manager.ClearCapture();

        // The multi-line field's part goes here: the same settings, clipboard and steps driving
        // CUIControlEditMultiLine with its simple scroll bar, with its own checks after each step.
    }
    PlResetTestHooks();
    Check(PlGetGlobalBlockCount() == nBlocksBefore);
    return 0;
}
