// ChuBuilder: interface layouts (CHU files) for the interface tests, over tkdata's CHU writer.
//
// Panels are added in order; each control call adds a control to the last panel added. Every
// field of the panel and of the six record kinds can be given through the writer's descriptions;
// Raw adds a control with any body (short records, odd kinds) and Patch any byte of the written
// file (counts and offsets past the data, entries past the control table). Type bytes are not
// read by the game; each kind is written with its own value below.
#pragma once

#include <string>
#include <vector>

#include "CChuWriter.h"
#include "PlTypes.h"

class ChuBuilder {
public:
    // The type byte written for each kind.
    static constexpr BYTE TYPE_BUTTON = 0;
    static constexpr BYTE TYPE_SLIDER = 1;
    static constexpr BYTE TYPE_EDIT = 2;
    static constexpr BYTE TYPE_TEXTDISPLAY = 3;
    static constexpr BYTE TYPE_LABEL = 4;
    static constexpr BYTE TYPE_SCROLLBAR = 5;

    // A panel; sMosaic non-empty gives background kind 1.
    ChuBuilder& Panel(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const std::string& sMosaic = "",
        WORD nFlags = 0);
    // A panel from a full description (its controls are kept).
    ChuBuilder& Panel(const CHU_PANEL_DESC& panel);

    // Controls of the last panel. nTooltip is the byte after the type byte (bit 0: the per-tick
    // tooltip call).
    ChuBuilder& Button(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const CHU_BUTTON_DESC& d,
        BYTE nTooltip = 0);
    ChuBuilder& Slider(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const CHU_SLIDER_DESC& d,
        BYTE nTooltip = 0);
    ChuBuilder& Edit(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const CHU_EDIT_DESC& d,
        BYTE nTooltip = 0);
    ChuBuilder& TextDisplay(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const CHU_TEXTDISPLAY_DESC& d,
        BYTE nTooltip = 0);
    ChuBuilder& Label(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const CHU_LABEL_DESC& d,
        BYTE nTooltip = 0);
    ChuBuilder& ScrollBar(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const CHU_SCROLLBAR_DESC& d,
        BYTE nTooltip = 0);
    // A control with the given type byte and body (the bytes from offset 0x0E on).
    ChuBuilder& Raw(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, BYTE nType,
        const std::vector<BYTE>& aBody, BYTE nTooltip = 0);

    // A patch applied to the written file.
    ChuBuilder& Patch(DWORD nOffset, const std::vector<BYTE>& aBytes);
    ChuBuilder& Patch16(DWORD nOffset, WORD v);
    ChuBuilder& Patch32(DWORD nOffset, DWORD v);

    // The file's bytes; the layout of the sections (offsets of the tables and of every record,
    // in table order) for patches computed from it.
    std::vector<BYTE> Bytes() const;
    CHU_LAYOUT Layout() const;

    CHU_DESC m_desc;

private:
    ChuBuilder& Add(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, BYTE nType, std::vector<BYTE> aBody,
        BYTE nTooltip);
};
