# sp

One translation vector

0 1
 C  0.0 0.0 0.0
 Tv 2.5 0.0 0.0

