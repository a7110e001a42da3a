// CResUI: the interface layout wrapper: its parse, the panel and control accessors and the
// readers of the seven control kinds.
#include "CResUI.h"

#include <cstring>

#include "CResLock.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

// The record's bytes when the data holds nSize of them from its start, else null.
const BYTE* KindRecord(const CChuControl& control, DWORD nSize)
{
    return control && control.GetSize() >= nSize ? control.GetData() : nullptr;
}

} // namespace

// Button (after the common part): 0x0E BAM, 0x16 sequence, 0x17 text flags, 0x18 normal frame,
// 0x19 anchor x low, 0x1A pressed frame, 0x1B anchor x high, 0x1C (not read), 0x1D anchor y low,
// 0x1E disabled frame, 0x1F anchor y high.
BOOL ReadChuButton(const CChuControl& control, CHU_BUTTON& button)
{
    const BYTE* p = KindRecord(control, CHU_BUTTON_SIZE);
    if (p == nullptr) {
        return FALSE;
    }
    button.refBam = CResRef(p + 0x0E);
    button.nSequence = p[0x16];
    button.nTextFlags = p[0x17];
    button.nFrameNormal = p[0x18];
    button.nFramePressed = p[0x1A];
    button.nFrameDisabled = p[0x1E];
    button.nAnchorX = static_cast<WORD>(p[0x19] | (p[0x1B] << 8));
    button.nAnchorY = static_cast<WORD>(p[0x1D] | (p[0x1F] << 8));
    return TRUE;
}

// Slider: 0x0E mosaic, 0x16 knob BAM, 0x1E sequence, 0x20 frame, 0x22 frame grabbed, 0x24 knob x,
// 0x26 knob y, 0x28 jump width, 0x2A positions, 0x2C..0x33 the active area (four u16).
BOOL ReadChuSlider(const CChuControl& control, CHU_SLIDER& slider)
{
    const BYTE* p = KindRecord(control, CHU_SLIDER_SIZE);
    if (p == nullptr) {
        return FALSE;
    }
    slider.refMosaic = CResRef(p + 0x0E);
    slider.refKnob = CResRef(p + 0x16);
    slider.nKnobSequence = ReadUint16LE(p + 0x1E);
    slider.nKnobFrame = ReadUint16LE(p + 0x20);
    slider.nKnobFrameGrabbed = ReadUint16LE(p + 0x22);
    slider.nKnobX = ReadUint16LE(p + 0x24);
    slider.nKnobY = ReadUint16LE(p + 0x26);
    slider.nJumpWidth = ReadUint16LE(p + 0x28);
    slider.nPositions = ReadUint16LE(p + 0x2A);
    slider.nActiveArea[0] = ReadUint16LE(p + 0x30);
    slider.nActiveArea[1] = ReadUint16LE(p + 0x2C);
    slider.nActiveArea[2] = ReadUint16LE(p + 0x32);
    slider.nActiveArea[3] = ReadUint16LE(p + 0x2E);
    return TRUE;
}

namespace {

// The fields both edit kinds read: 0x26 cursor BAM, 0x2E sequence, 0x30 frame, 0x32 text x,
// 0x34 text y, 0x3A font, 0x44 32 bytes of text (a zero byte ends it early).
void ReadEditCommon(const BYTE* p, CHU_EDIT& edit)
{
    edit.refCursor = CResRef(p + 0x26);
    edit.nCursorSequence = ReadUint16LE(p + 0x2E);
    edit.nCursorFrame = ReadUint16LE(p + 0x30);
    edit.nTextX = ReadUint16LE(p + 0x32);
    edit.nTextY = ReadUint16LE(p + 0x34);
    edit.refFont = CResRef(p + 0x3A);
    const BYTE* pText = p + 0x44;
    DWORD nLength = 0;
    while (nLength < CHU_EDIT_TEXT_SIZE && pText[nLength] != 0) {
        nLength++;
    }
    edit.sText = CString(reinterpret_cast<const char*>(pText), static_cast<int>(nLength));
}

} // namespace

// Edit: 0x0E three mosaics, the common edit fields, 0x36 second x, 0x38 second y, 0x64 maximum
// length, 0x66 letter case, 0x68 input kind.
BOOL ReadChuEdit(const CChuControl& control, CHU_EDIT& edit)
{
    const BYTE* p = KindRecord(control, CHU_EDIT_SIZE);
    if (p == nullptr) {
        return FALSE;
    }
    for (int n = 0; n < 3; n++) {
        edit.refMosaic[n] = CResRef(p + 0x0E + 8 * n);
    }
    ReadEditCommon(p, edit);
    edit.nSecondX = ReadUint16LE(p + 0x36);
    edit.nSecondY = ReadUint16LE(p + 0x38);
    edit.nMaxLength = ReadUint16LE(p + 0x64);
    edit.nCase = ReadUint16LE(p + 0x66);
    edit.nInputKind = ReadUint16LE(p + 0x68);
    return TRUE;
}

// Multi-line edit: the common edit fields, 0x36 linked scroll bar id, 0x66 maximum length, 0x68
// letter case; letters are always accepted (input kind 0). The mosaics and the second point are
// left empty.
BOOL ReadChuEditMultiLine(const CChuControl& control, CHU_EDIT& edit)
{
    const BYTE* p = KindRecord(control, CHU_EDIT_SIZE);
    if (p == nullptr) {
        return FALSE;
    }
    for (CResRef& ref : edit.refMosaic) {
        ref = CResRef();
    }
    ReadEditCommon(p, edit);
    edit.nSecondX = 0;
    edit.nSecondY = 0;
    edit.nScrollBarId = ReadUint32LE(p + 0x36);
    edit.nMaxLength = ReadUint16LE(p + 0x66);
    edit.nCase = ReadUint16LE(p + 0x68);
    edit.nInputKind = 0;
    return TRUE;
}

// Text display: 0x0E text font, 0x16 initials font, 0x1E text colour, 0x22 initials colour,
// 0x26 background colour, 0x2A scroll bar id.
BOOL ReadChuTextDisplay(const CChuControl& control, CHU_TEXTDISPLAY& display)
{
    const BYTE* p = KindRecord(control, CHU_TEXTDISPLAY_SIZE);
    if (p == nullptr) {
        return FALSE;
    }
    display.refTextFont = CResRef(p + 0x0E);
    display.refInitialsFont = CResRef(p + 0x16);
    display.rgbText = ReadUint32LE(p + 0x1E);
    display.rgbInitials = ReadUint32LE(p + 0x22);
    display.rgbBackground = ReadUint32LE(p + 0x26);
    display.nScrollBarId = ReadUint32LE(p + 0x2A);
    return TRUE;
}

// Label: 0x0E text reference, 0x12 font, 0x1A text colour, 0x1E background colour, 0x22 flags.
BOOL ReadChuLabel(const CChuControl& control, CHU_LABEL& label)
{
    const BYTE* p = KindRecord(control, CHU_LABEL_SIZE);
    if (p == nullptr) {
        return FALSE;
    }
    label.strText = ReadUint32LE(p + 0x0E);
    label.refTextFont = CResRef(p + 0x12);
    label.rgbText = ReadUint32LE(p + 0x1A);
    label.rgbBackground = ReadUint32LE(p + 0x1E);
    label.nFlags = ReadUint16LE(p + 0x22);
    return TRUE;
}

// Scroll bar: 0x0E BAM, 0x16 sequence, 0x18 up, 0x1A up pressed, 0x1C down, 0x1E down pressed,
// 0x20 trough, 0x22 knob, 0x24 text display id.
BOOL ReadChuScrollBar(const CChuControl& control, CHU_SCROLLBAR& bar)
{
    const BYTE* p = KindRecord(control, CHU_SCROLLBAR_SIZE);
    if (p == nullptr) {
        return FALSE;
    }
    bar.refBam = CResRef(p + 0x0E);
    bar.nSequence = ReadUint16LE(p + 0x16);
    bar.nFrameUp = ReadUint16LE(p + 0x18);
    bar.nFrameUpPressed = ReadUint16LE(p + 0x1A);
    bar.nFrameDown = ReadUint16LE(p + 0x1C);
    bar.nFrameDownPressed = ReadUint16LE(p + 0x1E);
    bar.nFrameTrough = ReadUint16LE(p + 0x20);
    bar.nFrameKnob = ReadUint16LE(p + 0x22);
    bar.nTextDisplayId = ReadUint32LE(p + 0x24);
    return TRUE;
}

CResUI::CResUI()
    : m_bParsed(FALSE)
    , m_nParses(0)
    , m_pBytes(nullptr)
    , m_nSize(0)
{
}

CResUI::~CResUI() = default;

void* CResUI::Demand()
{
    return DemandParsed(
        m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [this] { ForgetParse(); });
}

LONG CResUI::Release()
{
    return ReleaseParsed(m_bParsed, [this] { ForgetParse(); });
}

BOOL CResUI::ParseLoaded()
{
    m_critSect.Lock();
    m_bParsed = FALSE;
    ForgetParse();
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}

void CResUI::ForgetParse()
{
    m_pBytes = nullptr;
    m_nSize = 0;
}

void CResUI::LogFault(DWORD nOffset, const char* szWhat) const
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tavrel: %s CHU (%u): bad data at byte %lu: %s\n",
            GetResRef().GetTerminated().c_str(), static_cast<UINT>(GetType()), nOffset, szWhat);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// Header: 0 "CHUI", 4 "V1  ", 8 u32 panel count, 12 u32 control table offset, 16 u32 panel table
// offset.
BOOL CResUI::Parse(BYTE* pData)
{
    if (pData == nullptr) {
        return m_bParsed;
    }
    m_nParses++;
    DWORD nSize;
    {
        CResLock lists(CResLock::LISTS);
        nSize = m_nResSizeActual;
    }
    if (nSize >= 8 && (memcmp(pData, "CHUI", 4) != 0 || memcmp(pData + 4, "V1  ", 4) != 0)) {
        return FALSE;
    }
    if (nSize < CHU_HEADER_SIZE) {
        LogFault(nSize, "shorter than the header");
        return FALSE;
    }
    const DWORD nPanels = ReadUint32LE(pData + 8);
    const DWORD nPanelOffset = ReadUint32LE(pData + 16);
    if (nPanels != 0
        && static_cast<ULONGLONG>(nPanelOffset) + static_cast<ULONGLONG>(nPanels) * CHU_PANEL_SIZE > nSize) {
        LogFault(nPanelOffset, "panel table past the end");
        return FALSE;
    }
    m_pBytes = pData;
    m_nSize = nSize;
    m_bParsed = TRUE;
    return TRUE;
}

DWORD CResUI::GetPanelCount() const
{
    return m_bParsed ? ReadUint32LE(m_pBytes + 8) : 0;
}

CChuPanel CResUI::GetPanel(LONG nPanel) const
{
    if (!m_bParsed || nPanel < 0 || static_cast<DWORD>(nPanel) >= GetPanelCount()) {
        return CChuPanel();
    }
    // The parse checked the whole table.
    const DWORD nOffset = ReadUint32LE(m_pBytes + 16) + static_cast<DWORD>(nPanel) * CHU_PANEL_SIZE;
    return CChuPanel(m_pBytes + nOffset, m_nSize - nOffset);
}

DWORD CResUI::GetControlCount(LONG nPanel) const
{
    const CChuPanel panel = GetPanel(nPanel);
    return panel ? panel.GetControlCount() : 0;
}

CChuControl CResUI::GetControl(LONG nPanel, LONG nControl) const
{
    const CChuPanel panel = GetPanel(nPanel);
    if (!panel || nControl < 0 || static_cast<DWORD>(nControl) >= panel.GetControlCount()) {
        return CChuControl();
    }
    const ULONGLONG nEntry = ReadUint32LE(m_pBytes + 12)
        + static_cast<ULONGLONG>(panel.GetFirstControl() + static_cast<DWORD>(nControl))
            * CHU_CONTROL_ENTRY_SIZE;
    if (nEntry + CHU_CONTROL_ENTRY_SIZE > m_nSize) {
        return CChuControl();
    }
    const DWORD nRecord = ReadUint32LE(m_pBytes + nEntry);
    if (static_cast<ULONGLONG>(nRecord) + CHU_CONTROL_COMMON_SIZE > m_nSize) {
        return CChuControl();
    }
    return CChuControl(m_pBytes + nRecord, m_nSize - nRecord);
}
