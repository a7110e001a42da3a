// Assertions: the one way in which a broken invariant of the program is reported.
//
// AssertionFailed writes the failure to the error log, freezes the other registered threads, has
// the application shut down with the assertion box and ends the process with abort(). It never
// returns. WarningFailed has the same form for conditions that are only worth a warning; it does
// nothing in this build.
//
// Callers test the condition themselves and pass the line, the source path (__FILE__; only the
// part after the last '\' or '/' is shown), the text of the condition and an optional message
// (NULL for none). The macros below do exactly that. Both functions may be called from any thread.
#pragma once

[[noreturn]] void AssertionFailed(
    int nLine, const char* szFile, const char* szExpression, const char* szMessage);
void WarningFailed(int nLine, const char* szFile, const char* szExpression, const char* szMessage);

// Test hook: the function WarningFailed hands its four arguments to (NULL, the default: none).
// The warning itself does nothing in this build; tests install a recorder to see which warnings a
// case raises. The recorder may be called from any thread.
typedef void (*TESSEL_WARNING_RECORDER)(
    int nLine, const char* szFile, const char* szExpression, const char* szMessage);
void SetWarningRecorder(TESSEL_WARNING_RECORDER pfnRecorder);

// The part of a source path after its last backslash or slash (all of it when there is none).
// NULL gives "". The result points into szPath.
const char* AssertFileName(const char* szPath);

// Size of the buffer the error-log text of an assertion is formatted into; a longer text is cut
// to TESSEL_ASSERT_TEXT_SIZE - 1 bytes.
#define TESSEL_ASSERT_TEXT_SIZE 1024

#define TESSEL_ASSERT(exp) ((exp) ? (void)0 : AssertionFailed(__LINE__, __FILE__, #exp, nullptr))
#define TESSEL_ASSERT_MSG(exp, msg) ((exp) ? (void)0 : AssertionFailed(__LINE__, __FILE__, #exp, (msg)))
#define TESSEL_WARNING(exp) ((exp) ? (void)0 : WarningFailed(__LINE__, __FILE__, #exp, nullptr))
#define TESSEL_WARNING_MSG(exp, msg) ((exp) ? (void)0 : WarningFailed(__LINE__, __FILE__, #exp, (msg)))
