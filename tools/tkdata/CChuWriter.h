// Writes an interface layout ("CHUI", "V1  ") from a plain description.
//
// Layout written (little-endian), sections in this order:
//   header (20): "CHUI", "V1  ", panel count, control table offset, panel table offset
//   panel table (28 each): id, x, y, width, height, background kind, control count, mosaic resref,
//     first control-table index (the panels' controls follow each other), flags
//   control table (8 each): record offset, record length
//   control records, back to back: the 14-byte common part (id, x, y, width, height, type byte,
//     tooltip byte), then the kind's fields from offset 0x0E (the record builders below) or raw
//     bytes
// Patches are applied last.
#pragma once

#include "CRecordPatch.h"
#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

// One control record: the common part and the bytes from offset 0x0E on.
struct CHU_CONTROL_DESC {
    DWORD nId = 0;
    WORD nX = 0;
    WORD nY = 0;
    WORD nWidth = 0;
    WORD nHeight = 0;
    BYTE nType = 0;
    BYTE nTooltip = 0;
    std::vector<BYTE> aBody;
};

struct CHU_PANEL_DESC {
    DWORD nId = 0;
    WORD nX = 0;
    WORD nY = 0;
    WORD nWidth = 0;
    WORD nHeight = 0;
    WORD nBackgroundKind = 0;
    std::string sMosaic;
    WORD nFlags = 0;
    std::vector<CHU_CONTROL_DESC> aControls;
};

struct CHU_DESC {
    std::vector<CHU_PANEL_DESC> aPanels;
    std::vector<RECORD_PATCH> aPatches;
};

struct CHU_LAYOUT {
    DWORD nPanelTable = 0;
    DWORD nControlTable = 0;
    std::vector<DWORD> aRecords; // every control record's offset, in table order
    DWORD nSize = 0;
};

// The fields of each kind, by the names of the layout's tables.
struct CHU_BUTTON_DESC {
    std::string sBam;
    BYTE nSequence = 0;
    BYTE nTextFlags = 0;
    BYTE nFrameNormal = 0;
    BYTE nFramePressed = 0;
    BYTE nFrameDisabled = 0;
    BYTE nUnread1C = 0;
    WORD nAnchorX = 0;
    WORD nAnchorY = 0;
};
struct CHU_SLIDER_DESC {
    std::string sMosaic;
    std::string sKnob;
    WORD nKnobSequence = 0;
    WORD nKnobFrame = 0;
    WORD nKnobFrameGrabbed = 0;
    WORD nKnobX = 0;
    WORD nKnobY = 0;
    WORD nJumpWidth = 0;
    WORD nPositions = 0;
    WORD aArea[4] = { 0, 0, 0, 0 }; // as stored at 0x2C, 0x2E, 0x30, 0x32
};
struct CHU_EDIT_DESC {
    std::string sMosaic[3];
    std::string sCursor;
    WORD nCursorSequence = 0;
    WORD nCursorFrame = 0;
    WORD nTextX = 0;
    WORD nTextY = 0;
    WORD nSecondX = 0;
    WORD nSecondY = 0;
    std::string sFont;
    WORD nUnread42 = 0;
    std::string sText; // its first 32 bytes, zero-padded (32 bytes: no terminator)
    WORD nMaxLength = 0; // 0x64
    WORD nCase = 0; // 0x66
    WORD nInputKind = 0; // 0x68
};
struct CHU_TEXTDISPLAY_DESC {
    std::string sTextFont;
    std::string sInitialsFont;
    DWORD rgbText = 0;
    DWORD rgbInitials = 0;
    DWORD rgbBackground = 0;
    DWORD nScrollBarId = 0;
};
struct CHU_LABEL_DESC {
    DWORD strText = 0;
    std::string sFont;
    DWORD rgbText = 0;
    DWORD rgbBackground = 0;
    WORD nFlags = 0;
};
struct CHU_SCROLLBAR_DESC {
    std::string sBam;
    WORD nSequence = 0;
    WORD nFrameUp = 0;
    WORD nFrameUpPressed = 0;
    WORD nFrameDown = 0;
    WORD nFrameDownPressed = 0;
    WORD nFrameTrough = 0;
    WORD nFrameKnob = 0;
    DWORD nTextDisplayId = 0;
};

class CChuWriter {
public:
    static constexpr DWORD HEADER_SIZE = 20;
    static constexpr DWORD PANEL_SIZE = 28;
    static constexpr DWORD CONTROL_ENTRY_SIZE = 8;
    static constexpr DWORD COMMON_SIZE = 14;

    // The bytes from 0x0E of each kind's record (the type byte is the caller's to set).
    static std::vector<BYTE> ButtonBody(const CHU_BUTTON_DESC& d);
    static std::vector<BYTE> SliderBody(const CHU_SLIDER_DESC& d);
    static std::vector<BYTE> EditBody(const CHU_EDIT_DESC& d);
    static std::vector<BYTE> TextDisplayBody(const CHU_TEXTDISPLAY_DESC& d);
    static std::vector<BYTE> LabelBody(const CHU_LABEL_DESC& d);
    static std::vector<BYTE> ScrollBarBody(const CHU_SCROLLBAR_DESC& d);

    // Appends the file to an empty out; pLayout (may be null) receives the section offsets.
    static BOOL Write(
        const CHU_DESC& desc, CWriteStream& out, std::string& sError, CHU_LAYOUT* pLayout = nullptr);
};
