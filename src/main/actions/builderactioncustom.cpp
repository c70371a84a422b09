// The builder's custom fragment source: the "Custom Fragments" window, made
// on first use of the Custom Fragment tool.

#include "main/actions/builderaction.h"

#include "dialogs/builder/abstractfragdialog.h"
#include "dialogs/builder/customfragmentdialog.h"
#include "dialogs/preferences/prefdata.h"
#include "main/app/appicon.h"
#include "main/app/gapp.h"

#include <QIcon>

CCustomFragmentDialog* CBuilderAction::CustomFragmentDialog() const
{
    return m_CustomDialog;
}

// The flag alone is not enough: the window may have been deleted since, and then the QPointer is
// null.
bool CBuilderAction::CustomPaletteCurrent() const
{
    return m_CustomCurrent && m_CustomDialog;
}

// When this is true and m_CurrentPalette is null, m_CustomDialog is not null; callers use it on
// that ground without a further test.
bool CBuilderAction::HasPalette() const
{
    return m_CurrentPalette || CustomPaletteCurrent();
}

CCustomFragmentDialog* CBuilderAction::CustomDialog()
{
    if (m_CustomDialog)
        return m_CustomDialog;
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint;
    // The preference is read as the window is made, so a change to it has no effect on the flags
    // here afterwards.
    if (GlobalPrefData()->record.m_FragmentDialogsOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    m_CustomDialog = new CCustomFragmentDialog(GApp::NewHiddenParent(), "customfragment_dialog", flags);
    m_CustomDialog->setWindowTitle(tr("Custom Fragments"));
    m_CustomDialog->setWindowIcon(QIcon(AppIcon(3)));
    // Lets eventFilter choose the Custom Fragment tool when this window is activated.
    m_CustomDialog->installEventFilter(this);
    connect(m_CustomDialog, &CCustomFragmentDialog::FragmentChangedSignal, this, &CBuilderAction::loadFragment);
    return m_CustomDialog;
}
