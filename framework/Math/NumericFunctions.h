#pragma once
// The numeric helpers of the device plug-ins' framework build: tolerant
// comparison, near-zero tests, rounding, angle wrapping and phase
// unwrapping, decibels, polar forms and reflection maps. None reports an
// error: the decibel functions and SafeExp floor or cap their results,
// RoundToInt saturates (NaN gives INT_MIN).
#include "sdk/KComplex.h"

// Equal within tol in the mantissa (1e-10 for tol <= 0) when the binary
// exponents differ by at most one; subnormal pairs are equal.
bool ApproxEqual(double a, double b, double tol);
bool RelativeEqual(double a, double b, double tol);
bool IsNearZero(double x);
bool IsImagNearZero(const KComplex& z);
bool IsComplexNearZero(const KComplex& z);
bool ComplexNearEqual(const KComplex& a, const KComplex& b);
bool IsEssentiallyReal(const KComplex& z);
double RoundSignificant(double x, bool zeroSmall);
int RoundToInt(double x);
bool IsWholeNumber(double x);
double FloorTolerant(double x);
double CeilTolerant(double x);
double SafeExp(double x);
double PowerToDb(double x);
double AmplitudeToDb(double x);
double DbToPower(double x);
double DbToAmplitude(double x);
// x brought into [-h, h).
double WrapToRange(double x, double h);
double WrapAngle(double x);
bool IsMultipleOfTwoPi(double x);
bool AnglesEqual(double p, double q);
// Unwraps values[0..count-1] in place around values[reference]; DBL_MAX
// and non-finite entries are kept and skipped.
void UnwrapPhase(double* values, int count, double h, int reference);
void UnwrapPhaseRadians(double* values, int count, int reference);
bool SnapToAxis(KComplex& z);
// z becomes (magnitude, angle in units of angleUnit radians), the magnitude
// in decibels (power or amplitude) with the logarithm flag.
void ToPolarForm(KComplex& z, double angleUnit, bool logarithm, bool power);
void ReflectionToImpedance(KComplex& gamma, double z0);
void ReflectionToAdmittance(KComplex& gamma, double y0);
bool IsUnsetReal(double x);
bool IsUnsetInt(int n);
int LargerInt(int a, int b);
int SmallerInt(int a, int b);
