#ifndef VELORIX_DIALOGS_SCHEMES_DUVARSUMDIALOG_H
#define VELORIX_DIALOGS_SCHEMES_DUVARSUMDIALOG_H

#include "dialogs/schemes/sumdialog.h"

class CDuvarResultData;

// The Korvane calculation summary: the summary window's rows made from the
// engine's result record of the bound molecule: the job title, file name and
// type, the job's kind, method, basis set, charge and spin, energy, gradient,
// imaginary frequencies, dipole, point group and the CPU time.
class CDuvarSumDialog : public CSumDialog
{
    Q_OBJECT

public:
    CDuvarSumDialog(QWidget* parent, const char* name);

    void SetResultData() override;
    void BuildSummary() override;
    CDuvarResultData* ResultData() const { return m_resultData; }

public slots:
    // The caption is the text followed by "Korvane Calculation Summary";
    // the window group passes its common caption here by name.
    void setCaption(const QString& text);

private:
    CDuvarResultData* m_resultData = nullptr; // the bound molecule's, not owned
};

#endif
