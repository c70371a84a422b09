/*
 * A combo box with its own list view, an optional line edit of its own and an optional placeholder
 * entry. Init sets these up for every constructor; insertItem then writes rows straight into the
 * model, while ids, visibility and selectability are handled by the list box. A confirmed text
 * arrives in textUpdatedSlot and a deleting key in eventFilter, and both paths can end in
 * contentsChanged.
 */
#include "utils/widgets/combobox.h"

#include "utils/core/beep.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/listbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>

TComboBox::TComboBox(QWidget* parent, const char* name)
    : QComboBox(parent)
{
    Init(false, QString(), name);
}

TComboBox::TComboBox(bool editable, QWidget* parent, const char* name)
    : QComboBox(parent)
{
    Init(editable, QString(), name);
}

TComboBox::TComboBox(const QString& placeholder, QWidget* parent, const char* name)
    : QComboBox(parent)
{
    Init(true, placeholder, name);
}

// Without this overload a string literal would choose the bool constructor, since a pointer
// converts to bool in preference to QString.
TComboBox::TComboBox(const char* placeholder, QWidget* parent, const char* name)
    : TComboBox(QString::fromUtf8(placeholder), parent, name)
{
}

void TComboBox::Init(bool editable, const QString& placeholder, const char* name)
{
    setObjectName(QLatin1String(name));
    setDuplicatesEnabled(false);
    setInsertPolicy(QComboBox::InsertAtBottom);
    if (editable) {
        // A read-only combo of the toolkit has no line edit at all, so only an
        // editable one gets the field.
        m_editor = new RInputField(QString(), this, 7, "TComboBox InputField", "tcombobox_inputfield");
        // Connected before the combo's own handling, so that the slot sees a
        // confirmed entry before the combo inserts it as an item.
        connect(m_editor, &RInputField::textUpdated, this, &TComboBox::textUpdatedSlot);
        connect(m_editor, &QLineEdit::returnPressed, this, &TComboBox::textUpdatedSlot);
        setLineEdit(m_editor);
        // Must follow setLineEdit, which gives the line edit a default completer; typed text is to
        // stay as typed.
        setCompleter(nullptr);
    }
    m_listBox = new TListBox(this, "listbox");
    setView(m_listBox);
    // With the popup open the keys go to the list, so the combo sees them only through this
    // filter.
    m_listBox->installEventFilter(this);
    m_placeholder = placeholder;
    if (!m_placeholder.isEmpty())
        insertItem(m_placeholder, -1);
}

void TComboBox::insertItem(const QString& text, int index)
{
    auto* items = qobject_cast<QStandardItemModel*>(model());
    if (!items)
        return;
    auto* item = new TListBoxItem(text);
    // The id is the index as passed, not the row used: in a combo of 3 items, index 7 gives row 3
    // and id 7, and -1 appends with id -1.
    item->setId(index);
    const int row = index < 0 || index > count() ? count() : index;
    items->insertRow(row, item);
}

void TComboBox::insertStringList(const QStringList& texts, int index)
{
    // Made explicit here so that each text gets its row as id; after a placeholder with id -1 the
    // first text gets 1.
    if (index < 0)
        index = count();
    const int current = currentIndex();
    for (const QString& text : texts) {
        insertItem(text, index);
        // The row inserted at the current place pushes the old current item down, so the new text
        // is made current instead.
        if (current == index && index < count()) {
            setEditText(text);
            setCurrentItem(index);
            update();
        }
        ++index;
    }
}

bool TComboBox::setStringList(const QStringList& texts)
{
    // Read before clear, which would lose it.
    const QString shown = currentText();
    clear();
    if (!m_placeholder.isEmpty())
        insertItem(m_placeholder, -1);
    insertStringList(texts, -1);
    if ((!m_placeholder.isEmpty() && shown == m_placeholder) || texts.contains(shown)) {
        if (isEditable())
            setEditText(shown);
        else
            setCurrentIndex(findText(shown));
        return true;
    }
    // False tells the caller that the text shown before is not among the new ones.
    return false;
}

QStringList TComboBox::stringList() const
{
    QStringList texts;
    for (int index = 0; index < count(); ++index)
        if (itemText(index) != m_placeholder)
            texts << itemText(index);
    return texts;
}

void TComboBox::setSelectable(int index, bool enable)
{
    m_listBox->setSelectable(index, enable);
}

bool TComboBox::isSelectable(int index) const
{
    return m_listBox->isSelectable(index);
}

void TComboBox::setItemVisible(int index, bool visible)
{
    m_listBox->setItemVisible(index, visible);
}

void TComboBox::setAllItemsVisible(bool visible)
{
    m_listBox->setAllItemsVisible(visible);
}

void TComboBox::setItemId(int index, int id)
{
    m_listBox->setItemId(index, id);
}

int TComboBox::itemId(int index) const
{
    return m_listBox->itemId(index);
}

int TComboBox::indexOfId(int id) const
{
    return m_listBox->indexOfId(id);
}

void TComboBox::setCurrentItem(int index)
{
    if (index >= 0 && index < count() && isSelectable(index))
        setCurrentIndex(index);
}

void TComboBox::textUpdatedSlot()
{
    QStringList texts = stringList();
    const QString text = currentText();
    // The combo may not have inserted a newly confirmed text yet, so it is added to the copy that
    // goes out.
    if (!texts.contains(text))
        texts << text;
    const QPointer<TComboBox> alive(this);
    emit textUpdated(text);
    if (alive) // a receiver may have deleted the combo
        emit contentsChanged(texts);
}

bool TComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listBox && isEditable() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            deleteCurrentItem();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TComboBox::deleteCurrentItem()
{
    // Kept before the removal, which can change the current text.
    const QString shown = currentText();
    const int highlighted = m_listBox->currentIndex().row();
    if (highlighted < 0)
        return;
    const QString text = itemText(highlighted);
    if (!m_placeholder.isEmpty() && text == m_placeholder) {
        Beep();
        return;
    }
    removeItem(highlighted);
    // Falls back to the first row, which setCurrentItem ignores if it is missing or not
    // selectable.
    if (shown == text)
        setCurrentItem(0);
    const QPointer<TComboBox> alive(this);
    // The number is the row the item had; by now it belongs to the item that followed, if any.
    emit deleteItem(highlighted);
    if (alive) // a receiver may have deleted the combo
        emit contentsChanged(stringList());
}

void TComboBox::setSizeHintText(const QString& text)
{
    m_sizeHintText = text;
    const QSize hint = sizeHint();
    setMinimumSize(hint);
    resize(hint);
}

void TComboBox::setWidthInChars(int widthInChars)
{
    if (m_editor)
        m_editor->setWidthInChars(widthInChars);
}

QSize TComboBox::sizeHint() const
{
    const QSize base = QComboBox::sizeHint();
    if (m_sizeHintText.isEmpty())
        return base + QSize(5, 0);
    const QFontMetrics metrics = fontMetrics();
    // Leaves at least 16 pixels of height: a line spacing of 12 counts as 14, plus 2.
    const QSize contents(metrics.horizontalAdvance(m_sizeHintText), qMax(metrics.lineSpacing(), 14) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this)
        .expandedTo(QApplication::globalStrut())
        .expandedTo(base);
}
