#include "dialogs/common/filedialogsupport.h"

#include "dialogs/common/helpdialog.h"
#include "main/window/appwindow.h"

#include <QFileDialog>
#include <QGridLayout>

QString JoinFilterPairs(const QStringList& pairs)
{
    return pairs.join(QChar(0)) + QChar(0) + QChar(0);
}

QStringList SplitFilterPairs(const QString& joined)
{
    return joined.split(QChar(0), Qt::SkipEmptyParts);
}

QStringList ShowFilterPairs(QFileDialog& dialog, const QString& joined, int filterIndex)
{
    const QStringList pairs = SplitFilterPairs(joined);
    QStringList descriptions;
    for (int i = 0; i + 1 < pairs.size(); i += 2)
        descriptions << pairs.at(i);
    dialog.setNameFilters(descriptions);
    if (filterIndex >= 1 && filterIndex <= descriptions.size())
        dialog.selectNameFilter(descriptions.at(filterIndex - 1));
    return pairs;
}

int ChosenFilter(const QFileDialog& dialog, const QStringList& pairs, QString* pattern)
{
    const QString chosen = dialog.selectedNameFilter();
    for (int i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs.at(i) == chosen) {
            *pattern = pairs.at(i + 1);
            return i / 2 + 1;
        }
    }
    pattern->clear();
    return 0;
}

void PrepareFileDialog(QFileDialog& dialog)
{
    if (AppWindow* window = ExistingAppWindow())
        dialog.setParent(window, dialog.windowFlags());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowModality(Qt::ApplicationModal);
}

void AddPanelRow(QFileDialog& dialog, QWidget* panel)
{
    // The toolkit's own file dialog lays itself out in a grid; a row added
    // below the last one spans every column.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
        return;
    }
    if (dialog.layout())
        dialog.layout()->addWidget(panel);
}

bool HasExtension(const QString& name)
{
    const int slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > slash + 1;
}

void ShowHelpBeside(QWidget* modalParent, const QString& page)
{
    auto* help = new CHelpDialog(modalParent, QStringLiteral("introduction"), nullptr);
    help->ShowPage(page, true, true);
}
