#ifndef VELORIX_DIALOGS_TABLES_TABLEITEMS_H
#define VELORIX_DIALOGS_TABLES_TABLEITEMS_H

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
class QRect;
class QWidget;
class TTable;

// A cell item of a TTable: text, an optional pixmap, how it is edited and how it
// paints itself. The table that stores an item owns it. Items of kind code
// (rtti) below 1000 are plain items; the program's own kinds start at 1000.
class TBaseTableItem
{
public:
    enum EditType { Never, OnTyping, WhenCurrent, Always };

    TBaseTableItem(TTable* table, EditType editType, const QString& text = QString(),
                   const QPixmap& pixmap = QPixmap());
    virtual ~TBaseTableItem();
    TBaseTableItem(const TBaseTableItem&) = delete;
    TBaseTableItem& operator=(const TBaseTableItem&) = delete;

    TTable* table() const { return m_table; }
    EditType editType() const { return m_editType; }
    void setEditType(EditType type) { m_editType = type; }
    virtual QString text() const { return m_text; }
    virtual void setText(const QString& text) { m_text = text; }
    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap& pixmap) { m_pixmap = pixmap; }
    int row() const { return m_row; }
    int col() const { return m_col; }
    void setRow(int row) { m_row = row; }
    void setCol(int col) { m_col = col; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    // Whether typing over the cell may replace the item's value with a fresh
    // editor; items edited through their own control are not replaceable.
    virtual bool isReplaceable() const { return m_editType != Always && m_replaceable; }
    void setReplaceable(bool replaceable) { m_replaceable = replaceable; }

    // Left for text, right for numbers, centred vertically.
    virtual int alignment() const;
    // A frameless line edit holding the text, a child of the table's viewport.
    virtual QWidget* createEditor() const;
    // A line edit's text becomes the item's text; other editors change nothing.
    virtual void setContentFromEditor(QWidget* editor);
    // Paints into (0, 0, rect.width(), rect.height()) of a painter translated to
    // the cell.
    virtual void paint(QPainter* painter, const QPalette& colours, const QRect& rect, bool selected);
    virtual QSize sizeHint() const;
    virtual int rtti() const { return 0; }

    // The program's kinds are temporary when the table obtained them from its
    // owner for a moment; plain items never are.
    virtual bool IsTemporary() const { return false; }
    virtual void SetTemporary(bool) {}

protected:
    // The size hint of a cell item measured in the given font.
    QSize SizeHintInFont(const QFont& font) const;

private:
    TTable* m_table;
    EditType m_editType;
    QString m_text;
    QPixmap m_pixmap;
    int m_row = -1;
    int m_col = -1;
    bool m_enabled = true;
    bool m_wordWrap = false;
    bool m_replaceable = true;
};

// The background role of a cell: Base when not selected; in the current column
// of a table Link when the column applies an edit to every selected row and
// editCondition holds, LinkVisited otherwise; Highlight in other columns.
QPalette::ColorRole CellBackgroundRole(bool selected, bool inCurrentColumn, bool multiRowColumn,
                                       bool editCondition);

// Fills the cell and draws pixmap and text the way a text item of the program
// shows itself; the table paints its short-lived items with the same routine.
void PaintTextCell(QPainter* painter, const QPalette& colours, const QRect& rect, bool selected,
                   QPalette::ColorRole background, const QPixmap& pixmap, const QString& text, int alignment,
                   bool wordWrap);

// The program's text cell, with the text as of the last commit so that the
// table can tell whether an edit changed it.
class TTableItem : public TBaseTableItem
{
public:
    TTableItem(TTable* table, EditType editType);
    TTableItem(TTable* table, EditType editType, const QString& text);
    TTableItem(TTable* table, EditType editType, const QString& text, const QPixmap& pixmap);

    int rtti() const override { return 1000; }
    int alignment() const override { return m_alignment; }
    void SetAlignment(int alignment) { m_alignment = alignment; }
    QColor Colour() const { return m_colour; }
    void SetColour(const QColor& colour) { m_colour = colour; }
    QFont Font() const { return m_font; }
    void SetFont(const QFont& font) { m_font = font; }
    QString CommittedText() const { return m_committedText; }
    void Commit() { m_committedText = text(); }

    bool IsTemporary() const override { return m_temporary; }
    void SetTemporary(bool temporary) override { m_temporary = temporary; }

    // A line edit's text, through its validator's fixup when it has one.
    void setContentFromEditor(QWidget* editor) override;
    QSize sizeHint() const override;
    void paint(QPainter* painter, const QPalette& colours, const QRect& rect, bool selected) override;

private:
    int m_alignment;
    bool m_temporary = false;
    QString m_committedText;
    QColor m_colour;
    QFont m_font;
};

// A choice-list cell. An editable one takes typed texts as new entries.
class TComboTableItem : public TBaseTableItem
{
public:
    TComboTableItem(TTable* table, const QStringList& choices, bool editable);

    int rtti() const override { return 1001; }
    int alignment() const override { return m_alignment; }
    void SetAlignment(int alignment) { m_alignment = alignment; }
    QColor Colour() const { return m_colour; }
    void SetColour(const QColor& colour) { m_colour = colour; }
    bool IsTemporary() const override { return m_temporary; }
    void SetTemporary(bool temporary) override { m_temporary = temporary; }

    bool isEditable() const { return m_editable; }
    QStringList Entries() const { return m_entries; }
    int currentItem() const { return m_current; }
    // The open editor's current text, else the current entry's.
    QString currentText() const;
    QString text() const override { return currentText(); }
    void setCurrentItem(int index);
    // Selects the entry with that text; an editable item appends a text it
    // does not hold yet.
    void setCurrentItem(const QString& text);
    // The combo's current text as of the last commit.
    QString OwnText() const { return m_ownText; }
    void SyncText() { m_ownText = currentText(); }

    QWidget* createEditor() const override;
    void setContentFromEditor(QWidget* editor) override;
    void paint(QPainter* painter, const QPalette& colours, const QRect& rect, bool selected) override;
    QSize sizeHint() const override;

private:
    QStringList m_entries;
    int m_current = 0;
    bool m_editable;
    mutable QPointer<QWidget> m_editor;
    QString m_ownText;
    int m_alignment;
    QColor m_colour;
    bool m_temporary = false;
};

// A check-box cell, optionally filled with a background colour and showing a
// square marker of another colour.
class TCheckTableItem : public TBaseTableItem
{
public:
    TCheckTableItem(TTable* table, const QString& text);

    int rtti() const override { return 1002; }
    bool IsTemporary() const override { return m_temporary; }
    void SetTemporary(bool temporary) override { m_temporary = temporary; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    void SetBackgroundColour(const QColor& colour) { m_background = colour; }
    void SetMarkerColour(const QColor& colour) { m_marker = colour; }

    QWidget* createEditor() const override;
    void setContentFromEditor(QWidget* editor) override;
    void paint(QPainter* painter, const QPalette& colours, const QRect& rect, bool selected) override;

private:
    bool m_temporary = false;
    QColor m_background;
    QColor m_marker;
    bool m_checked = false;
};

// Draws the check indicator and text of a check cell; shared by the item and the
// table's painting of short-lived items.
void PaintCheckCell(QPainter* painter, const QPalette& colours, const QRect& rect, bool selected,
                    QPalette::ColorRole background, const TCheckTableItem& item);

// A plain cell with its own font and alignment that its owner may shade grey.
class JTableItem : public TBaseTableItem
{
public:
    JTableItem(TTable* table, EditType editType, const QString& text, int alignment);
    JTableItem(TTable* table, EditType editType, const QString& text, const QPixmap& pixmap, int alignment);

    int alignment() const override { return m_alignment; }
    QFont Font() const { return m_font; }
    void SetFont(const QFont& font) { m_font = font; }
    QSize sizeHint() const override;
    void paint(QPainter* painter, const QPalette& colours, const QRect& rect, bool selected) override;

    bool m_shaded = false;

private:
    int m_alignment;
    QFont m_font;
};

#endif
