/*
 * Tests the helpers that walk, measure or draw Qt widgets, mostly on small trees built on the
 * spot. Each tree has a root on the stack that owns its heap children, so nothing is deleted by
 * hand. The combo subclasses show that a helper can pass over a derived box itself and still treat
 * the widgets inside it. The moc include at the end supplies the meta-object code for the Q_OBJECT
 * classes declared here.
 */
#include "utils/widgets/widgetutil.h"

#include "dialogs/setup/basiswidget.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// A stand-in for a box derived from a recognised class.
class SchemeBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;
};

// Q_OBJECT gives this class a meta-object name of its own, which sets it apart from TComboBox
// although it still converts to one.
class SchemeComboBox : public TComboBox
{
    Q_OBJECT

public:
    using TComboBox::TComboBox;
};

class ChangeCounter : public QObject
{
    Q_OBJECT

public:
    int changes = 0;

public slots:
    // Taking no arguments lets the slot be connected to signals of any signature.
    void changed() { ++changes; }
};

namespace {

TEST(ConnectAllChangeSignalsTest, ReachesEveryEditorOfTheTreeButNotInsideCompositesOrSubclasses)
{
    QDialog dialog;
    auto* page = new QWidget(&dialog);
    auto* line = new QLineEdit(page);
    auto* check = new QCheckBox(&dialog);
    auto* combo = new QComboBox(&dialog);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    auto* basis = new CBasisWidget(&dialog);
    auto* scheme = new SchemeBox(&dialog);
    scheme->addItems({QStringLiteral("x"), QStringLiteral("y")});
    auto* insideScheme = new QLineEdit(scheme);
    auto* field = new RInputField(QStringLiteral("1"), &dialog);
    auto* kitCombo = new TComboBox(&dialog);
    kitCombo->insertStringList({QStringLiteral("a"), QStringLiteral("b")});
    // Declared after the dialog, so it is destroyed first and its connections are gone before the
    // widgets are torn down.
    ChangeCounter counter;
    ConnectAllChangeSignals(&dialog, &counter, SLOT(changed()));

    struct Step
    {
        const char* what;
        std::function<void()> act;
        int expectedChanges;
    };
    // Key_Down moves a two-entry combo from entry 0 to entry 1 as a user action, which emits
    // activated(); setCurrentIndex() alone would not.
    const Step steps[] = {
        {"line edit below a plain page", [&] { line->setText(QStringLiteral("x")); }, 1},
        {"check box", [&] { check->click(); }, 1},
        {"combo activation", [&] { QTest::keyClick(combo, Qt::Key_Down); }, 1},
        {"basis widget signal", [&] { emit basis->basis_changed(); }, 1},
        // Once, through the chooser's own signal, not also from the combo.
        {"combo inside the basis widget",
         [&] { QTest::keyClick(basis->findChild<TComboBox*>(QStringLiteral("base")), Qt::Key_Down); }, 1},
        {"subclass of a combo", [&] { QTest::keyClick(scheme, Qt::Key_Down); }, 0},
        {"child of the subclass", [&] { insideScheme->setText(QStringLiteral("y")); }, 1},
        {"accepted field edit",
         [&] {
             field->setText(QStringLiteral("2"));
             // QLineEdit::setText() clears the modified flag, so the flag has to be set after the
             // text.
             field->setModified(true);
             field->validateEdit(false);
         },
         1},
        {"kit combo activation", [&] { QTest::keyClick(kitCombo, Qt::Key_Down); }, 1},
    };
    for (const Step& step : steps) {
        counter.changes = 0;
        step.act();
        EXPECT_EQ(counter.changes, step.expectedChanges) << step.what;
    }
}

TEST(EnableAllComboBoxItemsTest, ReenablesKitCombosButNotSubclassesOrSkippedSubtrees)
{
    QWidget root;
    auto* plain = new TComboBox(&root);
    auto* scheme = new SchemeComboBox(&root);
    auto* insideScheme = new TComboBox(scheme);
    auto* skipped = new QWidget(&root);
    auto* insideSkipped = new TComboBox(skipped);
    // The cast gives the braced list a single element type; mixed pointer types could not be
    // deduced.
    for (TComboBox* combo : {plain, static_cast<TComboBox*>(scheme), insideScheme, insideSkipped}) {
        combo->insertStringList({QStringLiteral("a"), QStringLiteral("b")});
        combo->setSelectable(0, false);
        combo->setSelectable(1, false);
    }
    // Naming the container is enough to exclude the combo below it.
    EnableAllComboBoxItems(&root, {skipped});
    EXPECT_TRUE(plain->isSelectable(0));
    EXPECT_TRUE(plain->isSelectable(1));
    EXPECT_FALSE(scheme->isSelectable(0));
    EXPECT_TRUE(insideScheme->isSelectable(1));
    EXPECT_FALSE(insideSkipped->isSelectable(0));
}

TEST(AdjustSizeRecursivelyTest, LetsLabelsBelowTheRootTakeTheirNaturalSize)
{
    QWidget root;
    auto* page = new QWidget(&root);
    auto* label = new QLabel(QStringLiteral("A rather long label text"), page);
    // Far below the hint, so a label left untouched would fail the check.
    label->resize(5, 5);
    AdjustSizeRecursively(&root);
    EXPECT_EQ(label->size(), label->sizeHint());
}

class FixedHintWidget : public QWidget
{
public:
    FixedHintWidget(int width, int height)
        : m_hint(width, height)
    {
    }
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

TEST(EqualizeMinimumSizesTest, CommonMinimumIsTheLargestSizeOrHint)
{
    FixedHintWidget a(40, 10), b(70, 30), c(50, 20);
    a.resize(80, 15);
    b.resize(120, 25);
    // Sizes 80 and 120 against hints 40 and 70 give 120.
    EqualizeMinimumWidthsOfTwo(&a, &b, false);
    EXPECT_EQ(a.minimumWidth(), 120);
    EXPECT_EQ(b.minimumWidth(), 120);

    // Hints 10, 30 and 20 give 30. The third widget was never resized and still has Qt's much
    // larger default height, so current sizes play no part here.
    EqualizeMinimumHeightsOfThree(&a, &b, &c, true);
    EXPECT_EQ(a.minimumHeight(), 30);
    EXPECT_EQ(c.minimumHeight(), 30);

    FixedHintWidget d(10, 10), e(20, 20);
    EqualizeMinimumWidthsOfTwo(&d, nullptr, true);
    // One null among the arguments leaves even the valid widgets at their default minimum of 0.
    EqualizeMinimumWidthsOfThree(&d, &e, nullptr, true);
    EXPECT_EQ(d.minimumWidth(), 0);
    EXPECT_EQ(e.minimumWidth(), 0);
    EqualizeMinimumWidths({}, true); // nothing to do, nothing to break
}

TEST(TextIconSetTest, HasASmallAndALargeFormWithTheTextInkedOnATransparentGround)
{
    const QIcon icon = TextIconSet(QStringLiteral("Ab"));
    const QList<QSize> sizes = icon.availableSizes();
    // Fatal on mismatch, because last() below needs a list that is not empty.
    ASSERT_EQ(sizes.size(), 2);
    const QImage image = icon.pixmap(sizes.last()).toImage();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // The alpha test matters: a fully transparent pixel can read as black and would pass the gray
    // limit alone.
    bool inked = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked = inked || (qAlpha(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 64);
    EXPECT_TRUE(inked);
}

TEST(IsSelfOrDescendantTest, WalksUpTheParents)
{
    // Parents are declared before children, so each child is destroyed first and detaches itself;
    // otherwise the parent would delete an object on the stack.
    QObject root;
    QObject child(&root);
    QObject grandchild(&child);
    QObject stranger;
    EXPECT_TRUE(IsSelfOrDescendant(&root, &root));
    EXPECT_TRUE(IsSelfOrDescendant(&grandchild, &root));
    EXPECT_FALSE(IsSelfOrDescendant(&root, &grandchild));
    EXPECT_FALSE(IsSelfOrDescendant(&stranger, &root));
}

} // namespace

#include "widgetutil_test.moc"
