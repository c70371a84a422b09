#ifndef VELORIX_DIALOGS_IMAGES_PRINTDIALOG_H
#define VELORIX_DIALOGS_IMAGES_PRINTDIALOG_H

#include <QString>
#include <QStringList>

#include <memory>

class CError;
class CGLViewWidget;
class QImage;

// The file-type codes that image export writes; 0 is no image type.
enum ImageExportFileType {
    NoImageFileType = 0,
    EPSImageFileType = 14,
    JPEGImageFileType = 15,
    TIFFImageFileType = 16,
    BMPImageFileType = 17,
    PNGImageFileType = 18,
    JPEG2000ImageFileType = 22,
    GIFImageFileType = 23
};

// Image export: what the save-image dialog keeps between saves (filters,
// name, type, capture choices), and one routine per image type that
// captures a view and writes the file. One object for the whole run
// (GlobalPrintDialog). GUI thread only.
//
// printdialog.cpp holds the dialog state, printdialogwrite.cpp the per-type
// routines and the writers.
class CPrintDialog
{
public:
    // Type choices of the dialog's "Save &as:" box.
    enum TypeChoice { AutoType = 0, TIFFType, JPEGType, EPSType, BMPType, PNGType, JPEG2000Type, GIFType };

    CPrintDialog();

    // An empty text when the file does not exist.
    void SetLastFile(const QString& fileName);
    QString LastFile() const { return m_lastFile; }
    // A non-zero code becomes the file type; the filter follows it.
    void SetFileType(int fileType);
    // Asks for a file ("SaveImage" or "SaveFilm" picks the caption); true
    // when one was chosen. The capture choices go to the preferences.
    bool ShowSaveDialog(const QString& key);
    // The chosen name, with the extension of FileType when it has none.
    QString FileName() const;
    // The type the choice, the name or the filter stand for; 0 for none.
    int FileType() const;
    int Resolution() const { return m_resolution; }
    bool UseGrayScale() const { return m_grayScale; }
    bool UseWhiteBackground() const { return m_whiteBackground; }

    int FilterIndex() const { return m_filterIndex; }
    QString SelectedFilter() const { return m_selectedFilter; }
    QStringList Filters() const { return m_filters; }

    // The per-type routines: capture the view at the resolution, in colour
    // or grey, write the file and report failures themselves.
    static void DoTIFF(CGLViewWidget* view, const QString& fileName, int resolution, bool colour);
    static void DoJPEG(CGLViewWidget* view, const QString& fileName, int resolution, bool colour);
    static void DoBMP(CGLViewWidget* view, const QString& fileName, int resolution, bool colour);
    static void DoPNG(CGLViewWidget* view, const QString& fileName, int resolution, bool colour);
    static void DoJP2(CGLViewWidget* view, const QString& fileName, int resolution, bool colour);
    static void DoGIF(CGLViewWidget* view, const QString& fileName, int resolution, bool colour);
    // Vector output of what the view shows; nothing is captured.
    static void DoEPS(CGLViewWidget* view, const QString& fileName, bool colour);

    // Writes a bottom-up pixel array (3 samples per pixel in colour, 1 in
    // grey) as a JPEG file of the quality (0 to 100); an error or null.
    static std::unique_ptr<CError> WriteJPEG(const QString& fileName, int quality, bool colour,
                                             const unsigned char* pixels, int height, int width);
    // Writes an image as JPEG (15), BMP (17), PNG (18), JPEG 2000 (22) or
    // GIF (23, through a temporary PNG file); false for other codes or when
    // writing fails, in which case no partial file is left.
    static bool WriteImageFile(const QImage& image, const QString& fileName, int fileType);

private:
    void BuildFilters();
    void TakeCaptureChoices();

    QStringList m_filters;
    QStringList m_filterPairs;
    QString m_filterText;
    QString m_selectedFilter;
    int m_filterIndex = 0;
    QString m_fileName;
    int m_typeChoice = AutoType;
    int m_resolution = 1;
    bool m_whiteBackground = false;
    bool m_grayScale = false;
    QString m_lastFile;
    int m_fileType = TIFFImageFileType;
    bool m_filtersBuilt = false;
};

// The one image-export object, made on first use.
CPrintDialog* GlobalPrintDialog();

// Writes a bottom-up pixel array as an LZW-compressed TIFF file, one row per
// strip; an error or null. A row that cannot be written is an error too, and
// then the partial file is removed.
std::unique_ptr<CError> write_TIFF_file(const QString& fileName, bool colour, const unsigned char* pixels,
                                        int height, int width);

#endif
