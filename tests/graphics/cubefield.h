/*
 * Generates small cube files for tests from a function of the grid indices. A test sets the public
 * fields, then calls Write, which puts header, axes, one atom, the optional orbital list and the
 * values into one buffer and saves it. The file lives in the object's temporary folder, so the
 * returned path is good only as long as the object.
 */
#ifndef VELORIX_TESTS_GRAPHICS_CUBEFIELD_H
#define VELORIX_TESTS_GRAPHICS_CUBEFIELD_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

// A cube file written to a temporary folder from a value function: square
// grid steps along the three axes, one data set per listed orbital (or one).
struct CubeField
{
    int counts[3] = { 10, 10, 10 };
    double step = 0.2; // bohr
    double origin[3] = { 0, 0, 0 };
    std::vector<int> orbitals;
    QByteArray title2 = "Total SCF Density";
    // Takes the three grid indices and the position of the data set in orbitals, not the orbital
    // number: with orbitals {5, 7}, a last argument of 1 means orbital 7.
    std::function<double(int, int, int, int)> value = [](int, int, int, int) { return 0.0; };
    QTemporaryDir dir;

    // Returns an empty string if the file cannot be opened. Writing again under the same name
    // replaces the earlier file.
    QString Write(const QString& name = QStringLiteral("field.cube"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        char line[256];
        QByteArray text = "Test field\n" + title2 + '\n';
        // In a cube file a negative atom count announces the orbital list that follows the atom
        // lines.
        const int atoms = orbitals.empty() ? 1 : -1;
        text += Line(line, std::snprintf(line, sizeof line, "%5d %12.6f %12.6f %12.6f\n", atoms, origin[0],
                                         origin[1], origin[2]));
        for (int axis = 0; axis < 3; ++axis)
            text += Line(line, std::snprintf(line, sizeof line, "%5d %12.6f %12.6f %12.6f\n", counts[axis],
                                             axis == 0 ? step : 0.0, axis == 1 ? step : 0.0, axis == 2 ? step : 0.0));
        text += "    1    1.000000    0.000000    0.000000    0.000000\n";
        if (!orbitals.empty()) {
            // The list starts with its length: orbitals {27, 28} give "2 27 28".
            text += QByteArray::number(int(orbitals.size()));
            for (int number : orbitals)
                text += ' ' + QByteArray::number(number);
            text += '\n';
        }
        const int sets = orbitals.empty() ? 1 : int(orbitals.size());
        int onLine = 0;
        // The third axis runs fastest of the three, and the values of all sets at one grid point
        // stand together.
        for (int i1 = 0; i1 < counts[0]; ++i1)
            for (int i2 = 0; i2 < counts[1]; ++i2)
                for (int i3 = 0; i3 < counts[2]; ++i3)
                    for (int k = 0; k < sets; ++k) {
                        text += Line(line, std::snprintf(line, sizeof line, " %.10E", value(i1, i2, i3, k)));
                        // The count runs on across grid rows: 1000 values make 166 full lines and
                        // a last one of four.
                        if (++onLine == 6) {
                            text += '\n';
                            onLine = 0;
                        }
                    }
        text += '\n';
        file.write(text);
        return path;
    }

    // Copies the text, so the caller can reuse its buffer. The length comes from snprintf and must
    // not exceed what the buffer holds.
    static QByteArray Line(const char* text, int length) { return QByteArray(text, length); }
};

#endif
