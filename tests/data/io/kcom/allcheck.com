%chk=previous.chk
# freq b3lyp/6-31g(d) geom=allcheck guess=read

