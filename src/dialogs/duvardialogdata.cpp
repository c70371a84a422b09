#include "dialogs/duvardialogdata.h"

#include "dialogs/link0data.h"

CDuvarDialogData::CDuvarDialogData(QObject* parent, const QString& name)
    : CDialogData(parent, name)
{
}

void CDuvarDialogData::GetDefaultSections(QString& route, CLink0Data& link0, QString& title, QString& additionalInput)
{
    route.clear();
    link0.SetLink0String(QStringLiteral("%chk={parent file name}.chk"));
    title.clear();
    additionalInput.clear();
}
