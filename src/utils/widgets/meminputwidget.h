#ifndef VELORIX_UTILS_WIDGETS_MEMINPUTWIDGET_H
#define VELORIX_UTILS_WIDGETS_MEMINPUTWIDGET_H

#include <QWidget>

class RInputField;
class TComboBox;

// A memory size as a number above 0 and a unit (words, KB, KW, MB, MW, GB,
// GW), read and written as the engine's memory text such as '2000MB'.
class CMemInputWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CMemInputWidget(QWidget* parent = nullptr, const char* name = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags());

    void setValue(int value);
    // The number in the field; an unreadable one is reported on the debug
    // output and returned as read.
    int value() const;
    void setUnit(int index);
    int unit() const;
    // Shows the number and unit of a memory text; false, changing nothing,
    // when the text does not read.
    bool setMemString(const QString& text);
    QString memString() const;

    RInputField* numberField() const { return m_number; }
    TComboBox* unitCombo() const { return m_units; }

public slots:
    void ChangedSlot();

signals:
    void inputmem_changed();

private:
    void buildWidgets();

    bool m_built = false;
    int m_spacing = 5;
    RInputField* m_number = nullptr;
    TComboBox* m_units = nullptr;
};

// Reads a memory text: the unit (0 words, 1 KB, 2 KW, 3 MB, 4 MW, 5 GB, 6 GW;
// letter case ignored) and the number; false when the number does not read.
bool ParseMemString(QString text, int& value, int& unit);
// The memory text of a number and unit ('2000MB'; a number of words alone);
// a null string, reported on the debug output, for a number not above 0 or an
// unknown unit.
QString MemString(int value, int unit);
bool IsValidMemString(const QString& text);

#endif
