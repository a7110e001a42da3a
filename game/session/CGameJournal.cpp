// CGameJournal (TEMPORARY (the session-completion issue); see the header).
#include "CGameJournal.h"

#include "CGameSaveJournalEntry.h"

void CGameJournal::Clear()
{
    for (std::vector<SEntry>& chapter : m_aChapters) {
        chapter.clear();
    }
}

DWORD CGameJournal::GetEntryCount() const
{
    size_t n = 0;
    for (const std::vector<SEntry>& chapter : m_aChapters) {
        n += chapter.size();
    }
    return static_cast<DWORD>(n);
}

void CGameJournal::Marshal(CGameSaveJournalEntry* pOut) const
{
    for (INT nChapter = 0; nChapter < NUM_CHAPTERS; nChapter++) {
        for (const SEntry& entry : m_aChapters[nChapter]) {
            pOut->m_strText = static_cast<DWORD>(entry.m_strText);
            pOut->m_time = entry.m_time;
            pOut->m_chapter = static_cast<BYTE>(nChapter);
            pOut->m_nUnreadMask = entry.m_nUnreadMask;
            pOut->m_type = static_cast<BYTE>(entry.m_type);
            pOut->m_nCharacterMask = entry.m_nCharacterMask;
            pOut++;
        }
    }
}

BOOL CGameJournal::Unmarshal(const CGameSaveJournalEntry* pIn, DWORD nCount)
{
    for (DWORD i = 0; i < nCount; i++) {
        if (pIn[i].m_chapter >= NUM_CHAPTERS) {
            return FALSE;
        }
    }
    for (DWORD i = 0; i < nCount; i++) {
        SEntry entry;
        entry.m_strText = static_cast<STRREF>(pIn[i].m_strText);
        entry.m_time = pIn[i].m_time;
        entry.m_type = pIn[i].m_type;
        entry.m_nCharacterMask = pIn[i].m_nCharacterMask != 0 ? pIn[i].m_nCharacterMask : 1;
        entry.m_nUnreadMask = static_cast<BYTE>(255 & pIn[i].m_nUnreadMask);
        m_aChapters[pIn[i].m_chapter].push_back(entry);
    }
    return TRUE;
}
