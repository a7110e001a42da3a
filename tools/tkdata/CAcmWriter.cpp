/*
 * Encodes 16-bit samples as an ACM stream without subband levels. Write checks the settings, cuts
 * the samples into blocks of m_nRows and has WriteBlock turn each into a scale and small integers,
 * whose products with the scale give back the samples modulo 65536. CodeColumn then serves twice,
 * first without a bit writer to measure a coder and then with one to emit the bits. The blocks
 * share one bit writer and follow each other without byte alignment. The output stream is touched
 * only after the last block has been encoded, so a refused block leaves nothing behind in it.
 */
#include "CAcmWriter.h"

#include "stream/CWriteStream.h"

#include <cstdlib>

namespace {

// The automatic choice's candidates, in the order that breaks ties.
constexpr int CANDIDATES[]
    = { 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 29, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };

DWORD Gcd(DWORD a, DWORD b)
{
    // With a = 0 the result is b, so WriteBlock can start from 0 and fold in one sample after
    // another. Zeros change nothing, and a block of zeros ends with 0.
    while (b != 0) {
        const DWORD t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// A value k in [nLow, nHigh] whose product with v has the low 16 bits of s, the one nearest 0.
// FALSE when there is none.
BOOL SolveValue(int s, DWORD v, int nLow, int nHigh, int& k)
{
    const DWORD nTarget = static_cast<DWORD>(s) & 0xFFFF;
    // Has to be handled first, because the search for the lowest set bit below would not end for
    // 0.
    if (v == 0) {
        k = 0;
        return nTarget == 0 && nLow <= 0 && nHigh >= 0;
    }
    // v = 2^t × odd: k × odd ≡ target / 2^t modulo 2^(16 - t), when 2^t divides the target.
    DWORD t = 0;
    while (((v >> t) & 1) == 0) {
        t++;
    }
    // Any multiple of v has at least t low zero bits. For v = 4 and s = 6 the low two bits of s
    // are 10, so no k exists.
    if ((nTarget & ((1u << t) - 1)) != 0) {
        return FALSE;
    }
    const DWORD nOdd = v >> t;
    const DWORD nModBits = 16 - t;
    const DWORD nMod = 1u << nModBits;
    DWORD nInverse = nOdd; // Newton's iteration doubles the correct low bits each round
    for (int i = 0; i < 5; i++) {
        // An odd number is its own inverse modulo 8, so the start has three correct bits and the
        // rounds give 6, 12, 24 and more, where at most 16 are needed. The unsigned arithmetic
        // wraps as intended.
        nInverse *= 2 - nOdd * nInverse;
    }
    int k0 = static_cast<int>(((nTarget >> t) * nInverse) & (nMod - 1));
    // Moves the residue to the signed range around 0. For v = 6 and s = 10, t is 1, nMod is 32768
    // and the residue 21847 becomes -10921; -10921 × 6 = -65526, which has the low 16 bits of 10.
    if (k0 >= static_cast<int>(nMod / 2)) {
        k0 -= static_cast<int>(nMod);
    }
    BOOL bFound = FALSE;
    // Solutions lie nMod apart. The strict comparison keeps the first on a tie: for v = 32768 and
    // s = -32768, nMod is 2, both -1 and 1 solve it, and k0 = -1 stays.
    for (int nCandidate : { k0, k0 + static_cast<int>(nMod), k0 - static_cast<int>(nMod) }) {
        if (nCandidate >= nLow && nCandidate <= nHigh && (!bFound || abs(nCandidate) < abs(k))) {
            k = nCandidate;
            bFound = TRUE;
        }
    }
    return bFound;
}

// The bits of the ± coders' values (bit 0 is the coder's first bit).
DWORD Bits20(int k) // bit 3 and bit 2 select 2, 1, -1, -2
{
    return k == 2 ? 0xC : k == 1 ? 0x8 : k == -1 ? 0x4 : 0x0;
}
DWORD Bits35(int k) // b + 5·b' - 3 for -3, -2, 2, 3: the pair (b, b')
{
    return k == -3 ? 0 : k == -2 ? 1 : k == 2 ? 2 : 3;
}
DWORD Bits4(int k) // b + 2·b' + 5·b'' - 4 for -4 … -1, 1 … 4
{
    // The top bit weighs 5 rather than 4, which skips 0: -1 gives 3 and 1 gives 4. Zeros are coded
    // by the callers before they get here.
    return k < 0 ? static_cast<DWORD>(k + 4) : static_cast<DWORD>(k - 1) | 4;
}

} // namespace

CAcmBitWriter::CAcmBitWriter()
    : m_nBitCount(0)
{
}

// Puts the lowest bit first and fills each byte from its lowest bit, so a value may run across
// byte borders. Bits of nValue above nBits are ignored, and the unused bits of the last byte stay
// 0.
void CAcmBitWriter::Put(DWORD nValue, DWORD nBits)
{
    for (DWORD i = 0; i < nBits; i++) {
        if ((m_nBitCount & 7) == 0) {
            m_aBytes.push_back(0);
        }
        if ((nValue >> i) & 1) {
            m_aBytes.back() |= static_cast<BYTE>(1u << (m_nBitCount & 7));
        }
        m_nBitCount++;
    }
}

std::vector<BYTE> CAcmBitWriter::Bytes() const
{
    return m_aBytes;
}

CAcmWriter::CAcmWriter()
    : m_nChannels(1)
    , m_nRate(22050)
    , m_nRows(DEFAULT_ROWS)
    , m_nForcedCode(AUTO)
    , m_nForcedScale(AUTO)
    , m_nForcedP(AUTO)
    , m_bPreamble(FALSE)
{
}

// Affects the header only. Blocks are cut from the samples in the order given, whatever the number
// of channels.
void CAcmWriter::SetFormat(WORD nChannels, WORD nRate)
{
    m_nChannels = nChannels;
    m_nRate = nRate;
}

void CAcmWriter::SetPreamble(const BYTE* pBytes, DWORD nSize)
{
    // The flag is separate from the bytes, so an empty preamble still writes its tag and a length
    // of 0.
    m_bPreamble = TRUE;
    m_aPreamble.assign(pBytes, pBytes + nSize);
}

void CAcmWriter::WriteHeader(
    DWORD nSamples, WORD nChannels, WORD nRate, DWORD nLevels, DWORD nRows, CWriteStream& out)
{
    out.WriteUint8(0x97);
    out.WriteUint8(0x28);
    out.WriteUint8(0x03);
    out.WriteUint8(1);
    out.WriteUint32LE(nSamples);
    out.WriteUint16LE(nChannels);
    out.WriteUint16LE(nRate);
    // Levels take the low 4 bits and rows the upper 12, which is why Write limits the rows to
    // 4095. Level 0 with 100 rows gives 100 << 4 = 0x0640.
    out.WriteUint16LE(static_cast<WORD>((nLevels & 0xF) | ((nRows & 0xFFF) << 4)));
}

BOOL CAcmWriter::IsBandCode(int nCode)
{
    return nCode == 0 || (nCode >= 3 && nCode <= 24) || nCode == 26 || nCode == 27 || nCode == 29;
}

void CAcmWriter::CodeRange(int nCode, int& nLow, int& nHigh)
{
    int nMagnitude = 0;
    if (nCode >= 3 && nCode <= 16) {
        // Two's complement ranges: code 5 holds -16 to 15.
        nLow = -(1 << (nCode - 1));
        nHigh = (1 << (nCode - 1)) - 1;
        return;
    }
    if (nCode >= 17 && nCode <= 19) {
        nMagnitude = 1;
    } else if (nCode >= 20 && nCode <= 22) {
        nMagnitude = 2;
    } else if (nCode == 23 || nCode == 24) {
        nMagnitude = 3;
    } else if (nCode == 26 || nCode == 27) {
        nMagnitude = 4;
    } else if (nCode == 29) {
        nMagnitude = 5;
    }
    nLow = -nMagnitude;
    nHigh = nMagnitude;
}

DWORD CAcmWriter::SmallestP(int nCode)
{
    int nLow = 0;
    int nHigh = 0;
    CodeRange(nCode, nLow, nHigh);
    DWORD p = 0;
    // Finds the first p for which 2^p - 1 reaches the highest value and 2^p the magnitude of the
    // lowest. Code 5 with -16 to 15 gives 4, and code 29 with -5 to 5 gives 3.
    while (p < 15 && ((1 << p) - 1 < nHigh || (1 << p) < -nLow)) {
        p++;
    }
    return p;
}

DWORD CAcmWriter::CodeColumn(int nCode, const int* pValues, DWORD nRows, CAcmBitWriter* pBits)
{
    if (!IsBandCode(nCode)) {
        return NO_FIT;
    }
    int nLow = 0;
    int nHigh = 0;
    CodeRange(nCode, nLow, nHigh);
    // The range is checked for the whole column before the first bit is put, so NO_FIT never
    // leaves half a column in the bit writer.
    for (DWORD r = 0; r < nRows; r++) {
        if (pValues[r] < nLow || pValues[r] > nHigh) {
            return NO_FIT;
        }
    }
    DWORD nTotal = 0;
    auto put = [&](DWORD nValue, DWORD nBits) {
        // Without a writer only the bits are counted. Cost and output come from the same path and
        // cannot drift apart.
        if (pBits != nullptr) {
            pBits->Put(nValue, nBits);
        }
        nTotal += nBits;
    };
    // The stepping coders (17, 20, 23, 26) code a zero that is followed by a zero, or that is in
    // the last row, as "two zeros" (one bit); a lone zero takes two bits.
    auto zeros = [&](DWORD& r) -> BOOL {
        if (pValues[r] != 0) {
            return FALSE;
        }
        // Steps by two even for a lone zero in the last row, so r can end at nRows + 1; the loops
        // therefore test r < nRows. The column 0, 0, 0, 1 gives a pair, a lone zero and then the
        // value.
        if (r + 1 >= nRows || pValues[r + 1] == 0) {
            put(0, 1);
            r += 2;
        } else {
            put(1, 2);
            r += 1;
        }
        return TRUE;
    };
    // The triple and pair coders: digits of the rows left, 0 for rows past the last.
    auto digit = [&](DWORD r) { return r < nRows ? pValues[r] : 0; };

    DWORD r = 0;
    switch (nCode) {
    case 0:
        break;
    case 17:
        while (r < nRows) {
            if (!zeros(r)) {
                // The first two bits tell the cases apart: 0 is a pair of zeros, 1 then 0 a lone
                // zero, 1 then 1 a value, whose sign bit follows.
                put(3 | (pValues[r] == 1 ? 4 : 0), 3);
                r++;
            }
        }
        break;
    case 18:
        for (; r < nRows; r++) {
            pValues[r] == 0 ? put(0, 1) : put(1 | (pValues[r] == 1 ? 2 : 0), 2);
        }
        break;
    case 19:
        for (; r < nRows; r += 3) {
            // Three base-3 digits, each shifted to 0 to 2: 1, 0, -1 gives 2 + 3 + 0 = 5. The
            // highest number is 26, which fits 5 bits.
            put(static_cast<DWORD>((digit(r) + 1) + 3 * (digit(r + 1) + 1) + 9 * (digit(r + 2) + 1)), 5);
        }
        break;
    case 20:
        while (r < nRows) {
            if (!zeros(r)) {
                put(3 | Bits20(pValues[r]), 4);
                r++;
            }
        }
        break;
    case 21:
        for (; r < nRows; r++) {
            // One flag bit precedes the value here instead of two, so the bits from Bits20 move
            // down by one.
            pValues[r] == 0 ? put(0, 1) : put(1 | (Bits20(pValues[r]) >> 1), 3);
        }
        break;
    case 22:
        for (; r < nRows; r += 3) {
            // Base 5 with digits 0 to 4, at most 124 in 7 bits.
            put(static_cast<DWORD>((digit(r) + 2) + 5 * (digit(r + 1) + 2) + 25 * (digit(r + 2) + 2)), 7);
        }
        break;
    case 23:
        while (r < nRows) {
            if (!zeros(r)) {
                const int k = pValues[r];
                if (k == 1 || k == -1) {
                    put(3 | (k == 1 ? 8 : 0), 4);
                } else {
                    // The third bit separates the magnitudes: 0 for ±1 with one more bit for the
                    // sign, 1 for ±2 and ±3 with two more.
                    put(7 | (Bits35(k) << 3), 5);
                }
                r++;
            }
        }
        break;
    case 24:
        for (; r < nRows; r++) {
            const int k = pValues[r];
            if (k == 0) {
                put(0, 1);
            } else if (k == 1 || k == -1) {
                put(1 | (k == 1 ? 4 : 0), 3);
            } else {
                put(3 | (Bits35(k) << 2), 4);
            }
        }
        break;
    case 26:
        while (r < nRows) {
            if (!zeros(r)) {
                put(3 | (Bits4(pValues[r]) << 2), 5);
                r++;
            }
        }
        break;
    case 27:
        for (; r < nRows; r++) {
            pValues[r] == 0 ? put(0, 1) : put(1 | (Bits4(pValues[r]) << 1), 4);
        }
        break;
    case 29:
        for (; r < nRows; r += 2) {
            // Two base-11 digits, at most 10 + 110 = 120 in 7 bits. An odd last row is paired with
            // a 0.
            put(static_cast<DWORD>((digit(r) + 5) + 11 * (digit(r + 1) + 5)), 7);
        }
        break;
    default: // 3-16: n bits, k + 2^(n-1)
        for (; r < nRows; r++) {
            put(static_cast<DWORD>(pValues[r] + (1 << (nCode - 1))), static_cast<DWORD>(nCode));
        }
        break;
    }
    return nTotal;
}

BOOL CAcmWriter::WriteBlock(
    const SHORT* pSamples, DWORD nRows, CAcmBitWriter& bits, std::string& sError) const
{
    // The rows of the block; a short last block is padded with zeros.
    std::vector<int> aValues(m_nRows, 0);
    int nCode = m_nForcedCode;
    int nLow = -32768;
    int nHigh = 32767;
    // Narrows the solutions to what the forced coder can hold, so that a forced scale is refused
    // at the sample concerned.
    if (nCode != AUTO) {
        CodeRange(nCode, nLow, nHigh);
    }

    DWORD v = 0;
    if (m_nForcedScale != AUTO) {
        v = static_cast<DWORD>(m_nForcedScale);
        for (DWORD r = 0; r < nRows; r++) {
            if (!SolveValue(pSamples[r], v, nLow, nHigh, aValues[r])) {
                sError = "sample " + std::to_string(pSamples[r]) + " cannot be written with scale "
                    + std::to_string(v)
                    + (nCode != AUTO ? " and code " + std::to_string(nCode) : std::string());
                return FALSE;
            }
        }
    } else {
        for (DWORD r = 0; r < nRows; r++) {
            // Widened to int first, because the magnitude of -32768 does not fit a SHORT.
            v = Gcd(v, static_cast<DWORD>(abs(static_cast<int>(pSamples[r]))));
        }
        if (v == 0 && nCode != AUTO) {
            v = 1; // silence under a forced coder: any scale
        }
        for (DWORD r = 0; r < nRows; r++) {
            // The division is exact, as v divides each sample: 300, -450 and 0 give v = 150 and
            // the values 2, -3 and 0. The cast keeps it signed; dividing by a DWORD would turn
            // negative samples into large positive numbers.
            aValues[r] = v == 0 ? 0 : pSamples[r] / static_cast<int>(v);
        }
    }

    DWORD nBest = NO_FIT;
    if (nCode == AUTO) {
        BOOL bSilent = TRUE;
        for (int k : aValues) {
            bSilent = bSilent && k == 0;
        }
        // Code 0 spends no bits on the column and is not among the candidates, so this is the only
        // way the automatic choice reaches it.
        if (bSilent) {
            nCode = 0;
            nBest = 0;
        } else {
            for (int nCandidate : CANDIDATES) {
                const DWORD nCost = CodeColumn(nCandidate, aValues.data(), m_nRows, nullptr);
                // The strict comparison lets the earlier candidate win a tie.
                if (nCost < nBest) {
                    nBest = nCost;
                    nCode = nCandidate;
                }
            }
        }
    } else {
        nBest = CodeColumn(nCode, aValues.data(), m_nRows, nullptr);
    }
    // Reached only with a forced code: in the automatic case code 16 holds any 16-bit value. Code
    // 17 with the samples 1 and 2 ends here, as their scale is 1 and 2 is out of its range.
    if (nBest == NO_FIT) {
        sError = "code " + std::to_string(nCode) + " cannot hold the block's values";
        return FALSE;
    }
    const DWORD p = m_nForcedP != AUTO ? static_cast<DWORD>(m_nForcedP) : SmallestP(nCode);
    // A block starts with 25 bits: p, the scale and the code, in this order. The column after them
    // always has m_nRows values, including the padding zeros of a short block.
    bits.Put(p, 4);
    bits.Put(v, 16);
    bits.Put(static_cast<DWORD>(nCode), 5);
    CodeColumn(nCode, aValues.data(), m_nRows, &bits);
    return TRUE;
}

BOOL CAcmWriter::Write(const SHORT* pSamples, DWORD nSamples, CWriteStream& out, std::string& sError) const
{
    if (m_nRows < 1 || m_nRows > MAX_ROWS) {
        sError = "rows must be 1 to 4095";
        return FALSE;
    }
    if (m_nForcedCode != AUTO && !IsBandCode(m_nForcedCode)) {
        sError = "code " + std::to_string(m_nForcedCode) + " has no coder";
        return FALSE;
    }
    if (m_nForcedScale != AUTO && (m_nForcedScale < 0 || m_nForcedScale > 0xFFFF)) {
        sError = "the scale must be 0 to 65535";
        return FALSE;
    }
    if (m_nForcedP != AUTO && (m_nForcedP < 0 || m_nForcedP > 15)) {
        sError = "p must be 0 to 15";
        return FALSE;
    }
    if (pSamples == nullptr && nSamples != 0) {
        sError = "the stream needs its samples";
        return FALSE;
    }
    CAcmBitWriter bits;
    for (DWORD nFirst = 0; nFirst < nSamples; nFirst += m_nRows) {
        // 250 samples with 100 rows make blocks of 100, 100 and 50. The last is filled up with
        // zeros, and the sample count in the header tells how many are real. With no samples the
        // loop does not run and only the headers are written.
        const DWORD nRows = nSamples - nFirst < m_nRows ? nSamples - nFirst : m_nRows;
        if (!WriteBlock(pSamples + nFirst, nRows, bits, sError)) {
            sError = "block at sample " + std::to_string(nFirst) + ": " + sError;
            return FALSE;
        }
    }
    if (m_bPreamble) {
        out.WriteBytes("SFAD", 4);
        const DWORD n = static_cast<DWORD>(m_aPreamble.size());
        // The preamble's length is written highest byte first, unlike the little-endian fields of
        // the ACM header.
        out.WriteUint8(static_cast<BYTE>(n >> 24));
        out.WriteUint8(static_cast<BYTE>(n >> 16));
        out.WriteUint8(static_cast<BYTE>(n >> 8));
        out.WriteUint8(static_cast<BYTE>(n));
        out.WriteBytes(m_aPreamble.data(), n);
    }
    WriteHeader(nSamples, m_nChannels, m_nRate, 0, m_nRows, out);
    const std::vector<BYTE> aBits = bits.Bytes();
    out.WriteBytes(aBits.data(), static_cast<DWORD>(aBits.size()));
    if (out.Failed()) {
        sError = "the ACM stream could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
