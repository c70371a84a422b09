/*
 * Keeps the choices of the save-image dialog from one save to the next and works out which file
 * type the user meant. ShowSaveDialog refreshes the capture choices from the preferences, proposes
 * the last file, runs the dialog and stores its answers in both places. FileType and FileName then
 * derive the result from the stored name, "Save as" choice and filter, so they mean something once
 * a dialog has been accepted. The filter table, the index in SetFileType and the dialog's filter
 * number depend on one another.
 */
#include "dialogs/images/printdialog.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/images/saveimagehook.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/gapp.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The row order is a contract: SetFileType names rows by number, and "All Files" must stay last as
// its fallback.
const FileFilter ImageFilters[] = {
    {"TIFF Files (*.tif)", "*.tif"},
    {"JPEG Files (*.jpg)", "*.jpg"},
    {"Vector Image Files (*.eps* *.ps)", "*.eps*;*.ps"},
    {"BMP Files (*.bmp)", "*.bmp"},
    {"PNG Files (*.png)", "*.png"},
    {"JPEG 2000 Files (*.jp2)", "*.jp2"},
    {"GIF Files (*.gif)", "*.gif"},
    {"All Files (*.*)", "*.*"},
};
constexpr int ImageFilterCount = int(sizeof(ImageFilters) / sizeof(ImageFilters[0]));

// The type each "Save &as:" choice forces, by choice.
const int ChoiceTypes[] = {NoImageFileType,   TIFFImageFileType, JPEGImageFileType,     EPSImageFileType,
                           BMPImageFileType,  PNGImageFileType,  JPEG2000ImageFileType, GIFImageFileType};

// Without an extension and with the automatic type, the filter decides.
struct ImagePattern
{
    const char* pattern;
    int fileType;
};
// Looked for inside the selected filter's text, so "*.eps" also matches "*.eps*;*.ps". "*.*"
// contains none of these and leaves the type undecided.
const ImagePattern ImagePatterns[] = {
    {"*.tif", TIFFImageFileType}, {"*.jpg", JPEGImageFileType},     {"*.eps", EPSImageFileType},
    {"*.bmp", BMPImageFileType},  {"*.png", PNGImageFileType},      {"*.jp2", JPEG2000ImageFileType},
    {"*.gif", GIFImageFileType},
};

} // namespace

CPrintDialog::CPrintDialog()
{
    CheckCurrentDirectory(true, false);
    TakeCaptureChoices();
    BuildFilters();
}

void CPrintDialog::TakeCaptureChoices()
{
    // Read again before each dialog, so that a change made in the preferences since the last save
    // shows up.
    const CPrefRecord& record = GlobalPrefData()->record;
    m_resolution = record.m_ImageCaptureResolution;
    m_whiteBackground = record.m_ImageCaptureWhiteBackground;
    m_grayScale = record.m_ImageCaptureGrayScale;
}

void CPrintDialog::BuildFilters()
{
    // A second pass would append all the filters again and break the match between index and row.
    if (m_filtersBuilt)
        return;
    for (const FileFilter& filter : ImageFilters) {
        m_filters << QLatin1String(filter.description);
        m_filterPairs << QLatin1String(filter.description) << QLatin1String(filter.pattern);
    }
    m_filterText = JoinFilterPairs(m_filterPairs);
    m_filtersBuilt = true;
    // Has to follow the filling of m_filters, from which it takes the selected filter's text.
    SetFileType(m_fileType);
    SetLastFile(m_lastFile);
}

void CPrintDialog::SetLastFile(const QString& fileName)
{
    m_lastFile = !fileName.isEmpty() && QFileInfo::exists(fileName) ? fileName : QString();
}

void CPrintDialog::SetFileType(int fileType)
{
    // A zero leaves the type alone and just recomputes the filter from it. The stored type can
    // itself be zero after a dialog whose type stayed undecided; the TIFF row is then shown.
    if (fileType != 0)
        m_fileType = fileType;
    switch (m_fileType) {
    case NoImageFileType:
    case TIFFImageFileType: m_filterIndex = 0; break;
    case JPEGImageFileType: m_filterIndex = 1; break;
    case EPSImageFileType: m_filterIndex = 2; break;
    case BMPImageFileType: m_filterIndex = 3; break;
    case PNGImageFileType: m_filterIndex = 4; break;
    case JPEG2000ImageFileType: m_filterIndex = 5; break;
    case GIFImageFileType: m_filterIndex = 6; break;
    default: m_filterIndex = 7; break;
    }
    m_selectedFilter = m_filters.value(m_filterIndex);
}

bool CPrintDialog::ShowSaveDialog(const QString& key)
{
    BuildFilters();
    TakeCaptureChoices();
    CheckCurrentDirectory(true, false);

    QString directory = QDir::currentPath();
    QString initialName;
    const QFileInfo last(m_lastFile);
    if (!m_lastFile.isEmpty() && last.exists()) {
        const QString lastDirectory = last.absolutePath();
        // A last file in a temporary directory still lends its name, but the dialog opens in the
        // current directory instead.
        if (!GApp::IsAppTempDir(lastDirectory) && !GApp::IsTempJobDir(lastDirectory))
            directory = lastDirectory;
        initialName = last.fileName();
    }

    QString caption;
    if (CGraphicView* view = GlobalViewCtrl()->ActiveView())
        caption = view->CaptionPrefix();
    if (key == QLatin1String("SaveImage"))
        caption += QStringLiteral("Save Image File");
    else if (key == QLatin1String("SaveFilm"))
        caption += QStringLiteral("Save Film");

    CSaveImageHook hook;
    // The dialog counts filters from 1 and m_filterIndex from 0: the PNG row, 4, goes out as 5 and
    // is brought back to 4 below.
    const QString chosen = hook.GetSaveImageFileName(caption, m_filterText, m_filterIndex + 1, initialName, directory,
                                                     m_resolution, m_grayScale, m_whiteBackground);
    if (chosen.isEmpty())
        return false;

    m_fileName = chosen;
    m_typeChoice = hook.SaveAsPosition();
    if (hook.FilterIndex() >= 1 && hook.FilterIndex() <= ImageFilterCount)
        m_filterIndex = hook.FilterIndex() - 1;
    // From here on this may hold a bare pattern such as "*.png" instead of the description;
    // FileType copes with both.
    m_selectedFilter = hook.ReportedPattern();
    if (m_selectedFilter.isEmpty())
        m_selectedFilter = QLatin1String(ImageFilters[m_filterIndex].pattern);
    m_resolution = hook.Factor();
    m_whiteBackground = hook.WhiteBackground();
    m_grayScale = hook.GrayScale();
    // Straight into the preferences, without notice; the next preference
    // save stores them.
    CPrefRecord& record = GlobalPrefData()->record;
    record.m_ImageCaptureResolution = m_resolution;
    record.m_ImageCaptureWhiteBackground = m_whiteBackground;
    record.m_ImageCaptureGrayScale = m_grayScale;
    // FileType reads the name, the choice and the filter, so these must have been stored before.
    m_fileType = FileType();
    return true;
}

int CPrintDialog::FileType() const
{
    // A forced choice beats the name's extension, and the extension beats the filter.
    if (m_typeChoice > AutoType && m_typeChoice <= GIFType)
        return ChoiceTypes[m_typeChoice];
    if (m_typeChoice != AutoType || m_fileName.isEmpty())
        return NoImageFileType;
    if (HasExtension(m_fileName))
        return FileTypeFromName(m_fileName);
    for (const ImagePattern& entry : ImagePatterns)
        if (m_selectedFilter.contains(QLatin1String(entry.pattern)))
            return entry.fileType;
    return NoImageFileType;
}

QString CPrintDialog::FileName() const
{
    QString name = m_fileName;
    // An existing extension is kept even against a forced type: "a.png" saved as JPEG remains
    // "a.png", while "a" receives the extension of the type.
    if (!name.isEmpty() && !HasExtension(name))
        ChangeFileExtensionByType(name, FileType());
    return name;
}

CPrintDialog* GlobalPrintDialog()
{
    // Created on the first call and not deleted, so no destructor of it runs while the program
    // shuts down.
    static CPrintDialog* dialog = new CPrintDialog;
    return dialog;
}
