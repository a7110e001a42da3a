// ChuBuilder (see the header).
#include "ChuBuilder.h"

#include <stdexcept>

#include "CRecordPatch.h"
#include "stream/CWriteStream.h"

// Collects a panel and control layout in m_desc through chained calls, then has CChuWriter turn it
// into bytes or a layout record. Order matters: a control goes into the panel added last, so each
// panel must be followed by its own controls before the next begins. The typed control methods
// encode their descriptor into a body and share Add, while patches are kept in a separate list
// beside the panels. Bytes and Layout leave m_desc unchanged, so either can be called repeatedly,
// or between further additions.
ChuBuilder& ChuBuilder::Panel(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const std::string& sMosaic,
    WORD nFlags)
{
    CHU_PANEL_DESC panel;
    panel.nId = nId;
    panel.nX = x;
    panel.nY = y;
    panel.nWidth = nWidth;
    panel.nHeight = nHeight;
    // The background kind follows from the name: an empty sMosaic gives 0, any other gives 1. For
    // another combination, pass a filled CHU_PANEL_DESC instead.
    panel.nBackgroundKind = sMosaic.empty() ? 0 : 1;
    panel.sMosaic = sMosaic;
    panel.nFlags = nFlags;
    return Panel(panel);
}

// The descriptor is copied with any controls it already holds; later Add calls append after those.
ChuBuilder& ChuBuilder::Panel(const CHU_PANEL_DESC& panel)
{
    m_desc.aPanels.push_back(panel);
    return *this;
}

ChuBuilder& ChuBuilder::Add(
    DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, BYTE nType, std::vector<BYTE> aBody, BYTE nTooltip)
{
    // Without this check, back() on the empty panel list below would be undefined behaviour.
    if (m_desc.aPanels.empty()) {
        throw std::logic_error("ChuBuilder: a control before any panel");
    }
    CHU_CONTROL_DESC control;
    control.nId = nId;
    control.nX = x;
    control.nY = y;
    control.nWidth = nWidth;
    control.nHeight = nHeight;
    control.nType = nType;
    control.nTooltip = nTooltip;
    control.aBody = std::move(aBody);
    m_desc.aPanels.back().aControls.push_back(std::move(control));
    return *this;
}

ChuBuilder& ChuBuilder::Button(
    DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const CHU_BUTTON_DESC& d, BYTE nTooltip)
{
    return Add(nId, x, y, nWidth, nHeight, TYPE_BUTTON, CChuWriter::ButtonBody(d), nTooltip);
}

ChuBuilder& ChuBuilder::Slider(
    DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const CHU_SLIDER_DESC& d, BYTE nTooltip)
{
    return Add(nId, x, y, nWidth, nHeight, TYPE_SLIDER, CChuWriter::SliderBody(d), nTooltip);
}

ChuBuilder& ChuBuilder::Edit(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const CHU_EDIT_DESC& d, BYTE nTooltip)
{
    return Add(nId, x, y, nWidth, nHeight, TYPE_EDIT, CChuWriter::EditBody(d), nTooltip);
}

ChuBuilder& ChuBuilder::TextDisplay(
    DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const CHU_TEXTDISPLAY_DESC& d, BYTE nTooltip)
{
    return Add(nId, x, y, nWidth, nHeight, TYPE_TEXTDISPLAY, CChuWriter::TextDisplayBody(d), nTooltip);
}

ChuBuilder& ChuBuilder::Label(
    DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const CHU_LABEL_DESC& d, BYTE nTooltip)
{
    return Add(nId, x, y, nWidth, nHeight, TYPE_LABEL, CChuWriter::LabelBody(d), nTooltip);
}

ChuBuilder& ChuBuilder::ScrollBar(
    DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const CHU_SCROLLBAR_DESC& d, BYTE nTooltip)
{
    return Add(nId, x, y, nWidth, nHeight, TYPE_SCROLLBAR, CChuWriter::ScrollBarBody(d), nTooltip);
}

// Takes the type and body bytes as given, with no encoding step, so a test can write a control the
// typed methods cannot express.
ChuBuilder& ChuBuilder::Raw(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, BYTE nType,
    const std::vector<BYTE>& aBody, BYTE nTooltip)
{
    return Add(nId, x, y, nWidth, nHeight, nType, aBody, nTooltip);
}

ChuBuilder& ChuBuilder::Patch(DWORD nOffset, const std::vector<BYTE>& aBytes)
{
    // Patches keep the order of the calls and need no panel to exist first.
    m_desc.aPatches.push_back(RECORD_PATCH { nOffset, aBytes });
    return *this;
}

ChuBuilder& ChuBuilder::Patch16(DWORD nOffset, WORD v)
{
    m_desc.aPatches.push_back(PatchUint16(nOffset, v));
    return *this;
}

ChuBuilder& ChuBuilder::Patch32(DWORD nOffset, DWORD v)
{
    m_desc.aPatches.push_back(PatchUint32(nOffset, v));
    return *this;
}

std::vector<BYTE> ChuBuilder::Bytes() const
{
    CWriteStream out;
    std::string sError;
    // A failed write becomes an exception carrying the writer's message, so no partial buffer is
    // returned.
    if (!CChuWriter::Write(m_desc, out, sError)) {
        throw std::runtime_error("ChuBuilder: " + sError);
    }
    return out.Buffer();
}

CHU_LAYOUT ChuBuilder::Layout() const
{
    CWriteStream out;
    std::string sError;
    CHU_LAYOUT layout;
    // Runs a full write just to have the layout filled in; the bytes in out are dropped.
    if (!CChuWriter::Write(m_desc, out, sError, &layout)) {
        throw std::runtime_error("ChuBuilder: " + sError);
    }
    return layout;
}
