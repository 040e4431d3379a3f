#pragma once
// The angle constants of the drawing code, for the chart engine and the text it lays out. They
// all come from pi = 3.1415926, not from M_PI: the charts have always been drawn with these,
// and a more exact pi would move pixels.
namespace netglass {

inline constexpr double kPi = 3.1415926;
inline constexpr double kHalfPi = 1.5707963;
inline constexpr double kTwoPi = 6.2831852;
inline constexpr double kDegreesToRadians = 0.017453292222222222;
inline constexpr double kRadiansToDegrees = 57.295780490442965;

}  // namespace netglass
