/*
 * A plain widget that keeps the engine kind, the requested scheme index and the Korvane setup
 * pointer and counts show requests; the current index it reports stays -1 whatever was requested.
 */
#include "dialogs/schemedialog.h"

#include "dialogs/duvardialogdata.h"

CSchemeDialog::CSchemeDialog(int engineKind, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_engineKind(engineKind)
{
    setObjectName(QLatin1String(name));
}

void CSchemeDialog::Reload() {}

int CSchemeDialog::CurrentSchemeIndex() const
{
    // Without a tree there is no selection to report.
    return -1;
}

void CSchemeDialog::SetCurrentSchemeIndex(int index)
{
    m_requestedIndex = index;
}

void CSchemeDialog::ShowWithSetupData(COrlexDialogData*, CDuvarDialogData* korvaneData)
{
    ++m_showRequests;
    m_korvaneData = korvaneData;
}
