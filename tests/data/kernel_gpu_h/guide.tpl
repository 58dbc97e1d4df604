! A guide between metal walls with a port at each end, a metal post, a
! dielectric insert, a magnetic-wall stub and an absorber band that
! crosses the walls into the first and the last grid row.
#STEP
#PARM
LONG_UNIT mm;
TIME_UNIT ns;
FREQ_UNIT GHz;
X_MIN 0;
X_MAX 60;
Y_MIN 0;
Y_MAX 24;
DELTA 1;
TIME 0; 0.4;
FREQ 12;
#END_PARM
#TOPOLOGY
BLOCK 1;
RECT_STAT METAL; 0; 61; 0; 2;
END_B
BLOCK 2;
RECT_STAT METAL; 0; 61; 22; 25;
END_B
BLOCK 3;
INPUT_X ; 0; 20; 0; 1000; exp(-((t-0.15)/0.05)^2); 0; ;
END_B
BLOCK 4;
INPUT_X ; 0; 20; 0; 1000; 0; 0; ;
END_B
BLOCK 5;
RECT_STAT ABSORBER; 44; 56; 0; 25;
END_B
BLOCK 6;
RECT_STAT METAL; 20; 24; 8; 12;
END_B
BLOCK 7;
RECT_STAT MAGNETIC; 30; 34; 14; 22;
END_B
BLOCK 8;
RECT_STAT 2.2; 8; 16; 4; 18;
END_B
#END_TOPOLOGY
#LINK_LIST
T 1; 0; 0;
T 2; 0; 0;
T 3; 0; 2;
T 4; 61; 2;
T 5; 0; 0;
T 6; 0; 0;
T 7; 0; 0;
T 8; 0; 0;
#END_LINK
#OUTPUT
FILE guide;
FIELDS;
FIELD_DISTRIBUTION fd; 12; 0.1; 0.3;
#END_OUTPUT
#END_STEP
#EOF
