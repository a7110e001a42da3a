// The clipboard in the plain-text format, and the movable global memory blocks that carry its
// data.
//
// The system's clipboard holds UTF-8 text; the program's texts are bytes of the active code page
// (GetACP). SetClipboardData converts the block's zero-terminated bytes to UTF-8, and
// GetClipboardData converts the system's text back; characters that do not convert are dropped
// on either way. A test hook (win32/TestHooks.h) replaces the system's clipboard with a string,
// so that tests need no display.
//
// Ownership follows the usual rules:
//   - OpenClipboard opens the clipboard for the calling thread; it fails while another thread
//     holds it open, and when there is no clipboard at all (the windowing layer does not run and
//     no hook is set). Every other clipboard call needs it open on the calling thread.
//   - SetClipboardData takes the block: the caller must not use or free it after a success. On
//     failure (NULL) the block stays the caller's, who frees it.
//   - The block GetClipboardData answers belongs to the clipboard: the caller locks, reads and
//     unlocks it and never frees it. It stays valid until CloseClipboard.
// Threads: any thread; the system's clipboard is reached through the main thread.
#pragma once

#include <cstddef>

#include "PlTypes.h"

typedef HANDLE HGLOBAL;
typedef size_t SIZE_T;

// GlobalAlloc flags. Every block is movable in the sense that its address is known only between
// GlobalLock and GlobalUnlock; GMEM_ZEROINIT clears it.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

// Clipboard formats: only plain text is kept.
#define CF_TEXT 1

// A block of dwBytes (0 allowed); NULL when it cannot be had.
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// The block's address (its lock count grows by one); NULL for a handle that is no live block.
LPVOID GlobalLock(HGLOBAL hMem);
// The lock count drops by one: TRUE while the block is still locked, FALSE once it is not (or
// for a handle that is no live block).
BOOL GlobalUnlock(HGLOBAL hMem);
// Frees the block: NULL on success, hMem for a handle that is no live block (a second free, or
// a block the clipboard owns).
HGLOBAL GlobalFree(HGLOBAL hMem);
// The block's size in bytes; 0 for a handle that is no live block.
SIZE_T GlobalSize(HGLOBAL hMem);

// The window handle is not used.
BOOL OpenClipboard(HWND hWndNewOwner);
// Closes the clipboard of the calling thread and frees the block GetClipboardData handed out.
BOOL CloseClipboard();
// Empties the clipboard (open on the calling thread).
BOOL EmptyClipboard();
// CF_TEXT: the clipboard's text in the active code page, zero-terminated, in a block the
// clipboard owns; NULL when it holds no text, for other formats, or when it is not open.
HANDLE GetClipboardData(UINT uFormat);
// CF_TEXT: the block's bytes up to the first zero (or its end) become the clipboard's text, and
// the clipboard takes the block (answers hMem). NULL, the block left to the caller, when the
// clipboard is not open on the calling thread, for another format or an invalid block.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// TRUE when the clipboard holds text (CF_TEXT).
BOOL IsClipboardFormatAvailable(UINT uFormat);
