#ifndef VELORIX_TESTS_DIALOGS_ORBITALS_MOVIEWFIXTURE_H
#define VELORIX_TESTS_DIALOGS_ORBITALS_MOVIEWFIXTURE_H

// Orbital data and a shown energy-level diagram for the diagram's tests.

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/moitem.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/orbitals/moview.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace moviewtest {

// A list with the given energies and electrons per orbital (0, 1, 2); no
// electrons given means all empty.
inline CMOList Orbitals(const std::vector<double>& energies, const std::vector<int>& electrons = {})
{
    CMOList list(int(energies.size()), 1);
    for (size_t i = 0; i < energies.size(); ++i) {
        list.SetEnergy(int(i), energies[i]);
        const int count = i < electrons.size() ? electrons[i] : 0;
        list.SetOccupation(int(i), count == 2 ? CMOList::Double : count == 1 ? CMOList::Single : CMOList::Empty);
    }
    return list;
}

// Rising energies -1.0, -0.9, ... with the given electrons.
inline CMOList Ladder(const std::vector<int>& electrons)
{
    std::vector<double> energies;
    for (size_t i = 0; i < electrons.size(); ++i)
        energies.push_back(-1.0 + 0.1 * double(i));
    return Orbitals(energies, electrons);
}

// The electrons of each orbital of a list, by display position.
inline std::vector<int> Electrons(const CMOList* list)
{
    std::vector<int> electrons;
    for (int p = 0; list && p < list->Count(); ++p)
        electrons.push_back(CMOList::ElectronsOf(list->Occupation(p)));
    return electrons;
}

class MOViewTest : public ::testing::Test
{
protected:
    // Shows data made of the lists (beta null for restricted data), in
    // energy order with the given threshold.
    void Show(const CMOList& alpha, const CMOList* beta = nullptr, double threshold = 0.0)
    {
        data = std::make_unique<CMOData>(&alpha, beta);
        data->SetDegeneracyThreshold(threshold);
        data->OrderByEnergy();
        view = std::make_unique<CMOView>(nullptr, "mo_view");
        view->resize(900, 900);
        view->SetMOData(data.get());
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    CMOItem* Alpha(int position) const { return view->AlphaItems().at(size_t(position)).get(); }
    CMOItem* Beta(int position) const { return view->BetaItems().at(size_t(position)).get(); }

    // A canvas point as the viewport sees it.
    QPoint At(const QPoint& canvasPoint) const { return view->mapFromScene(canvasPoint); }
    // A point inside a part: the middle of its left half, away from the
    // dividing lines.
    static QPoint Inside(const QRect& part) { return QPoint(part.x() + part.width() / 3, part.center().y()); }
    // A point on the level's number text.
    static QPoint OnNumber(const CMOItem* level) { return level->ItemRect().topLeft() + QPoint(2, 4); }

    void Press(const QPoint& canvasPoint, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QTest::mousePress(view->viewport(), button, keys, At(canvasPoint));
    }
    void Release(const QPoint& canvasPoint, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QTest::mouseRelease(view->viewport(), button, keys, At(canvasPoint));
    }
    void Click(const QPoint& canvasPoint, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Press(canvasPoint, button, keys);
        Release(canvasPoint, button, keys);
    }

    // Qt's test mouse moves the real cursor; the view reads moves from events.
    void Move(const QPoint& canvasPoint, Qt::MouseButtons buttons)
    {
        QMouseEvent move(QEvent::MouseMove, At(canvasPoint), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }

    void TearDown() override
    {
        view.reset();
        data.reset();
    }

    std::unique_ptr<CMOData> data;
    std::unique_ptr<CMOView> view;
};

} // namespace moviewtest

#endif
