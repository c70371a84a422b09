/*
 * Turns a molecule's Korvane result record into the labelled rows of a summary window.
 * SetResultData() looks the record up and keeps a bare pointer to it, which BuildSummary() needs
 * to have been set first. The items are gathered in a local vector, each with its row and code,
 * and then moved to the base class in one call.
 */
#include "dialogs/schemes/duvarsumdialog.h"

#include "dialogs/setup/keywordline.h"
#include "io/engine/connectionduvar.h"
#include "io/results/duvarresultdata.h"
#include "main/app/appicon.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/filetype.h"

#include <QFileInfo>

CDuvarSumDialog::CDuvarSumDialog(QWidget* parent, const char* name)
    : CSumDialog(parent, name)
{
    BuildLayout();
    setWindowIcon(AppIcon(3));
    setCaption(QString());
}

void CDuvarSumDialog::setCaption(const QString& text)
{
    setWindowTitle(text + QStringLiteral("Korvane Calculation Summary"));
}

void CDuvarSumDialog::SetResultData()
{
    // No molecule or no result record gives null, which makes BuildSummary() return before
    // SetItems(), so the base class gets no new items.
    CResultData* record = m_molecule ? m_molecule->ResultData() : nullptr;
    m_resultData = record ? record->AsDuvarResultData() : nullptr;
}

void CDuvarSumDialog::BuildSummary()
{
    if (!m_resultData)
        return;
    QString title = m_resultData->Title().trimmed();
    if (m_resultData->trajectoryNumber > 0)
        title += QStringLiteral(" (Trajectory #%1)").arg(m_resultData->trajectoryNumber);
    // The file name without its directory and its last extension.
    const QString fileName = QFileInfo(m_resultData->FileName(true)).fileName();
    // Only the last dot counts: "run.2.log" is shown as "run.2", and a name without a dot gives -1
    // and is shown whole.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    std::vector<std::unique_ptr<CSummaryItem>> items;
    // In the calls below code 0 marks a label, 1 its value and 2 its units; -1 is used for the
    // title and the CPU time, which have no label.
    const auto add = [&items, this](int row, int code, const QString& text) {
        items.push_back(std::make_unique<CSummaryItem>(row, code, text, this, "summary_data"));
    };
    // HUGE_VAL stands for a value that was not set. With "%18.8f", -76.02 becomes "-76.02000000"
    // with six spaces in front, 18 characters in all.
    const auto real = [](double value, const char* format) {
        return value == HUGE_VAL ? QString() : QString::asprintf(format, value);
    };
    const CResultData& record = *m_resultData;
    add(0, -1, title);
    add(1, 0, QStringLiteral("File Name"));
    add(1, 1, dot < 0 ? fileName : fileName.left(dot));
    add(2, 0, QStringLiteral("File Type"));
    add(2, 1, ExtensionOfFileType(record.FileType()));
    add(3, 0, QStringLiteral("Calculation Type"));
    add(3, 1, DuvarJobTypeName(m_resultData->jobType));
    add(4, 0, QStringLiteral("Calculation Method"));
    add(4, 1, m_resultData->method);
    add(5, 0, QStringLiteral("Basis Set"));
    add(5, 1, m_resultData->basisSet);
    add(6, 0, QStringLiteral("Charge"));
    add(6, 1, QString::number(record.charge));
    add(7, 0, QStringLiteral("Spin"));
    add(7, 1, MultiplicityName(record.multiplicity));
    // An unset value leaves its cell empty; label and units stay.
    const QString energyLabel = m_resultData->energyLabel.isEmpty() ? QStringLiteral("Total Energy")
                                                                    : m_resultData->energyLabel;
    const QString rows[][3] = {
        {energyLabel, real(m_resultData->energy, "%18.8f"), QStringLiteral("a.u.")},
        {QStringLiteral("RMS Gradient Norm"), real(m_resultData->rmsGradientNorm, "%18.8f"), QStringLiteral("a.u.")},
    };
    // The two table rows take 8 and 9, so the fixed rows go on at 10; another entry in the table
    // means renumbering the rows below it.
    int row = 8;
    for (const auto& values : rows) {
        add(row, 0, values[0]);
        if (!values[1].isEmpty())
            add(row, 1, values[1]);
        add(row, 2, values[2]);
        ++row;
    }
    add(10, 0, QStringLiteral("Imaginary Freq"));
    const CVibData* vibrations = record.VibData(0);
    // A count of 0 is shown as "0"; no frequency data or a negative count leaves the cell empty.
    if (vibrations && vibrations->numImaginary >= 0)
        add(10, 1, QString::number(vibrations->numImaginary));
    add(11, 0, QStringLiteral("Dipole Moment"));
    if (record.dipoleMagnitude != HUGE_VAL)
        add(11, 1, real(record.dipoleMagnitude, "%11.4f"));
    add(11, 2, QStringLiteral("Debye"));
    add(12, 0, QStringLiteral("Point Group"));
    add(12, 1, record.pointGroup);
    items.push_back(
        std::make_unique<CSummaryItem>(13, -1, m_resultData->cpuTime.trimmed(), this, "cpu_time_data"));
    SetItems(std::move(items));
}
