%chk=oniom.chk
# opt oniom(b3lyp/6-31g(d):amber) geom=connect

Link atoms, MM types and isotopes

0 1 0 1 0 1
 C-CT-0.250000     0    0.00000000    0.00000000    0.00000000 H
 C-CT             -1    1.50000000    0.00000000    0.00000000 L H 4
 O(Iso=18)         0    0.00000000    1.40000000    0.00000000 M
 H                 0    0.00000000    0.00000000    1.10000000 H

 1 2 1.0 4 1.0
 2 3 2.0
 3
 4

