/*
 * Describes the die as fixed rows, most of them constants and a few fed from the element's own
 * parameters. Cells A and B share kCard, whose last entry passes the die's temperature on. Every
 * bond pad shares kPad, so each pad is 177 µm square, about 2.0e-13 F by the bond pad's per-area
 * constant. The DC source takes Ths unchanged, and every CCCS writes the gain Scale_factor - 1
 * from kGain: 3 with the default Scale_factor of 4. Each pair of +2.4e-12 and -2.4e-12 F
 * capacitors on one node pair sums to zero.
 */
#include "Orlek_TRQ4A_50/KBB1_DWuq_sym_lossy_RFLDMOS1_SDD.h"

#include "Orlek_TRQ4A_50/DataModule.h"
#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;

// Each parameter's place here is the index that Own and OwnPlus read: Ths 1, Scale_factor 2,
// radius1 3 and temperature 4, as the constants below state. Inserting a parameter shifts all of
// them.
constinit KParamDef KBB1_DWuq_sym_lossy_RFLDMOS1_SDD::s_ParamDefs[] = {
    Id(), Real(u"Ths", u"5.000000e+001"), Real(u"Scale_factor", u"4.000000e+000"), Real(u"radius1", u"3.200000e-005"),
    SimulationTemperature(), KParamDef::Terminator()};

const char16_t* const KBB1_DWuq_sym_lossy_RFLDMOS1_SDD::s_BranchNames[] = {u"", u"", u"_"};

// The op-point entries for cells A and B and the DC source; the empty KOpPoint ends the list.
const KOpPoint KBB1_DWuq_sym_lossy_RFLDMOS1_SDD::s_OpPoints[] = {
    KOpPoint::Static(u"A^VEZUVOR010"), KOpPoint::Static(u"B^VEZUVOR010"), KOpPoint::Static(u"DCVS"), KOpPoint()};

namespace {
// radius1, at index 3, has no constant here because no row reads it.
constexpr int Ths = 1, Scale_factor = 2, T = 4;

// Orlek_TRQ9A: NCELL, LGF, PCELL, DTA, RTHSW, INCGATEBARCAP, INCGATEBARIND,
// INCDRAINBARCAP, INCDRAINBARIND, SIMULATION_TEMP.
constexpr KDeviceWrite kCard[] = {Const(1, 10), Const(2, 0.00039), Const(3, 4e-05), Const(4, 0), Const(5, 1),
                                  Const(6, 1),  Const(7, 1),       Const(8, 1),     Const(9, 1), Own(10, T)};
// bondpad_tovrik4: w, l, SIMULATION_TEMPERATURE.
constexpr KDeviceWrite kPad[] = {Const(1, 0.000177), Const(2, 0.000177), Own(3, T)};
// CCCS: the gain, then delay, sensing and output resistance and the two reserved values.
constexpr KDeviceWrite kGain[] = {OwnPlus(1, Scale_factor, -1), Const(2, 0), Const(3, 0),
                                  Const(4, 0),                  Const(5, 0), Const(6, 0)};

// RES: R. CAP: C. IND: L. SRL: R, L. DCVS: V. NPORT_F: ports and file
// (the third port of every line section is the return, node 41).
constexpr KDeviceRow kRows[] = {
    {u"RES", {33, 32}, {Const(1, 2.911)}},
    {u"RES", {31, 30}, {Const(1, 0.01)}},
    {u"A^Orlek_TRQ9A", {43, 42, 41, 40, 39}, kCard},
    {u"B^Orlek_TRQ9A", {38, 37, 41, 36, 35}, kCard},
    {u"NPORT_F", {29, 28, 41, 0}, {Touchstone(3, u"L3Sect_C_T2p5.s3p")}},
    {u"NPORT_F", {27, 26, 41, 0}, {Touchstone(3, u"CapS_W390L200.s3p")}},
    {u"NPORT_F", {25, 24, 41, 0}, {Touchstone(3, u"CapG_W350L220.s3p")}},
    {u"NPORT_F", {28, 24, 41, 0}, {Touchstone(3, u"M4line_W30L15.s3p")}},
    {u"NPORT_F", {23, 29, 41, 0}, {Touchstone(3, u"M4line_W30L300.s3p")}},
    {u"NPORT_F", {23, 31, 41, 0}, {Touchstone(3, u"M4line_W30L60.s3p")}},
    {u"bondpad_tovrik4", {22, 41}, kPad},
    {u"NPORT_F", {26, 23, 41, 0}, {Touchstone(3, u"M4line_W30L30.s3p")}},
    {u"NPORT_F", {21, 27, 41, 0}, {Touchstone(3, u"M4line_W60L40.s3p")}},
    {u"NPORT_F", {20, 33, 41, 0}, {Touchstone(3, u"M4line_W10L140.s3p")}},
    {u"NPORT_F", {20, 19, 41, 0}, {Touchstone(3, u"M4line_W50L80.s3p")}},
    {u"bondpad_tovrik4", {18, 41}, kPad},
    {u"NPORT_F", {18, 20, 41, 0}, {Touchstone(3, u"M4line_W50L80.s3p")}},
    {u"^DCVS", {34, 0}, {Own(1, Ths)}},
    {u"RES", {43, 17}, {Const(1, 0.9)}},
    {u"RES", {38, 16}, {Const(1, 0.9)}},
    {u"CAP", {16, 15}, {Const(1, 2.4e-12)}},
    {u"CAP", {16, 15}, {Const(1, -2.4e-12)}},
    {u"RES", {22, 21}, {Const(1, 1.8159999999999998)}},
    {u"SRL", {30, 37}, {Const(1, 0), Const(2, 0)}},
    {u"SRL", {32, 42}, {Const(1, 0), Const(2, 0)}},
    {u"SRL", {41, 14}, {Const(1, 0.001), Const(2, 1e-13)}},
    {u"RES", {39, 34}, {Const(1, 0.001)}},
    {u"CAP", {16, 15}, {Const(1, 2.4e-12)}},
    {u"CAP", {16, 15}, {Const(1, -2.4e-12)}},
    {u"CAP", {17, 13}, {Const(1, 2.4e-12)}},
    {u"CAP", {17, 13}, {Const(1, -2.4e-12)}},
    {u"RES", {35, 34}, {Const(1, 0.001)}},
    {u"IND", {6, 12}, {Const(1, 0)}},
    {u"IND", {5, 11}, {Const(1, 0)}},
    {u"IND", {10, 2}, {Const(1, 0)}},
    {u"IND", {9, 3}, {Const(1, 0)}},
    {u"CCCS", {18, 11, 0, 11}, kGain},
    {u"CCCS", {19, 4, 0, 4}, kGain},
    {u"CCCS", {22, 12, 0, 12}, kGain},
    {u"bondpad_tovrik4", {19, 41}, kPad},
    {u"CCCS", {25, 7, 0, 7}, kGain},
    {u"bondpad_tovrik4", {17, 41}, kPad},
    {u"bondpad_tovrik4", {16, 41}, kPad},
    {u"bondpad_tovrik4", {16, 41}, kPad},
    {u"bondpad_tovrik4", {16, 41}, kPad},
    {u"CCCS", {14, 8, 0, 8}, kGain},
    {u"CCCS", {17, 9, 0, 9}, kGain},
    {u"CCCS", {16, 1, 0, 1}, kGain},
    {u"CCCS", {16, 10, 0, 10}, kGain},
};
}  // namespace

// 8 matches the registered terminal count, 43 is the highest node the rows use, and 4 is the
// number of parameters after Id. The module named last is the one whose folder holds the
// Touchstone files.
const KDeviceDescription KBB1_DWuq_sym_lossy_RFLDMOS1_SDD::s_Description{8, 43, 4, kRows, kOrlek_TRQ4A_50_Module};
