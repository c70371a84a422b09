%chk=water.chk
# opt hf/3-21g geom=connectivity

Water as a Z-matrix with its bonds

0 1
 O
 H                  1              B1
 H                  1              B2    2              A1

   B1             0.96000000
   B2             0.96000000
   A1           104.50000000

 1 2 1.0 3 1.0
 2
 3

