#ifndef VELORIX_DIALOGS_SCHEMES_ORLEXSUMDIALOG_H
#define VELORIX_DIALOGS_SCHEMES_ORLEXSUMDIALOG_H

#include "dialogs/schemes/sumdialog.h"

class COrlexResultData;

// The Orlex calculation summary: the summary window's rows made from the
// engine's result record of the bound molecule: title and comment, file name
// and type, job type, model, charge and spin, heat of formation, gradient,
// constrained coordinates and unstable modes, dipole, point group, energies,
// ionization potential, weight, times and the solvation values. The Orlex
// support is switched off in this configuration: making the window reports
// that, and then it works all the same.
class COrlexSumDialog : public CSumDialog
{
    Q_OBJECT

public:
    COrlexSumDialog(QWidget* parent, const char* name);

    void SetResultData() override;
    void BuildSummary() override;
    COrlexResultData* ResultData() const { return m_resultData; }

public slots:
    // The caption is the text followed by "Orlex Calculation Summary"; the
    // window group passes its common caption here by name.
    void setCaption(const QString& text);

private:
    COrlexResultData* m_resultData = nullptr; // the bound molecule's, not owned
};

#endif
