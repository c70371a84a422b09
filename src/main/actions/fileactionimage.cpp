// The File menu's picture output of one view: Save Image File and Print.

#include "main/actions/fileaction.h"

#include "dialogs/images/printdialog.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/actions/printlayout.h"
#include "main/app/product.h"
#include "main/window/appwindow.h"
#include "utils/core/error.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/core/trace.h"
#include "utils/text/fileutil.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

namespace {

// The caption of the widget or of its nearest ancestor that has one.
QString NearestCaption(const QWidget* widget)
{
    // Starts with the widget itself and climbs the parent chain. Print uses the result as the
    // document name, which is empty when no widget up to the top has a caption.
    for (; widget; widget = widget->parentWidget()) {
        if (!widget->windowTitle().isEmpty())
            return widget->windowTitle();
    }
    return QString();
}

} // namespace

void CFileAction::SaveImageSlot()
{
    CGraphicView* window = GlobalViewCtrl()->ActiveView();
    if (m_SaveImageAction->isEnabled() && window)
        SaveImage(window->CurrentGLView());
}

// The shared dialog supplies name, format, resolution and colour, and one writer per format does
// the output. Each step that can run an event loop is followed by a new test of the view.
void CFileAction::SaveImage(CGLViewWidget* target)
{
    // The view can go while a dialog below runs its own event loop.
    const QPointer<CGLViewWidget> view(target);
    if (!view)
        return;
    bool colour = true;
    CPrintDialog* dialog = GlobalPrintDialog();
    // The dialog is shared and keeps its state between uses. Name and type are cleared first, so
    // that NoImageFileType afterwards means that no type was settled.
    dialog->SetLastFile(QString());
    dialog->SetFileType(NoImageFileType);
    CheckCurrentDirectory(true, false);
    if (!dialog->ShowSaveDialog(QStringLiteral("SaveImage")) || !view)
        return;

    const QString name = dialog->FileName();
    const int type = dialog->FileType();
    const int resolution = dialog->Resolution();
    if (dialog->UseGrayScale())
        colour = false;
    if (name.isEmpty() || type == NoImageFileType) {
        CreateError(QStringLiteral("AppWindow::SaveImage().  Bad file name or unknown file type"), CError::Error)
            ->Report();
        return;
    }
    // Any answer but Yes gives up without writing. The message box runs an event loop too, hence
    // the further view test after it.
    if (QFileInfo::exists(name)
        && report_warning_mb(QStringLiteral("Saving Image"), QStringLiteral("File already exists.  Overwrite it?"), 2)
               != MessageBoxYes)
        return;
    if (!view)
        return;
    // SaveTempFileGroupSlot starts from the current directory, so its next dialog opens where this
    // image went.
    if (FileDirectoryExists(name))
        QDir::setCurrent(QFileInfo(name).absolutePath());

    // EPS is the one format here whose writer takes no resolution.
    switch (type) {
    case JPEGImageFileType: CPrintDialog::DoJPEG(view, name, resolution, colour); break;
    case TIFFImageFileType: CPrintDialog::DoTIFF(view, name, resolution, colour); break;
    case BMPImageFileType: CPrintDialog::DoBMP(view, name, resolution, colour); break;
    case PNGImageFileType: CPrintDialog::DoPNG(view, name, resolution, colour); break;
    case JPEG2000ImageFileType: CPrintDialog::DoJP2(view, name, resolution, colour); break;
    case GIFImageFileType: CPrintDialog::DoGIF(view, name, resolution, colour); break;
    case EPSImageFileType: CPrintDialog::DoEPS(view, name, colour); break;
    default: break;
    }
}

void CFileAction::PrintSlot()
{
    CGraphicView* window = GlobalViewCtrl()->ActiveView();
    if (m_PrintAction->isEnabled() && window)
        Print(window->CurrentGLView());
}

// Grabs the view as one image enlarged m times, maps that image onto a rectangle of the page and
// draws it there as m by m tiles.
void CFileAction::Print(CGLViewWidget* target)
{
    // The view can go while the printer set-up runs its own event loop.
    const QPointer<CGLViewWidget> view(target);
    if (!view)
        return;
    if (!m_Printer)
        m_Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *m_Printer;
    // Name, page range and copy count are set anew for each print, so those of the previous one do
    // not carry over into the kept printer.
    printer.setDocName(NearestCaption(view));
    printer.setCreator(ProductFullVersionString());
    printer.setFromTo(1, 1);
    printer.setCopyCount(1);

    {
        // On the heap: a window deleted meanwhile takes its child dialog along.
        const QPointer<QPrintDialog> setup = new QPrintDialog(&printer, view->window());
        setup->setObjectName(QStringLiteral("print_dialog"));
        setup->setMinMax(1, 1);
        const int answer = ExecModal(*setup);
        // If the window took the dialog along, the pointer is null by now and the delete does
        // nothing.
        delete setup.data();
        if (answer != QDialog::Accepted || !view)
            return;
    }

    // No path may leave the method between here and the restore at the end without taking the
    // cursor back, or it stays for the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Gives the screen resolution that the printer's is compared with. The view stands in when
    // there is no main window.
    const QWidget* screen = ExistingAppWindow() ? static_cast<QWidget*>(ExistingAppWindow()) : view;
    qCDebug(VelorixTrace, "Screen Depth = %d", screen->depth());
    qCDebug(VelorixTrace, "Screen Xdpi  = %d", screen->logicalDpiX());
    qCDebug(VelorixTrace, "Screen Ydpi  = %d", screen->logicalDpiY());
    qCDebug(VelorixTrace, "Width    = %d", printer.width());
    qCDebug(VelorixTrace, "Height   = %d", printer.height());
    qCDebug(VelorixTrace, "WidthMM  = %d", printer.widthMM());
    qCDebug(VelorixTrace, "HeightMM = %d", printer.heightMM());
    qCDebug(VelorixTrace, "nColors  = %d", printer.colorCount());
    qCDebug(VelorixTrace, "Depth    = %d", printer.depth());
    qCDebug(VelorixTrace, "Xdpi     = %d", printer.logicalDpiX());
    qCDebug(VelorixTrace, "Ydpi     = %d", printer.logicalDpiY());

    // A 600 dpi printer and a 96 dpi screen give 6.25. Without the cast to double, integer
    // division would cut this to 6.
    const double sx = double(printer.logicalDpiX()) / screen->logicalDpiX();
    const double sy = double(printer.logicalDpiY()) / screen->logicalDpiY();
    // The larger ratio decides the magnification, while the placement below still gets both.
    const double scale = sx > sy ? sx : sy;
    const CPrefRecord& prefs = GlobalPrefData()->record;
    const int m = PrintMagnification(scale, prefs.m_PrinterCaptureAutoResolution,
                                     prefs.m_PrinterCaptureMaxResolution, prefs.m_PrinterCaptureResolution);
    qCDebug(VelorixTrace, "Magnify = %d", m);
    const bool colour = !prefs.m_PrinterCaptureGrayScale;

    // The printer setting holds only for the grab and is taken back before the image is examined,
    // so it ends on failure too.
    view->SetCaptureKind(RGLWidget::PrinterCapture);
    const QImage image = view->GrabImage(m, colour, false, true);
    view->SetCaptureKind(RGLWidget::NoCapture);

    // The painter is opened only for a real image, so a failed grab starts no page.
    if (!image.isNull()) {
        bool widthScaled = false, heightScaled = false;
        const QRectF place = PrintPlacement(image.width(), image.height(), m, sx, sy, printer.width(),
                                            printer.height(), &widthScaled, &heightScaled);
        if (widthScaled)
            qCDebug(VelorixTrace, "Scaling width to fit");
        if (heightScaled)
            qCDebug(VelorixTrace, "Scaling height to fit");
        QPainter painter(&printer);
        // The window is in image pixels and the viewport in printer units, and the painter scales
        // between them. An image 2000 wide in a viewport 4000 wide gets two printer units per
        // pixel.
        painter.setWindow(0, 0, image.width(), image.height());
        painter.setViewport(int(std::floor(place.x())), int(std::floor(place.y())), int(std::floor(place.width())),
                            int(std::floor(place.height())));
        // With m = 3 the page is put together from nine pieces, so no single pixmap has to hold
        // the whole enlarged image.
        for (int row = 0; row < m; ++row) {
            for (int column = 0; column < m; ++column) {
                const QRect tile = PrintTile(image.width(), image.height(), m, column, row);
                painter.drawPixmap(tile.topLeft(), QPixmap::fromImage(image.copy(tile)));
            }
        }
        // Ending the painter completes the print job, and this happens while the wait cursor still
        // shows.
        painter.end();
    }
    QApplication::restoreOverrideCursor();
}
