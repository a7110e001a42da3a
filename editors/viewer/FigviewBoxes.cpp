// The readers' message boxes.
#include "FigviewBoxes.h"

#include <cstdio>

// TEMPORARY (issue 24): the form layer's message boxes replace these lines on standard error.
void FigviewErrorBox(const AnsiString& sText)
{
    fprintf(stderr, "Figview: %s\n", static_cast<LPCSTR>(sText));
}

void FigviewMessageBox(const AnsiString& sText)
{
    fprintf(stderr, "Figview: %s\n", static_cast<LPCSTR>(sText));
}
