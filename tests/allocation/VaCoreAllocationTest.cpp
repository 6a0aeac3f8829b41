// The Verilog-A cores allocate nothing per time sample. This program replaces
// the global allocation functions to count every allocation, which is why it
// is a program of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "Math/KReal3DArray.h"
#include "GaN_interconnect/K_GaN_interconnect_VA.h"
#include "Math/KRealMatrix.h"
#include "sclimr/K_sclimr_VA.h"
#include "self_heating_ext/K_self_heating_ext_VA.h"
#include "support/FakeParameters.h"

// The replacements pair malloc with free, which gcc cannot tell from their calls.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

template <class Array>
typename Array::Table Table(const Array& array) {
    typename Array::Table table = nullptr;
    if constexpr (std::is_same_v<Array, KRealMatrix>)
        array.GetData(&table, nullptr, nullptr);
    else
        array.GetData(&table, nullptr, nullptr, nullptr);
    return table;
}

// A row's default as a number ("_TEMP": 300.15 K).
double DefaultOf(KParamDef& row) {
    const char16_t* text = nullptr;
    row.GetDefault(&text);
    const std::u16string value = text;
    return value == u"_TEMP" ? 300.15 : std::stod(std::string(value.begin(), value.end()));
}

// The allocations of every derivative order over nTime samples, after one
// warm-up request of each order (the drivers keep their work arrays). Every
// parameter 1, or its table's default.
template <class Core>
long AllocationsPerRequestSeries(int nTime, bool defaults = false) {
    zar::test::FakeParameterList params;
    for (KParamDef& row : Core::s_ParamDefs)
        if (row.Type() != IKParamDef::Terminator)
            params.Add(row.Name(), IKParamDef::Real, {defaults ? DefaultOf(row) : 1.0});
    auto* core = new Core;
    core->AddRef();
    EXPECT_EQ(core->Initialize(nullptr, &params, nullptr), S_OK);
    int nb = 0;
    core->GetNumberBranches(&nb);
    KRealMatrix V(nb, nTime), I(nb, nTime), Q(nb, nTime);
    for (int b = 1; b <= nb; ++b)
        for (int t = 1; t <= nTime; ++t) V(b, t) = 0.01 * t * b;
    KReal3DArray dI(nb, nb, nTime), dQ(nb, nb, nTime), Icol(nb, 1 + 3 * nb, nTime), Qcol(nb, 1 + 3 * nb, nTime);
    const auto requests = [&] {
        EXPECT_EQ(core->SetAnalysis(nTime, 0, 1), S_OK);
        EXPECT_EQ(core->CalcIQ(0, Table(V), Table(I), Table(Q)), S_OK);
        EXPECT_EQ(core->CalcIQDerivs(0, Table(V), Table(dI), Table(dQ)), S_OK);
        EXPECT_EQ(core->CalcIQDerivsN(0, 3, Table(V), Table(Icol), Table(Qcol)), S_OK);
    };
    requests();
    g_allocations = 0;
    g_counting = true;
    requests();
    g_counting = false;
    core->Release();
    return g_allocations;
}

TEST(VaCoreAllocation, NoAllocationPerTimeSample) {
    // The count sees what the program allocates.
    volatile std::size_t size = 100;
    g_allocations = 0;
    g_counting = true;
    std::vector<int> probe(size);
    g_counting = false;
    ASSERT_EQ(g_allocations, 1);

    EXPECT_EQ(AllocationsPerRequestSeries<K_sclimr_VA>(1000), AllocationsPerRequestSeries<K_sclimr_VA>(1));
    EXPECT_EQ(AllocationsPerRequestSeries<K_self_heating_ext_VA>(1000),
              AllocationsPerRequestSeries<K_self_heating_ext_VA>(1));
    EXPECT_EQ(AllocationsPerRequestSeries<K_sclimr_VA>(1000), 0);
    EXPECT_EQ(AllocationsPerRequestSeries<K_GaN_interconnect_VA>(1000, true), 0);
}

}  // namespace
