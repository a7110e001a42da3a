// Demands any bytes as an effect resource (EFF) and builds its effect through the holder, the
// way effects and projectiles do. What must hold:
//   - the bytes parse exactly when they hold at least 272 bytes starting "EFF V2.0"; the block
//     then starts 8 bytes in;
//   - GetEffect answers an effect exactly when they parse and the low 16 bits of the block's
//     effect id name a class; its three resource names are upper case and zero-filled after
//     their end, its first-call field is 1, and its block otherwise equals the bytes (reserved
//     areas zero); nothing is read past the bytes (AddressSanitizer);
//   - the demand is given back every time, and no effect is left behind.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the
// data-set writer: a plain effect, one with every field set, a refused id, a short file, another
// signature.
#include "CEffWriter.h"
#include "CGameEffect.h"
#include "CResEffect.h"
#include "CResHelper.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> File(const CEffWriter::SEffectBlock& block, const char* szSignature = "EFF V2.0")
{
    CWriteStream out;
    std::string sError;
    CEffWriter::WriteFile(block, out, sError, szSignature);
    return out.Buffer();
}

void AddSeeds(const std::string& sCorpus)
{
    WriteFuzzSeed(sCorpus, "seed-eff-plain", File(CEffWriter::SEffectBlock()));
    CEffWriter::SEffectBlock full;
    full.effectId = 12;
    full.param1 = 5;
    full.resource = "dmres1";
    full.resource2 = "dmres2";
    full.resource3 = "dmres3";
    full.sourceResource = "dmsrc";
    full.variableName = "DMVARIABLE";
    full.casterLevel = 10;
    full.firstCall = 0;
    WriteFuzzSeed(sCorpus, "seed-eff-full", File(full));
    CEffWriter::SEffectBlock refused;
    refused.effectId = 260;
    WriteFuzzSeed(sCorpus, "seed-eff-refused", File(refused));
    std::vector<BYTE> aShort = File(full);
    aShort.resize(271);
    WriteFuzzSeed(sCorpus, "seed-eff-short", aShort);
    WriteFuzzSeed(sCorpus, "seed-eff-v1", File(full, "EFF V1.0"));
}

// A resource name as the effect keeps it: upper case up to the first zero byte, zeros after it.
void ExpectedName(const BYTE* pRaw, BYTE* pOut)
{
    BOOL bEnded = FALSE;
    for (int i = 0; i < 8; i++) {
        bEnded = bEnded || pRaw[i] == 0;
        pOut[i] = bEnded ? 0 : static_cast<BYTE>(pRaw[i] >= 'a' && pRaw[i] <= 'z' ? pRaw[i] - 32 : pRaw[i]);
    }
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
    if (nSize > 0x10000) {
        return 0;
    }
    const BOOL bAccepted = nSize >= CResEffect::MIN_SIZE && memcmp(pData, "EFF V2.0", 8) == 0;
    const LONG nEffectsBefore = CGameEffect::GetInstanceCount();
    {
        CPlaced<CResEffect> eff(pData, nSize);
        eff.MarkLoaded();
        BYTE* pBytes = static_cast<BYTE*>(eff.Demand());
        Check((pBytes != nullptr) == bAccepted);
        Check(eff.GetBlock() == (bAccepted ? pBytes + 8 : nullptr));
        eff.Release();
        Check(eff.GetDemands() == 0 && eff.GetBlock() == nullptr);

        CResHelper<CResEffect, CResEffect::RES_TYPE> holder;
        holder.m_pRes = &eff;
        std::unique_ptr<CGameEffect> pEffect(holder.GetEffect());
        holder.m_pRes = nullptr;
        Check(eff.GetDemands() == 0 && !eff.m_bParsed);
        // Saved effects of id 312 load too (the game builds them directly and saves them).
        const WORD nId = ReadUint16LE(pData + 16);
        const BOOL bClass = bAccepted && (CGameEffect::HasClass(nId) || nId == 312);
        Check((pEffect != nullptr) == bClass);
        if (pEffect != nullptr) {
            BYTE aBack[CGameEffectBase::SIZE];
            pEffect->WriteBlock(aBack);
            BYTE aExpected[CGameEffectBase::SIZE];
            memcpy(aExpected, pData + 8, CGameEffectBase::SIZE);
            memset(aExpected + 72, 0, 4);
            memset(aExpected + 204, 0, 60);
            ExpectedName(pData + 8 + 40, aExpected + 40);
            ExpectedName(pData + 8 + 104, aExpected + 104);
            ExpectedName(pData + 8 + 112, aExpected + 112);
            // The source name is kept exactly as stored.
            WriteUint32LE(aExpected + 196, 1);
            Check(memcmp(aBack, aExpected, CGameEffectBase::SIZE) == 0);
        }
    }
    Check(CGameEffect::GetInstanceCount() == nEffectsBefore);
    return 0;
}
