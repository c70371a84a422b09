#ifndef VELORIX_UTILS_WIDGETS_WIDGETUTIL_H
#define VELORIX_UTILS_WIDGETS_WIDGETUTIL_H

#include <QIcon>
#include <QList>
#include <QString>

class QFrame;
class QLabel;
class QObject;
class QPushButton;
class QWidget;

// Helpers that dialogs run over their whole widget tree. Classes are matched
// exactly by their meta-object class name, so a subclass (a scheme box derived
// from the combo box) is not taken for its base, and composite widgets built
// elsewhere are recognised without a link to them.

// Connects the change signal of every editor below root to the receiver's slot
// (a SLOT() text). The basis and Link 0 widgets report through their own
// signal only: their inner controls are not visited.
void ConnectAllChangeSignals(QObject* root, const QObject* receiver, const char* slot);

// Lets every label, combo, field, tab widget and text editor below root take
// its natural size.
void AdjustSizeRecursively(QObject* root);

// Makes every item of every combo box below root enabled again; objects in
// skip are passed over with their whole subtree.
void EnableAllComboBoxItems(QObject* root, const QList<QObject*>& skip = QList<QObject*>());

// Gives every widget of the list the largest width (height) among them as its
// minimum width (height): the largest size hint with useSizeHints, else the
// largest current size. The forms for two and three widgets do nothing when
// any of them is null.
void EqualizeMinimumWidths(const QList<QWidget*>& widgets, bool useSizeHints);
void EqualizeMinimumHeights(const QList<QWidget*>& widgets, bool useSizeHints);
void EqualizeMinimumWidthsOfTwo(QWidget* a, QWidget* b, bool useSizeHints);
void EqualizeMinimumWidthsOfThree(QWidget* a, QWidget* b, QWidget* c, bool useSizeHints);
void EqualizeMinimumHeightsOfTwo(QWidget* a, QWidget* b, bool useSizeHints);
void EqualizeMinimumHeightsOfThree(QWidget* a, QWidget* b, QWidget* c, bool useSizeHints);

// An icon that shows a short text in black, bold, centred on a transparent
// ground, at the style's small and large icon sizes.
QIcon TextIconSet(const QString& text);

// Whether object is ancestor or lies below it in the object tree.
bool IsSelfOrDescendant(const QObject* object, const QObject* ancestor);

// Builders that dialogs share: a push button named name that takes focus from
// the keyboard too, a label named name, and a sunken horizontal line.
QPushButton* NamedButton(const QString& text, QWidget* parent, const char* name);
QLabel* NamedLabel(const QString& text, QWidget* parent, const char* name);
QFrame* SunkenLine(QWidget* parent);

#endif
