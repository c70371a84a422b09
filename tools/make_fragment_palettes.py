#!/usr/bin/python3
"""Writes the builder's palette data under data/: the element table
(elements/elements.eftb), the ring and R-group tables (rings/rings.ftb,
rgroups/rgroups.ftb) and the biological table (biofrags/biofrags.ftb), each
with its bitmaps/ and fragments/ folders.

Every fragment is made here: the element fragments from ideal coordination
shapes (central atom 0, which the reader replaces by the chosen element, and
open valences around it), everything else from SMILES written in this file,
embedded in 3-D and relaxed with the MMFF94 force field of RDKit (Debian
package python3-rdkit, BSD licence). Bitmaps are drawn by this script (PIL,
python3-pil) and RDKit's 2-D depiction.

Generator only: run it by hand with the system interpreter and commit what it
writes; the build, the tests and the program never run it:

    apt-get install python3-rdkit python3-pil
    tools/make_fragment_palettes.py

Join points: a "[2H]" in a SMILES marks an open valence. It is embedded as a
hydrogen and written as element -1 (single-bond open valence), so the reader's
default hot atom is the atom that carries the first one. Amino acids join at
the amino N and the carbonyl C (N first), nucleotides at P and O3' (P first),
ACE at its carbonyl C and NME at its N.
"""

import math
import os
import re
import shutil
import sys

from PIL import Image, ImageDraw
from rdkit import Chem
from rdkit.Chem import AllChem
from rdkit.Chem.Draw import rdMolDraw2D

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DATA = os.path.join(ROOT, "data")
SEED = 20240611
OPEN_VALENCE = {1: -1, 2: -2, 3: -3, 4: -4}  # bond type -> open-valence element code


# ---------------------------------------------------------------- file output

def write_fragment(path, description, atoms, bonds):
    """atoms: (element, x, y, z); bonds: (tag1, tag2, type) with tag1 < tag2."""
    with open(path, "w", newline="\n") as out:
        out.write(description + "\n")
        out.write("%d\n" % len(atoms))
        for element, x, y, z in atoms:
            out.write("%d %20.10f %20.10f %20.10f\n" % (element, x, y, z))
        out.write("%d\n" % len(bonds))
        for a, b, t in sorted((min(a, b), max(a, b), t) for a, b, t in bonds):
            out.write("%d %d %d\n" % (a, b, t))


def fresh_dir(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)


# ------------------------------------------------------- molecules from SMILES

def embed(smiles, name):
    """A SMILES text or a molecule, with hydrogens added, in 3-D."""
    mol = Chem.AddHs(Chem.MolFromSmiles(smiles) if isinstance(smiles, str) else smiles)
    if AllChem.EmbedMolecule(mol, randomSeed=SEED) != 0:
        sys.exit("embedding failed: %s" % name)
    if AllChem.MMFFHasAllMoleculeParams(mol):
        AllChem.MMFFOptimizeMolecule(mol, maxIters=2000)
    else:
        AllChem.UFFOptimizeMolecule(mol, maxIters=2000)
    return mol


def bond_code(bond):
    kind = bond.GetBondType()
    if kind == Chem.BondType.AROMATIC:
        return 4
    return {Chem.BondType.SINGLE: 1, Chem.BondType.DOUBLE: 2, Chem.BondType.TRIPLE: 3}[kind]


def molecule_records(mol):
    """Atoms in RDKit order, deuterium placeholders as open valences."""
    conf = mol.GetConformer()
    atoms = []
    for atom in mol.GetAtoms():
        p = conf.GetAtomPosition(atom.GetIdx())
        element = -1 if (atom.GetAtomicNum() == 1 and atom.GetIsotope() == 2) else atom.GetAtomicNum()
        atoms.append((element, p.x, p.y, p.z))
    bonds = [(b.GetBeginAtomIdx() + 1, b.GetEndAtomIdx() + 1, bond_code(b)) for b in mol.GetBonds()]
    return atoms, bonds


def draw_smiles(smiles, path, size=48):
    mol = Chem.MolFromSmiles(smiles.replace("[2H]", "*"))
    drawer = rdMolDraw2D.MolDraw2DCairo(size, size)
    options = drawer.drawOptions()
    options.clearBackground = False
    options.padding = 0.08
    options.bondLineWidth = 1
    drawer.DrawMolecule(mol)
    drawer.FinishDrawing()
    with open(path, "wb") as out:
        out.write(drawer.GetDrawingText())


# --------------------------------------------------------------- element table

def normal(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


TETRA = [normal(v) for v in ((1, 1, 1), (1, -1, -1), (-1, 1, -1), (-1, -1, 1))]
PLANAR3 = [(1.0, 0.0, 0.0), (-0.5, math.sqrt(3) / 2, 0.0), (-0.5, -math.sqrt(3) / 2, 0.0)]
AXES = [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]

# key: (name, description, [(bond type, direction)])
SHAPES = [
    ("atom", "%1 Atom", "%1 atom", []),
    ("single", "%1 One Bond", "%1 with one single bond", [(1, (1, 0, 0))]),
    ("linear", "%1 Linear", "%1 with two single bonds, linear", [(1, (1, 0, 0)), (1, (-1, 0, 0))]),
    ("bent", "%1 Bent", "%1 with two single bonds, bent", [(1, TETRA[0]), (1, TETRA[1])]),
    ("trigonal", "%1 Trigonal Planar", "%1 with three single bonds, trigonal planar", [(1, d) for d in PLANAR3]),
    ("pyramidal", "%1 Trigonal Pyramidal", "%1 with three single bonds, pyramidal", [(1, d) for d in TETRA[:3]]),
    ("tetrahedral", "%1 Tetrahedral", "%1 with four single bonds, tetrahedral", [(1, d) for d in TETRA]),
    ("squareplanar", "%1 Square Planar", "%1 with four single bonds, square planar", [(1, d) for d in AXES[:4]]),
    ("bipyramidal", "%1 Trigonal Bipyramidal", "%1 with five single bonds, trigonal bipyramidal",
     [(1, d) for d in PLANAR3] + [(1, (0, 0, 1)), (1, (0, 0, -1))]),
    ("squarepyramidal", "%1 Square Pyramidal", "%1 with five single bonds, square pyramidal",
     [(1, d) for d in AXES[:5]]),
    ("octahedral", "%1 Octahedral", "%1 with six single bonds, octahedral", [(1, d) for d in AXES]),
    ("double", "%1 Double Bond", "%1 with one double bond", [(2, (1, 0, 0))]),
    ("triple", "%1 Triple Bond", "%1 with one triple bond", [(3, (1, 0, 0))]),
    ("bentdouble", "%1 Bent, One Double", "%1 with a double and a single bond, bent",
     [(2, PLANAR3[0]), (1, PLANAR3[1])]),
    ("trigonaldouble", "%1 Trigonal, One Double", "%1 with a double and two single bonds, trigonal planar",
     [(2, PLANAR3[0]), (1, PLANAR3[1]), (1, PLANAR3[2])]),
    ("lineardouble", "%1 Linear, Two Double", "%1 with two double bonds, linear", [(2, (1, 0, 0)), (2, (-1, 0, 0))]),
    ("lineartriple", "%1 Linear, Triple and Single", "%1 with a triple and a single bond, linear",
     [(3, (1, 0, 0)), (1, (-1, 0, 0))]),
    ("aromatic", "%1 Aromatic", "%1 with two aromatic bonds and one single bond",
     [(4, PLANAR3[0]), (4, PLANAR3[1]), (1, PLANAR3[2])]),
    ("aromatic2", "%1 Aromatic, Two Bonds", "%1 with two aromatic bonds", [(4, PLANAR3[0]), (4, PLANAR3[1])]),
    ("pyramidaldouble", "%1 Pyramidal, One Double", "%1 with a double and two single bonds, pyramidal",
     [(2, TETRA[0]), (1, TETRA[1]), (1, TETRA[2])]),
    ("tetrahedraldouble", "%1 Tetrahedral, One Double", "%1 with a double and three single bonds, tetrahedral",
     [(2, TETRA[0])] + [(1, d) for d in TETRA[1:]]),
    ("tetrahedraldouble2", "%1 Tetrahedral, Two Double", "%1 with two double and two single bonds, tetrahedral",
     [(2, d) for d in TETRA[:2]] + [(1, d) for d in TETRA[2:]]),
    ("ammonium", "%1 Tetrahedral Cation", "%1 with four single bonds, tetrahedral (cation)", [(1, d) for d in TETRA]),
]
SHAPE_INDEX = {shape[0]: i for i, shape in enumerate(SHAPES)}

METALS = ["tetrahedral", "squareplanar", "octahedral", "squarepyramidal", "bipyramidal", "atom"]
# The shapes an element offers, the first shown first; by the element's
# common bonding.
SPECIAL = {
    1: ["single", "atom"],
    5: ["trigonal", "tetrahedral", "atom"],
    6: ["tetrahedral", "trigonaldouble", "lineartriple", "lineardouble", "aromatic", "aromatic2", "triple", "atom"],
    7: ["pyramidal", "trigonal", "bentdouble", "aromatic", "aromatic2", "triple", "ammonium", "atom"],
    8: ["bent", "double", "single", "pyramidal", "aromatic2", "atom"],
    9: ["single", "atom"],
    13: ["trigonal", "tetrahedral", "octahedral", "atom"],
    14: ["tetrahedral", "octahedral", "atom"],
    15: ["pyramidal", "tetrahedraldouble", "tetrahedral", "bipyramidal", "octahedral", "aromatic2", "atom"],
    16: ["bent", "double", "pyramidaldouble", "tetrahedraldouble2", "octahedral", "aromatic2", "atom"],
    17: ["single", "tetrahedraldouble", "atom"],
    33: ["pyramidal", "tetrahedraldouble", "bipyramidal", "octahedral", "atom"],
    34: ["bent", "double", "pyramidaldouble", "octahedral", "atom"],
    35: ["single", "atom"],
    36: ["atom", "linear"],
    53: ["single", "linear", "squarepyramidal", "bipyramidal", "atom"],
    54: ["atom", "linear", "squareplanar", "tetrahedraldouble2", "octahedral"],
    85: ["single", "atom"],
    110: ["atom"],
    111: ["atom"],
}


def element_shapes(z, row, column):
    if z in SPECIAL:
        return SPECIAL[z]
    if column == 0:                       # alkali metals
        return ["single", "atom"]
    if column == 1:                       # alkaline earth metals
        return ["linear", "tetrahedral", "octahedral", "atom"]
    if column == 17:                      # noble gases
        return ["atom"]
    if column == 12:                      # group 13
        return ["trigonal", "tetrahedral", "octahedral", "atom"]
    if column == 13:                      # group 14
        return ["tetrahedral", "bent", "octahedral", "atom"]
    if column == 14:                      # group 15
        return ["pyramidal", "bipyramidal", "octahedral", "atom"]
    if column == 15:                      # group 16
        return ["bent", "double", "octahedral", "atom"]
    if column == 16:                      # group 17
        return ["single", "atom"]
    if z in (29, 47, 79, 80):             # copper, silver, gold, mercury: linear too
        return ["linear"] + METALS
    return METALS


def palette_elements():
    """(z, row, column) of every element the periodic-table palette shows."""
    text = open(os.path.join(ROOT, "src", "rbuilder", "atoms", "elementdata.cpp")).read()
    found = []
    for m in re.finditer(r"\{\s*(\d+),\s*\"[^\"]*\",\s*\"[^\"]*\",((?:\s*-?[\d.]+,){5})\s*(-?\d+),\s*(-?\d+),", text):
        z, row, column = int(m.group(1)), int(m.group(3)), int(m.group(4))
        if 1 <= z <= 115 and row >= 0 and column >= 0:
            found.append((z, row, column))
    return found


# Bitmaps of the shapes: the bonds seen from a slightly turned direction.
def project(v):
    a, b = math.radians(25), math.radians(-20)
    x, y, z = v
    x, z = x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)
    y, z = y * math.cos(b) - z * math.sin(b), y * math.sin(b) + z * math.cos(b)
    return x, -y


def draw_shape(bonds, path, size=40):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    c = size / 2
    length = size * 0.42
    for kind, direction in bonds:
        dx, dy = project(direction)
        ex, ey = c + dx * length, c + dy * length
        lines = {1: [0], 2: [-1.5, 1.5], 3: [-2.5, 0, 2.5], 4: [0]}[kind]
        n = math.hypot(dx, dy) or 1.0
        px, py = -dy / n, dx / n
        for offset in lines:
            draw.line([(c + px * offset, c + py * offset), (ex + px * offset, ey + py * offset)],
                      fill=(60, 60, 60, 255), width=2)
        if kind == 4:
            draw.line([(c + px * 3, c + py * 3), (ex + px * 3, ey + py * 3)], fill=(60, 60, 60, 160), width=1)
        draw.ellipse([ex - 2.5, ey - 2.5, ex + 2.5, ey + 2.5], fill=(150, 150, 150, 255))
    draw.ellipse([c - 8, c - 8, c + 8, c + 8], fill=(235, 235, 235, 255), outline=(60, 60, 60, 255))
    image.save(path)


def make_elements():
    base = os.path.join(DATA, "elements")
    fresh_dir(os.path.join(base, "bitmaps"))
    fresh_dir(os.path.join(base, "fragments"))
    distance = 1.5
    lines = ["# Element fragments: one line per fragment (index, bitmap, fragment file, symbol x,",
             "# symbol y, name), then one line per element (atomic number, default fragment, fragments).",
             "Fragment nItems = %d" % len(SHAPES)]
    for i, (key, name, description, bonds) in enumerate(SHAPES):
        atoms = [(0, 0.0, 0.0, 0.0)]
        links = []
        for kind, direction in bonds:
            atoms.append((OPEN_VALENCE[kind],) + tuple(distance * c for c in direction))
            links.append((1, len(atoms), kind))
        write_fragment(os.path.join(base, "fragments", key + ".frg"), description, atoms, links)
        draw_shape(bonds, os.path.join(base, "bitmaps", key + ".png"))
        lines.append('%d %s.png "%s.frg" 20 20 "%s"' % (i, key, key, name))
    elements = palette_elements()
    count = max(z for z, _, _ in elements)
    lines.append("Element nItems = %d" % count)
    by_number = {z: (row, column) for z, row, column in elements}
    for z in range(1, count + 1):
        if z not in by_number:
            lines.append("%d" % z)
            continue
        shapes = [SHAPE_INDEX[s] for s in element_shapes(z, *by_number[z])]
        lines.append("%d %d %s" % (z, shapes[0], " ".join(str(s) for s in shapes)))
    with open(os.path.join(base, "elements.eftb"), "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


# ------------------------------------------------------ ring and R-group tables

RINGS = [
    ("Benzene", "benzene", "[2H]c1ccccc1"),
    ("Cyclopropane", "cyclopropane", "[2H]C1CC1"),
    ("Cyclobutane", "cyclobutane", "[2H]C1CCC1"),
    ("Cyclopentane", "cyclopentane", "[2H]C1CCCC1"),
    ("Cyclohexane", "cyclohexane", "[2H]C1CCCCC1"),
    ("Cycloheptane", "cycloheptane", "[2H]C1CCCCCC1"),
    ("Cyclopentadiene", "cyclopentadiene", "[2H]C1C=CC=C1"),
    ("Cyclohexene", "cyclohexene", "[2H]C1=CCCCC1"),
    ("Naphthalene", "naphthalene", "[2H]c1cccc2ccccc12"),
    ("Anthracene", "anthracene", "[2H]c1c2ccccc2cc2ccccc12"),
    ("Pyridine (2-)", "pyridine2", "[2H]c1ccccn1"),
    ("Pyridine (3-)", "pyridine3", "[2H]c1cccnc1"),
    ("Pyridine (4-)", "pyridine4", "[2H]c1ccncc1"),
    ("Pyrimidine", "pyrimidine", "[2H]c1ncccn1"),
    ("Pyrrole", "pyrrole", "[2H]n1cccc1"),
    ("Furan", "furan", "[2H]c1ccco1"),
    ("Thiophene", "thiophene", "[2H]c1cccs1"),
    ("Imidazole", "imidazole", "[2H]n1ccnc1"),
    ("Indole", "indole", "[2H]c1c[nH]c2ccccc12"),
    ("Piperidine", "piperidine", "[2H]N1CCCCC1"),
    ("Piperazine", "piperazine", "[2H]N1CCNCC1"),
    ("Morpholine", "morpholine", "[2H]N1CCOCC1"),
    ("Tetrahydrofuran", "tetrahydrofuran", "[2H]C1CCCO1"),
    ("Adamantane", "adamantane", "[2H]C12CC3CC(CC(C3)C1)C2"),
]

RGROUPS = [
    ("Methyl", "methyl", "[2H]C"),
    ("Ethyl", "ethyl", "[2H]CC"),
    ("Isopropyl", "isopropyl", "[2H]C(C)C"),
    ("tert-Butyl", "tertbutyl", "[2H]C(C)(C)C"),
    ("Vinyl", "vinyl", "[2H]C=C"),
    ("Ethynyl", "ethynyl", "[2H]C#C"),
    ("Trifluoromethyl", "trifluoromethyl", "[2H]C(F)(F)F"),
    ("Hydroxyl", "hydroxyl", "[2H]O"),
    ("Methoxy", "methoxy", "[2H]OC"),
    ("Amino", "amino", "[2H]N"),
    ("Dimethylamino", "dimethylamino", "[2H]N(C)C"),
    ("Ammonium", "ammonium", "[2H][NH3+]"),
    ("Nitro", "nitro", "[2H][N+](=O)[O-]"),
    ("Cyano", "cyano", "[2H]C#N"),
    ("Formyl", "formyl", "[2H]C=O"),
    ("Acetyl", "acetyl", "[2H]C(C)=O"),
    ("Carboxyl", "carboxyl", "[2H]C(=O)O"),
    ("Carboxylate", "carboxylate", "[2H]C(=O)[O-]"),
    ("Methyl Ester", "methylester", "[2H]C(=O)OC"),
    ("Carboxamide", "carboxamide", "[2H]C(N)=O"),
    ("Acetamido", "acetamido", "[2H]NC(C)=O"),
    ("Thiol", "thiol", "[2H]S"),
    ("Methylthio", "methylthio", "[2H]SC"),
    ("Sulfonic Acid", "sulfonic", "[2H]S(=O)(=O)O"),
    ("Sulfonamide", "sulfonamide", "[2H]S(N)(=O)=O"),
]


def make_grid_table(folder, table, title, entries, columns):
    base = os.path.join(DATA, folder)
    fresh_dir(os.path.join(base, "bitmaps"))
    fresh_dir(os.path.join(base, "fragments"))
    lines = ["# %s: name, bitmap, fragment file, row, column, atomic number." % title,
             "nItems = %d defaultItem = 0" % len(entries)]
    for i, (name, key, smiles) in enumerate(entries):
        atoms, bonds = molecule_records(embed(smiles, name))
        write_fragment(os.path.join(base, "fragments", key + ".frg"), name, atoms, bonds)
        draw_smiles(smiles, os.path.join(base, "bitmaps", key + ".png"))
        lines.append('"%s" %s.png "%s.frg" %d %d 0' % (name, key, key, i // columns, i % columns))
    with open(os.path.join(base, table), "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


# ------------------------------------------------------------ biological table

AMINO_ACIDS = [  # name, code, side chain from the alpha carbon
    ("Alanine", "ALA", "C"),
    ("Arginine", "ARG", "CCCNC(=[NH2+])N"),
    ("Asparagine", "ASN", "CC(N)=O"),
    ("Aspartic Acid", "ASP", "CC(=O)[O-]"),
    ("Cysteine 1", "CYS", "CS"),
    ("Cysteine 2", "CYX", "C[S-]"),    # the disulfide form: the sulfur carries no hydrogen
    ("Glutamine", "GLN", "CCC(N)=O"),
    ("Glutamic Acid", "GLU", "CCC(=O)[O-]"),
    ("Glycine", "GLY", None),
    ("Histidine 1 (Hid)", "HID", "Cc1[nH]cnc1"),
    ("Histidine 2 (Hie)", "HIE", "Cc1nc[nH]c1"),
    ("Histidine 3 (Hip)", "HIP", "Cc1[nH]c[nH+]c1"),
    ("IsoLeucine", "ILE", "[C@@H](C)CC"),
    ("Leucine", "LEU", "CC(C)C"),
    ("Lysine", "LYS", "CCCC[NH3+]"),
    ("Methionine", "MET", "CCSC"),
    ("Phenylalanine", "PHE", "Cc1ccccc1"),
    ("Proline", "PRO", None),
    ("Serine", "SER", "CO"),
    ("Threonine", "THR", "[C@@H](C)O"),
    ("Tryptophan", "TRP", "Cc1c[nH]c2ccccc12"),
    ("Tyrosine", "TYR", "Cc1ccc(O)cc1"),
    ("Valine", "VAL", "C(C)C"),
]
AMINO_FORMS = [("Central Fragment", ""), ("Amino-Terminal Fragment", "N"), ("Carboxyl-Terminal Fragment", "C")]

NUCLEOSIDES = [  # name, code, nucleoside SMILES (D-sugars, beta)
    ("DeOxyAdenosine", "DA", "C1[C@@H]([C@H](O[C@H]1N2C=NC3=C(N=CN=C32)N)CO)O"),
    ("DeOxyCytidine", "DC", "C1[C@@H]([C@H](O[C@H]1N2C=CC(=NC2=O)N)CO)O"),
    ("DeOxyGuanosine", "DG", "C1[C@@H]([C@H](O[C@H]1N2C=NC3=C2N=C(NC3=O)N)CO)O"),
    ("DeOxyThymidine", "DT", "CC1=CN(C(=O)NC1=O)[C@H]2C[C@@H]([C@H](O2)CO)O"),
    ("Adenosine", "A", "C1=NC(=C2C(=N1)N(C=N2)[C@H]3[C@@H]([C@@H]([C@H](O3)CO)O)O)N"),
    ("Cytidine", "C", "C1=CN(C(=O)N=C1N)[C@H]2[C@@H]([C@@H]([C@H](O2)CO)O)O"),
    ("Guanosine", "G", "C1=NC2=C(N1[C@H]3[C@@H]([C@@H]([C@H](O3)CO)O)O)N=C(NC2=O)N"),
    ("Uridine", "U", "C1=CN(C(=O)NC1=O)[C@H]2[C@@H]([C@@H]([C@H](O2)CO)O)O"),
]
# form name, code suffix, phosphate with an open valence on P at O5', open valence at O3'
NUCLEOSIDE_FORMS = [("Central Fragment", "", True, True), ("C3'-Terminal Fragment", "3", True, False),
                    ("C5'-Terminal Fragment", "5", False, True), ("Free Nucleoside", "N", False, False)]

SUGAR = Chem.MolFromSmarts("[OX2H1:1]-[CH2]-[C:2]1-[O]-[C](-[#7])-[C]-[C]-1-[OX2H1:3]")


def amino_acid_smiles(code, side, form):
    n_side = "[NH3+]" if form == "N" else "[2H]N"
    c_side = "C(=O)[O-]" if form == "C" else "C(=O)[2H]"
    if code == "PRO":
        n = "[NH2+]1" if form == "N" else "[2H]N1"
        return n + "CCC[C@H]1" + c_side
    if code == "GLY":
        return n_side + "C" + c_side
    return n_side + "[C@@H](" + side + ")" + c_side


def check_alpha_carbon(smiles, code):
    mol = Chem.MolFromSmiles(smiles.replace("[2H]", "[H]"))
    labels = dict(Chem.FindMolChiralCenters(mol, useLegacyImplementation=False))
    if code == "GLY":
        return
    expected = {"CYS": "R", "CYX": "R"}.get(code, "S")
    if expected not in labels.values():
        sys.exit("wrong alpha-carbon configuration: %s %s" % (code, labels))


def nucleotide_smiles(smiles, phosphate, o3_open):
    mol = Chem.RWMol(Chem.MolFromSmiles(smiles))
    match = mol.GetSubstructMatch(SUGAR)
    if not match:
        sys.exit("no sugar found in " + smiles)
    mapped = {SUGAR.GetAtomWithIdx(i).GetAtomMapNum(): idx for i, idx in enumerate(match)
              if SUGAR.GetAtomWithIdx(i).GetAtomMapNum()}
    o5, o3 = mapped[1], mapped[3]
    order = []
    if phosphate:
        p = mol.AddAtom(Chem.Atom(15))
        mol.AddBond(o5, p, Chem.BondType.SINGLE)
        o = mol.AddAtom(Chem.Atom(8))
        mol.AddBond(p, o, Chem.BondType.DOUBLE)
        om = Chem.Atom(8)
        om.SetFormalCharge(-1)
        om = mol.AddAtom(om)
        mol.AddBond(p, om, Chem.BondType.SINGLE)
        order.append(p)
    if o3_open:
        order.append(o3)
    for atom in order:
        h = Chem.Atom(1)
        h.SetIsotope(2)
        mol.AddBond(atom, mol.AddAtom(h), Chem.BondType.SINGLE)
    result = mol.GetMol()
    Chem.SanitizeMol(result)
    return result  # a molecule, so the open valences keep their order


def first_open_valence_partner(atoms, bonds):
    for tag, (element, _, _, _) in enumerate(atoms, 1):
        if element == -1:
            partners = [b if a == tag else a for a, b, _ in bonds if tag in (a, b)]
            return atoms[partners[0] - 1][0]
    return None


def make_biological():
    base = os.path.join(DATA, "biofrags")
    fresh_dir(os.path.join(base, "fragments"))
    entries = []
    for name, code, side in AMINO_ACIDS:
        for form_name, prefix in AMINO_FORMS:
            smiles = amino_acid_smiles(code, side, prefix)
            check_alpha_carbon(smiles, code)
            entries.append(("%s %s" % (name, form_name), prefix + code, smiles, 7 if prefix != "N" else 6))
    for name, code, smiles in NUCLEOSIDES:
        for form_name, suffix, phosphate, o3_open in NUCLEOSIDE_FORMS:
            entries.append(("%s %s" % (name, form_name), code + suffix,
                            nucleotide_smiles(smiles, phosphate, o3_open), 15 if phosphate else (8 if o3_open else None)))
    entries.append(("ACE Cap", "ACE", "CC(=O)[2H]", 6))
    entries.append(("NME Cap", "NME", "CN[2H]", 7))
    assert len(entries) == 103, len(entries)

    lines = ["# Biological fragments in the palette's order: name, button text, fragment file,",
             "# row, column, atomic number.",
             "nItems = %d defaultItem = 0" % len(entries)]
    for i, (name, button, smiles, first_join) in enumerate(entries):
        atoms, bonds = molecule_records(embed(smiles, name))
        if first_open_valence_partner(atoms, bonds) != first_join:
            sys.exit("%s: the first open valence is not on the expected atom" % name)
        key = button.lower()
        write_fragment(os.path.join(base, "fragments", key + ".frg"), name, atoms, bonds)
        lines.append('"%s" "%s" "%s.frg" %d %d 0' % (name, button, key, i // 8, i % 8))
    with open(os.path.join(base, "biofrags.ftb"), "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    make_elements()
    make_grid_table("rings", "rings.ftb", "Ring fragments", RINGS, 6)
    make_grid_table("rgroups", "rgroups.ftb", "R-group fragments", RGROUPS, 6)
    make_biological()
