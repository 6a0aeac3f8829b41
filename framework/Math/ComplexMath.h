#pragma once
// Arithmetic and elementary functions of the simulator's complex value
// (KComplex: real part, imaginary part), as the device plug-ins' framework
// build offers them to its models. Division is Smith's method, without a
// test for a zero divisor; the functions give what the floating-point
// functions give at their singularities (ComplexLog(0) has a real part of
// minus infinity). PolarToComplex stands in Schematc/Units.h.
#include <iosfwd>

#include "sdk/KComplex.h"

KComplex Conjugate(const KComplex& z);
KComplex operator-(const KComplex& z);
KComplex operator+(const KComplex& a, const KComplex& b);
KComplex operator-(const KComplex& a, const KComplex& b);
KComplex& operator+=(KComplex& a, const KComplex& b);
KComplex operator*(const KComplex& a, const KComplex& b);
KComplex& operator*=(KComplex& a, const KComplex& b);
KComplex operator*(const KComplex& z, double x);
KComplex operator*(double x, const KComplex& z);
KComplex& operator*=(KComplex& z, double x);
KComplex operator/(const KComplex& a, const KComplex& b);
KComplex& operator/=(KComplex& a, const KComplex& b);
KComplex operator/(double x, const KComplex& w);

// re^2 + im^2.
double ComplexNorm(const KComplex& z);
double Square(double x);

double ComplexAbs(const KComplex& z);
double ComplexArg(const KComplex& z);
KComplex ComplexExp(const KComplex& z);
KComplex ComplexLog(const KComplex& z);
KComplex ComplexLog10(const KComplex& z);
KComplex ComplexPow(const KComplex& z, double p);
KComplex ComplexPow(double x, const KComplex& w);
KComplex ComplexPow(const KComplex& z, const KComplex& w);
KComplex ComplexSqrt(const KComplex& z);
KComplex ComplexSin(const KComplex& z);
KComplex ComplexCos(const KComplex& z);
KComplex ComplexSinh(const KComplex& z);
KComplex ComplexCosh(const KComplex& z);
KComplex ComplexTan(const KComplex& z);
KComplex ComplexTanh(const KComplex& z);
KComplex ComplexAsin(const KComplex& z);
KComplex ComplexAcos(const KComplex& z);
KComplex ComplexAtan(const KComplex& z);

// Written as "(re, im)" in the stream's number format. Read as a plain
// number, "(re)" or "(re,im)"; a stream that fails keeps the old value, and
// a missing ")" marks it bad.
std::ostream& operator<<(std::ostream& out, const KComplex& z);
std::istream& operator>>(std::istream& in, KComplex& z);
