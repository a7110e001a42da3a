// Drives CReadStream with a small op-code program taken from the input and checks, after every
// step, what the stream promises: reads inside the bytes give the little-endian value found
// there, reads that do not fit give zero and set the sticky error, the position never passes the
// end, and nothing outside the bytes is touched (AddressSanitizer watches the exactly sized copy).
//
// Input: byte 0 = length P of the program, then P program bytes, then the data bytes.
// Each program byte selects an operation (its value mod 13); some operations take their argument
// from the next program bytes.
#include "FuzzCheck.h"
#include "stream/ByteOrder.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class CProgram {
public:
    CProgram(const BYTE* p, DWORD n)
        : m_p(p)
        , m_n(n)
        , m_i(0)
    {
    }
    bool Done() const { return m_i >= m_n; }
    BYTE Next() { return m_i < m_n ? m_p[m_i++] : 0; }
    DWORD NextArg()
    {
        // One byte selects the form: small, near a power of two, or a full 32-bit value.
        BYTE k = Next();
        switch (k % 4) {
        case 0:
            return Next();
        case 1:
            return 0xFFFFFFFFu - Next();
        case 2:
            return 1u << (Next() % 32);
        default: {
            DWORD v = Next();
            v |= static_cast<DWORD>(Next()) << 8;
            v |= static_cast<DWORD>(Next()) << 16;
            v |= static_cast<DWORD>(Next()) << 24;
            return v;
        }
        }
    }

private:
    const BYTE* m_p;
    DWORD m_n;
    DWORD m_i;
};

// Expected value of an n-byte little-endian read at the stream's position, or 0 when it does not
// fit or the stream has already failed.
DWORD Expect(const CReadStream& s, const BYTE* pData, DWORD nSize, DWORD n)
{
    if (s.Failed() || !IsRangeInside(s.Tell(), n, nSize)) {
        return 0;
    }
    DWORD v = 0;
    for (DWORD i = 0; i < n; i++) {
        v |= static_cast<DWORD>(pData[s.Tell() + i]) << (8 * i);
    }
    return v;
}

void Run(CProgram& prog, CReadStream& s, const BYTE* pData, DWORD nSize, int nDepth)
{
    while (!prog.Done()) {
        BYTE op = prog.Next() % 13;
        DWORD nBefore = s.Tell();
        BOOL bFits = FALSE;
        switch (op) {
        case 0: {
            DWORD e = Expect(s, pData, nSize, 1);
            Check(s.ReadUint8() == e);
            break;
        }
        case 1: {
            DWORD e = Expect(s, pData, nSize, 2);
            Check(s.ReadUint16LE() == e);
            break;
        }
        case 2: {
            DWORD e = Expect(s, pData, nSize, 4);
            Check(s.ReadUint32LE() == e);
            break;
        }
        case 3: {
            DWORD e = Expect(s, pData, nSize, 4);
            Check(static_cast<DWORD>(s.ReadInt32LE()) == e);
            break;
        }
        case 4: {
            DWORD n = prog.NextArg() % 64;
            bFits = !s.Failed() && IsRangeInside(s.Tell(), n, nSize);
            BYTE aDst[64];
            memset(aDst, 0xA5, sizeof(aDst));
            BOOL b = s.ReadBytes(aDst, n);
            Check(b == bFits);
            for (DWORD i = 0; i < n; i++) {
                Check(aDst[i] == (bFits ? pData[nBefore + i] : 0));
            }
            break;
        }
        case 5: {
            BYTE aName[CReadStream::RESREF_SIZE];
            bFits = !s.Failed() && IsRangeInside(s.Tell(), 8, nSize);
            Check(s.ReadResRef(aName) == bFits);
            break;
        }
        case 6: {
            DWORD n = prog.NextArg();
            bFits = !s.Failed() && IsRangeInside(s.Tell(), n, nSize);
            const BYTE* p = s.ReadSpan(n);
            Check((p != nullptr) == (bFits != FALSE));
            if (p != nullptr && n > 0) {
                Check(p == pData + nBefore);
                volatile BYTE c = p[n - 1]; // touch the last byte of the span
                (void)c;
            }
            break;
        }
        case 7: {
            DWORD n = prog.NextArg();
            bFits = !s.Failed() && IsRangeInside(s.Tell(), n, nSize);
            Check(s.Skip(n) == bFits);
            break;
        }
        case 8: {
            DWORD n = prog.NextArg();
            BOOL bWasFailed = s.Failed();
            BOOL b = s.Seek(n);
            Check(b == (!bWasFailed && n <= nSize));
            Check(s.Tell() == (n <= nSize ? n : nBefore));
            break;
        }
        case 9:
            s.ClearError();
            break;
        case 10:
        case 11: {
            if (nDepth > 4) {
                break;
            }
            DWORD nOff = prog.NextArg();
            DWORD nLen = prog.NextArg();
            CReadStream sub;
            BOOL b;
            DWORD nStart;
            if (op == 10) {
                b = s.SubStream(nOff, nLen, sub);
                Check(b == (!s.Failed() && IsRangeInside(nOff, nLen, nSize)));
                nStart = nOff;
            } else {
                bFits = !s.Failed() && IsRangeInside(s.Tell(), nLen, nSize);
                b = s.ReadSubStream(nLen, sub);
                Check(b == bFits);
                nStart = nBefore;
            }
            if (b) {
                Check(sub.Size() == nLen && sub.Good());
                Run(prog, sub, pData + nStart, nLen, nDepth + 1);
            } else {
                Check(sub.Failed() && sub.Size() == 0);
            }
            break;
        }
        default: {
            // Copy what is left through the write stream and back.
            DWORD n = s.Remaining();
            const BYTE* p = s.Failed() ? nullptr : s.ReadSpan(n);
            if (p != nullptr) {
                CWriteStream w;
                w.WriteBytes(p, n);
                if (n >= CWriteStream::RESREF_SIZE) {
                    w.WriteResRef(reinterpret_cast<const char*>(p)); // reads at most 8 bytes
                }
                Check(w.Good());
                Check(n == 0 || memcmp(w.Data(), p, n) == 0);
            }
            break;
        }
        }
        Check(s.Tell() <= s.Size());
        Check(s.Size() == nSize);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput == 0 || nInput > 0x100000) {
        return 0;
    }
    DWORD nProg = pInput[0];
    if (nProg > nInput - 1) {
        nProg = static_cast<DWORD>(nInput - 1);
    }
    DWORD nData = static_cast<DWORD>(nInput - 1 - nProg);

    // The data in a heap block of exactly its size, so that any read past the end is caught.
    std::unique_ptr<BYTE[]> aData(new BYTE[nData == 0 ? 1 : nData]);
    if (nData > 0) {
        memcpy(aData.get(), pInput + 1 + nProg, nData);
    }

    CProgram prog(pInput + 1, nProg);
    CReadStream s(aData.get(), nData);
    Run(prog, s, aData.get(), nData, 0);
    return 0;
}
