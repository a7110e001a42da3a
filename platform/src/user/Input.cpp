// Keyboard state and the pointer's position (Input.h).
#include "win32/Input.h"

#include "CPlDisplay.h"
#include "CPlEventPump.h"
#include "CPlKeyMap.h"
#include "CPlKeyState.h"
#include "CPlPointer.h"

SHORT GetAsyncKeyState(int vKey)
{
    // Checked while still signed: after the cast to UINT a negative code would be a huge key
    // number. The valid range is 0 to 255.
    if (vKey < 0 || vKey > 0xFF) {
        return 0;
    }
    return CPlKeyState::Get().ReadAsync(static_cast<UINT>(vKey));
}

SHORT GetKeyState(int nVirtKey)
{
    if (nVirtKey < 0 || nVirtKey > 0xFF) {
        return 0;
    }
    return CPlKeyState::Get().ReadSync(static_cast<UINT>(nVirtKey));
}

BOOL GetKeyboardState(BYTE* lpKeyState)
{
    if (lpKeyState == nullptr) {
        return FALSE;
    }
    CPlKeyState& keys = CPlKeyState::Get();
    for (UINT i = 0; i < 256; ++i) {
        // The high bit means held and the low bit toggled, so a toggle key that is both on and
        // held gives 0x81.
        lpKeyState[i] = static_cast<BYTE>((keys.IsHeld(i) ? 0x80 : 0) | (keys.IsToggled(i) ? 0x01 : 0));
    }
    return TRUE;
}

UINT MapVirtualKey(UINT uCode, UINT uMapType)
{
    switch (uMapType) {
    case MAPVK_VK_TO_VSC:
        return CPlKeyMap::VirtKeyToScanCode(uCode);
    case MAPVK_VSC_TO_VK:
        return CPlKeyMap::ScanCodeToVirtKey(uCode, false);
    case MAPVK_VK_TO_CHAR:
        return CPlKeyMap::VirtKeyToChar(uCode);
    case MAPVK_VSC_TO_VK_EX:
        return CPlKeyMap::ScanCodeToVirtKey(uCode, true);
    default:
        return 0;
    }
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (lpPoint == nullptr) {
        return FALSE;
    }
    *lpPoint = CPlPointer::Get().ReadPolled();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    CPlPointer::Get().WarpTo({ x, y });
    // On another thread, or before video is ready, the call ends with the position handed to
    // WarpTo and still reports TRUE.
    if (CPlEventPump::IsMainThread() && CPlEventPump::IsVideoReady()) {
        CPlPointer::Get().Apply();
    }
    return TRUE;
}

BOOL ClipCursor(const RECT* lpRect)
{
    // Reversed edges are refused, but equal edges pass, so a rectangle of zero width or height
    // reaches SetClip. A null pointer goes through as well.
    if (lpRect != nullptr && (lpRect->right < lpRect->left || lpRect->bottom < lpRect->top)) {
        return FALSE;
    }
    CPlPointer::Get().SetClip(lpRect);
    if (CPlEventPump::IsMainThread() && CPlEventPump::IsVideoReady()) {
        CPlPointer::Get().Apply();
    }
    return TRUE;
}

BOOL GetClipCursor(LPRECT lpRect)
{
    if (lpRect == nullptr) {
        return FALSE;
    }
    // Without a clip rectangle to report, the caller gets the bounds of the whole virtual screen,
    // so the output is filled in either way.
    if (!CPlPointer::Get().GetClip(lpRect)) {
        *lpRect = CPlDisplay::Get().Info().m_rcVirtual;
    }
    return TRUE;
}
