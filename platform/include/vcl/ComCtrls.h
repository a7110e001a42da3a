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
    void SetActivePage(TTabSheet* pPage);
    int ActivePageIndex() const;

    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* pPage);
    void RemovePage(TTabSheet* pPage);

    std::vector<TTabSheet*> m_lPages;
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

protected:
    void CaptionChanged() override;

private:
    friend class TPageControl;
    friend class VclPageWidget;
    void PageResized(int nLeft, int nTop, int nWidth, int nHeight);

    TPageControl* m_pPageControl = nullptr;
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
