// What the two row lists (the macro tree, the action list) share for the
// keyboard and screen readers: rows of one height from the first row shown,
// one selected row, and the keys that move the selection.
#pragma once

#include "toolkit/ControlBase.h"

class CListControl : public CControlBase {
public:
    using CControlBase::CControlBase;
    static int RowHeight() { return Scaled(20); }
    // The rows that fit, the first one shown, the selected one (-1: none).
    virtual int PageRows() const = 0;
    virtual int FirstRow() const = 0;
    // Moves the list so that `nRow` is the first row shown (kept in range).
    virtual void ScrollTo(int nRow) = 0;
    virtual int SelectedRow() const = 0;

    // Up, Down, Page Up, Page Down, Home and End select a row as a click on
    // it does; Enter does what a double click on the selected row does.
    bool OnKey(int nKey, Qt::KeyboardModifiers modifiers) override;
    QAccessible::Role AccessibleRole() const override { return QAccessible::List; }
    SkinRect RowRect(int nRow) const override;
    bool IsRowSelected(int nRow) const override { return nRow >= 0 && nRow == SelectedRow(); }
    // Scrolls the row into view and clicks it.
    void SelectRow(int nRow) override;

protected:
    // Where a click selects the row and hits nothing else (a folder's icon
    // lies at the left): the right end of the row, in its middle.
    QPoint RowPoint(int nRow) const;
};
