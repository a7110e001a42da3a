// CGameAreaNotes (see the header).
#include "CGameAreaNotes.h"

#include <algorithm>

#include "CGameArea.h"
#include "CResUI.h"
#include "CScreenMap.h"
#include "CScreenMapControls.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIPanel.h"
#include "CVidCell.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "UIControlInfo.h"
#include "afx/CSingleLock.h"
#include "stream/ByteOrder.h"

using namespace SessionServices;

// Keeps an area's map notes as saved records and, once Initialize has run, as markers on the map
// screen. The map is split into cells the size of one marker, and a grid holds each cell's marker
// id or -1. That id links grid, record and screen control, while the text lives in the string
// table's overrides under the record's STRREF. Before Initialize, changes touch records only and
// match exact points; afterwards they go by cell. In a session a client sends its request to the
// host, and the host announces changes to the players.
const char* const CGameAreaNotes::MARKER_RESREF = "FLAG1";

namespace {

// Null while there is no application object, so each caller tests the result. The two helpers
// below follow the same rule.
CTlkTable* Tlk() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetTlkTable() : nullptr; }

CTavrelMessage* Layer() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetTavrelMessage() : nullptr; }

CScreenMap* MapScreen() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineMap : nullptr; }

// A client that is not applying the host's announcement: it asks the host and changes nothing.
BOOL ClientAsks() { return IsClient() && (Layer() == nullptr || !Layer()->m_bInAreaNoteAnnouncement); }

// The text of a STRREF, override entries first; empty when there is none.
CString FetchText(STRREF strref)
{
    STR_RES str;
    if (CTlkTable* pTlk = Tlk()) {
        pTlk->Fetch(strref, str);
    }
    return str.szText;
}

// The override text of a STRREF; FALSE when it has none.
BOOL FetchOverride(STRREF strref, CString& sText)
{
    CTlkTable* pTlk = Tlk();
    STR_RES str;
    // Looks in the overrides alone, so FALSE also covers a STRREF that has ordinary table text.
    // Callers use this to tell changed text from original text.
    if (pTlk == nullptr || !pTlk->m_cOverride.Fetch(strref, str)) {
        return FALSE;
    }
    sText = str.szText;
    return TRUE;
}

// Changes what the STRREF reads as and leaves the number alone, so records that hold it need no
// update. Without a string table the text is dropped.
void SetOverride(STRREF strref, const CString& sText)
{
    if (CTlkTable* pTlk = Tlk()) {
        STR_RES str;
        str.szText = sText;
        pTlk->m_cOverride.Add(strref, str);
    }
}

// Stores the text under a new STRREF. The -1 returned without a string table is the same value
// that SetNote and SetWorkText take to mean that no STRREF has been given yet.
STRREF NewOverride(const CString& sText)
{
    CTlkTable* pTlk = Tlk();
    if (pTlk == nullptr) {
        return static_cast<STRREF>(-1);
    }
    STR_RES str;
    str.szText = sText;
    return pTlk->m_cOverride.AddNew(str);
}

// The map screen's render lock, or none without a map screen.
CCriticalSection* RenderLock()
{
    CScreenMap* pScreen = MapScreen();
    return pScreen != nullptr ? &pScreen->m_cUIManager.m_csRender : nullptr;
}

} // namespace

// ---- the record ----

CAreaFileNote CAreaFileNote::Read(const BYTE* p)
{
    CAreaFileNote r;
    r.m_x = ReadUint16LE(p + 0);
    r.m_y = ReadUint16LE(p + 2);
    r.m_text = ReadUint32LE(p + 4);
    r.m_flags = ReadUint16LE(p + 8);
    r.m_color = ReadUint16LE(p + 10);
    r.m_markerId = ReadUint32LE(p + 12);
    // The rest of the record is kept as raw bytes, so that a load and save does not lose it.
    std::copy(p + 16, p + SIZE, r.m_reserved);
    return r;
}

void CAreaFileNote::Write(BYTE* p) const
{
    WriteUint16LE(p + 0, m_x);
    WriteUint16LE(p + 2, m_y);
    WriteUint32LE(p + 4, m_text);
    WriteUint16LE(p + 8, m_flags);
    WriteUint16LE(p + 10, m_color);
    WriteUint32LE(p + 12, m_markerId);
    std::copy(m_reserved, m_reserved + sizeof(m_reserved), p + 16);
}

// ---- the saved records ----

CGameAreaNotes::CGameAreaNotes() = default;

CGameAreaNotes::~CGameAreaNotes() = default;

// Adds the record alone, with no marker and no check for another note at the same point.
// Initialize later gives markers to the records it finds and merges those that share a cell.
BOOL CGameAreaNotes::AddRecord(const CAreaFileNote& record)
{
    m_lNotes.push_back(record);
    return TRUE;
}

// Appends the records at the running offset and moves only the offset, not the base pointer, so
// the caller can go on writing behind them. The buffer must already have room for all of them.
void CGameAreaNotes::Marshal(BYTE** ppData, DWORD* pnOffset) const
{
    for (const CAreaFileNote& record : m_lNotes) {
        record.Write(*ppData + *pnOffset);
        *pnOffset += RECORD_SIZE;
    }
}

// ---- the map ----

CUIPanel* CGameAreaNotes::MarkerPanel()
{
    CScreenMap* pScreen = MapScreen();
    return pScreen != nullptr ? pScreen->m_cUIManager.GetPanel(CScreenMap::PANEL_MAIN) : nullptr;
}

// A marker's id is also its control id in the panel. The cast gives null when the id belongs to
// another kind of control.
CUIControlButtonMapNote* CGameAreaNotes::GetMarker(LONG markerId)
{
    CUIPanel* pPanel = MarkerPanel();
    return pPanel != nullptr ? dynamic_cast<CUIControlButtonMapNote*>(pPanel->GetControl(static_cast<DWORD>(markerId)))
                             : nullptr;
}

void CGameAreaNotes::Initialize()
{
    // A second run would place a second set of markers and reset the grid, so it is refused.
    if (m_bInitialized) {
        AssertionFailed(__LINE__, __FILE__, "!m_bInitialized", nullptr);
        return;
    }
    // 1. The marker's size is one cell. A picture that is missing or has an empty first frame
    // would leave no cell to divide by: the cell is then one pixel.
    CVidCell cell;
    cell.SetResRef(CResRef(MARKER_RESREF), FALSE);
    CSize size(0, 0);
    // The order of the tests matters: each one is made only if those before it held, and size is
    // filled in last.
    const BOOL bFrame = cell.m_cResCell.GetRes() != nullptr && cell.GetNumberSequences(FALSE) > 0
        && cell.GetSequenceLength(0, FALSE) > 0 && cell.GetFrameSize(0, 0, size, FALSE);
    if (!bFrame || size.cx <= 0 || size.cy <= 0) {
        LogLineEndedWhenOn(&g_errFile, CString("Area notes: the marker picture \"FLAG1\" has no frame; cells of 1 x 1"));
        size = CSize(1, 1);
    }
    m_markerSize = size;
    m_nColor = 0;
    m_pMarkerTemplate = std::make_unique<CHU_CONTROL_BUTTON>();
    // The control record stores sizes as WORD. Without the limit a width of 65537 would wrap to 1.
    m_pMarkerTemplate->nWidth = static_cast<WORD>(std::min<LONG>(size.cx, 0xFFFF));
    m_pMarkerTemplate->nHeight = static_cast<WORD>(std::min<LONG>(size.cy, 0xFFFF));
    m_pMarkerTemplate->refBam = CResRef(MARKER_RESREF);
    m_pendingNote = CAreaFileNote();

    // 2. The grid over the map control; a control smaller than one marker still has one cell.
    CScreenMap* pScreen = MapScreen();
    m_pMapControl = pScreen != nullptr ? pScreen->GetAreaMap() : nullptr;
    const LONG nWidth = m_pMapControl != nullptr ? m_pMapControl->m_nWidth : 0;
    const LONG nHeight = m_pMapControl != nullptr ? m_pMapControl->m_nHeight : 0;
    // Whole cells only: a map 500 wide with markers 16 wide gives 31 columns. The 4 pixels left
    // over have no column of their own, and CellOf puts them in the last one.
    m_nGridColumns = std::max<LONG>(1, nWidth / m_markerSize.cx);
    m_nGridRows = std::max<LONG>(1, nHeight / m_markerSize.cy);
    m_mapOrigin = m_pMapControl != nullptr ? m_pMapControl->GetMapOrigin() : CPoint(0, 0);
    // Indexed by column first, then row. -1 marks a cell without a marker.
    m_ppGrid.assign(static_cast<size_t>(m_nGridColumns), std::vector<LONG>(static_cast<size_t>(m_nGridRows), -1));
    // Set before the loop because CellOf, PlaceMarker and Find refuse to work until it is TRUE.
    m_bInitialized = TRUE;

    // 3. One marker per cell; later notes of a cell are merged into the first.
    CSingleLock lock(RenderLock(), RenderLock() != nullptr);
    // The render lock is held across the loop, and PlaceMarker and RemoveNote take it again, so it
    // must allow its owning thread to enter twice. The iterator moves on by hand because merged
    // records are erased on the way.
    for (auto it = m_lNotes.begin(); it != m_lNotes.end();) {
        LONG c[2];
        CellOf(it->m_x, it->m_y, c, TRUE);
        const LONG nId = m_ppGrid[c[0]][c[1]];
        if (nId == -1) {
            // PlaceMarker takes the picture sequence from m_nColor, so this has to come first.
            m_nColor = static_cast<BYTE>(CAreaFileNote::MarkerSequence(it->m_color));
            PlaceMarker(c[0], c[1]);
            // PlaceMarker returns the new id through m_pendingNote. It replaces the id loaded with
            // the record, which belonged to an earlier set of markers.
            it->m_markerId = m_pendingNote.m_markerId;
            ++it;
            continue;
        }
        // Records further down the list still carry their loaded ids, which could equal this one.
        // FindById takes the first match, and the record that owns the cell comes earlier.
        CAreaFileNote* pFirst = Find(c);
        if (pFirst != nullptr) {
            CString sFirst;
            // A first note that still uses ordinary table text gets a copy of it as an override,
            // so the merged text can be stored under the same STRREF.
            if (!FetchOverride(pFirst->m_text, sFirst)) {
                sFirst = FetchText(pFirst->m_text);
                SetOverride(pFirst->m_text, sFirst);
            }
            const CString sNew = FetchText(it->m_text);
            if (sNew.IsEmpty()) {
                // An empty later note acts as a removal of the first. The cell is then free again,
                // so a third note there would get a marker of its own. Erasing the first record
                // leaves the iterator valid, as this is a linked list.
                RemoveNote(nId);
            } else {
                // With "Inn" first and "Cellar" later, a script's note gives "Inn", a line break
                // and "Cellar"; any other note leaves just "Cellar".
                SetOverride(pFirst->m_text, (it->m_flags & CAreaFileNote::FLAG_FROM_SCRIPT) != 0 ? sFirst + "\n" + sNew : sNew);
            }
        }
        it = m_lNotes.erase(it);
    }
}

// Turns a point into a column and row that are valid grid indexes once Initialize has run, which
// is why callers index m_ppGrid without a test of their own. A point off the map is logged and
// moved to the nearest edge cell.
void CGameAreaNotes::CellOf(LONG x, LONG y, LONG cell[2], BOOL bAreaPoint)
{
    if (!m_bInitialized) {
        AssertionFailed(__LINE__, __FILE__, "m_bInitialized", nullptr);
        cell[0] = cell[1] = 0;
        return;
    }
    if (bAreaPoint) {
        // Area points are scaled to map pixels by 3/32. Multiplying first keeps precision: x = 31
        // gives 93 / 32 = 2, while dividing first would give 0. With markers 16 wide, x = 1000
        // becomes 93 and falls in column 5.
        x = x * 3 / 32;
        y = y * 3 / 32;
    }
    // The divisor cannot be zero, since Initialize replaces an empty marker size with 1 x 1.
    LONG c = x / m_markerSize.cx;
    LONG r = y / m_markerSize.cy;
    if (c < 0 || c >= m_nGridColumns) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Bad AreaNote x location");
        c = c < 0 ? 0 : m_nGridColumns - 1;
    }
    if (r < 0 || r >= m_nGridRows) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Bad AreaNote y location");
        r = r < 0 ? 0 : m_nGridRows - 1;
    }
    cell[0] = c;
    cell[1] = r;
}

// The pointer leads into the list itself, so changes through it are saved, and it must not be used
// after that record is erased.
CAreaFileNote* CGameAreaNotes::FindById(LONG markerId)
{
    for (CAreaFileNote& record : m_lNotes) {
        if (static_cast<LONG>(record.m_markerId) == markerId) {
            return &record;
        }
    }
    return nullptr;
}

CAreaFileNote* CGameAreaNotes::Find(const LONG cell[2])
{
    // Unlike CellOf, a cell outside the grid is not moved to the edge: it simply has no note.
    if (!m_bInitialized || cell[0] < 0 || cell[0] >= m_nGridColumns || cell[1] < 0 || cell[1] >= m_nGridRows) {
        return nullptr;
    }
    const LONG nId = m_ppGrid[cell[0]][cell[1]];
    return nId == -1 ? nullptr : FindById(nId);
}

STRREF CGameAreaNotes::GetStrRef(LONG markerId)
{
    if (!m_bInitialized) {
        AssertionFailed(__LINE__, __FILE__, "m_bInitialized", nullptr);
        return static_cast<STRREF>(-1);
    }
    const CAreaFileNote* pRecord = markerId == -1 ? nullptr : FindById(markerId);
    return pRecord != nullptr ? pRecord->m_text : static_cast<STRREF>(-1);
}

// Before Initialize only the exact point matches. Afterwards any point of the cell does: with
// markers 16 wide, x = 1000 and x = 1010 scale to 93 and 94, and both fall in column 5.
STRREF CGameAreaNotes::GetStrRefAt(WORD x, WORD y)
{
    if (!m_bInitialized) {
        for (const CAreaFileNote& record : m_lNotes) {
            if (record.m_x == x && record.m_y == y) {
                return record.m_text;
            }
        }
        return static_cast<STRREF>(-1);
    }
    LONG c[2];
    CellOf(x, y, c, TRUE);
    return GetStrRef(m_ppGrid[c[0]][c[1]]);
}

// Makes the marker control for a cell. The caller sets m_nColor first and reads the result from
// m_pendingNote.m_markerId and the grid, since nothing is returned. The cell is not tested here,
// so it must be inside the grid and free.
void CGameAreaNotes::PlaceMarker(LONG c, LONG r)
{
    if (!m_bInitialized) {
        AssertionFailed(__LINE__, __FILE__, "m_bInitialized", nullptr);
        return;
    }
    CUIPanel* pPanel = MarkerPanel();
    if (pPanel == nullptr || m_pMapControl == nullptr) {
        // No map screen to hold the marker: the cell stays empty.
        return;
    }
    CHU_CONTROL_BUTTON info = *m_pMarkerTemplate;
    info.x = static_cast<WORD>(std::min<LONG>(c * m_markerSize.cx, 0xFFFF));
    info.y = static_cast<WORD>(std::min<LONG>(r * m_markerSize.cy, 0xFFFF));
    // The counter is raised before use: at 7 it gives the new marker id 8.
    const LONG nId = ++m_pMapControl->m_nNextNoteId;
    info.nId = static_cast<DWORD>(nId);
    // Can lock without a test, because a panel was found and so there is a map screen. The panel
    // must not be drawn while its controls change.
    CSingleLock lock(RenderLock(), TRUE);
    auto* pMarker = new CUIControlButtonMapNote(pPanel, &info);
    pPanel->AddControl(pMarker);
    pMarker->m_cResArea = CResRef(m_areaResRef);
    // The qualified name runs the base button's version, even if the note button overrides it.
    pMarker->CUIControlButton::SetInactiveRender(FALSE);
    pMarker->SetSequence(CAreaFileNote::MarkerSequence(m_nColor));
    // This is the area point of the marker's own position, not the exact point of the note, which
    // stays in the record.
    pMarker->m_ptArea = m_pMapControl->MapToArea(CPoint(pMarker->m_nX, pMarker->m_nY));
    m_pendingNote.m_markerId = static_cast<DWORD>(nId);
    m_ppGrid[c][r] = nId;
}

// ---- changes ----

void CGameAreaNotes::SetWorkText(const CString& text, STRREF strref)
{
    if (strref == static_cast<STRREF>(-1)) {
        m_pendingNote.m_text = NewOverride(text);
    } else {
        SetOverride(strref, text);
        m_pendingNote.m_text = strref;
    }
}

void CGameAreaNotes::EraseRecord(const CAreaFileNote* pRecord)
{
    // Compares addresses, not contents, so another record with equal values stays. The caller's
    // pointer is dead afterwards.
    m_lNotes.remove_if([pRecord](const CAreaFileNote& r) { return &r == pRecord; });
}

// Adds, changes or, with an empty text, removes the note at a point. The low 16 bits of flags are
// the note's flags and the high 16 its colour.
void CGameAreaNotes::SetNote(
    const CString& areaResRef, WORD x, WORD y, const CString& text, DWORD flags, STRREF strref)
{
    // 1. The session: a client asks the host; the host gives a new note its text's STRREF and
    // tells every player.
    if (ClientAsks()) {
        if (CTavrelMessage* pLayer = Layer()) {
            pLayer->SendAreaNoteToServer(areaResRef, x, y, text, static_cast<LONG>(flags), strref);
        }
        // The client's own records stay as they are even when there is no message layer to ask
        // through.
        return;
    }
    if (IsHost()) {
        if (strref == static_cast<STRREF>(-1)) {
            // Done before the announcement so that it can carry the STRREF. The steps below then
            // use the same one.
            strref = NewOverride(text);
        }
        if (CTavrelMessage* pLayer = Layer()) {
            pLayer->SendAreaNoteAnnouncement(areaResRef, x, y, text, static_cast<LONG>(flags), strref);
        }
    }

    // 2. Records only: the record at exactly the point.
    if (!m_bInitialized) {
        auto it = std::find_if(
            m_lNotes.begin(), m_lNotes.end(), [x, y](const CAreaFileNote& r) { return r.m_x == x && r.m_y == y; });
        if (it == m_lNotes.end()) {
            // An empty text is a removal: where there is nothing it adds nothing.
            if (!text.IsEmpty()) {
                m_pendingNote.m_x = x;
                m_pendingNote.m_y = y;
                m_pendingNote.SetFlags(flags);
                SetWorkText(text, strref);
                m_lNotes.push_back(m_pendingNote);
            }
        } else if (text.IsEmpty()) {
            m_lNotes.erase(it);
        } else {
            it->SetFlags(flags);
            CString sOld;
            // Text that is already an override is replaced in place. A note that still shows
            // ordinary table text is moved to another STRREF instead, so the table's text does not
            // change for its other users.
            if (FetchOverride(it->m_text, sOld)) {
                SetOverride(it->m_text, text);
            } else if (strref == static_cast<STRREF>(-1)) {
                it->m_text = NewOverride(text);
            } else {
                SetOverride(strref, text);
                it->m_text = strref;
            }
        }
        return;
    }

    // 3. On the map: the note of the point's cell.
    LONG c[2];
    CellOf(x, y, c, TRUE);
    const LONG nId = m_ppGrid[c[0]][c[1]];
    if (nId == -1) {
        if (text.IsEmpty()) {
            return;
        }
        m_pendingNote.SetFlags(flags);
        SetWorkText(text, strref);
        m_pendingNote.m_x = x;
        m_pendingNote.m_y = y;
        m_nColor = static_cast<BYTE>(CAreaFileNote::MarkerSequence(flags >> 16));
        PlaceMarker(c[0], c[1]);
        // PlaceMarker found no map screen or map control. The record is not listed, as no cell
        // would lead to it.
        if (m_ppGrid[c[0]][c[1]] == -1) {
            return;
        }
        m_lNotes.push_back(m_pendingNote);
    } else if (text.IsEmpty()) {
        RemoveNote(nId);
        // RemoveNote has already refreshed the map.
        return;
    } else {
        CAreaFileNote* pRecord = FindById(nId);
        if (pRecord == nullptr) {
            return;
        }
        // Flag bits are only added, while the colour is replaced. A note with flags 1 and colour 2
        // that receives 0x00030000 ends with flags 1 and colour 3.
        pRecord->m_flags = static_cast<WORD>(pRecord->m_flags | (flags & 0xFFFF));
        pRecord->m_color = static_cast<WORD>(flags >> 16);
        if (CUIControlButtonMapNote* pMarker = GetMarker(nId)) {
            CSingleLock lock(RenderLock(), TRUE);
            pMarker->SetSequence(CAreaFileNote::MarkerSequence(pRecord->m_color));
        }
        // The record keeps its STRREF; only the text behind it changes.
        SetOverride(GetStrRef(nId), text);
    }
    RefreshMap();
}

void CGameAreaNotes::AddPendingNote()
{
    if (!m_bInitialized) {
        AssertionFailed(__LINE__, __FILE__, "m_bInitialized", nullptr);
        return;
    }
    // The colour goes into the high half, so 2 becomes 0x00020000, and the low half carries no
    // flag. The -1 asks for a new STRREF.
    SetNote(m_areaResRef, m_pendingNote.m_x, m_pendingNote.m_y, m_noteText, static_cast<DWORD>(m_nColor) << 16,
        static_cast<STRREF>(-1));
}

// Takes the note off the screen, out of the grid and out of the list. On a client that asks the
// host, TRUE means only that the request stage was reached: nothing has been removed locally yet.
BOOL CGameAreaNotes::RemoveNote(LONG markerId)
{
    if (!m_bInitialized) {
        AssertionFailed(__LINE__, __FILE__, "m_bInitialized", nullptr);
        return FALSE;
    }
    CAreaFileNote* pRecord = markerId == -1 ? nullptr : FindById(markerId);
    if (pRecord == nullptr) {
        return FALSE;
    }
    if (IsHost()) {
        if (CTavrelMessage* pLayer = Layer()) {
            // An empty text is the sign for removal, as in SetNote. The point is read from the
            // record, so this must come before the record is erased.
            pLayer->SendAreaNoteAnnouncement(m_areaResRef, pRecord->m_x, pRecord->m_y, CString(""), 0,
                static_cast<STRREF>(-1));
        }
    } else if (ClientAsks()) {
        if (CTavrelMessage* pLayer = Layer()) {
            pLayer->SendAreaNoteToServer(m_areaResRef, pRecord->m_x, pRecord->m_y, CString(""), 0,
                static_cast<STRREF>(-1));
        }
        return TRUE;
    }
    {
        CSingleLock lock(RenderLock(), RenderLock() != nullptr);
        if (CUIPanel* pPanel = MarkerPanel()) {
            pPanel->RemoveControl(static_cast<DWORD>(markerId));
        }
    }
    if (CTlkTable* pTlk = Tlk()) {
        // Also needs the record, for its STRREF. Without this step the override would outlive the
        // note.
        pTlk->m_cOverride.Remove(pRecord->m_text);
    }
    for (std::vector<LONG>& column : m_ppGrid) {
        // Frees the cell. A leftover id would make later calls treat it as taken by a note that no
        // longer exists.
        std::replace(column.begin(), column.end(), markerId, static_cast<LONG>(-1));
    }
    EraseRecord(pRecord);
    RefreshMap();
    return TRUE;
}

void CGameAreaNotes::AddNoteStrRef(STRREF text, WORD x, WORD y)
{
    if (!m_bInitialized) {
        m_pendingNote.m_x = x;
        m_pendingNote.m_y = y;
        m_pendingNote.m_text = text;
        m_pendingNote.SetFlags(CAreaFileNote::FLAG_FROM_SCRIPT);
        // The note keeps the given STRREF itself and makes no override. Several notes may gather
        // at one point here; Initialize merges them.
        m_lNotes.push_back(m_pendingNote);
        if (CTavrelMessage* pLayer = Layer()) {
            if (IsClient()) {
                pLayer->SendAreaNoteStrRefToServer(m_areaResRef, x, y, CString(""), CAreaFileNote::FLAG_FROM_SCRIPT, text);
            } else if (IsHost()) {
                pLayer->SendAreaNoteStrRefAnnouncement(
                    m_areaResRef, x, y, CString(""), CAreaFileNote::FLAG_FROM_SCRIPT, text);
            }
        }
        return;
    }
    LONG c[2];
    CellOf(x, y, c, TRUE);
    const LONG nId = m_ppGrid[c[0]][c[1]];
    const CString sAdded = FetchText(text);
    // Adds to what the cell already says: "Inn" and a new "Cellar" become two lines of one text.
    // SetNote replaces the whole text, so the old part has to be passed along.
    const CString sText = nId == -1 ? sAdded : FetchText(GetStrRef(nId)) + "\n" + sAdded;
    SetNote(m_areaResRef, x, y, sText, CAreaFileNote::FLAG_FROM_SCRIPT, static_cast<STRREF>(-1));
}

void CGameAreaNotes::RemoveNoteStrRef(STRREF text, WORD x, WORD y)
{
    if (!m_bInitialized) {
        return;
    }
    LONG c[2];
    CellOf(x, y, c, TRUE);
    const LONG nId = m_ppGrid[c[0]][c[1]];
    if (nId == -1) {
        return;
    }
    // The note's current text (its override text once it was changed).
    CString sNote = FetchText(GetStrRef(nId));
    // The system's character set is single-byte: every occurrence is a whole one.
    const CString sRemoved = FetchText(text);
    // Only the first match is taken out. An empty text counts as not found, so nothing is deleted
    // for it.
    const int nAt = sRemoved.IsEmpty() ? -1 : sNote.Find(static_cast<const char*>(sRemoved));
    if (nAt >= 0) {
        sNote.Delete(nAt, sRemoved.GetLength());
    }
    // Nothing is left to show, so the marker goes too.
    if (sNote.IsEmpty()) {
        RemoveNote(nId);
    } else {
        SetNote(m_areaResRef, x, y, sNote, CAreaFileNote::FLAG_FROM_SCRIPT, static_cast<STRREF>(-1));
    }
}

// Redraws the notes only if the map screen is active, has no popup on top and shows this very
// area. In other cases it does nothing, so changes can call it freely.
void CGameAreaNotes::RefreshMap()
{
    CScreenMap* pScreen = MapScreen();
    // The screen is tested for null before g_pTavrelTessel is used: a screen that was found proves
    // the application object exists.
    if (!InSession() || pScreen == nullptr || g_pTavrelTessel->m_pActiveEngine != pScreen
        || pScreen->GetTopPopup() != nullptr) {
        return;
    }
    CUIControlButtonMapAreaMap* pMap = pScreen->GetAreaMap();
    if (pMap == nullptr || pMap->m_pArea == nullptr || CString(pMap->m_pArea->m_resRef.GetResRefStr()) != m_areaResRef) {
        return;
    }
    pMap->m_bRefreshNotes = 1;
    pMap->ApplyNoteRefresh();
    pMap->InvalidateRect();
}
