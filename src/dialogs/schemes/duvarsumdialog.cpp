#include "dialogs/schemes/duvarsumdialog.h"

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
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    std::vector<std::unique_ptr<CSummaryItem>> items;
    const auto add = [&items, this](int row, int code, const QString& text) {
        items.push_back(std::make_unique<CSummaryItem>(row, code, text, this, "summary_data"));
    };
    add(0, -1, title);
    add(1, 0, QStringLiteral("File Name"));
    add(1, 1, dot < 0 ? fileName : fileName.left(dot));
    add(2, 0, QStringLiteral("File Type"));
    add(2, 1, ExtensionOfFileType(m_resultData->FileType()));
    SetItems(std::move(items));
}
