// The clipboard (win32/Clipboard.h): global memory blocks, the open/close protocol, the
// conversion between the active code page and the system's UTF-8 text, and the test hook.
#include "win32/Clipboard.h"

#include <SDL.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <unordered_set>

#include "CPlEventPump.h"
#include "CPlIme.h"
#include "CPlWindowManager.h"
#include "win32/Nls.h"
#include "win32/TestHooks.h"

namespace {

// ---- global memory blocks ----

struct PlGlobalBlock {
    size_t m_nSize;
    int m_nLocks;
    unsigned char* m_pData;
};

struct PlGlobalTable {
    std::mutex m_mutex;
    std::unordered_set<PlGlobalBlock*> m_live;
};

PlGlobalTable& Blocks()
{
    // Never destroyed: blocks may be freed by other statics' destructors at exit.
    static PlGlobalTable& s_table = *new PlGlobalTable;
    return s_table;
}

PlGlobalBlock* LiveBlockLocked(PlGlobalTable& table, HGLOBAL hMem)
{
    PlGlobalBlock* pBlock = static_cast<PlGlobalBlock*>(hMem);
    return table.m_live.count(pBlock) != 0 ? pBlock : nullptr;
}

void DeleteBlock(PlGlobalBlock* pBlock)
{
    delete[] pBlock->m_pData;
    delete pBlock;
}

// ---- the clipboard's state ----

struct PlClipboardState {
    std::mutex m_mutex;
    bool m_bOpen = false;
    std::thread::id m_owner;
    // The block GetClipboardData handed out (owned by the clipboard until CloseClipboard).
    HGLOBAL m_hRead = NULL;
    // The hook.
    bool m_bHooked = false;
    bool m_bHookHasText = false;
    std::string m_sHookText;
    bool m_bOpenFails = false;
    bool m_bSetFails = false;
};

PlClipboardState& State()
{
    static PlClipboardState& s_state = *new PlClipboardState;
    return s_state;
}

// The block's bytes are the clipboard's own: removed from the live set, freed directly.
void FreeOwnedBlock(HGLOBAL hMem)
{
    if (hMem == NULL) {
        return;
    }
    PlGlobalTable& table = Blocks();
    PlGlobalBlock* pBlock;
    {
        std::lock_guard<std::mutex> lock(table.m_mutex);
        pBlock = LiveBlockLocked(table, hMem);
        if (pBlock == nullptr) {
            return;
        }
        table.m_live.erase(pBlock);
    }
    DeleteBlock(pBlock);
}

bool OpenOnThisThreadLocked(const PlClipboardState& state)
{
    return state.m_bOpen && state.m_owner == std::this_thread::get_id();
}

const char* CodePageName(UINT nCodePage)
{
    switch (nCodePage) {
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    case 950:
        return "CP950";
    default:
        return "CP1252";
    }
}

// Code-page bytes as UTF-8; a character that does not convert (a byte the code page leaves
// undefined, a lead byte without its trail byte) is dropped.
std::string ToUtf8(const char* pText, size_t nLength, UINT nCodePage)
{
    std::string sOut;
    if (pText == nullptr || nLength == 0) {
        return sOut;
    }
    iconv_t cd = iconv_open("UTF-8", CodePageName(nCodePage));
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return sOut;
    }
    char* pIn = const_cast<char*>(pText);
    size_t nInLeft = nLength;
    char aBuffer[256];
    while (nInLeft > 0) {
        char* pOut = aBuffer;
        size_t nOutLeft = sizeof(aBuffer);
        const size_t nResult = iconv(cd, &pIn, &nInLeft, &pOut, &nOutLeft);
        sOut.append(aBuffer, static_cast<size_t>(pOut - aBuffer));
        if (nResult != static_cast<size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            continue;
        }
        size_t nSkip = 1;
        if (nInLeft >= 2 && IsDBCSLeadByteEx(nCodePage, static_cast<BYTE>(*pIn))) {
            nSkip = 2;
        }
        pIn += nSkip;
        nInLeft -= nSkip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return sOut;
}

// The system's clipboard, reached on the main thread.
bool SystemAvailable()
{
    return CPlEventPump::IsVideoReady();
}

bool SystemGetText(std::string& sUtf8)
{
    bool bHas = false;
    CPlWindowManager::Get().RunOnMainThread([&]() -> LRESULT {
        if (SDL_HasClipboardText() == SDL_TRUE) {
            char* psz = SDL_GetClipboardText();
            if (psz != nullptr) {
                sUtf8 = psz;
                bHas = !sUtf8.empty();
                SDL_free(psz);
            }
        }
        return 0;
    });
    return bHas;
}

bool SystemSetText(const std::string& sUtf8)
{
    bool bDone = false;
    CPlWindowManager::Get().RunOnMainThread([&]() -> LRESULT {
        bDone = SDL_SetClipboardText(sUtf8.c_str()) == 0;
        return 0;
    });
    return bDone;
}

} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    PlGlobalBlock* pBlock = new (std::nothrow) PlGlobalBlock;
    if (pBlock == nullptr) {
        return NULL;
    }
    // One byte more than asked, so that a zero-size block still has an address.
    pBlock->m_pData = new (std::nothrow) unsigned char[dwBytes + 1];
    if (pBlock->m_pData == nullptr) {
        delete pBlock;
        return NULL;
    }
    if ((uFlags & GMEM_ZEROINIT) != 0) {
        std::memset(pBlock->m_pData, 0, dwBytes + 1);
    }
    pBlock->m_nSize = dwBytes;
    pBlock->m_nLocks = 0;
    PlGlobalTable& table = Blocks();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    table.m_live.insert(pBlock);
    return pBlock;
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    PlGlobalTable& table = Blocks();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    PlGlobalBlock* pBlock = LiveBlockLocked(table, hMem);
    if (pBlock == nullptr) {
        return NULL;
    }
    ++pBlock->m_nLocks;
    return pBlock->m_pData;
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    PlGlobalTable& table = Blocks();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    PlGlobalBlock* pBlock = LiveBlockLocked(table, hMem);
    if (pBlock == nullptr || pBlock->m_nLocks == 0) {
        return FALSE;
    }
    --pBlock->m_nLocks;
    return pBlock->m_nLocks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    {
        // A block the clipboard handed out is not the caller's to free.
        PlClipboardState& state = State();
        std::lock_guard<std::mutex> lock(state.m_mutex);
        if (hMem != NULL && hMem == state.m_hRead) {
            return hMem;
        }
    }
    PlGlobalTable& table = Blocks();
    PlGlobalBlock* pBlock;
    {
        std::lock_guard<std::mutex> lock(table.m_mutex);
        pBlock = LiveBlockLocked(table, hMem);
        if (pBlock == nullptr) {
            return hMem;
        }
        table.m_live.erase(pBlock);
    }
    DeleteBlock(pBlock);
    return NULL;
}

SIZE_T GlobalSize(HGLOBAL hMem)
{
    PlGlobalTable& table = Blocks();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    PlGlobalBlock* pBlock = LiveBlockLocked(table, hMem);
    return pBlock != nullptr ? pBlock->m_nSize : 0;
}

BOOL OpenClipboard(HWND /*hWndNewOwner*/)
{
    PlClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    if (state.m_bHooked ? state.m_bOpenFails : !SystemAvailable()) {
        return FALSE;
    }
    if (state.m_bOpen) {
        return state.m_owner == std::this_thread::get_id() ? TRUE : FALSE;
    }
    state.m_bOpen = true;
    state.m_owner = std::this_thread::get_id();
    return TRUE;
}

BOOL CloseClipboard()
{
    HGLOBAL hRead;
    {
        PlClipboardState& state = State();
        std::lock_guard<std::mutex> lock(state.m_mutex);
        if (!OpenOnThisThreadLocked(state)) {
            return FALSE;
        }
        state.m_bOpen = false;
        state.m_owner = std::thread::id();
        hRead = state.m_hRead;
        state.m_hRead = NULL;
    }
    FreeOwnedBlock(hRead);
    return TRUE;
}

BOOL EmptyClipboard()
{
    PlClipboardState& state = State();
    bool bHooked;
    {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        if (!OpenOnThisThreadLocked(state)) {
            return FALSE;
        }
        bHooked = state.m_bHooked;
        if (bHooked) {
            state.m_bHookHasText = false;
            state.m_sHookText.clear();
        }
    }
    if (!bHooked) {
        SystemSetText(std::string());
    }
    return TRUE;
}

HANDLE GetClipboardData(UINT uFormat)
{
    if (uFormat != CF_TEXT) {
        return NULL;
    }
    PlClipboardState& state = State();
    bool bHooked;
    std::string sUtf8;
    bool bHas = false;
    {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        if (!OpenOnThisThreadLocked(state)) {
            return NULL;
        }
        bHooked = state.m_bHooked;
        if (bHooked) {
            bHas = state.m_bHookHasText;
            sUtf8 = state.m_sHookText;
        }
    }
    if (!bHooked) {
        bHas = SystemGetText(sUtf8);
    }
    if (!bHas) {
        return NULL;
    }
    const std::string sText = CPlIme::FromUtf8(sUtf8.data(), sUtf8.size(), GetACP());
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, sText.size() + 1);
    if (hMem == NULL) {
        return NULL;
    }
    char* p = static_cast<char*>(GlobalLock(hMem));
    std::memcpy(p, sText.data(), sText.size());
    p[sText.size()] = '\0';
    GlobalUnlock(hMem);
    HGLOBAL hOld;
    {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        hOld = state.m_hRead;
        state.m_hRead = hMem;
    }
    FreeOwnedBlock(hOld);
    return hMem;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    if (uFormat != CF_TEXT) {
        return NULL;
    }
    PlClipboardState& state = State();
    bool bHooked;
    {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        if (!OpenOnThisThreadLocked(state) || hMem == state.m_hRead) {
            return NULL;
        }
        bHooked = state.m_bHooked;
        if (bHooked && state.m_bSetFails) {
            return NULL;
        }
    }
    std::string sBytes;
    {
        PlGlobalTable& table = Blocks();
        std::lock_guard<std::mutex> lock(table.m_mutex);
        PlGlobalBlock* pBlock = LiveBlockLocked(table, hMem);
        if (pBlock == nullptr) {
            return NULL;
        }
        const char* p = reinterpret_cast<const char*>(pBlock->m_pData);
        sBytes.assign(p, strnlen(p, pBlock->m_nSize));
    }
    const std::string sUtf8 = ToUtf8(sBytes.data(), sBytes.size(), GetACP());
    if (bHooked) {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        state.m_bHookHasText = true;
        state.m_sHookText = sUtf8;
    } else if (!SystemSetText(sUtf8)) {
        return NULL;
    }
    // The clipboard has the text: the block is its own now, and it keeps no copy of it.
    FreeOwnedBlock(hMem);
    return hMem;
}

BOOL IsClipboardFormatAvailable(UINT uFormat)
{
    if (uFormat != CF_TEXT) {
        return FALSE;
    }
    PlClipboardState& state = State();
    {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        if (state.m_bHooked) {
            return state.m_bHookHasText ? TRUE : FALSE;
        }
    }
    if (!SystemAvailable()) {
        return FALSE;
    }
    std::string sUtf8;
    return SystemGetText(sUtf8) ? TRUE : FALSE;
}

void PlHookClipboard(BOOL bHook, const char* pszUtf8)
{
    PlClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    state.m_bHooked = bHook != FALSE;
    state.m_bHookHasText = bHook && pszUtf8 != nullptr;
    state.m_sHookText = state.m_bHookHasText ? pszUtf8 : "";
}

void PlHookClipboardFailures(BOOL bOpenFails, BOOL bSetFails)
{
    PlClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    state.m_bOpenFails = bOpenFails != FALSE;
    state.m_bSetFails = bSetFails != FALSE;
}

BOOL PlGetHookedClipboard(std::string* psUtf8)
{
    PlClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    if (!state.m_bHooked || !state.m_bHookHasText) {
        return FALSE;
    }
    if (psUtf8 != nullptr) {
        *psUtf8 = state.m_sHookText;
    }
    return TRUE;
}

size_t PlGetGlobalBlockCount()
{
    PlGlobalTable& table = Blocks();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    return table.m_live.size();
}

void PlResetClipboardTestHooks()
{
    PlClipboardState& state = State();
    HGLOBAL hRead;
    {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        state.m_bHooked = false;
        state.m_bHookHasText = false;
        state.m_sHookText.clear();
        state.m_bOpenFails = false;
        state.m_bSetFails = false;
        state.m_bOpen = false;
        state.m_owner = std::thread::id();
        hRead = state.m_hRead;
        state.m_hRead = NULL;
    }
    FreeOwnedBlock(hRead);
}
