#pragma once
// One component of an aggregate model, as the simulator sees it: the element
// it places, its node numbers in the aggregate's node space (0 is ground),
// its model, and for nonlinear components the control branches and initial
// DC guesses; components of one aggregate form a list.
#include "platform/unknown.h"

struct IKElectModel;
struct IKNLElectModel;
struct IKNLAgregateModel;

struct IKModelComponent : IUnknown {
    // index counts the element's terminals from 0.
    virtual HRESULT GetNode(int index, int* node) = 0;
    virtual HRESULT GetNumbNodes(int* count) = 0;
    virtual HRESULT GetElementName(const char16_t** name) = 0;
    // No reference is added: the component owns its model.
    virtual HRESULT GetModel(IKElectModel** model) = 0;
    // 3 linear, 6 nonlinear (the element record's model type).
    virtual HRESULT GetModelType(int* type) = 0;
    // Hands the component's DC guesses to its nonlinear model; S_FALSE when
    // it has none to take them.
    virtual HRESULT ApplyDCGuess(IKNLElectModel** model) = 0;
    virtual HRESULT GetNumbBranches(int* count) = 0;
    // index counts from 1; the branch number is in the aggregate's branch
    // space, a negative number marks the opposite orientation.
    virtual HRESULT GetControlBranch(int index, int* branch) = 0;
    // Writes GetNumbBranches guesses; DBL_MAX means none.
    virtual HRESULT GetDCGuess(double* guesses) = 0;
    // S_FALSE (and null) after the last component.
    virtual HRESULT GetNext(IKModelComponent** next) = 0;

protected:
    ~IKModelComponent() = default;
};

struct IKModelComponentEx : IKModelComponent {
    // S_OK with the nested nonlinear aggregate when the component's model is one.
    virtual HRESULT GetNLAgregateModel(IKNLAgregateModel** aggregate) = 0;
    // Gives the component the node numbers of the space it is placed in and
    // moves its control branches there, the first one being *nextBranch; a
    // nested aggregate numbers its internal nodes from *nextNode and its
    // branches from *nextBranch and advances both.
    virtual HRESULT MapNodes(const int* nodes, int* nextNode, int* nextBranch) = 0;
    // The reverse of MapNodes for a nested aggregate: its components go back
    // to its own numbering. Without restore, nodes become the component's
    // own numbers.
    virtual HRESULT SetNodeNumbers(const int* nodes, bool restore) = 0;
    virtual HRESULT IsNodeMapped(bool* mapped) = 0;
    // Maps a nested aggregate into the space that the aggregate placing it is
    // being mapped to: local are the component's numbers before, global its
    // numbers after, *nextBranch the new number of the placing aggregate's
    // first branch.
    virtual HRESULT MapNestedNodes(const int* local, const int* global, int* nextNode, int* nextBranch) = 0;

protected:
    ~IKModelComponentEx() = default;
};

// The component interface of the device plug-ins' framework build: the
// multiplier that scales the component's admittance and noise matrices.
struct IKModelComponentEx2 : IKModelComponentEx {
    virtual HRESULT GetMultiplier(double* multiplier) = 0;

protected:
    ~IKModelComponentEx2() = default;
};

inline constexpr IID IID_IKModelComponent = MakeGuid("74EF2380-EF88-11D1-9CA1-00A0C982B3B6");
inline constexpr IID IID_IKModelComponentEx = MakeGuid("74EF2381-EF88-11D1-9CA1-00A0C982B3B6");
inline constexpr IID IID_IKModelComponentEx2 = MakeGuid("498E5D48-8986-4B5D-BE5C-000D2F1B344A");
