/*
 * Turns one Orlex result record into the rows of the summary window. SetResultData picks the
 * record off the bound molecule and BuildSummary makes the items from it, so the first has to run
 * before the second. Each item has a row number and a cell code: 0 for the label, 1 for the value,
 * 2 for the units and -1 for the title and comment lines. A real value that is not set is marked
 * by HUGE_VAL.
 */
#include "dialogs/schemes/orlexsumdialog.h"

#include "dialogs/setup/keywordline.h"
#include "io/orlex/orlexnames.h"
#include "io/results/orlexresultdata.h"
#include "main/app/appicon.h"
#include "main/app/gapp.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/filetype.h"

#include <QFileInfo>

#include <cmath>

namespace {

// Results this large are the engine's way of writing "no value".
const double OrlexSumUnusableValue = 1e20;

// Pads the number to 11 characters with two decimals: -57.8 becomes five blanks and "-57.80".
// HUGE_VAL gives an empty text.
QString OrlexSumReal(double value)
{
    return value == HUGE_VAL ? QString() : QString::asprintf("%11.2f", value);
}

// An unlisted kind gives an empty text, which BuildSummary takes as the sign to leave out the cell
// beside the mode count.
QString OrlexSumUnstableModeWord(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("Estimate");
    case 2:
        return QStringLiteral("Constrained");
    case 3:
        return QStringLiteral("Accurate");
    case 4:
        return QStringLiteral("Ambiguous");
    default:
        return QString();
    }
}

// A force job's gradient is that of every coordinate, frozen or not.
QString OrlexSumGradientUnits(const COrlexResultData& record)
{
    const bool allOptimised = !record.atomList || record.atomList->AllOptFlagsSet(false);
    // The leading blank lets a keyword at the very start of the route match, and keeps words that
    // merely end in "force" from matching, which is why " lforce" needs its own test.
    const QString keywords = QLatin1Char(' ') + record.route;
    const bool forceJob = keywords.contains(QLatin1String(" force"), Qt::CaseInsensitive)
                          || keywords.contains(QLatin1String(" lforce"), Qt::CaseInsensitive);
    return !allOptimised && !forceJob ? QStringLiteral("Constrained") : QStringLiteral("Full");
}

} // namespace

COrlexSumDialog::COrlexSumDialog(QWidget* parent, const char* name)
    : CSumDialog(parent, name)
{
    ReportIllegalCall(QStringLiteral("COrlexSumDialog::COrlexSumDialog()"));
    BuildLayout();
    setWindowIcon(AppIcon(3));
    setCaption(QString());
}

void COrlexSumDialog::setCaption(const QString& text)
{
    // The text goes directly before the fixed words, so a separator between the two has to come
    // with the text.
    setWindowTitle(text + QStringLiteral("Orlex Calculation Summary"));
}

void COrlexSumDialog::SetResultData()
{
    CResultData* record = m_molecule ? m_molecule->ResultData() : nullptr;
    // Null without a molecule or a result record, which makes BuildSummary return before it builds
    // anything.
    m_resultData = record ? record->AsOrlexResultData() : nullptr;
}

void COrlexSumDialog::BuildSummary()
{
    if (!m_resultData)
        return;
    const COrlexResultData& record = *m_resultData;
    std::vector<std::unique_ptr<CSummaryItem>> items;
    const auto add = [&items, this](int row, int code, const QString& text) {
        items.push_back(std::make_unique<CSummaryItem>(row, code, text, this, "summary_data"));
    };
    // Label, the value when it is set, and the units beside it whether or
    // not (an empty units text: none).
    const auto addReal = [&add](int row, const char* label, double value, const char* units) {
        add(row, 0, QLatin1String(label));
        if (value != HUGE_VAL)
            add(row, 1, OrlexSumReal(value));
        if (*units)
            add(row, 2, QLatin1String(units));
    };

    // Input files often leave the title and comment lines blank: such a
    // line counts as empty.
    const QString title = record.Title().trimmed();
    items.push_back(std::make_unique<CSummaryItem>(0, -1, title.isEmpty() ? QStringLiteral("No Title") : title,
                                                   this, "title_data"));
    const QString comment = record.comment.trimmed();
    items.push_back(std::make_unique<CSummaryItem>(
        1, -1, comment.isEmpty() ? QStringLiteral("No Comment") : comment, this, "comment_data"));

    // The file name without its directory and its last extension.
    const QString fileName = QFileInfo(record.FileName(true)).fileName();
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    add(2, 0, QStringLiteral("File Name"));
    add(2, 1, dot < 0 ? fileName : fileName.left(dot));
    add(3, 0, QStringLiteral("File Type"));
    add(3, 1, ExtensionOfFileType(record.FileType()));
    add(4, 0, QStringLiteral("Job Type"));
    add(4, 1, OrlexJobTypeName(record.orlexJobType));
    QString model = OrlexMethodName(record.orlexMethod);
    // Zero adds no second word, so the model is then the method name alone.
    if (record.orlexWaveFunction != 0)
        model += QLatin1Char(' ') + OrlexWaveFunctionName(record.orlexWaveFunction);
    add(5, 0, QStringLiteral("Computational Model"));
    add(5, 1, model);
    add(6, 0, QStringLiteral("Charge"));
    add(6, 1, QString::number(record.charge));
    add(7, 0, QStringLiteral("Spin"));
    add(7, 1, MultiplicityName(record.multiplicity));
    addReal(8, "Heat of Formation", record.heatOfFormation, "kcal/mol");

    add(9, 0, record.gradientIsRMS ? QStringLiteral("RMS Gradient Norm") : QStringLiteral("Gradient Norm"));
    // Unlike in the addReal rows, the units cell depends on the value here: without a gradient
    // norm there is nothing for "Full" or "Constrained" to describe.
    if (record.gradientNorm != HUGE_VAL) {
        add(9, 1, OrlexSumReal(record.gradientNorm));
        add(9, 2, OrlexSumGradientUnits(record));
    }
    add(10, 0, QStringLiteral("Constrained Coords"));
    add(10, 1, QString::number(record.atomList ? record.atomList->CountNonDefaultOptFlags(false) : 0));
    add(11, 0, QStringLiteral("Unstable Modes"));
    // A negative count means that it is not set and leaves the label alone; 0 is a real result and
    // is shown.
    if (record.unstableModes >= 0) {
        add(11, 1, QString::asprintf("%d", record.unstableModes));
        const QString kind = OrlexSumUnstableModeWord(record.unstableModeKind);
        if (!kind.isEmpty())
            add(11, 2, QLatin1Char(' ') + kind);
    }
    addReal(12, "Dipole Moment", record.dipoleMagnitude, "Debye");
    add(13, 0, QStringLiteral("Point Group"));
    add(13, 1, record.pointGroup);
    addReal(14, "Electronic Energy", record.electronicEnergy, "eV");
    addReal(15, "Core-Core Repulsion", record.coreCoreRepulsion, "eV");
    // A magnitude of 1e20 or more is turned into HUGE_VAL so that addReal leaves the value out.
    // The comparison is strict, so exactly 1e20 is left out too, and a potential that is already
    // HUGE_VAL stays unset.
    const double potential = record.ionizationPotential;
    addReal(16, "Ionization Potential", std::fabs(potential) < OrlexSumUnusableValue ? potential : HUGE_VAL, "eV");
    addReal(17, "Molecular Weight", record.molecularWeight, "g/mol");
    addReal(18, "Computation Time", record.computationTime, "sec");
    addReal(19, "Full Computation Time", record.totalComputationTime, "sec");
    add(20, 0, QStringLiteral("Solvation Model"));
    add(20, 1, OrlexSolvationName(record.orlexSolvation));
    addReal(21, "Sol. Surface Area", record.solventSurfaceArea, "Angs**2");
    addReal(22, "Sol. Polarization Energy", record.solventPolarizationEnergy, "eV");
    addReal(23, "Sol. CDS Free Energy", record.solventCDSFreeEnergy, "eV");
    // The constant has no unit, and the empty text makes addReal skip the units cell.
    addReal(24, "Dielectric Const.", record.dielectricConstant, "");
    SetItems(std::move(items));
}
