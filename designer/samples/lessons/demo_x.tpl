#UMX_QZ_H
! ==========================================================================
! Self-contained learning template for the X-mode kernel (umx_qzx.exe).
! The file format and the #UMX_QZ_H signature are the same as for the H kernel:
! there is no separate #UMX_QZ_X signature, so this file opens there too.
! A parallel-plate channel with a port on the left, framed by absorbers;
! small grid (200x100, delta=1mm), so the run finishes quickly.
! X-mode features (moving blocks RECT_MOVE / CIRCLE_MOVE / POLYGON_MOVE, the
! second port INPUT_Y, a dielectric given as an expression E(x,y)) are shown
! below as commented-out examples: remove the leading "!" to try one.
! They stay disabled so that the file computes unchanged.
! All comments are English and ASCII only.
! ==========================================================================

#define L_box   @ (200.0)   ! box length along X, mm
#define W_box   @ (100.0)   ! box width along Y, mm
#define W_delta @ (1.0)     ! grid step, mm
#define W_chan  @ (20.0)    ! channel width, mm

#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA W_delta;
TIME 0.; 3.;
X_MIN 0.0;
X_MAX L_box;
Y_MIN 0.0;
Y_MAX W_box;
FREQ 30.0;
#END_PARM
#TOPOLOGY
 ! lower channel wall
 BLOCK 1;
  RECT_STAT METAL; 0.0; L_box*0.6; W_box/2-W_chan/2-W_delta; W_box/2-W_chan/2;
 END_B
 ! upper channel wall
 BLOCK 2;
  RECT_STAT METAL; 0.0; L_box*0.6; W_box/2+W_chan/2; W_box/2+W_chan/2+W_delta;
 END_B
 ! port across the channel mouth
 BLOCK 3;
  INPUT_X ; W_box/2-W_chan/2; W_box/2+W_chan/2; 0; 1000;
 END_B
 ! frame: left
 BLOCK 4;
  RECT_STAT ABSORBER; 2*W_delta; 5*W_delta; 2*W_delta; W_box-2*W_delta;
 END_B
 ! frame: right
 BLOCK 5;
  RECT_STAT ABSORBER; L_box-5*W_delta; L_box-2*W_delta; 2*W_delta; W_box-2*W_delta;
 END_B
 ! frame: bottom
 BLOCK 6;
  RECT_STAT ABSORBER; 2*W_delta; L_box-2*W_delta; 2*W_delta; 5*W_delta;
 END_B
 ! frame: top
 BLOCK 7;
  RECT_STAT ABSORBER; 2*W_delta; L_box-2*W_delta; W_box-5*W_delta; W_box-2*W_delta;
 END_B
 ! --- OPTIONAL X-mode demos (disabled). Uncomment a whole block to try. ---
 ! metal obstacle drifting in +X (Vx; Vy; w at the end)
! BLOCK 8;
!  RECT_MOVE METAL; 90.0; 95.0; 45.0; 55.0; 5.0; 0.0; 0.0;
! END_B
 ! static dielectric lens given as a distribution E(x,y)
! BLOCK 9;
!  RECT_STAT - ( ((x-120)^2+(y-50)^2)/400 ) ; 100.0; 140.0; 35.0; 65.0;
! END_B
 ! second port along Y across an x-range
! BLOCK 10;
!  INPUT_Y ; 90.0; 110.0; 0; 1000;
! END_B
#END_TOPOLOGY
#LINK_LIST
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 3; 0.0; 0.0;
 T 4; 0.0; 0.0;
 T 5; 0.0; 0.0;
 T 6; 0.0; 0.0;
 T 7; 0.0; 0.0;
! T 8; 0.0; 0.0;
! T 9; 0.0; 0.0;
! T 10; 0.0; 0.0;
#END_LINK
#OUTPUT
 FILE demo_x;
 FIELD_DISTRIBUTION_M demo_x; 30.0; 7; 8;
#END_OUTPUT
#END_STEP

#EOF
