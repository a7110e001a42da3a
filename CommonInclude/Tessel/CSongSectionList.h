// CSongSectionList: which song, section and section offset each byte position of a music stream's
// buffer came from. A singly linked list of ranges in ascending order of start, without overlaps;
// a new range replaces whatever it covers (ranges around it are split or cut).
//
// Owned by its stream (the sound library creates it with the sample); used with the library lock
// held.
#pragma once

#include "PlTypes.h"

class CSongSectionList {
public:
    struct CRange {
        INT nSong;
        INT nSection; // negative: the tag or finished state of the music player
        INT nStart; // first byte position in the stream's buffer
        INT nSize;
        INT nOffset; // byte offset in the section's decoded audio that corresponds to nStart
        CRange* pNext;
    };

    CSongSectionList();
    virtual ~CSongSectionList();

    CSongSectionList(const CSongSectionList&) = delete;
    CSongSectionList& operator=(const CSongSectionList&) = delete;

    void Clear();
    // Inserts [nStart, nStart + nSize - 1]; a size of 0 or less inserts nothing.
    void Insert(INT nSong, INT nSection, INT nStart, INT nSize, INT nOffset);
    // The song at the position; -1 when no range holds it or the range's section is negative.
    INT GetSongAt(INT nPosition) const;
    // The section at the position; -1 when no range holds it.
    INT GetSectionAt(INT nPosition) const;
    // position - start + offset of the range that holds it; -1 when none.
    INT GetOffsetAt(INT nPosition) const;
    // Writes the ranges to the debug output when it is on (it is off in this build).
    void Dump() const;
    // The first range (read-only walk for tests and the dump).
    const CRange* GetHead() const { return m_pHead; }

private:
    const CRange* Find(INT nPosition) const;

    CRange* m_pHead;
};

// Plain forwarders for the C-style modules; a null list does nothing and answers -1.
CSongSectionList* SongSectionListCreate();
void SongSectionListDestroy(CSongSectionList* pList);
void SongSectionListClear(CSongSectionList* pList);
void SongSectionListInsert(CSongSectionList* pList, INT nSong, INT nSection, INT nStart, INT nSize, INT nOffset);
INT SongSectionListGetSongAt(const CSongSectionList* pList, INT nPosition);
INT SongSectionListGetSectionAt(const CSongSectionList* pList, INT nPosition);
INT SongSectionListGetOffsetAt(const CSongSectionList* pList, INT nPosition);
void SongSectionListDump(const CSongSectionList* pList);
