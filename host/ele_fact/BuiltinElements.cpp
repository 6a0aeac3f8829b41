/*
 * Gives each built-in element its modified-nodal stamp at a sweep point through StampBuilder
 * calls. These calls declare internal branches, set their impedances and couplings, and add
 * admittances between nodes. Parameters come from Param by index and the angular frequency from
 * Omega. TouchstoneModel also caches its file's data, turns S parameters into an admittance
 * matrix, and checks its port count and noise temperature. The two controlled sources share their
 * gain and reserved-parameter check through DelayedGain, and SensorModel adds operating-point
 * naming to the short branch.
 */
#include "ele_fact/BuiltinElements.h"

#include <Eigen/Dense>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/text.h"

namespace zar::host {

void ResistorModel::Stamp(const KIndex& point, StampBuilder& s) {
    // With the current as an unknown, R = 0 becomes the branch equation V = 0 instead of a
    // division by zero.
    s.Branch(1, 1, 2);
    s.BranchImpedance(1, Param(1, point));
}

void CapacitorModel::Stamp(const KIndex& point, StampBuilder& s) {
    // No branch is needed, since jwC is finite for every C and is zero at w = 0.
    s.Admittance(1, 2, Complex(0.0, Omega(point) * Param(1, point)));
}

void InductorModel::Stamp(const KIndex& point, StampBuilder& s) {
    s.Branch(1, 1, 2);
    // The branch keeps L = 0 or w = 0 a short instead of an infinite admittance.
    s.BranchImpedance(1, Complex(0.0, Omega(point) * Param(1, point)));
}

void SeriesRLModel::Stamp(const KIndex& point, StampBuilder& s) {
    s.Branch(1, 1, 2);
    s.BranchImpedance(1, Complex(Param(1, point), Omega(point) * Param(2, point)));
}

// jwC / (1 + jwRC): finite for every R and C, so no branch is needed.
void SeriesRCModel::Stamp(const KIndex& point, StampBuilder& s) {
    const Complex jwc(0.0, Omega(point) * Param(2, point));
    // Example: when wRC = 1 the admittance is jwC / (1 + j), of magnitude wC / sqrt 2.
    s.Admittance(1, 2, jwc / (1.0 + jwc * Param(1, point)));
}

void GyratorModel::Stamp(const KIndex& point, StampBuilder& s) {
    const double r = Param(1, point);
    s.Branch(1, 1, 2);
    s.Branch(2, 3, 4);
    s.BranchTransfer(1, 2, -r);  // V(a, b) = -R I2
    s.BranchTransfer(2, 1, r);   // V(c, d) = R I1
}

// Branch 1 carries the series current; branch 2 holds V(k) = I and carries
// the current the couplings inject into k, which joins the series voltage.
void CoupledInductorModel::Stamp(const KIndex& point, StampBuilder& s) {
    s.Branch(1, 1, 2);
    s.BranchImpedance(1, Complex(Param(1, point), Omega(point) * Param(2, point)));
    // The two transfers link the branches both ways, so branch 2's current joins branch 1's
    // voltage and branch 1's current is held at node k.
    s.BranchTransfer(1, 2, 1.0);
    s.CurrentIn(3, 2, 1.0);
    s.BranchVoltage(2, 3, 1.0);
    s.BranchTransfer(2, 1, 1.0);
}

void MutualCouplingModel::Stamp(const KIndex& point, StampBuilder& s) {
    const Complex jwm(0.0, Omega(point) * Mutual(point));
    // The same value in both directions keeps the stamp symmetric, and M = 0 adds nothing.
    s.Transadmittance(1, 2, -jwm);
    s.Transadmittance(2, 1, -jwm);
}

double CouplingFactorModel::Mutual(const KIndex& point) const {
    // Example: K = 0.5 with L1 = L2 = 1e-9 gives M = 5e-10 henry.
    return Param(1, point) * std::sqrt(Param(2, point) * Param(3, point));
}

void CoupledPairModel::Stamp(const KIndex& point, StampBuilder& s) {
    const double omega = Omega(point);
    const double l1 = Param(1, point);
    const double l2 = Param(3, point);
    // Parameter 5 is K, so M = K sqrt(L1 L2), the same rule as CouplingFactorModel.
    const Complex jwm(0.0, omega * Param(5, point) * std::sqrt(l1 * l2));
    s.Branch(1, 1, 3);
    s.Branch(2, 2, 4);
    s.BranchImpedance(1, Complex(Param(2, point), omega * l1));
    s.BranchImpedance(2, Complex(Param(4, point), omega * l2));
    s.BranchTransfer(1, 2, jwm);
    s.BranchTransfer(2, 1, jwm);
}

int TouchstoneModel::NumbTerminals(const KIndex&) const {
    const int ports = SweepIntParam(1);
    if (ports < 1 || ports > TouchstoneData::kMaxPorts)
        throw std::runtime_error(Utf16ToUtf8(Name()) + ": the port count N must lie in 1.." +
                                 std::to_string(TouchstoneData::kMaxPorts));
    // The extra terminal is the reference node after the ports.
    return ports + 1;
}

void TouchstoneModel::ComputeNoise(const KIndex& point) {
    const double kelvin = Param(8, point);
    if (kelvin < 0.0)
        throw std::runtime_error("Parameter TNOISE of " + Utf16ToUtf8(Name()) +
                                 " is a noise temperature and must not be negative");
    ThermalNoise(point, kelvin);
}

const TouchstoneData& TouchstoneModel::Data() {
    const std::u16string path = TextParam(2);
    const int ports = SweepIntParam(1);
    // m_data is reset before the read, so a read that throws leaves no cache, and the next call
    // reads the file again.
    if (!m_data || path != m_path || m_data->Ports() != ports) {
        m_data.reset();
        if (path.empty()) throw std::runtime_error(Utf16ToUtf8(Name()) + " has no Touchstone file (parameter FILE)");
        m_data = TouchstoneData::Read(Utf16ToUtf8(path), ports);
        m_path = path;
    }
    return *m_data;
}

// Y = (1 - S)(1 + S)^-1 / R between the ports, and the reference node
// taking what makes every row and column sum to zero.
void TouchstoneModel::Stamp(const KIndex& point, StampBuilder& s) {
    const TouchstoneData& data = Data();
    const int n = data.Ports();
    // sp is row-major: entry (i, j) lies at i*n + j.
    const std::vector<Complex> sp = data.At(Frequency(point));
    Eigen::MatrixXcd sum = Eigen::MatrixXcd::Identity(n, n);
    Eigen::MatrixXcd difference = Eigen::MatrixXcd::Identity(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            sum(i, j) += sp[static_cast<std::size_t>(i * n + j)];
            difference(i, j) -= sp[static_cast<std::size_t>(i * n + j)];
        }
    // Solving (1 + S)^T X = (1 - S)^T gives X^T = (1 - S)(1 + S)^-1, the product in the order the
    // formula needs.
    const Eigen::PartialPivLU<Eigen::MatrixXcd> lu(sum.transpose());
    // The negated comparison also rejects a NaN condition estimate.
    if (!(lu.rcond() > std::numeric_limits<double>::epsilon()))
        throw std::runtime_error(Utf16ToUtf8(Name()) + ": the S parameters of '" + Utf16ToUtf8(m_path) +
                                 "' have no admittance matrix (1 + S is singular)");
    const Eigen::MatrixXcd yTransposed = lu.solve(difference.transpose());
    // Example: S = 0 with a 50 ohm reference gives Y = I / 50, which is 20 mS from each port to
    // ref.
    const Eigen::MatrixXcd y = yTransposed.transpose() / data.ReferenceOhm();
    // Each entry is stamped four times so that port voltages are taken against ref. A one-port
    // gives y at (1,1) and (2,2) and -y at (1,2) and (2,1), a plain admittance.
    const int ref = n + 1;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const Complex v = y(i - 1, j - 1);
            s.Transadmittance(i, j, v);
            s.Transadmittance(i, ref, -v);
            s.Transadmittance(ref, j, -v);
            s.Transadmittance(ref, ref, v);
        }
}

Complex ControlledSourceModel::DelayedGain(const KIndex& point) const {
    for (int reserved : {5, 6})
        if (Param(reserved, point) != 0.0)
            throw std::runtime_error("Parameters 5 and 6 of " + Utf16ToUtf8(Name()) + " are reserved and must be 0");
    const double delay = Param(2, point);
    // A delay of 0 gives exactly 1; otherwise TD = 1 ns at 1 GHz turns the phase by a full cycle.
    const Complex phase = delay == 0.0 ? Complex(1.0) : std::exp(Complex(0.0, -Omega(point) * delay));
    return Param(1, point) * phase;
}

void CccsModel::Stamp(const KIndex& point, StampBuilder& s) {
    s.Branch(1, 1, 2);
    s.BranchImpedance(1, Param(3, point));
    s.CurrentTransfer(3, 4, 1, DelayedGain(point));
    // ROUT = 0 adds no resistor instead of an infinite conductance.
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

HRESULT SensorModel::QueryInterface(REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    // Every other interface, IUnknown included, goes to the base class.
    if (iid != IID_IKReportOpPoint) return ShortBranchModel::QueryInterface(iid, ppvObject);
    *ppvObject = static_cast<IKReportOpPoint*>(this);
    AddRef();
    return S_OK;
}

HRESULT SensorModel::SetOpPointName(const char* name) {
    if (name)
        m_reportName = name;
    else
        m_reportName.reset();
    return S_OK;
}

HRESULT SensorModel::GetOpPointBranchName(int branch, const char16_t** name) {
    if (!name) return E_POINTER;
    if (branch != 1) return E_INVALIDARG;
    if (!m_reportName) return S_FALSE;
    // The text is kept in m_branchName so that the returned pointer stays valid after the call.
    // For example, "Short13" gives "Short13.I".
    m_branchName = m_reportName->starts_with('^') ? u"I" : Utf8ToUtf16(*m_reportName) + u".I";
    *name = m_branchName.c_str();
    return S_OK;
}

}  // namespace zar::host
