# sp

Fragment numbers after the coordinates

0 1
 C    0.0 0.0 0.0 2
 N    1.2 0.0 0.0 2 H
 O    0.0 1.3 0.0 7

