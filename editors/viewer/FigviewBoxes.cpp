// The readers' message boxes.
#include "FigviewBoxes.h"

#include <cstdio>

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
    // TEMPORARY (issue 24): the form layer's message boxes replace these lines on standard error.
    fprintf(stderr, "Figview: %s\n", static_cast<LPCSTR>(sText));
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
