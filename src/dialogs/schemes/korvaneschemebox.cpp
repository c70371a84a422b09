#include "dialogs/schemes/korvaneschemebox.h"

#include "dialogs/schemes/korvaneschemesections.h"
#include "dialogs/setup/duvardialogdata.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/molecule/molecule.h"

namespace {

const char* const MoreSchemes = "(More Schemes...)";

} // namespace

CDuvarDialogData* ActiveKorvaneSetup()
{
    CViewCtrl* views = ExistingViewCtrl();
    CMolecule* molecule = views ? views->ActiveMolecule() : nullptr;
    return molecule ? molecule->GetDuvarDialogData() : nullptr;
}

int RestingSchemeId(const CDuvarDialogData* data, int entryCount)
{
    // Without matching setups, the scheme last applied to the setup is the
    // one it shows; "(More Schemes...)" (the last entry) is never one.
    const int index = data ? data->SchemeIndex() : -1;
    return index >= 0 && index < entryCount - 1 ? index : 0;
}

CKorvaneSchemeBox::CKorvaneSchemeBox(QWidget* parent)
    : TComboBox(false, parent)
{
    // Wide enough for a typical scheme name whatever the box holds.
    insertItem(QStringLiteral("01234567890123456789"));
    setMinimumWidth(sizeHint().width());
    clear();
    setToolTip(QStringLiteral("Korvane Calculation Scheme"));
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &CKorvaneSchemeBox::ActivatedSlot);
}

void CKorvaneSchemeBox::LoadSchemes(CDuvarDialogData* data)
{
    clear();
    if (!data)
        data = ActiveKorvaneSetup();
    if (!data)
        return;
    QStringList names = KorvaneSchemeIdNames();
    names.append(QLatin1String(MoreSchemes));
    insertStringList(names, -1);
    m_currentId = RestingSchemeId(data, names.size());
    setCurrentIndex(indexOfId(m_currentId));
    // The setup's own settings are chosen only by changing them.
    setSelectable(0, m_currentId == 0);
}

void CKorvaneSchemeBox::SetCurrentId(int id)
{
    const int index = indexOfId(id);
    if (index < 0)
        return;
    m_currentId = id;
    setCurrentIndex(index);
}

void CKorvaneSchemeBox::ActivatedSlot(int index)
{
    const int id = itemId(index);
    // The box never rests on the entry that only opens the scheme editor.
    if (currentText() == QLatin1String(MoreSchemes) || currentText() == QLatin1String("(&More Schemes...)"))
        setCurrentIndex(indexOfId(m_currentId));
    else
        m_currentId = id;
    emit ActivatedByIDSignal(id);
}
