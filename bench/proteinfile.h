#ifndef VELORIX_BENCH_PROTEINFILE_H
#define VELORIX_BENCH_PROTEINFILE_H

// A generated protein file for the benchmarks that read or attach one.

#include <QByteArray>

#include <cstdio>

// Chains of 100 alanines (five heavy atoms each, in a bonded backbone
// geometry) side by side, then ligand pairs joined by CONECT records; no
// hydrogens. 5 * residues + 2 * ligandPairs atoms.
inline QByteArray ProteinFile(int residues, int ligandPairs)
{
    static const double residue[5][3] = {
        { 0, 0, 0 }, { 1.458, 0, 0 }, { 2.009, 1.420, 0 }, { 1.251, 2.390, 0 }, { 1.988, -0.773, -1.199 }
    };
    static const char* const names[5] = { " N  ", " CA ", " C  ", " O  ", " CB " };
    static const char* const elements[5] = { "N", "C", "C", "O", "C" };
    QByteArray text;
    char line[100];
    int serial = 0;
    for (int r = 0; r < residues; ++r) {
        const int chain = r / 100;
        const int number = r % 100 + 1;
        for (int k = 0; k < 5; ++k) {
            std::snprintf(line, sizeof line, "ATOM  %5d %4s ALA %c%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s\n",
                          ++serial % 100000, names[k], 'A' + chain % 26, number,
                          residue[k][0] + 3.332 * (number - 1), residue[k][1] + 1.536 * (number - 1),
                          residue[k][2] + 8.0 * chain, elements[k]);
            text += line;
        }
    }
    const int firstLigand = serial + 1;
    for (int p = 0; p < ligandPairs; ++p) {
        for (int k = 0; k < 2; ++k) {
            std::snprintf(line, sizeof line, "HETATM%5d  C%d  LIG Z%4d    %8.3f%8.3f%8.3f  1.00  0.00           C\n",
                          ++serial, k + 1, p + 1, -20.0 - 1.5 * k, 3.0 * (p % 100), 3.0 * (p / 100));
            text += line;
        }
    }
    for (int p = 0; p < ligandPairs; ++p) {
        std::snprintf(line, sizeof line, "CONECT%5d%5d\n", firstLigand + 2 * p, firstLigand + 2 * p + 1);
        text += line;
    }
    text += "END\n";
    return text;
}

#endif
