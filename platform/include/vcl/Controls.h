// Components and controls of the form library, over Qt widgets.
//
// A component has a Name, an Owner that deletes it, and its place in the owner's component list
// (creation order). ClassName answers the original class name ("TLabel", "TTabSheet",
// "TMenuItem", "TAction", "TEdit" ...).
//
// A control is a widget placed by pixels inside its Parent (no layouts); Align makes it follow
// its parent's edges. Texts are bytes in the platform's code page and are converted for display
// at this border; paths stay the file system's bytes.
//
// Every call from Qt into a tool (events, actions, slots) goes through VclGuard (vcl/Forms.h):
// an Exception raised there is shown in the standard error box and the program goes on.
//
// Single-threaded: the window thread only.
#pragma once

#include <functional>
#include <vector>

#include "vcl/Graphics.h"

class QWidget;
class QObject;

class TObject {
public:
    virtual ~TObject();
    // The original class name.
    virtual AnsiString ClassName() const { return "TObject"; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* pOwner);
    // Deletes the owned components, the last made first.
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    AnsiString ClassName() const override { return "TComponent"; }

    const AnsiString& Name() const { return m_sName; }
    void SetName(const AnsiString& sName) { m_sName = sName; }
    TComponent* Owner() const { return m_pOwner; }
    int ComponentCount() const { return static_cast<int>(m_lComponents.size()); }
    TComponent* Components(int nIndex) const; // nullptr outside the list
    TComponent* FindComponent(const AnsiString& sName) const; // case-insensitive
    // Deletes every owned component, the last made first.
    void DestroyComponents();
    int Tag = 0;

protected:
    // Called by the owner's destruction before the component goes away.
    void RemoveFromOwner();

private:
    AnsiString m_sName;
    TComponent* m_pOwner = nullptr;
    std::vector<TComponent*> m_lComponents;
};

// The name of the component's class (ClassName).
AnsiString GetComponentClassName(const TComponent* pComponent);

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Mouse and keyboard events. Key codes are virtual-key codes (win32/VirtualKeys.h: 'A'..'Z' are
// 65..90, '0'..'9' 48..57, VK_F1 ...); other keys come through the platform's key table.
enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = unsigned;
constexpr TShiftState ssShift = 0x01;
constexpr TShiftState ssAlt = 0x02;
constexpr TShiftState ssCtrl = 0x04;
constexpr TShiftState ssLeft = 0x08;
constexpr TShiftState ssRight = 0x10;
constexpr TShiftState ssMiddle = 0x20;
using TMouseEvent
    = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// Key may be set to 0 by the handler: the key is then not handled further.
using TKeyEvent = std::function<void(TObject* Sender, unsigned short& Key, TShiftState Shift)>;

// The smallest size a control may take (0: no limit): SetBounds never makes it smaller. A form's
// window cannot be made smaller by the user (from its next SetBounds on); a splitter stops before
// a neighbour would get smaller.
struct TSizeConstraints {
    int MinWidth = 0;
    int MinHeight = 0;
};
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crHourGlass = -11;

class TWinControl;

// A visible control.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* pOwner);
    ~TControl() override;

    AnsiString ClassName() const override { return "TControl"; }

    TWinControl* Parent() const { return m_pParent; }
    virtual void SetParent(TWinControl* pParent);

    int Left() const { return m_nLeft; }
    int Top() const { return m_nTop; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    void SetLeft(int n) { SetBounds(n, m_nTop, m_nWidth, m_nHeight); }
    void SetTop(int n) { SetBounds(m_nLeft, n, m_nWidth, m_nHeight); }
    void SetWidth(int n) { SetBounds(m_nLeft, m_nTop, n, m_nHeight); }
    void SetHeight(int n) { SetBounds(m_nLeft, m_nTop, m_nWidth, n); }
    virtual void SetBounds(int nLeft, int nTop, int nWidth, int nHeight);
    // The size inside the control's border (a form's: under its menu).
    virtual int ClientWidth() const { return m_nWidth; }
    virtual int ClientHeight() const { return m_nHeight; }

    TAlign Align() const { return m_nAlign; }
    void SetAlign(TAlign nAlign);

    bool Visible() const { return m_bVisible; }
    virtual void SetVisible(bool bVisible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // True when the control and every parent up to its form are visible.
    bool Showing() const;
    bool Enabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool bEnabled);

    // The caption of labels, panels, tab sheets and forms; the text of edits and memos.
    const AnsiString& Caption() const { return m_sCaption; }
    void SetCaption(const AnsiString& sCaption);
    const AnsiString& Text() const { return m_sCaption; }
    void SetText(const AnsiString& sText) { SetCaption(sText); }

    const AnsiString& Hint() const { return m_sHint; }
    void SetHint(const AnsiString& sHint);
    bool ShowHint = false;

    // The control's own font (from its parent until set).
    TFont* Font();
    bool ParentFont() const { return !m_bOwnFont; }
    TColor Color() const { return m_nColor; }
    void SetColor(TColor nColor);

    // The control's widget (null after the widget is gone).
    QWidget* Widget() const { return m_pWidget; }

    TSizeConstraints Constraints;

    // Mouse events, in the control's client coordinates (those its children are placed in: a
    // form's client area, inside a panel's border or a group box's frame). OnMouseMove
    // runs with or without a button held; OnMouseDown and OnMouseUp for every button (the right
    // one too). The events go to the control under the pointer (not to the controls around it);
    // a disabled control gets none: the control around it gets them instead.
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    // Runs after every change of the control's size (also by alignment or by code).
    TNotifyEvent OnResize;

    // Draws the control again at once.
    void Repaint();
    void Invalidate();

protected:
    // Makes pWidget the control's widget (the control deletes it with itself).
    void SetWidget(QWidget* pWidget);
    // The text changed: show it.
    virtual void CaptionChanged() { }
    virtual void FontChanged();
    virtual void ColorChanged();
    // The size changed (after the widget moved); OnResize runs after it.
    virtual void Resized() { }
    void ApplyBounds();
    // The widget was moved or resized from outside (a window by the user): take its bounds.
    void BoundsFromWidget(int nLeft, int nTop, int nWidth, int nHeight);

private:
    friend class TWinControl;

    void DoResize();
    void LoseFocus();

    TWinControl* m_pParent = nullptr;
    QWidget* m_pWidget = nullptr;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    TAlign m_nAlign = alNone;
    bool m_bVisible = true;
    bool m_bEnabled = true;
    AnsiString m_sCaption;
    AnsiString m_sHint;
    TFont m_font;
    bool m_bOwnFont = false;
    TColor m_nColor = clBtnFace;
    bool m_bOwnColor = false;
};

// A control that holds other controls.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* pOwner);
    ~TWinControl() override;

    AnsiString ClassName() const override { return "TWinControl"; }

    int ControlCount() const { return static_cast<int>(m_lControls.size()); }
    TControl* Controls(int nIndex) const;
    // The widget that children are placed in (the widget itself, a page's or a form's client).
    virtual QWidget* ClientWidget() const { return Widget(); }
    // Places the aligned children again (after a size change or a change of their alignment).
    void Realign();

    // Keyboard: OnKeyDown runs for a key pressed while the control has the focus (before the
    // control itself acts on it); setting the key to 0 keeps it from the control. OnEnter and
    // OnExit run when the focus comes and goes (not when another window or a drop-down list
    // takes it for a while), and when the control (not its window) is disabled or hidden.
    // SetFocus on a disabled control does nothing.
    TKeyEvent OnKeyDown;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    void SetFocus();
    bool Focused() const;
    int TabOrder = -1;

protected:
    void Resized() override { Realign(); }
    // Realigns the children whenever pClient (the client widget) changes size.
    void WatchClient(QWidget* pClient);

private:
    friend class TControl;
    std::vector<TControl*> m_lControls;
};

// A list of same-sized pictures, for list views, menus and actions.
class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* pOwner);
    ~TImageList() override;

    AnsiString ClassName() const override { return "TImageList"; }

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    void SetSize(int nWidth, int nHeight);
    int Count() const { return static_cast<int>(m_lImages.size()); }
    // Appends a copy of pImage (scaled to the list's size when it differs); answers its index.
    int Add(const TBitmap* pImage, const TBitmap* pMask = nullptr);
    void Clear();
    // The picture at nIndex, nullptr outside the list.
    const TBitmap* Get(int nIndex) const;

    std::function<void()> OnChange;

private:
    int m_nWidth = 16;
    int m_nHeight = 16;
    std::vector<std::unique_ptr<TBitmap>> m_lImages;
};
