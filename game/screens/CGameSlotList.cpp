// CGameSlotList: building the saved-game list from the save folders, reading one saved game,
// the row window and deletion.
#include "CGameSlotList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "CDWordList.h"
#include "COmnGame.h"
#include "CSaveFolder.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CTimerWorld.h"
#include "CUIControlBase.h"
#include "CUIControlScrollBar.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CStringList.h"

namespace {

// Null while the global application object does not exist; both users in this list test for that.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Builds the value byte by byte, so p needs no alignment and the host's byte order does not
// matter. The caller must have checked that four bytes are there.
DWORD ReadDword(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16)
        | (static_cast<DWORD>(p[3]) << 24);
}

// The game record, as far as the list reads it (little-endian):
//   4    4  version "V2.0" or "V2.1"
//   8    4  game time in seconds
//   0x20 4  offset of the party records; in the first one the join time (ticks) at +0xF0
//   0x38 4  offset of the global variables
//   0x3C 4  their count; 84 bytes each: name (32 bytes, no terminator when full), value at +0x28
constexpr size_t OFFSET_VERSION = 4;
constexpr size_t OFFSET_GAME_TIME = 8;
constexpr size_t OFFSET_PARTY = 0x20;
constexpr size_t PARTY_JOIN_TIME = 0xF0;
constexpr size_t OFFSET_VARIABLES = 0x38;
constexpr size_t OFFSET_VARIABLE_COUNT = 0x3C;
constexpr size_t VARIABLE_SIZE = 84;
constexpr size_t VARIABLE_NAME_SIZE = 32;
constexpr size_t VARIABLE_VALUE = 0x28;

// Whether nCount bytes from nOffset lie inside nSize bytes (64-bit arithmetic).
BOOL Inside(ULONGLONG nOffset, ULONGLONG nCount, size_t nSize)
{
    // Comparing with the space left avoids a sum that could wrap. For 100 bytes, offset 96 with
    // count 4 fits and count 5 does not.
    return nOffset <= nSize && nCount <= nSize - nOffset;
}

} // namespace

CGameSlotList::CGameSlotList()
    : m_nTopGameSlot(0)
    , m_nNumGameSlots(0)
{
}

CGameSlotList::~CGameSlotList()
{
    FreeGameSlots();
}

// Deletes the records but leaves the vector at its old length, filled with nulls. The zero count
// makes GetGameSlot return null until the caller clears or rebuilds the vector.
void CGameSlotList::FreeGameSlots()
{
    for (CGameSlot*& pSlot : m_aGameSlots) {
        delete pSlot;
        pSlot = NULL;
    }
    m_nNumGameSlots = 0;
}

void CGameSlotList::ClearGameSlots(CTavrelEngine* pScreen)
{
    FreeGameSlots();
    m_aGameSlots.clear();
    if (pScreen != NULL) {
        CUIManager* pManager = pScreen->GetManager();
        // The control holding the capture is told to drop focus before the manager forgets it;
        // afterwards it could no longer be reached through the manager.
        CUIControlBase* pFocus = pManager != NULL ? pManager->GetCapture() : NULL;
        if (pFocus != NULL) {
            pFocus->KillFocus();
            pManager->ClearCapture();
        }
    }
}

CGameSlot* CGameSlotList::GetGameSlot(INT nGameSlot) const
{
    // Null is a normal answer here: UpdateGameSlotRows asks for rows beyond the end of a short
    // list and blanks them.
    if (nGameSlot < 0 || nGameSlot >= m_nNumGameSlots
        || static_cast<size_t>(nGameSlot) >= m_aGameSlots.size()) {
        return NULL;
    }
    return m_aGameSlots[static_cast<size_t>(nGameSlot)];
}

INT CGameSlotList::GetLastTopGameSlot() const
{
    // The highest first row that still fills the window; 0 when all records fit. If the window had
    // 4 rows, 10 records would give 6.
    return m_nNumGameSlots > GAME_SLOTS ? m_nNumGameSlots - GAME_SLOTS : 0;
}

void CGameSlotList::ClampTopGameSlot()
{
    // The upper limit is never below 0, so after both tests the top row lies between 0 and that
    // limit, also for an empty list.
    if (m_nTopGameSlot > GetLastTopGameSlot()) {
        m_nTopGameSlot = GetLastTopGameSlot();
    }
    if (m_nTopGameSlot < 0) {
        m_nTopGameSlot = 0;
    }
}

BOOL CGameSlotList::ScrollGameSlots(INT nTop)
{
    const INT nOld = m_nTopGameSlot;
    m_nTopGameSlot = nTop;
    ClampTopGameSlot();
    // Compares after clamping, so a request beyond the end that changes nothing returns FALSE.
    return m_nTopGameSlot != nOld;
}

// Removes the save folder only. The record stays in the list and the indexes do not shift until
// the list is rebuilt. The new-save slot has no file name and must not be passed.
void CGameSlotList::DeleteGameSlot(INT nGameSlot)
{
    TESSEL_ASSERT(0 <= nGameSlot && nGameSlot < m_nNumGameSlots);
    CGameSlot* pSlot = GetGameSlot(nGameSlot);
    TESSEL_ASSERT(pSlot != NULL && pSlot->m_sFileName != "");
    COmnGame* pGame = Game();
    if (pGame != NULL) {
        // A folder that cannot be removed whole shows again at the caller's rescan.
        pGame->DeleteSaveGame(pSlot->m_sFileName);
    }
}

// ---- building the list ----------------------------------------------------------------------

BOOL CGameSlotList::AddGameSlot(const CString& sName, const CString& sRoot)
{
    CGameSlot* pSlot = new CGameSlot;
    pSlot->m_sFileName = sName;
    // The file name has to be set before ReadGameSlot, which builds the folder path from it.
    pSlot->m_sName = GetSlotName(sName);
    if (!ReadGameSlot(pSlot, sRoot)) {
        delete pSlot;
        return FALSE;
    }
    // From here the list owns the record; on the failure path above it was deleted at once.
    m_aGameSlots.push_back(pSlot);
    m_nNumGameSlots = static_cast<INT>(m_aGameSlots.size());
    return TRUE;
}

void CGameSlotList::BuildLoadList(const CStringList& games, const CString& sRoot)
{
    // The vector holds raw pointers, so the records must be deleted before clear() drops them.
    FreeGameSlots();
    m_aGameSlots.clear();
    m_aGameSlots.reserve(static_cast<size_t>(games.GetCount()));
    for (POSITION pos = games.GetHeadPosition(); pos != NULL;) {
        const CString& sName = games.GetNext(pos);
        if (sName == "default") {
            continue;
        }
        AddGameSlot(sName, sRoot);
    }
    m_nNumGameSlots = static_cast<INT>(m_aGameSlots.size());
    // The scroll position survives a rebuild, but the new list may be shorter, so it is brought
    // back into range.
    ClampTopGameSlot();
}

// Returns the highest save number in use, not the next free one, and never less than
// LAST_RESERVED_SAVE_NUMBER.
INT CGameSlotList::BuildSaveList(
    const CStringList& games, const CStringList& otherGames, const CString& sRoot)
{
    FreeGameSlots();
    m_aGameSlots.clear();
    // One more than the saves, for the new-save record added at the end.
    m_aGameSlots.reserve(static_cast<size_t>(games.GetCount()) + 1);
    // The other edition's saves count for the numbering only.
    INT nMaxSaveNumber = 0;
    for (POSITION pos = otherGames.GetHeadPosition(); pos != NULL;) {
        const CString& sName = otherGames.GetNext(pos);
        INT nDigits = 0;
        const INT nNumber = GetLeadingNumber(sName, &nDigits);
        // Leading digits are enough here, with no dash required. Low numbers need no filter
        // because the floor applied below covers them.
        if (sName != "default" && nDigits > 0 && nNumber > nMaxSaveNumber) {
            nMaxSaveNumber = nNumber;
        }
    }
    for (POSITION pos = games.GetHeadPosition(); pos != NULL;) {
        const CString& sName = games.GetNext(pos);
        if (sName == "default") {
            continue;
        }
        // A save whose record is refused gets no row and takes no part in the numbering.
        if (!AddGameSlot(sName, sRoot)) {
            continue;
        }
        INT nDigits = 0;
        const INT nNumber = GetLeadingNumber(sName, &nDigits);
        // The reserved saves (numbers up to 5) never raise the counter.
        if (nDigits > 0 && nDigits < sName.GetLength() && sName[nDigits] == '-' && nNumber > nMaxSaveNumber
            && nNumber >= LAST_RESERVED_SAVE_NUMBER) {
            nMaxSaveNumber = nNumber;
        }
    }
    if (nMaxSaveNumber < LAST_RESERVED_SAVE_NUMBER) {
        nMaxSaveNumber = LAST_RESERVED_SAVE_NUMBER;
    }
    // The new-save slot is always the last record.
    m_aGameSlots.push_back(new CGameSlot);
    m_nNumGameSlots = static_cast<INT>(m_aGameSlots.size());
    ClampTopGameSlot();
    return nMaxSaveNumber;
}

// ---- one saved game -------------------------------------------------------------------------

BOOL CGameSlotList::ReadPlainFile(const CString& sPath, std::vector<BYTE>& aData, DWORD nMaxSize)
{
    // Emptied first and again on failure, so a FALSE result always comes with an empty buffer.
    aData.clear();
    std::string sHost;
    if (!CSaveFolder::HostPath(sPath, sHost)) {
        return FALSE;
    }
    // O_NOFOLLOW refuses a symbolic link as the last path part, and O_NONBLOCK keeps the open from
    // waiting on a pipe, which the file type test then rejects.
    const int fd = open(sHost.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return FALSE;
    }
    struct stat st;
    // The checks use the open descriptor, so they concern the very file that is read. The size
    // limit comes before the resize and so bounds the allocation; an empty file counts as a
    // failure.
    BOOL bOk = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0
        && static_cast<ULONGLONG>(st.st_size) <= nMaxSize;
    if (bOk) {
        aData.resize(static_cast<size_t>(st.st_size));
        size_t nRead = 0;
        // read may deliver less than was asked for, so it is repeated until the buffer is full;
        // end of file (0) and an error (-1) both end the loop.
        while (nRead < aData.size()) {
            const ssize_t n = read(fd, aData.data() + nRead, aData.size() - nRead);
            if (n <= 0) {
                break;
            }
            nRead += static_cast<size_t>(n);
        }
        // A file that shrank while it was read is taken as far as it goes.
        aData.resize(nRead);
        bOk = nRead > 0;
    }
    close(fd);
    if (!bOk) {
        aData.clear();
    }
    return bOk;
}

// FALSE means no data, too few bytes or an unknown version. A record with a known version whose
// other parts lie outside the data still gives TRUE, with 0 for what could not be read.
BOOL CGameSlotList::ParseGameRecord(const BYTE* pData, size_t nSize, DWORD& nTime, INT& nChapter)
{
    nTime = 0;
    nChapter = 0;
    if (pData == NULL || nSize < OFFSET_VERSION + 4) {
        return FALSE;
    }
    if (memcmp(pData + OFFSET_VERSION, "V2.0", 4) != 0 && memcmp(pData + OFFSET_VERSION, "V2.1", 4) != 0) {
        return FALSE;
    }
    // Play time: the game time in ticks less the first party member's join time; never negative.
    if (Inside(OFFSET_GAME_TIME, 4, nSize) && Inside(OFFSET_PARTY, 4, nSize)) {
        // Kept in 64 bits so that adding the join time's offset to a large file value cannot wrap
        // past the range check.
        const ULONGLONG nParty = ReadDword(pData + OFFSET_PARTY);
        if (Inside(nParty + PARTY_JOIN_TIME, 4, nSize)) {
            // Seconds become ticks at 15 per second, in 64 bits because the product can exceed 32.
            // A game time of 100 gives 1500 ticks; a join time of 300 leaves 1200.
            const LONGLONG nGameTicks = static_cast<LONGLONG>(ReadDword(pData + OFFSET_GAME_TIME)) * 15;
            const LONGLONG nPlayed = nGameTicks
                - static_cast<LONGLONG>(ReadDword(pData + static_cast<size_t>(nParty + PARTY_JOIN_TIME)));
            nTime = nPlayed <= 0                               ? 0
                : nPlayed > static_cast<LONGLONG>(0xFFFFFFFFu) ? 0xFFFFFFFFu
                                                               : static_cast<DWORD>(nPlayed);
        }
    }
    // Chapter: the last variable named "CHAPTER"; 0 when none or negative.
    if (Inside(OFFSET_VARIABLES, 4, nSize) && Inside(OFFSET_VARIABLE_COUNT, 4, nSize)) {
        const ULONGLONG nOffset = ReadDword(pData + OFFSET_VARIABLES);
        const ULONGLONG nCount = ReadDword(pData + OFFSET_VARIABLE_COUNT);
        // Checks the whole array at once, so the loop needs no test per entry. A 32-bit count
        // times 84 cannot overflow 64 bits.
        if (Inside(nOffset, nCount * VARIABLE_SIZE, nSize)) {
            static const char CHAPTER[] = "CHAPTER";
            for (ULONGLONG n = 0; n < nCount; n++) {
                const BYTE* pVariable = pData + static_cast<size_t>(nOffset + n * VARIABLE_SIZE);
                // The limit keeps the comparison inside the name field, while the terminator in
                // CHAPTER makes it a whole-name match: "CHAPTER2" differs at the eighth character.
                // Case matters.
                if (strncmp(reinterpret_cast<const char*>(pVariable), CHAPTER, VARIABLE_NAME_SIZE) == 0) {
                    const LONG nValue = static_cast<LONG>(ReadDword(pVariable + VARIABLE_VALUE));
                    // There is no break, so a later variable of the same name replaces this value.
                    nChapter = nValue < 0 ? 0 : nValue;
                }
            }
        }
    }
    return TRUE;
}

// The text is empty when there is no game, no table for the chapter, or an empty table.
CString CGameSlotList::GetChapterText(INT nChapter)
{
    CString sText;
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return sText;
    }
    CString sTable;
    // The chapter number picks the table: chapter 3 uses "CHPTXT3".
    sTable.Format("CHPTXT%d", nChapter);
    CDWordList* pList = pGame->GetRuleTables().ResolveSwitchTable(CResRef(sTable), 1, 2, 10, NULL);
    if (pList != NULL) {
        if (!pList->IsEmpty()) {
            sText = CTavrelEngine::FetchString(static_cast<STRREF>(pList->GetAt(0)));
        }
        // The resolved list is released here, whether or not it held an entry.
        delete pList;
    }
    return sText;
}

BOOL CGameSlotList::ReadGameSlot(CGameSlot* pSlot, const CString& sRoot)
{
    const CString sPath = sRoot + pSlot->m_sFileName + "\\";
    std::vector<BYTE> aRecord;
    // A record file that cannot be read does not drop the save: the slot keeps its initial time
    // and chapter and is still listed. Only a record that was read and then refused by
    // ParseGameRecord returns FALSE.
    if (ReadPlainFile(sPath + "TAVREL.GAM", aRecord, MAX_GAME_RECORD_SIZE)) {
        DWORD nTime = 0;
        INT nChapter = 0;
        if (!ParseGameRecord(aRecord.data(), aRecord.size(), nTime, nChapter)) {
            return FALSE;
        }
        pSlot->m_nTime = nTime;
        pSlot->m_nChapter = nChapter;
        pSlot->m_sChapterText = GetChapterText(nChapter);
    }
    // The pictures: each one that cannot be read stays without data.
    if (g_pTessel != NULL) {
        auto readBitmap = [&sPath](CResBitmap& res, const char* szFile) {
            std::string sHost;
            struct stat st;
            const CString sFile = sPath + szFile;
            // lstat does not follow links, so only a regular file under that name goes to the
            // loader; a missing picture is skipped quietly.
            if (CSaveFolder::HostPath(sFile, sHost) && lstat(sHost.c_str(), &st) == 0
                && S_ISREG(st.st_mode)) {
                g_pTessel->cDimm.LoadFileIntoRes(&res, sFile);
            }
        };
        readBitmap(pSlot->m_resScreenShot, "Tavrel.BMP");
        for (INT n = 0; n < CGameSlot::NUM_PORTRAITS; n++) {
            CString sName;
            sName.Format("PORTRT%d.BMP", n);
            readBitmap(pSlot->m_resPortraits[n], sName);
        }
    }
    return TRUE;
}

// Returns 0 both for a name without digits and for one starting with "0"; the digit count tells
// them apart. "007-Gate" gives 7 with 3 digits.
INT CGameSlotList::GetLeadingNumber(const CString& sFileName, INT* pnDigits)
{
    LONGLONG nNumber = 0;
    INT nDigits = 0;
    const INT nLength = sFileName.GetLength();
    while (nDigits < nLength && sFileName[nDigits] >= '0' && sFileName[nDigits] <= '9') {
        // The sum is 64-bit, so one more digit on a capped value still fits before it is capped
        // again.
        nNumber = nNumber * 10 + (sFileName[nDigits] - '0');
        // Kept below INT_MAX so that the next number still fits.
        if (nNumber > INT_MAX - 1) {
            nNumber = INT_MAX - 1;
        }
        // Digits are counted even after the value is capped, so the count still points at the
        // character after the number.
        nDigits++;
    }
    if (pnDigits != NULL) {
        *pnDigits = nDigits;
    }
    return static_cast<INT>(nNumber);
}

// Strips the number and its dash: "12-Camp" becomes "Camp", and "12Camp" stays whole. Only the
// first dash after the digits goes, so "12-A-B" gives "A-B".
CString CGameSlotList::GetSlotName(const CString& sFileName)
{
    INT nDigits = 0;
    GetLeadingNumber(sFileName, &nDigits);
    if (nDigits < sFileName.GetLength() && sFileName[nDigits] == '-') {
        return sFileName.Mid(nDigits + 1);
    }
    return sFileName;
}

// ---- the rows ---------------------------------------------------------------------------------

void CGameSlotList::UpdateGameSlotRows(CTavrelEngine* pScreen, CUIPanel* pPanel)
{
    TESSEL_ASSERT(pPanel != NULL);
    CUIControlScrollBar* pScrollBar
        = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(CONTROL_SCROLLBAR));
    TESSEL_ASSERT(pScrollBar != NULL);
    pScreen->m_pControlWheelFocus = pScrollBar;
    // The bar gets the current top row, so ClampTopGameSlot should have run since the list last
    // changed; both build methods end with it.
    pScrollBar->AdjustScrollBar(m_nTopGameSlot, m_nNumGameSlots, GAME_SLOTS);
    for (INT nSlot = 0; nSlot < GAME_SLOTS; nSlot++) {
        const INT i = m_nTopGameSlot + nSlot;
        auto repaint = [pPanel](DWORD nControl) {
            // A panel that lacks one of these controls is tolerated; the repaint is skipped.
            CUIControlBase* pControl = pPanel->GetControl(nControl);
            if (pControl != NULL) {
                pControl->InvalidateRect();
            }
        };
        repaint(CONTROL_SCREENSHOT + static_cast<DWORD>(nSlot));
        for (DWORD nPortrait = 0; nPortrait < CGameSlot::NUM_PORTRAITS; nPortrait++) {
            // Portrait controls are numbered in blocks of six per row: row 2, portrait 3 is
            // CONTROL_PORTRAIT + 15.
            repaint(CONTROL_PORTRAIT + 6 * static_cast<DWORD>(nSlot) + nPortrait);
        }
        const DWORD nName = LABEL_NAME + static_cast<DWORD>(nSlot);
        const DWORD nInfo = LABEL_INFO + static_cast<DWORD>(nSlot);
        const CGameSlot* pSlot = GetGameSlot(i);
        // Three cases follow: a record with a file name is a saved game, one without is the
        // new-save slot, and null is a row past the end of the list.
        if (pSlot != NULL && pSlot->m_sFileName != "") {
            CString sTime;
            CTimerWorld::GetCurrentTimeString(pSlot->m_nTime, STRREF_TIME_FORMAT, sTime);
            // The name is passed as an argument to "%s", so a percent sign in a save's name is
            // shown as it stands.
            CTavrelEngine::SetLabelText(pPanel, nName, "%s", static_cast<const char*>(pSlot->m_sName));
            CTavrelEngine::SetLabelText(pPanel, nInfo, "%s %s",
                static_cast<const char*>(pSlot->m_sChapterText), static_cast<const char*>(sTime));
        } else if (pSlot != NULL) {
            CTavrelEngine::SetLabelText(
                pPanel, nName, "%s", static_cast<const char*>(CTavrelEngine::FetchString(STRREF_NEW_SAVE)));
            CTavrelEngine::SetLabelText(pPanel, nInfo, "%s", "");
        } else {
            // Unused rows are blanked explicitly, or they would keep the text of the record shown
            // there before.
            CTavrelEngine::SetLabelText(pPanel, nName, "%s", "");
            CTavrelEngine::SetLabelText(pPanel, nInfo, "%s", "");
        }
    }
}
