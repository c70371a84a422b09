#include "graphics/widgets/glperiodicdialog.h"

#include "rbuilder/atoms/element.h"

#include <QBoxLayout>
#include <QListWidget>

CGLPeriodicDialog::CGLPeriodicDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(modal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_List = new QListWidget(this);
    m_List->setObjectName(QStringLiteral("periodic_table"));
    for (int z = 1; z <= LastElement; ++z) {
        auto* item = new QListWidgetItem(QString::fromLatin1(ElementRecord(z).symbol), m_List);
        item->setData(Qt::UserRole, z);
    }
    layout->addWidget(m_List, 1);
    connect(m_List, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { elementSelectedSlot(item->data(Qt::UserRole).toInt()); });
    connect(m_List, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { elementSelectedSlot(item->data(Qt::UserRole).toInt()); });
}

void CGLPeriodicDialog::elementSelectedSlot(int atomicNumber)
{
    emit elementSelected(atomicNumber);
}

void CGLPeriodicDialog::CloseSlot()
{
    close();
}
