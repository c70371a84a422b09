#ifndef VELORIX_DIALOGS_COLORDIALOGSUPPORT_H
#define VELORIX_DIALOGS_COLORDIALOGSUPPORT_H

class CGLColorScheme;
class CGLColorSelector;
class QDialog;
class QPushButton;
class QVBoxLayout;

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

#endif
