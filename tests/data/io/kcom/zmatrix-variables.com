# opt

Z-matrix with labels and variables

0 1
C1
H2 C1 r1
H3 C1 r1 H2 a1

Variables:
r1 1.09
a1 109.5

