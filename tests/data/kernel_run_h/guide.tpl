! A guide 20 mm wide between metal walls with a port at each end, a
! dielectric insert and an absorber band in front of the far port.
#STEP
#PARM
LONG_UNIT mm;
TIME_UNIT ns;
FREQ_UNIT GHz;
X_MIN 0;
X_MAX 40;
Y_MIN 0;
Y_MAX 24;
DELTA 1;
TIME 0; 0.2;
FREQ 12;
#END_PARM
#TOPOLOGY
BLOCK 1;
RECT_STAT METAL; 0; 41; 0; 2;
END_B
BLOCK 2;
RECT_STAT METAL; 0; 41; 22; 25;
END_B
BLOCK 3;
INPUT_X ; 0; 20; 0; 1000; exp(-((t-0.08)/0.03)^2); 0; ;
END_B
BLOCK 4;
INPUT_X ; 0; 20; 0; 1000; 0; 0; ;
END_B
BLOCK 5;
RECT_STAT 2.2; 8; 16; 4; 18;
END_B
BLOCK 6;
RECT_STAT ABSORBER; 28; 36; 0; 25;
END_B
#END_TOPOLOGY
#LINK_LIST
T 1; 0; 0;
T 2; 0; 0;
T 3; 0; 2;
T 4; 41; 2;
T 5; 0; 0;
T 6; 0; 0;
#END_LINK
#OUTPUT
FILE guide;
#END_OUTPUT
#END_STEP
#EOF
