#ifndef VELORIX_DIALOGS_PBCDIALOGWIDGETS_H
#define VELORIX_DIALOGS_PBCDIALOGWIDGETS_H

// Small builders shared by the cell editor's pages.

#include "utils/combobox.h"
#include "utils/textlist.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QString>

namespace PBCDialogWidgets {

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

} // namespace PBCDialogWidgets

#endif
