// CVVCHash: the drawing level and two flag words of a fixed set of spell animations, by VVC
// name. Every visual-effect cell looks its own name up when it is built: a cell is drawn only
// while its level is at least the game's minimum effect level, and the owning visual effect
// collects the second flag word. A name that is not in the table has level 0 and no flags.
//
// An open-addressing table: a name's slot comes from CVVCHash::Hash, collisions probe forward one
// entry at a time (wrapping), an entry whose name is empty is free, and a full table doubles its
// size. Entries are never removed. The game object builds the table with the 19 default rows.
//
// Threads: filled on construction; read by the game loop when cells are built.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

struct CVVCHashEntry {
    CResRef m_name;
    WORD m_nLevel = 0;
    DWORD m_dwFlags1 = 0;
    DWORD m_dwFlags2 = 0;
};

class CVVCHash {
public:
    static constexpr LONG INITIAL_SIZE = 100;

    // 100 free entries, then the default rows.
    CVVCHash();
    ~CVVCHash();
    CVVCHash(const CVVCHash&) = delete;
    CVVCHash& operator=(const CVVCHash&) = delete;

    // Enters the default rows in their order.
    void AddDefaults();
    // Enters the row of the entry's name (upper case), or overwrites the row already there: TRUE.
    // FALSE for an empty name, and FALSE when the table was full: it then doubles its size and
    // the row is stored in the larger table all the same.
    BOOL Add(const CVVCHashEntry& entry);
    // The row whose 8 name bytes equal the name's exactly, or null.
    const CVVCHashEntry* Find(const CResRef& name) const;
    // Replaces the entries by nNewSize free ones and enters every occupied old entry again.
    void Resize(LONG nNewSize);
    // The name's first slot.
    LONG Hash(const CResRef& name) const;

    LONG GetSize() const { return m_nSize; }

private:
    // The first slot, from the hash on, that is free or holds the name; -1 when there is none.
    LONG Probe(const CResRef& name) const;

    CVVCHashEntry* m_pEntries;
    LONG m_nSize;
};
