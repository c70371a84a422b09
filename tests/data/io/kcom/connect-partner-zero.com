# sp geom=connect

Partner zero in the connectivity

0 1
 C  0.0 0.0 0.0
 O  1.2 0.0 0.0
 H  -0.5 0.9 0.0

 1 2 2.0
 2 0 1.0
 3

