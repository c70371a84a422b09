#ifndef VELORIX_TESTS_IO_GEOMETRYTESTREADER_H
#define VELORIX_TESTS_IO_GEOMETRYTESTREADER_H

// A small reader on the connection framework for the geometry-line tests and
// the geometry fuzz target. Its files hold structures separated by a line
// "--"; each structure is one geometry block, read by the framework with the
// line kinds below. It needs no Q_OBJECT, so it stays a header.
//
//   kind 4 (engine input): field, then x y z, or Z-matrix pairs
//                          "NA r NB a NC d" (as many as the position needs)
//   kind 5 (engine log):   centre number, field, x y z
//   kind 3 (listing):      number, field, x y z; two atoms on one line in the
//                          ten-field form "n z x y z n z x y z"
//   kind 0 (second engine input): as kind 4
// A field may carry "(Iso=m)" and "(Fragment=n)".

#include "io/connection/connection.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/internalcoord.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

class CGeometryTestReader : public CConnection
{
public:
    // kind: the geometry kind to pass, or Undetermined to classify lines.
    CGeometryTestReader(const QString& path, int kind = Undetermined, int fileType = 5)
        : CConnection(path, CFileOpenInfo(path, fileType, 0), true), m_Kind(kind)
    {
        m_FileType = fileType;
        ReadFile();
    }

    CError* ReadFile()
    {
        return ReadSingleMoleculeFile([this] { return Parse(); }, QStringLiteral("CGeometryTestReader::ReadFile()"));
    }

    // Reads the file's first block again into a record.
    CError* ReadBlockAgain(CResultData* record, bool keepPreviousAtoms)
    {
        OpenFile();
        CError* error = ReadDuvarCoordinates(m_Kind, record, keepPreviousAtoms, false, false);
        CloseFile();
        return error;
    }

    QString lastTypeText; // what ParseAtomTypeAndCharge received last
    int copiedFromCount = -1; // atoms of the list CopyAtomListData replaced

protected:
    CError* Parse()
    {
        // The structure count: one more than the separators.
        char line[LineBufferSize];
        bool atEnd = false;
        int separators = 0;
        while (ReadLine(LineBufferSize, line, &atEnd)) {
            if (std::strncmp(line, "--", 2) == 0)
                ++separators;
        }
        Rewind();
        m_RecordCount = separators + 1;
        if (CError* error = AllocateResultData())
            return error;
        for (int i = 1; i <= m_RecordCount; ++i) {
            if (i > 1 && !SkipPastSeparator())
                break;
            if (CError* error = ReadDuvarCoordinates(m_Kind, GetResultData(i), false, false, false))
                return error;
        }
        return ValidateResults();
    }

    bool SkipPastSeparator()
    {
        char line[LineBufferSize];
        bool atEnd = false;
        while (ReadLine(LineBufferSize, line, &atEnd)) {
            if (std::strncmp(line, "--", 2) == 0)
                return true;
        }
        return false;
    }

    int ClassifyGeoLine(const char* line) override
    {
        char words[10][LineBufferSize];
        const int n = std::sscanf(line, "%511s %511s %511s %511s %511s %511s %511s %511s %511s %511s", words[0],
                                  words[1], words[2], words[3], words[4], words[5], words[6], words[7], words[8],
                                  words[9]);
        if (n == 10)
            return OLXOUT_CART;
        if (n == 5 && std::strchr("0123456789", words[0][0]))
            return KLOG_CART;
        return KCOM;
    }

    void CopyAtomListData(CAtomList*, CAtomList* oldList) override
    {
        copiedFromCount = oldList->Count();
    }

    bool IsEndOfGeometry(const QString& line) override
    {
        return line.startsWith(QLatin1String("--"));
    }

    double ParseAtomParameters(const char* field, int, CAtomList*, CPDBAtomData*, bool*, int* fragmentNumber,
                               bool* success) override
    {
        *success = true;
        if (const char* fragment = std::strstr(field, "Fragment="))
            *fragmentNumber = int(std::max(-1L, std::min(std::strtol(fragment + 9, nullptr, 10), 1L << 30)));
        const char* iso = std::strstr(field, "Iso=");
        if (!iso)
            return HUGE_VAL;
        char* end = nullptr;
        const double mass = std::strtod(iso + 4, &end);
        *success = end != iso + 4 && mass > 0.0;
        return mass;
    }

    CError* ParseAtomTypeAndCharge(const char* typeText, CAtom* atom, bool* hasMMCharges) override
    {
        lastTypeText = typeText ? QString::fromLatin1(typeText) : QString();
        return CConnection::ParseAtomTypeAndCharge(typeText, atom, hasMMCharges);
    }

    CError* ReadGeoLine_KCOM(char* line, CAtom* atom, CAtomList* list, bool, bool) override
    {
        return ReadInputLine(line, atom, list);
    }

    CError* ReadGeoLine_OLXDAT_INT(char* line, CAtom* atom, CAtomList* list, bool, bool) override
    {
        return ReadInputLine(line, atom, list);
    }

    CError* ReadGeoLine_KLOG_CART(char* line, CAtom* atom, bool, bool) override
    {
        double x, y, z;
        if (std::sscanf(line, "%*d %*s %lf %lf %lf", &x, &y, &z) == 3)
            atom->SetPosition(x, y, z);
        return nullptr;
    }

    CError* ReadGeoLine_OLXOUT_CART(char* line, CAtom* atom, bool, bool) override
    {
        return ReadGeoLine_KLOG_CART(line, atom, false, false);
    }

    // Cartesian "x y z", or the Z-matrix pairs; reference numbers are checked
    // against the atoms of the block before they are used.
    CError* ReadInputLine(char* line, CAtom* atom, CAtomList* list)
    {
        double values[6];
        const int n = std::sscanf(line, "%*s %lf %lf %lf %lf %lf %lf", &values[0], &values[1], &values[2], &values[3],
                                  &values[4], &values[5]);
        if (n == 3) {
            atom->SetPosition(values[0], values[1], values[2]);
            return nullptr;
        }
        CInternalCoord row;
        row.m_Atom = atom;
        CAtom** references[3] = { &row.m_NA, &row.m_NB, &row.m_NC };
        double* measures[3] = { &row.m_BondLength, &row.m_Angle, &row.m_ThirdValue };
        for (int i = 0; i + 1 < n && i < 6; i += 2) {
            const double number = values[i];
            const qint64 tag = number >= 1.0 && number <= double(list->Count()) ? qint64(number) : 0;
            if (CError* error = CheckAtomNumber(tag, list->Count(), QStringLiteral("Bad reference atom")))
                return error;
            *references[i / 2] = list->AtomByTag(int(values[i]));
            *measures[i / 2] = values[i + 1];
        }
        atom->SetInternalCoord(row);
        return nullptr;
    }

private:
    int m_Kind;
};

#endif
