// One packaged device placed as the simulator places it: the record creates
// the model, which builds its components (each looked up by name through the
// element factory, nested devices and cards included), then Initialize sizes
// every parameter to the sweep, writes every component value at every sweep
// point and initialises the components; the instance is released again.
// Arguments: the device, the number of sweep points.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "simulator/PlacedInstance.h"
#include "simulator/PluginSet.h"

namespace {

const char* const kDevices[] = {"Orlek_TRQ4C_40P_V0p1", "Orlek_TRQ4E_160_V1p1"};
const char* const kPlugins[] = {"Orlek_TRQ4C_40P", "Orlek_TRQ4E_160"};

void BM_PlaceDevice(benchmark::State& state) {
    const auto device = static_cast<std::size_t>(state.range(0));
    zar::host::PluginSet plugins;
    plugins.Load(std::string(ZAR_BIN_DIR) + "/Orlek_Ampvault.so");
    plugins.Load(std::string(ZAR_BIN_DIR) + "/" + kPlugins[device] + ".so");
    zar::host::HostElementOptions quiet;
    quiet.echo = false;
    std::vector<double> frequencies;
    for (int k = 0; k < state.range(1); ++k) frequencies.push_back(1e9 * (k + 1));
    for (auto _ : state) {
        zar::host::PlacedInstance instance(kDevices[device], {}, frequencies, quiet);
        benchmark::DoNotOptimize(instance.Model());
    }
    state.SetLabel(kDevices[device]);
}
BENCHMARK(BM_PlaceDevice)->ArgsProduct({{0, 1}, {1, 11}})->Unit(benchmark::kMicrosecond);

}  // namespace
