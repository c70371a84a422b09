/*
 * Edits a plot's property record live, keeping a copy for cancelling. Edits run from the fields
 * through ApplyWidgets() into the record, and LoadWidgets() carries values the other way.
 * UpdateSlot() wraps the first path and converts positions and widths when a unit change alters
 * the scale. Since applying overwrites the record from the fields, code that changes the record
 * directly must load the fields before anything is applied.
 */
#include "dialogs/plots/plotpropdialog.h"

#include "utils/plots/dataplotprop.h"
#include "utils/text/textlist.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>

namespace {

// Six significant digits; the fields refuse an exponent written with "+".
QString FieldText(double value)
{
    QString text = QString::number(value, 'g', 6);
    // For example, 1234567 becomes "1.23457e+06" and is shown as "1.23457e06".
    text.replace(QStringLiteral("e+"), QStringLiteral("e"));
    return text;
}

// Text that is not a number, an empty field included, yields the fallback.
double FieldNumber(const RInputField* field, double fallback)
{
    bool ok = false;
    const double value = field->text().trimmed().toDouble(&ok);
    return ok ? value : fallback;
}

// Writes a field from the program: the shown text is also the one a refused
// entry falls back to.
void ShowFieldNumber(RInputField* field, double value)
{
    const QString text = FieldText(value);
    field->setText(text);
    field->setLastAcceptedText(text);
}

} // namespace

JPlotPropDialog::JPlotPropDialog(QWidget* parent, const char* name, bool modal)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(modal);
    setCaption(QString());
    BuildWidgets();
    SetSubtitle(QString());
}

JPlotPropDialog::~JPlotPropDialog() = default;

void JPlotPropDialog::setCaption(const QString& text)
{
    setWindowTitle(text + tr("Plot Properties"));
}

void JPlotPropDialog::SetSubtitle(const QString& text)
{
    BuildWidgets();
    m_subtitle->setText(text);
    m_subtitle->setVisible(!text.isEmpty());
}

// Keeps the caller's pointer, so the record must outlive its use here; only the saved copy is
// owned. A null record drops the copy and leaves the widgets as they were.
void JPlotPropDialog::SetPlotPropData(JPlotPropData* record)
{
    m_savedRecord.reset();
    m_record = record;
    if (m_record) {
        LoadWidgets();
        // Copied before UpdateSlot() writes the fields back, because those hold only six digits
        // and cancelling should restore the exact values.
        m_savedRecord = std::make_unique<JPlotPropData>(*m_record);
    }
    ReloadUnitLists();
    UpdateSlot();
}

void JPlotPropDialog::ReloadUnitLists()
{
    if (!m_built || !m_record)
        return;
    // Labels and indexes are copied out for both axes before a chooser is cleared, so changes in a
    // chooser cannot affect what is filled in.
    const struct
    {
        TComboBox* chooser;
        QStringList labels;
        int index;
    } axes[] = {{m_x.chooser, m_record->XUnitLabels(false), m_record->XUnitIndex()},
                {m_y.chooser, m_record->YUnitLabels(false), m_record->YUnitIndex()}};
    for (const auto& axis : axes) {
        axis.chooser->clear();
        axis.chooser->insertStringList(axis.labels);
        // Always the last entry, which UpdateAxisLabels() relies on: after three unit labels it
        // has index 3, equal to count() - 1.
        axis.chooser->insertItem(tr("Scale by..."));
        axis.chooser->setCurrentItem(axis.index);
    }
}

// Writes every field to the record, with defaults in place of unreadable numbers, and emits
// DialogChanged() even if no value differs.
void JPlotPropDialog::ApplyWidgets()
{
    if (!m_record)
        return;
    JPlotPropData& r = *m_record;
    r.SetYUnitIndex(m_y.chooser->currentIndex());
    r.SetYScaleFactor(FieldNumber(m_y.scale, 1.0));
    r.SetYOrigin(FieldNumber(m_y.origin, 0.0));
    r.SetYInvert(m_y.invert->isChecked());
    r.SetXUnitIndex(m_x.chooser->currentIndex());
    r.SetXScaleFactor(FieldNumber(m_x.scale, 1.0));
    r.SetXOrigin(FieldNumber(m_x.origin, 0.0));
    r.SetXInvert(m_x.invert->isChecked());
    r.SetNMRTolerance(FieldNumber(m_nmrTolerance, JPlotPropData::DefaultNMRTolerance));
    r.SetIRHalfWidth(FieldNumber(m_irHalfWidth, JPlotPropData::DefaultIRHalfWidth));
    r.SetUVHalfWidthEV(FieldNumber(m_uvHalfWidthEV, JPlotPropData::DefaultUVHalfWidthEV));
    r.SetUVHalfWidthCM(FieldNumber(m_uvHalfWidthCM, JPlotPropData::DefaultUVHalfWidthCM));
    emit DialogChanged();
}

void JPlotPropDialog::LoadWidgets()
{
    if (!m_record)
        return;
    const JPlotPropData& r = *m_record;
    m_y.chooser->setCurrentItem(r.YUnitIndex());
    ShowFieldNumber(m_y.scale, r.YScaleFactor());
    ShowFieldNumber(m_y.origin, r.YOrigin());
    m_y.invert->setChecked(r.YInvert());
    m_x.chooser->setCurrentItem(r.XUnitIndex());
    ShowFieldNumber(m_x.scale, r.XScaleFactor());
    ShowFieldNumber(m_x.origin, r.XOrigin());
    m_x.invert->setChecked(r.XInvert());
    ShowFieldNumber(m_nmrTolerance, r.NMRTolerance());
    ShowFieldNumber(m_irHalfWidth, r.IRHalfWidth());
    ShowFieldNumber(m_uvHalfWidthEV, r.UVHalfWidthEV());
    ShowFieldNumber(m_uvHalfWidthCM, r.UVHalfWidthCM());
}

// Applies the fields, then re-expresses stored positions in the new unit if an axis scale has
// changed.
void JPlotPropDialog::UpdateSlot()
{
    if (!m_record)
        return;
    JPlotPropData& r = *m_record;
    // The base values of what must stay physically the same when a unit
    // changes.
    const double currentXBase = r.FromDisplayX(m_currentX);
    const double originXBase = r.FromDisplayX(r.XOrigin());
    // Taken from the field, not the record, so a width typed just now is converted as well.
    const double irWidthBase = r.WidthFromDisplayX(FieldNumber(m_irHalfWidth, JPlotPropData::DefaultIRHalfWidth));
    const double xFactor = r.XFactor();
    const bool xReciprocal = r.IsXReciprocal();
    const double currentYBase = r.FromDisplayY(m_currentY);
    const double originYBase = r.FromDisplayY(r.YOrigin());
    const double yFactor = r.YFactor();
    const bool yReciprocal = r.IsYReciprocal();

    // The conversions above need the old units and those below the new ones, so this call has to
    // stand between them.
    ApplyWidgets();

    // Compares the resulting scale instead of the chooser index, so a different entry with the
    // same factor and direction converts nothing.
    if (r.XFactor() != xFactor || r.IsXReciprocal() != xReciprocal) {
        m_currentX = r.ToDisplayX(currentXBase);
        r.SetXOrigin(r.ToDisplayX(originXBase));
        r.SetIRHalfWidth(r.WidthToDisplayX(irWidthBase));
        // Without this the fields would keep numbers in the old unit, and the next ApplyWidgets()
        // would write them back.
        LoadWidgets();
        emit DialogChanged();
    }
    if (r.YFactor() != yFactor || r.IsYReciprocal() != yReciprocal) {
        m_currentY = r.ToDisplayY(currentYBase);
        r.SetYOrigin(r.ToDisplayY(originYBase));
        LoadWidgets();
        emit DialogChanged();
    }
    UpdateAxisLabels();
}

// Needs a record; UpdateSlot() has checked for one before calling.
void JPlotPropDialog::UpdateAxisLabels()
{
    const QString xLabel = m_record->XUnitLabel();
    const QString yLabel = m_record->YUnitLabel();
    m_x.unitLabel->setText(xLabel);
    m_x.unitLabel->setVisible(!xLabel.isEmpty());
    m_y.unitLabel->setText(yLabel);
    m_y.unitLabel->setVisible(!yLabel.isEmpty());
    // The last chooser entry is "Scale by...".
    m_x.scale->setVisible(m_x.chooser->currentIndex() == m_x.chooser->count() - 1);
    m_y.scale->setVisible(m_y.chooser->currentIndex() == m_y.chooser->count() - 1);
    // The infrared half width is given in the x axis unit, so it shares that label.
    m_irUnitLabel->setText(xLabel);
    m_irUnitLabel->setVisible(!xLabel.isEmpty() && m_irShown);
}

// Fills in the partner field before UpdateSlot() so that both widths reach the record together.
// Typing 2 here shows twice WavenumbersPerEV there; unreadable text leaves the partner alone.
void JPlotPropDialog::UpdateSlotUV_HPW_EV()
{
    bool ok = false;
    const double ev = m_uvHalfWidthEV->text().trimmed().toDouble(&ok);
    if (ok)
        ShowFieldNumber(m_uvHalfWidthCM, ev * JPlotPropData::WavenumbersPerEV);
    UpdateSlot();
}

void JPlotPropDialog::UpdateSlotUV_HPW_CM()
{
    bool ok = false;
    const double cm = m_uvHalfWidthCM->text().trimmed().toDouble(&ok);
    if (ok)
        ShowFieldNumber(m_uvHalfWidthEV, cm / JPlotPropData::WavenumbersPerEV);
    UpdateSlot();
}

// Adds the origin back to a point given relative to it: with an origin of 10, an x of 2.5 is
// stored as 12.5. The origin buttons can then use the stored value directly.
void JPlotPropDialog::CurrentPointSlot(double x, double y)
{
    m_currentX = m_record ? x + m_record->XOrigin() : x;
    m_currentY = m_record ? y + m_record->YOrigin() : y;
}

void JPlotPropDialog::UseCurrentXSlot()
{
    ShowFieldNumber(m_x.origin, m_currentX);
    ApplyWidgets();
}

void JPlotPropDialog::UseCurrentYSlot()
{
    ShowFieldNumber(m_y.origin, m_currentY);
    ApplyWidgets();
}

// Nothing is left to write, as applied edits are already in the record.
void JPlotPropDialog::OkaySlot()
{
    accept();
}

void JPlotPropDialog::CancelSlot()
{
    reject();
}

// Restores the record in place, so other holders of the pointer see the old values, and
// DialogChanged() tells listeners about it.
void JPlotPropDialog::reject()
{
    if (m_record && m_savedRecord) {
        m_record->CopyFrom(*m_savedRecord);
        // An entry still being typed would be confirmed when the closing
        // window takes its focus, and applying it would undo the restore.
        LoadWidgets();
        emit DialogChanged();
    }
    QDialog::reject();
}

void JPlotPropDialog::DefaultSlot()
{
    if (!m_record)
        return;
    m_record->SetDefaults();
    // Must come before UpdateSlot(), which would otherwise write the old field contents over the
    // defaults. The saved copy is untouched, so cancelling still brings back the earlier values.
    LoadWidgets();
    UpdateSlot();
}

void JPlotPropDialog::closeEvent(QCloseEvent* event)
{
    // The dialog's own close handling rejects a shown window, which restores
    // the record.
    QDialog::closeEvent(event);
}
