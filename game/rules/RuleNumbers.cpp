// RuleNumbers: locale-free readers of numbers in rule-table cells.
#include "RuleNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

BOOL IsRuleSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

BOOL IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips white space and reads an optional sign; returns the first byte after them.
const char* SkipSpaceAndSign(const char* p, BOOL& bNegative)
{
    while (IsRuleSpace(*p)) {
        p++;
    }
    bNegative = FALSE;
    if (*p == '+' || *p == '-') {
        bNegative = (*p == '-');
        p++;
    }
    return p;
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 99;
}

} // namespace

BOOL RuleReadInt(const char* psz, INT& nValue)
{
    if (psz == nullptr) {
        return FALSE;
    }
    BOOL bNegative;
    const char* p = SkipSpaceAndSign(psz, bNegative);
    if (!IsDigit(*p)) {
        return FALSE;
    }
    // The magnitude stops growing once it is past the 32-bit range, so it never overflows.
    const int64_t nLimit = bNegative ? static_cast<int64_t>(INT32_MAX) + 1 : INT32_MAX;
    int64_t nMagnitude = 0;
    for (; IsDigit(*p); p++) {
        if (nMagnitude <= nLimit) {
            nMagnitude = nMagnitude * 10 + (*p - '0');
        }
    }
    if (nMagnitude > nLimit) {
        nMagnitude = nLimit;
    }
    nValue = static_cast<INT>(bNegative ? -nMagnitude : nMagnitude);
    return TRUE;
}

INT RuleAtoi(const char* psz)
{
    INT nValue = 0;
    RuleReadInt(psz, nValue);
    return nValue;
}

BOOL RuleReadFloat(const char* psz, float& fValue)
{
    if (psz == nullptr) {
        return FALSE;
    }
    BOOL bNegative;
    const char* p = SkipSpaceAndSign(psz, bNegative);
    if (*p == '+' || *p == '-') {
        return FALSE; // a second sign is no number
    }
    float fRead = 0.0f;
    const std::from_chars_result result = std::from_chars(p, p + strlen(p), fRead, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument || result.ptr == p) {
        return FALSE;
    }
    // Out of range: from_chars leaves fRead untouched; the reading saturates to infinity or zero
    // as the C library's does.
    if (result.ec == std::errc::result_out_of_range) {
        BOOL bHuge = TRUE;
        // A small magnitude has a negative exponent of many digits.
        const char* pE = p;
        while (pE < result.ptr && *pE != 'e' && *pE != 'E') {
            pE++;
        }
        if (pE < result.ptr && pE + 1 < result.ptr && pE[1] == '-') {
            bHuge = FALSE;
        }
        fRead = bHuge ? HUGE_VALF : 0.0f;
    }
    if (std::isnan(fRead)) {
        return FALSE;
    }
    fValue = bNegative ? -fRead : fRead;
    return TRUE;
}

BOOL RuleReadIntBase(const char* psz, DWORD& nValue)
{
    if (psz == nullptr) {
        return FALSE;
    }
    BOOL bNegative;
    const char* p = SkipSpaceAndSign(psz, bNegative);
    if (!IsDigit(*p)) {
        return FALSE;
    }
    int nBase = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
        nBase = 16;
        p += 2;
    } else if (p[0] == '0') {
        nBase = 8;
    }
    // Arithmetic modulo 2^32 keeps exactly the low 32 bits.
    uint32_t nRead = 0;
    for (; DigitValue(*p) < nBase; p++) {
        nRead = nRead * static_cast<uint32_t>(nBase) + static_cast<uint32_t>(DigitValue(*p));
    }
    nValue = bNegative ? static_cast<uint32_t>(0u - nRead) : nRead;
    return TRUE;
}
