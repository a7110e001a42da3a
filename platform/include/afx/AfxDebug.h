// Debugging aids of the class library: ASSERT, VERIFY, TRACE.
//
// In debug builds (NDEBUG not defined) ASSERT checks its condition and, when it is false, prints
// "file(line): assertion failed: condition" on stderr and aborts the process; VERIFY does the same
// and TRACE writes its formatted text (PlFormat.h conventions) to stderr.
// In release builds ASSERT does not evaluate its argument, VERIFY evaluates it and ignores the
// result, and TRACE does nothing (its arguments are not evaluated).
#pragma once

#include "PlFormat.h"
#include "PlTypes.h"

// Prints where the assertion failed and aborts. Never returns.
[[noreturn]] void PlAfxAssertFailed(const char* pszFile, int nLine, const char* pszExpression);
// Writes a formatted line to stderr (the text carries its own line end, as classic TRACE texts do).
void PlAfxTrace(const char* pszFormat, ...);
// TRACE's front end: a CString argument passes its characters (see PlFormat.h).
template <class... TArgs> inline void PlAfxTraceArgs(const char* pszFormat, const TArgs&... args)
{
    PlAfxTrace(pszFormat, PlFormatArg(args)...);
}

#ifndef NDEBUG
#define ASSERT(f) ((f) ? (void)0 : PlAfxAssertFailed(__FILE__, __LINE__, #f))
#define VERIFY(f) ASSERT(f)
#define TRACE(...) PlAfxTraceArgs(__VA_ARGS__)
#else
#define ASSERT(f) ((void)sizeof(!(f)))
#define VERIFY(f) ((void)(f))
#define TRACE(...) ((void)0)
#endif

#define ASSERT_VALID(p) ASSERT((p) != NULL)
#define TRACE0(sz) TRACE("%s", sz)
#define TRACE1(sz, p1) TRACE(sz, p1)
#define TRACE2(sz, p1, p2) TRACE(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) TRACE(sz, p1, p2, p3)
