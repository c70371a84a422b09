%chk=water.chk
%mem=200MB
# opt HF/3-21G

Water with one bond length for both O-H bonds

0 1
O
H 1 R1
H 1 R1 2 A1

R1 0.96
A1 104.5

