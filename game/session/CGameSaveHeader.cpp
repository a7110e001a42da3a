// CGameSaveHeader (see the header for the layout).
#include "CGameSaveHeader.h"

#include <cstring>
#include <vector>

#include "stream/ByteOrder.h"

// Converts the fixed-size header of a saved game between its fields and little-endian bytes. It
// carries the general game state and, for the sections that follow, their offsets and counts; it
// neither loads those sections nor checks that the offsets make sense. Read and Write mirror each
// other offset by offset and must change together. A new object is filled by reading a zero
// record, so its signature is zero bytes until something sets it.
CGameSaveHeader::CGameSaveHeader()
{
    // Each field that Read fills starts at zero this way, with no second list of fields to
    // maintain.
    std::vector<BYTE> aZero(RECORD_SIZE, 0);
    Read(aZero.data());
}

// Expects a whole record at p. The signature is only copied, so the caller has to check it.
void CGameSaveHeader::Read(const BYTE* p)
{
    memcpy(m_signature, p, 8);
    m_worldTimeSeconds = ReadUint32LE(p + 0x08);
    m_curFormationIndex = ReadUint16LE(p + 0x0C);
    // Five 16-bit values run from 0x0E up to 0x18, where the party gold starts.
    for (INT i = 0; i < 5; i++) {
        m_quickFormations[i] = ReadUint16LE(p + 0x0E + 2 * i);
    }
    m_nPartyGold = ReadUint32LE(p + 0x18);
    m_nVisibleCharacterSlot = ReadUint16LE(p + 0x1C);
    m_weatherState = ReadUint16LE(p + 0x1E);
    m_partyCharactersOffset = ReadUint32LE(p + 0x20);
    m_partyCharactersCount = ReadUint32LE(p + 0x24);
    // Carried through unchanged so that a header read and written again keeps these bytes.
    m_unusedOffset = ReadUint32LE(p + 0x28);
    m_unusedCount = ReadUint32LE(p + 0x2C);
    m_globalCreaturesOffset = ReadUint32LE(p + 0x30);
    m_globalCreaturesCount = ReadUint32LE(p + 0x34);
    m_variablesOffset = ReadUint32LE(p + 0x38);
    m_variablesCount = ReadUint32LE(p + 0x3C);
    memcpy(m_saveStateArea, p + 0x40, 8);
    m_nSaveStateValue = ReadUint32LE(p + 0x48);
    // Here the count comes before the offset, the reverse of the other offset and count pairs.
    // Swapping the two lines' offsets would break the journal lookup.
    m_journalCount = ReadUint32LE(p + 0x4C);
    m_journalOffset = ReadUint32LE(p + 0x50);
    m_nReputation = ReadUint32LE(p + 0x54);
    memcpy(m_masterArea, p + 0x58, 8);
    m_interfaceFlags = ReadUint32LE(p + 0x60);
    m_nGamePhase = ReadUint32LE(p + 0x64);
    m_familiarsOffset = ReadUint32LE(p + 0x68);
    m_partyLocationsOffset = ReadUint32LE(p + 0x6C);
    m_partyLocationsCount = ReadUint32LE(p + 0x70);
    m_nRealTime = ReadUint32LE(p + 0x74);
    m_cutScenePartyLocationsOffset = ReadUint32LE(p + 0x78);
    m_cutScenePartyLocationsCount = ReadUint32LE(p + 0x7C);
    // The reserved block is preserved byte for byte, not zeroed on writing.
    memcpy(m_reserved, p + RESERVED_OFFSET, RESERVED_SIZE);
}

// Offsets and counts are written as stored, so they must match the sections before this is called.
void CGameSaveHeader::Write(BYTE* p) const
{
    memcpy(p, m_signature, 8);
    WriteUint32LE(p + 0x08, m_worldTimeSeconds);
    WriteUint16LE(p + 0x0C, m_curFormationIndex);
    for (INT i = 0; i < 5; i++) {
        WriteUint16LE(p + 0x0E + 2 * i, m_quickFormations[i]);
    }
    WriteUint32LE(p + 0x18, m_nPartyGold);
    WriteUint16LE(p + 0x1C, m_nVisibleCharacterSlot);
    WriteUint16LE(p + 0x1E, m_weatherState);
    WriteUint32LE(p + 0x20, m_partyCharactersOffset);
    WriteUint32LE(p + 0x24, m_partyCharactersCount);
    WriteUint32LE(p + 0x28, m_unusedOffset);
    WriteUint32LE(p + 0x2C, m_unusedCount);
    WriteUint32LE(p + 0x30, m_globalCreaturesOffset);
    WriteUint32LE(p + 0x34, m_globalCreaturesCount);
    WriteUint32LE(p + 0x38, m_variablesOffset);
    WriteUint32LE(p + 0x3C, m_variablesCount);
    memcpy(p + 0x40, m_saveStateArea, 8);
    WriteUint32LE(p + 0x48, m_nSaveStateValue);
    WriteUint32LE(p + 0x4C, m_journalCount);
    WriteUint32LE(p + 0x50, m_journalOffset);
    WriteUint32LE(p + 0x54, m_nReputation);
    memcpy(p + 0x58, m_masterArea, 8);
    WriteUint32LE(p + 0x60, m_interfaceFlags);
    WriteUint32LE(p + 0x64, m_nGamePhase);
    WriteUint32LE(p + 0x68, m_familiarsOffset);
    WriteUint32LE(p + 0x6C, m_partyLocationsOffset);
    WriteUint32LE(p + 0x70, m_partyLocationsCount);
    WriteUint32LE(p + 0x74, m_nRealTime);
    WriteUint32LE(p + 0x78, m_cutScenePartyLocationsOffset);
    WriteUint32LE(p + 0x7C, m_cutScenePartyLocationsCount);
    memcpy(p + RESERVED_OFFSET, m_reserved, RESERVED_SIZE);
}
