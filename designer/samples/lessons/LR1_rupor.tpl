#UMX_QZ_H
! ==========================================================================
! ЛР1: рупор (H-мода, ядро umx_qzh.exe).
! Рупор излучает в открытое пространство: подводящий волновод шириной a
! плавно расширяется до раскрыва Ap, за раскрывом свободная область,
! ограниченная поглотителем (ABSORBER), имитирует открытое пространство.
! Один активный порт слева.
!
! После счёта откройте UMX_PAT: диаграмма направленности.
! ==========================================================================

#define a    @ (40)         ! ширина подводящего волновода, мм
#define Ap   @ (120)        ! ширина раскрыва, мм
#define Lf   @ (40.0)       ! длина подводящего участка, мм
#define Lr   @ (100.0)      ! длина рупора, мм
#define Lo   @ (100.0)      ! открытое пространство за рупором, мм
#define d    @ (1.0)        ! шаг сетки, мм
#define F    @ (6)          ! рабочая частота, ГГц
#define ab   @ (4*d)   ! толщина поглотителя по краям, мм
#define Lt   @ (Lf+Lr+Lo)
#define W    @ (Ap+80)
#define yc   @ (W/2)
#define yf1  @ (yc-a/2)     ! апертура подвода
#define yf2  @ (yc+a/2)
#define ya1  @ (yc-Ap/2)    ! устье рупора
#define ya2  @ (yc+Ap/2)
#define PI   @ (3.141592653589)

#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 60;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ F;
#END_PARM
#TOPOLOGY
 BLOCK 1;
  RECT_STAT METAL; 0; Lf; yf1-d; yf1;     ! стенка подвода, низ
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lf; yf2; yf2+d;     ! стенка подвода, верх
 END_B
 BLOCK 3;
  POLYGON_STAT METAL;                     ! стенка рупора, низ (в одну ячейку)
  L Lf; yf1;
  L Lf+Lr; ya1;
  L Lf+Lr; ya1-d;
  L Lf; yf1-d;
 END_B
 BLOCK 4;
  POLYGON_STAT METAL;                     ! стенка рупора, верх
  L Lf; yf2;
  L Lf+Lr; ya2;
  L Lf+Lr; ya2+d;
  L Lf; yf2+d;
 END_B
 BLOCK 8;
  RECT_STAT ABSORBER; 0; Lt; 0; ab;       ! поглотитель снизу
 END_B
 BLOCK 9;
  RECT_STAT ABSORBER; 0; Lt; W-ab; W;     ! поглотитель сверху
 END_B
 BLOCK 10;
  RECT_STAT ABSORBER; Lt-ab; Lt; 0; W;    ! поглотитель справа (открытая сторона)
 END_B
 BLOCK 7;
  INPUT_X ; yf1; yf2; 0; 60; 1; 0;        ! активный порт, питает рупор
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 3; 0.0; 0.0;
 T 4; 0.0; 0.0;
 T 8; 0.0; 0.0;
 T 9; 0.0; 0.0;
 T 10; 0.0; 0.0;
 T 7; 0.0; 0.0;
#END_LINK
#OUTPUT
 FILE horn1;
 TOPOLOGY;
 FIELDS;
 SMATRIX horn1; F; 40; 50;
 FIELD_DISTRIBUTION_M horn1; F; 40; 50;   ! поле в памяти -> horn1.DAT для UMX_PAT (после счёта: Config -> Directional Pattern)
#END_OUTPUT
#END_STEP

#EOF
