// Page controls with their tab sheets, the status bar and the list view.
#pragma once

#include <memory>

#include "vcl/Controls.h"

class TTabSheet;

// Tabbed pages (a QTabWidget); each page is a TTabSheet.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* pOwner);
    ~TPageControl() override;

    AnsiString ClassName() const override { return "TPageControl"; }

    int PageCount() const { return static_cast<int>(m_lPages.size()); }
    TTabSheet* Pages(int nIndex) const; // nullptr outside the list
    TTabSheet* ActivePage() const;
    // Shows pPage; by code no OnChanging or OnChange runs.
    void SetActivePage(TTabSheet* pPage);
    int ActivePageIndex() const;

    // A user's change of tab: OnChanging may refuse it (AllowChange false), then OnChange runs.
    // While no page shows its tab (TTabSheet::TabVisible false for all) the control draws no tab
    // row and its pages fill it.
    std::function<void(TObject* Sender, bool& AllowChange)> OnChanging;
    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* pPage);
    void RemovePage(TTabSheet* pPage);
    void TabVisibilityChanged(TTabSheet* pPage);
    // The widget shows m_pActive and a tab row only when a tab is visible.
    void ShowActive();
    // The user chose another tab: OnChanging, then OnChange, or back to the active page.
    void UserChanged(int nTab);

    std::vector<TTabSheet*> m_lPages;
    // The active page; while OnChanging runs, still the page being left.
    TTabSheet* m_pActive = nullptr;
    // Set while the control itself changes the widget: no user change to report.
    bool m_bByCode = false;
};

// One page of a page control. Its caption is the tab's text ("&&" shows as "&").
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* pOwner);
    ~TTabSheet() override;

    AnsiString ClassName() const override { return "TTabSheet"; }

    TPageControl* PageControl() const { return m_pPageControl; }
    void SetPageControl(TPageControl* pPageControl);
    int PageIndex() const;
    // Whether the page has a tab in the tab row; a page without one is reached only by code.
    bool TabVisible() const { return m_bTabVisible; }
    void SetTabVisible(bool bVisible);

protected:
    void CaptionChanged() override;

private:
    friend class TPageControl;
    friend class VclPageWidget;
    void PageResized(int nLeft, int nTop, int nWidth, int nHeight);

    TPageControl* m_pPageControl = nullptr;
    bool m_bTabVisible = true;
};

// A status bar. With SimplePanel it shows SimpleText alone.
class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* pOwner);
    ~TStatusBar() override;

    AnsiString ClassName() const override { return "TStatusBar"; }

    bool SimplePanel = true;
    const AnsiString& SimpleText() const { return m_sSimpleText; }
    void SetSimpleText(const AnsiString& sText);

private:
    AnsiString m_sSimpleText;
};

class TListView;
class VclListViewWidget;

// One row of a list view: Caption is the first column, SubItems the next ones.
class TListItem {
public:
    TListItem(TListView* pOwner);
    ~TListItem();
    TListItem(const TListItem&) = delete;
    TListItem& operator=(const TListItem&) = delete;

    const AnsiString& Caption() const { return m_sCaption; }
    void SetCaption(const AnsiString& sCaption);
    TStringList* SubItems() { return &m_subItems; }
    const TStringList* SubItems() const { return &m_subItems; }
    int ImageIndex() const { return m_nImageIndex; }
    void SetImageIndex(int nIndex);
    int Index() const;
    TListView* Owner() const { return m_pOwner; }
    void* Data = nullptr;

private:
    friend class TListView;
    TListView* m_pOwner;
    AnsiString m_sCaption;
    TStringList m_subItems;
    int m_nImageIndex = -1;
};

// One column of a list view; width -1 is the default width (50 pixels).
class TListColumn {
public:
    const AnsiString& Caption() const { return m_sCaption; }
    void SetCaption(const AnsiString& sCaption);
    int Width() const { return m_nWidth; }
    void SetWidth(int nWidth);
    TAlignment Alignment() const { return m_nAlignment; }
    void SetAlignment(TAlignment nAlignment);
    int Index() const { return m_nIndex; }

private:
    friend class TListView;
    TListView* m_pOwner = nullptr;
    int m_nIndex = 0;
    AnsiString m_sCaption;
    int m_nWidth = -1;
    TAlignment m_nAlignment = taLeftJustify;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TSortType { stNone, stData, stText, stBoth };

// A list view in report style over a QTreeWidget: columns with headers, rows with an icon from
// SmallImages in the first column, grid lines, whole-row selection. Nothing is editable.
class TListView : public TWinControl {
public:
    explicit TListView(TComponent* pOwner);
    ~TListView() override;

    AnsiString ClassName() const override { return "TListView"; }

    // Columns.
    TListColumn* AddColumn();
    int ColumnCount() const { return static_cast<int>(m_lColumns.size()); }
    TListColumn* Column(int nIndex) const; // nullptr outside the list

    // Rows.
    TListItem* AddItem();
    int ItemCount() const { return static_cast<int>(m_lItems.size()); }
    TListItem* Item(int nIndex) const; // nullptr outside the list
    void DeleteItem(int nIndex);
    void ClearItems();

    TImageList* SmallImages() const { return m_pSmallImages; }
    void SetSmallImages(TImageList* pImages);

    TViewStyle ViewStyle = vsReport;
    TSortType SortType = stNone;
    bool GridLines = true;
    bool RowSelect = true;
    bool ReadOnly = true;

    // The row order: Compare below 0 puts Item1 first. Without a handler rows sort by caption.
    std::function<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare)>
        OnCompare;
    // Sorts the rows with OnCompare; rows that compare equal keep their order.
    void AlphaSort();

private:
    friend class TListItem;
    friend class TListColumn;
    friend class VclListViewWidget;
    void RefreshItem(TListItem* pItem);
    void RefreshColumns();
    void RefreshAll();

    std::vector<std::unique_ptr<TListColumn>> m_lColumns;
    std::vector<std::unique_ptr<TListItem>> m_lItems;
    TImageList* m_pSmallImages = nullptr;
    VclListViewWidget* m_pList = nullptr;
};

enum TTrackBarOrientation { trHorizontal, trVertical };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };

// A track bar (slider) from Min to Max; a vertical one has Min at the top. Position is held to
// the range. OnChange runs after every change of Position, by the user or by code, and never when
// it stays the same. Tick marks every Frequency positions; made 150 x 45 pixels.
class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* pOwner);

    AnsiString ClassName() const override { return "TTrackBar"; }

    int Min() const { return m_nMin; }
    int Max() const { return m_nMax; }
    void SetRange(int nMin, int nMax);
    int Position() const { return m_nPosition; }
    void SetPosition(int nPosition);
    TTrackBarOrientation Orientation() const { return m_nOrientation; }
    void SetOrientation(TTrackBarOrientation nOrientation);
    void SetTickMarks(TTickMark nMarks);
    int Frequency = 1;
    TNotifyEvent OnChange;

private:
    int m_nMin = 0;
    int m_nMax = 10;
    int m_nPosition = 0;
    TTrackBarOrientation m_nOrientation = trHorizontal;
};

enum TUDBtnType { btNext, btPrev };
class TEdit;
class VclUpDownLink;

// An up-down pair of arrows. Position is held to Min..Max. With an Associate edit placed beside
// it, the edit shows the position as a decimal number (no thousands separators): setting Position
// by code or clicking an arrow rewrites the edit; a text typed into the edit that is a whole
// number moves the position to it, held to the range (another text leaves the position); the text
// stays as typed. A user's arrow click (or Up and Down in the edit) moves the position by one and
// runs OnClick; setting Position by code runs nothing of the up-down (the edit's OnChange runs
// when its text changes). Made 16 x 33 pixels.
class TUpDown : public TWinControl {
public:
    explicit TUpDown(TComponent* pOwner);
    ~TUpDown() override;

    AnsiString ClassName() const override { return "TUpDown"; }

    int Min() const { return m_nMin; }
    int Max() const { return m_nMax; }
    void SetRange(int nMin, int nMax);
    int Position() const { return m_nPosition; }
    void SetPosition(int nPosition);
    TEdit* Associate() const { return m_pAssociate; }
    // Ties the up-down to pEdit, or unties it (nullptr). The up-down takes the right end of the
    // edit's bounds at the edit's height, in the edit's parent; the edit narrows by its width.
    void SetAssociate(TEdit* pEdit);
    std::function<void(TObject* Sender, TUDBtnType Button)> OnClick;

    // A user's click on an arrow (inside VclGuard when it comes from Qt).
    void Click(TUDBtnType nButton);

private:
    friend class VclUpDownLink;
    void ShowInAssociate();
    // The associate's text changed (typed or set): a whole number moves the position.
    void AssociateTextChanged(const AnsiString& sText);
    // The associate's widget is going away: the tie ends.
    void AssociateGone();

    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPosition = 0;
    TEdit* m_pAssociate = nullptr;
    // Lives with the associate's widget and tells of its end; null without an associate.
    VclUpDownLink* m_pLink = nullptr;
    bool m_bWritingAssociate = false;
};

class TTreeView;
class TTreeNodes;

// One node of a tree view.
class TTreeNode {
public:
    TTreeNode(TTreeNodes* pOwner, TTreeNode* pParent);
    ~TTreeNode();
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    const AnsiString& Text() const { return m_sText; }
    void SetText(const AnsiString& sText);
    TTreeNode* Parent() const { return m_pParent; }
    // The position in depth-first order over the whole tree (0 for the first root).
    int AbsoluteIndex() const;
    int Count() const { return static_cast<int>(m_lChildren.size()); }
    TTreeNode* Item(int nIndex) const; // nullptr outside the list
    bool Expanded() const { return m_bExpanded; }
    void Expand(bool bRecurse);
    bool Selected() const;
    void* Data = nullptr;

private:
    friend class TTreeNodes;
    friend class TTreeView;
    int DescendantCount() const;

    TTreeNodes* m_pOwner;
    TTreeNode* m_pParent;
    AnsiString m_sText;
    std::vector<TTreeNode*> m_lChildren;
    bool m_bExpanded = false;
    void* m_pItem = nullptr; // the widget's item
};

// The nodes of a tree view, in depth-first order.
class TTreeNodes {
public:
    explicit TTreeNodes(TTreeView* pOwner);
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    // A new last root (pSibling null) or a new last child of pSibling's parent.
    TTreeNode* Add(TTreeNode* pSibling, const AnsiString& sText);
    // A new last child of pParent (a root when null).
    TTreeNode* AddChild(TTreeNode* pParent, const AnsiString& sText);
    int Count() const; // every node
    TTreeNode* Item(int nAbsoluteIndex) const; // nullptr outside the tree
    void Clear();
    TTreeView* Owner() const { return m_pOwner; }

private:
    friend class TTreeNode;
    friend class TTreeView;
    TTreeView* m_pOwner;
    std::vector<TTreeNode*> m_lRoots;
};

// A tree view. Selecting a node, by the user or by code (SetSelected), first runs OnChanging,
// which may refuse (AllowChange false: the selection stays, also in the widget), then OnChange
// with the new node; selecting the selected node again runs nothing. Clearing the nodes drops
// the selection without events. With HideSelection false the selection shows as strongly when
// the tree does not have the focus; with true (the default) it does not show then.
class TTreeView : public TWinControl {
public:
    explicit TTreeView(TComponent* pOwner);
    ~TTreeView() override;

    AnsiString ClassName() const override { return "TTreeView"; }

    TTreeNodes* Items() { return &m_nodes; }
    TTreeNode* Selected() const { return m_pSelected; }
    void SetSelected(TTreeNode* pNode);
    void FullExpand();
    bool ReadOnly = true;
    bool HideSelection = true;
    void SetHideSelection(bool bHide);
    int Indent() const { return m_nIndent; }
    void SetIndent(int nIndent);

    std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)> OnChanging;
    std::function<void(TObject* Sender, TTreeNode* Node)> OnChange;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    friend class VclTreeWidget;
    void NodeAdded(TTreeNode* pNode);
    void NodeRemoved(TTreeNode* pNode);
    void NodeChanged(TTreeNode* pNode);
    void NodeExpanded(TTreeNode* pNode);
    // The user picked pNode in the widget: OnChanging, then OnChange, or the widget goes back.
    void UserSelected(TTreeNode* pNode);
    // The widget shows m_pSelected as its current and selected item.
    void ShowSelection();

    TTreeNodes m_nodes;
    TTreeNode* m_pSelected = nullptr;
    int m_nIndent = 19;
};
