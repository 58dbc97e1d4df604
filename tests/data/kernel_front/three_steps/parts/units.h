/* Sets millimetres, nanoseconds and gigahertz as the units for length, time and frequency. */
! units of the steps that include this file
LONG_UNIT mm;
TIME_UNIT ns;   ! time window in nanoseconds
FREQ_UNIT GHz;
