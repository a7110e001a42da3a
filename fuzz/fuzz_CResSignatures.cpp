// Demands any bytes as one of the game's record kinds, the first byte choosing the kind and the
// rest being the resource's bytes. What must hold:
//   - each kind accepts exactly its signatures on data at least its smallest size (any data for
//     a biography), and a second demand while held does not parse again;
//   - after the last release the kind is unparsed again;
//   - the biography's text is the bytes up to the first zero byte or the end, and nothing is read
//     past the bytes (AddressSanitizer).
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds one seed per kind and
// signature, written by the signature-only writer.
#include "CResArea.h"
#include "CResBIO.h"
#include "CResCHR.h"
#include "CResCreature.h"
#include "CResEffect.h"
#include "CResGame.h"
#include "CResStore.h"
#include "CResWorldMap.h"
#include "CSignatureWriter.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"
#include "stream/CWriteStream.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct SKind {
    std::vector<const char*> aSignatures; // empty: any data
    DWORD nMinSize;
    BOOL (*fnRun)(const BYTE* pData, size_t nSize, BOOL bExpected);
};

// Demands the placed bytes twice and releases twice; checks the answers against bExpected.
template <class T> BOOL Run(const BYTE* pData, size_t nSize, BOOL bExpected)
{
    CPlaced<T> res(pData, nSize);
    res.MarkLoaded();
    void* pBytes = res.Demand();
    Check((pBytes != nullptr) == bExpected);
    Check(res.Demand() == pBytes);
    Check(res.m_nParses == (bExpected ? 1 : 2));
    res.Release();
    res.Release();
    Check(res.GetDemands() == 0 && !res.m_bParsed);
    return pBytes != nullptr;
}

BOOL RunBio(const BYTE* pData, size_t nSize, BOOL bExpected)
{
    Run<CResBIO>(pData, nSize, bExpected);
    CPlaced<CResBIO> bio(pData, nSize);
    bio.MarkLoaded();
    if (bio.Demand() != nullptr) {
        const CString sText = bio.GetText();
        const void* pZero = memchr(pData, 0, nSize);
        const size_t nLength = pZero != nullptr ? static_cast<const BYTE*>(pZero) - pData : nSize;
        Check(static_cast<size_t>(sText.GetLength()) == nLength);
        Check(memcmp(static_cast<const char*>(sText), pData, nLength) == 0);
    }
    bio.Release();
    Check(bio.GetText().GetLength() == 0);
    return TRUE;
}

const std::vector<SKind>& Kinds()
{
    static const std::vector<SKind> s_kinds = {
        { { "CRE V1.0" }, CResCreature::MIN_SIZE, Run<CResCreature> },
        { { "AREAV1.0" }, CResArea::MIN_SIZE, Run<CResArea> },
        { { "GAMEV2.0", "GAMEV2.1" }, CResGame::MIN_SIZE, Run<CResGame> },
        { { "STORV1.0", "STOOV1.0" }, CResStore::MIN_SIZE, Run<CResStore> },
        { { "WMAPV1.0" }, CResWorldMap::MIN_SIZE, Run<CResWorldMap> },
        { { "EFF V2.0" }, CResEffect::MIN_SIZE, Run<CResEffect> },
        { { "CHR V1.0", "CHR V2.0", "CHR V2.1" }, CResCHR::MIN_SIZE, Run<CResCHR> },
        { {}, 0, RunBio },
    };
    return s_kinds;
}

void AddSeeds(const std::string& sCorpus)
{
    const std::vector<SKind>& kinds = Kinds();
    for (size_t n = 0; n < kinds.size(); n++) {
        for (const char* szSignature : kinds[n].aSignatures) {
            CWriteStream out;
            std::string sError;
            out.WriteUint8(static_cast<BYTE>(n));
            CSignatureWriter::Write(szSignature, kinds[n].nMinSize, out, sError);
            WriteFuzzSeed(sCorpus, std::string("seed-sig-") + std::to_string(n) + "-" + szSignature, out.Buffer());
        }
    }
    WriteFuzzSeed(sCorpus, "seed-sig-bio", { static_cast<BYTE>(kinds.size() - 1), 'B', 'o', 'r', 'n', '.', 0, 'x' });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    new CFuzzTessel();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 0x10000) {
        return 0;
    }
    const std::vector<SKind>& kinds = Kinds();
    const SKind& kind = kinds[pData[0] % kinds.size()];
    const BYTE* pBytes = pData + 1;
    const size_t nBytes = nSize - 1;
    BOOL bExpected = nBytes >= kind.nMinSize;
    if (!kind.aSignatures.empty()) {
        BOOL bSigned = FALSE;
        for (const char* szSignature : kind.aSignatures) {
            bSigned = bSigned || (nBytes >= 8 && memcmp(pBytes, szSignature, 8) == 0);
        }
        bExpected = bExpected && bSigned;
    }
    kind.fnRun(pBytes, nBytes, bExpected);
    return 0;
}
