/*
 * Defines the ldiode parameter table and the synthesis that derives the hidden switch rows from
 * SWDIO. The rows are indexed by position, so the constants below must follow the table.
 */
#include "ldiode/Kldiode_VA.h"

#include "TableRows/TableRows.h"
#include "models/BranchTopology.h"

using namespace table_rows;

namespace {
// Table rows.
constexpr int kSWDIO = 10;
// Positions count from ID at 0, so SWDIO is 10 and the switches follow the temperature row at 12.
constexpr int kCNTACT12 = 13;
constexpr int kCNTACT13 = 14;
constexpr int kOpenPN = 15;
}  // namespace

constinit KParamDef Kldiode_VA::s_ParamDefs[] = {
    Id(),
    Real(u"ISR", u"1.000000e+000", u"Description\nISR>=0.000000e+000"),
    Real(u"IFR", u"1.000000e+000", u"Description\n1.000000e-003<=IFR<=3"),
    Real(u"TRJ", u"2.100000e+001", u"Description\n-(2.730000e+002)<=TRJ<=1000"),
    Real(u"STIS", u"0.000000e+000"),
    Real(u"STIF", u"0.000000e+000"),
    Real(u"DTA", u"0.000000e+000"),
    Real(u"SWET", u"0.000000e+000", u"Description\n0.000000e+000<=SWET<=1.000000e+000"),
    Real(u"MULT", u"1.000000e+000", u"Description\nMULT>=1.000000e+000"),
    Real(u"IMAX", u"1.000000e+002", u"Description\n0.000000e+000<IMAX<=1000"),
    Real(u"SWDIO", u"1.000000e+000", u"Description\n0<=SWDIO<=1"),
    Real(u"ISMAX", u"5.000000e-001", u"Description\nISMAX>0"),
    Temperature(u"SIMULATION_TEMPERATURE", IKParamDef::GlobalTemperature, u"Global Temperature"),
    Switch(u"CNTACT12"),
    Switch(u"CNTACT13"),
    Switch(u"OPEN_Ysrc_PN"),
    Switch(u"PROBE_Ysrc_PN"),
    KParamDef::Terminator(),
};

bool Kldiode_VA::OnSynthParameters(double* values, void*) {
    if (!values) throw std::invalid_argument("no parameter values to synthesize");
    // Any nonzero SWDIO counts as 1. SWDIO 0.5 gives CNTACT12 = 1 and CNTACT13 = 0, and SWDIO 0
    // gives the reverse.
    const int s = values[kSWDIO] != 0 ? 1 : 0;
    values[kCNTACT12] = s;
    values[kCNTACT13] = 1 - s;
    // PROBE_Ysrc_PN, row 16, is never written.
    values[kOpenPN] = IsBranchOpen(0, 0, 0, s, 1, 0, 1 - s, 0);
    return true;
}
