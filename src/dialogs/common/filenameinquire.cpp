#include "dialogs/common/filenameinquire.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/plots/vibspecsavedialog.h"
#include "utils/core/modalanswer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

const char* const FilterTexts[] = {
    "All Files (*.*)",
    "Text File (*.txt)",
    "Vector Graphic (*.svg)",
    "PNG Raster Image File (*.png)",
    "BMP Raster Image File (*.bmp)",
    "JPEG Raster Image File (*.jpeg *.jpg)",
    // One entry, the four image filters together.
    ("Vector Graphic (*.svg);;PNG Raster Image File (*.png);;JPEG Raster Image File (*.jpeg *.jpg);;"
     "BMP Raster Image File (*.bmp)"),
};

// The kind of file a chosen filter stands for, and the extension a name
// without one gets.
struct KindOfFilter
{
    const char* filter;
    int kind;
    const char* extension;
};
const KindOfFilter FilterKinds[] = {
    {"Text File (*.txt)", CFileNameInquire::TextKind, ".txt"},
    {"Vector Graphic (*.svg)", CFileNameInquire::SVGKind, ".svg"},
    {"PNG Raster Image File (*.png)", CFileNameInquire::PNGKind, ".png"},
    {"JPEG Raster Image File (*.jpeg *.jpg)", CFileNameInquire::JPEGKind, ".jpg"},
    {"BMP Raster Image File (*.bmp)", CFileNameInquire::BMPKind, ".bmp"},
};

bool ConfirmOverwrite()
{
    QMessageBox box;
    box.setObjectName(QStringLiteral("overwrite_question"));
    box.setWindowTitle(QCoreApplication::translate("CSaveFile", "Saving File"));
    box.setIcon(QMessageBox::Question);
    box.setText(QCoreApplication::translate("CSaveFile", "File already exists. Overwrite it?"));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("CSaveFile", "&Yes"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("CSaveFile", "&No"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return ExecModal(box) == QMessageBox::Yes;
}

} // namespace

CFileNameInquire::CFileNameInquire(int filterType)
    : m_filterType(filterType)
{
}

QString CFileNameInquire::FilterText(int filterType)
{
    const int count = int(sizeof(FilterTexts) / sizeof(FilterTexts[0]));
    return QLatin1String(FilterTexts[filterType >= 0 && filterType < count ? filterType : AllFiles]);
}

QString CFileNameInquire::ShowSaveDialog(const QString& start, const QString& filter, QString* selectedFilter)
{
    // Without a start the dialog opens in the current directory, which is
    // where a relative name is taken from, not wherever the last one was.
    QFileDialog dialog(nullptr, QStringLiteral("Save File"), start.isEmpty() ? QDir::currentPath() : start, filter);
    dialog.setObjectName(QStringLiteral("FNI_file_dialog"));
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // GetFileName asks before overwriting, once the extension is settled.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    if (ExecModal(dialog) != QDialog::Accepted)
        return QString();
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().value(0);
}

QString CFileNameInquire::GetFileName(const QString& start)
{
    QString selectedFilter = QStringLiteral("");
    QString name = ShowSaveDialog(start, FilterText(m_filterType), &selectedFilter);
    name = name.trimmed();
    // The dialog puts a typed name behind its directory; blanks around the
    // typed part are removed there too.
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        name = name.left(slash + 1) + name.mid(slash + 1).trimmed();
    selectedFilter = selectedFilter.trimmed();
    if (name.isEmpty())
        return name;
    // Only blanks typed (or a name ending in "/") name no file: adding an
    // extension would make a hidden ".txt", and without one the directory
    // itself would be offered for overwriting.
    if (name.endsWith(QLatin1Char('/')))
        return QString("");

    const KindOfFilter* chosen = nullptr;
    for (const KindOfFilter& entry : FilterKinds)
        if (selectedFilter == QLatin1String(entry.filter))
            chosen = &entry;
    m_chosenKind = chosen ? chosen->kind : OtherKind;

    // An extension the user typed stays, whatever the filter.
    if (QFileInfo(name).suffix().isEmpty() && chosen)
        name += QLatin1String(chosen->extension);
    name = QDir::cleanPath(QFileInfo(name).absoluteFilePath());

    if (QFileInfo::exists(name) && !ConfirmOverwrite())
        return QString("");
    return name;
}

CVibFileNameInquire::CVibFileNameInquire()
    : CVibFileNameInquire(0.0, 0.0, 0.0)
{
}

CVibFileNameInquire::CVibFileNameInquire(double start, double end, double increment)
    : CFileNameInquire(TextFile),
      m_start(start),
      m_end(end),
      m_increment(increment)
{
}

QString CVibFileNameInquire::ShowSaveDialog(const QString& start, const QString& filter, QString* selectedFilter)
{
    CVibSpecSaveDialog dialog(m_start, m_end, m_increment, start.isEmpty() ? QDir::currentPath() : start, filter,
                              nullptr, nullptr, true);
    if (ExecModal(dialog) != QDialog::Accepted)
        return QString();
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    m_start = dialog.StartBoundary();
    m_end = dialog.EndBoundary();
    m_increment = dialog.Increment();
    return dialog.selectedFiles().value(0);
}
