#pragma once
// The one row of an LDMOS die wrapper: the "Orlek_TRQ9A" card on the
// wrapper's terminals 1 to 3 with its two thermal terminals both on terminal
// 4, its cell count and gate finger length per die, the values every die
// shares, and the wrapper's temperature (its own parameter 1).
#include "TableDevice/KDeviceTable.h"

namespace device_rows {

// Orlek_TRQ9A: 1 NCELL, 2 LGF, 3 PCELL, 4 DTA, 5 RTHSW, 6 INCGATEBARCAP,
// 7 INCGATEBARIND, 8 INCDRAINBARCAP, 9 INCDRAINBARIND, 10 SIMULATION_TEMP.
constexpr KDeviceRow LdmosDieCard(double cells, double fingerLength) {
    using namespace device_writes;
    return {u"^Orlek_TRQ9A",
            {1, 2, 3, 4, 4},
            {Const(1, cells), Const(2, fingerLength), Const(3, 4.8e-05), Const(4, 0), Const(5, 1), Const(6, 1),
             Const(7, 0), Const(8, 1), Const(9, 0), Own(10, 1)}};
}

}  // namespace device_rows
