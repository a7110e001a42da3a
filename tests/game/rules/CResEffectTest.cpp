// The effect and biography resources: the effect built from an EFF through its holder, the
// refusals that give no effect (with the demand released), and the biography's text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CBioWriter.h"
#include "CDimm.h"
#include "CEffWriter.h"
#include "CGameEffect.h"
#include "CResBIO.h"
#include "CResEffect.h"
#include "CResHelper.h"
#include "RecordSetBuilder.h"
#include "stream/CWriteStream.h"

namespace {

std::vector<BYTE> ResEffectEffFile(
    const CEffWriter::SEffectBlock& block, const char* szSignature = "EFF V2.0")
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CEffWriter::WriteFile(block, out, sError, szSignature)) << sError;
    return out.Buffer();
}

std::vector<BYTE> Bio(const std::string& sText, BOOL bTerminate, const std::string& sAfter)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CBioWriter::Write(sText, bTerminate, sAfter, out, sError)) << sError;
    return out.Buffer();
}

// A block with a value in every field read, lower-case resource names (one with bytes after its
// zero byte) and 0 in the first-call field.
CEffWriter::SEffectBlock FullBlock()
{
    CEffWriter::SEffectBlock block;
    block.effectId = 0x10000 | 12; // the id is the low 16 bits
    block.targetType = 2;
    block.power = 3;
    block.param1 = 0xFFFFFFF6;
    block.param2 = 5;
    block.timing = 1;
    block.duration = 600;
    block.probabilityHigh = 255;
    block.probabilityLow = 7;
    block.resource = "dmres1";
    block.diceCount = 2;
    block.diceSides = 6;
    block.saveType = 0x10;
    block.saveBonus = 0xFFFFFFFE;
    block.special = 9;
    block.school = 4;
    block.minLevel = 1;
    block.maxLevel = 20;
    block.effectFlags = 3;
    block.param3 = 31;
    block.param4 = 32;
    block.param5 = 33;
    block.param6 = 34;
    block.resource2 = "dmres2";
    block.resource3 = "dmres3";
    block.sourceX = 100;
    block.sourceY = 200;
    block.targetX = 300;
    block.targetY = 400;
    block.sourceType = 2;
    block.sourceResource = "dmsrc";
    block.sourceFlags = 0x400;
    block.projectileType = 44;
    block.sourceSlot = 35;
    block.variableName = "DMVAR";
    block.casterLevel = 10;
    block.firstCall = 0;
    block.secondaryType = 4;
    // "dmres3" followed by a zero byte and a stray letter: padded with zeros once read.
    block.aPatches.push_back({ 0x70, { 'd', 'm', 'r', 'e', 's', '3', 0, 'Z' } });
    // The reserved areas never reach the effect.
    block.aPatches.push_back({ 72, { 1, 2, 3, 4 } });
    block.aPatches.push_back({ 204, std::vector<BYTE>(60, 0xAB) });
    return block;
}

} // namespace

// The effect carries every field of the block, its three resource names upper-cased and
// zero-padded, and 1 in the first-call field; the demand is released.
TEST(CResEffectTest, TheEffectCarriesTheBlockWithUpperCaseNames)
{
    CEffWriter::SEffectBlock other = FullBlock();
    other.version = "XYZ V9.9"; // the block's own signature is not tested
    RecordSetBuilder set;
    set.Record("DMEFF", "EFF", ResEffectEffFile(FullBlock()));
    set.Record("DMOTHER", "EFF", ResEffectEffFile(other));
    set.Build();
    for (const char* szName : { "DMEFF", "DMOTHER" }) {
        SCOPED_TRACE(szName);
        CResHelper<CResEffect, CResEffect::RES_TYPE> holder { CResRef(szName) };
        CGameEffect* pEffect = holder.GetEffect();
        ASSERT_NE(pEffect, nullptr);
        EXPECT_EQ(holder.GetRes()->GetDemands(), 0);
        EXPECT_EQ(pEffect->m_effectId, 0x1000Cu);
        EXPECT_EQ(pEffect->m_targetType, 2u);
        EXPECT_EQ(pEffect->m_power, 3u);
        EXPECT_EQ(pEffect->m_param1, -10);
        EXPECT_EQ(pEffect->m_param2, 5);
        EXPECT_EQ(pEffect->m_timing, 1u);
        EXPECT_EQ(pEffect->m_duration, 600u);
        EXPECT_EQ(pEffect->m_probabilityHigh, 255);
        EXPECT_EQ(pEffect->m_probabilityLow, 7);
        EXPECT_EQ(memcmp(pEffect->m_resource.GetBuffer(), "DMRES1\0\0", 8), 0);
        EXPECT_EQ(memcmp(pEffect->m_resource2.GetBuffer(), "DMRES2\0\0", 8), 0);
        EXPECT_EQ(memcmp(pEffect->m_resource3.GetBuffer(), "DMRES3\0\0", 8), 0);
        EXPECT_EQ(pEffect->m_diceCount, 2);
        EXPECT_EQ(pEffect->m_diceSides, 6);
        EXPECT_EQ(pEffect->m_saveType, 0x10u);
        EXPECT_EQ(pEffect->m_saveBonus, -2);
        EXPECT_EQ(pEffect->m_special, 9);
        EXPECT_EQ(pEffect->m_school, 4u);
        EXPECT_EQ(pEffect->m_reserved1, 0u);
        EXPECT_EQ(pEffect->m_minLevel, 1u);
        EXPECT_EQ(pEffect->m_maxLevel, 20u);
        EXPECT_EQ(pEffect->m_effectFlags, 3u);
        EXPECT_EQ(pEffect->m_param3, 31);
        EXPECT_EQ(pEffect->m_param4, 32);
        EXPECT_EQ(pEffect->m_param5, 33);
        EXPECT_EQ(pEffect->m_param6, 34);
        EXPECT_EQ(pEffect->m_sourceX, 100);
        EXPECT_EQ(pEffect->m_sourceY, 200);
        EXPECT_EQ(pEffect->m_targetX, 300);
        EXPECT_EQ(pEffect->m_targetY, 400);
        EXPECT_EQ(pEffect->m_sourceType, 2u);
        EXPECT_TRUE(pEffect->m_sourceResource == "DMSRC");
        EXPECT_EQ(pEffect->m_sourceFlags, 0x400u);
        EXPECT_EQ(pEffect->m_projectileType, 44u);
        EXPECT_EQ(pEffect->m_sourceSlot, 35);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(pEffect->m_variableName)), "DMVAR");
        EXPECT_EQ(pEffect->m_casterLevel, 10);
        EXPECT_EQ(pEffect->m_firstCall, TRUE);
        EXPECT_EQ(pEffect->m_secondaryType, 4u);
        for (BYTE b : pEffect->m_reserved2) {
            ASSERT_EQ(b, 0);
        }
        delete pEffect;
    }
}

// No effect, and no demand left behind: a wrong file signature, a file one byte short, an effect
// id without a class, an empty holder, a name with no resource.
TEST(CResEffectTest, RefusedFilesAndIdsGiveNoEffect)
{
    CEffWriter::SEffectBlock refused61;
    refused61.effectId = 61;
    CEffWriter::SEffectBlock refused318;
    refused318.effectId = 318;
    std::vector<BYTE> aShort = ResEffectEffFile(CEffWriter::SEffectBlock());
    aShort.pop_back();
    RecordSetBuilder set;
    set.Record("DMV1", "EFF", ResEffectEffFile(CEffWriter::SEffectBlock(), "EFF V1.0"));
    set.Record("DMSHORT", "EFF", aShort);
    set.Record("DM61", "EFF", ResEffectEffFile(refused61));
    set.Record("DM318", "EFF", ResEffectEffFile(refused318));
    set.Build();
    for (const char* szName : { "DMV1", "DMSHORT", "DM61", "DM318" }) {
        SCOPED_TRACE(szName);
        CResHelper<CResEffect, CResEffect::RES_TYPE> holder { CResRef(szName) };
        ASSERT_NE(holder.GetRes(), nullptr);
        EXPECT_EQ(holder.GetEffect(), nullptr);
        EXPECT_EQ(holder.GetRes()->GetDemands(), 0);
    }
    CResHelper<CResEffect, CResEffect::RES_TYPE> empty;
    EXPECT_EQ(empty.GetEffect(), nullptr);
    CResHelper<CResEffect, CResEffect::RES_TYPE> missing(CResRef("DMNONE"));
    EXPECT_EQ(missing.GetEffect(), nullptr);
    EXPECT_EQ(CGameEffect::GetInstanceCount(), 0);
}

// The biography runs to the first zero byte or to the end of the data.
TEST(CResEffectTest, TheBiographyEndsAtItsZeroByteOrTheEnd)
{
    struct SCase {
        const char* szName;
        std::vector<BYTE> aData;
        const char* szText;
    };
    const std::vector<SCase> cases = {
        { "DMHERO1", Bio("Born.", TRUE, "xyz"), "Born." },
        { "DMHERO2", Bio("Born in the hills", FALSE, ""), "Born in the hills" },
        { "DMHERO3", Bio("", TRUE, "hidden"), "" },
        { "DMHERO4", Bio("x", FALSE, ""), "x" },
    };
    RecordSetBuilder set;
    for (const SCase& c : cases) {
        set.Record(c.szName, "BIO", c.aData);
    }
    set.Build();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        CResHelper<CResBIO, CResBIO::RES_TYPE> holder { CResRef(c.szName) };
        ASSERT_NE(holder.GetRes(), nullptr);
        EXPECT_EQ(std::string(static_cast<const char*>(holder.GetRes()->GetText())), "");
        ASSERT_NE(holder.GetRes()->Demand(), nullptr);
        EXPECT_EQ(std::string(static_cast<const char*>(holder.GetRes()->GetText())), c.szText);
        holder.GetRes()->Release();
        EXPECT_EQ(std::string(static_cast<const char*>(holder.GetRes()->GetText())), "");
    }
}
