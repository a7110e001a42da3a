// The input-method manager: input contexts, composition and result texts, conversion modes,
// candidate lists and keyboard layouts, over the system's text-editing events.
//
// What the system gives (pumped on the main thread, see User.h):
//   - every window has an input context; text input stays on while a window has the focus, so
//     ImmSetOpenStatus does not stop it (ordinary characters arrive through it too);
//   - an editing text: WM_IME_STARTCOMPOSITION for the first one, then WM_IME_COMPOSITION with
//     GCS_COMPSTR for each; ImmGetCompositionStringA answers the text in the active code page;
//     an empty editing text (the composition was cancelled) posts an empty GCS_COMPSTR and then
//     WM_IME_ENDCOMPOSITION;
//   - the text input of one pump pass that follows a composition is its result:
//     WM_IME_COMPOSITION with GCS_RESULTSTR | GCS_RESULTCLAUSE (one clause), then
//     WM_IME_ENDCOMPOSITION. DefWindowProc turns a result into WM_CHAR messages of its bytes;
//   - ImmSetCandidateWindow tells the system where the program shows its input-method window, so
//     that the system's own candidate list opens beside it. The rectangle is in the picture's
//     coordinates and goes to the window's as the picture was last shown in the window the
//     context was last asked for (scaled, centred between bars); 1:1 before any picture.
// What the system does not give: candidate lists (ImmGetCandidateListA answers 0), the
// conversion mode (ImmGetConversionStatus answers FALSE; ImmSetConversionStatus and
// ImmSetOpenStatus succeed and change nothing), the input method's description (0), and other
// keyboard layouts (there is one, and ActivateKeyboardLayout returns it). The test hooks of
// win32/TestHooks.h report all of these.
#pragma once

#include "PlTypes.h"
#include "win32/Rect.h"

struct PlInputContext;
typedef PlInputContext* HIMC;
struct PlKeyboardLayout;
typedef PlKeyboardLayout* HKL;

// ImmGetCompositionStringA
#define GCS_COMPREADSTR 0x0001
#define GCS_COMPSTR 0x0008
#define GCS_CURSORPOS 0x0080
#define GCS_RESULTSTR 0x0800
#define GCS_RESULTCLAUSE 0x1000

// WM_IME_NOTIFY
#define IMN_CLOSESTATUSWINDOW 0x0001
#define IMN_OPENSTATUSWINDOW 0x0002
#define IMN_CHANGECANDIDATE 0x0003
#define IMN_CLOSECANDIDATE 0x0004
#define IMN_OPENCANDIDATE 0x0005
#define IMN_SETCONVERSIONMODE 0x0006
#define IMN_SETSENTENCEMODE 0x0007
#define IMN_SETOPENSTATUS 0x0008

// Conversion modes
#define IME_CMODE_ALPHANUMERIC 0x0000
#define IME_CMODE_NATIVE 0x0001
#define IME_CMODE_KATAKANA 0x0002
#define IME_CMODE_FULLSHAPE 0x0008

// ActivateKeyboardLayout
#define HKL_PREV (reinterpret_cast<HKL>(static_cast<intptr_t>(0)))
#define HKL_NEXT (reinterpret_cast<HKL>(static_cast<intptr_t>(1)))
#define KLF_REORDER 0x00000008

// ImmSetCandidateWindow
#define CFS_DEFAULT 0x0000
#define CFS_RECT 0x0001
#define CFS_POINT 0x0002
#define CFS_CANDIDATEPOS 0x0040
#define CFS_EXCLUDE 0x0080

struct CANDIDATEFORM {
    DWORD dwIndex;
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
};
typedef CANDIDATEFORM* LPCANDIDATEFORM;

// One block: the header, dwCount offsets (from the block's start) and the zero-terminated
// candidate strings after them.
struct CANDIDATELIST {
    DWORD dwSize;
    DWORD dwStyle;
    DWORD dwCount;
    DWORD dwSelection;
    DWORD dwPageStart;
    DWORD dwPageSize;
    DWORD dwOffset[1];
};
typedef CANDIDATELIST* LPCANDIDATELIST;

// The window's input context (null for a window that does not exist); give it back with
// ImmReleaseContext.
HIMC ImmGetContext(HWND hWnd);
BOOL ImmReleaseContext(HWND hWnd, HIMC hIMC);
BOOL ImmGetConversionStatus(HIMC hIMC, LPDWORD lpfdwConversion, LPDWORD lpfdwSentence);
BOOL ImmSetConversionStatus(HIMC hIMC, DWORD fdwConversion, DWORD fdwSentence);
BOOL ImmGetOpenStatus(HIMC hIMC);
BOOL ImmSetOpenStatus(HIMC hIMC, BOOL fOpen);
// dwIndex GCS_COMPSTR, GCS_RESULTSTR or GCS_RESULTCLAUSE. With dwBufLen 0 the size in bytes;
// otherwise copies at most dwBufLen bytes (no terminator) and answers the bytes copied. The
// clause data are two DWORDs (0 and the result's length) while there is a result. Other
// indexes: IMM_ERROR_GENERAL.
LONG ImmGetCompositionStringA(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen);
#define IMM_ERROR_NODATA (-1)
#define IMM_ERROR_GENERAL (-2)
// List dwIndex: with dwBufLen 0 its size in bytes; otherwise copies it when it fits. 0 when
// there is none.
DWORD ImmGetCandidateListA(HIMC hIMC, DWORD dwIndex, LPCANDIDATELIST lpCandList, DWORD dwBufLen);
// The input method's description of the layout: the length copied (without the terminator),
// or with uBufLen 0 the length needed; 0 when there is none.
UINT ImmGetDescriptionA(HKL hKL, LPSTR lpszDescription, UINT uBufLen);
// Where the program shows its input-method window: CFS_EXCLUDE's rcArea (or CFS_CANDIDATEPOS's
// point) in client coordinates becomes the system's text-input rectangle.
BOOL ImmSetCandidateWindow(HIMC hIMC, LPCANDIDATEFORM lpCandidate);

// The layout now active (the thread id is ignored).
HKL GetKeyboardLayout(DWORD idThread);
// Activates a layout (HKL_NEXT, HKL_PREV or one of the list) and answers the one active
// before, or null when the layout is not known.
HKL ActivateKeyboardLayout(HKL hkl, UINT Flags);
