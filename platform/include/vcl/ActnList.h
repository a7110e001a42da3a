// Actions and action lists.
#pragma once

#include "vcl/Controls.h"

class QAction;
class TActionList;

// Shortcuts as the original encodes them: a key code plus modifier bits.
using TShortCut = unsigned;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
// The shortcut of a key ('A'..'Z', '0'..'9', or a VK_ code) with modifiers.
inline TShortCut ShortCut(unsigned nKey, TShortCut nModifiers)
{
    return (nKey & 0xFF) | nModifiers;
}

// A command over a QAction: caption, hint (the short part before "|" is the tooltip, the long
// part after it the status tip), shortcut, glyph, enabled and visible state. Menu items bound to
// it show the same QAction. Executing runs OnExecute inside VclGuard, with the action as Sender.
class TAction : public TComponent {
public:
    explicit TAction(TComponent* pOwner);
    ~TAction() override;

    AnsiString ClassName() const override { return "TAction"; }

    TActionList* ActionList() const { return m_pActionList; }
    void SetActionList(TActionList* pList);

    AnsiString Caption() const;
    void SetCaption(const AnsiString& sCaption);
    const AnsiString& Hint() const { return m_sHint; }
    void SetHint(const AnsiString& sHint);
    TShortCut ShortCut() const { return m_nShortCut; }
    void SetShortCut(TShortCut nShortCut);
    int ImageIndex() const { return m_nImageIndex; }
    void SetImageIndex(int nIndex);
    bool Enabled() const;
    void SetEnabled(bool bEnabled);
    bool Visible() const;
    void SetVisible(bool bVisible);

    TNotifyEvent OnExecute;
    // Runs OnExecute (inside VclGuard) when the action is enabled; answers whether it ran.
    bool Execute();

    QAction* Action() const { return m_pAction; }

private:
    friend class TActionList;
    void ImagesChanged();

    TActionList* m_pActionList = nullptr;
    QAction* m_pAction = nullptr;
    bool m_bEnabled = true;
    AnsiString m_sHint;
    TShortCut m_nShortCut = 0;
    int m_nImageIndex = -1;
};

class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* pOwner);
    ~TActionList() override;

    AnsiString ClassName() const override { return "TActionList"; }

    TImageList* Images() const { return m_pImages; }
    void SetImages(TImageList* pImages);
    int ActionCount() const { return static_cast<int>(m_lActions.size()); }
    TAction* Actions(int nIndex) const;

private:
    friend class TAction;
    TImageList* m_pImages = nullptr;
    std::vector<TAction*> m_lActions;
};
