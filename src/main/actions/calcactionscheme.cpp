// The Calculate menu's calculation schemes: applying a scheme to the active
// molecule's job description, stamping a stored scheme's last use, and the
// scheme window.

#include "main/actions/calcaction.h"

#include "dialogs/schemes/korvaneschemebox.h"
#include "dialogs/schemes/korvaneschememenu.h"
#include "dialogs/schemes/korvaneschemesections.h"
#include "dialogs/schemes/schemedialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/persistentdata.h"

#include <QDateTime>

void CCalcAction::ApplySchemeIfChanged(int id)
{
    // Compared with the active molecule's scheme, not with what the box
    // showed for an earlier molecule: a stale entry would apply a scheme
    // over the user's settings.
    if (m_SchemeBox)
        m_SchemeBox->LoadSchemes(nullptr);
    if (m_SchemeBox && id == m_SchemeBox->itemId(m_SchemeBox->currentIndex()))
        return;
    KorvaneSchemeSlot(id);
}

void CCalcAction::KorvaneSchemeDialogSlot()
{
    if (!CanUseSchemes())
        return;
    ShowSchemeDialog();
}

void CCalcAction::ShowSchemeDialog()
{
    UpdateSlot();
    if (!m_SchemeDialog) {
        m_SchemeDialog = new CSchemeDialog(1, nullptr, "korvane_scheme_dialog",
                                           Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                               | Qt::WindowCloseButtonHint);
        m_SchemeDialog->setWindowModality(Qt::ApplicationModal);
        connect(m_SchemeDialog.data(), &CSchemeDialog::DoneSignal, this, &CCalcAction::KorvaneSchemeDialogDoneSlot);
        m_SchemeDialog->setWindowTitle(QStringLiteral("Korvane Calculation Schemes"));
        m_SchemeDialog->Reload();
    }
    m_SchemeDialog->SetCurrentSchemeIndex(m_SchemeBox ? m_SchemeBox->currentIndex() : -1);
    CMolecule* molecule = GlobalViewCtrl()->ActiveMolecule();
    m_SchemeDialog->ShowWithSetupData(nullptr, molecule ? molecule->GetDuvarDialogData() : nullptr);
}

void CCalcAction::KorvaneSchemeDialogDoneSlot()
{
    UpdateSlot();
    const int position = m_SchemeDialog ? m_SchemeDialog->CurrentSchemeIndex() : -1;
    if (position < 0)
        return;
    // Without a box the list's rows are the ids themselves.
    KorvaneSchemeSlot(m_SchemeBox ? m_SchemeBox->itemId(position) : position);
}

void CCalcAction::KorvaneSchemeSlot(int id)
{
    if (!CanUseSchemes())
        return;
    const int count = KorvaneSchemeIdNames().size();
    if (id == count) {
        ShowSchemeDialog();
        return;
    }
    if (id < 0 || id > count)
        return;
    if (m_SchemeBox)
        m_SchemeBox->SetCurrentId(id);
    if (m_SchemeMenu)
        m_SchemeMenu->CheckOnly(id);

    CMolecule* molecule = GlobalViewCtrl()->ActiveView() ? GlobalViewCtrl()->ActiveMolecule() : nullptr;
    CDuvarDialogData* data = molecule ? molecule->GetDuvarDialogData() : nullptr;
    QString link0;
    QString route;
    QString title;
    QString addInput;
    if (!data || !KorvaneSchemeSections(id, *data, link0, route, title, addInput))
        return;
    MarkSchemeUsed(id);
    data->SetSchemeIndex(id);
    // The unnamed scheme is the description's own settings: reading its
    // sections back would only reset what they do not hold.
    if (id > 0) {
        NormalizeKeywords(route);
        if (title.trimmed().isEmpty())
            title = data->Title(false, false);
        const QByteArray parent = data->ParentBaseName().toLocal8Bit();
        data->LoadFromInput(link0.toLatin1().constData(), route.toLatin1().constData(),
                            title.toLatin1().constData(), data->ChargeMultLine().toLatin1().constData(),
                            parent.isEmpty() ? nullptr : parent.constData(), true, false, false);
        // The sections carry Latin-1 letters only: the title and the Link 0
        // text (its file names) are taken again whole.
        data->m_link0.SetLink0String(link0);
        data->SetTitleText(title);
        data->SetAdditionalInput(addInput, true, true);
    }
    UpdateSlot();
}

void CCalcAction::MarkSchemeUsed(int id)
{
    if (id < 2)
        return;
    CPersistentData* lists = GlobalPersistentData();
    const QStringList names = lists->GetDuvarSchemeNames(false);
    QStringList lastUsed = lists->GetDuvarSchemeLastUsed(false);
    const int stored = id - 2;
    if (stored >= names.size() || stored >= lastUsed.size())
        return;
    lastUsed[stored] = QDateTime::currentDateTime().toString();
    // Stored at once: a stamp kept only in memory is lost at exit, and the
    // boxes order the schemes by it.
    lists->SetDuvarSchemes(names, lists->GetDuvarSchemeRoutes(false), lists->GetDuvarSchemeLink0s(false),
                           lists->GetDuvarSchemeTitles(false), lists->GetDuvarSchemeAddInputs(false), lastUsed,
                           true);
    UpdateSlot();
}
