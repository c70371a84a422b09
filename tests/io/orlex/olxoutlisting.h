#ifndef VELORIX_TESTS_IO_ORLEX_OLXOUTLISTING_H
#define VELORIX_TESTS_IO_ORLEX_OLXOUTLISTING_H

// Small output listings of the second engine for the tests of its listing
// reader, put together from the sections the engine prints, and a reader
// that lets the tests look at the messages of a read. No Q_OBJECT: a header.

#include "../textfile.h"
#include "io/orlex/connectionolxout.h"
#include "io/results/orlexresultdata.h"
#include "rbuilder/atoms/atomlist.h"

#include <QByteArray>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace olxout {

struct Atom
{
    const char* symbol;
    double x, y, z;
};

inline const std::vector<Atom>& Water()
{
    static const std::vector<Atom> atoms = { { "O", 0.0, 0.0, 0.0 }, { "H", 0.95, 0.0, 0.0 }, { "H", -0.24, 0.92, 0.0 } };
    return atoms;
}

// HCN: 10 valence electrons.
inline const std::vector<Atom>& HydrogenCyanide()
{
    static const std::vector<Atom> atoms = { { "H", 0.0, 0.0, -1.06 }, { "C", 0.0, 0.0, 0.0 }, { "N", 0.0, 0.0, 1.16 } };
    return atoms;
}

inline QByteArray Format(const char* format, double a = 0, double b = 0, double c = 0, double d = 0)
{
    char line[256];
    std::snprintf(line, sizeof line, format, a, b, c, d);
    return QByteArray(line);
}

// The engine's banner, the results title naming the method, the keyword
// box and the keyword, title and comment lines.
inline QByteArray Header(const QByteArray& keywords = "PM3 PRECISE", const QByteArray& extra = QByteArray())
{
    return QByteArrayLiteral(" *******************************************************************\n"
                             "                        PM3 CALCULATION RESULTS\n"
                             " *******************************************************************\n")
        + extra
        + QByteArrayLiteral(" *  PRECISE    - CRITERIA TO BE INCREASED BY 100 TIMES\n"
                            " *******************************************************************\n")
        + " " + keywords + "\n Water molecule\n listing for a test\n\n";
}

// The line that opens a structure's results.
inline QByteArray MethodLine()
{
    return QByteArrayLiteral("\n                              PM3 CALCULATION\n\n");
}

inline QByteArray FilledLevels(int n)
{
    return Format("          NO. OF FILLED LEVELS    =  %.0f\n", n);
}

inline QByteArray SpinElectrons(int alpha, int beta)
{
    return Format("          NO. OF ALPHA ELECTRONS  =  %.0f\n          NO. OF BETA  ELECTRONS  =  %.0f\n", alpha,
                  beta);
}

inline QByteArray Heat(double value)
{
    return Format("          FINAL HEAT OF FORMATION =   %10.5f KCAL/MOL\n", value);
}

// A Cartesian table under its titles, as a result block prints it.
inline QByteArray CartesianGeometry(const std::vector<Atom>& atoms)
{
    QByteArray text = "\n    NO.       ATOM         CARTESIAN X      CARTESIAN Y     CARTESIAN Z\n"
                      "                            (ANGSTROMS)     (ANGSTROMS)     (ANGSTROMS)\n";
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "  %4zu       %-2s      %12.6f    %12.6f    %12.6f\n", i + 1, atoms[i].symbol,
                      atoms[i].x, atoms[i].y, atoms[i].z);
        text += line;
    }
    return text + "\n";
}

// The oriented coordinates of a force calculation.
inline QByteArray OrientedCoordinates(const std::vector<Atom>& atoms)
{
    QByteArray text = "\n          ORIENTATION OF MOLECULE IN FORCE CALCULATION\n"
                      "    NO.       ATOM            X              Y              Z\n";
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "  %4zu       %-2s      %12.6f   %12.6f   %12.6f\n", i + 1, atoms[i].symbol,
                      atoms[i].x, atoms[i].y, atoms[i].z);
        text += line;
    }
    return text + "\n";
}

// One column group of a normal-mode table: modes first .. first+count-1,
// frequency 100 times the mode number, error 1, force constant 2, total
// transition dipole 0.1 times the mode number; displacement (row, mode) is
// row / 100 + mode / 10000. Rows are labelled by their number, or by
// their atom's with a line of another number before each atom's rows.
inline QByteArray ModeGroup(int first, int count, int rows, bool withErrors = true, bool atomLabels = false)
{
    QByteArray text = " FREQ.  :";
    for (int m = first; m < first + count; ++m)
        text += Format(" %9.2f", 100.0 * m);
    text += "\n";
    if (withErrors) {
        text += " ERROR  (CM-1)";
        for (int m = first; m < first + count; ++m)
            text += " 1.00";
        text += "\n F-CST  (MDYN/A)";
        for (int m = first; m < first + count; ++m)
            text += " 2.00";
        text += "\n";
    }
    text += " DIP TOT";
    for (int m = first; m < first + count; ++m)
        text += Format(" %6.3f", 0.1 * m);
    text += "\n\n";
    for (int r = 1; r <= rows; ++r) {
        if (atomLabels && r % 3 == 1)
            text += "   99     0.0\n";
        text += Format("  %4.0f", atomLabels ? (r - 1) / 3 + 1 : r);
        for (int m = first; m < first + count; ++m)
            text += Format(" %9.5f", r / 100.0 + m / 10000.0);
        text += "\n";
    }
    return text;
}

// The normal-mode title; the groups follow.
inline QByteArray ModesTitle()
{
    return QByteArrayLiteral("\n          DESCRIPTION OF VIBRATIONS AND NORMAL MODES\n\n");
}

inline QByteArray ForceTitle()
{
    return QByteArrayLiteral("\n                  \"FORCE\" CALCULATION FOLLOWS\n");
}

inline QByteArray Timing()
{
    return QByteArrayLiteral("\n          COMPUTATION TIME =    1.25 SECONDS\n"
                             "\n FULL COMPUTATION TIME =      12.34 SECONDS\n");
}

} // namespace olxout

// The listing reader on a file of the given text, with its messages: the
// read is done when it is made.
class COlxOutTestReader : public CConnectionOlxOut
{
public:
    explicit COlxOutTestReader(const QByteArray& text, bool warnUnfinished = true)
        : COlxOutTestReader(std::make_unique<TextFile>(text, QStringLiteral("listing.out")), warnUnfinished)
    {
    }

    // The full texts of the messages of the read, in order; the list is
    // empty afterwards.
    QStringList TakeMessages()
    {
        QStringList texts;
        while (std::unique_ptr<CError> error = m_Errors.TakeLast())
            texts.prepend(error->GetFullText());
        return texts;
    }
    // Whether a message of the read holds text.
    bool HasMessage(const QString& text)
    {
        if (m_Messages.isEmpty())
            m_Messages = TakeMessages();
        for (const QString& message : m_Messages) {
            if (message.contains(text))
                return true;
        }
        return false;
    }
    int Severest() const
    {
        if (ErrorList().CountErrors() > 0)
            return CError::Error;
        return ErrorList().CountWarnings() > 0 ? CError::Warning : 0;
    }

    COrlexResultData* Record(int index) { return m_Records.at(std::size_t(index))->AsOrlexResultData(); }
    std::vector<CResultData*>& Records() { return m_Records; }

private:
    COlxOutTestReader(std::unique_ptr<TextFile> file, bool warnUnfinished)
        : CConnectionOlxOut(file->Path(), CFileOpenInfo(file->Path(), FileTypeCode, 0), warnUnfinished)
        , m_Text(std::move(file))
    {
    }

    std::unique_ptr<TextFile> m_Text;
    QStringList m_Messages;
};

#endif
