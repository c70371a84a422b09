#ifndef VELORIX_TESTS_IO_CUBES_CUBETEXT_H
#define VELORIX_TESTS_IO_CUBES_CUBETEXT_H

#include <QByteArray>
#include <QString>

#include <vector>

// The text of a small cube file made to order, and the value the file holds
// at each grid point: Value(i1, i2, i3, k) is written out in full, so that a
// test can say what any read must give without reading the file itself.
struct CubeText
{
    QByteArray title1 = "Test cube";
    QByteArray title2 = "Total SCF Density";
    int counts[3] = { 4, 3, 2 };
    // Step vectors in bohr.
    double steps[3][3] = { { 0.5, 0, 0 }, { 0, 0.25, 0 }, { 0, 0, 1 } };
    double origin[3] = { -1.0, 2.0, 0.5 };
    std::vector<int> elements = { 8, 1 };
    std::vector<int> orbitals; // a negative atom count and this list when not empty
    int valuesPerLine = 6;

    static double Value(int i1, int i2, int i3, int k) { return i1 * 1000 + i2 * 100 + i3 * 10 + k + 0.25; }
    // Bohr coordinates of atom a: (a, a + 0.5, -a).
    static double AtomCoordinate(int a, int c) { return c == 0 ? a : c == 1 ? a + 0.5 : -a; }

    int ValuesPerPoint() const { return orbitals.empty() ? 1 : int(orbitals.size()); }

    QByteArray Header() const
    {
        QByteArray text = title1 + '\n' + title2 + '\n';
        const int atomCount = orbitals.empty() ? int(elements.size()) : -int(elements.size());
        text += QByteArray::number(atomCount) + ' ' + Number(origin[0]) + ' ' + Number(origin[1]) + ' '
            + Number(origin[2]) + '\n';
        for (int a = 0; a < 3; ++a)
            text += QByteArray::number(counts[a]) + ' ' + Number(steps[a][0]) + ' ' + Number(steps[a][1]) + ' '
                + Number(steps[a][2]) + '\n';
        for (std::size_t a = 0; a < elements.size(); ++a)
            text += QByteArray::number(elements[a]) + "  0.0 " + Number(AtomCoordinate(int(a), 0)) + ' '
                + Number(AtomCoordinate(int(a), 1)) + ' ' + Number(AtomCoordinate(int(a), 2)) + '\n';
        if (!orbitals.empty()) {
            text += QByteArray::number(int(orbitals.size()));
            for (int number : orbitals)
                text += ' ' + QByteArray::number(number);
            text += '\n';
        }
        return text;
    }

    // The values in file order, valuesPerLine to a line.
    QByteArray Data() const
    {
        QByteArray text;
        int onLine = 0;
        for (int i1 = 0; i1 < counts[0]; ++i1)
            for (int i2 = 0; i2 < counts[1]; ++i2)
                for (int i3 = 0; i3 < counts[2]; ++i3)
                    for (int k = 0; k < ValuesPerPoint(); ++k) {
                        text += ' ' + ValueText(Value(i1, i2, i3, k));
                        if (++onLine == valuesPerLine) {
                            text += '\n';
                            onLine = 0;
                        }
                    }
        return text + '\n';
    }

    QByteArray Text() const { return Header() + Data(); }

    // The line of the file that holds value number index (0-based).
    int LineOfValue(long index) const
    {
        const int headerLines = 6 + int(elements.size()) + (orbitals.empty() ? 0 : 1);
        return headerLines + 1 + int(index / valuesPerLine);
    }

    static QByteArray Number(double value) { return QByteArray::number(value, 'f', 6); }
    // Nine significant digits hold every Value of a grid below 100 points.
    static QByteArray ValueText(double value) { return QByteArray::number(value, 'E', 8); }
};

#endif
