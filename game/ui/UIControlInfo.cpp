// The parsed control records (see UIControlInfo.h).
#include "UIControlInfo.h"

// Fills the fields that every control kind shares. The factory needs them first, because the id
// decides which class, and so which record kind, is read next.
BOOL ReadChuControl(const CChuControl& view, CHU_CONTROL& control)
{
    // The size is checked before any getter runs; on failure the caller's record is left as it
    // was.
    if (!view || view.GetSize() < CHU_CONTROL_COMMON_SIZE) {
        return FALSE;
    }
    control.nId = view.GetId();
    control.x = view.GetX();
    control.y = view.GetY();
    control.nWidth = view.GetWidth();
    control.nHeight = view.GetHeight();
    control.nType = view.GetType();
    // Only the tooltip state is kept, as 1 or 0.
    control.nFlags = view.HasTooltip() ? 1 : 0;
    return TRUE;
}

namespace {
// Reads the common part, then the kind's own part, into one Record, which must bind to both
// CHU_CONTROL& and Kind&. Working on a local copy keeps the caller's record untouched if the
// second step fails.
template <class Record, class Kind>
BOOL ReadKind(const CChuControl& view, Record& control, BOOL (*read)(const CChuControl&, Kind&))
{
    Record parsed;
    if (!ReadChuControl(view, parsed) || !read(view, parsed)) {
        return FALSE;
    }
    control = parsed;
    return TRUE;
}
}

// Kind is the part that the kind's own reader fills; the wrappers differ only in these types and
// that reader.
BOOL ReadChuControlButton(const CChuControl& view, CHU_CONTROL_BUTTON& control)
{
    return ReadKind<CHU_CONTROL_BUTTON, CHU_BUTTON>(view, control, ReadChuButton);
}

BOOL ReadChuControlSlider(const CChuControl& view, CHU_CONTROL_SLIDER& control)
{
    return ReadKind<CHU_CONTROL_SLIDER, CHU_SLIDER>(view, control, ReadChuSlider);
}

BOOL ReadChuControlEdit(const CChuControl& view, CHU_CONTROL_EDIT& control)
{
    return ReadKind<CHU_CONTROL_EDIT, CHU_EDIT>(view, control, ReadChuEdit);
}

// Fills the same record type as the single-line edit, so callers must choose the reader by name.
BOOL ReadChuControlEditMultiLine(const CChuControl& view, CHU_CONTROL_EDIT& control)
{
    return ReadKind<CHU_CONTROL_EDIT, CHU_EDIT>(view, control, ReadChuEditMultiLine);
}

BOOL ReadChuControlTextDisplay(const CChuControl& view, CHU_CONTROL_TEXTDISPLAY& control)
{
    return ReadKind<CHU_CONTROL_TEXTDISPLAY, CHU_TEXTDISPLAY>(view, control, ReadChuTextDisplay);
}

BOOL ReadChuControlLabel(const CChuControl& view, CHU_CONTROL_LABEL& control)
{
    return ReadKind<CHU_CONTROL_LABEL, CHU_LABEL>(view, control, ReadChuLabel);
}

BOOL ReadChuControlScrollBar(const CChuControl& view, CHU_CONTROL_SCROLLBAR& control)
{
    return ReadKind<CHU_CONTROL_SCROLLBAR, CHU_SCROLLBAR>(view, control, ReadChuScrollBar);
}

CHU_PANEL ReadChuPanel(const CChuPanel& view)
{
    CHU_PANEL panel;
    // An empty view gives a panel as its constructor leaves it; there is no failure result to
    // test.
    if (!view) {
        return panel;
    }
    // The id becomes signed here, so 0xFFFFFFFF reads as -1.
    panel.nId = static_cast<LONG>(view.GetId());
    panel.x = view.GetX();
    panel.y = view.GetY();
    panel.nWidth = view.GetWidth();
    panel.nHeight = view.GetHeight();
    panel.nBackgroundKind = view.GetBackgroundKind();
    panel.nControlCount = view.GetControlCount();
    panel.refMosaic = view.GetMosaic();
    panel.nFirstControl = view.GetFirstControl();
    panel.nFlags = view.GetFlags();
    return panel;
}
