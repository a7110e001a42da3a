// Message boxes over the system's message box (MessageBox.h).
#include "win32/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "CPlEventPump.h"
#include "CPlTextCodec.h"
#include "CPlWindowManager.h"

namespace {

std::mutex g_hookMutex;
PL_MESSAGEBOX_HOOK g_pfnHook = nullptr;
void* g_pHookContext = nullptr;
HWND g_hLastOwner = NULL; // guarded by g_hookMutex

struct Button {
    int nId;
    const char* pszText;
};

// The buttons of a box type, in the order they are shown.
std::vector<Button> ButtonsOf(UINT uType)
{
    switch (uType & 0x0F) {
    case MB_OKCANCEL:
        return { { IDOK, "OK" }, { IDCANCEL, "Cancel" } };
    case MB_ABORTRETRYIGNORE:
        return { { IDABORT, "Abort" }, { IDRETRY, "Retry" }, { IDIGNORE, "Ignore" } };
    case MB_YESNOCANCEL:
        return { { IDYES, "Yes" }, { IDNO, "No" }, { IDCANCEL, "Cancel" } };
    case MB_YESNO:
        return { { IDYES, "Yes" }, { IDNO, "No" } };
    case MB_RETRYCANCEL:
        return { { IDRETRY, "Retry" }, { IDCANCEL, "Cancel" } };
    case MB_CANCELTRYCONTINUE:
        return { { IDCANCEL, "Cancel" }, { IDTRYAGAIN, "Try Again" }, { IDCONTINUE, "Continue" } };
    default:
        return { { IDOK, "OK" } };
    }
}

int DefaultButton(const std::vector<Button>& buttons, UINT uType)
{
    size_t nIndex = (uType & 0xF00) >> 8;
    return buttons[nIndex < buttons.size() ? nIndex : 0].nId;
}

// The answer when the box is closed without a button.
int CloseAnswer(const std::vector<Button>& buttons, UINT uType)
{
    for (const Button& button : buttons) {
        if (button.nId == IDCANCEL) {
            return IDCANCEL;
        }
    }
    return DefaultButton(buttons, uType);
}

} // namespace

void PlSetMessageBoxHook(PL_MESSAGEBOX_HOOK pfnHook, void* pContext)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_pfnHook = pfnHook;
    g_pHookContext = pContext;
}

HWND PlGetLastMessageBoxOwner()
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    return g_hLastOwner;
}

int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    const char* pszCaption = lpCaption != nullptr ? lpCaption : "Error";
    const char* pszText = lpText != nullptr ? lpText : "";
    PL_MESSAGEBOX_HOOK pfnHook;
    void* pContext;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        pfnHook = g_pfnHook;
        pContext = g_pHookContext;
        g_hLastOwner = hWnd;
    }
    if (pfnHook != nullptr) {
        return pfnHook(pContext, pszCaption, pszText, uType);
    }

    std::vector<Button> buttons = ButtonsOf(uType);
    const int nDefault = DefaultButton(buttons, uType);
    if (!CPlEventPump::IsHeadless()) {
        std::string sCaption = CPlTextCodec::ToSystem(pszCaption);
        std::string sText = CPlTextCodec::ToSystem(pszText);
        std::vector<SDL_MessageBoxButtonData> data;
        const int nCancel = CloseAnswer(buttons, uType);
        for (const Button& button : buttons) {
            Uint32 nFlags = 0;
            if (button.nId == nDefault)
                nFlags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (button.nId == nCancel)
                nFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            data.push_back({ nFlags, button.nId, button.pszText });
        }
        Uint32 nBoxFlags = SDL_MESSAGEBOX_INFORMATION;
        switch (uType & 0xF0) {
        case MB_ICONHAND:
            nBoxFlags = SDL_MESSAGEBOX_ERROR;
            break;
        case MB_ICONEXCLAMATION:
            nBoxFlags = SDL_MESSAGEBOX_WARNING;
            break;
        default:
            break;
        }
        // Only the main thread may use its windows as the box's owner.
        SDL_Window* pOwner = nullptr;
        if (hWnd != NULL && CPlEventPump::IsMainThread()) {
            CPlWindowManager& manager = CPlWindowManager::Get();
            std::lock_guard<std::mutex> lock(manager.Mutex());
            if (PlWindow* pWindow = manager.FindLocked(hWnd)) {
                pOwner = pWindow->m_pSdlWindow;
            }
        }
        SDL_MessageBoxData box = { nBoxFlags, pOwner, sCaption.c_str(), sText.c_str(),
            static_cast<int>(data.size()), data.data(), nullptr };
        int nAnswer = -1;
        if (SDL_ShowMessageBox(&box, &nAnswer) == 0) {
            return nAnswer >= 0 ? nAnswer : nCancel;
        }
        // There is a display but the box could not be made (the system's box needs fonts the
        // display may lack): nobody saw the question, so nobody answered it. The text goes to
        // the terminal and the answer is 0, the system's answer for a box it could not make;
        // a caller that asks before something the player wants done treats it as no veto.
        std::fprintf(stderr, "%s: %s\n(the message box could not be shown: %s)\n", pszCaption, pszText,
            SDL_GetError());
        return 0;
    }
    std::fprintf(stderr, "%s: %s\n", pszCaption, pszText);
    return nDefault;
}
