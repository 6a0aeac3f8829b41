/*
 * Builds the bond-wire element as a linear aggregate holding one NPORT_F component. At each sweep
 * point it writes the component's port count, its fixed settings and the full path of the .s18p
 * file resolved against the plug-in module.
 */
#include "Orlek_TRQ4A_50/KBW_Die2_Wuq_alu5_om2_WCDMA_data_SDD.h"

#include "DataFiles/DataFilePath.h"
#include "DataFiles/TouchstoneBlock.h"
#include "Orlek_TRQ4A_50/DataModule.h"
#include "TableDevice/DeviceRows.h"

using namespace device_rows;

constinit KParamDef KBW_Die2_Wuq_alu5_om2_WCDMA_data_SDD::s_ParamDefs[] = {Id(), SimulationTemperature(),
                                                                          KParamDef::Terminator()};

namespace {
// Ports 1 to 18 on nodes 1 to 18, then the reference node, ground.
constexpr int kBlockNodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0};
}  // namespace

// The block gets kPorts + 1 = 19 nodes: the 18 ports and ground.
KBW_Die2_Wuq_alu5_om2_WCDMA_data_SDD::KBW_Die2_Wuq_alu5_om2_WCDMA_data_SDD()
    : KAgregateNoiseMod(kPorts, kPorts), m_block(u"NPORT_F", &m_firstComponent, kBlockNodes, kPorts + 1, false) {}

void KBW_Die2_Wuq_alu5_om2_WCDMA_data_SDD::SetComponentParams(const KIndex& point) {
    WriteTouchstoneBlock(m_block, point, kPorts, DataFilePath(kOrlek_TRQ4A_50_Module, kDataFile));
}
