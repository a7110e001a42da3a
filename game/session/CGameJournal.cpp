// CGameJournal (see the header).
#include "CGameJournal.h"

#include <algorithm>
#include <vector>

#include "CGameSaveJournalEntry.h"
#include "COmnGame.h"
#include "CScreenJournal.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CUIControlTextDisplay.h"
#include "SessionServices.h"
#include "CTlkTable.h"
#include "TsLog.h"

using namespace SessionServices;

namespace {

// The time text of an entry ("Day %d, %d hours" and the like).
constexpr STRREF STRREF_JOURNAL_TIME = 15980;
// The feedback line of a new entry.
constexpr WORD FEEDBACK_JOURNAL = 9;
// Colours of an entry's paragraph.
constexpr COLORREF JOURNAL_NAME_PLAIN = 0x004000;
// COLORREF keeps red in the lowest byte, so 0x212180 is red 0x80, green 0x21, blue 0x21: a dark
// red.
constexpr COLORREF JOURNAL_NAME_QUEST = 0x212180;
constexpr COLORREF JOURNAL_TEXT = 0x21212C;

// This and the next three helpers give null while g_pTavrelTessel is null, so callers can test one
// pointer instead of two.
COmnGame* Game() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

CTavrelMessage* Layer() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetTavrelMessage() : nullptr; }

CTlkTable* Tlk() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetTlkTable() : nullptr; }

CScreenJournal* JournalScreen() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineJournal : nullptr; }

// A client that is not applying the host's announcement: it asks the host and changes nothing.
BOOL ClientAsks()
{
    // FALSE for a host, in single player, and for a client while m_bInJournalAnnouncement is set;
    // that last case lets the announced change through and keeps it from being sent back to the
    // host. A client without a message layer still gets TRUE.
    return IsClient() && (Layer() == nullptr || !Layer()->m_bInJournalAnnouncement);
}

BYTE LocalPartyMask()
{
    COmnGame* pGame = Game();
    // Without a game the mask is 0, which shares no bit with any entry, so nothing counts as
    // visible.
    return pGame != nullptr ? pGame->GetLocalPartyMask() : 0;
}

void ErrLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_errFile, sLine);
}

// The result of Fetch is not looked at: on a miss, or without a table, the caller gets whatever
// text str holds.
CString FetchText(STRREF strText)
{
    STR_RES str;
    if (CTlkTable* pTlk = Tlk()) {
        pTlk->Fetch(strText, str);
    }
    return str.szText;
}

// Asks the override table alone, so TRUE means the strref has a text there. It also implies that
// Tlk() is not null, which the callers that go on to Remove depend on.
BOOL OverrideHasText(STRREF strText)
{
    CTlkTable* pTlk = Tlk();
    if (pTlk == nullptr || strText == STRREF_NOSTRREF) {
        return FALSE;
    }
    STR_RES str;
    return pTlk->m_cOverride.Fetch(strText, str);
}

void OverrideSet(STRREF strText, const CString& sText)
{
    if (CTlkTable* pTlk = Tlk()) {
        STR_RES str;
        str.szText = sText;
        pTlk->m_cOverride.Add(strText, str);
    }
}

// The override table picks the strref here, while OverrideSet writes under one that is already
// known. STRREF_NOSTRREF comes back when there is no table.
STRREF OverrideAddNew(const CString& sText)
{
    CTlkTable* pTlk = Tlk();
    if (pTlk == nullptr) {
        return STRREF_NOSTRREF;
    }
    STR_RES str;
    str.szText = sText;
    return pTlk->m_cOverride.AddNew(str);
}

// Whether an entry's type belongs to a kind (1 flag 1, 2 flag 2, 3 flag 4, 4 type 0; 0 any).
BOOL KindMatches(WORD type, BYTE kind)
{
    // The first three kinds test one bit, so a type with both quest flags matches KIND_QUESTS and
    // KIND_DONE. Plain means no flag at all and needs equality.
    switch (kind) {
    case CGameJournal::KIND_QUESTS:
        return (type & CGameJournalEntry::TYPE_QUEST) != 0;
    case CGameJournal::KIND_DONE:
        return (type & CGameJournalEntry::TYPE_QUEST_DONE) != 0;
    case CGameJournal::KIND_THIRD:
        return (type & CGameJournalEntry::TYPE_THIRD) != 0;
    case CGameJournal::KIND_PLAIN:
        return type == CGameJournalEntry::TYPE_PLAIN;
    default:
        return TRUE;
    }
}

// The text up to its first line break.
CString SortKey(const CString& sText)
{
    // Starts as the full length, so a text without a break is its own key. "Lost ring\r\nFind it"
    // gives "Lost ring"; a text that begins with a break gives an empty key.
    INT nEnd = sText.GetLength();
    for (INT n = 0; n < sText.GetLength(); n++) {
        if (sText[n] == '\r' || sText[n] == '\n') {
            nEnd = n;
            break;
        }
    }
    return sText.Left(nEnd);
}

} // namespace

// ---- CGameJournalEntry ----

CGameJournalEntry::CGameJournalEntry(STRREF strText, DWORD time, WORD type)
    : m_strText(strText)
    , m_time(time)
    , m_type(type)
    , m_nCharacterMask(255)
    , m_nUnreadMask(255)
{
}

// Adds one entry to the display as a coloured name and a body. A plain entry has its time as the
// name; a quest has its first line as the name and the time at the start of the body. The returned
// position belongs to the entry's paragraph, and DisplayChapter uses it to scroll.
POSITION CGameJournalEntry::Display(CUIControlTextDisplay* pText) const
{
    const CString sText = FetchText(m_strText);
    CString sTime;
    CTimerWorld::GetCurrentTimeString(m_time, STRREF_JOURNAL_TIME, sTime);
    CString sName;
    CString sBody;
    // Compares whole values, not bits: a type that combines flags takes the layout with the time
    // as its name.
    const BOOL bQuest = m_type == TYPE_QUEST || m_type == TYPE_QUEST_DONE;
    if (!bQuest) {
        sName = sTime;
        sBody = sText;
    } else {
        INT nBreak = -1;
        for (INT n = 0; n < sText.GetLength(); n++) {
            if (sText[n] == '\r' || sText[n] == '\n') {
                nBreak = n;
                break;
            }
        }
        // Mid(nBreak) keeps the break itself, which puts the time on a line of its own: "Lost
        // ring\nFind it" becomes the name "Lost ring" and the body time + "\nFind it". Without a
        // break the name stays empty and the text follows the time directly.
        if (nBreak >= 0) {
            sName = sText.Left(nBreak);
            sBody = sTime + sText.Mid(nBreak);
        } else {
            sBody = sTime + sText;
        }
    }
    const POSITION pos
        = pText->DisplayString(sName, sBody, bQuest ? JOURNAL_NAME_QUEST : JOURNAL_NAME_PLAIN, JOURNAL_TEXT, -1, FALSE);
    // An empty paragraph follows as a spacer. pos was taken before it, so the caller does not get
    // the spacer's position.
    pText->DisplayString(CString(), CString(), pText->m_rgbNameColor, pText->m_rgbTextColor, -1, FALSE);
    return pos;
}

// ---- CGameJournal ----

CGameJournal::CGameJournal()
{
    // Every chapter gets a list at once and keeps it until the destructor, which is why the other
    // methods use m_aChapters[n] without a null test.
    for (CEntryList*& pChapter : m_aChapters) {
        pChapter = new CEntryList(10);
    }
}

CGameJournal::~CGameJournal()
{
    // The lists hold bare pointers and the journal owns the entries, so these are deleted before
    // the lists that lead to them.
    Clear();
    for (CEntryList*& pChapter : m_aChapters) {
        delete pChapter;
        pChapter = nullptr;
    }
}

// Empties the lists but keeps them, so the journal can be filled again. Override strings that
// entries refer to stay in their table.
void CGameJournal::Clear()
{
    for (CEntryList* pChapter : m_aChapters) {
        while (!pChapter->IsEmpty()) {
            delete pChapter->RemoveHead();
        }
    }
}

// Chapter numbers arrive from the game, the screen and other machines. Clamping makes them usable
// as an index: -1 becomes 0, and NUM_CHAPTERS becomes the last chapter.
INT CGameJournal::ClampChapter(LONG nChapter)
{
    return static_cast<INT>(std::clamp<LONG>(nChapter, 0, NUM_CHAPTERS - 1));
}

INT CGameJournal::ShownChapter()
{
    CScreenJournal* pScreen = JournalScreen();
    return pScreen != nullptr ? ClampChapter(pScreen->m_nChapter) : 0;
}

// nIndex counts every entry of the chapter, whatever its mask. VisibleEntryPosition counts
// differently, so the two kinds of index must not be mixed. nChapter must already be in range.
CGameJournalEntry* CGameJournal::EntryAt(INT nChapter, INT nIndex) const
{
    if (nIndex < 0 || nIndex >= m_aChapters[nChapter]->GetCount()) {
        return nullptr;
    }
    return m_aChapters[nChapter]->GetAt(m_aChapters[nChapter]->FindIndex(nIndex));
}

// nIndex is zero-based and counts just the entries that share a bit with the mask. With entry
// masks 1, 2, 1 and mask 1, index 1 is the third entry. A negative or too large index gives null.
POSITION CGameJournal::VisibleEntryPosition(INT nChapter, INT nIndex, BYTE nCharacterMask) const
{
    INT nSeen = 0;
    POSITION pos = m_aChapters[nChapter]->GetHeadPosition();
    while (pos != nullptr) {
        // GetNext moves pos on to the following entry, so the position of the current one has to
        // be saved first.
        const POSITION posThis = pos;
        CGameJournalEntry* pEntry = m_aChapters[nChapter]->GetNext(pos);
        if ((pEntry->m_nCharacterMask & nCharacterMask) == 0) {
            continue;
        }
        if (nSeen == nIndex) {
            return posThis;
        }
        nSeen++;
    }
    return nullptr;
}

void CGameJournal::RefillScreen(INT nChapter)
{
    CScreenJournal* pScreen = JournalScreen();
    // The order of the tests matters: JournalScreen() is null whenever g_pTavrelTessel is, so the
    // pScreen test protects the access to m_pActiveEngine. A chapter that is not on display needs
    // no redraw.
    if (!InSession() || pScreen == nullptr || g_pTavrelTessel->m_pActiveEngine != pScreen
        || ClampChapter(pScreen->m_nChapter) != nChapter) {
        return;
    }
    if (CUIControlTextDisplay* pText = pScreen->GetTextDisplay()) {
        // Kind 0 makes DisplayChapter fall back on the display mode chosen on the screen.
        DisplayChapter(pScreen->m_nChapter, pText, 0);
    }
}

// Stamps the entry with the current chapter and game time; without a game both are 0.
void CGameJournal::AddEntry(STRREF strText, WORD type)
{
    COmnGame* pGame = Game();
    const LONG nChapter = pGame != nullptr ? pGame->GetCurrentChapter() : 0;
    const DWORD time = pGame != nullptr ? static_cast<DWORD>(pGame->m_worldTime.m_gameTime) : 0;
    AddEntryToChapter(strText, ClampChapter(nChapter), time, type);
}

// A host announces and then changes its own journal. A client that asks sends the request and
// returns; its journal changes when it applies the host's announcement. Single player goes
// straight to the change.
void CGameJournal::AddEntryToChapter(STRREF strText, INT nChapter, DWORD time, WORD type)
{
    nChapter = ClampChapter(nChapter);
    // The announcement precedes the search for an existing entry, so a mere change of type reaches
    // the clients as well.
    if (IsHost()) {
        Layer()->SendJournalAddEntryAnnouncement(strText, nChapter, static_cast<LONG>(time), type);
    } else if (ClientAsks()) {
        if (Layer() != nullptr) {
            Layer()->SendJournalAddEntryToServer(strText, nChapter, static_cast<LONG>(time), type);
        }
        return;
    }
    // All chapters are searched, not just the requested one, which keeps a strref from appearing
    // twice in the journal.
    for (CEntryList* pChapter : m_aChapters) {
        POSITION pos = pChapter->GetHeadPosition();
        while (pos != nullptr) {
            CGameJournalEntry* pEntry = pChapter->GetNext(pos);
            if (pEntry->IsSameEntry(strText)) {
                // Present already: only a new type changes it, and the requested chapter is
                // ordered again (the entry stays where it is).
                if (pEntry->m_type != type) {
                    pEntry->m_type = type;
                    SortChapter(nChapter);
                }
                return;
            }
        }
    }
    m_aChapters[nChapter]->AddTail(new CGameJournalEntry(strText, time, type));
    SortChapter(nChapter);
    if (!IsClient()) {
        if (COmnGame* pGame = Game()) {
            pGame->FeedBack(FEEDBACK_JOURNAL, static_cast<LONG>(strText));
        }
    }
    RefillScreen(nChapter);
}

// Looks in the shown chapter alone and stops at the first entry with this strref. A client that
// asks changes its own entry too, besides telling the host.
void CGameJournal::SetQuestDone(STRREF strText)
{
    CEntryList* pChapter = m_aChapters[ShownChapter()];
    POSITION pos = pChapter->GetHeadPosition();
    while (pos != nullptr) {
        CGameJournalEntry* pEntry = pChapter->GetNext(pos);
        if (!pEntry->IsSameEntry(strText)) {
            continue;
        }
        // An entry that is already done, or is no quest, fails this test, so repeated calls send
        // nothing.
        if (pEntry->m_type == CGameJournalEntry::TYPE_QUEST) {
            pEntry->m_type = CGameJournalEntry::TYPE_QUEST_DONE;
            if (IsHost()) {
                Layer()->SendJournalQuestDoneAnnouncement(strText);
            } else if (ClientAsks() && Layer() != nullptr) {
                Layer()->SendJournalQuestDoneToServer(strText);
            }
        }
        return;
    }
}

// Searches all chapters and stops at the first match. Messages go out after a match, so an unknown
// strref causes no traffic. The entry's text is left in the string tables.
void CGameJournal::RemoveEntry(STRREF strText)
{
    for (CEntryList* pChapter : m_aChapters) {
        POSITION pos = pChapter->GetHeadPosition();
        while (pos != nullptr) {
            const POSITION posThis = pos;
            CGameJournalEntry* pEntry = pChapter->GetNext(pos);
            if (!pEntry->IsSameEntry(strText)) {
                continue;
            }
            if (IsHost()) {
                Layer()->SendJournalRemoveEntryAnnouncement(strText);
            } else if (ClientAsks() && Layer() != nullptr) {
                Layer()->SendJournalRemoveEntryToServer(strText);
            }
            // RemoveAt unlinks the pointer but does not free the entry, hence the delete. pEntry
            // was read earlier, so it is still valid here.
            pChapter->RemoveAt(posThis);
            delete pEntry;
            return;
        }
    }
}

// STRREF_NOSTRREF says that the text has no string yet. The local party's mask decides who will
// see the entry.
BOOL CGameJournal::AddUserEntry(const CString& text, INT nPosition, WORD type)
{
    COmnGame* pGame = Game();
    const LONG nChapter = pGame != nullptr ? pGame->GetCurrentChapter() : 0;
    const DWORD time = pGame != nullptr ? static_cast<DWORD>(pGame->m_worldTime.m_gameTime) : 0;
    return InsertUserEntry(text, nPosition, ClampChapter(nChapter), time, LocalPartyMask(), type, STRREF_NOSTRREF);
}

// TRUE means that an entry was inserted in this journal. A client that asks gets FALSE even though
// its request went out, as do an empty text and a strref already in use.
BOOL CGameJournal::InsertUserEntry(const CString& text, INT nPosition, INT nChapter, DWORD time,
    BYTE nCharacterMask, WORD type, STRREF strRef)
{
    if (text.IsEmpty()) {
        return FALSE;
    }
    // A player's entry names a new override string: one that an entry already has (a repeated or
    // forged request or announcement) would put the strref in the journal twice.
    if (strRef != STRREF_NOSTRREF) {
        for (CEntryList* pList : m_aChapters) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                if (pList->GetNext(pos)->IsSameEntry(strRef)) {
                    ErrLine("CGameJournal::InsertUserEntry: the strref is in the journal already, entry dropped");
                    return FALSE;
                }
            }
        }
    }
    nChapter = ClampChapter(nChapter);
    if (IsHost()) {
        // The string is made before the announcement so that the host can name it and all machines
        // file the text under the same strref. In single player it is made further down.
        if (strRef == STRREF_NOSTRREF) {
            strRef = OverrideAddNew(text);
        }
        Layer()->SendJournalUserEntryAnnouncement(
            text, nCharacterMask, nChapter, static_cast<LONG>(time), nPosition, type, strRef);
    } else if (IsClient()) {
        if (ClientAsks()) {
            if (Layer() != nullptr) {
                Layer()->SendJournalUserEntryToServer(
                    text, nCharacterMask, nChapter, static_cast<LONG>(time), nPosition, type, strRef);
            }
            return FALSE;
        }
        // A client never makes override strings of its own: the host's announcement names one.
        if (strRef == STRREF_NOSTRREF) {
            ErrLine("CGameJournal::InsertUserEntry: NO STRREF FOR JNL ON CLNT, entry dropped");
            return FALSE;
        }
    }
    // The place: before the first entry past nPosition entries that the mask sees, else the end.
    CEntryList* pChapter = m_aChapters[nChapter];
    // nPosition is compared before the entry is counted. With entry masks 1, 2, 1, mask 1 and
    // nPosition 1, the first entry raises nSeen to 1 and the new one goes before the second. 0
    // means the head; a negative or too large value leaves posBefore null and means the tail.
    POSITION posBefore = nullptr;
    INT nSeen = 0;
    POSITION pos = pChapter->GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posThis = pos;
        CGameJournalEntry* pEntry = pChapter->GetNext(pos);
        if (nSeen == nPosition) {
            posBefore = posThis;
            break;
        }
        if ((pEntry->m_nCharacterMask & nCharacterMask) != 0) {
            nSeen++;
        }
    }
    // On a host the strref is set by now, and on a client the announcement brought it, so both
    // write the text under that number. A new one is drawn here in single player.
    if (strRef == STRREF_NOSTRREF) {
        strRef = OverrideAddNew(text);
    } else {
        OverrideSet(strRef, text);
    }
    CGameJournalEntry* pNew = new CGameJournalEntry(strRef, time, type);
    pNew->m_nCharacterMask = nCharacterMask;
    if (posBefore != nullptr) {
        pChapter->InsertBefore(posBefore, pNew);
    } else {
        pChapter->AddTail(pNew);
    }
    // A plain entry keeps the place just chosen. Any other type is ordered with its chapter, which
    // can move it away from nPosition.
    if (type != CGameJournalEntry::TYPE_PLAIN) {
        SortChapter(nChapter);
    }
    // Feedback and redraw are left out when the local party shares no bit with the entry's mask;
    // the entry is stored all the same.
    const BOOL bLocalSees = (LocalPartyMask() & nCharacterMask) != 0;
    if (bLocalSees && !IsClient()) {
        if (COmnGame* pGame = Game()) {
            pGame->FeedBack(FEEDBACK_JOURNAL, static_cast<LONG>(strRef));
        }
    }
    if (bLocalSees) {
        RefillScreen(nChapter);
    }
    return TRUE;
}

// nIndex counts the entries of the shown chapter that the local party can see, as ChangeEntry
// expects.
void CGameJournal::ChangeUserEntry(INT nIndex, const CString& text)
{
    ChangeEntry(nIndex, text, ShownChapter(), LocalPartyMask());
}

// Replaces the text of an entry, or removes the entry when the text is empty. nIndex counts the
// entries visible to nCharacterMask, so the mask must be that of the party which picked the entry,
// not of the machine that applies the change.
void CGameJournal::ChangeEntry(INT nIndex, const CString& text, INT nChapter, BYTE nCharacterMask)
{
    nChapter = ClampChapter(nChapter);
    // The index comes from the screen or from another machine: it must name an entry before
    // anything is announced or changed.
    const POSITION pos = VisibleEntryPosition(nChapter, nIndex, nCharacterMask);
    if (pos == nullptr) {
        CString sLine;
        sLine.Format("CGameJournal::ChangeEntry: no entry %d among chapter %d's entries of mask %u, ignored", nIndex,
            nChapter, static_cast<unsigned>(nCharacterMask));
        ErrLine(sLine);
        return;
    }
    if (IsHost()) {
        Layer()->SendJournalChangeEntryAnnouncement(text, nCharacterMask, nChapter, nIndex);
    } else if (ClientAsks()) {
        if (Layer() != nullptr) {
            Layer()->SendJournalChangeEntryToServer(text, nCharacterMask, nChapter, nIndex);
        }
        return;
    }
    CEntryList* pChapter = m_aChapters[nChapter];
    CGameJournalEntry* pEntry = pChapter->GetAt(pos);
    // Copied now because the entry may be deleted before its type is needed.
    const WORD type = pEntry->m_type;
    // A new text goes under the old strref, so the entry keeps its time, type and masks.
    if (!text.IsEmpty()) {
        OverrideSet(pEntry->m_strText, text);
    } else {
        // An entry whose text is not in the override table has nothing to remove there. When the
        // test succeeds, Tlk() is known to be valid for the call below.
        if (OverrideHasText(pEntry->m_strText)) {
            Tlk()->m_cOverride.Remove(pEntry->m_strText);
        }
        pChapter->RemoveAt(pos);
        delete pEntry;
    }
    if (type == CGameJournalEntry::TYPE_PLAIN) {
        SortChapter(nChapter);
    }
    if ((LocalPartyMask() & nCharacterMask) != 0) {
        RefillScreen(nChapter);
    }
}

// Drops the override text while the entry and its strref stay. Plain entries are left alone.
// nIndex counts all entries of the shown chapter, and no message is sent.
void CGameJournal::RevertEntryText(INT nIndex)
{
    CGameJournalEntry* pEntry = EntryAt(ShownChapter(), nIndex);
    if (pEntry == nullptr || pEntry->m_type == CGameJournalEntry::TYPE_PLAIN) {
        return;
    }
    if (OverrideHasText(pEntry->m_strText)) {
        Tlk()->m_cOverride.Remove(pEntry->m_strText);
    }
}

// Copies the pointers out, orders them and rebuilds the list; the entries themselves are not
// copied or freed. A POSITION taken before the call must not be used after it. The order follows
// the sort setting of the journal screen, and goes by time when there is no screen.
void CGameJournal::SortChapter(INT nChapter)
{
    CEntryList* pChapter = m_aChapters[ClampChapter(nChapter)];
    const INT nCount = pChapter->GetCount();
    if (nCount < 2) {
        return;
    }
    std::vector<CGameJournalEntry*> aEntries;
    aEntries.reserve(static_cast<size_t>(nCount));
    POSITION pos = pChapter->GetHeadPosition();
    while (pos != nullptr) {
        aEntries.push_back(pChapter->GetNext(pos));
    }
    CScreenJournal* pScreen = JournalScreen();
    if (pScreen != nullptr && pScreen->m_nSortOrder == CScreenJournal::SORT_ALPHABETICAL) {
        // Each entry goes before the first one whose text (to its first line break, without
        // regard to case) compares greater, or equal with a later time: a stable order by text,
        // then time.
        struct SKeyed {
            CString sKey;
            CGameJournalEntry* pEntry;
        };
        // Keys are worked out once per entry, which spares a string lookup in every comparison of
        // the sort.
        std::vector<SKeyed> aKeyed;
        aKeyed.reserve(aEntries.size());
        for (CGameJournalEntry* pEntry : aEntries) {
            aKeyed.push_back({ SortKey(FetchText(pEntry->m_strText)), pEntry });
        }
        std::stable_sort(aKeyed.begin(), aKeyed.end(), [](const SKeyed& a, const SKeyed& b) {
            const int nCompare = a.sKey.CompareNoCase(b.sKey);
            return nCompare < 0 || (nCompare == 0 && a.pEntry->m_time < b.pEntry->m_time);
        });
        for (size_t n = 0; n < aKeyed.size(); n++) {
            aEntries[n] = aKeyed[n].pEntry;
        }
    } else {
        // Each entry goes before the first one of the same or a later time: by time, entries of
        // equal time in the reverse of their former order.
        std::reverse(aEntries.begin(), aEntries.end());
        // With A at time 5, B at 3 and C at 5, the reversal gives C, B, A, and the stable sort
        // then gives B, C, A.
        std::stable_sort(aEntries.begin(), aEntries.end(),
            [](const CGameJournalEntry* a, const CGameJournalEntry* b) { return a->m_time < b->m_time; });
    }
    // Frees the list's nodes but not the entries, which aEntries still holds.
    pChapter->RemoveAll();
    for (CGameJournalEntry* pEntry : aEntries) {
        pChapter->AddTail(pEntry);
    }
}

// Refills the display with the chapter's entries that the local party can see and that match the
// kind, in list order, then sets the scroll position.
void CGameJournal::DisplayChapter(INT nChapter, CUIControlTextDisplay* pText, BYTE kind)
{
    if (pText == nullptr) {
        return;
    }
    nChapter = ClampChapter(nChapter);
    pText->RemoveAll();
    CScreenJournal* pScreen = JournalScreen();
    // 0 and values past KIND_PLAIN mean that the caller has no choice of its own. If there is no
    // screen either, kind is 0 and KindMatches lets every type through.
    if (kind == 0 || kind > KIND_PLAIN) {
        kind = pScreen != nullptr ? pScreen->m_nDisplayMode : 0;
    }
    const INT nFirst = pScreen != nullptr ? pScreen->m_nSelectedNote : -1;
    const BYTE nMask = LocalPartyMask();
    INT nShown = 0;
    POSITION posFirst = nullptr;
    INT nLinesFromFirst = 0;
    POSITION pos = m_aChapters[nChapter]->GetHeadPosition();
    while (pos != nullptr) {
        CGameJournalEntry* pEntry = m_aChapters[nChapter]->GetNext(pos);
        if ((pEntry->m_nCharacterMask & nMask) == 0 || !KindMatches(pEntry->m_type, kind)) {
            continue;
        }
        const POSITION posParagraph = pEntry->Display(pText);
        // nShown counts the entries that passed both filters, so the selected note is a place
        // among the displayed paragraphs, not an index into the chapter. With -1 nothing matches,
        // posFirst stays null and the text scrolls to the bottom.
        if (nShown == nFirst) {
            posFirst = posParagraph;
        }
        if (posFirst != nullptr) {
            nLinesFromFirst += pText->GetItemValue(posParagraph);
        }
        nShown++;
    }
    if (posFirst != nullptr && nLinesFromFirst >= pText->GetLineCount() - pText->m_nVisibleLines) {
        pText->SetTopString(posFirst);
    } else {
        pText->ScrollToBottom();
    }
}

// Turns a place within one kind into an index for EntryAt. With types quest, plain, quest, nNth 1
// and KIND_QUESTS, the result is 2. Masks are not considered, in line with EntryAt.
INT CGameJournal::GetEntryIndex(INT nNth, BYTE kind, INT nChapter)
{
    // The SHOWN_CHAPTER marker is tested before clamping, which would turn a value outside the
    // range into a real chapter.
    nChapter = nChapter == SHOWN_CHAPTER ? ShownChapter() : ClampChapter(nChapter);
    INT nIndex = 0;
    INT nCount = 0;
    POSITION pos = m_aChapters[nChapter]->GetHeadPosition();
    while (pos != nullptr) {
        CGameJournalEntry* pEntry = m_aChapters[nChapter]->GetNext(pos);
        if (KindMatches(pEntry->m_type, kind)) {
            nCount++;
            if (nCount == nNth + 1) {
                return nIndex;
            }
        }
        nIndex++;
    }
    // Too few matches give the last index. An empty chapter gives -1, which EntryAt answers with
    // null.
    return m_aChapters[nChapter]->GetCount() - 1;
}

// Reading has a side effect: for an entry with the quest flag it also clears the unread bits of
// the local party. An index out of range gives an empty string.
CString CGameJournal::GetEntryText(INT nIndex)
{
    CGameJournalEntry* pEntry = EntryAt(ShownChapter(), nIndex);
    if (pEntry == nullptr) {
        return CString();
    }
    if ((pEntry->m_type & CGameJournalEntry::TYPE_QUEST) != 0) {
        // Other parties' bits stay: 0xFF with local mask 0x01 becomes 0xFE. The cast is there
        // because ~ works on an int.
        pEntry->m_nUnreadMask = static_cast<BYTE>(pEntry->m_nUnreadMask & ~LocalPartyMask());
    }
    return FetchText(pEntry->m_strText);
}

WORD CGameJournal::GetEntryType(INT nIndex)
{
    CGameJournalEntry* pEntry = EntryAt(ShownChapter(), nIndex);
    // An index out of range gives 0, the same value as a plain entry, so the result does not prove
    // that the entry exists.
    return pEntry != nullptr ? pEntry->m_type : 0;
}

// Uses the same time string as Display; the result is empty when there is no such entry.
CString CGameJournal::GetEntryTimeText(INT nIndex)
{
    CString sTime;
    CGameJournalEntry* pEntry = EntryAt(ShownChapter(), nIndex);
    if (pEntry != nullptr) {
        CTimerWorld::GetCurrentTimeString(pEntry->m_time, STRREF_JOURNAL_TIME, sTime);
    }
    return sTime;
}

// The test is on the string, not on the entry's type: an entry whose text was replaced through
// ChangeEntry counts as well.
BOOL CGameJournal::IsUserText(INT nIndex)
{
    CGameJournalEntry* pEntry = EntryAt(ShownChapter(), nIndex);
    return pEntry != nullptr && OverrideHasText(pEntry->m_strText);
}

// Counts all chapters whatever the masks, which is the number of records that Marshal writes.
DWORD CGameJournal::GetEntryCount() const
{
    DWORD n = 0;
    for (const CEntryList* pChapter : m_aChapters) {
        n += static_cast<DWORD>(pChapter->GetCount());
    }
    return n;
}

// pOut must have room for GetEntryCount() records, as no limit is checked here. Chapters are
// written in ascending order, with their entries in list order. Type is narrowed to a byte.
void CGameJournal::Marshal(CGameSaveJournalEntry* pOut) const
{
    for (INT nChapter = 0; nChapter < NUM_CHAPTERS; nChapter++) {
        POSITION pos = m_aChapters[nChapter]->GetHeadPosition();
        while (pos != nullptr) {
            const CGameJournalEntry* pEntry = m_aChapters[nChapter]->GetNext(pos);
            pOut->m_strText = static_cast<DWORD>(pEntry->m_strText);
            pOut->m_time = pEntry->m_time;
            pOut->m_chapter = static_cast<BYTE>(nChapter);
            pOut->m_nUnreadMask = pEntry->m_nUnreadMask;
            pOut->m_type = static_cast<BYTE>(pEntry->m_type);
            pOut->m_nCharacterMask = pEntry->m_nCharacterMask;
            pOut++;
        }
    }
}

// Entries are added to those already in the lists, so a caller that wants to replace the journal
// has to call Clear first. Nothing is announced to other machines.
BOOL CGameJournal::Unmarshal(const CGameSaveJournalEntry* pIn, DWORD nCount)
{
    // A chapter above 10 refuses the record whole, before anything is added.
    for (DWORD i = 0; i < nCount; i++) {
        if (pIn[i].m_chapter >= NUM_CHAPTERS) {
            return FALSE;
        }
    }
    for (DWORD i = 0; i < nCount; i++) {
        CGameJournalEntry* pEntry = new CGameJournalEntry(static_cast<STRREF>(pIn[i].m_strText), pIn[i].m_time,
            pIn[i].m_type);
        // A mask of 0 would hide the entry from everyone, so it is read as 1.
        pEntry->m_nCharacterMask = pIn[i].m_nCharacterMask != 0 ? pIn[i].m_nCharacterMask : 1;
        pEntry->m_nUnreadMask = pIn[i].m_nUnreadMask;
        m_aChapters[pIn[i].m_chapter]->AddTail(pEntry);
    }
    // Sorting waits until all records are in, so their order in the record need not match the
    // screen's sort setting.
    for (INT nChapter = 0; nChapter < NUM_CHAPTERS; nChapter++) {
        SortChapter(nChapter);
    }
    return TRUE;
}
