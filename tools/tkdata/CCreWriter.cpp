#include "CCreWriter.h"

#include <cstring>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

BOOL PutName(BYTE* p, const std::string& s, std::string& sError)
{
    if (s.size() > 8) {
        sError = "the name \"" + s + "\" is longer than 8 characters";
        return FALSE;
    }
    memset(p, 0, 8);
    memcpy(p, s.data(), s.size());
    return TRUE;
}

} // namespace

CCreWriter::SCreature::SCreature()
{
    for (DWORD i = 0; i < SLOT_WORDS; i++) {
        aSlots[i] = -1;
    }
    aSlots[38] = 1000; // unarmed
    aSlots[39] = 0;
}

BOOL CCreWriter::WriteToBuffer(const SCreature& cre, std::vector<BYTE>& aOut, std::string& sError)
{
    struct SSection {
        const std::vector<std::vector<BYTE>>* pRecords;
        DWORD nRecordSize;
        DWORD nOffsetField;
        DWORD nCountField;
    };
    const SSection sections[] = { { &cre.aKnownSpells, 12, 0x2A0, 0x2A4 }, { &cre.aMemorizationLevels, 16, 0x2A8, 0x2AC },
        { &cre.aMemorizedSpells, 12, 0x2B0, 0x2B4 } };
    aOut.assign(HEADER_SIZE, 0);
    BYTE* p = aOut.data();
    memcpy(p, "CRE V1.0", 8);
    WriteUint32LE(p + 0x008, cre.nName);
    WriteUint32LE(p + 0x00C, cre.nTooltip);
    WriteUint32LE(p + 0x010, cre.nFlags);
    WriteUint32LE(p + 0x018, cre.nXP);
    WriteUint32LE(p + 0x01C, cre.nGold);
    WriteUint32LE(p + 0x020, cre.nState);
    WriteUint16LE(p + 0x024, static_cast<WORD>(cre.nHitPoints));
    WriteUint16LE(p + 0x026, static_cast<WORD>(cre.nMaxHitPoints));
    WriteUint32LE(p + 0x028, cre.nAnimationId);
    memcpy(p + 0x02C, cre.aColors, 7);
    if (!PutName(p + 0x034, cre.sSmallPortrait, sError) || !PutName(p + 0x03C, cre.sLargePortrait, sError)
        || !PutName(p + 0x2CC, cre.sDialog, sError)) {
        return FALSE;
    }
    memcpy(p + 0x234, cre.aLevels, 3);
    memcpy(p + 0x238, cre.aAbilities, 7);
    WriteUint16LE(p + 0x244, static_cast<WORD>(cre.nKit >> 16));
    WriteUint16LE(p + 0x246, static_cast<WORD>(cre.nKit));
    const BYTE identity[6] = { cre.nEnemyAlly, cre.nGeneral, cre.nRace, cre.nClass, cre.nSpecific, cre.nGender };
    memcpy(p + 0x270, identity, 6);
    p[0x27B] = cre.nAlignment;
    memcpy(p + 0x280, cre.sScriptName.data(), cre.sScriptName.size() < 32 ? cre.sScriptName.size() : 32);

    std::vector<BYTE> aTail;
    auto offset = [&]() { return static_cast<DWORD>(HEADER_SIZE + aTail.size()); };
    for (const SSection& s : sections) {
        if (s.pRecords->empty()) {
            continue;
        }
        WriteUint32LE(aOut.data() + s.nOffsetField, offset());
        WriteUint32LE(aOut.data() + s.nCountField, static_cast<DWORD>(s.pRecords->size()));
        for (const std::vector<BYTE>& r : *s.pRecords) {
            if (r.size() != s.nRecordSize) {
                sError = "a section record of the wrong size";
                return FALSE;
            }
            aTail.insert(aTail.end(), r.begin(), r.end());
        }
    }
    WriteUint32LE(aOut.data() + 0x2B8, offset());
    for (DWORD i = 0; i < SLOT_WORDS; i++) {
        BYTE w[2];
        WriteUint16LE(w, static_cast<WORD>(cre.aSlots[i]));
        aTail.insert(aTail.end(), w, w + 2);
    }
    if (!cre.aItems.empty()) {
        WriteUint32LE(aOut.data() + 0x2BC, offset());
        WriteUint32LE(aOut.data() + 0x2C0, static_cast<DWORD>(cre.aItems.size()));
        for (const SCreItem& item : cre.aItems) {
            CWriteStream out;
            if (!CCreItemWriter::Write(item, out, sError)) {
                return FALSE;
            }
            aTail.insert(aTail.end(), out.Data(), out.Data() + out.Size());
        }
    }
    if (!cre.aEffects.empty()) {
        WriteUint32LE(aOut.data() + 0x2C4, offset());
        WriteUint32LE(aOut.data() + 0x2C8, static_cast<DWORD>(cre.aEffects.size()));
        for (const std::vector<BYTE>& r : cre.aEffects) {
            if (r.size() != 48) {
                sError = "an effect record of the wrong size";
                return FALSE;
            }
            aTail.insert(aTail.end(), r.begin(), r.end());
        }
    }
    aOut.insert(aOut.end(), aTail.begin(), aTail.end());
    for (const SRawPatch& patch : cre.aPatches) {
        if (!IsRangeInside(patch.nOffset, static_cast<DWORD>(patch.aBytes.size()), static_cast<DWORD>(aOut.size()))) {
            sError = "a raw patch leaves the creature file";
            return FALSE;
        }
        memcpy(aOut.data() + patch.nOffset, patch.aBytes.data(), patch.aBytes.size());
    }
    return TRUE;
}
