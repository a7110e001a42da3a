// The chapter screen's control classes (built by the control factory for "GUICHAP"): Done,
// Replay, the scrolling text and the picture button.
#pragma once

#include "CResRef.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "UIControlInfo.h"

// Done (label 11973): the chapter screen's OnDoneButtonClick.
class CUIControlButtonChapterDone : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonChapterDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonChapterDone() override;
    void OnLButtonClick(int x, int y) override;
};

// Replay (label 16510): the text and its narration from the start, under the render lock.
class CUIControlButtonChapterReplay : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonChapterReplay(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonChapterReplay() override;
    void OnLButtonClick(int x, int y) override;
};

// The rising text: its timer step is the chapter screen's smooth scroll, whatever the mouse does
// when its record carries the always-timed mark.
class CUIControlTextDisplayChapter : public CUIControlTextDisplay {
public:
    using Record = CHU_CONTROL_TEXTDISPLAY;
    CUIControlTextDisplayChapter(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo);
    ~CUIControlTextDisplayChapter() override;
    void ActivateToolTip(BOOL bOver) override;
};

// The picture button: no mouse buttons, control flags 1; draws the bitmap of its picture name
// (8 or 24 bits per pixel) clipped to the control, nothing for an empty name or "NONE".
class CUIControlButtonChapterPicture : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonChapterPicture(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonChapterPicture() override;
    // Stores the name and repaints.
    void SetPicture(const CResRef& cPicture);
    void OnLButtonClick(int x, int y) override;
    BOOL Render(BOOL bForce) override;

    CResRef m_cResPicture;
};

void RegisterChapterUIControls();
