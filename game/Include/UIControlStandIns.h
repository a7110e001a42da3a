// UIControlStandIns: the screens' own control classes, by name and base only.
//
// The control factory builds these classes for the screens' panels; the screens that give them
// their behaviour come later, each replacing its lines here with a class of its own. Until then
// each class is its base with the base's construction values (buttons react to the left mouse
// button and have control flags 0) and no behaviour of its own. The factory's creators read the
// record kind named by each class's Record type.
#pragma once

#include "CResRef.h"
#include "CUIControlButton.h"
#include "CUIControlButtonPortrait.h"
#include "CUIControlEdit.h"
#include "CUIControlScrollBar.h"
#include "CUIControlSlider.h"
#include "CUIControlTextDisplay.h"

// T must be a plain class name, since it also becomes the constructor's name. The body stops
// before the semicolon, so each use supplies its own. Every line but the last needs its closing
// backslash, and a double-slash comment inside would swallow the rest of the class, because lines
// are joined before comments are removed. The constructor is inline, so several source files can
// include the result. Defining T again elsewhere is a redefinition error wherever both are seen.
// Table rows name classes as text in szClass, so the compiler does not catch a renamed T there.
#define UI_STANDIN_BUTTON(T)                                                                                 \
    class T : public CUIControlButton {                                                                      \
    public:                                                                                                  \
        using Record = CHU_CONTROL_BUTTON;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)                                          \
            : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)                                       \
        {                                                                                                    \
        }                                                                                                    \
    }
// Takes the same button record and arguments as the plain button; only the base differs, so the
// choice of macro decides whether a control gets three-state behaviour. Clicks go to the base's
// own handler. A toggle that shows state held elsewhere and must not flip itself needs a class
// with its own OnLButtonClick, as the lobby and connection toggles have.
#define UI_STANDIN_BUTTON_3STATE(T)                                                                          \
    class T : public CUIControlButton3State {                                                                \
    public:                                                                                                  \
        using Record = CHU_CONTROL_BUTTON;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)                                          \
            : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)                                 \
        {                                                                                                    \
        }                                                                                                    \
    }
// This base takes no mouse-button mask or control flags, so neither is chosen here. The empty
// OnLButtonPressed replaces the base's reaction, so a press through it does nothing. It takes no
// coordinates, unlike the hot-area button's handler of the same name; override turns a signature
// mismatch into a compile error instead of a second, never-called function.
#define UI_STANDIN_BUTTON_PRESS(T)                                                                           \
    class T : public CUIControlButtonPress {                                                                 \
    public:                                                                                                  \
        using Record = CHU_CONTROL_BUTTON;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)                                          \
            : CUIControlButtonPress(pPanel, pControlInfo)                                                    \
        {                                                                                                    \
        }                                                                                                    \
        void OnLButtonPressed() override { }                                                                 \
    }
// The mouse-button mask is passed but no control flags, so those are left to the portrait base.
// The record is the ordinary button one, read by ReadChuControlButton, and holds nothing extra for
// a portrait.
#define UI_STANDIN_PORTRAIT(T)                                                                               \
    class T : public CUIControlButtonPortrait {                                                              \
    public:                                                                                                  \
        using Record = CHU_CONTROL_BUTTON;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)                                          \
            : CUIControlButtonPortrait(pPanel, pControlInfo, MOUSE_LBUTTON)                                  \
        {                                                                                                    \
        }                                                                                                    \
    }
// The record type alone does not settle how the data is read: ReadChuControlEdit and
// ReadChuControlEditMultiLine both fill a CHU_CONTROL_EDIT. The base's third argument is fixed at
// FALSE, so an edit that needs another value cannot be declared with this macro.
#define UI_STANDIN_EDIT(T)                                                                                   \
    class T : public CUIControlEdit {                                                                        \
    public:                                                                                                  \
        using Record = CHU_CONTROL_EDIT;                                                                     \
        T(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo)                                            \
            : CUIControlEdit(pPanel, pControlInfo, FALSE)                                                    \
        {                                                                                                    \
        }                                                                                                    \
    }
// The constructor relies on a fully read record. The common part takes 4 + 4 x 2 + 1 + 1 = 14
// bytes, so a record cut off there satisfies ReadChuControl, but ReadChuControlScrollBar returns
// FALSE and leaves the struct untouched, and no control should be built from it.
#define UI_STANDIN_SCROLLBAR(T)                                                                              \
    class T : public CUIControlScrollBar {                                                                   \
    public:                                                                                                  \
        using Record = CHU_CONTROL_SCROLLBAR;                                                                \
        T(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)                                       \
            : CUIControlScrollBar(pPanel, pControlInfo)                                                      \
        {                                                                                                    \
        }                                                                                                    \
    }
// TRUE is fixed here and the constructor has only two parameters, so a table row's nArg has no way
// to reach the base. A text display that must vary this per row needs a class whose constructor
// takes the value, as the connection screen's edit does with its edit type.
#define UI_STANDIN_TEXTDISPLAY(T)                                                                            \
    class T : public CUIControlTextDisplay {                                                                 \
    public:                                                                                                  \
        using Record = CHU_CONTROL_TEXTDISPLAY;                                                              \
        T(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)                                     \
            : CUIControlTextDisplay(pPanel, pControlInfo, TRUE)                                              \
        {                                                                                                    \
        }                                                                                                    \
    }
// One pointer carries both position and slider fields, because CHU_CONTROL_SLIDER inherits from
// CHU_CONTROL and CHU_SLIDER. Nothing is overridden, so a pure virtual function added to the
// slider base would make each of these classes abstract and stop the code that creates them from
// compiling.
#define UI_STANDIN_SLIDER(T)                                                                                 \
    class T : public CUIControlSlider {                                                                      \
    public:                                                                                                  \
        using Record = CHU_CONTROL_SLIDER;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_SLIDER* pControlInfo)                                          \
            : CUIControlSlider(pPanel, pControlInfo)                                                         \
        {                                                                                                    \
        }                                                                                                    \
    }


