// The Display Format, Icons and Window Behavior pages of the preferences
// dialog: the default display settings of new views, the icon sizes and
// which windows stay above the main window.

#include "dialogs/preferences/prefdialog.h"
#include "dialogs/preferences/vfwidget.h"
#include "graphics/view/displaydata.h"
#include "icons/iconfactory.h"
#include "main/app/product.h"
#include "utils/core/messagebox.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>

namespace {

// One of the three icon rows: 32, 24 and 16 pixels, under their size codes.
QButtonGroup* NewIconRow(QFrame* frame, QVBoxLayout* layout, const QString& title, const char* boxName,
    const char* prefix, const char* groupName)
{
    // The box is parented to the frame, and the row layout, button group and radio buttons hang
    // off the box, so Qt deletes the whole row together with the page.
    auto* box = new QGroupBox(title, frame);
    box->setObjectName(QLatin1String(boxName));
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(QLatin1String(groupName));
    group->setExclusive(true);
    // Listed from left to right as shown. The suffix completes the object name: prefix "menu" with
    // suffix "32" gives "menu32".
    const struct
    {
        int code;
        const char* suffix;
    } sizes[] = { { 2, "32" }, { 1, "24" }, { 0, "16" } };
    for (const auto& size : sizes) {
        auto* button = new QRadioButton(box);
        button->setObjectName(QLatin1String(prefix) + QLatin1String(size.suffix));
        const QPixmap picture
            = GlobalIconFactory()->findPixmap(size.code, QStringLiteral("custom"), IconFactory::Normal);
        button->setIcon(QIcon(picture));
        // Without this the button would shrink the larger pictures to the style's default icon
        // size, and the three choices could look alike.
        button->setIconSize(picture.size());
        // The size code doubles as the button id, so SelectIconSize can look a button up by code
        // and ReadIconSize gets the code straight from checkedId().
        group->addButton(button, size.code);
        row->addWidget(button);
    }
    layout->addWidget(box);
    return group;
}

// Selects the button of a size code; a code without a button (48 pixels)
// selects none. A code the icon store does not know is drawn at 16 pixels,
// and is shown so.
void SelectIconSize(QButtonGroup* group, int code)
{
    // Code 7 becomes 0 and selects the 16 pixel button. Code 3 passes this test but has no button,
    // so it goes on to the clearing loop below.
    if (code < 0 || code > 3)
        code = 0;
    QAbstractButton* button = group->button(code);
    if (button) {
        button->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // row is cleared and restored afterwards.
    group->setExclusive(false);
    for (QAbstractButton* each : group->buttons())
        each->setChecked(false);
    group->setExclusive(true);
}

// The selected button's size code; the stored code stays while none is
// selected.
void ReadIconSize(const QButtonGroup* group, int& code)
{
    // checkedId() is -1 when no button is checked. A stored 3 therefore survives loading and
    // applying until the user picks a size.
    const int selected = group->checkedId();
    if (selected >= 0)
        code = selected;
}

// A box built with shown set to false still exists and holds a state, so LoadWindowPage and
// ApplyWindowPage carry its setting through unchanged without the user seeing it.
QCheckBox* NewWindowBox(QFrame* frame, QVBoxLayout* layout, const QString& text, const char* name, bool shown)
{
    auto* box = new QCheckBox(text, frame);
    box->setObjectName(QLatin1String(name));
    layout->addWidget(box);
    // An explicit hide() on a child lasts when the parent page is shown later, and the layout
    // leaves no gap for the box.
    if (!shown)
        box->hide();
    return box;
}

} // namespace

void CPrefDialog::BuildDisplayFormatPage(QFrame* frame)
{
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName(QStringLiteral("dformat_layout"));
    layout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    layout->setSpacing(m_Spacing);
    // Without a working copy the widget is built on a null display pointer.
    CDisplayData* display = m_WorkingCopy ? m_WorkingCopy->GetDisplayData() : nullptr;
    m_ViewFormat = new CVFWidget(0, display, frame, "vfw");
    m_ViewFormat->alwaysShowTransparent = true;
    // The stretch factor hands spare height on the page to the widget.
    layout->addWidget(m_ViewFormat, 1);
}

void CPrefDialog::LoadDisplayFormatPage()
{
    if (m_ViewFormat)
        m_ViewFormat->ResetSnapshot();
}

// ApplyChanges has to run first, so that the settings passed to CopyFrom already contain the
// user's edits. With no widget built there is nothing to apply.
void CPrefDialog::ApplyDisplayFormatPage()
{
    if (!m_ViewFormat)
        return;
    m_ViewFormat->ApplyChanges();
    // The widget edits these very settings: the copy only announces them.
    m_WorkingCopy->GetDisplayData()->CopyFrom(m_ViewFormat->DisplayData());
}

// Each row has its own button group, so picking a menu size leaves the tool bar and palette
// choices alone.
void CPrefDialog::BuildIconsPage(QFrame* frame)
{
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName(QStringLiteral("icon_layout"));
    layout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    layout->setSpacing(m_Spacing);
    m_MenuIconGroup
        = NewIconRow(frame, layout, tr("&Menu Icons:"), "menu_icon_box", "menu", "menu_icon_group");
    m_ToolIconGroup
        = NewIconRow(frame, layout, tr("&Tool Bar Icons:"), "tool_icon_box", "tool", "tool_icon_group");
    m_PaletteIconGroup = NewIconRow(
        frame, layout, tr("&Palette Icons:"), "palette_icon_box", "palette", "palette_icon_group");
    layout->addStretch();
}

// Expects BuildIconsPage to have made the three groups and a working copy to exist, as neither is
// tested here. ApplyIconsPage relies on the same.
void CPrefDialog::LoadIconsPage()
{
    const CPrefRecord& r = m_WorkingCopy->record;
    SelectIconSize(m_MenuIconGroup, r.m_MenuIconSize);
    SelectIconSize(m_ToolIconGroup, r.m_ToolIconSize);
    SelectIconSize(m_PaletteIconGroup, r.m_PaletteIconSize);
}

void CPrefDialog::ApplyIconsPage()
{
    CPrefRecord& r = m_WorkingCopy->record;
    ReadIconSize(m_MenuIconGroup, r.m_MenuIconSize);
    ReadIconSize(m_ToolIconGroup, r.m_ToolIconSize);
    ReadIconSize(m_PaletteIconGroup, r.m_PaletteIconSize);
}

// The application window and fragment dialog boxes are built hidden; the other four are offered to
// the user.
void CPrefDialog::BuildWindowPage(QFrame* frame)
{
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName(QStringLiteral("win_layout"));
    layout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    layout->setSpacing(m_Spacing);
    m_ViewDialogsOnTop
        = NewWindowBox(frame, layout, tr("View Dialogs Stay on Top"), "viewdialogs_on_top", true);
    m_MoleculeDialogsOnTop
        = NewWindowBox(frame, layout, tr("Molecule Dialogs Stay on Top"), "moleculedialogs_on_top", true);
    m_BuilderOnTop = NewWindowBox(frame, layout, tr("Builder Dialog Stays on Top"), "builder_on_top", true);
    m_AppOnTop = NewWindowBox(frame, layout, tr("Application Window Stays on Top"), "app_on_top", false);
    m_FragmentDialogsOnTop
        = NewWindowBox(frame, layout, tr("Fragment Dialogs Stay on Top"), "fragmentdialogs_on_top", false);
    m_NewWindowOnStartup
        = NewWindowBox(frame, layout, tr("New View Window on Startup"), "open_new_window_on_startup", true);
    layout->addStretch();
}

void CPrefDialog::LoadWindowPage()
{
    const CPrefRecord& r = m_WorkingCopy->record;
    m_ViewDialogsOnTop->setChecked(r.m_ViewDialogsOnTop);
    m_MoleculeDialogsOnTop->setChecked(r.m_MoleculeDialogsOnTop);
    m_BuilderOnTop->setChecked(r.m_BuilderOnTop);
    m_AppOnTop->setChecked(r.m_AppOnTop);
    m_FragmentDialogsOnTop->setChecked(r.m_FragmentDialogsOnTop);
    m_NewWindowOnStartup->setChecked(r.m_NewWindowOnStartup);
}

void CPrefDialog::ApplyWindowPage()
{
    CPrefRecord& r = m_WorkingCopy->record;
    // Windows read their stay-on-top flag when they are made.
    const bool needsRestart = r.m_AppOnTop != m_AppOnTop->isChecked()
        || r.m_BuilderOnTop != m_BuilderOnTop->isChecked()
        || r.m_FragmentDialogsOnTop != m_FragmentDialogsOnTop->isChecked()
        || r.m_ViewDialogsOnTop != m_ViewDialogsOnTop->isChecked()
        || r.m_MoleculeDialogsOnTop != m_MoleculeDialogsOnTop->isChecked();
    // These writes must stay below the comparison. Once the record holds the new states, the two
    // sides would be equal and the restart message would not appear.
    r.m_ViewDialogsOnTop = m_ViewDialogsOnTop->isChecked();
    r.m_MoleculeDialogsOnTop = m_MoleculeDialogsOnTop->isChecked();
    r.m_BuilderOnTop = m_BuilderOnTop->isChecked();
    r.m_AppOnTop = m_AppOnTop->isChecked();
    r.m_FragmentDialogsOnTop = m_FragmentDialogsOnTop->isChecked();
    r.m_NewWindowOnStartup = m_NewWindowOnStartup->isChecked();
    // The record is already updated here, so applying again without further edits compares equal
    // and stays silent. The startup window option is left out of the comparison: changing it alone
    // gives no message.
    if (needsRestart)
        report_warning_mb(QStringLiteral("Preferences Changes"),
            QStringLiteral("Some Preferences changes will not take effect until\nthe next time ")
                + ProductName() + QStringLiteral(" is launched."),
            1);
}
