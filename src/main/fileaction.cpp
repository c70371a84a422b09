/*
 * Builds the Exit command and hands it to menus on request. One action, owned by this object,
 * serves each menu it is added to and leads to Exit when triggered.
 */
#include "main/fileaction.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

CFileAction::CFileAction(QObject* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QLatin1String(name));
    m_ExitAction = new QAction(QStringLiteral("E&xit"), this);
    m_ExitAction->setObjectName(QStringLiteral("exit_action"));
    m_ExitAction->setToolTip(QStringLiteral("Exit"));
    connect(m_ExitAction, &QAction::triggered, this, &CFileAction::Exit);
}

void CFileAction::AddToMenu(QMenu* menu, bool withExit)
{
    if (!menu || !withExit)
        return;
    menu->addSeparator();
    menu->addAction(m_ExitAction);
}

void CFileAction::AddToToolBar(QToolBar*)
{
}

void CFileAction::AddAccelerators(TAccel*)
{
}

bool CFileAction::LoadFile(const QString& name, CFileOpenInfo, int fileType, int target, bool)
{
    // Nothing is read yet; the request is only noted.
    qDebug("CFileAction::LoadFile(%s, %d, %d)", qUtf8Printable(name), fileType, target);
    // False tells the caller that no structure was placed, so later files have nothing to join.
    return false;
}

CMolecule* CFileAction::NewMolGroup()
{
    return nullptr;
}

void CFileAction::Exit()
{
    // The check matters for direct calls, because a disabled action does not trigger by itself.
    if (m_ExitAction->isEnabled())
        QCoreApplication::quit();
}

void CFileAction::Update()
{
}
