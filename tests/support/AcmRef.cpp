/*
 * Decodes an ACM stream held in memory into 16-bit samples. AcmRefDecode checks the header, then
 * reads each block through CRefBits: Column turns the codes of one column into amplitudes, Filter
 * recombines all columns in place, and the values are shifted right by the level count. The block
 * buffer is overwritten for each block, but the bit position and the filter memory carry over, so
 * blocks must be decoded in order from the first.
 */
#include "AcmRef.h"

namespace {

// Reads the lowest bit of each byte first, so the bytes 97 28 03 (hex) read as 24 bits give
// 0x032897. It borrows the bytes, which must outlive it.
class CRefBits {
public:
    CRefBits(const BYTE* pBytes, size_t nSize)
        : m_pBytes(pBytes)
        , m_nSize(nSize)
        , m_nBit(0)
    {
    }
    // The bit at offset i from the next unread one (0 past the bytes).
    unsigned Bit(unsigned i) const
    {
        const unsigned long long n = m_nBit + i;
        const size_t nByte = static_cast<size_t>(n / 8);
        if (nByte >= m_nSize) {
            return 0;
        }
        return (m_pBytes[nByte] >> (n % 8)) & 1;
    }
    // May move past the end: the position keeps counting and Bit answers 0 from there on.
    void Consume(unsigned n) { m_nBit += n; }
    // n bits as an unsigned number, the first bit lowest.
    unsigned Read(unsigned n)
    {
        // n must not exceed 32, the width of v; the widest read here is 24 bits.
        unsigned v = 0;
        for (unsigned i = 0; i < n; i++) {
            v |= Bit(i) << i;
        }
        Consume(n);
        return v;
    }

private:
    const BYTE* m_pBytes;
    size_t m_nSize;
    unsigned long long m_nBit;
};

// A[k]: the low 16 bits of k × v, signed.
int A(long long k, unsigned v)
{
    // With k = 1 and v = 40000 the low 16 bits are 40000, which is 0x8000 or more, so the result
    // is 40000 - 65536 = -25536.
    const long long nProduct = k * static_cast<long long>(v);
    const unsigned nLow = static_cast<unsigned>(nProduct & 0xFFFF);
    return nLow >= 0x8000 ? static_cast<int>(nLow) - 0x10000 : static_cast<int>(nLow);
}

// Wrapping 32-bit arithmetic.
int Wrap(long long x)
{
    // Reduced as an unsigned number first, because overflow of a signed int is undefined in C++.
    // 0x80000000 becomes -2147483648.
    const unsigned long long u = static_cast<unsigned long long>(x) & 0xFFFFFFFFull;
    return u >= 0x80000000ull ? static_cast<int>(static_cast<long long>(u) - 0x100000000ll)
                              : static_cast<int>(u);
}

int Low16(int x)
{
    const int n = x & 0xFFFF;
    return n >= 0x8000 ? n - 0x10000 : n;
}

// One column of a block stored row by row: with 4 columns, row 2 of column 1 is element 9. It
// holds a reference, so the vector must outlive it.
struct SColumn {
    std::vector<int>& aBlock;
    unsigned nColumn;
    unsigned nColumns;
    unsigned nRows;
    int& At(unsigned nRow) { return aBlock[nRow * nColumns + nColumn]; }
};

// Fills a column with coder nCode. FALSE for a reserved code.
bool Column(CRefBits& bits, unsigned nCode, unsigned v, SColumn col)
{
    const unsigned R = col.nRows;
    unsigned r = 0;
    if (nCode == 0) {
        for (r = 0; r < R; r++) {
            col.At(r) = 0;
        }
        return true;
    }
    // Plain numbers of nCode bits, centred on zero: for code 3, u runs from 0 to 7 and k from -4
    // to 3.
    if (nCode >= 3 && nCode <= 16) {
        for (r = 0; r < R; r++) {
            const long long u = bits.Read(nCode);
            col.At(r) = A(u - (1ll << (nCode - 1)), v);
        }
        return true;
    }
    // The stepping coders: a clear first bit writes two zeros (one at the last row), a set first
    // bit and a clear second one writes one zero.
    const bool bStepping = nCode == 17 || nCode == 20 || nCode == 23 || nCode == 26;
    const bool bPerRow = nCode == 18 || nCode == 21 || nCode == 24 || nCode == 27;
    if (bStepping || bPerRow) {
        // Bits are looked at with Bit, whose offsets count from the start of the current code, and
        // consumed once the code's length is known. Consuming earlier would shift the later
        // offsets.
        while (r < R) {
            if (bits.Bit(0) == 0) {
                bits.Consume(1);
                col.At(r++) = 0;
                // Without the row check the second zero would land beyond the column's last row.
                if (bStepping && r < R) {
                    col.At(r++) = 0;
                }
                continue;
            }
            if (bStepping && bits.Bit(1) == 0) {
                bits.Consume(2);
                col.At(r++) = 0;
                continue;
            }
            int k = 0;
            switch (nCode) {
            case 17:
                k = bits.Bit(2) ? 1 : -1;
                bits.Consume(3);
                break;
            case 18:
                k = bits.Bit(1) ? 1 : -1;
                bits.Consume(2);
                break;
            case 20:
                // Bits 3 and 2 as a pair: 00 is -2, 01 is -1, 10 is 1 and 11 is 2. Zero is left
                // out, as it has its own shorter codes.
                if (bits.Bit(3) && bits.Bit(2)) {
                    k = 2;
                } else if (bits.Bit(3)) {
                    k = 1;
                } else if (bits.Bit(2)) {
                    k = -1;
                } else {
                    k = -2;
                }
                bits.Consume(4);
                break;
            case 21:
                if (bits.Bit(2) && bits.Bit(1)) {
                    k = 2;
                } else if (bits.Bit(2)) {
                    k = 1;
                } else if (bits.Bit(1)) {
                    k = -1;
                } else {
                    k = -2;
                }
                bits.Consume(3);
                break;
            case 23:
                // A clear third bit gives 1 or -1 in four bits. A set one takes five bits for the
                // outer values: bits 3 and 4 add 1 and 5, so the sums 0, 1, 5, 6 less 3 give -3,
                // -2, 2, 3.
                if (bits.Bit(2) == 0) {
                    k = bits.Bit(3) ? 1 : -1;
                    bits.Consume(4);
                } else {
                    k = static_cast<int>(bits.Bit(3) + 5 * bits.Bit(4)) - 3;
                    bits.Consume(5);
                }
                break;
            case 24:
                // The values of code 23 again, one bit shorter because there is no second prefix
                // bit.
                if (bits.Bit(1)) {
                    k = static_cast<int>(bits.Bit(2) + 5 * bits.Bit(3)) - 3;
                    bits.Consume(4);
                } else {
                    k = bits.Bit(2) ? 1 : -1;
                    bits.Consume(3);
                }
                break;
            case 26:
                // The weights 1, 2 and 5 give the sums 0 to 3 and 5 to 8. Less 4 that is -4 to -1
                // and 1 to 4, again without zero.
                k = static_cast<int>(bits.Bit(2) + 2 * bits.Bit(3) + 5 * bits.Bit(4)) - 4;
                bits.Consume(5);
                break;
            case 27:
                k = static_cast<int>(bits.Bit(1) + 2 * bits.Bit(2) + 5 * bits.Bit(3)) - 4;
                bits.Consume(4);
                break;
            }
            col.At(r++) = A(k, v);
        }
        return true;
    }
    // The digit coders: u split into base-3, base-5 or base-11 digits, lowest first; a u past
    // the last full group writes 0 to its rows.
    unsigned nWidth = 0;
    unsigned nBase = 0;
    unsigned nDigits = 0;
    switch (nCode) {
    case 19:
        nWidth = 5;
        nBase = 3;
        nDigits = 3;
        break;
    case 22:
        nWidth = 7;
        nBase = 5;
        nDigits = 3;
        break;
    case 29:
        nWidth = 7;
        nBase = 11;
        nDigits = 2;
        break;
    default:
        return false; // reserved
    }
    // The number of defined codes: 27 of 32 for base 3, 125 of 128 for base 5, 121 of 128 for base
    // 11.
    unsigned nGroups = 1;
    for (unsigned i = 0; i < nDigits; i++) {
        nGroups *= nBase;
    }
    while (r < R) {
        unsigned u = bits.Read(nWidth);
        // Tested before the digit loop, which divides u down.
        const bool bDefined = u < nGroups;
        // A code is read whole even when fewer rows remain than it has digits; the surplus digits
        // are dropped.
        for (unsigned i = 0; i < nDigits && r < R; i++) {
            // For code 19, u = 5 has the digits 2, 1, 0, lowest first, which become k = 1, 0, -1.
            const int k = static_cast<int>(u % nBase) - static_cast<int>(nBase / 2);
            u /= nBase;
            col.At(r++) = bDefined ? A(k, v) : 0;
        }
    }
    return true;
}

// The pair rule down one column of a view nWidth wide and nHeight high, at column i.
void FilterColumn(
    std::vector<int>& aBlock, size_t nBase, unsigned nWidth, unsigned nHeight, unsigned i, int& r0, int& r1)
{
    // r0 and r1 hold the last pair as it was before filtering. Starting from 0 and 0, the pair 3,
    // 5 becomes 3, 1 and leaves r0 = 3, r1 = 5. The callers pass even heights, so no row is left
    // without a partner.
    for (unsigned nRow = 0; nRow + 1 < nHeight; nRow += 2) {
        int& x0 = aBlock[nBase + static_cast<size_t>(nRow) * nWidth + i];
        int& x1 = aBlock[nBase + static_cast<size_t>(nRow + 1) * nWidth + i];
        const int nOld0 = x0;
        const int nOld1 = x1;
        x0 = Wrap(static_cast<long long>(r0) + 2ll * r1 + nOld0);
        x1 = Wrap(2ll * nOld0 - r1 - nOld1);
        r0 = nOld0;
        r1 = nOld1;
    }
}

void Filter(std::vector<int>& aBlock, std::vector<int>& aMemory, unsigned L, unsigned R)
{
    // A single column has nothing to combine with, and the filter memory is empty at level 0.
    if (L == 0) {
        return;
    }
    const unsigned C = 1u << L;
    // Rows filtered in one go: 254 for L = 3 (2048 / 8 - 2), and 1 for L = 10, where 2048 / 1024
    // is below 3.
    const unsigned S = 2048 / C >= 3 ? 2048 / C - 2 : 1;
    size_t nBase = 0;
    for (unsigned nRow = 0; nRow < R; nRow += S) {
        const unsigned s = R - nRow < S ? R - nRow : S;
        // The strip's s rows of C values are viewed as 2 * s rows of C / 2. Each further level
        // halves the width and doubles the height over the same values.
        unsigned w = C / 2;
        unsigned h = 2 * s;
        // The block still holds amplitudes from A here. They fit 16 bits, so packing the old pair
        // into one word loses nothing.
        for (unsigned i = 0; i < w; i++) {
            int r0 = Low16(aMemory[i]);
            int r1 = Low16(aMemory[i] >> 16);
            FilterColumn(aBlock, nBase, w, h, i, r0, r1);
            aMemory[i]
                = static_cast<int>((static_cast<unsigned>(r0) & 0xFFFF) | (static_cast<unsigned>(r1) << 16));
        }
        // This step belongs between the first level and the rest: the later levels spread the
        // added 1 over their outputs.
        for (unsigned nViewRow = 0; nViewRow < h; nViewRow++) {
            int& x = aBlock[nBase + static_cast<size_t>(nViewRow) * w];
            x = Wrap(static_cast<long long>(x) + 1);
        }
        // The first level owns the first C / 2 words, and each column of a later level the next
        // two. For C = 8 that is 4 + 4 + 2 = 10 words.
        unsigned nSlot = C / 2;
        while (w > 1) {
            w /= 2;
            h *= 2;
            for (unsigned i = 0; i < w; i++) {
                FilterColumn(aBlock, nBase, w, h, i, aMemory[nSlot], aMemory[nSlot + 1]);
                nSlot += 2;
            }
        }
        nBase += static_cast<size_t>(s) * C;
    }
}

} // namespace

SAcmRefResult AcmRefDecode(const BYTE* pBytes, size_t nSize, DWORD nMaxSamples)
{
    SAcmRefResult result;
    CRefBits bits(pBytes, nSize);
    const unsigned nSignature = bits.Read(24);
    const unsigned nVersion = bits.Read(8);
    if (nSignature != 0x032897 || nVersion != 1) {
        return result;
    }
    const unsigned nLow = bits.Read(16);
    const unsigned nHigh = bits.Read(16);
    const DWORD nCount = nLow | (nHigh << 16);
    const int nChannels = static_cast<int>(bits.Read(16));
    const int nRate = static_cast<int>(bits.Read(16));
    const unsigned L = bits.Read(4);
    const unsigned R = bits.Read(12);
    const unsigned C = 1u << L;
    // Zero rows would make empty blocks that never lower nLeft, so the loop below would not end.
    // The other test limits a block to 1,048,576 values.
    if ((R == 0 && nCount != 0) || static_cast<unsigned long long>(C) * R > (1u << 20)) {
        return result;
    }
    result.bOpened = TRUE;
    result.nChannels = nChannels;
    result.nRate = nRate;
    result.nSampleCount = nCount;
    result.nLevels = L;
    result.nRows = R;

    // Allocated once and zeroed: the first block filters against zeros, later ones against the end
    // of the block before.
    std::vector<int> aMemory(L > 0 ? C * 3 / 2 - 2 : 0, 0);
    std::vector<int> aBlock(static_cast<size_t>(C) * R);
    DWORD nLeft = nCount;
    // Whole blocks are decoded and the surplus is cut at the end. A reserved code in a block after
    // the limit is reached goes unnoticed.
    while (nLeft > 0 && result.aSamples.size() < nMaxSamples) {
        // Read only to step over its four bits.
        bits.Read(4); // p
        const unsigned v = bits.Read(16);
        for (unsigned c = 0; c < C; c++) {
            const unsigned nCode = bits.Read(5);
            if (!Column(bits, nCode, v, SColumn { aBlock, c, C, R })) {
                result.bFailed = TRUE;
                return result;
            }
        }
        Filter(aBlock, aMemory, L, R);
        // The header's count can end inside a block: with 10 samples and blocks of 8, the second
        // block offers 2.
        const DWORD nOffered = nLeft < aBlock.size() ? nLeft : static_cast<DWORD>(aBlock.size());
        for (DWORD i = 0; i < nOffered; i++) {
            // An arithmetic shift right by L, then the low 16 bits.
            const long long x = aBlock[i];
            // Division in C++ rounds towards zero, so negative values are rounded away from it by
            // hand: -5 with L = 1 gives -3, as a shift would, and not -2.
            const long long nShifted = x >= 0 ? x / (1ll << L) : -((-x + (1ll << L) - 1) / (1ll << L));
            result.aSamples.push_back(static_cast<SHORT>(Low16(static_cast<int>(nShifted & 0xFFFF))));
        }
        nLeft -= nOffered;
    }
    if (result.aSamples.size() > nMaxSamples) {
        result.aSamples.resize(nMaxSamples);
    }
    return result;
}
