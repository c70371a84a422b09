/*
 * Converts between memory texts such as '2000MB' and a number with a unit index, and shows that
 * pair as a number field beside a unit combo. One numbering runs through both name tables, the
 * combo rows and the parsed unit, so a combo row serves directly as the unit. setMemString parses
 * a text and fills both controls, while memString reads them back through value and unit. A change
 * reported by either control leaves as the same inputmem_changed signal.
 */
#include "utils/widgets/meminputwidget.h"

#include "utils/core/trace.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QBoxLayout>

#include <limits>

namespace {

constexpr int MemUnitCount = 7;
// The unit names of the memory texts, indexed like the unit combo; a plain
// number counts in words.
const char* const MemUnitNames[MemUnitCount] = {"", "KB", "KW", "MB", "MW", "GB", "GW"};
const char* const MemUnitItems[MemUnitCount] = {"words", "KB", "KW", "MB", "MW", "GB", "GW"};

} // namespace

// Strips each unit name it finds and reads the rest as a decimal: '2000mb' matches index 3, leaves
// '2000' and yields value 2000, unit 3.
bool ParseMemString(QString text, int& value, int& unit)
{
    unit = 0;
    value = -1;
    for (int index = 1; index < MemUnitCount; ++index) {
        const QString name = QLatin1String(MemUnitNames[index]);
        if (text.contains(name, Qt::CaseInsensitive)) {
            unit = index;
            text.remove(name, Qt::CaseInsensitive);
        }
    }
    bool ok = false;
    // On failure toInt returns 0, so value ends as 0 while unit keeps what was matched.
    value = text.toInt(&ok, 10);
    return ok;
}

QString MemString(int value, int unit)
{
    // A unit of -1, which the combo gives when no row is current, is also turned away here, before
    // it can index the table.
    if (value <= 0 || unit < 0 || unit >= MemUnitCount) {
        qCDebug(VelorixTrace, "Invalid data detected in MemString %d, %d", value, unit);
        return QString();
    }
    return QString::number(value) + QLatin1String(MemUnitNames[unit]);
}

bool IsValidMemString(const QString& text)
{
    int value = 0;
    int unit = 0;
    return ParseMemString(text, value, unit);
}

CMemInputWidget::CMemInputWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(QLatin1String(name));
    buildWidgets();
}

void CMemInputWidget::buildWidgets()
{
    // Each run creates new controls, so a second one would duplicate them.
    if (m_built)
        return;
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("main_layout"));
    mainLayout->setContentsMargins(m_spacing, m_spacing, m_spacing, m_spacing);
    mainLayout->setSpacing(m_spacing);
    auto* row = new QHBoxLayout;
    mainLayout->addLayout(row);

    m_number = new RInputField(QStringLiteral("100"), this, 10, "MaxDisk field", "mem_input_inputfield");
    m_number->setValidator(
        new RIntValidator(m_number, 0, std::numeric_limits<int>::max(), false, true, "mem_input_validator"));
    m_units = new TComboBox(this, "mem_input_units_tcombobox");
    for (int index = 0; index < MemUnitCount; ++index)
        m_units->insertItem(QLatin1String(MemUnitItems[index]), index);
    row->addWidget(m_number);
    row->addWidget(m_units);
    row->addStretch(1);

    connect(m_number, &RInputField::textUpdated, this, &CMemInputWidget::ChangedSlot);
    // textActivated fires when the user picks a row, not when code changes the current one.
    connect(m_units, &QComboBox::textActivated, this, &CMemInputWidget::ChangedSlot);
    m_built = true;
}

void CMemInputWidget::ChangedSlot()
{
    emit inputmem_changed();
}

void CMemInputWidget::setValue(int value)
{
    m_number->setText(QString::number(value));
}

int CMemInputWidget::value() const
{
    bool ok = false;
    const int value = m_number->text().toInt(&ok, 10);
    // Unreadable text arrives as 0, which memString then turns into a null string.
    if (!ok)
        qCDebug(VelorixTrace, "Invalid value detected in CMemInputWidget %d", value);
    return value;
}

void CMemInputWidget::setUnit(int index)
{
    m_units->setCurrentItem(index);
}

int CMemInputWidget::unit() const
{
    return m_units->currentIndex();
}

bool CMemInputWidget::setMemString(const QString& text)
{
    int value = 0;
    int unit = 0;
    if (!ParseMemString(text, value, unit))
        return false;
    setValue(value);
    m_units->setCurrentItem(unit);
    return true;
}

QString CMemInputWidget::memString() const
{
    return MemString(value(), unit());
}
