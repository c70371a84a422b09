/*
 * Builds the pieces that several dialogs have in common and decides which of two value sources a
 * dialog may offer. The widgets are created with a parent, which owns them, so callers use the
 * returned pointers without deleting them.
 */
#include "dialogs/surfaces/surfdialogframe.h"

#include "utils/widgets/hebox.h"
#include "utils/widgets/sizegrip.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

Qt::WindowFlags SurfaceDialogFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowCloseButtonHint;
}

QLabel* BoldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // font() hands out a constant reference, so a copy is made bold and set back.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QFrame* SeparatorLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

SurfaceDialogButtons AddOkCancelHelpRow(QWidget* dialog, QBoxLayout* layout, int spacing)
{
    auto* box = new RHEBox(dialog, spacing, "hequal_boxlayout");
    auto button = [box](const QString& text, const char* name) {
        auto* made = new QPushButton(text, box);
        made->setObjectName(QLatin1String(name));
        made->setFocusPolicy(Qt::StrongFocus);
        // Without auto-default, Enter pressed in another field of the dialog does not trigger one
        // of these buttons.
        made->setAutoDefault(false);
        box->boxLayout()->addWidget(made);
        return made;
    };
    // Braced initialisers run from left to right, which fixes the order in the box as Ok, Cancel,
    // Help.
    const SurfaceDialogButtons made{button(QObject::tr("&Ok"), "okay_button"),
                                    button(QObject::tr("&Cancel"), "cancel_button"),
                                    button(QObject::tr("&Help"), "help_button")};
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(box);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(new CSizeGrip(dialog, "size_grip"), 0, Qt::AlignRight | Qt::AlignBottom);
    return made;
}

int EnableValueSources(QRadioButton* existingCube, QRadioButton* generate, bool engine, bool enoughCubes)
{
    if (engine && enoughCubes) {
        existingCube->setEnabled(true);
        generate->setEnabled(true);
        return -1;
    }
    // Without engine results existing cubes are chosen even when there are too few of them, and 0
    // is returned.
    existingCube->setEnabled(!engine);
    generate->setEnabled(engine);
    (engine ? generate : existingCube)->setChecked(true);
    return engine ? 1 : 0;
}
