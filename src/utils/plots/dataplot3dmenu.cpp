// The 3-D grid plot's context menu and what its entries do: saving the
// picture and the grid data, the node, box and contour switches, the title and
// axis label edits, and the help page.

#include "utils/plots/dataplot3d.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/helpdialog.h"
#include "icons/iconfactory.h"
#include "main/groups/molgroup.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/text/fileutil.h"

#include <qwt3d_io_gl2ps.h>

#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QSaveFile>

namespace {

// One image filter of the save dialog: its endings (the first is added to
// names without one), whether the library's vector writer makes it, and the
// format the writer is given.
struct ImageFilter
{
    // Compared as a whole string with the filter the dialog returns, so it must match its entry in
    // SaveImageSlot's list character by character.
    const char* filter;
    QStringList endings;
    bool vector;
    const char* format;
};

// The table is built on the first call and shared by later ones; its order has no effect, as rows
// are found by their filter text.
const std::vector<ImageFilter>& PlotImageFilters()
{
    static const std::vector<ImageFilter> filters = {
        { "PNG Raster Image File (*.png)", { ".png" }, false, "PNG" },
        { "JPEG Raster Image File (*.jpeg *.jpg)", { ".jpg", ".jpeg" }, false, "JPEG" },
        { "TIFF Raster Image File (*.tiff *.tif)", { ".tif", ".tiff" }, false, "TIFF" },
        { "BMP Raster Image File (*.bmp)", { ".bmp" }, false, "BMP" },
        { "PS Vector Image File (*.ps)", { ".ps" }, true, "PS" },
        { "EPS Vector Image File (*.eps *.epsf)", { ".eps", ".epsf" }, true, "EPS" },
        { "PDF Vector Image File (*.pdf)", { ".pdf" }, true, "PDF" },
        // The library's LaTeX picture writer goes by this name; it has none
        // called "TEX".
        { "TEX Vector Image File (*.tex)", { ".tex" }, true, "PGF" },
    };
    return filters;
}

void ReportPlotUnwritable(const QString& name)
{
    report_error_mb(QStringLiteral("Can't Write File"), name + QStringLiteral(" can't be written."));
}

// Runs a save dialog through the modal-answer hook; the chosen name (empty
// when cancelled) and, when asked for, the chosen filter.
QString AskSaveName(QWidget* parent, const QString& caption, const QString& objectName, const QString& filters,
                    QString* chosenFilter)
{
    QFileDialog dialog(parent, caption, QDir::currentPath(), filters);
    dialog.setObjectName(objectName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    PrepareFileDialog(dialog);
    if (ExecModal(dialog) != QDialog::Accepted)
        return QString();
    // Trimmed because SaveImageSlot looks the text up by exact comparison.
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter().trimmed();
    // An empty selection yields an empty string here, which callers treat like a cancelled dialog.
    return dialog.selectedFiles().value(0);
}

} // namespace

QAction* CDataPlot3D::MenuAction(int id) const
{
    if (!m_contextMenu)
        return nullptr;
    // A menu lists only its direct entries, so those of the Show Nodes submenu have to be added to
    // the search.
    QList<QAction*> actions = m_contextMenu->actions();
    if (m_showNodesMenu)
        actions += m_showNodesMenu->actions();
    for (QAction* action : actions) {
        // A separator carries no data and would read as 0, which is the identifier of Save Image
        // File.
        if (!action->isSeparator() && action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

void CDataPlot3D::BuildContextMenu()
{
    m_contextMenu = new QMenu(this);
    // The identifier stored as the action's data is the only link between an entry and its work:
    // MenuAction searches by it and MenuActionSlot switches on it.
    const auto add = [](QMenu* menu, const QString& text, int id, bool checkable) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        action->setCheckable(checkable);
        return action;
    };
    add(m_contextMenu, QStringLiteral("Save Image File..."), SaveImageId, false);
    add(m_contextMenu, QStringLiteral("Save Data..."), SaveDataId, false);
    m_contextMenu->addSeparator();
    m_showNodesMenu = new QMenu(QStringLiteral("Show Nodes"), m_contextMenu);
    add(m_showNodesMenu, QStringLiteral("None"), NodesNoneId, true);
    add(m_showNodesMenu, QStringLiteral("Active"), NodesActiveId, true);
    add(m_showNodesMenu, QStringLiteral("All"), NodesAllId, true);
    // The submenu's own entry gets an identifier too; without one it would read as 0 and be taken
    // for Save Image File.
    m_contextMenu->addMenu(m_showNodesMenu)->setData(int(ShowNodesId));
    add(m_contextMenu, QStringLiteral("Show Full Box"), FullBoxId, true);
    add(m_contextMenu, QStringLiteral("Show Contour Lines"), ContourLinesId, true);
    m_contextMenu->addSeparator();
    add(m_contextMenu, QStringLiteral("Edit Title..."), EditTitleId, false);
    add(m_contextMenu, QStringLiteral("Edit X-axis Label..."), EditXLabelId, false);
    add(m_contextMenu, QStringLiteral("Edit Y-axis Label..."), EditYLabelId, false);
    add(m_contextMenu, QStringLiteral("Edit Z-axis Label..."), EditZLabelId, false);
    m_contextMenu->addSeparator();
    add(m_contextMenu, QStringLiteral("Help..."), HelpId, false);
    // A QMenu also emits triggered for entries of submenus opened from it, so this one connection
    // covers the Show Nodes entries.
    connect(m_contextMenu, &QMenu::triggered, this, &CDataPlot3D::MenuActionSlot);
    // Size changes signalled before the menu existed were ignored, so the icons are fetched now at
    // the current size.
    LoadIconsSlot();
}

void CDataPlot3D::ShowContextMenu()
{
    if (!m_contextMenu)
        BuildContextMenu();
    // The marks are read from the plot at each opening, because its state also changes outside the
    // menu: ResetPlot, for one, turns the box and the contour lines back on. The three node
    // entries form no exclusive group, so this is also what leaves only the right one checked
    // after a choice. MenuAction finds them all, since the menu has been built by now.
    MenuAction(NodesNoneId)->setChecked(ShowNodes() == ShowNoNodes);
    MenuAction(NodesActiveId)->setChecked(ShowNodes() == ShowActiveNode);
    MenuAction(NodesAllId)->setChecked(ShowNodes() == ShowAllNodes);
    MenuAction(FullBoxId)->setChecked(coordinates()->style() == Qwt3D::BOX);
    MenuAction(ContourLinesId)->setChecked(ContourLines());
    // popup returns at once; the choice arrives later through MenuActionSlot.
    m_contextMenu->popup(QCursor::pos());
}

void CDataPlot3D::LoadIconsSlot()
{
    // The icon factory can signal a new size before the first menu request, when there is no entry
    // to give an icon to.
    if (!m_contextMenu)
        return;
    IconFactory* icons = GlobalIconFactory();
    MenuAction(SaveImageId)
        ->setIcon(icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("saveplot"), QString()));
    MenuAction(SaveDataId)
        ->setIcon(icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("save"), QString()));
}

void CDataPlot3D::MenuActionSlot(QAction* action)
{
    switch (action->data().toInt()) {
    case SaveImageId:
        SaveImageSlot();
        break;
    case SaveDataId:
        SaveDataSlot();
        break;
    case NodesNoneId:
        SetShowNodes(ShowNoNodes);
        break;
    case NodesActiveId:
        SetShowNodes(ShowActiveNode);
        break;
    case NodesAllId:
        SetShowNodes(ShowAllNodes);
        break;
    case FullBoxId:
        // Qt toggles a checkable entry before it sends the signal, so isChecked already tells the
        // state the user wants.
        setCoordinateStyle(action->isChecked() ? Qwt3D::BOX : Qwt3D::FRAME);
        UpdateSlot();
        break;
    case ContourLinesId:
        SetContourLines(action->isChecked());
        UpdateSlot();
        break;
    case EditTitleId:
        EditTitle();
        break;
    case EditXLabelId:
        // The label of the first edge serves as the text to edit for all four edges of the
        // direction.
        EditAxisLabel(Qwt3D::X1, QStringLiteral("X"), AxisLabelString(Qwt3D::X1));
        break;
    case EditYLabelId:
        EditAxisLabel(Qwt3D::Y1, QStringLiteral("Y"), AxisLabelString(Qwt3D::Y1));
        break;
    case EditZLabelId:
        EditAxisLabel(Qwt3D::Z1, QStringLiteral("Z"), AxisLabelString(Qwt3D::Z1));
        break;
    case HelpId:
        ShowHelp();
        break;
    default:
        break;
    }
}

void CDataPlot3D::EditTitle()
{
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("edit title"));
    dialog.setWindowTitle(QStringLiteral("Edit Title"));
    dialog.setLabelText(QStringLiteral("Enter a title for the 3D Korvane scan grid plot"));
    dialog.setTextValue(TitleLabel().Text());
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    SetTitleText(dialog.textValue());
    // A repaint is enough here, as the title touches neither the caption nor the surface data.
    update();
}

void CDataPlot3D::EditAxisLabel(int firstAxis, const QString& axisName, const QString& current)
{
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("edit %1-axis label").arg(axisName.toLower()));
    dialog.setWindowTitle(QStringLiteral("Edit %1-axis Label").arg(axisName));
    dialog.setLabelText(QStringLiteral("Enter a label for the %1-axis of the 3D Korvane scan grid plot").arg(axisName));
    dialog.setTextValue(current);
    if (ExecModal(dialog) == QDialog::Accepted) {
        const int groups[3][4] = { { Qwt3D::X1, Qwt3D::X2, Qwt3D::X3, Qwt3D::X4 },
                                   { Qwt3D::Y1, Qwt3D::Y2, Qwt3D::Y3, Qwt3D::Y4 },
                                   { Qwt3D::Z1, Qwt3D::Z2, Qwt3D::Z3, Qwt3D::Z4 } };
        // The first edge picks the direction: X1 selects the first row, and the new text goes to
        // X1 through X4, so parallel edges keep the same label.
        for (const auto& group : groups) {
            if (group[0] != firstAxis)
                continue;
            for (int axis : group)
                SetAxisLabelString(axis, dialog.textValue());
        }
    }
    UpdateSlot();
}

void CDataPlot3D::ShowHelp()
{
    // The page stays empty until a plot kind names one through SetKind.
    if (m_helpPage.isEmpty())
        return;
    GlobalHelpDialog()->ShowPage(m_helpPage, true, true);
}

void CDataPlot3D::contextMenuEvent(QContextMenuEvent* event)
{
    // A mouse request that follows a drag is swallowed, so that moving the plot with the button
    // does not end in a menu.
    if (event->reason() == QContextMenuEvent::Mouse && MovedInGesture()) {
        event->accept();
        return;
    }
    // Platforms differ in sending the request on the press or on the release of the button. With
    // the button still down it is too early to know whether a drag follows, so the request waits
    // for mouseReleaseEvent; from the keyboard, or with the button already up, the menu opens at
    // once.
    if (event->reason() != QContextMenuEvent::Mouse || !ButtonDown())
        ShowContextMenu();
    else
        m_menuDeferred = true;
    event->accept();
}

void CDataPlot3D::mouseReleaseEvent(QMouseEvent* event)
{
    // Decided before the base class handles the release. The flag is cleared in either case, so a
    // request that turned into a drag is dropped and cannot open the menu on a later click.
    const bool open = m_menuDeferred && !MovedInGesture();
    m_menuDeferred = false;
    // Opening the menu does not block, so the base class still gets this release right afterwards.
    if (open)
        ShowContextMenu();
    CNodeSurfacePlot::mouseReleaseEvent(event);
}

void CDataPlot3D::SaveImageSlot()
{
    CheckCurrentDirectory(true, false);
    QString filter;
    // Each entry between the double semicolons needs a row with the same text in PlotImageFilters;
    // a filter without a row would write nothing.
    const QString filters = QStringLiteral(
        "PNG Raster Image File (*.png);;JPEG Raster Image File (*.jpeg *.jpg);;TIFF Raster Image File (*.tiff "
        "*.tif);;BMP Raster Image File (*.bmp);;PS Vector Image File (*.ps);;EPS Vector Image File (*.eps "
        "*.epsf);;PDF Vector Image File (*.pdf);;TEX Vector Image File (*.tex)");
    QString name = AskSaveName(this, QStringLiteral("Save Image File"), QStringLiteral("save image file"), filters,
                               &filter);
    if (name.isEmpty() || !FileDirectoryExists(name) || filter.isEmpty())
        return;

    for (const ImageFilter& row : PlotImageFilters()) {
        if (filter != QLatin1String(row.filter))
            continue;
        // Any ending of the chosen format counts, in upper or lower case. Under the JPEG filter,
        // "scan.JPG" stays as it is, "scan" becomes "scan.jpg" and "scan.png" becomes
        // "scan.png.jpg".
        const bool hasEnding = std::any_of(row.endings.begin(), row.endings.end(), [&name](const QString& ending) {
            return name.endsWith(ending, Qt::CaseInsensitive);
        });
        if (!hasEnding)
            name += row.endings.first();
        const QString format = QLatin1String(row.format);
        // The same table entry serves both writers: the vector writer takes the format as written,
        // while the raster one gets it in lower case, "PNG" as "png".
        const bool written = row.vector
            ? saveVector(name, format, Qwt3D::VectorWriter::NATIVE, Qwt3D::VectorWriter::SIMPLESORT)
            : savePixmap(name, format.toLower()); // the toolkit's names of raster formats
        // A picture that was not written is reported like a data file.
        if (!written)
            ReportPlotUnwritable(name);
        break;
    }
    // AskSaveName opens its dialog in the current directory, so the next save starts where this
    // one went.
    QDir::setCurrent(QFileInfo(name).absolutePath());
}

void CDataPlot3D::SaveDataSlot()
{
    CheckCurrentDirectory(true, false);
    const QString name = AskSaveName(this, QStringLiteral("Save Data File"), QStringLiteral("save data file"),
                                     QStringLiteral("Text Files (*.txt);;All Files (*.*)"), nullptr);
    if (name.isEmpty() || !FileDirectoryExists(name))
        return;

    QStringList lines;
    lines << QStringLiteral("# 2-Coordinate Scan of Total Energy")
          << QStringLiteral("# X-axis = Scan Coordinate 1 = ") + XAxisTitle()
          << QStringLiteral("# Y-axis = Scan Coordinate 2 = ") + YAxisTitle()
          << QStringLiteral("# Z-axis = ") + ZAxisTitle() << QStringLiteral("#")
          << QStringLiteral("#  Node             X                    Y                    Z")
          << QString(71, QLatin1Char('-'));
    const int count = m_group ? m_group->MoleculeCount() : 0;
    // Rows follow the order of the group, not that of the grid, and molecules without grid data
    // are left out.
    for (int i = 0; i < count; ++i) {
        if (!HasGridData(i))
            continue;
        // Indices are written from 1, as in the caption. A value such as -76.4 becomes
        // -7.6400000000E+01, exactly 17 characters, and a row of 3+1+3+5+17+4+17+4+17 adds up to
        // 71, the length of the dashed line in the header.
        lines << QString::asprintf("%3d %3d     %17.10E    %17.10E    %17.10E", GridIndexX(i) + 1, GridIndexY(i) + 1,
                                   GridValueX(i), GridValueY(i), GridValueZ(i));
    }
    // The empty last entry ends the file with a blank line.
    lines << QString();

    // Written whole or not at all, so a failed save never leaves half a file
    // in place of an earlier one.
    QSaveFile file(name);
    // This flag carries the outcome through opening, writing and committing; the first failure
    // stops the loop and leads to the single report below.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Text);
    for (const QString& line : lines) {
        if (!written)
            break;
        const QByteArray bytes = line.toUtf8() + '\n';
        // A line written only in part counts as a failure as well.
        written = file.write(bytes) == bytes.size();
    }
    // QSaveFile collects the data in a temporary file, and only the commit puts it under the
    // chosen name; cancelling leaves an earlier file as it was.
    if (written)
        written = CommitSaveFile(file);
    else
        file.cancelWriting();
    if (!written) {
        ReportPlotUnwritable(name);
        // Returning here keeps the current directory unchanged after a failed save.
        return;
    }
    QDir::setCurrent(QFileInfo(name).absolutePath());
}
