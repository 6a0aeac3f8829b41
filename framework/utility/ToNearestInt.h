#pragma once
// Rounds *x to the nearest int, halves away from zero. Results just outside
// the int range that still round into it are clamped; others throw
// TBaseException("Large double float can't be rounded to integer"). NaN
// answers INT_MIN (-2147483648); a null pointer throws as well.
int ToNearestInt(const double* x);
