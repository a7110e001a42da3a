/*
 * Writes effect blocks to a memory stream and reads the bytes back at raw little-endian offsets.
 * The first test goes through WriteFile, where the block starts eight bytes in; the second uses
 * WriteBlock, where the block starts at byte 0. Offsets in the checks are therefore counted from
 * the block, not from the file. Success and size are asserted before the raw pointer is used,
 * because those reads have no bounds check of their own.
 */
#include "CEffWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

// A new block holds the values of a newly built effect; the file puts its own signature first.
TEST(CEffWriterTest, DefaultsAndTheFileSignature)
{
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CEffWriter::WriteFile(CEffWriter::SEffectBlock(), out, sError, "EFF V1.0")) << sError;
    // 8 bytes of file signature plus the 264-byte block.
    ASSERT_EQ(out.Size(), 272u);
    const BYTE* p = out.Data();
    EXPECT_EQ(memcmp(p, "EFF V1.0EFF V2.0", 16), 0);
    const BYTE* b = p + 8;
    // Only 16 bits are read here, because offset 38 already belongs to probabilityLow.
    EXPECT_EQ(ReadUint16LE(b + 36), 100);
    for (DWORD nOffset : { 120u, 124u, 128u, 132u, 156u }) {
        EXPECT_EQ(ReadUint32LE(b + nOffset), 0xFFFFFFFFu) << nOffset;
    }
    EXPECT_EQ(ReadUint32LE(b + 196), 1u);
    EXPECT_EQ(ReadUint32LE(b + 8), 0u);
}

// Each field lands at its offset of the block; names keep their letter case; patches overwrite
// raw bytes; a long name or a patch past the block is refused.
TEST(CEffWriterTest, FieldsLandAtTheirOffsets)
{
    CEffWriter::SEffectBlock block;
    block.effectId = 0x101;
    block.param1 = 0x102;
    block.duration = 0x103;
    block.probabilityLow = 0x104;
    block.resource = "dmres1";
    block.diceSides = 0x105;
    block.school = 0x106;
    block.maxLevel = 0x107;
    block.param6 = 0x108;
    block.resource2 = "dmres2";
    block.resource3 = "dmres3";
    block.sourceType = 2;
    block.sourceResource = "Src";
    // Fills offsets 160 to 191 completely, so no terminating zero fits; casterLevel at 192 would
    // show any spill.
    block.variableName = std::string(32, 'v');
    block.casterLevel = 0x109;
    block.secondaryType = 0x10A;
    // Two bytes at 262 end exactly at 264, the size of the block, so this is the last place such a
    // patch fits.
    block.aPatches.push_back({ 262, { 0xEE, 0xFF } });
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CEffWriter::WriteBlock(block, out, sError)) << sError;
    ASSERT_EQ(out.Size(), 264u);
    const BYTE* b = out.Data();
    EXPECT_EQ(ReadUint32LE(b + 8), 0x101u);
    EXPECT_EQ(ReadUint32LE(b + 20), 0x102u);
    EXPECT_EQ(ReadUint32LE(b + 32), 0x103u);
    EXPECT_EQ(ReadUint16LE(b + 38), 0x104u);
    EXPECT_EQ(memcmp(b + 40, "dmres1\0\0", 8), 0);
    EXPECT_EQ(ReadUint32LE(b + 52), 0x105u);
    EXPECT_EQ(ReadUint32LE(b + 68), 0x106u);
    EXPECT_EQ(ReadUint32LE(b + 80), 0x107u);
    EXPECT_EQ(ReadUint32LE(b + 100), 0x108u);
    EXPECT_EQ(memcmp(b + 104, "dmres2\0\0dmres3\0\0", 16), 0);
    EXPECT_EQ(ReadUint32LE(b + 136), 2u);
    EXPECT_EQ(memcmp(b + 140, "Src\0\0\0\0\0", 8), 0);
    EXPECT_EQ(b[160], 'v');
    EXPECT_EQ(b[191], 'v');
    EXPECT_EQ(ReadUint32LE(b + 192), 0x109u);
    EXPECT_EQ(ReadUint32LE(b + 200), 0x10Au);
    EXPECT_EQ(b[262], 0xEE);
    EXPECT_EQ(b[263], 0xFF);

    CEffWriter::SEffectBlock longName;
    // Nine characters for an eight-byte field.
    longName.resource3 = "123456789";
    CWriteStream refused;
    EXPECT_FALSE(CEffWriter::WriteBlock(longName, refused, sError));
    CEffWriter::SEffectBlock pastEnd;
    // 263 + 2 = 265, one byte more than the block holds.
    pastEnd.aPatches.push_back({ 263, { 1, 2 } });
    EXPECT_FALSE(CEffWriter::WriteFile(pastEnd, refused, sError));
    // Both refused calls share this stream, so neither may leave partial output, not even the
    // signature that WriteFile puts in front.
    EXPECT_EQ(refused.Size(), 0u);
}
