#pragma once
// Capacity of the automatic-differentiation values: the number of dependent
// variables they carry, which is also the largest branch count of a nonlinear
// model (branch b is dependent variable b - 1).
constexpr int MAX_DEP_VAR = 10;
