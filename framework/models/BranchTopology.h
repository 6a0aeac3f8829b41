#pragma once
// The decision table that settles, from the eight integer switches of a
// translated branch (each true when nonzero), the topology flags of that
// branch; the models' parameter synthesis fills the hidden "OPEN_Ysrc_"
// switch of each branch from IsBranchOpen.

// Fills t1..t6 from the switches; returns 0. A null output is reported and
// left unwritten.
int ResolveBranchTopology(int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8, int* t1, int* t2,
                          int* t3, int* t4, int* t5, int* t6);

// 1 when the branch is open (t5 = 0), else 0.
int IsBranchOpen(int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8);

// t3 of the table.
int BranchTopologyFlag3(int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8);
