/*
 * Builds and sizes the parts that several colour dialogs have in common. The functions keep no
 * state: they create widgets as children of the dialog, place them in layouts and return the
 * pointers the caller needs for its own connections. The scheme rows are inserted from the top of
 * the layout, so they land above a button row that is already there. Switching the RGB selector on
 * or off ends in refitting the dialog.
 */
#include "dialogs/preferences/colordialogsupport.h"

#include "dialogs/preferences/rgbselector.h"
#include "dialogs/surfaces/glcolorscheme.h"
#include "dialogs/surfaces/glcolorselector.h"
#include "graphics/gl/glsphere.h"
#include "utils/widgets/sizegrip.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ColorDialogButtons AddColorDialogButtons(QDialog& dialog, QVBoxLayout& layout)
{
    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("button_layout"));
    buttonRow->addStretch(1);
    // The buttons get a row of their own, so the stretches on both sides centre them as a group.
    auto* equalBox = new QHBoxLayout();
    equalBox->setObjectName(QStringLiteral("hequal_boxlayout"));
    const auto makeButton = [&](const char* text, const char* name) {
        auto* button = new QPushButton(QString::fromLatin1(text), &dialog);
        button->setObjectName(QLatin1String(name));
        button->setFocusPolicy(Qt::StrongFocus);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        button->setAutoDefault(false);
        equalBox->addWidget(button);
        return button;
    };
    // Braced initialisers are evaluated from left to right, which fixes the order of the buttons
    // in the row.
    const ColorDialogButtons made{ makeButton("&Ok", "okay_button"), makeButton("&Cancel", "cancel_button"),
                                   makeButton("&Default", "default_button") };
    // Width hints of 60, 75 and 80 give all three buttons a minimum of 80.
    const int widest = qMax(made.okay->sizeHint().width(),
                            qMax(made.cancel->sizeHint().width(), made.defaults->sizeHint().width()));
    for (QPushButton* button : { made.okay, made.cancel, made.defaults })
        button->setMinimumWidth(widest);
    buttonRow->addLayout(equalBox);
    buttonRow->addStretch(1);
    layout.addLayout(buttonRow);
    layout.addWidget(new CSizeGrip(&dialog, "size_grip"), 0, Qt::AlignRight | Qt::AlignBottom);
    return made;
}

void FitDialogToContents(QDialog& dialog)
{
    QLayout* layout = dialog.layout();
    if (!layout)
        return;
    // Makes the layout take in widgets just shown or hidden before the size hint is read.
    layout->activate();
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    const QSize fit = dialog.minimumSizeHint();
    // The minimum is set before the resize, since a larger old minimum would stop the dialog from
    // shrinking.
    dialog.setMinimumSize(fit);
    dialog.resize(fit);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

void UseColorSelector(QDialog& dialog, bool use, CGLColorSelector& selector, CGLColorScheme& scheme)
{
    // Visibility changes before the fitting, because a hidden widget takes no room in the layout.
    selector.setVisible(use);
    scheme.SetColorSelector(use ? &selector : nullptr);
    FitDialogToContents(dialog);
}

QSize FitListToContents(QListWidget& list)
{
    const int frame = 2 * list.frameWidth();
    // The first row's height stands for each row: 10 entries of 18 pixels with a frame width of 1
    // need 182.
    const QSize size(list.sizeHintForColumn(0) + frame, list.sizeHintForRow(0) * list.count() + frame);
    list.setMinimumSize(size);
    return size;
}

QVBoxLayout* ListColumn(QWidget& owner, const char* layoutName, const QString& caption, QListWidget& list)
{
    auto* column = new QVBoxLayout();
    column->setObjectName(QLatin1String(layoutName));
    column->setSpacing(5);
    column->addStretch(1);
    auto* label = new QLabel(caption, &owner);
    label->setBuddy(&list);
    column->addWidget(label);
    column->addWidget(&list);
    return column;
}

// The sphere pointer must not be null, as the new ball is returned through it. The grid has no
// parent until the caller adds it to a layout.
QGridLayout* NewPreviewGrid(QWidget& owner, const char* gridName, CGLSphere** sphere)
{
    auto* grid = new QGridLayout();
    grid->setObjectName(QLatin1String(gridName));
    grid->setSpacing(5);
    grid->setColumnStretch(0, 1);
    *sphere = new CGLSphere(&owner, "color_sphere");
    grid->addWidget(*sphere, 0, 0);
    return grid;
}

SchemeRows InsertSchemeRows(QDialog& dialog, QVBoxLayout& layout, QLayout* grid, const char* schemeName)
{
    SchemeRows rows{};
    rows.scheme = new CGLColorScheme(&dialog, schemeName);
    rows.selectorBox = new QCheckBox(QStringLiteral("Use RGBSelecor"), &dialog);
    rows.selectorBox->setObjectName(QStringLiteral("rgb Check Box"));
    rows.selectorBox->setChecked(true);
    rows.selector = new RGBSelector(&dialog, "rgbSelector");

    // Above the shared OK, Cancel and Default row.
    int row = 0;
    layout.insertLayout(row++, grid);
    layout.insertWidget(row++, rows.scheme);
    layout.insertWidget(row++, rows.selectorBox);
    layout.insertWidget(row++, rows.selector);
    // The box is not connected here; the caller has to link it to UseColorSelector.
    QObject::connect(rows.selector, &CGLColorSelector::colorChanged, rows.scheme, &CGLColorScheme::updateButtonColor);
    return rows;
}
