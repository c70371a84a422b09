// The palettes of the fragment tools and the builder fragment that follows
// the current palette's pick, with the tool bar's fragment box.

#include "main/actions/builderaction.h"

#include "dialogs/builder/biofragdialog.h"
#include "dialogs/builder/customfragmentdialog.h"
#include "dialogs/builder/fragment.h"
#include "dialogs/builder/fragmentdialog.h"
#include "dialogs/builder/periodictable.h"
#include "dialogs/preferences/prefdata.h"
#include "main/app/gapp.h"
#include "utils/widgets/action.h"
#include "utils/widgets/combobox.h"

namespace {

Qt::WindowFlags PaletteWindowFlags()
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint;
    if (GlobalPrefData()->record.m_FragmentDialogsOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

// The fragment's label is the whole text of Select Fragment, on its button and
// in a menu alike, so an empty label leaves no text behind.
void SetActionText(QAction* action, const QString& text)
{
    // QAction answers an empty text with the icon text, and an empty icon text with the text. Both
    // are set, or the old label would show through when the new one is empty.
    action->setText(text);
    action->setIconText(text);
}

// Works for palette classes that share this constructor. The table path is joined to the data
// directory as it stands, so it must begin with a slash.
template <class Palette>
Palette* NewPalette(const char* tableFile, const char* name)
{
    return new Palette(GApp::AppDataDir() + QLatin1String(tableFile), GApp::NewHiddenParent(), name, false,
                       PaletteWindowFlags());
}

} // namespace

// Makes nothing, so it gives null for a palette not yet used. CustomTool gives null too, as its
// window is kept apart in m_CustomDialog.
CAbstractFragDialog* CBuilderAction::ExistingPalette(int tool) const
{
    switch (tool) {
    case BiologicalsTool:
        return m_BioPalette;
    case ElementsTool:
        return m_ElementPalette;
    case RgroupsTool:
        return m_RgroupPalette;
    case RingsTool:
        return m_RingPalette;
    default:
        return nullptr;
    }
}

// Null for a tool without a palette is a normal answer: SwitchTool passes it on to SetPalette,
// which then leaves no palette current. A palette deleted in the meantime is made again, since its
// QPointer is null.
CAbstractFragDialog* CBuilderAction::PaletteOf(int tool)
{
    if (CAbstractFragDialog* palette = ExistingPalette(tool))
        return palette;
    CAbstractFragDialog* palette = nullptr;
    switch (tool) {
    case BiologicalsTool:
        palette = m_BioPalette = NewPalette<RBioFragDialog>("/biofrags/biofrags.ftb", "bio_dialog");
        palette->setWindowTitle(tr("Biological Fragments"));
        break;
    case ElementsTool:
        palette = m_ElementPalette = NewPalette<CPeriodicTable>("/elements/elements.eftb", "element_dialog");
        palette->setWindowTitle(tr("Element Fragments"));
        break;
    case RgroupsTool:
        palette = m_RgroupPalette = NewPalette<CFragmentDialog>("/rgroups/rgroups.ftb", "rgroup_dialog");
        palette->setWindowTitle(tr("R-Group Fragments"));
        break;
    case RingsTool:
        palette = m_RingPalette = NewPalette<CFragmentDialog>("/rings/rings.ftb", "ring_dialog");
        palette->setWindowTitle(tr("Ring Fragments"));
        break;
    default:
        return nullptr;
    }
    // Reached only for a new palette, so the filter and the connection are set up once for each.
    palette->installEventFilter(this);
    connect(palette, &CAbstractFragDialog::fragmentChanged, this, &CBuilderAction::loadFragment);
    return palette;
}

QString CBuilderAction::FragmentKindName() const
{
    switch (m_CurrentTool) {
    case BiologicalsTool:
        return QStringLiteral("biological");
    case CustomTool:
        return QStringLiteral("custom");
    case ElementsTool:
        return QStringLiteral("element");
    case RgroupsTool:
        return QStringLiteral("rgroup");
    case RingsTool:
        return QStringLiteral("ring");
    default:
        return QString();
    }
}

// Copies the pick of the current source into the builder's fragment and onto the Select Fragment
// action, then refills the box. It runs when a palette reports a change and when ChangePalette
// switches the source. It reads the current source, whichever window sent the signal.
void CBuilderAction::loadFragment()
{
    TAction* showDialog = Action(ShowDialogTool);
    if (HasPalette()) {
        CAbstractFragDialog* palette = m_CurrentPalette;
        // Cannot be null when palette is, because HasPalette has just held.
        CCustomFragmentDialog* custom = palette ? nullptr : m_CustomDialog.data();
        // The custom window names a fragment with its group, and plainly as
        // its second name; it has no pictures.
        const QString name = palette ? palette->CurrentItemName() : custom->CurrentItemName(true);
        const QString shortName = palette ? name : custom->CurrentItemName(false);
        const QString description = palette ? palette->CurrentItemDescription() : custom->CurrentItemTitle();
        const QString file = palette ? palette->CurrentItemText() : custom->CurrentItemText();
        const QString label = palette ? palette->CurrentItemButtonText() : custom->CurrentItemLabel();
        const int element = palette ? palette->CurrentItemElement() : 0;
        const bool hasPicture = palette && palette->CurrentItemIsBitmap();
        const QPixmap picture = palette ? palette->CurrentItemPixmap() : QPixmap();

        CFragment* fragment = Fragment();
        // The kind comes from m_CurrentTool, which SwitchTool sets before it changes the palette;
        // the other order would give the fragment the kind of the tool just left.
        fragment->SetKind(FragmentKindName());
        fragment->SetName(name, shortName);
        fragment->SetDescription(description);
        fragment->SetFileName(file);
        fragment->SetElement(element);
        showDialog->setToolTip(name);
        if (hasPicture) {
            fragment->SetPixmap(picture);
            showDialog->setIcon(QIcon(picture));
        } else {
            // A null label becomes an empty string, so the fragment and the action both get a text
            // that is empty but not null.
            const QString text = label.isNull() ? QStringLiteral("") : label;
            fragment->SetPixmap(QPixmap());
            fragment->SetLabel(text);
            // A text fragment shows its label, not the last picture.
            showDialog->setIcon(QIcon());
            SetActionText(showDialog, text);
        }
        // Must be done before ChangePalette calls ShowDialog, which returns at once while this
        // action is disabled.
        showDialog->setEnabled(true);
        emit fragmentChanged();
    } else {
        // With no source the action is blanked and disabled, but the builder's fragment keeps its
        // last content.
        showDialog->setToolTip(tr("Select Fragment"));
        SetActionText(showDialog, QString());
        showDialog->setIcon(QIcon());
        showDialog->setEnabled(false);
    }
    LoadFragmentBoxSlot();
}

void CBuilderAction::LoadFragmentBoxSlot()
{
    TComboBox* box = m_FragmentComboBox;
    if (!box)
        return;
    // Cleared before the palette test, so the old names also go when no palette is current.
    box->clear();
    // A palette can become current without a refresh (no molecule is there to
    // ask for one), so the box follows here as well as in Update.
    box->setEnabled(EditingAllowed() && HasPalette());
    CAbstractFragDialog* palette = m_CurrentPalette;
    if (!HasPalette())
        return;
    // The names go in by the source's own order, because FragmentSlot hands the row number
    // straight back to it as the item to pick.
    box->insertStringList(palette ? palette->ItemNames() : m_CustomDialog->ItemNames());
    CFragment* fragment = Fragment();
    // Biological items are listed by their labels.
    int index = palette && palette == m_BioPalette ? -1 : box->findText(fragment->GetName(), Qt::MatchExactly);
    if (index < 0)
        index = box->findText(fragment->GetLabel(), Qt::MatchExactly);
    box->setCurrentIndex(index);
}

// Serves both the box and the Fragment submenu; item is the position in the source's list of
// names. The fragment is not touched here: it follows when the source reports its new pick to
// loadFragment.
void CBuilderAction::FragmentSlot(int item)
{
    if (!EditingAllowed())
        return;
    if (m_CurrentPalette)
        m_CurrentPalette->SelectItem(item);
    else if (CustomPaletteCurrent())
        m_CustomDialog->SelectFragment(item);
}
