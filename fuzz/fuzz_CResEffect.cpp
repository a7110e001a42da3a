// Demands any bytes as an effect resource (EFF) and builds its effect through the holder, the
// way effects and projectiles do. What must hold:
//   - the bytes parse exactly when they hold at least 272 bytes starting "EFF V2.0"; the block
//     then starts 8 bytes in;
//   - GetEffect answers an effect exactly when they parse and the low 16 bits of the block's
//     effect id name a class; its three resource names are upper case and zero-filled after
//     their end, its first-call field is 1, and its block otherwise equals the bytes (reserved
//     areas zero); nothing is read past the bytes (AddressSanitizer);
//   - the demand is given back every time, and no effect is left behind;
//   - CreateFromRecord over the same block builds an effect exactly when GetEffect does, and it
//     writes the same record but for its first-call field;
//   - that effect runs one pass of a list over a fresh creature of the test bed's area (at a
//     fixed game time); afterwards the queued messages, the creature and every object the effect
//     placed are gone, and with them every effect.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the
// data-set writer: a plain effect, one with every field set, a refused id, a short file, another
// signature, a saved block of id 312, damage of 300 dice, an id above 317.
#include "CEffWriter.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameEffectList.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CResEffect.h"
#include "CResHelper.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "FuzzBedObjects.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr WORD ANIMATION = 0x7F01;
constexpr DWORD GAME_TIME = 1000;


struct SFixture {
    CreatureTestBed* pBed = nullptr;
    FuzzObjectList baseline;
};

// The test bed (its application object is the resource manager of the placed resources too),
// built again before the object table's ids run out.
SFixture& Fixture()
{
    static SFixture* s_pFixture = nullptr;
    if (s_pFixture != nullptr
        && FuzzBedIdsRunOut(*s_pFixture->pBed)) {
        delete s_pFixture->pBed;
        delete s_pFixture;
        s_pFixture = nullptr;
    }
    if (s_pFixture == nullptr) {
        s_pFixture = new SFixture();
        s_pFixture->pBed = new CreatureTestBed();
        s_pFixture->pBed->Build();
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        s_pFixture->baseline = ReadObjects(s_pFixture->pBed->Game());
    }
    return *s_pFixture;
}

// One pass of a list holding the effect over a fresh creature; everything it made goes again.
void RunOnePass(CGameEffect* pEffect)
{
    SFixture& f = Fixture();
    COmnGame& game = f.pBed->Game();
    auto& messages = g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    game.m_worldTime.m_gameTime = GAME_TIME;
    messages.clear();
    CGameSprite* pSprite = f.pBed->AddCreature(CreatureTestBed::Creature(ANIMATION), CPoint(200, 200));
    Check(pSprite != nullptr);
    {
        CGameEffectList list;
        list.AddTail(pEffect);
        list.Process(pSprite);
        list.ClearAll();
    }
    messages.clear();
    RemoveNewObjects(game, f.baseline);
    messages.clear();
}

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
    CEffWriter::SEffectBlock saved312;
    saved312.effectId = 312;
    saved312.duration = 6;
    WriteFuzzSeed(sCorpus, "seed-eff-312", File(saved312));
    CEffWriter::SEffectBlock above;
    above.effectId = 318;
    WriteFuzzSeed(sCorpus, "seed-eff-318", File(above));
    CEffWriter::SEffectBlock dice300;
    dice300.effectId = 12;
    dice300.timing = 1;
    dice300.diceCount = 300;
    dice300.diceSides = 6;
    WriteFuzzSeed(sCorpus, "seed-eff-dice300", File(dice300));
    // Damage from a source point far outside any area: the hurt creature turns toward it (a
    // finding: the facing's four-thirds scale overflowed).
    CEffWriter::SEffectBlock farSource = dice300;
    farSource.diceCount = 1;
    farSource.sourceX = 0x7FFFFFFF;
    farSource.sourceY = 1381433343;
    WriteFuzzSeed(sCorpus, "seed-eff-far-source", File(farSource));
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
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The seeds first: the test bed makes its game folder the working directory.
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    ::testing::UnitTest::GetInstance()->listeners().Append(new CFuzzAbortOnFailure);
    Fixture();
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
        const WORD nId = bAccepted ? ReadUint16LE(pData + 16) : 0;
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

        // The saved block through CreateFromRecord: the same class and record (the first-call
        // field as stored), then one pass on a creature.
        CGameEffectBase block;
        Check(!bAccepted || block.ReadBlock(pData + 8, CGameEffectBase::SIZE));
        CGameEffect* pFromRecord = bAccepted ? CGameEffect::CreateFromRecord(&block) : nullptr;
        Check((pFromRecord != nullptr) == bClass);
        if (pFromRecord != nullptr) {
            BYTE aFromHolder[CGameEffectBase::SIZE];
            BYTE aFromRecord[CGameEffectBase::SIZE];
            pEffect->WriteRecord(aFromHolder);
            pFromRecord->WriteRecord(aFromRecord);
            WriteUint32LE(aFromHolder + 196, ReadUint32LE(pData + 8 + 196));
            Check(memcmp(aFromHolder, aFromRecord, CGameEffectBase::SIZE) == 0);
            RunOnePass(pFromRecord);
        }
    }
    Check(CGameEffect::GetInstanceCount() == nEffectsBefore);
    return 0;
}
