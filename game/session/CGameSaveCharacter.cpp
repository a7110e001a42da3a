// CGameSaveCharacter (see the header for the layout).
#include "CGameSaveCharacter.h"

#include <cstring>

#include "stream/ByteOrder.h"

// Converts one saved character between its fields and a flat little-endian record whose last field
// ends at 0x160. Read and Write use the same offsets and must be changed as a pair, or a saved
// game no longer reads back as written. The creature bytes live outside this record: Read and
// Write carry only their offset and size, and m_aCreatureData is left to other code. Construction
// goes through Clear, so a new object equals one read from an all-zero record.
CGameSaveCharacter::CGameSaveCharacter() { Clear(); }

void CGameSaveCharacter::Clear()
{
    // Reading a zero block resets each field that Read knows, so a field added there is cleared
    // here with no further work.
    BYTE aZero[RECORD_SIZE] = {};
    Read(aZero);
    // Read doesn't touch this vector, so it has to be emptied separately.
    m_aCreatureData.clear();
}

// The caller must supply a full record, since no length is passed or checked. Old creature data
// survives this call.
void CGameSaveCharacter::Read(const BYTE* p)
{
    m_wFlags = ReadUint16LE(p + 0x000);
    m_wPartyPosition = ReadUint16LE(p + 0x002);
    m_nCreatureOffset = ReadUint32LE(p + 0x004);
    m_nCreatureSize = ReadUint32LE(p + 0x008);
    // The 8-byte names are copied raw with no terminator added, so a name of 8 characters fills
    // its field completely.
    memcpy(m_creatureResRef, p + 0x00C, 8);
    m_nFacing = ReadUint32LE(p + 0x014);
    memcpy(m_areaName, p + 0x018, 8);
    m_posX = ReadUint16LE(p + 0x020);
    m_posY = ReadUint16LE(p + 0x022);
    m_viewX = ReadUint16LE(p + 0x024);
    m_viewY = ReadUint16LE(p + 0x026);
    m_nModalState = ReadUint16LE(p + 0x028);
    m_nStatusWord = ReadUint16LE(p + 0x02A);
    // 24 values of 4 bytes take 0x60 bytes, from 0x02C up to 0x08C, where the quick weapons begin.
    for (INT i = 0; i < 24; i++) {
        m_aTable[i] = ReadUint32LE(p + 0x02C + 4 * i);
    }
    // Slots and abilities lie in two separate arrays, not in pairs: weapon 1 takes its slot from
    // 0x08E and its ability from 0x096. The 8 bytes between the array starts leave room for four
    // entries.
    for (INT i = 0; i < NUM_QUICK_WEAPONS; i++) {
        m_quickWeaponSlots[i] = ReadUint16LE(p + 0x08C + 2 * i);
        m_quickWeaponAbilities[i] = ReadUint16LE(p + 0x094 + 2 * i);
    }
    for (INT i = 0; i < NUM_QUICK_SPELLS; i++) {
        memcpy(m_quickSpells[i], p + 0x09C + 8 * i, 8);
    }
    // Again two arrays, each with room for three entries: 0x0B4 to 0x0B9 and 0x0BA to 0x0BF.
    for (INT i = 0; i < NUM_QUICK_ITEMS; i++) {
        m_quickItemSlots[i] = ReadUint16LE(p + 0x0B4 + 2 * i);
        m_quickItemAbilities[i] = ReadUint16LE(p + 0x0BA + 2 * i);
    }
    memcpy(m_name, p + 0x0C0, 32);
    m_nValueE0 = ReadUint32LE(p + 0x0E0);
    m_strStrongestKillName = ReadUint32LE(p + 0x0E4);
    m_nStrongestKillXPValue = ReadUint32LE(p + 0x0E8);
    m_nPreviousTimeWithParty = ReadUint32LE(p + 0x0EC);
    m_nJoinPartyTime = ReadUint32LE(p + 0x0F0);
    m_bWithParty = p[0x0F4];
    // These bytes are kept as read, whatever they hold, so that Write puts them back unchanged.
    m_aZero[0] = p[0x0F5];
    m_aZero[1] = p[0x0F6];
    m_nResRefFirstChar = p[0x0F7];
    m_nChapterKillsXPValue = ReadUint32LE(p + 0x0F8);
    m_nChapterKillsNumber = ReadUint32LE(p + 0x0FC);
    m_nGameKillsXPValue = ReadUint32LE(p + 0x100);
    m_nGameKillsNumber = ReadUint32LE(p + 0x104);
    // The names come first and the counts after all of them: entry 1 has its name at 0x110 and its
    // count at 0x12A.
    for (INT i = 0; i < NUM_STATS_SPELLS; i++) {
        memcpy(m_favouriteSpells[i], p + 0x108 + 8 * i, 8);
        m_favouriteSpellsCount[i] = ReadUint16LE(p + 0x128 + 2 * i);
    }
    for (INT i = 0; i < NUM_STATS_WEAPONS; i++) {
        memcpy(m_favouriteWeapons[i], p + 0x130 + 8 * i, 8);
        m_favouriteWeaponsCount[i] = ReadUint16LE(p + 0x150 + 2 * i);
    }
    memcpy(m_resRef158, p + 0x158, 8);
}

// The buffer must hold the full record. The stored creature offset and size go out as they are, so
// they must be brought up to date before this call.
void CGameSaveCharacter::Write(BYTE* p) const
{
    WriteUint16LE(p + 0x000, m_wFlags);
    WriteUint16LE(p + 0x002, m_wPartyPosition);
    WriteUint32LE(p + 0x004, m_nCreatureOffset);
    WriteUint32LE(p + 0x008, m_nCreatureSize);
    memcpy(p + 0x00C, m_creatureResRef, 8);
    WriteUint32LE(p + 0x014, m_nFacing);
    memcpy(p + 0x018, m_areaName, 8);
    WriteUint16LE(p + 0x020, m_posX);
    WriteUint16LE(p + 0x022, m_posY);
    WriteUint16LE(p + 0x024, m_viewX);
    WriteUint16LE(p + 0x026, m_viewY);
    WriteUint16LE(p + 0x028, m_nModalState);
    WriteUint16LE(p + 0x02A, m_nStatusWord);
    for (INT i = 0; i < 24; i++) {
        WriteUint32LE(p + 0x02C + 4 * i, m_aTable[i]);
    }
    for (INT i = 0; i < NUM_QUICK_WEAPONS; i++) {
        WriteUint16LE(p + 0x08C + 2 * i, m_quickWeaponSlots[i]);
        WriteUint16LE(p + 0x094 + 2 * i, m_quickWeaponAbilities[i]);
    }
    for (INT i = 0; i < NUM_QUICK_SPELLS; i++) {
        memcpy(p + 0x09C + 8 * i, m_quickSpells[i], 8);
    }
    for (INT i = 0; i < NUM_QUICK_ITEMS; i++) {
        WriteUint16LE(p + 0x0B4 + 2 * i, m_quickItemSlots[i]);
        WriteUint16LE(p + 0x0BA + 2 * i, m_quickItemAbilities[i]);
    }
    memcpy(p + 0x0C0, m_name, 32);
    WriteUint32LE(p + 0x0E0, m_nValueE0);
    WriteUint32LE(p + 0x0E4, m_strStrongestKillName);
    WriteUint32LE(p + 0x0E8, m_nStrongestKillXPValue);
    WriteUint32LE(p + 0x0EC, m_nPreviousTimeWithParty);
    WriteUint32LE(p + 0x0F0, m_nJoinPartyTime);
    p[0x0F4] = m_bWithParty;
    p[0x0F5] = m_aZero[0];
    p[0x0F6] = m_aZero[1];
    p[0x0F7] = m_nResRefFirstChar;
    WriteUint32LE(p + 0x0F8, m_nChapterKillsXPValue);
    WriteUint32LE(p + 0x0FC, m_nChapterKillsNumber);
    WriteUint32LE(p + 0x100, m_nGameKillsXPValue);
    WriteUint32LE(p + 0x104, m_nGameKillsNumber);
    for (INT i = 0; i < NUM_STATS_SPELLS; i++) {
        memcpy(p + 0x108 + 8 * i, m_favouriteSpells[i], 8);
        WriteUint16LE(p + 0x128 + 2 * i, m_favouriteSpellsCount[i]);
    }
    for (INT i = 0; i < NUM_STATS_WEAPONS; i++) {
        memcpy(p + 0x130 + 8 * i, m_favouriteWeapons[i], 8);
        WriteUint16LE(p + 0x150 + 2 * i, m_favouriteWeaponsCount[i]);
    }
    memcpy(p + 0x158, m_resRef158, 8);
}
