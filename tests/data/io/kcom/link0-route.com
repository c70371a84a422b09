%chk=a.chk
! a comment kept with Link 0
%mem=1GB

# opt
   b3lyp/6-31g(d)
 ! skipped once the route has begun

Title line one
Title line two

0 1
 C 0.0 0.0 0.0

extra input
