// The readers' message boxes.
#include "FigviewBoxes.h"

#include <cstdio>

#include "vcl/Forms.h"

namespace {

std::function<void(const AnsiString&, bool)>& BoxHook()
{
    static std::function<void(const AnsiString&, bool)> s_hook;
    return s_hook;
}

void ShowBox(const AnsiString& sText, bool bError)
{
    if (BoxHook()) {
        BoxHook()(sText, bError);
        return;
    }
    if (Application == nullptr) {
        // No application object (a reader used on its own): the text goes to standard error.
        fprintf(stderr, "Figview: %s\n", static_cast<LPCSTR>(sText));
        return;
    }
    Application->MessageBox(sText, "", bError ? MB_ICONERROR : MB_OK);
}

} // namespace

void FigviewErrorBox(const AnsiString& sText)
{
    ShowBox(sText, true);
}

void FigviewMessageBox(const AnsiString& sText)
{
    ShowBox(sText, false);
}

void SetFigviewBoxHook(std::function<void(const AnsiString& sText, bool bError)> hook)
{
    BoxHook() = std::move(hook);
}
