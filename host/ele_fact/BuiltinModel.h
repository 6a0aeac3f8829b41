#pragma once
// The model base of the simulator's built-in elements. Each element states
// its small-signal modified-nodal stamp at a sweep point (IKCircuitStamp):
// its terminal voltages and internal branch currents as unknowns, its
// terminal currents and branch equations as rows. The admittance matrix
// follows from the stamp by eliminating the branch currents; where that
// elimination does not exist (an ideal short, a voltage source) the element
// has no admittance matrix and says so as an error instead of answering an
// approximation.
#include <complex>
#include <string>
#include <vector>

#include "ele_fact/BuiltinRecord.h"
#include "ele_fact/IKCircuitStamp.h"
#include "sdk/IKElectModInterface.h"
#include "sdk/IKEnumParamData.h"
#include "sdk/IKSweep.h"

namespace zar::host {

using Complex = std::complex<double>;

// A one-based square table of complex cells as the simulator's interfaces
// hand matrices out: rows[i][j] for i, j in 1..size.
class OneBasedTable {
public:
    void Resize(int size);
    Complex Get(int i, int j) const;
    void Set(int i, int j, Complex value);
    KComplex** Rows() { return m_rows.data(); }
    int Size() const { return m_size; }

private:
    int m_size = 0;
    std::vector<KComplex> m_cells;
    std::vector<KComplex*> m_rows;
};

// The stamp under construction: n terminals, then m branch currents.
class StampBuilder {
public:
    StampBuilder(int numbTerminals, int numbBranches) { Reset(numbTerminals, numbBranches); }
    // All cells zero for n terminals and m branches; the storage is reused.
    void Reset(int numbTerminals, int numbBranches);
    // An admittance y between terminals a and b.
    void Admittance(int a, int b, Complex y);
    // Branch k's current flows into the element at terminal a and out at b,
    // and its equation gains V(a) - V(b).
    void Branch(int k, int a, int b);
    // Branch k's equation gains -z times its own current: V(a) - V(b) = z I.
    void BranchImpedance(int k, Complex z);
    // Branch k's equation gains -r times branch j's current.
    void BranchTransfer(int k, int j, Complex r);
    // g times branch j's current flows into the element at a and out at b.
    void CurrentTransfer(int a, int b, int j, Complex g);
    // y times terminal b's voltage in the current drawn out of terminal a.
    void Transadmittance(int a, int b, Complex y);
    // g times branch j's current flows into the element at a and out to the reference.
    void CurrentIn(int a, int j, Complex g);
    // Terminal a's voltage times c in branch k's equation.
    void BranchVoltage(int k, int a, Complex c);

    int Terminals() const { return m_n; }
    int Branches() const { return m_m; }
    Complex At(int row, int col) const { return m_cells[Index(row, col)]; }

private:
    std::size_t Index(int row, int col) const;
    void Add(int row, int col, Complex v);

    int m_n;
    int m_m;
    std::vector<Complex> m_cells;
};

class BuiltinModel : public IKElectModel, public IKCircuitStamp {
public:
    // passive: the noise is the thermal noise of the admittance; otherwise
    // the element is noiseless.
    BuiltinModel(const BuiltinRecord& record, int numbBranches, bool passive);
    virtual ~BuiltinModel() = default;
    BuiltinModel(const BuiltinModel&) = delete;
    BuiltinModel& operator=(const BuiltinModel&) = delete;

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    int IsActive() override { return m_passive ? 0 : 1; }
    int HasNoiseModel() override { return 1; }
    int IsNullModel() override { return 0; }
    HRESULT Initialize(IKSweep* sweep, IKEnumParamData* params, IKElectModInterface* element) override;
    HRESULT GetYMatrix(const KIndex* point, KComplex*** rows, int* size) override;
    HRESULT GetNCorMatrix(const KIndex* point, KComplex*** rows, int* size) override;

    HRESULT GetNumbBranchCurrents(int* count) override;
    HRESULT GetStamp(const KIndex* point, KComplex*** rows, int* size) override;
    HRESULT GetDCSources(const KIndex* point, double* values) override;
    HRESULT GetStampNoise(const KIndex* point, KComplex*** rows, int* size) override;
    HRESULT GetNumbTerminals(const KIndex* point, int* count) override;

protected:
    // Writes the element's stamp at the point into s, which starts at zero.
    // Throws std::runtime_error for values the element cannot take.
    virtual void Stamp(const KIndex& point, StampBuilder& s) = 0;
    // The DC source of branch k (from 1) at the point; none by default.
    virtual double DCSource(const KIndex&, int) { return 0.0; }
    // The element's terminal count: its record's unless the element sets it per instance.
    virtual int NumbTerminals(const KIndex&) const { return m_record.Definition().numbNodes; }
    // Of an element that is not passive: the resistance (ohm) whose thermal
    // noise voltage stands in branch k's equation; 0, none, by default.
    virtual double BranchNoiseResistance(const KIndex&, int) { return 0.0; }
    // The noise correlation matrix at the point into NoiseTable(): the
    // thermal noise of the admittance for a passive element, otherwise that
    // of the branch resistances carried to the terminals.
    virtual void ComputeNoise(const KIndex& point);
    // (T / 290) (Y + Y^H) / 2 at the point.
    void ThermalNoise(const KIndex& point, double kelvin);
    // The simulator's temperature in kelvin.
    double SimulatorTemperature() const;

    // Parameter index of the element's table at the point: the default of
    // the table where the value is missing or unset. Throws for a value that
    // is not a finite number.
    double Param(int index, const KIndex& point) const;
    // An integer parameter at the point, as Param.
    int IntParam(int index, const KIndex& point) const;
    // An integer parameter that holds one value over the whole sweep (a
    // count the element's shape follows); throws when its values differ.
    int SweepIntParam(int index) const;
    // A text parameter; empty when missing or unset.
    std::u16string TextParam(int index) const;
    // The frequency (Hz) at the point.
    double Frequency(const KIndex& point) const;
    // 2 pi f at the point.
    double Omega(const KIndex& point) const;
    const std::u16string& Name() const { return m_name; }

private:
    // The element's stamp at the point, in the model's own builder.
    const StampBuilder& BuildStamp(const KIndex& point);
    // The admittance at the point into m_y; throws when there is none.
    void ComputeAdmittance(const KIndex& point);
    HRESULT Guarded(const KIndex* point, KComplex*** rows, int* size, void (BuiltinModel::*fill)(const KIndex&),
                    OneBasedTable& table);
    void BranchNoise(const KIndex& point);
    void ComputeStampTable(const KIndex& point);
    // The noise of the stamp's rows into m_stampNoise: of a passive element
    // the thermal noise of its admittance block and of its branch
    // impedances; otherwise the thermal noise of its branch resistances, or
    // for an element without branches its own noise matrix.
    void ComputeStampNoise(const KIndex& point);
    void Report(const std::string& text);

    const BuiltinRecord& m_record;
    std::u16string m_name;
    int m_numbBranches;
    bool m_passive;
    ULONG m_refCount = 1;
    IKSweep* m_sweep = nullptr;
    IKEnumParamData* m_params = nullptr;
    IKElectModInterface* m_element = nullptr;
    OneBasedTable m_y;
    OneBasedTable m_noise;
    OneBasedTable m_stamp;
    OneBasedTable m_stampNoise;
    StampBuilder m_builder{0, 0};
};

}  // namespace zar::host
