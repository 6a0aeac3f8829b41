#pragma once
// The description of a packaged device as data: per component its reference,
// its nodes in the order of the component element's own terminals, and the
// values written into it at every sweep point. A value is a constant, one of
// the device's own parameters or a simple expression of one; a Touchstone
// block gets its fixed settings and the path of its data file beside the
// plug-in.
#include <initializer_list>
#include <span>

struct KDeviceWrite {
    enum Form : unsigned char {
        Real,          // value as a real
        Int,           // value truncated toward zero
        TouchstoneBlock // the fixed settings of a Touchstone block: `value` ports, `file`
    };
    enum Source : unsigned char {
        Constant,      // value
        Own,           // the device's parameter `param`
        OwnPlus,       // own + value
        OwnTwice,      // own + own
        OwnScaledPlus  // own * scale + value
    };
    int index = 0;  // the component's parameter, from 1
    Form form = Real;
    Source source = Constant;
    int param = 0;  // the device's parameter, from 1
    double value = 0;
    double scale = 0;
    const char16_t* file = nullptr;

    // The value at a sweep point; own[k] holds the device's parameter k.
    constexpr double Evaluate(const double* own) const {
        switch (source) {
            case Own: return own[param];
            case OwnPlus: return own[param] + value;
            case OwnTwice: return own[param] + own[param];
            case OwnScaledPlus: return own[param] * scale + value;
            case Constant: break;
        }
        return value;
    }
};

// The entries of a component's value list, one per written value.
namespace device_writes {
constexpr KDeviceWrite Const(int index, double value) { return {index, KDeviceWrite::Real, KDeviceWrite::Constant, 0, value}; }
constexpr KDeviceWrite IntConst(int index, double value) { return {index, KDeviceWrite::Int, KDeviceWrite::Constant, 0, value}; }
constexpr KDeviceWrite Own(int index, int param) { return {index, KDeviceWrite::Real, KDeviceWrite::Own, param}; }
constexpr KDeviceWrite OwnPlus(int index, int param, double addend) {
    return {index, KDeviceWrite::Real, KDeviceWrite::OwnPlus, param, addend};
}
constexpr KDeviceWrite OwnTwice(int index, int param) { return {index, KDeviceWrite::Real, KDeviceWrite::OwnTwice, param}; }
// The thermal switch: own × 1e9 + 1e-18 ohm.
constexpr KDeviceWrite ThermalSwitch(int index, int param) {
    return {index, KDeviceWrite::Real, KDeviceWrite::OwnScaledPlus, param, 1e-18, 1e9};
}
// Indices 1 to 9 of a Touchstone block (see KTableDevice::WriteTouchstone).
constexpr KDeviceWrite Touchstone(int ports, const char16_t* file) {
    return {1, KDeviceWrite::TouchstoneBlock, KDeviceWrite::Constant, 0, double(ports), 0, file};
}
}  // namespace device_writes

// One component: "ELEMENT" (a linear component) or "INSTANCE^ELEMENT" /
// "^ELEMENT" (a component that takes part in operating-point reports).
struct KDeviceRow {
    static constexpr int kMaxNodes = 18;
    static constexpr int kMaxWrites = 14;

    const char16_t* reference = nullptr;
    int numbNodes = 0;
    int nodes[kMaxNodes] = {};
    int numbWrites = 0;
    KDeviceWrite writes[kMaxWrites] = {};

    constexpr KDeviceRow(const char16_t* ref, std::initializer_list<int> nodeList,
                         std::initializer_list<KDeviceWrite> writeList = {})
        : KDeviceRow(ref, std::span<const int>(nodeList.begin(), nodeList.size()),
                     std::span<const KDeviceWrite>(writeList.begin(), writeList.size())) {}
    constexpr KDeviceRow(const char16_t* ref, std::initializer_list<int> nodeList,
                         std::span<const KDeviceWrite> writeList)
        : KDeviceRow(ref, std::span<const int>(nodeList.begin(), nodeList.size()), writeList) {}
    constexpr KDeviceRow(const char16_t* ref, std::span<const int> nodeList, std::span<const KDeviceWrite> writeList)
        : reference(ref) {
        // Too long a list does not compile in a constant table.
        if (nodeList.size() > kMaxNodes || writeList.size() > kMaxWrites) throw "too many nodes or values";
        for (int n : nodeList) nodes[numbNodes++] = n;
        for (const KDeviceWrite& w : writeList) writes[numbWrites++] = w;
    }

    constexpr bool IsReportingComponent() const {
        for (const char16_t* c = reference; *c; ++c)
            if (*c == u'^') return true;
        return false;
    }
};

// The whole device: its terminals, its node count (terminals first, then the
// internal nodes), its own real parameters read at every sweep point (1 to
// numbOwnParams), its components in order of construction, and the module
// whose folder holds its data files (null when it names none).
struct KDeviceDescription {
    int numbTerminals;
    int numbNodes;
    int numbOwnParams;
    std::span<const KDeviceRow> rows;
    const char* dataModule = nullptr;
};
