// CUIControlEncumbrance: the read-only display of a party member's carried weight against the
// weight limit, with a full-pack icon.
//
// The button's cell holds the icon (frame 0 normal, frame 1 when the used slots reach the
// capacity). The weight is drawn at the top left in the font "NUMBER", "NUMBER2" (above 80% of the
// limit) or "NUMBER3" (above the limit), the limit right-aligned at the bottom in "NUMBER"; each
// number is followed by the font's frame 10. Offsets double at double size.
#pragma once

#include <vector>

#include "CUIControlButton.h"
#include "CVidFont.h"

class CUIControlEncumbrance : public CUIControlButton {
public:
    // The digit cell width and the border, before doubling.
    static constexpr int DIGIT_WIDTH = 5;
    static constexpr int BORDER = 2;

    CUIControlEncumbrance(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlEncumbrance() override;

    BOOL Render(BOOL bForce) override;

    // Stores the pair and repaints when it differs from the stored one.
    void SetEncumbrance(DWORD nWeight, DWORD nWeightLimit);
    void SetVolume(DWORD nVolume, DWORD nVolumeLimit);

    // The font of a weight against a limit: 0 "NUMBER", 1 "NUMBER2", 2 "NUMBER3" (64-bit
    // threshold, so that large limits do not wrap).
    static int WeightFont(DWORD nWeight, DWORD nWeightLimit);
    // The icon frame: 1 when the capacity is above 0 and reached, else 0.
    WORD IconFrame() const;

    // One digit or unit glyph: font (as WeightFont), frame, top-left screen point.
    struct SGlyph {
        int nFont;
        SHORT nFrame;
        int x;
        int y;
    };
    // The glyphs of a weight and limit in a control at (x0, y0), w x h, at scale k, where g is
    // the width of the limit font's unit glyph (frame 10), in drawing order.
    static std::vector<SGlyph> Layout(
        DWORD nWeight, DWORD nWeightLimit, int x0, int y0, int w, int h, int k, int g);

    CVidFont m_vidFont;
    std::atomic<DWORD> m_nWeight;
    std::atomic<DWORD> m_nWeightLimit;
    std::atomic<DWORD> m_nVolume;
    std::atomic<DWORD> m_nVolumeLimit;
    // A missing icon or font was logged (once per control).
    BOOL m_bIconLogged;
    BOOL m_bFontLogged;
};
