// ASSERT and TRACE support (see AfxDebug.h).
#include "afx/AfxDebug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PlFormat.h"

// Reports failed assertions and trace text on stderr. The assertion path flushes and then aborts,
// so it does not return to its caller.
void PlAfxAssertFailed(const char* pszFile, int nLine, const char* pszExpression)
{
    fprintf(stderr, "%s(%d): assertion failed: %s\n", pszFile, nLine, pszExpression);
    fflush(stderr);
    abort();
}

void PlAfxTrace(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    // The first formatting pass only measures and consumes its argument list, so it gets a copy
    // and args stays fresh for the second.
    va_list copy;
    va_copy(copy, args);
    int nLength = PlVsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    if (nLength > 0) {
        std::string text(static_cast<size_t>(nLength) + 1, '\0');
        PlVsnprintf(text.data(), text.size(), pszFormat, args);
        fwrite(text.data(), 1, static_cast<size_t>(nLength), stderr);
    }
    va_end(args);
}
