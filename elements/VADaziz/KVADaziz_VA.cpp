/*
 * Builds the visible element from three components: two conductances on the internal nodes 6 and 7
 * and the hidden core on the node pairs of kCoreNodes. OnSetupTopology records the OPEN_Ysrc_
 * switches and wires the nodes. SetComponentParams later reads every row of a sweep point,
 * validates SWET, and rejects any point whose switches differ from those recorded. It then copies
 * visible rows 1..131 to core indices 0..130, since row 0 is ID. The static hooks fill the
 * synthesized switch rows and give the dynamic model its node count.
 */
#include "KVADaziz_VA.h"

#include <stdexcept>
#include <string>

#include "Simulate/KConstraintChecker.h"
#include "models/BranchTopology.h"

namespace {
// Core branches as node pairs (BG, NOI2Ground, NOIGround, TINTGND, GS, DS,
// SB, DB, GD), each controlled by its own voltage.
constexpr int kCoreNodes[18] = {4, 2, 6, 0, 7, 0, 5, 0, 2, 3, 1, 3, 3, 4, 1, 4, 2, 1};
// Branch numbers 1..9, handed to the core together with kCoreNodes, two node entries per branch.
constexpr int kCoreBranches[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr int kNumbNodes = 7;
constexpr int kNumbTerminals = 5;

// Visible rows.
constexpr int kACCUON = 74, kSWET = 75;
// Row 0 is ID, so model parameter row r is core parameter r - 1; for example SWET at row 75 is
// core index 74.
constexpr int kLastModelRow = 131;  // SIMULATION_TEMPERATURE
// The 24 switch rows: twelve CNTACT rows, then six OPEN_Ysrc_/PROBE_Ysrc_ pairs, so
// OPEN_Ysrc_TINTGND lands on 144. kLastRow also sizes the value array.
constexpr int kFirstSwitchRow = 132, kLastRow = 155;
// The OPEN_Ysrc_ rows of TINTGND, GS, DS, SB, DB and GD and their names.
constexpr int kOpenRows[KVADaziz_VA::kSwitchableBranches] = {144, 146, 148, 150, 152, 154};
constexpr const char* kOpenNames[KVADaziz_VA::kSwitchableBranches] = {"OPEN_Ysrc_TINTGND", "OPEN_Ysrc_GS",
                                                                      "OPEN_Ysrc_DS",      "OPEN_Ysrc_SB",
                                                                      "OPEN_Ysrc_DB",      "OPEN_Ysrc_GD"};

// ACCUON, SWET and every switch row are read as integers, and all other rows as reals.
bool IsIntegerRow(int row) { return row == kACCUON || row == kSWET || row >= kFirstSwitchRow; }
}  // namespace

const char16_t* const KVADaziz_VA::s_BranchNames[] = {u"BG", u"NOI2Ground", u"NOIGround", u"TINTGND", u"GS",
                                                      u"DS", u"SB",         u"DB",        u"GD"};

KVADaziz_VA::KVADaziz_VA()
    : KNLAgregateModel(kNumbTerminals, kNumbNodes, 9),
      m_noise2(u"CONDT", &m_firstComponent, 6, 0),
      m_noise(u"CONDT", &m_firstComponent, 7, 0),
      m_core(u"_VADaziz_VA", &m_firstComponent, kCoreNodes, kCoreBranches) {}

void KVADaziz_VA::OnSetupTopology(int nTerminals, IKEnumParamData* params) {
    SetNumbTerminals(nTerminals);
    // Read in the order DB, DS, GD, GS, SB, TINTGND.
    for (int k : {4, 2, 5, 1, 3, 0}) m_open[k] = GetListIntParam(kOpenRows[k], params) != 0;
    // Until this flag is set, SetComponentParams skips the switch comparison, so any switch values
    // pass.
    m_topologySet = true;
    m_firstComponent = &m_core;
    SetNumbNodes(kNumbNodes);
    const int noise2[2] = {6, 0};
    const int noise[2] = {7, 0};
    m_noise2.SetNodes(2, noise2);
    m_noise.SetNodes(2, noise);
    // The core is rewired with the same node and branch tables the constructor gave it.
    m_core.SetNodesAndBranches(18, kCoreNodes, kCoreBranches);
    SetNumbOwnBranches(9);
}

void KVADaziz_VA::SetComponentParams(const KIndex& point) {
    // Zero-filled and indexed by row, so slot 0 (the ID row) stays 0.0 and is never read.
    double values[kLastRow + 1] = {};
    for (int row = 1; row <= kLastRow; ++row)
        values[row] = IsIntegerRow(row) ? GetIntParam(row, point) : GetRealParam(row, point);

    // 0 <= SWET <= 1, from the row's own constraint text.
    KConstraintChecker::Check(KConstraintChecker::ConstraintOf(s_ParamDefs[kSWET]), values[kSWET]);
    // Switches compare as nonzero or zero, so 1 and 2 count alike, and the first mismatch in the
    // order TINTGND..GD is named. Example: setup read OPEN_Ysrc_GS as 0 and a swept point gives 1,
    // so the point throws naming OPEN_Ysrc_GS.
    if (m_topologySet)
        for (int k = 0; k < kSwitchableBranches; ++k)
            if ((values[kOpenRows[k]] != 0) != m_open[k])
                throw std::runtime_error(
                    std::string("Sweep of model parameter caused a change in topology. The condition that changed is (") +
                    kOpenNames[k] + ").");

    // Both conductances get the same two parameters at every sweep point, whatever the model rows
    // hold.
    for (KModelComponent* conductance : {&m_noise2, &m_noise}) {
        conductance->SetRealParam(1, point, 1.0);
        conductance->SetRealParam(2, point, 0.0);
    }
    // Only rows 1..131 reach the core; ACCUON and SWET go through the integer setter and the rest
    // through the real one.
    for (int row = 1; row <= kLastModelRow; ++row) {
        if (row == kACCUON || row == kSWET)
            m_core.SetIntParam(row - 1, point, values[row]);
        else
            m_core.SetRealParam(row - 1, point, values[row]);
    }
}

bool KVADaziz_VA::OnSynthParameters(double* values, void*) {
    // A null array throws rather than returning false.
    if (!values) throw std::invalid_argument("no parameter values to synthesize");
    // Rows 132..143 are the twelve CNTACT rows.
    for (int row = 132; row <= 143; ++row) values[row] = 0.0;  // CNTACT0 .. CNTACT11
    // The OPEN_Ysrc_ rows; the PROBE_Ysrc_ rows in between keep their values.
    for (int row : kOpenRows) values[row] = IsBranchOpen(0, 0, 0, 1, 1, 0, 0, 0);
    return true;
}

bool KVADaziz_VA::OnSetupDynamicModel(void*, IKDynamicModelInstance* instance) {
    // A null instance is tolerated and the call still reports success.
    if (instance) instance->SetNumbNodes(kNumbTerminals);
    return true;
}

void* KVADaziz_VA::OnGetDynamicModelData(void*, void*, void*) { return nullptr; }
