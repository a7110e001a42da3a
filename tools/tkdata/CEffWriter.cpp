/*
 * Serialises one effect into a fixed 264-byte block, either alone or behind an 8-byte file
 * signature. The block is assembled in a zeroed local array: names first, because they can be
 * rejected, then the numbers, then raw patches that may overwrite both. The stream receives bytes
 * only after every check has passed, and the file variant builds its block in a stream of its own
 * to keep that promise.
 */
#include "CEffWriter.h"

#include <cstring>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// Copies only the text's own bytes, so the zero padding comes from the block having been cleared
// beforehand. A text that fills the whole width has no terminator. One that is too long is refused
// rather than cut, and the error names the field.
BOOL PutText(BYTE* pBlock, DWORD nOffset, DWORD nWidth, const std::string& sText, const char* szField,
    std::string& sError)
{
    if (sText.size() > nWidth) {
        sError = std::string("the effect block's ") + szField + " has at most " + std::to_string(nWidth)
            + " bytes: " + sText;
        return FALSE;
    }
    memcpy(pBlock + nOffset, sText.data(), sText.size());
    return TRUE;
}

} // namespace

BOOL CEffWriter::WriteBlock(const SEffectBlock& block, CWriteStream& out, std::string& sError)
{
    BYTE a[BLOCK_SIZE] = {};
    // The chain stops at the first name that does not fit, so sError describes that one only.
    if (!PutText(a, 0, 8, block.version, "version", sError) || !PutText(a, 40, 8, block.resource, "resource", sError)
        || !PutText(a, 104, 8, block.resource2, "resource 2", sError)
        || !PutText(a, 112, 8, block.resource3, "resource 3", sError)
        || !PutText(a, 140, 8, block.sourceResource, "source resource", sError)
        || !PutText(a, 160, 32, block.variableName, "variable name", sError)) {
        return FALSE;
    }
    // The numeric fields skip offset 72 and everything from 204 on; those bytes stay zero from the
    // array's initialiser unless a patch sets them.
    WriteUint32LE(a + 8, block.effectId);
    WriteUint32LE(a + 12, block.targetType);
    WriteUint32LE(a + 16, block.power);
    WriteUint32LE(a + 20, block.param1);
    WriteUint32LE(a + 24, block.param2);
    WriteUint32LE(a + 28, block.timing);
    WriteUint32LE(a + 32, block.duration);
    WriteUint16LE(a + 36, block.probabilityHigh);
    WriteUint16LE(a + 38, block.probabilityLow);
    WriteUint32LE(a + 48, block.diceCount);
    WriteUint32LE(a + 52, block.diceSides);
    WriteUint32LE(a + 56, block.saveType);
    WriteUint32LE(a + 60, block.saveBonus);
    WriteUint32LE(a + 64, block.special);
    WriteUint32LE(a + 68, block.school);
    WriteUint32LE(a + 76, block.minLevel);
    WriteUint32LE(a + 80, block.maxLevel);
    WriteUint32LE(a + 84, block.effectFlags);
    WriteUint32LE(a + 88, block.param3);
    WriteUint32LE(a + 92, block.param4);
    WriteUint32LE(a + 96, block.param5);
    WriteUint32LE(a + 100, block.param6);
    WriteUint32LE(a + 120, block.sourceX);
    WriteUint32LE(a + 124, block.sourceY);
    WriteUint32LE(a + 128, block.targetX);
    WriteUint32LE(a + 132, block.targetY);
    WriteUint32LE(a + 136, block.sourceType);
    WriteUint32LE(a + 148, block.sourceFlags);
    WriteUint32LE(a + 152, block.projectileType);
    WriteUint32LE(a + 156, block.sourceSlot);
    WriteUint32LE(a + 192, block.casterLevel);
    WriteUint32LE(a + 196, block.firstCall);
    WriteUint32LE(a + 200, block.secondaryType);
    // Patches run in list order, so where two overlap the later one wins.
    for (const auto& patch : block.aPatches) {
        // The offset is tested first so that the subtraction cannot wrap below zero. At offset 260
        // a patch of 4 bytes fits (264 - 260 = 4) and one of 5 is refused.
        if (patch.first > BLOCK_SIZE || patch.second.size() > BLOCK_SIZE - patch.first) {
            sError = "an effect block patch leaves the block";
            return FALSE;
        }
        memcpy(a + patch.first, patch.second.data(), patch.second.size());
    }
    out.WriteBytes(a, BLOCK_SIZE);
    if (out.Failed()) {
        sError = "the effect block could not be written to memory";
        return FALSE;
    }
    return TRUE;
}

BOOL CEffWriter::WriteFile(const SEffectBlock& block, CWriteStream& out, std::string& sError, const char* szSignature)
{
    BYTE aSignature[FILE_HEADER_SIZE] = {};
    // A signature shorter than 8 characters is zero-filled, a longer one is cut, and a null
    // pointer gives eight zero bytes.
    if (szSignature != nullptr) {
        memcpy(aSignature, szSignature, strnlen(szSignature, FILE_HEADER_SIZE));
    }
    // Building the block apart means a rejected name or patch leaves out without a stray
    // signature.
    CWriteStream body;
    if (!WriteBlock(block, body, sError)) {
        return FALSE;
    }
    out.WriteBytes(aSignature, FILE_HEADER_SIZE);
    out.WriteBytes(body.Buffer().data(), body.Size());
    if (out.Failed()) {
        sError = "the EFF file could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
