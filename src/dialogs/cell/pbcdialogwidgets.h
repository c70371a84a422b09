#ifndef VELORIX_DIALOGS_CELL_PBCDIALOGWIDGETS_H
#define VELORIX_DIALOGS_CELL_PBCDIALOGWIDGETS_H

// Small builders shared by the cell editor's pages.

#include "utils/text/textlist.h"
#include "utils/widgets/combobox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QString>

namespace PBCDialogWidgets {

// The cell axes as the pages name them.
inline const char* const AxisNames[3] = {"a", "b", "c"};

inline QLabel* AddLabel(QHBoxLayout* row, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    row->addWidget(label);
    return label;
}

inline TComboBox* AddBox(QHBoxLayout* row, const char* name, QWidget* parent, bool editable = false)
{
    auto* box = new TComboBox(editable, parent, name);
    row->addWidget(box);
    return box;
}

// The tip goes to the tip line; without its own What's This text a control
// gets its tip as one paragraph.
inline void SetHelp(QWidget* widget, const QString& tip, const QString& whatsThis = QString())
{
    widget->setStatusTip(tip);
    widget->setWhatsThis(whatsThis.isEmpty() ? QStringLiteral("<p>") + tip + QStringLiteral("</p>") : whatsThis);
}

// Shows item index, also in the field of an editable box whose typed text
// hides the item.
inline void ShowItem(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    if (box->isEditable())
        box->setEditText(box->itemText(index));
}

// A decimal number, else a fraction; ok false when the text is neither.
inline double ReadNumber(const QString& text, bool* ok)
{
    const double value = text.trimmed().toDouble(ok);
    return *ok ? value : ParseFraction(text, ok);
}

// A popup menu of the button whose entries carry the ids 0, 1, ...; the
// button is at least as wide as widthText.
inline QMenu* IdMenu(const QStringList& texts, const QString& name, QPushButton* button, const QString& widthText)
{
    auto* menu = new QMenu(button);
    menu->setObjectName(name);
    for (int id = 0; id < texts.size(); ++id)
        menu->addAction(texts[id])->setData(id);
    button->setMenu(menu);
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(widthText));
    return menu;
}

} // namespace PBCDialogWidgets

#endif
