#UMX_QZ_H
! A lesson file without a step
#define a @ (1)
#EOF
