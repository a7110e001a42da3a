// Decodes any bytes as a resource of a kind that accepts compression, and of one that does not,
// and checks what the decoder promises: a kind without compression, fewer than 4 bytes or a
// fourth byte other than 'C' are plain; a 'C' signature shorter than the header is truncated;
// an inflated buffer holds exactly the header's size followed by a 0 and is plain itself; every
// other result hands out no buffer. AddressSanitizer watches the exactly sized copy of the input.
#include "FuzzCheck.h"
#include "CResCompressed.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x100000) {
        return 0;
    }
    std::unique_ptr<BYTE[]> pCopy(new BYTE[nSize == 0 ? 1 : nSize]);
    if (nSize > 0) {
        memcpy(pCopy.get(), pData, nSize);
    }
    const DWORD n = static_cast<DWORD>(nSize);

    BYTE* pNew = nullptr;
    DWORD nNew = 0;
    Check(InflateResData(pCopy.get(), n, FALSE, &pNew, &nNew) == RESINFLATE_PLAIN);
    Check(pNew == nullptr && nNew == 0);

    const ResInflateResult nResult = InflateResData(pCopy.get(), n, TRUE, &pNew, &nNew);
    std::unique_ptr<BYTE[]> pOwned(pNew);
    const bool bVariant = n >= 4 && pCopy[3] == 'C';
    Check((nResult == RESINFLATE_PLAIN) == !bVariant);
    Check((nResult == RESINFLATE_ERR_TRUNCATED) == (bVariant && n < RESINFLATE_HEADER_SIZE));
    Check((nResult == RESINFLATE_INFLATED) == (pNew != nullptr));
    Check((nResult == RESINFLATE_ERR_ALLOC || nResult == RESINFLATE_ERR_INFLATE
              || nResult == RESINFLATE_ERR_TRUNCATED)
        == (ResInflateAssertion(nResult) != nullptr));
    if (nResult == RESINFLATE_INFLATED) {
        const DWORD nHeader = static_cast<DWORD>(pCopy[8]) | (static_cast<DWORD>(pCopy[9]) << 8)
            | (static_cast<DWORD>(pCopy[10]) << 16) | (static_cast<DWORD>(pCopy[11]) << 24);
        Check(nNew == nHeader);
        Check(pNew[nNew] == 0);
        if (nNew >= 4 && pNew[3] == 'C') {
            // Inflated bytes that carry a 'C' signature again would be decoded once more by the
            // next demand; that is the data's choice, and it must still be safe.
            BYTE* pAgain = nullptr;
            DWORD nAgain = 0;
            (void)InflateResData(pNew, nNew, TRUE, &pAgain, &nAgain);
            delete[] pAgain;
        }
    } else {
        Check(nNew == 0);
    }
    return 0;
}
