// Output of CDataPlot: the text table, pictures and printing. Files are
// written whole or not at all, so a failed save leaves an existing file as
// it was, and a failure is reported.
#include "utils/plots/dataplot.h"

#include "dialogs/common/filenameinquire.h"
#include "main/app/product.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/plots/dataplotprintfilter.h"
#include "utils/text/fileutil.h"
#include "utils/text/textlist.h"

#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>

namespace {

void ReportCantWrite(const QString& name)
{
    report_error_mb(QObject::tr("Can't Write File"), name + QObject::tr(" can't be written."));
}

// A table value right-aligned in 20 characters, with at least one blank
// before it, so that a value too wide for its column does not run into the
// one on its left.
QString TableColumn(double value)
{
    const QString text = QString::number(value, 'f', 10);
    return text.rightJustified(std::max(20, text.size() + 1));
}

} // namespace

void CDataPlot::WriteData(QIODevice* device)
{
    const auto put = [device](const QString& line) { device->write(line.toLatin1()); };
    put(QStringLiteral("# %1\n").arg(title().text()));
    put(QStringLiteral("# X-Axis:  %1\n").arg(RemoveSupSubTags(axisTitle(xBottom).text())));
    put(QStringLiteral("# Y-Axis:  %1\n").arg(RemoveSupSubTags(axisTitle(yLeft).text())));
    put(QStringLiteral("# %1%2\n").arg(QStringLiteral("X"), 18).arg(QStringLiteral("Y"), 20));
    const int count = std::min(m_plotX.size(), m_plotY.size());
    for (int i = 0; i < count; ++i)
        put(TableColumn(m_plotX.at(i)) + TableColumn(m_plotY.at(i)) + QLatin1Char('\n'));
}

void CDataPlot::SaveData()
{
    SaveTextFile([this](QIODevice* device) { WriteData(device); });
}

void CDataPlot::SaveTextFile(const std::function<void(QIODevice*)>& write)
{
    CFileNameInquire inquire(CFileNameInquire::TextFile);
    // The window may close the plot while the questions are open.
    const QPointer<CDataPlot> alive(this);
    const QString name = inquire.GetFileName(QString());
    if (name.isEmpty() || !alive)
        return;
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        ReportCantWrite(name);
        return;
    }
    write(&file);
    if (!CommitSaveFile(file))
        ReportCantWrite(name);
}

bool CDataPlot::WriteSvg(const QString& name)
{
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(size());
    generator.setViewBox(rect());
    generator.setTitle(title().text());
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    QwtPlotRenderer().render(this, &painter, QRectF(rect()));
    painter.end();
    return CommitSaveFile(file);
}

bool CDataPlot::WriteRaster(const QString& name, const char* format)
{
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QPixmap pixmap = grab();
    if (!pixmap.save(&file, format, 100)) {
        file.cancelWriting();
        return false;
    }
    return CommitSaveFile(file);
}

void CDataPlot::ExportPicture()
{
    CFileNameInquire inquire(CFileNameInquire::AnyImage);
    const QPointer<CDataPlot> alive(this);
    const QString name = inquire.GetFileName(QString());
    if (name.isEmpty() || !alive)
        return;
    // The current point belongs to the screen, not to the picture.
    RemoveCurrentPoint();
    replot();
    bool written = true;
    switch (inquire.ChosenKind()) {
    case CFileNameInquire::SVGKind:
        written = WriteSvg(name);
        break;
    case CFileNameInquire::PNGKind:
        written = WriteRaster(name, "PNG");
        break;
    case CFileNameInquire::JPEGKind:
        written = WriteRaster(name, "JPEG");
        break;
    case CFileNameInquire::BMPKind:
        written = WriteRaster(name, "BMP");
        break;
    default:
        break;
    }
    ShowCurrentPoint(false);
    replot();
    if (!written)
        ReportCantWrite(name);
}

void CDataPlot::Print()
{
    RemoveCurrentPoint();
    replot();
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(title().text());
        printer.setCreator(ProductFullVersionString());
        printer.setFromTo(1, 1);
        printer.setCopyCount(1);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        // Closing the window deletes the plot, and the dialog as its child,
        // while the dialog runs; neither is touched after that.
        const QPointer<CDataPlot> alive(this);
        const QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, this);
        dialog->setMinMax(1, 1);
        const int answer = ExecModal(*dialog);
        if (!alive)
            return;
        delete dialog.data();
        if (answer == QDialog::Accepted)
            TPlotPrintFilter().Print(this, printer);
    }
    ShowCurrentPoint(false);
    replot();
}
