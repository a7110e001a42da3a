/*
 * Turns a description of panels and controls into the bytes of an interface layout. The body
 * builders lay out one control kind's fields each; a caller puts the result in a control's aBody,
 * and Write copies it behind the common part without checking that it suits the type byte. Write
 * works out offsets from counts and body sizes before the records exist, so its passes over the
 * panels must visit the controls in the same order. All bytes gather in one vector, are patched
 * there and reach the stream in a single call.
 */
#include "CChuWriter.h"

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// Low byte first whatever the host's byte order: 0x1234 is appended as 34 12.
void Put16(std::vector<BYTE>& a, WORD v)
{
    a.push_back(static_cast<BYTE>(v));
    a.push_back(static_cast<BYTE>(v >> 8));
}

void Put32(std::vector<BYTE>& a, DWORD v)
{
    Put16(a, static_cast<WORD>(v));
    Put16(a, static_cast<WORD>(v >> 16));
}

// Appends exactly nSize bytes, so the fields after it keep their offsets. A shorter string is
// padded with zeros and a longer one is cut without an error: a 10-character name in an 8-byte
// field loses its last two.
void PutName(std::vector<BYTE>& a, const std::string& s, size_t nSize = 8)
{
    for (size_t n = 0; n < nSize; n++) {
        a.push_back(n < s.size() ? static_cast<BYTE>(s[n]) : 0);
    }
}

} // namespace

std::vector<BYTE> CChuWriter::ButtonBody(const CHU_BUTTON_DESC& d)
{
    std::vector<BYTE> a;
    PutName(a, d.sBam); // 0x0E
    a.push_back(d.nSequence); // 0x16
    a.push_back(d.nTextFlags); // 0x17
    a.push_back(d.nFrameNormal); // 0x18
    // Each anchor word is stored as two separate bytes with a frame byte between them: 0x0123 in
    // nAnchorX puts 23 at 0x19 and 01 at 0x1B.
    a.push_back(static_cast<BYTE>(d.nAnchorX)); // 0x19
    a.push_back(d.nFramePressed); // 0x1A
    a.push_back(static_cast<BYTE>(d.nAnchorX >> 8)); // 0x1B
    a.push_back(d.nUnread1C); // 0x1C
    a.push_back(static_cast<BYTE>(d.nAnchorY)); // 0x1D
    a.push_back(d.nFrameDisabled); // 0x1E
    a.push_back(static_cast<BYTE>(d.nAnchorY >> 8)); // 0x1F
    return a;
}

std::vector<BYTE> CChuWriter::SliderBody(const CHU_SLIDER_DESC& d)
{
    std::vector<BYTE> a;
    PutName(a, d.sMosaic); // 0x0E
    PutName(a, d.sKnob); // 0x16
    Put16(a, d.nKnobSequence); // 0x1E
    Put16(a, d.nKnobFrame);
    Put16(a, d.nKnobFrameGrabbed);
    Put16(a, d.nKnobX);
    Put16(a, d.nKnobY);
    Put16(a, d.nJumpWidth); // 0x28
    Put16(a, d.nPositions); // 0x2A
    for (WORD v : d.aArea) { // 0x2C..0x33
        Put16(a, v);
    }
    return a;
}

std::vector<BYTE> CChuWriter::EditBody(const CHU_EDIT_DESC& d)
{
    std::vector<BYTE> a;
    for (const std::string& s : d.sMosaic) { // 0x0E
        PutName(a, s);
    }
    PutName(a, d.sCursor); // 0x26
    Put16(a, d.nCursorSequence); // 0x2E
    Put16(a, d.nCursorFrame); // 0x30
    Put16(a, d.nTextX); // 0x32
    Put16(a, d.nTextY);
    Put16(a, d.nSecondX); // 0x36
    Put16(a, d.nSecondY);
    PutName(a, d.sFont); // 0x3A
    Put16(a, d.nUnread42); // 0x42
    PutName(a, d.sText, 32); // 0x44
    Put16(a, d.nMaxLength); // 0x64
    Put16(a, d.nCase); // 0x66
    Put16(a, d.nInputKind); // 0x68
    return a;
}

std::vector<BYTE> CChuWriter::TextDisplayBody(const CHU_TEXTDISPLAY_DESC& d)
{
    std::vector<BYTE> a;
    PutName(a, d.sTextFont); // 0x0E
    PutName(a, d.sInitialsFont); // 0x16
    Put32(a, d.rgbText); // 0x1E
    Put32(a, d.rgbInitials);
    Put32(a, d.rgbBackground);
    Put32(a, d.nScrollBarId); // 0x2A
    return a;
}

std::vector<BYTE> CChuWriter::LabelBody(const CHU_LABEL_DESC& d)
{
    std::vector<BYTE> a;
    Put32(a, d.strText); // 0x0E
    PutName(a, d.sFont); // 0x12
    Put32(a, d.rgbText); // 0x1A
    Put32(a, d.rgbBackground);
    Put16(a, d.nFlags); // 0x22
    return a;
}

std::vector<BYTE> CChuWriter::ScrollBarBody(const CHU_SCROLLBAR_DESC& d)
{
    std::vector<BYTE> a;
    PutName(a, d.sBam); // 0x0E
    Put16(a, d.nSequence); // 0x16
    Put16(a, d.nFrameUp);
    Put16(a, d.nFrameUpPressed);
    Put16(a, d.nFrameDown);
    Put16(a, d.nFrameDownPressed);
    Put16(a, d.nFrameTrough);
    Put16(a, d.nFrameKnob); // 0x22
    Put32(a, d.nTextDisplayId); // 0x24
    return a;
}

BOOL CChuWriter::Write(const CHU_DESC& desc, CWriteStream& out, std::string& sError, CHU_LAYOUT* pLayout)
{
    // The offsets written below count from the start of the file, so they hold only if the file
    // begins at the start of the stream.
    if (out.Size() != 0) {
        sError = "the CHU goes into an empty stream";
        return FALSE;
    }
    CHU_LAYOUT layout;
    size_t nControls = 0;
    for (const CHU_PANEL_DESC& panel : desc.aPanels) {
        nControls += panel.aControls.size();
    }
    layout.nPanelTable = HEADER_SIZE;
    // Two panels put the control table at 20 + 2 * 28 = 76.
    layout.nControlTable = HEADER_SIZE + PANEL_SIZE * static_cast<DWORD>(desc.aPanels.size());
    // The signature starts the buffer (built with it: an insert into the empty vector draws a
    // false overflow warning from the optimiser).
    std::vector<BYTE> a { 'C', 'H', 'U', 'I', 'V', '1', ' ', ' ' };
    Put32(a, static_cast<DWORD>(desc.aPanels.size()));
    Put32(a, layout.nControlTable);
    Put32(a, layout.nPanelTable);
    WORD nFirst = 0;
    for (const CHU_PANEL_DESC& panel : desc.aPanels) {
        Put32(a, panel.nId);
        Put16(a, panel.nX);
        Put16(a, panel.nY);
        Put16(a, panel.nWidth);
        Put16(a, panel.nHeight);
        Put16(a, panel.nBackgroundKind);
        Put16(a, static_cast<WORD>(panel.aControls.size()));
        PutName(a, panel.sMosaic);
        // Index of the panel's first entry in the shared control table: panels with 3 and 2
        // controls get 0 and 3. A panel without controls gets the index the next panel starts at.
        Put16(a, nFirst);
        Put16(a, panel.nFlags);
        nFirst = static_cast<WORD>(nFirst + panel.aControls.size());
    }
    // Records begin right after the control table: with two panels and five controls at 76 + 5 * 8
    // = 116.
    DWORD nRecord = layout.nControlTable + CONTROL_ENTRY_SIZE * static_cast<DWORD>(nControls);
    for (const CHU_PANEL_DESC& panel : desc.aPanels) {
        for (const CHU_CONTROL_DESC& control : panel.aControls) {
            // The length covers the common part too: a button's 18-byte body gives a record of 32
            // bytes.
            const DWORD nLength = COMMON_SIZE + static_cast<DWORD>(control.aBody.size());
            layout.aRecords.push_back(nRecord);
            Put32(a, nRecord);
            Put32(a, nLength);
            nRecord += nLength;
        }
    }
    for (const CHU_PANEL_DESC& panel : desc.aPanels) {
        for (const CHU_CONTROL_DESC& control : panel.aControls) {
            Put32(a, control.nId);
            Put16(a, control.nX);
            Put16(a, control.nY);
            Put16(a, control.nWidth);
            Put16(a, control.nHeight);
            a.push_back(control.nType);
            a.push_back(control.nTooltip);
            a.insert(a.end(), control.aBody.begin(), control.aBody.end());
        }
    }
    // Patching waits until the buffer is complete, so a patch can reach tables as well as records.
    // A failure here leaves the stream untouched.
    if (!ApplyRecordPatches(a, desc.aPatches, sError)) {
        return FALSE;
    }
    layout.nSize = static_cast<DWORD>(a.size());
    out.WriteBytes(a.data(), static_cast<DWORD>(a.size()));
    if (out.Failed()) {
        sError = "the CHU could not be written to memory";
        return FALSE;
    }
    // Filled only on success; after a FALSE return the caller's layout holds what it held before.
    if (pLayout != nullptr) {
        *pLayout = layout;
    }
    return TRUE;
}
