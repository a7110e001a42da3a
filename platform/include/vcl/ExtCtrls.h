// Panels, bevels and images.
#pragma once

#include "vcl/Controls.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
enum TBorderStyle { bsNone, bsSingle };

// A container with up to two bevels (outer, then inner) and an optional border, drawn in the
// original's manner: lowered means a dark top-left and a light bottom-right edge. A single border
// is a two-pixel sunken edge; the children are placed inside it.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* pOwner);
    ~TPanel() override;

    AnsiString ClassName() const override { return "TPanel"; }

    QWidget* ClientWidget() const override;

    TPanelBevel BevelInner() const { return m_nBevelInner; }
    TPanelBevel BevelOuter() const { return m_nBevelOuter; }
    void SetBevelInner(TPanelBevel nBevel);
    void SetBevelOuter(TPanelBevel nBevel);
    TBorderStyle BorderStyle() const { return m_nBorderStyle; }
    void SetBorderStyle(TBorderStyle nStyle);
    int BevelWidth() const { return 1; }

protected:
    void CaptionChanged() override;

private:
    friend class VclPanelWidget;
    TPanelBevel m_nBevelInner = bvNone;
    TPanelBevel m_nBevelOuter = bvRaised;
    TBorderStyle m_nBorderStyle = bsNone;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

// A drawn bevel, box or line.
class TBevel : public TControl {
public:
    explicit TBevel(TComponent* pOwner);
    ~TBevel() override;

    AnsiString ClassName() const override { return "TBevel"; }

    TBevelShape Shape() const { return m_nShape; }
    void SetShape(TBevelShape nShape);
    TBevelStyle Style() const { return m_nStyle; }
    void SetStyle(TBevelStyle nStyle);

private:
    friend class VclBevelWidget;
    TBevelShape m_nShape = bsBox;
    TBevelStyle m_nStyle = bsLowered;
};

// A picture. AutoSize makes the control the picture's size; Stretch scales the picture to the
// control (otherwise it is drawn at its size from the top left). An image without a parent has no
// widget and needs no QApplication (icons are drawn that way).
class TImage : public TControl {
public:
    explicit TImage(TComponent* pOwner);
    ~TImage() override;

    AnsiString ClassName() const override { return "TImage"; }

    void SetParent(TWinControl* pParent) override;

    TPicture* Picture() { return &m_picture; }
    const TPicture* Picture() const { return &m_picture; }
    // Draws on the picture's bitmap; an empty picture first becomes a white bitmap of the
    // image's size.
    TCanvas* Canvas();
    bool AutoSize() const { return m_bAutoSize; }
    void SetAutoSize(bool bAutoSize);
    bool Stretch() const { return m_bStretch; }
    void SetStretch(bool bStretch);

private:
    friend class VclImageWidget;
    void PictureChanged();

    TPicture m_picture;
    bool m_bAutoSize = false;
    bool m_bStretch = false;
};

// A splitter: a thin bar aligned to a side of its parent (alLeft, alRight, alTop, alBottom; alLeft
// and 3 pixels wide when made). Dragging it resizes the control of the same alignment that touches
// it (made before it, so aligned before it), which keeps at least MinSize pixels and its own
// Constraints, as does the alClient control that fills the rest; the other aligned controls follow.
class TSplitter : public TControl {
public:
    explicit TSplitter(TComponent* pOwner);
    ~TSplitter() override;

    AnsiString ClassName() const override { return "TSplitter"; }

    // Aligns the splitter; moved from a left or right side to a top or bottom one (or back), it
    // keeps its thickness (its width becomes its height).
    void SetAlign(TAlign nAlign);

    int MinSize = 30;

private:
    friend class VclSplitterWidget;
    // The control the splitter resizes, or null.
    TControl* FindControl() const;
    // Gives pControl the size nSize (its width, or its height for a top or bottom splitter), held
    // to MinSize and the constraints of it and of the control that fills the rest.
    void ResizeControl(TControl* pControl, int nSize);
};
