#ifndef VELORIX_TESTS_QTPRINTERS_H
#define VELORIX_TESTS_QTPRINTERS_H

#include <QString>
#include <ostream>

// Readable QString values in failure messages, for every test that compares
// them: one definition, so that test files can share a compile unit.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

#endif
