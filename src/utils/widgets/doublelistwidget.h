#ifndef VELORIX_UTILS_WIDGETS_DOUBLELISTWIDGET_H
#define VELORIX_UTILS_WIDGETS_DOUBLELISTWIDGET_H

#include <QList>
#include <QWidget>

#include <vector>

class QListWidget;
class QToolButton;
class RDoubleValidator;
class RInputField;

// An editor of a sorted list of distinct real numbers: an entry field, Add
// and Delete buttons and the list, one entry per value in the same order.
class RDoubleListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RDoubleListWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // The entry field's validator, through which the owner sets bounds.
    RDoubleValidator* validator() const { return m_validator; }

    void addValue(double value);
    void addValues(const QList<double>& values);
    // Replace all values.
    void setValue(double value);
    void setValues(const QList<double>& values);
    const std::vector<double>& values() const { return m_values; }
    void fillList();

    RInputField* entryField() const { return m_entry; }
    QListWidget* listBox() const { return m_list; }
    QToolButton* addButton() const { return m_add; }
    QToolButton* deleteButton() const { return m_delete; }

public slots:
    void AddSlot();
    void DeleteSlot();
    void UpdateCurrentSlot();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    std::vector<double> m_values; // ascending, no two equal
    RInputField* m_entry = nullptr;
    RDoubleValidator* m_validator = nullptr;
    QListWidget* m_list = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_delete = nullptr;
};

#endif
