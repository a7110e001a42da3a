/*
 * Packs one effect description into a fixed 48-byte record. WriteTo does the packing into memory
 * the caller provides; Write first checks the name length, then sends the packed record to a
 * stream.
 */
#include "CItemEffectWriter.h"

#include <cstring>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

// pOut must have room for RECORD_SIZE bytes, all of which are overwritten.
void CItemEffectWriter::WriteTo(const SItemEffect& effect, BYTE* pOut)
{
    memset(pOut, 0, RECORD_SIZE);
    WriteUint16LE(pOut, effect.effectId);
    pOut[2] = effect.target;
    pOut[3] = effect.power;
    WriteUint32LE(pOut + 4, effect.param1);
    WriteUint32LE(pOut + 8, effect.param2);
    WriteUint16LE(pOut + 12, effect.timing);
    // Starts at 14, directly after the two-byte timing word, with no padding for alignment.
    WriteUint32LE(pOut + 14, effect.duration);
    pOut[18] = effect.probabilityHigh;
    pOut[19] = effect.probabilityLow;
    // Shorter names keep the zeros from the memset behind them; a name of 8 bytes has no
    // terminator.
    memcpy(pOut + 20, effect.resource.data(), effect.resource.size() < 8 ? effect.resource.size() : 8);
    WriteUint32LE(pOut + 28, effect.diceCountMaxLevel);
    WriteUint32LE(pOut + 32, effect.diceSidesMinLevel);
    WriteUint32LE(pOut + 36, effect.saveType);
    WriteUint32LE(pOut + 40, effect.saveBonus);
    WriteUint32LE(pOut + 44, effect.special);
}

BOOL CItemEffectWriter::Write(const SItemEffect& effect, CWriteStream& out, std::string& sError)
{
    if (effect.resource.size() > 8) {
        sError = "an item-effect resource name has at most 8 bytes: " + effect.resource;
        return FALSE;
    }
    BYTE a[RECORD_SIZE];
    WriteTo(effect, a);
    out.WriteBytes(a, RECORD_SIZE);
    if (out.Failed()) {
        sError = "the item-effect record could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
