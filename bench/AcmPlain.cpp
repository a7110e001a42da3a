// The plain ACM decoder of the benchmarks (see AcmPlain.h).
//
// A stream is a 14-byte header (signature 0x032897 in 24 bits, version 1, the sample count in
// 32 bits, channels, rate, then 4 bits of levels L and 12 bits of rows R), then blocks read least
// significant bit first: 4 bits p, 16 bits the scale v, and per column (C = 2^L of them) a 5-bit
// band code with that coder's bits for the column's R rows. The block is filtered back level by
// level and each sample delivered as its value shifted right by L, cut to 16 bits.
#include "AcmPlain.h"

#include <cstdint>
#include <cstring>

namespace {

class CPlainBits {
public:
    CPlainBits(const BYTE* pBytes, size_t nSize)
        : m_pNext(pBytes)
        , m_pEnd(pBytes + nSize)
    {
    }
    // The next n (at most 32) bits, the first lowest, without taking them.
    unsigned Peek(unsigned n)
    {
        if (m_nBits < 32) {
            Fill();
        }
        return static_cast<unsigned>(m_nAcc & ((uint64_t { 1 } << n) - 1));
    }
    void Skip(unsigned n)
    {
        m_nAcc >>= n;
        m_nBits -= n;
    }
    unsigned Read(unsigned n)
    {
        const unsigned v = Peek(n);
        Skip(n);
        return v;
    }

private:
    // Four more bytes into the accumulator (zeros past the end, as a stream that ran short reads).
    void Fill()
    {
        uint32_t nWord = 0;
        if (m_pEnd - m_pNext >= 4) {
            nWord = static_cast<uint32_t>(m_pNext[0]) | static_cast<uint32_t>(m_pNext[1]) << 8
                | static_cast<uint32_t>(m_pNext[2]) << 16 | static_cast<uint32_t>(m_pNext[3]) << 24;
            m_pNext += 4;
        } else {
            for (unsigned i = 0; m_pNext < m_pEnd; i += 8) {
                nWord |= static_cast<uint32_t>(*m_pNext++) << i;
            }
        }
        m_nAcc |= static_cast<uint64_t>(nWord) << m_nBits;
        m_nBits += 32;
    }

    const BYTE* m_pNext;
    const BYTE* m_pEnd;
    uint64_t m_nAcc = 0;
    unsigned m_nBits = 0;
};

// The digits of the grouped coders: three base-3 digits in 5 bits, three base-5 digits in 7 bits,
// two base-11 digits in 7 bits, lowest first; a code past the last full group gives zeros.
struct SPlainDigits {
    signed char a3[32][3] = {};
    signed char a5[128][3] = {};
    signed char a11[128][2] = {};
    SPlainDigits()
    {
        for (int u = 0; u < 27; u++) {
            a3[u][0] = static_cast<signed char>(u % 3 - 1);
            a3[u][1] = static_cast<signed char>(u / 3 % 3 - 1);
            a3[u][2] = static_cast<signed char>(u / 9 - 1);
        }
        for (int u = 0; u < 125; u++) {
            a5[u][0] = static_cast<signed char>(u % 5 - 2);
            a5[u][1] = static_cast<signed char>(u / 5 % 5 - 2);
            a5[u][2] = static_cast<signed char>(u / 25 - 2);
        }
        for (int u = 0; u < 121; u++) {
            a11[u][0] = static_cast<signed char>(u % 11 - 5);
            a11[u][1] = static_cast<signed char>(u / 11 - 5);
        }
    }
};

const SPlainDigits& Digits()
{
    static const SPlainDigits s_digits;
    return s_digits;
}

// The amplitude of k: the low 16 bits of k × v, signed.
inline int32_t Amp(int k, unsigned v)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned>(k) * v));
}

// Fills column p (stride C, R rows) with coder nCode; false for a reserved code.
bool Column(CPlainBits& bits, unsigned nCode, unsigned v, int32_t* p, unsigned C, unsigned R)
{
    const SPlainDigits& d = Digits();
    unsigned r = 0;
    switch (nCode) {
    case 0:
        for (; r < R; r++) {
            p[r * C] = 0;
        }
        return true;
    case 17:
    case 20:
    case 23:
    case 26:
        // Stepping coders: a clear first bit writes two zeros, a set first bit and a clear
        // second one writes one zero, else the value's bits follow.
        while (r < R) {
            const unsigned b = bits.Peek(5);
            if ((b & 1) == 0) {
                bits.Skip(1);
                p[r++ * C] = 0;
                if (r < R) {
                    p[r++ * C] = 0;
                }
                continue;
            }
            if ((b & 2) == 0) {
                bits.Skip(2);
                p[r++ * C] = 0;
                continue;
            }
            int k = 0;
            if (nCode == 17) {
                k = (b & 4) ? 1 : -1;
                bits.Skip(3);
            } else if (nCode == 20) {
                k = (b >> 2 & 3) == 3 ? 2 : (b & 8) ? 1 : (b & 4) ? -1 : -2;
                bits.Skip(4);
            } else if (nCode == 23) {
                if ((b & 4) == 0) {
                    k = (b & 8) ? 1 : -1;
                    bits.Skip(4);
                } else {
                    k = static_cast<int>((b >> 3 & 1) + 5 * (b >> 4 & 1)) - 3;
                    bits.Skip(5);
                }
            } else {
                k = static_cast<int>((b >> 2 & 1) + 2 * (b >> 3 & 1) + 5 * (b >> 4 & 1)) - 4;
                bits.Skip(5);
            }
            p[r++ * C] = Amp(k, v);
        }
        return true;
    case 18:
    case 21:
    case 24:
    case 27:
        // Per-row coders: a clear first bit writes one zero.
        while (r < R) {
            const unsigned b = bits.Peek(4);
            if ((b & 1) == 0) {
                bits.Skip(1);
                p[r++ * C] = 0;
                continue;
            }
            int k = 0;
            if (nCode == 18) {
                k = (b & 2) ? 1 : -1;
                bits.Skip(2);
            } else if (nCode == 21) {
                k = (b >> 1 & 3) == 3 ? 2 : (b & 4) ? 1 : (b & 2) ? -1 : -2;
                bits.Skip(3);
            } else if (nCode == 24) {
                if (b & 2) {
                    k = static_cast<int>((b >> 2 & 1) + 5 * (b >> 3 & 1)) - 3;
                    bits.Skip(4);
                } else {
                    k = (b & 4) ? 1 : -1;
                    bits.Skip(3);
                }
            } else {
                k = static_cast<int>((b >> 1 & 1) + 2 * (b >> 2 & 1) + 5 * (b >> 3 & 1)) - 4;
                bits.Skip(4);
            }
            p[r++ * C] = Amp(k, v);
        }
        return true;
    case 19:
        while (r < R) {
            const signed char* k = d.a3[bits.Read(5)];
            for (unsigned i = 0; i < 3 && r < R; i++) {
                p[r++ * C] = Amp(k[i], v);
            }
        }
        return true;
    case 22:
        while (r < R) {
            const signed char* k = d.a5[bits.Read(7)];
            for (unsigned i = 0; i < 3 && r < R; i++) {
                p[r++ * C] = Amp(k[i], v);
            }
        }
        return true;
    case 29:
        while (r < R) {
            const signed char* k = d.a11[bits.Read(7)];
            for (unsigned i = 0; i < 2 && r < R; i++) {
                p[r++ * C] = Amp(k[i], v);
            }
        }
        return true;
    default:
        if (nCode >= 3 && nCode <= 16) {
            const int nBias = 1 << (nCode - 1);
            for (; r < R; r++) {
                p[r * C] = Amp(static_cast<int>(bits.Read(nCode)) - nBias, v);
            }
            return true;
        }
        return false; // reserved
    }
}

// The pair rule down column i of a view nWidth wide and nHeight high at pBase, with the column's
// two memory values.
inline void FilterColumn(
    int32_t* pBase, unsigned nWidth, unsigned nHeight, unsigned i, int32_t& r0, int32_t& r1)
{
    uint32_t m0 = static_cast<uint32_t>(r0);
    uint32_t m1 = static_cast<uint32_t>(r1);
    int32_t* p = pBase + i;
    for (unsigned nRow = 0; nRow + 1 < nHeight; nRow += 2, p += 2 * static_cast<size_t>(nWidth)) {
        const uint32_t x0 = static_cast<uint32_t>(p[0]);
        const uint32_t x1 = static_cast<uint32_t>(p[nWidth]);
        p[0] = static_cast<int32_t>(m0 + 2 * m1 + x0);
        p[nWidth] = static_cast<int32_t>(2 * x0 - m1 - x1);
        m0 = x0;
        m1 = x1;
    }
    r0 = static_cast<int32_t>(m0);
    r1 = static_cast<int32_t>(m1);
}

void Filter(int32_t* pBlock, int32_t* pMemory, unsigned L, unsigned R)
{
    if (L == 0) {
        return;
    }
    const unsigned C = 1u << L;
    const unsigned S = 2048 / C >= 3 ? 2048 / C - 2 : 1;
    int32_t* pBase = pBlock;
    for (unsigned nRow = 0; nRow < R; nRow += S) {
        const unsigned s = R - nRow < S ? R - nRow : S;
        unsigned w = C / 2;
        unsigned h = 2 * s;
        // The first level keeps its pair as two 16-bit halves of one word.
        for (unsigned i = 0; i < w; i++) {
            int32_t r0 = static_cast<int16_t>(pMemory[i] & 0xFFFF);
            int32_t r1 = static_cast<int16_t>(static_cast<uint32_t>(pMemory[i]) >> 16);
            FilterColumn(pBase, w, h, i, r0, r1);
            pMemory[i] = static_cast<int32_t>(
                (static_cast<uint32_t>(r0) & 0xFFFF) | static_cast<uint32_t>(r1) << 16);
        }
        for (unsigned nViewRow = 0; nViewRow < h; nViewRow++) {
            int32_t& x = pBase[static_cast<size_t>(nViewRow) * w];
            x = static_cast<int32_t>(static_cast<uint32_t>(x) + 1);
        }
        unsigned nSlot = C / 2;
        while (w > 1) {
            w /= 2;
            h *= 2;
            for (unsigned i = 0; i < w; i++) {
                FilterColumn(pBase, w, h, i, pMemory[nSlot], pMemory[nSlot + 1]);
                nSlot += 2;
            }
        }
        pBase += static_cast<size_t>(s) * C;
    }
}

} // namespace

BOOL AcmPlainDecode(const BYTE* pBytes, size_t nSize, std::vector<SHORT>* paSamples)
{
    paSamples->clear();
    CPlainBits bits(pBytes, nSize);
    const unsigned nSignature = bits.Read(24);
    const unsigned nVersion = bits.Read(8);
    if (nSignature != 0x032897 || nVersion != 1) {
        return FALSE;
    }
    const DWORD nCountLow = bits.Read(16);
    const DWORD nCount = nCountLow | bits.Read(16) << 16;
    bits.Read(16); // channels
    bits.Read(16); // rate
    const unsigned L = bits.Read(4);
    const unsigned R = bits.Read(12);
    const unsigned C = 1u << L;
    if ((R == 0 && nCount != 0) || static_cast<unsigned long long>(C) * R > (1u << 20)) {
        return FALSE;
    }
    std::vector<int32_t> aMemory(L > 0 ? C * 3 / 2 - 2 : 0, 0);
    std::vector<int32_t> aBlock(static_cast<size_t>(C) * R);
    paSamples->resize(nCount);
    SHORT* pOut = paSamples->data();
    DWORD nLeft = nCount;
    while (nLeft > 0) {
        bits.Read(4); // p
        const unsigned v = bits.Read(16);
        for (unsigned c = 0; c < C; c++) {
            if (!Column(bits, bits.Read(5), v, aBlock.data() + c, C, R)) {
                paSamples->resize(nCount - nLeft);
                return FALSE;
            }
        }
        Filter(aBlock.data(), aMemory.data(), L, R);
        const DWORD nOffered = nLeft < aBlock.size() ? nLeft : static_cast<DWORD>(aBlock.size());
        for (DWORD i = 0; i < nOffered; i++) {
            *pOut++ = static_cast<SHORT>(aBlock[i] >> L);
        }
        nLeft -= nOffered;
    }
    return TRUE;
}
