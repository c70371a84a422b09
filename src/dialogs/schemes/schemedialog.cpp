#include "dialogs/schemes/schemedialog.h"

#include "dialogs/schemes/korvaneschemesections.h"
#include "dialogs/setup/duvardialogdata.h"
#include "utils/core/persistentdata.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CSchemeDialog::CSchemeDialog(int engineKind, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_engineKind(engineKind)
{
    setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("scheme_list"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(tr("&Ok"), this);
    ok->setObjectName(QStringLiteral("ok_button"));
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel_button"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CSchemeDialog::OkSlot);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CSchemeDialog::OkSlot);
    // A row is a scheme id only while the list matches the stored names.
    if (m_engineKind == 1)
        connect(GlobalPersistentData(), &CPersistentData::DuvarSchemesChanged, this, &CSchemeDialog::Reload);
}

void CSchemeDialog::Reload()
{
    const int selected = CurrentSchemeIndex();
    m_list->clear();
    // Only the Korvane schemes exist in this configuration.
    if (m_engineKind == 1)
        m_list->addItems(KorvaneSchemeIdNames());
    SetCurrentSchemeIndex(selected >= 0 ? selected : m_requestedIndex);
}

int CSchemeDialog::CurrentSchemeIndex() const
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void CSchemeDialog::SetCurrentSchemeIndex(int index)
{
    m_requestedIndex = index;
    m_list->clearSelection();
    if (QListWidgetItem* item = m_list->item(index)) {
        m_list->setCurrentItem(item);
        item->setSelected(true);
    }
}

void CSchemeDialog::ShowWithSetupData(COrlexDialogData*, CDuvarDialogData* korvaneData)
{
    ++m_showRequests;
    m_korvaneData = korvaneData;
    show();
    raise();
}

void CSchemeDialog::OkSlot()
{
    hide();
    emit DoneSignal();
}
