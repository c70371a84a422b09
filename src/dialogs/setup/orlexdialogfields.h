#ifndef VELORIX_DIALOGS_SETUP_ORLEXDIALOGFIELDS_H
#define VELORIX_DIALOGS_SETUP_ORLEXDIALOGFIELDS_H

#include <QString>
#include <QStringList>

class QCheckBox;
class QWidget;
class RInputField;
class TComboBox;

// Builders of the second engine's setup pages: read-only lists whose stored
// index is the item position, and number fields with their range.
TComboBox* OrlexList(
    QWidget* parent, const char* name, const QStringList& items, const QString& whatsThis = QString());
RInputField* OrlexIntField(QWidget* parent, const char* name, const QString& text, int width,
    const char* label, int bottom, int top, bool bottomInclusive = true, const char* validatorName = nullptr);
// A real field; a bottom or top that is infinite leaves that side open.
RInputField* OrlexRealField(QWidget* parent, const char* name, const QString& text, int width,
    const char* label, double bottom, double top, bool bottomInclusive = true,
    const char* validatorName = nullptr);
QCheckBox* OrlexCheckBox(
    QWidget* parent, const char* name, const QString& text, const QString& whatsThis = QString());

#endif
