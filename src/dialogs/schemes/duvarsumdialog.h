#ifndef VELORIX_DIALOGS_SCHEMES_DUVARSUMDIALOG_H
#define VELORIX_DIALOGS_SCHEMES_DUVARSUMDIALOG_H

#include "dialogs/schemes/sumdialog.h"

class CDuvarResultData;

// The Korvane calculation summary: the summary window's rows made from the
// engine's result record of the bound molecule. So far it lists the job
// title, the file name and the file type.
class CDuvarSumDialog : public CSumDialog
{
    Q_OBJECT

public:
    CDuvarSumDialog(QWidget* parent, const char* name);

    void SetResultData() override;
    void BuildSummary() override;
    CDuvarResultData* ResultData() const { return m_resultData; }

public slots:
    // The caption is the text followed by "Korvane Calculation Summary".
    void setCaption(const QString& text);

private:
    CDuvarResultData* m_resultData = nullptr; // the bound molecule's, not owned
};

#endif
