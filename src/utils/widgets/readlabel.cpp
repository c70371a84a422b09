/*
 * Both constructors end in the text one, which sets the name and read-only state.
 */
#include "utils/widgets/readlabel.h"

JReadLabel::JReadLabel(QWidget* parent, const char* name)
    : JReadLabel(QString(), parent, name)
{
}

JReadLabel::JReadLabel(const QString& text, QWidget* parent, const char* name)
    : QLineEdit(text, parent)
{
    setObjectName(QLatin1String(name));
    setReadOnly(true);
}
