/*
 * Edits a set of numbers held twice, in m_values and as rows of the list, where row n stands for
 * m_values[n]. New values go through addValues, which sorts, drops equals and has fillList rebuild
 * the rows; DeleteSlot removes row and value by the same index. The entry field feeds AddSlot and
 * in turn shows the value of the current row.
 */
#include "utils/widgets/doublelistwidget.h"

#include "icons/iconfactory.h"
#include "utils/core/trace.h"
#include "utils/validators/doublevalidator.h"
#include "utils/widgets/inputfield.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QToolButton>

#include <algorithm>
#include <exception>

namespace {

// Six significant digits are for display only: 1234567 reads 1.23457e+06 while m_values keeps the
// full number, so two close values can show the same text.
QString ValueText(double value)
{
    return QString::number(value, 'g', 6);
}

QToolButton* MakeToolButton(QWidget* parent, const char* iconName, const QString& tip)
{
    auto* button = new QToolButton(parent);
    const QPixmap icon = GlobalIconFactory()->findPixmapForUse(0, QLatin1String(iconName), 2);
    button->setIcon(QIcon(icon));
    button->setToolTip(tip);
    return button;
}

} // namespace

RDoubleListWidget::RDoubleListWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(QStringLiteral("double_list"));
    try {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(5);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        column->addLayout(row);

        m_entry = new RInputField(this, 0, nullptr, nullptr);
        m_validator = new RDoubleValidator(m_entry);
        m_entry->setValidator(m_validator);
        m_add = MakeToolButton(this, "check", QStringLiteral("Add Value"));
        m_delete = MakeToolButton(this, "stop", QStringLiteral("Delete Selected Values"));
        row->addWidget(m_entry, 1);
        row->addWidget(m_add);
        row->addWidget(m_delete);

        m_list = new QListWidget(this);
        // Several rows can be selected at once, which is why DeleteSlot looks at the selection and
        // not at the current row.
        m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        column->addWidget(m_list, 1);

        connect(m_entry, &QLineEdit::returnPressed, this, &RDoubleListWidget::AddSlot);
        connect(m_add, &QToolButton::clicked, this, &RDoubleListWidget::AddSlot);
        connect(m_delete, &QToolButton::clicked, this, &RDoubleListWidget::DeleteSlot);
        connect(m_list, &QListWidget::currentItemChanged, this, &RDoubleListWidget::UpdateCurrentSlot);
    } catch (const std::exception&) {
        qCDebug(VelorixTrace, "RDoubleListWidget::ctor exception");
    }
}

void RDoubleListWidget::AddSlot()
{
    try {
        bool ok = false;
        const QString text = m_entry->text();
        // The text is read in the C locale, so 1.5 is a number and 1,5 is not; ok is then false
        // and nothing is added.
        const double value = text.toDouble(&ok);
        // The Add button does not end the edit, so the field's bounds are
        // checked here, as Return has them checked before it adds.
        if (!text.isEmpty() && ok && m_entry->checkTextCopy(text) != RInputField::TextRejected)
            addValue(value);
    } catch (const std::exception&) {
        qCDebug(VelorixTrace, "RDoubleListWidget::AddSlot() exception");
    }
}

void RDoubleListWidget::addValue(double value)
{
    addValues({value});
}

void RDoubleListWidget::addValues(const QList<double>& values)
{
    // std::unique drops only neighbours that are equal, so the sort must come first: 1, 3 with 2,
    // 1 added becomes 1, 1, 2, 3 and then 1, 2, 3.
    m_values.insert(m_values.end(), values.begin(), values.end());
    std::sort(m_values.begin(), m_values.end());
    m_values.erase(std::unique(m_values.begin(), m_values.end()), m_values.end());
    fillList();
}

void RDoubleListWidget::setValue(double value)
{
    m_values.clear();
    addValue(value);
}

void RDoubleListWidget::setValues(const QList<double>& values)
{
    // With no new values this still reaches fillList, so the rows are emptied too.
    m_values.clear();
    addValues(values);
}

void RDoubleListWidget::fillList()
{
    // Clearing ends the current row, and the signal for it may run UpdateCurrentSlot; m_values
    // must be up to date by then.
    m_list->clear();
    for (double value : m_values)
        m_list->addItem(ValueText(value));
}

void RDoubleListWidget::DeleteSlot()
{
    try {
        // From the last row up, a removal does not shift the rows still to be looked at; upwards
        // from 0, the row after a deleted one would be skipped.
        for (int row = m_list->count() - 1; row >= 0; --row) {
            if (m_list->item(row)->isSelected()) {
                delete m_list->takeItem(row);
                m_values.erase(m_values.begin() + row);
            }
        }
        // The current row may have moved or gone with the deleted ones, so the entry is set from
        // what is left.
        UpdateCurrentSlot();
    } catch (const std::exception&) {
        qCDebug(VelorixTrace, "RDoubleListWidget::DeleteSlot() exception");
    }
}

void RDoubleListWidget::UpdateCurrentSlot()
{
    try {
        const int row = m_list->currentRow();
        // The row is -1 while nothing is current; the entry then shows 0.
        const bool hasCurrent = row >= 0 && row < int(m_values.size());
        m_entry->setText(ValueText(hasCurrent ? m_values[row] : 0.0));
    } catch (const std::exception&) {
        qCDebug(VelorixTrace, "RDoubleListWidget::UpdateCurrentSlot() exception");
    }
}

void RDoubleListWidget::keyReleaseEvent(QKeyEvent* event)
{
    // A Delete typed in the entry field edits its text and reaches here only
    // because the field does not take key releases.
    if (event->key() == Qt::Key_Delete && focusWidget() != m_entry) {
        DeleteSlot();
        event->accept();
    }
    QWidget::keyReleaseEvent(event);
}
