#ifndef VELORIX_DIALOGS_DUVARDIALOGDATA_H
#define VELORIX_DIALOGS_DUVARDIALOGDATA_H

#include "dialogs/dialogdata.h"

class CLink0Data;

// The engine job description. For now only the default sections that the
// default calculation scheme is built from.
class CDuvarDialogData : public CDialogData
{
    Q_OBJECT

public:
    explicit CDuvarDialogData(QObject* parent = nullptr, const QString& name = QString());

    // The route, Link 0 data, title and additional input of the stored
    // default job. Until the stored job description exists these are the
    // new-job defaults: the checkpoint named after the input file, and empty
    // texts.
    static void GetDefaultSections(QString& route, CLink0Data& link0, QString& title, QString& additionalInput);
};

#endif
