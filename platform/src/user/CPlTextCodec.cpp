/*
 * Converts texts between Windows-1252 and UTF-8, both ways built on one strict decoder. ToSystem
 * uses it to test whether a text is UTF-8 already and re-encodes it byte by byte if not;
 * FromSystem uses it to walk the characters and map them back. Both share the table for bytes 0x80
 * to 0x9F, as the other bytes equal their code points.
 */
#include "CPlTextCodec.h"

#include <cstdint>
#include <cstring>

namespace {

// Unicode code points of Windows-1252 bytes 0x80-0x9F (0: byte not used by the code page).
const uint16_t g_aHigh1252[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

// Decodes one UTF-8 sequence at p (n bytes left). Returns its length, 0 when malformed.
size_t DecodeUtf8(const unsigned char* p, size_t n, uint32_t* pnCode)
{
    // Reads p[0] before looking at n, so callers must pass at least one byte.
    if (p[0] < 0x80) {
        *pnCode = p[0];
        return 1;
    }
    size_t nLen;
    uint32_t nCode;
    if ((p[0] & 0xE0) == 0xC0) {
        nLen = 2;
        nCode = p[0] & 0x1F;
    } else if ((p[0] & 0xF0) == 0xE0) {
        nLen = 3;
        nCode = p[0] & 0x0F;
    } else if ((p[0] & 0xF8) == 0xF0) {
        nLen = 4;
        nCode = p[0] & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; this test also keeps the loop below
    // inside the buffer.
    if (nLen > n) {
        return 0;
    }
    for (size_t i = 1; i < nLen; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
        // Each following byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
        nCode = (nCode << 6) | (p[i] & 0x3F);
    }
    // Smallest code point that needs each length, indexed by that length. It rejects overlong
    // forms: C0 80 decodes to 0, below the 0x80 required for two bytes. Surrogates and values
    // above 0x10FFFF are refused too.
    static const uint32_t s_aMin[5] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (nCode < s_aMin[nLen] || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF)) {
        return 0;
    }
    *pnCode = nCode;
    return nLen;
}

void AppendUtf8(std::string& s, uint32_t nCode)
{
    // Writes at most three bytes, so nCode must not exceed 0xFFFF; the table and single bytes stay
    // below that. 0xE9 gives C3 A9.
    if (nCode < 0x80) {
        s += static_cast<char>(nCode);
    } else if (nCode < 0x800) {
        s += static_cast<char>(0xC0 | (nCode >> 6));
        s += static_cast<char>(0x80 | (nCode & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (nCode >> 12));
        s += static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (nCode & 0x3F));
    }
}

bool IsValidUtf8(const unsigned char* p, size_t n)
{
    while (n > 0) {
        uint32_t nCode;
        size_t nLen = DecodeUtf8(p, n, &nCode);
        if (nLen == 0) {
            return false;
        }
        p += nLen;
        n -= nLen;
    }
    return true;
}

} // namespace

std::string CPlTextCodec::ToSystem(const char* pszText)
{
    if (pszText == nullptr) {
        return std::string();
    }
    const auto* p = reinterpret_cast<const unsigned char*>(pszText);
    size_t n = std::strlen(pszText);
    // UTF-8 wins when both readings are possible: the bytes C3 A9 pass unchanged, while a lone E9
    // is malformed and gets converted. An empty text counts as valid.
    if (IsValidUtf8(p, n)) {
        return std::string(pszText, n);
    }
    std::string s;
    s.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = p[i];
        if (c >= 0x80 && c < 0xA0) {
            // Byte 0x80 becomes 0x20AC, and a byte the code page does not use becomes a question
            // mark.
            AppendUtf8(s, g_aHigh1252[c - 0x80] != 0 ? g_aHigh1252[c - 0x80] : '?');
        } else {
            AppendUtf8(s, c);
        }
    }
    return s;
}

std::string CPlTextCodec::FromSystem(const char* pszUtf8)
{
    std::string s;
    if (pszUtf8 == nullptr) {
        return s;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(pszUtf8);
    size_t n = std::strlen(pszUtf8);
    while (n > 0) {
        uint32_t nCode;
        size_t nLen = DecodeUtf8(p, n, &nCode);
        if (nLen == 0) {
            // Skips a single byte and tries again, so that good text after a bad byte survives: E2
            // 41 loses E2 and keeps the letter A.
            ++p;
            --n;
            continue;
        }
        p += nLen;
        n -= nLen;
        if (nCode < 0x80 || (nCode >= 0xA0 && nCode <= 0xFF)) {
            s += static_cast<char>(nCode);
            continue;
        }
        // A code point of 0 was handled above, so the table's zero entries cannot match here. If
        // nothing matches, the character adds no byte.
        for (int i = 0; i < 32; ++i) {
            if (g_aHigh1252[i] == nCode) {
                s += static_cast<char>(0x80 + i);
                break;
            }
        }
    }
    return s;
}
