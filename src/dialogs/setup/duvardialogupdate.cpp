// The setup dialog's change loop: every edit goes into the job description at
// once, and every change of the description brings the controls, the status
// line, the scheme box and the summaries at the top back in step.

#include "dialogs/setup/duvardialog.h"

#include "dialogs/schemes/korvaneschemebox.h"
#include "dialogs/setup/duvardialogdata.h"
#include "main/actions/calcaction.h"
#include "main/groups/molgroup.h"
#include "main/window/appwindow.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/widgetutil.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

// The widest the title summary may grow, in pixels.
const int TitleSummaryWidth = 425;

// Runs the update once however often loading and the rules signal again.
class CNestingGuard
{
public:
    explicit CNestingGuard(int& count)
        : m_count(count)
    {
        ++m_count;
    }
    ~CNestingGuard() { --m_count; }
    CNestingGuard(const CNestingGuard&) = delete;
    CNestingGuard& operator=(const CNestingGuard&) = delete;

private:
    int& m_count;
};

} // namespace

void CDuvarDialog::StoreAndEmitChanged(int number)
{
    if (m_loading || !m_activeData)
        return;
    StoreWidgets(m_activeData);
    m_activeData->EmitChanged(number);
}

void CDuvarDialog::StoreAndNotify()
{
    if (m_loading || !m_activeData)
        return;
    StoreWidgets(m_activeData);
    m_activeData->NotifyChanged();
}

void CDuvarDialog::GeneralChangedSlot()
{
    StoreAndEmitChanged(0);
}

void CDuvarDialog::AddKeyChangedSlot()
{
    StoreAndEmitChanged(1);
}

void CDuvarDialog::SignalChanged()
{
    StoreAndEmitChanged(0);
}

void CDuvarDialog::SignalChanged(int number)
{
    StoreAndEmitChanged(number);
}

void CDuvarDialog::UpdateDialogSlot()
{
    UpdateDialogSlot(0);
}

void CDuvarDialog::UpdateDialogSlot(int number)
{
    if (!m_built || m_updateNesting > 0)
        return;
    CNestingGuard nesting(m_updateNesting);
    LoadWidgets(m_activeData, false);
    EnableAllComboBoxItems(this, {m_schemeBox});
    UpdateStatusLine();
    UpdateSchemeBox();
    if (m_activeData) {
        UpdateLayerTabs();
        UpdateJobTypePage();
        UpdateMethodRow();
        UpdateSolvationPage();
        UpdateBasisChooser();
        UpdateCounterpoise();
        UpdateGuessFragment();
        UpdateFragmentData();
        // Also sets the charge summary.
        UpdateChargeSpin();
        UpdateExcitedMethods();
        UpdatePBCPage();
        UpdateOrbitalControls();
    }
    UpdateTitleSummary();
    UpdateKeywordsSummary();
    if (m_activeData) {
        UpdateGeneralPage();
        // The General page's changes can free or force the group options.
        UpdateCounterpoise();
        UpdateGuessFragment();
        UpdateFragmentData();
    }
    if (number == 1) {
        m_addKeysPending = true;
        m_updateAddKeys->setEnabled(true);
    }
}

void CDuvarDialog::UpdateStatusLine()
{
    const int jobType = m_jobType->currentIndex();
    const bool optimizes = jobType == 1 || jobType == 3;
    const int target = optimizes ? m_optMethod->currentIndex() : 0;
    const int scanMethod = m_scan->currentIndex();
    const int currentModel = Layer(m_currentLayer).method->currentIndex();
    CMolecule* molecule = m_molecule.data();
    CMolGroup* group = molecule ? molecule->Group() : nullptr;
    // Without a molecule no count matches and every group test fails.
    const int moleculeCount = group ? group->MoleculeCount() : molecule ? 1 : -1;
    const auto sameAtomOrder = [&](int expected) { return group && group->CheckGeometries(expected); };

    QString text;
    bool advisory = false;
    if (m_solvmod->currentIndex() == 5 && (jobType == 2 || jobType == 3)) {
        text = QStringLiteral("SCI-PCM Solvent Model frequencies will be done numerically and could take a while to "
                              "complete.");
        advisory = true;
    }
    const bool triples = Layer(m_currentLayer).mp4Triples->currentIndex() == 1;
    if (currentModel == 5
        && (jobType == 2 || jobType == 3 || ((jobType == 1 || (jobType == 5 && scanMethod != 0)) && triples))) {
        text = QStringLiteral("MP4 calculation will be done numerically and could take a while to complete.");
        advisory = true;
    }
    if (m_activeData && !m_activeData->ExternalJobsSpecified())
        text = QStringLiteral("Specify information for external job type.");
    bool mechanicsLayer = false;
    for (int layer = 1; layer < LayerCount; ++layer)
        mechanicsLayer = mechanicsLayer || Layer(layer).method->currentIndex() == 0;
    if (target != 0 && !m_quadMacrostep->isChecked() && mechanicsLayer) {
        text = QStringLiteral("For TS, QST2, or QST3 with ONIOM(MO:MO:MM) or ONIOM(MO:MM) we recommend the 'Use "
                              "Quadratic Macrostep' option");
        advisory = true;
    }
    for (int geometries : {2, 3}) {
        if (!optimizes || m_optMethod->currentIndex() != geometries)
            continue;
        const QString prefix = QStringLiteral("Invalid QST%1 job!  ").arg(geometries);
        if (moleculeCount != geometries)
            text = prefix + QStringLiteral("QST%1 requires exactly %1 input geometries!").arg(geometries);
        else if (!sameAtomOrder(geometries))
            text = prefix + QStringLiteral("Atom list ordering must be the same for all input geometries!");
    }
    if (jobType == 5) {
        CModRedundant* redundant = molecule ? molecule->GetModRedundant() : nullptr;
        if (scanMethod == 2 && !(redundant && redundant->HasScan()))
            text = QStringLiteral("Add scan coordinate using Redundant Coord Editor!");
        else if (scanMethod == 0 || scanMethod == 1)
            text = QStringLiteral("Scan coordinate must be added manually in input file!");
    }

    if (text.isEmpty()) {
        m_statusLine->clear();
        return;
    }
    QPalette palette = m_statusLine->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, advisory ? Qt::black : Qt::red);
    m_statusLine->setPalette(palette);
    QFont font = m_statusLine->font();
    font.setWeight(advisory ? 50 : 75);
    m_statusLine->setFont(font);
    m_statusLine->setText(text);
}

void CDuvarDialog::UpdateSchemeBox()
{
    m_schemeBox->LoadSchemes(m_defaultsMode ? m_activeData.data() : nullptr);
    if (m_defaultsMode)
        return;
    AppWindow* window = ExistingAppWindow();
    if (CCalcAction* action = window ? window->CalcAction() : nullptr)
        action->ApplySchemeIfChanged(m_schemeBox->itemId(m_schemeBox->currentIndex()));
}

void CDuvarDialog::UpdateTitleSummary()
{
    if (!m_built)
        return;
    QString title = m_activeData ? m_activeData->Title(false, false) : QString();
    title.replace(QLatin1String("\r\n"), QLatin1String(" "));
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    title.replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QFontMetrics metrics(m_jobTitle->font());
    if (metrics.horizontalAdvance(title) > TitleSummaryWidth) {
        const QString ellipsis = QStringLiteral(" ...");
        const int room = TitleSummaryWidth - metrics.horizontalAdvance(ellipsis);
        // The longest start that fits, found by halving: a pasted title of
        // many thousand letters must not hold up every change.
        int fits = 0;
        int tooLong = title.size();
        while (tooLong - fits > 1) {
            const int length = fits + (tooLong - fits) / 2;
            if (metrics.horizontalAdvance(title.left(length)) > room)
                tooLong = length;
            else
                fits = length;
        }
        title = title.left(fits) + ellipsis;
    }
    m_jobTitle->setText(title);
}

void CDuvarDialog::UpdateKeywordsSummary()
{
    if (!m_activeData || m_loading)
        return;
    m_jobKeywords->setText(m_activeData->Route(true, false));
    m_updateAddKeys->setEnabled(m_addKeysPending);
}

void CDuvarDialog::UpdateAddkeysSlot()
{
    if (!m_built || !m_activeData)
        return;
    CDuvarDialogData typed;
    typed.SetMolecule(m_molecule.data());
    StoreWidgets(&typed);
    const QString link0 = typed.Link0String(true, false);
    QString route = typed.Route(false, false);
    const QString title = typed.Title(false, false);
    const QString chargeMult = typed.ChargeMultLine();
    // A route that does not fit a keyword line comes back empty (its builder
    // has said so); parsing nothing would reset every setting.
    if (route.trimmed().isEmpty())
        return;
    NormalizeKeywords(route);

    CDuvarDialogData* data = m_activeData.data();
    ReloadOwnSections(*data, typed, link0.toLatin1().constData(), route.toLatin1().constData(),
                      title.toLatin1().constData(), chargeMult.toLatin1().constData(), nullptr, true);
    // The section text holds Latin-1 letters only: the title and the Link 0
    // section (its file names) come back from the typed copy whole.
    data->m_title = typed.m_title;
    data->m_link0.SetLink0String(link0);
    m_addKeysPending = false;
    LoadWidgets(data, true);
}

void CDuvarDialog::ReloadOwnSections(CDuvarDialogData& data, const CDuvarDialogData& from, const char* link0,
                                     const char* route, const char* title, const char* chargeMult,
                                     const char* parent, bool resetCAS)
{
    data.SetDefaults(resetCAS, false);
    // On by default, but the route carries only their on state (connectivity
    // not at all on a periodic system, the redundant coordinates only with
    // entries): they start off so that only their word turns them on, and
    // otherwise keep the user's choice.
    data.m_writeConnectivity = false;
    data.m_useModRedundant = false;
    data.ParseInputSections(link0, route, title, chargeMult, parent);
    data.m_writeConnectivity = data.m_writeConnectivity || from.m_writeConnectivity;
    data.m_useModRedundant = data.m_useModRedundant || from.m_useModRedundant;
    KeepUnroutedSettings(data, from);
}

void CDuvarDialog::KeepUnroutedSettings(CDuvarDialogData& data, const CDuvarDialogData& from)
{
    data.m_additionalInput = from.m_additionalInput;
    data.m_inputChkFile = from.m_inputChkFile;
    data.m_fullPathInputChk = from.m_fullPathInputChk;
    data.m_selectedNormalModes = from.m_selectedNormalModes;
    data.m_selectedAnharmonicModes = from.m_selectedAnharmonicModes;
    data.m_tsGuessGeometry = from.m_tsGuessGeometry;
    data.m_writePDBData = from.m_writePDBData;
    data.m_writeFragmentData = from.m_writeFragmentData;
    data.m_usePBC = from.m_usePBC;
}
