// Test hooks: answers that tests inject in place of the system's. Each hook stays in force until
// PlResetTestHooks. Production code never calls these.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "PlTypes.h"
#include "win32/Rect.h"

// GetSystemMetrics(nIndex) answers nValue.
void PlHookSystemMetric(int nIndex, int nValue);
// GetDoubleClickTime answers nMilliseconds (0 is a possible system answer).
void PlHookDoubleClickTime(UINT nMilliseconds);
// SystemParametersInfo(SPI_GETKEYBOARDDELAY / SPI_GETKEYBOARDSPEED) answers nValue, or fails
// (returns FALSE and leaves the output alone) when bSucceeds is FALSE.
void PlHookKeyboardDelay(int nValue, BOOL bSucceeds);
void PlHookKeyboardSpeed(int nValue, BOOL bSucceeds);
// GetVersionEx reports this dwPlatformId (1 = the 9x family, 2 = the NT family).
void PlHookPlatformId(DWORD dwPlatformId);
// GlobalMemoryStatus reports this much physical memory (dwTotalPhys).
void PlHookPhysicalMemory(DWORD dwBytes);
// GetDeviceCaps(BITSPIXEL) of the screen answers nBits (PLANES stays 1).
void PlHookDesktopBitsPerPixel(int nBits);
// Sleep and SleepEx on the calling thread return at once and record the milliseconds asked for,
// until PlHookSleep(FALSE) or PlResetTestHooks on that thread; other threads sleep as usual. When
// fnOnSleep is set, it runs with the milliseconds after each recorded sleep (it may stop the loop
// under test, move the tick offset and so on).
void PlHookSleep(BOOL bHook, std::function<void(DWORD)> fnOnSleep = nullptr);
// The milliseconds of the calling thread's hooked sleeps, oldest first; and their clearing.
std::vector<DWORD> PlGetHookedSleeps();
void PlClearHookedSleeps();
// GetACP answers nCodePage.
void PlHookCodePage(UINT nCodePage);
// GetSystemDefaultLangID answers nLangId (0: the process locale's again).
void PlHookLanguageId(WORD nLangId);

// ---- the input-method manager (win32/Imm.h) ----
// ImmGetContext: nMode 1 gives every window handle (null included) a context, 0 none, -1 the
// system's answer (a context for each existing window).
void PlHookImeContext(int nMode);
// ImmGetConversionStatus answers TRUE with these modes, and ImmSetConversionStatus changes them.
void PlHookImeConversionStatus(DWORD dwConversion, DWORD dwSentence);
// ImmGetConversionStatus and ImmSetConversionStatus: the modes as they are now; FALSE while
// PlHookImeConversionStatus has not been called.
BOOL PlGetImeConversionStatus(DWORD* pdwConversion, DWORD* pdwSentence);
// ImmGetOpenStatus answers bOpen, and ImmSetOpenStatus changes it.
void PlHookImeOpenStatus(BOOL bOpen);
// ImmGetDescriptionA answers pszDescription (code-page bytes; copied); null: no description.
void PlHookImeDescription(const char* pszDescription);
// nLayouts keyboard layouts (1..8): HKL_NEXT activates the next one, in a ring; layout 0 is
// active.
void PlHookKeyboardLayouts(int nLayouts);
// The ActivateKeyboardLayout calls so far (since the hooks were reset) and the flags of the last.
int PlGetActivateKeyboardLayoutCalls(UINT* pnLastFlags);
// Candidate list dwIndex answers nCount strings (code-page bytes, copied), with dwPageStart and
// dwPageSize; nCount 0 forgets the list.
void PlHookImeCandidateList(
    DWORD dwIndex, const char* const* ppszCandidates, DWORD nCount, DWORD dwPageStart, DWORD dwPageSize);
// The composition (GCS_COMPSTR) or result (GCS_RESULTSTR) text as the system hands it over, in
// UTF-8; ImmGetCompositionStringA then answers it in the active code page. Posts nothing.
void PlHookImeText(DWORD dwIndex, const char* pszUtf8);
// The text-input rectangle last given to the system (ImmSetCandidateWindow), in window client
// coordinates; FALSE when none was given since the hooks were reset.
BOOL PlGetImeTextInputRect(RECT* pRect);
// UTF-8 text in code page nCodePage, as the input-method manager hands texts over: characters
// the code page lacks, and malformed bytes, are dropped.
std::string PlConvertFromUtf8(const char* pszUtf8, size_t nLength, UINT nCodePage);

// ---- the clipboard (win32/Clipboard.h) ----
// bHook TRUE: the clipboard is a string of the process, holding pszUtf8 (UTF-8; null: no text),
// in place of the system's; FALSE: the system's clipboard again.
void PlHookClipboard(BOOL bHook, const char* pszUtf8);
// Failures of the hooked clipboard: OpenClipboard answers FALSE / SetClipboardData refuses its
// block.
void PlHookClipboardFailures(BOOL bOpenFails, BOOL bSetFails);
// The hooked clipboard's text (UTF-8): FALSE when it holds none (or is not hooked).
BOOL PlGetHookedClipboard(std::string* psUtf8);
// The global memory blocks alive now (GlobalAlloc'd and not freed, the clipboard's included).
size_t PlGetGlobalBlockCount();

// GetCursorPos answers this screen position.
void PlHookCursorPos(LONG x, LONG y);
// Sets a key or mouse button as if the system reported it pressed or released: the polled
// key-state table (GetAsyncKeyState, GetKeyState) sees it as it would see real input, at once
// (the system's events are paced to the reader; an injected key takes effect before the next
// poll, after any transition still waiting).
void PlInjectKey(int nVirtKey, BOOL bDown);
// Sets the toggle state of VK_CAPITAL, VK_NUMLOCK or VK_SCROLL (bit 0 of GetKeyState).
void PlInjectKeyToggle(int nVirtKey, BOOL bOn);
// Forgets every hook and every injected key state.
void PlResetTestHooks();

// ---- shared libraries (win32/Library.h) ----
// LoadLibrary of exactly this name fails as if the file could not be opened (NULL,
// ERROR_MOD_NOT_FOUND). Hooks for several names add up.
void PlHookLibraryOpenFailure(LPCSTR lpLibFileName);
// GetProcAddress of exactly this symbol name answers NULL (ERROR_PROC_NOT_FOUND) from every
// library. Hooks for several names add up.
void PlHookProcNotFound(LPCSTR lpProcName);

// ---- display modes and OpenGL windows (win32/DisplaySettings.h, win32/Wgl.h) ----
#include "win32/DisplaySettings.h"

// The window layer's EnumDisplaySettings lists exactly these modes, in this order (an empty list
// lists none).
void PlHookDisplayModes(const std::vector<DEVMODE>& lModes);
// The desktop's size: GetSystemMetrics(SM_CXSCREEN / SM_CYSCREEN) while no mode is held, and the
// desktop's mode of EnumDisplaySettings (whose depth PlHookDesktopBitsPerPixel sets).
void PlHookScreenSize(int nWidth, int nHeight);
// The answers of the next ChangeDisplaySettings calls with a mode, in order: DISP_CHANGE_SUCCESSFUL
// carries the change out, any other value is returned with nothing changed. Calls past the end
// of the plan are carried out; calls with a null mode are not part of it.
void PlHookDisplayChangePlan(const std::vector<LONG>& lResults);
// One ChangeDisplaySettings call: bMode FALSE for a null mode; its answer.
struct PlDisplayChange {
    BOOL bMode = FALSE;
    DEVMODE mode;
    DWORD dwFlags = 0;
    LONG lResult = 0;
};
// The ChangeDisplaySettings calls since the hooks were reset, oldest first.
std::vector<PlDisplayChange> PlGetDisplayChanges();
// ChoosePixelFormat answers 0 / SetPixelFormat answers FALSE.
void PlHookPixelFormatFailures(BOOL bChooseFails, BOOL bSetFails);
// wglCreateContext answers null / wglMakeCurrent answers FALSE / the context's frame object cannot
// be made (wglCreateContext answers null), each with a reason in PlGetOpenGLError.
void PlHookOpenGLContextFailures(BOOL bCreateFails, BOOL bMakeCurrentFails, BOOL bFrameFails);
