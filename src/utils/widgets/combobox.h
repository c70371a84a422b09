#ifndef VELORIX_UTILS_WIDGETS_COMBOBOX_H
#define VELORIX_UTILS_WIDGETS_COMBOBOX_H

#include <QComboBox>
#include <QStringList>

class RInputField;
class TListBox;

// The combo box of every dialog. Its items can be hidden, disabled and tagged
// with ids (the popup is a TListBox); an editable combo edits through an
// RInputField, so typed entries are validated like any field, and may have a
// placeholder item ("{No Basis}") that is always first, cannot be deleted and
// is left out of the string list. In an editable combo Delete or Backspace in
// the open popup deletes the highlighted item and reports the new contents.
class TComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget* parent = nullptr, const char* name = nullptr);
    TComboBox(bool editable, QWidget* parent, const char* name = nullptr);
    TComboBox(const QString& placeholder, QWidget* parent, const char* name = nullptr);
    TComboBox(const char* placeholder, QWidget* parent, const char* name = nullptr);

    // A new item at index (-1: at the end) whose id is that index.
    void insertItem(const QString& text, int index = -1);
    // One item per text from index on (negative: at the end), each with its
    // position as id; inserting at the current index shows the first text.
    void insertStringList(const QStringList& texts, int index = -1);
    // Replaces all items; true when the shown text is the placeholder or one
    // of the new texts, and is shown again.
    bool setStringList(const QStringList& texts);
    // The texts of all items but the placeholder.
    QStringList stringList() const;

    Q_INVOKABLE void setSelectable(int index, bool enable);
    bool isSelectable(int index) const;
    void setItemVisible(int index, bool visible);
    void setAllItemsVisible(bool visible);
    void setItemId(int index, int id);
    int itemId(int index) const;
    int indexOfId(int id) const;

    void setSizeHintText(const QString& text);
    void setWidthInChars(int widthInChars);
    QSize sizeHint() const override;

    QString placeholder() const { return m_placeholder; }
    // The field typed entries go through; null for a read-only combo.
    RInputField* editor() const { return m_editor; }
    TListBox* listBox() const { return m_listBox; }

    // Deletes the highlighted item of the popup (never the placeholder) and
    // reports it.
    void deleteCurrentItem();

public slots:
    // Selects the item only when the index is in range and the item enabled.
    void setCurrentItem(int index);
    void textUpdatedSlot();

signals:
    void textUpdated(const QString& text);
    void deleteItem(int index);
    void contentsChanged(QStringList texts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Init(bool editable, const QString& placeholder, const char* name);

    RInputField* m_editor = nullptr;
    TListBox* m_listBox = nullptr;
    QString m_sizeHintText;
    QString m_placeholder;
};

#endif
