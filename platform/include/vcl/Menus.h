// Main menus and menu items.
#pragma once

#include "vcl/ActnList.h"

class QMenu;
class TForm;
class QWidget;
class TMainMenu;

// A menu entry: a command, a separator (caption "-") or a submenu (when it has items). Hidden
// items keep their positions: Items and Count count them. An item bound to an action shows the
// action's caption, hint, shortcut, glyph, enabled and visible state, and clicking it executes
// the action; otherwise a click runs OnClick (inside VclGuard, the item as Sender).
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* pOwner);
    ~TMenuItem() override; // removes itself from its parent item

    AnsiString ClassName() const override { return "TMenuItem"; }

    AnsiString Caption() const;
    void SetCaption(const AnsiString& sCaption);
    AnsiString Hint() const;
    void SetHint(const AnsiString& sHint);
    TShortCut ShortCut() const;
    void SetShortCut(TShortCut nShortCut);
    bool Visible() const;
    void SetVisible(bool bVisible);
    bool Enabled() const;
    void SetEnabled(bool bEnabled);
    TAction* Action() const { return m_pAction; }
    void SetAction(TAction* pAction);

    int Count() const { return static_cast<int>(m_lItems.size()); }
    TMenuItem* Items(int nIndex) const; // nullptr outside the list
    TMenuItem* Parent() const { return m_pParent; }
    int IndexOf(const TMenuItem* pItem) const;
    int MenuIndex() const;
    void Add(TMenuItem* pItem);
    // Puts pItem at nIndex (0 .. Count()); EStringListError-like range errors throw
    // EStringListError naming the menu.
    void Insert(int nIndex, TMenuItem* pItem);
    // Takes the item at nIndex out of the menu (without deleting it).
    void Delete(int nIndex);
    void Remove(TMenuItem* pItem);

    TNotifyEvent OnClick;
    // What a click does (also for tests).
    void Click();

    QAction* QtAction() const;
    QMenu* Menu() const { return m_pMenu; }

private:
    friend class TMainMenu;
    friend class TForm;
    QAction* OwnAction();
    void EnsureMenu();
    void Attach(int nIndex);
    void Replace(QAction* pOld);
    QWidget* ContainerWidget() const;

    TMenuItem* m_pParent = nullptr;
    TMainMenu* m_pMainMenu = nullptr;
    std::vector<TMenuItem*> m_lItems;
    QAction* m_pOwnAction = nullptr;
    QMenu* m_pMenu = nullptr;
    TAction* m_pAction = nullptr;
    AnsiString m_sCaption;
    AnsiString m_sHint;
    TShortCut m_nShortCut = 0;
    bool m_bVisible = true;
    bool m_bEnabled = true;
};

// A form's menu bar; its top-level entries are the items of Items().
class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* pOwner);
    ~TMainMenu() override;

    AnsiString ClassName() const override { return "TMainMenu"; }

    TMenuItem* Items() { return m_pRoot; }
    TImageList* Images() const { return m_pImages; }
    void SetImages(TImageList* pImages) { m_pImages = pImages; }

private:
    friend class TForm;
    friend class TMenuItem;
    TMenuItem* m_pRoot;
    TImageList* m_pImages = nullptr;
    TForm* m_pForm = nullptr;
};
