// The setup dialog's calculation schemes (applied by the dialog itself only in
// the preferences' defaults mode) and the two lists every open setup dialog
// shares: custom methods and external job commands.

#include "dialogs/setup/duvardialog.h"

#include "dialogs/schemes/korvaneschemebox.h"
#include "dialogs/schemes/korvaneschemesections.h"
#include "dialogs/schemes/schemedialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "utils/core/messagebox.h"
#include "utils/core/persistentdata.h"
#include "utils/widgets/combobox.h"

void CDuvarDialog::KorvaneSchemeSlot(int position)
{
    const int count = KorvaneSchemeIdNames().size();
    if (position == count) {
        KorvaneSchemeDialogSlot();
        return;
    }
    CDuvarDialogData* data = m_activeData.data();
    if (position < 0 || position > count || !data)
        return;

    StoreWidgets(data);
    QString link0Text;
    QString route;
    QString title;
    QString addInput;
    if (!KorvaneSchemeSections(position, *data, link0Text, route, title, addInput))
        return;

    data->SetSchemeIndex(position);
    NormalizeKeywords(route);
    if (title.trimmed().isEmpty())
        title = data->Title(false, false);
    const QString chargeMult = data->ChargeMultLine();
    const QString parent = data->ParentBaseName();
    const CDuvarDialogData current(*data);
    const QByteArray parentName = parent.toLocal8Bit();
    // The unnamed scheme is the current settings: reloading them must not
    // reset what their sections do not hold.
    if (position == 0) {
        ReloadOwnSections(*data, current, link0Text.toLatin1().constData(),
                          route.toLatin1().constData(), title.toLatin1().constData(),
                          chargeMult.toLatin1().constData(), parent.isEmpty() ? nullptr : parentName.constData(),
                          false);
        data->NotifyChanged();
    } else {
        data->LoadFromInput(link0Text.toLatin1().constData(), route.toLatin1().constData(),
                            title.toLatin1().constData(), chargeMult.toLatin1().constData(),
                            parent.isEmpty() ? nullptr : parentName.constData(), true, false, false);
    }
    // The section text holds Latin-1 letters only: the title and the Link 0
    // section (its file names) are taken again whole.
    data->m_link0.SetLink0String(link0Text);
    if (!title.isEmpty())
        data->m_title = title;
    data->SetAdditionalInput(addInput, true, false);
    StoreAndNotify();
}

void CDuvarDialog::KorvaneSchemeDialogSlot()
{
    StoreAndNotify();
    if (!m_schemeDialog) {
        m_schemeDialog = std::make_unique<CSchemeDialog>(1, nullptr, "korvane_scheme_dialog", QtWindowFlags());
        m_schemeDialog->setWindowModality(Qt::ApplicationModal);
        m_schemeDialog->setWindowTitle(QStringLiteral("Korvane Calculation Schemes"));
        connect(m_schemeDialog.get(), &CSchemeDialog::DoneSignal, this, &CDuvarDialog::KorvaneSchemeDialogDoneSlot);
        m_schemeDialog->Reload();
    }
    m_schemeDialog->SetCurrentSchemeIndex(m_schemeBox->currentIndex());
    m_schemeDialog->ShowWithSetupData(nullptr, m_activeData.data());
}

void CDuvarDialog::KorvaneSchemeDialogDoneSlot()
{
    StoreAndNotify();
    if (!m_schemeDialog)
        return;
    const int position = m_schemeDialog->CurrentSchemeIndex();
    if (position < 0)
        return;
    KorvaneSchemeSlot(m_schemeBox->itemId(position));
}

void CDuvarDialog::TakeSharedList(bool customMethods)
{
    CPersistentData* lists = GlobalPersistentData();
    for (int layer = 0; layer < LayerCount; ++layer) {
        const TComboBox* combo = customMethods ? Layer(layer).customMethod : Layer(layer).externalJob;
        const QStringList items = combo->stringList();
        if (customMethods && items != lists->GetCustomMethods(false))
            lists->SetCustomMethods(items, false);
        else if (!customMethods && items != lists->GetExternalJobCommands(false))
            lists->SetExternalJobCommands(items, false);
    }
}

void CDuvarDialog::ShowSharedList(bool customMethods)
{
    CPersistentData* lists = GlobalPersistentData();
    const QStringList shared = customMethods ? lists->GetCustomMethods(false) : lists->GetExternalJobCommands(false);
    for (int layer = 0; layer < LayerCount; ++layer) {
        TComboBox* combo = customMethods ? Layer(layer).customMethod : Layer(layer).externalJob;
        const QStringList shownItems = combo->stringList();
        if (shownItems == shared)
            continue;
        const QString current = combo->currentText();
        // False when the combo showed an entry the new list no longer has.
        if (combo->setStringList(shared))
            continue;
        // A name the list never held (typed without Return) was deleted by
        // no one: it stays.
        if (!shownItems.contains(current)) {
            combo->setEditText(current);
            continue;
        }
        const bool marked = customMethods ? lists->CustomMethodsChangedMark() : lists->ExternalJobsChangedMark();
        if (!marked)
            continue;
        // Cleared before the box, so that a dialog reached while it is open
        // does not warn a second time.
        if (customMethods) {
            lists->ClearCustomMethodsChangedMark();
            report_warning_mb(QStringLiteral("Custom Method Deleted"),
                              QStringLiteral("Custom method is no longer available"), 1);
        } else {
            lists->ClearExternalJobsChangedMark();
            report_warning_mb(QStringLiteral("External Job Type Deleted"),
                              QStringLiteral("External job is no longer available"), 1);
        }
    }
}

void CDuvarDialog::CustomMethodsActivatedSlot()
{
    TakeSharedList(true);
    StoreAndEmitChanged(0);
}

void CDuvarDialog::UpdateCustomMethodsSlot()
{
    ShowSharedList(true);
    StoreAndEmitChanged(0);
}

void CDuvarDialog::CustomMethodsChangedSlot(const QStringList& list)
{
    GlobalPersistentData()->SetCustomMethods(list, false);
}

void CDuvarDialog::ExternalJobsActivatedSlot()
{
    TakeSharedList(false);
    StoreAndEmitChanged(0);
}

void CDuvarDialog::UpdateExternalJobSlot()
{
    ShowSharedList(false);
    StoreAndEmitChanged(0);
}

void CDuvarDialog::ExternalJobsChangedSlot(const QStringList& list)
{
    GlobalPersistentData()->SetExternalJobCommands(list, false);
}
