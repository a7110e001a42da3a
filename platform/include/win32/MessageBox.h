// Message boxes.
//
// MessageBox shows the system's message box and waits for the user's answer. It may be called
// from any thread; the box has no owner window unless it is called on the main thread.
// Texts are the program's single-byte strings (Windows-1252) and are shown converted to
// UTF-8 (a text that is already valid UTF-8 is shown as it is).
// Without a display (headless) the caption and text are written to stderr and the default
// button's answer is returned. On a display where the system cannot make the box (it needs
// fonts the display may lack) they are written to stderr too and the answer is 0, as the
// system answers for a box it could not make: nobody answered the question.
// Tests install a hook that answers in place of the user.
#pragma once

#include "PlTypes.h"

// Buttons (uType & 0x0F).
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
// Icons (uType & 0xF0).
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
// Default button (uType & 0xF00): the first unless one of these says otherwise.
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFBUTTON4 0x00000300u
// Modality and placement: accepted; every box is modal for the calling thread and on top.
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_HELP 0x00004000u
#define MB_NOFOCUS 0x00008000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000u
#define MB_TOPMOST 0x00040000u
#define MB_RIGHT 0x00080000u
#define MB_RTLREADING 0x00100000u

// Answers.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// Shows the box and returns the id of the button chosen. Closing the box without a button
// answers IDCANCEL when the box has a Cancel button, else its default button.
int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

// Test hook: while set, MessageBox shows nothing and returns what the hook returns. The hook
// receives the context given here and the box's caption, text and type exactly as passed
// (NULL caption: "Error"; NULL text: ""). It may be called from any thread. NULL removes it.
typedef int (*PL_MESSAGEBOX_HOOK)(void* pContext, LPCSTR lpCaption, LPCSTR lpText, UINT uType);
void PlSetMessageBoxHook(PL_MESSAGEBOX_HOOK pfnHook, void* pContext);
// Test query: the owner window passed to the latest MessageBox call (NULL for none).
HWND PlGetLastMessageBoxOwner();
