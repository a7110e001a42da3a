// RuleNumbers: the one set of readers that turn rule-table cells into numbers.
//
// Every rule query reads numbers from cells through these, never through the C library's
// locale-dependent conversions or through a 64-bit long:
//   - RuleReadInt / RuleAtoi: leading white space, an optional sign, decimal digits; the value
//     saturates to the 32-bit signed range. Conversion stops at the first non-digit.
//   - RuleReadFloat: always the C locale, single precision; NaN counts as no number.
//   - RuleReadIntBase: decimal, octal (leading 0) or hexadecimal (leading 0x or 0X) with an
//     optional sign; the low 32 bits are kept, so "0x80000000" is that bit pattern.
// White space is space, tab, line feed, vertical tab, form feed and carriage return.
#pragma once

#include "PlTypes.h"

// Reads a decimal number at the start of psz. TRUE with nValue set when there is one; FALSE with
// nValue unchanged when there is none (null, empty, no digit after the white space and sign).
BOOL RuleReadInt(const char* psz, INT& nValue);
// The decimal number at the start of psz, or 0 when there is none (the atoi / atol rules).
INT RuleAtoi(const char* psz);
// Reads a floating-point number at the start of psz (C locale). FALSE with fValue unchanged when
// there is none or it is NaN.
BOOL RuleReadFloat(const char* psz, float& fValue);
// Reads a decimal, octal or hexadecimal number at the start of psz, keeping its low 32 bits.
// FALSE with nValue unchanged when there is none.
BOOL RuleReadIntBase(const char* psz, DWORD& nValue);
