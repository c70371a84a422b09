#ifndef VELORIX_TESTS_COMMON_KEYINPUT_H
#define VELORIX_TESTS_COMMON_KEYINPUT_H

#include <QComboBox>
#include <QTest>

namespace testsupport {

// Moves a choice to the item with the arrow keys, as a user does without
// opening it; stops where a key no longer moves it (an item out of reach).
inline void ChooseByKeys(QComboBox* choice, int index)
{
    choice->setFocus();
    while (choice->currentIndex() != index) {
        const int before = choice->currentIndex();
        QTest::keyClick(choice, before < index ? Qt::Key_Down : Qt::Key_Up);
        if (choice->currentIndex() == before)
            break;
    }
}

} // namespace testsupport

#endif
