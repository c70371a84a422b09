#ifndef VELORIX_GRAPHICS_WIDGETS_GLPERIODICDIALOG_H
#define VELORIX_GRAPHICS_WIDGETS_GLPERIODICDIALOG_H

#include <QDialog>

class QListWidget;

// The element picker of the element colour editor: the elements 1 to 115,
// one per row by symbol; picking one announces its atomic number. The drawn
// periodic table is not built yet, so the picker is a plain list.
class CGLPeriodicDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int LastElement = 115;

    CGLPeriodicDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
        Qt::WindowFlags flags = {});

    QListWidget* ElementList() const { return m_List; }

public slots:
    void elementSelectedSlot(int atomicNumber);
    void CloseSlot();

signals:
    void elementSelected(int atomicNumber);

private:
    QListWidget* m_List = nullptr;
};

#endif
