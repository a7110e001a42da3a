// The ACM decoder (see Acm.h).
//
// Stream header (14 bytes, little-endian):
//     0   3  signature 0x97 0x28 0x03
//     3   1  version, 1
//     4   4  sample count: 16-bit samples of all channels together
//     8   2  channels
//    10   2  sample rate in Hz
//    12   2  low 4 bits: levels L (0-15); upper 12 bits: rows R (0-4095)
// Then blocks, read least significant bit first: 4 bits p, 16 bits the scale v, and for each of
// the C = 2^L columns a 5-bit band code and that coder's bits for the R rows of the column. The
// block (R rows of C samples, row by row) is then filtered back level by level, and each sample
// is delivered as its value shifted right by L and cut to 16 bits.
//
// The coders write amplitudes A[k], the low 16 bits of k × v read as signed, for any k: p only
// says which part of a table an encoder expects to be filled, so it does not change the output.
#include "Acm.h"

#include <cstring>
#include <new>

namespace {

constexpr DWORD ACM_INPUT_SIZE = 512;
constexpr DWORD ACM_SIGNATURE = 0x032897;
constexpr DWORD ACM_VERSION = 1;
// The largest block a header may ask for: 2^20 samples (4 MB of block).
constexpr DWORD ACM_MAX_BLOCK = 1u << 20;
// Filter steps cover at most this many samples: S = 2048 / C - 2 rows, at least 1.
constexpr DWORD ACM_STEP_SAMPLES = 2048;

// The digits of the multi-level coders, as coder values: a 5-bit triple of 3-level digits (coder
// 19), a 7-bit triple of 5-level digits (22) and a 7-bit pair of 11-level digits (29). Codes past
// the last triple or pair (27-31, 125-127, 121-127) give 0 in every row they cover.
struct SDigits {
    signed char aTriple3[32][3];
    signed char aTriple5[128][3];
    signed char aPair11[128][2];
};

constexpr SDigits MakeDigits()
{
    SDigits d = {};
    for (int u = 0; u < 27; u++) {
        d.aTriple3[u][0] = static_cast<signed char>(u % 3 - 1);
        d.aTriple3[u][1] = static_cast<signed char>(u / 3 % 3 - 1);
        d.aTriple3[u][2] = static_cast<signed char>(u / 9 - 1);
    }
    for (int u = 0; u < 125; u++) {
        d.aTriple5[u][0] = static_cast<signed char>(u % 5 - 2);
        d.aTriple5[u][1] = static_cast<signed char>(u / 5 % 5 - 2);
        d.aTriple5[u][2] = static_cast<signed char>(u / 25 - 2);
    }
    for (int u = 0; u < 121; u++) {
        d.aPair11[u][0] = static_cast<signed char>(u % 11 - 5);
        d.aPair11[u][1] = static_cast<signed char>(u / 11 - 5);
    }
    return d;
}

constexpr SDigits DIGITS = MakeDigits();

} // namespace

struct ACMDecoder {
    ACM_READ_FUNC pfnRead;
    void* pContext;

    // Input: the bytes of the last read and the bit accumulator (valid bits from bit 0 up).
    BYTE aInput[ACM_INPUT_SIZE];
    const BYTE* pNext;
    DWORD nInputLeft;
    DWORD nBits;
    DWORD nBitCount;

    DWORD nLevels; // L
    DWORD nColumns; // C = 2^L
    DWORD nRows; // R
    DWORD nBlockSize; // C × R
    DWORD nStepRows; // S

    // The filter memory, level after level: for each level of w columns, w values r0 then w
    // values r1 (2 × (C - 1) words; none when L = 0). It carries from block to block.
    int32_t* pMemory;
    int32_t* pBlock;

    DWORD nSamplesLeft; // samples of the stream no block has offered yet
    DWORD nBlockPosition; // the next sample of the block to deliver
    DWORD nBlockLeft; // samples of the block still to deliver
    BOOL bFailed; // a block held a reserved code: nothing more is delivered
};

namespace {

// The next 512 bytes of the stream; past its end, 512 zero bytes.
void RefillInput(ACMDecoder* d)
{
    DWORD nGot = d->pfnRead(d->pContext, d->aInput, ACM_INPUT_SIZE);
    if (nGot > ACM_INPUT_SIZE) {
        nGot = ACM_INPUT_SIZE;
    }
    if (nGot == 0) {
        memset(d->aInput, 0, ACM_INPUT_SIZE);
        nGot = ACM_INPUT_SIZE;
    }
    d->pNext = d->aInput;
    d->nInputLeft = nGot;
}

// The bit reader, held in locals while a block is decoded (copied from and back to the decoder,
// so that the compiler keeps it in registers while the coders write the block).
class CBits {
public:
    explicit CBits(ACMDecoder* d)
        : m_d(d)
        , m_pNext(d->pNext)
        , m_nLeft(d->nInputLeft)
        , m_nBits(d->nBits)
        , m_nCount(d->nBitCount)
    {
    }
    void Store()
    {
        m_d->pNext = m_pNext;
        m_d->nInputLeft = m_nLeft;
        m_d->nBits = m_nBits;
        m_d->nBitCount = m_nCount;
    }
    // Makes n bits available (n ≤ 24), a byte at a time.
    void Need(DWORD n)
    {
        while (m_nCount < n) {
            if (m_nLeft == 0) {
                RefillInput(m_d);
                m_pNext = m_d->pNext;
                m_nLeft = m_d->nInputLeft;
            }
            m_nBits |= static_cast<DWORD>(*m_pNext++) << m_nCount;
            m_nLeft--;
            m_nCount += 8;
        }
    }
    // The available bits, bit 0 the next unread one.
    DWORD Peek() const { return m_nBits; }
    void Skip(DWORD n)
    {
        m_nBits >>= n;
        m_nCount -= n;
    }
    DWORD Get(DWORD n)
    {
        Need(n);
        const DWORD v = m_nBits & ((1u << n) - 1);
        Skip(n);
        return v;
    }

private:
    ACMDecoder* m_d;
    const BYTE* m_pNext;
    DWORD m_nLeft;
    DWORD m_nBits;
    DWORD m_nCount;
};

// Amplitude k of scale v: the low 16 bits of k × v, signed.
inline int32_t Amp(int32_t k, DWORD v)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<DWORD>(k) * v));
}

// Fills one column (nRows values, nStride apart) with the band coder nCode. FALSE for a reserved
// code.
BOOL DecodeColumn(CBits& b, DWORD nCode, DWORD v, int32_t* p, DWORD nRows, DWORD nStride)
{
    int32_t* const pEnd = p + nRows * nStride;
    switch (nCode) {
    case 0:
        for (; p < pEnd; p += nStride) {
            *p = 0;
        }
        return TRUE;
    case 17:
        while (p < pEnd) {
            b.Need(3);
            const DWORD x = b.Peek();
            if ((x & 1) == 0) {
                b.Skip(1);
                *p = 0;
                p += nStride;
                if (p < pEnd) {
                    *p = 0;
                    p += nStride;
                }
            } else if ((x & 2) == 0) {
                b.Skip(2);
                *p = 0;
                p += nStride;
            } else {
                b.Skip(3);
                *p = Amp((x & 4) ? 1 : -1, v);
                p += nStride;
            }
        }
        return TRUE;
    case 18:
        for (; p < pEnd; p += nStride) {
            b.Need(2);
            const DWORD x = b.Peek();
            if ((x & 1) == 0) {
                b.Skip(1);
                *p = 0;
            } else {
                b.Skip(2);
                *p = Amp((x & 2) ? 1 : -1, v);
            }
        }
        return TRUE;
    case 19:
        while (p < pEnd) {
            const signed char* pDigits = DIGITS.aTriple3[b.Get(5)];
            for (int i = 0; i < 3 && p < pEnd; i++, p += nStride) {
                *p = Amp(pDigits[i], v);
            }
        }
        return TRUE;
    case 20:
        while (p < pEnd) {
            b.Need(4);
            const DWORD x = b.Peek();
            if ((x & 1) == 0) {
                b.Skip(1);
                *p = 0;
                p += nStride;
                if (p < pEnd) {
                    *p = 0;
                    p += nStride;
                }
            } else if ((x & 2) == 0) {
                b.Skip(2);
                *p = 0;
                p += nStride;
            } else {
                b.Skip(4);
                static constexpr int32_t aK[4] = { -2, -1, 1, 2 }; // by bit 3, bit 2
                *p = Amp(aK[((x >> 3) & 1) * 2 + ((x >> 2) & 1)], v);
                p += nStride;
            }
        }
        return TRUE;
    case 21:
        for (; p < pEnd; p += nStride) {
            b.Need(3);
            const DWORD x = b.Peek();
            if ((x & 1) == 0) {
                b.Skip(1);
                *p = 0;
            } else {
                b.Skip(3);
                static constexpr int32_t aK[4] = { -2, -1, 1, 2 }; // by bit 2, bit 1
                *p = Amp(aK[(x >> 1) & 3], v);
            }
        }
        return TRUE;
    case 22:
        while (p < pEnd) {
            const signed char* pDigits = DIGITS.aTriple5[b.Get(7)];
            for (int i = 0; i < 3 && p < pEnd; i++, p += nStride) {
                *p = Amp(pDigits[i], v);
            }
        }
        return TRUE;
    case 23:
        while (p < pEnd) {
            b.Need(5);
            const DWORD x = b.Peek();
            if ((x & 1) == 0) {
                b.Skip(1);
                *p = 0;
                p += nStride;
                if (p < pEnd) {
                    *p = 0;
                    p += nStride;
                }
            } else if ((x & 2) == 0) {
                b.Skip(2);
                *p = 0;
                p += nStride;
            } else if ((x & 4) == 0) {
                b.Skip(4);
                *p = Amp((x & 8) ? 1 : -1, v);
                p += nStride;
            } else {
                b.Skip(5);
                *p = Amp(static_cast<int32_t>(((x >> 3) & 1) + 5 * ((x >> 4) & 1)) - 3, v);
                p += nStride;
            }
        }
        return TRUE;
    case 24:
        for (; p < pEnd; p += nStride) {
            b.Need(4);
            const DWORD x = b.Peek();
            if ((x & 1) == 0) {
                b.Skip(1);
                *p = 0;
            } else if ((x & 2) != 0) {
                b.Skip(4);
                *p = Amp(static_cast<int32_t>(((x >> 2) & 1) + 5 * ((x >> 3) & 1)) - 3, v);
            } else {
                b.Skip(3);
                *p = Amp((x & 4) ? 1 : -1, v);
            }
        }
        return TRUE;
    case 26:
        while (p < pEnd) {
            b.Need(5);
            const DWORD x = b.Peek();
            if ((x & 1) == 0) {
                b.Skip(1);
                *p = 0;
                p += nStride;
                if (p < pEnd) {
                    *p = 0;
                    p += nStride;
                }
            } else if ((x & 2) == 0) {
                b.Skip(2);
                *p = 0;
                p += nStride;
            } else {
                b.Skip(5);
                *p = Amp(
                    static_cast<int32_t>(((x >> 2) & 1) + 2 * ((x >> 3) & 1) + 5 * ((x >> 4) & 1)) - 4, v);
                p += nStride;
            }
        }
        return TRUE;
    case 27:
        for (; p < pEnd; p += nStride) {
            b.Need(4);
            const DWORD x = b.Peek();
            if ((x & 1) == 0) {
                b.Skip(1);
                *p = 0;
            } else {
                b.Skip(4);
                *p = Amp(
                    static_cast<int32_t>(((x >> 1) & 1) + 2 * ((x >> 2) & 1) + 5 * ((x >> 3) & 1)) - 4, v);
            }
        }
        return TRUE;
    case 29:
        while (p < pEnd) {
            const signed char* pDigits = DIGITS.aPair11[b.Get(7)];
            for (int i = 0; i < 2 && p < pEnd; i++, p += nStride) {
                *p = Amp(pDigits[i], v);
            }
        }
        return TRUE;
    default:
        if (nCode >= 3 && nCode <= 16) {
            // n bits per row, an unsigned u: A[u - 2^(n-1)].
            const int32_t nHalf = 1 << (nCode - 1);
            for (; p < pEnd; p += nStride) {
                *p = Amp(static_cast<int32_t>(b.Get(nCode)) - nHalf, v);
            }
            return TRUE;
        }
        return FALSE; // 1, 2, 25, 28, 30, 31: reserved
    }
}

// Reads one block's scale and columns into the block. FALSE when a column holds a reserved code.
BOOL DecodeBlock(ACMDecoder* d)
{
    CBits b(d);
    b.Get(4); // p: the part of an amplitude table the encoder relied on; amplitudes are computed
    const DWORD v = b.Get(16);
    BOOL bGood = TRUE;
    for (DWORD c = 0; c < d->nColumns && bGood; c++) {
        bGood = DecodeColumn(b, b.Get(5), v, d->pBlock + c, d->nRows, d->nColumns);
    }
    b.Store();
    return bGood;
}

// One level of the inverse filter on a view nWidth values wide and 2 × nPairs high (row by row):
// each column is walked down a pair (x0, x1) at a time with its memory (r0, r1):
//     x0 ← r0 + 2·r1 + x0,  x1 ← 2·x0 − r1 − x1  (x0 as read),  then r0 ← x0, r1 ← x1 (as read).
// The rows are walked in the outer loop so that the inner loop runs along contiguous values, four
// columns at a time (nWidth is a power of 2, at least 2). Arithmetic wraps at 32 bits.
inline void FilterPair(int32_t* __restrict pX0, int32_t* __restrict pX1, int32_t* __restrict pR0,
    int32_t* __restrict pR1, DWORD i)
{
    const uint32_t x0 = static_cast<uint32_t>(pX0[i]);
    const uint32_t x1 = static_cast<uint32_t>(pX1[i]);
    const uint32_t r0 = static_cast<uint32_t>(pR0[i]);
    const uint32_t r1 = static_cast<uint32_t>(pR1[i]);
    pX0[i] = static_cast<int32_t>(r0 + 2 * r1 + x0);
    pX1[i] = static_cast<int32_t>(2 * x0 - r1 - x1);
    pR0[i] = static_cast<int32_t>(x0);
    pR1[i] = static_cast<int32_t>(x1);
}

void FilterLevel(int32_t* p, DWORD nWidth, DWORD nPairs, int32_t* __restrict pR0, int32_t* __restrict pR1)
{
    for (DWORD k = 0; k < nPairs; k++, p += 2 * nWidth) {
        int32_t* __restrict pX0 = p;
        int32_t* __restrict pX1 = p + nWidth;
        if (nWidth == 2) {
            FilterPair(pX0, pX1, pR0, pR1, 0);
            FilterPair(pX0, pX1, pR0, pR1, 1);
            continue;
        }
        for (DWORD i = 0; i < nWidth; i += 4) {
            FilterPair(pX0, pX1, pR0, pR1, i);
            FilterPair(pX0, pX1, pR0, pR1, i + 1);
            FilterPair(pX0, pX1, pR0, pR1, i + 2);
            FilterPair(pX0, pX1, pR0, pR1, i + 3);
        }
    }
}

// The same on a single column (the last level), where the memory stays in registers.
void FilterColumn(int32_t* p, DWORD nPairs, int32_t* pR0, int32_t* pR1)
{
    uint32_t r0 = static_cast<uint32_t>(*pR0);
    uint32_t r1 = static_cast<uint32_t>(*pR1);
    for (DWORD k = 0; k < nPairs; k++, p += 2) {
        const uint32_t x0 = static_cast<uint32_t>(p[0]);
        const uint32_t x1 = static_cast<uint32_t>(p[1]);
        p[0] = static_cast<int32_t>(r0 + 2 * r1 + x0);
        p[1] = static_cast<int32_t>(2 * x0 - r1 - x1);
        r0 = x0;
        r1 = x1;
    }
    *pR0 = static_cast<int32_t>(r0);
    *pR1 = static_cast<int32_t>(r1);
}

// The inverse filter of the block, in steps of S rows (the last step takes what is left).
void UnpackBlock(ACMDecoder* d)
{
    if (d->nLevels == 0) {
        return;
    }
    const DWORD nColumns = d->nColumns;
    int32_t* p = d->pBlock;
    for (DWORD nRowsLeft = d->nRows; nRowsLeft > 0;) {
        const DWORD s = nRowsLeft < d->nStepRows ? nRowsLeft : d->nStepRows;
        // First level: C / 2 columns, 2s rows; its memory holds 16-bit values.
        DWORD w = nColumns / 2;
        DWORD nPairs = s;
        int32_t* pMemory = d->pMemory;
        if (w == 1) {
            FilterColumn(p, nPairs, pMemory, pMemory + 1);
        } else {
            FilterLevel(p, w, nPairs, pMemory, pMemory + w);
        }
        for (DWORD i = 0; i < 2 * w; i++) {
            pMemory[i] = static_cast<int16_t>(static_cast<uint16_t>(pMemory[i]));
        }
        // Then 1 is added to the first value of every row of that view.
        for (DWORD i = 0; i < 2 * s; i++) {
            p[i * w] = static_cast<int32_t>(static_cast<uint32_t>(p[i * w]) + 1);
        }
        pMemory += 2 * w;
        // Further levels: half the width, twice the height, full 32-bit memory.
        while (w > 1) {
            w /= 2;
            nPairs *= 2;
            if (w == 1) {
                FilterColumn(p, nPairs, pMemory, pMemory + 1);
            } else {
                FilterLevel(p, w, nPairs, pMemory, pMemory + w);
            }
            pMemory += 2 * w;
        }
        p += s * nColumns;
        nRowsLeft -= s;
    }
}

void FreeDecoder(ACMDecoder* d)
{
    delete[] d->pMemory;
    delete[] d->pBlock;
    delete d;
}

} // namespace

ACMDecoder* ACM_Open(ACM_READ_FUNC pfnRead, void* pContext, int* pnChannels, int* pnRate, int* pnSamples)
{
    if (pnChannels != nullptr) {
        *pnChannels = 0;
    }
    if (pnRate != nullptr) {
        *pnRate = 0;
    }
    if (pnSamples != nullptr) {
        *pnSamples = 0;
    }
    if (pfnRead == nullptr) {
        return nullptr;
    }
    ACMDecoder* d = new (std::nothrow) ACMDecoder();
    if (d == nullptr) {
        return nullptr;
    }
    d->pfnRead = pfnRead;
    d->pContext = pContext;
    d->pNext = d->aInput;

    CBits b(d);
    const DWORD nSignature = b.Get(24);
    const DWORD nVersion = b.Get(8);
    if (nSignature != ACM_SIGNATURE || nVersion != ACM_VERSION) {
        FreeDecoder(d);
        return nullptr;
    }
    DWORD nSamples = b.Get(16);
    nSamples |= b.Get(16) << 16;
    const DWORD nChannels = b.Get(16);
    const DWORD nRate = b.Get(16);
    d->nLevels = b.Get(4);
    d->nRows = b.Get(12);
    b.Store();

    d->nColumns = 1u << d->nLevels;
    d->nBlockSize = d->nColumns * d->nRows;
    const DWORD nStep = ACM_STEP_SAMPLES / d->nColumns;
    d->nStepRows = nStep > 3 ? nStep - 2 : 1;
    d->nSamplesLeft = nSamples;
    // A block of no rows would offer no samples and the reads would never end; a block above
    // 2^20 samples is no sound we make (the header alone would ask for up to 537 MB).
    if ((d->nRows == 0 && nSamples != 0) || d->nBlockSize > ACM_MAX_BLOCK) {
        FreeDecoder(d);
        return nullptr;
    }
    if (d->nLevels > 0) {
        const DWORD nMemory = 2 * (d->nColumns - 1);
        d->pMemory = new (std::nothrow) int32_t[nMemory]();
    }
    d->pBlock = new (std::nothrow) int32_t[d->nBlockSize == 0 ? 1 : d->nBlockSize];
    if ((d->nLevels > 0 && d->pMemory == nullptr) || d->pBlock == nullptr) {
        FreeDecoder(d);
        return nullptr;
    }

    if (pnChannels != nullptr) {
        *pnChannels = static_cast<int>(nChannels);
    }
    if (pnRate != nullptr) {
        *pnRate = static_cast<int>(nRate);
    }
    if (pnSamples != nullptr) {
        *pnSamples = static_cast<int>(nSamples);
    }
    return d;
}

DWORD ACM_Read(ACMDecoder* d, void* pBuffer, DWORD nBytes)
{
    if (d == nullptr || pBuffer == nullptr) {
        return 0;
    }
    // An odd request is rounded up by one sample; the answer must still fit its 32 bits.
    DWORD nWanted = nBytes / 2 + (nBytes & 1);
    if (nWanted > 0x7FFFFFFFu) {
        nWanted = 0x7FFFFFFFu;
    }
    BYTE* pOut = static_cast<BYTE*>(pBuffer);
    const DWORD nShift = d->nLevels;
    DWORD nDone = 0;
    while (nDone < nWanted) {
        if (d->nBlockLeft == 0) {
            if (d->bFailed || d->nSamplesLeft == 0) {
                break;
            }
            if (!DecodeBlock(d)) {
                d->bFailed = TRUE;
                break;
            }
            UnpackBlock(d);
            d->nBlockLeft = d->nSamplesLeft < d->nBlockSize ? d->nSamplesLeft : d->nBlockSize;
            d->nSamplesLeft -= d->nBlockLeft;
            d->nBlockPosition = 0;
        }
        const DWORD n = nWanted - nDone < d->nBlockLeft ? nWanted - nDone : d->nBlockLeft;
        const int32_t* pIn = d->pBlock + d->nBlockPosition;
        for (DWORD i = 0; i < n; i++) {
            const uint16_t s = static_cast<uint16_t>(pIn[i] >> nShift);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            memcpy(pOut, &s, 2); // the samples are little-endian: one 16-bit store
#else
            pOut[0] = static_cast<BYTE>(s);
            pOut[1] = static_cast<BYTE>(s >> 8);
#endif
            pOut += 2;
        }
        d->nBlockPosition += n;
        d->nBlockLeft -= n;
        nDone += n;
    }
    return nDone * 2;
}

void ACM_Close(ACMDecoder* pDecoder)
{
    if (pDecoder != nullptr) {
        FreeDecoder(pDecoder);
    }
}
