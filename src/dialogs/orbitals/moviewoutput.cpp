// What the energy-level diagram writes out: its data text and pictures of its
// canvas. Files are replaced whole or not at all, and a file that cannot be
// written is reported rather than silently missing.

#include "dialogs/orbitals/moview.h"

#include "dialogs/common/filenameinquire.h"
#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>

namespace {

void ReportUnwritable(const QString& name)
{
    report_error_mb(QObject::tr("Can't Write File"), name + QObject::tr(" can't be written."));
}

// Draws the canvas area into the file in the chosen kind; false when the
// file could not be written, leaving any file of that name as it was.
bool WriteCanvasPicture(QGraphicsScene* canvas, const QString& name, int kind)
{
    // The picture starts at the scene's origin and drops any fraction of a unit in its size; items
    // at negative coordinates fall outside.
    const QRect area(0, 0, int(canvas->width()), int(canvas->height()));
    const char* format = kind == CFileNameInquire::PNGKind    ? "PNG"
                         : kind == CFileNameInquire::JPEGKind ? "JPEG"
                         : kind == CFileNameInquire::BMPKind  ? "BMP"
                                                              : nullptr;
    // A kind that is neither SVG nor one of the three pixel formats writes nothing and still
    // counts as success, so no error is shown.
    if (kind != CFileNameInquire::SVGKind && !format)
        return true;
    // QSaveFile writes to a temporary file and replaces the named one only on commit, which is
    // what keeps the old file through a failure.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool drawn = false;
    if (format) {
        QPixmap pixmap(area.size());
        // A new pixmap has undefined contents, and the scene need not paint every pixel.
        pixmap.fill(Qt::white);
        QPainter painter(&pixmap);
        canvas->render(&painter, QRectF(area), QRectF(area));
        painter.end();
        drawn = pixmap.save(&file, format, 100);
    } else {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        // Size and view box are equal, so one canvas unit becomes one unit of the SVG.
        generator.setSize(area.size());
        generator.setViewBox(area);
        QPainter painter;
        drawn = painter.begin(&generator);
        if (drawn) {
            canvas->render(&painter, QRectF(area), QRectF(area));
            // Ending the painter completes the SVG on the device, so it has to happen before the
            // commit.
            drawn = painter.end();
        }
    }
    if (!drawn) {
        file.cancelWriting();
        return false;
    }
    return CommitSaveFile(file);
}

} // namespace

// Writes one spin's table as text: comment lines starting with #, then one line per MO from the
// last position down to the first.
void CMOView::WriteList(QIODevice* device, const CMOList& list, const QString& spinName) const
{
    const auto put = [device](const QString& line) { device->write(line.toUtf8()); };
    put(QStringLiteral("#\n#\n"));
    put(QStringLiteral("# %1 MOs\n").arg(spinName));
    const QString longest = list.LongestSymmetry().trimmed();
    const bool labels = !longest.isEmpty();
    // Two spaces beyond the longest label, but at least 10 so that the 8-letter heading keeps its
    // gap: a longest label of 3 gives 10, one of 12 gives 14.
    const int labelWidth = std::max(int(longest.size()) + 2, 10);
    // The "# " and a field of 6 add up to the 8 characters the number takes in the rows below,
    // which keeps the columns aligned.
    QString header = QStringLiteral("# %1%2%3")
                         .arg(QStringLiteral("num"), 6)
                         .arg(QStringLiteral("occ"), 8)
                         .arg(QStringLiteral("Energy"), 20);
    if (labels)
        header += QStringLiteral("Symmetry").rightJustified(labelWidth);
    put(header + QLatin1Char('\n'));
    for (int p = list.Count() - 1; p >= 0; --p) {
        // The number the diagram shows, which names the MO in every
        // arrangement, unlike the position.
        QString line = QString::number(list.FileIndex(p) + 1).rightJustified(8) +
                       QString::number(CMOList::ElectronsOf(list.Occupation(p))).rightJustified(8) +
                       QString::number(list.Energy(p), 'f', 10).rightJustified(20);
        if (labels)
            line += list.Symmetry(p).trimmed().rightJustified(labelWidth);
        put(line + QLatin1Char('\n'));
    }
    if (list.FrozenCoreElectrons() > 0) {
        put(QStringLiteral("#\n"));
        put(QStringLiteral("# %1 %2 Frozen Core Electrons\n").arg(list.FrozenCoreElectrons()).arg(spinName));
    }
}

// Needs a device already open for writing. Without an alpha list only the title line is written;
// the beta table follows only for unrestricted data.
void CMOView::WriteData(QIODevice* device) const
{
    device->write(QStringLiteral("# %1\n").arg(QStringLiteral("MO Energy Levels")).toUtf8());
    const CMOList* alpha = m_MOData ? m_MOData->AlphaList() : nullptr;
    if (!alpha)
        return;
    WriteList(device, *alpha, QStringLiteral("Alpha"));
    if (const CMOList* beta = m_MOData->BetaList())
        WriteList(device, *beta, QStringLiteral("Beta"));
}

void CMOView::SaveData()
{
    if (!m_canvas)
        return;
    CFileNameInquire inquire(CFileNameInquire::TextFile);
    // The window may go while the file dialog is open.
    const QPointer<CMOView> alive(this);
    const QString name = inquire.GetFileName(QString());
    if (name.isEmpty() || !alive)
        return;
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        ReportUnwritable(name);
        return;
    }
    // Writes are not checked one by one: QSaveFile remembers a failed write and then refuses to
    // commit.
    WriteData(&file);
    if (!CommitSaveFile(file))
        ReportUnwritable(name);
}

// Asks for a name and draws the canvas in the kind picked there. A cancelled dialog gives an empty
// name and ends quietly.
void CMOView::ExportPicture()
{
    if (!m_canvas)
        return;
    CFileNameInquire inquire(CFileNameInquire::AnyImage);
    const QPointer<CMOView> alive(this);
    const QString name = inquire.GetFileName(QString());
    if (name.isEmpty() || !alive)
        return;
    // The kind is known only after GetFileName has returned, so it is asked for here.
    if (!WriteCanvasPicture(m_canvas, name, inquire.ChosenKind()))
        ReportUnwritable(name);
}
