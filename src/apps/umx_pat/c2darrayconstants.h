// Constants of the pattern calculation and its files, as the pattern files
// have always been computed and written with (twelve decimals of pi).
#pragma once

namespace patconst {

constexpr double kPi = 3.141592653589;
constexpr double kTwoPi = 6.283185307178;
constexpr double kFullTurn = 6.283185307179586;
constexpr double kFullTurnLess = 6.283185307178586;
constexpr double kLight = 299792458.0;
constexpr double kTiny = 1.1754943508222875e-38;
constexpr double kSmallestNormal = 2.2250738585072014e-308;
// Lines of the files are read into a buffer of this size.
constexpr int kLineBuffer = 1000;
// The longest array expression kept.
constexpr unsigned kMaxExpression = 999;

}  // namespace patconst
