/*
 * Puts the periodic table above a status bar and relays what happens in the table. Hovering sends
 * an atomic number to setMessageSlot, which shows or clears the element's name; a quick click
 * comes in through elementSelectedSlot and goes out as the dialog's own elementSelected signal.
 * Choosing an element does not by itself close the dialog.
 */
#include "graphics/widgets/glperiodicdialog.h"

#include "graphics/widgets/glperiodictable.h"
#include "rbuilder/atoms/element.h"

#include <QBoxLayout>
#include <QFrame>
#include <QStatusBar>

CGLPeriodicDialog::CGLPeriodicDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(modal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_Frame = new QFrame(this);
    m_Frame->setObjectName(QStringLiteral("periodic_table_frame"));
    m_Frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_Frame->setLineWidth(1);
    auto* frameLayout = new QVBoxLayout(m_Frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_Table = new CGLPeriodicTable(m_Frame, "periodic_table");
    frameLayout->addWidget(m_Table, 1);
    layout->addWidget(m_Frame, 1);
    m_StatusBar = new QStatusBar(this);
    m_StatusBar->setObjectName(QStringLiteral("statusbar for element"));
    layout->addWidget(m_StatusBar);
    connect(m_Table, &CGLPeriodicTable::mouseOnElement, this, &CGLPeriodicDialog::setMessageSlot);
    connect(m_Table, &CGLPeriodicTable::elementSelected, this, &CGLPeriodicDialog::elementSelectedSlot);
}

void CGLPeriodicDialog::show()
{
    // show() is not virtual in Qt, so a call through a QWidget pointer skips this version.
    QDialog::show();
    m_Table->show();
    m_StatusBar->show();
}

void CGLPeriodicDialog::setMessageSlot(int atomicNumber)
{
    m_StatusBar->setSizeGripEnabled(true);
    // The table reports -1 when the pointer is on no element; that clears the old name.
    if (atomicNumber >= 1 && atomicNumber <= 115)
        m_StatusBar->showMessage(QString::fromLatin1(ElementRecord(atomicNumber).name));
    else
        m_StatusBar->clearMessage();
}

void CGLPeriodicDialog::elementSelectedSlot(int atomicNumber)
{
    emit elementSelected(atomicNumber);
}

void CGLPeriodicDialog::CloseSlot()
{
    close();
}
