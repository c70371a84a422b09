#ifndef VELORIX_TESTS_COMMON_WIDGETSEARCH_H
#define VELORIX_TESTS_COMMON_WIDGETSEARCH_H

#include <QObject>
#include <QString>

namespace testsupport {

// The first child button, check box or label of the parent that shows the
// text; null when none does.
template <class Widget>
Widget* ChildWithText(const QObject& parent, const QString& text)
{
    for (Widget* child : parent.findChildren<Widget*>()) {
        if (child->text() == text)
            return child;
    }
    return nullptr;
}

} // namespace testsupport

#endif
