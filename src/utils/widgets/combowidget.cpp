/*
 * Ties a combo box to a stack of pages by index alone: addPage appends to both at once, so entry 2
 * belongs to page 2. When the user chooses an entry, the page is raised first and the signal then
 * carries it.
 */
#include "utils/widgets/combowidget.h"

#include "utils/widgets/combobox.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStackedWidget>

TComboWidget::TComboWidget(const QString& label, QWidget* parent, const char* name)
    : QFrame(parent)
    , m_label(new QLabel(label, this))
    , m_combo(new TComboBox(this, "combowidget_combo"))
    , m_pages(new QStackedWidget(this))
{
    setObjectName(QLatin1String(name));
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_combo, 1);
    column->addLayout(row);
    column->addWidget(m_pages, 1);
    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        raisePage(index);
        emit CurrentWidgetChanged(m_pages->currentWidget());
    });
}

void TComboWidget::addPage(QWidget* page, const QString& label)
{
    m_combo->insertItem(label, -1);
    m_pages->addWidget(page);
}

QWidget* TComboWidget::currentWidget() const
{
    return m_pages->currentWidget();
}

void TComboWidget::raisePage(int index)
{
    // An index outside the stack, such as -1 or 0 while there are no pages, leaves the shown page
    // as it is.
    if (index >= 0 && index < m_pages->count())
        m_pages->setCurrentIndex(index);
}

void TComboWidget::showEvent(QShowEvent* event)
{
    // A page chosen before the frame was hidden is not kept.
    m_combo->setCurrentItem(0);
    raisePage(0);
    QFrame::showEvent(event);
}
