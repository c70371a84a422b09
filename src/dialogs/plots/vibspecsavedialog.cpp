/*
 * Adds three number fields for a range to a save-file dialog and hands their contents back as
 * doubles. Both constructors end in Init(), which sets up the dialog, builds the fields and then
 * fills them with the caller's start, end and increment. Values travel as text: ShowValue() writes
 * them and the getters parse them again through ReadValue(), so a caller may get back a rounded
 * number rather than the exact one it passed in.
 */
#include "dialogs/plots/vibspecsavedialog.h"

#include "dialogs/common/filedialogsupport.h"
#include "utils/validators/doublevalidator.h"
#include "utils/widgets/inputfield.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace {

// Keeps six significant digits: 1234567 is shown as 1.23457e06 and reads back as 1234570. A small
// value such as 1e-05 has no "e+" and passes unchanged.
void ShowValue(RInputField* field, double value)
{
    // The fields refuse an exponent written with "+", so a large value is
    // shown as 1.5e6 rather than 1.5e+06, which would read back as 0.
    QString text = QString::number(value, 'g', 6);
    text.replace(QStringLiteral("e+"), QStringLiteral("e"));
    field->setText(text);
    // The caller's value is the one a refused entry falls back to.
    field->setLastAcceptedText(text);
}

// A result of 0 can mean either an entered zero or text that does not parse; callers cannot tell
// them apart.
double ReadValue(const RInputField* field)
{
    bool ok = false;
    const double value = field->validText().toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

CVibSpecSaveDialog::CVibSpecSaveDialog(double start, double end, double increment, const QString& directory,
                                       const QString& filter, QWidget* parent, const char* name, bool modal)
    : QFileDialog(parent, QString(), directory, filter)
{
    Init(start, end, increment, name, modal);
}

CVibSpecSaveDialog::CVibSpecSaveDialog(double start, double end, double increment, QWidget* parent,
                                       const char* name, bool modal)
    : QFileDialog(parent)
{
    Init(start, end, increment, name, modal);
}

void CVibSpecSaveDialog::Init(double start, double end, double increment, const char* name, bool modal)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    PrepareFileDialog(*this);
    setModal(modal);
    // AnyFile lets the user type the name of a file that does not exist yet.
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptSave);
    // The inquiry asks before overwriting.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    // The field pointers are null until this call, so it has to come before ShowValue().
    BuildRangeWidgets();
    ShowValue(m_first, start);
    ShowValue(m_last, end);
    ShowValue(m_step, increment);
}

void CVibSpecSaveDialog::BuildRangeWidgets()
{
    if (m_built)
        return;
    m_built = true;
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("option_frame"));
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(5);
    // Spare width goes to the labels in column 1, so each stays right beside its field.
    grid->setColumnStretch(1, 1);

    // Each row carries the address of the member that keeps its field, so the loop can set
    // m_first, m_last and m_step without naming them.
    struct Row
    {
        const char* warningLabel;
        const char* fieldName;
        const char* labelText;
        const char* labelName;
        RInputField** field;
    };
    const Row rows[] = {
        {"Start Boundary", "first", "Initial", "first_label", &m_first},
        {"End Boundary", "last", "Final", "last_label", &m_last},
        {"Increment", "step", "Stepsize", "step_label", &m_step},
    };
    for (int row = 0; row < 3; ++row) {
        // The "0.0" is only a starting text; Init() puts the caller's value over it.
        auto* field = new RInputField(QStringLiteral("0.0"), frame, 10, rows[row].warningLabel, rows[row].fieldName);
        field->setValidator(new RDoubleValidator(field));
        grid->addWidget(field, row, 0, Qt::AlignRight);
        auto* label = new QLabel(tr(rows[row].labelText), frame);
        label->setObjectName(QLatin1String(rows[row].labelName));
        grid->addWidget(label, row, 1, Qt::AlignLeft);
        *rows[row].field = field;
    }

    auto* range = new QWidget(this);
    auto* row = new QHBoxLayout(range);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("Range:"), range);
    label->setObjectName(QStringLiteral("option_label"));
    row->addWidget(label, 0, Qt::AlignTop);
    // Adding the frame to this layout makes range its parent in place of the dialog.
    row->addWidget(frame, 1);
    AddPanelRow(*this, range);
}

// Parsed at each call, so the result follows what the field holds at that moment.
double CVibSpecSaveDialog::StartBoundary() const
{
    return ReadValue(m_first);
}

double CVibSpecSaveDialog::EndBoundary() const
{
    return ReadValue(m_last);
}

// Can be 0, so a loop that steps by it needs a check first.
double CVibSpecSaveDialog::Increment() const
{
    return ReadValue(m_step);
}
