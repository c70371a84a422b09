
          SUMMARY OF          AM1          CALCULATION

          HEAT OF FORMATION =        -57.10000 KCAL/MOL
          GRADIENT NORM     =          2.31000
          NO. OF FILLED LEVELS     =          4

      FINAL GEOMETRY OBTAINED                                    CHARGE
 AM1 UHF SING COSM T=AUTO
 Water, UHF in a continuum
 two steps
  O    0.000000  0    0.000000  0    0.000000  0    0    0    0   -0.3840
  H    0.970000  1    0.000000  0    0.000000  0    1    0    0    0.1920
  H    0.970000  1  105.000000  1    0.000000  0    1    2    0    0.1920
  0    0.000000  0    0.000000  0    0.000000  0    0    0    0

          SUMMARY OF          AM1          CALCULATION

          HEAT OF FORMATION =        -57.20000 KCAL/MOL
          GRADIENT NORM     =          0.01000
          NO. OF FILLED LEVELS     =          4

      FINAL GEOMETRY OBTAINED                                    CHARGE
 AM1 UHF SING COSM T=AUTO
 Water, UHF in a continuum
 two steps
  O    0.000000  0    0.000000  0    0.000000  0    0    0    0   -0.3850
  H    0.960000  1    0.000000  0    0.000000  0    1    0    0    0.1925
  H    0.960000  1  104.500000  1    0.000000  0    1    2    0    0.1925
  0    0.000000  0    0.000000  0    0.000000  0    0    0    0
$$ reclas
   4   5
$$ end of extra data
 timestamp: Sat Dec 19 12:00:00 2026
