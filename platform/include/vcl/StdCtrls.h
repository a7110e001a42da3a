// Labels, edits and memos.
#pragma once

#include "vcl/Controls.h"

// A caption. With AutoSize (the default) the label takes the size of its text in its font; a
// right-justified label keeps its right edge. "&&" shows as "&" and a single "&" is not shown
// (ShowAccelChar). Line feeds in the caption break lines.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* pOwner);
    ~TLabel() override;

    AnsiString ClassName() const override { return "TLabel"; }

    void SetParent(TWinControl* pParent) override;

    bool AutoSize() const { return m_bAutoSize; }
    void SetAutoSize(bool bAutoSize);
    TAlignment Alignment() const { return m_nAlignment; }
    void SetAlignment(TAlignment nAlignment);
    bool ShowAccelChar = true;
    bool Transparent = true;

protected:
    void CaptionChanged() override;
    void FontChanged() override;
    void Resized() override;

private:
    friend class VclLabelWidget;
    void AdjustBounds();

    bool m_bAutoSize = true;
    TAlignment m_nAlignment = taLeftJustify;
};

// A one-line edit (Text).
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* pOwner);

    AnsiString ClassName() const override { return "TEdit"; }

    bool ReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool bReadOnly);
    void Clear() { SetText(""); }

protected:
    void CaptionChanged() override;

private:
    bool m_bReadOnly = false;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A text of several lines (Text keeps the bytes as set; CR LF, LF and CR break lines on screen).
class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* pOwner);

    AnsiString ClassName() const override { return "TMemo"; }

    bool ReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool bReadOnly);
    void SetScrollBars(TScrollStyle nStyle);
    void Clear() { SetText(""); }

protected:
    void CaptionChanged() override;

private:
    bool m_bReadOnly = false;
};

// The modal results of buttons and forms (the message-box answers).
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;

// A push button. A click runs OnClick, then gives the button's ModalResult (when not mrNone) to
// its form, which ends the form's modal showing. The default button is clicked by Enter and the
// cancel button by Escape anywhere in its window.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* pOwner);

    AnsiString ClassName() const override { return "TButton"; }

    bool Default() const { return m_bDefault; }
    void SetDefault(bool bDefault);
    bool Cancel() const { return m_bCancel; }
    void SetCancel(bool bCancel);
    TModalResult ModalResult = mrNone;
    TNotifyEvent OnClick;

    // What a press does (inside VclGuard when it comes from Qt).
    void Click();

protected:
    void CaptionChanged() override;

private:
    bool m_bDefault = false;
    bool m_bCancel = false;
};
