#ifndef VELORIX_UTILS_WIDGETS_READLABEL_H
#define VELORIX_UTILS_WIDGETS_READLABEL_H

#include <QLineEdit>

// A read-only text field: shows a value that the user can select and copy but
// not change. Owned by its parent widget.
class JReadLabel : public QLineEdit
{
    Q_OBJECT

public:
    explicit JReadLabel(QWidget* parent = nullptr, const char* name = nullptr);
    JReadLabel(const QString& text, QWidget* parent = nullptr, const char* name = nullptr);
};

#endif
