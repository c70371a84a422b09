#ifndef VELORIX_DIALOGS_SURFACES_SURFDIALOGFRAME_H
#define VELORIX_DIALOGS_SURFACES_SURFDIALOGFRAME_H

#include <Qt>

class QBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QString;
class QWidget;

// The frame that the surfaces dialog and its cube, map and contour dialogs
// share: their window flags, bold section labels, separator lines and the
// closing button row.

// A dialog-type window with title bar and system menu, without minimise and
// maximise buttons.
Qt::WindowFlags SurfaceDialogFlags();
QLabel* BoldLabel(const QString& text, QWidget* parent);
QFrame* SeparatorLine(QWidget* parent);

struct SurfaceDialogButtons
{
    QPushButton* okay;
    QPushButton* cancel;
    QPushButton* help;
};

// "&Ok", "&Cancel" and "&Help" centred in one equal-width box
// ("hequal_boxlayout"), each with strong focus, then a size grip.
SurfaceDialogButtons AddOkCancelHelpRow(QWidget* dialog, QBoxLayout* layout, int spacing);

// The two value sources of the map and contour dialogs: with engine results
// and enough cubes both stay open with the user's choice; otherwise only the
// one that can work is enabled and checked. Returns its mode (0 existing
// cube, 1 generate), or -1 when the choice stays.
int EnableValueSources(QRadioButton* existingCube, QRadioButton* generate, bool engine, bool enoughCubes);

#endif
