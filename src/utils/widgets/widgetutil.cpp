/*
 * Walks a dialog's object tree to connect, resize or re-enable the widgets in it, and offers small
 * builders for icons, buttons, labels and lines. The tree functions look at the children of root,
 * not at root itself, and call themselves for each child they do not skip; a null root ends them
 * at once. They pick widgets by exact class name through IsClass. The functions for equal minimum
 * sizes all end in EqualizeMinimumSizesAlong, which takes the direction as a parameter.
 */
#include "utils/widgets/widgetutil.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include <cstring>

namespace {

// Pairs a class name with the text of its signal. Since both are plain strings resolved at run
// time, the table can name widgets whose headers are not included here.
struct ChangeSignal
{
    const char* className;
    const char* signal; // a SIGNAL() text
};

// The signal through which each kind of editor reports a change by the user.
const ChangeSignal ChangeSignals[] = {
    {"QPushButton", SIGNAL(clicked())},
    {"TComboBox", SIGNAL(textActivated(QString))},
    {"QComboBox", SIGNAL(textActivated(QString))},
    {"QCheckBox", SIGNAL(clicked())},
    {"CBasisWidget", SIGNAL(basis_changed())},
    {"CLink0Widget", SIGNAL(link0_changed())},
    {"RInputField", SIGNAL(textUpdated())},
    {"QTabWidget", SIGNAL(currentChanged(int))},
    {"QTextEdit", SIGNAL(textChanged())},
    {"QPlainTextEdit", SIGNAL(textChanged())},
    {"QLineEdit", SIGNAL(textChanged(QString))},
    {"QButtonGroup", SIGNAL(idClicked(int))},
};

// Compares the object's own class name only, where inherits() would accept base classes too. A
// kind of widget and its subclass therefore need separate entries, as TComboBox and QComboBox
// have.
bool IsClass(const QObject* object, const char* className)
{
    return std::strcmp(object->metaObject()->className(), className) == 0;
}

bool IsOneOfClasses(const QObject* object, std::initializer_list<const char*> classNames)
{
    for (const char* className : classNames)
        if (IsClass(object, className))
            return true;
    return false;
}

// Finds the largest extent in one pass and sets it in a second, as it is known only after the last
// widget. Widths of 60, 85 and 72 give all three a minimum of 85. The list must hold no null
// pointer; AllPresent sees to that for the forms with two and three widgets.
void EqualizeMinimumSizesAlong(const QList<QWidget*>& widgets, bool useSizeHints, Qt::Orientation direction)
{
    if (widgets.isEmpty())
        return;
    int common = 0;
    for (QWidget* widget : widgets) {
        const QSize size = useSizeHints ? widget->sizeHint() : widget->size();
        common = qMax(common, direction == Qt::Horizontal ? size.width() : size.height());
    }
    for (QWidget* widget : widgets) {
        if (direction == Qt::Horizontal)
            widget->setMinimumWidth(common);
        else
            widget->setMinimumHeight(common);
    }
}

bool AllPresent(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets)
        if (!widget)
            return false;
    return true;
}

// Draws the text in a square of extent pixels, with its box centred by halves: for extent 32 and a
// text of 20 by 12, the box starts at 16 - 10 = 6 across and 16 - 6 = 10 down.
QPixmap TextPixmap(const QString& text, int extent)
{
    QPixmap pixmap(extent, extent);
    // A new pixmap has undefined content, so it is cleared before the text is drawn.
    pixmap.fill(Qt::transparent);
    QFont font(QStringLiteral("Arial"), 12, QFont::Bold);
    const QRect bounds = QFontMetrics(font).boundingRect(text);
    const QRect box(extent / 2 - bounds.width() / 2, extent / 2 - bounds.height() / 2, bounds.width(),
                    bounds.height());
    QPainter painter(&pixmap);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, text);
    return pixmap;
}

} // namespace

// The signals carry a QString, an int or nothing, so only a slot without parameters fits them all.
// Connections are not unique: a second call for the same tree makes the slot run twice per change.
// Signals such as textChanged also fire when code sets the text, so fields filled after this call
// reach the slot too.
void ConnectAllChangeSignals(QObject* root, const QObject* receiver, const char* slot)
{
    if (!root)
        return;
    for (QObject* child : root->children()) {
        for (const ChangeSignal& change : ChangeSignals) {
            if (IsClass(child, change.className)) {
                QObject::connect(child, change.signal, receiver, slot);
                break;
            }
        }
        if (!IsOneOfClasses(child, {"CBasisWidget", "CLink0Widget"}))
            ConnectAllChangeSignals(child, receiver, slot);
    }
}

void AdjustSizeRecursively(QObject* root)
{
    if (!root)
        return;
    for (QObject* child : root->children()) {
        // The widget test comes before the cast, because a name in the list can belong to a plain
        // QObject, as QButtonGroup does.
        if (child->isWidgetType()
            && IsOneOfClasses(child, {"QLabel", "TComboBox", "RInputField", "QTabWidget", "QTextEdit",
                                      "QLineEdit", "QButtonGroup"}))
            static_cast<QWidget*>(child)->adjustSize();
        AdjustSizeRecursively(child);
    }
}

void EnableAllComboBoxItems(QObject* root, const QList<QObject*>& skip)
{
    if (!root)
        return;
    for (QObject* child : root->children()) {
        // Skipping before the recursion is what leaves out the whole subtree.
        if (skip.contains(child))
            continue;
        if (IsClass(child, "TComboBox")) {
            // The combo's own item switch, reached through the meta-object.
            const int count = static_cast<QComboBox*>(child)->count();
            // The call goes by name, so setSelectable must be a slot or invokable of the combo;
            // the direct connection runs it at once for each index.
            for (int index = 0; index < count; ++index)
                QMetaObject::invokeMethod(child, "setSelectable", Qt::DirectConnection, Q_ARG(int, index),
                                          Q_ARG(bool, true));
        }
        EnableAllComboBoxItems(child, skip);
    }
}

void EqualizeMinimumWidths(const QList<QWidget*>& widgets, bool useSizeHints)
{
    EqualizeMinimumSizesAlong(widgets, useSizeHints, Qt::Horizontal);
}

void EqualizeMinimumHeights(const QList<QWidget*>& widgets, bool useSizeHints)
{
    EqualizeMinimumSizesAlong(widgets, useSizeHints, Qt::Vertical);
}

void EqualizeMinimumWidthsOfTwo(QWidget* a, QWidget* b, bool useSizeHints)
{
    if (AllPresent({a, b}))
        EqualizeMinimumWidths({a, b}, useSizeHints);
}

void EqualizeMinimumWidthsOfThree(QWidget* a, QWidget* b, QWidget* c, bool useSizeHints)
{
    if (AllPresent({a, b, c}))
        EqualizeMinimumWidths({a, b, c}, useSizeHints);
}

void EqualizeMinimumHeightsOfTwo(QWidget* a, QWidget* b, bool useSizeHints)
{
    if (AllPresent({a, b}))
        EqualizeMinimumHeights({a, b}, useSizeHints);
}

void EqualizeMinimumHeightsOfThree(QWidget* a, QWidget* b, QWidget* c, bool useSizeHints)
{
    if (AllPresent({a, b, c}))
        EqualizeMinimumHeights({a, b, c}, useSizeHints);
}

// The style's two icon sizes each get their own drawing, so that QIcon need not scale one into the
// other.
QIcon TextIconSet(const QString& text)
{
    QStyle* style = QApplication::style();
    QIcon icon;
    icon.addPixmap(TextPixmap(text, style->pixelMetric(QStyle::PM_SmallIconSize)));
    icon.addPixmap(TextPixmap(text, style->pixelMetric(QStyle::PM_LargeIconSize)));
    return icon;
}

// Climbs the parents from object, which costs only the depth of the tree and not a search below
// ancestor. A null object or a null ancestor gives false, since the loop ends before it compares a
// null pointer.
bool IsSelfOrDescendant(const QObject* object, const QObject* ancestor)
{
    for (const QObject* walk = object; walk; walk = walk->parent())
        if (walk == ancestor)
            return true;
    return false;
}

// The parent given here owns the new button, as it does the label and the line below; with a null
// parent the caller does.
QPushButton* NamedButton(const QString& text, QWidget* parent, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QLabel* NamedLabel(const QString& text, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QFrame* SunkenLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}
