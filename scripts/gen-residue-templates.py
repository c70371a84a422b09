#!/usr/bin/env python3
"""Writes src/rbuilder/pdb/residuetemplatedata.cpp: the AMBER94 residue-template tables.

The charges come from the amber94 residue topologies of the Debian package
gromacs-data (amber94.ff/aminoacids.rtp, dna.rtp and rna.rtp). The build does
not need that package: the generated file is committed. To regenerate, install
it (apt-get install gromacs-data) and run

    scripts/gen-residue-templates.py [--topologies DIR] [--output FILE]

The tables below say, for every record, which library residue gives each
variant's charges and which library atom fills each slot. The slots, their
order, their AMBER types and the hydrogen and neighbour counts are ours and
hold where the library differs (it names the two hydrogens of a CH2 group
HB1/HB2 where PDB files say HB2/HB3, the carboxylate oxygens OC1/OC2, the
terminal hydroxyl hydrogens H5T/H3T, and it types some hydrogens HP that we
type H1). The script checks that every library atom lands in exactly one slot
(equal hydrogens sharing one), that every residue form adds up to the library's
net charge, and that the library agrees with itself wherever one slot serves
several residues; it stops with a message when anything does not fit.
"""

import argparse
import os
import re
import sys
from decimal import Decimal

DEFAULT_TOPOLOGIES = "/usr/share/gromacs/top/amber94.ff"
DEFAULT_OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "rbuilder", "pdb",
                              "residuetemplatedata.cpp")

# The AMBER type-name table of the atom model: the index of a name is its type index.
AMBER_TYPE_NAMES = (
    "?", "H?", "H", "HW", "HO", "HS", "HA", "HC", "H1", "H2", "H3", "HP", "H4", "H5", "C?", "CT", "C", "CA",
    "CM", "CC", "CV", "CW", "CR", "CB", "C*", "CN", "CK", "CQ", "N?", "N", "NA", "NB", "NC", "N*", "N2", "N3",
    "O?", "OW", "OH", "OS", "O", "O2", "OM", "P?", "P", "S?", "S", "SH", "SM", "BRU", "BR", "FU", "F", "IU",
    "I", "CHLORINEU", "IM", "SODIUMU", "IP", "LIU", "LI", "FEU", "FE", "COPPERU", "COPPER", "KU", "K", "RBU",
    "RB", "CESIUMU", "CESIUM", "MGU", "MG", "CALCIUMU", "CALCIUM", "ZNU", "ZN", "NT", "NY", "HZ", "CD", "CY",
    "CZ")
ELEMENTS = {"C": 6, "N": 7, "O": 8, "S": 16}

# ---------------------------------------------------------------------------------------------------------
# Amino acids, records 0 to 33 in order.
#   names:    internal, N-terminal, C-terminal
#   library:  the library residues of the internal, N-terminal and C-terminal charges (None: no charges)
#   atoms:    side-chain atoms in collection order, "NAME(TYPE)", then "=LIBNAME" where the library
#             names the atom differently
#   heavy:    each heavy atom as "NAME hydrogens/heavy neighbours/coordination"
# Records 29 to 33 are names only; every number in them is 0.
# ---------------------------------------------------------------------------------------------------------
AMINO_ACIDS = [
    dict(names=("Gly", "Gly_Nt", "Gly_Ct"), library=("GLY", "NGLY", "CGLY"),
         atoms="HA3(H1)=HA2",
         heavy=""),
    dict(names=("Pro", "Pro_Nt", "Pro_Ct"), library=("PRO", "NPRO", "CPRO"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(CT) HG2(HC)=HG1 HG3(HC)=HG2 CD(CT) HD2(H1)=HD1 HD3(H1)=HD2",
         heavy="CB 2/2/4, CG 2/2/4, CD 2/2/4"),
    dict(names=("Ala", "Ala_Nt", "Ala_Ct"), library=("ALA", "NALA", "CALA"),
         atoms="CB(CT) HB1(HC) HB2(HC) HB3(HC)",
         heavy="CB 3/1/4"),
    dict(names=("Val", "Val_Nt", "Val_Ct"), library=("VAL", "NVAL", "CVAL"),
         atoms="CB(CT) HB(HC) CG1(CT) CG2(CT) HG11(HC) HG12(HC) HG13(HC) HG21(HC) HG22(HC) HG23(HC)",
         heavy="CB 1/3/4, CG1 3/1/4, CG2 3/1/4"),
    dict(names=("Ser", "Ser_Nt", "Ser_Ct"), library=("SER", "NSER", "CSER"),
         atoms="CB(CT) HB2(H1)=HB1 HB3(H1)=HB2 OG(OH) HG(HO)",
         heavy="CB 2/2/4, OG 1/1/4"),
    dict(names=("Arg_R+", "Arg_Nt_R+", "Arg_Ct_R+"), library=("ARG", "NARG", "CARG"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(CT) HG2(HC)=HG1 HG3(HC)=HG2 CD(CT) HD2(H1)=HD1 HD3(H1)=HD2 "
               "NE(N2) HE(H) CZ(CA) NH1(N2) NH2(N2) HH11(H) HH12(H) HH21(H) HH22(H)",
         heavy="CB 2/2/4, CG 2/2/4, CD 2/2/4, NE 1/2/3, CZ 0/3/3, NH1 2/1/3, NH2 2/1/3"),
    dict(names=("Asp_R-", "Asp_Nt_R-", "Asp_Ct_R-"), library=("ASP", "NASP", "CASP"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(C) OD1(O2) OD2(O2)",
         heavy="CB 2/2/4, CG 0/3/3, OD1 0/1/3, OD2 0/1/3"),
    dict(names=("Asn", "Asn_Nt", "Asn_Ct"), library=("ASN", "NASN", "CASN"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(C) ND2(N) OD1(O) HD21(H) HD22(H)",
         heavy="CB 2/2/4, CG 0/3/3, ND2 2/1/4, OD1 0/1/3"),
    dict(names=("Cys_R0", "Cys_Nt_R0", "Cys_Ct_R0"), library=("CYS", "NCYS", "CCYS"),
         atoms="CB(CT) HB2(H1)=HB1 HB3(H1)=HB2 SG(SH) HG(HS)",
         heavy="CB 2/2/4, SG 1/1/4"),
    dict(names=("Leu", "Leu_Nt", "Leu_Ct"), library=("LEU", "NLEU", "CLEU"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(CT) HG(HC) CD1(CT) CD2(CT) "
               "HD11(HC) HD12(HC) HD13(HC) HD21(HC) HD22(HC) HD23(HC)",
         heavy="CB 2/2/4, CG 1/3/4, CD1 3/1/4, CD2 3/1/4"),
    dict(names=("Ile", "Ile_Nt", "Ile_Ct"), library=("ILE", "NILE", "CILE"),
         atoms="CB(CT) HB(HC) CG2(CT) CG1(CT) HG21(HC) HG22(HC) HG23(HC) HG12(HC)=HG11 HG13(HC)=HG12 "
               "CD1(CT)=CD HD11(HC)=HD1 HD12(HC)=HD2 HD13(HC)=HD3",
         heavy="CB 1/3/4, CG2 3/1/4, CG1 2/2/4, CD1 3/1/4"),
    dict(names=("Glu_R-", "Glu_Nt_R-", "Glu_Ct_R-"), library=("GLU", "NGLU", "CGLU"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(CT) HG2(HC)=HG1 HG3(HC)=HG2 CD(C) OE1(O2) OE2(O2)",
         heavy="CB 2/2/4, CG 2/2/4, CD 0/3/3, OE1 0/1/3, OE2 0/1/3"),
    dict(names=("Gln", "Gln_Nt", "Gln_Ct"), library=("GLN", "NGLN", "CGLN"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(CT) HG2(HC)=HG1 HG3(HC)=HG2 CD(C) NE2(N) OE1(O) "
               "HE21(H) HE22(H)",
         heavy="CB 2/2/4, CG 2/2/4, CD 0/3/3, NE2 2/1/4, OE1 0/1/3"),
    dict(names=("Hip", "Hip_Nt", "Hip_Ct"), library=("HIP", "NHIP", "CHIP"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(CC) CD2(CW) ND1(NA) HD2(H4) NE2(NA) HD1(H) CE1(CR) "
               "HE2(H) HE1(H5)",
         heavy="CB 2/2/4, CG 0/3/3, CD2 1/2/3, ND1 1/2/3, NE2 1/2/3, CE1 1/2/3"),
    dict(names=("Hid", "Hid_Nt", "Hid_Ct"), library=("HID", "NHID", "CHID"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(CC) CD2(CV) ND1(NA) HD2(H4) NE2(NB) HD1(H) CE1(CR) HE1(H5)",
         heavy="CB 2/2/4, CG 0/3/3, CD2 1/2/3, ND1 1/2/3, NE2 0/2/3, CE1 1/2/3"),
    dict(names=("Hie", "Hie_Nt", "Hie_Ct"), library=("HIE", "NHIE", "CHIE"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(CC) CD2(CW) ND1(NB) HD2(H4) NE2(NA) CE1(CR) HE2(H) HE1(H5)",
         heavy="CB 2/2/4, CG 0/3/3, CD2 1/2/3, ND1 0/2/3, NE2 1/2/3, CE1 1/2/3"),
    dict(names=("Cyx", "Cyx_Nt", "Cyx_Ct"), library=("CYX", "NCYX", "CCYX"),
         atoms="CB(CT) HB2(H1)=HB1 HB3(H1)=HB2 SG(S)",
         heavy="CB 2/2/4, SG 0/1/4"),
    dict(names=("Met", "Met_Nt", "Met_Ct"), library=("MET", "NMET", "CMET"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(CT) HG2(H1)=HG1 HG3(H1)=HG2 SD(S) CE(CT) "
               "HE1(H1) HE2(H1) HE3(H1)",
         heavy="CB 2/2/4, CG 2/2/4, SD 0/2/4, CE 3/1/4"),
    dict(names=("Thr", "Thr_Nt", "Thr_Ct"), library=("THR", "NTHR", "CTHR"),
         atoms="CB(CT) HB(H1) CG2(CT) OG1(OH) HG21(HC) HG22(HC) HG23(HC) HG1(HO)",
         heavy="CB 1/3/4, CG2 3/1/4, OG1 1/1/4"),
    dict(names=("Lys_R+", "Lys_Nt_R+", "Lys_Ct_R+"), library=("LYS", "NLYS", "CLYS"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(CT) HG2(HC)=HG1 HG3(HC)=HG2 CD(CT) HD2(HC)=HD1 HD3(HC)=HD2 "
               "CE(CT) HE2(HP)=HE1 HE3(HP)=HE2 NZ(N3) HZ1(H) HZ2(H) HZ3(H)",
         heavy="CB 2/2/4, CG 2/2/4, CD 2/2/4, CE 2/2/4, NZ 3/1/4"),
    dict(names=("Phe", "Phe_Nt", "Phe_Ct"), library=("PHE", "NPHE", "CPHE"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(CA) CD1(CA) CD2(CA) HD1(HA) CE1(CA) HD2(HA) CE2(CA) "
               "HE1(HA) CZ(CA) HE2(HA) HZ(HA)",
         heavy="CB 2/2/4, CG 0/3/3, CD1 1/2/3, CD2 1/2/3, CE1 1/2/3, CE2 1/2/3, CZ 1/2/3"),
    dict(names=("Tyr_R0", "Tyr_Nt_R0", "Tyr_Ct_R0"), library=("TYR", "NTYR", "CTYR"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(CA) CD1(CA) CD2(CA) HD1(HA) CE1(CA) HD2(HA) CE2(CA) "
               "HE1(HA) CZ(C) HE2(HA) OH(OH) HH(HO)",
         heavy="CB 2/2/4, CG 0/3/3, CD1 1/2/3, CD2 1/2/3, CE1 1/2/3, CE2 1/2/3, CZ 0/3/3, OH 1/1/4"),
    dict(names=("Trp", "Trp_Nt", "Trp_Ct"), library=("TRP", "NTRP", "CTRP"),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(C*) CD1(CW) CD2(CB) HD1(H4) NE1(NA) CE3(CA) CE2(CN) "
               "HE1(H) HE3(HA) CZ3(CA) CZ2(CA) HZ3(HA) CH2(CA) HZ2(HA) HH2(HA)",
         heavy="CB 2/2/4, CG 0/3/3, CD1 1/2/3, CD2 0/3/3, NE1 1/2/4, CE3 1/2/3, CE2 0/3/3, CZ3 1/2/3, "
               "CZ2 1/2/3, CH2 1/2/3"),
    # Neutral arginine: no library charges. NH1 keeps both of its hydrogens, NH2 one.
    dict(names=("Arg_R0", "Arg_Nt_R0", "Arg_Ct_R0"), library=(None, None, None),
         atoms="CB(CT) HB2(HC) HB3(HC) CG(CT) HG2(HC) HG3(HC) CD(CT) HD2(H1) HD3(H1) "
               "NE(N2) HE(H) CZ(CA) NH1(N2) NH2(N2) HH11(H) HH12(H) HH21(H)",
         heavy="CB 2/2/4, CG 2/2/4, CD 2/2/4, NE 1/2/3, CZ 0/3/3, NH1 2/1/3, NH2 1/1/3"),
    dict(names=("Asp_R0", "Asp_Nt_R0", "Asp_Ct_R0"), library=("ASH", None, None),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(C) OD1(O) OD2(OH) HD2(HO)",
         heavy="CB 2/2/4, CG 0/3/3, OD1 0/1/3, OD2 1/1/4"),
    dict(names=("Cys_R-", "Cys_Nt_R-", "Cys_Ct_R-"), library=("CYM", None, None),
         atoms="CB(CT) HB2(H1)=HB1 HB3(H1)=HB2 SG(SH)",
         heavy="CB 2/2/4, SG 0/1/4"),
    dict(names=("Glu_R0", "Glu_Nt_R0", "Glu_Ct_R0"), library=("GLH", None, None),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(CT) HG2(HC)=HG1 HG3(HC)=HG2 CD(C) OE1(O) OE2(OH) HE2(HO)",
         heavy="CB 2/2/4, CG 2/2/4, CD 0/3/3, OE1 0/1/3, OE2 1/1/4"),
    dict(names=("Lys_R0", "Lys_Nt_R0", "Lys_Ct_R0"), library=("LYN", None, None),
         atoms="CB(CT) HB2(HC)=HB1 HB3(HC)=HB2 CG(CT) HG2(HC)=HG1 HG3(HC)=HG2 CD(CT) HD2(HC)=HD1 HD3(HC)=HD2 "
               "CE(CT) HE2(H1)=HE1 HE3(H1)=HE2 NZ(N3) HZ1(H) HZ2(H)",
         heavy="CB 2/2/4, CG 2/2/4, CD 2/2/4, CE 2/2/4, NZ 2/1/4"),
    # Phenolate tyrosine: no library charges.
    dict(names=("Tyr_R-", "Tyr_Nt_R-", "Tyr_Ct_R-"), library=(None, None, None),
         atoms="CB(CT) HB2(HC) HB3(HC) CG(CA) CD1(CA) CD2(CA) HD1(HA) CE1(CA) HD2(HA) CE2(CA) "
               "HE1(HA) CZ(C) HE2(HA) OH(OM)",
         heavy="CB 2/2/4, CG 0/3/3, CD1 1/2/3, CD2 1/2/3, CE1 1/2/3, CE2 1/2/3, CZ 0/3/3, OH 0/1/4"),
    dict(names=("ACE", "ACE", "ACE"), library=None, atoms="", heavy=""),
    dict(names=("NME", "NME", "NME"), library=None, atoms="", heavy=""),
    dict(names=("HOH", "HOH", "HOH"), library=None, atoms="", heavy=""),
    dict(names=("CIP", "CIP", "CIP"), library=None, atoms="", heavy=""),
    dict(names=("CIM", "CIM", "CIM"), library=None, atoms="", heavy=""),
]

# Library atoms of the amino-acid backbone per variant: CA, HA, N, C, H, O. The H and O entries of the
# terminal forms are one of the equal amino hydrogens or carboxylate oxygens; glycine's HA is HA1.
BACKBONE_ROWS = ("CA", "HA", "N", "C", "H", "O")
BACKBONE_LIBRARY_NAMES = (
    {"CA": "CA", "HA": "HA", "N": "N", "C": "C", "H": "H", "O": "O"},
    {"CA": "CA", "HA": "HA", "N": "N", "C": "C", "H": "H1", "O": "O"},
    {"CA": "CA", "HA": "HA", "N": "N", "C": "C", "H": "H", "O": "OC1"},
)
# Library atoms that stand in a slot of another one with the same charge.
EQUAL_TWINS = {"H1": ("H2", "H3"), "OC1": ("OC2",)}

# ---------------------------------------------------------------------------------------------------------
# Nucleotide bases, records 0 to 4: atoms breadth-first from the glycosidic nitrogen, as above; the RNA and
# DNA library residues of the internal form (None: no charges for that sugar).
# ---------------------------------------------------------------------------------------------------------
BASES = [
    dict(letter="A", rna="RA", dna="DA",
         atoms="N9(N*) C4(CB) C8(CK) C5(CB) N3(NC) H8(H5) N7(NB) C6(CA) C2(CQ) N1(NC) N6(N2) H2(H5) "
               "H61(H) H62(H)",
         heavy="N9 0/3/3, C4 0/3/3, C8 1/2/3, C5 0/3/3, N3 0/2/2, N7 0/2/2, C6 0/3/3, C2 1/2/3, N1 0/2/2, "
               "N6 2/1/3"),
    dict(letter="C", rna="RC", dna="DC",
         atoms="N1(N*) C2(C) C6(CM) N3(NC) O2(O) H6(H4) C5(CM) C4(CA) H5(HA) N4(N2) H41(H) H42(H)",
         heavy="N1 0/3/3, C2 0/3/3, C6 1/2/3, N3 0/2/2, O2 0/1/1, C5 1/2/3, C4 0/3/3, N4 2/1/3"),
    dict(letter="G", rna="RG", dna="DG",
         atoms="N9(N*) C4(CB) C8(CK) C5(CB) N3(NC) H8(H5) N7(NB) C6(C) C2(CA) N1(NA) O6(O) N2(N2) H1(H) "
               "H21(H) H22(H)",
         heavy="N9 0/3/3, C4 0/3/3, C8 1/2/3, C5 0/3/3, N3 0/2/2, N7 0/2/2, C6 0/3/3, C2 0/3/3, N1 1/2/3, "
               "O6 0/1/1, N2 2/1/3"),
    dict(letter="T", rna=None, dna="DT",
         atoms="N1(N*) C2(C) C6(CM) N3(NA) O2(O) H6(H4) C5(CM) H3(H) C4(C) C7(CT) O4(O) H71(HC) H72(HC) "
               "H73(HC)",
         heavy="N1 0/3/3, C2 0/3/3, C6 1/2/3, N3 1/2/3, O2 0/1/1, C5 0/3/3, C4 0/3/3, C7 3/1/4, O4 0/1/1"),
    dict(letter="U", rna="RU", dna=None,
         atoms="N1(N*) C2(C) C6(CM) N3(NA) O2(O) H6(H4) C5(CM) H3(H) C4(C) H5(HA) O4(O)",
         heavy="N1 0/3/3, C2 0/3/3, C6 1/2/3, N3 1/2/3, O2 0/1/1, C5 1/2/3, C4 0/3/3, O4 0/1/1"),
]

# Nucleotide forms in variant order within one sugar: library residue suffix per form.
NUCLEOTIDE_FORMS = (("internal", ""), ("3'-end", "3"), ("5'-end", "5"), ("both ends", "N"))

# Backbone slots: name, library atom, hydrogen slot?, hydrogens on it as a function of (dna, form).
BACKBONE_SLOTS = (
    ("C1'", "C1'", False, lambda dna, d: 1),
    ("H1'", "H1'", True, lambda dna, d: 0),
    ("C2'", "C2'", False, lambda dna, d: 2 if dna else 1),
    ("H2'", "H2'1", True, lambda dna, d: 0),
    ("O2'", "O2'", False, lambda dna, d: 0 if dna else 1),
    ("HO2'", "HO'2", True, lambda dna, d: 0),
    ("C3'", "C3'", False, lambda dna, d: 1),
    ("H3'", "H3'", True, lambda dna, d: 0),
    ("O3'", "O3'", False, lambda dna, d: 1 if d in (1, 3) else 0),
    ("HO3'", "H3T", True, lambda dna, d: 0),
    ("C4'", "C4'", False, lambda dna, d: 1),
    ("H4'", "H4'", True, lambda dna, d: 0),
    ("C5'", "C5'", False, lambda dna, d: 2),
    ("H5'", "H5'1", True, lambda dna, d: 0),
    ("O5'", "O5'", False, lambda dna, d: 1 if d in (2, 3) else 0),
    ("HO5'", "H5T", True, lambda dna, d: 0),
    ("P", "P", False, lambda dna, d: 0),
    ("OP", "O1P", False, lambda dna, d: 0),
    ("O4'", "O4'", False, lambda dna, d: 0),
)
BACKBONE_TWINS = {"H2'1": ("H2'2",), "H5'1": ("H5'2",), "O1P": ("O2P",)}


class Failure(Exception):
    pass


def read_topologies(path):
    """Residue name -> {atom name: (type, charge text)} in file order, from the [ atoms ] sections."""
    residues = {}
    current = None
    section = None
    with open(path) as f:
        for line in f:
            line = line.split(";")[0].rstrip()
            heading = re.match(r"(\s*)\[\s*(\S+)\s*\]", line)
            if heading:
                if heading.group(1):
                    section = heading.group(2)
                else:
                    current = heading.group(2)
                    section = None
                    residues[current] = {}
                continue
            if current and section == "atoms" and line.strip():
                fields = line.split()
                residues[current][fields[0]] = (fields[1], fields[2])
    return residues


def parse_atoms(text):
    """'CB(CT) HB2(HC)=HB1' -> [(name, type, library name)]."""
    atoms = []
    for item in text.split():
        m = re.fullmatch(r"([A-Z0-9']+)\(([A-Z0-9*]+)\)(?:=([A-Z0-9']+))?", item)
        if not m:
            raise Failure("cannot read atom " + item)
        name, amber, library = m.groups()
        if amber not in AMBER_TYPE_NAMES:
            raise Failure("unknown AMBER type " + amber)
        atoms.append((name, amber, library or name))
    return atoms


def parse_heavy(text, atoms, what):
    heavy = []
    for item in filter(None, (s.strip() for s in text.split(","))):
        m = re.fullmatch(r"([A-Z0-9']+) (\d)/(\d)/(\d)", item)
        if not m:
            raise Failure(f"{what}: cannot read heavy atom {item}")
        heavy.append((m.group(1), int(m.group(2)), int(m.group(3)), int(m.group(4))))
    expected = [name for name, _, _ in atoms if not name.startswith("H")]
    if [h[0] for h in heavy] != expected:
        raise Failure(f"{what}: heavy atoms {[h[0] for h in heavy]} are not those of the atoms {expected}")
    # Every hydrogen of the atoms sits on one of the heavy atoms; glycine's only atom sits on CA.
    hydrogen_atoms = sum(1 for name, _, _ in atoms if name.startswith("H"))
    if heavy and sum(h[1] for h in heavy) != hydrogen_atoms:
        raise Failure(f"{what}: the heavy atoms carry {sum(h[1] for h in heavy)} hydrogens, "
                      f"the atoms hold {hydrogen_atoms}")
    return heavy


class ChargeSource:
    """One library residue: hands out charges by library name and remembers which atoms were used."""

    def __init__(self, residues, name, what):
        if name not in residues:
            raise Failure(f"{what}: the library has no residue {name}")
        self.name = name
        self.atoms = residues[name]
        self.used = set()
        self.what = what
        self.weighted_sum = Decimal(0)

    def has(self, atom):
        return atom in self.atoms

    def take(self, atom, slot_type=None, twins=()):
        """The charge text of a library atom and of its equal twins, counted into the residue sum."""
        if atom not in self.atoms:
            raise Failure(f"{self.what}: {self.name} has no atom {atom}")
        lib_type, charge = self.atoms[atom]
        if slot_type and lib_type != slot_type:
            print(f"note: {self.name} {atom} is typed {lib_type} in the library, {slot_type} here",
                  file=sys.stderr)
        for atom_name in (atom,) + tuple(t for t in twins if t in self.atoms):
            if atom_name in self.used:
                raise Failure(f"{self.what}: {self.name} {atom_name} fills two slots")
            if Decimal(self.atoms[atom_name][1]) != Decimal(charge):
                raise Failure(f"{self.what}: {self.name} {atom_name} differs from {atom}")
            self.used.add(atom_name)
            self.weighted_sum += Decimal(self.atoms[atom_name][1])
        return charge

    def check_complete(self):
        left = set(self.atoms) - self.used
        if left:
            raise Failure(f"{self.what}: {self.name} atoms {sorted(left)} have no slot")
        total = sum(Decimal(c) for _, c in self.atoms.values())
        if total != self.weighted_sum:
            raise Failure(f"{self.what}: {self.name} slots add up to {self.weighted_sum}, the library to {total}")
        return total


def number(text):
    """A charge as written in C++: the library's digits without trailing zeros."""
    value = Decimal(text).normalize()
    out = format(value, "f")
    if "." not in out:
        out += ".0"
    return out


def build_amino_acids(library):
    records = []
    for index, entry in enumerate(AMINO_ACIDS):
        what = f"amino-acid record {index} {entry['names'][0]}"
        atoms = parse_atoms(entry["atoms"])
        heavy = parse_heavy(entry["heavy"], atoms, what)
        if len(atoms) > 20:
            raise Failure(f"{what}: more than 20 side-chain atoms")
        names_only = entry["library"] is None
        record = dict(names=entry["names"], atoms=atoms, heavy=heavy, names_only=names_only)
        glycine = index == 0
        proline = index == 1
        if names_only:
            record["hydrogens"] = [[0] * 4 for _ in range(4)]
        else:
            record["hydrogens"] = [
                [2 if glycine else 1] * 4,
                [0, 2, 0, 2] if proline else [1, 3, 1, 3],
                [4] * 4,
                [4] * 4,
            ]
        backbone = [[None] * 3 for _ in BACKBONE_ROWS]
        side = [[None] * 3 for _ in atoms]
        for variant in range(3):
            if names_only:
                for row in backbone:
                    row[variant] = "0"
                for row in side:
                    row[variant] = "0"
                continue
            residue = entry["library"][variant]
            if residue is None:
                continue  # no charges: NoCharge throughout
            source = ChargeSource(library, residue, what)
            names = dict(BACKBONE_LIBRARY_NAMES[variant])
            if glycine:
                names["HA"] = "HA1"
            for row, slot in enumerate(BACKBONE_ROWS):
                atom = names[slot]
                if proline and slot == "H" and not source.has(atom):
                    backbone[row][variant] = "0"  # no amide hydrogen
                    continue
                backbone[row][variant] = source.take(atom, twins=EQUAL_TWINS.get(atom, ()))
            for position, (_, amber, library_name) in enumerate(atoms):
                side[position][variant] = source.take(library_name, slot_type=amber)
            total = source.check_complete()
            if total != total.to_integral_value():
                raise Failure(f"{what}: {residue} adds up to {total}, not a whole charge")
        record["backbone"] = backbone
        record["side"] = side
        records.append(record)
    return records


def build_bases(rna, dna):
    records = []
    for index, entry in enumerate(BASES):
        what = f"base record {index} {entry['letter']}"
        atoms = parse_atoms(entry["atoms"])
        heavy = parse_heavy(entry["heavy"], atoms, what)
        if len(atoms) > 15:
            raise Failure(f"{what}: more than 15 base atoms")
        record = dict(letter=entry["letter"], atoms=atoms, heavy=heavy)
        for sugar, library, residue in (("rna", rna, entry["rna"]), ("dna", dna, entry["dna"])):
            if residue is None:
                record[sugar] = None
                continue
            charges = None
            for _, suffix in NUCLEOTIDE_FORMS:
                source = ChargeSource(library, residue + suffix, what)
                form = ([source.take("C1'"), source.take("H1'")],
                        [source.take(library_name, slot_type=amber) for _, amber, library_name in atoms])
                if charges is not None and form != charges:
                    raise Failure(f"{what}: {residue + suffix} base charges differ from {residue}")
                charges = form
            record[sugar] = charges
        records.append(record)
    return records


def build_backbones(rna, dna):
    """Eight backbone records; checks that every base's residue of a form agrees on every sugar slot."""
    records = []
    for dna_sugar, library, prefix, letters in ((False, rna, "R", "ACGU"), (True, dna, "D", "ACGT")):
        for form, (_, suffix) in enumerate(NUCLEOTIDE_FORMS):
            what = f"{'DNA' if dna_sugar else 'RNA'} {NUCLEOTIDE_FORMS[form][0]}"
            charges = None
            for letter in letters:
                source = ChargeSource(library, prefix + letter + suffix, what)
                values = []
                for name, atom, _, _ in BACKBONE_SLOTS:
                    if name in ("C1'", "H1'"):
                        values.append(None)  # the base's values, copied in by the typing
                        source.take(atom)
                    elif source.has(atom):
                        values.append(source.take(atom, twins=BACKBONE_TWINS.get(atom, ())))
                    else:
                        values.append(None)
                base_atoms = next(b for b in BASES if b["letter"] == letter)["atoms"]
                for _, _, base_name in parse_atoms(base_atoms):
                    source.take(base_name)
                source.check_complete()
                if charges is not None and values != charges:
                    raise Failure(f"{what}: {source.name} differs from the other bases")
                charges = values
            records.append(dict(
                form=what,
                charges=charges,
                hydrogens=[count(dna_sugar, form) for _, _, _, count in BACKBONE_SLOTS],
                coordination=[1 if hydrogen_slot else 4 for _, _, hydrogen_slot, _ in BACKBONE_SLOTS]))
    return records


def charge_text(value):
    return "NoCharge" if value is None else number(value)


def int_list(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


def type_list(atoms):
    return int_list(AMBER_TYPE_NAMES.index(amber) for _, amber, _ in atoms)


def write_amino_acid(out, index, record):
    atoms = record["atoms"]
    heavy = record["heavy"]
    names = ", ".join(f'"{n}"' for n in record["names"])
    if record["names_only"]:
        description = "names only"
    else:
        description = " ".join(f"{n}({t})" for n, t, _ in atoms) or "no side chain"
    out.append(f"    // {index} {record['names'][0]}: {description}")
    out.append("    {")
    out.append(f'        {{{names}, ""}},')
    out.append("        {")
    for row, slot in enumerate(BACKBONE_ROWS):
        values = ", ".join(charge_text(v) for v in record["backbone"][row])
        out.append(f"            {{{values}}}, // {slot}")
    out.append("        },")
    out.append("        {" + ", ".join(int_list(r) for r in record["hydrogens"]) + "},")
    out.append(f"        {len(atoms)}, {len(heavy)},")
    out.append(f"        {type_list(atoms)},")
    out.append(f"        {int_list(ELEMENTS[h[0][0]] for h in heavy)},")
    out.append(f"        {int_list(h[1] for h in heavy)},")
    out.append(f"        {int_list(h[2] for h in heavy)},")
    out.append(f"        {int_list(h[3] for h in heavy)},")
    if not atoms:
        out.append("        {},")
    else:
        out.append("        {")
        for position, (name, _, _) in enumerate(atoms):
            values = ", ".join(charge_text(v) for v in record["side"][position])
            out.append(f"            {{{values}}}, // {name}")
        out.append("        },")
    out.append("    },")


def write_base(out, index, record):
    atoms = record["atoms"]
    heavy = record["heavy"]
    letter = record["letter"]
    names = ", ".join(f'"{s}{letter}{f}"' for s in "RD" for f in ("", "3", "5", "N"))
    out.append(f"    // {index} {letter}: " + " ".join(f"{n}({t})" for n, t, _ in atoms))
    out.append("    {")
    out.append(f"        {{{names}}},")
    sugar = []
    for key in ("rna", "dna"):
        sugar += record[key][0] if record[key] else [None, None]
    out.append("        {" + ", ".join(charge_text(v) for v in sugar) + "}, // C1', H1' of RNA, then DNA")
    out.append(f"        {len(atoms)}, {len(heavy)},")
    out.append(f"        {type_list(atoms)},")
    out.append(f"        {int_list(ELEMENTS[h[0][0]] for h in heavy)},")
    out.append(f"        {int_list(h[1] for h in heavy)},")
    out.append(f"        {int_list(h[2] for h in heavy)},")
    out.append(f"        {int_list(h[3] for h in heavy)},")
    for key in ("rna", "dna"):
        values = record[key][1] if record[key] else [None] * len(atoms)
        out.append("        {" + ", ".join(charge_text(v) for v in values) + f"}}, // {key.upper()}")
    out.append("    },")


def write_backbone(out, index, record):
    out.append(f"    // {index}: {record['form']}")
    out.append("    {")
    out.append("        {" + ", ".join(charge_text(v) for v in record["charges"]) + "},")
    out.append("        " + int_list(record["hydrogens"]) + ",")
    out.append("        " + int_list(record["coordination"]) + ",")
    out.append("    },")


def render(amino_acids, bases, backbones):
    slot_names = " ".join(name for name, _, _, _ in BACKBONE_SLOTS)
    out = [
        "// Generated by scripts/gen-residue-templates.py from the amber94 residue topologies of the Debian",
        "// package gromacs-data (amber94.ff/aminoacids.rtp, dna.rtp, rna.rtp). Do not edit by hand: change the",
        "// script's tables and run it again.",
        "",
        '#include "rbuilder/pdb/residuetemplate.h"',
        "",
        "#include <cmath>",
        "",
        "namespace {",
        "// A charge that the residue form does not define.",
        "constexpr double NoCharge = HUGE_VAL;",
        "}",
        "",
        "// Per record: names; backbone charges (internal, N-terminal, C-terminal); backbone hydrogens;",
        "// side-chain atom and heavy-atom counts; AMBER types; per heavy atom the element, hydrogens,",
        "// heavy neighbours and coordination; side-chain charges (internal, N-terminal, C-terminal).",
        "const CAminoAcidTemplate AminoAcidTemplateTable[AminoAcidTemplateCount] = {",
    ]
    for index, record in enumerate(amino_acids):
        write_amino_acid(out, index, record)
    out += [
        "};",
        "",
        "// Per record: names; C1'/H1' charges; base atom and heavy-atom counts; AMBER types; per heavy atom",
        "// the element, hydrogens, heavy neighbours and coordination; RNA and DNA base charges.",
        "const CNucleotideBaseTemplate NucleotideBaseTemplateTable[NucleotideBaseTemplateCount] = {",
    ]
    for index, record in enumerate(bases):
        write_base(out, index, record)
    out += [
        "};",
        "",
        f"// Slots: {slot_names}.",
        "// Per record: charges, hydrogens on the slot's atom, coordination.",
        "CNucleotideBackboneTemplate NucleotideBackboneTemplateTable[NucleotideBackboneTemplateCount] = {",
    ]
    for index, record in enumerate(backbones):
        write_backbone(out, index, record)
    out += ["};", ""]
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--topologies", default=DEFAULT_TOPOLOGIES,
                        help="folder with aminoacids.rtp, dna.rtp and rna.rtp (default: %(default)s)")
    parser.add_argument("--output", default=DEFAULT_OUTPUT, help="the C++ file to write")
    args = parser.parse_args()
    try:
        files = {name: os.path.join(args.topologies, name + ".rtp") for name in ("aminoacids", "dna", "rna")}
        for path in files.values():
            if not os.path.isfile(path):
                raise Failure(f"{path} is missing: install the Debian package gromacs-data")
        amino = read_topologies(files["aminoacids"])
        rna = read_topologies(files["rna"])
        dna = read_topologies(files["dna"])
        text = render(build_amino_acids(amino), build_bases(rna, dna), build_backbones(rna, dna))
    except Failure as failure:
        sys.exit("gen-residue-templates: " + str(failure))
    with open(args.output, "w") as f:
        f.write(text)
    print("wrote " + os.path.normpath(args.output))


if __name__ == "__main__":
    main()
