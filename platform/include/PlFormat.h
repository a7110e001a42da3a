// The printf engine behind CString::Format and every formatted text of the engine.
//
// It follows the classic runtime's conventions rather than the host's, because the engine's
// format strings were written for a 32-bit target:
//   - the `l` length modifier means 32 bits: %ld, %li, %lu, %lx, %lX, %lo read an int or an
//     unsigned int (our LONG and DWORD); %lld, %I64d (and u, x, X, o) read 64 bits; %Id and %zd
//     read a pointer-sized value; %hd and %hhd read an int and print it as short or char;
//   - %s with a null pointer prints "(null)" (cut by the precision, if one is given);
//   - %ls / %S and %lc / %C take wide characters and print each as one byte ('?' above 0xFF);
//   - %p prints the pointer in upper-case hexadecimal, zero-filled to the pointer's width,
//     without a prefix;
//   - %n writes nothing (its argument is skipped);
//   - an unknown conversion character is printed as itself ("%y" gives "y").
// Flags - + space # 0, width and precision (numbers or `*`) and the conversions
// d i u x X o c s p e E f F g G a A % are supported. Floating-point conversions print as the
// C library does (two-digit exponents).
//
// Both functions never write more than `size` bytes, always terminate the output when size > 0,
// and return the number of bytes the complete output has (without the terminator), so a caller
// can size a buffer with PlVsnprintf(NULL, 0, ...). They return -1 only when the output would be
// longer than INT_MAX. Thread-safe: no shared state.
#pragma once

#include <cstdarg>
#include <cstddef>

int PlVsnprintf(char* pBuffer, size_t nSize, const char* pszFormat, va_list args);
int PlSnprintf(char* pBuffer, size_t nSize, const char* pszFormat, ...);

// The typed front ends (CString::Format, TRACE) pass each argument through PlFormatArg before it
// reaches the variable argument list. It returns the value unchanged; CString.h adds an overload
// that gives a CString's characters, so that a CString passed straight to a %s prints its text
// (a class object must never travel through a C variable argument list itself).
template <class T> inline const T& PlFormatArg(const T& value)
{
    return value;
}
