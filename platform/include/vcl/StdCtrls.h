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

    // Runs after every change of the text, typed or set by code (not when it stays the same).
    TNotifyEvent OnChange;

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
    ~TMemo() override;

    AnsiString ClassName() const override { return "TMemo"; }

    bool ReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool bReadOnly);
    void SetScrollBars(TScrollStyle nStyle);
    void Clear() { SetText(""); }
    // The text as lines: a change of the list shows at once (Text becomes the lines, each
    // followed by CR LF); SetText and typing fill the list again.
    TStringList* Lines();

protected:
    void CaptionChanged() override;

private:
    void LinesChanged();

    bool m_bReadOnly = false;
    TStringList m_lines;
    bool m_bFilling = false; // the text is filling the lines
    bool m_bFromLines = false; // the lines are setting the text
    bool m_bFromUser = false; // the typed text is setting the text
    bool m_bShowing = false; // the text is being shown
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

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// A check box. A user's click moves it from ticked to unticked and from unticked or grayed to
// ticked, then runs OnClick. Setting Checked or State by code runs OnClick exactly when the state
// changes (grayed to unticked is a change). The grayed state is set only by code.
class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* pOwner);

    AnsiString ClassName() const override { return "TCheckBox"; }

    bool Checked() const { return m_nState == cbChecked; }
    void SetChecked(bool bChecked) { SetState(bChecked ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return m_nState; }
    void SetState(TCheckBoxState nState);
    bool AllowGrayed = false;
    TNotifyEvent OnClick;

    // A user's click (inside VclGuard when it comes from Qt).
    void Click();

protected:
    void CaptionChanged() override;

private:
    TCheckBoxState m_nState = cbUnchecked;
};

// A radio button. The radio buttons with the same parent form one group: ticking one unticks the
// others (without running their OnClick). A user's click ticks it. Setting Checked to true by code
// or by a click runs OnClick when it was not ticked; a click on a ticked button runs OnClick
// again; unticking runs nothing.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* pOwner);

    AnsiString ClassName() const override { return "TRadioButton"; }

    bool Checked() const { return m_bChecked; }
    void SetChecked(bool bChecked);
    TNotifyEvent OnClick;

    // A user's click (inside VclGuard when it comes from Qt).
    void Click();

protected:
    void CaptionChanged() override;

private:
    bool m_bChecked = false;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

// A drop-down list. In csDropDownList style (the default here) Text is the chosen item's text, or
// "" when none is chosen; setting Text chooses the first item equal to it (ignoring case) or
// none. Setting ItemIndex or Text by code runs no OnChange; a user's choice runs OnChange (also
// when it is the item already chosen). Changes of Items show at once; the chosen index stays while
// it is inside the list. With Sorted the items keep case-insensitive order. The text is never
// edited here: csDropDown behaves as csDropDownList.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* pOwner);
    ~TComboBox() override;

    AnsiString ClassName() const override { return "TComboBox"; }

    TStringList* Items() { return &m_items; }
    int ItemIndex() const { return m_nItemIndex; }
    void SetItemIndex(int nIndex); // -1 or outside the list: none chosen
    AnsiString Text() const;
    void SetText(const AnsiString& sText);
    bool Sorted() const { return m_items.Sorted; }
    void SetSorted(bool bSorted);
    TComboBoxStyle Style = csDropDownList;
    bool DroppedDown() const;
    TNotifyEvent OnChange;

    // A user's choice of item nIndex (inside VclGuard when it comes from Qt).
    void Choose(int nIndex);

private:
    void ItemsChanged();

    TStringList m_items;
    int m_nItemIndex = -1;
};

// A group box: a frame with its caption in the top edge; the children are placed inside the frame.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* pOwner);
    ~TGroupBox() override;

    AnsiString ClassName() const override { return "TGroupBox"; }

    QWidget* ClientWidget() const override;

protected:
    void CaptionChanged() override;

private:
    QWidget* m_pClient = nullptr;
};
