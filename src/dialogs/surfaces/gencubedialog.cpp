/*
 * Lets the user pick what a new cube shall hold and on which grid, then starts a job whose Done
 * signal goes to the molecule's AddCubeSlot. The chooser's kind decides the path in OkaySlot:
 * kinds below SubtractCubes go through KindText and MakeCubeJob, which needs engine results, while
 * the later ones combine cube files the molecule already has in MakeArithmeticJob. The grid slots
 * and the job share m_Points, and setVisible renews m_EngineResults at each showing before it
 * updates the controls that depend on it.
 */
#include "dialogs/surfaces/gencubedialog.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/surfaces/askforfunc.h"
#include "dialogs/surfaces/surfdialog.h"
#include "dialogs/surfaces/surfdialogframe.h"
#include "graphics/surfaces/cube.h"
#include "io/cubes/cubefile.h"
#include "io/results/duvarresultdata.h"
#include "io/results/resultdata.h"
#include "main/app/appicon.h"
#include "main/app/gapp.h"
#include "main/jobs/voxmakejob.h"
#include "main/jobs/voxmixjob.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

// Also the text GridValSlot compares with to tell points from a resolution, so it is entered in
// the list untranslated.
const QString PointsLabel = QStringLiteral("Points");
const QString CustomText = QStringLiteral("Custom");

// The utility's presets: coarse, medium and fine.
const int CoarsePoints = -2;
const int MediumPoints = -3;
const int FinePoints = -4;

QString TensorText(int component)
{
    // The diagonal comes first, then the rest: 1 is "YY" and 3 is "XY". Numbers outside 0 to 8
    // give an empty string.
    static const char* const names[] = {"XX", "YY", "ZZ", "XY", "XZ", "YX", "YZ", "ZX", "ZY"};
    return component >= 0 && component < 9 ? QLatin1String(names[component]) : QString();
}

QString DensityMatrixText(int type)
{
    static const char* const names[] = {"scf", "mp2", "ci", "qci"};
    return type >= 0 && type < 4 ? QLatin1String(names[type]) : QString();
}

} // namespace

CGenCubeDialog::CGenCubeDialog(CSurfDialog* owner, const char* name)
    : QDialog(owner, SurfaceDialogFlags())
    , m_Owner(owner)
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(true);
    // Must come before BuildControls, whose ShowGridSpec reads it.
    m_EngineResults = HasEngineResults();
    m_Points = m_EngineResults ? CoarsePoints : 40;
    BuildControls();
    setWindowIcon(owner ? owner->windowIcon() : QIcon(AppIcon(3)));
    // An owner titled "Water - Surfaces and Contours" leaves "Water - ", which makes the title
    // "Water - Generate Cubes".
    setCaption(owner ? owner->windowTitle().remove(QStringLiteral("Surfaces and Contours")) : QString());
}

void CGenCubeDialog::setCaption(const QString& prefix)
{
    setWindowTitle(prefix + tr("Generate Cubes"));
}

bool CGenCubeDialog::HasEngineResults() const
{
    return m_Owner && m_Owner->Results() && m_Owner->Results()->AsDuvarResultData();
}

void CGenCubeDialog::BuildControls()
{
    if (m_ControlsBuilt)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_Margin, m_Margin, m_Margin, m_Margin);
    layout->setSpacing(m_Margin);
    m_Chooser = new CAskForFunc(true, 0, 0, 0, 0, 0, 0, 0, 0, true, false, 0, this, "askforfunc");
    if (m_Owner)
        SetChooserResults(*m_Chooser, m_Owner->Results(), m_Owner->Molecule(), true);
    layout->addWidget(m_Chooser);
    layout->addWidget(SeparatorLine(this));

    m_GridRow = new QWidget(this);
    auto* grid = new QHBoxLayout(m_GridRow);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(m_Margin);
    grid->addWidget(new QLabel(tr("Grid:  "), m_GridRow));
    m_GridCombo = new TComboBox(m_GridRow, "grid_type");
    // The order is fixed: GridTypeSlot takes positions 0, 1 and 2 as coarse, medium and fine.
    m_GridCombo->insertStringList({tr("Coarse"), tr("Medium"), tr("Fine"), CustomText});
    grid->addWidget(m_GridCombo);
    m_GridValue = new RInputField(QStringLiteral("40"), m_GridRow, 10, "Grid Value", "m_pGridVal");
    m_GridValue->setEnabled(false);
    grid->addWidget(m_GridValue);
    m_GridSpecCombo = new TComboBox(m_GridRow, "grid_spec");
    m_GridSpecCombo->insertStringList({PointsLabel, tr("Resolution")});
    grid->addWidget(m_GridSpecCombo);
    grid->addStretch();
    layout->addWidget(m_GridRow);
    ShowGridSpec();
    layout->addWidget(SeparatorLine(this));
    const SurfaceDialogButtons buttons = AddOkCancelHelpRow(this, layout, m_Margin);

    // Connected after the controls are filled, so that the starting values do not run the slots.
    connect(m_Chooser, &CAskForFunc::KindChanged, this, &CGenCubeDialog::KindFuncSlot);
    connect(m_GridCombo, &QComboBox::textActivated, this, &CGenCubeDialog::GridTypeSlot);
    connect(m_GridSpecCombo, &QComboBox::textActivated, this, &CGenCubeDialog::GridSpecSlot);
    connect(m_GridValue, &QLineEdit::textChanged, this, &CGenCubeDialog::GridValSlot);
    connect(buttons.okay, &QPushButton::clicked, this, &CGenCubeDialog::OkaySlot);
    connect(buttons.cancel, &QPushButton::clicked, this, &CGenCubeDialog::CancelSlot);
    connect(buttons.help, &QPushButton::clicked, this, &CGenCubeDialog::HelpSlot);
    m_ControlsBuilt = true;
}

void CGenCubeDialog::ShowGridSpec()
{
    // Position 0 is points and 1 is resolution. With engine results points are the only choice;
    // otherwise resolution is preset and the user may switch.
    m_GridSpecCombo->setCurrentIndex(m_EngineResults ? 0 : 1);
    m_GridSpecCombo->setEnabled(!m_EngineResults);
}

void CGenCubeDialog::setVisible(bool visible)
{
    if (visible) {
        BuildControls();
        const bool hadEngineResults = m_EngineResults;
        m_EngineResults = HasEngineResults();
        // Has to precede GridTypeSlot, whose setText runs GridValSlot: with the list still on
        // resolution, the preset would land in m_Resolution.
        ShowGridSpec();
        // Points kept from a molecule without engine results are no preset:
        // the grid choice shown is what the utility gets.
        if (m_EngineResults && !hadEngineResults)
            GridTypeSlot(m_GridCombo->currentText());
        QStringList names;
        if (CMolecule* molecule = m_Owner ? m_Owner->Molecule() : nullptr)
            for (const std::unique_ptr<CCube>& cube : molecule->Cubes())
                names << cube->Description();
        // The names keep the order of Cubes(), because MakeArithmeticJob uses the chosen positions
        // as indices into it.
        m_Chooser->SetCubeList(names);
        SetChooserResults(*m_Chooser, m_EngineResults ? m_Owner->Results() : nullptr,
                          m_Owner ? m_Owner->Molecule() : nullptr, true);
        // Called directly, so that the grid row matches the chooser even when its kind has not
        // changed.
        KindFuncSlot();
    }
    QDialog::setVisible(visible);
}

void CGenCubeDialog::KindFuncSlot()
{
    // Kinds from SubtractCubes on work on existing cubes, so the grid choice has no part in them.
    m_GridRow->setVisible(m_Chooser->Kind() < CAskForFunc::SubtractCubes);
}

void CGenCubeDialog::GridTypeSlot(const QString& choice)
{
    m_GridValue->setEnabled(choice == CustomText);
    if (!m_EngineResults)
        return;
    const int index = m_GridCombo->findText(choice);
    // Choosing Custom turns the preset in use into a count: medium becomes 60, fine 80, and
    // coarse, at -2, falls to the last test and becomes 40. A custom count such as 100 is kept.
    // Presets are negative, which keeps them apart from counts.
    int points = m_Points;
    if (index == 0)
        points = CoarsePoints;
    else if (index == 1)
        points = MediumPoints;
    else if (index == 2)
        points = FinePoints;
    else if (m_Points == MediumPoints)
        points = 60;
    else if (m_Points == FinePoints)
        points = 80;
    else if (m_Points <= 1)
        points = 40;
    m_Points = points;
    // Fires GridValSlot, which reads the same number back into m_Points.
    m_GridValue->setText(QString::number(points));
}

void CGenCubeDialog::GridValSlot(const QString& text)
{
    bool ok = false;
    if (m_GridSpecCombo->currentText() == PointsLabel) {
        // Text that is no whole number is replaced by the last good value, so emptying a field
        // that held 40 brings 40 back. That setText runs this slot once more and ends there,
        // because the text now reads.
        const int value = text.trimmed().toInt(&ok);
        if (ok)
            m_Points = value;
        else
            m_GridValue->setText(QString::asprintf("%d", m_Points));
    } else {
        const double value = text.trimmed().toDouble(&ok);
        if (ok)
            m_Resolution = value;
        else
            m_GridValue->setText(QString::asprintf("%f", m_Resolution));
    }
}

void CGenCubeDialog::OkaySlot()
{
    // Without engine results a kind that needs them starts nothing and leaves the dialog open. The
    // same test ensures that m_Owner is set when MakeCubeJob uses it.
    const int kind = m_Chooser->Kind();
    if (kind >= CAskForFunc::SubtractCubes && kind <= CAskForFunc::SquareCube)
        MakeArithmeticJob();
    else if (kind >= 0 && kind < CAskForFunc::SubtractCubes && m_EngineResults)
        MakeCubeJob();
}

void CGenCubeDialog::CancelSlot()
{
    hide();
}

void CGenCubeDialog::HelpSlot()
{
    ShowHelpBeside(this, QStringLiteral("dialogs/generatecubes"));
}

QString CGenCubeDialog::KindText() const
{
    const int kind = m_Chooser->Kind();
    QString text;
    // Relies on the enum order from TotalDensity to SpinDensity. A full total density with type 0
    // ends as "fdensity=scf".
    if (m_Chooser->UseFullDensity() && kind >= CAskForFunc::TotalDensity && kind <= CAskForFunc::SpinDensity)
        text = QStringLiteral("f");
    switch (kind) {
    case CAskForFunc::MolecularOrbital: text += QStringLiteral("mo=") + m_Chooser->OrbitalList(); break;
    case CAskForFunc::TotalDensity: text += QStringLiteral("density="); break;
    case CAskForFunc::AlphaDensity: text += QStringLiteral("alpha="); break;
    case CAskForFunc::BetaDensity: text += QStringLiteral("beta="); break;
    case CAskForFunc::SpinDensity: text += QStringLiteral("spin="); break;
    case CAskForFunc::ElectrostaticPotential: text += QStringLiteral("potential="); break;
    case CAskForFunc::CurrentDensity:
        // qBound keeps the index inside "XYZ": 1 gives Y, and anything above 2 gives Z.
        text += QStringLiteral("CurrentDensity=") + QString(QLatin1Char("XYZ"[qBound(0, m_Chooser->FieldDirection(), 2)]));
        break;
    case CAskForFunc::ShieldingDensity:
        // Tensor component 3 and atom 7 give "ShieldingDensity=XY7".
        text += QStringLiteral("ShieldingDensity=") + TensorText(m_Chooser->TensorComponent())
                + QString::number(m_Chooser->ShieldingAtom());
        break;
    default: break;
    }
    // The potential takes a density name too, but not the "f" prefix: type 1 gives
    // "potential=mp2".
    if (kind >= CAskForFunc::TotalDensity && kind <= CAskForFunc::ElectrostaticPotential)
        text += DensityMatrixText(m_Chooser->DensityType());
    return text;
}

void CGenCubeDialog::MakeCubeJob()
{
    CResultData* results = m_Owner->Results();
    CMolecule* molecule = m_Owner->Molecule();
    if (!results || !molecule)
        return;
    const QFileInfo source(results->FilePath());
    const QString output = GetUniqueFileName(QString(), QStringLiteral("cub"), GApp::AppTempDir(), false);
    auto* job = new CVoxmakeJob(source.absoluteFilePath(), output, source.path(), KindText(), m_Points,
                                results->numBasisFunctions, false, true, QString());
    // Connected before Start, so that an early finish is not missed. The receiver is the molecule,
    // so hiding this dialog does not stop the delivery.
    connect(job, &CVoxmakeJob::Done, molecule, &CMolecule::AddCubeSlot);
    job->Start();
    hide();
}

void CGenCubeDialog::MakeArithmeticJob()
{
    CMolecule* molecule = m_Owner->Molecule();
    int first = -1;
    int second = -1;
    double scale = 1.0;
    if (!molecule || !m_Chooser->GetCubeArithmetic(&first, &second, &scale))
        return;
    const auto& cubes = molecule->Cubes();
    // A position out of range, or a cube without a file, gives an empty name instead of a bad
    // access.
    auto fileOf = [&cubes](int position) {
        const CCubeFile* file = position >= 0 && position < int(cubes.size())
                                    ? cubes[std::size_t(position)]->CubeFile()
                                    : nullptr;
        return file ? file->FileName() : QString();
    };
    const int kind = m_Chooser->Kind();
    const QString firstFile = fileOf(first);
    // Subtracting and adding take two cubes; for the other kinds the second name stays empty.
    const QString secondFile =
        kind == CAskForFunc::SubtractCubes || kind == CAskForFunc::AddCubes ? fileOf(second) : QString();
    const QString output = GetUniqueFileName(QString(), QStringLiteral("cub"), GApp::AppTempDir(), false);
    // The job gets the operation as an offset from SubtractCubes, which itself is 0, so inserting
    // or reordering kinds changes the numbers passed.
    auto* job = new CVoxMixJob(firstFile, secondFile, output, QFileInfo(firstFile).path(),
                               kind - CAskForFunc::SubtractCubes, scale, false);
    connect(job, &CVoxMixJob::Done, molecule, &CMolecule::AddCubeSlot);
    job->Start();
    hide();
}
