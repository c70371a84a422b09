// The preferences pages that host editors of other parts of the program:
// Building, Clean Controls and Desktop embed their editors on the working
// copy's settings; Korvane Setup opens the calculation setup dialog on the
// working copy's default job description.

#include "dialogs/builder/builderdatawidget.h"
#include "dialogs/builder/cleanwidget.h"
#include "dialogs/preferences/prefdialog.h"
#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/kddmanager.h"
#include "graphics/widgets/glperiodicdialog.h"
#include "utils/core/desktopdatawidget.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPushButton>

// Connects the preferences dialog to editors that have their own classes. Three pages create an
// editor widget once and hand it the working copy's settings on each load; of these, the Clean
// page also has an apply step here. The Korvane page holds a mere button, and its setup dialog is
// a separate window shared by the load, apply and show methods, which do nothing while that dialog
// does not exist. Its edits go to the working copy's manager and are committed on OK.
void CPrefDialog::BuildBuildingPage(QFrame* frame)
{
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    m_BuilderWidget = new CBuilderDataWidget(frame);
    layout->addWidget(m_BuilderWidget);
}

void CPrefDialog::LoadBuildingPage()
{
    m_BuilderWidget->SetData(m_WorkingCopy->GetBuilderData());
}

void CPrefDialog::BuildCleanPage(QFrame* frame)
{
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName(QStringLiteral("clean_layout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_Spacing);
    m_CleanWidget = new CCleanWidget(frame, "clean_widget");
    // The widget is set up in two steps: construction, then BuildWidget, which runs here before
    // LoadCleanPage hands over any data.
    m_CleanWidget->BuildWidget();
    layout->addWidget(m_CleanWidget);
    layout->addStretch();
}

void CPrefDialog::LoadCleanPage()
{
    m_CleanWidget->SetCleanData(m_WorkingCopy->GetCleanData());
}

void CPrefDialog::ApplyCleanPage()
{
    // OK is passed on to the editor itself, which works on the clean data it got from
    // LoadCleanPage.
    m_CleanWidget->ApplyFields();
}

void CPrefDialog::BuildDesktopPage(QFrame* frame)
{
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    m_DesktopWidget = new CDesktopDataWidget(frame);
    layout->addWidget(m_DesktopWidget);
}

void CPrefDialog::LoadDesktopPage()
{
    m_DesktopWidget->SetData(m_WorkingCopy->GetDesktopData());
}

void CPrefDialog::BuildKorvanePage(QFrame* frame)
{
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName(QStringLiteral("korvane_layout"));
    layout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    layout->setSpacing(m_Spacing);
    auto* button = new QPushButton(tr("&Calculation..."), frame);
    button->setObjectName(QStringLiteral("duvar_calc"));
    button->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch();
    connect(button, &QPushButton::clicked, this, &CPrefDialog::showDuvarSlot);
}

void CPrefDialog::LoadKorvanePage()
{
    CKDDManager* manager = m_WorkingCopy->GetKDDManager();
    if (!manager || !m_DuvarDialog)
        return;
    // No molecule is set, because the description edited here is the default one from the
    // preferences and does not belong to an open molecule.
    m_DuvarDialog->SetMolecule(nullptr);
    m_DuvarDialog->SetKDDManager(manager);
}

void CPrefDialog::ApplyKorvanePage()
{
    if (!m_DuvarDialog)
        return;
    m_DuvarDialog->SetMolecule(nullptr);
    // Commit is what makes OK take effect for this page; it is skipped when the working copy has
    // no manager.
    if (CKDDManager* manager = m_WorkingCopy->GetKDDManager())
        manager->Commit();
}

void CPrefDialog::showDuvarSlot()
{
    if (!m_DuvarDialog)
        return;
    m_DuvarDialog->SetMolecule(nullptr);
    // The manager is set again at each opening, so the dialog works on the present working copy
    // whatever it was given before.
    if (m_WorkingCopy && m_WorkingCopy->GetKDDManager())
        m_DuvarDialog->SetKDDManager(m_WorkingCopy->GetKDDManager());
    m_DuvarDialog->ShowDialog(true, false);
}

void CPrefDialog::HideCompanionWindows()
{
    // Both windows are hidden, not deleted, so the pointers stay valid for the next use.
    if (m_ElementPicker)
        m_ElementPicker->hide();
    // Left open, the setup dialog would edit a description that OK has
    // already committed or that Cancel has just thrown away.
    if (m_DuvarDialog && m_DuvarDialog->isVisible())
        m_DuvarDialog->hide();
}
