#include "dialogs/setup/orlexdialog.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/schemes/schemedialog.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/zddmanager.h"
#include "main/app/appicon.h"
#include "main/app/gapp.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"
#include "utils/widgets/widgetutil.h"

#include <QDebug>
#include <QEvent>
#include <QPushButton>
#include <QTabWidget>

namespace {

const char* const OrlexSetupHelpKey = "dialogs/orlexcalculationsetup";

} // namespace

COrlexDialog::COrlexDialog(QWidget* parent, const char* name)
    : QDialog(parent, QtWindowFlags())
{
    setObjectName(QLatin1String(name));
    setModal(false);
    ReportIllegalCall(QStringLiteral("COrlexDialog::COrlexDialog()"));
    BuildLayout();
    setCaption(QString());
    setWindowIcon(AppIcon(3));
}

COrlexDialog::~COrlexDialog()
{
    // Announced while the dialog is still whole, so that its pool forgets it
    // before anything of it goes; the toolkit's own later announcement finds
    // no receiver.
    emit destroyed(this);
    disconnect();
    // A dialog that dies bound gives its place back: a count left raised
    // would keep every later Cancel on this molecule from reverting.
    if (CZDDManager* manager = m_manager.data()) {
        manager->RemoveUser();
        manager->disconnect(this);
    }
    if (m_data)
        m_data->disconnect(this);
    if (m_molecule)
        m_molecule->disconnect(this);
}

Qt::WindowFlags COrlexDialog::QtWindowFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
}

QPushButton* COrlexDialog::ActionButton(const char* name) const
{
    for (QPushButton* button : { m_submit, m_quickLaunch, m_cancel, m_edit, m_retain, m_setDefaults, m_help })
        if (button && button->objectName() == QLatin1String(name))
            return button;
    return nullptr;
}

void COrlexDialog::setCaption(const QString& text)
{
    setWindowTitle(text + QStringLiteral("Orlex Calculation Setup"));
}

void COrlexDialog::setEnabled(bool on)
{
    qCDebug(VelorixTrace, on ? "Enabling Orlex Dialog" : "Disabling Orlex Dialog");
    QDialog::setEnabled(on);
}

void COrlexDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    if (m_built)
        AdjustSizeRecursively(this);
    m_needsResize = true;
    if (m_tabWidget)
        setMinimumWidth(m_tabWidget->sizeHint().width() + 4 * m_spacing);
}

void COrlexDialog::helpSlot()
{
    const QString key = QLatin1String(OrlexSetupHelpKey);
    if (isModal())
        ShowHelpBeside(this, key);
    else
        GlobalHelpDialog()->ShowPage(key, true, true);
}
