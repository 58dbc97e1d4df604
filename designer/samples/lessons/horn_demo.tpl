#UMX_QZ_H
! ==========================================================================
! horn.tpl -- излучающий планарный рупор (ОБЩЕЕ задание для всех вариантов).
! Подводящий канал (две металлические стенки) плавно расширяется в раскрыв
! и излучает в открытое пространство, ограниченное рамкой ABSORBER.
! Файл открывается и считается обоими ядрами: umx_qzh.exe (H) и umx_qzx.exe (X),
! под одной сигнатурой #UMX_QZ_H (отдельной #UMX_QZ_X нет).
! Вариант меняет только одно -- рабочую частоту F.
! Комментарии только в ANSI (Windows-1251): так их понимает препроцессор.
!
! Что пишет счёт и чем это смотреть:
!   horn.t                      -- сигнал порта            -> UMXSIG
!   horn.tt, horn.ex и др.      -- топология и поле        -> UmxFlux: View > Field
!   horn.s                      -- матрица рассеяния (отражение порта) -> UMXSMAT
!   horn.AMP, .FAZ, .DAT        -- поле в раскрыве -> диаграмма -> UMX_PAT
! ==========================================================================

#define L_box   @ (240.0)   ! длина области по X, мм
#define W_box   @ (200.0)   ! ширина области по Y, мм
#define W_delta @ (1.0)     ! шаг сетки, мм
#define W_chan  @ (20.0)    ! ширина подводящего канала, мм
#define L_feed  @ (60.0)    ! длина прямого подвода, мм
#define L_flare @ (50.0)    ! длина раскрыва, мм
#define D_aper  @ (80.0)    ! ширина апертуры, мм
#define F       @ (10.0)    ! <<<< РАБОЧАЯ ЧАСТОТА, ГГц -- впишите СВОЮ f
#define yc      @ (W_box/2)          ! ось канала
#define ylo     @ (yc - W_chan/2)    ! края канала
#define yhi     @ (yc + W_chan/2)

#STEP
#PARM
ANGLE_UNIT radian;
FREQ_UNIT GHz;
LONG_UNIT mm;
TIME_UNIT ns;
DELTA W_delta;
TIME   0.; 3.;
X_MIN 0.0;
X_MAX L_box;
Y_MIN 0.0;
Y_MAX W_box;
FREQ F;
#END_PARM
#TOPOLOGY
 ! ---- прямой подвод: стенки в одну ячейку ----
 BLOCK 1;
  RECT_STAT METAL; 0.0; L_feed; ylo-W_delta; ylo;
 END_B
 BLOCK 2;
  RECT_STAT METAL; 0.0; L_feed; yhi; yhi+W_delta;
 END_B
 ! ---- раскрыв: вырожденный треугольник (третья вершина повторяет вторую) = наклонная стенка ----
 BLOCK 3;
  POLYGON_STAT METAL;
  L L_feed; ylo;
  L L_feed+L_flare; yc-D_aper/2;
  L L_feed+L_flare; yc-D_aper/2;
 END_B
 BLOCK 4;
  POLYGON_STAT METAL;
  L L_feed; yhi;
  L L_feed+L_flare; yc+D_aper/2;
  L L_feed+L_flare; yc+D_aper/2;
 END_B
 ! ---- возбуждающий порт у входа в канал ----
 ! Первое поле пустое (ни материал, ни функция): ядро само возбуждает основную
 ! моду поперёк y1..y2; t1..t2 -- окно возбуждения, t2 за концом счёта
 ! (1000 > 3) -- непрерывное возбуждение весь счёт. Одному порту рупора
 ! амплитуда не нужна (в двухпортовом волноводе шестое поле, амплитуда,
 ! включает вход).
 BLOCK 5;
  INPUT_X ; ylo; yhi; 0; 1000;
 END_B
 ! ---- рамка поглотителя ----
 BLOCK 6;
  RECT_STAT ABSORBER; L_box-5*W_delta; L_box-2*W_delta; 2*W_delta; W_box-2*W_delta;
 END_B
 BLOCK 7;
  RECT_STAT ABSORBER; 2*W_delta; L_box-2*W_delta; 2*W_delta; 5*W_delta;
 END_B
 BLOCK 8;
  RECT_STAT ABSORBER; 2*W_delta; L_box-2*W_delta; W_box-5*W_delta; W_box-2*W_delta;
 END_B
#END_TOPOLOGY
#LINK_LIST
 T 1; 0.0; 0.0;
 T 2; 0.0; 0.0;
 T 3; 0.0; 0.0;
 T 4; 0.0; 0.0;
 T 5; 0.0; 0.0;
 T 6; 0.0; 0.0;
 T 7; 0.0; 0.0;
 T 8; 0.0; 0.0;
#END_LINK
#OUTPUT
 FILE horn;
 TOPOLOGY;
 FIELDS;
 SMATRIX horn; F; 1.5; 2.5;
 FIELD_DISTRIBUTION_M horn; F; 1.5; 2.5;
#END_OUTPUT
#END_STEP

#EOF
