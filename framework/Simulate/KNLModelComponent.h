#pragma once
// A nonlinear branch component of a nonlinear aggregate: a nonlinear element
// (a hidden Verilog-A core, a voltage sampler, ...) with, besides its nodes,
// the number of its branches, the control-branch number of each branch in
// the aggregate's branch space (1-based; a negative number keeps its sign)
// and the initial DC guesses it hands its model. The element name is never
// parsed: the instance name is "^".
#include <vector>

#include "Simulate/KModelComponent.h"

class KNLModelComponent : public KModelComponent {
public:
    static constexpr int MAX_CONTROL_BRANCHES = 20;

    // Two nodes; control branches b1..b5, the branch count being 1 plus the
    // leading non-zero values among b2..b5.
    KNLModelComponent(const char16_t* element, KModelComponent** head, int node1, int node2, int b1, int b2 = 0,
                      int b3 = 0, int b4 = 0, int b5 = 0);
    // The element's own node count, one branch per node pair; branches[i] is
    // the control branch of branch i + 1.
    KNLModelComponent(const char16_t* element, KModelComponent** head, const int* nodes, const int* branches);

    HRESULT ApplyDCGuess(IKNLElectModel** model) override;
    HRESULT GetNumbBranches(int* count) override;
    HRESULT GetControlBranch(int index, int* branch) override;
    HRESULT GetDCGuess(double* guesses) override;
    // Also moves the control branches into the branch space the aggregate is
    // placed in: c becomes sign(c) (|c| + firstBranch - 1), computed from the
    // branches the component was built with, so that a second mapping
    // replaces the first instead of adding to it.
    HRESULT MapNodes(const int* nodes, int* nextNode, int* nextBranch) override;

    void SetOpPointTarget(IKElementRecord* target) override;
    // The name the model reports under, kept as the instance name: the
    // prefix, a dot and the current instance name (the prefix alone for an
    // instance name "^"); a prefix beginning with "^" keeps the name. Each
    // call adds its prefix in front, so that the leaves of nested aggregates
    // end up with their whole path (the nested aggregate's component names
    // them at construction, the enclosing levels add theirs).
    std::optional<std::string> AddNamePrefix(const std::optional<std::string>& prefix) override;

    // A per-instance node count: count nodes, count / 2 branches with their
    // control branches. The DC guesses keep their number.
    void SetNodesAndBranches(int count, const int* nodes, const int* branches);
    // Guess k (from 0) of the branches, then ApplyDCGuess's answer.
    HRESULT SetDCGuess(int k, double value);
    // The first DC guess and guess 0 of the list, not pushed to the model;
    // a component without guesses reports it and keeps only the first guess.
    void SetFirstDCGuess(double value);

private:
    void SetBranches(int count, const int* branches);
    void ResetDCGuess();
    // The guesses of every branch; DBL_MAX where the list has none.
    std::vector<double> Guesses() const;

    int m_numbBranches = 0;
    double m_firstDCGuess = 0.0;
    int m_ownBranches[MAX_CONTROL_BRANCHES] = {};  // as built, in the aggregate's own branch space
    int m_controlBranches[MAX_CONTROL_BRANCHES] = {};
    std::vector<double> m_initDCGuess;
};
