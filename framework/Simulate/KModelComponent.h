#pragma once
// One element instance inside an aggregate model. The aggregate's
// constructor names the element (found through the simulator's element
// factory) and the node numbers its terminals take in the aggregate's node
// space; the component creates the element's model and one parameter object
// per row of the element's parameter table, and from then on carries values,
// nodes and model for the aggregate. Components are members of their
// aggregate: each links itself at the head of the aggregate's list, so the
// list runs in reverse order of construction, and lives as long as the
// aggregate (constant reference counts).
//
// Component reference: "INSTANCE^ELEMENT", "^ELEMENT" or "ELEMENT". Parsed,
// the instance name is the part before "^" (the constant "^" when that part
// is empty, none without "^"); unparsed, the whole text is the element name
// and the instance name is "^".
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Math/KCmplxMatrix.h"
#include "Simulate/KParamArray.h"
#include "sdk/IKElectModInterface.h"
#include "sdk/IKElectModel.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKModelComponent.h"
#include "sdk/IKSweep.h"

class KModelComponent : public IKModelComponentEx2 {
public:
    static constexpr int kMaxListNodes = 8;

    // Eight-node form: one number per element terminal in terminal order; a
    // negative number marks an argument that is not used. An element with a
    // per-instance node count takes as many nodes as lead the list before the
    // first -1.
    KModelComponent(const char16_t* reference, KModelComponent** head, int n1 = -1, int n2 = -1, int n3 = -1,
                    int n4 = -1, int n5 = -1, int n6 = -1, int n7 = -1, int n8 = -1, bool parse = false);
    // Array form: exactly as many numbers as the element has terminals. An
    // element with a per-instance node count cannot be placed this way: the
    // user sees a box and the component gets no nodes.
    KModelComponent(const char16_t* reference, KModelComponent** head, const int* nodes, bool parse);
    // Array form with a count: an element with a per-instance node count
    // takes count nodes; any other element its record's count.
    KModelComponent(const char16_t* reference, KModelComponent** head, const int* nodes, int count, bool parse);
    // Record forms: the element given by its record (the name is not parsed),
    // the parameter objects appended to params when given (not owned), else
    // to an own array. Eight-node form: as above; array form: the record's
    // node count, refused for an element with a per-instance node count.
    KModelComponent(IKElementRecord* record, KModelComponent** head, int n1, int n2, int n3, int n4, int n5,
                    int n6, int n7, int n8, KParamArray* params);
    KModelComponent(IKElementRecord* record, KModelComponent** head, const int* nodes, KParamArray* params);
    KModelComponent(const KModelComponent&) = delete;
    KModelComponent& operator=(const KModelComponent&) = delete;
    virtual ~KModelComponent();

    // IKModelComponentEx.
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT GetNode(int index, int* node) override;
    HRESULT GetNumbNodes(int* count) override;
    HRESULT GetElementName(const char16_t** name) override;
    HRESULT GetModel(IKElectModel** model) override;
    HRESULT GetModelType(int* type) override;
    HRESULT ApplyDCGuess(IKNLElectModel** model) override;
    HRESULT GetNumbBranches(int* count) override;
    HRESULT GetControlBranch(int index, int* branch) override;
    HRESULT GetDCGuess(double* guesses) override;
    HRESULT GetNext(IKModelComponent** next) override;
    HRESULT GetNLAgregateModel(IKNLAgregateModel** aggregate) override;
    HRESULT MapNodes(const int* nodes, int* nextNode, int* nextBranch) override;
    HRESULT SetNodeNumbers(const int* nodes, bool restore) override;
    HRESULT IsNodeMapped(bool* mapped) override;
    HRESULT MapNestedNodes(const int* local, const int* global, int* nextNode, int* nextBranch) override;
    // IKModelComponentEx2 (answered by the device plug-ins' framework build).
    HRESULT GetMultiplier(double* multiplier) override;

    // The class's own operations.
    virtual HRESULT GetParamArray(KParamArray** params);
    // The element name (narrow, at most 63 bytes), a tab, every node number
    // followed by a tab, and a newline.
    virtual void Print(std::ostream& out) const;
    virtual void SetOpPointTarget(IKElementRecord*) {}
    // The name under which the component's model reports operating points.
    virtual std::optional<std::string> AddNamePrefix(const std::optional<std::string>& prefix) { return prefix; }

    // Node numbers; an index outside 0..nNodes-1 is reported and ignored.
    void SetNode(int index, int node);
    // A new node count with the given numbers.
    void SetNodes(int count, const int* nodes);
    int NumbNodes() const { return static_cast<int>(m_nodes.size()); }
    // The numbers the component carries now, mapped or not.
    const std::vector<int>& Nodes() const { return m_nodes; }
    // The numbers the aggregate placed the component on (SetNode, SetNodes):
    // its own node space, whatever mapping followed.
    const std::vector<int>& PlacedNodes() const { return m_placedNodes; }

    // Parameter values by the 0-based row of the element's parameter table;
    // an index outside the table is ignored. The integer form truncates
    // toward zero and takes the unset real (DBL_MAX) as the unset integer
    // (INT_MAX); a value without an int (NaN, beyond the int range) is
    // reported in a box naming the parameter and not written.
    void SetRealParam(int index, const KIndex& point, double value);
    void SetIntParam(int index, const KIndex& point, double value);
    // The same at the first sweep point.
    void SetRealParam(int index, double value) { SetRealParam(index, KIndex{0, 0}, value); }
    void SetIntParam(int index, double value) { SetIntParam(index, KIndex{0, 0}, value); }
    void SetComplexParam(int index, const KComplex& value) { SetComplexParam(index, KIndex{0, 0}, value); }
    void SetComplexParam(int index, const KIndex& point, const KComplex& value);
    // count values down the parameter's rows in the point's column; at the
    // first point the parameter is resized to count x 1 first, at a later
    // one widened to hold the column (earlier columns kept); count 0 leaves
    // a 1 x 1 zero.
    void SetRealVectorParam(int index, const KIndex& point, const double* values, int count);
    void SetIntVectorParam(int index, const KIndex& point, const double* values, int count);
    void SetComplexVectorParam(int index, const KIndex& point, const KComplex* values, int count);
    void SetStringParam(int index, const char16_t* text);
    void SetStringParam(int index, const std::u16string& text) { SetStringParam(index, text.c_str()); }
    // The host parameter's data model, kept by the component's parameter
    // without ownership. Throws std::runtime_error when the host refuses it.
    void SetDataModelParam(int index, IKParameterData* hostParameter);

    // The factor of the admittance and noise matrices (1.0 unless set).
    void SetMultiplier(double multiplier) { m_multiplier = multiplier; }
    // Replaces the element by the one named (the name copied): false, after
    // a box, when no record has the name or the new element's node count
    // differs. The parameter objects are those of the new element; the
    // node numbers stay.
    bool ChangeElement(const char16_t* name);
    // The element name read again from the record, node i set to nodes[i].
    void AssignNodes(const int* nodes);
    int GetNumbParams() const { return m_params ? m_params->Count() : 0; }
    KParameterData* GetParamData(int index) const;
    // Every parameter sized to the sweep, all values unset.
    void ResizeParams(int nFreq, int nSecond);
    // Every parameter's value at point back to the unset value of its type.
    void ClearParamsAt(const KIndex& point);
    void ResetParamsChanged();

    // Throws std::runtime_error naming the element when the component has no
    // element (unknown name) or its model could not be created, so that an
    // aggregate never runs without one of its parts.
    void RequireElement() const;
    // True without a model (a null model) or when the model initialises.
    bool InitModel(IKSweep* sweep, IKElectModInterface* element);

    // The model's admittance matrix at the point, wrapping the model's rows
    // (valid until the model's next call); without a model the work matrix
    // as it stands. Throws std::runtime_error("KEEP_ERROR") when the model
    // fails: the model has reported why.
    KCmplxMatrix& GetYMatrix(const KIndex& point);
    // The model's noise correlation matrix at the point: the Hermitian part
    // of its admittance for a passive model, its own matrix for a model with
    // noise, zeros otherwise.
    KCmplxMatrix& GetNoiseMatrix(const KIndex& point);
    // Adds the admittance (each part limited to +-1e20) or the noise matrix
    // into an accumulator over the aggregate's nodes; ground is skipped.
    void StampY(KCmplxMatrix& accumulator, const KIndex& point);
    void StampNoise(KCmplxMatrix& accumulator, const KIndex& point);

    KModelComponent* Next() const { return m_next; }
    IKElementRecord* Record() const { return m_record; }
    IKElectModel* Model() const { return m_model; }
    const std::optional<std::string>& InstanceName() const { return m_instanceName; }

protected:
    // Sets the instance name that operating-point reports use.
    void SetInstanceName(std::optional<std::string> name) { m_instanceName = std::move(name); }
    // Copies count numbers into the node array without touching the mapped flag.
    void CopyNodes(const int* nodes);
    void SetMapped(bool mapped) { m_mapped = mapped; }

private:
    // The record form's common part: parameter array, link, record.
    void StartFromRecord(IKElementRecord* record, KModelComponent** head, KParamArray* params, const char* noRecord);
    // Node i from nodes[i] for every node the component has.
    void PlaceNodes(const int* nodes);
    // Eight node numbers in place; -1 keeps a node unset. An element with a
    // per-instance node count takes those before the first -1.
    void PlaceEightNodes(const int (&list)[kMaxListNodes]);
    // value as the integer an integer parameter stores; false, after a box
    // naming data's parameter, when it has none.
    bool ToIntegerValue(KParameterData& data, double value, int& integer) const;
    template <class Value, class Set>
    void SetVector(int index, const KIndex& point, const Value* values, int count, const Value& zero, Set&& set);
    // The model's matrix times the multiplier, in the work matrix's own storage.
    KCmplxMatrix& Scaled(KCmplxMatrix& matrix);
    void Link(KModelComponent** head);
    void ParseName(const char16_t* reference, bool parse);
    // Finds the record; a box tells the user when there is none.
    bool FindRecord();
    // The model and the parameter objects, and the node count of a fixed-node element.
    void CreateModel(bool perInstanceNodes);
    // One parameter object per row of the record's table, appended to the array.
    void AppendParamObjects();
    bool IsPerInstanceNodeCount() const;
    // Reports an index outside 0..nNodes-1.
    bool IsNodeIndex(int node) const;
    // count nodes, all -1.
    void ResizeNodes(int count);
    // Applies f to every parameter object, reporting missing ones.
    template <class F>
    void ForEachParam(F&& f);
    void Stamp(KCmplxMatrix& accumulator, const KCmplxMatrix& m, bool clamp) const;

    std::optional<std::string> m_instanceName;
    KCmplxMatrix m_y;
    KCmplxMatrix m_noise;
    std::u16string m_elementName;
    std::unique_ptr<KParamArray> m_ownParams;
    KParamArray* m_params = nullptr;  // the own array or the caller's
    IKElectModel* m_model = nullptr;
    IKElementRecord* m_record = nullptr;  // a static object: no reference
    std::vector<int> m_nodes;             // starts empty: no nodes until the element gives them
    double m_multiplier = 1.0;
    std::vector<int> m_placedNodes;
    bool m_mapped = false;
    bool m_modelFailed = false;  // the record could not create the model
    KModelComponent* m_next = nullptr;
};
