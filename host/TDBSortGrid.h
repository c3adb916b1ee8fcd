#pragma once
// The host's data grid: shows a list through a data source, one row per record of the list's
// current view, in the columns it is given. Whole rows are selected; there is no indicator
// column, no grid lines and no editing. The highlighted row is the list's cursor, both ways: when
// the cursor moves the highlight follows, and a tap or click on a row moves the cursor there.
// The highlight shows only while the grid has the keyboard focus. Rows are read lazily from the
// list's view, so a list of any length is shown at the cost of its visible rows.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyEvents.h"

#pragma GCC visibility push(default)

struct TGridColumn {
    std::string FieldName;
    int Width = 64;     // pixels
    std::string Title;  // empty: the field's display label
};

class TDBSortGrid : public TWinControl {
public:
    explicit TDBSortGrid(TComponent* owner);
    ~TDBSortGrid() override;

    TDataSource* DataSource() const { return m_dataSource; }
    // Binds the grid to the source's list (followed through the list's notifications); null
    // unbinds. A later change of the source's list rebinds the grid.
    void SetDataSource(TDataSource* source);

    // Columns, left to right. A field the list lacks shows empty cells.
    void AddColumn(const std::string& fieldName, int width, const std::string& title = "");
    void ClearColumns();
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    const TGridColumn& Columns(int index) const { return m_columns.at(index); }
    // The title shown for a column: its own title, or the field's display label.
    std::string ColumnTitle(int index) const;

    // Cells use the control's Font() and Color() (the background).
    const TFont& TitleFont() const { return m_titleFont; }
    void SetTitleFont(const TFont& font);
    TColor TitleColor() const { return m_titleColor; }  // background of the column titles
    void SetTitleColor(TColor color);
    TColor FixedColor() const { return m_fixedColor; }  // the area beside and below the rows
    void SetFixedColor(TColor color);
    bool ShowTitles() const { return m_showTitles; }
    void SetShowTitles(bool show);
    int RowHeight() const { return m_rowHeight; }
    void SetRowHeight(int height);

    // On: the grid's default colours (white background, window-text cells, navy highlight with
    // white text). Off: leaves the colours as they are.
    void SetDefaultColors(bool on);
    TColor HighlightColor() const { return m_highlightColor; }
    TColor HighlightTextColor() const { return m_highlightTextColor; }

    // The view row (from 0) of the list's cursor, -1 when the list is empty or unbound.
    int CurrentRow() const;
    // The row drawn highlighted: the current row while the grid has the focus, -1 otherwise.
    int HighlightedRow() const;
    // The view row shown at a point of the grid (pixels from its top left), -1 when none.
    int RowAt(int x, int y) const;

    void SetFocus() override;
    // Up and Down move the list's cursor; Home/End (with Ctrl), Page Up/Down likewise.
    void DefaultKeyDown(WORD& key, TShiftState shift) override;

    struct Impl;

protected:
    void changed() override;

private:
    friend class TSortGridModel;
    void bindList();
    void sourceChanged();
    void listChanged(TDataEvent event);
    void applyColumns();

    TDataSource* m_dataSource = nullptr;
    std::vector<TGridColumn> m_columns;
    TFont m_titleFont;
    TColor m_titleColor = clBtnFace;
    TColor m_fixedColor = clBtnFace;
    TColor m_highlightColor = clNavy;
    TColor m_highlightTextColor = clWhite;
    bool m_showTitles = true;
    int m_rowHeight = 20;
    std::unique_ptr<Impl> m_impl;
};

#pragma GCC visibility pop
