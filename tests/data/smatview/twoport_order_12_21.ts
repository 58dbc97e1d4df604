[Version] 2.0
# MHz S MA R 50
[Number of Ports] 2
[Two-Port Data Order] 12_21
[Number of Frequencies] 1
[Network Data]
1000 0.5 -90 0.8 45 0.1 0 0.5 90
[End]
