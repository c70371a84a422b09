#ifndef VELORIX_UTILS_WIDGETS_COMBOWIDGET_H
#define VELORIX_UTILS_WIDGETS_COMBOWIDGET_H

#include <QFrame>

class QLabel;
class QStackedWidget;
class TComboBox;

// A frame with a label and a combo box above a stack of pages: choosing an
// entry raises the page of the same index. Showing the frame selects the
// first entry.
class TComboWidget : public QFrame
{
    Q_OBJECT

public:
    explicit TComboWidget(const QString& label = QString(), QWidget* parent = nullptr,
                          const char* name = nullptr);

    // Adds a page whose entry in the combo box reads label.
    void addPage(QWidget* page, const QString& label);
    QWidget* currentWidget() const;
    TComboBox* comboBox() const { return m_combo; }

signals:
    void CurrentWidgetChanged(QWidget* page);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void raisePage(int index);

    QLabel* m_label;
    TComboBox* m_combo;
    QStackedWidget* m_pages;
};

#endif
