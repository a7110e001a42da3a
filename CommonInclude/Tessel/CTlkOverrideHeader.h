// CTlkOverrideHeader: the header file of the talk-table override pair and its entry table.
//
// Header file (little-endian):
//     0   4  "TLK "
//     4   4  u32 1 in a pair made new; otherwise carried over from the header last read
//     8   4  u32 0, not examined when read
//    12   4  u32 number of entries
//    16   4  u32 0, not examined when read
//    20  28 × n  entries, in the order of the table's slots:
//          0   4  u32 strref
//          4   4  u32 flags: 1 text, 2 sound (0x8000 removed: in memory only, never written)
//          8   8  sound resource name, raw (meaningless without the sound flag)
//         16   4  u32 volume variance
//         20   4  u32 pitch variance
//         24   4  u32 offset of the text's first block in the text file (with the text flag)
//
// The entries live in memory in an open-addressed table (linear probing from strref mod size,
// with wrap-around). A removed entry keeps its slot, marked removed, so no probe chain is ever cut.
// A full table grows by one slot per insertion. The table reaches the file only through Marshal.
//
// The object owns its entries. It is used only under the lock of its CTlkTableOverride.
#pragma once

#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CFile.h"

struct TLK_OVERRIDE_HEADER {
    BYTE szSignature[4];
    DWORD nField4;
    DWORD nReserved1;
    DWORD nEntries;
    DWORD nReserved2;
};

struct TLK_OVERRIDE_ENTRY {
    DWORD strref;
    DWORD flags;
    BYTE soundResRef[8];
    DWORD volumeVariance;
    DWORD pitchVariance;
    DWORD offset;
};

static_assert(sizeof(TLK_OVERRIDE_HEADER) == 20, "the override header is 20 bytes in the file");
static_assert(sizeof(TLK_OVERRIDE_ENTRY) == 28, "an override entry is 28 bytes in the file");

class CTlkOverrideHeader : public CFile {
public:
    static constexpr DWORD HEADER_SIZE = 20;
    static constexpr DWORD ENTRY_SIZE = 28;
    // Slots of a new object, and the least number of slots of a table read from a file.
    static constexpr DWORD INITIAL_SLOTS = 60;
    static constexpr DWORD MIN_LOADED_SLOTS = 150;
    // The in-memory mark of a removed entry (CTlkTableOverride::FLAG_REMOVED).
    static constexpr DWORD FLAG_REMOVED = 0x8000;

    CTlkOverrideHeader();
    ~CTlkOverrideHeader() override;

    // The header file is open (the flag of this class, set by the pair).
    BOOL IsOpen() const { return m_bOpen; }

    // Reads the open file into a new table. An empty file gives an empty table of 150 slots
    // (m_header kept). A short header or another signature is logged and gives an empty table of
    // 150 slots (FALSE). A count larger than the whole entries present is logged and cut; the
    // table gets count × 1.5 slots, at least 150. FALSE also when the file cannot be read.
    BOOL Unmarshal();
    // Writes every live entry, in slot order, and the header with their count; cuts the file to
    // 20 + 28 × count bytes. Removed entries stay in memory. FALSE when a write fails.
    BOOL Marshal();

    // Puts the entry (now owned) into its slot: the first empty slot from its home, or the slot of
    // an entry with the same strref (that entry is deleted). A full table grows by one slot and the
    // entry takes the new last slot. TRUE when a slot was found without growing.
    BOOL Insert(TLK_OVERRIDE_ENTRY* pEntry);
    // The live entry of strref; null when there is none or it is marked removed.
    TLK_OVERRIDE_ENTRY* Find(STRREF strref) const;
    // Deletes every entry and leaves an empty table of nSlots slots.
    void Reset(DWORD nSlots);
    // Deletes every entry (the slots stay, empty).
    void FreeEntries();

    // Bytes of an entry in the file and back, field by field.
    static void ReadEntry(const BYTE* pBytes, TLK_OVERRIDE_ENTRY& entry);
    static void WriteEntry(const TLK_OVERRIDE_ENTRY& entry, BYTE* pBytes);

    BYTE m_bOpen;
    TLK_OVERRIDE_ENTRY** m_pTable;
    DWORD m_nTableSize;
    TLK_OVERRIDE_HEADER m_header;

private:
    // The table one slot larger, with the entry in the new last slot.
    BOOL Grow(TLK_OVERRIDE_ENTRY* pEntry);
    // One log line about the file's bytes at nOffset.
    void LogBadFile(const char* szProblem, DWORD nOffset) const;

    CTlkOverrideHeader(const CTlkOverrideHeader&) = delete;
    CTlkOverrideHeader& operator=(const CTlkOverrideHeader&) = delete;
};
