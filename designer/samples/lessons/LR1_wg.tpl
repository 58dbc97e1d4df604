#UMX_QZ_H
! ==========================================================================
! ЛР1: прямоугольный волновод с диэлектрической вставкой (H-мода, umx_qzh.exe)
! Готовый файл варианта 3: волновод R40 / WR-229, a = 58.17 мм, полоса 3.30..4.90 ГГц.
! Порт 1 активный, порт 2 пассивный; вставка с eps = 2.
! Свип по частоте: поле и топология выгружаются только на первом шаге (3.3 ГГц).
!
! Для своего варианта измените a, d и диапазон частот (таблица 1 задания).
! Пустой волновод: закомментируйте блок 14 и строку "T 14".
! Сменить активный порт: поменяйте местами окна и амплитуды портов 7 и 12.
! ==========================================================================

#define a    @ (58.17)      ! ширина канала, мм (по варианту)
#define d    @ (1.0)        ! шаг сетки, мм (по варианту)
#define EPS  @ (2.0)        ! проницаемость вставки; в блок идёт приращение EPS-1; EPS = 10 отражает почти всё
#define L1   @ (a)          ! подводящий участок, мм
#define L2   @ (2*a/3)      ! длина вставки, мм
#define L3   @ (a)          ! выходной участок, мм
#define Lt   @ (L1+L2+L3)   ! полная длина, мм
#define W    @ (4*a/3)      ! высота области, мм
#define ylo  @ ((W-a)/2)    ! нижняя грань канала, мм
#define yhi  @ ((W+a)/2)    ! верхняя грань канала, мм
#define PI   @ (3.141592653589)

! ===== STEP: FREQ = 3.3 GHz ===== (первый шаг: пишутся поле и топология)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 3.3;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 TOPOLOGY;
 FIELDS;
 SMATRIX wg; 3.3; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 3.4 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 3.4;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 3.4; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 3.5 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 3.5;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 3.5; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 3.6 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 3.6;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 3.6; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 3.7 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 3.7;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 3.7; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 3.8 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 3.8;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 3.8; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 3.9 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 3.9;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 3.9; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 4.0 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 4.0;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 4.0; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 4.1 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 4.1;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 4.1; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 4.2 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 4.2;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 4.2; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 4.3 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 4.3;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 4.3; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 4.4 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 4.4;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 4.4; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 4.5 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 4.5;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 4.5; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 4.6 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 4.6;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 4.6; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 4.7 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 4.7;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 4.7; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 4.8 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 4.8;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 4.8; 100; 110;
#END_OUTPUT
#END_STEP

! ===== STEP: FREQ = 4.9 GHz ===== (без поля и топологии -- быстро)
#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA d;
TIME   0.; 115;
X_MIN 0.0;
X_MAX Lt;
Y_MIN 0.0;
Y_MAX W;
FREQ 4.9;
#END_PARM
#TOPOLOGY
 BLOCK 14;
  RECT_STAT EPS-1; L1; L1+L2; ylo; yhi;   ! диэлектрическая вставка (приращение eps)
 END_B
 BLOCK 1;
  RECT_STAT METAL; 0; Lt; ylo-d; ylo;     ! нижняя стенка
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0; Lt; yhi; yhi+d;     ! верхняя стенка
 END_B
 BLOCK 7;
  INPUT_X ; ylo; yhi; 0; 115; 1; 0;       ! порт 1, активный
 END_B
 BLOCK 12;
  INPUT_X ; ylo; yhi; 300; 400; 0; 0;     ! порт 2, пассивный: окно вне счёта
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 14; 0.0; 0.0;
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 12; Lt;  0.0;
#END_LINK
#OUTPUT
 FILE wg;
 SMATRIX wg; 4.9; 100; 110;
#END_OUTPUT
#END_STEP

#EOF
