// The printf engine with the classic runtime's conventions (see PlFormat.h).
//
// Integers, characters, strings and pointers are converted here; floating-point values are
// handed to the C library one conversion at a time with a rebuilt, fully numeric conversion,
// because their digits are hard to get right and the C library's are exact.
#include "PlFormat.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Collects output into a caller's buffer of fixed size, counting what does not fit.
class COutput {
public:
    // A null buffer forces the size to zero, so every write below is skipped and the object only
    // counts. This lets a caller measure the output before it allocates.
    COutput(char* pBuffer, size_t nSize)
        : m_pBuffer(pBuffer)
        , m_nSize(pBuffer != nullptr ? nSize : 0)
    {
    }

    void Put(char c)
    {
        // The comparison keeps one byte in reserve for the terminator, and it is written as an
        // addition because m_nSize - 1 would wrap around for a size of zero.
        if (m_nCount + 1 < m_nSize) {
            m_pBuffer[m_nCount] = c;
        }
        m_nCount++;
    }

    void Put(const char* p, size_t nLength)
    {
        if (m_nCount + 1 < m_nSize) {
            // Room left before the byte kept for the terminator. With a size of 4 and "abcde" as
            // first text, the room is 3: "abc" is stored while the count still grows by 5.
            size_t nRoom = m_nSize - 1 - m_nCount;
            memcpy(m_pBuffer + m_nCount, p, nLength < nRoom ? nLength : nRoom);
        }
        m_nCount += nLength;
    }

    void Fill(char c, size_t nCount)
    {
        if (m_nCount + 1 < m_nSize) {
            size_t nRoom = m_nSize - 1 - m_nCount;
            memset(m_pBuffer + m_nCount, c, nCount < nRoom ? nCount : nRoom);
        }
        m_nCount += nCount;
    }

    // Terminates the text and returns the full length it would have had, without the terminator.
    // Must come after the last Put or Fill, since those never write a terminator themselves.
    int Finish()
    {
        if (m_nSize > 0) {
            // After truncation the count lies past the buffer, so the terminator goes into the
            // last byte instead. A size of zero leaves no byte to write, hence the check above.
            m_pBuffer[m_nCount < m_nSize ? m_nCount : m_nSize - 1] = '\0';
        }
        // A length that int cannot hold is reported as -1 rather than as a wrapped number.
        return m_nCount > static_cast<size_t>(INT_MAX) ? -1 : static_cast<int>(m_nCount);
    }

private:
    char* m_pBuffer;
    size_t m_nSize;
    // Length of the whole output, including what was cut off, so it can exceed m_nSize. It doubles
    // as the write position while there is room.
    size_t m_nCount = 0;
};

enum {
    FLAG_LEFT = 0x01, // '-'
    FLAG_PLUS = 0x02, // '+'
    FLAG_SPACE = 0x04, // ' '
    FLAG_ALT = 0x08, // '#'
    FLAG_ZERO = 0x10, // '0'
};

// Size of the argument to fetch. Several spellings share one value, so the conversions below
// switch on the size and not on the letters.
enum ELength {
    LEN_NONE,
    LEN_CHAR, // hh
    LEN_SHORT, // h
    LEN_LONG, // l: 32 bits, or wide for c and s
    LEN_LONGLONG, // ll, I64, q, L
    LEN_PTR, // I, z, t: pointer-sized
    LEN_MAX, // j
    LEN_INT32, // I32
};

// One parsed conversion. PlVsnprintf creates a fresh one for each '%', so flags, width and
// precision do not carry over to the next.
struct CSpec {
    int nFlags = 0;
    size_t nWidth = 0;
    int nPrecision = -1; // -1: none given
    ELength eLength = LEN_NONE;
};

// Emits a text of nLength bytes padded with blanks to the width.
void PutPadded(COutput& out, const CSpec& conv, const char* p, size_t nLength)
{
    // The comparison comes first because the subtraction is unsigned and would wrap for a text
    // longer than the width. Only blanks are used here: the '0' flag has no effect on texts,
    // characters and pointers.
    size_t nPad = conv.nWidth > nLength ? conv.nWidth - nLength : 0;
    if (!(conv.nFlags & FLAG_LEFT)) {
        out.Fill(' ', nPad);
    }
    out.Put(p, nLength);
    if (conv.nFlags & FLAG_LEFT) {
        out.Fill(' ', nPad);
    }
}

// Emits an integer of magnitude nValue: sign or prefix, zeros up to the precision, digits,
// padding up to the width.
void PutInteger(COutput& out, const CSpec& conv, uint64_t nValue, bool bNegative, char chConversion)
{
    // Decimal is the default and covers d, i and u; only o, x and X change the base.
    unsigned nBase = 10;
    const char* pszDigits = "0123456789abcdef";
    switch (chConversion) {
    case 'o':
        nBase = 8;
        break;
    case 'x':
        nBase = 16;
        break;
    case 'X':
        nBase = 16;
        pszDigits = "0123456789ABCDEF";
        break;
    default:
        break;
    }

    // Ample for 64 bits: the longest case, octal, needs 22 digits.
    char digits[72];
    size_t nDigits = 0;
    // Zero with an explicit precision of zero yields no digits at all, as in C: "%.0d" with 0
    // prints nothing.
    if (!(nValue == 0 && conv.nPrecision == 0)) {
        do {
            // Digits come out lowest first, so they are stored from the end of the array
            // backwards. For 255 in hexadecimal both 'f' digits land in the last two bytes, and
            // pDigits then points at the first of them in reading order.
            digits[sizeof(digits) - 1 - nDigits] = pszDigits[nValue % nBase];
            nValue /= nBase;
            nDigits++;
        } while (nValue != 0);
    }
    const char* pDigits = digits + sizeof(digits) - nDigits;
    // Recorded because '#' adds no 0x prefix to a zero value, whether it is printed as "0" or as
    // nothing.
    bool bValueZero = nDigits == 0 || (nDigits == 1 && pDigits[0] == '0');

    char prefix[3];
    size_t nPrefix = 0;
    bool bSigned = chConversion == 'd' || chConversion == 'i';
    // A minus sign wins over '+', and '+' wins over a blank. Unsigned conversions ignore both
    // flags.
    if (bNegative) {
        prefix[nPrefix++] = '-';
    } else if (bSigned && (conv.nFlags & FLAG_PLUS)) {
        prefix[nPrefix++] = '+';
    } else if (bSigned && (conv.nFlags & FLAG_SPACE)) {
        prefix[nPrefix++] = ' ';
    }
    if ((conv.nFlags & FLAG_ALT) && nBase == 16 && !bValueZero) {
        prefix[nPrefix++] = '0';
        // The conversion letter itself serves as the second prefix character, which gives 0x for x
        // and 0X for X.
        prefix[nPrefix++] = chConversion;
    }

    size_t nZeros = 0;
    if (conv.nPrecision >= 0 && static_cast<size_t>(conv.nPrecision) > nDigits) {
        nZeros = static_cast<size_t>(conv.nPrecision) - nDigits;
    }
    // '#' with octal: the first digit is a zero.
    if ((conv.nFlags & FLAG_ALT) && nBase == 8 && nZeros == 0 && (nDigits == 0 || pDigits[0] != '0')) {
        nZeros = 1;
    }

    size_t nBody = nPrefix + nZeros + nDigits;
    size_t nPad = conv.nWidth > nBody ? conv.nWidth - nBody : 0;
    // The '0' flag pads with zeros after the sign, unless '-' or a precision is given.
    bool bZeroPad = (conv.nFlags & FLAG_ZERO) && !(conv.nFlags & FLAG_LEFT) && conv.nPrecision < 0;
    // Turning the padding into zeros places them behind the prefix. "%+06d" with 42 has a body of
    // 3 and a padding of 3, which gives "+00042". With a precision the padding stays blank:
    // "%8.5d" with -42 gives two blanks and "-00042".
    if (bZeroPad) {
        nZeros += nPad;
        nPad = 0;
    }
    if (!(conv.nFlags & FLAG_LEFT)) {
        out.Fill(' ', nPad);
    }
    out.Put(prefix, nPrefix);
    out.Fill('0', nZeros);
    out.Put(pDigits, nDigits);
    if (conv.nFlags & FLAG_LEFT) {
        out.Fill(' ', nPad);
    }
}

// Builds "%<flags><width>.<precision><L><conversion>" for the C library.
void BuildFloatSpec(char* pszOut, size_t nSize, const CSpec& conv, bool bLongDouble, char chConversion)
{
    // Holds the five possible flags and the terminator.
    char flags[8];
    size_t n = 0;
    if (conv.nFlags & FLAG_LEFT) {
        flags[n++] = '-';
    }
    if (conv.nFlags & FLAG_PLUS) {
        flags[n++] = '+';
    }
    if (conv.nFlags & FLAG_SPACE) {
        flags[n++] = ' ';
    }
    if (conv.nFlags & FLAG_ALT) {
        flags[n++] = '#';
    }
    if (conv.nFlags & FLAG_ZERO) {
        flags[n++] = '0';
    }
    flags[n] = '\0';
    // Without a precision the field is left out, so that the C library applies its own default.
    // Width and precision are written as digits, never as '*', because the value is the only
    // argument passed along.
    if (conv.nPrecision >= 0) {
        snprintf(pszOut, nSize, "%%%s%zu.%d%s%c", flags, conv.nWidth, conv.nPrecision, bLongDouble ? "L" : "",
            chConversion);
    } else {
        snprintf(pszOut, nSize, "%%%s%zu%s%c", flags, conv.nWidth, bLongDouble ? "L" : "", chConversion);
    }
}

// TValue must match bLongDouble: long double with true, double with false. The flag decides
// whether the rebuilt conversion carries an L, and so how snprintf reads the argument.
template <typename TValue>
void PutFloat(COutput& out, const CSpec& conv, TValue value, bool bLongDouble, char chConversion)
{
    // The longest conversion has five flags, ten digits each for width and precision, and a few
    // single characters, about 30 bytes in all.
    char szSpec[64];
    BuildFloatSpec(szSpec, sizeof(szSpec), conv, bLongDouble, chConversion);
    // Most results fit here and need no allocation; a large width, precision or magnitude takes
    // the second path below.
    char local[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int nLength = snprintf(local, sizeof(local), szSpec, value);
    // A failed conversion adds nothing to the output, and formatting goes on with the next part of
    // the format.
    if (nLength < 0) {
        return;
    }
    if (static_cast<size_t>(nLength) < sizeof(local)) {
        out.Put(local, static_cast<size_t>(nLength));
        return;
    }
    // The first call reported the exact length, so the second one formats the same value into a
    // text of that size. The extra byte is for the terminator, which is not passed on.
    std::string text(static_cast<size_t>(nLength) + 1, '\0');
    snprintf(text.data(), text.size(), szSpec, value);
#pragma GCC diagnostic pop
    out.Put(text.data(), static_cast<size_t>(nLength));
}

// Maps codes up to 0xFF to the byte of the same value and others to '?'. One wide character always
// becomes exactly one byte.
char WideToByte(wint_t wc)
{
    return wc <= 0xFF ? static_cast<char>(static_cast<unsigned char>(wc)) : '?';
}

// Reads a decimal number of the format, saturating instead of overflowing.
size_t ReadNumber(const char*& p)
{
    size_t n = 0;
    while (*p >= '0' && *p <= '9') {
        // Once the limit is reached further digits are skipped but still consumed, so the parser
        // resumes behind the whole number. No digits at all give 0.
        if (n < static_cast<size_t>(INT_MAX)) {
            n = n * 10 + static_cast<size_t>(*p - '0');
        }
        p++;
    }
    return n > static_cast<size_t>(INT_MAX) ? static_cast<size_t>(INT_MAX) : n;
}

} // namespace

// Walks the format once, copying plain text in runs and parsing each conversion in the order
// flags, width, precision, length, letter. Each argument is fetched with the type that the length
// and letter select, so the caller's arguments must match, or those after it are misread too.
int PlVsnprintf(char* pBuffer, size_t nSize, const char* pszFormat, va_list args)
{
    COutput out(pBuffer, nSize);
    // A null format produces an empty text and the result 0. It returns before va_copy, so there
    // is no copy to end.
    if (pszFormat == nullptr) {
        return out.Finish();
    }

    // va_list may be an array type; work on a copy so that it can be passed by pointer.
    va_list ap;
    va_copy(ap, args);

    const char* p = pszFormat;
    while (*p != '\0') {
        if (*p != '%') {
            const char* pStart = p;
            while (*p != '\0' && *p != '%') {
                p++;
            }
            out.Put(pStart, static_cast<size_t>(p - pStart));
            continue;
        }
        p++;

        CSpec conv;
        // Flags may come in any order and may repeat. A '0' here is a flag, whereas one after a
        // nonzero digit belongs to the width: "%010d" is the flag and width 10.
        for (;; p++) {
            if (*p == '-') {
                conv.nFlags |= FLAG_LEFT;
            } else if (*p == '+') {
                conv.nFlags |= FLAG_PLUS;
            } else if (*p == ' ') {
                conv.nFlags |= FLAG_SPACE;
            } else if (*p == '#') {
                conv.nFlags |= FLAG_ALT;
            } else if (*p == '0') {
                conv.nFlags |= FLAG_ZERO;
            } else {
                break;
            }
        }

        if (*p == '*') {
            p++;
            int nWidth = va_arg(ap, int);
            // A negative width argument means left alignment with its absolute value: -8 acts like
            // "%-8d".
            if (nWidth < 0) {
                conv.nFlags |= FLAG_LEFT;
                // INT_MIN has no positive counterpart in int, so it is replaced by INT_MAX before
                // the negation could overflow.
                conv.nWidth = nWidth == INT_MIN ? static_cast<size_t>(INT_MAX) : static_cast<size_t>(-nWidth);
            } else {
                conv.nWidth = static_cast<size_t>(nWidth);
            }
        } else {
            conv.nWidth = ReadNumber(p);
        }

        if (*p == '.') {
            p++;
            if (*p == '*') {
                p++;
                int nPrecision = va_arg(ap, int);
                // A negative precision argument counts as none given.
                conv.nPrecision = nPrecision < 0 ? -1 : nPrecision;
            } else {
                // A point without digits means precision 0, because ReadNumber then returns 0. The
                // cast is lossless since the result is capped at INT_MAX.
                conv.nPrecision = static_cast<int>(ReadNumber(p));
            }
        }

        switch (*p) {
        case 'h':
            p++;
            conv.eLength = LEN_SHORT;
            if (*p == 'h') {
                p++;
                conv.eLength = LEN_CHAR;
            }
            break;
        case 'l':
            p++;
            conv.eLength = LEN_LONG;
            if (*p == 'l') {
                p++;
                conv.eLength = LEN_LONGLONG;
            }
            break;
        case 'L':
        case 'q':
            p++;
            // Shared with ll: integers are then read as long long, and floating-point conversions
            // as long double.
            conv.eLength = LEN_LONGLONG;
            break;
        case 'j':
            p++;
            conv.eLength = LEN_MAX;
            break;
        case 'z':
        case 't':
            p++;
            conv.eLength = LEN_PTR;
            break;
        case 'I':
            p++;
            if (p[0] == '6' && p[1] == '4') {
                p += 2;
                conv.eLength = LEN_LONGLONG;
            } else if (p[0] == '3' && p[1] == '2') {
                p += 2;
                conv.eLength = LEN_INT32;
            } else {
                conv.eLength = LEN_PTR;
            }
            break;
        case 'w':
            p++;
            conv.eLength = LEN_LONG;
            break;
        default:
            break;
        }

        char chConversion = *p;
        if (chConversion == '\0') {
            // Leaves the loop over the format, not a switch, so va_end and Finish still run.
            break; // a lone '%' at the end prints nothing
        }
        p++;

        switch (chConversion) {
        case 'd':
        case 'i': {
            int64_t nValue;
            switch (conv.eLength) {
            case LEN_CHAR:
                // Small types arrive promoted to int, so they are fetched as int and then cut
                // down: 300 with "%hhd" prints 44.
                nValue = static_cast<signed char>(va_arg(ap, int));
                break;
            case LEN_SHORT:
                nValue = static_cast<short>(va_arg(ap, int));
                break;
            case LEN_LONGLONG:
                nValue = va_arg(ap, long long);
                break;
            case LEN_PTR:
                nValue = va_arg(ap, intptr_t);
                break;
            case LEN_MAX:
                nValue = va_arg(ap, intmax_t);
                break;
            default: // none, l and I32: 32 bits
                nValue = va_arg(ap, int);
                break;
            }
            bool bNegative = nValue < 0;
            uint64_t nMagnitude
                = bNegative ? 0 - static_cast<uint64_t>(nValue) : static_cast<uint64_t>(nValue);
            PutInteger(out, conv, nMagnitude, bNegative, chConversion);
            break;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X': {
            uint64_t nValue;
            switch (conv.eLength) {
            case LEN_CHAR:
                nValue = static_cast<unsigned char>(va_arg(ap, unsigned));
                break;
            case LEN_SHORT:
                nValue = static_cast<unsigned short>(va_arg(ap, unsigned));
                break;
            case LEN_LONGLONG:
                nValue = va_arg(ap, unsigned long long);
                break;
            case LEN_PTR:
                nValue = va_arg(ap, uintptr_t);
                break;
            case LEN_MAX:
                nValue = va_arg(ap, uintmax_t);
                break;
            default:
                // Covers no length, l and I32, all read as 32 bits, as in the signed case.
                nValue = va_arg(ap, unsigned);
                break;
            }
            PutInteger(out, conv, nValue, false, chConversion);
            break;
        }
        case 'c':
        case 'C': {
            char c;
            if (chConversion == 'C' || conv.eLength == LEN_LONG) {
                c = WideToByte(va_arg(ap, wint_t));
            } else {
                c = static_cast<char>(va_arg(ap, int));
            }
            // The length is given explicitly, so a zero character is emitted as a byte like any
            // other.
            PutPadded(out, conv, &c, 1);
            break;
        }
        case 's':
        case 'S': {
            if (chConversion == 'S' || conv.eLength == LEN_LONG) {
                const wchar_t* pwsz = va_arg(ap, const wchar_t*);
                std::string text;
                if (pwsz == nullptr) {
                    text = "(null)";
                } else {
                    for (; *pwsz != L'\0'; pwsz++) {
                        text.push_back(WideToByte(static_cast<wint_t>(*pwsz)));
                    }
                }
                size_t nLength = text.size();
                // The precision cuts the converted text. As each wide character gives one byte, it
                // counts characters and bytes alike, and it also shortens "(null)": a precision of
                // 3 leaves "(nu".
                if (conv.nPrecision >= 0 && static_cast<size_t>(conv.nPrecision) < nLength) {
                    nLength = static_cast<size_t>(conv.nPrecision);
                }
                PutPadded(out, conv, text.data(), nLength);
            } else {
                const char* psz = va_arg(ap, const char*);
                if (psz == nullptr) {
                    psz = "(null)";
                }
                size_t nLength
                    = conv.nPrecision >= 0 ? strnlen(psz, static_cast<size_t>(conv.nPrecision)) : strlen(psz);
                PutPadded(out, conv, psz, nLength);
            }
            break;
        }
        case 'p': {
            uintptr_t nValue = reinterpret_cast<uintptr_t>(va_arg(ap, void*));
            // Pointers print at full width with leading zeros, upper case and no 0x, two digits
            // per byte: 16 digits for a 64-bit pointer. Precision is ignored.
            char digits[2 * sizeof(uintptr_t)];
            for (size_t i = 0; i < sizeof(digits); i++) {
                digits[sizeof(digits) - 1 - i] = "0123456789ABCDEF"[nValue & 0xF];
                nValue >>= 4;
            }
            PutPadded(out, conv, digits, sizeof(digits));
            break;
        }
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // The promoted type double is the default, so float arguments land in the other
            // branch.
            if (conv.eLength == LEN_LONGLONG) {
                PutFloat(out, conv, va_arg(ap, long double), true, chConversion);
            } else {
                PutFloat(out, conv, va_arg(ap, double), false, chConversion);
            }
            break;
        case 'n':
            (void)va_arg(ap, void*); // never written: a format must not write to memory
            break;
        default: // '%' and unknown conversions print the character itself
            // Width and flags are dropped and no argument is consumed: "%5%" prints a single '%'.
            out.Put(chConversion);
            break;
        }
    }

    // Ends the copy made by va_copy; the caller still has to end its own list.
    va_end(ap);
    return out.Finish();
}

int PlSnprintf(char* pBuffer, size_t nSize, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    // Truncation and the result follow PlVsnprintf: a result not below nSize means that the text
    // was cut.
    int nResult = PlVsnprintf(pBuffer, nSize, pszFormat, args);
    va_end(args);
    return nResult;
}
