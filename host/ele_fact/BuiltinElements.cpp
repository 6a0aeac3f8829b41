#include "ele_fact/BuiltinElements.h"

#include <stdexcept>

#include "platform/text.h"

namespace zar::host {

void ResistorModel::Stamp(const KIndex& point, StampBuilder& s) {
    s.Branch(1, 1, 2);
    s.BranchImpedance(1, Param(1, point));
}

void CapacitorModel::Stamp(const KIndex& point, StampBuilder& s) {
    s.Admittance(1, 2, Complex(0.0, Omega(point) * Param(1, point)));
}

void InductorModel::Stamp(const KIndex& point, StampBuilder& s) {
    s.Branch(1, 1, 2);
    s.BranchImpedance(1, Complex(0.0, Omega(point) * Param(1, point)));
}

void SeriesRLModel::Stamp(const KIndex& point, StampBuilder& s) {
    s.Branch(1, 1, 2);
    s.BranchImpedance(1, Complex(Param(1, point), Omega(point) * Param(2, point)));
}

// jwC / (1 + jwRC): finite for every R and C, so no branch is needed.
void SeriesRCModel::Stamp(const KIndex& point, StampBuilder& s) {
    const Complex jwc(0.0, Omega(point) * Param(2, point));
    s.Admittance(1, 2, jwc / (1.0 + jwc * Param(1, point)));
}

void GyratorModel::Stamp(const KIndex& point, StampBuilder& s) {
    const double r = Param(1, point);
    s.Branch(1, 1, 2);
    s.Branch(2, 3, 4);
    s.BranchTransfer(1, 2, -r);  // V(a, b) = -R I2
    s.BranchTransfer(2, 1, r);   // V(c, d) = R I1
}

Complex ControlledSourceModel::DelayedGain(const KIndex& point) const {
    for (int reserved : {5, 6})
        if (Param(reserved, point) != 0.0)
            throw std::runtime_error("Parameters 5 and 6 of " + Utf16ToUtf8(Name()) + " are reserved and must be 0");
    const double delay = Param(2, point);
    const Complex phase = delay == 0.0 ? Complex(1.0) : std::exp(Complex(0.0, -Omega(point) * delay));
    return Param(1, point) * phase;
}

void CccsModel::Stamp(const KIndex& point, StampBuilder& s) {
    s.Branch(1, 1, 2);
    s.BranchImpedance(1, Param(3, point));
    s.CurrentTransfer(3, 4, 1, DelayedGain(point));
    if (const double rout = Param(4, point); rout != 0.0) s.Admittance(3, 4, 1.0 / rout);
}

void CcvsModel::Stamp(const KIndex& point, StampBuilder& s) {
    s.Branch(1, 1, 2);
    s.BranchImpedance(1, Param(3, point));
    s.Branch(2, 3, 4);
    s.BranchImpedance(2, Param(4, point));
    s.BranchTransfer(2, 1, DelayedGain(point));
}

void ShortBranchModel::Stamp(const KIndex&, StampBuilder& s) { s.Branch(1, 1, 2); }

}  // namespace zar::host
