#pragma once
// The simulator's complex-math object, which reduces network matrices to
// their external nodes.
struct IKCmplxMath;

// Obtained through "ZAR_GetCmplxMathObj" on first use and kept for the
// process; while it cannot be had, each call reports "zar_math_obj" and
// answers null.
IKCmplxMath* GetZarMathObj();
