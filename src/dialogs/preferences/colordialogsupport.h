#ifndef VELORIX_DIALOGS_PREFERENCES_COLORDIALOGSUPPORT_H
#define VELORIX_DIALOGS_PREFERENCES_COLORDIALOGSUPPORT_H

class CGLColorScheme;
class CGLColorSelector;
class CGLSphere;
class QCheckBox;
class QDialog;
class QGridLayout;
class QLayout;
class QListWidget;
class QPushButton;
class QSize;
class QString;
class QVBoxLayout;
class QWidget;
class RGBSelector;

// What the bond and element colour dialogs share of their frame.
struct ColorDialogButtons
{
    QPushButton* okay;
    QPushButton* cancel;
    QPushButton* defaults;
};

// The centred row of equally wide "&Ok", "&Cancel" and "&Default" buttons,
// then the size grip, at the end of the layout.
ColorDialogButtons AddColorDialogButtons(QDialog& dialog, QVBoxLayout& layout);

// Shows the RGB selector and lets the scheme follow it, or hides it and
// detaches it; the dialog then fits what it shows.
void UseColorSelector(QDialog& dialog, bool use, CGLColorSelector& selector, CGLColorScheme& scheme);

// Makes the dialog shrink or grow to fit what it now shows.
void FitDialogToContents(QDialog& dialog);

// A list as big as its entries, so the column beside the preview never
// scrolls; returns that size.
QSize FitListToContents(QListWidget& list);
// A column of a stretch, a label and the list it names.
QVBoxLayout* ListColumn(QWidget& owner, const char* layoutName, const QString& caption, QListWidget& list);

// The grid of the surface and vibration colour dialogs, with the preview
// ball in its stretching first column; the caller adds the list columns.
QGridLayout* NewPreviewGrid(QWidget& owner, const char* gridName, CGLSphere** sphere);

// What those dialogs show between the grid and the button row.
struct SchemeRows
{
    CGLColorScheme* scheme;
    QCheckBox* selectorBox;
    RGBSelector* selector;
};

// Makes the scheme panel, the ticked "Use RGBSelecor" box and the selector
// feeding the panel, and puts them under the grid at the top of the layout.
SchemeRows InsertSchemeRows(QDialog& dialog, QVBoxLayout& layout, QLayout* grid, const char* schemeName);

#endif
