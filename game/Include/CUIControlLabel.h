// CUIControlLabel: a block of static text on a panel, from a talk-table reference, aligned by its
// record flags.
//
// The text is word-wrapped into as many lines as the control's height holds (the last line takes
// the rest of the text up to the next line break and is cut at the control's edge when drawn) and
// drawn with one font. A label takes no input and gets no tooltip ticks.
#pragma once

#include <atomic>

#include "CUIControlBase.h"
#include "CVidFont.h"

class CUIControlLabel : public CUIControlBase {
public:
    // Label flags (the record's flags word).
    static constexpr WORD FLAG_USE_COLORS = 0x0001;
    static constexpr WORD FLAG_CENTER = 0x0004;
    static constexpr WORD FLAG_LEFT = 0x0008;
    static constexpr WORD FLAG_RIGHT = 0x0010;
    static constexpr WORD FLAG_TOP = 0x0020;
    static constexpr WORD FLAG_BOTTOM = 0x0080;
    static constexpr WORD FLAG_WRAP = 0x0100;

    // Asserts "pPanel != NULL && pControlInfo != NULL". The control factory refuses a record
    // without a font before it gets here.
    CUIControlLabel(CUIPanel* pPanel, const CHU_CONTROL_LABEL* pControlInfo);
    ~CUIControlLabel() override;

    void InvalidateRect() override;
    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;

    // Sets the text and repaints the label.
    virtual void SetText(const CString& sText);
    // Sets the text colour (with record flag 0x0001 only, and only when it differs from the font's)
    // and repaints the label.
    virtual void SetForegroundColor(COLORREF rgbColor);

    CString* m_pText; // m_nMaxLines lines
    std::atomic<SHORT> m_nRenderCount;
    CVidFont m_vfFont;
    int m_nTextLines;
    int m_nMaxLines;
    WORD m_wFlags;
    // The whole text last set (before wrapping).
    CString m_sText;

private:
    // Wraps the text into the lines, under the render lock.
    void WrapText(const CString& sText);
};
