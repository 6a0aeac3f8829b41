#pragma once
// A component of a nonlinear aggregate that takes part in operating-point
// reports under its instance name and whose model may itself be a nonlinear
// aggregate. The reference is always parsed ("INSTANCE^ELEMENT").
//
// A nested aggregate has its own node and branch numbering. Mapping moves
// the nested aggregate's components (its whole subtree) into the numbering
// of the space this component is placed in: the nested terminals take this
// component's node numbers, the nested internal nodes fresh numbers in order
// of first appearance, and the nested branches start at a given number.
// Every mapping starts from the nested aggregate's own numbering, kept from
// the first one, so mapping again replaces the earlier mapping instead of
// compounding it; SetNodeNumbers returns the subtree to its own numbering.
#include <vector>

#include "Simulate/KModelComponent.h"

struct IKNLAgregateModelEx;

class KNLAgModelComponent : public KModelComponent {
public:
    KNLAgModelComponent(const char16_t* reference, KModelComponent** head, int n1 = -1, int n2 = -1, int n3 = -1,
                        int n4 = -1, int n5 = -1, int n6 = -1, int n7 = -1, int n8 = -1);

    HRESULT ApplyDCGuess(IKNLElectModel** model) override;
    // The nested aggregate's branches; 0 and E_FAIL without one.
    HRESULT GetNumbBranches(int* count) override;
    HRESULT GetControlBranch(int index, int* branch) override;
    HRESULT GetDCGuess(double* guesses) override;
    HRESULT GetNLAgregateModel(IKNLAgregateModel** aggregate) override;
    // nodes: this component's numbers in the space it is placed in; the
    // nested internal nodes are numbered from *nextNode and its branches from
    // *nextBranch, which both advance.
    HRESULT MapNodes(const int* nodes, int* nextNode, int* nextBranch) override;
    // The nested aggregate's numbering back to its own; without restore the
    // component's nodes become nodes.
    HRESULT SetNodeNumbers(const int* nodes, bool restore) override;
    // Called while the space this component is placed in is itself mapped:
    // global are this component's new numbers, *nextBranch the new number of
    // the placing aggregate's first branch.
    HRESULT MapNestedNodes(const int* local, const int* global, int* nextNode, int* nextBranch) override;

private:
    // The nested aggregate, asked for IKNLAgregateModelEx (reported when it
    // does not answer); released by the caller.
    IKNLAgregateModelEx* NestedEx();
    // Relabels every nested component from the nested aggregate's own
    // numbering: own numbers found in numbers keep their counterpart, others
    // take fresh numbers from *nextNode; nested branch 1 becomes branch origin.
    void MapSubtree(std::vector<std::pair<int, int>> numbers, int* nextNode, int origin);
    // The nested components' own node numbers, read before the first mapping.
    const std::vector<std::vector<int>>& OwnNumbering(IKNLAgregateModelEx* nested);

    // The number of the nested aggregate's first branch in the branch space
    // of the aggregate this component is placed in (1 until it is mapped).
    int m_ownerOrigin = 1;
    std::vector<std::vector<int>> m_ownNumbering;
};
