/*
 * Describes the pictures built into the program and turns a description into an image. The tables
 * hold only names, sizes, depths and alpha flags; each is built once, on the first call that needs
 * it, and then stays unchanged. A caller picks a table, finds an entry by its full stored name and
 * passes it to LoadTableImage. That strips the size suffix to get the source name, tries a
 * ready-made picture, falls back to a drawing, and brings the result to the entry's size and
 * format.
 */
#include "icons/icontables.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library, so they are registered by hand.
static void RegisterIconResources()
{
    // Qt's macro declares a function at global scope, so this wrapper must stay outside the
    // unnamed namespace below.
    Q_INIT_RESOURCE(icons);
}

namespace {

// The icon names of the 16, 24 and 32 tables, in table order.
const char* const IconNames[] = {
    "addh", "addplot", "addvalence", "addview", "angle", "appogui", "appvx", "aromaticbond", "back",
    "biologicals", "bond", "cascadeview", "center", "check", "clean", "connection", "copy", "currentjobs",
    "custom", "cut", "delete", "deleteatom", "dihedral", "displayformat", "doc", "doublebond", "editing",
    "editor_a", "editor_c", "editor_f", "editor_l", "editor_m", "editor_o", "editor_p", "editor_r", "editor_z",
    "element", "error", "forward", "help", "home", "imagecapture", "inquire", "layereditor", "layerselection",
    "lock", "mmopt", "mo", "molgroup", "molgroup_g", "movedown", "moveup", "multigeo", "new", "open", "paste",
    "pbc", "prefs", "print", "question", "quickopt", "rebond", "reditor", "redo", "rgroups", "rings", "save",
    "saveimage", "saveplot", "singlebond", "singlegeo", "start", "stickpinoff", "stickpinon", "stop", "symmetry",
    "tileview", "triplebond", "undo", "unlock", "viewfile", "warning", "weaksinglebond", "zmatrix", "zoomin",
    "zoomout", "ogui", "angletwist", "olxquick", "arrowdown", "arrowright", "olxscheme", "olxsetup", "ball-aqua",
    "ball-gray", "editor_i", "kquick", "kscheme", "ksetup", "newrow", "savemovie", "scheme", "select_a",
    "select_c", "select_n", "select_r", "stdzmat", "streamfile", "x_m",
};

// Indexed directly by size code, so BuildSizedTable must only be given 0 to 3.
constexpr int TablePixels[] = {16, 24, 32, 48};

bool IsBondTypeIcon(const QString& name)
{
    return name == QLatin1String("singlebond") || name == QLatin1String("doublebond")
           || name == QLatin1String("triplebond") || name == QLatin1String("aromaticbond")
           || name == QLatin1String("weaksinglebond");
}

std::vector<IconTableEntry> BuildSizedTable(int sizeCode)
{
    const int pixels = TablePixels[sizeCode];
    const QString suffix = QStringLiteral("_%1").arg(pixels);
    std::vector<IconTableEntry> table;
    // The 48 pixel table has just these five names; the shared list is not used for it.
    if (sizeCode == 3) {
        for (const char* name : {"appogui", "appvx", "molgroup", "molgroup_g", "ogui"})
            table.push_back({QLatin1String(name) + suffix, pixels, pixels, 32, true});
        return table;
    }
    for (const char* raw : IconNames) {
        const QString name = QLatin1String(raw);
        if (sizeCode == 1 && name == QLatin1String("molgroup_g"))
            continue;
        // Bond icons are twice as wide as high: "singlebond" at size code 2 becomes
        // "singlebond_32", 64 by 32.
        int width = IsBondTypeIcon(name) ? 2 * pixels : pixels;
        if (sizeCode == 1 && name == QLatin1String("editor_o"))
            width = 26;
        table.push_back({name + suffix, width, pixels, 32, true});
    }
    if (sizeCode == 2)
        table.push_back({QStringLiteral("more") + suffix, pixels, pixels, 32, true});
    return table;
}

// The name of the drawing behind a stored name: the stored name without its
// size suffix.
QString SourceName(const QString& stored)
{
    // Only a numeric last part is cut off: "molgroup_g_24" gives "molgroup_g", while "marlune" has
    // no underscore and stays whole.
    const int cut = stored.lastIndexOf(QLatin1Char('_'));
    if (cut > 0) {
        bool number = false;
        stored.midRef(cut + 1).toInt(&number);
        if (number)
            return stored.left(cut);
    }
    return stored;
}

QImage RenderDrawing(const QString& path, int width, int height)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so without this the areas the drawing leaves open would
    // show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

const std::vector<IconTableEntry>& IconTable(int sizeCode)
{
    static const std::vector<IconTableEntry> tables[] = {BuildSizedTable(0), BuildSizedTable(1),
                                                         BuildSizedTable(2), BuildSizedTable(3)};
    static const std::vector<IconTableEntry> miscellaneous = {
        {QStringLiteral("ball-aqua_10"), 10, 10, 32, true},
        {QStringLiteral("ball-gray_10"), 10, 10, 32, true},
        {QStringLiteral("marlune"), 32, 32, 32, true},
        {QStringLiteral("marlunetile"), 78, 61, 8, false},
    };
    // The function returns a reference, so even the empty answer needs an object that outlives the
    // call.
    static const std::vector<IconTableEntry> none;
    if (sizeCode == -1)
        return miscellaneous;
    if (sizeCode >= 0 && sizeCode <= 3)
        return tables[sizeCode];
    return none;
}

const std::vector<IconTableEntry>& ArtTable()
{
    static const std::vector<IconTableEntry> art = {{QStringLiteral("vxsplash5"), 360, 246, 32, true}};
    return art;
}

// A linear search; the pointer leads into the given table and holds only as long as that table
// lives unchanged.
const IconTableEntry* FindTableEntry(const std::vector<IconTableEntry>& table, const QString& name)
{
    for (const IconTableEntry& entry : table) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

QImage LoadTableImage(const IconTableEntry& entry)
{
    // The static's initialiser runs once, on the first load, so the resources are registered
    // before any path is looked up.
    static const bool registered = (RegisterIconResources(), true);
    Q_UNUSED(registered);
    const QString source = SourceName(entry.name);
    // Generic actions come as ready-made pictures at 16, 24 and 32 pixels;
    // everything else is our own drawing, scaled to the entry.
    QImage image;
    const QString picture = QStringLiteral(":/icons/tango/%1/%2.png").arg(entry.height).arg(source);
    // Only square entries can use a ready-made picture: "copy_24" looks for 24/copy.png, but a 48
    // by 24 bond icon goes straight to its drawing.
    if (entry.width == entry.height && QFile::exists(picture))
        image = QImage(picture);
    // Also reached when the picture exists but could not be decoded.
    if (image.isNull())
        image = RenderDrawing(QStringLiteral(":/icons/own/%1.svg").arg(source), entry.width, entry.height);
    if (image.isNull())
        return image;
    // Drawings are already rendered at the entry's size, so this only affects ready-made pictures
    // of another size.
    if (image.size() != QSize(entry.width, entry.height))
        image = image.scaled(entry.width, entry.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (entry.depth == 8) {
        // Going through a 32-bit format first drops the alpha channel of an entry without one
        // before the colour table is made; the flags then pick the closest colours instead of
        // dithering.
        const QImage::Format base = entry.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        return image.convertToFormat(base).convertToFormat(QImage::Format_Indexed8,
                                                           Qt::ThresholdDither | Qt::AvoidDither);
    }
    return image.convertToFormat(entry.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}
