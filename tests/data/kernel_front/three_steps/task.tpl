! A straight guide in three steps: grid and time window differ per step.
#define W @ 20
#define BOX x0; x1; @ X_MIN x0;\\ the rest of this line is dropped
X_MAX x1;
#define SIDE @ Y_MIN 0;

#STEP
#PARM
#include parts/units.h
  BOX 0; 200;
SIDE
Y_MAX	W;
DELTA 1;
TIME 0; 3;
FREQ 30;
#END_PARM
#END_STEP

#STEP
#PARM
#include parts/units.h
BOX 0; 200.5;
SIDE
Y_MAX W*2;
DELTA 0.5;
TIME 1; 2;
FREQ 10;
#END_PARM
#END_STEP

#STEP
#PARM
LONG_UNIT cm;     ! time and frequency units stay from the step before
BOX -1; 1.25;
SIDE
Y_MAX 0.9;
DELTA 0.1;
TIME 0; 0.5;
FREQ 20;
#END_PARM
#END_STEP
#EOF
