#!/usr/bin/python3
"""Writes data/spacegroups.data, the program's table of the 530 space-group
settings, from the space-group tables of the cctbx library (Debian package
python3-cctbx, BSD-style licence).

Generator only: python3-cctbx is needed to run this script by hand, never by
the build, the tests or the program, so it is not in scripts/setup. Install it
with `apt-get install python3-cctbx` and run it with the system interpreter:

    tools/make_spacegroup_data.py > data/spacegroups.data

The settings come in the order of cctbx's settings iterator, which is the
order of the 530 Hall numbers that crystallographic programs share (the tests
compare each record with an independent library under that number). Choices
made here and relied on by the program:
- "Hermann-Mauguin symbol" is cctbx's symbol with the "1" places of the
  monoclinic settings dropped ("P 21/n" for "P 1 21/n 1"); the extended
  symbol keeps them and carries the ":H", ":R", ":1", ":2" extensions.
- Every trigonal setting on hexagonal axes, primitive ones included, says
  "Trigonal axes type: hexagonal", so that the program's lattice type of a
  hexagonal trigonal cell is the hexagonal one.
- "Relation to standard setting" is the change of basis from the setting to
  the standard one ("c,a,b"), NA when there is none.
- The symmetry-element texts are words without blanks: the rotation type
  ("1", "-1", "2", "m", "3^1", "-4^-1"), the axis direction ("[0,1,0]"), the
  intrinsic screw or glide translation and the location of the element
  ("0,1/2,0"); "-" where an operation has no such part.
- Wyckoff positions are listed general position first, as in the printed
  tables; the general one (x,y,z) is skipped by the reader.
"""
import sys
from fractions import Fraction

from cctbx import sgtbx

SOURCE = "cctbx sgtbx (Debian python3-cctbx)"

CRYSTAL_SYSTEMS = {"Triclinic", "Monoclinic", "Orthorhombic", "Tetragonal", "Trigonal", "Hexagonal", "Cubic"}


def fraction_vector(values):
    """Text of a translation vector, each part brought into [0, 1)."""
    parts = []
    for v in values:
        f = Fraction(v).limit_denominator(48) % 1
        parts.append(str(f))
    return ",".join(parts)


def is_zero(values):
    return all(Fraction(v).limit_denominator(48) % 1 == 0 for v in values)


def rotation_type(info):
    kind = info.type()
    if kind == -2:
        return "m"
    if abs(kind) >= 3:
        return "%d^%d" % (kind, info.sense())
    return str(kind)


def axis_direction(info):
    if abs(info.type()) == 1:
        return "-"
    return "[" + ",".join(str(v) for v in info.ev()) + "]"


def short_symbol(symbols, crystal_system):
    text = symbols.hermann_mauguin()
    if crystal_system != "Monoclinic":
        return text
    words = text.split()
    return " ".join([words[0]] + [w for w in words[1:] if w != "1"])


def unique_axis_and_cell_choice(symbols, crystal_system):
    if crystal_system != "Monoclinic":
        return "NA", "NA"
    qualifier = symbols.qualifier()
    axis = qualifier.rstrip("123")
    choice = qualifier[len(axis):] or "NA"
    return axis, choice


def origin_choice(symbols):
    extension = symbols.extension()
    return extension if extension in ("1", "2") else "NA"


def trigonal_axes(symbols, crystal_system):
    if crystal_system != "Trigonal":
        return "NA"
    return "rhombohedral" if symbols.extension() == "R" else "hexagonal"


def yes_no(flag, phrase):
    return "Space group is %s" % phrase if flag else "Space group is not %s" % phrase


def write_setting(out, number_in_list, symbols):
    group = sgtbx.space_group(symbols.hall())
    group_type = group.type()
    crystal_system = group.crystal_system()
    assert crystal_system in CRYSTAL_SYSTEMS, crystal_system
    change = group_type.cb_op()
    relation = "NA" if change.is_identity_op() else change.as_abc().replace(" ", "")
    axis, choice = unique_axis_and_cell_choice(symbols, crystal_system)

    w = out.write
    w("Space group ID: %d\n" % number_in_list)
    w("Number: %d\n" % symbols.number())
    w('Schoenflies symbol: "%s"\n' % symbols.schoenflies())
    w('Hermann-Mauguin symbol: "%s"\n' % short_symbol(symbols, crystal_system))
    w('Extended Hermann-Mauguin symbol: "%s"\n' % symbols.universal_hermann_mauguin())
    w('Hall symbol: "%s"\n' % symbols.hall().strip())
    w("Crystal system: %s\n" % crystal_system.lower())
    w("Origin choice: %s\n" % origin_choice(symbols))
    w("Trigonal axes type: %s\n" % trigonal_axes(symbols, crystal_system))
    w("Unique axis: %s\n" % axis)
    w("Cell choice: %s\n" % choice)
    w("Relation to standard setting: %s\n" % relation)
    w("Number of lattice translations: %d\n" % group.n_ltr())
    w(yes_no(group.is_centric(), "centric") + "\n")
    w(yes_no(group.is_chiral(), "chiral") + "\n")
    w(yes_no(group_type.is_enantiomorphic(), "enantiomorphic") + "\n")
    w("Number of representative symmetry operations: %d\n" % group.order_p())
    w("Total number of symmetry operations: %d\n" % group.order_z())
    w("Parallelepiped containing an asymmetric unit:\n")
    w(str(sgtbx.brick(group_type)).replace(" ", "") + "\n")
    w("List of symmetry operations:\n")
    for op in group.all_ops():
        op = op.mod_positive()
        info = op.r().info()
        parts = sgtbx.translation_part_info(op)
        intrinsic = parts.intrinsic_part().as_double()
        location = parts.location_part().as_double()
        w("General position matrix: %s\n" % op.as_xyz())
        w("Rotation-part type: %s\n" % rotation_type(info))
        w("Axis direction: %s\n" % axis_direction(info))
        w("Screw / glide component: %s\n" % ("-" if is_zero(intrinsic) else fraction_vector(intrinsic)))
        w("Origin shift: %s\n" % ("-" if info.type() == 1 else fraction_vector(location)))
    w("List of Wyckoff positions:\n")
    table = sgtbx.wyckoff_table(group_type)
    for i in range(table.size()):
        position = table.position(i)
        w("Wyckoff letter: %s\n" % position.letter())
        w("Multiplicity: %d\n" % position.multiplicity())
        w("Site symmetry point group type: %s\n" % position.point_group_type())
        w("Representative special position operator: %s\n" % position.special_op_simplified())
    w("\n")


def main():
    out = sys.stdout
    out.write("# Written by tools/make_spacegroup_data.py from %s; do not edit by hand.\n" % SOURCE)
    count = 0
    for count, symbols in enumerate(sgtbx.space_group_symbol_iterator(), 1):
        write_setting(out, count, symbols)
    assert count == 530, count


if __name__ == "__main__":
    main()
