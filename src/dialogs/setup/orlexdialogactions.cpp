// The scheme row, the validity line and Quick Launch.

#include "dialogs/schemes/orlexschemebox.h"
#include "dialogs/schemes/schemedialog.h"
#include "dialogs/setup/orlexdialog.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/zddmanager.h"
#include "main/actions/calcaction.h"
#include "main/window/appwindow.h"
#include "utils/core/persistentdata.h"
#include "dialogs/setup/rcdata.h"
#include "dialogs/setup/rcwidget.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"

#include <QLabel>

namespace {

// Applies a chosen calculation scheme to the bound job description, reports whether the selected
// job type can run, and starts a quick launch. Quick launch and scheme loading first copy the
// controls into the description, so that pending edits count. A choice made in the scheme editor
// is handed to OrlexSchemeSlot, which builds a keyword line, has the description read it and
// refreshes the controls. The calculation action is looked up through the application window at
// each use; when there is none, that step is skipped.
CCalcAction* OrlexSchemeCalcAction()
{
    AppWindow* window = ExistingAppWindow();
    return window ? window->CalcAction() : nullptr;
}

} // namespace

COrlexSchemeBox* COrlexDialog::NewSchemeBox(QWidget* parent)
{
    return new COrlexSchemeBox(parent);
}

// Stores, validates, commits and rebinds before launching, so the launch follows the settings on
// show; an invalid job type returns early with the dialog still open. The final accept() runs
// done(), which commits and rebinds once more.
void COrlexDialog::quickSlot()
{
    if (!m_built || !m_molecule)
        return;
    GetDialogData(m_data);
    m_molecule->Update(true);
    if (!m_data || !m_data->ValidateJobType(false))
        return;
    if (CZDDManager* manager = m_manager.data())
        manager->Commit();
    GetDialogData(m_data);
    // Rebinding takes the manager's active description afresh, so m_data follows whatever is
    // active after the commit.
    if (CZDDManager* manager = m_manager.data())
        SetManager(manager);
    if (CCalcAction* action = OrlexSchemeCalcAction())
        action->OrlexQuickTempFileSlot();
    // Accepted without the closing announcement: the quick launch keeps the
    // dialog in its place.
    accept();
}

void COrlexDialog::OrlexSchemeSlot(int id)
{
    CPersistentData* lists = GlobalPersistentData();
    // Id 0 is the current settings, 1 the defaults, then come the saved schemes, and the id after
    // them opens the editor. With three saved schemes count is 5: ids 2 to 4 are theirs and 5 is
    // the editor.
    const int count = lists->GetOrlexSchemeNames(false).size() + 2;
    if (id == count) {
        OrlexSchemeDialogSlot();
        return;
    }
    COrlexDialogData* data = m_data.data();
    if (id < 0 || id > count || !data)
        return;

    GetDialogData(data);
    QString currentKeywords;
    QString currentTitle;
    data->RouteAndTitle(currentKeywords, currentTitle);
    QString defaultKeywords;
    QString defaultTitle;
    COrlexDialogData::DefaultScheme(defaultKeywords, defaultTitle);
    const QStringList keywords = QStringList { currentKeywords, defaultKeywords } + lists->GetOrlexSchemeKeywords(false);
    const QStringList titles = QStringList { currentTitle, defaultTitle } + lists->GetOrlexSchemeTitles(false);
    if (id >= keywords.size())
        return;

    // The molecule's charge and spin state survive any scheme.
    QString line = keywords[id] + QLatin1Char(' ') + data->SpinAndChargeKeywords();
    // Works in place and leaves the line alone when it does not fit, so the reader may then get it
    // unexpanded.
    COrlexDialogData::ExpandAbbreviations(line);
    const QString title = id < titles.size() && !titles[id].trimmed().isEmpty() ? titles[id] : data->Title(false, false);
    const QString comment = data->Comment(false, false);
    // The unnamed scheme is the current settings: what no keyword carries
    // (the reaction-path values, the CI orbitals) must come back too, as
    // the keywords' Update keeps it.
    const QString extra = id == 0 ? ExtraDataOf(*data) : QString();
    // The temporary byte arrays live until the end of this statement, so the pointers hold for the
    // call but not beyond it.
    data->LoadKeywordLine(line.toLatin1().constData(), title.toLatin1().constData(),
        comment.toLatin1().constData(), extra.isEmpty() ? nullptr : extra.toLatin1().constData(), false);
    // The reader takes Latin-1 text: title and comment are taken again whole.
    data->m_title = title;
    data->m_comment = comment;
    // Recorded before SetDialogData announces the change, so that receivers find index and
    // settings in step.
    data->SetSchemeIndex(id);
    SetDialogData(data, true);
}

void COrlexDialog::OrlexSchemeDialogSlot()
{
    CommitAndNotify();
    // Made once and without a parent, so the unique_ptr alone owns it. The connection belongs in
    // this branch: repeated at each opening, it would run the done slot several times per signal.
    if (!m_schemeDialog) {
        m_schemeDialog = std::make_unique<CSchemeDialog>(2, nullptr, "orlex_scheme_dialog", QtWindowFlags());
        connect(m_schemeDialog.get(), &CSchemeDialog::DoneSignal, this, &COrlexDialog::OrlexSchemeDialogDoneSlot);
        m_schemeDialog->setWindowTitle(QStringLiteral("Orlex Calculation Schemes"));
        m_schemeDialog->Reload();
    }
    m_schemeDialog->SetCurrentSchemeIndex(m_schemeBox->currentIndex());
    m_schemeDialog->ShowWithSetupData(m_data.data(), nullptr);
}

void COrlexDialog::OrlexSchemeDialogDoneSlot()
{
    CommitAndNotify();
    if (!m_schemeDialog)
        return;
    // The editor gives a row but OrlexSchemeSlot wants an id, so the scheme box translates; a
    // negative row applies nothing.
    const int position = m_schemeDialog->CurrentSchemeIndex();
    if (position >= 0)
        OrlexSchemeSlot(m_schemeBox->itemId(position));
}

void COrlexDialog::UpdateStatusLine()
{
    if (!m_statusLine)
        return;
    CMolecule* molecule = m_molecule.data();
    CMolGroup* group = molecule ? molecule->Group() : nullptr;
    // Without a molecule or group the count is -1, which fails the Chain test for two geometries
    // just as a single one does.
    const int geometries = group ? group->MoleculeCount() : -1;
    const bool sameOrder = group && group->CheckGeometries(geometries);
    for (CRCWidget* editor : { m_reactionPath, m_reactionGrid[0], m_reactionGrid[1] })
        editor->UpdateWidgets();

    QString text;
    bool advice = false;
    // The cases are rows of the job type box, so its order must stay in step with them: 4 is
    // Reaction Path, 8 Chain and 9 Reaction Grid. The other rows accept no reaction coordinate at
    // all.
    switch (m_jobType->currentIndex()) {
    case 4:
        if (!m_reactionPath->Data().HasCoordinate())
            text = QStringLiteral("Invalid reaction coordinates for a Reaction Path job!\nUse the Atom List Editor to "
                                  "set exactly one optimization flag to \"Rxn\".");
        break;
    case 8:
        if (geometries < 2) {
            text = QStringLiteral("Invalid Chain job!  Chain jobs require at least two input geometries.");
        } else if (!sameOrder) {
            text = QStringLiteral("Invalid Chain job!  Atom list ordering must be the same for all input geometries!");
        } else {
            text = QStringLiteral("For Chain jobs, input geometries from the molecule group should be ordered "
                                  "sequentially from \"reactants\" to \"products\".");
            advice = true;
        }
        break;
    case 9:
        if (!m_reactionGrid[0]->Data().HasCoordinate() || !m_reactionGrid[1]->Data().HasCoordinate())
            text = QStringLiteral("Invalid reaction coordinates for a Reaction Grid job!\nUse the Atom List Editor to "
                                  "set exactly two optimization flags to \"Rxn\".");
        break;
    default:
        if (molecule && molecule->GetAtomList()->CountNegativeOptFlags() > 0)
            text = QStringLiteral("One or more reaction coordinates are defined, invalidating this job type!\nUse the "
                                  "Atom List Editor to set exactly zero optimization flags to \"Rxn\".");
        break;
    }

    if (text.isEmpty()) {
        m_statusLine->clear();
        return;
    }
    QPalette palette = m_statusLine->palette();
    // Colour and weight are set anew for each message because the label keeps the last ones:
    // advice shown after an error would otherwise stay red and bold.
    palette.setColor(QPalette::Active, QPalette::WindowText, advice ? Qt::black : Qt::red);
    m_statusLine->setPalette(palette);
    QFont font = m_statusLine->font();
    font.setWeight(advice ? 50 : 75);
    m_statusLine->setFont(font);
    m_statusLine->setText(text);
}

void COrlexDialog::UpdateSchemeBox()
{
    // In defaults mode the box only shows which scheme the defaults match:
    // a refresh must not apply one over them.
    m_schemeBox->LoadSchemes(m_defaultsMode ? m_data.data() : nullptr);
    if (m_defaultsMode)
        return;
    // The action is given the item's id, not its row in the box.
    if (CCalcAction* action = OrlexSchemeCalcAction())
        action->SelectOrlexScheme(m_schemeBox->itemId(m_schemeBox->currentIndex()));
}
