/*
 * Offers the stored calculation schemes in a combo box, framed by two fixed entries at the top and
 * one at the end that asks for more. LoadSchemes refills the box, and ActivatedSlot remembers the
 * last real choice in m_currentId and passes the chosen id on.
 */
#include "dialogs/korvaneschemebox.h"

#include "graphics/viewctrl.h"
#include "utils/persistentdata.h"

namespace {

const char* const MoreSchemes = "(More Schemes...)";

} // namespace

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
    // Without data the box is filled only if a molecule is active; otherwise it stays empty.
    if (!data) {
        CViewCtrl* views = ExistingViewCtrl();
        if (!views || !views->ActiveMolecule())
            return;
    }
    QStringList names = GlobalPersistentData()->GetDuvarSchemeNames(false);
    names.prepend(QStringLiteral("(Default Scheme)"));
    // Prepended last, so the unnamed scheme ends up at index 0 and is the one selected below.
    names.prepend(QStringLiteral("(Unnamed Scheme)"));
    names.append(QLatin1String(MoreSchemes));
    insertStringList(names, -1);
    m_currentId = 0;
    setCurrentIndex(0);
}

void CKorvaneSchemeBox::ActivatedSlot(int index)
{
    // Read before the selection is moved back, so the signal still carries the id of the entry
    // picked. setCurrentIndex does not emit activated, so this slot is not entered again.
    const int id = itemId(index);
    // The box never rests on the entry that only opens the scheme editor.
    if (currentText() == QLatin1String(MoreSchemes) || currentText() == QLatin1String("(&More Schemes...)"))
        setCurrentIndex(indexOfId(m_currentId));
    else
        m_currentId = id;
    emit ActivatedByIDSignal(id);
}
