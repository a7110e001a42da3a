// UIControlInfo: the parsed control records that the control constructors take.
//
// A CHU control record is a 14-byte common part followed by the fields of its kind (CResUI.h).
// The control factory reads the common part and the kind its class needs into one of the structs
// below, refusing a record that ends before the kind's last field, and hands the struct to the
// constructor; no control keeps a pointer into the resource.
#pragma once

#include "CResUI.h"
#include "PlTypes.h"

// The common part of a control record.
struct CHU_CONTROL {
    DWORD nId = 0;
    WORD x = 0;
    WORD y = 0;
    WORD nWidth = 0;
    WORD nHeight = 0;
    BYTE nType = 0; // kept, never read: the factory chooses the class by set, panel and id
    BYTE nFlags = 0; // bit 0: the control wants the per-tick tooltip call
};

struct CHU_CONTROL_BUTTON : CHU_CONTROL, CHU_BUTTON { };
struct CHU_CONTROL_SLIDER : CHU_CONTROL, CHU_SLIDER { };
struct CHU_CONTROL_EDIT : CHU_CONTROL, CHU_EDIT { };
struct CHU_CONTROL_TEXTDISPLAY : CHU_CONTROL, CHU_TEXTDISPLAY { };
struct CHU_CONTROL_LABEL : CHU_CONTROL, CHU_LABEL { };
struct CHU_CONTROL_SCROLLBAR : CHU_CONTROL, CHU_SCROLLBAR { };

// The common part alone; FALSE (record untouched) for an empty view.
BOOL ReadChuControl(const CChuControl& view, CHU_CONTROL& control);
// The common part and the kind; FALSE (record untouched) when the view is empty or the data ends
// before the kind's last field.
BOOL ReadChuControlButton(const CChuControl& view, CHU_CONTROL_BUTTON& control);
BOOL ReadChuControlSlider(const CChuControl& view, CHU_CONTROL_SLIDER& control);
BOOL ReadChuControlEdit(const CChuControl& view, CHU_CONTROL_EDIT& control);
BOOL ReadChuControlEditMultiLine(const CChuControl& view, CHU_CONTROL_EDIT& control);
BOOL ReadChuControlTextDisplay(const CChuControl& view, CHU_CONTROL_TEXTDISPLAY& control);
BOOL ReadChuControlLabel(const CChuControl& view, CHU_CONTROL_LABEL& control);
BOOL ReadChuControlScrollBar(const CChuControl& view, CHU_CONTROL_SCROLLBAR& control);

// The panel view's fields, copied out.
CHU_PANEL ReadChuPanel(const CChuPanel& view);
