/*
 * Names a job description and picks its message signal; zero or negative numbers are dropped.
 */
#include "dialogs/setup/dialogdata.h"

CDialogData::CDialogData(QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
}

void CDialogData::Message(const QString& text, int number)
{
    if (number > 0)
        emit message(text, number);
    else
        emit message(text);
}
