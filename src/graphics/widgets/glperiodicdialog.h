#ifndef VELORIX_GRAPHICS_WIDGETS_GLPERIODICDIALOG_H
#define VELORIX_GRAPHICS_WIDGETS_GLPERIODICDIALOG_H

#include <QDialog>

class CGLPeriodicTable;
class QFrame;
class QStatusBar;

// The element picker of the element colour editor: the drawn periodic table
// with a status bar naming the element under the pointer; a click announces
// the element's atomic number. Owned by the preferences dialog.
class CGLPeriodicDialog : public QDialog
{
    Q_OBJECT

public:
    CGLPeriodicDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
        Qt::WindowFlags flags = {});

    // Shows the dialog with its table and status bar.
    void show();

    CGLPeriodicTable* Table() const { return m_Table; }
    QStatusBar* StatusBar() const { return m_StatusBar; }

public slots:
    void setMessageSlot(int atomicNumber);
    void elementSelectedSlot(int atomicNumber);
    void CloseSlot();

signals:
    void elementSelected(int atomicNumber);

private:
    QFrame* m_Frame = nullptr;
    CGLPeriodicTable* m_Table = nullptr;
    QStatusBar* m_StatusBar = nullptr;
};

#endif
