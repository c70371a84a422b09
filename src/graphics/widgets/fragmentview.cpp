/*
 * Shows the builder's fragment in a small 3-D view and lets a click choose its hot atom.
 * DrawMolecule installs the fragment, and HandleClick turns a picked atom into a change of the hot
 * atom or of the automatic selection setting in the shared builder data. AutomaticHotAtom combines
 * that setting with the builder's tool, and its result decides whether the hot atom is marked
 * after a click, a data change or a new fragment.
 */
#include "graphics/widgets/fragmentview.h"

#include "dialogs/builder/builderdata.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/displaydata.h"
#include "main/actions/builderaction.h"
#include "main/window/windowplacement.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/listview.h"

#include <QApplication>
#include <QPalette>

CFragmentView::CFragmentView(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CGLViewWidget(parent, name, flags)
{
    SetPreview(true);
    if (CDisplayData* data = GetDisplayData()) {
        data->m_ShowHydrogens = true;
        data->NotifyChanged();
        data->m_ShowDummies = true;
        data->NotifyChanged();
        data->m_ShowBonds = true;
        data->NotifyChanged();
        data->m_SphereScale = 0.5;
        data->NotifyChanged();
        data->m_HighStyle = 1;
        data->NotifyChanged();
        data->m_BackgroundColor = QApplication::palette().color(QPalette::Active, QPalette::Dark);
        data->NotifyChanged();
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// A negative preference means no stored size, and that side alone becomes a fifth of the available
// desktop: a width of 1920 gives 384.
QSize CFragmentView::sizeHint() const
{
    const CPrefRecord& preferences = GlobalPrefData()->record;
    int width = preferences.m_ViewWidth;
    int height = preferences.m_ViewHeight;
    if (width < 0 || height < 0) {
        const QRect desktop = DesktopAvailableRect();
        if (width < 0)
            width = desktop.width() / 5;
        if (height < 0)
            height = desktop.height() / 5;
    }
    return QSize(width, height);
}

QSize CFragmentView::minimumSizeHint() const
{
    QSize size = CGLViewWidget::minimumSizeHint();
    size.setHeight(10);
    return size;
}

// The old data is disconnected first, so its later changes no longer redraw this view. Setting the
// same data again only refreshes, without doubling the connections.
void CFragmentView::SetBuilderData(CBuilderData* data)
{
    if (data != m_BuilderData) {
        if (m_BuilderData)
            disconnect(m_BuilderData.data(), nullptr, this, nullptr);
        m_BuilderData = data;
        if (data) {
            connect(data, &CBuilderData::dataChanged, this, &CFragmentView::BuilderDataChangedSlot);
            connect(data, &QObject::destroyed, this, &CFragmentView::BuilderDataDestroyedSlot);
        }
    }
    Refresh(true);
}

bool CFragmentView::BiologicalMode() const
{
    return m_Builder && m_Builder->CurrentTool() == CBuilderAction::BiologicalsTool;
}

bool CFragmentView::AutomaticHotAtom() const
{
    return m_BuilderData && m_BuilderData->m_AutoSelectHotAtom
           && (BiologicalMode() || m_BuilderData->m_AutoSelectHotAtomMode == 1);
}

void CFragmentView::UpdateHotAtomMarks()
{
    if (CMolecule* m = Molecule())
        m->GetAtomList()->UpdateHotAtomMarks(!AutomaticHotAtom());
}

// Null is accepted and leaves the view without a molecule. The hot-atom action is set here because
// HandleClick ignores clicks in another action mode.
void CFragmentView::DrawMolecule(CMolecule* newMolecule)
{
    if (newMolecule) {
        newMolecule->SetAction(CMolecule::HotAtomAction, true);
        newMolecule->GetAtomList()->UpdateHotAtomMarks(!AutomaticHotAtom());
    }
    makeCurrent();
    // Indices 0, 5, 10 and 15 are the diagonal of the 4x4 matrix, so each fragment starts
    // unrotated.
    for (int k = 0; k < 16; ++k)
        modelView[k] = (k % 5 == 0) ? 1.0 : 0.0;
    SetMolecule(newMolecule);
    SetPreview(true);
    Refresh(true);
}

void CFragmentView::BuilderDataChangedSlot()
{
    if (!Molecule() || !m_BuilderData)
        return;
    UpdateHotAtomMarks();
    Refresh(true);
}

void CFragmentView::BuilderDataDestroyedSlot()
{
    m_BuilderData = nullptr;
    Refresh(true);
}

// False means the click was not meant for this view; a click that misses the atoms still returns
// true. Clicking the current hot atom turns automatic selection on, and outside biological mode
// also sets mode 1, which AutomaticHotAtom requires there. Clicking another atom makes it the hot
// atom and turns automatic selection off.
bool CFragmentView::HandleClick(int x, int y, int buttonState)
{
    CMolecule* m = Molecule();
    if (!m || !(buttonState & LeftButtonCode) || m->CurrentActionMode() != CMolecule::HotAtomAction)
        return false;
    Pick(x, y, pickSize);
    const CGLHit hit = Hit(0);
    if (hit.IsNull())
        return true;
    CAtomList* atoms = m->GetAtomList();
    const int tag = hit.AtomTag();
    CAtom* atom = tag > 0 && tag <= atoms->Count() ? atoms->AtomByTag(tag) : nullptr;
    if (!atom || atom->Tag() != tag)
        return true;
    CBuilderData* data = m_BuilderData.data();
    if (atom->HasFlag(CAtom::HotAtomFlag)) {
        if (data && !data->m_AutoSelectHotAtom) {
            data->m_AutoSelectHotAtom = true;
            data->NotifyChanged();
        }
        if (data && !BiologicalMode() && data->m_AutoSelectHotAtomMode != 1) {
            data->m_AutoSelectHotAtomMode = 1;
            data->NotifyChanged();
        }
    } else {
        atoms->SetHotAtomByTag(tag);
        if (data && data->m_AutoSelectHotAtom) {
            data->m_AutoSelectHotAtom = false;
            data->NotifyChanged();
        }
    }
    // Done here as well, because a click may change the hot atom without changing a builder
    // setting.
    UpdateHotAtomMarks();
    Refresh(true);
    return true;
}
