[Version] 2.0
# GHz S RI R 50
[Number of Ports] 3
[Number of Frequencies] 2
[Reference] 50 50
75
[Matrix Format] Upper
[Begin Information]
some text [Network Data] 1 2 3
[End Information]
[Network Data]
1 11 1 12 1 13 1
  22 1 23 1
  33 1
2 11 2 12 2 13 2
  22 2 23 2
  33 2
[End]
