/*
 * Rebuilds the element's stamp at the requested sweep point into one reused StampBuilder through
 * the virtual Stamp, then derives one of four one-based tables from it: the raw stamp, its noise,
 * the admittance left after eliminating the branch currents, or the terminal noise correlation.
 * Guarded runs each computation, hands out pointers into the table the model owns, and turns
 * exceptions into simulator error reports and E_FAIL. The parameter helpers read through the
 * enumerator given at Initialize and fall back to the record's defaults. Row pointers handed out
 * stay valid only until the same table is resized again.
 */
#include "ele_fact/BuiltinModel.h"

#include <Eigen/Dense>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "platform/text.h"
#include "sdk/IKParameterData.h"

namespace zar::host {

// Allocates (size+1)^2 zeroed cells so that indices 1..size address the matrix directly and index
// 0 of each row is spare; e.g. size 2 gives stride 3, nine cells, and rows at offsets 0, 3 and 6.
void OneBasedTable::Resize(int size) {
    m_size = size;
    const std::size_t stride = static_cast<std::size_t>(size) + 1;
    m_cells.assign(stride * stride, KComplex{});
    m_rows.resize(stride);
    // Row pointers are rebuilt on every resize because assign may move the cell storage.
    for (std::size_t i = 0; i < stride; ++i) m_rows[i] = m_cells.data() + i * stride;
}

// No bounds check: i and j must lie within 0..Size().
Complex OneBasedTable::Get(int i, int j) const {
    const KComplex& c = m_rows[static_cast<std::size_t>(i)][j];
    return {c.re, c.im};
}

void OneBasedTable::Set(int i, int j, Complex value) {
    m_rows[static_cast<std::size_t>(i)][j] = {value.real(), value.imag()};
}

// Cells are stored zero-based and row-major, (n+m)^2 of them, all reset to zero; terminals take
// indices 1..n and branch k takes n+k.
void StampBuilder::Reset(int numbTerminals, int numbBranches) {
    m_n = numbTerminals;
    m_m = numbBranches;
    m_cells.assign(static_cast<std::size_t>(numbTerminals + numbBranches) * (numbTerminals + numbBranches), Complex());
}

// Maps a one-based (row, col) to its row-major offset; e.g. n=2, m=1 gives size 3, and (3,2) maps
// to 2*3+1 = 7. Any index outside 1..n+m throws, so a Stamp that names a wrong terminal or branch
// fails at once.
std::size_t StampBuilder::Index(int row, int col) const {
    const int size = m_n + m_m;
    if (row < 1 || row > size || col < 1 || col > size) throw std::logic_error("stamp index outside the element");
    return static_cast<std::size_t>(row - 1) * size + (col - 1);
}

void StampBuilder::Add(int row, int col, Complex v) { m_cells[Index(row, col)] += v; }

// y goes on both diagonals and -y across, so the current into a is y(V(a)-V(b)) and the current
// into b is its negative.
void StampBuilder::Admittance(int a, int b, Complex y) {
    Add(a, a, y);
    Add(b, b, y);
    Add(a, b, -y);
    Add(b, a, -y);
}

// Branch column n+k enters a's current row with +1 and b's with -1, and row n+k gains V(a)-V(b).
// The branch diagonal is left untouched, so with nothing else in the row the equation reads
// V(a)-V(b)=0.
void StampBuilder::Branch(int k, int a, int b) {
    Add(a, m_n + k, 1.0);
    Add(b, m_n + k, -1.0);
    Add(m_n + k, a, 1.0);
    Add(m_n + k, b, -1.0);
}

// Subtracting z makes row n+k read V(a)-V(b)-zI=0; repeated calls accumulate.
void StampBuilder::BranchImpedance(int k, Complex z) { Add(m_n + k, m_n + k, -z); }

// A mutual term: with BranchImpedance as well, the row reads V(a)-V(b) = z I_k + r I_j.
void StampBuilder::BranchTransfer(int k, int j, Complex r) { Add(m_n + k, m_n + j, -r); }

void StampBuilder::CurrentTransfer(int a, int b, int j, Complex g) {
    Add(a, m_n + j, g);
    Add(b, m_n + j, -g);
}

// Writes one cell only, unlike Admittance, which also fills the mirrored and diagonal cells.
void StampBuilder::Transadmittance(int a, int b, Complex y) { Add(a, b, y); }

void StampBuilder::CurrentIn(int a, int j, Complex g) { Add(a, m_n + j, g); }

void StampBuilder::BranchVoltage(int k, int a, Complex c) { Add(m_n + k, a, c); }

// Holds the record by reference, so the record must outlive every model built on it; the name is
// copied.
BuiltinModel::BuiltinModel(const BuiltinRecord& record, int numbBranches, bool passive)
    : m_record(record), m_name(record.Definition().name), m_numbBranches(numbBranches), m_passive(passive) {}

// Both interfaces resolve to this same object; only a successful lookup adds a reference.
HRESULT BuiltinModel::QueryInterface(REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IKElectModel)
        *ppvObject = static_cast<IKElectModel*>(this);
    else if (iid == IID_IKCircuitStamp)
        *ppvObject = static_cast<IKCircuitStamp*>(this);
    else
        *ppvObject = nullptr;
    if (!*ppvObject) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG BuiltinModel::AddRef() { return ++m_refCount; }

// The count starts at 1 at construction, so the creator holds the first reference and the last
// Release deletes the model.
ULONG BuiltinModel::Release() {
    const ULONG left = --m_refCount;
    if (left == 0) delete this;
    return left;
}

// The parameter source is stored on every call, but the sweep and the element are stored only when
// a sweep is given. Frequency and SimulatorTemperature throw while these stay null.
HRESULT BuiltinModel::Initialize(IKSweep* sweep, IKEnumParamData* params, IKElectModInterface* element) {
    m_params = params;
    if (!sweep) return S_OK;
    m_sweep = sweep;
    m_element = element;
    return S_OK;
}

// Returns the record's default when there is no enumerator, the parameter cannot be fetched, the
// read fails, or the read leaves the DBL_MAX sentinel in place. defs.at throws for an index beyond
// the record's list even when values are present. A NaN or infinite value throws an error that
// names the parameter and the element.
double BuiltinModel::Param(int index, const KIndex& point) const {
    const auto& defs = m_record.ParamDefs();
    const double fallback = defs.at(static_cast<std::size_t>(index)).DefaultValue();
    IKParameterData* parameter = nullptr;
    if (!m_params || FAILED(m_params->GetParameter(index, &parameter)) || !parameter) return fallback;
    double value = DBL_MAX;
    if (FAILED(parameter->GetReal(&point, &value)) || value == DBL_MAX) return fallback;
    if (!std::isfinite(value)) {
        const std::string name = Utf16ToUtf8(defs[static_cast<std::size_t>(index)].Name());
        throw std::runtime_error("Parameter " + name + " of " + Utf16ToUtf8(m_name) +
                                 " is not a finite number");
    }
    return value;
}

// Same fallbacks as Param, with INT_MAX as the sentinel. The default is truncated toward zero, so
// a default of 2.7 gives 2.
int BuiltinModel::IntParam(int index, const KIndex& point) const {
    const auto& defs = m_record.ParamDefs();
    const int fallback = static_cast<int>(defs.at(static_cast<std::size_t>(index)).DefaultValue());
    IKParameterData* parameter = nullptr;
    if (!m_params || FAILED(m_params->GetParameter(index, &parameter)) || !parameter) return fallback;
    int value = INT_MAX;
    if (FAILED(parameter->GetInteger(&point, &value)) || value == INT_MAX) return fallback;
    return value;
}

// Takes the value at row 0 and compares every later row against it; a table with 0 or 1 rows skips
// the loop. E.g. 3, 3, 4 across rows 0..2 throws at row 2.
int BuiltinModel::SweepIntParam(int index) const {
    const int value = IntParam(index, KIndex{0, 0});
    IKParameterData* parameter = nullptr;
    int rows = 0;
    if (!m_params || FAILED(m_params->GetParameter(index, &parameter)) || !parameter ||
        FAILED(parameter->GetNumRows(&rows)))
        return value;
    for (int row = 1; row < rows; ++row)
        if (IntParam(index, KIndex{row, 0}) != value) {
            const std::string name = Utf16ToUtf8(m_record.ParamDefs().at(static_cast<std::size_t>(index)).Name());
            throw std::runtime_error("Parameter " + name + " of " + Utf16ToUtf8(m_name) +
                                     " must be the same at every sweep point");
        }
    return value;
}

std::u16string BuiltinModel::TextParam(int index) const {
    IKParameterData* parameter = nullptr;
    const char16_t* text = nullptr;
    if (!m_params || FAILED(m_params->GetParameter(index, &parameter)) || !parameter ||
        FAILED(parameter->GetString(&text)) || !text)
        return std::u16string();
    return text;
}

// Throws when no sweep was stored or the sweep cannot answer for this point.
double BuiltinModel::Frequency(const KIndex& point) const {
    double frequency = 0.0;
    if (!m_sweep || FAILED(m_sweep->GetFrequency(&point, &frequency)))
        throw std::runtime_error(Utf16ToUtf8(m_name) + " has no frequency: the model was not set up with a sweep");
    return frequency;
}

// E.g. 1 GHz gives about 6.283e9 rad/s.
double BuiltinModel::Omega(const KIndex& point) const { return 2.0 * std::numbers::pi * Frequency(point); }

// The terminal count may vary with the point, while the branch count stays fixed from
// construction. The returned reference is m_builder itself and is overwritten by the next build.
const StampBuilder& BuiltinModel::BuildStamp(const KIndex& point) {
    m_builder.Reset(NumbTerminals(point), m_numbBranches);
    Stamp(point, m_builder);
    return m_builder;
}

void BuiltinModel::ComputeStampTable(const KIndex& point) {
    const StampBuilder& s = BuildStamp(point);
    // The table has the stamp's full size, terminal rows first and then branch rows.
    const int size = s.Terminals() + s.Branches();
    m_stamp.Resize(size);
    for (int i = 1; i <= size; ++i)
        for (int j = 1; j <= size; ++j) m_stamp.Set(i, j, s.At(i, j));
}

void BuiltinModel::ComputeStampNoise(const KIndex& point) {
    const StampBuilder& s = BuildStamp(point);
    const int n = s.Terminals(), m = s.Branches();
    m_stampNoise.Resize(n + m);
    // A passive element gets the Hermitian part of its stamp, scaled by T/290.
    if (m_passive) {
        // The Hermitian part of the admittance block, and of the impedance
        // -D of the branch block (the passive elements are one or the other).
        const double scale = SimulatorTemperature() / 290.0 * 0.5;
        for (int i = 1; i <= n + m; ++i)
            for (int j = 1; j <= n + m; ++j)
                if ((i <= n) == (j <= n)) {
                    // Branch diagonals hold -z, so the sign flip yields a positive resistance;
                    // e.g. at 290 K with a single branch holding -50: 0.5 * (-1) * (-50 - 50) =
                    // 50.
                    const double sign = i <= n ? 1.0 : -1.0;
                    m_stampNoise.Set(i, j, scale * sign * (s.At(i, j) + std::conj(s.At(j, i))));
                }
        return;
    }
    // Calls the virtual ComputeNoise so an overriding element supplies its own terminal noise; the
    // base version gives zeros here, because a non-passive element with no branches has no noise
    // source.
    if (m == 0) {
        ComputeNoise(point);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) m_stampNoise.Set(i, j, m_noise.Get(i, j));
        return;
    }
    // Each noisy branch gets (T/290)·R_k on its own diagonal, with no correlation between
    // branches. The temperature is fetched at most once, and only when a nonzero resistance
    // appears; e.g. R=50 at 290 K gives 50.
    double kelvin = 0.0;
    for (int k = 1; k <= m; ++k) {
        const double r = BranchNoiseResistance(point, k);
        if (r == 0.0) continue;
        if (kelvin == 0.0) kelvin = SimulatorTemperature();
        m_stampNoise.Set(n + k, n + k, kelvin / 290.0 * r);
    }
}

// Y = G - B * inverse(D) * C over the blocks of terminals (G) and branches
// (D); one branch, the common case, needs no matrix library.
void BuiltinModel::ComputeAdmittance(const KIndex& point) {
    const StampBuilder& s = BuildStamp(point);
    const int n = s.Terminals();
    const int m = s.Branches();
    // Both elimination paths throw this same message when the branch block cannot be inverted.
    const auto noAdmittance = [&] {
        return std::runtime_error(Utf16ToUtf8(m_name) +
                                  " has no admittance matrix with these values (an ideal short or source); "
                                  "only a circuit that the simulator assembles itself can hold it");
    };
    m_y.Resize(n);
    // With at most one branch the Schur complement is scalar, and no branches means d=1 and Y=G.
    // E.g. Branch(1,1,2) plus BranchImpedance(1,R) gives B=[1;-1], C=[1,-1], d=-R, hence
    // Y=[[1/R,-1/R],[-1/R,1/R]].
    if (m <= 1) {
        const Complex d = m == 1 ? s.At(n + 1, n + 1) : Complex(1.0);
        // A NaN fails the test too.
        if (!(std::abs(d) > 0.0)) throw noAdmittance();
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                m_y.Set(i, j, m == 1 ? s.At(i, j) - s.At(i, n + 1) * s.At(n + 1, j) / d : s.At(i, j));
    } else {
        Eigen::MatrixXcd full(n + m, n + m);
        for (int i = 1; i <= n + m; ++i)
            for (int j = 1; j <= n + m; ++j) full(i - 1, j - 1) = s.At(i, j);
        // An estimated reciprocal condition at or below machine epsilon counts as singular, so a
        // nearly singular D is refused instead of producing huge entries.
        const Eigen::PartialPivLU<Eigen::MatrixXcd> lu(full.bottomRightCorner(m, m));
        // rcond is NaN when a pivot vanished; the negated test catches it too.
        if (!(lu.rcond() > std::numeric_limits<double>::epsilon())) throw noAdmittance();
        // solve computes D^-1 C without forming the inverse.
        const Eigen::MatrixXcd y =
            full.topLeftCorner(n, n) - full.topRightCorner(n, m) * lu.solve(full.bottomLeftCorner(m, n));
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) m_y.Set(i, j, y(i - 1, j - 1));
    }
    // Catches overflow or NaN coming from parameter values that passed the pivot test.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (!std::isfinite(m_y.Get(i, j).real()) || !std::isfinite(m_y.Get(i, j).imag()))
                throw std::runtime_error(Utf16ToUtf8(m_name) + " has an admittance that is not finite");
}

// The settings interface is fetched from the element for each call and released before the result
// is checked.
double BuiltinModel::SimulatorTemperature() const {
    double kelvin = 0.0;
    IKSimulatorSettings* settings = nullptr;
    if (!m_element || FAILED(m_element->QueryInterface(IID_IKSimulatorSettings, reinterpret_cast<void**>(&settings))) ||
        !settings)
        throw std::runtime_error("Cannot get temperature from simulator");
    const HRESULT hr = settings->GetTemperature(&kelvin);
    settings->Release();
    if (FAILED(hr)) throw std::runtime_error("Cannot get temperature from simulator");
    return kelvin;
}

void BuiltinModel::ComputeNoise(const KIndex& point) {
    if (m_passive)
        ThermalNoise(point, SimulatorTemperature());
    else
        BranchNoise(point);
}

// Builds the admittance first, so this throws wherever ComputeAdmittance does. E.g. a resistor R
// at 290 K gives diagonals 0.5*(1/R+1/R) = 1/R.
void BuiltinModel::ThermalNoise(const KIndex& point, double kelvin) {
    ComputeAdmittance(point);
    const int n = m_y.Size();
    m_noise.Resize(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            m_noise.Set(i, j, kelvin / 290.0 * 0.5 * (m_y.Get(i, j) + std::conj(m_y.Get(j, i))));
}

// A noise voltage e_k in branch k's equation reaches the terminals as the
// currents B D^-1 e (B: the terminal rows' branch columns, D: the branch
// block), so the correlation is (T / 290) (B D^-1) diag(R_k) (B D^-1)^H.
// An element without noisy branches is noiseless.
void BuiltinModel::BranchNoise(const KIndex& point) {
    const StampBuilder& s = BuildStamp(point);
    const int n = s.Terminals();
    const int m = s.Branches();
    m_noise.Resize(n);
    Eigen::VectorXd resistance = Eigen::VectorXd::Zero(m);
    for (int k = 1; k <= m; ++k) resistance(k - 1) = BranchNoiseResistance(point, k);
    // Returns with the zeroed table before asking for the temperature, so a noiseless element
    // never needs the simulator settings.
    if (m == 0 || resistance.isZero(0.0)) return;
    const double kelvin = SimulatorTemperature();
    Eigen::MatrixXcd b(n, m);
    Eigen::MatrixXcd d(m, m);
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= m; ++k) b(i - 1, k - 1) = s.At(i, n + k);
    for (int k = 1; k <= m; ++k)
        for (int l = 1; l <= m; ++l) d(k - 1, l - 1) = s.At(n + k, n + l);
    // A singular branch block has no finite gain from the branch sources to the terminals.
    const Eigen::PartialPivLU<Eigen::MatrixXcd> lu(d);
    if (!(lu.rcond() > std::numeric_limits<double>::epsilon()))
        throw std::runtime_error(Utf16ToUtf8(m_name) + " has no noise matrix with these values (an ideal short)");
    // (B D^-1)^T = D^-T B^T
    const Eigen::MatrixXcd gainTransposed = lu.transpose().solve(b.transpose());
    // gain = B D^-1, n by m, maps each branch noise voltage to terminal currents.
    const Eigen::MatrixXcd gain = gainTransposed.transpose();
    const Eigen::MatrixXcd noise =
        (kelvin / 290.0) * gain * resistance.cast<Complex>().asDiagonal() * gain.adjoint();
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m_noise.Set(i, j, noise(i - 1, j - 1));
}

// Does nothing when Initialize stored no element.
void BuiltinModel::Report(const std::string& text) {
    if (m_element) m_element->Error(Utf8ToUtf16(text).c_str(), false);
}

// fill must write the same table whose rows and size are handed out. Any exception becomes a
// report plus E_FAIL, leaving rows and size untouched.
HRESULT BuiltinModel::Guarded(const KIndex* point, KComplex*** rows, int* size,
                              void (BuiltinModel::*fill)(const KIndex&), OneBasedTable& table) {
    if (!point || !rows || !size) return E_POINTER;
    try {
        (this->*fill)(*point);
        *rows = table.Rows();
        *size = table.Size();
        return S_OK;
    } catch (const std::exception& error) {
        Report(error.what());
    } catch (...) {
        Report("Unexpected exception in " + Utf16ToUtf8(m_name));
    }
    return E_FAIL;
}

HRESULT BuiltinModel::GetYMatrix(const KIndex* point, KComplex*** rows, int* size) {
    return Guarded(point, rows, size, &BuiltinModel::ComputeAdmittance, m_y);
}

HRESULT BuiltinModel::GetNCorMatrix(const KIndex* point, KComplex*** rows, int* size) {
    return Guarded(point, rows, size, &BuiltinModel::ComputeNoise, m_noise);
}

// Fixed at construction and the same at every point.
HRESULT BuiltinModel::GetNumbBranchCurrents(int* count) {
    if (!count) return E_POINTER;
    *count = m_numbBranches;
    return S_OK;
}

// A count the element cannot state is reported where its stamp is asked for.
HRESULT BuiltinModel::GetNumbTerminals(const KIndex* point, int* count) {
    if (!point || !count) return E_POINTER;
    try {
        *count = NumbTerminals(*point);
        return S_OK;
    } catch (const std::exception&) {
    }
    return E_FAIL;
}

// values must hold one double per branch, written as values[k-1] for branch k; null is accepted
// only when there are no branches. If branch k throws, the entries before it are already written.
HRESULT BuiltinModel::GetDCSources(const KIndex* point, double* values) {
    if (!point || (m_numbBranches > 0 && !values)) return E_POINTER;
    try {
        for (int k = 1; k <= m_numbBranches; ++k) values[k - 1] = DCSource(*point, k);
        return S_OK;
    } catch (const std::exception& error) {
        Report(error.what());
    }
    return E_FAIL;
}

HRESULT BuiltinModel::GetStamp(const KIndex* point, KComplex*** rows, int* size) {
    return Guarded(point, rows, size, &BuiltinModel::ComputeStampTable, m_stamp);
}

HRESULT BuiltinModel::GetStampNoise(const KIndex* point, KComplex*** rows, int* size) {
    return Guarded(point, rows, size, &BuiltinModel::ComputeStampNoise, m_stampNoise);
}

}  // namespace zar::host
