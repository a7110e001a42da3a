// CResUI: the interface layout resource (type 1002, "CHU", "CHUIV1  ").
//
// Layout (little-endian; offsets from the start of the file, or of the record):
//
//   header, 20 bytes: 0 "CHUI", 4 "V1  ", 8 u32 panel count, 12 u32 control table offset,
//     16 u32 panel table offset
//   panel, 28 bytes: 0 u32 id, 4 x, 6 y, 8 width, 10 height, 12 background kind (1: mosaic),
//     14 control count, 16 mosaic resref, 24 first control-table index, 26 flags (0x02: no
//     panel is made); u16 each but the id and the resref
//   control-table entry, 8 bytes: u32 record offset, u32 record length (not read)
//   control record: a 14-byte common part (0 u32 id, 4 x, 6 y, 8 width, 10 height, 12 type byte,
//     13 bit 0 tooltip), then the fields of its kind (the kind readers below)
//
// The parse accepts the signature, then refuses data shorter than the header and a panel table
// that leaves the data (64-bit extents), with one log line. Control-table entries and control
// records are checked when GetControl reaches them; a control view runs from its record's start
// to the end of the data, and each kind reader refuses a record that ends before its last field.
//
// Threads: Demand parses, and the last Release forgets the parse, under m_critSect; the
// accessors are used by the thread that holds a demand.
#pragma once

#include "CRecordBytes.h"
#include "CRes.h"
#include "CResRef.h"
#include "afx/CString.h"

constexpr DWORD CHU_HEADER_SIZE = 20;
constexpr DWORD CHU_PANEL_SIZE = 28;
constexpr DWORD CHU_CONTROL_ENTRY_SIZE = 8;
constexpr DWORD CHU_CONTROL_COMMON_SIZE = 14;
// The record sizes the kind readers need.
constexpr DWORD CHU_BUTTON_SIZE = 0x20;
constexpr DWORD CHU_SLIDER_SIZE = 0x34;
constexpr DWORD CHU_EDIT_SIZE = 0x6A;
constexpr DWORD CHU_TEXTDISPLAY_SIZE = 0x2E;
constexpr DWORD CHU_LABEL_SIZE = 0x24;
constexpr DWORD CHU_SCROLLBAR_SIZE = 0x28;
// Panel flag: the UI manager makes no panel for the record.
constexpr WORD CHU_PANEL_HIDDEN = 0x02;
// The length of an edit's initial text field.
constexpr DWORD CHU_EDIT_TEXT_SIZE = 32;

class CChuPanel : public CRecordBytes {
public:
    using CRecordBytes::CRecordBytes;
    DWORD GetId() const { return Dword(0x00); }
    WORD GetX() const { return Word(0x04); }
    WORD GetY() const { return Word(0x06); }
    WORD GetWidth() const { return Word(0x08); }
    WORD GetHeight() const { return Word(0x0A); }
    WORD GetBackgroundKind() const { return Word(0x0C); }
    WORD GetControlCount() const { return Word(0x0E); }
    CResRef GetMosaic() const { return CResRef(m_pData + 0x10); }
    WORD GetFirstControl() const { return Word(0x18); }
    WORD GetFlags() const { return Word(0x1A); }
};

// A panel record as the interface keeps it (the panel view's fields, copied out).
struct CHU_PANEL {
    LONG nId = 0;
    WORD x = 0;
    WORD y = 0;
    WORD nWidth = 0;
    WORD nHeight = 0;
    WORD nBackgroundKind = 0;
    WORD nControlCount = 0;
    CResRef refMosaic;
    WORD nFirstControl = 0;
    WORD nFlags = 0;
};

// The common part of a control record; GetSize() counts to the end of the data.
class CChuControl : public CRecordBytes {
public:
    using CRecordBytes::CRecordBytes;
    DWORD GetId() const { return Dword(0x00); }
    WORD GetX() const { return Word(0x04); }
    WORD GetY() const { return Word(0x06); }
    WORD GetWidth() const { return Word(0x08); }
    WORD GetHeight() const { return Word(0x0A); }
    BYTE GetType() const { return Byte(0x0C); }
    BOOL HasTooltip() const { return (Byte(0x0D) & 0x01) != 0; }
};

// ---- the kind readers: each fills its record from a control view; FALSE (the record untouched)
// when the view is empty or the data ends before the kind's last field ----------------------------
struct CHU_BUTTON {
    CResRef refBam;
    BYTE nSequence;
    BYTE nTextFlags;
    BYTE nFrameNormal;
    BYTE nFramePressed;
    BYTE nFrameDisabled;
    WORD nAnchorX; // bytes 0x19 (low) and 0x1B (high)
    WORD nAnchorY; // bytes 0x1D (low) and 0x1F (high)
};
BOOL ReadChuButton(const CChuControl& control, CHU_BUTTON& button);

struct CHU_SLIDER {
    CResRef refMosaic;
    CResRef refKnob;
    WORD nKnobSequence;
    WORD nKnobFrame;
    WORD nKnobFrameGrabbed;
    WORD nKnobX;
    WORD nKnobY;
    WORD nJumpWidth;
    WORD nPositions;
    // The active area, kept in the order of the record's 0x30, 0x2C, 0x32, 0x2E.
    WORD nActiveArea[4];
};
BOOL ReadChuSlider(const CChuControl& control, CHU_SLIDER& slider);

struct CHU_EDIT {
    CResRef refMosaic[3]; // not read by the multi-line reader
    CResRef refCursor;
    WORD nCursorSequence;
    WORD nCursorFrame;
    WORD nTextX;
    WORD nTextY;
    WORD nSecondX; // not read by the multi-line reader
    WORD nSecondY;
    CResRef refFont;
    CString sText; // at most 32 characters, up to the first zero byte
    WORD nMaxLength; // 0x64; the multi-line reader takes 0x66
    WORD nCase; // 0x66; the multi-line reader takes 0x68
    WORD nInputKind; // 0x68; the multi-line reader: 0 (letters accepted)
    DWORD nScrollBarId = 0xFFFFFFFF; // 0x36, read by the multi-line reader only: the linked scroll bar
};
BOOL ReadChuEdit(const CChuControl& control, CHU_EDIT& edit);
BOOL ReadChuEditMultiLine(const CChuControl& control, CHU_EDIT& edit);

struct CHU_TEXTDISPLAY {
    CResRef refTextFont;
    CResRef refInitialsFont;
    COLORREF rgbText;
    COLORREF rgbInitials;
    COLORREF rgbBackground;
    DWORD nScrollBarId;
};
BOOL ReadChuTextDisplay(const CChuControl& control, CHU_TEXTDISPLAY& display);

struct CHU_LABEL {
    DWORD strText; // a talk-table reference
    CResRef refTextFont;
    COLORREF rgbText;
    COLORREF rgbBackground;
    WORD nFlags; // as stored
};
BOOL ReadChuLabel(const CChuControl& control, CHU_LABEL& label);

struct CHU_SCROLLBAR {
    CResRef refBam;
    WORD nSequence;
    WORD nFrameUp;
    WORD nFrameUpPressed;
    WORD nFrameDown;
    WORD nFrameDownPressed;
    WORD nFrameTrough;
    WORD nFrameKnob;
    DWORD nTextDisplayId;
};
BOOL ReadChuScrollBar(const CChuControl& control, CHU_SCROLLBAR& bar);

class CResUI : public CRes {
public:
    static constexpr WORD RES_TYPE = 1002;

    CResUI();
    ~CResUI() override;

    // CRes::Demand, then the parse unless parsed and another demand holds it too. The bytes when
    // parsed, else null; balance with Release either way.
    void* Demand();
    // CRes::Release; the last release forgets the parse.
    LONG Release();
    // With null data the current parsed flag; otherwise the signature test and the checks above.
    BOOL Parse(BYTE* pData);
    // Parses m_pData as it stands, under the lock (for code that places the bytes itself).
    BOOL ParseLoaded();
    BOOL IsParsed() const { return m_bParsed; }

    // The parsed flag (set once the signature and the checks above accepted the current demand's
    // bytes) and the number of parses of non-null data so far (a test counter).
    BOOL m_bParsed;
    LONG m_nParses;

    // The header's panel count; 0 while not parsed.
    DWORD GetPanelCount() const;
    // Panel n (below the count); empty otherwise.
    CChuPanel GetPanel(LONG nPanel) const;
    // The panel's control count; 0 for a bad panel.
    DWORD GetControlCount(LONG nPanel) const;
    // The common part of control m of the panel (m below its count), through control-table entry
    // (first index + m); empty when the entry or 14 bytes of the record are outside the data.
    CChuControl GetControl(LONG nPanel, LONG nControl) const;

private:
    void ForgetParse();
    void LogFault(DWORD nOffset, const char* szWhat) const;

    const BYTE* m_pBytes;
    DWORD m_nSize;
};
