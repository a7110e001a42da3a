// CGameAreaNotes: the notes pinned to points of an area, with their markers on the area map.
//
// A note is a point of the area, a text held in the talk table (or its override), a colour and,
// once the map screen has shown the area, a marker button on the map screen's panel 2. The notes
// are saved with the area as 52-byte records (CAreaFileNote), kept as they were read.
//
// Two states: until the map first shows the area (Initialize) the notes are only their records;
// from then on every record has a marker in a grid of marker-sized cells over the map picture and
// no two records share a cell. In a session the host is the authority: a client's change goes to
// the host, which applies it and tells every player.
//
// Threads: every operation runs on the game-loop thread; the marker controls are added, changed
// and removed under the map screen's render lock, so that a frame never draws a marker half made.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"
#include "afx/CString.h"

struct CHU_CONTROL_BUTTON;
class CUIControlButtonMapAreaMap;
class CUIControlButtonMapNote;
class CUIPanel;

// The note record: the same 52 bytes in memory and in the area record (little-endian).
struct CAreaFileNote {
    static constexpr DWORD SIZE = 52;
    // Bit 0 of the flags: a note added by a script or an effect.
    static constexpr WORD FLAG_FROM_SCRIPT = 0x0001;
    // The highest marker colour (a larger colour shows as this one).
    static constexpr WORD MAX_COLOR = 7;

    WORD m_x = 0;
    WORD m_y = 0;
    STRREF m_text = 0;
    WORD m_flags = 0;
    WORD m_color = 0;
    DWORD m_markerId = 0;
    BYTE m_reserved[36] = {};

    // The 52 bytes at p.
    static CAreaFileNote Read(const BYTE* p);
    void Write(BYTE* p) const;
    // Flags and colour as one value, the colour in the high word.
    DWORD GetFlags() const { return static_cast<DWORD>(m_color) << 16 | m_flags; }
    void SetFlags(DWORD dwFlags)
    {
        m_flags = static_cast<WORD>(dwFlags & 0xFFFF);
        m_color = static_cast<WORD>(dwFlags >> 16);
    }
    // The marker's sequence for a colour.
    static WORD MarkerSequence(DWORD nColor) { return static_cast<WORD>(nColor > MAX_COLOR ? MAX_COLOR : nColor); }
};

class CGameAreaNotes {
public:
    static constexpr DWORD RECORD_SIZE = CAreaFileNote::SIZE;
    // The marker picture.
    static const char* const MARKER_RESREF; // "FLAG1"

    CGameAreaNotes();
    ~CGameAreaNotes();
    CGameAreaNotes(const CGameAreaNotes&) = delete;
    CGameAreaNotes& operator=(const CGameAreaNotes&) = delete;

    // ---- the saved records ----
    // Appends a copy of the record (TRUE).
    BOOL AddRecord(const CAreaFileNote& record);
    // The 52 bytes at pRecord appended.
    BOOL AddRecord(const BYTE* pRecord) { return AddRecord(CAreaFileNote::Read(pRecord)); }
    DWORD GetCount() const { return static_cast<DWORD>(m_lNotes.size()); }
    // Copies every record in list order to *ppData + *pnOffset and advances *pnOffset by 52 each.
    void Marshal(BYTE** ppData, DWORD* pnOffset) const;
    // Every record dropped (the area being emptied); markers and grid stay as they are.
    void ClearAll() { m_lNotes.clear(); }

    // ---- the map ----
    // Lays the notes out on the map screen's panel 2 (asserts "!m_bInitialized").
    void Initialize();
    // The grid cell of a point: area pixels when bAreaPoint, else map-picture pixels; out-of-grid
    // indices clamped to the edge with a warning (asserts "m_bInitialized").
    void CellOf(LONG x, LONG y, LONG cell[2], BOOL bAreaPoint);
    // The record bearing the cell's marker id; NULL for an empty cell or an unknown id.
    CAreaFileNote* Find(const LONG cell[2]);
    // The text of the record bearing markerId; -1 when none (asserts "m_bInitialized").
    STRREF GetStrRef(LONG markerId);
    // The text of the note SetNote would change at the area point (x, y): the record at exactly
    // the point before Initialize, the note of the point's cell after it; -1 when there is none.
    STRREF GetStrRefAt(WORD x, WORD y);
    BYTE GetColor() const { return m_nColor; }

    // ---- changes ----
    // Adds, changes or (empty text) removes the note at a point; strref -1 asks for a new override
    // STRREF for the text.
    void SetNote(const CString& areaResRef, WORD x, WORD y, const CString& text, DWORD flags, STRREF strref);
    // The map screen's new note: m_noteText at the work record's point in m_nColor.
    void AddPendingNote();
    // Removes the note bearing markerId; FALSE when no record bears it (asserts "m_bInitialized").
    BOOL RemoveNote(LONG markerId);
    // A script's or an effect's talk-table note added at a point, or its text taken out of the
    // note there.
    void AddNoteStrRef(STRREF text, WORD x, WORD y);
    void RemoveNoteStrRef(STRREF text, WORD x, WORD y);

    // ---- members, in order ----
    // [column][row]: the marker id of the note in each cell, -1 for an empty cell.
    std::vector<std::vector<LONG>> m_ppGrid;
    BOOL m_bInitialized = FALSE;
    LONG m_nGridColumns = 0;
    LONG m_nGridRows = 0;
    // The map picture's top-left within the panel.
    CPoint m_mapOrigin;
    // One grid cell: frame 0 of sequence 0 of the marker picture.
    CSize m_markerSize;
    // The records; the list owns them (a record's address stays while it is in the list).
    std::list<CAreaFileNote> m_lNotes;
    // The work record: the map screen keeps the point of the note being written in x and y.
    CAreaFileNote m_pendingNote;
    // The map screen's editing state: the marker id of the note its popup edits (-1 none) and
    // whether the popup writes a new note.
    LONG m_nEditNoteId = -1;
    BOOL m_bNewNote = FALSE;
    CUIControlButtonMapAreaMap* m_pMapControl = nullptr;
    std::unique_ptr<CHU_CONTROL_BUTTON> m_pMarkerTemplate;
    CString m_areaResRef;
    CString m_noteText;
    BYTE m_nColor = 0;

private:
    CAreaFileNote* FindById(LONG markerId);
    void EraseRecord(const CAreaFileNote* pRecord);
    // The panel the markers live on (panel 2 of the map screen), NULL without one.
    static CUIPanel* MarkerPanel();
    CUIControlButtonMapNote* GetMarker(LONG markerId);
    // A marker in cell (c, r) in m_nColor; the work record's marker id and the cell take its id.
    void PlaceMarker(LONG c, LONG r);
    // The work record's STRREF for text: strref -1 gives a new override STRREF, else the text is
    // stored under strref.
    void SetWorkText(const CString& text, STRREF strref);
    // The map screen shows this area without a popup: its markers are rebuilt and redrawn (in a
    // session, where another machine's change arrives).
    void RefreshMap();
};
