// The input-method manager (win32/Imm.h): the texts of the system's text-editing events in the
// active code page, and the test hooks that stand for what the system cannot tell.
#include "win32/Imm.h"

#include <SDL.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "CPlIme.h"
#include "CPlWindowManager.h"
#include "PlSdlWindow.h"
#include "win32/Messages.h"
#include "win32/Nls.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

// Turns text-editing and text-input events into WM_IME messages and answers the Imm and
// keyboard-layout calls from one shared state. CPlIme::OnEditing and OnText note in main-thread
// globals what happens during a pump pass; EndPass then stores the result and posts the closing
// messages, so it has to run after the events of the pass. Texts stay in UTF-8 behind the mutex of
// PlImeState and are converted to the active code page when they are read. The PlHook functions
// write the same state that the Imm calls read, and PlResetImeTestHooks clears both it and the
// globals.
struct PlInputContext {
    int m_nUnused;
};
// Carries no data: the address of an entry in g_aLayouts is the handle.
struct PlKeyboardLayout {
    int m_nUnused;
};

namespace {

const int MAX_LAYOUTS = 8;

// One candidate list as a test set it; ImmGetCandidateListA lays it out as a CANDIDATELIST.
struct PlCandidateHook {
    std::vector<std::string> m_candidates;
    DWORD m_dwPageStart;
    DWORD m_dwPageSize;
};

// Everything the Imm calls and the hooks share. Hold m_mutex for each access; the pump's own
// progress is kept outside, in the globals below.
struct PlImeState {
    std::mutex m_mutex;
    // Texts as the system gave them (UTF-8).
    std::string m_sComposition;
    std::string m_sResult;
    // The window the context was last handed out for (only compared, never dereferenced).
    HWND m_hContextWnd = NULL;
    // The text-input rectangle given to the system, in window coordinates.
    bool m_bRectSet = false;
    // Means something only while m_bRectSet is true.
    RECT m_rTextInput = { 0, 0, 0, 0 };
    // Hooks.
    int m_nContextMode = -1;
    // While false, ImmGetConversionStatus fails and ImmSetConversionStatus leaves the two values
    // below alone.
    bool m_bConversionHooked = false;
    DWORD m_dwConversion = 0;
    DWORD m_dwSentence = 0;
    bool m_bOpen = false;
    bool m_bDescriptionHooked = false;
    std::string m_sDescription;
    int m_nLayouts = 1;
    int m_nActiveLayout = 0;
    int m_nActivateCalls = 0;
    UINT m_nLastActivateFlags = 0;
    std::map<DWORD, PlCandidateHook> m_candidateLists;

    // Does not lock, so the caller must hold m_mutex. A new field needs its starting value here as
    // well as in its declaration.
    void Reset()
    {
        m_sComposition.clear();
        m_sResult.clear();
        m_hContextWnd = NULL;
        m_bRectSet = false;
        m_rTextInput = { 0, 0, 0, 0 };
        m_nContextMode = -1;
        m_bConversionHooked = false;
        m_dwConversion = 0;
        m_dwSentence = 0;
        m_bOpen = false;
        m_bDescriptionHooked = false;
        m_sDescription.clear();
        m_nLayouts = 1;
        m_nActiveLayout = 0;
        m_nActivateCalls = 0;
        m_nLastActivateFlags = 0;
        m_candidateLists.clear();
    }
};

PlImeState& State()
{
    // Built on first use, so it is ready whichever caller comes first.
    static PlImeState state;
    return state;
}

// The one context every window shares, and the layouts' handles.
PlInputContext g_context;
PlKeyboardLayout g_aLayouts[MAX_LAYOUTS];

int LayoutIndex(HKL hkl)
{
    // Searches the whole table, also layouts beyond m_nLayouts; the caller has to check the index
    // against that count.
    for (int i = 0; i < MAX_LAYOUTS; ++i) {
        if (hkl == &g_aLayouts[i]) {
            return i;
        }
    }
    return -1;
}

const char* CodePageName(UINT nCodePage)
{
    // The names are those iconv knows; a number not listed is converted as CP1252.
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

// The length of the UTF-8 sequence that starts with byte c (1 for a stray byte).
size_t Utf8SequenceLength(unsigned char c)
{
    if (c >= 0xF0 && c <= 0xF4) {
        return 4;
    }
    // Bytes 0xF5 to 0xFF also get here and count as 1, as do the continuation bytes and 0xC0 and
    // 0xC1 at the end.
    if (c >= 0xE0) {
        return c <= 0xEF ? 3 : 1;
    }
    if (c >= 0xC2) {
        return 2;
    }
    return 1;
}

// Pump side: main thread only.
bool g_bComposing = false; // the last editing text was not empty
// Kept apart from g_bComposing because text input later in the same pass can still turn the ending
// into a result.
bool g_bEndPending = false; // an empty editing text ended the composition in this pass
bool g_bHaveResult = false; // text input of this pass that ends the composition
std::string g_sPendingResult;
HWND g_hPendingWnd = NULL;

} // namespace

// Converts as much as the code page can hold and drops the rest, so the output may be shorter than
// expected, or empty when iconv has no such converter.
std::string CPlIme::FromUtf8(const char* pText, size_t nLength, UINT nCodePage)
{
    std::string sOut;
    if (pText == nullptr || nLength == 0) {
        return sOut;
    }
    iconv_t cd = iconv_open(CodePageName(nCodePage), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return sOut;
    }
    // iconv takes a non-const pointer to the input but does not write through it.
    char* pIn = const_cast<char*>(pText);
    size_t nInLeft = nLength;
    char aBuffer[256];
    while (nInLeft > 0) {
        char* pOut = aBuffer;
        size_t nOutLeft = sizeof(aBuffer);
        size_t nResult = iconv(cd, &pIn, &nInLeft, &pOut, &nOutLeft);
        // Done before the result is looked at, because iconv may have written good output before
        // it stopped with an error.
        sOut.append(aBuffer, static_cast<size_t>(pOut - aBuffer));
        if (nResult != static_cast<size_t>(-1)) {
            break;
        }
        // The buffer is full: go round again with it empty. 300 ASCII letters come out as 256 and
        // then 44.
        if (errno == E2BIG) {
            continue;
        }
        // A character the code page lacks, a malformed or a cut sequence: skipped.
        size_t nSkip = Utf8SequenceLength(static_cast<unsigned char>(*pIn));
        if (nSkip > nInLeft) {
            nSkip = nInLeft;
        }
        // A sequence whose continuation bytes are missing is skipped up to the next lead byte.
        for (size_t i = 1; i < nSkip; ++i) {
            // For 'A' E3 81 'B' the lead byte promises 3 bytes, but 'B' is no continuation byte,
            // so 2 are skipped and the output is "AB".
            if ((static_cast<unsigned char>(pIn[i]) & 0xC0) != 0x80) {
                nSkip = i;
                break;
            }
        }
        pIn += nSkip;
        nInLeft -= nSkip;
        // Puts the converter back in its initial state before it goes on after the skipped bytes.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return sOut;
}

std::string PlConvertFromUtf8(const char* pszUtf8, size_t nLength, UINT nCodePage)
{
    return CPlIme::FromUtf8(pszUtf8, nLength, nCodePage);
}

void CPlIme::OnEditing(HWND hWnd, const char* pszUtf8)
{
    const bool bEmpty = pszUtf8 == nullptr || pszUtf8[0] == '\0';
    if (g_bHaveResult) {
        // A new composition after a result of this pass: the result goes first.
        EndPass();
    }
    // An empty text with no composition open changes nothing, so no stray messages are posted.
    if (bEmpty && !g_bComposing) {
        return;
    }
    {
        PlImeState& state = State();
        std::lock_guard<std::mutex> lock(state.m_mutex);
        // Stored before the message is posted, so a window that handles it can read the new text.
        state.m_sComposition = bEmpty ? std::string() : std::string(pszUtf8);
    }
    if (hWnd == NULL) {
        return;
    }
    // A text that follows an empty one in the same pass carries on the same composition. The texts
    // "ka", "" and "ki" give one start and three composition messages, and the pending end is
    // withdrawn below.
    if (!bEmpty && !g_bComposing && !g_bEndPending) {
        PostMessage(hWnd, WM_IME_STARTCOMPOSITION, 0, 0);
    }
    PostMessage(hWnd, WM_IME_COMPOSITION, 0, GCS_COMPSTR);
    g_bEndPending = bEmpty;
    g_bComposing = !bEmpty;
    g_hPendingWnd = hWnd;
}

bool CPlIme::OnText(HWND hWnd, const char* pszUtf8)
{
    // False means no composition is involved and the text is left to the caller as ordinary input.
    if (!g_bComposing && !g_bEndPending && !g_bHaveResult) {
        return false;
    }
    // Several text events in one pass are joined into a single result.
    g_sPendingResult += pszUtf8 != nullptr ? pszUtf8 : "";
    g_bHaveResult = true;
    g_bComposing = false;
    g_bEndPending = false;
    // Without a window, the one the composition was running in is kept.
    if (hWnd != NULL) {
        g_hPendingWnd = hWnd;
    }
    return true;
}

void CPlIme::EndPass()
{
    HWND hWnd = g_hPendingWnd;
    if (g_bHaveResult) {
        {
            PlImeState& state = State();
            std::lock_guard<std::mutex> lock(state.m_mutex);
            // The result has to be in place before the messages go out, since their receiver
            // fetches it with ImmGetCompositionStringA.
            state.m_sResult = g_sPendingResult;
            state.m_sComposition.clear();
        }
        if (hWnd != NULL) {
            // The result goes before the end message, so the window gets the text while the
            // composition is still open.
            PostMessage(hWnd, WM_IME_COMPOSITION, 0, GCS_RESULTSTR | GCS_RESULTCLAUSE);
            PostMessage(hWnd, WM_IME_ENDCOMPOSITION, 0, 0);
        }
    } else if (g_bEndPending && hWnd != NULL) {
        // The composition was emptied and no text followed: it ends without a result.
        PostMessage(hWnd, WM_IME_ENDCOMPOSITION, 0, 0);
    }
    g_bHaveResult = false;
    g_bEndPending = false;
    g_sPendingResult.clear();
    // A composition still open keeps its window for the next pass.
    if (!g_bComposing) {
        g_hPendingWnd = NULL;
    }
}

void CPlIme::PostResultAsChars(HWND hWnd)
{
    std::string sResult;
    {
        PlImeState& state = State();
        std::lock_guard<std::mutex> lock(state.m_mutex);
        // Copied under the lock, so that converting and posting run without it.
        sResult = state.m_sResult;
    }
    for (char c : FromUtf8(sResult.data(), sResult.size(), GetACP())) {
        // One message per byte, so a double-byte character arrives as two, lead byte first: UTF-8
        // E3 81 82 in code page 932 gives 0x82 and 0xA0. The BYTE cast stops a negative char from
        // being sign-extended.
        PostMessage(hWnd, WM_CHAR, static_cast<BYTE>(c), 1);
    }
}

HIMC ImmGetContext(HWND hWnd)
{
    PlImeState& state = State();
    int nMode;
    {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        nMode = state.m_nContextMode;
    }
    // Mode 1 hands out the context even for a null window, mode 0 refuses it, and any other value,
    // such as the initial -1, asks whether the window exists. The mutex is not held during that
    // question.
    if (nMode != 1 && (nMode == 0 || hWnd == NULL || !IsWindow(hWnd))) {
        return NULL;
    }
    // One context serves every window; it belongs to the window it was last asked for, which is
    // where the candidate window is placed.
    std::lock_guard<std::mutex> lock(state.m_mutex);
    state.m_hContextWnd = hWnd;
    return &g_context;
}

BOOL ImmReleaseContext(HWND /*hWnd*/, HIMC hIMC)
{
    // The shared context is static, so there is nothing to give back.
    return hIMC != NULL;
}

BOOL ImmGetConversionStatus(HIMC hIMC, LPDWORD lpfdwConversion, LPDWORD lpfdwSentence)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    if (hIMC == NULL || !state.m_bConversionHooked) {
        return FALSE;
    }
    if (lpfdwConversion != nullptr) {
        *lpfdwConversion = state.m_dwConversion;
    }
    if (lpfdwSentence != nullptr) {
        *lpfdwSentence = state.m_dwSentence;
    }
    return TRUE;
}

BOOL ImmSetConversionStatus(HIMC hIMC, DWORD fdwConversion, DWORD fdwSentence)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    if (hIMC == NULL) {
        return FALSE;
    }
    // The call succeeds either way, but the values are kept only once a test has hooked the
    // status.
    if (state.m_bConversionHooked) {
        state.m_dwConversion = fdwConversion;
        state.m_dwSentence = fdwSentence;
    }
    return TRUE;
}

BOOL ImmGetOpenStatus(HIMC hIMC)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    return hIMC != NULL && state.m_bOpen ? TRUE : FALSE;
}

BOOL ImmSetOpenStatus(HIMC hIMC, BOOL fOpen)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    if (hIMC == NULL) {
        return FALSE;
    }
    state.m_bOpen = fOpen != FALSE;
    return TRUE;
}

LONG ImmGetCompositionStringA(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen)
{
    if (hIMC == NULL) {
        return IMM_ERROR_GENERAL;
    }
    std::string sUtf8;
    {
        PlImeState& state = State();
        std::lock_guard<std::mutex> lock(state.m_mutex);
        // dwIndex must be exactly one of these values; a combination of flags ends in the error.
        switch (dwIndex) {
        case GCS_COMPSTR:
            sUtf8 = state.m_sComposition;
            break;
        case GCS_RESULTSTR:
        case GCS_RESULTCLAUSE:
            sUtf8 = state.m_sResult;
            break;
        default:
            return IMM_ERROR_GENERAL;
        }
    }
    std::string sBytes = CPlIme::FromUtf8(sUtf8.data(), sUtf8.size(), GetACP());
    if (dwIndex == GCS_RESULTCLAUSE) {
        // One clause: the offsets 0 and the result's length.
        if (sBytes.empty()) {
            return 0;
        }
        // A result of 6 bytes gives the offsets 0 and 6. They count bytes of the converted text,
        // so this has to follow the conversion.
        DWORD adwClause[2] = { 0, static_cast<DWORD>(sBytes.size()) };
        sBytes.assign(reinterpret_cast<const char*>(adwClause), sizeof(adwClause));
    }
    // A zero length asks for the size in bytes; no terminator is counted here or written below.
    if (dwBufLen == 0) {
        return static_cast<LONG>(sBytes.size());
    }
    if (lpBuf == nullptr) {
        return IMM_ERROR_GENERAL;
    }
    // A short buffer gets as many bytes as fit, and the return value tells how many.
    const size_t nCopy = sBytes.size() < dwBufLen ? sBytes.size() : dwBufLen;
    std::memcpy(lpBuf, sBytes.data(), nCopy);
    return static_cast<LONG>(nCopy);
}

DWORD ImmGetCandidateListA(HIMC hIMC, DWORD dwIndex, LPCANDIDATELIST lpCandList, DWORD dwBufLen)
{
    if (hIMC == NULL) {
        return 0;
    }
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    auto it = state.m_candidateLists.find(dwIndex);
    if (it == state.m_candidateLists.end() || it->second.m_candidates.empty()) {
        return 0;
    }
    const PlCandidateHook& list = it->second;
    const size_t nCount = list.m_candidates.size();
    // Layout: the fixed fields, one DWORD offset per candidate, then the strings with their
    // terminators. With 24 bytes of fixed fields, "a" and "bc" make a header of 32, offsets 32 and
    // 34, and a size of 37.
    const size_t nHeader = offsetof(CANDIDATELIST, dwOffset) + nCount * sizeof(DWORD);
    size_t nSize = nHeader;
    for (const std::string& s : list.m_candidates) {
        nSize += s.size() + 1;
    }
    if (dwBufLen == 0) {
        return static_cast<DWORD>(nSize);
    }
    // All or nothing: a buffer that is too small gets no partial list.
    if (lpCandList == nullptr || dwBufLen < nSize) {
        return 0;
    }
    BYTE* pBlock = reinterpret_cast<BYTE*>(lpCandList);
    std::memset(pBlock, 0, nSize);
    CANDIDATELIST header = {};
    header.dwSize = static_cast<DWORD>(nSize);
    header.dwCount = static_cast<DWORD>(nCount);
    header.dwPageStart = list.m_dwPageStart;
    header.dwPageSize = list.m_dwPageSize;
    // Only the fields before dwOffset are copied; the offsets follow one by one, since the struct
    // declares room for just one.
    std::memcpy(pBlock, &header, offsetof(CANDIDATELIST, dwOffset));
    size_t nAt = nHeader;
    for (size_t i = 0; i < nCount; ++i) {
        const DWORD dwOffset = static_cast<DWORD>(nAt);
        std::memcpy(pBlock + offsetof(CANDIDATELIST, dwOffset) + i * sizeof(DWORD), &dwOffset, sizeof(DWORD));
        // The extra byte is the terminator. The strings go out as the hook gave them, without
        // conversion.
        std::memcpy(pBlock + nAt, list.m_candidates[i].c_str(), list.m_candidates[i].size() + 1);
        nAt += list.m_candidates[i].size() + 1;
    }
    return static_cast<DWORD>(nSize);
}

UINT ImmGetDescriptionA(HKL /*hKL*/, LPSTR lpszDescription, UINT uBufLen)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    if (!state.m_bDescriptionHooked) {
        return 0;
    }
    const std::string& s = state.m_sDescription;
    if (uBufLen == 0) {
        return static_cast<UINT>(s.size());
    }
    if (lpszDescription == nullptr) {
        return 0;
    }
    // uBufLen is at least 1 here, so the subtraction cannot wrap. A 10-byte description in a
    // 5-byte buffer yields 4 bytes and a terminator, and returns 4.
    const size_t nCopy = s.size() < uBufLen - 1 ? s.size() : uBufLen - 1;
    std::memcpy(lpszDescription, s.data(), nCopy);
    lpszDescription[nCopy] = '\0';
    return static_cast<UINT>(nCopy);
}

BOOL ImmSetCandidateWindow(HIMC hIMC, LPCANDIDATEFORM lpCandidate)
{
    if (hIMC == NULL || lpCandidate == nullptr) {
        return FALSE;
    }
    RECT r;
    // With CFS_EXCLUDE the area to keep clear is passed on; otherwise the position becomes a
    // rectangle of no size.
    if ((lpCandidate->dwStyle & CFS_EXCLUDE) != 0) {
        r = lpCandidate->rcArea;
    } else {
        r = { lpCandidate->ptCurrentPos.x, lpCandidate->ptCurrentPos.y, lpCandidate->ptCurrentPos.x,
            lpCandidate->ptCurrentPos.y };
    }
    // The back surface is shown scaled into the window between bars; the system wants window
    // coordinates. Until a picture has been shown there the two are taken to agree.
    PlImeState& state = State();
    HWND hWnd;
    {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        // The window comes from the last ImmGetContext call, and the lock is released before the
        // conversion.
        hWnd = state.m_hContextWnd;
    }
    PlPictureToWindow(hWnd, r);
    {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        state.m_bRectSet = true;
        state.m_rTextInput = r;
    }
    SDL_Rect rect = { static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
        static_cast<int>(r.bottom - r.top) };
    // Without SDL's video part the rectangle is only recorded, which PlGetImeTextInputRect can
    // still report.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_SetTextInputRect(&rect);
    }
    return TRUE;
}

HKL GetKeyboardLayout(DWORD /*idThread*/)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    return &g_aLayouts[state.m_nActiveLayout];
}

HKL ActivateKeyboardLayout(HKL hkl, UINT Flags)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    // Counted before the handle is checked, so refused calls show up in the count too.
    ++state.m_nActivateCalls;
    state.m_nLastActivateFlags = Flags;
    HKL hPrevious = &g_aLayouts[state.m_nActiveLayout];
    if (hkl == HKL_NEXT) {
        state.m_nActiveLayout = (state.m_nActiveLayout + 1) % state.m_nLayouts;
    } else if (hkl == HKL_PREV) {
        // Adding m_nLayouts first keeps the value from going negative: with 3 layouts, going back
        // from 0 gives (0 + 3 - 1) % 3 = 2.
        state.m_nActiveLayout = (state.m_nActiveLayout + state.m_nLayouts - 1) % state.m_nLayouts;
    } else {
        const int nIndex = LayoutIndex(hkl);
        // Refuses foreign handles and layouts beyond the current count; the active layout then
        // stays as it was.
        if (nIndex < 0 || nIndex >= state.m_nLayouts) {
            return NULL;
        }
        state.m_nActiveLayout = nIndex;
    }
    return hPrevious;
}

// ---- test hooks ----

void PlHookImeContext(int nMode)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    state.m_nContextMode = nMode;
}

void PlHookImeConversionStatus(DWORD dwConversion, DWORD dwSentence)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    state.m_bConversionHooked = true;
    state.m_dwConversion = dwConversion;
    state.m_dwSentence = dwSentence;
}

BOOL PlGetImeConversionStatus(DWORD* pdwConversion, DWORD* pdwSentence)
{
    // Goes through the public call, so it too returns FALSE until the status has been hooked.
    return ImmGetConversionStatus(&g_context, pdwConversion, pdwSentence);
}

void PlHookImeOpenStatus(BOOL bOpen)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    state.m_bOpen = bOpen != FALSE;
}

void PlHookImeDescription(const char* pszDescription)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    // Null removes the hook, while an empty string stays hooked as a description of length 0.
    state.m_bDescriptionHooked = pszDescription != nullptr;
    state.m_sDescription = pszDescription != nullptr ? pszDescription : "";
}

void PlHookKeyboardLayouts(int nLayouts)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    // Held to 1 through MAX_LAYOUTS, so 0 becomes 1 and 20 becomes 8. The lower limit protects the
    // modulo in ActivateKeyboardLayout, the upper one the table.
    state.m_nLayouts = nLayouts < 1 ? 1 : nLayouts > MAX_LAYOUTS ? MAX_LAYOUTS : nLayouts;
    // Back to the first layout, because the old index may lie beyond the new count.
    state.m_nActiveLayout = 0;
}

int PlGetActivateKeyboardLayoutCalls(UINT* pnLastFlags)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    if (pnLastFlags != nullptr) {
        *pnLastFlags = state.m_nLastActivateFlags;
    }
    return state.m_nActivateCalls;
}

void PlHookImeCandidateList(
    DWORD dwIndex, const char* const* ppszCandidates, DWORD nCount, DWORD dwPageStart, DWORD dwPageSize)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    if (nCount == 0 || ppszCandidates == nullptr) {
        state.m_candidateLists.erase(dwIndex);
        return;
    }
    PlCandidateHook& list = state.m_candidateLists[dwIndex];
    // The index may already have a list, which is replaced and not added to.
    list.m_candidates.clear();
    for (DWORD i = 0; i < nCount; ++i) {
        list.m_candidates.emplace_back(ppszCandidates[i] != nullptr ? ppszCandidates[i] : "");
    }
    list.m_dwPageStart = dwPageStart;
    list.m_dwPageSize = dwPageSize;
}

void PlHookImeText(DWORD dwIndex, const char* pszUtf8)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    std::string s = pszUtf8 != nullptr ? pszUtf8 : "";
    // Any index other than GCS_RESULTSTR sets the composition text. No message is posted; only
    // later reads see the change.
    if (dwIndex == GCS_RESULTSTR) {
        state.m_sResult = s;
    } else {
        state.m_sComposition = s;
    }
}

BOOL PlGetImeTextInputRect(RECT* pRect)
{
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    if (!state.m_bRectSet) {
        return FALSE;
    }
    if (pRect != nullptr) {
        *pRect = state.m_rTextInput;
    }
    return TRUE;
}

void PlResetImeTestHooks()
{
    // These globals have no lock, so this has to run on the main thread, like the pump that uses
    // them.
    g_bComposing = false;
    g_bEndPending = false;
    g_bHaveResult = false;
    g_sPendingResult.clear();
    g_hPendingWnd = NULL;
    PlImeState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    state.Reset();
}
