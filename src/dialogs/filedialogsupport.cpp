/*
 * Shared helpers for file dialogs: packing filter lists into one string, preparing a dialog,
 * adding a panel to it and opening help. PrepareFileDialog selects the toolkit's own dialog, whose
 * layout AddPanelRow then extends.
 */
#include "dialogs/filedialogsupport.h"

#include "dialogs/helpdialog.h"
#include "main/appwindow.h"

#include <QFileDialog>
#include <QGridLayout>

QString JoinFilterPairs(const QStringList& pairs)
{
    // The pairs "a", "b" become a, NUL, b, NUL, NUL; the split drops the empty tail.
    return pairs.join(QChar(0)) + QChar(0) + QChar(0);
}

QStringList SplitFilterPairs(const QString& joined)
{
    return joined.split(QChar(0), Qt::SkipEmptyParts);
}

void PrepareFileDialog(QFileDialog& dialog)
{
    // Passing the flags keeps the dialog a window; reparenting without them would embed it as a
    // child.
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
    // A leading dot is no extension: in "dir/.x" the slash is 3 and the dot 4, so 4 > 4 fails.
    return dot > slash + 1;
}

void ShowHelpBeside(QWidget* modalParent, const QString& page)
{
    auto* help = new CHelpDialog(QStringLiteral("introduction"), nullptr);
    if (modalParent)
        help->setParent(modalParent, help->windowFlags());
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->ShowPage(page, true, true);
    help->show();
}
