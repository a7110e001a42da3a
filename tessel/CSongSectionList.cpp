/*
 * Keeps a singly linked list of position ranges, each tagged with a song, a section and an offset,
 * and answers which one covers a given position. Insert lets the newest range win: it trims,
 * splits or deletes what it overlaps, then links the new range in by start, so the list stays
 * sorted and free of overlaps. The lookups go through Find, which relies on that. The plain
 * functions at the end wrap the class for callers that hold a pointer, and they accept null:
 * changes do nothing and lookups give -1.
 */
#include "CSongSectionList.h"

#include <cstdio>

namespace {

// The debug dump is compiled in but off in this build.
constexpr BOOL SONGSECTIONLIST_DEBUG = FALSE;

} // namespace

CSongSectionList::CSongSectionList()
    : m_pHead(nullptr)
{
}

CSongSectionList::~CSongSectionList()
{
    Clear();
}

void CSongSectionList::Clear()
{
    while (m_pHead != nullptr) {
        CRange* pNext = m_pHead->pNext;
        delete m_pHead;
        m_pHead = pNext;
    }
}

void CSongSectionList::Insert(INT nSong, INT nSection, INT nStart, INT nSize, INT nOffset)
{
    if (nSize <= 0) {
        return;
    }
    // The new range [b, e]; 64-bit so that ranges near the top of the int range cannot overflow.
    const LONGLONG b = nStart;
    // Both ends are inclusive: a start of 100 and a size of 50 give e = 149.
    const LONGLONG e = static_cast<LONGLONG>(nStart) + nSize - 1;

    CRange** ppLink = &m_pHead;
    while (*ppLink != nullptr) {
        CRange* pRange = *ppLink;
        const LONGLONG h = pRange->nStart;
        const LONGLONG f = h + pRange->nSize - 1;
        if (h == b && pRange->nSize == nSize) {
            *ppLink = pRange->pNext;
            delete pRange;
            continue;
        }
        // Strictly inside on both sides. With [0, 99] at offset 0 and a new [40, 59], the old
        // range shrinks to [0, 39] and the second piece is [60, 99] at offset 60.
        if (h < b && e < f) {
            // Split around the new range: the second piece carries on where the new one ends.
            CRange* pSecond = new CRange;
            pSecond->nSong = pRange->nSong;
            pSecond->nSection = pRange->nSection;
            pSecond->nStart = static_cast<INT>(e + 1);
            pSecond->nSize = static_cast<INT>(f - e);
            pSecond->nOffset = static_cast<INT>(pRange->nOffset + (e + 1 - h));
            pSecond->pNext = pRange->pNext;
            pRange->nSize = static_cast<INT>(b - h);
            pRange->pNext = pSecond;
            ppLink = &pSecond->pNext;
            continue;
        }
        LONGLONG nNewStart = h;
        LONGLONG nNewSize = pRange->nSize;
        LONGLONG nNewOffset = pRange->nOffset;
        // The head is covered, so the start moves past the new range and the offset moves with it.
        // [50, 99] at offset 10 against a new [40, 59] becomes [60, 99] at offset 20.
        if (h >= b && h <= e) {
            const LONGLONG nCut = e + 1 - h;
            nNewStart = e + 1;
            nNewSize -= nCut;
            nNewOffset += nCut;
        }
        const LONGLONG nEnd = nNewStart + nNewSize - 1;
        // The tail is covered: [20, 49] against [40, 59] keeps 20 positions, [20, 39]. The end is
        // worked out after the head cut, so a range covered completely comes out with a size of
        // zero or less and is deleted below.
        if (nEnd >= b && nEnd <= e) {
            nNewSize = b - nNewStart;
        }
        if (nNewSize <= 0) {
            *ppLink = pRange->pNext;
            delete pRange;
            continue;
        }
        pRange->nStart = static_cast<INT>(nNewStart);
        pRange->nSize = static_cast<INT>(nNewSize);
        pRange->nOffset = static_cast<INT>(nNewOffset);
        ppLink = &pRange->pNext;
    }

    CRange* pNew = new CRange { nSong, nSection, nStart, nSize, nOffset, nullptr };
    ppLink = &m_pHead;
    // After the trimming, a remaining range that starts at or before e lies wholly before the new
    // one, so this finds the sorted place.
    while (*ppLink != nullptr && (*ppLink)->nStart <= e) {
        ppLink = &(*ppLink)->pNext;
    }
    pNew->pNext = *ppLink;
    *ppLink = pNew;
}

// The end is exclusive and summed in 64 bits. Since ranges do not overlap, the first match is the
// only one.
const CSongSectionList::CRange* CSongSectionList::Find(INT nPosition) const
{
    for (const CRange* pRange = m_pHead; pRange != nullptr; pRange = pRange->pNext) {
        if (nPosition >= pRange->nStart
            && static_cast<LONGLONG>(nPosition) < static_cast<LONGLONG>(pRange->nStart) + pRange->nSize) {
            return pRange;
        }
    }
    return nullptr;
}

// A range with a negative section reports no song, while GetSectionAt still returns that negative
// section as stored.
INT CSongSectionList::GetSongAt(INT nPosition) const
{
    const CRange* pRange = Find(nPosition);
    return (pRange == nullptr || pRange->nSection < 0) ? -1 : pRange->nSong;
}

INT CSongSectionList::GetSectionAt(INT nPosition) const
{
    const CRange* pRange = Find(nPosition);
    return pRange == nullptr ? -1 : pRange->nSection;
}

// Distance into the range plus its stored offset: position 75 in a range that starts at 60 with
// offset 20 gives 35. A position that no range covers gives -1.
INT CSongSectionList::GetOffsetAt(INT nPosition) const
{
    const CRange* pRange = Find(nPosition);
    return pRange == nullptr
        ? -1
        : static_cast<INT>(static_cast<LONGLONG>(nPosition) - pRange->nStart + pRange->nOffset);
}

void CSongSectionList::Dump() const
{
    if (!SONGSECTIONLIST_DEBUG) {
        return;
    }
    for (const CRange* pRange = m_pHead; pRange != nullptr; pRange = pRange->pNext) {
        printf("Song: %d\tSection: %d\tStart: %d\tSize: %d\n", pRange->nSong, pRange->nSection, pRange->nStart,
            pRange->nSize);
    }
    printf("\n");
}

// The caller owns the list and gives it back through SongSectionListDestroy.
CSongSectionList* SongSectionListCreate()
{
    return new CSongSectionList;
}

void SongSectionListDestroy(CSongSectionList* pList)
{
    delete pList;
}

void SongSectionListClear(CSongSectionList* pList)
{
    if (pList != nullptr) {
        pList->Clear();
    }
}

void SongSectionListInsert(CSongSectionList* pList, INT nSong, INT nSection, INT nStart, INT nSize, INT nOffset)
{
    if (pList != nullptr) {
        pList->Insert(nSong, nSection, nStart, nSize, nOffset);
    }
}

INT SongSectionListGetSongAt(const CSongSectionList* pList, INT nPosition)
{
    return pList == nullptr ? -1 : pList->GetSongAt(nPosition);
}

INT SongSectionListGetSectionAt(const CSongSectionList* pList, INT nPosition)
{
    return pList == nullptr ? -1 : pList->GetSectionAt(nPosition);
}

INT SongSectionListGetOffsetAt(const CSongSectionList* pList, INT nPosition)
{
    return pList == nullptr ? -1 : pList->GetOffsetAt(nPosition);
}

void SongSectionListDump(const CSongSectionList* pList)
{
    if (pList != nullptr) {
        pList->Dump();
    }
}
