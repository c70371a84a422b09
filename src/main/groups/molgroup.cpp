/*
 * Gives a molecule group its identity: number, name, colour, coloured icons and the window group
 * that its windows join. Plain pictures are made once per size and shared by the groups; each
 * group paints its colour into copies that it keeps until the colour changes. The destructor
 * relies on a strict order: closing is announced while the molecules are still listed and
 * connected, then the signals are cut, then windows and molecules go.
 */
#include "main/groups/molgroup.h"

#include "graphics/windows/viewctrl.h"
#include "icons/iconfactory.h"
#include "main/groups/connctrl.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/showhidegroup.h"

#include <QPainter>
#include <memory>

namespace {

// Made on first use and freed with the group list, which may go after the
// application's GUI part: freeing makes no new pixmap.
std::unique_ptr<QPixmap>* SharedPictures()
{
    static std::unique_ptr<QPixmap> pictures[3];
    return pictures;
}

// The tab at the left edge and the mark at the upper right of the picture.
const QRect ColoredAreas[3][2] = {
    {QRect(1, 3, 4, 4), QRect(13, 2, 1, 1)},
    {QRect(2, 6, 8, 8), QRect(26, 4, 2, 2)},
    {QRect(3, 9, 12, 12), QRect(39, 6, 3, 3)},
};

} // namespace

QPixmap MolGroupPixmap(int size)
{
    if (size == 3)
        size = 0;
    if (size < 0 || size > 2)
        return QPixmap();
    std::unique_ptr<QPixmap>& picture = SharedPictures()[size];
    // The pointer tells whether the picture was looked up, so an empty result is kept too and not
    // searched for again until FreeMolGroupPixmaps runs.
    if (!picture) {
        static const int storeSizes[3] = {0, 2, 3}; // 16, 32 and 48 pixels
        picture = std::make_unique<QPixmap>(
            GlobalIconFactory()->findPixmap(storeSizes[size], QStringLiteral("molgroup"), IconFactory::Plain));
    }
    return *picture;
}

void FreeMolGroupPixmaps()
{
    for (int i = 0; i < 3; ++i)
        SharedPictures()[i].reset();
}

CMolGroup::CMolGroup(int number)
    : m_Number(number)
{
    // Connected before the group can hold a molecule, so the first one is announced as well.
    CConnCtrl* files = GlobalConnCtrl();
    connect(this, &CMolGroup::SigNewMolCreated, files, &CConnCtrl::SlotNewMolCreated);
    connect(this, &CMolGroup::MolClosing, files, &CConnCtrl::SlotMolClosing);
    m_WindowGroup = new CShowHideGroup(this, "molgroup_showhidegroup");
    m_WindowGroup->setCaption(CaptionPrefix());
    m_WindowGroup->setIcon(Icon(3));
    connect(m_WindowGroup, &CShowHideGroup::SlaveActivated, this, &CMolGroup::ActivateGroupSlot);
}

CMolGroup::~CMolGroup()
{
    // TakeOut emits MolClosing again in the last loop, but after disconnect() nobody hears it.
    for (CMolecule* molecule : m_Molecules)
        emit MolClosing(molecule);
    emit destroyed(this);
    disconnect();
    m_WindowGroup->RemoveAllSlaves();
    delete m_WindowGroup;
    m_WindowGroup = nullptr;
    DeleteConnectionEditor();
    // Each call erases the front entry, which ends the loop.
    while (!m_Molecules.empty())
        DeleteMolecule(m_Molecules.front());
}

void CMolGroup::SetName(const QString& name)
{
    m_Name = name;
    GlobalViewCtrl()->UpdateCaptions(this);
}

QString CMolGroup::CaptionPrefix() const
{
    return QStringLiteral("G%1 - ").arg(m_Number);
}

void CMolGroup::SetColor(const QColor& color)
{
    if (color.isValid()) {
        m_Color = color;
        for (QPixmap& icon : m_Icons)
            icon = QPixmap();
    }
    m_WindowGroup->setIcon(Icon(3));
}

QPixmap CMolGroup::Icon(int size)
{
    if (size == 3)
        size = 0;
    if (size < 0 || size > 2)
        return QPixmap();
    QPixmap& icon = m_Icons[size];
    if (icon.isNull()) {
        // The copy takes the paint, so the shared picture stays plain for other groups.
        icon = MolGroupPixmap(size).copy();
        if (!icon.isNull()) {
            QPainter painter(&icon);
            // The areas grow with the picture: the tab is 4 pixels wide at size 0, 8 at size 1 and
            // 12 at size 2.
            for (const QRect& area : ColoredAreas[size])
                painter.fillRect(area, m_Color);
        }
    }
    return icon;
}

void CMolGroup::ActivateGroupSlot()
{
    GlobalViewCtrl()->ActivateGroupView(this);
}
